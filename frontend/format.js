// Display texts for desk and chain values. Every function accepts whatever arrives and
// falls back to a dash rather than throwing.

export const DASH = '\u2014';

const count = new Intl.NumberFormat('en-US');

export function int(value) {
  return Number.isFinite(value) ? count.format(value) : DASH;
}

export function fixed(value, digits) {
  return Number.isFinite(value) ? value.toFixed(digits) : DASH;
}

// Minor units of USDG (1,000,000 a token) shown with three decimals, as the desk does.
export function usdg(minor) {
  return Number.isFinite(minor) ? (minor / 1e6).toFixed(3) : DASH;
}

export function shortHash(text) {
  if (typeof text !== 'string' || text === '') return DASH;
  return text.length > 18 ? `${text.slice(0, 8)}\u2026${text.slice(-6)}` : text;
}

export function when(ts) {
  if (!Number.isFinite(ts) || ts <= 0) return DASH;
  return new Date(ts * 1000).toLocaleString('en-GB', { dateStyle: 'medium', timeStyle: 'short' });
}

// A hexadecimal quantity of wei as ETH, exact to six decimals.
export function ether(hexWei) {
  let wei;
  try {
    wei = BigInt(typeof hexWei === 'string' && hexWei !== '' ? hexWei : 'x');
  } catch {
    return DASH;
  }
  const micro = wei / 1000000000000n;
  const whole = micro / 1000000n;
  const frac = (micro % 1000000n).toString().padStart(6, '0').replace(/0+$/, '');
  return `${whole}${frac ? `.${frac}` : ''} ETH`;
}

export function percent(fraction) {
  return Number.isFinite(fraction) ? `${Math.round(fraction * 100)}%` : DASH;
}
