// The phone figures of the browser version, for one or more builds side by
// side (docs/web.md): frames per second and the real time of a whole level
// played by the built-in player at 844x390 CSS pixels and device pixel ratio
// 1, 2 and 3 (touch, headless chromium without a GPU); the bytes a first
// visit and a reload download; Lighthouse's scores at 844x390, ratio 3.
//   node tools/web_figures.mjs [--build LABEL=DIR ...] [--dpr 1,2,3] [--no-level] [--no-lighthouse]
// Default: --build after=build-web. Lighthouse's whole report goes to DIR/lighthouse.json.
// Each build is served by tools/web_serve.mjs
// on a free loopback port. Needs `npm ci` in tests/web (playwright-core) and,
// for Lighthouse, in tools/web_figures (lighthouse 12.2.3).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const chromiumPath = process.env.TATTOO_CHROMIUM || '/usr/bin/chromium';
const { chromium } = createRequire(path.join(repo, 'tests/web/package.json'))('playwright-core');

const args = process.argv.slice(2);
const builds = [];
let dprs = [1, 2, 3], level = true, lighthouse = true;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--build') {
    const [label, dir] = args[++i].split('=');
    builds.push({ label, dir: path.resolve(dir) });
  } else if (args[i] === '--dpr') dprs = args[++i].split(',').map(Number);
  else if (args[i] === '--no-level') level = false;
  else if (args[i] === '--no-lighthouse') lighthouse = false;
  else {
    console.error(`web_figures: unknown option ${args[i]}`);
    process.exit(2);
  }
}
if (!builds.length) builds.push({ label: 'after', dir: path.join(repo, 'build-web') });

// Serves a build and counts the bytes of every response (what the browser downloads).
function serve(dir) {
  return new Promise((resolve, reject) => {
    const p = spawn(process.execPath, [path.join(repo, 'tools/web_serve.mjs'), '--dir', dir, '--port', '0', '--log'], { stdio: ['ignore', 'pipe', 'inherit'] });
    const served = { bytes: 0, responses: 0 };
    let out = '', url = null;
    p.stdout.on('data', (d) => {
      out += d;
      let nl;
      while ((nl = out.indexOf('\n')) >= 0) {
        const line = out.slice(0, nl);
        out = out.slice(nl + 1);
        const sent = line.match(/^served \d+ \S+ \S+ (\d+)/);
        if (sent) {
          served.bytes += Number(sent[1]);
          served.responses++;
        }
        const m = !url && line.match(/Open (http:\S+)/);
        if (m) resolve({ p, url: (url = m[1]), served });
      }
    });
    p.on('exit', (code) => reject(new Error(`web_serve ended (${code})`)));
  });
}

const launchArgs = ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
const phone = (dpr) => ({ viewport: { width: 844, height: 390 }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true });

// A whole level from its first frame to the success card, the built-in player playing.
async function playLevel(browser, url, dpr) {
  const context = await browser.newContext(phone(dpr));
  const page = await context.newPage();
  await page.goto(`${url}?scene=GamePlay&autoplay=1&seed=3`);
  await page.waitForFunction(() => window.Module && Module.studio && Module.studio.figures.completeFrameMs !== null, null, { timeout: 120000 });
  const start = await page.evaluate(() => ({ t: performance.now(), frames: Module.studio.figures.frames, canvas: [Module.canvas.width, Module.canvas.height] }));
  await page.waitForFunction(() => Module.studio.test.active('Canvas/SuccessPanel') || Module.studio.test.active('Canvas/FailPanel'), null, { timeout: 600000, polling: 250 });
  const end = await page.evaluate(() => ({ t: performance.now(), frames: Module.studio.figures.frames, won: Module.studio.test.active('Canvas/SuccessPanel') }));
  await context.close();
  const seconds = (end.t - start.t) / 1000;
  return { dpr, canvas: start.canvas.join('x'), fps: (end.frames - start.frames) / seconds, seconds, won: end.won };
}

// Frames per second over a few seconds of the level's start (when a whole level is not asked for).
async function sampleFps(browser, url, dpr) {
  const context = await browser.newContext(phone(dpr));
  const page = await context.newPage();
  await page.goto(`${url}?scene=GamePlay&autoplay=1&seed=3`);
  await page.waitForFunction(() => window.Module && Module.studio && Module.studio.figures.completeFrameMs !== null, null, { timeout: 120000 });
  await page.waitForTimeout(2000);
  const a = await page.evaluate(() => ({ t: performance.now(), frames: Module.studio.figures.frames, canvas: [Module.canvas.width, Module.canvas.height] }));
  await page.waitForTimeout(8000);
  const b = await page.evaluate(() => ({ t: performance.now(), frames: Module.studio.figures.frames }));
  await context.close();
  return { dpr, canvas: a.canvas.join('x'), fps: ((b.frames - a.frames) * 1000) / (b.t - a.t), seconds: null };
}

