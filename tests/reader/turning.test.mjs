// The cover, and turning pages left to right and right to left.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { solidPng } from './support/fixtures.mjs';
import { near } from './support/png.mjs';
import { assertShows, colourAt, picturePages, startSession, swipe } from './support/reader.mjs';

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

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
const drag = (fromX, toX) => (page) => swipe(page, fromX, toX);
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
        ['swipe to the left', drag(300, 80), 3],
        ['tap left zone', tap(20), 2],
        ['ArrowLeft', key('ArrowLeft'), 1],
        ['swipe to the right', drag(80, 300), 0],
        ['PageDown', key('PageDown'), 1],
      ],
    },
    {
      name: 'right to left',
      direction: 1,
      steps: [
        ['tap left zone', tap(20), 1],
        ['ArrowLeft', key('ArrowLeft'), 2],
        ['swipe to the right', drag(80, 300), 3],
        ['tap right zone', tap(380), 2],
        ['ArrowRight', key('ArrowRight'), 1],
        ['swipe to the left', drag(300, 80), 0],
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

  for (const { direction, key, spine } of [
    { direction: 0, key: 'ArrowRight', spine: 'left' },
    { direction: 1, key: 'ArrowLeft', spine: 'right' },
  ]) {
    it(`animates the turn with the leaf swinging about the ${spine} edge`, async () => {
      const { page } = await session.open({ pages: picturePages(3), textDirection: direction });
      await assertShows(page, 0);
      // Noted the moment the leaf starts turning, however slow this machine is.
      await page.evaluate(() => {
        window.leaf = null;
        new MutationObserver((changes, observer) => {
          const turning = document.querySelector('.page.turning');
          if (!turning) return;
          observer.disconnect();
          window.leaf = {
            index: turning.dataset.index,
            originX: Number.parseFloat(getComputedStyle(turning).transformOrigin),
            boxWidth: Number.parseFloat(turning.style.width),
            running: turning.getAnimations().length,
          };
        }).observe(document.getElementById('book'), { subtree: true, attributes: true, attributeFilter: ['class'] });
      });
      await page.keyboard.press(key);
      await page.waitForFunction(() => window.leaf !== null);
      const leaf = await page.evaluate(() => window.leaf);
      assert.ok(leaf, 'a page is turning');
      assert.equal(leaf.index, '0');
      assert.equal(leaf.running, 1);
      assert.equal(leaf.originX, spine === 'left' ? 0 : leaf.boxWidth);
      await assertShows(page, 1);
    });
  }

  for (const needAudio of [true, false]) {
    it(`makes the flip sound only when the magazine asks for it (needAudio ${needAudio})`, async () => {
      const { page } = await session.open({ pages: picturePages(2), cover: { needAudio } });
      await assertShows(page, 0);
      await page.evaluate(() => {
        window.flipSounds = 0;
        const create = AudioContext.prototype.createBufferSource;
        AudioContext.prototype.createBufferSource = function (...args) {
          window.flipSounds += 1;
          return create.apply(this, args);
        };
      });
      await page.keyboard.press('ArrowRight');
      await assertShows(page, 1);
      assert.equal(await page.evaluate(() => window.flipSounds), needAudio ? 1 : 0);
    });
  }
});
