#!/usr/bin/env node
// Where the thumbnail grid's opening time goes, at the benchmark's phone settings: the time to
// the grid painted, each time the first opening after a fresh start, and a CPU profile of one
// opening summarised by self time. Run bench/reader/run.mjs once first (it
// makes the pictures).
// Usage: node bench/reader/profile-grid.mjs [--pages N] [--opens N]

import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { launch } from '../../tests/reader/support/browser.mjs';
import { startServer } from '../../tests/reader/support/server.mjs';
import { stageReader } from '../../tests/reader/support/stage.mjs';

const { values } = parseArgs({ options: { pages: { type: 'string', default: '1000' }, opens: { type: 'string', default: '5' } } });
const assets = join('/tmp/quirell-bench-reader/v2', `assets-${values.pages}`);
if (!existsSync(join(assets, '.complete'))) throw new Error(`no pictures in ${assets}: run bench/reader/run.mjs first`);

const openGrid = () =>
  new Promise((resolve) => {
    const start = performance.now();
    window.quirell.reader.openPanel('thumbnails').then(() => requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start))));
  });

function summarise(profile) {
  const byNode = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  profile.samples.forEach((id, i) => {
    const { callFrame } = byNode.get(id);
    const key = `${callFrame.functionName || '(anonymous)'} ${callFrame.url.split('/').pop()}:${callFrame.lineNumber + 1}`;
    self.set(key, (self.get(key) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
  });
  return [...self].sort((a, b) => b[1] - a[1]).slice(0, 20);
}

const staged = stageReader();
const server = await startServer({ reader: staged.reader, pdfjs: staged.pdfjs, assets });
const browser = await launch({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true });
async function firstOpening(profiled) {
  const page = await browser.context.newPage();
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.goto(`${server.origin}/reader/index.html`, { waitUntil: 'commit' });
  await page.waitForFunction(() => performance.getEntriesByName('quirell-first-page').length, null, { timeout: 30000, polling: 50 });
  await page.waitForTimeout(1500);
  if (profiled) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  const ms = await page.evaluate(openGrid);
  if (profiled) {
    const { profile } = await cdp.send('Profiler.stop');
    for (const [key, self] of summarise(profile)) console.log(`${self.toFixed(1).padStart(8)} ms  ${key}`);
  }
  await page.close();
  return ms;
}

try {
  const times = [];
  for (let k = 0; k < Number(values.opens); k += 1) times.push(await firstOpening(k === 0));
  console.log(`grid opened (first opening after a fresh start) in ${times.map((t) => t.toFixed(0)).join(', ')} ms`);
} finally {
  await browser.close();
  await server.close();
}
