// Keyboard: arrows follow the screen (ArrowRight shows what lies to the right), PageDown and
// Space go on in reading order, Home and End jump, + and - zoom, Enter shows or hides the
// reading bar, Escape hides it or zooms out.

// nav: { visual(leftward), by(delta), first(), last(), menu(), escape() }.
export function attachKeys(target, nav, zoom, isActive) {
  target.addEventListener('keydown', (event) => {
    if (!isActive() || event.altKey || event.metaKey || event.ctrlKey) return;
    if (event.target instanceof Element && event.target.closest('input, textarea, button, video, audio')) return;
    const cx = zoom.frame.clientWidth / 2;
    const cy = zoom.frame.clientHeight / 2;
    const actions = {
      ArrowRight: () => nav.visual(true),
      ArrowLeft: () => nav.visual(false),
      PageDown: () => nav.by(1),
      ' ': () => nav.by(1),
      PageUp: () => nav.by(-1),
      Home: () => nav.first(),
      End: () => nav.last(),
      '+': () => zoom.zoomAt(zoom.scale * 1.5, cx, cy, true),
      '=': () => zoom.zoomAt(zoom.scale * 1.5, cx, cy, true),
      '-': () => zoom.zoomAt(zoom.scale / 1.5, cx, cy, true),
      Enter: () => nav.menu(),
      Escape: () => nav.escape(),
    };
    const action = actions[event.key];
    if (!action) return;
    event.preventDefault();
    action();
  });
}
