// The page's main-thread tasks while the browser version starts, from a
// chromium trace (headless, no GPU, as a 3x phone at 844x390 with touch): each
// task at least --min ms long, when it began after navigation, and what took
// its time (the trace events inside it, longest first). Lighthouse counts a
// slow phone's time as four times this machine's, and blocking time above
// 50 ms, so a task here over 12.5 ms is one it finds long (docs/web.md).
// Tracing and a busy machine slow the page: compare builds in one sitting.
//   node tools/web_start_tasks.mjs [--dir DIR] [--query '?scene=...'] [--min MS] [--seconds S]
// Default: --dir build-web, --min 8, --seconds 4 after the first complete
// frame. Needs `npm ci` in tests/web (playwright-core).
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(path.join(repo, 'tests/web/package.json'))('playwright-core');
const args = process.argv.slice(2);
const opt = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const dir = path.resolve(repo, opt('--dir', 'build-web'));
const query = opt('--query', '');
const minMs = Number(opt('--min', 8)), seconds = Number(opt('--seconds', 4));

const server = spawn(process.execPath, [path.join(repo, 'tools/web_serve.mjs'), '--dir', dir, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (d) => {
    out += d;
    const m = out.match(/Open (http:\S+)/);
    if (m) resolve(m[1]);
  });
  server.on('exit', (code) => reject(new Error(`web_serve ended (${code})`)));
});
const browser = await chromium.launch({ executablePath: process.env.TATTOO_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
let trace, figures;
try {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute', 'blink.user_timing'] });
  await page.goto(url + query);
  await page.waitForFunction(() => window.Module && Module.studio && Module.studio.figures.completeFrameMs !== null, null, { timeout: 120000 });
  await page.waitForTimeout(seconds * 1000);
  figures = await page.evaluate(() => {
    const f = Module.studio.figures;
    return { runtimeMs: f.runtimeMs, firstFrameMs: f.firstFrameMs, completeFrameMs: f.completeFrameMs };
  });
  trace = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
} finally {
  await browser.close();
  server.kill();
}

// The renderer's main thread; times from the navigation's start.
const threads = new Map(trace.filter((e) => e.name === 'thread_name').map((e) => [`${e.pid}:${e.tid}`, e.args.name]));
const onMain = trace.filter((e) => e.ph === 'X' && threads.get(`${e.pid}:${e.tid}`) === 'CrRendererMain');
// (each SVG picture is a document of its own, with a navigation of its own)
const navigation = trace.find((e) => e.name === 'navigationStart' && e.args?.data?.isOutermostMainFrame && e.args.data.documentLoaderURL === url + query);
const start = navigation ? navigation.ts : Math.min(...onMain.map((e) => e.ts));
const label = (e) => {
  const d = e.args && e.args.data;
  const what = d && (d.functionName || (d.url ? d.url.split('/').pop() : '') || d.type);
  return what ? `${e.name} (${what})` : e.name;
};
const wrappers = new Set(['RunTask', 'ThreadControllerImpl::RunTask', 'v8.callFunction', 'BlinkScheduler_PerformMicrotaskCheckpoint']);
let longOnes = 0;
for (const task of onMain.filter((e) => e.name === 'RunTask').sort((a, b) => a.ts - b.ts)) {
  const ms = task.dur / 1000;
  if (ms < minMs) continue;
  longOnes++;
  const inside = onMain
    .filter((e) => e !== task && !wrappers.has(e.name) && e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur && e.dur >= 1000)
    .sort((a, b) => b.dur - a.dur)
    .slice(0, 4)
    .map((e) => `${label(e)} ${(e.dur / 1000).toFixed(1)}`);
  console.log(`${((task.ts - start) / 1000).toFixed(0).padStart(6)} ms  ${ms.toFixed(1).padStart(5)} ms  ${inside.join(', ')}`);
}
const at = (v) => (v === null ? '-' : `${Math.round(v)} ms`);
console.log(`${longOnes} tasks of ${minMs} ms or more; runtime ready ${at(figures.runtimeMs)}, first frame ${at(figures.firstFrameMs)}, first complete frame ${at(figures.completeFrameMs)}`);
