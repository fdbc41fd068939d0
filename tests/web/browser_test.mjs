// The web build in Debian's Chromium, played by touch as on a phone:
//   node tests/web/browser_test.mjs SITE_DIR PROGRAM RES_DIR OUT_DIR
// SITE_DIR is build-web/site, PROGRAM the desktop build's program, whose automation
// reports the layout (the positions of buttons and the solver's drags) for the same
// window shape; the browser is driven only by touches and the back button, and the
// stored settings are read afterwards.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import zlib from 'node:zlib';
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

// --- PNG pictures as Chromium and the desktop program write them (8 bits, RGB or RGBA).
function decodePng(bytes) {
  let at = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (at < bytes.length) {
    const len = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8), body = bytes.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('png: only 8-bit RGB(A), not interlaced');
    } else if (type === 'IDAT') idat.push(body);
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), stride = width * channels;
  const px = Buffer.alloc(width * height * 4), line = Buffer.alloc(stride), prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      line[i] = (src[i] + pred) & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) px[(y * width + x) * 4 + k] = line[x * channels + k];
      px[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    line.copy(prev);
  }
  return { width, height, px };
}

// Mean difference of two pictures of the same screen (any sizes), 0..255, over a part given
// in fractions of the picture ({ x0, y0, x1, y1 }, top left origin).
function difference(a, b, part = { x0: 0, y0: 0, x1: 1, y1: 1 }) {
  let sum = 0, n = 0;
  const w = Math.max(1, Math.round((part.x1 - part.x0) * b.width)), h = Math.max(1, Math.round((part.y1 - part.y0) * b.height));
  for (let j = 0; j < h; j++) {
    for (let i = 0; i < w; i++) {
      const u = part.x0 + (i + 0.5) / b.width, v = part.y0 + (j + 0.5) / b.height;
      const pa = (Math.min(a.height - 1, Math.floor(v * a.height)) * a.width + Math.min(a.width - 1, Math.floor(u * a.width))) * 4;
      const pb = (Math.min(b.height - 1, Math.floor(v * b.height)) * b.width + Math.min(b.width - 1, Math.floor(u * b.width))) * 4;
      for (let k = 0; k < 3; k++) sum += Math.abs(a.px[pa + k] - b.px[pb + k]);
      n += 3;
    }
  }
  return sum / n;
}

