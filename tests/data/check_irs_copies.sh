#!/usr/bin/env bash
# The reader of the IRS state outflow copies: it takes the exemptions of the
# right rows from each year's layout, and it refuses a copy whose rows do not
# add up to their totals, that lists a pair twice, that lacks a count or that
# lacks a state's total. Needs node only (no packages).
set -euo pipefail
top=${1:?usage: check_irs_copies.sh SOURCE_DIR}
command -v node >/dev/null || { echo "SKIPPED: node is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# fresh: a clean copy of the reader and the sources in $work/t
fresh() {
  rm -rf "$work/t"
  mkdir -p "$work/t/tools" "$work/t/data"
  cp "$top"/tools/irs_outflow.mjs "$top"/tools/sources.mjs "$work/t/tools/"
  cp -r "$top/data/sources" "$work/t/data/"
}

# load SCRIPT: runs SCRIPT with the reader imported as irs; prints its output
load() {
  (cd "$work/t/tools" && node --input-type=module -e "
    import * as irs from './irs_outflow.mjs';
    import { FIPS_CODES } from './sources.mjs';
    const at = (o, d) => [FIPS_CODES.indexOf(o), FIPS_CODES.indexOf(d)];
    const cell = (y, o, d) => { const [i, j] = at(o, d); return irs.IRS_YEARS[y][i][j]; };
    $1" 2>&1)
}

# The shipped copies: cells read off the files by eye, one per layout quirk.
fresh
got=$(load "console.log([
  cell('9091', 1, 13),   // the first layout: Alabama to Georgia
  cell('9900', 1, 13),   // upper-case names, totals at 96
  cell('9394', 15, 6),   // Hawaii's rows carry 14 in that year
  cell('9495', 25, 35),  // printed as -38: no flow
  cell('9293', 56, 44),  // Wyoming to Rhode Island has no row
  cell('9798', 33, 38),  // New Hampshire to North Dakota has no row
  cell('0809', 1, 13),   // county columns in the IRS file, quoted
  cell('1112', 1, 13),   // no county columns
  cell('1920', 1, 13),   // a second total 97, the moves within the state
  cell('2223', 1, 13),   // the last year
].map(String).join(' '))") || true
want="14003 16321 10106 null null null 14989 19470 15636 15500"
[ "$got" = "$want" ] || { echo "FAILED: cells read are '$got', expected '$want'"; fail=1; }

# Each broken copy is refused with a message naming the fault. The line
# numbers count the header as 1.
while IFS='|' read -r what year edit message; do
  fresh
  file="$work/t/data/sources/irs_state_outflow/stateoutflow$year.tsv"
  sed -i "$edit" "$file"
  out=$(load "irs.IRS_YEARS;") && { echo "FAILED: $what: accepted"; fail=1; continue; }
  case $out in
    *"$message"*) ;;
    *) echo "FAILED: $what: the error does not say '$message':"; echo "$out"; fail=1 ;;
  esac
done <<'CASES'
a flow one more than its row's total|9900|s/^01\t13\tGEORGIA\t8386\t16321$/01\t13\tGEORGIA\t8386\t16322/|origin 1 lists 92406 exemptions against a total of 92405
a flow with a digit too many, where rows are left out|9798|s/^33\t25\t\([^\t]*\)\t\([0-9]*\)\t\([0-9]*\)$/33\t25\t\1\t\2\t1\3/|origin 33 lists
a pair listed twice|9091|3p|1 -> 13 listed twice
a count left blank|9192|3s/\t[0-9]*$/\t/|no count for 1 -> 
a state's total left out|9596|/^56\t96\t/d|no total for origin 56
a destination that is no state|9697|s/^01\t13\t/01\t03\t/|unknown destination 03 for 1
a total short by more than the IRS's few, from 2010-11|1011|s/^44\t96\t\([^\t]*\)\t14580\t24533$/44\t96\t\1\t14580\t24600/|origin 44 lists 24476 exemptions against a total of 24600
a total short at all, before 2010-11|0910|s/^01\t96\t\([^\t]*\)\t\([0-9]*\)\t\([0-9]*\)$/01\t96\t\1\t\2\t9\3/|origin 1 lists
CASES

[ $fail -eq 0 ] || exit 1
echo "the IRS copies are read and checked as expected"
