#!/usr/bin/env node
// Reader benchmark at a phone's size: 412x915 CSS pixels, device scale 2.625, CPU slowed 4x,
// a 1,000-page magazine of 1240x1754 JPEGs with PNG thumbnails and about 2,000 characters of
// search text per page. Measures the time to the first page on screen, the frame rate of
// page-turn animations, search answers, opening and scrolling the thumbnail grid, and memory
// while paging through all pages.
// Usage: node bench/reader/run.mjs [--pages N] [--runs N] [--turns N] [--skip-memory] [--h2]
// (pictures are made once in /tmp; --h2 serves over HTTPS and HTTP/2 as the shell has no
// six-connections-per-host limit)

import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { launch } from '../../tests/reader/support/browser.mjs';
import { writeAssets } from '../../tests/reader/support/fixtures.mjs';
import { startServer } from '../../tests/reader/support/server.mjs';
import { stageReader } from '../../tests/reader/support/stage.mjs';
import { makePictures } from './pictures.mjs';

const { values } = parseArgs({
  options: {
    pages: { type: 'string', default: '1000' },
    runs: { type: 'string', default: '5' },
    turns: { type: 'string', default: '20' },
    'skip-memory': { type: 'boolean', default: false },
    h2: { type: 'boolean', default: false },
  },
});
const PAGE_COUNT = Number(values.pages);
const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, ignoreHTTPSErrors: true };
const CPU_SLOWDOWN = 4;
const folder = '/tmp/quirell-bench-reader/v2';

// About 2,000 characters of words per page; "Café" and "résumé" turn up on some pages, and
// "quirellpage<N>" once per page.
const WORDS = 'the magazine of this month brings news from the city and the country with pictures by our readers about music sport travel food and Café culture résumé élève naïve'.split(' ');
function pageText(index) {
  const words = [`quirellpage${index + 1}`];
  let length = words[0].length;
  for (let k = 0; length < 2000; k += 1) {
    const word = WORDS[(index * 7 + k * 13 + (k >> 3)) % WORDS.length];
    words.push(word);
    length += word.length + 1;
  }
  return words.join(' ');
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Resident memory of the browser's renderer and GPU (compositor) processes, in MiB.
function processMemory(profile) {
  const processes = [];
  for (const pid of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      // Chromium rewrites its children's command lines into one blank-separated string.
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'latin1').replace(/\0/g, ' ');
      const ppid = Number(readFileSync(`/proc/${pid}/stat`, 'latin1').split(') ')[1].split(' ')[1]);
      const rss = Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'latin1'))?.[1] ?? 0);
      processes.push({ pid: Number(pid), ppid, cmdline, rss });
    } catch {
      // gone meanwhile
    }
  }
  const browser = processes.find((p) => p.cmdline.includes(profile) && !p.cmdline.includes('--type='));
  if (!browser) return null;
  const family = new Set([browser.pid]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const p of processes) if (!family.has(p.pid) && family.has(p.ppid)) family.add(p.pid) && (grew = true);
  }
  const sum = (type) =>
    processes.filter((p) => family.has(p.pid) && p.cmdline.includes(`--type=${type} `)).reduce((total, p) => total + p.rss, 0) / 1024;
  return { renderer: sum('renderer'), gpu: sum('gpu-process') };
}

