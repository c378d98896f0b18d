// The browser build in Debian's chromium, driven by playwright-core, as a
// phone held sideways (844x390 CSS pixels, device pixel ratio 3, touch): the
// start-up screen draws within the canvas's pixel cap, the ad question is
// answered by a tap, the main menu and a level open, the tattoo machine
// follows a finger, the shop's tabs and "+" answer taps, what the game stored (settings, kept tattoos) is there
// after a reload, a second visit starts offline, the page is installable,
// upright shows the rotate hint and Quit shows the closed screen.
// Run by tools/web_check.sh (which builds the game first): node --test.
// TATTOO_WEB_BUILD_DIR: the build (default build-web); TATTOO_CHROMIUM: the browser;
// TATTOO_WEB_SHOTS: where its screenshots go (default <build>/screenshots, so a
// run leaves the checkout clean; docs/screenshots refreshes the kept copies).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = path.resolve(repo, process.env.TATTOO_WEB_BUILD_DIR || 'build-web');
const shots = path.resolve(repo, process.env.TATTOO_WEB_SHOTS || path.join(buildDir, 'screenshots'));
const executablePath = process.env.TATTOO_CHROMIUM || '/usr/bin/chromium';
const figuresFile = process.env.TATTOO_WEB_FIGURES || path.join(buildDir, 'browser-figures.json');

let server, baseUrl, browser, context, page, cdp;
const figures = {};
const consoleLines = [];

function startServer() {
  return new Promise((resolve, reject) => {
    const p = spawn(process.execPath, [path.join(repo, 'tools/web_serve.mjs'), '--dir', buildDir, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    p.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/Open (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({ p, url: m[1] });
    });
    p.on('exit', (code) => reject(new Error(`the server ended (${code}): ${out}`)));
  });
}

// Waits until fn (run in the page) returns something true; the last value, or a clear failure.
async function until(what, fn, arg, seconds = 30) {
  try {
    const handle = await page.waitForFunction(fn, arg, { timeout: seconds * 1000, polling: 100 });
    return await handle.jsonValue();
  } catch (e) {
    const scene = await page.evaluate(() => (window.Module && Module.studio && Module.studio.test ? Module.studio.test.scene() : '(not running)')).catch(() => '?');
    throw new Error(`timed out after ${seconds} s waiting for ${what} (open scene: ${scene})`);
  }
}

const pointOf = (p) => page.evaluate((q) => Module.studio.test.pointOf(q), p);
const active = (p) => page.evaluate((q) => Module.studio.test.active(q), p);
const pref = (k) => page.evaluate((q) => Module.studio.test.pref(q, -1), k);

async function tapObject(p) {
  const at = await until(`${p} on screen`, (q) => Module.studio.test.active(q) && Module.studio.test.pointOf(q), p);
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

// Closes a full-screen house ad, if one covers the game (they come with the loading screens).
async function closeAdIfShown() {
  const at = await page.evaluate(() => Module.studio.test.adClosePoint());
  if (at) await page.touchscreen.tap(at.x, at.y);
  return !!at;
}

// Taps an object until a scene opens (a full-screen ad may come up first and take the tap).
async function tapIntoScene(p, name, seconds) {
  const deadline = Date.now() + seconds * 1000;
  while ((await page.evaluate(() => Module.studio.test.scene())) !== name) {
    if (Date.now() > deadline) throw new Error(`tapping ${p} did not open ${name} in ${seconds} s`);
    if (!(await closeAdIfShown())) {
      const at = await page.evaluate((q) => Module.studio.test.active(q) && Module.studio.test.pointOf(q), p);
      if (at) await page.touchscreen.tap(at.x, at.y);
    }
    await page.waitForTimeout(1500);
  }
}

async function waitForScene(name, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    if ((await page.evaluate(() => Module.studio.test.scene())) === name) return;
    if (Date.now() > deadline) throw new Error(`the scene ${name} did not open in ${seconds} s (open: ${await page.evaluate(() => Module.studio.test.scene())})`);
    await closeAdIfShown();
    await page.waitForTimeout(250);
  }
}

async function frame() {
  await page.evaluate(() => Module.studio.test.nextFrame());
  return page.evaluate(() => Module.studio.test.frameSummary());
}
const pixelAt = (p) => page.evaluate((q) => Module.studio.test.pixelAt(q.x, q.y), p);
// A phone's screen as a player sees it, at one image pixel a CSS pixel (small files).
const shot = (file) => page.screenshot({ path: file, scale: 'css' });

async function openPage(query = '') {
  await page.goto(baseUrl + query);
  return until('the first complete frame', () => window.Module && Module.studio && Module.studio.figures.completeFrameMs !== null && Module.studio.figures, null, 60);
}

// A finger on the screen, through chromium's touch input (pointer events of type touch).
async function touch(type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(buildDir, 'tattoo-studio.wasm')), `no browser build in ${buildDir}: run ./web.sh --build-only`);
  ({ p: server, url: baseUrl } = await startServer());
  browser = await chromium.launch({ executablePath, args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'] });
  context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
  page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  page.on('console', (m) => consoleLines.push(m.text()));
  cdp = await context.newCDPSession(page);
  fs.mkdirSync(shots, { recursive: true });
});

