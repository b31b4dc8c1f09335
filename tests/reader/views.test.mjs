// Spreads in landscape, zoom, unloading far pages, and the ad banner.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { solidPng } from './support/fixtures.mjs';
import { near } from './support/png.mjs';
import { assertShows, colourAt, pageColour, picturePages, rectOf, startSession, swipe, waitForPages } from './support/reader.mjs';

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

describe('landscape', () => {
  const cases = [
    { name: 'left to right', direction: 0, left: 1, right: 2 },
    { name: 'right to left', direction: 1, left: 2, right: 1 },
  ];
  for (const { name, direction, left, right } of cases) {
    it(`shows the first page alone, then two-page spreads, ${name}`, async () => {
      const { page } = await session.open({ pages: picturePages(4), textDirection: direction }, {}, { width: 900, height: 400 });
      await waitForPages(page, '0');
      await page.keyboard.press('PageDown');
      await waitForPages(page, '1,2');
      const l = await rectOf(page, `.page[data-index="${left}"]`);
      const r = await rectOf(page, `.page[data-index="${right}"]`);
      assert.ok(Math.abs(l.x + l.width - r.x) <= 1, 'the two pages meet at the spine');
      assert.ok(Math.abs(l.x + l.width - 450) <= 1, 'the spine is the middle of the screen');
      assert.ok(near(await colourAt(page, Math.round(l.x + l.width / 2), 200), pageColour(left)));
      assert.ok(near(await colourAt(page, Math.round(r.x + r.width / 2), 200), pageColour(right)));
    });
  }
});

describe('zoom', () => {
  it('zooms on double tap, pans instead of turning while zoomed, and zooms out again', async () => {
    const { page } = await session.open({ pages: picturePages(3) });
    await assertShows(page, 0);
    await page.mouse.click(200, 300);
    await page.mouse.click(200, 300);
    await page.waitForFunction(() => window.quirell.zoom.scale > 2);
    const before = await rectOf(page, '.page.shown');
    await swipe(page, 300, 100);
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => document.body.dataset.pages), '0', 'no turn while zoomed');
    const after = await rectOf(page, '.page.shown');
    assert.ok(after.x < before.x - 50, 'the page moved with the finger');
    await page.mouse.click(200, 300);
    await page.mouse.click(200, 300);
    await page.waitForFunction(() => window.quirell.zoom.scale === 1);
    await page.mouse.click(380, 300);
    await assertShows(page, 1);
  });

  it('pinches about the fingers: the page point between them stays between them', async () => {
    const { page } = await session.open({ pages: picturePages(2) });
    await assertShows(page, 0);
    const result = await page.evaluate(() => {
      const stage = document.getElementById('stage');
      const send = (type, pointerId, x, y) =>
        stage.dispatchEvent(new PointerEvent(type, { pointerId, clientX: x, clientY: y, pointerType: 'touch', isPrimary: pointerId === 1, bubbles: true }));
      send('pointerdown', 1, 150, 300);
      send('pointerdown', 2, 250, 300);
      send('pointermove', 2, 300, 300);
      send('pointermove', 2, 350, 300);
      send('pointerup', 1, 150, 300);
      send('pointerup', 2, 350, 300);
      const { scale, x, y } = window.quirell.zoom;
      // Where the page point first under the fingers' centre (200, 300) is now.
      return { scale, centreX: x + 200 * scale, centreY: y + 300 * scale, pages: document.body.dataset.pages };
    });
    assert.ok(Math.abs(result.scale - 2) < 0.01, `scale ${result.scale}`);
    assert.ok(Math.abs(result.centreX - 250) < 1 && Math.abs(result.centreY - 300) < 1, JSON.stringify(result));
    assert.equal(result.pages, '0');
  });
});

describe('memory', () => {
  it('keeps only the pages near the shown one decoded', async () => {
    const { page } = await session.open({ pages: picturePages(30) });
    await assertShows(page, 0);
    for (let i = 1; i <= 20; i += 1) await page.keyboard.press('ArrowRight');
    await assertShows(page, 20);
    const held = await page.evaluate(() =>
      [...document.querySelectorAll('.page')].filter((p) => p.querySelector('img.picture[src]')).map((p) => Number(p.dataset.index)),
    );
    assert.ok(held.length <= 6, `pictures held: ${held}`);
    assert.ok(held.every((i) => Math.abs(i - 20) <= 3), `pictures held: ${held}`);
  });
});

