// editor_steps.cpp — the editor's six arrow commands: growth in steps of a
// quarter point, net migration and net immigration in steps of 500 moved
// between the selected state and the others.
#include <cstdlib>

#include "app.h"

namespace {

constexpr double GROWTH_STEP = 0.0025;
constexpr int STEP = 500;

struct EditorShares {
  double migration_share[NUM_STATES];
  double immigration_weight[NUM_STATES];
};
EditorShares shares;

int32_t &M(int a, int b) { return migration_table[a][b]; }
int32_t &N(int j) { return states[j].net_migration; }
int32_t &I(int j) { return states[j].net_immigration; }

// Shares of the selected state's inflows (when it gains) or outflows; false
// when those flows add up to nothing, so that there is nothing to share out.
bool compute_migration_shares(bool zero_gains) {
  int s = selected_state;
  bool gaining = N(s) > 0 || (N(s) == 0 && zero_gains);
  long total = 0;
  for (int j = 0; j < NUM_STATES; j++)
    if (j != s) total += gaining ? M(j, s) : M(s, j);
  if (total == 0) return false;
  for (int j = 0; j < NUM_STATES; j++)
    shares.migration_share[j] = double(gaining ? M(j, s) : M(s, j)) / double(total);
  return true;
}

void compute_immigration_weights(void) {
  int s = selected_state;
  long total = 0;
  for (int j = 0; j < NUM_STATES; j++)
    if (j != s) total += std::labs(I(j));
  for (int j = 0; j < NUM_STATES; j++)
    shares.immigration_weight[j] = total != 0 ? double(std::labs(I(j))) / double(total) : 0.02;
}

void enable_dec_m_if_room(void) {
  if (migration_room(selected_state) > 0) CVenablebutton("edit_state", "Dec_m", 1);
}

// What may still be added to a flow without passing the ceiling.
int32_t below_flow_limit(int32_t flow, int32_t amount) {
  int32_t left = COUNT_LIMIT - flow;
  return amount < left ? amount : left < 0 ? 0 : left;
}

// The immigration step: at most 500, never negative (a negative step would
// move immigration against the button's arrow).
long immigration_step(long room) { return room > STEP ? STEP : room < 0 ? 0 : room; }

// One growth step up (+1) or down (-1). At its bound the factor is set to
// the bound exactly and that arrow is disabled; the other arrow can always
// be pressed again.
void step_growth(int direction) {
  double &g = states[selected_state].growth;
  g += direction * GROWTH_STEP;
  if (direction > 0 ? g >= GROWTH_MAX : g <= GROWTH_MIN) {
    g = direction > 0 ? GROWTH_MAX : GROWTH_MIN;
    CVdisablebutton("edit_state", direction > 0 ? "Inc_g" : "Dec_g", 1);
  }
  CVenablebutton("edit_state", direction > 0 ? "Dec_g" : "Inc_g", 1);
  show_growth_rate();
}

// What the command left in the selected state's field.
void journal_step(CVcommandfunc command, std::string (*text_of)(const StateRecord &)) {
  const StateRecord &s = states[selected_state];
  journal_command(command, s.name, text_of(s));
}

}  // namespace

APP_COMMAND(cmd_gro_inc) {
  step_growth(+1);
  journal_step(cmd_gro_inc, growth_rate_text);
  return 1;
}

APP_COMMAND(cmd_gro_d) {
  step_growth(-1);
  journal_step(cmd_gro_d, growth_rate_text);
  return 1;
}

// A gaining state draws more from the states that send it migrants; a losing
// one keeps back some of what it sends. No giver falls below minus half its
// base population.
APP_COMMAND(cmd_mig_inc) {
  int s = selected_state;
  if (compute_migration_shares(true)) {
    bool gaining = N(s) >= 0;  // tested once: N(s) changes in the loop
    for (int j = 0; j < NUM_STATES; j++) {
      if (j == s) continue;
      int32_t cap = migration_room(j);
      double want = STEP * shares.migration_share[j];
      int32_t amount = want < cap ? int32_t(want) : cap < 0 ? 0 : cap;
      if (gaining) {
        amount = below_flow_limit(M(j, s), amount);
        M(j, s) += amount;
      } else {
        if (amount > M(s, j)) amount = M(s, j);
        M(s, j) -= amount;
      }
      N(s) += amount;
      N(j) -= amount;
    }
  }
  enable_dec_m_if_room();
  show_net_migration();
  move_flows_changed();
  journal_step(cmd_mig_inc, net_migration_text);
  return 1;
}

APP_COMMAND(cmd_mig_d) {
  int s = selected_state;
  int32_t room = migration_room(s);
  int32_t step = STEP;
  if (room <= STEP) {
    step = room < 0 ? 0 : room;
    CVdisablebutton("edit_state", "Dec_m", 1);
  }
  if (compute_migration_shares(false)) {
    bool from_inflows = N(s) >= 0;  // tested once, as in cmd_mig_inc
    for (int j = 0; j < NUM_STATES; j++) {
      if (j == s) continue;
      int32_t amount = int32_t(step * shares.migration_share[j]);
      if (from_inflows) {
        if (amount > M(j, s)) amount = M(j, s);
        M(j, s) -= amount;
      } else {
        amount = below_flow_limit(M(s, j), amount);
        M(s, j) += amount;
      }
      N(j) += amount;
      N(s) -= amount;
    }
  }
  show_net_migration();
  move_flows_changed();
  journal_step(cmd_mig_d, net_migration_text);
  return 1;
}

APP_COMMAND(cmd_imm_inc) {
  int s = selected_state;
  long step = immigration_step(long(national_immigration) - I(s));
  compute_immigration_weights();
  int32_t moved = 0;
  for (int j = 0; j < NUM_STATES; j++) {
    if (j == s) continue;
    int32_t a = int32_t(shares.immigration_weight[j] * double(step));
    I(j) -= a;
    moved += a;
  }
  I(s) += moved;
  show_net_immigration();
  journal_step(cmd_imm_inc, net_immigration_text);
  return 1;
}

APP_COMMAND(cmd_imm_d) {
  int s = selected_state;
  long step = immigration_step(I(s));
  compute_immigration_weights();
  int32_t moved = 0;
  for (int j = 0; j < NUM_STATES; j++) {
    if (j == s) continue;
    int32_t a = int32_t(shares.immigration_weight[j] * double(step));
    I(j) += a;
    moved += a;
  }
  I(s) -= moved;
  show_net_immigration();
  journal_step(cmd_imm_d, net_immigration_text);
  return 1;
}
