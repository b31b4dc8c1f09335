// One magazine page on screen: its picture (or PDF canvas) and the objects on it.
// A page holds decoded pixels only between load() and unload().

import { createObject, loadKinds } from './objects.js';
import { PdfPage } from './pdfpages.js';
import { assetUrl } from './urls.js';

// The first page's picture, when index.html started it early.
function takeEarlyPicture(url) {
  const early = window.quirellEarly?.firstPicture;
  if (!early || early.img.getAttribute('src') !== url) return null;
  window.quirellEarly.firstPicture = null;
  return early;
}

// A4 portrait until the picture tells its real shape.
export const DEFAULT_ASPECT = 1240 / 1754;

export class PageView {
  // page: a record of assets.parseImages; actions: see objects.js; onShape(view) is called
  // when the picture's real shape becomes known.
  constructor(page, actions, onShape) {
    this.page = page;
    this.actions = actions;
    this.onShape = onShape;
    this.aspect = null;
    this.refWidth = null;
    this.state = 'unloaded';
    this.loading = null;
    this.picture = null;
    this.objects = [];
    this.pdf = page.isPdf ? new PdfPage(page.source, page.pdfIndex) : null;
    this.renderedWidth = 0;
    this.boxWidth = 0;
    this.root = document.createElement('div');
    this.root.className = 'page unloaded';
    this.root.dataset.index = String(page.index);
    this.description = '';
  }

  // The picture's alternative text: the page's search text.
  describe(text) {
    this.description = String(text ?? '').trim();
    this.applyDescription();
  }

  applyDescription() {
    const picture = this.picture;
    if (picture instanceof HTMLImageElement) picture.alt = this.description;
    else if (picture) {
      picture.setAttribute('role', 'img');
      picture.setAttribute('aria-label', this.description);
    }
  }

  load() {
    if (this.state !== 'unloaded') return this.loading;
    this.state = 'loading';
    this.root.classList.replace('unloaded', 'loading');
    const generation = (this.generation = (this.generation ?? 0) + 1);
    const drawn = this.pdf ? this.loadPdf(generation) : this.loadPicture(generation);
    // The objects' modules load beside the picture; a failure there leaves the page without them.
    const kinds = loadKinds(this.page.objects).catch((error) => console.warn(`page ${this.page.index + 1} objects:`, error));
    this.loading = Promise.all([drawn, kinds]).then(
      () => {
        if (generation !== this.generation) return;
        this.state = 'loaded';
        this.root.classList.replace('loading', 'loaded');
        this.addObjects();
      },
      (error) => {
        if (generation !== this.generation) return;
        this.state = 'failed';
        this.root.classList.replace('loading', 'failed');
        console.warn(`page ${this.page.index + 1}:`, error);
      },
    );
    return this.loading;
  }

  async loadPicture(generation) {
    const early = takeEarlyPicture(assetUrl(this.page.source));
    const img = early?.img ?? document.createElement('img');
    img.className = 'picture';
    img.draggable = false;
    img.decoding = 'async';
    this.picture = img;
    this.applyDescription();
    if (!early) img.src = assetUrl(this.page.source);
    await (early?.decoded ?? img.decode());
    if (generation !== this.generation) return;
    this.setShape(img.naturalWidth / img.naturalHeight, img.naturalWidth);
    this.root.prepend(img);
  }

  async loadPdf(generation) {
    const canvas = document.createElement('canvas');
    canvas.className = 'picture';
    this.picture = canvas;
    this.applyDescription();
    const { aspect, refWidth } = await this.pdf.measure();
    if (generation !== this.generation) return;
    this.setShape(aspect, refWidth);
    await this.renderPdf();
    if (generation !== this.generation) return;
    this.root.prepend(canvas);
  }

  async renderPdf() {
    const width = this.boxWidth || this.root.clientWidth || 400;
    this.renderedWidth = width;
    await this.pdf.render(this.picture, width);
  }

  setShape(aspect, refWidth) {
    if (!(aspect > 0)) return;
    const changed = this.aspect !== aspect;
    this.aspect = aspect;
    this.refWidth = refWidth;
    this.applyScale();
    if (changed) this.onShape?.(this);
  }

  addObjects() {
    const layer = document.createElement('div');
    layer.className = 'objects';
    for (const object of this.page.objects) {
      const made = createObject(object, this.actions);
      if (!made) continue;
      layer.append(made.element);
      this.objects.push(made);
    }
    this.root.append(layer);
  }

  // Places the page box; x, y, width, height in CSS pixels of the book.
  setBox(x, y, width, height) {
    const style = this.root.style;
    style.left = `${x}px`;
    style.top = `${y}px`;
    style.width = `${width}px`;
    style.height = `${height}px`;
    this.boxWidth = width;
    this.applyScale();
    // A PDF page is drawn for its size on screen; draw it again when it grew noticeably.
    if (this.pdf && this.state === 'loaded' && width > this.renderedWidth * 1.15) {
      this.renderPdf().catch(() => {});
    }
  }

  // Sharper PDF drawing while zoomed in; pictures are decoded at full size anyway.
  sharpen(zoom) {
    if (this.pdf && this.state === 'loaded' && this.boxWidth * zoom > this.renderedWidth * 1.15) {
      this.renderedWidth = this.boxWidth * zoom;
      this.pdf.render(this.picture, this.renderedWidth).catch(() => {});
    }
  }

  applyScale() {
    if (this.refWidth && this.boxWidth) {
      this.root.style.setProperty('--page-scale', String(this.boxWidth / this.refWidth));
    }
  }

  unload() {
    this.generation = (this.generation ?? 0) + 1;
    for (const object of this.objects) object.dispose();
    this.objects = [];
    this.pdf?.cancel();
    if (this.picture instanceof HTMLImageElement) this.picture.removeAttribute('src');
    if (this.picture instanceof HTMLCanvasElement) this.picture.width = this.picture.height = 0;
    this.picture = null;
    this.renderedWidth = 0;
    this.root.replaceChildren();
    this.root.className = 'page unloaded';
    this.state = 'unloaded';
    this.loading = null;
  }
}
