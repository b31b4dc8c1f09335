// Reads the magazine's description files from the assets folder.

import { assetUrl } from './urls.js';

export class AssetError extends Error {}

async function fetchDocument(name) {
  const response = await fetch(assetUrl(name));
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  return new DOMParser().parseFromString(await response.text(), 'application/xml');
}

// index.html may have fetched and parsed images.xml already.
function takeEarlyDocument(name) {
  const early = window.quirellEarly;
  if (name !== 'images.xml' || !early?.imagesXml) return null;
  const doc = early.imagesXml;
  early.imagesXml = null;
  return doc;
}

async function fetchXml(name, { optional = false } = {}) {
  let doc;
  try {
    doc = await (takeEarlyDocument(name) ?? fetchDocument(name));
  } catch (error) {
    if (optional) return null;
    throw new AssetError(`${name}: ${error.message}`);
  }
  if (doc.querySelector('parsererror')) {
    if (optional) return null;
    throw new AssetError(`${name}: not well-formed XML`);
  }
  return doc;
}

function int(value, fallback = 0) {
  const n = Number.parseInt(value ?? '', 10);
  return Number.isFinite(n) ? n : fallback;
}

function fraction(value) {
  const n = Number.parseFloat(value ?? '');
  return Number.isFinite(n) ? n : 0;
}

function flag(value) {
  return String(value ?? '').trim().toLowerCase() === 'true';
}

// Walked by sibling links: a thousand pages make Array.from(children) a noticeable cost at start.
function childElements(parent, name) {
  const found = [];
  for (let e = parent?.firstElementChild; e; e = e.nextElementSibling) if (e.tagName === name) found.push(e);
  return found;
}

function readObject(element) {
  const a = (name) => element.getAttribute(name) ?? '';
  const object = {
    type: int(a('embeddedType'), -1),
    left: fraction(a('left')),
    top: fraction(a('top')),
    width: fraction(a('width')),
    height: fraction(a('height')),
    opacity: Math.min(100, Math.max(0, int(a('transparency'), 100))) / 100,
    text: element.textContent ?? '',
  };
  switch (object.type) {
    case 0:
      object.linkType = int(a('linkType'), 1);
      break;
    case 1:
      Object.assign(object, {
        fontType: int(a('fontType')),
        fontSize: fraction(a('fontSize')) || 12,
        fontColor: a('fontColor'),
        bold: flag(a('bold')),
        italic: flag(a('italic')),
        underline: flag(a('underline')),
        fillBackground: flag(a('fillBackground')),
        backgroundColor: a('backgroundColor'),
      });
      break;
    case 2:
      object.source = a('imageSource');
      object.clickType = int(a('clickType'), 255);
      break;
    case 3:
      object.fromWeb = int(a('resourceType')) === 1;
      break;
    case 4:
      object.fromWeb = int(a('resourceType')) === 1;
      object.preview = a('previewImage');
      break;
    default:
      break;
  }
  return object;
}

export function parseImages(doc) {
  const root = doc.documentElement;
  const pages = childElements(root, 'image').map((image, index) => ({
    index,
    isPdf: int(image.getAttribute('imageType')) === 1,
    pdfIndex: int(image.getAttribute('imageIndex')),
    source: image.getAttribute('imageSource') ?? '',
    thumbnail: image.getAttribute('thumbnailSource') ?? '',
    audio: image.getAttribute('imageAudio') ?? '',
    objects: childElements(childElements(image, 'embeddeds')[0], 'embedded').map(readObject),
  }));
  return {
    publishId: root.getAttribute('publishId') ?? '',
    applicationName: root.getAttribute('ApplicationName') ?? '',
    adPosition: int(root.getAttribute('adPosition')) === 1 ? 'bottom' : 'top',
    showThumbnail: flag(root.getAttribute('showThumbnail') ?? 'true'),
    rightToLeft: int(root.getAttribute('textDirection')) === 1,
    pages,
  };
}

export function parseCover(doc) {
  const root = doc?.documentElement;
  const text = (name) => childElements(root, name)[0]?.textContent ?? '';
  const translations = {};
  for (const element of Array.from(childElements(root, 'international')[0]?.children ?? [])) {
    translations[element.tagName] = element.textContent ?? '';
  }
  return {
    addCover: flag(text('addCover')),
    showAuthor: flag(text('showAuthor')),
    showBlog: flag(text('showBlog')),
    showContact: flag(text('showContact')),
    coverImage: text('coverImage') || 'cover.png',
    lockOrientation: flag(text('lockOrientation')),
    orientationType: int(text('orientationType')),
    needAudio: flag(text('needAudio')),
    translations,
    author: text('author'),
    website: text('website'),
    description: text('description'),
    custom: childElements(childElements(root, 'custom')[0], 'property').map((p) => ({
      key: p.getAttribute('key') ?? '',
      value: p.getAttribute('value') ?? '',
    })),
    blogUrl: text('blogurl'),
    contactEmail: text('contactemail'),
  };
}

// search.xml: one <page index="n"> per magazine page, its text in CDATA.
export function parseSearch(doc) {
  const texts = new Map();
  for (const page of childElements(doc?.documentElement, 'page')) {
    texts.set(int(page.getAttribute('index'), -1), page.textContent ?? '');
  }
  return texts;
}

// toc.xml: nested <entry page="n" title="..."> elements, page counted from 0. Gives
// [{ title, page, children }]; entries naming no page of the magazine are left out with their
// children lifted in their place.
export function parseContents(doc, pageCount) {
  const read = (parent) =>
    childElements(parent, 'entry').flatMap((element) => {
      const page = int(element.getAttribute('page'), -1);
      const children = read(element);
      if (page < 0 || page >= pageCount) return children;
      return [{ title: element.getAttribute('title') ?? '', page, children }];
    });
  return read(doc?.documentElement);
}

export async function loadMagazine() {
  const [images, cover] = await Promise.all([
    fetchXml('images.xml'),
    fetchXml('cover.xml', { optional: true }),
  ]);
  return { ...parseImages(images), cover: parseCover(cover) };
}

// Both files are fetched once, when first wanted.
let searchTexts = null;
export function loadSearchTexts() {
  searchTexts ??= fetchXml('search.xml', { optional: true }).then(parseSearch);
  return searchTexts;
}

let contents = null;
export function loadContents(pageCount) {
  contents ??= fetchXml('toc.xml', { optional: true }).then((doc) => parseContents(doc, pageCount));
  return contents;
}
