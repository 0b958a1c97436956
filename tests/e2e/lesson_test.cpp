// The lesson in the whole program with the shipped data: the state editor's
// arrows, national immigration, moving migrants and the year controls,
// worked through small sets of figures written into the records, and what
// the fields show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "lesson_fixture.h"

namespace {

Step check(std::function<void()> f) { return f; }

void start(const std::vector<Step> &steps, const std::string &rcf = "") {
  enter_program_dir("getname= false\n" + rcf);
  run_program(steps);
}

constexpr const char *ED = "edit_state";
constexpr const char *MOVE = "move";

// Roles of records in the small fixtures: the selected state and three others.
constexpr int S = 4, A = 9, B = 30, C = 44;
constexpr int32_t ROOMY = 10000000;  // a base population with room of 500,000 to give

struct Figure {
  int state;
  int32_t value;
};
struct Flow {
  int from, to;
  int32_t value;
};

void set_figures(const std::vector<Figure> &figures, int32_t StateRecord::*field) {
  for (Figure f : figures) states[f.state].*field = f.value;
}

// Every record roomy, growing by nothing, with no migration and no
// immigration.
void plain_records(void) {
  for (StateRecord &r : states) {
    r.base_pop = ROOMY;
    r.net_migration = 0;
    r.net_immigration = 0;
    r.growth = 1.0;
  }
  std::memset(migration_table, 0, sizeof migration_table);
}

// s selected as a pick on the map would: the national total recomputed, the
// editor filled and its buttons set.
void select_state(int s) {
  selected_state = s;
  show_national_immigration();
  editor_show_selection();
}

std::vector<int32_t> table_now(void) {
  return std::vector<int32_t>(&migration_table[0][0], &migration_table[0][0] + NUM_STATES * NUM_STATES);
}

std::vector<int32_t> figures_now(int32_t StateRecord::*field) {
  std::vector<int32_t> out;
  for (const StateRecord &r : states) out.push_back(r.*field);
  return out;
}

void expect_table(const std::vector<int32_t> &want) {
  std::vector<int32_t> now = table_now();
  for (size_t k = 0; k < now.size(); k++)
    EXPECT_EQ(now[k], want[k]) << "M(" << k / NUM_STATES << ", " << k % NUM_STATES << ")";
}

void expect_figures(int32_t StateRecord::*field, const std::vector<int32_t> &want, const char *what) {
  for (int j = 0; j < NUM_STATES; j++) EXPECT_EQ(states[j].*field, want[size_t(j)]) << what << " of " << j;
}

std::vector<int> editor_buttons(void) {
  std::vector<int> out;
  for (const char *b : {"Show_migs", "Inc_g", "Dec_g", "Inc_m", "Dec_m", "Inc_i", "Dec_i"})
    out.push_back(button_state(ED, b));
  return out;
}

bool net_migration_shows(const std::string &text) {
  return field_shows(ED, "state_net_migration", "state_net_migration_back", text);
}
bool net_immigration_shows(const std::string &text) {
  return field_shows(ED, "state_net_immigration", "state_net_immigration_back", text);
}

// --- Growth -------------------------------------------------------------------

// Twenty quarter points from 1.0 come just short of the bound; the next one
// lands on it exactly and stops its button.
TEST(Editor, GrowthStopsExactlyAtItsBound) {
  struct Case {
    const char *button, *other;
    double bound;
    const char *at_bound;
  } cases[] = {{"Inc_g", "Dec_g", 1.05, "5.00"}, {"Dec_g", "Inc_g", 0.95, "-5.00"}};
  std::vector<Step> steps;
  for (const Case &c : cases) {
    steps.push_back(check([&c] {
      plain_records();
      select_state(S);
      EXPECT_TRUE(field_shows(ED, "state_growth_rate", "state_growth_rate_back", "0.00"));
      EXPECT_EQ(button_state(ED, c.button), 1);
    }));
    for (int k = 1; k <= 22; k++) {
      steps.push_back(press(ED, c.button));
      steps.push_back(check([&c, k] {
        SCOPED_TRACE(std::string(c.button) + " press " + std::to_string(k));
        double g = states[S].growth;
        EXPECT_EQ(button_state(ED, c.other), 1);
        if (k < 21) {
          EXPECT_NE(g, c.bound);
          EXPECT_LT(std::abs(g - 1.0), 0.05) << "still inside the bounds";
          EXPECT_NEAR(g, 1.0 + (c.bound - 1.0) * k / 20, 1e-9);
          EXPECT_EQ(button_state(ED, c.button), 1);
        } else {
          EXPECT_EQ(g, c.bound) << "exactly";  // the 22nd press finds the button off
          EXPECT_EQ(button_state(ED, c.button), 0);
        }
        if (k >= 20) {
          EXPECT_TRUE(field_shows(ED, "state_growth_rate", "state_growth_rate_back", c.at_bound));
        }
      }));
    }
  }
  start(steps);
}

// --- Net migration ------------------------------------------------------------

struct MigrationCase {
  const char *what;
  CVcommandfunc command;
  std::vector<Figure> base_pop;   // where not ROOMY
  std::vector<Figure> net;        // net migration before; 0 elsewhere
  std::vector<Flow> flows;        // the table before; 0 elsewhere
  int dec_m_before;               // Dec_m as earlier commands left it
  std::vector<Flow> flows_after;  // the entries that change
  std::vector<Figure> net_after;  // the net migrations that change
  int dec_m_after;
  const char *shown;  // state_net_migration afterwards
};

TEST(Editor, MigrationStepsShareOutByTheFlows) {
  const MigrationCase cases[] = {
      // what, command,
      //   before: base populations, net migrations, flows, Dec_m;
      //   after: flows, net migrations, Dec_m, the field.
      // Shares 300/400 and 100/400 of a step of 500.
      {"gaining: more from the states that send it migrants", cmd_mig_inc,
       {}, {{S, 100}}, {{A, S, 300}, {B, S, 100}}, 1,
       {{A, S, 675}, {B, S, 225}}, {{S, 600}, {A, -375}, {B, -125}}, 1, "60000"},
      // b's room: 1000 / 20 + 0 = 50, less than its 125.
      {"gaining: a giver gives no more than its room", cmd_mig_inc,
       {{B, 1000}}, {{S, 100}}, {{A, S, 300}, {B, S, 100}}, 1,
       {{A, S, 675}, {B, S, 150}}, {{S, 525}, {A, -375}, {B, -50}}, 1, "52500"},
      // b's room: 1000 / 20 - 80 = -30.
      {"gaining: a giver already past its limit gives nothing", cmd_mig_inc,
       {{B, 1000}}, {{S, 100}, {B, -80}}, {{A, S, 300}, {B, S, 100}}, 1,
       {{A, S, 675}}, {{S, 475}, {A, -375}}, 1, "47500"},
      {"net migration 0 counts as gaining", cmd_mig_inc,
       {}, {}, {{A, S, 100}, {S, B, 900}}, 1,
       {{A, S, 600}}, {{S, 500}, {A, -500}}, 1, "50000"},
      // Shares 0.9 and 0.1 of the outflows.
      {"losing: keeps back from the states it sends to", cmd_mig_inc,
       {}, {{S, -1000}}, {{S, A, 900}, {S, B, 100}}, 1,
       {{S, A, 450}, {S, B, 50}}, {{S, -500}, {A, -450}, {B, -50}}, 1, "-50000"},
      // a's room: 2000 / 20 = 100 of its 450.
      {"losing: a receiver's room limits it too", cmd_mig_inc,
       {{A, 2000}}, {{S, -1000}}, {{S, A, 900}, {S, B, 100}}, 1,
       {{S, A, 800}, {S, B, 50}}, {{S, -850}, {A, -100}, {B, -50}}, 1, "-85000"},
      // 375 and 125 wanted, 300 and 100 sent. After a the state gains, but b
      // is still treated as a state it loses to.
      {"losing: keeps back no more than it sends", cmd_mig_inc,
       {}, {{S, -100}}, {{S, A, 300}, {S, B, 100}}, 1,
       {{S, A, 0}, {S, B, 0}}, {{S, 300}, {A, -300}, {B, -100}}, 1, "30000"},
      // -N(s) = 600 is not under 10000 / 20 before, 100 is after.
      {"Dec_m comes back once there is room", cmd_mig_inc,
       {{S, 10000}}, {{S, -600}}, {{S, A, 1000}}, 0,
       {{S, A, 500}}, {{S, -100}, {A, -500}}, 1, "-10000"},
      // a would give 499 of the 500, but its flow may grow by 100 only.
      {"gaining: no flow passes its ceiling", cmd_mig_inc,
       {}, {{S, 100}}, {{A, S, 9999899}, {B, S, 100}}, 1,
       {{A, S, 9999999}}, {{S, 200}, {A, -100}}, 1, "20000"},
      {"gaining without inflows: nothing moves", cmd_mig_inc,
       {}, {{S, 100}}, {{S, A, 300}}, 1,
       {}, {}, 1, "10000"},
      {"losing without outflows: nothing moves", cmd_mig_inc,
       {}, {{S, -100}}, {{A, S, 300}}, 1,
       {}, {}, 1, "-10000"},

      {"lowering a gaining state takes from its inflows", cmd_mig_d,
       {}, {{S, 4000}}, {{A, S, 3000}, {B, S, 1000}}, 1,
       {{A, S, 2625}, {B, S, 875}}, {{S, 3500}, {A, 375}, {B, 125}}, 1, "350000"},
      {"lowering a losing state: no flow passes its ceiling", cmd_mig_d,
       {}, {{S, -100}}, {{S, A, 9999899}, {S, B, 100}}, 1,
       {{S, A, 9999999}}, {{S, -200}, {A, 100}}, 1, "-20000"},
      {"lowering a losing state sends more", cmd_mig_d,
       {}, {{S, -100}}, {{S, A, 300}, {S, B, 100}}, 1,
       {{S, A, 675}, {S, B, 225}}, {{S, -600}, {A, 375}, {B, 125}}, 1, "-60000"},
      // Room 10000 / 20 - 100 = 400: the step, and the last one.
      {"a room of 400 is the step and stops Dec_m", cmd_mig_d,
       {{S, 10000}}, {{S, -100}}, {{S, A, 300}, {S, B, 100}}, 1,
       {{S, A, 600}, {S, B, 200}}, {{S, -500}, {A, 300}, {B, 100}}, 0, "-50000"},
      // Room 12000 / 20 - 100 = 500, all of it moved.
      {"a room of exactly 500 is the last step", cmd_mig_d,
       {{S, 12000}}, {{S, -100}}, {{S, A, 300}}, 1,
       {{S, A, 800}}, {{S, -600}, {A, 500}}, 0, "-60000"},
      {"no room: nothing moves and Dec_m stops", cmd_mig_d,
       {{S, 10000}}, {{S, -500}}, {{S, A, 300}}, 1,
       {}, {}, 0, "-50000"},
      {"data below the limit: nothing moves", cmd_mig_d,
       {{S, 10000}}, {{S, -700}}, {{S, A, 300}}, 1,
       {}, {}, 0, "-70000"},
      // Shares of the outflows 100 and 300 (125 and 375), taken from the
      // inflows 300 and 200, b's only 200.
      {"net migration 0: shares of the outflows, taken from the inflows", cmd_mig_d,
       {}, {}, {{A, S, 300}, {B, S, 200}, {S, A, 100}, {S, B, 300}}, 1,
       {{A, S, 175}, {B, S, 0}}, {{S, -325}, {A, 125}, {B, 200}}, 1, "-32500"},
      {"gaining without inflows: nothing moves", cmd_mig_d,
       {}, {{S, 100}}, {{S, A, 300}}, 1,
       {}, {}, 1, "10000"},
      {"losing without outflows: nothing moves", cmd_mig_d,
       {}, {{S, -100}}, {{A, S, 300}}, 1,
       {}, {}, 1, "-10000"},
  };
  start({check([&] {
    for (const MigrationCase &c : cases) {
      SCOPED_TRACE(c.what);
      plain_records();
      set_figures(c.base_pop, &StateRecord::base_pop);
      set_figures(c.net, &StateRecord::net_migration);
      for (Flow f : c.flows) migration_table[f.from][f.to] = f.value;
      select_state(S);
      (c.dec_m_before ? CVenablebutton : CVdisablebutton)(ED, "Dec_m", 1);
      std::vector<int32_t> flows = table_now(), net = figures_now(&StateRecord::net_migration);
      for (Flow f : c.flows_after) flows[size_t(f.from * NUM_STATES + f.to)] = f.value;
      for (Figure f : c.net_after) net[size_t(f.state)] = f.value;
      c.command("button", 0, 0, 0);
      expect_table(flows);
      expect_figures(&StateRecord::net_migration, net, "net migration");
      EXPECT_EQ(button_state(ED, "Dec_m"), c.dec_m_after);
      EXPECT_TRUE(net_migration_shows(c.shown));
    }
  })});
}

// --- Net immigration ----------------------------------------------------------

struct ImmigrationCase {
  const char *what;
  std::vector<CVcommandfunc> commands;
  std::vector<Figure> before;  // 0 elsewhere
  std::vector<Figure> after;   // the figures that change
  int32_t others_after;        // every state not named afterwards
  const char *shown;
};

TEST(Editor, ImmigrationStepsMoveBetweenTheStateAndTheRest) {
  const ImmigrationCase cases[] = {
      // what, commands, before, after, every other state after, the field.
      // National total 200, the step; weights 300/400 and 100/400.
      {"weights by size: a = 300, b = -100", {cmd_imm_inc},
       {{A, 300}, {B, -100}}, {{A, 150}, {B, -150}, {S, 200}}, 0, "20000"},
      {"at the national total the next step is 0", {cmd_imm_inc, cmd_imm_inc},
       {{A, 300}, {B, -100}}, {{A, 150}, {B, -150}, {S, 200}}, 0, "20000"},
      {"every other state at 0: 0.02 each, 10 of 500", {cmd_imm_d},
       {{S, 600}}, {{S, 100}}, 10, "10000"},
      {"at most 500, by size", {cmd_imm_d},
       {{S, 1000}, {A, 300}, {B, -100}}, {{S, 500}, {A, 675}, {B, 25}}, 0, "50000"},
      // Weights 3/6, 1/6, 2/6 of a step of 2: 1, 0.33 and 0.67 moved.
      {"each amount truncates toward zero", {cmd_imm_inc},
       {{A, 3}, {B, 1}, {C, -2}}, {{A, 2}, {S, 1}}, 0, "100"},
      {"above the national total: no step", {cmd_imm_inc},
       {{S, 500}, {A, -300}}, {}, 0, "50000"},
      {"no immigration of its own: nothing to give", {cmd_imm_d},
       {{S, -100}, {A, 300}}, {}, 0, "-10000"},
  };
  start({check([&] {
    for (const ImmigrationCase &c : cases) {
      SCOPED_TRACE(c.what);
      plain_records();
      set_figures(c.before, &StateRecord::net_immigration);
      select_state(S);
      int32_t total = national_immigration;
      std::vector<int> buttons = editor_buttons();
      std::vector<int32_t> want(NUM_STATES, c.others_after);
      for (Figure f : c.before) want[size_t(f.state)] = f.value;
      for (Figure f : c.after) want[size_t(f.state)] = f.value;
      for (CVcommandfunc command : c.commands) command("button", 0, 0, 0);
      expect_figures(&StateRecord::net_immigration, want, "net immigration");
      EXPECT_EQ(national_immigration, total);
      EXPECT_EQ(editor_buttons(), buttons) << "the immigration steps change no button";
      EXPECT_TRUE(net_immigration_shows(c.shown));
    }
  })});
}

// --- National immigration -----------------------------------------------------

struct NationalCase {
  const char *what;
  CVcommandfunc command;
  std::vector<Figure> before;  // 0 elsewhere
  std::vector<Figure> after;   // the figures named before, afterwards
  int32_t others_after;
  int32_t total_after;
  const char *shown;
};

TEST(National, StepsSpreadOverTheStatesBySize) {
  const NationalCase cases[] = {
      // what, command, before, after, every other state after, total, field.
      // 500 / 51 = 9.8 each.
      {"a total of 0: 9 to each of the 51", cmd_inc_nat_imm,
       {}, {}, 9, 459, "45900"},
      {"weights 0.75 and 0.25", cmd_inc_nat_imm,
       {{A, 300}, {B, 100}}, {{A, 675}, {B, 225}}, 0, 900, "90000"},
      // 1 + 500 / 3 and 2 + 1000 / 3.
      {"each new figure truncates toward zero", cmd_inc_nat_imm,
       {{A, 1}, {B, 2}}, {{A, 167}, {B, 335}}, 0, 502, "50200"},
      // Weights 300/400 and 100/400, not 300/200 and 100/200.
      {"a negative state takes by its size", cmd_inc_nat_imm,
       {{A, 300}, {B, -100}}, {{A, 675}, {B, 25}}, 0, 700, "70000"},
      {"a negative state gives by its size", cmd_dec_nat_imm,
       {{A, 300}, {B, -100}}, {{A, 150}, {B, -150}}, 0, 0, "0"},
      // 300 + 9.8 and -300 + 9.8.
      {"a total of 0 with both signs: 1/51 each", cmd_inc_nat_imm,
       {{A, 300}, {B, -300}}, {{A, 309}, {B, -290}}, 9, 460, "46000"},
      {"a total of 300: the step is 300", cmd_dec_nat_imm,
       {{A, 200}, {B, 100}}, {{A, 0}, {B, 0}}, 0, 0, "0"},
      {"a total of 1000: the step is 500", cmd_dec_nat_imm,
       {{A, 600}, {B, 400}}, {{A, 300}, {B, 200}}, 0, 500, "50000"},
      {"a total of 0: nothing to take", cmd_dec_nat_imm,
       {{A, 300}, {B, -300}}, {{A, 300}, {B, -300}}, 0, 0, "0"},
      {"a negative total: nothing to take", cmd_dec_nat_imm,
       {{A, -300}}, {{A, -300}}, 0, -300, "-30000"},
      {"up to 9,999,999", cmd_inc_nat_imm,
       {{A, 9999000}}, {{A, 9999500}}, 0, 9999500, "999950000"},
      // The step shrinks to the 199 left below the ceiling.
      {"never past 9,999,999", cmd_inc_nat_imm,
       {{A, 9999800}}, {{A, 9999999}}, 0, 9999999, "999999900"},
      {"at 9,999,999 nothing more", cmd_inc_nat_imm,
       {{A, 9999999}}, {{A, 9999999}}, 0, 9999999, "999999900"},
      // Total 51, sizes 251. Taking 51: 150 - 30.48 -> 119, 1 - 0.20 -> 0,
      // -100 - 20.32 -> -120, a total of -1. Taking 50: 150 - 29.88 -> 120,
      // 1 - 0.20 -> 0, -100 - 19.92 -> -119, a total of 1: the step shrinks
      // to that.
      {"the step shrinks to keep the total at or above 0", cmd_dec_nat_imm,
       {{A, 150}, {B, 1}, {C, -100}}, {{A, 120}, {B, 0}, {C, -119}}, 0, 1, "100"},
  };
  start({check([&] {
    for (const NationalCase &c : cases) {
      SCOPED_TRACE(c.what);
      plain_records();
      set_figures(c.before, &StateRecord::net_immigration);
      select_state(S);
      std::vector<int32_t> want(NUM_STATES, c.others_after);
      for (Figure f : c.after) want[size_t(f.state)] = f.value;
      c.command("button", 0, 0, 0);
      expect_figures(&StateRecord::net_immigration, want, "net immigration");
      EXPECT_EQ(national_immigration, c.total_after);
      EXPECT_TRUE(field_shows("national_imm", "nat_imm", "nat_imm_back", c.shown));
      EXPECT_TRUE(net_immigration_shows(count_shown(c.others_after)));
      EXPECT_EQ(editor_buttons_off_the_rules(), "");
    }
  })});
}

// The 1980 data have three states with negative net immigration.
TEST(National, ShippedTotalStaysAtOrAboveZero) {
  start({check([] {
    int negative = 0;
    for (const StateRecord &r : states) negative += r.net_immigration < 0;
    EXPECT_EQ(negative, 3);
    ASSERT_GT(national_immigration, 0);
    struct {
      CVcommandfunc command;
      int direction;  // +1 no figure falls, -1 no figure rises
    } runs[] = {{cmd_dec_nat_imm, -1}, {cmd_inc_nat_imm, +1}};
    for (auto run : runs) {
      for (int k = 0; k < 400; k++) {
        std::vector<int32_t> before = figures_now(&StateRecord::net_immigration);
        int32_t total = national_immigration;
        run.command("button", 0, 0, 0);
        long sum = 0;
        for (int j = 0; j < NUM_STATES; j++) {
          sum += states[j].net_immigration;
          ASSERT_GE(run.direction * (states[j].net_immigration - before[size_t(j)]), 0)
              << states[j].name << " press " << k;
        }
        ASSERT_EQ(national_immigration, sum);
        ASSERT_GE(national_immigration, 0) << "press " << k;
        ASSERT_GE(run.direction * (national_immigration - total), 0) << "press " << k;
      }
      if (run.direction < 0) {
        EXPECT_LT(national_immigration, 500) << "the total came down";
      }
    }
  })});
}

// --- Moving migrants ----------------------------------------------------------

// Plain records with a move from src to dst: their base populations and
// net migrations, and the flow between them.
void move_records(int src, int dst, int32_t pop_s, int32_t net_s, int32_t pop_d, int32_t net_d, int32_t flow) {
  plain_records();
  states[src].base_pop = pop_s;
  states[src].net_migration = net_s;
  states[dst].base_pop = pop_d;
  states[dst].net_migration = net_d;
  migration_table[src][dst] = flow;
  move_source = src;
  move_dest = dst;
}

struct MoveCase {
  const char *what;
  int32_t pop_s, net_s, pop_d, net_d, flow;  // S is the source, D the destination
  std::vector<CVcommandfunc> commands;
  std::vector<int32_t> flows;  // M(S, D) after each command
  std::vector<int> up, down;   // move_up and move_dwn after each
  const char *shown;
};

TEST(Move, StepsStopAtTheRoomLeft) {
  constexpr int SRC = A, DST = B;
  const MoveCase cases[] = {
      // what, P(S), N(S), P(D), N(D), M(S, D), commands, then after each
      // command M(S, D), move_up and move_dwn; the field at the end.
      // room(S) = 24000 / 20 = 1200.
      {"room 1200: 500, 500 and 200", 24000, 0, ROOMY, 0, 0, {cmd_move_inc, cmd_move_inc, cmd_move_inc},
       {500, 1000, 1200}, {1, 1, 0}, {1, 1, 1}, "120000"},
      {"room 1000: the second 500 is the last", 20000, 0, ROOMY, 0, 0, {cmd_move_inc, cmd_move_inc},
       {500, 1000}, {1, 0}, {1, 1}, "100000"},
      {"a flow of 300 goes in one step", ROOMY, 0, ROOMY, 0, 300, {cmd_move_dec},
       {0}, {1}, {0}, "0"},
      // room(D) = 6000 / 20 = 300.
      {"room(D) 300 is the last step down", ROOMY, 0, 6000, 0, 1000, {cmd_move_dec},
       {700}, {1}, {0}, "70000"},
      {"steps of 500 down", ROOMY, 0, ROOMY, 0, 2000, {cmd_move_dec, cmd_move_dec},
       {1500, 1000}, {1, 1}, {1, 1}, "100000"},
      // room(S) = 10000 / 20 - 700 = -200.
      {"a source below its limit moves nothing", 10000, -700, ROOMY, 0, 0, {cmd_move_inc},
       {0}, {0}, {0}, "0"},
      {"a destination below its limit takes nothing back", ROOMY, 0, 10000, -700, 300, {cmd_move_dec},
       {300}, {1}, {0}, "30000"},
      // 9,999,999 hundreds is the ceiling of a flow: 200 more, then none.
      {"a flow stops at its ceiling", ROOMY, 0, ROOMY, 0, 9999799, {cmd_move_inc, cmd_move_inc},
       {9999999, 9999999}, {0, 0}, {1, 1}, "999999900"},
      {"a flow at its ceiling can still come down", ROOMY, 0, ROOMY, 0, 9999999, {cmd_move_dec},
       {9999499}, {1}, {1}, "999949900"},
  };
  start({check([&] {
    for (const MoveCase &c : cases) {
      SCOPED_TRACE(c.what);
      move_records(SRC, DST, c.pop_s, c.net_s, c.pop_d, c.net_d, c.flow);
      move_picked();
      for (size_t k = 0; k < c.commands.size(); k++) {
        c.commands[k]("button", 0, 0, 0);
        int32_t moved = migration_table[SRC][DST] - c.flow;
        EXPECT_EQ(migration_table[SRC][DST], c.flows[k]) << "after command " << k;
        EXPECT_EQ(states[SRC].net_migration, c.net_s - moved);
        EXPECT_EQ(states[DST].net_migration, c.net_d + moved);
        EXPECT_EQ(button_state(MOVE, "move_up"), c.up[k]) << "after command " << k;
        EXPECT_EQ(button_state(MOVE, "move_dwn"), c.down[k]) << "after command " << k;
      }
      EXPECT_TRUE(field_shows(MOVE, "move_amount", "move_amount_back", c.shown));
    }
  })});
}

bool move_fields_empty(void) {
  return field_empty(MOVE, "s_state_name_back") && field_empty(MOVE, "d_state_name_back") &&
         field_empty(MOVE, "move_amount_back");
}

std::vector<int> move_buttons(void) {
  return {button_state(MOVE, "move_up"), button_state(MOVE, "move_dwn")};
}

// The whole path a student takes: From state, a state on the map, To state,
// another, then the arrows.
TEST(Move, PicksOnTheMapThenTheArrows) {
  int src = 0, dst = 0;
  auto after_up = [&](int32_t flow, int up, const char *shown) {
    return check([&, flow, up, shown] {
      EXPECT_EQ(migration_table[src][dst], flow);
      EXPECT_EQ(states[src].net_migration, -flow);
      EXPECT_EQ(move_buttons(), (std::vector<int>{up, 1}));
      EXPECT_TRUE(field_shows(MOVE, "move_amount", "move_amount_back", shown));
    });
  };
  start({
      check([&] {
        EXPECT_TRUE(move_fields_empty());
        EXPECT_EQ(move_buttons(), (std::vector<int>{0, 0}));
        src = record_named("Ohio");
        dst = record_named("Utah");
        states[src].base_pop = 24000;  // room 24000 / 20 = 1200
        states[src].net_migration = 0;
        migration_table[src][dst] = 0;
        migration_table[dst][dst] = 42;
      }),
      press(MOVE, "sourceb"),
      [&] { queue_pick(src); },
      check([&] {
        EXPECT_EQ(move_source, src);
        EXPECT_EQ(selected_state, src) << "the pick also selects the state";
        EXPECT_EQ(map_click_mode, 0);
        EXPECT_TRUE(field_shows(MOVE, "s_state_name", "s_state_name_back", "Ohio"));
        EXPECT_TRUE(field_empty(MOVE, "d_state_name_back"));
        EXPECT_TRUE(field_empty(MOVE, "move_amount_back"));
        EXPECT_EQ(move_buttons(), (std::vector<int>{0, 0}));
        EXPECT_TRUE(net_migration_shows("0"));
      }),
      press(MOVE, "destb"),
      [&] { queue_pick(dst); },
      check([&] {
        EXPECT_EQ(move_dest, dst);
        EXPECT_TRUE(field_shows(MOVE, "d_state_name", "d_state_name_back", "Utah"));
        EXPECT_TRUE(field_shows(MOVE, "move_amount", "move_amount_back", "0"));
        EXPECT_EQ(move_buttons(), (std::vector<int>{1, 0}));
      }),
      press(MOVE, "move_up"),
      after_up(500, 1, "50000"),
      press(MOVE, "move_up"),
      after_up(1000, 1, "100000"),
      press(MOVE, "move_up"),
      after_up(1200, 0, "120000"),
      press(MOVE, "move_up"),
      after_up(1200, 0, "120000"),
      check([&] {
        EXPECT_TRUE(field_shows(ED, "state_net_migration", "state_net_migration_back",
                                count_shown(states[dst].net_migration)))
            << "the editor follows the moves into Utah";
      }),
      press(MOVE, "move_dwn"),
      check([&] {
        EXPECT_EQ(migration_table[src][dst], 700);
        EXPECT_EQ(move_buttons(), (std::vector<int>{1, 1}));
      }),
      press(MOVE, "sourceb"),
      [&] { queue_pick(dst); },
      check([&] {
        EXPECT_EQ(move_source, dst);
        EXPECT_EQ(move_buttons(), (std::vector<int>{0, 0})) << "the same state at both ends";
        EXPECT_TRUE(field_shows(MOVE, "move_amount", "move_amount_back", "4200"));
      }),
      choose_decade(2),
      check([&] {
        EXPECT_EQ(move_source, NO_STATE);
        EXPECT_EQ(move_dest, NO_STATE);
        EXPECT_TRUE(move_fields_empty());
        EXPECT_EQ(move_buttons(), (std::vector<int>{0, 0}));
      }),
  });
}

// --- Half the people: the limit of every lowering -----------------------------

// Presses the button whenever it can still be pressed: as a student holds
// an arrow down until it greys.
std::vector<Step> hold(const char *window, const char *button, int presses) {
  std::vector<Step> steps;
  for (int k = 0; k < presses; k++)
    steps.push_back([window, button] {
      if (button_state(window, button) == 1) queue_press(window, button);
    });
  return steps;
}

void add(std::vector<Step> &steps, const std::vector<Step> &more) {
  steps.insert(steps.end(), more.begin(), more.end());
}

// Wyoming's census: STDATA80 holds 4708 hundreds (470,800 people), STDATA90
// 4560 (456,000). Half of them, in the hundreds migration is held in: 2354
// and 2280. A third: 156,933 and 152,000 people.
struct Wyoming {
  const char *census;
  int decade_row;  // of the Decade menu
  int32_t half;    // hundreds
  const char *lowest_shown;
  long third;      // persons
};
const Wyoming WYOMING[] = {{"1980", 2, 2354, "-235400", 156933}, {"1990", 3, 2280, "-228000", 152000}};

// One program in a test process: each census is a test of its own.
class HalfRule : public testing::TestWithParam<Wyoming> {};
std::string census_of(const testing::TestParamInfo<Wyoming> &info) { return info.param.census; }
void PrintTo(const Wyoming &w, std::ostream *os) { *os << "Wyoming " << w.census; }
INSTANTIATE_TEST_SUITE_P(Wyoming, HalfRule, testing::ValuesIn(WYOMING), census_of);

// Dec_m held down on Wyoming until it greys: the net migration stops at
// minus half its people (the last step moves what the room allows, less at
// most one hundred for each of the 50 other states' truncated shares), and
// a decade on it still has more than a third of them.
TEST_P(HalfRule, LoweringWyomingsMigrationStopsAtHalfItsPeople) {
  const Wyoming &w = GetParam();
  int wy = 0;
  std::vector<Step> steps = {choose_decade(w.decade_row), check([&] { wy = record_named("Wyoming"); }),
                             [&] { queue_pick(wy); }};
  add(steps, hold(ED, "Dec_m", 60));
  steps.push_back(check([&] {
    ASSERT_EQ(selected_state, wy);
    EXPECT_EQ(button_state(ED, "Dec_m"), 0) << "the arrow greys at the limit";
    int32_t n = states[wy].net_migration;
    EXPECT_GE(n, -w.half);
    EXPECT_LE(n, -w.half + 50);
    EXPECT_TRUE(net_migration_shows(count_shown(n)));
    if (n == -w.half) {
      EXPECT_TRUE(net_migration_shows(w.lowest_shown));
    }
  }));
  steps.push_back(press("year", "Inc_year"));
  steps.push_back(check([&] {
    EXPECT_GT(10L * states[wy].cur_pop, w.third) << "a decade on Wyoming keeps a third of its people";
    EXPECT_TRUE(field_shows(ED, "state_cur_pop", "state_cur_pop_back", population_shown(states[wy].cur_pop)));
  }));
  start(steps);
}

// The same limit in the move window: Wyoming as the source gives until it
// has lost exactly half its people (the move steps are whole), and as the
// destination it gives back no more than that.
TEST_P(HalfRule, MovingOutOfWyomingStopsAtHalfItsPeople) {
  const Wyoming &w = GetParam();
  int wy = 0, tx = 0;
  int32_t before = 0;
  std::vector<Step> steps = {choose_decade(w.decade_row), check([&] {
                               wy = record_named("Wyoming");
                               tx = record_named("Texas");
                             }),
                             press(MOVE, "sourceb"), [&] { queue_pick(wy); },
                             press(MOVE, "destb"), [&] { queue_pick(tx); },
                             check([&] { before = migration_table[wy][tx]; }),
                             [&] { queue_pick(wy); }};  // the editor shows Wyoming again
  add(steps, hold(MOVE, "move_up", 60));
  steps.push_back(check([&] {
    EXPECT_EQ(button_state(MOVE, "move_up"), 0);
    EXPECT_EQ(states[wy].net_migration, -w.half);
    EXPECT_GT(migration_table[wy][tx], before);
    EXPECT_TRUE(net_migration_shows(w.lowest_shown)) << "the editor follows the moves out of Wyoming";
    EXPECT_EQ(button_state(ED, "Dec_m"), 0) << "and greys its own arrow down";
  }));
  // Now Texas to Wyoming: Wyoming has no room left to give back.
  add(steps, {press(MOVE, "sourceb"), [&] { queue_pick(tx); }, press(MOVE, "destb"),
              [&] { queue_pick(wy); }, check([&] {
                ASSERT_GT(migration_table[tx][wy], 0);
                EXPECT_EQ(button_state(MOVE, "move_dwn"), 0);
                EXPECT_EQ(button_state(MOVE, "move_up"), 1);
              }),
              press(MOVE, "move_up"), check([&] {
                EXPECT_EQ(states[wy].net_migration, -w.half + 500);
                EXPECT_EQ(button_state(MOVE, "move_dwn"), 1);
                EXPECT_EQ(button_state(ED, "Dec_m"), 1) << "room again, so the editor's arrow too";
              })});
  add(steps, hold(MOVE, "move_dwn", 5));
  steps.push_back(check([&] {
    EXPECT_EQ(button_state(MOVE, "move_dwn"), 0);
    EXPECT_EQ(states[wy].net_migration, -w.half);
    EXPECT_TRUE(net_migration_shows(w.lowest_shown));
  }));
  steps.push_back(press("year", "Inc_year"));
  steps.push_back(check([&] { EXPECT_GT(10L * states[wy].cur_pop, w.third); }));
  start(steps);
}

// The editor shows what a move did to the state it shows, source or
// destination, and its Dec_m follows the room; a state at neither end is
// left as it was.
TEST(Move, TheEditorFollowsAMoveOfTheStateItShows) {
  struct Case {
    const char *what;
    int selected;
    CVcommandfunc command;
    int32_t pop_s, net_s, pop_d, net_d, flow;
    const char *shown;
    int dec_m;
  } cases[] = {
      // room(S) = 10000 / 20 - 0 = 500: the whole of it goes.
      {"the source's last 500", A, cmd_move_inc, 10000, 0, ROOMY, 0, 0, "-50000", 0},
      // D at its limit, 10000 / 20 = 500 lost, gains 500 of room back.
      {"the destination gains room", B, cmd_move_inc, ROOMY, 0, 10000, -500, 0, "0", 1},
      // room(D) = 10000 / 20 - 200 = 300: the step down, and D at its limit.
      {"the destination gives back its last room", B, cmd_move_dec, ROOMY, 0, 10000, -200, 1000, "-50000", 0},
      {"the source takes back", A, cmd_move_dec, ROOMY, -300, ROOMY, 0, 1000, "20000", 1},
      {"a state at neither end", C, cmd_move_inc, 10000, 0, ROOMY, 0, 0, "0", 1},
  };
  start({check([&] {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      move_records(A, B, c.pop_s, c.net_s, c.pop_d, c.net_d, c.flow);
      select_state(c.selected);
      move_picked();
      c.command("button", 0, 0, 0);
      EXPECT_TRUE(net_migration_shows(c.shown));
      EXPECT_EQ(button_state(ED, "Dec_m"), c.dec_m);
      EXPECT_EQ(editor_buttons_off_the_rules(), "");
    }
  })});
}

