// Around the page: the reading bar, thumbnails, search, contents, bookmarks, the author, blog
// and contact screens, the back key's order and the keyboard.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { solidPng } from './support/fixtures.mjs';
import { assertShows, picturePages, startSession, waitForPages } from './support/reader.mjs';

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

// A tap in the middle of the page shows the reading bar.
async function showBar(page) {
  await page.mouse.click(200, 300);
  await page.waitForSelector('#reading-bar:not([hidden])');
}

async function openPanel(page, action) {
  await showBar(page);
  await page.click(`#reading-bar [data-action="${action}"]`);
  await page.waitForSelector(`.layer-${action}`);
}

describe('reading bar', () => {
  const cases = [
    { name: 'portrait', viewport: { width: 400, height: 600 }, direction: 0, turns: 1, pages: '1', label: '2 / 4' },
    { name: 'a spread', viewport: { width: 900, height: 400 }, direction: 0, turns: 1, pages: '1,2', label: '2-3 / 4' },
    { name: 'a spread right to left', viewport: { width: 900, height: 400 }, direction: 1, turns: 1, pages: '1,2', label: '2-3 / 4' },
    { name: 'the last page alone', viewport: { width: 900, height: 400 }, direction: 0, turns: 2, pages: '3', label: '4 / 4' },
  ];
  for (const { name, viewport, direction, turns, pages, label } of cases) {
    it(`shows the page number of ${name}`, async () => {
      const { page, errors } = await session.open({ pages: picturePages(4), textDirection: direction }, {}, viewport);
      await waitForPages(page, '0');
      for (let i = 0; i < turns; i += 1) await page.keyboard.press('PageDown');
      await waitForPages(page, pages);
      await page.mouse.click(viewport.width / 2, viewport.height / 2);
      await page.waitForSelector('#reading-bar:not([hidden])');
      assert.equal(await page.textContent('#page-number'), label);
      assert.equal(await page.$eval('#reading-bar', (e) => e.dir), direction ? 'rtl' : '');
      assert.deepEqual(errors, []);
    });
  }

  it('hides again on a second tap in the middle', async () => {
    const { page } = await session.open({ pages: picturePages(3) });
    await waitForPages(page, '0');
    await showBar(page);
    await page.mouse.click(200, 200);
    await page.waitForSelector('#reading-bar', { state: 'hidden' });
  });

  it('scrubs with the slider, showing the thumbnail of the page under it, and goes there', async () => {
    const pages = picturePages(6);
    pages[4].thumbnail = 'thumbnail5.png';
    const { page } = await session.open({ pages }, { 'thumbnail5.png': solidPng(12, 16, [0, 0, 0]) });
    await waitForPages(page, '0');
    await showBar(page);
    await page.$eval('#page-slider', (slider) => {
      slider.value = '5';
      slider.dispatchEvent(new Event('input', { bubbles: true }));
    });
    assert.equal(await page.$eval('.scrub-preview', (e) => e.hidden), false);
    assert.equal(await page.textContent('.scrub-preview span'), '5 / 6');
    assert.equal(await page.$eval('.scrub-preview img', (img) => new URL(img.src).pathname), '/assets/thumbnail5.png');
    await page.$eval('#page-slider', (slider) => slider.dispatchEvent(new Event('change', { bubbles: true })));
    await assertShows(page, 4);
    assert.equal(await page.textContent('#page-number'), '5 / 6');
  });

  it('goes to a typed page number, and says so when there is no such page', async () => {
    const { page } = await session.open({ pages: picturePages(5), cover: { texts: { nonumber: 'Keine Seite' } } });
    await waitForPages(page, '0');
    await showBar(page);
    await page.click('#page-number');
    await page.fill('.layer-dialog input', '4');
    await page.keyboard.press('Enter');
    await assertShows(page, 3);
    await page.click('#page-number');
    await page.fill('.layer-dialog input', '9');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('toast')?.textContent === 'Keine Seite');
    assert.equal(await page.evaluate(() => document.body.dataset.pages), '3');
  });
});

