// Rows of the desk's history and bookmarks. A row opens its address through the shell.

import { el, str } from './dom.js';
import { when } from './format.js';
import { go } from './ipc.js';

function opener(title, url) {
  return el('button', {
    className: 'link',
    text: title || url || 'Untitled',
    attrs: { type: 'button', title: url },
    on: { click: () => go(url) },
  });
}

export function historyRow(row) {
  const url = str(row.url);
  return el('li', { className: 'entry' }, [
    opener(str(row.title), url),
    el('span', { className: 'meta' }, [
      el('span', { className: 'host', text: str(row.host) }),
      el('time', { className: 'muted', text: when(row.ts) }),
    ]),
    el('span', { className: 'url mono', text: url }),
  ]);
}

export function bookmarkRow(mark) {
  const url = str(mark.url);
  return el('li', { className: 'entry' }, [
    opener(str(mark.title), url),
    el('span', { className: 'meta' }, [el('time', { className: 'muted', text: when(mark.ts) })]),
    el('span', { className: 'url mono', text: url }),
  ]);
}

export function fillList(listNode, rows, makeRow, emptyText) {
  listNode.replaceChildren(...rows.map(makeRow));
  if (rows.length === 0) listNode.append(el('li', { className: 'empty', text: emptyText }));
}
