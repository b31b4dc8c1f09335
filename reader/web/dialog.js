// Questions inside the page instead of the browser's own boxes, which a phone's WebView shows
// only when its shell asks for them: a confirmation, or a line of text to type.

function button(label, className) {
  const b = document.createElement('button');
  b.type = 'button';
  b.className = className;
  b.textContent = label;
  return b;
}

// Gives a promise of true (confirmed) or false; with `value` (a string) a text field is shown and
// the promise gives its text, or null when cancelled. Back and Escape cancel.
export function ask(layers, texts, message, { value = null, inputType = 'text' } = {}) {
  return new Promise((resolve) => {
    const layer = layers.push('dialog', message, 'dialog');
    let answer = value === null ? false : null;
    layer.onClose = () => resolve(answer);
    const form = document.createElement('form');
    form.method = 'dialog';
    const text = document.createElement('p');
    text.className = 'dialog-message';
    text.textContent = message;
    form.append(text);
    let field = null;
    if (value !== null) {
      field = document.createElement('input');
      field.type = inputType;
      field.value = value;
      field.setAttribute('aria-label', message);
      if (inputType === 'number') field.inputMode = 'numeric';
      field.autofocus = true;
      form.append(field);
    }
    const ok = button(texts.ok, 'dialog-ok');
    ok.type = 'submit';
    const cancel = button(texts.cancel, 'dialog-cancel');
    cancel.addEventListener('click', () => layers.close(layer));
    const row = document.createElement('div');
    row.className = 'dialog-buttons';
    row.append(cancel, ok);
    form.append(row);
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      answer = field ? field.value : true;
      layers.close(layer);
    });
    layer.body.append(form);
    layers.focusFirst(layer);
    field?.select();
  });
}
