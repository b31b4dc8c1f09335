#!/usr/bin/env node
// Where the reader's start-up time goes: a CPU profile of one start at the benchmark's phone
// settings, summarised by self time per function and by script. Run bench/reader/run.mjs once
// first (it makes the pictures).
// Usage: node bench/reader/profile-start.mjs [--pages N]

import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { launch } from '../../tests/reader/support/browser.mjs';
import { startServer } from '../../tests/reader/support/server.mjs';
import { stageReader } from '../../tests/reader/support/stage.mjs';

const { values } = parseArgs({ options: { pages: { type: 'string', default: '1000' } } });
const assets = join('/tmp/quirell-bench-reader/v2', `assets-${values.pages}`);
if (!existsSync(join(assets, '.complete'))) throw new Error(`no pictures in ${assets}: run bench/reader/run.mjs first`);

const staged = stageReader();
const server = await startServer({ reader: staged.reader, pdfjs: staged.pdfjs, assets });
const browser = await launch({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true });
try {
  const page = await browser.context.newPage();
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  await page.goto(`${server.origin}/reader/index.html`, { waitUntil: 'commit' });
  await page.waitForFunction(() => performance.getEntriesByName('quirell-first-page').length, null, { timeout: 30000, polling: 50 });
  const { profile } = await cdp.send('Profiler.stop');
  const first = await page.evaluate(() => performance.getEntriesByName('quirell-first-page')[0].startTime);
  const marks = await page.evaluate(() => performance.getEntriesByType('mark').map((m) => `${m.name} ${m.startTime.toFixed(0)}`));
  const byNode = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  const gaps = profile.timeDeltas;
  profile.samples.forEach((id, i) => {
    const { callFrame } = byNode.get(id);
    const key = `${callFrame.functionName || '(anonymous)'} ${callFrame.url.split('/').pop()}:${callFrame.lineNumber + 1}`;
    self.set(key, (self.get(key) ?? 0) + (gaps[i] ?? 0) / 1000);
  });
  console.log(`first page at ${first.toFixed(0)} ms; marks: ${marks.join(', ')}`);
  for (const [key, ms] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log(`${ms.toFixed(1).padStart(8)} ms  ${key}`);
} finally {
  await browser.close();
  await server.close();
}
