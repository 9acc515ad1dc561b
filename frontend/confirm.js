// An in-page confirmation: a modal dialog whose safe answer, Cancel, holds the focus.

import { el } from './dom.js';
import { post } from './ipc.js';

function confirmAction({ title, body, action }) {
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

// A button that clears stored data asks first; only a confirmed answer reaches the shell.
export function clearButton(button, what, title, body) {
  button.addEventListener('click', async () => {
    const yes = await confirmAction({ title, body: `${body} This cannot be undone.`, action: button.textContent });
    if (yes) post('clear', { what });
  });
}
