import { assetUrl } from './urls.js';

export const name = 'gif';

// The browser animates GIFs itself, at the timing stored in the file.
export function fill(element, object) {
  const img = document.createElement('img');
  img.alt = '';
  img.draggable = false;
  img.src = assetUrl(object.text);
  element.append(img);
  return () => img.removeAttribute('src');
}
