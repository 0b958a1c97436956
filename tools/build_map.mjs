// Builds the states map: a run-length raster (type 0x88) of 425 x 279 pixels,
// each pixel the FIPS code of the state under its centre, 0 for water and
// background, from the Census Bureau cartographic boundaries in us-atlas,
// projected with the usual Albers projection for the USA (Alaska and Hawaii
// as insets). Also writes a preview picture coloured as the program colours
// the map after the 1980 apportionment.
//
// Usage: node build_map.mjs OUTDIR PREVIEW.png
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { geoAlbersUsa, geoPath } from 'd3-geo';
import { feature } from 'topojson-client';
import { writeIndexedPng } from './png.mjs';
import { readTsv, FIPS_CODES, DC_FIPS } from './sources.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
export const COLS = 425, ROWS = 279;

// Where the program draws the District of Columbia's callout: a leader line
// from (370,109) to (393,112) and the outline of a box from (393,105) to
// (413,120). The inside of the box is DC's pickable block.
export const DC_BOX = { x0: 394, y0: 106, x1: 412, y1: 119 };
const CALLOUT = { x0: 392, y0: 104, x1: 414, y1: 121 };
const LEADER = [[370, 109], [393, 112]];
// The fitted extent puts DC at the start of the leader line and keeps the
// picture clear of the window's edges and of the legend below it.
const EXTENT = [[0, 3], [425, 250]];
// Rhode Island's 20-odd pixels are hard to hit: it grows into the water next
// to it (never into another state) until it has at least this many.
const SMALL_STATE_MIN = { 44: 30, 10: 30 };

// Records every ring that d3-geo's path generator draws, in projected pixels.
function ringsOf(path, geometry) {
  const rings = [];
  let ring = null;
  path.context({
    moveTo(x, y) { ring = [[x, y]]; rings.push(ring); },
    lineTo(x, y) { ring.push([x, y]); },
    closePath() { ring = null; },
    arc() {},
  });
  path(geometry);
  return rings;
}

// Fills, with the even-odd rule, every pixel whose centre lies inside.
function fillRings(grid, rings, code) {
  for (let y = 0; y < ROWS; y++) {
    const yc = y + 0.5;
    const xs = [];
    for (const r of rings) {
      for (let i = 0; i < r.length; i++) {
        const [x1, y1] = r[i];
        const [x2, y2] = r[(i + 1) % r.length];
        if ((y1 <= yc && yc < y2) || (y2 <= yc && yc < y1)) {
          xs.push(x1 + ((yc - y1) * (x2 - x1)) / (y2 - y1));
        }
      }
    }
    xs.sort((a, b) => a - b);
    for (let k = 0; k + 1 < xs.length; k += 2) {
      const from = Math.max(0, Math.ceil(xs[k] - 0.5));
      const to = Math.min(COLS, Math.ceil(xs[k + 1] - 0.5));
      for (let x = from; x < to; x++) grid[y * COLS + x] = code;
    }
  }
}

function countCode(grid, code) {
  let n = 0;
  for (const v of grid) if (v === code) n++;
  return n;
}

// One ring of water pixels that touch the state (4-neighbours) becomes the
// state's, in scan order, until it has `min` pixels.
function growIntoWater(grid, code, min) {
  let n = countCode(grid, code);
  while (n < min) {
    const add = [];
    for (let y = 1; y < ROWS - 1; y++) {
      for (let x = 1; x < COLS - 1; x++) {
        const p = y * COLS + x;
        if (grid[p] !== 0) continue;
        if ([p - 1, p + 1, p - COLS, p + COLS].some((q) => grid[q] === code)) add.push(p);
      }
    }
    if (add.length === 0) throw new Error(`state ${code} cannot grow`);
    for (const p of add) {
      if (n >= min) break;
      grid[p] = code;
      n++;
    }
  }
}

