#!/usr/bin/env node
// Stages the HTML reader for the app template:
//   OUTDIR/raw/*      the reader's own files, flat, for the template's res/raw/
//   OUTDIR/pdfjs/     the PDF renderer (pdf.js) for the template's pdfjs/ (not lib/: Android reads
//                     lib/<name>/ as native code for a processor named <name>)
// Usage: node reader/stage-web.mjs OUTDIR

import { cpSync, existsSync, mkdirSync, readFileSync, readdirSync, renameSync, rmSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = join(here, 'web');
const pdfjsDir = join(here, 'node_modules', 'pdfjs-dist');

// Android names a raw resource after the file name up to its first dot, and that name must be
// a Java identifier in lower case; two files with the same stem would collide.
const RAW_NAME = /^[a-z_][a-z0-9_]*(\.[a-z0-9]+)+$/;

// What the reader loads from pdfjs/: the legacy build runs on older phone WebViews too.
// Scripts are renamed to .js so that any MIME table serves them as JavaScript.
const PDFJS_FILES = [
  ['legacy/build/pdf.min.mjs', 'pdf.min.js'],
  ['legacy/build/pdf.worker.min.mjs', 'pdf.worker.min.js'],
  ['LICENSE', 'LICENSE'],
];
const PDFJS_FOLDERS = [
  ['cmaps', 'cmaps'],
  ['standard_fonts', 'standard_fonts'],
  ['iccs', 'iccs'],
];
const PDFJS_WASM = ['jbig2.wasm', 'openjpeg.wasm', 'qcms_bg.wasm'];

function fail(message) {
  console.error(`stage-web: ${message}`);
  process.exit(1);
}

// The modules `from` loads with static import statements, itself included.
function staticImports(from, found = new Set()) {
  if (found.has(from)) return found;
  found.add(from);
  const source = readFileSync(join(webDir, from), 'utf8');
  for (const [, name] of source.matchAll(/^\s*import\s(?:[^;'"]*?\sfrom\s)?'\.\/([^']+)';/gm)) staticImports(name, found);
  return found;
}

function stageRaw(target) {
  const stems = new Map();
  const names = readdirSync(webDir).filter((name) => statSync(join(webDir, name)).isFile());
  for (const name of names) {
    if (!RAW_NAME.test(name)) fail(`${name}: raw resource names are lower case letters, digits, _ and dots`);
    const stem = name.slice(0, name.indexOf('.'));
    if (stems.has(stem)) fail(`${name} and ${stems.get(stem)} would both be raw resource "${stem}"`);
    stems.set(stem, name);
  }
  // index.html names every module of the start up front so they load side by side, not level
  // by level; modules loaded later (import()) stay out of it so they cost the start nothing.
  const html = readFileSync(join(webDir, 'index.html'), 'utf8');
  const atStart = staticImports('main.js');
  atStart.delete('main.js');
  for (const name of atStart) {
    if (!html.includes(`<link rel="modulepreload" href="${name}">`)) fail(`index.html lacks <link rel="modulepreload" href="${name}">`);
  }
  for (const [, name] of html.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)) {
    if (!atStart.has(name)) fail(`index.html preloads ${name}, which the start does not import`);
  }
  mkdirSync(target, { recursive: true });
  for (const name of names) cpSync(join(webDir, name), join(target, name));
  return names.length;
}

function stagePdfjs(pdfjs) {
  if (!existsSync(pdfjsDir)) fail(`${pdfjsDir} is missing: run "npm ci --prefix reader" first`);
  mkdirSync(join(pdfjs, 'wasm'), { recursive: true });
  for (const [from, to] of PDFJS_FILES) cpSync(join(pdfjsDir, from), join(pdfjs, to));
  for (const [from, to] of PDFJS_FOLDERS) cpSync(join(pdfjsDir, from), join(pdfjs, to), { recursive: true });
  for (const name of PDFJS_WASM) cpSync(join(pdfjsDir, 'wasm', name), join(pdfjs, 'wasm', name));
}

const outDir = process.argv[2];
if (!outDir) fail('usage: node stage-web.mjs OUTDIR');
const out = resolve(outDir);
// Build both parts beside the target and swap them in, so a failure leaves the old ones whole.
const work = join(out, '.staging');
rmSync(work, { recursive: true, force: true });
const count = stageRaw(join(work, 'raw'));
stagePdfjs(join(work, 'pdfjs'));
for (const part of ['raw', 'pdfjs']) {
  rmSync(join(out, part), { recursive: true, force: true });
  renameSync(join(work, part), join(out, part));
}
rmSync(work, { recursive: true, force: true });
console.log(`stage-web: ${count} reader files and pdf.js staged in ${out}`);
