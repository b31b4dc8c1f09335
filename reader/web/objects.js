// The objects placed on a page: one module per kind, all placed the same way.

import * as link from './obj_link.js';
import * as text from './obj_text.js';
import * as picture from './obj_picture.js';
import * as audio from './obj_audio.js';
import * as video from './obj_video.js';
import * as gif from './obj_gif.js';

const kinds = [link, text, picture, audio, video, gif];

// actions: { goToPage(index), openWeb(address) }.
// Gives { element, dispose } or null for an unknown kind.
export function createObject(object, actions) {
  const kind = kinds[object.type];
  if (!kind) return null;
  const element = document.createElement('div');
  element.className = `obj obj-${kind.name}`;
  const style = element.style;
  style.left = `${object.left * 100}%`;
  style.top = `${object.top * 100}%`;
  style.width = `${object.width * 100}%`;
  style.height = `${object.height * 100}%`;
  if (object.opacity < 1) style.opacity = String(object.opacity);
  const dispose = kind.fill(element, object, actions) ?? (() => {});
  return { element, dispose };
}
