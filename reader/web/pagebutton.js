// A list entry that leads to a page: its title and the page number, a tap goes there.
// kind names the classes: `${kind}` on the button, `${kind}-title` and `${kind}-page` inside.

export function pageButton(kind, title, page, reader) {
  const go = document.createElement('button');
  go.type = 'button';
  go.className = kind;
  go.dataset.page = String(page);
  const name = document.createElement('span');
  name.className = `${kind}-title`;
  name.textContent = title;
  const number = document.createElement('span');
  number.className = `${kind}-page`;
  number.textContent = String(page + 1);
  go.append(name, number);
  go.addEventListener('click', () => reader.goToPage(page));
  return go;
}
