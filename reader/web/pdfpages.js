// PDF pages drawn by pdf.js, which is loaded only when the magazine has PDF pages.

import { absoluteUrl, assetUrl, pdfLibraryUrl } from './urls.js';

// Editors place objects on pictures rendered at 96 dots per inch, so that is the pixel
// size the objects' fonts were chosen for.
const EDITOR_DPI = 96;
// Bound on one page canvas: enough for a sharp full-screen page on a dense phone screen
// while zoomed in a little, small enough that a few cached pages stay cheap.
const MAX_CANVAS_PIXELS = 3 * 1024 * 1024 * 2.5;

let libraryPromise = null;
const documents = new Map();

function library() {
  libraryPromise ??= import(absoluteUrl(`${pdfLibraryUrl}pdf.min.js`)).then((lib) => {
    lib.GlobalWorkerOptions.workerSrc = absoluteUrl(`${pdfLibraryUrl}pdf.worker.min.js`);
    return lib;
  });
  return libraryPromise;
}

function openDocument(file) {
  if (!documents.has(file)) {
    const base = absoluteUrl(pdfLibraryUrl);
    const loading = library().then(
      (lib) =>
        lib.getDocument({
          url: absoluteUrl(assetUrl(file)),
          cMapUrl: `${base}cmaps/`,
          cMapPacked: true,
          standardFontDataUrl: `${base}standard_fonts/`,
          wasmUrl: `${base}wasm/`,
          iccUrl: `${base}iccs/`,
          isEvalSupported: false,
          enableXfa: false,
        }).promise,
    );
    loading.catch(() => documents.delete(file));
    documents.set(file, loading);
  }
  return documents.get(file);
}

// A page of a PDF, measured once and drawn into canvases on demand.
export class PdfPage {
  constructor(file, pageIndex) {
    this.file = file;
    this.pageIndex = pageIndex;
    this.task = null;
    this.generation = 0;
  }

  // Gives { aspect, refWidth } of the page (its picture width at the editor's resolution).
  async measure() {
    const page = await (await openDocument(this.file)).getPage(this.pageIndex + 1);
    const viewport = page.getViewport({ scale: 1 });
    return { aspect: viewport.width / viewport.height, refWidth: (viewport.width * EDITOR_DPI) / 72 };
  }

  // Draws the page to fill cssWidth CSS pixels of the screen; resolves when drawn,
  // rejects when cancelled. The canvas keeps its old drawing until the new one is done.
  async render(canvas, cssWidth) {
    this.cancel();
    const generation = this.generation;
    const page = await (await openDocument(this.file)).getPage(this.pageIndex + 1);
    // A later render (or cancel) took over while the page was being fetched.
    if (generation !== this.generation) throw new Error('cancelled');
    const unit = page.getViewport({ scale: 1 });
    let scale = (cssWidth * (window.devicePixelRatio || 1)) / unit.width;
    const pixels = unit.width * unit.height * scale * scale;
    if (pixels > MAX_CANVAS_PIXELS) scale *= Math.sqrt(MAX_CANVAS_PIXELS / pixels);
    const viewport = page.getViewport({ scale });
    const scratch = document.createElement('canvas');
    scratch.width = Math.max(1, Math.floor(viewport.width));
    scratch.height = Math.max(1, Math.floor(viewport.height));
    this.task = page.render({ canvas: scratch, viewport, background: 'white' });
    const task = this.task;
    try {
      await task.promise;
    } finally {
      if (this.task === task) this.task = null;
      page.cleanup();
    }
    if (generation !== this.generation) throw new Error('cancelled');
    canvas.width = scratch.width;
    canvas.height = scratch.height;
    canvas.getContext('2d').drawImage(scratch, 0, 0);
    scratch.width = scratch.height = 0;
  }

  cancel() {
    this.generation += 1;
    this.task?.cancel();
    this.task = null;
  }
}
