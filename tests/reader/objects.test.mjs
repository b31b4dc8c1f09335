// Objects on pages: geometry, links, text styles, clickable pictures, media; page audio;
// PDF pages and their links.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { solidPdf, solidPng, toneWav } from './support/fixtures.mjs';
import { near } from './support/png.mjs';
import { colourAt, pageColour, picturePages, rectOf, screenshot, startSession, waitForPages } from './support/reader.mjs';

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

const RED = '-65536';
const WHITE = '-1';

function withObjects(count, objects) {
  const pages = picturePages(count);
  pages[0].objects = objects;
  return pages;
}

describe('geometry', () => {
  const boxes = [
    { name: 'quarter in, half wide', left: 0.25, top: 0.1, width: 0.5, height: 0.2 },
    { name: 'bottom right corner', left: 0.75, top: 0.9, width: 0.25, height: 0.1 },
    { name: 'whole page', left: 0, top: 0, width: 1, height: 1 },
  ];
  for (const viewport of [{ width: 400, height: 600 }, { width: 900, height: 400 }]) {
    it(`places objects as fractions of the page, ${viewport.width}x${viewport.height}`, async () => {
      const objects = boxes.map(({ name, ...box }) => ({ type: 1, ...box, text: name, attributes: { fontType: 0, fontSize: '9.00', fontColor: RED } }));
      const { page } = await session.open({ pages: withObjects(1, objects) }, {}, viewport);
      await waitForPages(page, '0');
      const p = await rectOf(page, '.page.shown');
      assert.ok(p.width > 100);
      const placed = await page.$$eval('.obj', (elements) =>
        elements.map((e) => {
          const r = e.getBoundingClientRect();
          return { x: r.x, y: r.y, width: r.width, height: r.height };
        }),
      );
      const close = (a, b) => Math.abs(a - b) <= 1;
      boxes.forEach((box, i) => {
        const o = placed[i];
        assert.ok(close(o.x - p.x, box.left * p.width), `${box.name}: left ${o.x - p.x} of ${p.width}`);
        assert.ok(close(o.y - p.y, box.top * p.height), `${box.name}: top ${o.y - p.y} of ${p.height}`);
        assert.ok(close(o.width, box.width * p.width), `${box.name}: width ${o.width} of ${p.width}`);
        assert.ok(close(o.height, box.height * p.height), `${box.name}: height ${o.height} of ${p.height}`);
      });
    });
  }

  it('applies the transparency', async () => {
    const link = { type: 2, left: 0, top: 0, width: 0.5, height: 0.5, transparency: 40, attributes: { imageSource: 'dot.png', clickType: 255 } };
    const { page } = await session.open({ pages: withObjects(1, [link]) }, { 'dot.png': solidPng(4, 4, [0, 0, 0]) });
    await waitForPages(page, '0');
    assert.equal(await page.$eval('.obj', (e) => getComputedStyle(e).opacity), '0.4');
  });
});

describe('links', () => {
  // A link sits in the side zone that would otherwise turn to page 1.
  const link = (linkType, target) => ({ type: 0, left: 0.8, top: 0.4, width: 0.2, height: 0.2, text: target, attributes: { linkType } });
  const picture = (clickType, target) => ({
    type: 2,
    left: 0.8,
    top: 0.4,
    width: 0.2,
    height: 0.2,
    text: target,
    attributes: { imageSource: 'dot.png', clickType },
  });
  const cases = [
    { name: 'page link', object: link(0, '3'), expected: '3' },
    { name: 'picture going to a page', object: picture(0, '2'), expected: '2' },
    { name: 'picture without click action', object: picture(255, ''), expected: '0' },
    { name: 'page link to a missing page', object: link(0, '-1'), expected: '0', toast: 'Page numbering does not exists.' },
  ];
  for (const { name, object, expected, toast } of cases) {
    it(`acts on the object and never turns the page: ${name}`, async () => {
      const { page } = await session.open({ pages: withObjects(5, [object]) }, { 'dot.png': solidPng(4, 4, [0, 0, 0]) });
      await waitForPages(page, '0');
      const r = await rectOf(page, '.obj');
      await page.mouse.click(r.x + r.width / 2, r.y + r.height / 2);
      await page.waitForTimeout(200);
      await waitForPages(page, expected);
      const shown = await rectOf(page, '.page.shown');
      assert.ok(near(await colourAt(page, shown.x + 20, shown.y + 20), pageColour(Number(expected))));
      if (toast) assert.equal(await page.textContent('#toast'), toast);
    });
  }

  it('opens web addresses outside the reader, and refuses script addresses', async () => {
    const objects = [
      { type: 0, left: 0, top: 0, width: 0.3, height: 0.3, text: 'www.example.org/x', attributes: { linkType: 1 } },
      { type: 0, left: 0, top: 0.5, width: 0.3, height: 0.3, text: 'javascript:document.title="owned"', attributes: { linkType: 1 } },
    ];
    const { page } = await session.open({ pages: withObjects(2, objects) });
    await waitForPages(page, '0');
    await page.evaluate(() => {
      window.opened = [];
      window.open = (url, target) => window.opened.push([url, target]);
    });
    const [web, script] = await page.$$('.obj');
    await web.click();
    await script.click();
    assert.deepEqual(await page.evaluate(() => window.opened), [['http://www.example.org/x', '_blank']]);
    assert.notEqual(await page.title(), 'owned');
  });
});