// --- The editor on the screen ---------------------------------------------------

const char *const STATE_BACKS[7] = {
    "state_name_es_back",     "state_seats_es_back",      "state_base_pop_back",       "state_cur_pop_back",
    "state_growth_rate_back", "state_net_migration_back", "state_net_immigration_back"};

void expect_editor_empty(int year) {
  for (const char *back : STATE_BACKS) EXPECT_TRUE(field_empty(ED, back)) << back;
  EXPECT_EQ(editor_buttons(), std::vector<int>(7, 0));
  for (const char *p : {"by", "cy"})
    EXPECT_TRUE(field_shows(ED, (std::string(p) + "_label").c_str(), (std::string(p) + "_clear").c_str(),
                            std::to_string(year)))
        << p;
}

TEST(Editor, EmptyUntilAStateIsPickedOnTheMap) {
  int ca = 0;
  start({
      check([&] {
        expect_editor_empty(1980);
        ca = record_named("California");
      }),
      [&] { queue_pick(ca); },
      check([&] {
        ASSERT_EQ(selected_state, ca);
        // STDATA80: 236686 hundreds; 80GROWTH: 11.0164 per thousand; IMMIG:
        // 2224505 persons, 22245 hundreds. The 1980 apportionment gave 45 seats.
        struct {
          const char *field;
          std::string text;
        } fields[] = {{"state_name_es", "California"},
                      {"state_seats_es", "45"},
                      {"state_base_pop", "23668600"},
                      {"state_cur_pop", "23668600"},
                      {"state_growth_rate", "1.10"},
                      {"state_net_migration", count_shown(states[ca].net_migration)},
                      {"state_net_immigration", "2224500"}};
        for (auto &f : fields)
          EXPECT_TRUE(field_shows(ED, f.field, (std::string(f.field) + "_back").c_str(), f.text)) << f.field;
        EXPECT_EQ(button_state(ED, "Show_migs"), 1);
        EXPECT_EQ(editor_buttons_off_the_rules(), "");
      }),
  });
}

