// The last step of the site: node tools/web/stamp.mjs SITE_DIR PAGE_DIR
// The build's version (a digest of every file) goes into the page and its service worker,
// which lists each file with its digest; then .br and .gz copies beside the files, for hosts
// that serve those as they are.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [site, pageDir] = process.argv.slice(2);
const digest = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const STAMPED = ['index.html', 'sw.js'];

for (const f of fs.readdirSync(site)) if (/\.(br|gz)$/.test(f)) fs.rmSync(path.join(site, f));
const names = fs.readdirSync(site).filter((f) => fs.statSync(path.join(site, f)).isFile() && !STAMPED.includes(f)).sort();
const digests = Object.fromEntries(names.map((f) => [f, digest(fs.readFileSync(path.join(site, f)))]));
const template = (f) => fs.readFileSync(path.join(pageDir, f), 'utf8');
const version = digest(JSON.stringify([digests, template('index.html'), template('sw.js.in')])).slice(0, 16);
const size = (f) => fs.statSync(path.join(site, f)).size;

const page = template('index.html').replace('<html lang="en">',
  `<html lang="en" data-reef-build="${version}" data-reef-home="${size('reefwright-home.pack')}" data-reef-home-tall="${size('reefwright-home-tall.pack')}" ` +
  `data-reef-home-short="${size('reefwright-home-short.pack')}" data-reef-rest="${size('reefwright-rest.pack')}">`);
if (page === template('index.html')) throw new Error('stamp: index.html has no <html lang="en">');
fs.writeFileSync(path.join(site, 'index.html'), page);
digests['./'] = digest(page);  // the page is kept under its address, as it is opened
fs.writeFileSync(path.join(site, 'sw.js'), template('sw.js.in')
  .replace('@REEF_BUILD_VERSION@', version).replace('@REEF_SITE_FILES@', JSON.stringify(digests, null, 1)));

// Pictures and icons are compressed already.
let plain = 0, packed = 0;
for (const f of fs.readdirSync(site)) {
  if (/\.(png|br|gz)$/.test(f)) continue;
  const bytes = fs.readFileSync(path.join(site, f));
  const br = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  const gz = zlib.gzipSync(bytes, { level: 9 });
  if (br.length < bytes.length) fs.writeFileSync(path.join(site, `${f}.br`), br);
  if (gz.length < bytes.length) fs.writeFileSync(path.join(site, `${f}.gz`), gz);
  plain += bytes.length;
  packed += Math.min(br.length, bytes.length);
}
console.log(`stamp: build ${version}; ${(plain / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(2)} MB as brotli`);
