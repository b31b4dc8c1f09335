// Which pages are shown together, and where.
// One page at a time in portrait. In landscape a two-page spread: the first page alone (it is
// the front of the magazine), then pairs. Right-to-left magazines mirror every spread.

export function makeSpreads(pageCount, twoUp, rightToLeft) {
  const spreads = [];
  if (!twoUp) {
    for (let i = 0; i < pageCount; i += 1) spreads.push({ pages: [i], left: i, right: i, single: true });
    return spreads;
  }
  const place = (first, second) => {
    // first/second in reading order; null marks an empty side.
    const [left, right] = rightToLeft ? [second, first] : [first, second];
    spreads.push({ pages: [first, second].filter((p) => p !== null), left, right, single: false });
  };
  if (pageCount > 0) place(null, 0);
  for (let i = 1; i < pageCount; i += 2) place(i, i + 1 < pageCount ? i + 1 : null);
  return spreads;
}

export function spreadOfPage(spreads, pageIndex) {
  const found = spreads.findIndex((s) => s.pages.includes(pageIndex));
  return found < 0 ? 0 : found;
}

// Boxes of the spread's pages inside a stage of width x height CSS pixels.
// aspectOf(pageIndex) gives width / height. Gives a Map pageIndex -> {x, y, width, height}.
export function placeSpread(spread, width, height, aspectOf) {
  const boxes = new Map();
  const fit = (page, areaX, areaWidth, align) => {
    const aspect = aspectOf(page);
    let w = areaWidth;
    let h = w / aspect;
    if (h > height) {
      h = height;
      w = h * aspect;
    }
    const x = align === 'right' ? areaX + areaWidth - w : align === 'left' ? areaX : areaX + (areaWidth - w) / 2;
    const y = (height - h) / 2;
    // Edges are rounded, not sizes: two pages sharing an edge at half a pixel must still meet,
    // or the background shows through as a line at the spine.
    const left = Math.round(x);
    const top = Math.round(y);
    boxes.set(page, { x: left, y: top, width: Math.round(x + w) - left, height: Math.round(y + h) - top });
  };
  if (spread.single) {
    fit(spread.pages[0], 0, width, 'center');
  } else {
    const half = width / 2;
    if (spread.left !== null) fit(spread.left, 0, half, 'right');
    if (spread.right !== null) fit(spread.right, half, half, 'left');
  }
  return boxes;
}
