import { mediaMark } from './icons.js';
import { mediaUrl } from './mediasource.js';
import { assetUrl } from './urls.js';

export const name = 'video';

// Shows the preview with a play mark; a tap puts a playing video with controls in its place.
export function fill(element, object, actions) {
  const url = mediaUrl(object);
  const poster = document.createElement('div');
  poster.className = 'video-poster';
  if (object.preview) poster.style.backgroundImage = `url("${assetUrl(object.preview)}")`;
  poster.append(mediaMark().element);
  element.append(poster);
  let video = null;

  const stop = () => {
    if (!video) return;
    video.pause();
    video.removeAttribute('src');
    video.load();
    video.remove();
    video = null;
    poster.hidden = false;
  };

  element.setAttribute('role', 'button');
  element.setAttribute('aria-label', 'play');
  element.addEventListener('click', (event) => {
    event.stopPropagation();
    if (video || !url) return;
    video = document.createElement('video');
    video.controls = true;
    video.playsInline = true;
    video.setAttribute('playsinline', '');
    if (object.preview) video.poster = assetUrl(object.preview);
    video.addEventListener('error', () => {
      if (!video) return;
      const failed = video;
      stop();
      // A web address may name a page that plays the video rather than the video itself.
      if (failed && object.fromWeb) actions.openWeb(object.text);
      else actions.mediaFailed?.();
    });
    video.src = url;
    poster.hidden = true;
    element.append(video);
    video.play().catch(() => {});
  });
  if (!url) element.classList.add('broken');
  return stop;
}
