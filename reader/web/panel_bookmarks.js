// Bookmarks: add one for the page being read, go to one, delete one. Kept by store.js.

import { ask } from './dialog.js';
import { pageButton } from './pagebutton.js';

export const title = (texts) => texts.bookmarks;

function bookmarkItem(bookmark, at, reader, refresh) {
  const { texts } = reader;
  const item = document.createElement('li');
  const go = pageButton('bookmark', bookmark.title, bookmark.page, reader);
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
    const suggested = `${texts.bookmark} ${page + 1}`;
    const title = await ask(reader.layers, texts, texts.needtitle, { value: suggested });
    if (title === null) return;
    store.addBookmark(page, title.trim() || suggested);
    refresh();
  });
  refresh();
  body.append(add, list);
}
