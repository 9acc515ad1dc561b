import { onDesk } from './ipc.js';
import { $, list } from './dom.js';
import { clearButton } from './confirm.js';
import { bookmarkRow, fillList } from './desklists.js';

function render(marks) {
  fillList($('#rows'), [...marks].reverse(), bookmarkRow, 'No bookmarks yet.');
  $('#clear').disabled = marks.length === 0;
}

onDesk((desk) => render(list(desk?.bookmarks).filter((mark) => mark && typeof mark === 'object')));

clearButton($('#clear'), 'bookmarks', 'Clear bookmarks?', 'All your bookmarks are removed.');

render([]);
