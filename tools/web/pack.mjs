// The game's files in two packages: what the loading screen and home need, and the rest,
// which the page downloads while the player is on home.
//   node tools/web/pack.mjs RES_DIR HOME_LIST STAGING_DIR SITE_DIR
// Pictures are first recompressed losslessly (optipng, when installed) and typefaces cut to
// the characters the game's texts use (pyftsubset, when installed) into STAGING_DIR, once
// per change. A package is one line of JSON naming its files, then their bytes; a file
// whose bytes are already in a package (the same typeface under two names) is named again
// without its bytes.
import { execFile } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

const [resDir, homeList, stagingDir, siteDir] = process.argv.slice(2);
const run = promisify(execFile);

const files = (dir, base = '') => fs.readdirSync(path.join(dir, base), { withFileTypes: true }).flatMap((e) =>
  e.isDirectory() ? files(dir, path.join(base, e.name)) : [path.join(base, e.name)]).sort();
const all = files(resDir);

const listed = fs.readFileSync(homeList, 'utf8').split('\n').map((l) => l.replace(/#.*/, '').trim()).filter(Boolean);
for (const entry of listed)
  if (!all.some((f) => f === entry || f.startsWith(entry.endsWith('/') ? entry : `${entry}/`)))
    throw new Error(`pack: ${homeList} names ${entry}, which is not in ${resDir}`);
const isHome = (f) => listed.some((entry) => f === entry || (entry.endsWith('/') && f.startsWith(entry)));

const installed = async (tool, flag) => { try { await run(tool, [flag]); return true; } catch { return false; } };

// Every text of the game is Latin; the layout tables go too, as SDL_ttf reads none of them.
// The outlines and their hinting stay as they are, so text draws as with the whole typeface.
const TEXT_CHARACTERS = 'U+0020-007E,U+00A0-00FF,U+2010-2027,U+20AC';
const subsetFont = (src, dst) => run('pyftsubset', [src, `--unicodes=${TEXT_CHARACTERS}`,
  '--drop-tables+=GPOS,GSUB,GDEF,DSIG', `--output-file=${dst}`]);
const optimizePng = (src, dst) => run('optipng', ['-quiet', '-o2', '-strip', 'all', '-clobber', '-out', dst, src]);

// The file to pack: a smaller copy of a picture or a typeface, made once for each version of it.
async function staged(names) {
  const tools = [[/\.png$/, 'optipng', '-v', optimizePng, 'pictures are packed as they are'],
    [/\.ttf$/i, 'pyftsubset', '--help', subsetFont, 'typefaces are packed whole']];
  const makers = [];
  for (const [pattern, tool, flag, make, otherwise] of tools) {
    if (await installed(tool, flag)) makers.push([pattern, make]);
    else console.log(`pack: ${tool} is not installed; ${otherwise}`);
  }
  const out = new Map();
  const queue = [...names];
  const worker = async () => {
    for (let f; (f = queue.shift()) !== undefined;) {
      const src = path.join(resDir, f), maker = makers.find(([pattern]) => pattern.test(f));
      if (!maker) { out.set(f, src); continue; }
      const dst = path.join(stagingDir, f);
      if (!fs.existsSync(dst) || fs.statSync(dst).mtimeMs < fs.statSync(src).mtimeMs) {
        fs.mkdirSync(path.dirname(dst), { recursive: true });
        await maker[1](src, dst);
      }
      out.set(f, dst);
    }
  };
  await Promise.all(Array.from({ length: Math.min(8, os.cpus().length) }, worker));
  return out;
}

const sources = await staged(all);
const known = new Map();  // digest -> path in the game's file system
function write(name, members) {
  const entries = [], parts = [];
  let size = 0;
  for (const f of members) {
    const bytes = fs.readFileSync(sources.get(f)), digest = crypto.createHash('sha256').update(bytes).digest('hex');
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
write('reefwright-home.pack', all.filter(isHome));
write('reefwright-rest.pack', all.filter((f) => !isHome(f)));
