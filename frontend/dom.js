// Builds elements from data without ever parsing markup: every datum lands in textContent
// or in an attribute value.

export function el(tag, opts = {}, children = []) {
  const node = document.createElement(tag);
  if (opts.className) node.className = opts.className;
  if (opts.text !== undefined) node.textContent = String(opts.text);
  for (const [name, value] of Object.entries(opts.attrs ?? {})) {
    if (value !== undefined && value !== null && value !== false) node.setAttribute(name, value === true ? '' : String(value));
  }
  for (const [type, fn] of Object.entries(opts.on ?? {})) node.addEventListener(type, fn);
  node.append(...children.filter((c) => c !== null && c !== undefined));
  return node;
}

export const $ = (selector, root = document) => root.querySelector(selector);

export function setText(selector, value) {
  const node = $(selector);
  if (node) node.textContent = String(value);
}

// Desk and feed values arrive from outside: anything that is not text is shown as empty.
export const str = (value) => (typeof value === 'string' ? value : '');
export const list = (value) => (Array.isArray(value) ? value : []);
