// Builds the census data sets of 1960 to 2020 from the public facts in
// data/sources/: state names (label points from the states map), state data,
// growth rates, state-to-state migration and immigration. The method is
// described in data/README.md; every estimate is calibrated so that the
// program's own ten-year projection from a census lands on the next one. The
// 2020s, which have no next census yet, carry the latest estimates of
// 2020-2024 on to ten years: their 2030 is a projection.
//
// Usage: node build_datasets.mjs OUTDIR   (OUTDIR must hold STATES.MAP)
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readTsv, STATES, FIPS_CODES, DC_FIPS } from './sources.mjs';
import { decodeRun, DC_BOX } from './build_map.mjs';
import { toHundreds, project, apportion } from './model.mjs';
import { IRS_BY_DECADE, CENSUS_1985_90 } from './real_flows.mjs';

const DECADES = [1960, 1970, 1980, 1990, 2000, 2010, 2020];
const FORECAST = 2020;  // the decade whose next census is still to come
const TOOL = 'tools/build_datasets.mjs';

// Interstate moves a year per person: 6.3 million of the 190.2 million persons
// aged one and over in March 1966 lived in another state in March 1965
// (Census P20-156). A decade's gross flow is ten years of such moves.
const INTERSTATE_RATE = 6.3 / 190.2;
// Colour names of the interface's palette for the state names file; the map
// itself colours states by seats.
const NAME_COLOURS = ['lyellow', 'lcyan', 'myellow', 'mcyan', 'lgray', 'gray', 'white'];

// Records in the program's order: the 50 states alphabetically, DC last.
const RECORDS = STATES.filter((s) => s.code !== DC_FIPS)
  .sort((a, b) => (a.name < b.name ? -1 : 1))
  .concat(STATES.filter((s) => s.code === DC_FIPS));

const byCode = (rows, key = 'fips') => Object.fromEntries(rows.map((r) => [Number(r[key]), r]));
const APP = byCode(readTsv('apportionment.tsv'));
const DETAIL = byCode(readTsv('apportionment_detail.tsv'));
const COMP80 = byCode(readTsv('components_1980_1990.tsv'));
const COMP90 = byCode(readTsv('components_1990_1999.tsv'));
const FOREIGN = byCode(readTsv('foreign_born.tsv'));
const NATIONAL = byCode(readTsv('national_vital_annual.tsv'), 'year');
const DEATHS = {};
for (const r of readTsv('deaths_by_state_year.tsv')) DEATHS[`${r.fips}/${r.year}`] = Number(r.deaths);
const BIRTHS = {};
for (const r of readTsv('births_by_state_year.tsv')) BIRTHS[`${r.fips}/${r.year}`] = Number(r.births);
const PERIODS = readTsv('births_deaths_1980_1990_by_period.tsv');
// The Census Bureau's estimates of births, deaths and migration by state and
// estimates year (the first year of each runs from 1 April to 1 July, the
// others from 1 July to 1 July): vintage 2009 for the 2000s, vintage 2020 for
// the 2010s, vintage 2024 for the 2020s.
const ESTIMATES = { 2000: 'components_2000_2009.tsv', 2010: 'components_2010_2020.tsv', 2020: 'components_2020_2024.tsv' };
const ESTIMATED = Object.fromEntries(Object.entries(ESTIMATES).map(([d, f]) => [d, readTsv(f)]));

const sum = (xs) => xs.reduce((a, b) => a + b, 0);
const mapCodes = (f) => Object.fromEntries(FIPS_CODES.map((c) => [c, f(c)]));

// Apportionment population: residents plus overseas federal employees; DC,
// which has no seats, by its resident count reported at the apportionment.
// 2030 is the projection of the 2020s (below).
function population(code, year) {
  if (year === FORECAST + 10) return FORECAST_2030[code];
  return code === DC_FIPS ? Number(DETAIL[code][`res${year}`]) : Number(APP[code][`apppop${year}`]);
}

