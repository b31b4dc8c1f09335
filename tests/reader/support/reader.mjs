// Opens a generated magazine in the reader and asks what it shows.

import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch } from './browser.mjs';
import { pageColour, solidPng, writeAssets } from './fixtures.mjs';
import { decodePng, near } from './png.mjs';
import { startServer } from './server.mjs';
import { stageReader } from './stage.mjs';

// One browser and one staged reader for a test file.
export async function startSession() {
  const staged = stageReader();
  const browser = await launch({ viewport: { width: 400, height: 600 } });
  const cleanups = [];
  let tab = null;
  return {
    // magazine as fixtures.writeAssets takes it; without `files` the pages are solid-colour
    // pictures image1.png ... of their pageColour.
    async open(magazine, files = {}, viewport = { width: 400, height: 600 }) {
      const assets = mkdtempSync(join(tmpdir(), 'quirell-reader-assets-'));
      const pictures = {};
      magazine.pages.forEach((p, i) => {
        if (!p.isPdf && !(p.source in files)) pictures[p.source] = solidPng(120, 160, pageColour(i));
      });
      writeAssets(assets, magazine, { ...pictures, ...files });
      const server = await startServer({ reader: staged.reader, pdfjs: staged.pdfjs, assets });
      // One tab serves the whole file, going from magazine to magazine (each on its own port).
      const page = (tab ??= await browser.context.newPage());
      await page.unrouteAll();
      await page.setViewportSize(viewport);
      const errors = [];
      page.removeAllListeners('pageerror');
      page.on('pageerror', (error) => errors.push(error.message));
      cleanups.push(async () => {
        await server.close();
        rmSync(assets, { recursive: true, force: true });
      });
      await page.goto(`${server.origin}/reader/index.html`);
      return { page, errors };
    },
    async close() {
      await browser.close();
      for (const cleanup of cleanups) await cleanup();
      rmSync(staged.root, { recursive: true, force: true });
    },
  };
}

// Pages in a magazine of image1.png ... imageN.png.
export function picturePages(count) {
  return Array.from({ length: count }, (_, i) => ({ source: `image${i + 1}.png`, objects: [] }));
}

// Waits until the spread showing `pages` ("1" or "1,2") stands still with its pictures drawn.
export async function waitForPages(page, pages) {
  await page.waitForFunction(
    (wanted) =>
      document.body.classList.contains('reading') &&
      document.body.dataset.pages === wanted &&
      !document.querySelector('.page.turning') &&
      [...document.querySelectorAll('.page.shown')].every((e) => e.classList.contains('loaded')),
    String(pages),
    { timeout: 15000 },
  );
}

// Colour of the screen at CSS pixel (x, y).
export async function colourAt(page, x, y) {
  const shot = decodePng(await page.screenshot({ clip: { x, y, width: 1, height: 1 } }));
  return shot.at(0, 0);
}

export async function screenshot(page, clip) {
  return decodePng(await page.screenshot(clip ? { clip } : {}));
}

export async function rectOf(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
}

// Waits for page `index` alone on screen and checks its picture's colour there.
export async function assertShows(page, index) {
  await waitForPages(page, index);
  const r = await rectOf(page, '.page.shown');
  const colour = await colourAt(page, Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2));
  assert.ok(near(colour, pageColour(index)), `page ${index} colour expected, got ${colour}`);
}

// A mouse drag from fromX to toX across the middle of a 600-pixel-high screen.
export async function swipe(page, fromX, toX) {
  await page.mouse.move(fromX, 300);
  await page.mouse.down();
  await page.mouse.move((fromX + toX) / 2, 305, { steps: 3 });
  await page.mouse.move(toX, 305, { steps: 3 });
  await page.mouse.up();
}

export { pageColour };
