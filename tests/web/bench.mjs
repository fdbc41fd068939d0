// Figures of the web build in headless Chromium (not a test: nothing here fails on speed):
//   node tests/web/bench.mjs SITE_DIR PROGRAM RES_DIR
// bytes downloaded (raw and gzip), time from navigation to the first interactive frame (home
// on screen), frames per second on home and while a finger drags a piece on the play screen,
// at pixel ratio 2. Positions and looks come from the desktop program, as in the browser test.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { decodePng, difference, layoutFor, sleep, until } from './phone.mjs';

const [siteDir, program, resDir] = process.argv.slice(2);
// A port of our own: a fixed one would let a second run talk to the first run's server.
const PORT = await new Promise((resolve) => {
  const probe = net.createServer().listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});
const URL = `http://127.0.0.1:${PORT}/`;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const MB = (n) => `${(n / 1e6).toFixed(2)} MB`;

let raw = 0, gz = 0;
for (const f of fs.readdirSync(siteDir)) {
  const p = path.join(siteDir, f);
  if (!fs.statSync(p).isFile()) continue;
  const bytes = fs.readFileSync(p), packed = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gz += packed;
  if (/\.(wasm|data|js)$/.test(f)) console.log(`${f}: ${MB(bytes.length)} (${MB(packed)} gzip)`);
}
console.log(`all files: ${MB(raw)} (${MB(gz)} gzip)`);

const server = spawn('python3', ['-m', 'http.server', String(PORT), '--bind', '127.0.0.1', '--directory', siteDir], { stdio: 'ignore' });
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-chromium-'));
try {
  await until('the file server', async () => { try { await fetch(URL); return true; } catch { return false; } });
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, userDataDir: profile });
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 Mobile Safari/537.36' });
  let downloaded = 0;
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  cdp.on('Network.loadingFinished', (e) => { downloaded += e.encodedDataLength; });

  const box = async () => page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return { x: b.left, y: b.top, width: b.width, height: b.height }; });
  const look = async () => decodePng(await page.screenshot({ clip: { ...(await box()), scale: 1 / PHONE.deviceScaleFactor } }));
  let layout;
  const showing = (screen, others) => {
    let last = null;
    return until(`the ${screen} screen`, async () => {
      const now = await look();
      const near = difference(now, layout.looks[screen]), still = last && difference(now, last) < 2;
      last = now;
      return still && others.every((o) => near < difference(now, layout.looks[o]));
    });
  };
  const point = async (p) => { const r = await box(); return { x: r.x + p.x * r.width / 800, y: r.y + r.height - p.y * r.width / 800 }; };
  const tap = async (p) => { const at = await point(p); await page.touchscreen.tap(at.x, at.y); };

  const t0 = Date.now();
  await page.goto(URL, { waitUntil: 'load' });
  await page.waitForSelector('body[data-reef-ready]', { timeout: 60000 });
  const firstFrame = Date.now() - t0;
  const b = await box();
  layout = layoutFor(program, resDir, Math.round(b.width), Math.round(b.height));
  // The first interactive frame: home on screen, its buttons live (polled, so a little late).
  const t1 = Date.now();
  await showing('home', ['loading', 'sets0']);
  console.log(`first frame ${firstFrame} ms after navigation; home interactive after ${firstFrame + Date.now() - t1} ms at most`);
  console.log(`downloaded on the first visit: ${MB(downloaded)} (served uncompressed)`);

  // Browser frames over a few seconds: the game draws once per frame on the page's own loop.
  const fps = (seconds) => page.evaluate((s) => new Promise((done) => {
    let n = 0; const start = performance.now();
    function tick() { n++; if (performance.now() - start < s * 1000) requestAnimationFrame(tick); else done(n / ((performance.now() - start) / 1000)); }
    requestAnimationFrame(tick);
  }), seconds);
  console.log(`home: ${(await fps(3)).toFixed(1)} frames/s`);

  // The figures matter here, not the taps: a tap the game missed is given again.
  const go = async (p, screen, others) => {
    for (let attempt = 1; ; attempt++) {
      await tap(p);
      try { return await showing(screen, others); } catch (e) { if (attempt === 3) throw e; }
    }
  };
  await go(layout.shallowReef, 'sets0', ['home', 'grid0']);
  await go(layout.prawn, 'grid0', ['sets0', 'home']);
  await go(layout.level1, 'play1', ['grid0', 'opening1']);
  // A real piece held and moved around the board for the whole measurement, then put back.
  const piece = layout.drags[0], from = await point(piece.from), to = await point(piece.to);
  const measuring = fps(3);
  await page.touchscreen.touchStart(from.x, from.y);
  const end = Date.now() + 3200;
  for (let i = 0; Date.now() < end; i++) {
    const t = (Math.sin(i / 8) + 1) / 2;
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * t + 20 * Math.sin(i / 3), from.y + (to.y - from.y) * t);
    await sleep(16);
  }
  const during = await measuring;
  await page.touchscreen.touchMove(from.x, from.y);
  await page.touchscreen.touchEnd();
  console.log(`play screen, a piece dragged: ${during.toFixed(1)} frames/s`);
  await browser.close();
} finally {
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