// One component of the estimates over decade d, by state, in persons: from
// 1 April of the census year to 1 April ten years later. The 2000s and 2010s
// end at 1 July of the ninth or tenth year; the nine months to the next
// census are taken as three quarters of the last estimates year. The 2020s
// (1 April 2020 to 1 July 2024) are made a decade in proportion to their
// 4.25 years.
function estimated(d, column) {
  const rows = ESTIMATED[d];
  const last = Math.max(...rows.map((r) => Number(r.year)));
  // Weight of each estimates year: whole years, and three quarters of the
  // year to 1 July of the census year (or, where the vintage ends a year
  // earlier, of its last year again).
  const weight = (y) => {
    if (d === FORECAST) return 10 / (last - d + 0.25);
    if (y < d + 10) return 1 + (y === last ? 0.75 : 0);
    return y === d + 10 ? 0.75 : 0;
  };
  const total = mapCodes(() => 0);
  for (const r of rows) total[Number(r.fips)] += weight(Number(r.year)) * Number(r[column]);
  return total;
}

// Persons lived over the decade, exact for steady exponential growth.
function personYears(code, d) {
  const p0 = population(code, d), p1 = population(code, d + 10);
  return p0 === p1 ? 10 * p0 : (10 * (p1 - p0)) / Math.log(p1 / p0);
}

// A census decade runs from 1 April to 1 April: three quarters of the first
// calendar year, nine whole years and one quarter of the eleventh.
const WINDOW = (d) => [[d, 0.75], ...Array.from({ length: 9 }, (_, k) => [d + 1 + k, 1]), [d + 10, 0.25]];
const windowSum = (d, valueOf) => sum(WINDOW(d).map(([y, w]) => w * valueOf(y)));

// Shares a national total out over the states in proportion to weights.
function share(total, weights) {
  const all = sum(Object.values(weights));
  return mapCodes((c) => (total * weights[c]) / all);
}

// Births of each state relative to the nation's, per person-year, from the
// official 1980-90 births: the only decade with state births before 1995.
const BIRTH_INDEX = (() => {
  const rate = mapCodes((c) => Number(COMP80[c].births) / personYears(c, 1980));
  const nation = sum(FIPS_CODES.map((c) => Number(COMP80[c].births))) / sum(FIPS_CODES.map((c) => personYears(c, 1980)));
  return mapCodes((c) => rate[c] / nation);
})();

// Births in the census window of decade d, by state.
function births(d) {
  if (d === 1980) return mapCodes((c) => Number(COMP80[c].births));
  if (ESTIMATES[d]) return estimated(d, 'births');
  const national = windowSum(d, (y) => Number(NATIONAL[y].births));
  if (d !== 1990) return share(national, mapCodes((c) => BIRTH_INDEX[c] * personYears(c, d)));
  // 1995-2000 are known by state; for 1990-94 each state's share of the
  // nation's births moves in a straight line from its share in the year to
  // 30 June 1989 (centred on 1 January 1989) to its share in 1995 (mid-1995).
  const yearTo1989 = PERIODS.filter((p) => p.period_start === '1988-07-01');
  const s89 = share(1, Object.fromEntries(yearTo1989.map((p) => [Number(p.fips), Number(p.births)])));
  const s95 = share(1, mapCodes((c) => BIRTHS[`${c}/1995`]));
  return mapCodes((c) => windowSum(d, (y) => {
    if (y >= 1995) return BIRTHS[`${c}/${y}`];
    const t = (y + 0.5 - 1989.0) / (1995.5 - 1989.0);
    return Number(NATIONAL[y].births) * (s89[c] + t * (s95[c] - s89[c]));
  }));
}

// Deaths in the census window of decade d, by state.
function deaths(d) {
  if (d === 1980) return mapCodes((c) => Number(COMP80[c].deaths));
  if (ESTIMATES[d]) return estimated(d, 'deaths');
  if (d !== 1960) return mapCodes((c) => windowSum(d, (y) => DEATHS[`${c}/${y}`]));
  // State deaths begin in 1968: each state's death rate of 1968-69 (deaths
  // over the population of 1 January 1969, interpolated) shares the nation's.
  const national = windowSum(d, (y) => Number(NATIONAL[y].deaths));
  const rate = mapCodes((c) => {
    const p = population(c, 1960) * Math.pow(population(c, 1970) / population(c, 1960), 0.875);
    return (DEATHS[`${c}/1968`] + DEATHS[`${c}/1969`]) / (2 * p);
  });
  return share(national, mapCodes((c) => rate[c] * personYears(c, d)));
}