// Bytes down for a first visit (until the first complete frame and the data's decoding) and for a reload.
async function downloads(browser, url, served) {
  const context = await browser.newContext(phone(3));
  const page = await context.newPage();
  const visit = async (go) => {
    const before = served.bytes;
    await go();
    await page.waitForFunction(() => window.Module && Module.studio && Module.studio.figures.completeFrameMs !== null, null, { timeout: 120000 });
    await page.waitForTimeout(3000);
    return served.bytes - before;
  };
  const first = await visit(() => page.goto(url));
  const reload = await visit(() => page.reload());
  await context.close();
  return { first, reload };
}

async function runLighthouse(url, reportFile) {
  const req = createRequire(path.join(repo, 'tools/web_figures/package.json'));
  let lh, launcher;
  try {
    lh = (await import(req.resolve('lighthouse'))).default;
    launcher = await import(req.resolve('chrome-launcher'));
  } catch {
    return { error: 'lighthouse is not installed: npm ci in tools/web_figures' };
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tattoo-lighthouse-'));
  const flags = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const chrome = await launcher.launch({ chromePath: chromiumPath, chromeFlags: flags, userDataDir: false, ignoreDefaultFlags: false });
  try {
    const result = await lh(url, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: ['performance', 'accessibility', 'best-practices'] }, {
      extends: 'lighthouse:default',
      settings: { formFactor: 'mobile', screenEmulation: { mobile: true, width: 844, height: 390, deviceScaleFactor: 3, disabled: false } },
    });
    const lhr = result.lhr, score = (c) => Math.round(lhr.categories[c].score * 100);
    fs.writeFileSync(reportFile, JSON.stringify(lhr));
    const failed = (c) => lhr.categories[c].auditRefs.filter((r) => r.weight > 0 && lhr.audits[r.id].score !== null && lhr.audits[r.id].score < 1).map((r) => r.id);
    return {
      performance: score('performance'), accessibility: score('accessibility'), bestPractices: score('best-practices'),
      tbtMs: Math.round(lhr.audits['total-blocking-time'].numericValue), lcpMs: Math.round(lhr.audits['largest-contentful-paint'].numericValue),
      failing: [...failed('accessibility'), ...failed('best-practices')],
    };
  } finally {
    await chrome.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const rows = [];
for (const b of builds) {
  const { p, url, served } = await serve(b.dir);
  const browser = await chromium.launch({ executablePath: chromiumPath, args: launchArgs });
  const row = { label: b.label, fps: [] };
  try {
    for (const dpr of dprs) {
      const r = level ? await playLevel(browser, url, dpr) : await sampleFps(browser, url, dpr);
      row.fps.push(r);
      console.error(`${b.label}: DPR ${dpr}, canvas ${r.canvas}: ${r.fps.toFixed(1)} frames/s` + (r.seconds ? `, the level in ${r.seconds.toFixed(1)} s (${r.won ? 'won' : 'failed'})` : ''));
    }
    row.download = await downloads(browser, url, served);
    console.error(`${b.label}: download ${row.download.first} bytes, a reload ${row.download.reload}`);
  } finally {
    await browser.close();
  }
  if (lighthouse) {
    row.lighthouse = await runLighthouse(url, path.join(b.dir, 'lighthouse.json'));
    console.error(`${b.label}: lighthouse ${JSON.stringify(row.lighthouse)}`);
  }
  p.kill();
  rows.push(row);
}

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
console.log(`| | ${rows.map((r) => r.label).join(' | ')} |`);
console.log(`| --- | ${rows.map(() => '---').join(' | ')} |`);
dprs.forEach((dpr, i) => {
  console.log(`| DPR ${dpr}: canvas, frames/s${level ? ', level time' : ''} | ${rows.map((r) => {
    const f = r.fps[i];
    return `${f.canvas}, ${f.fps.toFixed(0)} fps${f.seconds ? `, ${f.seconds.toFixed(0)} s` : ''}`;
  }).join(' | ')} |`);
});
console.log(`| first visit download | ${rows.map((r) => mb(r.download.first)).join(' | ')} |`);
console.log(`| reload download | ${rows.map((r) => mb(r.download.reload)).join(' | ')} |`);
if (lighthouse) {
  const lhCell = (r, f) => (r.lighthouse.error ? r.lighthouse.error : f(r.lighthouse));
  console.log(`| Lighthouse performance (TBT, LCP) | ${rows.map((r) => lhCell(r, (l) => `${l.performance} (${l.tbtMs} ms, ${l.lcpMs} ms)`)).join(' | ')} |`);
  console.log(`| Lighthouse accessibility | ${rows.map((r) => lhCell(r, (l) => String(l.accessibility))).join(' | ')} |`);
  console.log(`| Lighthouse best practices | ${rows.map((r) => lhCell(r, (l) => String(l.bestPractices))).join(' | ')} |`);
  console.log(`| audits not passed | ${rows.map((r) => lhCell(r, (l) => l.failing.join(', ') || 'none')).join(' | ')} |`);
}
