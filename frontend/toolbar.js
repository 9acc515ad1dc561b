import { go, hook, post } from './ipc.js';
import { $, el, list, str } from './dom.js';
import { fillIcons, icon } from './icons.js';
import { statusText, watchChain } from './feed.js';
import { fixed } from './format.js';

fillIcons();

for (const [id, cmd] of [['newtab', 'newtab'], ['back', 'back'], ['forward', 'forward'], ['reload', 'reload'], ['home', 'home'], ['star', 'star']]) {
  $(`#${id}`).addEventListener('click', () => post(cmd));
}

// Tabs ------------------------------------------------------------------------------------

const tabsNode = $('#tabs');

function tabNode(tab, selected) {
  const url = str(tab.url);
  const label = str(tab.title) || url || 'Untitled';
  const close = () => post('closetab', { id: tab.id });
  return el('div', { className: selected ? 'tab active' : 'tab', attrs: { role: 'listitem', 'data-id': tab.id }, on: { auxclick: (e) => e.button === 1 && close() } }, [
    el('button', {
      className: 'tab-select',
      text: label,
      attrs: { type: 'button', 'aria-current': selected ? 'page' : undefined, title: url && url !== label ? `${label}\n${url}` : label },
      on: { click: () => post('selecttab', { id: tab.id }) },
    }),
    el('button', { className: 'iconbtn tab-close', attrs: { type: 'button', 'aria-label': `Close tab ${label}`, title: 'Close tab' }, on: { click: close } }, [icon('close')]),
  ]);
}

hook('__setTabs', (data) => {
  const focused = document.activeElement?.closest('.tab');
  const focusedRole = document.activeElement?.className;
  const tabs = list(data?.tabs).filter((t) => t && Number.isInteger(t.id));
  tabsNode.replaceChildren(...tabs.map((t) => tabNode(t, t.id === data.active)));
  if (focused) {
    const again = tabsNode.querySelector(`.tab[data-id="${CSS.escape(focused.dataset.id)}"]`);
    again?.querySelector(focusedRole?.includes('tab-close') ? '.tab-close' : '.tab-select')?.focus();
  }
  tabsNode.querySelector('.tab.active')?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
});

// Address ---------------------------------------------------------------------------------

// The shell's own pages are shown in the short form a user can type back.
const INTERNAL_ORIGIN = 'http://selkan.localhost/';
const SHORT_FILES = new Set(['home', 'settings', 'bookmarks', 'history', 'earn', 'dapps', 'bridge', 'stake', 'swap', 'id', 'zmail', 'card', 'pay', 'wallet']);

function shownAddress(url) {
  if (!url.startsWith(INTERNAL_ORIGIN)) return url;
  const rest = url.slice(INTERNAL_ORIGIN.length);
  const pane = /^pane\.html\?id=([\w.-]+)$/.exec(rest);
  if (pane && !SHORT_FILES.has(pane[1])) return `selkan://${pane[1]}`;
  const file = /^(\w+)\.html$/.exec(rest);
  return file && SHORT_FILES.has(file[1]) ? `selkan://${file[1]}` : url;
}

const address = $('#url');
let current = '';
let typing = false;

const showCurrent = () => {
  typing = false;
  address.value = shownAddress(current);
};

address.addEventListener('input', () => {
  typing = true;
});
address.addEventListener('keydown', (e) => {
  if (e.key === 'Enter' && address.value.trim() !== '') {
    typing = false;
    go(address.value);
  } else if (e.key === 'Escape') {
    showCurrent();
    address.select();
  }
});

hook('__setUrl', (url) => {
  current = str(url);
  if (!(typing && document.activeElement === address)) showCurrent();
});

hook('__focusUrl', () => {
  address.focus();
  address.select();
});

// Star ------------------------------------------------------------------------------------

hook('__setStar', (starred) => {
  const on = starred === true;
  const star = $('#star');
  star.setAttribute('aria-pressed', String(on));
  star.setAttribute('aria-label', on ? 'Remove bookmark' : 'Bookmark this page');
  star.title = on ? 'Remove bookmark (Ctrl+D)' : 'Bookmark this page (Ctrl+D)';
});

// Find in page ----------------------------------------------------------------------------

const findbar = $('#findbar');
const findInput = $('#find');

function closeFind() {
  findbar.hidden = true;
  document.body.classList.remove('finding');
}

hook('__showFind', () => {
  findbar.hidden = false;
  document.body.classList.add('finding');
  findInput.focus();
  findInput.select();
});
findInput.addEventListener('input', () => post('find', { q: findInput.value }));
findInput.addEventListener('keydown', (e) => {
  if (e.key === 'Enter') post('find', { q: findInput.value });
  else if (e.key === 'Escape') closeFind();
});
$('#findclose').addEventListener('click', closeFind);

// Zoom ------------------------------------------------------------------------------------

const zoom = $('#zoom');
zoom.addEventListener('click', () => post('zoomreset'));

hook('__setZoom', (pct, showChip) => {
  zoom.hidden = showChip !== true || !Number.isFinite(pct);
  zoom.textContent = `${pct}%`;
  zoom.setAttribute('aria-label', `Zoom ${pct}%, reset to 100%`);
  zoom.title = 'Reset zoom (Ctrl+0)';
});

// Chain status ----------------------------------------------------------------------------

const chain = $('#chain');
let latest = null;
chain.addEventListener('click', () => go('selkan://home'));

watchChain({
  onFeed: (feed) => {
    latest = feed;
  },
  onStatus: (status) => {
    chain.dataset.state = status.state;
    const block = Number.isInteger(latest?.block) ? `block ${latest.block}` : '';
    if (status.state === 'waiting') chain.textContent = 'Waiting for chain';
    else if (status.state === 'stale') chain.textContent = `Stale \u00b7 ${block}`;
    else chain.textContent = [block, str(latest.gwei), `${fixed(latest.tps, 1)} tx/s`].filter(Boolean).join(' \u00b7 ');
    const summary = block ? `${statusText(status)}, ${block}` : statusText(status);
    chain.setAttribute('aria-label', `Chain: ${summary}. Open the chain dashboard`);
    chain.title = `${summary}. Open the chain dashboard`;
  },
});
