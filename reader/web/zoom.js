// Zoom as a view transform of the book: scale about a point, pan, never leave the page area.

export const MAX_ZOOM = 4;
export const DOUBLE_TAP_ZOOM = 2.5;

export class Zoom extends EventTarget {
  // target: the element transformed; frame: the element it is clipped to.
  constructor(target, frame) {
    super();
    this.target = target;
    this.frame = frame;
    this.scale = 1;
    this.x = 0;
    this.y = 0;
  }

  get zoomed() {
    return this.scale > 1.01;
  }

  clamp() {
    const w = this.frame.clientWidth;
    const h = this.frame.clientHeight;
    this.scale = Math.min(MAX_ZOOM, Math.max(1, this.scale));
    this.x = Math.min(0, Math.max(w - w * this.scale, this.x));
    this.y = Math.min(0, Math.max(h - h * this.scale, this.y));
  }

  apply(animated = false) {
    this.clamp();
    this.target.classList.toggle('zoom-animated', animated);
    this.target.style.transform = this.zoomed || this.x || this.y ? `translate(${this.x}px, ${this.y}px) scale(${this.scale})` : '';
    this.frame.classList.toggle('zoomed', this.zoomed);
    this.dispatchEvent(new Event('change'));
  }

  // Scales to `scale` keeping the frame point (cx, cy) over the same spot of the page.
  zoomAt(scale, cx, cy, animated = false) {
    const next = Math.min(MAX_ZOOM, Math.max(1, scale));
    this.x = cx - ((cx - this.x) * next) / this.scale;
    this.y = cy - ((cy - this.y) * next) / this.scale;
    this.scale = next;
    this.apply(animated);
  }

  panBy(dx, dy) {
    this.x += dx;
    this.y += dy;
    this.apply();
  }

  toggleAt(cx, cy) {
    if (this.zoomed) this.reset(true);
    else this.zoomAt(DOUBLE_TAP_ZOOM, cx, cy, true);
  }

  reset(animated = false) {
    if (this.scale === 1 && this.x === 0 && this.y === 0) return;
    this.scale = 1;
    this.x = 0;
    this.y = 0;
    this.apply(animated);
  }
}