after(async () => {
  fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
  await browser?.close();
  server?.kill();
});

test('the start-up screen draws the ad question, and a tap answers it', async () => {
  const f = await openPage();
  figures.firstFrameMs = Math.round(f.firstFrameMs);
  figures.completeFrameMs = Math.round(f.completeFrameMs);
  figures.drawer = f.drawer;
  assert.equal(f.drawer, '2d');
  assert.equal(await page.evaluate(() => Module.studio.test.scene()), 'StartUp');
  assert.ok(await active('Canvas/TermsPanel'), 'the ad question is up on a first start');

  const s = await frame();
  // A 3x phone draws at twice the CSS size (about 1.3 megapixels, not 3) and the browser scales it up.
  assert.deepEqual([s.width, s.height], [1688, 780], 'the canvas is capped at a device pixel ratio of 2');
  assert.ok(s.width * s.height <= 2.1e6, 'and at about 2 megapixels');
  assert.ok(s.litShare > 0.95, `the studio behind the question covers the screen (lit ${s.litShare})`);
  assert.ok(s.colours > 40, `pictures, not a flat fill (${s.colours} colours)`);
  // The question waits for a tap: its still frames are not drawn again.
  const kept = await page.evaluate(() => Module.studio.figures.keptFrames || 0);
  await page.waitForTimeout(500);
  assert.ok((await page.evaluate(() => Module.studio.figures.keptFrames || 0)) > kept + 10, 'the still screen is kept, not redrawn');
  const yes = await pointOf('Canvas/TermsPanel/Card/Yes');
  const card = await pointOf('Canvas/TermsPanel/Card');
  const [r, g, b] = await pixelAt({ x: yes.x - 32, y: yes.y });  // beside its label
  assert.ok(g > r + 30 && b > r + 30, `the Yes button is teal (${r},${g},${b})`);
  const paper = await pixelAt({ x: card.x, y: card.y - 70 });
  assert.ok(paper.every((v) => v > 200), `the card is paper coloured (${paper})`);
  await shot(path.join(shots, 'web-startup-question.png'));

  // What a screen reader finds: a labelled canvas in the main landmark, the question's words in a live region
  // (brought up to date at most twice a second, so it may lag the first frame).
  await until('the question in the live region', () => /Yes/.test(document.getElementById('screen-text').textContent), null, 5)
    .catch(() => {});
  const a11y = await page.evaluate(() => ({
    label: document.querySelector('main canvas').getAttribute('aria-label'),
    live: document.getElementById('screen-text').getAttribute('aria-live'),
    words: document.getElementById('screen-text').textContent,
    zoomable: !/user-scalable=no|maximum-scale/.test(document.querySelector('meta[name=viewport]').content),
  }));
  assert.ok(a11y.label && a11y.zoomable, `the canvas is named and the page may be zoomed (${JSON.stringify(a11y)})`);
  assert.equal(a11y.live, 'polite');
  assert.match(a11y.words, /Yes/, 'the question is readable');

  await tapObject('Canvas/TermsPanel/Card/Yes');
  await until('the question to close', () => !Module.studio.test.active('Canvas/TermsPanel'));
  assert.equal(await pref('userConsent'), 1);
  assert.equal(await pref('TermsShown'), 1);
});

