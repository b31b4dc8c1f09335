// The author screen: author, website, description and the custom properties, as cover.xml
// gives them.

import { openWebAddress } from './urls.js';

export const title = (texts) => texts.author;

function row(list, label, value) {
  const term = document.createElement('dt');
  term.textContent = label;
  const detail = document.createElement('dd');
  if (value instanceof Node) detail.append(value);
  else detail.textContent = value;
  list.append(term, detail);
}

export function create(reader, body) {
  const { cover } = reader.magazine;
  const { texts } = reader;
  const details = document.createElement('dl');
  details.className = 'author-details';
  if (cover.author) row(details, texts.author, cover.author);
  if (cover.website) {
    const link = document.createElement('a');
    link.href = '#';
    link.className = 'author-website';
    link.textContent = cover.website;
    link.addEventListener('click', (event) => {
      event.preventDefault();
      if (!openWebAddress(cover.website)) reader.toast(texts.error);
    });
    row(details, texts.website, link);
  }
  if (cover.description) row(details, texts.description, cover.description);
  body.append(details);
  if (cover.custom.length > 0) {
    const custom = document.createElement('dl');
    custom.className = 'author-custom';
    for (const { key, value } of cover.custom) row(custom, key, value);
    body.append(custom);
  }
}