// The arrows change the records only; populations, seats and the map follow
// at Run model.
TEST(Editor, EditsReachPopulationsAndSeatsAtRunModel) {
  int ca = 0;
  std::vector<int32_t> pop, seats;
  std::vector<uint8_t> map;
  Box mapbox{};
  std::vector<Step> steps = {
      check([&] {
        ca = record_named("California");
        mapbox = field_on_screen("mapwin", "mapback");
      }),
      [&] { queue_pick(ca); },
      press("year", "Inc_year"),
      check([&] {
        pop = figures_now(&StateRecord::cur_pop);
        seats = figures_now(&StateRecord::seats);
        map = pixels_of(mapbox);
      }),
  };
  for (const char *b : {"Inc_g", "Inc_g", "Inc_g", "Inc_g", "Inc_g", "Inc_g", "Inc_g", "Inc_g", "Inc_m",
                        "Inc_m", "Inc_i", "Inc_i", "Dec_g"})
    steps.push_back(press(ED, b));
  steps.push_back(check([&] {
    EXPECT_NEAR(states[ca].growth, 1.0110164 + 7 * 0.0025, 1e-9);  // 80GROWTH.DAT: 11.0164
    EXPECT_EQ(figures_now(&StateRecord::cur_pop), pop);
    EXPECT_EQ(figures_now(&StateRecord::seats), seats);
    EXPECT_EQ(pixels_of(mapbox), map) << "the map is not redrawn";
    EXPECT_TRUE(field_shows(ED, "state_cur_pop", "state_cur_pop_back", population_shown(pop[size_t(ca)])));
  }));
  steps.push_back(press(ED, "runb"));
  steps.push_back(check([&] {
    // 1.75 points more a year for ten years: about a fifth more people.
    EXPECT_GT(states[ca].cur_pop, pop[size_t(ca)] + pop[size_t(ca)] / 6);
    EXPECT_GT(states[ca].seats, seats[size_t(ca)] + 3);
    int total = 0;
    for (const StateRecord &r : states) total += r.seats;
    EXPECT_EQ(total, 435);
    EXPECT_TRUE(field_shows(ED, "state_cur_pop", "state_cur_pop_back", population_shown(states[ca].cur_pop)));
    EXPECT_TRUE(field_shows(ED, "state_seats_es", "state_seats_es_back", std::to_string(states[ca].seats)));
  }));
  start(steps);
}

