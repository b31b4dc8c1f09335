// The magazine as quirell-cli writes it: a project of PDF pages with text and an outline,
// exported as a web site served from a sub-folder of a plain web server, and the desktop
// preview. Skipped unless QUIRELL_CLI names the program (ctest sets it).

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launch } from './support/browser.mjs';
import { solidPng } from './support/fixtures.mjs';
import { waitForPages } from './support/reader.mjs';
import { startFolderServer } from './support/server.mjs';

const CLI = process.env.QUIRELL_CLI;
const skip = !CLI || !existsSync(CLI) ? 'QUIRELL_CLI is not set' : false;

// Five pages; the word "quirellonly4" is on page 4 alone and "Café" on page 3; the outline is
// News (page 2) holding Local (3), then Sport (5).
const POSTSCRIPT = `%!PS
<< /PageSize [600 800] >> setpagedevice
/Helvetica findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse } forall
/Encoding ISOLatin1Encoding def currentdict end /HelveticaLatin1 exch definefont pop
/HelveticaLatin1 findfont 28 scalefont setfont
60 400 moveto (Page one cover) show showpage
60 400 moveto (Page two news) show showpage
60 400 moveto (Le Caf\\351 du coin) show showpage
60 400 moveto (Page four quirellonly4) show showpage
60 400 moveto (Page five sport) show showpage
[/Title (News) /Page 2 /Count 1 /OUT pdfmark
[/Title (Local) /Page 3 /OUT pdfmark
[/Title (Sport) /Page 5 /OUT pdfmark
`;

let work;
let environment;
let project;
let browser;

