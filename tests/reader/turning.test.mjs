// The cover, turning pages (left to right and right to left), spreads, zoom and unloading.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { solidPng } from './support/fixtures.mjs';
import { near } from './support/png.mjs';
import { colourAt, pageColour, picturePages, rectOf, startSession, waitForPages } from './support/reader.mjs';

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

async function pageCentreColour(page) {
  const r = await rectOf(page, '.page.shown');
  return colourAt(page, Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2));
}

async function assertShows(page, index) {
  await waitForPages(page, index);
  const colour = await pageCentreColour(page);
  assert.ok(near(colour, pageColour(index)), `page ${index} colour expected, got ${colour}`);
}

describe('cover', () => {
  const cases = [
    { name: 'English default', texts: {}, label: 'Start' },
    { name: 'translation', texts: { start: 'Beginnen' }, label: 'Beginnen' },
    { name: 'blank translation', texts: { start: '  ' }, label: 'Start' },
  ];
  for (const { name, texts, label } of cases) {
    it(`shows the cover picture and its Start button (${name})`, async () => {
      const { page, errors } = await session.open(
        { pages: picturePages(2), cover: { addCover: true, texts } },
        { 'cover.png': solidPng(60, 90, [250, 0, 250]) },
      );
      await page.waitForSelector('#start');
      assert.equal(await page.textContent('#start'), label);
      assert.ok(near(await colourAt(page, 200, 300), [250, 0, 250]), 'cover picture on screen');
      assert.equal(await page.$('.page.shown'), null, 'no page under the cover yet');
      await page.click('#start');
      await assertShows(page, 0);
      assert.deepEqual(errors, []);
    });
  }

  it('is left out when addCover is false', async () => {
    const { page } = await session.open({ pages: picturePages(2), cover: { addCover: false } });
    await assertShows(page, 0);
    assert.equal(await page.$('#cover'), null);
  });
});

// Each step: how to turn, and the page expected afterwards. Right to left mirrors the sides.
const swipe = (fromX, toX) => async (page) => {
  await page.mouse.move(fromX, 300);
  await page.mouse.down();
  await page.mouse.move((fromX + toX) / 2, 305, { steps: 3 });
  await page.mouse.move(toX, 305, { steps: 3 });
  await page.mouse.up();
};
const key = (name) => (page) => page.keyboard.press(name);
const tap = (x) => (page) => page.mouse.click(x, 300);

describe('turning', () => {
  const cases = [
    {
      name: 'left to right',
      direction: 0,
      steps: [
        ['tap right zone', tap(380), 1],
        ['ArrowRight', key('ArrowRight'), 2],
        ['swipe to the left', swipe(300, 80), 3],
        ['tap left zone', tap(20), 2],
        ['ArrowLeft', key('ArrowLeft'), 1],
        ['swipe to the right', swipe(80, 300), 0],
        ['PageDown', key('PageDown'), 1],
      ],
    },
    {
      name: 'right to left',
      direction: 1,
      steps: [
        ['tap left zone', tap(20), 1],
        ['ArrowLeft', key('ArrowLeft'), 2],
        ['swipe to the right', swipe(80, 300), 3],
        ['tap right zone', tap(380), 2],
        ['ArrowRight', key('ArrowRight'), 1],
        ['swipe to the left', swipe(300, 80), 0],
        ['PageDown', key('PageDown'), 1],
      ],
    },
  ];
  for (const { name, direction, steps } of cases) {
    it(`turns forward and back, ${name}`, async () => {
      const { page, errors } = await session.open({ pages: picturePages(5), textDirection: direction });
      await assertShows(page, 0);
      for (const [how, act, expected] of steps) {
        await act(page);
        await assertShows(page, expected).catch((error) => {
          throw new Error(`${how}: ${error.message}`);
        });
      }
      assert.deepEqual(errors, []);
    });
  }

  it('says so at the first page instead of turning', async () => {
    const { page } = await session.open({ pages: picturePages(2), cover: { texts: { firstpage: 'Erste Seite' } } });
    await assertShows(page, 0);
    await page.keyboard.press('ArrowLeft');
    await page.waitForSelector('#toast.visible');
    assert.equal(await page.textContent('#toast'), 'Erste Seite');
    assert.equal(await page.evaluate(() => document.body.dataset.pages), '0');
  });

  it('animates the turn with the leaf swinging about the spine', async () => {
    const { page } = await session.open({ pages: picturePages(3) });
    await assertShows(page, 0);
    await page.keyboard.press('ArrowRight');
    const leaf = await page.evaluate(() => {
      const turning = document.querySelector('.page.turning');
      return turning && { index: turning.dataset.index, origin: getComputedStyle(turning).transformOrigin, running: turning.getAnimations().length };
    });
    assert.ok(leaf, 'a page is turning');
    assert.equal(leaf.index, '0');
    assert.equal(leaf.running, 1);
    assert.match(leaf.origin, /^0px /, 'left to right pages hang on their left edge');
    await assertShows(page, 1);
  });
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
    await swipe(300, 100)(page);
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
