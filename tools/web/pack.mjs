// The game's files in packages: what the loading screen and home need (with the backdrop of
// each page shape in a package of its own, `[tall]` and `[short]` lines of HOME_LIST), and
// the rest, which the page downloads while the player is on home.
//   node tools/web/pack.mjs RES_DIR HOME_LIST STAGING_DIR SITE_DIR
// Pictures are first recompressed losslessly (optipng, when installed), home's pictures also
// reduced to a palette where that keeps them at pngquant's quality 90 or better (they are most
// of what a first visit waits for), and typefaces cut to the characters the game's texts use
// (pyftsubset, when installed) into STAGING_DIR, once per change. Home's full-colour pictures are
// packed as RGBA rows without PNG's filters: the same pixels, a few kB more, and decoded in
// half the time on the page's one thread before home's first frame (undoing the filters was
// most of it). A package is one line of JSON naming its files, then their bytes; a file
// whose bytes are already in a package (the same typeface under two names) is named again
// without its bytes.
import { execFile } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { unfilteredRgba } from './png.mjs';

const [resDir, homeList, stagingDir, siteDir] = process.argv.slice(2);
const run = promisify(execFile);

const files = (dir, base = '') => fs.readdirSync(path.join(dir, base), { withFileTypes: true }).flatMap((e) =>
  e.isDirectory() ? files(dir, path.join(base, e.name)) : [path.join(base, e.name)]).sort();
const all = files(resDir);

const SHAPES = ['tall', 'short'];
const listed = fs.readFileSync(homeList, 'utf8').split('\n').map((l) => l.replace(/#.*/, '').trim()).filter(Boolean)
  .map((l) => { const m = /^\[(\w+)\]\s*(.+)$/.exec(l); return m ? { shape: m[1], entry: m[2] } : { shape: null, entry: l }; });
for (const { shape, entry } of listed) {
  if (shape && !SHAPES.includes(shape)) throw new Error(`pack: ${homeList} names the shape [${shape}]; there are ${SHAPES.join(', ')}`);
  if (!all.some((f) => f === entry || f.startsWith(entry.endsWith('/') ? entry : `${entry}/`)))
    throw new Error(`pack: ${homeList} names ${entry}, which is not in ${resDir}`);
}
// The package a file goes in: 'home', 'home-tall', 'home-short' or 'rest'.
const packageOf = (f) => {
  const line = listed.find(({ entry }) => f === entry || (entry.endsWith('/') && f.startsWith(entry)));
  return !line ? 'rest' : line.shape ? `home-${line.shape}` : 'home';
};

const installed = async (tool, flag) => { try { await run(tool, [flag]); return true; } catch { return false; } };

// Every text of the game is Latin; the layout tables go too, as SDL_ttf reads none of them.
// The hinting goes as well: running its instructions for every glyph was a tenth of home's
// start on a slow phone, and a phone's dense screen draws the outlines as sharp without it.
const TEXT_CHARACTERS = 'U+0020-007E,U+00A0-00FF,U+2010-2027,U+20AC';
const subsetFont = (src, dst) => run('pyftsubset', [src, `--unicodes=${TEXT_CHARACTERS}`,
  '--drop-tables+=GPOS,GSUB,GDEF,DSIG', '--no-hinting', `--output-file=${dst}`]);
const optimizePng = (src, dst) => run('optipng', ['-quiet', '-o2', '-strip', 'all', '-clobber', '-out', dst, src]);
// The palette copy replaces the lossless one only when it is smaller and good enough; pngquant
// says which by its exit status (98: not smaller, 99: below the quality).
async function paletteOrLossless(src, dst) {
  await optimizePng(src, dst);
  const palette = `${dst}.palette`;
  try {
    await run('pngquant', ['--quality=90-100', '--speed=1', '--strip', '--skip-if-larger', '--force',
      '--output', palette, dst]);
    fs.renameSync(palette, dst);
  } catch (e) {
    if (e.code !== 98 && e.code !== 99) throw e;
  }
}

// The file to pack: a smaller copy of a picture or a typeface, made once for each version of it.
async function staged(names) {
  const tools = [[/\.png$/, 'optipng', '-v', optimizePng, 'pictures are packed as they are'],
    [/\.ttf$/i, 'pyftsubset', '--help', subsetFont, 'typefaces are packed whole']];
  const makers = [];
  for (const [pattern, tool, flag, make, otherwise] of tools) {
    if (await installed(tool, flag)) makers.push([pattern, make]);
    else console.log(`pack: ${tool} is not installed; ${otherwise}`);
  }
  const palette = makers.some(([, make]) => make === optimizePng) && await installed('pngquant', '--version');
  if (!palette) console.log('pack: pngquant is not installed; home\'s pictures keep every colour');
  const out = new Map();
  const queue = [...names];
  const worker = async () => {
    for (let f; (f = queue.shift()) !== undefined;) {
      const src = path.join(resDir, f), maker = makers.find(([pattern]) => pattern.test(f));
      if (!maker) { out.set(f, src); continue; }
      const reduced = palette && maker[1] === optimizePng && packageOf(f) !== 'rest';
      // Each way of making a copy has a folder of its own, so a changed way makes its copies anew.
      const dst = path.join(stagingDir, reduced ? 'palette' : maker[1] === subsetFont ? 'unhinted' : '', f);
      if (!fs.existsSync(dst) || fs.statSync(dst).mtimeMs < fs.statSync(src).mtimeMs) {
        fs.mkdirSync(path.dirname(dst), { recursive: true });
        await (reduced ? paletteOrLossless : maker[1])(src, dst);
      }
      out.set(f, dst);
    }
  };
  await Promise.all(Array.from({ length: Math.min(8, os.cpus().length) }, worker));
  return out;
}

const sources = await staged(all);
// A file's bytes are named again only from a package every page has unpacked before: home's.
const homeKnown = new Map();  // digest -> path in the game's file system
function write(name, members, known = new Map(homeKnown)) {
  const entries = [], parts = [];
  let size = 0;
  for (const f of members) {
    const read = fs.readFileSync(sources.get(f));
    const bytes = packageOf(f) !== 'rest' && f.endsWith('.png') ? unfilteredRgba(read) : read;
    const digest = crypto.createHash('sha256').update(bytes).digest('hex');
    const at = `/res/${f}`;
    if (known.has(digest)) { entries.push({ path: at, same: known.get(digest) }); continue; }
    known.set(digest, at);
    entries.push({ path: at, start: size, end: size + bytes.length });
    parts.push(bytes);
    size += bytes.length;
  }
  const packed = Buffer.concat([Buffer.from(`${JSON.stringify({ files: entries })}\n`), ...parts]);
  fs.writeFileSync(path.join(siteDir, name), packed);
  console.log(`pack: ${name}: ${entries.length} files, ${packed.length} bytes`);
}
write('reefwright-home.pack', all.filter((f) => packageOf(f) === 'home'), homeKnown);
for (const shape of SHAPES) write(`reefwright-home-${shape}.pack`, all.filter((f) => packageOf(f) === `home-${shape}`));
write('reefwright-rest.pack', all.filter((f) => packageOf(f) === 'rest'));
