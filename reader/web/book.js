// The pages of the magazine on the stage: which spread shows, turning, and which pages hold
// decoded pictures (only those near the shown spread).

import { DEFAULT_ASPECT, PageView } from './pageview.js';
import { makeSpreads, placeSpread, spreadOfPage } from './spreads.js';
import { clearTurn, startTurn } from './turn.js';

const TURN_MS_SINGLE = 380;
const TURN_MS_SPREAD = 460;
// Spreads kept decoded around the shown one: loaded from KEEP_BEFORE back to KEEP_AFTER ahead,
// dropped beyond DROP_BEYOND (the gap keeps pages from being dropped and reloaded when turning
// to and fro).
const KEEP_BEFORE = 1;
const KEEP_AFTER = 2;
const DROP_BEYOND = 3;

export class Book extends EventTarget {
  // container: element the pages go into (sized like the stage); magazine: assets.loadMagazine();
  // actions: for the objects (see objects.js).
  constructor(container, magazine, actions) {
    super();
    this.container = container;
    this.pages = magazine.pages;
    this.rightToLeft = magazine.rightToLeft;
    this.actions = actions;
    this.views = new Map();
    this.spreadIndex = 0;
    this.turning = null;
    this.width = 0;
    this.height = 0;
    this.twoUp = false;
    this.spreads = [];
    this.shapeHint = DEFAULT_ASPECT;
    this.descriptions = null;
  }

  // descriptions: Map page index -> text, the alternative text of the page pictures.
  describePages(descriptions) {
    this.descriptions = descriptions;
    for (const [page, view] of this.views) view.describe(descriptions.get(page));
  }

  get pageCount() {
    return this.pages.length;
  }

  get spread() {
    return this.spreads[this.spreadIndex];
  }

  // First page of the shown spread in reading order.
  get currentPage() {
    return this.spread ? this.spread.pages[0] : -1;
  }

  // Sizes the book to its container and shows the spread holding pageIndex.
  // Resolves when the shown pages are drawn (or failed).
  open(pageIndex = 0) {
    this.measure();
    this.spreadIndex = spreadOfPage(this.spreads, pageIndex);
    return this.present();
  }

  measure() {
    this.width = this.container.clientWidth;
    this.height = this.container.clientHeight;
    this.twoUp = this.width > this.height;
    this.spreads = makeSpreads(this.pageCount, this.twoUp, this.rightToLeft);
  }

  // After the container changed size: lay out again, keeping the page being read.
  relayout() {
    if (!this.spread) return;
    const page = this.currentPage;
    this.finishTurn();
    this.measure();
    this.spreadIndex = spreadOfPage(this.spreads, page);
    this.present();
  }

  view(pageIndex) {
    let view = this.views.get(pageIndex);
    if (!view) {
      view = new PageView(this.pages[pageIndex], this.actions, (v) => this.shapeKnown(v));
      view.describe(this.descriptions?.get(pageIndex));
      this.views.set(pageIndex, view);
      this.container.append(view.root);
    }
    return view;
  }

  aspectOf(pageIndex) {
    return this.views.get(pageIndex)?.aspect ?? this.shapeHint;
  }

  shapeKnown(view) {
    if (this.shapeHint === DEFAULT_ASPECT) {
      // Pages of one magazine mostly share a shape: the first one known stands in for the rest.
      this.shapeHint = view.aspect;
      this.placeVisible();
    }
    this.place(spreadOfPage(this.spreads, view.page.index));
  }

  place(spreadIndex) {
    const spread = this.spreads[spreadIndex];
    if (!spread) return;
    const boxes = placeSpread(spread, this.width, this.height, (p) => this.aspectOf(p));
    for (const [page, box] of boxes) this.view(page).setBox(box.x, box.y, box.width, box.height);
  }

  placeVisible() {
    this.place(this.spreadIndex);
    if (this.turning) this.place(this.turning.to);
  }

  // Shows the current spread at once and starts loading its neighbourhood.
  present() {
    this.place(this.spreadIndex);
    this.setVisible([this.spreadIndex]);
    const shown = Promise.all(this.spread.pages.map((p) => this.view(p).load()));
    this.announce();
    // The neighbours wait for the shown pages, which so get the network and decoder first.
    shown.then(() => this.turning || this.keepNear());
    return shown;
  }