test('the studio loads into the main menu, and Play leads to a level', async () => {
  await waitForScene('MainMenu', 40);
  await page.waitForTimeout(500);
  await closeAdIfShown();
  // The sound starts with the first tap (the ad question's); the menu's music loops.
  await until('the music', () => Module.studio.test.loopingSounds().some((f) => /music/.test(f)), null, 10);
  await shot(path.join(shots, 'web-menu.png'));
  await tapIntoScene('Canvas/Buttons/Play', 'LevelSelection', 30);
  // Its interstitial comes with the loading screen.
  for (let i = 0; i < 10 && !(await closeAdIfShown()); i++) await page.waitForTimeout(300);
  await page.waitForTimeout(1500);
  assert.ok((await pref('Levels')) >= 1, 'the level selection stores the first open level');
  await shot(path.join(shots, 'web-levels.png'));
  await tapIntoScene('Canvas/Levels/Level1', 'GamePlay', 30);
});

test('the tattoo machine follows a finger', async () => {
  // Through the level's start as a player goes: the objective, a design, the sticker.
  const deadline = Date.now() + 120000;
  let machine = null;
  while (!machine) {
    assert.ok(Date.now() < deadline, 'the machine did not come out within two minutes');
    await closeAdIfShown();
    const next = await page.evaluate(() => {
      const t = Module.studio.test;
      if (t.active('Canvas/ObjectivePanel')) return 'Canvas/ObjectivePanel/Card/Close';
      // A level's customer is booked in the appointment register: the one it picked.
      if (t.active('Canvas/Register/Book/Footer/CallIn')) return 'Canvas/Register/Book/Footer/CallIn';
      for (const p of ['Arm', 'Forearm', 'Shoulder', 'Back', 'Chest', 'Neck', 'Hand', 'Thigh', 'Calf', 'Ankle', 'Cheek'])
        if (t.active('GameCanvas/BodySelectionPanel/BodyParts/' + p + '/StencilHolder/Stencil/Sticker')) return 'GameCanvas/BodySelectionPanel/BodyParts/' + p + '/StencilHolder/Stencil/Sticker';
      for (const c of ['Flowers', 'Animals', 'Script', 'Tribal', 'Skulls', 'Hearts'])
        if (t.active('Canvas/TattooSelectionPanel/Designs/' + c + '/Design0')) return 'Canvas/TattooSelectionPanel/Designs/' + c + '/Design0';
      return null;
    });
    if (next) {
      const at = await pointOf(next);
      if (at) await page.touchscreen.tap(at.x, at.y);
      await page.waitForTimeout(700);
    } else {
      await page.waitForTimeout(300);
    }
    if (await active('GameCanvas/TattooMachine')) {
      await page.waitForTimeout(2500);  // it glides in
      machine = await page.evaluate(() => Module.studio.test.colliderPoint('GameCanvas/TattooMachine'));
    }
  }
  await shot(path.join(shots, 'web-machine-ready.png'));

  // Down on the machine, then a slow drag to the left and up, as a finger would.
  const to = { x: machine.x - 160, y: machine.y - 40 };
  await touch('touchStart', machine.x, machine.y);
  for (let i = 1; i <= 30; i++) {
    await touch('touchMove', machine.x + ((to.x - machine.x) * i) / 30, machine.y + ((to.y - machine.y) * i) / 30);
    await page.waitForTimeout(33);
  }
  await page.waitForTimeout(300);
  const held = await page.evaluate(() => Module.studio.test.colliderPoint('GameCanvas/TattooMachine'));
  await shot(path.join(shots, 'web-machine-dragged.png'));
  await touch('touchEnd');
  assert.ok(held, 'the machine is still on screen');
  const moved = Math.hypot(held.x - machine.x, held.y - machine.y);
  const off = Math.hypot(held.x - to.x, held.y - to.y);
  assert.ok(moved > 100, `the machine moved with the finger (${moved.toFixed(0)} px)`);
  assert.ok(off < 60, `and is under it (${off.toFixed(0)} px away)`);

  // Frame times while the studio is busy (the figures of docs/web.md).
  await page.evaluate(() => { Module.studio.figures.stepMs.length = 0; });
  await page.waitForTimeout(3000);
  const steps = await page.evaluate(() => Module.studio.figures.stepMs.slice().sort((a, b) => a - b));
  figures.gameplayFrameMedianMs = +steps[Math.floor(steps.length / 2)].toFixed(2);
  figures.gameplayFrameP90Ms = +steps[Math.floor(steps.length * 0.9)].toFixed(2);
  figures.framesIn3s = steps.length;

  // The game's log is the page's, bounded, and not the console's (?log=1 asks for it there).
  // A line is "real time<TAB>game time<TAB>text".
  const log = await page.evaluate(() => ({ n: Module.log.lines.length, max: Module.log.max, drag: Module.log.lines.some((l) => l.endsWith('\tOnDrag called.')) }));
  assert.ok(log.drag && log.n <= log.max, `the drags are in the page's log (${JSON.stringify(log)})`);
  assert.ok(!consoleLines.some((t) => /\t(OnDrag called\.|\+{49})$/.test(t)), 'and not on the console');
});

