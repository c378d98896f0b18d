// Writes the build's service-worker.js: the worker of service_worker.js with
// the list of the game's files and a version that is a hash of their bytes.
//   node make_service_worker.mjs BUILD_DIR SOURCE
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';

const [dir, source] = process.argv.slice(2);
const files = ['index.html', 'tattoo-studio.js', 'tattoo-studio.wasm', 'tattoo-studio.data', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const hash = crypto.createHash('sha256');
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(dir, f)));
const version = hash.digest('hex').slice(0, 16);
const head = `const VERSION = '${version}';\nconst FILES = ${JSON.stringify(['./', ...files])};\n`;
fs.writeFileSync(path.join(dir, 'service-worker.js'), head + fs.readFileSync(source, 'utf8'));
