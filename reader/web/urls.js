// Where things are served from, and which outside addresses the reader may open.

// Addresses are relative to the document's base, so the same files work in the app's shell
// (reader/ beside assets/ and pdfjs/) and as a web site at any path on any server.
export function assetUrl(name) {
  return `../assets/${encodeURIComponent(name)}`;
}

export const pdfLibraryUrl = '../pdfjs/';

// The absolute form of a relative address, for APIs that resolve against something else.
export function absoluteUrl(relative) {
  return new URL(relative, document.baseURI).href;
}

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

// A small picture of a page: the build's thumbnail, else the page picture itself (scaled by the
// browser); null for a PDF page without thumbnail, which has to be drawn.
export function thumbnailUrl(page) {
  if (page.thumbnail) return assetUrl(page.thumbnail);
  return page.isPdf ? null : assetUrl(page.source);
}

// Writes a mail to address in the phone's mail app; false when there is no address.
export function openMailTo(address) {
  const trimmed = String(address ?? '').trim();
  if (!/^[^\s@:/?#]+@[^\s@:/?#]+$/.test(trimmed)) return false;
  return openWebAddress(`mailto:${trimmed}`);
}
