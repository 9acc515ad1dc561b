// An in-page confirmation: a modal dialog whose safe answer, Cancel, holds the focus.

import { el } from './dom.js';

export function confirmAction({ title, body, action }) {
  return new Promise((resolve) => {
    const dialog = el('dialog', { className: 'confirm', attrs: { 'aria-labelledby': 'confirm-title' } });
    const finish = (yes) => {
      dialog.close();
      dialog.remove();
      resolve(yes);
    };
    const cancel = el('button', { className: 'btn', text: 'Cancel', attrs: { type: 'button' }, on: { click: () => finish(false) } });
    dialog.append(
      el('h2', { text: title, attrs: { id: 'confirm-title' } }),
      el('p', { text: body }),
      el('div', { className: 'actions' }, [
        cancel,
        el('button', { className: 'btn danger', text: action, attrs: { type: 'button' }, on: { click: () => finish(true) } }),
      ]),
    );
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      finish(false);
    });
    document.body.append(dialog);
    dialog.showModal();
    cancel.focus();
  });
}
