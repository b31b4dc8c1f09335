import { cssColor } from './colors.js';

export const name = 'text';

const families = ['serif', 'sans-serif', 'monospace'];

export function fill(element, object) {
  const style = element.style;
  element.textContent = object.text;
  if (families[object.fontType]) style.fontFamily = families[object.fontType];
  // Points at 96 dpi in page-picture pixels, scaled with the page box (--page-scale).
  style.fontSize = `calc(var(--page-scale, 1) * ${((object.fontSize * 4) / 3).toFixed(3)}px)`;
  style.color = cssColor(object.fontColor);
  if (object.bold) style.fontWeight = 'bold';
  if (object.italic) style.fontStyle = 'italic';
  if (object.underline) style.textDecoration = 'underline';
  if (object.fillBackground) style.backgroundColor = cssColor(object.backgroundColor, 'rgb(255, 255, 255)');
}
