// Projection in ten-year steps and the apportionment of the 435 seats by
// equal proportions (Huntington-Hill), which touch no display, and the one
// way the program reruns them and shows the result.
#include <cmath>
#include <cstring>

#include "app.h"

namespace {

constexpr int APPORTIONED = 50;   // record 50 takes no part
constexpr int HOUSE_SEATS = 435;

struct HeapEntry {
  double priority;
  int32_t record;
};

int32_t saturate(double v) {
  if (std::isnan(v)) return 0;  // a damaged growth ("nan", or inf times 0) carries nothing
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);  // truncates toward zero
}

int32_t add_saturated(int32_t a, int64_t b) { return clamp_int32(a + b); }

// Ties keep the parent, and of two equal children the left one rises.
void sift_down(HeapEntry *heap, int a, int size) {
  while (2 * a < size) {
    int child = 2 * a + 1;
    if (child >= size) break;
    double best = heap[child].priority;
    if (child + 1 < size && heap[child + 1].priority > best) {
      child++;
      best = heap[child].priority;
    }
    if (heap[a].priority >= best) break;
    HeapEntry t = heap[a];
    heap[a] = heap[child];
    heap[child] = t;
    a = child;
  }
}

// The flow of one table entry: the entry times the source's growth, in tens.
int32_t flow_of(int32_t entry, double scale) { return saturate(entry * scale * 10.0); }

// Two flows of a row at once while they lie inside 32 bits (converted as
// flow_of would, toward zero), adding them to the row's and columns' sums.
using Ints = int32_t __attribute__((vector_size(8)));
using Longs = int64_t __attribute__((vector_size(16)));
using Reals = double __attribute__((vector_size(16)));

bool two_flows(const int32_t *entry, double scale, int32_t *flow, int64_t *in, Longs *out, Longs *reach_row,
               int64_t *reach) {
  Ints t;
  std::memcpy(&t, entry, sizeof t);
  Reals p = __builtin_convertvector(t, Reals) * scale * 10.0;
  Longs inside = (p > -2147483648.0) & (p < 2147483647.0);  // not for nan
  if ((inside[0] & inside[1]) != -1) return false;
  Ints m = __builtin_convertvector(p, Ints);
  std::memcpy(flow, &m, sizeof m);
  Longs m64 = __builtin_convertvector(m, Longs);
  Longs sign = m64 >> 63, size = (m64 ^ sign) - sign;
  Longs sums, reached;
  std::memcpy(&sums, in, sizeof sums);
  std::memcpy(&reached, reach, sizeof reached);
  sums += m64;
  reached += size;
  std::memcpy(in, &sums, sizeof sums);
  std::memcpy(reach, &reached, sizeof reached);
  *out += m64;
  *reach_row += size;
  return true;
}

// Every flow of the table, from i to j, one after the other, each sum held
// within 32 bits. Where no record can reach a limit on the way (its
// population and all its flows together stay inside them) the order cannot
// matter, and the flows are added up first.
void move_migrants(StateRecord *records, const double *scale) {
  static int32_t flow[NUM_STATES][NUM_STATES];
  int64_t in[NUM_STATES] = {}, out[NUM_STATES] = {}, reach[NUM_STATES] = {};
  for (int i = 0; i < NUM_STATES; i++) {
    Longs out2 = {}, reach2 = {};
    int j = 0;
    for (; j + 2 <= NUM_STATES; j += 2)
      if (!two_flows(&migration_table[i][j], scale[i], &flow[i][j], &in[j], &out2, &reach2, &reach[j])) break;
    out[i] = out2[0] + out2[1];
    reach[i] += reach2[0] + reach2[1];
    for (; j < NUM_STATES; j++) {
      int32_t m = flow_of(migration_table[i][j], scale[i]);
      flow[i][j] = m;
      int64_t size = m < 0 ? -int64_t(m) : m;
      in[j] += m;
      out[i] += m;
      reach[i] += size;
      reach[j] += size;
    }
  }
  bool within = true;
  for (int r = 0; r < NUM_STATES; r++) {
    int64_t pop = records[r].cur_pop;
    within = within && (pop < 0 ? -pop : pop) + reach[r] <= INT32_MAX;
  }
  if (within) {
    for (int r = 0; r < NUM_STATES; r++)
      records[r].cur_pop = static_cast<int32_t>(records[r].cur_pop + in[r] - out[r]);
    return;
  }
  for (int i = 0; i < NUM_STATES; i++)
    for (int j = 0; j < NUM_STATES; j++) {
      int32_t m = flow[i][j];
      records[j].cur_pop = add_saturated(records[j].cur_pop, m);
      records[i].cur_pop = add_saturated(records[i].cur_pop, -static_cast<int64_t>(m));
    }
}

// decade[i]: the growth of record i over ten years, the same at every step.
void project_step(StateRecord *records, const double *decade) {
  double scale[NUM_STATES];
  for (int i = 0; i < NUM_STATES; i++) {
    // A record without a base population has nothing to scale against.
    scale[i] = records[i].base_pop != 0
                   ? static_cast<double>(records[i].cur_pop) / records[i].base_pop
                   : 1.0;
  }
  for (int i = 0; i < NUM_STATES; i++) {
    StateRecord &s = records[i];
    double product = s.cur_pop * decade[i];
    if (product >= 2147483647.0) {
      CVerror(CV_WARNING, "%s population too big.\n", s.name);
      s.cur_pop = INT32_MAX;
    } else {
      s.cur_pop = saturate(product);
    }
    s.cur_pop = add_saturated(s.cur_pop, static_cast<int64_t>(s.net_immigration) * 10);
  }
  move_migrants(records, scale);
  for (int i = 0; i < NUM_STATES; i++)
    if (records[i].cur_pop < 1) records[i].cur_pop = 1;
}

}  // namespace

void project_population(StateRecord *records, int span) {
  for (int i = 0; i < NUM_STATES; i++) records[i].cur_pop = records[i].base_pop;
  int steps = span / 10;
  double decade[NUM_STATES];
  for (int i = 0; i < NUM_STATES && steps > 0; i++) decade[i] = pow(records[i].growth, 10.0);
  for (int k = 0; k < steps; k++) project_step(records, decade);
  apportion_seats(records);
}

void apportion_seats(StateRecord *records) {
  HeapEntry heap[APPORTIONED];
  for (int i = 0; i < APPORTIONED; i++) {
    records[i].seats = 1;
    heap[i] = {records[i].cur_pop / sqrt(2.0), i};
  }
  for (int a = APPORTIONED / 2 - 1; a >= 0; a--) sift_down(heap, a, APPORTIONED);
  for (int k = APPORTIONED; k < HOUSE_SEATS; k++) {
    int s = heap[0].record;
    int32_t n = ++records[s].seats;
    heap[0].priority = records[s].cur_pop / sqrt(static_cast<double>(n * (n + 1)));
    sift_down(heap, 0, APPORTIONED);
  }
}

void rerun_projection(void) {
  project_population(states, projection_year - data_year);
  if (first_draw_pending()) return;  // the first repaint shows it all
  draw_map();
  show_state_fields();
}

APP_COMMAND(cmd_run_model) {
  rerun_projection();
  journal_command(cmd_run_model, "", std::to_string(projection_year), seat_changes());
  return 1;
}
