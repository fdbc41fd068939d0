// The web build in Debian's Chromium, played by touch as on a phone:
//   node tests/web/browser_test.mjs SITE_DIR PROGRAM RES_DIR OUT_DIR
// SITE_DIR is build-web/site, PROGRAM the desktop build's program, whose automation
// reports the layout (the positions of buttons and the solver's drags) for the same
// window shape; the browser is driven only by touches and the back button, and the
// stored settings are read afterwards.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [siteDir, program, resDir, outDir] = process.argv.slice(2);
const PORT = 8765;
const URL = `http://127.0.0.1:${PORT}/`;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SHAPES = [{ width: 360, height: 640 }, { width: 390, height: 844 }, { width: 412, height: 915 }];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// --- The layout, as the desktop program reports it for a window of the canvas's size.
function layoutFor(width, height) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-layout-'));
  const script = path.join(dir, 'script.txt');
  fs.writeFileSync(script, [
    'wait 3', `dump ${dir}/home.txt`, 'tap-node Button_2', 'wait 1.5', `dump ${dir}/levels.txt`,
    'tap-node PRAWN', 'wait 1.5', `dump ${dir}/grid.txt`, 'tap-node level1', 'wait 1', 'solve', ''].join('\n'));
  const out = execFileSync(program, ['--headless', '--size', `${width}x${height}`, '--res', resDir,
    '--data-dir', path.join(dir, 'data'), '--script', script], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  const find = (file, name) => {
    const m = new RegExp(`name="${name}" tag=-?\\d+ pos=\\(([-\\d.]+),([-\\d.]+)\\)`).exec(fs.readFileSync(`${dir}/${file}`, 'utf8'));
    if (!m) throw new Error(`layout: no ${name} in ${file}`);
    return { x: +m[1], y: +m[2] };
  };
  const drags = [...out.matchAll(/solve: drag ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)/g)]
    .map((m) => ({ from: { x: +m[1], y: +m[2] }, to: { x: +m[3], y: +m[4] } }));
  const layout = {
    shallowReef: find('home.txt', 'Button_2'), prawn: find('levels.txt', 'PRAWN'),
    level1: find('grid.txt', 'level1'), drags,
  };
  fs.rmSync(dir, { recursive: true, force: true });
  return layout;
}

// --- The browser.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-chromium-'));
async function launch() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, userDataDir: profile });
}

async function openPage(browser, viewport, problems) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 Mobile Safari/537.36' });
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  return page;
}

async function load(page, how = 'goto') {
  if (how === 'goto') await page.goto(URL, { waitUntil: 'load' });
  else await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-reef-ready]', { timeout: 30000 });
  await sleep(3500);  // the loading screen hands over to home
}

// A design point (origin bottom-left, 800 wide) on the page.
async function pagePoint(page, p) {
  const r = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return { left: b.left, top: b.top, width: b.width, height: b.height }; });
  const scale = r.width / 800;
  return { x: r.left + p.x * scale, y: r.top + r.height - p.y * scale };
}

async function tap(page, p) {
  const at = await pagePoint(page, p);
  await page.touchscreen.tap(at.x, at.y);
}

async function drag(page, from, to) {
  const a = await pagePoint(page, from), b = await pagePoint(page, to);
  await page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= 10; i++) {
    await sleep(20);
    await page.touchscreen.touchMove(a.x + (b.x - a.x) * i / 10, a.y + (b.y - a.y) * i / 10);
  }
  await sleep(40);
  await page.touchscreen.touchEnd();
}

// Finger 0 rests on `held`; finger 1 comes down on `over`, moves around it and lifts; then finger 0 lifts.
async function secondFingerOver(page, held, over) {
  const a = await pagePoint(page, held), b = await pagePoint(page, over);
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const f0 = { x: a.x, y: a.y, id: 0 };
  await touch('touchStart', [f0]);
  await sleep(50);
  await touch('touchStart', [f0, { x: b.x, y: b.y, id: 1 }]);
  for (let i = 1; i <= 8; i++) {
    await sleep(20);
    await touch('touchMove', [f0, { x: b.x + (i % 2 ? 6 : -6), y: b.y + i, id: 1 }]);
  }
  await touch('touchEnd', [f0]);
  await sleep(50);
  await touch('touchEnd', []);
  await cdp.detach();
}

