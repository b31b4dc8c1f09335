// Feeds mutated images.xml, cover.xml and search.xml to the reader's own parsers in headless
// Chromium (the same DOMParser a phone's WebView uses) and checks what they hand the reader:
// no exception, finite numbers, opacities within 0..1, flags that are booleans, page indices that
// are integers. A failing input is written to the artifacts folder and the run fails.
// Usage: node fuzz-reader.mjs SECONDS [ARTIFACTS_DIR] [SEED]

import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch } from '../../tests/reader/support/browser.mjs';

const seconds = Number(process.argv[2] ?? 10);
const artifacts = process.argv[3] ?? join(process.cwd(), 'reader-fuzz-artifacts');
let seed = Number(process.argv[4] ?? Date.now() % 2147483647);
const webRoot = fileURLToPath(new URL('../../reader/web/', import.meta.url));
const corpusRoot = fileURLToPath(new URL('../corpus/reader/', import.meta.url));

// A small deterministic generator, so a failing run can be repeated with its seed.
function random() {
  seed = (seed * 48271) % 2147483647;
  return seed / 2147483647;
}
const pick = (list) => list[Math.floor(random() * list.length)];

const HOSTILE_VALUES = ['', '-1', '-2147483649', '2147483647', '1e308', '-1e308', 'NaN', 'Infinity', '0x10',
  '1,5', ' 7 ', 'TRUE', 'true', 'False', '\u202e', '<', '&amp;', '&#0;', 'a'.repeat(5000), '0.5', '999999999999'];

function mutate(text) {
  let out = text;
  const steps = 1 + Math.floor(random() * 4);
  for (let i = 0; i < steps; i += 1) {
    const kind = Math.floor(random() * 6);
    if (kind === 0) { // an attribute value replaced by a hostile one
      const values = [...out.matchAll(/="[^"]*"/g)];
      if (values.length) {
        const m = pick(values);
        out = out.slice(0, m.index) + `="${pick(HOSTILE_VALUES).replace(/"/g, '&quot;')}"` + out.slice(m.index + m[0].length);
      }
    } else if (kind === 1) { // an element duplicated
      const elements = [...out.matchAll(/<(\w+)[^>]*\/>|<(\w+)[^>]*>[^<]*<\/\2>/g)];
      if (elements.length) {
        const m = pick(elements);
        out = out.slice(0, m.index) + m[0] + m[0] + out.slice(m.index);
      }
    } else if (kind === 2) { // a text node replaced
      out = out.replace(/>([^<]+)</, `>${pick(HOSTILE_VALUES)}<`);
    } else if (kind === 3) { // deep nesting inserted
      const depth = 1 + Math.floor(random() * 400);
      const at = out.indexOf('>', out.indexOf('<', 40)) + 1;
      out = out.slice(0, at) + '<x>'.repeat(depth) + '</x>'.repeat(depth) + out.slice(at);
    } else if (kind === 4) { // bytes changed
      const at = Math.floor(random() * out.length);
      out = out.slice(0, at) + String.fromCharCode(Math.floor(random() * 128)) + out.slice(at + 1);
    } else { // a cut
      out = out.slice(0, Math.floor(random() * out.length));
    }
  }
  return out;
}

function startServer() {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '');
    if (name === '' || name === 'harness.html') {
      response.writeHead(200, { 'content-type': 'text/html' });
      response.end('<!doctype html><script type="module">import * as a from "/assets.js"; window.parsers = a;</script>');
      return;
    }
    if (!/^[\w.-]+\.js$/.test(name)) { response.writeHead(404); response.end(); return; }
    try {
      const body = readFileSync(join(webRoot, name));
      response.writeHead(200, { 'content-type': 'text/javascript' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Runs in the page: parses and checks one input, returns a problem text or ''.
function check({ kind, xml }) {
  const doc = new DOMParser().parseFromString(xml, 'application/xml');
  const finite = (v) => typeof v === 'number' && Number.isFinite(v);
  try {
    if (kind === 'images') {
      const m = window.parsers.parseImages(doc);
      if (!Array.isArray(m.pages)) return 'pages is not a list';
      if (typeof m.rightToLeft !== 'boolean' || typeof m.showThumbnail !== 'boolean') return 'flag not boolean';
      for (const p of m.pages) {
        if (!Number.isInteger(p.pdfIndex) || typeof p.isPdf !== 'boolean') return 'bad page fields';
        for (const o of p.objects) {
          if (![o.left, o.top, o.width, o.height].every(finite)) return 'geometry not finite';
          if (!(o.opacity >= 0 && o.opacity <= 1)) return `opacity ${o.opacity}`;
          if (!Number.isInteger(o.type)) return 'type not an integer';
          if (typeof o.text !== 'string') return 'text not a string';
          if (o.type === 1 && !(finite(o.fontSize) && o.fontSize !== 0)) return `font size ${o.fontSize}`;
        }
      }
    } else if (kind === 'cover') {
      const c = window.parsers.parseCover(doc);
      for (const f of ['addCover', 'showAuthor', 'showBlog', 'showContact', 'lockOrientation', 'needAudio']) {
        if (typeof c[f] !== 'boolean') return `${f} not boolean`;
      }
      if (!Number.isInteger(c.orientationType)) return 'orientation not an integer';
      if (!Array.isArray(c.custom) || typeof c.coverImage !== 'string' || !c.coverImage) return 'bad cover fields';
    } else {
      const texts = window.parsers.parseSearch(doc);
      for (const [index, text] of texts) {
        if (!Number.isInteger(index) || typeof text !== 'string') return 'bad search entry';
      }
    }
  } catch (error) {
    return `exception: ${error && error.stack ? error.stack : error}`;
  }
  return '';
}

const seeds = {
  images: readFileSync(join(corpusRoot, 'images.xml'), 'utf8'),
  cover: readFileSync(join(corpusRoot, 'cover.xml'), 'utf8'),
  search: readFileSync(join(corpusRoot, 'search.xml'), 'utf8'),
};

const server = await startServer();
const browser = await launch();
let runs = 0;
let failures = 0;
const startSeed = seed;
try {
  const page = await browser.context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/harness.html`);
  await page.waitForFunction(() => window.parsers !== undefined);
  await page.evaluate((source) => { window.check = (0, eval)(`(${source})`); }, check.toString());
  const end = Date.now() + seconds * 1000;
  // The seeds themselves first, then mutations in batches.
  for (const [kind, xml] of Object.entries(seeds)) {
    const problem = await page.evaluate((input) => window.check(input), { kind, xml });
    if (problem) throw new Error(`seed ${kind} fails: ${problem}`);
  }
  while (Date.now() < end) {
    const batch = Array.from({ length: 50 }, () => {
      const kind = pick(Object.keys(seeds));
      return { kind, xml: mutate(seeds[kind]) };
    });
    const problems = await page.evaluate((inputs) => inputs.map((input) => window.check(input)), batch);
    runs += batch.length;
    problems.forEach((problem, i) => {
      if (!problem) return;
      failures += 1;
      mkdirSync(artifacts, { recursive: true });
      const file = join(artifacts, `${batch[i].kind}-${failures}.xml`);
      writeFileSync(file, batch[i].xml);
      console.log(`FAIL ${batch[i].kind}: ${problem.split('\n')[0]} (input in ${file})`);
    });
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`reader parsers: ${runs} inputs, ${failures} failures, seed ${startSeed}`);
process.exit(failures ? 1 : 0);
