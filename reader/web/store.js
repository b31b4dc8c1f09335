// What the reader keeps on the phone across runs: the last page read, the bookmarks and the
// sound choices. Kept per magazine (its name and where it is served from, so two magazines on
// one web site keep theirs apart). Without storage (private mode, a full disk) the reader still
// works and simply forgets.

function storageKey(magazine) {
  const folder = document.baseURI.replace(/[?#].*$/, '').replace(/[^/]*$/, '');
  return `quirell:${folder}:${magazine.applicationName}:${magazine.pages.length}`;
}

function readRecord(key) {
  try {
    const value = JSON.parse(localStorage.getItem(key) ?? 'null');
    return value && typeof value === 'object' ? value : {};
  } catch {
    return {};
  }
}

export class Store {
  constructor(magazine) {
    this.key = storageKey(magazine);
    this.pageCount = magazine.pages.length;
    this.record = readRecord(this.key);
  }

  save() {
    try {
      localStorage.setItem(this.key, JSON.stringify(this.record));
    } catch {
      // Storage refused: nothing to do but forget.
    }
  }

  validPage(page) {
    return Number.isInteger(page) && page >= 0 && page < this.pageCount;
  }

  get lastPage() {
    return this.validPage(this.record.lastPage) ? this.record.lastPage : 0;
  }

  set lastPage(page) {
    if (!this.validPage(page) || page === this.record.lastPage) return;
    this.record.lastPage = page;
    this.save();
  }

  // [{ page, title }] in the order they were added; entries of pages that no longer exist
  // (the magazine was rebuilt shorter) are left out.
  get bookmarks() {
    const list = Array.isArray(this.record.bookmarks) ? this.record.bookmarks : [];
    return list.filter((b) => b && this.validPage(b.page)).map((b) => ({ page: b.page, title: String(b.title ?? '') }));
  }

  addBookmark(page, title) {
    if (!this.validPage(page)) return;
    this.record.bookmarks = [...this.bookmarks, { page, title }];
    this.save();
  }

  deleteBookmark(index) {
    const list = this.bookmarks;
    list.splice(index, 1);
    this.record.bookmarks = list;
    this.save();
  }

  // Sound choices: true unless switched off here.
  option(name) {
    return this.record.options?.[name] !== false;
  }

  setOption(name, value) {
    this.record.options = { ...this.record.options, [name]: Boolean(value) };
    this.save();
  }
}
