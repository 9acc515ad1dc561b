import { post, openPane } from './ipc.js';
import { fillIcons } from './icons.js';

fillIcons();
for (const button of document.querySelectorAll('nav button')) {
  button.addEventListener('click', () => {
    if (button.dataset.pane) openPane(button.dataset.pane);
    else post(button.dataset.cmd);
  });
}
