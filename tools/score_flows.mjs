// Scores the shipped migration tables against the real flows: the correlation
// of log flows after scaling to equal totals, the share of the volume in the
// wrong pairs, and each state's top destination, real against shipped.
//
// Usage: node score_flows.mjs [DATADIR] [--top]   (default: data/ beside this folder)
import { readFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { STATES, FIPS_CODES } from './sources.mjs';
import { IRS_BY_DECADE, CENSUS_1985_90, CENSUS_1985_90_KNOWN } from './real_flows.mjs';

const dir = process.argv.slice(2).find((a) => !a.startsWith('--')) || join(dirname(fileURLToPath(import.meta.url)), '..', 'data');
const postal = FIPS_CODES.map((c) => STATES.find((s) => s.code === c).postal);

function shipped(name) {
  const text = readFileSync(join(dir, name), 'utf8');
  const body = text.split('format= migtable tamrof\n')[1].split('\nendformat')[0];
  return body.split('\n').map((l) => l.trim().split(/\s+/).map(Number));
}

// Pairs both hold (real not null, off the diagonal).
function score(model, real) {
  const pairs = [];
  real.forEach((row, i) => row.forEach((v, j) => { if (i !== j && v !== null) pairs.push([model[i][j], v]); }));
  const tm = pairs.reduce((a, p) => a + p[0], 0), tr = pairs.reduce((a, p) => a + p[1], 0);
  const scaled = pairs.map(([m, r]) => [(m * tr) / tm, r]);
  const wrong = scaled.reduce((a, [m, r]) => a + Math.abs(m - r), 0) / (2 * tr);
  const logs = scaled.filter(([m, r]) => m > 0 && r > 0).map(([m, r]) => [Math.log(m), Math.log(r)]);
  const mean = (k) => logs.reduce((a, p) => a + p[k], 0) / logs.length;
  const [mx, my] = [mean(0), mean(1)];
  let sxy = 0, sxx = 0, syy = 0;
  for (const [x, y] of logs) { sxy += (x - mx) * (y - my); sxx += (x - mx) ** 2; syy += (y - my) ** 2; }
  return { r: sxy / Math.sqrt(sxx * syy), wrong, pairs: pairs.length };
}

// Top destination and its share of the state's out-migrants.
function top(m, i) {
  const row = m[i].map((v, j) => (i === j || v === null ? 0 : v));
  const total = row.reduce((a, b) => a + b, 0);
  const j = row.indexOf(Math.max(...row));
  return `${postal[j]} ${((100 * row[j]) / total).toFixed(0)}%`;
}

// The 1980s' top destinations are read from the census pairs with the missing
// ones filled, since a big state's known pairs leave out its big neighbours.
const irs = (d) => IRS_BY_DECADE[d];
for (const [name, label, real, topReal] of [
  ['ST_MIG89.DAT', '1990-2000 vs IRS 1990-91 to 1999-2000', irs(1990), irs(1990)],
  ['ST_MIG78.DAT', '1980-1990 vs census 1985-90 (known pairs)', CENSUS_1985_90_KNOWN, CENSUS_1985_90],
  ['ST_MIG910.DAT', '2000-2010 vs IRS 2008-09 and 2009-10', irs(2000), irs(2000)],
  ['ST_MIG1011.DAT', '2010-2020 vs IRS 2010-11 to 2019-20', irs(2010), irs(2010)],
  ['ST_MIG1112.DAT', '2020-2030 vs IRS 2020-21 to 2022-23', irs(2020), irs(2020)]]) {
  const m = shipped(name);
  const s = score(m, real);
  console.log(`${label}: log-flow correlation ${s.r.toFixed(3)}, volume in wrong pairs ${(100 * s.wrong).toFixed(1)} % (${s.pairs} pairs)`);
  if (process.argv.includes('--top')) {
    console.log('state  real top   shipped top');
    FIPS_CODES.forEach((_, i) => console.log(`${postal[i].padEnd(6)} ${top(topReal, i).padEnd(10)} ${top(m, i)}`));
  }
}
