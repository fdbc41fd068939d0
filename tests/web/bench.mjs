// Figures of the web build in headless Chromium (not a test: nothing here fails on speed):
//   node tests/web/bench.mjs SITE_DIR PROGRAM RES_DIR
// On a phone's profile (1.6 Mbit/s down, 150 ms round trip, the processor slowed 4 times) and
// served as hosts do (compressed copies with Content-Encoding): the first visit and the repeat
// visit, each to a home ready for a tap, three times in a new browser profile (median and
// spread), with the bytes downloaded before home was ready and in all; then frames per second
// and main-thread milliseconds a frame on home and while a finger drags a piece.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { decodePng, difference, layoutFor, serveSite, sleep, until } from './phone.mjs';

const [siteDir, program, resDir] = process.argv.slice(2);
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const CPU_SLOWDOWN = 4, RUNS = 3;
const MB = (n) => `${(n / 1e6).toFixed(2)} MB`;

let raw = 0, br = 0;
for (const f of fs.readdirSync(siteDir)) {
  const p = path.join(siteDir, f);
  if (/\.(br|gz)$/.test(f) || !fs.statSync(p).isFile()) continue;
  const bytes = fs.readFileSync(p), packed = fs.existsSync(`${p}.br`) ? fs.statSync(`${p}.br`).size : bytes.length;
  raw += bytes.length;
  br += packed;
  if (/\.(wasm|pack|js)$/.test(f)) console.log(`${f}: ${MB(bytes.length)} (${MB(packed)} brotli)`);
}
console.log(`all files: ${MB(raw)} (${MB(br)} brotli)`);

const site = await serveSite(siteDir);
const URL = site.url;
async function launch(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, userDataDir: profile });
}

// When the page marked home shown, on the page's clock.
function recordHome() {
  new MutationObserver(() => {
    if (document.body?.hasAttribute('data-reef-home') && !window.reefHomeAt) window.reefHomeAt = performance.now();
  }).observe(document, { attributes: true, subtree: true });
}

async function phonePage(browser) {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 Mobile Safari/537.36' });
  await page.evaluateOnNewDocument(recordHome);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', NETWORK);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  const received = [];  // [seconds on the protocol's clock, bytes]
  cdp.on('Network.dataReceived', (e) => received.push([e.timestamp, e.encodedDataLength]));
  cdp.on('Network.loadingFinished', (e) => received.push([e.timestamp, 0]));
  return { page, cdp, received };
}

