// Page audio: the first page of the shown spread that has audio plays it; leaving stops it.

import { assetUrl } from './urls.js';

export class PageAudio {
  constructor(pages) {
    this.pages = pages;
    this.enabled = true;
    this.audio = new Audio();
    this.audio.preload = 'auto';
    this.playing = '';
  }

  // Called with the page indexes of the spread now shown.
  follow(pageIndexes) {
    const file = this.enabled ? pageIndexes.map((p) => this.pages[p]?.audio).find((a) => a) ?? '' : '';
    if (file === this.playing) return;
    this.playing = file;
    this.audio.pause();
    if (!file) {
      this.audio.removeAttribute('src');
      this.audio.load();
      return;
    }
    this.audio.src = assetUrl(file);
    // Without a user gesture a browser may refuse; the next turn (a gesture) tries again.
    this.audio.play().catch(() => {
      this.playing = '';
    });
  }

  setEnabled(enabled, pageIndexes) {
    this.enabled = enabled;
    this.follow(pageIndexes);
  }
}
