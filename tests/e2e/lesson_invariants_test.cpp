// Thousands of presses and picks on the 1980 data in a seeded random order,
// each one a student could make (only enabled buttons are pressed, arrows in
// bursts as when held), and after each what must always hold: migration
// moves people without making or losing any, no figure passes its limit,
// the national total is the sum of the states, buttons stop at their limits
// and every figure fits its field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "lesson_fixture.h"

namespace {

// The arrows first: the buttons pressed in bursts.
enum Kind {
  GROWTH, IMMIGRATION, MIGRATION, MOVE_ARROW, NATIONAL, YEAR,
  RUN, PICK, PICK_SOURCE, PICK_DEST, REPAINT
};

struct Action {
  const char *window, *button;  // null for a pick or a repaint
  Kind kind;
  int weight;
};

const Action ACTIONS[] = {
    {"edit_state", "Inc_g", GROWTH, 6},
    {"edit_state", "Dec_g", GROWTH, 6},
    {"edit_state", "Inc_m", MIGRATION, 6},
    {"edit_state", "Dec_m", MIGRATION, 6},
    {"edit_state", "Inc_i", IMMIGRATION, 6},
    {"edit_state", "Dec_i", IMMIGRATION, 6},
    {"move", "move_up", MOVE_ARROW, 8},
    {"move", "move_dwn", MOVE_ARROW, 8},
    {"national_imm", "natimm_inc", NATIONAL, 2},
    {"national_imm", "natimm_dec", NATIONAL, 2},
    {"year", "Inc_year", YEAR, 2},
    {"year", "Dec_year", YEAR, 2},
    {"edit_state", "runb", RUN, 1},
    {nullptr, nullptr, PICK, 3},
    {"move", "sourceb", PICK_SOURCE, 2},
    {"move", "destb", PICK_DEST, 2},
    {nullptr, nullptr, REPAINT, 1},
};
constexpr int NACTIONS = sizeof ACTIONS / sizeof ACTIONS[0];

// Limits the run reached at least once, so that a change of the data or
// of the driver cannot leave them untried unnoticed.
struct Reached {
  bool growth_top = false, growth_bottom = false, dec_m_stopped = false, move_up_stopped = false,
       move_dwn_stopped = false, last_year = false;
};

struct Driver {
  std::mt19937 rng;
  int last = -1;  // the action of the burst under way, just queued
  // What the buttons show that the rules alone do not say:
  bool editor_by_rules = true;      // the editor's seven were just set by the rules
  bool dec_m_kept = true;           // Dec_m still stands for the selected state's room
  bool move_by_rules = true;        // the move arrows were just set by the rules
  bool move_kept = true;            // no migration step changed their figures since
  std::vector<int32_t> lowest_net;  // minus half the base, or the data's own figure if lower
  long net_sum = 0;                 // of the data: no step may change it
  std::vector<int> smallest;        // the five smallest states by population
  int steps = 0;
  Reached reached;
};

double uniform(Driver &d) { return std::uniform_real_distribution<double>(0, 1)(d.rng); }

// Half the base population (tens of persons) in the net migration's
// hundreds: base / 20.
int room(int r) { return states[r].base_pop / 20 + states[r].net_migration; }

bool pair_chosen(void) {
  return move_source != NO_STATE && move_dest != NO_STATE && move_source != move_dest;
}

int choose_action(Driver &d) {
  std::vector<int> open;
  int total = 0;
  for (int a = 0; a < NACTIONS; a++) {
    const Action &x = ACTIONS[a];
    if (x.button && button_state(x.window, x.button) != 1) continue;
    open.push_back(a);
    total += x.weight;
  }
  bool held = d.last >= 0 && ACTIONS[d.last].kind <= YEAR;  // the arrows, held or pressed again and again
  for (int a : open)
    if (a == d.last && held && uniform(d) < 0.95) return a;
  int at = std::uniform_int_distribution<int>(0, total - 1)(d.rng);
  for (int a : open)
    if ((at -= ACTIONS[a].weight) < 0) return a;
  return open.back();
}

// Half the picks go to the smallest states, whose limits a burst can reach.
int random_state(Driver &d, int other) {
  if (other != NO_STATE && uniform(d) < 0.1) return other;  // both ends the same now and then
  if (uniform(d) < 0.5)
    return d.smallest[std::uniform_int_distribution<size_t>(0, d.smallest.size() - 1)(d.rng)];
  return std::uniform_int_distribution<int>(0, NUM_STATES - 1)(d.rng);
}

// Queues the action and notes what it does to the buttons' standing.
void queue(Driver &d, int a) {
  const Action &x = ACTIONS[a];
  bool touches_selected = selected_state == move_source || selected_state == move_dest;
  switch (x.kind) {
    case PICK_SOURCE:
    case PICK_DEST:
      queue_press(x.window, x.button);
      queue_pick(random_state(d, x.kind == PICK_SOURCE ? move_dest : move_source));
      d.move_by_rules = d.move_kept = true;
      d.editor_by_rules = d.dec_m_kept = true;
      break;
    case PICK:
      queue_pick(random_state(d, NO_STATE));
      d.editor_by_rules = d.dec_m_kept = true;
      break;
    case REPAINT:
      headless_redraw();
      d.editor_by_rules = d.dec_m_kept = true;
      break;
    default:
      queue_press(x.window, x.button);
      break;
  }
  switch (x.kind) {
    case NATIONAL:
    case YEAR:
      d.editor_by_rules = d.dec_m_kept = true;  // both update the editor's buttons
      break;
    case IMMIGRATION:
      d.editor_by_rules = false;  // Inc_i and Dec_i wait for the next update
      break;
    case MIGRATION:
      d.editor_by_rules = false;  // mig_d stops Dec_m while some room is left
      if (std::string(x.button) == "Dec_m") d.dec_m_kept = true;
      d.move_by_rules = d.move_kept = true;  // the move window follows the changed flows
      break;
    case MOVE_ARROW:
      d.move_by_rules = false;
      if (touches_selected) d.editor_by_rules = d.dec_m_kept = true;  // the editor follows the move
      break;
    default:
      break;
  }
  d.last = a;
}

std::string growth_shown(double g) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", (g - 1.0) * 100.0);
  return text;
}