export function rasterize() {
  const us = JSON.parse(readFileSync(join(HERE, 'node_modules/us-atlas/states-10m.json'), 'utf8'));
  const wanted = new Set(FIPS_CODES);
  const states = feature(us, us.objects.states).features.filter((f) => wanted.has(Number(f.id)));
  if (states.length !== 51) throw new Error(`expected 51 states, found ${states.length}`);
  const projection = geoAlbersUsa().fitExtent(EXTENT, { type: 'FeatureCollection', features: states });
  const path = geoPath(projection);
  const grid = new Uint8Array(COLS * ROWS);
  for (const f of states) fillRings(grid, ringsOf(path, f), Number(f.id));
  for (const [code, min] of Object.entries(SMALL_STATE_MIN)) growIntoWater(grid, Number(code), min);
  for (let y = DC_BOX.y0; y <= DC_BOX.y1; y++) {
    for (let x = DC_BOX.x0; x <= DC_BOX.x1; x++) grid[y * COLS + x] = DC_FIPS;
  }
  const dc = projection(geoPath().centroid(states.find((f) => Number(f.id) === DC_FIPS)));
  return { grid, dc };
}

// Refuses a picture that would not serve: a code missing, a state too small to
// pick, land in the callout or at the window's edges, DC away from the leader.
function check(grid, dc) {
  for (const code of FIPS_CODES) {
    const n = countCode(grid, code);
    if (n === 0) throw new Error(`code ${code} missing from the map`);
    if (n < 20) throw new Error(`code ${code} has only ${n} pixels`);
  }
  for (let y = CALLOUT.y0; y <= CALLOUT.y1; y++) {
    for (let x = CALLOUT.x0; x <= CALLOUT.x1; x++) {
      const inBox = x >= DC_BOX.x0 && x <= DC_BOX.x1 && y >= DC_BOX.y0 && y <= DC_BOX.y1;
      const v = grid[y * COLS + x];
      if (inBox ? v !== DC_FIPS : v !== 0) throw new Error(`callout region not clear at ${x},${y}`);
    }
  }
  for (let x = 0; x < COLS; x++) {
    if (grid[x] || grid[(ROWS - 1) * COLS + x]) throw new Error('land on the top or bottom edge');
  }
  for (let y = 0; y < ROWS; y++) {
    if (grid[y * COLS] || grid[y * COLS + COLS - 1]) throw new Error('land on the left or right edge');
  }
  if (Math.hypot(dc[0] - LEADER[0][0], dc[1] - LEADER[0][1]) > 1.5) {
    throw new Error(`DC at ${dc} is not at the leader line`);
  }
}

// Type 0x88: one byte count (0 stands for 256), one byte value.
export function encodeRun(grid) {
  const rows = [];
  for (let y = 0; y < ROWS; y++) {
    const bytes = [];
    let x = 0;
    while (x < COLS) {
      const v = grid[y * COLS + x];
      let n = 1;
      while (x + n < COLS && n < 256 && grid[y * COLS + x + n] === v) n++;
      bytes.push(n & 0xff, v);
      x += n;
    }
    rows.push(bytes);
  }
  const header = [0x52, 0x55, 0x4e, 0x88, ROWS & 0xff, ROWS >> 8, COLS & 0xff, COLS >> 8, 0, 0];
  const table = rows.flatMap((r) => [r.length & 0xff, r.length >> 8]);
  return Uint8Array.from([...header, ...table, ...rows.flat()]);
}

export function decodeRun(bytes) {
  const rows = bytes[4] | (bytes[5] << 8), cols = bytes[6] | (bytes[7] << 8);
  const grid = new Uint8Array(rows * cols);
  let p = 10 + 2 * rows;
  for (let y = 0; y < rows; y++) {
    const end = p + (bytes[10 + 2 * y] | (bytes[11 + 2 * y] << 8));
    let x = 0;
    for (; p < end; p += 2) {
      const n = bytes[p] === 0 ? 256 : bytes[p];
      grid.fill(bytes[p + 1], y * cols + x, y * cols + x + n);
      x += n;
    }
  }
  return { rows, cols, grid };
}

