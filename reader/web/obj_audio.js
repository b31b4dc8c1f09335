import { mediaMark } from './icons.js';
import { mediaUrl } from './mediasource.js';

export const name = 'audio';

// A round play/pause button with a progress ring; the audio loads only when first played.
export function fill(element, object, actions) {
  const url = mediaUrl(object);
  const mark = mediaMark({ progress: true });
  element.append(mark.element);
  element.setAttribute('role', 'button');
  element.setAttribute('aria-label', 'play');
  if (!url) {
    element.classList.add('broken');
    return undefined;
  }
  const audio = new Audio();
  audio.preload = 'none';
  const update = () => {
    const playing = !audio.paused && !audio.ended;
    element.classList.toggle('playing', playing);
    element.setAttribute('aria-label', playing ? 'pause' : 'play');
    mark.setProgress(audio.duration > 0 ? audio.currentTime / audio.duration : 0);
  };
  for (const type of ['play', 'pause', 'ended', 'timeupdate']) audio.addEventListener(type, update);
  audio.addEventListener('error', () => {
    if (!audio.getAttribute('src')) return;
    element.classList.add('broken');
    update();
    actions.mediaFailed?.();
  });
  element.addEventListener('click', (event) => {
    event.stopPropagation();
    if (!audio.getAttribute('src')) audio.src = url;
    if (audio.paused) audio.play().catch(() => {});
    else audio.pause();
  });
  return () => {
    audio.pause();
    audio.removeAttribute('src');
    audio.load();
  };
}