  setVisible(spreadIndexes) {
    const visible = new Set(spreadIndexes.flatMap((s) => this.spreads[s]?.pages ?? []));
    for (const [page, view] of this.views) view.root.classList.toggle('shown', visible.has(page));
  }

  keepNear() {
    const wanted = [];
    for (let d = 0; d <= Math.max(KEEP_BEFORE, KEEP_AFTER); d += 1) {
      if (d <= KEEP_AFTER) wanted.push(this.spreadIndex + d);
      if (d > 0 && d <= KEEP_BEFORE) wanted.push(this.spreadIndex - d);
    }
    for (const s of wanted) {
      if (!this.spreads[s]) continue;
      this.place(s);
      for (const page of this.spreads[s].pages) this.view(page).load();
    }
    const lowest = this.spreads[Math.max(0, this.spreadIndex - DROP_BEYOND)].pages[0];
    const highest = this.spreads[Math.min(this.spreads.length - 1, this.spreadIndex + DROP_BEYOND)].pages.at(-1);
    const turningFrom = this.turning ? this.spreads[this.turning.from].pages : [];
    for (const [page, view] of this.views) {
      if ((page >= lowest && page <= highest) || turningFrom.includes(page)) continue;
      view.unload();
      view.root.remove();
      this.views.delete(page);
    }
  }

  announce() {
    this.dispatchEvent(new CustomEvent('spreadchange', { detail: { pages: this.spread.pages.slice() } }));
  }

  // Turns one spread in reading order (+1 forward, -1 back). Gives false at either end.
  turnBy(delta) {
    return this.turnTo(this.spreadIndex + delta);
  }

  // Turns towards where the leaf moves on screen: 'leftward' shows the spread to the right's
  // successor in left-to-right magazines and the previous one in right-to-left ones.
  turnVisual(leftward) {
    return this.turnBy(leftward !== this.rightToLeft ? 1 : -1);
  }

  goToPage(pageIndex) {
    if (!Number.isInteger(pageIndex) || pageIndex < 0 || pageIndex >= this.pageCount) return false;
    const target = spreadOfPage(this.spreads, pageIndex);
    if (target !== this.spreadIndex) this.turnTo(target);
    return true;
  }

  turnTo(target) {
    if (target < 0 || target >= this.spreads.length) return false;
    this.finishTurn();
    if (target === this.spreadIndex) return true;
    const from = this.spreadIndex;
    const forward = target > from;
    this.place(target);
    for (const page of this.spreads[target].pages) this.view(page).load();
    this.setVisible([from, target]);
    const animations = startTurn({
      from: this.spreads[from],
      to: this.spreads[target],
      leftward: forward !== this.rightToLeft,
      spine: this.rightToLeft ? 'right' : 'left',
      elementOf: (page) => this.view(page).root,
      duration: this.twoUp ? TURN_MS_SPREAD : TURN_MS_SINGLE,
    });
    const turning = { from, to: target, animations };
    this.turning = turning;
    this.spreadIndex = target;
    // Loading and dropping the other pages waits for the turn's end (finishTurn), so the main
    // thread stays free while the leaf moves.
    this.announce();
    Promise.all(animations.map((a) => a.finished)).then(
      () => this.turning === turning && this.finishTurn(),
      () => {},
    );
    return true;
  }

  // Ends a running turn at once, leaving the new spread shown.
  finishTurn() {
    const turning = this.turning;
    if (!turning) return;
    this.turning = null;
    for (const page of [...this.spreads[turning.from].pages, ...this.spreads[turning.to].pages]) {
      const view = this.views.get(page);
      if (view) clearTurn(view.root);
    }
    this.setVisible([this.spreadIndex]);
    this.keepNear();
    this.dispatchEvent(new Event('turnend'));
  }

  sharpen(zoom) {
    for (const page of this.spread?.pages ?? []) this.views.get(page)?.sharpen(zoom);
  }

  loadedPictureCount() {
    let count = 0;
    for (const view of this.views.values()) if (view.picture) count += 1;
    return count;
  }
}