describe('thumbnails', () => {
  it('shows every page, marks the current one, and a tap goes there', async () => {
    const { page, errors } = await session.open({ pages: picturePages(12) });
    await waitForPages(page, '0');
    await page.keyboard.press('ArrowRight');
    await waitForPages(page, '1');
    await openPanel(page, 'thumbnails');
    assert.equal(await page.$$eval('.thumb', (cells) => cells.length), 12);
    assert.deepEqual(await page.$$eval('.thumb[aria-current="page"]', (cells) => cells.map((c) => c.dataset.page)), ['1']);
    await page.waitForSelector('.thumb[data-page="0"] img');
    await page.click('.thumb[data-page="9"]');
    await assertShows(page, 9);
    assert.equal(await page.$('.layer'), null, 'the grid closed');
    assert.deepEqual(errors, []);
  });

  it('loads pictures only near the visible part of the grid', async () => {
    const { page } = await session.open({ pages: picturePages(300) });
    await waitForPages(page, '0');
    await openPanel(page, 'thumbnails');
    await page.waitForSelector('.thumb[data-page="0"] img');
    const held = await page.$$eval('.thumb-picture img', (images) => images.length);
    assert.ok(held > 0 && held < 100, `${held} pictures held`);
    await page.$eval('.layer-thumbnails .layer-body', (body) => {
      body.scrollTop = body.scrollHeight;
    });
    await page.waitForSelector('.thumb[data-page="299"] img');
    assert.equal(await page.$('.thumb[data-page="0"] img'), null, 'the first pictures were let go');
  });
});

describe('search', () => {
  const texts = ['Kaffee und Kuchen', 'Le café du coin est ouvert tous les jours.', 'Nothing to see', 'Tea time only here', 'Ärger über Öl, naïve Leute: ein Résumé zum Schluss'];
  const cases = [
    { query: 'cafe', page: 1, match: 'café' },
    { query: 'CAFÉ', page: 1, match: 'café' },
    { query: 'Tea time', page: 3, match: 'Tea time' },
    { query: 'resume', page: 4, match: 'Résumé' },
  ];
  for (const { query, page: target, match } of cases) {
    it(`finds "${query}" on its page only, with the words around it`, async () => {
      const { page, errors } = await session.open({ pages: picturePages(texts.length), search: texts });
      await waitForPages(page, '0');
      await openPanel(page, 'search');
      assert.equal(await page.$eval('#search-field', (f) => f.type), 'search');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'search-field');
      await page.keyboard.type(query);
      await page.waitForSelector('.result');
      assert.deepEqual(await page.$$eval('.result', (r) => r.map((e) => e.dataset.page)), [String(target)]);
      assert.equal(await page.textContent('.result mark'), match);
      assert.equal(await page.textContent('.result-page'), `Page ${target + 1}`);
      assert.ok((await page.textContent('.result-text')).includes(texts[target].split(' ').at(-1)), 'words after the match');
      await page.click('.result');
      await assertShows(page, target);
      assert.deepEqual(errors, []);
    });
  }

  it('says when nothing is found', async () => {
    const { page } = await session.open({ pages: picturePages(2), search: ['one', 'two'] });
    await waitForPages(page, '0');
    await openPanel(page, 'search');
    await page.keyboard.type('three');
    await page.waitForFunction(() => document.querySelector('.search-status').textContent === 'Nothing found');
    assert.equal(await page.$('.result'), null);
  });
});

describe('contents', () => {
  it('shows a two-level outline as a nested list, and an entry goes to its page', async () => {
    const toc = [
      { title: 'News', page: 1, children: [{ title: 'Local', page: 2 }, { title: 'World', page: 3 }] },
      { title: 'Sport', page: 4 },
    ];
    const { page } = await session.open({ pages: picturePages(6), toc });
    await waitForPages(page, '0');
    await openPanel(page, 'contents');
    await page.waitForSelector('.contents-entry');
    const tree = await page.$eval('.contents', (list) => {
      const read = (ul) => [...ul.children].map((li) => ({
        title: li.querySelector(':scope > button .contents-entry-title').textContent,
        children: li.querySelector(':scope > ul') ? read(li.querySelector(':scope > ul')) : [],
      }));
      return read(list);
    });
    assert.deepEqual(tree, [
      { title: 'News', children: [{ title: 'Local', children: [] }, { title: 'World', children: [] }] },
      { title: 'Sport', children: [] },
    ]);
    await page.click('.contents-entry[data-page="3"]');
    await assertShows(page, 3);
  });

  it('has no button without an outline', async () => {
    const { page } = await session.open({ pages: picturePages(2) });
    await waitForPages(page, '0');
    await showBar(page);
    await page.waitForTimeout(300);
    assert.equal(await page.$eval('[data-action="contents"]', (b) => b.hidden), true);
  });
});