// --- Year controls --------------------------------------------------------------

bool year_shows(const char *field, int year) {
  return field_shows("year", field, (std::string(field) + "_back").c_str(), std::to_string(year));
}

TEST(Year, SixStepsReachSixtyYearsAndAreLogged) {
  std::vector<Step> steps = {check([] {
    EXPECT_EQ(projection_year, 1990);
    EXPECT_EQ(button_state("year", "Inc_year"), 1);
    EXPECT_EQ(button_state("year", "Dec_year"), 0);
    EXPECT_TRUE(year_shows("base_year", 1990));
    EXPECT_TRUE(year_shows("cur_year", 1990));
  })};
  for (int k = 1; k <= 7; k++) {
    steps.push_back(press("year", "Inc_year"));
    steps.push_back(check([k] {
      int year = 1990 + 10 * std::min(k, 6);
      EXPECT_EQ(projection_year, year) << "press " << k;
      EXPECT_EQ(button_state("year", "Inc_year"), year < 2050 ? 1 : 0);
      EXPECT_EQ(button_state("year", "Dec_year"), 1);
      EXPECT_TRUE(year_shows("cur_year", year));
      EXPECT_TRUE(field_shows(ED, "cy_label", "cy_clear", std::to_string(year)));
    }));
  }
  start(steps, "defaultyear= 1990\n");
  EXPECT_EQ(read_text("output.log"),
            "User incremented year to 2000.\n"
            "User incremented year to 2010.\n"
            "User incremented year to 2020.\n"
            "User incremented year to 2030.\n"
            "User incremented year to 2040.\n"
            "User incremented year to 2050.\n");
}