// --- The layout and the look of each screen, as the desktop program reports them for a
// window of the canvas's size: positions from its dumps, pictures from its screenshots.
function layoutFor(width, height) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-layout-'));
  const script = path.join(dir, 'script.txt');
  const shot = (name) => `screenshot ${dir}/${name}.png`;
  fs.writeFileSync(script, [
    'wait 0.3', shot('loading'), 'wait 2.7', `dump ${dir}/home.txt`, shot('home'),
    'tap-node Button_2', 'wait 1.5', `dump ${dir}/sets.txt`, shot('sets0'),
    'tap-node PRAWN', 'wait 1.5', `dump ${dir}/grid.txt`, shot('grid0'),
    'tap-node level1', 'wait 2.5', shot('play1'), 'echo level 1', 'solve', 'wait 4', shot('won'),
    'key back', 'wait 1.5', 'key back', 'wait 1.5', 'tap-node Button_2', 'wait 1.5', shot('sets1'),
    'tap-node PRAWN', 'wait 1.5', shot('grid1'), 'tap-node level2', 'wait 2.5', shot('play2'), 'echo level 2', 'solve', ''].join('\n'));
  const out = execFileSync(program, ['--headless', '--size', `${width}x${height}`, '--res', resDir,
    '--data-dir', path.join(dir, 'data'), '--script', script], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  const dump = (file) => fs.readFileSync(`${dir}/${file}`, 'utf8');
  const find = (file, name) => {
    const m = new RegExp(`name="${name}" tag=-?\\d+ pos=\\(([-\\d.]+),([-\\d.]+)\\)`).exec(dump(file));
    if (!m) throw new Error(`layout: no ${name} in ${file}`);
    return { x: +m[1], y: +m[2] };
  };
  const designHeight = +/size=\(800\.0,([\d.]+)\)/.exec(dump('home.txt'))[1];
  // The Prawn card's count of levels won, the text under its name.
  const card = /name="PRAWN"[^\n]*\n(?:[^\n]*\n)*?\s*BitmapText name="" tag=-?\d+ pos=\(([-\d.]+),([-\d.]+)\) size=\(([\d.]+),([\d.]+)\)/.exec(dump('sets.txt'));
  if (!card) throw new Error('layout: no count on the PRAWN card');
  const [cx, cy, cw, ch] = card.slice(1).map(Number);
  const drags = (text) => [...text.matchAll(/solve: drag ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)/g)]
    .map((m) => ({ from: { x: +m[1], y: +m[2] }, to: { x: +m[3], y: +m[4] } }));
  const [, level1, level2] = out.split(/^level \d$/m);
  const looks = {};
  for (const name of ['loading', 'home', 'sets0', 'grid0', 'play1', 'won', 'sets1', 'grid1', 'play2'])
    looks[name] = decodePng(fs.readFileSync(`${dir}/${name}.png`));
  const layout = {
    shallowReef: find('home.txt', 'Button_2'), prawn: find('sets.txt', 'PRAWN'),
    level1: find('grid.txt', 'level1'), level2: find('grid.txt', 'level2'),
    drags: drags(level1), drags2: drags(level2), looks,
    prawnCount: { x0: (cx - cw) / 800, x1: (cx + cw) / 800, y0: 1 - (cy + ch) / designHeight, y1: 1 - (cy - ch) / designHeight },
  };
  fs.rmSync(dir, { recursive: true, force: true });
  return layout;
}

// --- The browser.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-chromium-'));
async function launch() {
  // Audio as on a phone: locked until the first touch.
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, userDataDir: profile });
}

// What the speakers would play: every audio context the page makes also feeds a meter.
function meterAudio() {
  const Base = window.AudioContext || window.webkitAudioContext;
  const meters = [];
  class Metered extends Base {
    constructor(...args) { super(...args); this.reefMeter = this.createAnalyser(); meters.push(this); }
  }
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (to, ...rest) {
    if (to instanceof AudioDestinationNode && to.context.reefMeter) connect.call(this, to.context.reefMeter);
    return connect.call(this, to, ...rest);
  };
  window.AudioContext = window.webkitAudioContext = Metered;
  window.reefTestAudio = () => meters.map((c) => {
    const d = new Float32Array(c.reefMeter.fftSize);
    c.reefMeter.getFloatTimeDomainData(d);
    return { state: c.state, level: d.reduce((m, v) => Math.max(m, Math.abs(v)), 0) };
  });
}

// Reads the page without acting as a user: puppeteer's own evaluate counts as a gesture,
// which would unlock the audio before any touch.
const sessions = new WeakMap();
async function read(page, expression) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const r = await sessions.get(page).send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

let logLines = [];
async function openPage(browser, viewport, problems) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(meterAudio);
  await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 Mobile Safari/537.36' });
  page.on('console', (m) => { logLines.push(m.text()); if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  await page.bringToFront();  // a tab behind another is hidden, and the game waits in the background
  return page;
}

// Polls until `probe` answers something truthy; throws after the bound with what it waited for.
async function until(what, probe, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const answer = await probe();
    if (answer) return answer;
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
    await sleep(100);
  }
}

const logged = (line) => until(`the log line "${line}"`, () => logLines.some((l) => l.includes(line)));

async function canvasBox(page) {
  return read(page, `(() => { const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.left, y: b.top, width: b.width, height: b.height }; })()`);
}

