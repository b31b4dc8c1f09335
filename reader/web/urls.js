// Where things are served from, and which outside addresses the reader may open.

export function assetUrl(name) {
  return `/assets/${encodeURIComponent(name)}`;
}

export const pdfLibraryUrl = '/pdfjs/';

// The app's shell hands exactly these to the phone's other apps.
const openableSchemes = new Set(['http:', 'https:', 'mailto:', 'tel:']);
const mediaSchemes = new Set(['http:', 'https:']);

// Gives an absolute address for what the author typed ("www.x.org" means http), or null when
// the address could run code in the reader (javascript:, data:, ...) or is no address at all.
export function webAddress(text, { media = false } = {}) {
  let raw = String(text ?? '').trim();
  if (raw === '') return null;
  if (!/^[a-z][a-z0-9+.-]*:/i.test(raw)) raw = `http://${raw.replace(/^\/+/, '')}`;
  let url;
  try {
    url = new URL(raw);
  } catch {
    return null;
  }
  const allowed = media ? mediaSchemes : openableSchemes;
  return allowed.has(url.protocol) ? url.href : null;
}

// The app's shell hands addresses of other sites to the phone's browser.
export function openWebAddress(text) {
  const href = webAddress(text);
  if (!href) return false;
  window.open(href, '_blank', 'noopener');
  return true;
}