// Where the decade's immigrants settled: the official net international
// migration of 1990-99 by state; before that the foreign-born counted in each
// state at the end of the decade, the proxy that comes closest to the official
// shares of the 1990s.
function immigrationWeights(d) {
  if (ESTIMATES[d]) return estimated(d, 'net_international');
  if (d === 1990) return mapCodes((c) => Number(COMP90[c].net_international));
  return mapCodes((c) => Number(FOREIGN[c][`fb${d + 10}`]));
}

const ADMITTED = Object.fromEntries(readTsv('immigrants_admitted.tsv').map((r) => [Number(r.fiscal_year), Number(r.immigrants_admitted)]));
const NATIONAL_1990S = Object.fromEntries(readTsv('national_components.tsv')
  .filter((r) => r.decade === '1990' && r.kind === 'official').map((r) => [r.measure, Number(r.value)]));

// Overseas federal employees allotted to a state; the District's do not count
// in its population (residents only). The projection to 2030 keeps the
// counts of 2020.
function overseasCount(code, year) {
  if (year === FORECAST + 10) return overseasCount(code, FORECAST);
  return code === DC_FIPS ? 0 : Number(DETAIL[code][`overseas${year}`] || 0);
}

// The nation's recorded immigration of the decade: immigrants admitted in the
// fiscal years ending in it, and for the 1990s the official net international
// migration of 1 April 1990 to 1 July 1999, carried on to ten years; from 2000
// the official net international migration of the estimates.
function officialImmigration(d) {
  if (ESTIMATES[d]) return sum(Object.values(estimated(d, 'net_international')));
  if (d === 1990) return (NATIONAL_1990S.net_international_migration * 10) / 9.25;
  return sum(Array.from({ length: 10 }, (_, k) => ADMITTED[d + 1 + k]));
}

// The real pattern nearest to each decade: the IRS years of the decade from
// the 1990s on, else the census migrants of 1985-90 (no state matrix of
// 1955-60, 1965-70 or 1975-80 was found); with the decade whose mean
// population it is measured on.
function realPattern(d) {
  return IRS_BY_DECADE[d] ? { seed: IRS_BY_DECADE[d], measuredOn: d } : { seed: CENSUS_1985_90, measuredOn: 1980 };
}

// The 2020s have no next census: their 2030 is the apportionment population
// of 2020 carried on by the estimated births, deaths and net international and
// domestic migration of the decade.
const FORECAST_2030 = (() => {
  const parts = ['births', 'deaths', 'net_international', 'net_domestic'].map((k) => estimated(FORECAST, k));
  return mapCodes((c) => Math.round(population(c, FORECAST) + parts[0][c] - parts[1][c] + parts[2][c] + parts[3][c]));
})();

// Each state's gross outflow over the decade: its own real out-migration rate
// (the pattern's outflow over its mean population then), scaled so that the
// nation's moves are ten years of the national interstate-moving rate.
function outflows(d, { seed, measuredOn }) {
  const own = FIPS_CODES.map((c, i) => (sum(seed[i]) / personYears(c, measuredOn)) * personYears(c, d));
  const moves = INTERSTATE_RATE * sum(FIPS_CODES.map((c) => personYears(c, d)));
  return own.map((v) => (v * moves) / sum(own));
}

// Doubly constrained fit by iterative proportional fitting from the real
// pattern: rows add up to the outflows, columns to the inflows, the diagonal
// is 0, and the pattern's ratios between pairs are kept.
function fitFlows(d, seed, out, into) {
  const n = FIPS_CODES.length;
  const t = seed.map((row) => row.slice());
  for (let iter = 0; iter < 10000; iter++) {
    for (let i = 0; i < n; i++) {
      const f = out[i] / sum(t[i]);
      for (let j = 0; j < n; j++) t[i][j] *= f;
    }
    let worst = 0;
    for (let j = 0; j < n; j++) {
      const col = sum(t.map((row) => row[j]));
      worst = Math.max(worst, Math.abs(col - into[j]) / into[j]);
      for (let i = 0; i < n; i++) t[i][j] *= into[j] / col;
    }
    if (worst < 1e-10) return t.map((row) => row.map(Math.round));
  }
  throw new Error(`flows of ${d} did not converge`);
}

