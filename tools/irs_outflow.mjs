// The IRS state outflow files of the filing years 1990-91 to 1999-2000 and
// 2008-09 to 2022-23, as copied into data/sources/irs_state_outflow/ (one line per line of the IRS
// file: origin, destination, name, returns, exemptions). The files change
// their layout from year to year; what every one holds is, per origin state,
// a total row, one row per destination state it sent anyone to, a row for
// abroad (57) and its non-migrants. Each year becomes a matrix of exemptions
// in FIPS_CODES order (null where the IRS printed no row for a pair), after
// checking that every origin's rows add up to its total.
import { readTsv, FIPS_CODES } from './sources.mjs';

// The filing years each decade's pattern is measured on: all ten of the
// 1990s and the 2010s; the two of the 2000s whose copies could be taken whole
// (see data/sources/SOURCES.md); the three of the 2020s published so far.
export const IRS_DECADE_YEARS = {
  1990: ['9091', '9192', '9293', '9394', '9495', '9596', '9697', '9798', '9899', '9900'],
  2000: ['0809', '0910'],
  2010: ['1011', '1112', '1213', '1314', '1415', '1516', '1617', '1718', '1819', '1920'],
  2020: ['2021', '2122', '2223'],
};
export const IRS_FILING_YEARS = Object.values(IRS_DECADE_YEARS).flat();

const at = Object.fromEntries(FIPS_CODES.map((c, i) => [c, i]));
const FOREIGN = 57;
// Totals: 96 is moves to the states and abroad ("TO:" once, in 1995-96),
// 97 and 98 the two parts where a year gives them (from 2013-14 a second 97
// row counts the moves within the state).
const TOTAL = new Set(['96', 'TO:']);
const PART_TOTALS = new Set(['97', '98']);

// Codes a file gets wrong: in 1993-94 Hawaii's own rows carry 14.
const ORIGIN_FIXES = { '9394': { 14: 15 } };
// Three origins that leave one destination out list one exemption more than
// their total: the files say so, and nothing else is known of those cells.
const OVER_BY_ONE = new Set(['9394:38', '9495:33', '9495:56']);
// From 2010-11 on, a state that lists every destination may still fall a few
// exemptions short of its total (at most 57, Rhode Island in 2010-11): the
// IRS no longer makes the state rows add up exactly.
const SHORT_BY_A_FEW = (year) => year >= '1011' && year < '9000';
const FEW = 0.0025;

function kind(r) {
  if (TOTAL.has(r.dest)) return 'total';
  if (PART_TOTALS.has(r.dest)) return 'part';
  if (r.dest === '00' || /non-migrant/i.test(r.name)) return 'skip';  // the IRS banner; movers who stayed
  return 'flow';
}

export function irsYear(year) {
  const name = `irs_state_outflow/stateoutflow${year}.tsv`;
  const fixes = ORIGIN_FIXES[year] || {};
  const m = FIPS_CODES.map(() => new Array(FIPS_CODES.length).fill(null));
  const origins = new Map();
  for (const r of readTsv(name)) {
    let o = Number(r.orig);
    o = fixes[o] ?? o;
    if (at[o] === undefined) continue;  // the nation (00) and arrivals from abroad (57)
    if (!origins.has(o)) origins.set(o, { total: null, listed: 0, seen: new Set() });
    const s = origins.get(o);
    const k = kind(r);
    if (k === 'total') {
      if (s.total !== null) throw new Error(`${name}: two totals for origin ${o}`);
      s.total = Number(r.exemptions);
    }
    if (k !== 'flow') continue;
    const d = Number(r.dest);
    const v = Number(r.exemptions);
    if (r.exemptions === '' || !Number.isInteger(v)) throw new Error(`${name}: no count for ${o} -> ${r.dest}`);
    if (d !== FOREIGN && (at[d] === undefined || d === o)) throw new Error(`${name}: unknown destination ${r.dest} for ${o}`);
    if (s.seen.has(d)) throw new Error(`${name}: ${o} -> ${d} listed twice`);
    s.seen.add(d);
    s.listed += v;
    // One cell in 1994-95 is negative (Massachusetts to New Mexico, -38);
    // it counts in its state's total but is no flow.
    if (d !== FOREIGN && v >= 0) m[at[o]][at[d]] = v;
  }
  // Every origin adds up: exactly when it lists every destination (nearly,
  // from 2010-11), and to no more than its total when the IRS left rows out
  // (small cells, whose sum is the difference), but for the three above.
  for (const o of FIPS_CODES) {
    const s = origins.get(o);
    if (!s || s.total === null) throw new Error(`${name}: no total for origin ${o}`);
    const complete = s.seen.size === FIPS_CODES.length;  // the 50 others and abroad
    const gap = s.total - s.listed;
    const exact = SHORT_BY_A_FEW(year) ? gap >= 0 && gap <= FEW * s.total : gap === 0;
    const fits = complete ? exact : OVER_BY_ONE.has(`${year}:${o}`) ? gap === -1 : gap >= 0;
    if (!fits) {
      throw new Error(`${name}: origin ${o} lists ${s.listed} exemptions against a total of ${s.total}`);
    }
  }
  return m;
}

export const IRS_YEARS = Object.fromEntries(IRS_FILING_YEARS.map((y) => [y, irsYear(y)]));
