// Line icons on a 24-unit grid, stroked in the current text colour.
// Circles are written as two arcs so every shape is a plain path.

const SVG_NS = 'http://www.w3.org/2000/svg';

const circle = (cx, cy, r) => `M${cx - r} ${cy}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0`;

const PATHS = {
  home: ['M3 11.5 12 4l9 7.5', 'M5.5 10v10h5v-6h3v6h5V10'],
  wallet: ['M4 7.5h14.5a1.5 1.5 0 0 1 1.5 1.5v9.5a1.5 1.5 0 0 1-1.5 1.5h-13A1.5 1.5 0 0 1 4 18.5V6a2 2 0 0 1 2-2h10v3.5', 'M15.5 14h1.5'],
  swap: ['M7 20V5', 'M3.5 8.5 7 5l3.5 3.5', 'M17 4v15', 'M13.5 15.5 17 19l3.5-3.5'],
  stake: ['M12 3.5 20.5 8 12 12.5 3.5 8z', 'M3.5 12 12 16.5 20.5 12', 'M3.5 16 12 20.5 20.5 16'],
  bridge: ['M2.5 16.5h19', 'M4.5 16.5V13a7.5 7.5 0 0 1 15 0v3.5', 'M9 16.5v-4', 'M15 16.5v-4', 'M12 16.5v-5'],
  earn: [circle(12, 12, 8.5), 'M12 6.8v10.4', 'M14.8 9.3c-.3-1-1.3-1.6-2.8-1.6-1.7 0-2.8.8-2.8 2s1.2 1.7 2.8 2.1 2.9 1 2.9 2.3-1.2 2.1-2.9 2.1c-1.5 0-2.6-.6-2.9-1.7'],
  dapps: ['M4 4h6.5v6.5H4z', 'M13.5 4H20v6.5h-6.5z', 'M4 13.5h6.5V20H4z', 'M13.5 13.5H20V20h-6.5z'],
  history: ['M3.5 12a8.5 8.5 0 1 0 2.5-6', 'M3.5 3.5V8H8', 'M12 7.5V12l3 2'],
  bookmarks: ['M6.5 3.5h11v17l-5.5-4-5.5 4z'],
  settings: ['M4 6.5h9', 'M17 6.5h3', 'M4 12h3', 'M11 12h9', 'M4 17.5h11', 'M19 17.5h1', circle(15, 6.5, 2), circle(9, 12, 2), circle(17, 17.5, 2)],
  back: ['M15 5 8 12l7 7'],
  forward: ['M9 5l7 7-7 7'],
  reload: ['M19.5 12a7.5 7.5 0 1 1-2.2-5.3', 'M19.5 4v4.5H15'],
  plus: ['M12 5v14', 'M5 12h14'],
  close: ['M6.5 6.5l11 11', 'M17.5 6.5l-11 11'],
  star: ['M12 3.5l2.6 5.4 5.9.8-4.3 4.1 1 5.8L12 16.8l-5.2 2.8 1-5.8-4.3-4.1 5.9-.8z'],
  find: [circle(10.5, 10.5, 6), 'M15 15l5 5'],
  id: ['M3.5 5.5h17v13h-17z', circle(9, 11, 2), 'M6 15.5c.8-1.6 5.2-1.6 6 0', 'M14.5 10h3.5', 'M14.5 13h3.5'],
  zmail: ['M3.5 6h17v12h-17z', 'M3.5 7l8.5 6 8.5-6'],
  card: ['M3 6h18v12H3z', 'M3 10h18', 'M6.5 14.5h4'],
  pay: ['M20.5 3.5 3.5 10.5l7 2.5 2.5 7z', 'M20.5 3.5 10.5 13'],
  link: ['M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1', 'M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1'],
};

export function icon(name) {
  const svg = document.createElementNS(SVG_NS, 'svg');
  svg.setAttribute('viewBox', '0 0 24 24');
  svg.setAttribute('class', 'icon');
  svg.setAttribute('aria-hidden', 'true');
  svg.setAttribute('focusable', 'false');
  for (const d of PATHS[name] ?? []) {
    const path = document.createElementNS(SVG_NS, 'path');
    path.setAttribute('d', d);
    svg.append(path);
  }
  return svg;
}

// Markup names its icons with data-icon; this draws them in place.
export function fillIcons(root = document) {
  for (const slot of root.querySelectorAll('[data-icon]')) {
    slot.replaceChildren(icon(slot.dataset.icon));
  }
}