async function prepareAssets() {
  const assets = join(folder, `assets-${PAGE_COUNT}`);
  const done = join(assets, '.complete');
  if (existsSync(done)) return assets;
  rmSync(assets, { recursive: true, force: true });
  mkdirSync(assets, { recursive: true });
  const started = Date.now();
  const names = await makePictures(assets, PAGE_COUNT, 1240, 1754);
  writeAssets(assets, {
    pages: names.map((source, i) => ({ source, thumbnail: `thumbnail${i + 1}.png`, objects: [] })),
    cover: { addCover: false },
    search: names.map((_, i) => pageText(i)),
  });
  writeFileSync(done, '');
  console.log(`made ${PAGE_COUNT} pictures in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  return assets;
}

async function openReader(context, origin) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  await page.goto(`${origin}/reader/index.html`, { waitUntil: 'commit' });
  // Polled with a bare expression: playwright's own page helpers would compile a large script
  // on the slowed main thread while the reader starts, and count against it.
  for (let waited = 0; ; waited += 50) {
    const { result } = await cdp.send('Runtime.evaluate', {
      expression: "performance.getEntriesByName('quirell-first-page').length",
      returnByValue: true,
    });
    if (result.value) break;
    if (waited > 30000) throw new Error('the first page never showed');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return { page, cdp };
}

const settled = (page) =>
  page.waitForFunction(
    () => !document.querySelector('.page.turning') && [...document.querySelectorAll('.page')].every((p) => !p.classList.contains('loading')),
    null,
    { timeout: 30000 },
  );

// The same measure for an empty page: what opening a tab costs here before any reader code.
async function blankPageTimes(context, origin, runs) {
  const times = [];
  for (let i = 0; i < runs; i += 1) {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    await page.goto(`${origin}/reader/bench_blank.html`, { waitUntil: 'load' });
    const { result } = await cdp.send('Runtime.evaluate', { expression: "performance.getEntriesByName('blank')[0].startTime", returnByValue: true });
    times.push(result.value);
    await page.close();
  }
  return times;
}

async function timeToFirstPage(context, origin, runs) {
  const times = [];
  for (let i = 0; i < runs; i += 1) {
    const { page } = await openReader(context, origin);
    times.push(await page.evaluate(() => performance.getEntriesByName('quirell-first-page')[0].startTime));
    await page.close();
  }
  return times;
}

// Frames drawn during each turn animation, counted with requestAnimationFrame.
async function turnFrameRates(page, turns) {
  const results = [];
  for (let i = 0; i < turns; i += 1) {
    await settled(page);
    await page.waitForTimeout(150);
    const result = page.evaluate(
      () =>
        new Promise((resolve) => {
          const stamps = [];
          let running = true;
          const tick = (t) => {
            stamps.push(t);
            if (running) requestAnimationFrame(tick);
          };
          requestAnimationFrame(tick);
          window.quirell.book.addEventListener(
            'turnend',
            () => {
              running = false;
              const gaps = stamps.slice(1).map((t, k) => t - stamps[k]);
              resolve({ frames: gaps.length, ms: stamps.at(-1) - stamps[0], longest: Math.max(...gaps) });
            },
            { once: true },
          );
        }),
    );
    await page.keyboard.press('ArrowRight');
    const r = await result;
    results.push({ fps: (r.frames * 1000) / r.ms, longest: r.longest });
  }
  return results;
}

// Opens the search panel, waits for search.xml to be read, then times each query from the
// field's input event to its results on screen.
async function searchTimes(page) {
  await page.evaluate(() => window.quirell.reader.openPanel('search'));
  await page.waitForSelector('#search-field[aria-busy="false"]');
  const queries = ['quirellpage777', 'cafe', 'RESUME', 'music sport', 'nothinglikethis', 'the'];
  const results = [];
  for (const query of queries) {
    results.push(
      await page.evaluate(
        (query) =>
          new Promise((resolve) => {
            const field = document.getElementById('search-field');
            const body = field.closest('.layer-body');
            body.addEventListener(
              'searched',
              (event) =>
                requestAnimationFrame(() =>
                  setTimeout(() => resolve({ query, ms: performance.now() - start, pages: event.detail.pages })),
                ),
              { once: true },
            );
            field.value = query;
            const start = performance.now();
            field.dispatchEvent(new Event('input', { bubbles: true }));
          }),
        query,
      ),
    );
  }
  await page.evaluate(() => window.quirell.back());
  return results;
}

// Opens the thumbnail grid (time to the grid painted), then scrolls it with a touch gesture
// while counting frames.
async function thumbnailGrid(page, cdp) {
  const openMs = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const start = performance.now();
        window.quirell.reader.openPanel('thumbnails').then(() =>
          requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start))),
        );
      }),
  );
  await page.waitForTimeout(1000);
  const counting = page.evaluate(
    () =>
      new Promise((resolve) => {
        const stamps = [];
        const tick = (t) => {
          stamps.push(t);
          if (!window.benchScrollDone) requestAnimationFrame(tick);
          else {
            const gaps = stamps.slice(1).map((t, k) => t - stamps[k]);
            resolve({ fps: (gaps.length * 1000) / (stamps.at(-1) - stamps[0]), longest: Math.max(...gaps), frames: gaps.length });
          }
        };
        requestAnimationFrame(tick);
      }),
  );
  await cdp.send('Input.synthesizeScrollGesture', { x: 200, y: 600, yDistance: -6000, speed: 2000, gestureSourceType: 'touch', repeatCount: 1 });
  await page.evaluate(() => {
    window.benchScrollDone = true;
  });
  const scroll = await counting;
  const held = await page.evaluate(() => document.querySelectorAll('.thumb-picture img').length);
  await page.evaluate(() => window.quirell.back());
  return { openMs, scroll, held };
}

async function pageThrough(page, cdp, profile) {
  await cdp.send('HeapProfiler.enable');
  const samples = [];
  const sample = async (at) => {
    await settled(page);
    await cdp.send('HeapProfiler.collectGarbage');
    const heap = await cdp.send('Runtime.getHeapUsage');
    const dom = await page.evaluate(() => ({
      pictures: document.querySelectorAll('img.picture[src]').length,
      pages: document.querySelectorAll('.page').length,
      nodes: document.getElementsByTagName('*').length,
    }));
    samples.push({ at, heapMiB: heap.usedSize / 2 ** 20, ...dom, ...processMemory(profile) });
  };
  await sample(0);
  const shown = () => page.evaluate(() => window.quirell.book.currentPage);
  for (let p = 1; p < PAGE_COUNT; p += 1) {
    await page.keyboard.press('ArrowRight');
    await page.waitForTimeout(40);
    if (p % 50 === 0 || p === PAGE_COUNT - 1) await sample(await shown());
  }
  // What of the growth is the browser's caches (given back under memory pressure) rather than
  // pages the reader still holds.
  await cdp.send('Memory.simulatePressureNotification', { level: 'critical' });
  await page.waitForTimeout(500);
  await sample(`${await shown()}*`);
  return samples;
}

async function main() {
  const assets = await prepareAssets();
  const staged = stageReader();
  writeFileSync(join(staged.reader, 'bench_blank.html'), '<!doctype html><script>performance.mark("blank")</script>');
  const server = await startServer({ reader: staged.reader, pdfjs: staged.pdfjs, assets }, { secure: values.h2 });
  const browser = await launch(PHONE);
  try {
    // Only the reader's own renderer should count in the process memory.
    for (const blank of browser.context.pages()) await blank.close();
    const blank = await blankPageTimes(browser.context, server.origin, Number(values.runs));
    const firstPage = await timeToFirstPage(browser.context, server.origin, Number(values.runs));
    const { page, cdp } = await openReader(browser.context, server.origin);
    const rates = await turnFrameRates(page, Number(values.turns));
    const searches = await searchTimes(page);
    const grid = await thumbnailGrid(page, cdp);
    const memory = values['skip-memory'] ? [] : await pageThrough(page, cdp, browser.profile);

    console.log(`\nmachine load average while measuring: ${readFileSync('/proc/loadavg', 'latin1').split(' ').slice(0, 3).join(' ')} (2 cores)`);
    console.log(`Reader at 412x915, scale 2.625, CPU slowed ${CPU_SLOWDOWN}x, ${PAGE_COUNT} pages of 1240x1754 JPEG`);
    console.log(`time to first page on screen: ${firstPage.map((t) => t.toFixed(0)).join(', ')} ms (median ${median(firstPage).toFixed(0)} ms; goal < 1000)`);
    console.log(`  (an empty page's first script runs at ${blank.map((t) => t.toFixed(0)).join(', ')} ms here: median ${median(blank).toFixed(0)} ms of that is the tab, not the reader)`);
    const fps = rates.map((r) => r.fps);
    console.log(
      `page-turn animation: ${fps.map((f) => f.toFixed(0)).join(', ')} fps (median ${median(fps).toFixed(1)}, lowest ${Math.min(...fps).toFixed(1)}; goal >= 50); longest frame ${Math.max(...rates.map((r) => r.longest)).toFixed(0)} ms`,
    );
    console.log(`search over ${PAGE_COUNT} pages of about 2,000 characters (goal < 100 ms):`);
    for (const r of searches) console.log(`  "${r.query}": ${r.ms.toFixed(0)} ms, ${r.pages} pages found`);
    console.log(`thumbnail grid of ${PAGE_COUNT} pages: opened in ${grid.openMs.toFixed(0)} ms (goal < 300)`);
    console.log(
      `  scrolled 6,000 px by touch: ${grid.scroll.fps.toFixed(1)} fps (goal >= 50), longest frame ${grid.scroll.longest.toFixed(0)} ms; ${grid.held} thumbnails held afterwards`,
    );
    console.log('paging through all pages:');
    console.log('  shown  JS heap MiB  pictures held  page elements  DOM nodes  renderer RSS MiB  GPU process RSS MiB');
    for (const s of memory) {
      console.log(
        `  ${String(s.at).padStart(5)}  ${s.heapMiB.toFixed(1).padStart(11)}  ${String(s.pictures).padStart(13)}  ${String(s.pages).padStart(13)}  ${String(s.nodes).padStart(9)}  ${(s.renderer ?? NaN).toFixed(0).padStart(16)}  ${(s.gpu ?? NaN).toFixed(0).padStart(19)}`,
      );
    }
    console.log('  (* after a simulated critical memory-pressure signal)');
  } finally {
    await browser.close();
    await server.close();
    rmSync(staged.root, { recursive: true, force: true });
  }
}

await main();