// A stored (uncompressed) PNG as the game writes it, made from a small drawing.
async function keepATattooLikeTheGame(file) {
  return page.evaluate(async (name) => {
    const c = document.createElement('canvas');
    c.width = 64; c.height = 48;
    const x = c.getContext('2d');
    x.fillStyle = '#e27d7a'; x.fillRect(0, 0, 64, 48);
    x.fillStyle = '#1f1a1f'; x.fillRect(8, 8, 20, 30);
    const compressed = new Uint8Array(await (await new Promise((r) => c.toBlob(r, 'image/png'))).arrayBuffer());
    const stored = await Module.studio.uncompressPng(compressed);
    FS.writeFile('/save/gallery/' + name, stored);
    return Array.from(stored);
  }, file);
}
const storedInIndexedDb = (key) => page.evaluate((k) => new Promise((resolve) => {
  const r = indexedDB.open('tattoo-studio', 1);
  r.onsuccess = () => {
    const g = r.result.transaction('files').objectStore('files').get(k);
    g.onsuccess = () => resolve(g.result ? g.result.length : null);
  };
}), key);

test('what the game stored is there after a reload', async () => {
  const levels = await pref('Levels');
  const kept = 'tattoo-000001-level1-20270103T051700Z.png';
  const bytes = await keepATattooLikeTheGame(kept);
  await page.waitForTimeout(1600);  // the folder is looked at once a second
  const inDb = await storedInIndexedDb('gallery/' + kept);
  assert.ok(inDb && inDb < bytes.length / 2, `the tattoo is kept in IndexedDB, deflated (${inDb} of ${bytes.length} bytes)`);
  await page.reload();
  await until('the first complete frame after the reload', () => window.Module && Module.studio && Module.studio.figures.completeFrameMs !== null, null, 60);
  await page.waitForTimeout(500);
  assert.equal(await pref('TermsShown'), 1, 'the answer was kept');
  assert.equal(await pref('userConsent'), 1);
  assert.equal(await pref('Levels'), levels);
  assert.equal(await active('Canvas/TermsPanel'), false, 'so the question is not asked again');
  const stored = await page.evaluate(() => localStorage.getItem('tattoo-studio/settings'));
  assert.match(stored, /"TermsShown":1/);
  await shot(path.join(shots, 'web-after-reload.png'));
  const back = await page.evaluate((f) => Array.from(FS.readFile('/save/gallery/' + f)), kept);
  assert.deepEqual(back, bytes, 'the kept tattoo is back as the game wrote it');

  // And "Your tattoos" shows it.
  await openPage('?scene=Gallery');
  await until('the gallery to list the kept tattoo', () => Module.studio.test.active('Canvas/Cards/Card0') && !Module.studio.test.active('Canvas/EmptyNote'));
  await shot(path.join(shots, 'web-gallery-after-reload.png'));
});

