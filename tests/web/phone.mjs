// What the browser test and the benchmark share: pictures, the desktop program's layout of
// each screen, waiting for conditions.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls until `probe` answers something truthy; throws after the bound with what it waited for.
export async function until(what, probe, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const answer = await probe();
    if (answer) return answer;
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
    await sleep(100);
  }
}

// --- PNG pictures as Chromium and the desktop program write them (8 bits, RGB or RGBA).
export function decodePng(bytes) {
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
export function difference(a, b, part = { x0: 0, y0: 0, x1: 1, y1: 1 }) {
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
// `safe` ({ top, bottom } in CSS pixels) is a notch and a home bar the window keeps clear of.
export function layoutFor(program, resDir, width, height, safe = null) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-layout-'));
  const script = path.join(dir, 'script.txt');
  const shot = (name) => `screenshot ${dir}/${name}.png`;
  fs.writeFileSync(script, [
    'wait 0.3', shot('loading'), 'wait 2.7', `dump ${dir}/home.txt`, shot('home'),
    'tap-node Button_2', 'wait 1.5', `dump ${dir}/sets.txt`, shot('sets0'),
    'tap-node PRAWN', 'wait 1.5', `dump ${dir}/grid.txt`, shot('grid0'),
    'tap-node level1', 'wait 1', shot('opening1'), 'wait 1.5', shot('play1'), `dump ${dir}/play.txt`, 'echo level 1', 'solve', 'wait 4', shot('won'),
    'key back', 'wait 1.5', 'key back', 'wait 1.5', 'tap-node Button_2', 'wait 1.5', shot('sets1'),
    'tap-node PRAWN', 'wait 1.5', shot('grid1'), 'tap-node level2', 'wait 1', shot('opening2'), 'wait 1.5', shot('play2'), 'echo level 2', 'solve', ''].join('\n'));
  const insets = safe ? ['--safe-area', `${safe.top},${safe.bottom}`] : [];
  const out = execFileSync(program, ['--headless', '--size', `${width}x${height}`, ...insets, '--res', resDir,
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
  for (const name of ['loading', 'home', 'sets0', 'grid0', 'opening1', 'play1', 'won', 'sets1', 'grid1', 'opening2', 'play2'])
    looks[name] = decodePng(fs.readFileSync(`${dir}/${name}.png`));
  const layout = {
    shallowReef: find('home.txt', 'Button_2'), prawn: find('sets.txt', 'PRAWN'),
    level1: find('grid.txt', 'level1'), level2: find('grid.txt', 'level2'),
    settings: find('home.txt', 'Button_2_0_1'), restart: find('play.txt', 'Button_2_0_4'),
    drags: drags(level1), drags2: drags(level2), looks,
    prawnCount: { x0: (cx - cw) / 800, x1: (cx + cw) / 800, y0: 1 - (cy + ch) / designHeight, y1: 1 - (cy - ch) / designHeight },
  };
  fs.rmSync(dir, { recursive: true, force: true });
  return layout;
}

// Where the settings dialog's switches are once it has popped in on the home screen.
export function settingsLayoutFor(program, resDir, width, height) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-settings-'));
  fs.writeFileSync(`${dir}/script.txt`, ['wait 3', 'tap-node Button_2_0_1', 'wait 1.5', `dump ${dir}/dialog.txt`, ''].join('\n'));
  execFileSync(program, ['--headless', '--size', `${width}x${height}`, '--res', resDir,
    '--data-dir', path.join(dir, 'data'), '--script', `${dir}/script.txt`], { stdio: 'ignore' });
  const text = fs.readFileSync(`${dir}/dialog.txt`, 'utf8');
  fs.rmSync(dir, { recursive: true, force: true });
  const find = (name) => {
    const m = new RegExp(`name="${name}" tag=-?\\d+ pos=\\(([-\\d.]+),([-\\d.]+)\\)`).exec(text);
    if (!m) throw new Error(`layout: no ${name} in the settings dialog`);
    return { x: +m[1], y: +m[2] };
  };
  return {
    music: find('btnMusic'), vibrate: find('btnVibrate'), close: find('btnClose'),
    backupSave: find('btnBackupSave'), backupRestore: find('btnBackupRestore'), backupCode: find('btnBackupCode'),
  };
}
// Where the shop opens on the home screen, and its video button once it has slid in.
export function shopLayoutFor(program, resDir, width, height) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-shop-'));
  fs.writeFileSync(`${dir}/script.txt`, ['wait 3', `dump ${dir}/home.txt`, 'tap-node Button_2_0_3', 'wait 1.5',
    `dump ${dir}/shop.txt`, ''].join('\n'));
  execFileSync(program, ['--headless', '--size', `${width}x${height}`, '--res', resDir,
    '--data-dir', path.join(dir, 'data'), '--script', `${dir}/script.txt`], { stdio: 'ignore' });
  const home = fs.readFileSync(`${dir}/home.txt`, 'utf8'), shop = fs.readFileSync(`${dir}/shop.txt`, 'utf8');
  fs.rmSync(dir, { recursive: true, force: true });
  const find = (text, name) => {
    const m = new RegExp(`name="${name}" tag=-?\\d+ pos=\\(([-\\d.]+),([-\\d.]+)\\)`).exec(text);
    if (!m) throw new Error(`layout: no ${name} in the shop or on home`);
    return { x: +m[1], y: +m[2] };
  };
  return { open: find(home, 'Button_2_0_3'), video: find(shop, 'Button_1') };
}


// --- A static file server as hosts serve a site: a .br or .gz copy beside a file is sent
// with Content-Encoding when the browser accepts it. It counts the bytes it sends, can hold
// back a file until released, and can be switched to another folder (a new build deployed).
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.pack': 'application/octet-stream' };
export async function serveSite(dir, port = 0) {  // port 0: any free one
  const http = await import('node:http');
  const held = new Map();  // name -> waiting responses, or a promise's release
  const site = { dir, sent: 0, requests: [], held: new Set() };
  const server = http.createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site.dir, name);
    site.requests.push(name);
    if (name.includes('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404).end(); return; }
    if (site.held.has(name)) await new Promise((release) => held.set(name, [...(held.get(name) || []), release]));
    const accepts = String(req.headers['accept-encoding'] || '');
    const headers = { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream', 'Last-Modified': fs.statSync(file).mtime.toUTCString(), Vary: 'Accept-Encoding' };
    let body = file;
    for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (accepts.includes(enc) && fs.existsSync(file + ext)) { body = file + ext; headers['Content-Encoding'] = enc; break; }
    }
    const bytes = fs.readFileSync(body);
    headers['Content-Length'] = bytes.length;
    res.writeHead(200, headers);
    site.sent += bytes.length;
    res.end(bytes);
  });
  await new Promise((ok) => server.listen(port, '127.0.0.1', ok));
  site.url = `http://127.0.0.1:${server.address().port}/`;
  site.hold = (name) => site.held.add(name);
  site.release = (name) => { site.held.delete(name); for (const r of held.get(name) || []) r(); held.delete(name); };
  site.close = () => new Promise((ok) => { server.closeAllConnections?.(); server.close(ok); });
  return site;
}
