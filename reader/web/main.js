// Start-up: read the magazine, show the cover when it has one, then the pages (at the page last
// read). The reading bar and the panels load the first time they are wanted.

import { placeAdBanner } from './ads.js';
import { loadMagazine, loadSearchTexts } from './assets.js';
import { Book } from './book.js';
import { showCover } from './cover.js';
import { attachGestures } from './gestures.js';
import { attachKeys } from './keys.js';
import { Layers } from './layers.js';
import { PageAudio } from './pageaudio.js';
import { Store } from './store.js';
import { makeTexts } from './texts.js';
import { toast } from './toast.js';
import { openMailTo, openWebAddress } from './urls.js';
import { Zoom } from './zoom.js';

function nextFrame() {
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
}

function whenIdle(callback) {
  if (window.requestIdleCallback) requestIdleCallback(callback, { timeout: 3000 });
  else setTimeout(callback, 500);
}

function showFailure(app, text, detail) {
  const screen = document.createElement('section');
  screen.className = 'screen failure';
  screen.textContent = text;
  app.replaceChildren(screen);
  console.error(detail);
}

async function main() {
  const app = document.getElementById('app');
  const stage = document.getElementById('stage');
  const bookElement = document.getElementById('book');
  let magazine;
  try {
    magazine = await loadMagazine();
  } catch (error) {
    showFailure(app, makeTexts().error, error);
    return;
  }
  const texts = makeTexts(magazine.cover.translations);
  const { cover } = magazine;
  if (magazine.applicationName) document.title = magazine.applicationName;
  document.body.classList.toggle('rtl', magazine.rightToLeft);
  placeAdBanner(app, magazine);
  if (magazine.pages.length === 0) {
    showFailure(app, texts.error, 'the magazine has no pages');
    return;
  }

  let reading = false;
  const store = new Store(magazine);
  const layers = new Layers(app);
  layers.closeLabel = texts.close;
  const zoom = new Zoom(bookElement, stage);
  const book = new Book(bookElement, magazine, {
    goToPage: (index) => reader.goToPage(index) || toast(texts.nonumber),
    openWeb: (address) => openWebAddress(address) || toast(texts.error),
    mediaFailed: () => toast(texts.error),
  });
  const pageAudio = new PageAudio(magazine.pages);
  const flipSound = { enabled: false, play: null };

  // The author, blog and contact screens that cover.xml switches on, for the cover's menu and
  // the reading bar.
  const screens = [];
  if (cover.showAuthor) screens.push({ name: 'author', label: texts.author, open: () => reader.openPanel('author') });
  if (cover.showBlog) screens.push({ name: 'blog', label: texts.blog, open: () => openWebAddress(cover.blogUrl) || toast(texts.error) });
  if (cover.showContact) screens.push({ name: 'contact', label: texts.contact, open: () => openMailTo(cover.contactEmail) || toast(texts.error) });

  let bar = null;
  let barLoading = null;
  const readingBar = () => {
    barLoading ??= import('./readingbar.js').then((module) => (bar = new module.ReadingBar(reader)));
    return barLoading;
  };

  const reader = {
    magazine,
    texts,
    book,
    store,
    layers,
    screens,
    toast,
    // Goes to a page, closing the panels (and the bar unless keepBar); false for no such page.
    goToPage(index, { keepBar = false } = {}) {
      if (!book.goToPage(index)) return false;
      layers.closeAll();
      if (!keepBar) bar?.hide();
      return true;
    },
    openPanel(name) {
      bar?.hide();
      return layers.openPanel(name, reader);
    },
    async showCover() {
      if (!cover.addCover || !reading) return;
      reading = false;
      document.body.classList.remove('reading');
      bar?.hide();
      layers.closeAll();
      zoom.reset();
      book.finishTurn();
      pageAudio.follow([]);
      await showCover(stage, cover, texts, screens);
      reading = true;
      document.body.classList.add('reading');
      book.relayout();
    },
    applyOptions() {
      flipSound.enabled = cover.needAudio && store.option('flipSound');
      if (flipSound.enabled) flipSound.play ??= import('./flipsound.js');
      pageAudio.setEnabled(store.option('pageMusic'), reading ? book.spread?.pages ?? [] : []);
    },
  };
  reader.applyOptions();

  const nav = {
    by(delta) {
      if (!book.turnBy(delta)) toast(delta > 0 ? texts.lastpage : texts.firstpage);
    },
    visual(leftward) {
      this.by(leftward !== magazine.rightToLeft ? 1 : -1);
    },
    first: () => book.turnTo(0),
    last: () => book.turnTo(book.spreads.length - 1),
    menu: () => readingBar().then((b) => b.toggleShown()),
    escape() {
      if (bar?.shown) bar.hide();
      else zoom.reset(true);
    },
  };

  book.addEventListener('spreadchange', (event) => {
    if (reading && flipSound.enabled && book.turning) flipSound.play.then((m) => m.playFlipSound());
    zoom.reset();
    if (reading) pageAudio.follow(event.detail.pages);
    store.lastPage = book.currentPage;
    document.body.dataset.pages = event.detail.pages.join(',');
  });
  // PDF pages are drawn again for the zoom once the fingers rest.
  let sharpenTimer = 0;
  zoom.addEventListener('change', () => {
    clearTimeout(sharpenTimer);
    if (zoom.zoomed) sharpenTimer = setTimeout(() => book.sharpen(zoom.scale), 250);
  });
  attachGestures(stage, zoom, {
    swipe: (leftward) => nav.visual(leftward),
    tapSide: (side) => nav.visual(side === 'right'),
    tapMiddle: () => nav.menu(),
  });
  attachKeys(document, nav, zoom, () => reading && !layers.isOpen);
  new ResizeObserver(() => {
    if (!reading) return;
    zoom.reset();
    book.relayout();
  }).observe(stage);
  stage.tabIndex = 0;
  stage.setAttribute('aria-label', magazine.applicationName || texts.readingBar);

  // The shell's hooks: back() is what the phone's back key does first; false lets the app go.
  window.quirell = {
    book,
    zoom,
    texts,
    magazine,
    pageAudio,
    flipSound,
    store,
    layers,
    reader,
    readingBar,
    back() {
      if (layers.closeTop()) return true;
      if (bar?.shown) {
        bar.hide();
        return true;
      }
      if (zoom.zoomed) {
        zoom.reset(true);
        return true;
      }
      if (reading && cover.addCover) {
        reader.showCover();
        return true;
      }
      return false;
    },
  };

  // The app's shell fixes the orientation on the phone; in a browser this works in full screen.
  if (cover.lockOrientation) {
    screen.orientation?.lock?.(cover.orientationType === 1 ? 'landscape' : 'portrait').catch(() => {});
  }

  if (cover.addCover) {
    const shown = showCover(stage, cover, texts, screens);
    performance.mark('quirell-cover-shown');
    await shown;
  }
  reading = true;
  await book.open(store.lastPage);
  await nextFrame();
  performance.mark('quirell-first-page');
  document.body.classList.add('reading');
  stage.focus({ preventScroll: true });
  // The page texts describe the pictures to screen readers; read once the first page is up.
  whenIdle(() => loadSearchTexts().then((descriptions) => book.describePages(descriptions)));
}

main();
