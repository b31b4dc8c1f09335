#!/usr/bin/env node
// Serves the reader with a magazine's assets folder (an unpacked APK's assets/) for a desktop
// browser, in the URL layout of the app's shell.
// Usage: node tests/reader/serve.mjs ASSETS_FOLDER [PORT]

import { existsSync, rmSync } from 'node:fs';
import { resolve } from 'node:path';
import { startServer } from './support/server.mjs';
import { stageReader } from './support/stage.mjs';

const [assetsArg, portArg] = process.argv.slice(2);
if (!assetsArg || !existsSync(resolve(assetsArg, 'images.xml'))) {
  console.error('usage: node tests/reader/serve.mjs ASSETS_FOLDER [PORT]   (the folder holds images.xml)');
  process.exit(1);
}
const staged = stageReader();
const server = await startServer({ reader: staged.reader, pdfjs: staged.pdfjs, assets: resolve(assetsArg) }, { port: Number(portArg ?? 0) });
console.log(`${server.origin}/reader/index.html`);
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    rmSync(staged.root, { recursive: true, force: true });
    process.exit(0);
  });
}
