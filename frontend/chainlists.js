// Lists built from the newest feed record: the block's scanned transactions, the token's
// transfer hashes and the contracts those transactions call.

import { el, str } from './dom.js';
import { ether, shortHash } from './format.js';
import { transferHashes, txsOf } from './feed.js';

const lower = (v) => str(v).toLowerCase();

function address(text, empty) {
  return el('span', { className: 'mono', text: text ? shortHash(text) : empty, attrs: { title: text || undefined } });
}

export function txList(feed) {
  const txs = txsOf(feed);
  if (txs.length === 0) return el('p', { className: 'empty', text: 'No transactions in the newest block.' });
  const transfers = new Set(transferHashes(feed).map((h) => h.toLowerCase()));
  return el('ol', { className: 'rows txs' }, txs.map((tx) => el('li', { className: 'tx' }, [
    el('span', { className: 'mono hash', text: shortHash(str(tx.hash)), attrs: { title: str(tx.hash) || undefined } }),
    el('span', { className: 'route' }, [address(str(tx.from), 'unknown'), el('span', { className: 'muted', text: ' \u2192 ' }), address(str(tx.to), 'new contract')]),
    el('span', { className: 'amount', text: ether(tx.value) }),
    transfers.has(lower(tx.hash)) ? el('span', { className: 'badge', text: 'token transfer' }) : null,
  ])));
}

const SHOWN_TRANSFERS = 50;

export function transferList(feed) {
  const hashes = transferHashes(feed);
  if (hashes.length === 0) return el('p', { className: 'empty', text: 'No token transfers since the previous sample.' });
  const items = hashes.slice(0, SHOWN_TRANSFERS).map((h) => el('li', { className: 'mono', text: h }));
  const more = hashes.length - SHOWN_TRANSFERS;
  return el('div', {}, [
    el('ol', { className: 'rows hashes' }, items),
    more > 0 ? el('p', { className: 'muted', text: `and ${more} more` }) : null,
  ]);
}

export function contractList(feed) {
  const calls = new Map();
  for (const tx of txsOf(feed)) {
    const to = lower(tx.to);
    if (to) calls.set(to, (calls.get(to) ?? 0) + 1);
  }
  if (calls.size === 0) return el('p', { className: 'empty', text: 'No contract calls in the newest block.' });
  const ranked = [...calls].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1));
  return el('ol', { className: 'rows contracts' }, ranked.map(([to, n]) => el('li', {}, [
    el('span', { className: 'mono', text: to }),
    el('span', { className: 'muted', text: n === 1 ? '1 call' : `${n} calls` }),
  ])));
}
