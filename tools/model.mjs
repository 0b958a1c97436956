// The program's projection and apportionment, redone here so that the builder
// can prove what the program will show: the same units (populations in tens,
// migration and immigration in hundreds), the same truncations, the same heap.

// A file value in persons as the program holds it: hundreds, where a remainder
// above 49 adds one and the division truncates toward zero.
export function toHundreds(v) {
  const m = Math.trunc(v / 100);
  return v % 100 > 49 ? m + 1 : m;
}

// records: [{ base, growth, imm, ... }], base in tens, imm in hundreds;
// table[i][j] in hundreds. Returns the projected populations in tens.
export function project(records, table, span) {
  const cur = records.map((r) => r.base);
  for (let step = 0; step < Math.trunc(span / 10); step++) {
    const scale = cur.map((c, i) => c / records[i].base);
    records.forEach((r, i) => {
      const p = Math.trunc(cur[i] * Math.pow(r.growth, 10.0));
      cur[i] = Math.min(p, 2147483647) + r.imm * 10;
    });
    for (let i = 0; i < records.length; i++) {
      for (let j = 0; j < records.length; j++) {
        const m = Math.trunc(table[i][j] * scale[i] * 10.0);
        cur[j] += m;
        cur[i] -= m;
      }
    }
    for (let i = 0; i < cur.length; i++) if (cur[i] < 1) cur[i] = 1;
  }
  return cur;
}

// Equal proportions over the first 50 populations; the 51st takes no part.
export function apportion(pops) {
  const n = 50;
  const seats = new Array(pops.length).fill(0);
  const heap = [];
  for (let i = 0; i < n; i++) { seats[i] = 1; heap.push([pops[i] / Math.sqrt(2.0), i]); }
  const sift = (a) => {
    while (2 * a < n) {
      let child = 2 * a + 1;
      if (child >= n) break;
      let best = heap[child][0];
      if (child + 1 < n && heap[child + 1][0] > best) { child++; best = heap[child][0]; }
      if (heap[a][0] >= best) break;
      [heap[a], heap[child]] = [heap[child], heap[a]];
      a = child;
    }
  };
  for (let a = 24; a >= 0; a--) sift(a);
  for (let k = 0; k < 385; k++) {
    const s = heap[0][1];
    const q = ++seats[s];
    heap[0][0] = pops[s] / Math.sqrt(q * (q + 1));
    sift(0);
  }
  return seats;
}
