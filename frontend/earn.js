import { onDesk, post } from './ipc.js';
import { $, el, list, setText, str } from './dom.js';
import { DASH, int, usdg, when } from './format.js';

$('#optin').addEventListener('click', () => post('earn-toggle'));
$('#submit').addEventListener('click', () => post('earn-submit'));

function receiptRow(r) {
  return el('tr', {}, [
    el('td', { text: Number.isInteger(r.id) ? `#${r.id}` : DASH }),
    el('td', { text: when(r.ts) }),
    el('td', { text: int(r.visits) }),
    el('td', { text: int(r.hosts) }),
    el('td', { text: usdg(r.usdg_minor) }),
    el('td', { text: str(r.status) || DASH }),
  ]);
}

function render(desk) {
  const optIn = desk?.opt_in === true;
  $('#optin').setAttribute('aria-checked', String(optIn));
  setText('#optin-state', optIn ? 'On: pages you open are counted.' : 'Off: nothing is counted.');

  const visits = Number.isInteger(desk?.pending_visits) ? desk.pending_visits : 0;
  const hosts = list(desk?.hosts_unsubmitted).map(str);
  setText('#visits', int(visits));
  setText('#hosts-count', int(hosts.length));
  setText('#pending', `${str(desk?.pending_usdg) || DASH} USDG`);
  setText('#paid', `${str(desk?.paid_usdg) || DASH} USDG`);
  setText('#rate', str(desk?.rate) || DASH);

  $('#hosts').replaceChildren(...hosts.map((host) => el('li', { text: host })));
  if (hosts.length === 0) $('#hosts').append(el('li', { className: 'empty', text: 'No sites yet.' }));
  const submit = $('#submit');
  submit.disabled = visits === 0;
  submit.textContent = visits === 0 ? 'Nothing to submit' : `Submit ${visits === 1 ? '1 visit' : `${int(visits)} visits`}`;

  const receipts = list(desk?.receipts).filter((r) => r && typeof r === 'object');
  $('#receipts').replaceChildren(...receipts.map(receiptRow));
  $('#no-receipts').hidden = receipts.length > 0;
  $('.receipts').hidden = receipts.length === 0;
}

onDesk(render);
render(null);
