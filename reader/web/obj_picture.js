import { actOnClick } from './clickaction.js';
import { assetUrl } from './urls.js';

export const name = 'picture';

export function fill(element, object, actions) {
  const img = document.createElement('img');
  img.alt = '';
  img.draggable = false;
  img.decoding = 'async';
  img.src = assetUrl(object.source);
  element.append(img);
  if (object.clickType === 0 || object.clickType === 1) actOnClick(element, object.clickType, object.text, actions);
  return () => img.removeAttribute('src');
}
