// The only road between a page and the shell: commands go out as JSON text through
// window.ipc, state comes back through the window.__* hooks the shell calls.

export function post(cmd, args = {}) {
  const ipc = window.ipc;
  if (!ipc || typeof ipc.postMessage !== 'function') return;
  ipc.postMessage(JSON.stringify({ ...args, cmd }));
}

// Outside addresses open in the content view through the shell, never as a link in this page.
export const go = (url) => post('go', { url });

export const openPane = (id) => post('pane', { id });

// A hook is a global the shell calls by name; a missing hook is simply not called.
export function hook(name, fn) {
  window[name] = fn;
}

// Pages that show the desk ask for it at once instead of waiting for the next refresh.
export function onDesk(fn) {
  hook('__setDesk', fn);
  post('desk');
}
