// The live chain feed as pages see it: the newest record plus whether records are still
// arriving. The shell sends one about every half second; five seconds of silence is stale.

import { hook } from './ipc.js';

const STALE_AFTER_MS = 5000;

export function watchChain({ onFeed, onStatus }) {
  let lastAt = null;
  const status = () => {
    if (lastAt === null) return { state: 'waiting', age: 0 };
    const age = Math.max(0, Date.now() - lastAt);
    return { state: age > STALE_AFTER_MS ? 'stale' : 'live', age: Math.floor(age / 1000) };
  };
  hook('__setChain', (feed) => {
    if (!feed || typeof feed !== 'object') return;
    lastAt = Date.now();
    onFeed(feed);
    onStatus(status());
  });
  onStatus(status());
  setInterval(() => onStatus(status()), 1000);
}

export function statusText({ state, age }) {
  if (state === 'waiting') return 'Waiting for the chain feed';
  if (state === 'stale') return `Stale: no feed for ${age} s`;
  return 'Live';
}

export function showStatus(node, status) {
  node.dataset.state = status.state;
  node.textContent = statusText(status);
}

export const txsOf = (feed) => {
  const txs = feed?.block_obj?.transactions;
  return Array.isArray(txs) ? txs.filter((tx) => tx && typeof tx === 'object') : [];
};

export const transferHashes = (feed) => (Array.isArray(feed?.usdg_hashes) ? feed.usdg_hashes.filter((h) => typeof h === 'string') : []);
