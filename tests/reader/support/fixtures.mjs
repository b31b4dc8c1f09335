// Small generated magazines: solid-colour page pictures, a hand-written PDF, images.xml and
// cover.xml in the formats the build writes.

import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { crc32, deflateSync } from 'node:zlib';

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// A PNG of width x height filled with [r, g, b].
export function solidPng(width, height, [r, g, b]) {
  const row = Buffer.alloc(1 + width * 3);
  for (let x = 0; x < width; x += 1) row.set([r, g, b], 1 + x * 3);
  const raw = Buffer.concat(Array.from({ length: height }, () => row));
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// A PDF whose pages are width x height points, each filled with its colour (r, g, b in 0..1).
export function solidPdf(width, height, colours) {
  const objects = [];
  const add = (body) => objects.push(body) && objects.length;
  const catalog = add(null);
  const pages = add(null);
  const kids = colours.map(([r, g, b]) => {
    const content = `${r} ${g} ${b} rg 0 0 ${width} ${height} re f\n`;
    const stream = add(`<< /Length ${content.length} >>\nstream\n${content}endstream`);
    return add(`<< /Type /Page /Parent ${pages} 0 R /MediaBox [0 0 ${width} ${height}] /Contents ${stream} 0 R /Resources << >> >>`);
  });
  objects[catalog - 1] = `<< /Type /Catalog /Pages ${pages} 0 R >>`;
  objects[pages - 1] = `<< /Type /Pages /Kids [${kids.map((k) => `${k} 0 R`).join(' ')}] /Count ${kids.length} >>`;
  let text = '%PDF-1.4\n';
  const offsets = objects.map((body, i) => {
    const offset = text.length;
    text += `${i + 1} 0 obj\n${body}\nendobj\n`;
    return offset;
  });
  const xref = text.length;
  text += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const offset of offsets) text += `${String(offset).padStart(10, '0')} 00000 n \n`;
  text += `trailer\n<< /Size ${objects.length + 1} /Root ${catalog} 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(text, 'latin1');
}

const esc = (value) => String(value).replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
const cdata = (value) => `<![CDATA[${String(value).replace(/]]>/g, ']]]]><![CDATA[>')}]]>`;
const fraction = (value) => value.toFixed(6);

function embeddedXml(o) {
  const common = `embeddedType="${o.type}" left="${fraction(o.left)}" top="${fraction(o.top)}" width="${fraction(o.width)}" height="${fraction(o.height)}" transparency="${o.transparency ?? 100}"`;
  const extra = Object.entries(o.attributes ?? {})
    .map(([k, v]) => ` ${k}="${esc(v)}"`)
    .join('');
  return `<embedded ${common}${extra}>${cdata(o.text ?? '')}</embedded>`;
}

// magazine: { pages: [{ source, isPdf, pdfIndex, thumbnail, audio, objects }], textDirection,
// publishId, adPosition, cover (see coverXml), search: [text], toc: [entry] }.
export function imagesXml(magazine) {
  const pages = magazine.pages
    .map(
      (p) =>
        `<image imageType="${p.isPdf ? 1 : 0}" imageIndex="${p.pdfIndex ?? 0}" imageSource="${esc(p.source)}" thumbnailSource="${esc(p.thumbnail ?? '')}" imageAudio="${esc(p.audio ?? '')}"><embeddeds>${(p.objects ?? []).map(embeddedXml).join('')}</embeddeds></image>`,
    )
    .join('\n');
  return `<?xml version="1.0" encoding="utf-8"?>\n<images publishId="${esc(magazine.publishId ?? '')}" ApplicationName="Test magazine" adPosition="${magazine.adPosition ?? 0}" showThumbnail="false" textDirection="${magazine.textDirection ?? 0}">\n${pages}\n</images>\n`;
}

// cover: { addCover, needAudio, showAuthor, showBlog, showContact, texts: {key: text}, author,
// website, description, custom: [{ key, value }], blogUrl, contactEmail }.
export function coverXml(cover = {}) {
  const flag = (v) => (v ? 'true' : 'false');
  const texts = Object.entries(cover.texts ?? {})
    .map(([k, v]) => `<${k}>${cdata(v)}</${k}>`)
    .join('');
  const custom = (cover.custom ?? []).map(({ key, value }) => `<property key="${esc(key)}" value="${esc(value)}"/>`).join('');
  return `<?xml version="1.0" encoding="utf-8"?>\n<configs><addCover>${cdata(flag(cover.addCover))}</addCover><showAuthor>${cdata(flag(cover.showAuthor))}</showAuthor><showBlog>${cdata(flag(cover.showBlog))}</showBlog><showContact>${cdata(flag(cover.showContact))}</showContact><coverImage>${cdata('cover.png')}</coverImage><lockOrientation>${cdata('false')}</lockOrientation><orientationType>${cdata('0')}</orientationType><needAudio>${cdata(flag(cover.needAudio))}</needAudio><international>${texts}</international><author>${cdata(cover.author ?? '')}</author><website>${cdata(cover.website ?? '')}</website><description>${cdata(cover.description ?? '')}</description><custom>${custom}</custom><blogurl>${cdata(cover.blogUrl ?? '')}</blogurl><contactemail>${cdata(cover.contactEmail ?? '')}</contactemail></configs>\n`;
}

// search.xml as the PDF module writes it: texts[i] is page i's text.
export function searchXml(texts) {
  const pages = texts.map((text, index) => `<page index="${index}">${cdata(text)}</page>`).join('\n');
  return `<?xml version="1.0" encoding="utf-8"?>\n<search>\n${pages}\n</search>\n`;
}

// toc.xml: entries [{ title, page, children }].
export function tocXml(entries) {
  const write = (list) =>
    list.map((e) => `<entry page="${e.page}" title="${esc(e.title)}">${write(e.children ?? [])}</entry>`).join('');
  return `<?xml version="1.0" encoding="utf-8"?>\n<contents>${write(entries)}</contents>\n`;
}

// Writes the magazine's assets folder; files: { name: Buffer } written beside the XML files.
export function writeAssets(folder, magazine, files = {}) {
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'images.xml'), imagesXml(magazine));
  writeFileSync(join(folder, 'cover.xml'), coverXml(magazine.cover));
  if (magazine.search) writeFileSync(join(folder, 'search.xml'), searchXml(magazine.search));
  if (magazine.toc) writeFileSync(join(folder, 'toc.xml'), tocXml(magazine.toc));
  for (const [name, data] of Object.entries(files)) writeFileSync(join(folder, name), data);
}

// Distinct page colours, easy to tell apart on a screenshot.
export function pageColour(index) {
  const palette = [
    [220, 40, 40],
    [40, 160, 40],
    [40, 70, 220],
    [230, 200, 30],
    [160, 40, 200],
    [30, 200, 200],
    [240, 130, 20],
    [120, 120, 120],
  ];
  return palette[index % palette.length];
}

// A mono 16-bit WAV of a quiet tone, `seconds` long.
export function toneWav(seconds = 2, rate = 8000) {
  const samples = Math.round(seconds * rate);
  const data = Buffer.alloc(samples * 2);
  for (let i = 0; i < samples; i += 1) data.writeInt16LE(Math.round(3000 * Math.sin((2 * Math.PI * 440 * i) / rate)), i * 2);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0, 'latin1');
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVEfmt ', 8, 'latin1');
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36, 'latin1');
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}
