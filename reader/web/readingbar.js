// The reading bar, shown by a tap in the middle of the page: the page number, a slider to
// scrub to a page (its thumbnail shown while scrubbing) and the buttons to the panels, the
// cover and the author, blog and contact screens. Loaded the first time it is wanted.

import { loadContents } from './assets.js';
import { ask } from './dialog.js';
import { thumbnailUrl } from './urls.js';

const HIDE_AFTER_MS = 5000;

// 24x24 outline icons.
const ICONS = {
  thumbnails: 'M4 4h6v6H4zM14 4h6v6h-6zM4 14h6v6H4zM14 14h6v6h-6z',
  contents: 'M4 6h2M9 6h11M4 12h2M9 12h11M4 18h2M9 18h11',
  search: 'M10.5 4a6.5 6.5 0 1 0 0 13a6.5 6.5 0 1 0 0-13zM15.5 15.5L21 21',
  bookmarks: 'M6 3h12v18l-6-5l-6 5z',
  cover: 'M3 11l9-8l9 8M5 10v10h14V10',
  author: 'M12 4a4 4 0 1 0 0 8a4 4 0 1 0 0-8zM4 21c0-4 4-6 8-6s8 2 8 6',
  blog: 'M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18zM3 12h18M12 3c3 3 3 15 0 18M12 3c-3 3-3 15 0 18',
  contact: 'M3 6h18v12H3zM3 6l9 7l9-7',
  flipSound: 'M4 9h4l5-4v14l-5-4H4zM16 9c1.5 1.5 1.5 4.5 0 6M18.5 6.5c3 3 3 8 0 11',
  pageMusic: 'M9 18V5l11-2v13M9 18a3 3 0 1 1-6 0a3 3 0 1 1 6 0zM20 16a3 3 0 1 1-6 0a3 3 0 1 1 6 0z',
};

function iconButton(name, label) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = `bar-button bar-${name}`;
  button.dataset.action = name;
  button.setAttribute('aria-label', label);
  button.title = label;
  button.innerHTML = `<svg viewBox="0 0 24 24" aria-hidden="true"><path d="${ICONS[name]}"/></svg>`;
  return button;
}

// Pages of a spread in reading order as "3" or "2-3", and the count.
export function pageLabel(pages, count) {
  const numbers = [...pages].sort((a, b) => a - b).map((p) => p + 1);
  const shown = numbers.length > 1 ? `${numbers[0]}-${numbers.at(-1)}` : String(numbers[0] ?? 0);
  return `${shown} / ${count}`;
}

