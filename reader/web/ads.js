// The banner area of the app variant with ads: a slot of standard banner height at the top or
// bottom, marked with the publisher id. Nothing in it is needed for reading: the magazine
// works the same when the slot stays empty (offline, or without an id).

export function placeAdBanner(app, magazine) {
  if (!magazine.publishId) return null;
  const banner = document.createElement('aside');
  banner.id = 'ad-banner';
  banner.className = `ad-banner ${magazine.adPosition}`;
  const slot = document.createElement('div');
  slot.className = 'ad-slot';
  slot.dataset.publishId = magazine.publishId;
  slot.dataset.online = String(navigator.onLine);
  banner.append(slot);
  const update = () => {
    slot.dataset.online = String(navigator.onLine);
  };
  window.addEventListener('online', update);
  window.addEventListener('offline', update);
  if (magazine.adPosition === 'top') app.prepend(banner);
  else app.append(banner);
  return banner;
}