// Every projection starts again from the decade's own populations.
TEST(Year, UpAndDownAgainGivesTheDecadesOwnFigures) {
  std::vector<int32_t> seats;
  std::vector<uint8_t> map;
  Box mapbox{};
  start({
      check([&] {
        seats = figures_now(&StateRecord::seats);
        mapbox = field_on_screen("mapwin", "mapback");
        map = pixels_of(mapbox);
      }),
      press("year", "Inc_year"),
      check([&] {
        EXPECT_NE(figures_now(&StateRecord::cur_pop), figures_now(&StateRecord::base_pop));
        EXPECT_NE(figures_now(&StateRecord::seats), seats) << "ten years move some seats";
        EXPECT_NE(pixels_of(mapbox), map) << "and the map shows them";
      }),
      press("year", "Dec_year"),
      check([&] {
        EXPECT_EQ(projection_year, 1980);
        EXPECT_EQ(figures_now(&StateRecord::cur_pop), figures_now(&StateRecord::base_pop));
        EXPECT_EQ(figures_now(&StateRecord::seats), seats);
        EXPECT_EQ(pixels_of(mapbox), map);
        EXPECT_EQ(button_state("year", "Dec_year"), 0);
        EXPECT_EQ(button_state("year", "Inc_year"), 1);
        EXPECT_TRUE(year_shows("cur_year", 1980));
      }),
  });
  EXPECT_EQ(read_text("output.log"), "User incremented year to 1990.\nUser decremented year to 1980.\n");
}

