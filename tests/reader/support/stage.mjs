// Stages the reader once per test run, with the same script the template build uses.

import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const script = fileURLToPath(new URL('../../../reader/stage-web.mjs', import.meta.url));

export function stageReader() {
  const out = mkdtempSync(join(tmpdir(), 'quirell-reader-stage-'));
  execFileSync(process.execPath, [script, out], { stdio: ['ignore', 'ignore', 'inherit'] });
  return { reader: join(out, 'raw'), pdfjs: join(out, 'pdfjs'), root: out };
}
