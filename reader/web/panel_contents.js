// The contents: the PDF's outline as the build mapped it to magazine pages, as a nested list.

import { loadContents } from './assets.js';
import { pageButton } from './pagebutton.js';

export const title = (texts) => texts.contents;

function list(entries, reader) {
  const ul = document.createElement('ul');
  for (const entry of entries) {
    const item = document.createElement('li');
    const go = pageButton('contents-entry', entry.title, entry.page, reader);
    item.append(go);
    if (entry.children.length > 0) item.append(list(entry.children, reader));
    ul.append(item);
  }
  return ul;
}

export function create(reader, body) {
  loadContents(reader.book.pageCount).then((entries) => {
    const tree = list(entries, reader);
    tree.className = 'contents';
    body.append(tree);
    tree.querySelector('button')?.focus({ preventScroll: true });
  });
}