TEST(Year, ADecadeChoiceStartsTheYearsAndSelectionsAgain) {
  int ohio = 0, utah = 0;
  start({
      check([&] {
        ohio = record_named("Ohio");
        utah = record_named("Utah");
      }),
      press(MOVE, "sourceb"),
      [&] { queue_pick(ohio); },
      press(MOVE, "destb"),
      [&] { queue_pick(utah); },
      press("year", "Inc_year"),
      press("year", "Inc_year"),
      check([&] {
        ASSERT_EQ(projection_year, 2000);
        ASSERT_EQ(selected_state, utah);
        ASSERT_EQ(move_buttons(), (std::vector<int>{1, 1}));
      }),
      choose_decade(1),
      check([] {
        EXPECT_EQ(data_year, 1970);
        EXPECT_EQ(projection_year, 1970);
        EXPECT_EQ(button_state("year", "Dec_year"), 0);
        EXPECT_EQ(button_state("year", "Inc_year"), 1);
        EXPECT_TRUE(year_shows("base_year", 1970));
        EXPECT_TRUE(year_shows("cur_year", 1970));
        EXPECT_EQ(selected_state, NO_STATE);
        expect_editor_empty(1970);
        EXPECT_TRUE(move_fields_empty());
        EXPECT_EQ(move_buttons(), (std::vector<int>{0, 0}));
      }),
  });
  EXPECT_EQ(read_text("output.log"),
            "User incremented year to 1990.\nUser incremented year to 2000.\nUser is reading 1970 data.\n");
}

