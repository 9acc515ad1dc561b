// Small charts drawn as SVG: a filled line of recent values, and the load gauge.

const SVG_NS = 'http://www.w3.org/2000/svg';
const W = 100;
const H = 32;

function svgEl(tag, attrs) {
  const node = document.createElementNS(SVG_NS, tag);
  for (const [name, value] of Object.entries(attrs)) node.setAttribute(name, String(value));
  return node;
}

// Values oldest first, scaled from zero to the largest one so quiet stretches look quiet.
export function drawLine(svg, values) {
  svg.setAttribute('viewBox', `0 0 ${W} ${H}`);
  svg.setAttribute('preserveAspectRatio', 'none');
  const finite = values.filter(Number.isFinite);
  if (finite.length === 0) {
    svg.replaceChildren();
    return;
  }
  const max = Math.max(...finite) || 1;
  const y = (v) => (H - 1 - (v / max) * (H - 3)).toFixed(2);
  const pts = finite.length === 1
    ? [`0,${y(finite[0])}`, `${W},${y(finite[0])}`]
    : finite.map((v, i) => `${((i * W) / (finite.length - 1)).toFixed(2)},${y(v)}`);
  svg.replaceChildren(
    svgEl('polygon', { class: 'area', points: `0,${H} ${pts.join(' ')} ${W},${H}` }),
    svgEl('polyline', { class: 'line', points: pts.join(' '), 'vector-effect': 'non-scaling-stroke' }),
  );
}

// A half-circle gauge; the arc's path length is normalised to 100 so the dash is a percentage.
export function gauge() {
  const svg = svgEl('svg', { viewBox: '0 0 40 22', class: 'gauge', 'aria-hidden': 'true' });
  const arc = 'M4 20a16 16 0 0 1 32 0';
  const fill = svgEl('path', { d: arc, class: 'gauge-fill', pathLength: 100, 'stroke-dasharray': '0 100' });
  svg.append(svgEl('path', { d: arc, class: 'gauge-track', pathLength: 100 }), fill);
  return {
    node: svg,
    set(fraction) {
      const pct = Number.isFinite(fraction) ? Math.min(Math.max(fraction, 0), 1) * 100 : 0;
      fill.setAttribute('stroke-dasharray', `${pct.toFixed(1)} 100`);
    },
  };
}
