// Tiles that show the fields of the newest chain feed record.

import { el, str } from './dom.js';
import { gauge } from './chart.js';
import { DASH, fixed, int, percent, shortHash } from './format.js';

const plain = (n) => (Number.isInteger(n) ? String(n) : DASH);

const STATS = {
  block: { label: 'Block', value: (f) => plain(f.block) },
  hash: { label: 'Block hash', value: (f) => shortHash(f.hash), full: (f) => str(f.hash), mono: true },
  gwei: { label: 'Gas price', value: (f) => str(f.gwei) || DASH },
  base_fee: { label: 'Base fee', value: (f) => str(f.base_fee) || DASH },
  load: { label: 'Load', value: (f) => percent(f.load), gauge: true },
  gas_used: { label: 'Gas used', value: (f) => int(f.gas_used) },
  txs: { label: 'Transactions', value: (f) => int(f.txs) },
  user_txs: { label: 'User transactions', value: (f) => int(f.user_txs) },
  usdg: { label: 'Token transfers', value: (f) => int(f.usdg) },
  tps: { label: 'Throughput', value: (f) => `${fixed(f.tps, 2)} tx/s` },
  skipped: { label: 'Skipped blocks', value: (f) => int(f.skipped) },
  l1: { label: 'L1 block', value: (f) => plain(f.l1) },
  chain_id: { label: 'Chain id', value: (f) => plain(f.chain_id) },
  rpc: { label: 'Endpoint', value: (f) => str(f.rpc) || DASH, mono: true },
};

export function statTiles(keys) {
  const tiles = keys.map((key) => {
    const def = STATS[key];
    const value = el('span', { className: def.mono ? 'value mono' : 'value', text: DASH });
    const meter = def.gauge ? gauge() : null;
    const node = el('div', { className: 'card stat', attrs: { 'data-stat': key } }, [
      el('span', { className: 'label', text: def.label }),
      meter?.node,
      value,
    ]);
    return { def, node, value, meter };
  });
  return {
    node: el('div', { className: 'grid stats' }, tiles.map((t) => t.node)),
    update(feed) {
      for (const { def, node, value, meter } of tiles) {
        value.textContent = def.value(feed);
        if (def.full) node.title = def.full(feed);
        meter?.set(feed.load);
      }
    },
  };
}