test('the machine shop is tuned by taps: a tab opens its page, a "+" raises a property', async () => {
  await openPage('?scene=WeaponShop');
  await waitForScene('WeaponShop', 40);
  await until('the ink page', () => Module.studio.test.active('Canvas/Properties/Ink/Ammo/Upgrade'));
  await shot(path.join(shots, 'shop-web-ink-page.png'));
  await tapObject('Canvas/Properties/NeedleTab');
  await until('the needle page in place of the ink page', () => Module.studio.test.active('Canvas/Properties/Needle') && !Module.studio.test.active('Canvas/Properties/Ink'));
  const before = await pref('Range0');
  await tapObject('Canvas/Properties/Needle/Range/Upgrade');
  await until('the cord reach one step up', (was) => Module.studio.test.pref('Range0', -1) === (was < 0 ? 600 : was) + 100, before);
  await page.waitForTimeout(300);
  await shot(path.join(shots, 'shop-web-needle-page.png'));
});

test('the page is installable, and a second visit starts offline', async () => {
  await openPage();
  const manifest = await page.evaluate(async () => {
    const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const sizes = await Promise.all(m.icons.map((i) => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve(`${img.naturalWidth}x${img.naturalHeight}`);
      img.onerror = () => resolve('missing');
      img.src = i.src;
    })));
    return { name: m.name, display: m.display, orientation: m.orientation, declared: m.icons.map((i) => i.sizes), sizes };
  });
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  assert.ok(manifest.name);
  assert.deepEqual(manifest.sizes, ['192x192', '512x512']);
  assert.deepEqual(manifest.declared, manifest.sizes);

  await until('the service worker to keep the game', async () => {
    const r = await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) return false;
    const keys = await caches.keys();
    const cache = await caches.open(keys.find((k) => k.startsWith('tattoo-studio-')));
    return !!(await cache.match('tattoo-studio.data')) && !!r.active;
  });
  await context.setOffline(true);
  try {
    const f = await openPage('?offline=1');
    assert.ok(f.completeFrameMs > 0);
    assert.equal(await page.evaluate(() => Module.studio.test.scene()), 'StartUp', 'the game starts from the cache');
  } finally {
    await context.setOffline(false);
  }
});

test('held upright, the page asks to turn the phone', async () => {
  await page.setViewportSize({ width: 390, height: 844 });
  try {
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display), 'flex');
    await shot(path.join(shots, 'web-upright.png'));
  } finally {
    await page.setViewportSize({ width: 844, height: 390 });
  }
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display), 'none');
});

test('Quit leaves full screen and shows the closed studio, which opens again', async () => {
  await waitForScene('MainMenu', 40);
  await page.waitForTimeout(500);
  await closeAdIfShown();
  // The sound starts with the first tap (the ad question's); the menu's music loops.
  await until('the music', () => Module.studio.test.loopingSounds().some((f) => /music/.test(f)), null, 10);
  await tapObject('Canvas/Exit');
  await tapObject('Canvas/ExitPanel/Card/Quit');
  await until('the closed screen', () => !document.getElementById('ended').hidden);
  assert.equal(await page.evaluate(() => !!document.fullscreenElement), false, 'no longer full screen');
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).visibility), 'hidden', 'the frozen menu is gone');
  await shot(path.join(shots, 'web-closed.png'));
  const again = await page.evaluate(() => { const r = document.getElementById('reopen').getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2, w: r.width, h: r.height }; });
  assert.ok(again.w >= 44 && again.h >= 44, 'a button a finger can take');
  await page.touchscreen.tap(again.x, again.y);
  await until('the studio to open again', () => window.Module && Module.studio && Module.studio.figures.completeFrameMs !== null && document.getElementById('ended').hidden, null, 60);
});