describe('text', () => {
  const cases = [
    {
      name: 'red bold sans serif on white',
      attributes: { fontType: 1, fontSize: '12.00', fontColor: RED, bold: 'True', italic: 'False', underline: 'False', fillBackground: 'True', backgroundColor: WHITE },
      style: { color: 'rgb(255, 0, 0)', fontWeight: '700', fontStyle: 'normal', textDecorationLine: 'none', backgroundColor: 'rgb(255, 255, 255)' },
      family: /sans-serif/,
    },
    {
      name: 'blue italic underlined serif, no fill',
      attributes: { fontType: 0, fontSize: '9.00', fontColor: '-16776961', bold: 'False', italic: 'True', underline: 'True', fillBackground: 'False', backgroundColor: WHITE },
      style: { color: 'rgb(0, 0, 255)', fontWeight: '400', fontStyle: 'italic', textDecorationLine: 'underline', backgroundColor: 'rgba(0, 0, 0, 0)' },
      family: /^serif/,
    },
  ];
  for (const { name, attributes, style, family } of cases) {
    it(`shows the font colour and style: ${name}`, async () => {
      const text = { type: 1, left: 0.1, top: 0.1, width: 0.8, height: 0.3, text: 'MMMM MMMM', attributes };
      const { page } = await session.open({ pages: withObjects(1, [text]) }, { 'image1.png': solidPng(240, 320, [200, 200, 200]) });
      await waitForPages(page, '0');
      const computed = await page.$eval('.obj-text', (e) => {
        const s = getComputedStyle(e);
        return { color: s.color, fontWeight: s.fontWeight, fontStyle: s.fontStyle, textDecorationLine: s.textDecorationLine, backgroundColor: s.backgroundColor, fontFamily: s.fontFamily, fontSize: s.fontSize };
      });
      for (const [k, v] of Object.entries(style)) assert.equal(computed[k], v, k);
      assert.match(computed.fontFamily, family);
      // Points at 96 dpi in pixels of the 240-pixel-wide picture, scaled to the page on screen.
      const p = await rectOf(page, '.page.shown');
      const expectedSize = ((Number(attributes.fontSize) * 4) / 3) * (p.width / 240);
      assert.ok(Math.abs(Number.parseFloat(computed.fontSize) - expectedSize) < 0.5, `font size ${computed.fontSize}, ${expectedSize}`);
      // The letters are on screen in their colour.
      const box = await rectOf(page, '.obj-text');
      const shot = await screenshot(page, { x: box.x, y: box.y, width: box.width, height: box.height });
      const wanted = style.color.match(/\d+/g).map(Number);
      let hits = 0;
      for (let y = 0; y < shot.height; y += 2) for (let x = 0; x < shot.width; x += 2) if (near(shot.at(x, y), wanted, 40)) hits += 1;
      assert.ok(hits > 20, `pixels of the text colour: ${hits}`);
    });
  }
});

