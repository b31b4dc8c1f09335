// Search over the page texts of search.xml, ignoring case and accents ("cafe" finds "Café").
// Each text is folded once; a match in the folded text is mapped back to the original to show
// the words around it.

const MARKS = /\p{M}/gu;

export function fold(text) {
  return text.normalize('NFD').replace(MARKS, '').toLowerCase().replace(/\s/g, ' ');
}

// Folded text and, where folding changed the length, the position in the original of each
// folded character (null when positions are the same).
function foldWithPositions(text) {
  const folded = fold(text);
  if (folded.length === text.length) return { folded, positions: null };
  const parts = [];
  const positions = [];
  let i = 0;
  for (const ch of text) {
    const piece = fold(ch);
    parts.push(piece);
    for (let k = 0; k < piece.length; k += 1) positions.push(i);
    i += ch.length;
  }
  positions.push(text.length);
  return { folded: parts.join(''), positions: Int32Array.from(positions) };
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
      .map(([page, text]) => ({ page, text, ...foldWithPositions(text) }));
  }

  // Gives [{ page, count, snippets: [{ before, match, after }] }] in page order, at most
  // `snippets` snippets per page; an empty or blank query finds nothing.
  find(query, { snippets = 3 } = {}) {
    const needle = fold(String(query ?? '').trim().replace(/\s+/g, ' '));
    if (!needle) return [];
    const results = [];
    for (const entry of this.entries) {
      let at = entry.folded.indexOf(needle);
      if (at < 0) continue;
      const result = { page: entry.page, count: 0, snippets: [] };
      while (at >= 0) {
        result.count += 1;
        if (result.snippets.length < snippets) {
          const start = entry.positions ? entry.positions[at] : at;
          const end = entry.positions ? entry.positions[at + needle.length] : at + needle.length;
          result.snippets.push(around(entry.text, start, end));
        }
        at = entry.folded.indexOf(needle, at + needle.length);
      }
      results.push(result);
    }
    return results;
  }
}
