// Search over the page texts of search.xml, ignoring case and accents ("cafe" finds "Café").
// Each text is folded once; a match in the folded text is mapped back to the original to show
// the words around it.

const MARKS = /\p{M}/gu;

export function fold(text) {
  return text.normalize('NFD').replace(MARKS, '').toLowerCase().replace(/\s/g, ' ');
}

// Folded text and, where folding changed the length, the position in the original of each
// folded character (null when positions are the same). Only runs of non-ASCII characters are
// folded one character at a time; ASCII folds to itself in lower case.
function foldWithPositions(text) {
  const folded = fold(text);
  if (folded.length === text.length) return { folded, positions: null };
  const parts = [];
  const positions = new Int32Array(folded.length + 1);
  let out = 0;
  let i = 0;
  while (i < text.length) {
    let ascii = i;
    while (ascii < text.length && text.charCodeAt(ascii) < 0x80) ascii += 1;
    if (ascii > i) {
      parts.push(text.slice(i, ascii).toLowerCase().replace(/\s/g, ' '));
      for (; i < ascii; i += 1) positions[out++] = i;
      continue;
    }
    const ch = String.fromCodePoint(text.codePointAt(i));
    const piece = fold(ch);
    parts.push(piece);
    for (let k = 0; k < piece.length; k += 1) positions[out++] = i;
    i += ch.length;
  }
  positions[out] = text.length;
  return { folded: parts.join(''), positions };
}

// A string put together from pieces stays in pieces until it is first searched, which then
// copies it whole; searching once here makes that copy while the index is built, so a
// thousand pages do not slow the first query.
function flat(text) {
  text.indexOf('\0');
  return text;
}

const CONTEXT = 40;

// The words around text[start, end): about CONTEXT characters either side, cut at blanks.
function around(text, start, end) {
  let from = Math.max(0, start - CONTEXT);
  let to = Math.min(text.length, end + CONTEXT);
  if (from > 0) {
    const blank = text.indexOf(' ', from);
    if (blank >= 0 && blank < start) from = blank + 1;
  }
  if (to < text.length) {
    const blank = text.lastIndexOf(' ', to);
    if (blank > end) to = blank;
  }
  const clean = (s) => s.replace(/\s+/g, ' ');
  return {
    before: (from > 0 ? '\u2026' : '') + clean(text.slice(from, start)),
    match: clean(text.slice(start, end)),
    after: clean(text.slice(end, to)) + (to < text.length ? '\u2026' : ''),
  };
}

export class SearchIndex {
  // texts: Map page index -> text (assets.parseSearch).
  constructor(texts) {
    this.entries = [...texts]
      .filter(([page, text]) => page >= 0 && text)
      .sort((a, b) => a[0] - b[0])
      .map(([page, text]) => {
        const { folded, positions } = foldWithPositions(text);
        return { page, text, folded: flat(folded), positions };
      });
  }

  // Gives [{ page, count, snippets }] in page order; snippets ([{ before, match, after }], at
  // most `snippets` per page) are cut from the text only when first read, so a query found on
  // every page costs no more than the results put on screen. A blank query finds nothing.
  find(query, { snippets = 3 } = {}) {
    const needle = fold(String(query ?? '').trim().replace(/\s+/g, ' '));
    if (!needle) return [];
    const results = [];
    for (const entry of this.entries) {
      let at = entry.folded.indexOf(needle);
      if (at < 0) continue;
      const found = [];
      let count = 0;
      while (at >= 0) {
        count += 1;
        if (found.length < snippets) found.push(at);
        at = entry.folded.indexOf(needle, at + needle.length);
      }
      let cut = null;
      const original = (i) => (entry.positions ? entry.positions[i] : i);
      results.push({
        page: entry.page,
        count,
        get snippets() {
          cut ??= found.map((start) => around(entry.text, original(start), original(start + needle.length)));
          return cut;
        },
      });
    }
    return results;
  }
}