describe('bookmarks and the last page read', () => {
  it('keep a bookmark and the page across a reload, and delete it', async () => {
    const texts = { bookmarks: 'Lesezeichen', addbookmark: 'Lesezeichen setzen', needtitle: 'Titel', delbookmark: 'Löschen?' };
    const { page } = await session.open({ pages: picturePages(5), cover: { texts } });
    await waitForPages(page, '0');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await waitForPages(page, '2');
    await openPanel(page, 'bookmarks');
    assert.equal(await page.$eval('.layer-bookmarks', (e) => e.getAttribute('aria-label')), 'Lesezeichen');
    await page.click('#add-bookmark');
    assert.equal(await page.textContent('.dialog-message'), 'Titel');
    await page.fill('.layer-dialog input', 'Mine');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.bookmark');
    await page.click('.layer-close');
    await page.keyboard.press('ArrowRight');
    await waitForPages(page, '3');

    await page.reload();
    await assertShows(page, 3);
    await openPanel(page, 'bookmarks');
    assert.deepEqual(await page.$$eval('.bookmark', (b) => b.map((e) => [e.querySelector('.bookmark-title').textContent, e.dataset.page])), [['Mine', '2']]);
    await page.click('.bookmark');
    await assertShows(page, 2);

    await openPanel(page, 'bookmarks');
    await page.click('.bookmark-delete');
    assert.equal(await page.textContent('.dialog-message'), 'Löschen?');
    await page.click('.dialog-ok');
    await page.waitForSelector('.bookmark', { state: 'detached' });
    await page.reload();
    await waitForPages(page, '2');
    await openPanel(page, 'bookmarks');
    assert.equal(await page.$('.bookmark'), null);
  });
});

describe('cover screens', () => {
  const cases = [
    { showAuthor: true, showBlog: false, showContact: false },
    { showAuthor: false, showBlog: true, showContact: false },
    { showAuthor: false, showBlog: false, showContact: true },
    { showAuthor: true, showBlog: true, showContact: true },
    { showAuthor: false, showBlog: false, showContact: false },
  ];
  for (const flags of cases) {
    it(`offers only the screens switched on: ${JSON.stringify(flags)}`, async () => {
      const cover = { addCover: true, ...flags, texts: { author: 'Autor' } };
      const { page } = await session.open({ pages: picturePages(2), cover }, { 'cover.png': solidPng(60, 90, [250, 0, 250]) });
      await page.waitForSelector('#start');
      const expected = ['author', 'blog', 'contact'].filter((n) => flags[`show${n[0].toUpperCase()}${n.slice(1)}`]);
      assert.deepEqual(await page.$$eval('.cover-menu button', (b) => b.map((e) => e.className.replace('cover-', ''))), expected);
      await page.click('#start');
      await waitForPages(page, '0');
      await showBar(page);
      const barScreens = await page.$$eval('#reading-bar [data-action]', (b) => b.map((e) => e.dataset.action).filter((a) => ['author', 'blog', 'contact'].includes(a)));
      assert.deepEqual(barScreens, expected);
    });
  }

  it('shows the author, website, description and custom properties', async () => {
    const cover = {
      addCover: true,
      showAuthor: true,
      author: 'Ada Example',
      website: 'www.example.org',
      description: 'A magazine\nabout things',
      custom: [{ key: 'Issue', value: '12' }, { key: 'Editor', value: 'B. Example' }],
      texts: { author: 'Autor' },
    };
    const { page } = await session.open({ pages: picturePages(2), cover }, { 'cover.png': solidPng(60, 90, [250, 0, 250]) });
    await page.click('.cover-author');
    await page.waitForSelector('.layer-author');
    assert.equal(await page.textContent('.layer-author h2'), 'Autor');
    assert.deepEqual(await page.$$eval('.author-details dd', (d) => d.map((e) => e.textContent)), ['Ada Example', 'www.example.org', 'A magazine\nabout things']);
    assert.deepEqual(await page.$$eval('.author-custom dt, .author-custom dd', (d) => d.map((e) => e.textContent)), ['Issue', '12', 'Editor', 'B. Example']);
    assert.equal(await page.evaluate(() => window.quirell.back()), true);
    assert.equal(await page.$('.layer-author'), null);
    assert.equal(await page.evaluate(() => window.quirell.back()), false, 'on the cover, back leaves');
  });

  const openers = [
    { name: 'blog', cover: { showBlog: true, blogUrl: 'blog.example.org/news' }, opened: 'http://blog.example.org/news' },
    { name: 'contact', cover: { showContact: true, contactEmail: 'editor@example.org' }, opened: 'mailto:editor@example.org' },
  ];
  for (const { name, cover, opened } of openers) {
    it(`hands the ${name} address to the phone`, async () => {
      const { page } = await session.open({ pages: picturePages(2), cover: { addCover: true, ...cover } }, { 'cover.png': solidPng(60, 90, [250, 0, 250]) });
      await page.evaluate(() => {
        window.opened = [];
        window.open = (url) => window.opened.push(url);
      });
      await page.click(`.cover-${name}`);
      assert.deepEqual(await page.evaluate(() => window.opened), [opened]);
    });
  }
});

