// Projection in ten-year steps and the apportionment of the 435 seats by
// equal proportions (Huntington-Hill).
#include <cmath>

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

void project_step(StateRecord *records) {
  double scale[NUM_STATES];
  for (int i = 0; i < NUM_STATES; i++) {
    // A record without a base population has nothing to scale against.
    scale[i] = records[i].base_pop != 0
                   ? static_cast<double>(records[i].cur_pop) / records[i].base_pop
                   : 1.0;
  }
  for (int i = 0; i < NUM_STATES; i++) {
    StateRecord &s = records[i];
    double g = pow(s.growth, 10.0);
    double product = s.cur_pop * g;
    if (product >= 2147483647.0) {
      CVerror(0, "%s population too big.\n", s.name);
      s.cur_pop = INT32_MAX;
    } else {
      s.cur_pop = saturate(product);
    }
    s.cur_pop = add_saturated(s.cur_pop, static_cast<int64_t>(s.net_immigration) * 10);
  }
  for (int i = 0; i < NUM_STATES; i++) {
    for (int j = 0; j < NUM_STATES; j++) {
      int32_t m = saturate(migration_table[i][j] * scale[i] * 10.0);
      records[j].cur_pop = add_saturated(records[j].cur_pop, m);
      records[i].cur_pop = add_saturated(records[i].cur_pop, -static_cast<int64_t>(m));
    }
  }
  for (int i = 0; i < NUM_STATES; i++)
    if (records[i].cur_pop < 1) records[i].cur_pop = 1;
}

}  // namespace

void project_population(StateRecord *records, int span) {
  for (int i = 0; i < NUM_STATES; i++) records[i].cur_pop = records[i].base_pop;
  int steps = span / 10;
  for (int k = 0; k < steps; k++) project_step(records);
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

APP_COMMAND(cmd_run_model) {
  (void)name, (void)x, (void)y, (void)code;
  project_population(states, projection_year - data_year);
  draw_map();
  show_state_fields();
  journal_command(cmd_run_model, "", std::to_string(projection_year), seat_changes());
  return 1;
}