// --- Fields -------------------------------------------------------------------

// What changed on the screen since before, or carries ink, where the text
// of field does not belong: outside back, or beside field.
std::string stray_pixels(const IndexedImage &before, const char *window, const char *field,
                         const char *back) {
  Box b = field_on_screen(window, back), t = field_on_screen(window, field);
  uint8_t paper = 0;
  CVgetfield(back, nullptr, nullptr, nullptr, nullptr, &paper);
  IndexedImage now = screen_image();
  for (int y = 0; y < now.h; y++)
    for (int x = 0; x < now.w; x++) {
      size_t at = size_t(y * now.w + x);
      int p = now.pixels[at];
      bool in_back = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
      if (!in_back && p != before.pixels[at])
        return "changed outside the field at " + std::to_string(x) + ", " + std::to_string(y);
      if (in_back && p != paper && (x < t.x || x >= t.x + t.w))
        return "ink beside the text at " + std::to_string(x) + ", " + std::to_string(y);
    }
  return "";
}

struct FieldCase {
  const char *what, *window, *field;
  std::function<void()> set;  // the records for this row, then the field's writer
  const char *shown;
};

// Ordinary figures and the widest a student can reach. Migration and
// immigration are held in hundreds and shown in persons: 1 is 100 people.
// The widest net migration: every other state giving half its people, at
// most half the 1990 nation (STDATA90 sums to 2,496,296 hundreds, 24,962,960
// tens: 24,962,960 / 20 = 1,248,148); the lowest, half of California 1990
// (298,393 hundreds, 2,983,930 tens: / 20 = 149,196) lost. Flows and the
// national total stop at 9,999,999 (999,999,900 persons); populations at the
// int32 ceiling.
TEST(Fields, ShowTheirFiguresInsideTheField) {
  // The selected state's figure v, then its field written.
  auto state = [](int32_t StateRecord::*figure, int32_t v, void (*writer)(void)) {
    return [=] {
      states[S].*figure = v;
      writer();
    };
  };
  auto net = [&](int32_t v) { return state(&StateRecord::net_migration, v, show_net_migration); };
  auto imm = [&](int32_t v) { return state(&StateRecord::net_immigration, v, show_net_immigration); };
  auto growth = [](double g) {
    return [g] {
      states[S].growth = g;
      show_growth_rate();
    };
  };
  auto flow = [](int32_t v) {
    return [v] {
      migration_table[A][B] = v;
      show_move_amount();
    };
  };
  auto national = [](int32_t v) {
    return [v] {
      for (StateRecord &r : states) r.net_immigration = 0;
      states[A].net_immigration = v;
      show_national_immigration();
    };
  };
  const char *N = "state_net_migration", *I = "state_net_immigration", *G = "state_growth_rate";
  const FieldCase cases[] = {
      {"net migration 0: one digit", ED, N, net(0), "0"},
      {"net migration 1: a hundred people", ED, N, net(1), "100"},
      {"net migration -1", ED, N, net(-1), "-100"},
      {"Nevada's 1980 net migration", ED, N, net(2856), "285600"},
      {"Wyoming 1980 at its limit, half of 470,800", ED, N, net(-2354), "-235400"},
      {"net migration -1234", ED, N, net(-1234), "-123400"},
      {"half the 1990 nation gained", ED, N, net(1248148), "124814800"},
      {"half of California 1990 lost", ED, N, net(-149196), "-14919600"},
      {"net immigration 0", ED, I, imm(0), "0"},
      {"net immigration 1", ED, I, imm(1), "100"},
      {"net immigration -1", ED, I, imm(-1), "-100"},
      {"net immigration 285", ED, I, imm(285), "28500"},
      {"net immigration 42", ED, I, imm(42), "4200"},
      {"net immigration at the national ceiling", ED, I, imm(9999999), "999999900"},
      {"net immigration as far below 0", ED, I, imm(-9999999), "-999999900"},
      {"base population 1234", ED, "state_base_pop", state(&StateRecord::base_pop, 1234, show_base_pop),
       "12340"},
      {"base population at the int32 ceiling", ED, "state_base_pop",
       state(&StateRecord::base_pop, 2147483647, show_base_pop), "21474836470"},
      {"projected population at the int32 ceiling", ED, "state_cur_pop",
       state(&StateRecord::cur_pop, 2147483647, show_cur_pop), "21474836470"},
      {"growth factor 1", ED, G, growth(1.0), "0.00"},
      {"growth a quarter point down", ED, G, growth(0.9975), "-0.25"},
      {"lowest growth", ED, G, growth(0.95), "-5.00"},
      {"highest growth", ED, G, growth(1.05), "5.00"},
      {"the most seats", ED, "state_seats_es", state(&StateRecord::seats, 386, show_seats), "386"},
      {"national total 0", "national_imm", "nat_imm", national(0), "0"},
      {"national total 1", "national_imm", "nat_imm", national(1), "100"},
      {"the 1980 national total", "national_imm", "nat_imm", national(61628), "6162800"},
      {"national total at its ceiling", "national_imm", "nat_imm", national(9999999), "999999900"},
      {"flow 0", MOVE, "move_amount", flow(0), "0"},
      {"flow 1", MOVE, "move_amount", flow(1), "100"},
      {"flow 42", MOVE, "move_amount", flow(42), "4200"},
      {"Texas to California 1980", MOVE, "move_amount", flow(6941), "694100"},
      {"a flow at its ceiling of 9,999,999", MOVE, "move_amount", flow(9999999), "999999900"},
      {"the last projection year, from 2020", "year", "cur_year", [] { projection_year = 2080; show_projection_year(); },
       "2080"},
      {"the last projection year in the editor", ED, "cy_label", [] { show_year_label(1); }, "2080"},
  };
  start({check([&] {
    selected_state = S;
    move_source = A;
    move_dest = B;
    for (const FieldCase &c : cases) {
      SCOPED_TRACE(c.what);
      std::string back = std::string(c.field) == "cy_label" ? "cy_clear" : std::string(c.field) + "_back";
      IndexedImage before = screen_image();
      c.set();
      EXPECT_EQ(stray_pixels(before, c.window, c.field, back.c_str()), "");
      EXPECT_TRUE(field_shows(c.window, c.field, back.c_str(), c.shown));
      EXPECT_TRUE(text_fits(c.field, c.shown));
    }
    // Every state's name in the editor and at both ends of a move.
    struct {
      const char *window, *field;
      void (*writer)(void);
      int *choice;
    } names[] = {{ED, "state_name_es", show_state_name, &selected_state},
                 {MOVE, "s_state_name", show_move_source, &move_source},
                 {MOVE, "d_state_name", show_move_dest, &move_dest}};
    for (auto &n : names)
      for (int r = 0; r < NUM_STATES; r++) {
        SCOPED_TRACE(std::string(n.field) + " " + states[r].name);
        std::string back = std::string(n.field) + "_back";
        IndexedImage before = screen_image();
        *n.choice = r;
        n.writer();
        EXPECT_EQ(stray_pixels(before, n.window, n.field, back.c_str()), "");
        EXPECT_TRUE(field_shows(n.window, n.field, back.c_str(), states[r].name));
      }
  })});
}

