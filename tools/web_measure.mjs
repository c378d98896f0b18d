// The browser version's figures in headless chromium at 844x390 (docs/web.md):
// time from navigation to the first drawn and the first complete frame, and
// the time a whole frame takes (the game's step and its drawing, waited for
// with ?sync=1) in the studio while the built-in player plays, for the WebGL
// and the 2D canvas drawers. Run after ./web.sh --build-only:
//   node tools/web_measure.mjs [--runs N] [--seconds S]
// It serves build-web itself (tools/web_serve.mjs) on a free loopback port.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(path.join(repo, 'tests/web/package.json'))('playwright-core');
const args = process.argv.slice(2);
const opt = (n, d) => (args.includes(n) ? Number(args[args.indexOf(n) + 1]) : d);
const runs = opt('--runs', 3), seconds = opt('--seconds', 8);

const server = spawn(process.execPath, [path.join(repo, 'tools/web_serve.mjs'), '--dir', path.join(repo, 'build-web'), '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve) => {
  let out = '';
  server.stdout.on('data', (d) => { out += d; const m = out.match(/Open (http:\S+)/); if (m) resolve(m[1]); });
});
const browser = await chromium.launch({ executablePath: process.env.TATTOO_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'] });
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const p90 = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length * 0.9)]; };

for (const drawer of ['webgl', '2d']) {
  const first = [], complete = [], step = [], p90s = [], fps = [];
  for (let r = 0; r < runs; r++) {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(`${base}?draw=${drawer}&sync=1&scene=GamePlay&autoplay=1&seed=3`);
    await page.waitForFunction(() => window.Module && Module.studio && Module.studio.figures.completeFrameMs !== null, null, { timeout: 60000 });
    const f = await page.evaluate(() => Module.studio.figures);
    first.push(f.firstFrameMs);
    complete.push(f.completeFrameMs);
    await page.waitForTimeout(2000);
    await page.evaluate(() => { Module.studio.figures.stepMs.length = 0; });
    await page.waitForTimeout(seconds * 1000);
    const ms = await page.evaluate(() => Module.studio.figures.stepMs.slice());
    step.push(median(ms));
    p90s.push(p90(ms));
    fps.push(ms.length / seconds);
    await context.close();
  }
  console.log(`${drawer}: first frame ${median(first).toFixed(0)} ms, complete frame ${median(complete).toFixed(0)} ms after navigation; ` +
    `a whole frame ${median(step).toFixed(2)} ms median (90th percentile ${median(p90s).toFixed(2)} ms), ${median(fps).toFixed(0)} frames/s (median of ${runs} runs)`);
}
await browser.close();
server.kill();