// The canvas as the player sees it, at one picture pixel per point.
async function look(page) {
  const clip = { ...(await canvasBox(page)), scale: 1 };
  const dpr = page.viewport().deviceScaleFactor;
  clip.scale = 1 / dpr;
  return decodePng(await page.screenshot({ clip, type: 'png' }));
}

// Waits until the canvas shows `screen` (closer to its desktop picture than to any of
// `others`) and holds still.
async function showing(page, screen, others) {
  let last = null;
  return until(`the ${screen} screen`, async () => {
    const now = await look(page);
    const near = difference(now, layout.looks[screen]);
    const still = last && difference(now, last) < 2;
    last = now;
    return still && others.every((o) => near < difference(now, layout.looks[o])) && now;
  });
}

// Waits until the picture changed from `before` and holds still again.
async function settled(page, before) {
  let last = null, changed = !before;
  return until('the screen to settle', async () => {
    const now = await look(page);
    changed ||= difference(now, before) > 3;
    const still = last && difference(now, last) < 1.5;
    last = now;
    return changed && still && now;
  });
}

async function load(page, how = 'goto') {
  if (how === 'goto') await page.goto(URL, { waitUntil: 'load' });
  else await page.reload({ waitUntil: 'load' });
  await until('the first frame', () => read(page, `document.body.hasAttribute('data-reef-ready')`));
}

// A design point (origin bottom-left, 800 wide) on the page.
async function pagePoint(page, p) {
  const r = await canvasBox(page);
  const scale = r.width / 800;
  return { x: r.x + p.x * scale, y: r.y + r.height - p.y * scale };
}

async function tap(page, p) {
  const at = await pagePoint(page, p);
  await page.touchscreen.tap(at.x, at.y);
}

async function drag(page, from, to) {
  const a = await pagePoint(page, from), b = await pagePoint(page, to);
  await page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= 10; i++) {
    await sleep(20);  // a finger's pace, not a wait for the game
    await page.touchscreen.touchMove(a.x + (b.x - a.x) * i / 10, a.y + (b.y - a.y) * i / 10);
  }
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

const audio = (page) => read(page, 'window.reefTestAudio()');
const sounding = async (page) => (await audio(page)).some((c) => c.state === 'running' && c.level > 0.01);
const silent = async (page) => (await audio(page)).every((c) => c.state !== 'running' || c.level < 1e-4);

// Progress as the player sees it: from home, the Prawn card counts 1 of 80 (its count looks
// as on the desktop after a won level, not as before), and level 2 opens its play screen.
async function checkProgress(page, when) {
  await showing(page, 'home', ['loading', 'sets0']);
  await tap(page, layout.shallowReef);
  const sets = await showing(page, 'sets1', ['home', 'grid1']);
  const won = difference(sets, layout.looks.sets1, layout.prawnCount), fresh = difference(sets, layout.looks.sets0, layout.prawnCount);
  check(won < fresh, `${when}: the Prawn card shows 1 of 80 (its count ${won.toFixed(1)} from the won look, ${fresh.toFixed(1)} from 0 of 80)`);
  await tap(page, layout.prawn);
  await showing(page, 'grid1', ['sets1', 'home']);
  logLines = [];
  await tap(page, layout.level2);
  await logged('Start Level:PRAWN-2');
  await showing(page, 'play2', ['grid1', 'play1']);
  check(true, `${when}: level 2 is open: tapped, its play screen opens`);
}