function cli(...args) {
  return execFileSync(CLI, args, { env: environment, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

before(async () => {
  if (skip) return;
  work = mkdtempSync(join(tmpdir(), 'quirell-website-'));
  mkdirSync(join(work, 'home'));
  mkdirSync(join(work, 'tmp'));
  environment = { ...process.env, HOME: join(work, 'home'), TMPDIR: join(work, 'tmp'), XDG_DOCUMENTS_DIR: join(work, 'home') };
  writeFileSync(join(work, 'issue.ps'), POSTSCRIPT, 'latin1');
  execFileSync('gs', ['-q', '-dNOPAUSE', '-dBATCH', '-dSAFER', '-sDEVICE=pdfwrite', `-sOutputFile=${join(work, 'issue.pdf')}`, join(work, 'issue.ps')]);
  project = join(work, 'issue.xml');
  cli('pdf', join(work, 'issue.pdf'), '--project', project, '--keep-pdf');
  // A cover picture of its own, told apart from the pages on screen.
  writeFileSync(join(work, 'cover.png'), solidPng(60, 90, [250, 0, 250]));
  const xml = readFileSync(project, 'utf8');
  const coverImage = /<coverImage><!\[CDATA\[[^\]]*\]\]><\/coverImage>/;
  assert.match(xml, coverImage);
  writeFileSync(project, xml.replace(coverImage, `<coverImage><![CDATA[${join(work, 'cover.png')}]]></coverImage>`));
  browser = await launch({ viewport: { width: 400, height: 600 } });
});

after(async () => {
  await browser?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

// Past the cover, when the magazine has one, to the page last read (the first on a first visit).
async function openReader(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('start') || document.body.classList.contains('reading'));
  if (await page.$('#start')) await page.click('#start');
  const last = await page.evaluate(() => String(window.quirell.store.lastPage));
  await waitForPages(page, last);
}

async function openPanel(page, action) {
  await page.mouse.click(200, 300);
  await page.waitForSelector('#reading-bar:not([hidden])');
  await page.click(`#reading-bar [data-action="${action}"]`);
  await page.waitForSelector(`.layer-${action}`);
}

describe('web site', { skip }, () => {
  let server;
  let url;
  before(async () => {
    if (skip) return;
    const site = join(work, 'www');
    mkdirSync(site);
    writeFileSync(join(site, 'other.html'), 'the publisher’s own page');
    const out = cli('web', project, '--out', join(site, 'magazine', 'issue1'));
    assert.match(out, /5 pages/);
    server = await startFolderServer(site);
    url = `${server.origin}/magazine/issue1/`;
  });
  after(async () => server?.close());

  it('is a folder with index.html, the reader, the assets and the PDF renderer, all addressed relatively', () => {
    const folder = join(work, 'www', 'magazine', 'issue1');
    assert.deepEqual(readdirSync(folder).sort(), ['assets', 'index.html', 'pdfjs', 'reader']);
    assert.ok(existsSync(join(folder, 'assets', 'toc.xml')));
    assert.ok(existsSync(join(folder, 'assets', 'search.xml')));
    const html = readFileSync(join(folder, 'index.html'), 'utf8');
    assert.match(html, /<base href="reader\/">/);
    assert.doesNotMatch(html, /(href|src)="\//, 'no address from the server root');
    assert.ok(existsSync(join(work, 'www', 'other.html')), 'the rest of the site is left alone');
  });

  it('finds a word of one PDF page only, and goes there', async () => {
    const page = await browser.context.newPage();
    await openReader(page, url);
    await openPanel(page, 'search');
    await page.keyboard.type('QUIRELLONLY4');
    await page.waitForSelector('.result');
    assert.deepEqual(await page.$$eval('.result', (r) => r.map((e) => e.dataset.page)), ['3']);
    await page.click('.result');
    await waitForPages(page, '3');
    await openPanel(page, 'search');
    await page.keyboard.type('cafe');
    await page.waitForSelector('.result');
    assert.deepEqual(await page.$$eval('.result', (r) => r.map((e) => e.dataset.page)), ['2']);
    assert.equal(await page.textContent('.result mark'), 'Café');
    await page.close();
  });

  it('shows the PDF outline as contents, and an entry goes to its page', async () => {
    const page = await browser.context.newPage();
    await openReader(page, url);
    await openPanel(page, 'contents');
    await page.waitForSelector('.contents-entry');
    const titles = await page.$$eval('.contents > li', (items) =>
      items.map((li) => [li.querySelector('.contents-entry-title').textContent, [...li.querySelectorAll(':scope > ul .contents-entry-title')].map((t) => t.textContent)]),
    );
    assert.deepEqual(titles, [['News', ['Local']], ['Sport', []]]);
    await page.click('.contents-entry[data-page="4"]');
    await waitForPages(page, '4');
    assert.ok(await page.$('.page.shown canvas.picture'), 'the PDF page is drawn');
    await page.close();
  });

  it('keeps the page last read and a bookmark across a reload, and the grid jumps', async () => {
    const page = await browser.context.newPage();
    await openReader(page, url);
    await openPanel(page, 'thumbnails');
    await page.click('.thumb[data-page="2"]');
    await waitForPages(page, '2');
    await openPanel(page, 'bookmarks');
    await page.click('#add-bookmark');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.bookmark');
    await page.reload();
    await page.waitForFunction(() => document.getElementById('start') || document.body.classList.contains('reading'));
    if (await page.$('#start')) await page.click('#start');
    await waitForPages(page, '2');
    await openPanel(page, 'bookmarks');
    assert.deepEqual(await page.$$eval('.bookmark', (b) => b.map((e) => e.dataset.page)), ['2']);
    await page.close();
  });
});

// A raw request, so that no client tidies the path first. Gives the status code.
function rawStatus(port, target, host = `127.0.0.1:${port}`) {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1', () => socket.write(`GET ${target} HTTP/1.1\r\nHost: ${host}\r\n\r\n`));
    let data = '';
    socket.on('data', (chunk) => {
      data += chunk;
    });
    socket.on('end', () => resolve(Number(/^HTTP\/1\.1 (\d+)/.exec(data)?.[1])));
    socket.on('error', reject);
  });
}

describe('preview', { skip }, () => {
  it('serves the reader on the loopback address, refuses paths outside its folder, and cleans up on interrupt', async () => {
    const previewTmp = join(work, 'preview-tmp');
    mkdirSync(previewTmp);
    const child = spawn(CLI, ['preview', project, '--no-open'], { env: { ...environment, TMPDIR: previewTmp } });
    const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
    try {
      const address = await new Promise((resolve, reject) => {
        let out = '';
        child.stdout.on('data', (chunk) => {
          out += chunk;
          const line = /^(http:\/\/\S+)\n/m.exec(out);
          if (line) resolve(line[1]);
        });
        child.on('exit', () => reject(new Error(`preview ended early: ${out}`)));
      });
      const parsed = new URL(address);
      assert.equal(parsed.hostname, '127.0.0.1');
      const page = await browser.context.newPage();
      await openReader(page, address);
      assert.equal(await page.evaluate(() => window.quirell.store.lastPage), 0, 'a fresh address: the first page');
      await page.close();
      const port = Number(parsed.port);
      assert.equal(await rawStatus(port, '/index.html'), 200);
      for (const target of ['/../issue.xml', '/%2e%2e/%2e%2e/issue.xml', '/reader/..%2f..%2fissue.xml', '/..%5c..%5cissue.xml', '//etc/passwd']) {
        assert.equal(await rawStatus(port, target), 404, target);
      }
      assert.equal(await rawStatus(port, '/index.html', 'attacker.example:80'), 403, 'other host names are refused');
    } finally {
      child.kill('SIGINT');
    }
    assert.deepEqual(await exited, { code: 0, signal: null });
    assert.deepEqual(readdirSync(previewTmp).filter((n) => n.startsWith('quirell-preview-')), [], 'the preview folder is gone');
  });
});
