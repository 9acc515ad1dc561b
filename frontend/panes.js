// The chain panes (wallet, swap, stake, ...): each page names in data-sections which of the
// pieces below it shows. Nothing here offers an action the browser cannot carry out.

import { onDesk, openPane } from './ipc.js';
import { $, el, list, str } from './dom.js';
import { contractList, transferList, txList } from './chainlists.js';
import { showStatus, txsOf, watchChain } from './feed.js';
import { DASH, int } from './format.js';
import { statTiles } from './stats.js';

function card(title, body) {
  return el('section', { className: 'card' }, [el('h2', { text: title }), body]);
}

function tilesSection(title, keys) {
  const tiles = statTiles(keys);
  return { node: card(title, tiles.node), feed: tiles.update };
}

// Lists are redrawn per block, not per record: a repeated record of the same block carries
// no transfer hashes, and redrawing it would blank the list every half second.
function listSection(title, build, caption) {
  const body = el('div', {}, [el('p', { className: 'empty', text: 'Waiting for the chain feed.' })]);
  const note = caption ? el('p', { className: 'hint' }) : null;
  return {
    node: el('section', { className: 'card' }, [el('h2', { text: title }), note, body]),
    block: (feed) => {
      body.replaceChildren(build(feed));
      if (note) note.textContent = caption(feed);
    },
  };
}

function deskTile(label, value, mono = false) {
  return el('div', { className: 'card stat' }, [
    el('span', { className: 'label', text: label }),
    el('span', { className: mono ? 'value mono' : 'value', text: value }),
  ]);
}

function deskSection(title, tiles, panes) {
  const grid = el('div', { className: 'grid' });
  const links = el('div', { className: 'toolrow' }, panes.map(([id, label]) => el('button', {
    className: 'btn', text: label, attrs: { type: 'button' }, on: { click: () => openPane(id) },
  })));
  return {
    node: el('section', { className: 'card settings-list' }, [el('h2', { text: title }), grid, links]),
    desk: (desk) => grid.replaceChildren(...tiles(desk)),
  };
}

const SECTIONS = {
  network: () => tilesSection('Network', ['chain_id', 'block', 'l1', 'gwei', 'base_fee', 'rpc']),
  block: () => tilesSection('Newest block', ['block', 'hash', 'txs', 'user_txs', 'usdg', 'load', 'gas_used', 'tps', 'skipped']),
  txs: () => listSection('Transactions in the newest block', txList, (feed) => {
    const scanned = txsOf(feed).length;
    return Number.isInteger(feed.txs) && feed.txs > scanned ? `The first ${scanned} of ${feed.txs}.` : `${scanned} transactions.`;
  }),
  transfers: () => listSection('Token transfers', transferList, () => 'Transaction hashes of the token\u2019s transfers in the blocks since the previous sample.'),
  contracts: () => listSection('Contracts called in the newest block', contractList),
  earn: () => deskSection('Your earn balance', (desk) => [
    deskTile('Pending', `${str(desk?.pending_usdg) || DASH} USDG`),
    deskTile('Paid', `${str(desk?.paid_usdg) || DASH} USDG`),
    deskTile('Unsubmitted visits', int(desk?.pending_visits)),
    deskTile('Rate', str(desk?.rate) || DASH),
  ], [['earn', 'Open earn']]),
  profile: () => deskSection('What this browser keeps about you', (desk) => [
    deskTile('Bookmarks', int(list(desk?.bookmarks).length)),
    deskTile('Receipts', int(list(desk?.receipts).length)),
    deskTile('Counting visits', desk?.opt_in === true ? 'On' : 'Off'),
    deskTile('Home page', str(desk?.prefs?.homepage) || DASH, true),
    deskTile('Downloads folder', str(desk?.downloads) || DASH, true),
  ], [['history', 'History'], ['bookmarks', 'Bookmarks'], ['settings', 'Settings']]),
};

const sections = (document.body.dataset.sections ?? '').split(/\s+/).filter((name) => SECTIONS[name]).map((name) => SECTIONS[name]());
$('main').append(...sections.map((s) => s.node));

// The generic pane names the id it was opened with, taken from its own address.
const idSlot = $('#pane-id');
if (idSlot) {
  const raw = location.search.startsWith('?id=') ? location.search.slice(4) : '';
  let id;
  try {
    id = decodeURIComponent(raw);
  } catch {
    id = raw;
  }
  idSlot.textContent = id;
}

let lastBlock = null;
watchChain({
  onFeed: (feed) => {
    for (const s of sections) s.feed?.(feed);
    if (feed.block !== lastBlock) {
      lastBlock = feed.block;
      for (const s of sections) s.block?.(feed);
    }
  },
  onStatus: (status) => showStatus($('#chain-status'), status),
});

if (sections.some((s) => s.desk)) onDesk((desk) => sections.forEach((s) => s.desk?.(desk)));
