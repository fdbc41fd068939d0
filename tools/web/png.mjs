// PNG rewriting for the web build's packages (tools/web/pack.mjs).
import zlib from 'node:zlib';

// PNG's chunk checksum (node's zlib.crc32 is newer than Debian's node).
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  for (let k = 0; k < 8; k++) n = n & 1 ? 0xedb88320 ^ (n >>> 1) : n >>> 1;
  return n >>> 0;
});
function chunk(type, data) {
  const head = Buffer.alloc(8), tail = Buffer.alloc(4);
  head.writeUInt32BE(data.length);
  head.write(type, 4, 'latin1');
  let crc = 0xffffffff;
  for (const bytes of [head.subarray(4), data]) for (const b of bytes) crc = CRC_TABLE[(crc ^ b) & 0xff] ^ (crc >>> 8);
  tail.writeUInt32BE((crc ^ 0xffffffff) >>> 0);
  return Buffer.concat([head, data, tail]);
}
// An 8-bit, not interlaced RGB or RGBA picture as RGBA rows with no filter; any other as it is.
export function unfilteredRgba(png) {
  const image = [];
  let header = null;
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    if (type === 'IHDR') header = png.subarray(at + 8, at + 8 + length);
    if (type === 'IDAT') image.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const width = header.readUInt32BE(0), height = header.readUInt32BE(4), kind = header[9];
  if (header[8] !== 8 || header[12] !== 0 || (kind !== 2 && kind !== 6)) return png;
  const bpp = kind === 2 ? 3 : 4, stride = width * bpp, filtered = zlib.inflateSync(Buffer.concat(image));
  const rows = Buffer.alloc(stride * height), out = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    const filter = filtered[y * (stride + 1)], from = filtered.subarray(y * (stride + 1) + 1);
    const row = rows.subarray(y * stride, (y + 1) * stride), up = y ? rows.subarray((y - 1) * stride) : null;
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? row[i - bpp] : 0, b = up ? up[i] : 0, c = up && i >= bpp ? up[i - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      row[i] = (from[i] + predicted) & 0xff;
    }
    const to = out.subarray(y * (width * 4 + 1) + 1);  // its filter byte stays 0
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < bpp; k++) to[x * 4 + k] = row[x * bpp + k];
      if (bpp === 3) to[x * 4 + 3] = 255;
    }
  }
  const rgba = Buffer.from(header);
  rgba[9] = 6;
  return Buffer.concat([png.subarray(0, 8), chunk('IHDR', rgba), chunk('IDAT', zlib.deflateSync(out, { level: 9 })),
    chunk('IEND', Buffer.alloc(0))]);
}
