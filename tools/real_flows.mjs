// The real state-to-state migration patterns in data/sources/, as full
// matrices in FIPS_CODES order (origin row, destination column, diagonal 0):
// the IRS one-year exemptions of the 1990s, 2000s, 2010s and 2020s, and the
// 1990 census's five-year
// migrants of 1985-90, whose 342 missing pairs (between the 19 states whose
// census files were not read) are filled from the IRS 1990-91.
import { readTsv, FIPS_CODES } from './sources.mjs';
import { IRS_YEARS, IRS_DECADE_YEARS } from './irs_outflow.mjs';

const N = FIPS_CODES.length;
const at = Object.fromEntries(FIPS_CODES.map((c, i) => [c, i]));
const empty = () => FIPS_CODES.map(() => new Array(N).fill(null));
const sum = (xs) => xs.reduce((a, b) => a + b, 0);

// Cells of a table's column by pair; blank cells (suppressed, not found) stay null.
function matrix(rows, column) {
  const m = empty();
  for (const r of rows) {
    const i = at[Number(r.orig_fips)], j = at[Number(r.dest_fips)];
    if (i === undefined || j === undefined || i === j || r[column] === '') continue;
    m[i][j] = Number(r[column]);
  }
  return m;
}

// The copies of the IRS files hold exactly the figures of the table made
// separately, from other copies, of two of their years.
const IRS_TABLE = readTsv('flows_irs_1992_93_1997_98.tsv');
for (const [column, year] of [['exemptions_1992_93', '9293'], ['exemptions_1997_98', '9798']]) {
  const table = matrix(IRS_TABLE, column);
  table.forEach((row, i) => row.forEach((v, j) => {
    if (v !== IRS_YEARS[year][i][j]) {
      throw new Error(`IRS ${year}: ${FIPS_CODES[i]} -> ${FIPS_CODES[j]} is ${IRS_YEARS[year][i][j]}, the table says ${v}`);
    }
  }));
}

// A decade's IRS pattern: the mean of its filing years; a cell the IRS left
// out in some years is the mean of the years that have it.
function irsMean(years) {
  return FIPS_CODES.map((_, i) => FIPS_CODES.map((__, j) => {
    if (i === j) return 0;
    const known = years.map((y) => IRS_YEARS[y][i][j]).filter((v) => v !== null);
    return known.length ? sum(known) / known.length : 0;
  }));
}
export const IRS_BY_DECADE = Object.fromEntries(Object.entries(IRS_DECADE_YEARS).map(([d, ys]) => [d, irsMean(ys)]));
export const IRS_1990S = IRS_BY_DECADE[1990];

// The census pairs as read (null where neither state's file was read).
export const CENSUS_1985_90_KNOWN = matrix(readTsv('flows_census_1985_1990_partial.tsv'), 'persons_5plus');

const IRS_1990_91 = IRS_YEARS['9091'];

// Each missing census pair takes its IRS 1990-91 flow times the ratio of the
// census to the IRS 1990s over the pairs both hold, so the pattern between
// the big states is the IRS's of the year after the census window and its
// level the census's.
export const CENSUS_1985_90 = (() => {
  let census = 0, irs = 0;
  CENSUS_1985_90_KNOWN.forEach((row, i) => row.forEach((v, j) => {
    if (v !== null) { census += v; irs += IRS_1990S[i][j]; }
  }));
  return CENSUS_1985_90_KNOWN.map((row, i) => row.map((v, j) => {
    if (i === j) return 0;
    if (v !== null) return v;
    if (IRS_1990_91[i][j] === null) throw new Error(`no census or IRS 1990-91 flow for pair ${i}, ${j}`);
    return (IRS_1990_91[i][j] * census) / irs;
  }));
})();
