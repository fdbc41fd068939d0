// Figures of the web build in headless Chromium (not a test: nothing here fails on speed):
//   node tests/web/bench.mjs SITE_DIR
// bytes downloaded (raw and gzip), time to the first frame, frames per second on the home
// screen and during a drag, at pixel ratio 2.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [siteDir] = process.argv.slice(2);
const PORT = 8766;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let raw = 0, gz = 0;
for (const f of fs.readdirSync(siteDir)) {
  const p = path.join(siteDir, f);
  if (!fs.statSync(p).isFile()) continue;
  const bytes = fs.readFileSync(p);
  raw += bytes.length;
  gz += zlib.gzipSync(bytes, { level: 9 }).length;
  if (/\.(wasm|data|js)$/.test(f)) console.log(`${f}: ${(bytes.length / 1e6).toFixed(2)} MB (${(zlib.gzipSync(bytes, { level: 9 }).length / 1e6).toFixed(2)} MB gzip)`);
}
console.log(`all files: ${(raw / 1e6).toFixed(2)} MB (${(gz / 1e6).toFixed(2)} MB gzip)`);

const server = spawn('python3', ['-m', 'http.server', String(PORT), '--bind', '127.0.0.1', '--directory', siteDir], { stdio: 'ignore' });
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-chromium-'));
try {
  for (let i = 0; i < 50; i++) { try { await fetch(`http://127.0.0.1:${PORT}/`); break; } catch { await sleep(100); } }
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, userDataDir: profile });
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  const t0 = Date.now();
  await page.goto(`http://127.0.0.1:${PORT}/`, { waitUntil: 'load' });
  await page.waitForSelector('body[data-reef-ready]', { timeout: 30000 });
  console.log(`first frame ${Date.now() - t0} ms after navigation`);
  await sleep(4000);
  const fps = () => page.evaluate(() => new Promise((done) => {
    let n = 0; const start = performance.now();
    function tick() { n++; if (performance.now() - start < 3000) requestAnimationFrame(tick); else done(n / ((performance.now() - start) / 1000)); }
    requestAnimationFrame(tick);
  }));
  console.log(`home: ${(await fps()).toFixed(1)} frames/s`);
  const measuring = fps();
  await page.touchscreen.touchStart(100, 500);
  for (let i = 0; i < 100; i++) { await page.touchscreen.touchMove(100 + (i % 50) * 4, 500 + (i % 30) * 3); await sleep(25); }
  await page.touchscreen.touchEnd();
  console.log(`during a drag: ${(await measuring).toFixed(1)} frames/s`);
  await browser.close();
} finally {
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
