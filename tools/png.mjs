// A small, dependency-free writer of indexed-colour PNG files. It does its own
// deflate (fixed Huffman codes, matches of the previous byte or of the row
// above), so the bytes it writes depend on nothing but its input.
import { writeFileSync } from 'node:fs';

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

// Big-endian, as PNG and zlib write every number.
const u32 = (v) => [(v >>> 24) & 0xff, (v >>> 16) & 0xff, (v >>> 8) & 0xff, v & 0xff];

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function adler32(bytes) {
  let a = 1, b = 0;
  for (const x of bytes) { a = (a + x) % 65521; b = (b + a) % 65521; }
  return ((b << 16) | a) >>> 0;
}

// Bits are packed least significant first; Huffman codes are sent most
// significant bit first, hence the reversal in putCode.
class BitWriter {
  constructor() { this.out = []; this.acc = 0; this.n = 0; }
  put(value, count) {
    for (let i = 0; i < count; i++) {
      this.acc |= ((value >>> i) & 1) << this.n;
      if (++this.n === 8) { this.out.push(this.acc); this.acc = 0; this.n = 0; }
    }
  }
  putCode(code, len) {
    for (let i = len - 1; i >= 0; i--) this.put((code >>> i) & 1, 1);
  }
  finish() { if (this.n > 0) this.out.push(this.acc); return this.out; }
}

function putLiteral(w, sym) {
  if (sym < 144) w.putCode(0x30 + sym, 8);
  else if (sym < 256) w.putCode(0x190 + sym - 144, 9);
  else if (sym < 280) w.putCode(sym - 256, 7);
  else w.putCode(0xc0 + sym - 280, 8);
}

const LEN_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59,
  67, 83, 99, 115, 131, 163, 195, 227, 258];
const LEN_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
const DIST_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769,
  1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
const DIST_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11,
  12, 12, 13, 13];

function putMatch(w, length, distance) {
  let i = LEN_BASE.length - 1;
  while (LEN_BASE[i] > length) i--;
  putLiteral(w, 257 + i);
  w.put(length - LEN_BASE[i], LEN_EXTRA[i]);
  let d = DIST_BASE.length - 1;
  while (DIST_BASE[d] > distance) d--;
  w.putCode(d, 5);
  w.put(distance - DIST_BASE[d], DIST_EXTRA[d]);
}

function matchLength(data, pos, distance) {
  let n = 0;
  while (n < 258 && pos + n < data.length && data[pos + n] === data[pos + n - distance]) n++;
  return n;
}

function deflate(data, stride) {
  const w = new BitWriter();
  w.put(1, 1); // final block
  w.put(1, 2); // fixed Huffman codes
  let pos = 0;
  while (pos < data.length) {
    let best = 0, dist = 0;
    for (const d of [1, stride]) {
      if (d > pos) continue;
      const n = matchLength(data, pos, d);
      if (n > best) { best = n; dist = d; }
    }
    if (best >= 3) { putMatch(w, best, dist); pos += best; }
    else { putLiteral(w, data[pos]); pos++; }
  }
  putLiteral(w, 256);
  return [0x78, 0x01, ...w.finish(), ...u32(adler32(data))];
}

function chunk(type, body) {
  const head = [...Buffer.from(type, 'latin1'), ...body];
  return [...u32(body.length), ...head, ...u32(crc32(head))];
}

// pixels: width x height palette indexes (0..255); palette: [[r,g,b], ...].
export function writeIndexedPng(path, width, height, pixels, palette) {
  const ihdr = [...u32(width), ...u32(height), 8, 3, 0, 0, 0];
  const raw = new Uint8Array((width + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width + 1)] = 0; // no filter
    for (let x = 0; x < width; x++) raw[y * (width + 1) + 1 + x] = pixels[y * width + x];
  }
  const bytes = [137, 80, 78, 71, 13, 10, 26, 10,
    ...chunk('IHDR', ihdr), ...chunk('PLTE', palette.flat()),
    ...chunk('IDAT', deflate(raw, width + 1)), ...chunk('IEND', [])];
  writeFileSync(path, Uint8Array.from(bytes));
}
