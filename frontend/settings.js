import { hook, onDesk, post } from './ipc.js';
import { $, list, str } from './dom.js';
import { clearButton } from './confirm.js';

// Home page --------------------------------------------------------------------------------

const homepage = $('#homepage');
let homepageEdited = false;
homepage.addEventListener('input', () => {
  homepageEdited = true;
});
const saveHomepage = (value) => {
  homepageEdited = false;
  post('pref', { key: 'homepage', value });
};
homepage.addEventListener('keydown', (e) => {
  if (e.key === 'Enter') saveHomepage(homepage.value);
});
$('#homepage-save').addEventListener('click', () => saveHomepage(homepage.value));
$('#homepage-reset').addEventListener('click', () => saveHomepage('selkan://home'));

// Switches -----------------------------------------------------------------------------------

const switches = [...document.querySelectorAll('input[data-pref]')];
for (const box of switches) {
  box.addEventListener('change', () => post('pref', { key: box.dataset.pref, value: box.checked }));
}

// Zoom ---------------------------------------------------------------------------------------

const LEVELS = [25, 33, 50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400, 500];
const zoom = $('#zoom');

function showZoom(pct) {
  if (!Number.isInteger(pct)) return;
  const levels = LEVELS.includes(pct) ? LEVELS : [...LEVELS, pct].sort((a, b) => a - b);
  zoom.replaceChildren(...levels.map((level) => new Option(`${level}%`, String(level), false, level === pct)));
}
zoom.addEventListener('change', () => post('zoomset', { factor: Number(zoom.value) / 100 }));
hook('__setZoom', (pct) => showZoom(pct));
showZoom(100);

// Clearing -----------------------------------------------------------------------------------

const CLEAR = {
  history: ['Clear history?', 'Every page in your history is removed.'],
  bookmarks: ['Clear bookmarks?', 'All your bookmarks are removed.'],
  visits: ['Clear earn visits?', 'The visits counted for earn and not yet submitted are removed. Receipts and amounts stay.'],
  all: ['Clear all browsing data?', 'Your history, bookmarks and unsubmitted earn visits are removed. Receipts, amounts and settings stay.'],
};

for (const button of document.querySelectorAll('button[data-clear]')) {
  clearButton(button, button.dataset.clear, ...CLEAR[button.dataset.clear]);
}

// The desk -----------------------------------------------------------------------------------

onDesk((desk) => {
  const prefs = desk?.prefs ?? {};
  if (!(homepageEdited && document.activeElement === homepage)) {
    homepageEdited = false;
    homepage.value = str(prefs.homepage);
  }
  for (const box of switches) box.checked = prefs[box.dataset.pref] === true;
  showZoom(desk?.zoom_pct);
  $('#downloads').textContent = str(desk?.downloads);
  const marks = list(desk?.bookmarks).length;
  const visits = Number.isInteger(desk?.pending_visits) ? desk.pending_visits : 0;
  $('#clear-summary').textContent = `Kept now: ${marks} bookmarks and ${visits} unsubmitted earn visits.`;
});
