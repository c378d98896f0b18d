// Serves the browser build (build-web/) over HTTP: node tools/web_serve.mjs
// [--dir DIR] [--host H] [--port N]. Files are sent gzip-compressed when the
// browser takes it (wasm, data, JavaScript), with the types browsers need
// (application/wasm for streaming compilation). Only files inside DIR.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
function arg(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const root = path.resolve(arg('--dir', 'build-web'));
const host = arg('--host', '127.0.0.1');
const port = Number(arg('--port', '8018'));
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml', '.ttf': 'font/ttf', '.json': 'application/json',
};
const gzipped = new Map();  // path -> { mtimeMs, body }

const server = http.createServer((req, res) => {
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400).end('bad address');
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end('outside the build');
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    const wantsGzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && !/\.(png)$/.test(file);
    if (wantsGzip) {
      let g = gzipped.get(file);
      if (!g || g.mtimeMs !== st.mtimeMs) {
        g = { mtimeMs: st.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), { level: 9 }) };
        gzipped.set(file, g);
      }
      res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': g.body.length, Vary: 'Accept-Encoding' });
      res.end(req.method === 'HEAD' ? undefined : g.body);
      return;
    }
    res.writeHead(200, { ...headers, 'Content-Length': st.size });
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(file).pipe(res);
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
