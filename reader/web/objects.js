// The objects placed on a page: one module per kind, all placed the same way. A kind's module
// loads when the first page holding such an object does, so pages without objects (and the
// start) never wait for them.

const kinds = [
  () => import('./obj_link.js'),
  () => import('./obj_text.js'),
  () => import('./obj_picture.js'),
  () => import('./obj_audio.js'),
  () => import('./obj_video.js'),
  () => import('./obj_gif.js'),
];
const loaded = [];

// Resolves when the kinds of these objects are ready for createObject.
export function loadKinds(objects) {
  const types = new Set(objects.map((o) => o.type).filter((t) => kinds[t] && !loaded[t]));
  return Promise.all(
    [...types].map((type) =>
      kinds[type]().then((kind) => {
        loaded[type] = kind;
      }),
    ),
  );
}

// actions: { goToPage(index), openWeb(address) }.
// Gives { element, dispose } or null for an unknown kind (or one not loaded).
export function createObject(object, actions) {
  const kind = loaded[object.type];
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