// The bands beside the canvas: no pixel of the page outside the canvas is black, and each
// has the colour of the backdrop at its height (found in the canvas's nearest row).
function bandFaults(picture, box, dpr) {
  const x0 = Math.round(box.x * dpr), y0 = Math.round(box.y * dpr);
  const x1 = Math.round((box.x + box.width) * dpr) - 1, y1 = Math.round((box.y + box.height) * dpr) - 1;
  const at = (x, y) => picture.px.subarray((y * picture.width + x) * 4, (y * picture.width + x) * 4 + 3);
  const inset = 3 * dpr;  // clear of the canvas's filtered edge
  const faults = [];
  const probe = (x, y) => {
    const p = at(x, y), row = Math.min(y1 - inset, Math.max(y0 + inset, y));
    if (p[0] + p[1] + p[2] < 40) { faults.push(`black at ${x},${y}`); return; }
    for (let cx = x0 + inset; cx <= x1 - inset; cx += dpr) {
      const e = at(cx, row);
      if (Math.max(...[0, 1, 2].map((k) => Math.abs(p[k] - e[k]))) <= 40) return;
    }
    faults.push(`(${[...p]}) at ${x},${y}, a colour not in the backdrop's row ${row}`);
  };
  for (let k = 1; k < 8; k++) {
    const x = Math.round(x0 + (x1 - x0) * k / 8), y = Math.round(y0 + (y1 - y0) * k / 8);
    if (y0 > 0) { probe(x, 0); probe(x, y0 - 1); }
    if (y1 < picture.height - 1) { probe(x, picture.height - 1); probe(x, y1 + 1); }
    if (x0 > 0) { probe(0, y); probe(x0 - 1, y); }
    if (x1 < picture.width - 1) { probe(picture.width - 1, y); probe(x1 + 1, y); }
  }
  return faults;
}

// Waits until the bands follow the picture (they are painted a few times a second), then
// keeps the screenshot.
async function checkBands(page, file, what) {
  let faults = [];
  try {
    await until(`bands in the backdrop's colours (${what})`, async () => {
      const box = await canvasBox(page);
      const bytes = await page.screenshot({ type: 'png' });
      faults = bandFaults(decodePng(bytes), box, page.viewport().deviceScaleFactor);
      if (faults.length === 0) fs.writeFileSync(file, bytes);
      return faults.length === 0;
    }, 10);
  } catch { /* reported below */ }
  const painted = faults.length ? await read(page, 'document.body.style.background.slice(0, 60)') : '';
  check(faults.length === 0, `${what}: no black band, the page beside the canvas continues the backdrop ${faults.slice(0, 3).join('; ')} ${painted}`);
  console.log(`     screenshot ${file}`);
}

let layout;
const server = spawn('python3', ['-m', 'http.server', String(PORT), '--bind', '127.0.0.1', '--directory', siteDir],
  { stdio: 'ignore' });
