import { actOnClick } from './clickaction.js';

export const name = 'link';

export function fill(element, object, actions) {
  actOnClick(element, object.linkType === 0 ? 0 : 1, object.text, actions);
}
