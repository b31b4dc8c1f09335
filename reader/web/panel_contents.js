// The contents: the PDF's outline as the build mapped it to magazine pages, as a nested list.

import { loadContents } from './assets.js';

export const title = (texts) => texts.contents;

function list(entries, reader) {
  const ul = document.createElement('ul');
  for (const entry of entries) {
    const item = document.createElement('li');
    const go = document.createElement('button');
    go.type = 'button';
    go.className = 'contents-entry';
    go.dataset.page = String(entry.page);
    const name = document.createElement('span');
    name.className = 'contents-title';
    name.textContent = entry.title;
    const number = document.createElement('span');
    number.className = 'contents-page';
    number.textContent = String(entry.page + 1);
    go.append(name, number);
    go.addEventListener('click', () => reader.goToPage(entry.page));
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