describe('PDF pages', () => {
  it('renders the PDF page the page names, and its links work', async () => {
    const pdf = solidPdf(300, 400, [
      [0, 0, 1],
      [1, 0, 0],
    ]);
    const pages = [
      { source: 'pdffile1.pdf', isPdf: true, pdfIndex: 1, objects: [{ type: 0, left: 0.8, top: 0.4, width: 0.2, height: 0.2, text: '1', attributes: { linkType: 0 } }] },
      { source: 'pdffile1.pdf', isPdf: true, pdfIndex: 0, objects: [] },
    ];
    const { page, errors } = await session.open({ pages }, { 'pdffile1.pdf': pdf });
    await waitForPages(page, '0');
    const centre = await page.$eval('.page.shown canvas.picture', (canvas) => {
      const data = canvas.getContext('2d').getImageData(canvas.width / 2, canvas.height / 2, 1, 1).data;
      return { pixel: [data[0], data[1], data[2]], width: canvas.width };
    });
    assert.ok(centre.width > 100, 'canvas drawn at screen size');
    assert.ok(near(centre.pixel, [255, 0, 0]), `second PDF page is red, got ${centre.pixel}`);
    const shown = await rectOf(page, '.page.shown');
    assert.ok(Math.abs(shown.width / shown.height - 0.75) < 0.01, 'page box has the PDF page shape');
    assert.ok(near(await colourAt(page, shown.x + 30, shown.y + 30), [255, 0, 0]), 'on screen');
    const link = await rectOf(page, '.obj');
    await page.mouse.click(link.x + link.width / 2, link.y + link.height / 2);
    await waitForPages(page, '1');
    const next = await rectOf(page, '.page.shown');
    assert.ok(near(await colourAt(page, next.x + 30, next.y + 30), [0, 0, 255]), 'first PDF page is blue');
    assert.deepEqual(errors, []);
  });

  it('draws a PDF page again, sharper, when zoomed in', async () => {
    const pdf = solidPdf(300, 400, [[0, 0, 1]]);
    const { page } = await session.open({ pages: [{ source: 'pdffile1.pdf', isPdf: true, pdfIndex: 0, objects: [] }] }, { 'pdffile1.pdf': pdf });
    await waitForPages(page, '0');
    const before = await page.$eval('.page.shown canvas.picture', (c) => c.width);
    await page.mouse.click(200, 300);
    await page.mouse.click(200, 300);
    await page.waitForFunction((w) => document.querySelector('.page.shown canvas.picture').width > w * 2, before);
    const after = await page.$eval('.page.shown canvas.picture', (c) => c.width);
    assert.ok(after >= before * 2.4, `canvas ${before} -> ${after} pixels wide`);
  });
});

describe('media', () => {
  it('plays page audio on its page only, and an audio object on a tap without turning', async () => {
    const pages = picturePages(3);
    pages[1].audio = 'audio2.wav';
    pages[2].objects = [{ type: 3, left: 0.8, top: 0.4, width: 0.15, height: 0.1, text: 'embedded_audio3_1.wav', attributes: { resourceType: 0 } }];
    const { page, errors } = await session.open({ pages }, { 'audio2.wav': toneWav(5), 'embedded_audio3_1.wav': toneWav(5) });
    await waitForPages(page, '0');
    const pageAudio = () => page.evaluate(() => {
      const audio = window.quirell.pageAudio.audio;
      // Where the address leads: the reader writes it relative to its own folder.
      return { src: audio.getAttribute('src') ? new URL(audio.src).pathname : '', paused: audio.paused };
    });
    assert.equal((await pageAudio()).src, '');
    await page.keyboard.press('ArrowRight');
    await waitForPages(page, '1');
    await page.waitForFunction(() => window.quirell.pageAudio.audio.currentTime > 0);
    assert.deepEqual(await pageAudio(), { src: '/assets/audio2.wav', paused: false });
    await page.keyboard.press('ArrowRight');
    await waitForPages(page, '2');
    assert.equal((await pageAudio()).paused, true, 'page audio stops when its page is left');
    const button = await rectOf(page, '.obj-audio');
    await page.mouse.click(button.x + button.width / 2, button.y + button.height / 2);
    await page.waitForSelector('.obj-audio.playing');
    assert.equal(await page.evaluate(() => document.body.dataset.pages), '2', 'the tap did not turn the page');
    await page.mouse.click(button.x + button.width / 2, button.y + button.height / 2);
    await page.waitForSelector('.obj-audio:not(.playing)');
    assert.deepEqual(errors, []);
  });

  it('puts a video player in place of the preview on a tap, and the preview back when it fails', async () => {
    const video = { type: 4, left: 0.1, top: 0.1, width: 0.8, height: 0.4, text: 'embedded_video1_1.mp4', attributes: { resourceType: 0, previewImage: 'embedded_preview1_1.png' } };
    const { page } = await session.open({ pages: withObjects(2, [video]) }, { 'embedded_preview1_1.png': solidPng(16, 9, [0, 128, 0]) });
    await waitForPages(page, '0');
    // The video's answer is held back until the player has been looked at, then refused.
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    await page.route('**/embedded_video1_1.mp4', async (route) => {
      await held;
      await route.fulfill({ status: 404, body: '' });
    });
    const box = await rectOf(page, '.obj-video');
    assert.ok(near(await colourAt(page, box.x + 5, box.y + 5), [0, 128, 0]), 'preview shown');
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForSelector('.obj-video video');
    assert.equal(await page.$eval('.obj-video video', (v) => new URL(v.src).pathname), '/assets/embedded_video1_1.mp4');
    assert.equal(await page.$eval('.video-poster', (e) => e.hidden), true);
    release();
    await page.waitForSelector('.obj-video video', { state: 'detached' });
    assert.equal(await page.$eval('.video-poster', (e) => e.hidden), false);
    assert.equal(await page.textContent('#toast'), 'Error');
    assert.equal(await page.evaluate(() => document.body.dataset.pages), '0');
  });
});
