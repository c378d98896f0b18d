// Serves the browser build (build-web/) over HTTP: node tools/web_serve.mjs
// [--dir DIR] [--host H] [--port N] [--log]. Files are sent gzip-compressed
// when the browser takes it (wasm, data, JavaScript), with the types browsers
// need (application/wasm for streaming compilation) and an ETag of their
// bytes, so a reload that has them gets "304 Not Modified" and downloads
// nothing again. Only files inside DIR. --log prints a line per response:
// "served STATUS METHOD PATH BYTES" (tools/web_figures.mjs counts them).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import zlib from 'node:zlib';
import crypto from 'node:crypto';

const args = process.argv.slice(2);
function arg(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const root = path.resolve(arg('--dir', 'build-web'));
const host = arg('--host', '127.0.0.1');
const port = Number(arg('--port', '8018'));
const logResponses = args.includes('--log');
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml', '.ttf': 'font/ttf', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.ogg': 'audio/ogg',
};
// Per file, kept while its modification time holds: its ETag and its gzip-compressed bytes.
const known = new Map();  // path -> { mtimeMs, size, etag, gzip }
function entry(file, st) {
  let k = known.get(file);
  if (!k || k.mtimeMs !== st.mtimeMs || k.size !== st.size) {
    const bytes = fs.readFileSync(file);
    k = { mtimeMs: st.mtimeMs, size: st.size, bytes, etag: '"' + crypto.createHash('sha256').update(bytes).digest('base64url').slice(0, 27) + '"', gzip: null };
    known.set(file, k);
  }
  return k;
}
function send(req, res, status, headers, body) {
  res.writeHead(status, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
  if (logResponses) console.log(`served ${status} ${req.method} ${req.url} ${req.method === 'HEAD' || !body ? 0 : body.length}`);
}

const server = http.createServer((req, res) => {
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    send(req, res, 400, {}, 'bad address');
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (!file.startsWith(root + path.sep)) {
    send(req, res, 403, {}, 'outside the build');
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      send(req, res, 404, { 'Content-Type': 'text/plain' }, 'not found');
      return;
    }
    const k = entry(file, st);
    // no-cache: the browser asks each time (the service worker's own file first of all), and the ETag answers in a few bytes.
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: k.etag, Vary: 'Accept-Encoding' };
    const asked = (req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
    if (asked.includes(k.etag) || asked.includes('*')) {
      send(req, res, 304, headers, null);
      return;
    }
    const wantsGzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && !/\.(png|ogg)$/.test(file);
    if (wantsGzip) {
      if (!k.gzip) k.gzip = zlib.gzipSync(k.bytes, { level: 9 });
      send(req, res, 200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': k.gzip.length }, k.gzip);
      return;
    }
    send(req, res, 200, { ...headers, 'Content-Length': k.bytes.length }, k.bytes);
  });
});

server.on('error', (e) => {
  console.error(`web_serve: cannot serve on ${host}:${port}: ${e.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  const p = server.address().port;
  console.log(`Serving ${root}`);
  if (host === '0.0.0.0' || host === '::') {
    console.log(`  on this machine: http://127.0.0.1:${p}/`);
    for (const list of Object.values(os.networkInterfaces()))
      for (const a of list || []) if (a.family === 'IPv4' && !a.internal) console.log(`  on the same network (a phone): http://${a.address}:${p}/`);
  } else {
    console.log(`Open http://${host}:${p}/ (Ctrl-C stops)`);
  }
});
