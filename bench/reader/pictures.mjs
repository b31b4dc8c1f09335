// Page pictures for the benchmark and their thumbnails: JPEGs drawn by chromium's canvas, each page different
// (its number, shifted shapes) so that no two files decode to the same picture.

import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch } from '../../tests/reader/support/browser.mjs';

export async function makePictures(folder, count, width, height) {
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    await page.setContent('<canvas></canvas>');
    const names = [];
    for (let i = 0; i < count; i += 1) {
      const base64 = await page.evaluate(
        ({ i, width, height }) => {
          const canvas = document.querySelector('canvas');
          canvas.width = width;
          canvas.height = height;
          const g = canvas.getContext('2d');
          const hue = (i * 37) % 360;
          const gradient = g.createLinearGradient(0, 0, width, height);
          gradient.addColorStop(0, `hsl(${hue}, 60%, 85%)`);
          gradient.addColorStop(1, `hsl(${(hue + 90) % 360}, 50%, 40%)`);
          g.fillStyle = gradient;
          g.fillRect(0, 0, width, height);
          // Text columns and boxes, like a magazine page, so the JPEG has realistic detail.
          g.fillStyle = 'rgba(20, 20, 20, 0.85)';
          g.font = '22px serif';
          for (let y = 260; y < height - 80; y += 30) {
            for (const x of [70, 660]) {
              const words = Array.from({ length: 8 }, (_, k) => 'lorem ipsum dolor sit amet'.split(' ')[(i + y + k) % 5]).join(' ');
              g.fillText(words, x, y);
            }
          }
          for (let k = 0; k < 6; k += 1) {
            g.fillStyle = `hsla(${(hue + k * 50) % 360}, 70%, 50%, 0.6)`;
            g.fillRect(((i * 53 + k * 170) % (width - 300)) + 20, ((i * 29 + k * 260) % (height - 300)) + 120, 260, 180);
          }
          g.fillStyle = '#111';
          g.font = 'bold 120px sans-serif';
          g.fillText(`Page ${i + 1}`, 70, 170);
          const picture = canvas.toDataURL('image/jpeg', 0.85).split(',')[1];
          // The build's thumbnails: a PNG a tenth of the page's size.
          const small = document.createElement('canvas');
          small.width = Math.round(width / 10);
          small.height = Math.round(height / 10);
          small.getContext('2d').drawImage(canvas, 0, 0, small.width, small.height);
          return [picture, small.toDataURL('image/png').split(',')[1]];
        },
        { i, width, height },
      );
      const [picture, thumbnail] = base64;
      const name = `image${i + 1}.jpg`;
      writeFileSync(join(folder, name), Buffer.from(picture, 'base64'));
      writeFileSync(join(folder, `thumbnail${i + 1}.png`), Buffer.from(thumbnail, 'base64'));
      names.push(name);
    }
    return names;
  } finally {
    await browser.close();
  }
}
