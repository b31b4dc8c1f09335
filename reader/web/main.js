// Start-up: read the magazine, show the cover when it has one, then the pages.
// Search, bookmarks, thumbnails and the author/blog/contact screens plug in here as screens.

import { placeAdBanner } from './ads.js';
import { loadMagazine } from './assets.js';
import { Book } from './book.js';
import { showCover } from './cover.js';
import { playFlipSound } from './flipsound.js';
import { attachGestures } from './gestures.js';
import { attachKeys } from './keys.js';
import { PageAudio } from './pageaudio.js';
import { makeTexts } from './texts.js';
import { toast } from './toast.js';
import { openWebAddress } from './urls.js';
import { Zoom } from './zoom.js';

function nextFrame() {
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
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
  if (magazine.applicationName) document.title = magazine.applicationName;
  document.body.classList.toggle('rtl', magazine.rightToLeft);
  placeAdBanner(app, magazine);
  if (magazine.pages.length === 0) {
    showFailure(app, texts.error, 'the magazine has no pages');
    return;
  }

  let reading = false;
  const zoom = new Zoom(bookElement, stage);
  const book = new Book(bookElement, magazine, {
    goToPage: (index) => book.goToPage(index) || toast(texts.nonumber),
    openWeb: (address) => openWebAddress(address) || toast(texts.error),
    mediaFailed: () => toast(texts.error),
  });
  const pageAudio = new PageAudio(magazine.pages);

  const nav = {
    by(delta) {
      if (!book.turnBy(delta)) toast(delta > 0 ? texts.lastpage : texts.firstpage);
    },
    visual(leftward) {
      this.by(leftward !== magazine.rightToLeft ? 1 : -1);
    },
    first: () => book.turnTo(0),
    last: () => book.turnTo(book.spreads.length - 1),
  };

  const flipSound = { enabled: magazine.cover.needAudio };
  book.addEventListener('spreadchange', (event) => {
    if (reading && flipSound.enabled && book.turning) playFlipSound();
    zoom.reset();
    pageAudio.follow(event.detail.pages);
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
  });
  attachKeys(document, nav, zoom, () => reading);
  new ResizeObserver(() => {
    if (!reading) return;
    zoom.reset();
    book.relayout();
  }).observe(stage);

  // The shell's hooks: the back key, and a way in for later screens.
  window.quirell = {
    book,
    zoom,
    texts,
    magazine,
    pageAudio,
    flipSound,
    back() {
      if (zoom.zoomed) {
        zoom.reset(true);
        return true;
      }
      return false;
    },
  };

  // The app's shell fixes the orientation on the phone; in a browser this works in full screen.
  if (magazine.cover.lockOrientation) {
    screen.orientation?.lock?.(magazine.cover.orientationType === 1 ? 'landscape' : 'portrait').catch(() => {});
  }

  if (magazine.cover.addCover) {
    const shown = showCover(stage, magazine.cover, texts);
    performance.mark('quirell-cover-shown');
    await shown;
  }
  reading = true;
  await book.open(0);
  await nextFrame();
  performance.mark('quirell-first-page');
  document.body.classList.add('reading');
}

main();
