// The cover screen: the cover picture with the "Start" button.
// The row of Home/Author/Blog/Contact screens will join it (the .cover-menu element).

import { assetUrl } from './urls.js';

// The cover takes the place of the stage (beside the ad banner, when there is one) until
// "Start" is pressed.
export function showCover(stage, cover, texts) {
  return new Promise((resolve) => {
    const screen = document.createElement('section');
    screen.id = 'cover';
    screen.className = 'screen';
    const picture = document.createElement('img');
    picture.className = 'cover-picture';
    picture.alt = '';
    picture.draggable = false;
    picture.src = assetUrl(cover.coverImage);
    const menu = document.createElement('nav');
    menu.className = 'cover-menu';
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
