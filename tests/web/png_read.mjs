// png_read.mjs — reads an 8-bit PNG, palette (as the golden images are) or
// RGB / RGBA (as Chromium's screenshots are), into r, g, b bytes per pixel,
// with Node's own inflate.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

const CHANNELS = { 2: 3, 3: 1, 6: 4 };  // by colour type

export function decodePng(bytes, what = 'the PNG') {
  let width = 0, height = 0, type = 0, palette = null;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at), chunk = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (chunk === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || !CHANNELS[type] || body[12] !== 0) throw new Error(`${what}: not an 8-bit PNG we read`);
    } else if (chunk === 'PLTE') {
      palette = body;
    } else if (chunk === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const bpp = CHANNELS[type], stride = width * bpp;
  const raw = inflateSync(Buffer.concat(data));
  const px = new Uint8Array(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= bpp ? px[y * stride + x - bpp] : 0, b = y ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y ? px[(y - 1) * stride + x - bpp] : 0;
      const predicted = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      px[y * stride + x] = (v + predicted) & 0xff;
    }
  }
  const rgb = new Uint8Array(width * height * 3);
  for (let i = 0; i < width * height; i++) {
    if (type === 3) rgb.set(palette.subarray(px[i] * 3, px[i] * 3 + 3), i * 3);
    else rgb.set(px.subarray(i * bpp, i * bpp + 3), i * 3);
  }
  return { width, height, rgb };
}

export function readPalettePng(path) {
  return decodePng(readFileSync(path), path);
}
