// Draws the browser version's app icons (platform/web/icons/): a flash heart
// with a banner and a star, in the studio's flat style and palette
// (data/art/STYLE.md), as icon.svg and as PNGs of 192 and 512 pixels, which
// Debian's chromium rasterises (playwright-core of tests/web: npm ci there).
//   node tools/make_web_icons.mjs
// Everything that matters sits in the middle 80 %, so a phone may cut the
// icon to a circle ("maskable").
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(path.join(repo, 'tests/web/package.json'))('playwright-core');
const out = path.join(repo, 'platform/web/icons');
const o = '#2a1a16';  // the outline of every shape
const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
<rect width="512" height="512" fill="#1d5b60"/>
<circle cx="256" cy="256" r="196" fill="#2a8a88" stroke="${o}" stroke-width="10"/>
<path d="M256 398 C170 336 108 282 108 206 C108 158 146 122 192 122 C222 122 244 138 256 162
 C268 138 290 122 320 122 C366 122 404 158 404 206 C404 282 342 336 256 398 Z"
 fill="#d94a45" stroke="${o}" stroke-width="12" stroke-linejoin="round"/>
<path d="M150 170 C160 148 180 140 198 142" fill="none" stroke="#e27d7a" stroke-width="12" stroke-linecap="round"/>
<path d="M86 236 L132 226 L132 296 L86 306 L104 270 Z" fill="#ead7b0" stroke="${o}" stroke-width="10" stroke-linejoin="round"/>
<path d="M426 236 L380 226 L380 296 L426 306 L408 270 Z" fill="#ead7b0" stroke="${o}" stroke-width="10" stroke-linejoin="round"/>
<path d="M120 220 Q256 188 392 220 L392 292 Q256 260 120 292 Z" fill="#fbf3e1" stroke="${o}" stroke-width="10" stroke-linejoin="round"/>
<path d="M170 246 Q256 226 342 246" fill="none" stroke="#1f1a1f" stroke-width="9" stroke-linecap="round"/>
<path d="M190 268 Q256 252 322 268" fill="none" stroke="#1f1a1f" stroke-width="7" stroke-linecap="round"/>
<path d="M256 70 L270 104 L306 106 L278 128 L288 162 L256 143 L224 162 L234 128 L206 106 L242 104 Z"
 fill="#f0c455" stroke="${o}" stroke-width="8" stroke-linejoin="round" transform="translate(0 -6) scale(1) "/>
</svg>
`;

fs.mkdirSync(out, { recursive: true });
fs.writeFileSync(path.join(out, 'icon.svg'), svg);
const browser = await chromium.launch({ executablePath: process.env.TATTOO_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
for (const size of [192, 512]) {
  const page = await browser.newPage({ viewport: { width: size, height: size } });
  await page.setContent(`<body style="margin:0"><img src="data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}" width="${size}" height="${size}" style="display:block"></body>`);
  await page.waitForFunction(() => document.images[0].complete);
  const file = path.join(out, `icon-${size}.png`);
  await page.screenshot({ path: file });
  console.log(`${file}: ${fs.statSync(file).size} bytes`);
  await page.close();
}
await browser.close();
