// The web build in Debian's Chromium, played by touch as on a phone:
//   node tests/web/browser_test.mjs SITE_DIR PROGRAM RES_DIR OUT_DIR
// SITE_DIR is build-web/site, PROGRAM the desktop build's program, whose automation
// reports the layout (the positions of buttons and the solver's drags, and a picture of
// each screen) for the same window shape; the browser is driven only by touches and the
// back button, and what it shows is compared with those pictures.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { decodePng, difference, layoutFor, serveSite, settingsLayoutFor, sleep, until } from './phone.mjs';

const [siteDir, program, resDir, outDir] = process.argv.slice(2);
let URL;  // the test server's, once it listens
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SHAPES = [{ width: 360, height: 640 }, { width: 390, height: 844 }, { width: 412, height: 915 }];
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// --- The browser.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-chromium-'));
async function launch() {
  // Audio as on a phone, locked until the first touch, where headless Chromium obeys it.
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

let logLines = [], lastPage = null;
async function openPage(browser, viewport, problems) {
  const page = await browser.newPage();
  lastPage = page;
  await page.evaluateOnNewDocument(meterAudio);
  await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 Mobile Safari/537.36' });
  page.on('console', (m) => { logLines.push(m.text()); if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  await page.bringToFront();  // a tab behind another is hidden, and the game waits in the background
  return page;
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
// `others`) and holds still, or, where the backdrop's fish and bubbles never let it hold
// still between two slow looks, until it has stayed that screen for five looks in a row.
async function showing(page, screen, others, shown = layout) {
  let last = null, streak = 0;
  return until(`the ${screen} screen`, async () => {
    const now = await look(page);
    const near = difference(now, shown.looks[screen]);
    const nearest = others.every((o) => near < difference(now, shown.looks[o]));
    const still = last && difference(now, last) < 2;
    last = now;
    streak = nearest ? streak + 1 : 0;
    return nearest && (still || streak >= 5) && now;
  }, 60);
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

// The platform's stand-in ad (on opening the settings, on a restart) covers the page and
// takes every touch until it closes, as a phone's ad does.
const adGone = (page) => until('the ad to close', () => read(page, `!document.querySelector('.overlay')`), 10);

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
  await showing(page, 'play2', ['grid1', 'opening2', 'play1']);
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
      fs.writeFileSync(file, bytes);
      return faults.length === 0;
    }, 10);
  } catch { /* reported below */ }
  const painted = faults.length ? await read(page, 'document.body.style.background.slice(0, 60)') : '';
  check(faults.length === 0, `${what}: no black band, the page beside the canvas continues the backdrop${faults.length ? ` ${faults.slice(0, 3).join('; ')} ${painted}` : ''}`);
  console.log(`     screenshot ${file}`);
}

// --- The files that come later, and updates from one build to the next.

// Loading speed: a new player with the second package held back. The page marks home ready
// (what the bench times) when home shows, from home's own package, with its ribbon.
async function checkHomeReadyBeforeTheRest(browser) {
  const context = await browser.createBrowserContext();
  const problems = [];
  site.hold('reefwright-rest.pack');
  try {
    const page = await openPage(context, PHONE, problems);
    logLines = [];
    await load(page);
    await until('home marked ready', () => read(page, `document.body.hasAttribute('data-reef-home')`), 20);
    await showing(page, 'home', ['loading', 'sets0']);
    check(!(await read(page, `document.body.hasAttribute('data-reef-rest')`)), 'home shows and is marked ready before the second package is in');
    const missing = logLines.filter((l) => /missing file: (UI\.xml|maybeLike\.png|CSBs\/HomeScene)/.test(l));
    check(missing.length === 0, `home's package holds its scene, ribbon and words ${missing.join('; ')}`);
    check(problems.length === 0, `no console error and no failed request before the rest ${problems.join('; ')}`);
  } finally {
    site.release('reefwright-rest.pack');
    await context.close();
  }
}

// A new player whose second package is held back: home shows, a tapped screen waits under
// the page's mark and opens once the package is in.
async function checkScreenWaitsForTheRest(browser) {
  const context = await browser.createBrowserContext();
  const problems = [];
  site.hold('reefwright-rest.pack');
  try {
    const page = await openPage(context, PHONE, problems);
    await load(page);
    await showing(page, 'home', ['loading', 'sets0']);
    await tap(page, layout.shallowReef);
    await until('the waiting mark', () => read(page, `!document.getElementById('waiting').hidden`), 10);
    await sleep(500);  // time for a screen that did not wait to show
    const still = await look(page);
    check(difference(still, layout.looks.home) < difference(still, layout.looks.sets0),
      'a screen tapped before the rest of the files arrived waits on home under the mark');
    site.release('reefwright-rest.pack');
    await showing(page, 'sets0', ['home', 'grid0']);
    check(await read(page, `document.getElementById('waiting').hidden`), 'once they are in, the screen opens and the mark goes');
    check(problems.length === 0, `no console error and no failed request while waiting ${problems.join('; ')}`);
  } finally {
    site.release('reefwright-rest.pack');
    await context.close();
  }
}

// Build B: build A with a changed page script and second package, stamped anew.
function makeBuildB(a) {
  const b = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-build-b-'));
  fs.cpSync(a, b, { recursive: true });
  fs.appendFileSync(path.join(b, 'page.js'), '\n// build B\n');
  fs.appendFileSync(path.join(b, 'reefwright-rest.pack'), Buffer.from([0]));
  const root = new globalThis.URL('../..', import.meta.url).pathname;
  execFileSync('node', [path.join(root, 'tools/web/stamp.mjs'), b, path.join(root, 'web')], { stdio: 'ignore' });
  return b;
}

// Which builds a page's files came from: every response whose bytes tell A and B apart.
async function recordBuilds(page, a, b) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const seen = new Set(), pending = [];
  cdp.on('Network.loadingFinished', (e) => pending.push(e.requestId));
  const urls = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
  return async () => {
    for (const id of pending.splice(0)) {
      const name = new globalThis.URL(urls.get(id) || URL).pathname.replace(/^\//, '') || 'index.html';
      if (!fs.existsSync(path.join(a, name))) continue;
      const r = await cdp.send('Network.getResponseBody', { requestId: id }).catch(() => null);
      if (!r) continue;
      const body = Buffer.from(r.body, r.base64Encoded ? 'base64' : 'utf8');
      const inA = body.equals(fs.readFileSync(path.join(a, name))), inB = body.equals(fs.readFileSync(path.join(b, name)));
      if (inA !== inB) seen.add(`${inA ? 'A' : 'B'}:${name}`);
    }
    return [...seen].sort();
  };
}

const settingsBytes = (page) => read(page, `Array.from(FS.readFile('/data/settings.dat')).join(',')`);
const stampOf = (page) => read(page, `document.documentElement.getAttribute('data-reef-build')`);

// A player on build A; the host switches to build B. The open page goes on with A's files and
// offers the update; the next launch runs B's files only, with the progress kept.
async function checkUpdate(browser) {
  const a = site.dir, b = makeBuildB(a);
  const context = await browser.createBrowserContext();
  const problems = [];
  try {
    let page = await openPage(context, PHONE, problems);
    await load(page);
    await until('the rest of the files', () => read(page, `document.body.hasAttribute('data-reef-rest')`));
    await read(page, 'navigator.serviceWorker.ready.then(() => true)');
    await showing(page, 'home', ['loading', 'sets0']);
    await tap(page, layout.settings);  // a stored change: the music switched off
    await adGone(page);
    const dialog = settingsLayoutFor(program, resDir, (await canvasBox(page)).width | 0, (await canvasBox(page)).height | 0);
    await settled(page, null);
    await tap(page, dialog.music);
    await until('silence with the music switched off', () => silent(page), 10);
    await sleep(300);
    const progress = await settingsBytes(page);
    const stampA = await stampOf(page);
    await page.close();

    page = await openPage(context, PHONE, problems);
    const buildsOf2 = await recordBuilds(page, a, b);
    await load(page);
    await until('the rest of the files', () => read(page, `document.body.hasAttribute('data-reef-rest')`));
    await read(page, `window.reefTakeovers = 0; navigator.serviceWorker.addEventListener('controllerchange', () => window.reefTakeovers++); true`);
    site.dir = b;
    await read(page, 'navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => true)');
    await until('"Update ready"', () => read(page, `!document.getElementById('update').hidden`), 60);
    await tap(page, layout.shallowReef);
    await showing(page, 'sets0', ['home', 'grid0']);
    const seen2 = await buildsOf2();
    check(await stampOf(page) === stampA && (await read(page, 'window.reefTakeovers')) === 0 && seen2.every((s) => s.startsWith('A:')),
      `with build B waiting, the running page goes on with A's files and shows "Update ready" (${seen2.join(' ')})`);
    await page.close();

    page = await openPage(context, PHONE, problems);
    const buildsOf3 = await recordBuilds(page, a, b);
    await load(page);
    await until('the rest of the files', () => read(page, `document.body.hasAttribute('data-reef-rest')`));
    const seen3 = await buildsOf3();
    check(await stampOf(page) !== stampA && seen3.length > 0 && seen3.every((s) => s.startsWith('B:')),
      `the next launch runs build B's files only (${seen3.join(' ')})`);
    check(await settingsBytes(page) === progress, 'the stored progress is the same after the update');
    check(problems.length === 0, `no console error and no failed request across the update ${problems.join('; ')}`);
  } finally {
    site.dir = a;
    await context.close();
    fs.rmSync(b, { recursive: true, force: true });
  }
}

let layout;
const site = await serveSite(siteDir);
URL = site.url;
try {
  fs.mkdirSync(outDir, { recursive: true });
  let browser = await launch();
  let problems = [];
  let page = await openPage(browser, PHONE, problems);
  const started = Date.now();
  await load(page);
  const canvas = await read(page, `(() => { const c = document.getElementById('canvas'), b = c.getBoundingClientRect();
    return { w: Math.round(b.width), h: Math.round(b.height), px: c.width }; })()`);
  check(canvas.px === canvas.w * 3, `canvas at the pixel ratio (${canvas.w} x ${canvas.h} points, ${canvas.px} pixels wide)`);
  layout = layoutFor(program, resDir, canvas.w, canvas.h);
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

  // The music switch in the settings: off silences the page, on brings the music back.
  const dialog = settingsLayoutFor(program, resDir, canvas.w, canvas.h);
  let before = await look(page);
  await tap(page, layout.settings);
  await adGone(page);
  await settled(page, before);
  await tap(page, dialog.music);
  await until('silence with the music switched off', () => silent(page), 10);
  check(true, 'the music switched off in the settings: the page goes silent');
  await tap(page, dialog.music);
  await until('the music switched on again', () => sounding(page), 10);
  check(true, 'switched on again: the music plays');
  await tap(page, dialog.close);
  await showing(page, 'home', ['loading', 'sets0']);

  // Home -> Shallow Reef -> Prawn -> level 1, won by dragging every piece.
  await tap(page, layout.shallowReef);
  await showing(page, 'sets0', ['home', 'grid0']);
  await tap(page, layout.prawn);
  await showing(page, 'grid0', ['sets0', 'home']);
  logLines = [];
  await tap(page, layout.level1);
  await logged('Start Level:PRAWN-1');
  before = await showing(page, 'play1', ['grid0', 'opening1']);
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

  // Won once, level 1 opens solved: restarted, it is played and won again.
  await load(page, 'reload');
  await showing(page, 'home', ['loading', 'sets0']);
  await tap(page, layout.shallowReef);
  await showing(page, 'sets1', ['home', 'grid1']);
  await tap(page, layout.prawn);
  await showing(page, 'grid1', ['sets1', 'home']);
  logLines = [];
  await tap(page, layout.level1);
  await logged('Start Level:PRAWN-1');
  before = await settled(page, null);
  await tap(page, layout.restart);
  await adGone(page);
  before = await showing(page, 'play1', ['grid1', 'won']);
  for (const d of layout.drags) {
    await drag(page, d.from, d.to);
    before = await settled(page, before);
  }
  await logged('Finish Level:PRAWN-1');
  await showing(page, 'won', ['play1']);
  check(true, 'level 1 replayed: restarted, solved again, its results show');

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
  // Each shape, launched at its size by a new player (a fresh browser context), toured:
  // home, the sets, the level grid, level 1 played and won; every screen's bands continue
  // the backdrop.
  let fresh = null;
  for (const shape of SHAPES) {
    await fresh?.close();  // the last player's game stops drawing: a small machine runs one at a time
    fresh = await browser.createBrowserContext();
    page = await openPage(fresh, { ...shape, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, problems);
    await load(page);
    const box = await canvasBox(page);
    const shaped = layoutFor(program, resDir, Math.round(box.width), Math.round(box.height));
    const name = (screen) => path.join(outDir, `${screen}-${shape.width}x${shape.height}.png`);
    const size = `${shape.width} x ${shape.height}`;
    await showing(page, 'home', ['loading', 'sets0'], shaped);
    await checkBands(page, name('home'), `home at ${size}`);
    await tap(page, shaped.shallowReef);
    await showing(page, 'sets0', ['home', 'grid0'], shaped);
    await checkBands(page, name('sets'), `the sets at ${size}`);
    await tap(page, shaped.prawn);
    await showing(page, 'grid0', ['sets0', 'home'], shaped);
    await checkBands(page, name('grid'), `the level grid at ${size}`);
    logLines = [];
    await tap(page, shaped.level1);
    await logged('Start Level:PRAWN-1');
    let before = await showing(page, 'play1', ['grid0', 'opening1'], shaped);
    await checkBands(page, name('play'), `the play screen at ${size}`);
    for (const d of shaped.drags) {
      await drag(page, d.from, d.to);
      before = await settled(page, before);
    }
    await logged('Finish Level:PRAWN-1');
    await showing(page, 'won', ['play1'], shaped);
    await checkBands(page, name('results'), `the results at ${size}`);
  }
  // Turned and resized on the home screen, without a reload.
  await load(page, 'reload');
  await settled(page, null);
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
  await fresh?.close();
  await checkHomeReadyBeforeTheRest(browser);
  await checkScreenWaitsForTheRest(browser);
  await checkUpdate(browser);
  await browser.close();
} catch (e) {
  console.log(`FAIL ${e.stack || e}`);
  failures++;
  await lastPage?.screenshot({ path: path.join(outDir, 'failure.png') }).catch(() => {});
} finally {
  await site.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(failures ? `${failures} browser check(s) failed` : 'all browser checks passed');
process.exit(failures ? 1 : 0);
