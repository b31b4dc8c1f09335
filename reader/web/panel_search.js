// The search panel: a search field over search.xml, results with the page number and the words
// around each match; a tap goes to the page.

import { loadSearchTexts } from './assets.js';
import { SearchIndex } from './searchindex.js';

// Results are put on screen in chunks as the list is scrolled, so a word found on every page
// answers as quickly as a rare one.
const CHUNK = 20;

let index = null;
function searchIndex() {
  index ??= loadSearchTexts().then((texts) => new SearchIndex(texts));
  return index;
}

export const title = (texts) => texts.search;

function resultItem(result, reader) {
  const item = document.createElement('li');
  const go = document.createElement('button');
  go.type = 'button';
  go.className = 'result';
  go.dataset.page = String(result.page);
  const number = document.createElement('span');
  number.className = 'result-page';
  number.textContent = `${reader.texts.page} ${result.page + 1}`;
  go.append(number);
  for (const snippet of result.snippets) {
    const line = document.createElement('span');
    line.className = 'result-text';
    const mark = document.createElement('mark');
    mark.textContent = snippet.match;
    line.append(snippet.before, mark, snippet.after);
    go.append(line);
  }
  go.addEventListener('click', () => reader.goToPage(result.page));
  item.append(go);
  return item;
}

export function create(reader, body) {
  const form = document.createElement('form');
  form.setAttribute('role', 'search');
  const field = document.createElement('input');
  field.type = 'search';
  field.id = 'search-field';
  field.autofocus = true;
  field.autocomplete = 'off';
  field.spellcheck = false;
  field.placeholder = reader.texts.search;
  field.setAttribute('aria-label', reader.texts.searchField);
  form.append(field);
  const status = document.createElement('p');
  status.className = 'search-status';
  status.setAttribute('role', 'status');
  const list = document.createElement('ol');
  list.className = 'search-results';
  const sentinel = document.createElement('div');
  sentinel.className = 'search-more';
  body.append(form, status, list, sentinel);

  let results = [];
  let shown = 0;
  const showMore = () => {
    const fragment = document.createDocumentFragment();
    for (const result of results.slice(shown, shown + CHUNK)) fragment.append(resultItem(result, reader));
    shown = Math.min(results.length, shown + CHUNK);
    list.append(fragment);
  };
  const more = new IntersectionObserver((entries) => {
    if (entries.some((e) => e.isIntersecting) && shown < results.length) showMore();
  }, { root: body, rootMargin: '200px' });
  more.observe(sentinel);

  let asked = 0;
  const run = async () => {
    const query = field.value;
    const ticket = (asked += 1);
    const found = (await searchIndex()).find(query);
    if (ticket !== asked) return;
    results = found;
    shown = 0;
    list.replaceChildren();
    showMore();
    status.textContent = query.trim() && found.length === 0 ? reader.texts.noResults : '';
    body.dispatchEvent(new CustomEvent('searched', { bubbles: true, detail: { query, pages: found.length } }));
  };
  field.addEventListener('input', run);
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    run();
  });
  // Read while the field is being typed into; busy until then.
  field.setAttribute('aria-busy', 'true');
  searchIndex().finally(() => field.setAttribute('aria-busy', 'false'));
  return { dispose: () => more.disconnect() };
}
