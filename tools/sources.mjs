// Reading the public facts in data/sources/ (tab-separated, header row).
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const SOURCES_DIR = join(dirname(fileURLToPath(import.meta.url)), '..', 'data', 'sources');

export function readTsv(name) {
  const lines = readFileSync(join(SOURCES_DIR, name), 'utf8').split('\n').filter((l) => l !== '');
  const head = lines[0].split('\t');
  return lines.slice(1).map((l) => {
    const cells = l.split('\t');
    return Object.fromEntries(head.map((h, i) => [h, cells[i] ?? '']));
  });
}

// The 50 states and the District of Columbia, by FIPS code.
export const STATES = readTsv('states.tsv').map((r) => ({
  code: Number(r.fips), postal: r.postal, name: r.name,
}));
export const FIPS_CODES = STATES.map((s) => s.code);
export const DC_FIPS = 11;