describe('back', () => {
  it('closes a panel, then the bar, then zooms out, then returns to the cover, then leaves', async () => {
    const { page } = await session.open({ pages: picturePages(3), cover: { addCover: true } }, { 'cover.png': solidPng(60, 90, [250, 0, 250]) });
    await page.click('#start');
    await waitForPages(page, '0');
    await page.keyboard.press('ArrowRight');
    await waitForPages(page, '1');
    await openPanel(page, 'search');
    await page.evaluate(() => window.quirell.readingBar().then((bar) => bar.show()));
    await page.evaluate(() => window.quirell.zoom.zoomAt(2, 100, 100));
    const back = () => page.evaluate(() => window.quirell.back());
    assert.equal(await back(), true);
    assert.equal(await page.$('.layer'), null, 'first the panel');
    assert.equal(await page.$eval('#reading-bar', (e) => e.hidden), false);
    assert.equal(await back(), true);
    assert.equal(await page.$eval('#reading-bar', (e) => e.hidden), true, 'then the bar');
    assert.equal(await page.evaluate(() => window.quirell.zoom.zoomed), true);
    assert.equal(await back(), true);
    assert.equal(await page.evaluate(() => window.quirell.zoom.zoomed), false, 'then the zoom');
    assert.equal(await back(), true);
    await page.waitForSelector('#cover');
    assert.equal(await back(), false, 'then the app may go');
    await page.click('#start');
    await assertShows(page, 1);
  });

  it('leaves at once without a cover', async () => {
    const { page } = await session.open({ pages: picturePages(2) });
    await waitForPages(page, '0');
    assert.equal(await page.evaluate(() => window.quirell.back()), false);
  });
});

describe('accessibility', () => {
  it('describes page pictures with their search text and names every control in the interface language', async () => {
    const texts = { bookmarks: 'Lesezeichen', cover: 'Titelseite', author: 'Autor', flipSound: 'Blättern' };
    const { page } = await session.open(
      { pages: picturePages(2), search: ['Erste Seite', ''], cover: { addCover: true, showAuthor: true, needAudio: true, texts } },
      { 'cover.png': solidPng(60, 90, [250, 0, 250]) },
    );
    await page.click('#start');
    await waitForPages(page, '0');
    await page.waitForFunction(() => document.querySelector('.page.shown img.picture').alt === 'Erste Seite');
    await showBar(page);
    const names = await page.$$eval('#reading-bar button, #reading-bar input', (controls) =>
      controls.filter((c) => !c.hidden).map((c) => c.getAttribute('aria-label') ?? ''),
    );
    assert.ok(names.every((n) => n.trim() !== ''), JSON.stringify(names));
    for (const text of Object.values(texts)) assert.ok(names.includes(text), `${text} in ${JSON.stringify(names)}`);
  });

  it('can be driven by the keyboard alone', async () => {
    const { page } = await session.open({ pages: picturePages(8) });
    await waitForPages(page, '0');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#reading-bar:not([hidden])');
    for (let i = 0; i < 5 && (await page.evaluate(() => document.activeElement.dataset.action)) !== 'thumbnails'; i += 1) {
      await page.keyboard.press('Tab');
    }
    await page.keyboard.press('Enter');
    await page.waitForSelector('.layer-thumbnails');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.page), '0', 'focus on the current page');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await assertShows(page, 2);
    await page.keyboard.press('Enter');
    await page.waitForSelector('#reading-bar:not([hidden])');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#reading-bar', { state: 'hidden' });
    await page.keyboard.press('ArrowRight');
    await assertShows(page, 3);
  });
});