// Everything about one decade, in persons unless said otherwise.
function buildDecade(d) {
  const hundreds = mapCodes((c) => Math.round(population(c, d) / 100));
  const target = mapCodes((c) => population(c, d + 10));
  const change = mapCodes((c) => target[c] - 100 * hundreds[c]);
  const b = births(d), dth = deaths(d);
  const natural = mapCodes((c) => b[c] - dth[c]);
  // Net immigration: the official national immigration of the decade shared
  // out by where immigrants settled, plus each state's change in overseas
  // federal employees counted for the apportionment, plus what the census change
  // still leaves unexplained nationally (census coverage, unrecorded immigration
  // and emigration), shared out by population.
  const nationalImmigration = sum(FIPS_CODES.map((c) => change[c] - natural[c]));
  const recorded = officialImmigration(d);
  const overseas = mapCodes((c) => overseasCount(c, d + 10) - overseasCount(c, d));
  const unexplained = nationalImmigration - recorded - sum(Object.values(overseas));
  const settled = share(recorded, immigrationWeights(d));
  const spread = share(unexplained, mapCodes((c) => personYears(c, d)));
  const immigration = mapCodes((c) => Math.round(settled[c] + overseas[c] + spread[c]));
  // Rounding the immigration to whole persons leaves a few persons over; they
  // are spread evenly so that the domestic migration adds up to exactly 0.
  const rest = sum(FIPS_CODES.map((c) => change[c] - natural[c] - immigration[c])) / FIPS_CODES.length;
  const domestic = mapCodes((c) => change[c] - natural[c] - immigration[c] - rest);
  const pattern = realPattern(d);
  const out = outflows(d, pattern);
  const into = FIPS_CODES.map((c, i) => out[i] + domestic[c]);
  if (into.some((v) => v <= 0)) throw new Error(`${d}: a state would have no inflow`);
  const flows = fitFlows(d, pattern.seed, out, into);

  // What the program will hold, and the growth rate that carries the base,
  // with that immigration and migration, onto the next census.
  const table = flows.map((row) => row.map(toHundreds));
  const netUnits = FIPS_CODES.map((_, i) => sum(table.map((row) => row[i])) - sum(table[i]));
  const growth = mapCodes((c) => {
    const i = FIPS_CODES.indexOf(c);
    const grown = target[c] / 10 - 10 * (toHundreds(immigration[c]) + netUnits[i]);
    const rate = (Math.pow(grown / (10 * hundreds[c]), 0.1) - 1) * 1000;
    return Math.round(rate * 10000) / 10000;
  });
  return { d, hundreds, target, births: b, deaths: dth, natural, nationalImmigration, recorded,
    overseas: sum(Object.values(overseas)), unexplained, immigration, domestic, flows, table, growth };
}

// The program's view of a decade: records in file order, table by record.
function programRecords(dec) {
  const records = RECORDS.map((s) => ({
    code: s.code, name: s.name, base: 10 * dec.hundreds[s.code],
    growth: dec.growth[s.code] / 1000.0 + 1.0, imm: toHundreds(dec.immigration[s.code]),
  }));
  const at = RECORDS.map((s) => FIPS_CODES.indexOf(s.code));
  const table = at.map((i) => at.map((j) => dec.table[i][j]));
  return { records, table };
}

// Proves what the program will show: the official seats on loading, and ten
// years on the next census within 1 % and exactly its seats. For the 2020s it
// reports the seats the model gives for 2030 beside those of 2020.
function verify(dec) {
  const { records, table } = programRecords(dec);
  const official = (year) => RECORDS.map((s) => (s.code === DC_FIPS ? 0 : Number(APP[s.code][`seats${year}`])));
  const now = apportion(project(records, table, 0));
  const want = official(dec.d);
  records.forEach((r, i) => {
    if (now[i] !== want[i]) throw new Error(`${dec.d}: ${r.name} gets ${now[i]} seats, officially ${want[i]}`);
  });
  const pops = project(records, table, 10);
  const next = apportion(pops);
  const worst = Math.max(...records.map((r, i) => Math.abs(pops[i] * 10 - dec.target[r.code])));
  records.forEach((r, i) => {
    const off = (pops[i] * 10) / dec.target[r.code] - 1;
    if (Math.abs(off) >= 0.01) throw new Error(`${dec.d}: ${r.name} projected ${off * 100}% off`);
  });
  if (dec.d === FORECAST) {
    const moves = records.map((r, i) => [r.name, next[i] - want[i]]).filter(([, m]) => m !== 0);
    return `${dec.d}: span-0 seats official; ten-year projection within ${worst} persons of the estimates; ` +
      `2030 seats against 2020: ${moves.map(([n, m]) => `${n} ${m > 0 ? '+' : ''}${m}`).join(', ')}`;
  }
  const wantNext = official(dec.d + 10);
  records.forEach((r, i) => {
    if (next[i] !== wantNext[i]) throw new Error(`${dec.d}: ${r.name} projected ${next[i]} seats, officially ${wantNext[i]}`);
  });
  return `${dec.d}: span-0 seats official; ten-year projection within ${worst} persons; seats of ${dec.d + 10} exact`;
}

