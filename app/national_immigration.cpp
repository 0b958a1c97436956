// national_immigration.cpp — the window "national_imm": the national total,
// always the sum of the states, raised or lowered by 500 spread over the
// states in proportion to the size of their own net immigration.
#include <cstdlib>

#include "app.h"

namespace {

constexpr int STEP = 500;
// No command takes the national total beyond this (a billion persons a
// decade): the model's int32 arithmetic stays far from overflow and every
// state's figure within its field.
constexpr int32_t IMMIGRATION_LIMIT = COUNT_LIMIT;

struct National {
  double immigration_weight[NUM_STATES];
};
National national;

int32_t &I(int j) { return states[j].net_immigration; }

long sum_of_states(void) {
  long total = 0;
  for (int j = 0; j < NUM_STATES; j++) total += I(j);
  return total;
}

// |I(j)| over the sum of every |I|: the same as over the national total while
// no state's immigration is negative. With negative states the shares of
// the total alone would add up to more than 1 and could drive the total
// below 0.
void compute_national_weights(void) {
  long size = 0;
  for (int j = 0; j < NUM_STATES; j++) size += std::labs(I(j));
  for (int j = 0; j < NUM_STATES; j++)
    national.immigration_weight[j] = national_immigration != 0 && size != 0
                                    ? double(std::labs(I(j))) / double(size)
                                    : 1.0 / NUM_STATES;
}

// The states' figures after moving step (negative: taking) spread by the
// weights, each truncated toward zero; false when their total would leave
// 0 .. IMMIGRATION_LIMIT.
bool spread_fits(int32_t step, int32_t next[NUM_STATES]) {
  long total = 0;
  for (int j = 0; j < NUM_STATES; j++) {
    next[j] = int32_t(I(j) + step * national.immigration_weight[j]);
    total += next[j];
  }
  return total >= 0 && total <= IMMIGRATION_LIMIT;
}

// Moves the whole step where the total stays within its bounds; otherwise
// the step shrinks to the largest whole step that keeps it there. Every
// figure moves monotonically with the step, so halving the interval finds
// it.
void spread(int direction, int32_t step) {
  compute_national_weights();
  int32_t next[NUM_STATES];
  if (!spread_fits(direction * step, next)) {
    int32_t fits = 0, too_far = step;
    while (too_far - fits > 1) {
      int32_t mid = fits + (too_far - fits) / 2;
      (spread_fits(direction * mid, next) ? fits : too_far) = mid;
    }
    if (fits == 0) return;
    spread_fits(direction * fits, next);
  }
  for (int j = 0; j < NUM_STATES; j++) I(j) = next[j];
}

void after_change(void) {
  show_national_immigration();
  show_net_immigration();
  update_editor_buttons();
}

}  // namespace

void show_national_immigration(void) {
  national_immigration = clamp_int32(sum_of_states());
  show_field("national_imm", "nat_imm", "nat_imm_back", national_immigration_text().c_str());
}

std::string national_immigration_text(void) { return count_text(national_immigration).text; }

void refresh_national_window(void) {
  CVredrawwindow("national_imm");
  show_national_immigration();
}

APP_COMMAND(cmd_inc_nat_imm) {
  spread(+1, STEP);
  after_change();
  journal_entry("national_immigration", "", national_immigration_text());
  return 1;
}

// Never takes more than the present total, and nothing from a total that
// is not positive.
APP_COMMAND(cmd_dec_nat_imm) {
  int32_t step = national_immigration > STEP ? STEP : national_immigration;
  if (step > 0) spread(-1, step);
  after_change();
  journal_entry("national_immigration", "", national_immigration_text());
  return 1;
}