// Every shipped decade, at its census and sixty years on: the states that
// reach furthest (the largest population, the largest gain and loss by
// migration, the most immigration, the lowest growth) and the national total
// keep their figures inside their fields.
TEST(Fields, ShippedDecadesFitTheirFields) {
  const struct {
    const char *field;
    void (*writer)(void);
  } figures[] = {{"state_base_pop", show_base_pop},         {"state_cur_pop", show_cur_pop},
                 {"state_growth_rate", show_growth_rate},   {"state_net_migration", show_net_migration},
                 {"state_net_immigration", show_net_immigration}};
  start({check([&] {
    for (int year = 1960; year <= 2020; year += 10) {
      ASSERT_TRUE(switch_decade(year)) << year;
      for (int span : {0, 60}) {
        project_population(states, span);
        std::vector<int> furthest;
        auto most = [&](auto key) {
          int best = 0;
          for (int r = 1; r < NUM_STATES; r++)
            if (key(r) > key(best)) best = r;
          furthest.push_back(best);
        };
        most([](int r) { return double(states[r].cur_pop); });
        most([](int r) { return double(states[r].net_migration); });
        most([](int r) { return -double(states[r].net_migration); });
        most([](int r) { return std::abs(double(states[r].net_immigration)); });
        most([](int r) { return -states[r].growth; });
        for (int r : furthest)
          for (const auto &f : figures) {
            SCOPED_TRACE(std::to_string(year) + " + " + std::to_string(span) + " " + states[r].name + " " + f.field);
            selected_state = r;
            IndexedImage before = screen_image();
            f.writer();
            EXPECT_EQ(stray_pixels(before, ED, f.field, (std::string(f.field) + "_back").c_str()), "");
          }
        SCOPED_TRACE(std::to_string(year) + " national");
        IndexedImage before = screen_image();
        show_national_immigration();
        EXPECT_EQ(stray_pixels(before, "national_imm", "nat_imm", "nat_imm_back"), "");
      }
    }
  })});
}

}  // namespace