// Label point of each state: its pixel farthest from any other code (the
// middle of the widest part), ties to the first in scan order.
function labelPoints(grid, cols, rows) {
  const dist = new Int32Array(cols * rows).fill(-1);
  const queue = [];
  for (let y = 0; y < rows; y++) {
    for (let x = 0; x < cols; x++) {
      const p = y * cols + x, v = grid[p];
      const edge = x === 0 || y === 0 || x === cols - 1 || y === rows - 1 ||
        grid[p - 1] !== v || grid[p + 1] !== v || grid[p - cols] !== v || grid[p + cols] !== v;
      if (edge) { dist[p] = 0; queue.push(p); }
    }
  }
  for (let k = 0; k < queue.length; k++) {
    const p = queue[k];
    for (const q of [p - 1, p + 1, p - cols, p + cols]) {
      if (q >= 0 && q < grid.length && dist[q] < 0 && grid[q] === grid[p]) { dist[q] = dist[p] + 1; queue.push(q); }
    }
  }
  const best = {};
  for (let p = 0; p < grid.length; p++) {
    const v = grid[p];
    if (v && (!(v in best) || dist[p] > dist[best[v]])) best[v] = p;
  }
  const labels = mapCodes((c) => [best[c] % cols, Math.trunc(best[c] / cols)]);
  labels[DC_FIPS] = [Math.trunc((DC_BOX.x0 + DC_BOX.x1) / 2), Math.trunc((DC_BOX.y0 + DC_BOX.y1) / 2)];
  return labels;
}

// Neighbouring states get different colours (greedy, most neighbours first).
function nameColours(grid, cols) {
  const near = mapCodes(() => new Set());
  for (let p = 0; p < grid.length; p++) {
    for (const q of [p + 1, p + cols]) {
      const a = grid[p], b = grid[q];
      if (q < grid.length && a && b && a !== b) { near[a].add(b); near[b].add(a); }
    }
  }
  const colour = {};
  const order = FIPS_CODES.slice().sort((a, b) => near[b].size - near[a].size || a - b);
  for (const c of order) {
    const used = new Set([...near[c]].map((n) => colour[n]));
    colour[c] = NAME_COLOURS.find((name) => !used.has(name));
  }
  return colour;
}

const header = (lines) => lines.map((l) => `# ${l}`.trimEnd()).join('\n') + '\n';
const GENERATED = `Generated by ${TOOL} from data/sources/ (see data/README.md); do not edit.`;

function writeNames(outDir) {
  const { grid, cols, rows } = decodeRun(readFileSync(join(outDir, 'STATES.MAP')));
  const labels = labelPoints(grid, cols, rows);
  const colour = nameColours(grid, cols);
  const body = RECORDS.map((s) => `${s.code}\t${s.name}\t${colour[s.code]}\t${labels[s.code][0]}\t${labels[s.code][1]}`);
  writeFileSync(join(outDir, 'STNAMES.DAT'), header([
    'State names: the 50 states in alphabetical order, then the District of Columbia,',
    'which takes no part in the apportionment. index = FIPS state code; color = a',
    'colour name of the interface palette (neighbours differ); labelx, labely = the',
    'label point in map coordinates (the middle of the widest part of the state on',
    'STATES.MAP; for the District, the middle of its block in the callout box).',
    'Names and codes: Census Bureau state reference file. Not estimates.',
    GENERATED,
  ]) + 'database= STATE_NAMES\nformat= index name color labelx labely tamrof\n' + body.join('\n') + '\n');
}

