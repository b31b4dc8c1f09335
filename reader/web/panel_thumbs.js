// The grid of every page. Cells are plain buttons; their pictures are loaded only while near
// the visible part of the grid and dropped again when scrolled far away, so a thousand pages
// open quickly and keep memory flat.

import { PdfPage } from './pdfpages.js';
import { thumbnailUrl } from './urls.js';

const THUMB_CSS_WIDTH = 110;
// The grid's measures in style.css: cells at least 96 px wide, 10 px gaps and padding, and the
// page number's line under each picture.
const MIN_CELL = 96;
const GAP = 10;
const NUMBER_LINE = 21;

export const title = (texts) => texts.thumbnails;

function pictureOf(page) {
  const url = thumbnailUrl(page);
  if (url) {
    const img = document.createElement('img');
    img.alt = '';
    img.decoding = 'async';
    img.draggable = false;
    img.src = url;
    return { element: img, dispose: () => img.removeAttribute('src') };
  }
  const canvas = document.createElement('canvas');
  const pdf = new PdfPage(page.source, page.pdfIndex);
  pdf.render(canvas, THUMB_CSS_WIDTH).catch(() => {});
  return {
    element: canvas,
    dispose: () => {
      pdf.cancel();
      canvas.width = canvas.height = 0;
    },
  };
}

// A cell's height before it was ever shown, from the panel's width alone, so that the grid
// can scroll to the current page without laying out every cell above it.
function estimatedCellHeight(width, shapeHint) {
  const inner = Math.max(MIN_CELL, width - 2 * GAP);
  const columns = Math.max(1, Math.floor((inner + GAP) / (MIN_CELL + GAP)));
  const cellWidth = (inner - GAP * (columns - 1)) / columns;
  return cellWidth / shapeHint + NUMBER_LINE;
}

// One grid item (a button holding the picture frame and the page number), cloned for every
// page: a thousand clones take a fraction of the time of building each from scratch.
function emptyCell() {
  const item = document.createElement('li');
  const cell = document.createElement('button');
  cell.type = 'button';
  cell.className = 'thumb';
  const frame = document.createElement('span');
  frame.className = 'thumb-picture';
  const number = document.createElement('span');
  number.className = 'thumb-number';
  cell.append(frame, number);
  item.append(cell);
  return item;
}

export function create(reader, body) {
  const { book, texts } = reader;
  const grid = document.createElement('ol');
  grid.className = 'thumb-grid';
  grid.style.setProperty('--thumb-height', `${(100 / book.shapeHint).toFixed(2)}%`);
  grid.style.setProperty('--thumb-cell-height', `${estimatedCellHeight(body.clientWidth, book.shapeHint).toFixed(0)}px`);
  const current = new Set(book.spread?.pages ?? []);
  const cells = [];
  const fragment = document.createDocumentFragment();
  const blank = emptyCell();
  for (const page of book.pages) {
    const item = blank.cloneNode(true);
    const cell = item.firstChild;
    cell.dataset.page = String(page.index);
    cell.setAttribute('aria-label', `${texts.page} ${page.index + 1}`);
    if (current.has(page.index)) {
      cell.classList.add('current');
      cell.setAttribute('aria-current', 'page');
    }
    cell.lastChild.textContent = String(page.index + 1);
    fragment.append(item);
    cells.push(cell);
  }
  grid.append(fragment);
  grid.addEventListener('click', (event) => {
    const cell = event.target instanceof Element ? event.target.closest('.thumb') : null;
    if (cell) reader.goToPage(Number(cell.dataset.page));
  });
  body.append(grid);

  const pictures = new Map();
  const observer = new IntersectionObserver(
    (entries) => {
      for (const entry of entries) {
        const cell = entry.target;
        const index = Number(cell.dataset.page);
        if (entry.isIntersecting && !pictures.has(index)) {
          const picture = pictureOf(book.pages[index]);
          pictures.set(index, picture);
          cell.firstChild.append(picture.element);
        } else if (!entry.isIntersecting && pictures.has(index)) {
          const picture = pictures.get(index);
          pictures.delete(index);
          picture.dispose();
          picture.element.remove();
        }
      }
    },
    { root: body, rootMargin: '50% 0px' },
  );
  for (const cell of cells) observer.observe(cell);
  const first = cells[book.currentPage];
  if (first) {
    first.scrollIntoView({ block: 'center' });
    first.focus({ preventScroll: true });
    first.autofocus = true;
  }
  return {
    dispose() {
      observer.disconnect();
      for (const picture of pictures.values()) picture.dispose();
      pictures.clear();
    },
  };
}
