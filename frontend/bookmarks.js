import { onDesk, post } from './ipc.js';
import { $, list } from './dom.js';
import { confirmAction } from './confirm.js';
import { bookmarkRow, fillList } from './desklists.js';

function render(marks) {
  fillList($('#rows'), [...marks].reverse(), bookmarkRow, 'No bookmarks yet.');
  $('#clear').disabled = marks.length === 0;
}

onDesk((desk) => render(list(desk?.bookmarks).filter((mark) => mark && typeof mark === 'object')));

$('#clear').addEventListener('click', async () => {
  const yes = await confirmAction({
    title: 'Clear bookmarks?',
    body: 'All your bookmarks are removed. This cannot be undone.',
    action: 'Clear bookmarks',
  });
  if (yes) post('clear', { what: 'bookmarks' });
});

render([]);
