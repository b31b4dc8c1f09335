// The cover screen: the cover picture with the "Start" button, and a row of buttons to the
// author, blog and contact screens that cover.xml switches on.

import { assetUrl } from './urls.js';

// The cover takes the place of the stage (beside the ad banner, when there is one) until
// "Start" is pressed. screens: [{ name, label, open() }] for the menu row.
export function showCover(stage, cover, texts, screens = []) {
  return new Promise((resolve) => {
    const screen = document.createElement('section');
    screen.id = 'cover';
    screen.className = 'screen';
    screen.setAttribute('aria-label', texts.cover);
    const picture = document.createElement('img');
    picture.className = 'cover-picture';
    picture.alt = '';
    picture.draggable = false;
    picture.src = assetUrl(cover.coverImage);
    const menu = document.createElement('nav');
    menu.className = 'cover-menu';
    for (const { name, label, open } of screens) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = `cover-${name}`;
      button.textContent = label;
      button.addEventListener('click', open);
      menu.append(button);
    }
    const start = document.createElement('button');
    start.type = 'button';
    start.id = 'start';
    start.textContent = texts.start;
    start.addEventListener('click', () => {
      picture.removeAttribute('src');
      screen.remove();
      stage.hidden = false;
      resolve();
    });
    screen.append(picture, menu, start);
    stage.hidden = true;
    stage.before(screen);
    start.focus();
  });
}
