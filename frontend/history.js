import { onDesk } from './ipc.js';
import { $, list, str } from './dom.js';
import { clearButton } from './confirm.js';
import { fillList, historyRow } from './desklists.js';

let rows = [];

function matches(row, query) {
  return [row.title, row.url, row.host].some((field) => str(field).toLowerCase().includes(query));
}

function render() {
  const query = $('#search').value.trim().toLowerCase();
  const shown = query ? rows.filter((row) => matches(row, query)) : rows;
  const empty = rows.length === 0 ? 'No history yet.' : 'Nothing in your history matches the search.';
  fillList($('#rows'), shown, historyRow, empty);
  $('#count').textContent = query ? `${shown.length} of ${rows.length}` : rows.length === 1 ? '1 page' : `${rows.length} pages`;
  $('#clear').disabled = rows.length === 0;
}

onDesk((desk) => {
  rows = list(desk?.history).filter((row) => row && typeof row === 'object');
  render();
});

$('#search').addEventListener('input', render);
clearButton($('#clear'), 'history', 'Clear history?', 'Every page in your history is removed.');

render();