function writeStateData(outDir, dec) {
  const yy = dec.d - 1900;
  const body = RECORDS.map((s) => `${s.code}\t${s.name}\t${dec.hundreds[s.code]}`);
  writeFileSync(join(outDir, `STDATA${yy}`), header([
    `Population of each state at the census of 1 April ${dec.d}, in hundreds of persons`,
    'rounded to the nearest hundred. For the 50 states this is the apportionment',
    'population (residents plus overseas federal employees allotted to the state),',
    'on which the seats were apportioned; for the District of Columbia, which has no',
    'seats, its resident population. Official Census Bureau counts, not estimates.',
    GENERATED,
  ]) + `database= STATE_DATA${yy}\nformat= index name pop tamrof\n` + body.join('\n') + '\n');
}

function writeGrowth(outDir, dec) {
  const yy = dec.d - 1900;
  const body = [];
  for (let code = 1; code <= 56; code++) body.push(`${code}\t${(dec.growth[code] ?? 0).toFixed(4)}`);
  const how = dec.d === FORECAST ? [
    'by FIPS state code 1 to 56; codes without a state carry 0. ESTIMATES: births and',
    'deaths of 1 April 2020 to 1 July 2024 in the Census Bureau\'s estimates, made a',
    'decade; the ten-year projection gives a PROJECTION of 2030, not a census.',
  ] : ESTIMATES[dec.d] ? [
    'by FIPS state code 1 to 56; codes without a state carry 0. ESTIMATES: births and',
    'deaths of the census decade from the Census Bureau\'s estimates by state, then',
    'calibrated with the migration and immigration files so that the ten-year',
    'projection reaches the next census.',
  ] : [
    'by FIPS state code 1 to 56; codes without a state carry 0. ESTIMATES: births and',
    'deaths of the census decade from official national and state vital statistics',
    'where they exist, shared out by documented proxies where they do not, then',
    'calibrated with the migration and immigration files so that the ten-year',
    'projection reaches the next census.',
  ];
  writeFileSync(join(outDir, `${yy}GROWTH.DAT`), header([
    `Yearly natural increase (births minus deaths) per thousand persons, ${dec.d}-${dec.d + 10},`,
    ...how,
    GENERATED,
  ]) + `database= ${yy}GrowthRates\nformat= index rate tamrof\n` + body.join('\n') + '\n');
}

function writeMigration(outDir, dec) {
  const yy = dec.d - 1900, dd = Math.trunc(yy / 10);
  const values = dec.flows.flat();
  let checksum = 0;
  for (const v of values) checksum = (checksum + v) | 0;
  writeFileSync(join(outDir, `ST_MIG${dd - 1}${dd}.DAT`), header([
    `State-to-state migration over ${dec.d}-${dec.d + 10}, in persons: the row is the state of`,
    'origin, the column the state of destination, both in the order of the fipscode',
    'block (FIPS codes); the diagonal is 0. ESTIMATES: each state\'s net domestic',
    ...(dec.d === FORECAST ? [
      'migration is the Census Bureau\'s estimate of 1 April 2020 to 1 July 2024, made a',
      'decade; the gross flows are the real pattern of the IRS years 2020-21 to 2022-23',
      '(see data/README.md) fitted to those nets, to each state\'s real out-migration',
      'rate and to a national interstate-moving rate. A PROJECTION, not a record.',
    ] : ESTIMATES[dec.d] ? [
      'migration is what the census change leaves after natural increase and',
      `immigration; the gross flows are the real pattern of the IRS years of the ${dec.d}s`,
      '(see data/README.md) fitted to those nets, to each state\'s real out-migration',
      'rate and to a national interstate-moving rate.',
    ] : [
      'migration is what the census change leaves after natural increase and',
      'immigration; the gross flows are real patterns (IRS 1990s, census 1985-90; see',
      'data/README.md) fitted to those nets, to each state\'s real out-migration rate',
      'and to a national interstate-moving rate.',
    ]),
    'The program loads this file for the decade of ' + dec.d + '.',
    GENERATED,
  ]) + `database= ST_MIG${yy}\nformat= fipscode tamrof\n${FIPS_CODES.join(' ')}\nendformat\n` +
    'format= migtable tamrof\n' + dec.flows.map((row) => row.join(' ')).join('\n') +
    `\nendformat\nchecksum= ${checksum}\n`);
}

