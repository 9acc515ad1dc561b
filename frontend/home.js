import { hook, onDesk, openPane } from './ipc.js';
import { $, list } from './dom.js';
import { drawLine } from './chart.js';
import { bookmarkRow, fillList, historyRow } from './desklists.js';
import { showStatus, watchChain } from './feed.js';
import { fixed, int } from './format.js';
import { statTiles } from './stats.js';

const RECENT_ROWS = 8;
const CHART_POINTS = 60;

const tiles = statTiles(['block', 'hash', 'gwei', 'base_fee', 'load', 'txs', 'user_txs', 'usdg', 'tps', 'skipped']);
$('#stats').replaceWith(tiles.node);

watchChain({
  onFeed: (feed) => {
    tiles.update(feed);
    if (Number.isInteger(feed.chain_id)) {
      $('#network').textContent = `Chain ${feed.chain_id} through ${typeof feed.rpc === 'string' ? feed.rpc : 'an unknown endpoint'}, block by block.`;
    }
  },
  onStatus: (status) => {
    showStatus($('#chain-status'), status);
    $('#dash').dataset.state = status.state;
    $('#stale-note').hidden = status.state !== 'stale';
    $('#stale-note').textContent = `No chain feed for ${status.age} seconds: the figures below are the last ones received.`;
  },
});

// One point per block: the shell repeats a block's record until the next block arrives.
const points = [];

function chart(svgId, nowId, values, now, what) {
  drawLine($(svgId), values);
  $(nowId).textContent = now;
  $(svgId).setAttribute('aria-label', `${what} over the last ${values.length} blocks, now ${now}`);
}

hook('__ingestChain', (feed) => {
  if (!feed || !Number.isInteger(feed.block) || feed.block === 0) return;
  const point = { block: feed.block, tps: Number(feed.tps) || 0, gas: Number(feed.gas_used) || 0 };
  if (points.length > 0 && points[points.length - 1].block === point.block) points[points.length - 1] = point;
  else points.push(point);
  if (points.length > CHART_POINTS) points.shift();
  chart('#tps-chart', '#tps-now', points.map((p) => p.tps), `${fixed(point.tps, 2)} tx/s`, 'Throughput');
  chart('#gas-chart', '#gas-now', points.map((p) => p.gas), `${int(point.gas)} gas`, 'Gas used');
});

onDesk((desk) => {
  fillList($('#history'), list(desk?.history).slice(0, RECENT_ROWS), historyRow, 'No pages visited yet.');
  fillList($('#bookmarks'), list(desk?.bookmarks).slice(-RECENT_ROWS).reverse(), bookmarkRow, 'No bookmarks yet: the star in the toolbar adds the page you are on.');
});

$('#all-history').addEventListener('click', () => openPane('history'));
$('#all-bookmarks').addEventListener('click', () => openPane('bookmarks'));
