// Panels and screens over the pages (thumbnails, search, contents, bookmarks, author, dialogs).
// A panel's module loads the first time it is opened, so none of them weighs on the start.
// The open ones form a stack: back() and Escape close the top one, and focus returns to where
// it was before.

const panels = {
  thumbnails: () => import('./panel_thumbs.js'),
  search: () => import('./panel_search.js'),
  contents: () => import('./panel_contents.js'),
  bookmarks: () => import('./panel_bookmarks.js'),
  author: () => import('./panel_author.js'),
};

const FOCUSABLE = 'button:not([disabled]), input, [href], [tabindex]:not([tabindex="-1"])';

export class Layers {
  constructor(host) {
    this.host = host;
    this.stack = [];
  }

  get isOpen() {
    return this.stack.length > 0;
  }

  get topName() {
    return this.stack.at(-1)?.name ?? '';
  }

  // Opens panel `name` (see `panels`) on top; reader is what panels get to work with.
  async openPanel(name, reader) {
    const module = await panels[name]();
    if (this.topName === name) return;
    const layer = this.push(name, module.title(reader.texts), 'panel');
    layer.dispose = module.create(reader, layer.body, layer.element)?.dispose;
    this.focusFirst(layer);
  }

  // A bare layer: gives { element, body }; the caller fills body.
  push(name, title, kind, { closeLabel = null } = {}) {
    const element = document.createElement('section');
    element.className = `layer ${kind} layer-${name}`;
    element.setAttribute('role', 'dialog');
    element.setAttribute('aria-modal', 'true');
    element.setAttribute('aria-label', title);
    const body = document.createElement('div');
    body.className = 'layer-body';
    const layer = { name, element, body, returnFocus: document.activeElement, dispose: null };
    if (kind === 'panel') {
      const header = document.createElement('header');
      const heading = document.createElement('h2');
      heading.textContent = title;
      const close = document.createElement('button');
      close.type = 'button';
      close.className = 'layer-close';
      close.textContent = '\u2715';
      close.setAttribute('aria-label', closeLabel ?? this.closeLabel ?? 'Close');
      close.addEventListener('click', () => this.close(layer));
      header.append(close, heading);
      element.append(header);
    }
    element.append(body);
    element.addEventListener('keydown', (event) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      this.close(layer);
    });
    this.stack.push(layer);
    this.host.append(element);
    document.body.classList.add('layer-open');
    return layer;
  }

  focusFirst(layer) {
    const target = layer.body.querySelector('[autofocus]') ?? layer.body.querySelector(FOCUSABLE) ?? layer.element.querySelector(FOCUSABLE);
    target?.focus({ preventScroll: true });
  }

  close(layer) {
    const at = this.stack.indexOf(layer);
    if (at < 0) return;
    // Whatever was opened from this layer goes with it.
    for (const above of this.stack.splice(at).reverse()) {
      above.dispose?.();
      above.element.remove();
      above.onClose?.();
    }
    document.body.classList.toggle('layer-open', this.isOpen);
    if (layer.returnFocus?.isConnected) layer.returnFocus.focus({ preventScroll: true });
  }

  // Closes the top layer; false when none was open.
  closeTop() {
    if (!this.isOpen) return false;
    this.close(this.stack.at(-1));
    return true;
  }

  closeAll() {
    if (this.isOpen) this.close(this.stack[0]);
  }
}
