// The page-turn animation: the turning leaf swings about the spine.
// Only transforms are animated, so the compositor runs it without the main thread.

const PERSPECTIVE = 'perspective(1800px)';

function swing(element, origin, fromDeg, toDeg, options) {
  element.style.transformOrigin = origin;
  element.classList.add('turning');
  return element.animate(
    [
      { transform: `${PERSPECTIVE} rotateY(${fromDeg}deg)` },
      { transform: `${PERSPECTIVE} rotateY(${toDeg}deg)` },
    ],
    { fill: 'both', ...options },
  );
}

// from, to: spreads (spreads.js); elementOf(pageIndex) gives the page's element, placed.
// leftward: the leaf moves from the right side over to the left.
// spine: for single pages, the edge the pages hang on ('left' or 'right').
// Gives the running animations; they end with every element's transform cleared.
export function startTurn({ from, to, leftward, spine, elementOf, duration }) {
  const animations = [];
  const sign = leftward ? -1 : 1;
  if (from.single) {
    const forwardOnSpine = leftward === (spine === 'left');
    if (forwardOnSpine) {
      // The shown page lifts away about the spine and uncovers the new one.
      const leaf = elementOf(from.pages[0]);
      leaf.style.zIndex = '3';
      animations.push(swing(leaf, `${spine} center`, 0, sign * 90, { duration, easing: 'ease-in' }));
    } else {
      // The new page comes back about the spine over the shown one.
      const leaf = elementOf(to.pages[0]);
      leaf.style.zIndex = '3';
      animations.push(swing(leaf, `${spine} center`, -sign * 90, 0, { duration, easing: 'ease-out' }));
    }
    return animations;
  }
  const half = duration / 2;
  const outgoing = leftward ? from.right : from.left;
  const incoming = leftward ? to.left : to.right;
  if (outgoing !== null) {
    const leaf = elementOf(outgoing);
    leaf.style.zIndex = '3';
    animations.push(swing(leaf, leftward ? 'left center' : 'right center', 0, sign * 90, { duration: half, easing: 'ease-in' }));
  }
  if (incoming !== null) {
    const leaf = elementOf(incoming);
    leaf.style.zIndex = '4';
    animations.push(
      swing(leaf, leftward ? 'right center' : 'left center', -sign * 90, 0, { duration: half, delay: half, easing: 'ease-out' }),
    );
  }
  return animations;
}

export function clearTurn(element) {
  element.classList.remove('turning');
  element.style.transformOrigin = '';
  element.style.zIndex = '';
  for (const animation of element.getAnimations()) animation.cancel();
}