export class ReadingBar {
  // reader: see main.js (book, magazine, texts, store, layers, goToPage, openPanel, ...).
  constructor(reader) {
    this.reader = reader;
    const { texts, magazine, book } = reader;
    this.element = document.createElement('nav');
    this.element.id = 'reading-bar';
    this.element.hidden = true;
    this.element.setAttribute('aria-label', texts.readingBar);
    if (magazine.rightToLeft) this.element.dir = 'rtl';

    this.number = document.createElement('button');
    this.number.type = 'button';
    this.number.id = 'page-number';
    this.number.dir = 'ltr';
    this.number.addEventListener('click', () => this.askPageNumber());

    this.slider = document.createElement('input');
    this.slider.type = 'range';
    this.slider.id = 'page-slider';
    this.slider.min = '1';
    this.slider.max = String(book.pageCount);
    this.slider.step = '1';
    this.slider.setAttribute('aria-label', texts.pageSlider);
    this.slider.addEventListener('input', () => this.preview(Number(this.slider.value) - 1));
    this.slider.addEventListener('change', () => {
      this.endPreview();
      reader.goToPage(Number(this.slider.value) - 1, { keepBar: true });
    });
    for (const end of ['pointerup', 'blur']) this.slider.addEventListener(end, () => this.endPreview());

    this.scrub = document.createElement('div');
    this.scrub.className = 'scrub-preview';
    this.scrub.hidden = true;
    this.scrubPicture = document.createElement('img');
    this.scrubPicture.alt = '';
    this.scrubNumber = document.createElement('span');
    this.scrub.append(this.scrubPicture, this.scrubNumber);

    const row = document.createElement('div');
    row.className = 'bar-row';
    row.append(this.number, this.slider);

    this.buttons = document.createElement('div');
    this.buttons.className = 'bar-buttons';
    const add = (name, label, action) => {
      const button = iconButton(name, label);
      button.addEventListener('click', action);
      this.buttons.append(button);
      return button;
    };
    add('thumbnails', texts.thumbnails, () => reader.openPanel('thumbnails'));
    const contents = add('contents', texts.contents, () => reader.openPanel('contents'));
    contents.hidden = true;
    loadContents(book.pageCount).then((entries) => {
      contents.hidden = entries.length === 0;
    });
    add('search', texts.search, () => reader.openPanel('search'));
    add('bookmarks', texts.bookmarks, () => reader.openPanel('bookmarks'));
    if (magazine.cover.addCover) add('cover', texts.cover, () => reader.showCover());
    for (const screen of reader.screens) add(screen.name, screen.label, screen.open);
    if (magazine.cover.needAudio) this.toggle('flipSound', texts.flipSound, add);
    if (magazine.pages.some((p) => p.audio)) this.toggle('pageMusic', texts.pageMusic, add);

    this.element.append(this.scrub, row, this.buttons);
    document.getElementById('app').append(this.element);

    this.element.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && !reader.layers.isOpen) {
        event.preventDefault();
        this.hide();
      }
    });
    const stillInUse = () => this.scheduleHide();
    for (const type of ['pointerdown', 'input', 'keydown', 'focusin']) this.element.addEventListener(type, stillInUse);
    book.addEventListener('spreadchange', () => this.update());
    this.update();
  }

  // A sound switch, pressed when on; the choice is kept with the bookmarks.
  toggle(option, label, add) {
    const button = add(option, label, () => {
      const on = !this.reader.store.option(option);
      this.reader.store.setOption(option, on);
      button.setAttribute('aria-pressed', String(on));
      this.reader.applyOptions();
    });
    button.setAttribute('aria-pressed', String(this.reader.store.option(option)));
  }

  get shown() {
    return !this.element.hidden;
  }

  show() {
    this.update();
    this.element.hidden = false;
    document.body.classList.add('bar-shown');
    this.scheduleHide();
  }

  hide() {
    clearTimeout(this.hideTimer);
    this.endPreview();
    const hadFocus = this.element.contains(document.activeElement);
    this.element.hidden = true;
    document.body.classList.remove('bar-shown');
    if (hadFocus) document.getElementById('stage').focus({ preventScroll: true });
  }

  toggleShown() {
    if (this.shown) this.hide();
    else this.show();
  }

  scheduleHide() {
    clearTimeout(this.hideTimer);
    this.hideTimer = setTimeout(() => {
      // Not while a panel opened from the bar still has the reader's attention.
      if (!this.reader.layers.isOpen) this.hide();
    }, HIDE_AFTER_MS);
  }

  update() {
    const { book } = this.reader;
    const pages = book.spread?.pages ?? [];
    const label = pageLabel(pages, book.pageCount);
    this.number.textContent = label;
    this.number.setAttribute('aria-label', `${this.reader.texts.inputnumber}: ${label}`);
    this.slider.value = String((pages.length ? Math.min(...pages) : 0) + 1);
    this.slider.setAttribute('aria-valuetext', label);
  }

  preview(index) {
    const page = this.reader.book.pages[index];
    if (!page) return;
    const url = thumbnailUrl(page);
    this.scrubPicture.hidden = !url;
    if (url && this.scrubPicture.getAttribute('src') !== url) this.scrubPicture.src = url;
    this.scrubNumber.textContent = `${index + 1} / ${this.reader.book.pageCount}`;
    this.slider.setAttribute('aria-valuetext', this.scrubNumber.textContent);
    this.scrub.hidden = false;
  }

  endPreview() {
    this.scrub.hidden = true;
    this.scrubPicture.removeAttribute('src');
  }

  async askPageNumber() {
    const { texts, layers } = this.reader;
    const answer = await ask(layers, texts, texts.inputnumber, { value: '', inputType: 'number' });
    if (answer === null) return;
    const number = Number(answer.trim());
    if (!Number.isInteger(number) || !this.reader.goToPage(number - 1, { keepBar: true })) this.reader.toast(texts.nonumber);
  }
}