struct FieldText {
  const char *window, *field, *back;
  std::string text;
};

// Every field's figure as it is written from the records now.
std::vector<FieldText> figures_to_show(void) {
  std::vector<FieldText> out;
  const char *ED = "edit_state";
  if (selected_state != NO_STATE) {
    const StateRecord &s = states[selected_state];
    out.push_back({ED, "state_name_es", "state_name_es_back", s.name});
    out.push_back({ED, "state_seats_es", "state_seats_es_back", std::to_string(s.seats)});
    out.push_back({ED, "state_base_pop", "state_base_pop_back", population_shown(s.base_pop)});
    out.push_back({ED, "state_cur_pop", "state_cur_pop_back", population_shown(s.cur_pop)});
    out.push_back({ED, "state_growth_rate", "state_growth_rate_back", growth_shown(s.growth)});
    out.push_back({ED, "state_net_migration", "state_net_migration_back", count_shown(s.net_migration)});
    out.push_back(
        {ED, "state_net_immigration", "state_net_immigration_back", count_shown(s.net_immigration)});
  }
  if (move_source != NO_STATE)
    out.push_back({"move", "s_state_name", "s_state_name_back", states[move_source].name});
  if (move_dest != NO_STATE)
    out.push_back({"move", "d_state_name", "d_state_name_back", states[move_dest].name});
  if (move_source != NO_STATE && move_dest != NO_STATE)
    out.push_back(
        {"move", "move_amount", "move_amount_back", count_shown(migration_table[move_source][move_dest])});
  out.push_back({"national_imm", "nat_imm", "nat_imm_back", count_shown(national_immigration)});
  out.push_back({"year", "base_year", "base_year_back", std::to_string(data_year)});
  out.push_back({"year", "cur_year", "cur_year_back", std::to_string(projection_year)});
  out.push_back({ED, "cy_label", "cy_clear", std::to_string(projection_year)});
  return out;
}

void expect_fields_fit(void) {
  for (const FieldText &f : figures_to_show())
    EXPECT_TRUE(text_fits(f.field, f.text)) << f.field << " " << f.text;
}

void expect_figures_within_limits(const Driver &d) {
  long net = 0, imm = 0;
  for (int j = 0; j < NUM_STATES; j++) {
    const StateRecord &r = states[j];
    net += r.net_migration;
    imm += r.net_immigration;
    EXPECT_GE(r.growth, 0.95) << r.name;
    EXPECT_LE(r.growth, 1.05) << r.name;
    EXPECT_GE(r.net_migration, d.lowest_net[size_t(j)]) << r.name;
    for (int k = 0; k < NUM_STATES; k++) EXPECT_GE(migration_table[j][k], 0) << j << " to " << k;
  }
  EXPECT_EQ(net, d.net_sum) << "migration makes or loses people";
  EXPECT_EQ(national_immigration, imm);
  EXPECT_GE(national_immigration, 0);
  EXPECT_GE(projection_year, data_year);
  EXPECT_LE(projection_year, data_year + 60);
}

bool just_pressed(const Driver &d, const char *button) {
  return d.last >= 0 && ACTIONS[d.last].button && std::string(ACTIONS[d.last].button) == button;
}