try {
  await until('the file server', async () => { try { await fetch(URL); return true; } catch { return false; } });
  fs.mkdirSync(outDir, { recursive: true });
  let browser = await launch();
  let problems = [];
  let page = await openPage(browser, PHONE, problems);
  const started = Date.now();
  await load(page);
  const canvas = await read(page, `(() => { const c = document.getElementById('canvas'), b = c.getBoundingClientRect();
    return { w: Math.round(b.width), h: Math.round(b.height), px: c.width }; })()`);
  check(canvas.px === canvas.w * 3, `canvas at the pixel ratio (${canvas.w} x ${canvas.h} points, ${canvas.px} pixels wide)`);
  layout = layoutFor(canvas.w, canvas.h);
  check(layout.drags.length >= 2 && layout.drags2.length >= 2, `the layout names ${layout.drags.length} drags for level 1, ${layout.drags2.length} for level 2`);
  await showing(page, 'home', ['loading', 'sets0']);
  check(problems.length === 0, `loads to home with no console error and no failed request ${problems.join('; ')}`);
  console.log(`     (home after ${Date.now() - started} ms)`);

  // Sound: locked until the first touch, then the menu music plays.
  const locked = await audio(page);
  // Headless Chromium lets every page play, so the lock itself cannot be shown here.
  console.log(`     (audio before any touch: ${locked.map((c) => c.state).join(', ') || 'no context'})`);

  // Back button: from the level grid to home.
  await tap(page, layout.shallowReef);
  await showing(page, 'sets0', ['home', 'grid0']);
  await until('the music after the first touch', () => sounding(page));
  check(true, 'the first touch unlocks the audio: it runs and the music plays');
  await tap(page, layout.prawn);
  await showing(page, 'grid0', ['sets0', 'home']);
  await page.goBack();
  await showing(page, 'home', ['grid0', 'sets0']);
  check(true, 'the back button leaves the level grid to home');

  // Another tab in front hides the page: the game goes to the background (its music stops)
  // and comes back to the foreground when the page is shown again.
  const other = await browser.newPage();
  await other.bringToFront();
  await until('the page hidden', () => read(page, `document.visibilityState === 'hidden'`));
  await until('silence in the background', () => silent(page), 10);
  check(true, 'a hidden page is background: the music stops');
  await page.bringToFront();
  await other.close();
  await until('the music in the foreground', () => sounding(page), 10);
  check(true, 'shown again it is foreground: the music plays again');

  // Home -> Shallow Reef -> Prawn -> level 1, won by dragging every piece.
  await tap(page, layout.shallowReef);
  await showing(page, 'sets0', ['home', 'grid0']);
  await tap(page, layout.prawn);
  await showing(page, 'grid0', ['sets0', 'home']);
  logLines = [];
  await tap(page, layout.level1);
  await logged('Start Level:PRAWN-1');
  let before = await showing(page, 'play1', ['grid0']);
  for (const d of layout.drags.slice(0, -1)) {
    await drag(page, d.from, d.to);
    before = await settled(page, before);
  }
  // The last piece held by one finger while a second one moves over its place: the second
  // finger is no drag of its own and does not move the piece, so nothing lands.
  const last = layout.drags[layout.drags.length - 1];
  await secondFingerOver(page, last.from, last.to);
  await settled(page, null);
  check(!logLines.some((l) => l.includes('Finish Level:PRAWN-1')), 'a second finger drags nothing');
  await drag(page, last.from, last.to);
  await logged('Finish Level:PRAWN-1');
  await showing(page, 'won', ['play1']);
  await page.screenshot({ path: path.join(outDir, 'won-390x844.png') });
  check(true, 'level 1 won by touch');

  await load(page, 'reload');
  await checkProgress(page, 'after a reload');

  await read(page, 'navigator.serviceWorker.ready.then(() => true)');
  await browser.close();
  browser = await launch();
  problems = [];
  page = await openPage(browser, PHONE, problems);
  await load(page);
  await checkProgress(page, 'in a new browser on the same profile');

  await page.setOfflineMode(true);
  await load(page, 'reload');
  await showing(page, 'home', ['loading', 'sets1']);
  check(true, 'offline, the page opens from the service worker to home');
  await page.setOfflineMode(false);

  // Phone shapes, each launched at its size, then turned and the address bar's resizing: the
  // view is fitted again and the bands beside it continue the backdrop.
  for (const shape of SHAPES) {
    await page.setViewport({ ...shape, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await load(page, 'reload');
    await settled(page, null);
    await checkBands(page, path.join(outDir, `home-${shape.width}x${shape.height}.png`), `home at ${shape.width} x ${shape.height}`);
  }
  const turns = [{ width: 915, height: 412 }, { width: 412, height: 860 }, { width: 412, height: 915 }];
  for (const shape of turns) {
    await page.setViewport({ ...shape, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await until('the canvas fitted again', async () => {
      const b = await canvasBox(page);
      const inside = b.x > -1 && b.y > -1 && b.x + b.width < shape.width + 1 && b.y + b.height < shape.height + 1;
      return inside && (Math.abs(b.width - shape.width) < 3 || Math.abs(b.height - shape.height) < 3);
    }, 10);
    await checkBands(page, path.join(outDir, `resized-${shape.width}x${shape.height}.png`), `resized to ${shape.width} x ${shape.height} without a reload`);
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
