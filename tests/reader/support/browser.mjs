// Debian's chromium, headless, driven by playwright-core, with a fresh profile each run.

import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const require = createRequire(new URL('../../../reader/package.json', import.meta.url));
const { chromium } = require('playwright-core');

export const CHROMIUM = process.env.QUIRELL_CHROMIUM ?? '/usr/bin/chromium';

const FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// options: playwright context options (viewport, deviceScaleFactor, hasTouch, isMobile ...).
// Gives { context, close }.
export async function launch(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'quirell-reader-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: FLAGS,
    ...options,
  });
  return {
    context,
    profile,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