async function storedSettings(page) {
  return page.evaluate(() => {
    try { return new TextDecoder().decode(FS.readFile('/data/settings.dat')); } catch (e) { return ''; }
  });
}

async function pixel(page, p) {
  const at = await pagePoint(page, p);
  const shot = await page.screenshot({ clip: { x: at.x - 2, y: at.y - 2, width: 4, height: 4 }, encoding: 'base64' });
  return shot;
}

const server = spawn('python3', ['-m', 'http.server', String(PORT), '--bind', '127.0.0.1', '--directory', siteDir],
  { stdio: 'ignore' });
try {
  for (let i = 0; i < 50; i++) {
    try { await fetch(URL); break; } catch { await sleep(100); }
  }
  fs.mkdirSync(outDir, { recursive: true });
  let browser = await launch();
  let problems = [];
  let page = await openPage(browser, PHONE, problems);
  const started = Date.now();
  await load(page);
  check(problems.length === 0, `loads to home with no console error and no failed request ${problems.join('; ')}`);
  console.log(`     (ready and home after ${Date.now() - started} ms)`);
  const canvas = await page.$eval('#canvas', (c) => ({ w: Math.round(c.getBoundingClientRect().width), h: Math.round(c.getBoundingClientRect().height), px: c.width }));
  check(canvas.px === canvas.w * 3, `canvas at the pixel ratio (${canvas.w} x ${canvas.h} points, ${canvas.px} pixels wide)`);
  const layout = layoutFor(canvas.w, canvas.h);
  check(layout.drags.length >= 2, `the layout names ${layout.drags.length} drags for level 1`);

  // Back button: from the level grid to home.
  const homeLook = await pixel(page, layout.shallowReef);
  await tap(page, layout.shallowReef);
  await sleep(1500);
  await tap(page, layout.prawn);
  await sleep(1500);
  const gridLook = await pixel(page, layout.shallowReef);
  await page.goBack();
  await sleep(1500);
  const backLook = await pixel(page, layout.shallowReef);
  check(gridLook !== homeLook && backLook === homeLook, 'the back button leaves the level grid to home');

  // Home -> Shallow Reef -> Prawn -> level 1, won by dragging every piece.
  await tap(page, layout.shallowReef);
  await sleep(1500);
  await tap(page, layout.prawn);
  await sleep(1500);
  await tap(page, layout.level1);
  await sleep(1500);
  for (const d of layout.drags.slice(0, -1)) {
    await drag(page, d.from, d.to);
    await sleep(500);
  }
  // The last piece held by one finger while a second one moves over its place: the second
  // finger is no drag of its own and does not move the piece, so nothing lands.
  const last = layout.drags[layout.drags.length - 1];
  await secondFingerOver(page, last.from, last.to);
  await sleep(2000);
  check(!/i 5:PRAWN 1\n/.test(await storedSettings(page)), 'a second finger drags nothing');
  await drag(page, last.from, last.to);
  await sleep(3000);
  await page.screenshot({ path: path.join(outDir, 'won-390x844.png') });
  check(/i 5:PRAWN 1\n/.test(await storedSettings(page)), 'level 1 won by touch: PRAWN holds 1');

  await load(page, 'reload');
  check(/i 5:PRAWN 1\n/.test(await storedSettings(page)), 'a reload keeps the progress');

  await page.evaluate(() => navigator.serviceWorker.ready);
  await browser.close();
  browser = await launch();
  problems = [];
  page = await openPage(browser, PHONE, problems);
  await load(page);
  check(/i 5:PRAWN 1\n/.test(await storedSettings(page)), 'a new browser on the same profile keeps the progress');

  await page.setOfflineMode(true);
  await load(page, 'reload');
  check(true, 'offline, the page opens from the service worker');
  await page.setOfflineMode(false);

  for (const shape of SHAPES) {
    await page.setViewport({ ...shape, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await load(page, 'reload');  // scenes are laid out for the page's shape at launch
    const file = path.join(outDir, `home-${shape.width}x${shape.height}.png`);
    await page.screenshot({ path: file });
    console.log(`     screenshot ${file}`);
  }
  await browser.close();
} catch (e) {
  console.log(`FAIL ${e.stack || e}`);
  failures++;
} finally {
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(failures ? `${failures} browser check(s) failed` : 'all browser checks passed');
process.exit(failures ? 1 : 0);