// Seat classes as the map view forms them: states in ascending order of seats,
// eleven in the first class and ten in each of the others, equal seats sharing
// the lower class.
function seatClasses(seatsByCode) {
  const order = FIPS_CODES.slice().sort((a, b) => seatsByCode[a] - seatsByCode[b] || a - b);
  const cls = {};
  order.forEach((code, pos) => {
    let n = Math.max(0, Math.trunc((pos - 1) / 10));
    while (n > 0 && seatsByCode[code] <= seatsByCode[order[10 * n]]) n--;
    cls[code] = n;
  });
  return cls;
}

function bordered(grid, colourOf, border) {
  const isState = (v) => v >= 1 && v <= 56;
  const out = new Uint8Array(COLS * ROWS);
  for (let r = 0; r < ROWS; r++) {
    for (let k = 0; k < COLS; k++) {
      const v = grid[r * COLS + k];
      let edge = false;
      if (r >= 1 && k >= 1 && isState(v)) {
        const above = grid[(r - 1) * COLS + k], left = grid[r * COLS + k - 1];
        edge = (v !== above || v !== left) && (isState(above) || isState(left));
      }
      out[r * COLS + k] = edge ? border : colourOf(v);
    }
  }
  return out;
}

// Bresenham line, end point included.
function line(pixels, [x0, y0], [x1, y1], colour) {
  const dx = Math.abs(x1 - x0), dy = -Math.abs(y1 - y0);
  const sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  let err = dx + dy;
  for (;;) {
    pixels[y0 * COLS + x0] = colour;
    if (x0 === x1 && y0 === y1) return;
    const e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

function writePreview(path, grid) {
  // black, light blue (water and borders), then the five seat classes.
  const palette = [[0, 0, 0], [128, 176, 255], [160, 160, 160], [0, 160, 160], [96, 224, 224],
    [200, 180, 0], [255, 240, 96]];
  const seats = {};
  for (const r of readTsv('apportionment.tsv')) seats[Number(r.fips)] = Number(r.seats1980);
  const cls = seatClasses(seats);
  const pixels = bordered(grid, (v) => (v >= 1 && v <= 56 ? 2 + cls[v] : 1), 1);
  // The callout's outline runs one pixel outside the District's block.
  const [l, t, r, b] = [DC_BOX.x0 - 1, DC_BOX.y0 - 1, DC_BOX.x1 + 1, DC_BOX.y1 + 1];
  line(pixels, ...LEADER, 0);
  line(pixels, [l, t], [l, b], 0);
  line(pixels, [l, t], [r, t], 0);
  line(pixels, [r, t], [r, b], 0);
  line(pixels, [l, b], [r, b], 0);
  const S = 2; // doubled, so that the small states can be seen
  const big = new Uint8Array(COLS * S * ROWS * S);
  for (let y = 0; y < ROWS * S; y++) {
    for (let x = 0; x < COLS * S; x++) big[y * COLS * S + x] = pixels[((y / S) | 0) * COLS + ((x / S) | 0)];
  }
  writeIndexedPng(path, COLS * S, ROWS * S, big, palette);
}

function main() {
  const [outDir, preview] = process.argv.slice(2);
  if (!outDir || !preview) throw new Error('usage: node build_map.mjs OUTDIR PREVIEW.png');
  const { grid, dc } = rasterize();
  check(grid, dc);
  const bytes = encodeRun(grid);
  writeFileSync(join(outDir, 'STATES.MAP'), bytes);
  writePreview(preview, grid);
  const sizes = [44, 10, 11].map((c) => `${c}:${countCode(grid, c)}`).join(' ');
  console.log(`STATES.MAP: ${bytes.length} bytes; DC at ${dc.map((v) => v.toFixed(1))}; pixels ${sizes}`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();
