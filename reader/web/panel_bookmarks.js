// Bookmarks: add one for the page being read, go to one, delete one. Kept by store.js.

import { ask } from './dialog.js';

export const title = (texts) => texts.bookmarks;

function bookmarkItem(bookmark, at, reader, refresh) {
  const { texts } = reader;
  const item = document.createElement('li');
  const go = document.createElement('button');
  go.type = 'button';
  go.className = 'bookmark';
  go.dataset.page = String(bookmark.page);
  const name = document.createElement('span');
  name.className = 'bookmark-title';
  name.textContent = bookmark.title;
  const number = document.createElement('span');
  number.className = 'bookmark-page';
  number.textContent = String(bookmark.page + 1);
  go.append(name, number);
  go.addEventListener('click', () => reader.goToPage(bookmark.page));
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.className = 'bookmark-delete';
  remove.textContent = '\u2715';
  remove.setAttribute('aria-label', `${texts.deleteItem}: ${bookmark.title}`);
  remove.addEventListener('click', async () => {
    if (!(await ask(reader.layers, texts, texts.delbookmark))) return;
    reader.store.deleteBookmark(at);
    refresh();
  });
  item.append(go, remove);
  return item;
}

export function create(reader, body) {
  const { texts, store, book } = reader;
  const add = document.createElement('button');
  add.type = 'button';
  add.id = 'add-bookmark';
  add.textContent = texts.addbookmark;
  const list = document.createElement('ul');
  list.className = 'bookmarks';
  const refresh = () => list.replaceChildren(...store.bookmarks.map((b, at) => bookmarkItem(b, at, reader, refresh)));
  add.addEventListener('click', async () => {
    const page = book.currentPage;
    const title = await ask(reader.layers, texts, texts.needtitle, { value: `${texts.page} ${page + 1}` });
    if (title === null) return;
    store.addBookmark(page, title.trim() || `${texts.page} ${page + 1}`);
    refresh();
  });
  refresh();
  body.append(add, list);
}