describe('ad banner', () => {
  const cases = [
    { name: 'top', publishId: 'pub-0000000000000000', adPosition: 0, at: 'top' },
    { name: 'bottom', publishId: 'pub-0000000000000000', adPosition: 1, at: 'bottom' },
    { name: 'none without a publisher id', publishId: '', adPosition: 0, at: null },
  ];
  for (const { name, publishId, adPosition, at } of cases) {
    it(`leaves the pages whole beside the banner: ${name}`, async () => {
      const { page } = await session.open({ pages: picturePages(2), publishId, adPosition });
      await assertShows(page, 0);
      const banner = await page.$('#ad-banner');
      const stage = await rectOf(page, '#stage');
      const shown = await rectOf(page, '.page.shown');
      if (!at) {
        assert.equal(banner, null);
        assert.equal(stage.height, 600);
        return;
      }
      const b = await rectOf(page, '#ad-banner');
      assert.equal(await page.$eval('.ad-slot', (e) => e.dataset.publishId), publishId);
      assert.equal(at === 'top' ? b.y : b.y + b.height, at === 'top' ? 0 : 600);
      assert.equal(stage.height, 600 - b.height);
      assert.ok(shown.y >= stage.y && shown.y + shown.height <= stage.y + stage.height, 'the page is not under the banner');
      await page.keyboard.press('ArrowRight');
      await assertShows(page, 1);
    });
  }
});

describe('cover with ad banner', () => {
  it('puts the cover beside the banner, not under it', async () => {
    const { page } = await session.open(
      { pages: picturePages(1), publishId: 'pub-0000000000000000', adPosition: 0, cover: { addCover: true } },
      { 'cover.png': solidPng(60, 90, [250, 0, 250]) },
    );
    await page.waitForSelector('#start');
    const banner = await rectOf(page, '#ad-banner');
    const cover = await rectOf(page, '#cover');
    assert.equal(cover.y, banner.y + banner.height);
    assert.equal(cover.y + cover.height, 600);
    await page.click('#start');
    await assertShows(page, 0);
  });
});

describe('broken magazine', () => {
  const cases = [
    { name: 'images.xml missing', answer: { status: 404, body: '' } },
    { name: 'images.xml not XML', answer: { status: 200, contentType: 'application/xml', body: '<images><image' } },
  ];
  for (const { name, answer } of cases) {
    it(`shows the error text instead of pages: ${name}`, async () => {
      const { page, errors } = await session.open({ pages: picturePages(1) });
      await page.route('**/assets/images.xml', (route) => route.fulfill(answer));
      await page.reload();
      await page.waitForSelector('.screen.failure');
      assert.equal(await page.textContent('.screen.failure'), 'Error');
      assert.equal(await page.$('.page'), null);
      assert.deepEqual(errors, []);
    });
  }
});

describe('spine', () => {
  // Sizes where the half width and the page width both end in fractions of a pixel.
  const sizes = [
    { width: 901, height: 403 },
    { width: 900, height: 400 },
    { width: 1001, height: 517 },
  ];
  for (const { width, height } of sizes) {
    it(`shows no background line between the pages of a spread at ${width} x ${height}`, async () => {
      const { page } = await session.open({ pages: picturePages(3) }, {}, { width, height });
      await waitForPages(page, '0');
      await page.keyboard.press('PageDown');
      await waitForPages(page, '1,2');
      const l = await rectOf(page, '.page[data-index="1"]');
      const r = await rectOf(page, '.page[data-index="2"]');
      assert.equal(l.x + l.width, r.x, 'the pages share one edge');
      const y = Math.round(r.y + r.height / 2);
      assert.ok(near(await colourAt(page, r.x - 1, y), pageColour(1)), 'last column of the left page');
      assert.ok(near(await colourAt(page, r.x, y), pageColour(2)), 'first column of the right page');
    });
  }
});

describe('double tap in a side zone', () => {
  for (const [zone, x] of [
    ['right', 380],
    ['left', 20],
  ]) {
    it(`zooms in the ${zone} zone instead of turning twice`, async () => {
      const { page } = await session.open({ pages: picturePages(4) });
      await waitForPages(page, '0');
      await page.keyboard.press('ArrowRight');
      await waitForPages(page, '1');
      await page.mouse.click(x, 300);
      await page.mouse.click(x, 300);
      await page.waitForFunction(() => window.quirell.zoom.scale > 1);
      await page.waitForTimeout(500);
      assert.equal(await page.evaluate(() => document.body.dataset.pages), '1', 'no page turned');
    });
  }
});
