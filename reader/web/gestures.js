// Touch and mouse on the stage: swipes turn, taps in the side zones turn, a double tap or a
// pinch zooms, and while zoomed one finger pans. A tap on an object belongs to the object.

const SLOP = 10;
const SWIPE_MIN = 40;
const DOUBLE_TAP_MS = 300;
const DOUBLE_TAP_DISTANCE = 40;
const SIDE_ZONE = 0.25;

function onObject(target) {
  return target instanceof Element && target.closest('.obj, button, a, input, video, audio') !== null;
}

// handlers: { swipe(leftward), tapSide(side 'left'|'right'), tapMiddle() }.
export function attachGestures(stage, zoom, handlers) {
  const pointers = new Map();
  let gesture = null;
  let lastTap = null;
  let tapTimer = 0;
  let suppressClick = false;

  const local = (event) => {
    const rect = stage.getBoundingClientRect();
    return { x: event.clientX - rect.left, y: event.clientY - rect.top };
  };
  const distance = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);
  const centre = (a, b) => ({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });

  const startPinch = () => {
    const [a, b] = [...pointers.values()];
    const c = centre(a, b);
    gesture = {
      kind: 'pinch',
      d0: Math.max(1, distance(a, b)),
      scale0: zoom.scale,
      // The page point under the fingers' centre stays under it.
      px: (c.x - zoom.x) / zoom.scale,
      py: (c.y - zoom.y) / zoom.scale,
    };
  };

  stage.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    const p = local(event);
    pointers.set(event.pointerId, { ...p, x0: p.x, y0: p.y, t0: event.timeStamp });
    if (pointers.size === 2) startPinch();
    else if (pointers.size === 1) gesture = { kind: 'press', target: event.target, moved: false };
  });

  window.addEventListener('pointermove', (event) => {
    const pointer = pointers.get(event.pointerId);
    if (!pointer || !gesture) return;
    const p = local(event);
    const dx = p.x - pointer.x;
    const dy = p.y - pointer.y;
    pointer.x = p.x;
    pointer.y = p.y;
    if (gesture.kind === 'pinch' && pointers.size >= 2) {
      const [a, b] = [...pointers.values()];
      const c = centre(a, b);
      zoom.scale = Math.max(1, gesture.scale0 * (distance(a, b) / gesture.d0));
      zoom.x = c.x - gesture.px * zoom.scale;
      zoom.y = c.y - gesture.py * zoom.scale;
      zoom.apply();
      return;
    }
    if (gesture.kind !== 'press') return;
    if (!gesture.moved && distance(p, { x: pointer.x0, y: pointer.y0 }) > SLOP) gesture.moved = true;
    if (gesture.moved && zoom.zoomed) zoom.panBy(dx, dy);
  });

  const end = (event) => {
    const pointer = pointers.get(event.pointerId);
    if (!pointer) return;
    pointers.delete(event.pointerId);
    if (!gesture) return;
    if (gesture.kind === 'pinch') {
      if (pointers.size === 0) {
        gesture = null;
        suppressClick = true;
        if (!zoom.zoomed) zoom.reset(true);
      }
      return;
    }
    const press = gesture;
    gesture = null;
    if (event.type === 'pointercancel') return;
    const dx = pointer.x - pointer.x0;
    const dy = pointer.y - pointer.y0;
    if (press.moved) {
      suppressClick = true;
      if (!zoom.zoomed && Math.abs(dx) > SWIPE_MIN && Math.abs(dx) > 1.5 * Math.abs(dy)) handlers.swipe(dx < 0);
      return;
    }
    if (onObject(press.target)) return;
    tap(pointer.x, pointer.y, event.timeStamp);
  };
  window.addEventListener('pointerup', end);
  window.addEventListener('pointercancel', end);

  // A single tap acts once the double-tap time has passed, in the side zones too: the second
  // tap of a double tap zooms instead of turning a second page.
  const tap = (x, y, time) => {
    clearTimeout(tapTimer);
    if (lastTap && time - lastTap.time < DOUBLE_TAP_MS && distance(lastTap, { x, y }) < DOUBLE_TAP_DISTANCE) {
      lastTap = null;
      zoom.toggleAt(x, y);
      return;
    }
    const width = stage.clientWidth;
    const side = x < width * SIDE_ZONE ? 'left' : x > width * (1 - SIDE_ZONE) ? 'right' : null;
    lastTap = { x, y, time };
    tapTimer = setTimeout(() => {
      lastTap = null;
      if (zoom.zoomed) return;
      if (side) handlers.tapSide(side);
      else handlers.tapMiddle?.();
    }, DOUBLE_TAP_MS);
  };

  // A drag that ended over an object is no click on it.
  stage.addEventListener(
    'click',
    (event) => {
      if (!suppressClick) return;
      suppressClick = false;
      event.stopPropagation();
      event.preventDefault();
    },
    true,
  );
  stage.addEventListener('pointerdown', () => {
    suppressClick = false;
  }, true);

  stage.addEventListener(
    'wheel',
    (event) => {
      if (event.ctrlKey) {
        event.preventDefault();
        const p = local(event);
        zoom.zoomAt(zoom.scale * Math.exp(-event.deltaY / 300), p.x, p.y);
      } else if (zoom.zoomed) {
        event.preventDefault();
        zoom.panBy(-event.deltaX, -event.deltaY);
      }
    },
    { passive: false },
  );
}
