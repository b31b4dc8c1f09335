// Serves the reader the way the app's shell does: /reader/<name> from the staged raw files,
// /pdfjs/<path> from the staged pdfjs folder, /assets/<path> from a magazine's assets folder.
// Range requests get 206, as audio, video and pdf.js rely on.

import { execFileSync } from 'node:child_process';
import { createReadStream, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { createSecureServer } from 'node:http2';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.xml': 'application/xml; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.gif': 'image/gif',
  '.bmp': 'image/bmp',
  '.svg': 'image/svg+xml',
  '.pdf': 'application/pdf',
  '.mp3': 'audio/mpeg',
  '.wav': 'audio/wav',
  '.mp4': 'video/mp4',
  '.3gp': 'video/3gpp',
  '.wasm': 'application/wasm',
  '.bcmap': 'application/octet-stream',
};

// A throw-away self-signed certificate for 127.0.0.1.
function selfSignedCertificate() {
  const folder = mkdtempSync(join(tmpdir(), 'quirell-reader-cert-'));
  try {
    execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=127.0.0.1',
      '-keyout', join(folder, 'key.pem'), '-out', join(folder, 'cert.pem')], { stdio: 'ignore' });
    return { key: readFileSync(join(folder, 'key.pem')), cert: readFileSync(join(folder, 'cert.pem')) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// roots: { reader, pdfjs, assets } folders. With secure, the server speaks HTTPS and HTTP/2 like
// the app's shell, which has no browser limit of six connections per host (the browser must
// then accept the self-signed certificate).
export function startServer(roots, options = {}) {
  return listen((url) => {
    const match = /^\/(reader|pdfjs|assets)\/(.+)$/.exec(url.pathname);
    return match ? inside(roots[match[1]], match[2]) : null;
  }, options);
}

// Serves one folder as a plain web server does (a folder's address gives its index.html).
export function startFolderServer(root, options = {}) {
  return listen((url) => {
    const relative = url.pathname.slice(1);
    return inside(root, relative.endsWith('/') || relative === '' ? `${relative}index.html` : relative);
  }, options);
}

function inside(root, relative) {
  const candidate = normalize(join(root, decodeURIComponent(relative)));
  return candidate.startsWith(root + sep) ? candidate : null;
}

// pathOf(url) gives the file a request names, or null.
function listen(pathOf, { secure = false, port = 0 } = {}) {
  const handler = (request, response) => {
    const path = pathOf(new URL(request.url, 'http://localhost'));
    let stat = null;
    try {
      stat = path && statSync(path);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const headers = {
      'Content-Type': TYPES[extname(path).toLowerCase()] ?? 'application/octet-stream',
      'Accept-Ranges': 'bytes',
      'Cache-Control': 'no-store',
    };
    const range = /^bytes=(\d*)-(\d*)$/.exec(request.headers.range ?? '');
    if (range && (range[1] !== '' || range[2] !== '')) {
      let start = range[1] === '' ? stat.size - Number(range[2]) : Number(range[1]);
      let end = range[1] === '' || range[2] === '' ? stat.size - 1 : Number(range[2]);
      start = Math.max(0, start);
      end = Math.min(stat.size - 1, end);
      if (start > end) {
        response.writeHead(416, { 'Content-Range': `bytes */${stat.size}` }).end();
        return;
      }
      response.writeHead(206, { ...headers, 'Content-Range': `bytes ${start}-${end}/${stat.size}`, 'Content-Length': end - start + 1 });
      if (request.method === 'HEAD') response.end();
      else createReadStream(path, { start, end }).pipe(response);
      return;
    }
    response.writeHead(200, { ...headers, 'Content-Length': stat.size });
    if (request.method === 'HEAD') response.end();
    else createReadStream(path).pipe(response);
  };
  const server = secure ? createSecureServer({ ...selfSignedCertificate(), allowHTTP1: true }, handler) : createServer(handler);
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      const address = server.address();
      resolve({ origin: `${secure ? 'https' : 'http'}://127.0.0.1:${address.port}`, close: () => new Promise((done) => server.close(done)) });
    });
  });
}