function writeImmigration(outDir, decs) {
  const body = RECORDS.map((s) => [s.code, ...decs.map((dec) => dec.immigration[s.code])].join('\t'));
  writeFileSync(join(outDir, 'IMMIG.DAT'), header([
    'Net immigration from abroad into each state over each decade, in persons: the',
    'columns are the decades 1960-70, 1970-80, 1980-90, 1990-2000, 2000-10, 2010-20',
    'and 2020-30. ESTIMATES, the sum of three parts: the nation\'s recorded',
    'immigration (immigrants admitted; from the 1990s the official net international',
    'migration) shared out by the foreign-born counted in each state at the end of',
    'the decade (from the 1990s: by the official net international migration of each',
    'state); the change in the state\'s overseas federal employees counted for the',
    'apportionment; and what the census change still leaves unexplained nationally',
    'after natural increase (census coverage, unrecorded immigration, emigration),',
    'shared out by population. The 2020s: the official net international migration',
    'of 1 April 2020 to 1 July 2024 made a decade, a PROJECTION.',
    GENERATED,
  ]) + `database= STATE_IMM\nformat= index ${decs.map((dec) => `imm${dec.d}`).join(' ')} tamrof\n` + body.join('\n') + '\n');
}

// What each census recorded, for the report's comparison with a projection:
// apportionment population and seats; the District its residents and 0 seats.
// A format statement holds at most five censuses, so later ones come in a
// block of their own.
const CENSUS_BLOCKS = [[1960, 1970, 1980, 1990, 2000], [2010, 2020]];
function writeCensus(outDir) {
  const block = (years) => `format= index ${years.map((y) => `pop${y} seats${y}`).join(' ')} tamrof\n` +
    RECORDS.map((s) => [s.code, ...years.flatMap((y) =>
      [population(s.code, y), s.code === DC_FIPS ? 0 : Number(APP[s.code][`seats${y}`])])].join('\t')).join('\n') + '\n';
  writeFileSync(join(outDir, 'CENSUS.DAT'), header([
    'What each census from 1960 to 2020 recorded for each state: the apportionment',
    'population in persons (residents plus overseas federal employees allotted to',
    'the state; for the District of Columbia, which has no seats, its residents as',
    'reported at the apportionment) and the House seats apportioned on it. Official',
    'Census Bureau counts, not estimates. relocan-report sets them beside a projection.',
    GENERATED,
  ]) + 'database= CENSUS_RECORD\n' + CENSUS_BLOCKS.map(block).join(''));
}

// The components of every state and decade, for checking by hand.
function report(decs) {
  for (const dec of decs) {
    const total = (xs) => Math.round(sum(Object.values(xs)));
    console.log(`\n${dec.d}-${dec.d + 10} (persons). Nation: births ${total(dec.births)}, deaths ${total(dec.deaths)}, ` +
      `net immigration ${Math.round(dec.nationalImmigration)} = recorded ${Math.round(dec.recorded)} ` +
      `+ overseas ${dec.overseas} + unexplained ${Math.round(dec.unexplained)}; ` +
      `moves between states ${sum(dec.flows.flat())}`);
    console.log('state                 census      births      deaths  immigration   domestic  growth/1000');
    for (const s of RECORDS) {
      const c = s.code;
      console.log(`${s.name.padEnd(20)} ${String(100 * dec.hundreds[c]).padStart(9)} ${[dec.births[c], dec.deaths[c],
        dec.immigration[c], dec.domestic[c]].map((v) => String(Math.round(v)).padStart(11)).join(' ')} ${dec.growth[c].toFixed(4).padStart(10)}`);
    }
  }
}

function main() {
  const [outDir] = process.argv.slice(2);
  if (!outDir || outDir.startsWith('--')) throw new Error('usage: node build_datasets.mjs OUTDIR [--report]');
  const decs = DECADES.map(buildDecade);
  for (const dec of decs) console.log(verify(dec));
  writeNames(outDir);
  for (const dec of decs) {
    writeStateData(outDir, dec);
    writeGrowth(outDir, dec);
    writeMigration(outDir, dec);
  }
  writeImmigration(outDir, decs);
  writeCensus(outDir);
  if (process.argv.includes('--report')) report(decs);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();
