// Copies the public tables of the censuses of 2010 and 2020 and of the
// decades since 2000 into data/sources/, in the form the builder reads. It is
// run by hand, once per copy, on files taken from the public copies named in
// data/sources/SOURCES.md; the rebuild never runs it.
//
// Usage:
//   node import_sources.mjs irs CSV_DIR             (stateoutflowYYZZ.csv files)
//   node import_sources.mjs components FILE VINTAGE (a state or county ALLDATA file)
//   node import_sources.mjs apportionment DIR APPORTIONMENT_CSV
//     (DIR holds 2010_census.csv and 2020_census.csv: area, residents, overseas)
import { readFileSync, writeFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { SOURCES_DIR, STATES, FIPS_CODES, DC_FIPS, readTsv } from './sources.mjs';

// Plain CSV with quoted fields; the Census files hold no commas in quotes but
// the IRS names might.
function csv(text) {
  return text.split(/\r?\n/).filter((l) => l.trim() !== '').map((line) => {
    const cells = [];
    let cur = '', quoted = false;
    for (const ch of line) {
      if (ch === '"') quoted = !quoted;
      else if (ch === ',' && !quoted) { cells.push(cur); cur = ''; } else cur += ch;
    }
    cells.push(cur);
    return cells;
  });
}

const two = (v) => String(Number(v)).padStart(2, '0');
const fail = (msg) => { throw new Error(msg); };

// One line per line of the IRS file, five columns kept as they stand.
function importIrs(dir) {
  for (const name of readdirSync(dir).filter((n) => /^stateoutflow\d{4}\.csv$/.test(n)).sort()) {
    const rows = csv(readFileSync(join(dir, name), 'latin1'));
    const head = rows[0].map((h) => h.trim());
    const col = (...names) => {
      const i = head.findIndex((h) => names.includes(h));
      return i >= 0 ? i : fail(`${name}: no column ${names.join(' or ')}`);
    };
    const o = col('y1_statefips'), d = col('y2_statefips'), nm = col('y2_state_name', 'y2_countyname');
    const n1 = col('n1'), n2 = col('n2');
    const out = ['orig\tdest\tname\treturns\texemptions'];
    for (const r of rows.slice(1)) out.push([two(r[o]), two(r[d]), r[nm].trim(), r[n1].trim(), r[n2].trim()].join('\t'));
    writeFileSync(join(SOURCES_DIR, 'irs_state_outflow', name.replace('.csv', '.tsv')), out.join('\n') + '\n');
    console.log(`${name}: ${rows.length - 1} lines`);
  }
}

// The state rows of a population estimates file, one row per state and
// estimates year: births, deaths, net international and domestic migration
// and the residual, checked against the file's own change and natural change.
function importComponents(file, vintage) {
  const rows = csv(readFileSync(file, 'latin1'));
  const head = rows[0].map((h, i) => (i === 0 ? 'SUMLEV' : h.trim()));
  const at = (r, h) => { const i = head.indexOf(h); return i >= 0 ? r[i] : fail(`${file}: no column ${h}`); };
  const states = rows.slice(1).filter((r) => Number(r[0]) === 40 && FIPS_CODES.includes(Number(at(r, 'STATE'))));
  if (states.length !== 51) fail(`${file}: ${states.length} state rows`);
  const years = head.filter((h) => /^BIRTHS\d{4}$/.test(h)).map((h) => Number(h.slice(6)));
  const first = years[0];
  const out = ['fips\tyear\tperiod_start\tperiod_end\tbirths\tdeaths\tnet_international\tnet_domestic\tresidual\tvintage'];
  for (const code of FIPS_CODES) {
    const r = states.find((s) => Number(at(s, 'STATE')) === code);
    for (const y of years) {
      const v = (h) => Number(at(r, h + y));
      const natural = head.includes('NATURALINC' + y) ? v('NATURALINC') : v('NATURALCHG');
      const change = v('NPOPCHG_');
      if (v('BIRTHS') - v('DEATHS') !== natural) fail(`${file}: ${code} ${y}: births - deaths`);
      if (natural + v('INTERNATIONALMIG') + v('DOMESTICMIG') + v('RESIDUAL') !== change) fail(`${file}: ${code} ${y}: change`);
      const start = y === first ? `${y}-04-01` : `${y - 1}-07-01`;
      out.push([code, y, start, `${y}-07-01`, v('BIRTHS'), v('DEATHS'), v('INTERNATIONALMIG'), v('DOMESTICMIG'),
        v('RESIDUAL'), vintage].join('\t'));
    }
  }
  const name = `components_${first}_${years[years.length - 1]}.tsv`;
  writeFileSync(join(SOURCES_DIR, name), out.join('\n') + '\n');
  console.log(`${name}: ${out.length - 1} rows, years ${years.join(' ')}`);
}

// Adds the censuses of 2010 and 2020 to apportionment.tsv and
// apportionment_detail.tsv: residents and overseas employees by state, the
// seats from the Bureau's historical apportionment table.
function importApportionment(dir, tableFile) {
  const table = csv(readFileSync(tableFile, 'utf8').replace(/^\uFEFF/, ''));
  const th = table[0];
  const byName = (s) => s.trim().toLowerCase();
  const app = readTsv('apportionment.tsv'), detail = readTsv('apportionment_detail.tsv');
  for (const year of [2010, 2020]) {
    const rows = csv(readFileSync(join(dir, `${year}_census.csv`), 'utf8'));
    for (const s of STATES) {
      const r = rows.find((x) => byName(x[0]) === byName(s.name)) || fail(`${year}: no ${s.name}`);
      const t = table.find((x) => byName(x[th.indexOf('Name')]) === byName(s.name) && x[th.indexOf('Year')] === String(year)) ||
        fail(`${year}: ${s.name} not in the table`);
      const res = Number(r[1]), overseas = r[2] === '' ? 0 : Number(r[2]);
      if (Number(t[th.indexOf('Resident_Population')]) !== res) fail(`${year}: ${s.name} residents differ`);
      const a = app.find((x) => Number(x.fips) === s.code), d = detail.find((x) => Number(x.fips) === s.code);
      d[`res${year}`] = String(res);
      d[`overseas${year}`] = String(overseas);
      if (s.code === DC_FIPS) {
        a[`apppop${year}`] = '';
        a[`seats${year}`] = '0';
        continue;
      }
      const seats = Number(t[th.indexOf('Num_Reps')]);
      const perRep = Number(t[th.indexOf('Apportionment_Per_Rep')]);
      if (Math.abs((res + overseas) / seats - perRep) > 0.5) fail(`${year}: ${s.name} population per seat`);
      a[`apppop${year}`] = String(res + overseas);
      a[`seats${year}`] = String(seats);
    }
  }
  const write = (name, rows) => {
    const head = Object.keys(rows[0]);
    writeFileSync(join(SOURCES_DIR, name), [head.join('\t'), ...rows.map((r) => head.map((h) => r[h]).join('\t'))].join('\n') + '\n');
  };
  write('apportionment.tsv', app);
  write('apportionment_detail.tsv', detail);
  console.log('apportionment.tsv, apportionment_detail.tsv: 2010 and 2020 added');
}

const [what, ...args] = process.argv.slice(2);
if (what === 'irs') importIrs(args[0]);
else if (what === 'components') importComponents(args[0], args[1]);
else if (what === 'apportionment') importApportionment(args[0], args[1]);
else fail('usage: node import_sources.mjs irs DIR | components FILE VINTAGE | apportionment DIR TABLE');
