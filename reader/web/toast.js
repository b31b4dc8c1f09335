// A short message over the page that fades by itself.

let hideTimer = 0;

export function toast(text, ms = 2000) {
  let element = document.getElementById('toast');
  if (!element) {
    element = document.createElement('div');
    element.id = 'toast';
    element.setAttribute('role', 'status');
    document.body.append(element);
  }
  element.textContent = text;
  element.classList.add('visible');
  clearTimeout(hideTimer);
  hideTimer = setTimeout(() => element.classList.remove('visible'), ms);
}