void expect_buttons_at_their_limits(Driver &d) {
  EXPECT_EQ(button_state("year", "Inc_year"), projection_year < data_year + 60 ? 1 : 0);
  EXPECT_EQ(button_state("year", "Dec_year"), projection_year > data_year ? 1 : 0);
  if (d.editor_by_rules) {
    EXPECT_EQ(editor_buttons_off_the_rules(), "");
  }
  if (selected_state != NO_STATE) {
    const StateRecord &s = states[selected_state];
    EXPECT_EQ(button_state("edit_state", "Inc_g"), s.growth < 1.05 ? 1 : 0);
    EXPECT_EQ(button_state("edit_state", "Dec_g"), s.growth > 0.95 ? 1 : 0);
    EXPECT_EQ(button_state("edit_state", "Inc_m"), 1);
    EXPECT_EQ(button_state("edit_state", "Show_migs"), 1);
    EXPECT_TRUE(!d.dec_m_kept || button_state("edit_state", "Dec_m") == 0 || room(selected_state) > 0)
        << "Dec_m past its limit";
    d.reached.growth_top |= s.growth == 1.05;
    d.reached.growth_bottom |= s.growth == 0.95;
    d.reached.dec_m_stopped |= just_pressed(d, "Dec_m") && button_state("edit_state", "Dec_m") == 0;
  }
  d.reached.last_year |= projection_year == data_year + 60;
  int up = button_state("move", "move_up"), down = button_state("move", "move_dwn");
  if (!pair_chosen()) {
    EXPECT_EQ(up, 0);
    EXPECT_EQ(down, 0);
    return;
  }
  bool up_rule = room(move_source) > 0 && migration_table[move_source][move_dest] < 9999999;
  bool down_rule = room(move_dest) > 0 && migration_table[move_source][move_dest] > 0;
  if (d.move_by_rules) {
    EXPECT_EQ(up, up_rule ? 1 : 0);
    EXPECT_EQ(down, down_rule ? 1 : 0);
  } else if (d.move_kept) {
    EXPECT_TRUE(!up || up_rule) << "move_up past its limit";
    EXPECT_TRUE(!down || down_rule) << "move_dwn past its limit";
  }
  d.reached.move_up_stopped |= just_pressed(d, "move_up") && !up;
  d.reached.move_dwn_stopped |=
      just_pressed(d, "move_dwn") && !down && migration_table[move_source][move_dest] == 0;
}

void start_driver(Driver &d) {
  d.net_sum = 0;
  for (const StateRecord &r : states) {
    d.lowest_net.push_back(std::min(r.net_migration, -(r.base_pop / 20)));
    d.net_sum += r.net_migration;
  }
  EXPECT_EQ(d.net_sum, 0);
  for (int r = 0; r < NUM_STATES; r++) d.smallest.push_back(r);
  std::sort(d.smallest.begin(), d.smallest.end(),
            [](int a, int b) { return states[a].base_pop < states[b].base_pop; });
  d.smallest.resize(5);
  for (int j = 0; j < NUM_STATES; j++)
    for (int k = 0; k < NUM_STATES; k++) ASSERT_GE(migration_table[j][k], 0);
}

void step(Driver &d) {
  d.steps++;
  expect_figures_within_limits(d);
  expect_buttons_at_their_limits(d);
  expect_fields_fit();
  queue(d, choose_action(d));
}

class RandomLesson : public testing::TestWithParam<unsigned> {};

TEST_P(RandomLesson, LimitsAndSumsHoldAfterEveryStep) {
  constexpr int STEPS = 15000;
  Driver d;
  d.rng.seed(GetParam());
  std::vector<Step> steps = {[&] { start_driver(d); }};
  for (int k = 0; k < STEPS; k++)
    steps.push_back([&, k] {
      SCOPED_TRACE("step " + std::to_string(k));
      step(d);
      if (testing::Test::HasFailure()) throw std::runtime_error("stopped at the first failure");
    });
  steps.push_back([&] { headless_redraw(); });
  // A full repaint writes every field from the records again.
  steps.push_back([&] {
    for (const FieldText &f : figures_to_show())
      EXPECT_TRUE(field_shows(f.window, f.field, f.back, f.text)) << f.field;
  });
  enter_program_dir("getname= false\n");
  try {
    run_program(steps);
  } catch (const std::runtime_error &) {
  }
  EXPECT_EQ(d.steps, STEPS);
  EXPECT_TRUE(d.reached.growth_top);
  EXPECT_TRUE(d.reached.growth_bottom);
  EXPECT_TRUE(d.reached.dec_m_stopped);
  EXPECT_TRUE(d.reached.move_up_stopped);
  EXPECT_TRUE(d.reached.move_dwn_stopped);
  EXPECT_TRUE(d.reached.last_year);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomLesson, testing::Values(1u, 1980u, 424242u));

}  // namespace