// One visit: milliseconds from navigation to home ready, and the bytes received before then.
async function visit(browser) {
  const { page, cdp, received } = await phonePage(browser);
  const start = (await cdp.send('Runtime.evaluate', { expression: '0' }), Date.now());
  const t0 = performance.now();
  await page.goto(URL, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction('window.reefHomeAt', { timeout: 120000, polling: 50 });
  const ms = await page.evaluate('performance.timeOrigin + window.reefHomeAt') - start;
  const homeWall = t0 + ms;
  // The protocol's clock differs from ours: take its first event as the navigation.
  const first = received.length ? received[0][0] : 0;
  const before = received.filter(([t]) => (t - first) * 1000 <= ms).reduce((s, [, b]) => s + b, 0);
  // The page's own marks of its steps (page.js, storage.js), for where the time went.
  const steps = await page.evaluate(() => performance.getEntriesByType('mark').filter((m) => m.name.startsWith('reef-'))
    .map((m) => `${m.name.slice(5)} ${m.startTime.toFixed(0)}`).join(', '));
  await page.waitForSelector('body[data-reef-rest]', { timeout: 120000 });
  void homeWall;
  return { page, ms, before, steps };
}

// Other work on the machine slows every figure: each line says how loaded it was.
const load = () => `load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const spread = (xs) => `${Math.min(...xs).toFixed(0)} … ${Math.max(...xs).toFixed(0)}`;
const first = [], repeat = [], bytesBefore = [], bytesAll = [], repeatBefore = [];
let lastBrowser = null, lastProfile = null;
try {
  for (let run = 0; run < RUNS; run++) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-bench-'));
    const browser = await launch(profile);
    const sentAtStart = site.sent;
    const a = await visit(browser);
    await a.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await sleep(2000);  // the worker's install finishes
    first.push(a.ms); bytesBefore.push(a.before); bytesAll.push(site.sent - sentAtStart);
    await a.page.close();
    const b = await visit(browser);
    repeat.push(b.ms); repeatBefore.push(b.before);
    await b.page.close();  // one tab plays: the frames' page below must not find this one holding the game
    console.log(`  repeat visit's steps (ms): ${b.steps}`);
    console.log(`run ${run + 1}: first visit ${a.ms.toFixed(0)} ms (${MB(a.before)} before home, ${MB(site.sent - sentAtStart)} sent in all), repeat visit ${b.ms.toFixed(0)} ms (${MB(b.before)} from the network)`);
    if (run < RUNS - 1) { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); } else { lastBrowser = browser; lastProfile = profile; }
  }
  console.log(`first visit to a ready home: median ${median(first).toFixed(0)} ms (${spread(first)}), ${MB(median(bytesBefore))} before ready (${MB(Math.min(...bytesBefore))} … ${MB(Math.max(...bytesBefore))}), ${MB(median(bytesAll))} sent in all; ${load()}`);
  console.log(`repeat visit to a ready home: median ${median(repeat).toFixed(0)} ms (${spread(repeat)}), ${MB(median(repeatBefore))} from the network; ${load()}`);

  // Frames on the last browser's page at 4x, the network as fast as it is.
  const { page, cdp } = await phonePage(lastBrowser);
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.goto(URL, { waitUntil: 'domcontentloaded' });
  await page.waitForSelector('body[data-reef-rest]', { timeout: 120000 });
  await cdp.send('Performance.enable');
  const box = async () => page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return { x: b.left, y: b.top, width: b.width, height: b.height }; });
  const b0 = await box();
  const layout = layoutFor(program, resDir, Math.round(b0.width), Math.round(b0.height));
  const look = async () => decodePng(await page.screenshot({ clip: { ...(await box()), scale: 1 / PHONE.deviceScaleFactor } }));
  const showing = (screen, others) => {
    let last = null;
    return until(`the ${screen} screen`, async () => {
      const now = await look();
      const near = difference(now, layout.looks[screen]), still = last && difference(now, last) < 2;
      last = now;
      return still && others.every((o) => near < difference(now, layout.looks[o]));
    }, 60);
  };
  const point = async (p) => { const r = await box(); return { x: r.x + p.x * r.width / 800, y: r.y + r.height - p.y * r.width / 800 }; };
  const tap = async (p) => { const at = await point(p); await page.touchscreen.tap(at.x, at.y); };
  const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const frames = async (seconds, during = async () => sleep(seconds * 1000)) => {
    const counting = page.evaluate((s) => new Promise((done) => {
      let n = 0; const start = performance.now();
      function tick() { n++; if (performance.now() - start < s * 1000) requestAnimationFrame(tick); else done(n); }
      requestAnimationFrame(tick);
    }), seconds);
    const t0 = await taskSeconds(), w0 = Date.now();
    await during();
    const n = await counting, wall = (Date.now() - w0) / 1000, busy = await taskSeconds() - t0;
    return `${(n / wall).toFixed(1)} frames/s, ${(1000 * busy / n).toFixed(1)} ms of main thread a frame`;
  };
  await showing('home', ['loading', 'sets0']);
  console.log(`home at ${CPU_SLOWDOWN}x: ${await frames(3)}; ${load()}`);
  const go = async (p, screen, others) => {
    for (let attempt = 1; ; attempt++) {
      await tap(p);
      try { return await showing(screen, others); } catch (e) { if (attempt === 3) throw e; }
    }
  };
  await go(layout.shallowReef, 'sets0', ['home', 'grid0']);
  await go(layout.prawn, 'grid0', ['sets0', 'home']);
  await go(layout.level1, 'play1', ['grid0', 'opening1']);
  const piece = layout.drags[0], from = await point(piece.from), to = await point(piece.to);
  await page.touchscreen.touchStart(from.x, from.y);
  const dragging = await frames(3, async () => {
    const end = Date.now() + 3000;
    for (let i = 0; Date.now() < end; i++) {
      const t = (Math.sin(i / 8) + 1) / 2;
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * t + 20 * Math.sin(i / 3), from.y + (to.y - from.y) * t);
      await sleep(16);
    }
  });
  await page.touchscreen.touchMove(from.x, from.y);
  await page.touchscreen.touchEnd();
  console.log(`play screen at ${CPU_SLOWDOWN}x, a piece dragged: ${dragging}; ${load()}`);
} finally {
  await lastBrowser?.close();
  if (lastProfile) fs.rmSync(lastProfile, { recursive: true, force: true });
  await site.close();
}
