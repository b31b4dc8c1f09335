// Media marks drawn as SVG, so that they fit boxes of any shape and size.

const NS = 'http://www.w3.org/2000/svg';
const RING = 2 * Math.PI * 46;

function svgElement(name, attributes) {
  const element = document.createElementNS(NS, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  return element;
}

// A round play mark; with progress, also a pause mark and a ring showing how far it played.
// Gives { element, setProgress(share) }.
export function mediaMark({ progress = false } = {}) {
  const svg = svgElement('svg', { viewBox: '0 0 100 100', class: 'media-mark', 'aria-hidden': 'true' });
  svg.append(svgElement('circle', { cx: 50, cy: 50, r: 46, class: 'mark-disc' }));
  svg.append(svgElement('path', { d: 'M38 28 L74 50 L38 72 Z', class: 'mark-play' }));
  let ring = null;
  if (progress) {
    svg.append(svgElement('path', { d: 'M36 30 h9 v40 h-9 Z M55 30 h9 v40 h-9 Z', class: 'mark-pause' }));
    ring = svgElement('circle', {
      cx: 50,
      cy: 50,
      r: 46,
      class: 'mark-ring',
      'stroke-dasharray': RING.toFixed(2),
      'stroke-dashoffset': RING.toFixed(2),
      transform: 'rotate(-90 50 50)',
    });
    svg.append(ring);
  }
  return {
    element: svg,
    setProgress(share) {
      ring?.setAttribute('stroke-dashoffset', (RING * (1 - Math.min(1, Math.max(0, share)))).toFixed(2));
    },
  };
}
