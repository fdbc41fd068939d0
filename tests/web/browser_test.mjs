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
import { decodePng, difference, layoutFor, serveSite, settingsLayoutFor, shopLayoutFor, sleep, until } from './phone.mjs';

const [siteDir, program, resDir, outDir] = process.argv.slice(2);
let URL;  // the test server's, once it listens
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// Upright phones from 9:16 to 9:21 and a 3:4 tablet: the canvas covers each page.
const SHAPES = [{ width: 360, height: 780, deviceScaleFactor: 3 }, { width: 390, height: 844, deviceScaleFactor: 3 },
  { width: 412, height: 915, deviceScaleFactor: 3 }, { width: 768, height: 1024, deviceScaleFactor: 2 }];
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// --- The browser.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-chromium-'));
async function launch() {
  // The browser's own autoplay rules: audio may start only from the end of a tap.
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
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

// Every vibration the page asks for, as the pattern it passed.
function recordVibrations() {
  window.reefTestVibrations = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true,
    value: (pattern) => { window.reefTestVibrations.push(JSON.stringify(pattern)); return true; },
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
  await page.evaluateOnNewDocument(recordVibrations);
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

// Waits until the picture changed from `before` and holds still again, or, where a big fish
// crossing close by or a blinking hint never lets it hold still, until five more looks have
// passed since it changed.
async function settled(page, before) {
  let last = null, changed = !before, since = 0;
  return until('the screen to settle', async () => {
    const now = await look(page);
    changed ||= difference(now, before) > 3;
    const still = last && difference(now, last) < 1.5;
    last = now;
    since = changed ? since + 1 : 0;
    return changed && (still || since > 5) && now;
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

// From home through Shallow Reef to the Prawn level grid (`won`: its level 1 is won, so the
// card and the grid show it), on the layout `shown`; `shot` is called on each screen. Returns
// the look of the sets screen.
async function openPrawn(page, { won = false, shown = layout, shot = async () => {} } = {}) {
  const n = won ? 1 : 0;
  await showing(page, 'home', ['loading', 'sets0'], shown);
  await shot('home');
  await tap(page, shown.shallowReef);
  const sets = await showing(page, `sets${n}`, ['home', `grid${n}`], shown);
  await shot('sets');
  await tap(page, shown.prawn);
  await showing(page, `grid${n}`, [`sets${n}`, 'home'], shown);
  await shot('grid');
  return sets;
}

// ... and on to level 1: the look of its play screen once it has opened.
async function openLevel1(page, options = {}) {
  const { won = false, shown = layout } = options;
  await openPrawn(page, options);
  logLines = [];
  await tap(page, shown.level1);
  await logged('Start Level:PRAWN-1');
  return won ? settled(page, null) : showing(page, 'play1', ['grid0', 'opening1'], shown);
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
  const sets = await openPrawn(page, { won: true });
  const won = difference(sets, layout.looks.sets1, layout.prawnCount), fresh = difference(sets, layout.looks.sets0, layout.prawnCount);
  check(won < fresh, `${when}: the Prawn card shows 1 of 80 (its count ${won.toFixed(1)} from the won look, ${fresh.toFixed(1)} from 0 of 80)`);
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

// The bands beside the canvas of a wide page are plain CSS in the backdrop's colours.
async function checkBands(page, file, what) {
  const box = await canvasBox(page);
  const bytes = await page.screenshot({ type: 'png' });
  fs.writeFileSync(file, bytes);
  const faults = bandFaults(decodePng(bytes), box, page.viewport().deviceScaleFactor);
  check(faults.length === 0, `${what}: no black band, the page beside the canvas continues the backdrop${faults.length ? ` ${faults.slice(0, 3).join('; ')}` : ''}`);
  console.log(`     screenshot ${file}`);
}

// --- The files that come later, and updates from one build to the next.

// Loading speed: a new player with the second package held back, on a tall phone and on a
// 3:4 tablet. The page marks home ready (what the bench times) when home shows, from home's
// own packages, with its ribbon and the backdrop's water of that shape.
async function checkHomeReadyBeforeTheRest(browser) {
  const tablet = { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  for (const [viewport, backdrop] of [[PHONE, 'GameWater|GameSand'], [tablet, 'GameBG']]) {
    const context = await browser.createBrowserContext();
    const problems = [], size = `${viewport.width} x ${viewport.height}`;
    site.hold('reefwright-rest.pack');
    try {
      const page = await openPage(context, viewport, problems);
      logLines = [];
      await load(page);
      await until('home marked ready', () => read(page, `document.body.hasAttribute('data-reef-home')`), 20);
      await showing(page, 'home', ['loading', 'sets0'], viewport === PHONE ? layout : layoutFor(program, resDir, viewport.width, viewport.height));
      check(!(await read(page, `document.body.hasAttribute('data-reef-rest')`)), `${size}: home shows and is marked ready before the second package is in`);
      const missing = logLines.filter((l) => new RegExp(`missing file: (UI\\.xml|maybeLike\\.png|CSBs/HomeScene|CSBs/CSBResouse/(${backdrop})\\.png)`).test(l));
      check(missing.length === 0, `${size}: home's packages hold its scene, ribbon, words and backdrop ${missing.join('; ')}`);
      check(problems.length === 0, `${size}: no console error and no failed request before the rest ${problems.join('; ')}`);
    } finally {
      site.release('reefwright-rest.pack');
      await context.close();
    }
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

// --- Touch as on a phone: sound from the first tap, quick back presses, rewarded videos, drops
// felt in the hand. Each but the first on a new player (a fresh browser context).
const BESIDE_THE_BUTTONS = { x: 100, y: 100 };  // a spot of the home screen that is no button

// Under the browser's own autoplay rules the audio waits for a touch; one tap on the canvas,
// on no button, starts it and the menu music plays.
async function checkMusicAfterOneTap(page) {
  const before = await audio(page);
  check(before.length > 0 && before.every((c) => c.state !== 'running'),
    `before any touch the audio waits (${before.map((c) => c.state).join(', ') || 'no context'})`);
  await tap(page, BESIDE_THE_BUTTONS);
  const playing = await until('the music after one tap', () => sounding(page), 10).then(() => true, () => false);
  check(playing, 'one tap on the canvas starts the audio: the music plays');
}

async function asNewPlayer(browser, play) {
  const context = await browser.createBrowserContext();
  try {
    await play(await openPage(context, PHONE, []));
  } finally {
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
    await showing(page, 'home', ['loading', 'sets0']);  // this tab may have waited for the closing one's lock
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

// --- Progress that survives the browser: one tab plays, backups, storage cleared under the
// game, a tab closed right after a win. Each case has a fresh player (a new browser context).

// The settings file as the page's database holds it, or null.
const storedSettings = (page) => read(page, `(async () => {
  if (!(await indexedDB.databases()).some((d) => d.name === '/data')) return null;
  return new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      try {
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/settings.dat');
        get.onsuccess = () => { db.close(); resolve(get.result ? new TextDecoder().decode(get.result.contents) : null); };
        get.onerror = () => { db.close(); resolve(null); };
      } catch { db.close(); resolve(null); }
    };
  });
})()`).catch(() => undefined);  // undefined while the page reloads
const storedValue = (text, key) => {
  const m = new RegExp(`^[bi] ${key.length}:${key} (-?\\d+)$`, 'm').exec(text || '');
  return m ? +m[1] : undefined;
};
const noticeText = (page, id) => read(page, `document.getElementById('${id}')?.textContent || ''`).catch(() => '');
const ready = (page) => read(page, `document.body.hasAttribute('data-reef-ready')`).catch(() => false);

// From home: Shallow Reef, Prawn, level 1, won by its drags.
async function winPrawn1(page) {
  let before = await openLevel1(page);
  for (const d of layout.drags.slice(0, -1)) {
    await drag(page, d.from, d.to);
    before = await settled(page, before);
  }
  const last = layout.drags[layout.drags.length - 1];
  await drag(page, last.from, last.to);
}

async function openSettings(page) {
  const before = await showing(page, 'home', ['loading', 'sets0']);
  await tap(page, layout.settings);
  await adGone(page);
  await settled(page, before);
}

async function oneTabPlays(browser, problems) {
  const player = await browser.createBrowserContext();
  const first = await openPage(player, PHONE, problems);
  await load(first);
  await showing(first, 'home', ['loading', 'sets0']);
  const second = await openPage(player, PHONE, problems);
  await second.goto(URL, { waitUntil: 'load' });
  await until('the other-tab notice', async () => (await noticeText(second, 'reef-tab-notice')).includes('Reefwright is open in another tab'));
  check(!(await ready(second)), 'a second tab says "Reefwright is open in another tab" and does not start the game');
  // A save of the first tab's after the second tab opened: the second must play on from it.
  const copied = await read(first, `(() => { const before = Module.reefStorage.copies;
    FS.writeFile('/data/probe.txt', 'saved while the other tab waited'); Module.reefFlushStorage(); return before; })()`);
  await until('the first tab\'s save stored', async () => await read(first, 'Module.reefStorage.copies') > copied);
  await second.click('#reef-tab-notice button');
  await until('the second tab playing', () => ready(second));
  check(await read(second, `FS.readFile('/data/probe.txt', { encoding: 'utf8' })`) === 'saved while the other tab waited',
    'taken over: the second tab plays on from what the first saved after it opened');
  await read(second, `(() => { FS.unlink('/data/probe.txt'); Module.reefFlushStorage(); return 1; })()`);
  await until('the first tab told', async () => (await noticeText(first, 'reef-tab-notice')).includes('Reefwright is now playing in another tab'));
  check(true, 'taken over: the second tab reads the stored progress and plays, the first says "Reefwright is now playing in another tab"');
  await winPrawn1(second);
  await logged('Finish Level:PRAWN-1');
  await until('the win stored', async () => storedValue(await storedSettings(second), 'PRAWN') === 1);
  // The first tab's game still holds its old progress in memory: it must never reach the disk.
  const copies = await read(first, `(() => { const before = Module.reefStorage.copies;
    FS.writeFile('/data/settings.dat', 'stale'); Module.reefFlushStorage(); return Module.reefStorage.copies - before; })()`);
  await first.close();
  await second.reload({ waitUntil: 'load' });
  await until('the reloaded tab', () => ready(second));
  const kept = await storedSettings(second);
  check(copies === 0 && storedValue(kept, 'PRAWN') === 1,
    `the first tab copies nothing once taken over, even when closed; the playing tab's win remains (PRAWN ${storedValue(kept, 'PRAWN')})`);
  return { player, page: second };
}

async function backupToAFreshProfile(browser, problems, from, dialog) {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-downloads-'));
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', browserContextId: from.player.id, downloadPath: downloads });
  await from.page.bringToFront();
  await openSettings(from.page);
  logLines = [];
  await tap(from.page, dialog.backupSave);
  await logged('backup: Progress saved as reefwright-progress.dat');
  const file = path.join(downloads, 'reefwright-progress.dat');
  await until('the downloaded backup', () => fs.existsSync(file));
  const saved = fs.readFileSync(file, 'latin1');
  check(storedValue(saved, 'PRAWN') === 1, 'Save progress to a file downloads reefwright-progress.dat with the win');
  await from.player.close();

  const fresh = await browser.createBrowserContext();
  const page = await openPage(fresh, PHONE, problems);
  await load(page);
  await showing(page, 'home', ['loading', 'sets0']);
  const before = await storedSettings(page);
  // Damaged: one byte changed, and a code that was cut short; both refused, nothing stored.
  const damaged = path.join(downloads, 'damaged.dat');
  fs.writeFileSync(damaged, saved.replace(/PRAWN 1/, 'PRAWN 2'), 'latin1');
  await openSettings(page);
  logLines = [];
  const [chooser] = await Promise.all([page.waitForFileChooser(), tap(page, dialog.backupRestore)]);
  await chooser.accept([damaged]);
  await logged('This backup is damaged (checksum mismatch); nothing was changed.');
  await tap(page, dialog.backupCode);
  await until('the code dialog', () => read(page, `!!document.getElementById('reef-code')?.open`));
  const code = await read(page, `document.getElementById('reef-code-mine').value`);
  await page.type('#reef-code-theirs', code.slice(0, -8));
  await page.click('#reef-code-restore');
  await logged('This backup is damaged (incomplete code); nothing was changed.');
  check(code.startsWith('RW1-') && (await ready(page)) && (await storedSettings(page)) === before,
    'a damaged backup file and a damaged code are refused with the message; nothing is stored');

  const [good] = await Promise.all([page.waitForFileChooser(), tap(page, dialog.backupRestore)]);
  await good.accept([file]);
  await until('the restored progress', async () => (await storedSettings(page)) === saved);
  await until('the page started again', () => ready(page));
  await checkProgress(page, 'restored from the file into a fresh profile');
  fs.rmSync(downloads, { recursive: true, force: true });
  await cdp.detach();
  return { player: fresh, page };
}

async function storageClearedMidPlay(browser, problems, dialog) {
  const player = await browser.createBrowserContext();
  const page = await openPage(player, PHONE, problems);
  await load(page);
  await showing(page, 'home', ['loading', 'sets0']);
  await until('the first copy', async () => (await storedSettings(page)) !== null);
  const cdp = await page.createCDPSession();
  await cdp.send('Storage.clearDataForOrigin', { origin: new globalThis.URL(URL).origin, storageTypes: 'indexeddb' });
  await until('the cleared notice', async () => (await noticeText(page, 'reef-storage-notice')).includes('was cleared'));
  check(true, 'site data cleared mid-play: the page says so, and how to keep the progress');
  await page.click('#reef-storage-notice button');
  await openSettings(page);
  await tap(page, dialog.music);
  await until('the next save stored', async () => storedValue(await storedSettings(page), 'musicOn') === 0);
  const inMemory = await read(page, `FS.readFile('/data/settings.dat', { encoding: 'utf8' })`);
  check((await storedSettings(page)) === inMemory, 'the next save writes again: the database holds the whole progress');
  await cdp.detach();
  await player.close();
}

// Site data blocked (the database refuses to open): the game still plays, and says at once that
// nothing will be kept.
async function storageBlocked(browser, problems) {
  const player = await browser.createBrowserContext();
  const page = await openPage(player, PHONE, problems);
  await page.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = () => { throw new DOMException('site data is blocked', 'SecurityError'); };
  });
  await load(page);
  await showing(page, 'home', ['loading', 'sets0']);
  check((await noticeText(page, 'reef-storage-notice')).includes('Progress will not be kept'),
    'with site data blocked the game plays and the page says that progress will not be kept');
  await player.close();
}

// The tab is closed in the first moment after the winning drop's save: the page runs no more
// script after the frame that saved (it is held busy until closed).
async function closedRightAfterAWin(browser, problems) {
  const player = await browser.createBrowserContext();
  let page = await openPage(player, PHONE, problems);
  let won;
  const closing = new Promise((resolve) => { won = resolve; });
  await page.exposeFunction('reefTestWon', () => won());
  await page.evaluateOnNewDocument(() => {
    const log = console.log;
    console.log = (...args) => {
      log(...args);
      if (String(args[0]).includes('Finish Level:PRAWN-1')) {
        queueMicrotask(() => {
          window.reefTestWon();
          const end = Date.now() + 5000;
          while (Date.now() < end) { /* held until the tab is gone */ }
        });
      }
    };
  });
  await load(page);
  await winPrawn1(page);
  await closing;
  await page.close();
  page = await openPage(player, PHONE, problems);
  await load(page);
  await checkProgress(page, 'a tab closed right after the winning drop');
  await player.close();
}

async function progressCases(browser, problems, dialog) {
  const played = await oneTabPlays(browser, problems);
  const restored = await backupToAFreshProfile(browser, problems, played, dialog);
  await restored.player.close();
  await storageClearedMidPlay(browser, problems, dialog);
  await storageBlocked(browser, problems);
  await closedRightAfterAWin(browser, problems);
}

// Back presses that come faster than the page answers: the page's script is kept busy while the
// browser takes them, each from the entry the one before went to, as its back button does.
async function pressBackQuickly(page, times) {
  const cdp = await page.createCDPSession();
  const busy = cdp.send('Runtime.evaluate', { expression: 'for (const end = Date.now() + 1500; Date.now() < end;);' });
  for (let i = 0; i < times; i++) {
    const { currentIndex, entries } = await cdp.send('Page.getNavigationHistory');
    if (currentIndex < 1) break;
    await cdp.send('Page.navigateToHistoryEntry', { entryId: entries[currentIndex - 1].id });
  }
  await busy;
  await cdp.detach();
}

// Three quick presses of the back button on the level grid: the first goes home, the next two
// are home's back key (the platform is asked to leave, twice), and the page stays.
async function checkQuickBackPresses(browser) {
  await asNewPlayer(browser, async (page) => {
    await page.goto(`${URL}manifest.webmanifest`);  // a page before the game's, for a press too many to reach
    await load(page);
    await openPrawn(page);
    logLines = [];
    await pressBackQuickly(page, 3);
    const leaving = () => logLines.filter((l) => l.includes('[platform] leaving the game')).length;
    await until('home and two back keys on it', () => page.url() !== URL || leaving() >= 2, 20);
    const stayed = page.url() === URL;
    if (stayed) await showing(page, 'home', ['grid0', 'sets0']);
    await until('the last back keys', () => !stayed || leaving() >= 2, 5).catch(() => {});
    check(stayed && leaving() === 2,
      `three quick back presses stay in the game (${page.url()}), each one a back key: the grid to home, then home's back ${leaving()} times`);
  });
}

// The shop's rewarded video, watched, skipped and failed (offline no video loads): only the
// watched one pays its hint.
async function checkVideos(browser) {
  await asNewPlayer(browser, async (page) => {
    await load(page);
    const box = await canvasBox(page);
    const shop = shopLayoutFor(program, resDir, Math.round(box.width), Math.round(box.height));
    const lines = (text) => logLines.filter((l) => l.includes(text)).length;
    const paid = () => logLines.filter((l) => l.includes('analytics props') && l.includes("reward"));
    const cases = [
      { how: 'watched', settle: 'reward earned' },
      { how: 'skipped', settle: 'skipped' },
      { how: 'failed', settle: 'failed to load' },
    ];
    logLines = [];
    for (const c of cases) {
      await load(page, 'reload');
      await showing(page, 'home', ['loading', 'sets0']);
      let before = await look(page);
      await tap(page, shop.open);
      before = await settled(page, before);
      if (c.how === 'failed') await page.setOfflineMode(true);
      const fails = lines('fail'), earned = lines('send RewardADCallBack');
      await tap(page, shop.video);
      if (c.how === 'skipped') {
        await until('the video playing', () => read(page, `!!document.querySelector('.overlay button')`), 10);
        const skip = await read(page, `(() => { const b = document.querySelector('.overlay button').getBoundingClientRect();
          return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; })()`);
        await page.touchscreen.tap(skip.x, skip.y);
      }
      await logged(c.settle);
      await until(`the game told the video was ${c.how}`, () => lines('fail') > fails || lines('send RewardADCallBack') > earned, 10);
      if (c.how === 'failed') await page.setOfflineMode(false);
      const gained = lines('send RewardADCallBack') - earned;
      check(gained === (c.how === 'watched' ? 1 : 0), `a ${c.how} video ${gained ? 'pays' : 'pays nothing'}`);
    }
    const payments = paid();
    check(payments.length === 1 && payments[0].includes('"propsLeft":3'),
      `of the three videos only the watched one paid a hint: ${payments.join('; ') || 'none'}`);
  });
}

// Level 1 on a new player: an accepted drop vibrates once, briefly; a refused one twice. Switched
// off in the settings, a drop vibrates no more.
async function checkDropVibration(browser) {
  await asNewPlayer(browser, async (page) => {
    const vibrations = () => read(page, 'window.reefTestVibrations');
    await load(page);
    let before = await openLevel1(page);
    const [accepted, refused] = layout.drags;
    await drag(page, accepted.from, accepted.to);
    before = await settled(page, before);
    await drag(page, refused.from, refused.from);  // lifted where it was picked up: refused
    await until('the refused drop felt', async () => (await vibrations()).length >= 2, 10);
    const felt = await vibrations();
    check(felt.length === 2 && felt[0] === '[15]' && felt[1] === '[40,60,40]',
      `an accepted drop vibrates briefly, a refused one twice (${felt.join(' then ')})`);

    await load(page, 'reload');
    await showing(page, 'home', ['loading', 'sets0']);
    const box = await canvasBox(page);
    const dialog = settingsLayoutFor(program, resDir, Math.round(box.width), Math.round(box.height));
    before = await look(page);
    await tap(page, layout.settings);
    await adGone(page);
    before = await settled(page, before);
    await tap(page, dialog.vibrate);
    await tap(page, dialog.close);
    before = await openLevel1(page);
    await drag(page, accepted.from, accepted.to);
    await settled(page, before);
    const after = await vibrations();
    check(after.length === 0, `switched off in the settings, a drop vibrates no more (${after.join(', ') || 'none'})`);
  });
}

// Whether the canvas covers the page, to a pixel.
async function coversPage(page) {
  const b = await canvasBox(page), v = page.viewport();
  return Math.abs(b.x) < 1 && Math.abs(b.y) < 1 && Math.abs(b.width - v.width) < 1 && Math.abs(b.height - v.height) < 1;
}

const turnNoteShown = (page) => read(page, `getComputedStyle(document.getElementById('turn')).display !== 'none'`);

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

  await checkMusicAfterOneTap(page);

  // Back button: from the level grid to home.
  await openPrawn(page);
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

  // Home -> Shallow Reef -> Prawn -> level 1, won by dragging every piece.
  before = await openLevel1(page);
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
  before = await openLevel1(page, { won: true });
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

  for (const touchCheck of [checkQuickBackPresses, checkVideos, checkDropVibration]) {
    await touchCheck(browser).catch((e) => check(false, `${touchCheck.name}: ${e.message}`));
  }

  // Each shape, launched at its size by a new player (a fresh browser context): the canvas
  // covers the page, and the tour (home, the sets, the level grid, level 1 played and won)
  // shows every screen as the desktop program lays it out for that shape.
  let fresh = null;
  const shapedLayouts = {};
  for (const shape of SHAPES) {
    await fresh?.close();  // the last player's game stops drawing: a small machine runs one at a time
    fresh = await browser.createBrowserContext();
    page = await openPage(fresh, { ...shape, isMobile: true, hasTouch: true }, problems);
    await load(page);
    const size = `${shape.width} x ${shape.height}`;
    check(await coversPage(page), `the canvas covers the page at ${size} (${JSON.stringify(await canvasBox(page))})`);
    const shaped = layoutFor(program, resDir, shape.width, shape.height);
    shapedLayouts[`${shape.width}x${shape.height}`] = shaped;
    const name = (screen) => path.join(outDir, `${screen}-${shape.width}x${shape.height}.png`);
    const shot = async (screen) => { await page.screenshot({ path: name(screen) }); console.log(`     screenshot ${name(screen)}`); };
    let before = await openLevel1(page, { shown: shaped, shot });
    await shot('play');
    for (const d of shaped.drags) {
      await drag(page, d.from, d.to);
      before = await settled(page, before);
    }
    await logged('Finish Level:PRAWN-1');
    await showing(page, 'won', ['play1'], shaped);
    await shot('results');
    check(true, `at ${size} the tour shows every screen as laid out for that shape and level 1 is won`);
  }

  // A notch and a home bar (emulated by the page's test parameter): home's top buttons keep
  // clear of the notch, as the desktop program lays them out below the same insets; its
  // settings button is there: a tap opens the settings (and with them the platform's stand-in ad).
  await fresh?.close();
  fresh = await browser.createBrowserContext();
  page = await openPage(fresh, PHONE, problems);
  const notch = { top: 47, bottom: 34 };
  const notched = layoutFor(program, resDir, PHONE.width, PHONE.height, notch);
  await page.goto(`${URL}?safe-area=${notch.top},${notch.bottom}`, { waitUntil: 'load' });
  await until('the first frame', () => read(page, `document.body.hasAttribute('data-reef-ready')`));
  await showing(page, 'home', ['loading', 'sets0'], notched);
  check(difference(await look(page), notched.looks.home) < difference(await look(page), layout.looks.home),
    'the notched home looks as laid out below the insets, not as without them');
  const notchShot = path.join(outDir, `home-notch-${PHONE.width}x${PHONE.height}.png`);
  await page.screenshot({ path: notchShot });
  console.log(`     screenshot ${notchShot}`);
  const settingsTop = await pagePoint(page, { x: notched.settings.x, y: notched.settings.y + 58 });
  check(settingsTop.y >= notch.top, `the settings button's top (${settingsTop.y.toFixed(1)} px) is below the notch (${notch.top} px)`);
  await tap(page, notched.settings);
  await until('the settings opened below the notch', () => read(page, `!!document.querySelector('.overlay')`), 10);
  check(true, 'a tap on the settings button below the notch opens the settings');
  await adGone(page);

  // A turn in the middle of a level: one piece placed, a second one held; sideways the game
  // stays upright in the middle (laid out for a 3:4 column) with the note to turn the phone,
  // the finger lifts and the held piece is back in the tray, where it is dragged from; upright
  // again (another phone's shape), the last piece wins the level: each drag as the desktop
  // lays the board out for that shape, so each lands only where the board was laid out again.
  await fresh.close();
  fresh = await browser.createBrowserContext();
  page = await openPage(fresh, PHONE, problems);
  await load(page);
  before = await openLevel1(page);
  await drag(page, layout.drags[0].from, layout.drags[0].to);
  await settled(page, before);
  const held = await pagePoint(page, layout.drags[1].from), toward = await pagePoint(page, layout.drags[1].to);
  await page.touchscreen.touchStart(held.x, held.y);
  await page.touchscreen.touchMove((held.x + toward.x) / 2, (held.y + toward.y) / 2);
  const sideways = { width: PHONE.height, height: PHONE.width };
  await page.setViewport({ ...PHONE, ...sideways });
  await until('the game upright in the middle', async () => {
    const b = await canvasBox(page);
    return Math.abs(b.height - sideways.height) < 1 && b.width < b.height && Math.abs(b.x + b.width / 2 - sideways.width / 2) < 1;
  }, 10);
  check(await turnNoteShown(page), 'sideways, the game stays upright in the middle with the note to turn the phone');
  const sidewaysShot = path.join(outDir, `turned-${sideways.width}x${sideways.height}.png`);
  await page.screenshot({ path: sidewaysShot });
  console.log(`     screenshot ${sidewaysShot}`);
  await page.touchscreen.touchEnd();
  // The held piece is back in the tray: sideways it is placed as laid out for the column.
  const column = await canvasBox(page);
  const narrow = layoutFor(program, resDir, Math.round(column.width), Math.round(column.height));
  before = await settled(page, null);
  await drag(page, narrow.drags[1].from, narrow.drags[1].to);
  before = await settled(page, before);
  const upright = shapedLayouts['412x915'];
  await page.setViewport({ ...PHONE, width: 412, height: 915 });
  await until('the canvas covering the page upright again', () => coversPage(page), 10);
  check(!(await turnNoteShown(page)), 'upright again, the note is gone');
  before = await settled(page, null);
  for (const d of upright.drags.slice(2)) {
    await drag(page, d.from, d.to);
    before = await settled(page, before);
  }
  await logged('Finish Level:PRAWN-1');
  check(true, 'through the turns the placed pieces stayed placed and the held one went home: placed as laid out for each shape, the pieces win the level');

  // The address bar hiding (a one-sided resize) lays the screen out again too: the canvas
  // covers the taller page.
  await page.setViewport({ ...PHONE, width: 412, height: 860 });
  await until('the canvas covering the shorter page', () => coversPage(page), 10);
  await page.setViewport({ ...PHONE, width: 412, height: 915 });
  await until('the canvas covering the taller page', () => coversPage(page), 10);
  check(true, 'the address bar coming and going: the canvas follows the page');

  // A desktop browser's wide window keeps bands beside the game, painted by the page's CSS
  // in the backdrop's colours, and no note to turn anything.
  await fresh.close();
  fresh = await browser.createBrowserContext();
  page = await openPage(fresh, { width: 1280, height: 720, deviceScaleFactor: 1 }, problems);
  await load(page);
  await settled(page, null);
  check(!(await turnNoteShown(page)), 'a desktop window shows no note to turn');
  await checkBands(page, path.join(outDir, 'desktop-1280x720.png'), 'a desktop window 1280 x 720');
  await fresh?.close();
  await checkHomeReadyBeforeTheRest(browser);
  await checkScreenWaitsForTheRest(browser);
  await checkUpdate(browser);
  await progressCases(browser, problems, dialog);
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