test('a store the page cannot read is kept aside as it is, and the game starts afresh', async () => {
  for (const damaged of ['{"settings": {"TermsShown": "yes"', '{"settings": {"TermsShown": 1}}\u0000 and then some']) {
    // From a page of the same site without the game, whose leaving would flush the store over it.
    await page.goto(baseUrl + 'no-game-here');
    await page.evaluate((t) => {
      Object.keys(localStorage).filter((k) => k.startsWith('tattoo-studio/settings.damaged-')).forEach((k) => localStorage.removeItem(k));
      localStorage.setItem('tattoo-studio/settings', t);
    }, damaged);
    await openPage();
    await page.waitForTimeout(300);
    assert.ok(await active('Canvas/TermsPanel'), `a first start again: the question is asked (${JSON.stringify(damaged)}; stored: ${await page.evaluate(() => JSON.stringify(Object.entries(localStorage)))})`);
    const aside = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('tattoo-studio/settings.damaged-')));
    assert.equal(aside.length, 1, 'the unreadable text is kept under a key of its own');
    assert.equal(await page.evaluate((k) => localStorage.getItem(k), aside[0]), damaged, 'all of it');
  }
});

test('a damaged store that cannot be kept aside (a full quota) is never written over', async () => {
  const damaged = '{"settings": {"Levels": 9';
  const full = await context.newPage();
  // The quota has room for nothing more: a key of its own for the copy is refused.
  await full.addInitScript(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (String(k).includes('.damaged-')) throw new DOMException('the quota is full', 'QuotaExceededError');
      return setItem.call(this, k, v);
    };
  });
  // One tab of the game at a time; its leaving flushes its store, so before the damaged text goes in.
  const previous = page;
  await previous.goto(baseUrl + 'no-game-here');
  await full.goto(baseUrl + 'no-game-here');
  await full.evaluate((t) => {
    Object.keys(localStorage).filter((k) => k.startsWith('tattoo-studio/settings.damaged-')).forEach((k) => localStorage.removeItem(k));
    localStorage.setItem('tattoo-studio/settings', t);
  }, damaged);
  page = full;
  try {
    await openPage();
    await until('the question', () => Module.studio.test.active('Canvas/TermsPanel'));
    await tapObject('Canvas/TermsPanel/Card/Yes');
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => localStorage.getItem('tattoo-studio/settings')), damaged, 'the answer (saved at once) did not go over it');
  } finally {
    page = previous;
    await full.close();
  }
});

test('a second tab says the studio is open in the other one and writes nothing', async () => {
  await openPage();
  const before = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
  const second = await context.newPage();
  try {
    await second.goto(baseUrl);
    await second.waitForFunction(() => window.Module && Module.studio && Module.studio.figures.otherTab === true, null, { timeout: 60000 });
    assert.equal(await second.locator('#other-tab').isVisible(), true);
    assert.match(await second.locator('#other-tab').innerText(), /The studio is open in another tab/);
    await second.waitForTimeout(500);
    await second.screenshot({ path: path.join(shots, 'web-second-tab.png') });
  } finally {
    await second.close();
  }
  assert.equal(await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort())), before);
});

test('the WebGL drawer draws the same start-up screen', async () => {
  const t0 = Date.now();
  const f = await openPage('?draw=webgl');
  assert.equal(f.drawer, 'webgl');
  const s = await frame();
  assert.ok(s.litShare > 0.95 && s.colours > 40, `the studio is drawn (lit ${s.litShare}, ${s.colours} colours)`);
  await shot(path.join(shots, 'web-startup-webgl.png'));
  figures.reloadMs = Date.now() - t0;
});
