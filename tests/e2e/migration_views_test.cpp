// The migration table and the migration map of the selected state, how the
// two windows open, switch and close, and golden screens of the lesson's
// windows: the whole program with the shipped data, driven by clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "screen_fixture.h"

namespace {

constexpr int LIST_ROWS = 25;

uint8_t colour(const char *name) { return CVcolorbyname(name); }

Step check(std::function<void()> f) { return f; }

int record_named(const char *name) {
  for (int r = 0; r < NUM_STATES; r++)
    if (std::strcmp(states[r].name, name) == 0) return r;
  ADD_FAILURE() << "no state " << name;
  return 0;
}

struct Point {
  int x, y;
};

Point button_centre(const char *window, const char *button) {
  const CVwindow &w = Win[window_index(window)];
  const CVbutton &b = w.wb[getname(w.wb, sizeof(CVbutton), w.nwb, button, "button")];
  return {w.x + b.x + b.w / 2, w.y + b.y + b.h / 2};
}

// A click in the middle of a button, found once the interface is loaded.
Step press(const char *window, const char *button) {
  return [window, button] {
    Point p = button_centre(window, button);
    click_at(p.x, p.y)();
  };
}

// A click on a record's label point on the seat map (inside the state).
Step pick_record(int r) {
  return [r] {
    Box m = field_on_screen("mapwin", "mapbounds");
    click_at(m.x + states[r].labelx, m.y + states[r].labely)();
  };
}
Step pick(const char *name) {
  return [name] { pick_record(record_named(name))(); };
}

std::vector<uint8_t> pixels_of(const Box &b) {
  std::vector<uint8_t> out;
  for (int y = b.y; y < b.y + b.h; y++)
    for (int x = b.x; x < b.x + b.w; x++) out.push_back(uint8_t(headless_pixel(x, y)));
  return out;
}

Box window_box(const char *window) {
  const CVwindow &w = Win[window_index(window)];
  return {w.x, w.y, w.w, w.h};
}

int level_of(const char *window) { return Win[window_index(window)].level; }

// A count held in hundreds as the student reads it, in persons.
std::string shown(long hundreds) { return hundreds == 0 ? "0" : std::to_string(hundreds) + "00"; }

long flow_into(int s, int j) { return long(migration_table[j][s]) - migration_table[s][j]; }

// --- Migration table ----------------------------------------------------------

struct Row {
  const char *name;
  std::string flow;
};

Box on_screen(const char *window, int x, int y, int w, int h) {
  const CVwindow &win = Win[window_index(window)];
  return {win.x + x, win.y + y, w, h};
}

// Compares a list of the open table with the rows it should hold, written
// again in place with the library's text call in the list's font and colour.
// Row r of a list lies one line below row r - 1, the first one line below
// the top of the fields; a band of the screen is compared per row so that a
// failure names the row.
void expect_list(int list, const std::vector<Row> &rows) {
  char names[32], flows[32];
  std::snprintf(names, sizeof names, "t_list_states%d", list);
  std::snprintf(flows, sizeof flows, "t_list_migs%d", list);
  int xs = 0, ys = 0, xm = 0, ym = 0, wm = 0, line = 0;
  uint8_t ink = 0;
  CVsetwindow("mig_table");
  CVgetfield(names, &xs, &ys, nullptr, nullptr, nullptr);
  CVgetfield(flows, &xm, &ym, &wm, nullptr, &ink);
  CVgetfield("t_list_migs1", nullptr, nullptr, nullptr, &line, nullptr);
  ASSERT_EQ(ys, ym);
  // From under the top of the fields down to the descent of the last row.
  int top = ys + 1, w = xm + wm - xs, h = LIST_ROWS * line + 3;
  Box area = on_screen("mig_table", xs, top, w, h);
  std::vector<uint8_t> drawn = pixels_of(area);

  CVPsetcolor(Win[window_index("mig_table")].bg);
  CVwfillrect(xs, top, w, h);
  CVPsetfont(10);
  CVPsetcolor(ink);
  for (size_t r = 0; r < rows.size(); r++) {
    CVwwrite(xs, ys + int(r + 1) * line, rows[r].name);
    CVwwrite(xm, ym + int(r + 1) * line, rows[r].flow.c_str());
    EXPECT_LE(1 + CVPtextwidth(rows[r].flow.c_str()), wm) << rows[r].flow << " does not fit its column";
  }
  std::vector<uint8_t> expected = pixels_of(area);
  ASSERT_EQ(rows.size(), size_t(LIST_ROWS));
  for (int r = 0; r < LIST_ROWS; r++) {
    // Row r's band: from its top (a line above its baseline) to its baseline.
    int from = r * line, to = std::min(h, (r + 1) * line + 3);
    bool same = std::equal(drawn.begin() + from * w, drawn.begin() + to * w, expected.begin() + from * w);
    EXPECT_TRUE(same) << "list " << list << " row " << r + 1 << " should show " << rows[r].name << " "
                      << rows[r].flow;
  }
}

// Compares a text field of the open table with the text written again.
void expect_field_text(const char *field, const std::string &text, uint8_t ink) {
  int x = 0, y = 0, w = 0, h = 0;
  CVsetwindow("mig_table");
  CVgetfield(field, &x, &y, &w, &h, nullptr);
  Box area = on_screen("mig_table", x, y, w, h + 3);
  std::vector<uint8_t> drawn = pixels_of(area);
  CVPsetcolor(Win[window_index("mig_table")].bg);
  CVwfillrect(x, y, w, h + 3);
  CVPsetfont(10);
  CVPsetcolor(ink);
  CVwwrite(x, y + h, text.c_str());
  EXPECT_EQ(drawn, pixels_of(area)) << field << " should show " << text;
}

uint8_t field_colour(const char *field) {
  uint8_t c = 0;
  CVgetfield(field, nullptr, nullptr, nullptr, nullptr, &c);
  return c;
}

// The rows of records from .. to, without the one left out, with the flows
// of the shipped data into s.
std::vector<Row> rows_of(int s, int from, int to, int left_out = -1) {
  std::vector<Row> rows;
  for (int j = from; j <= to; j++)
    if (j != left_out) rows.push_back({states[j].name, shown(flow_into(s, j))});
  return rows;
}

TEST(MigrationTable, EveryOtherStateInRecordOrderInTwoListsOf25) {
  struct Case {
    int selected;
    int first_from, first_to, second_from, second_to, left_out;  // left out of the lists
  } cases[] = {
      {0, 1, 25, 26, 50, -1},
      {25, 0, 24, 26, 50, -1},
      {26, 0, 24, 25, 50, 26},
      {50, 0, 24, 25, 49, -1},
  };
  enter_program_dir();
  std::vector<Step> steps = {type_name("Ada")};
  for (const Case &c : cases) {
    steps.push_back(pick_record(c.selected));
    steps.push_back(press("edit_state", "Show_migs"));
    steps.push_back(check([c] {
      int s = c.selected;
      SCOPED_TRACE(states[s].name);
      ASSERT_EQ(selected_state, s);
      ASSERT_GT(level_of("mig_table"), 0);
      expect_list(1, rows_of(s, c.first_from, c.first_to, c.left_out));
      expect_list(2, rows_of(s, c.second_from, c.second_to, c.left_out));
      expect_field_text("t_state_name", states[s].name, field_colour("t_state_name"));
      expect_field_text("t_state_net_imm", shown(states[s].net_immigration), field_colour("t_list_migs2"));
    }));
    steps.push_back(press("mig_table", "donetableb"));
  }
  run_program(steps);
}

// Flows and net immigration set by hand: a count of 0 is one digit, any
// other is shown in persons, with the 00 of the hundreds after it and its
// sign before, up to the largest a flow or a total can reach.
TEST(MigrationTable, ZeroIsOneDigitAndOtherCountsGetTheirZero) {
  struct Flow {
    const char *from;
    int in, out;  // migrants from the state into Nevada, and back
    const char *text;
  };
  struct Case {
    Flow flows[3];
    int net_immigration;
    const char *net_text;
  } cases[] = {
      {{{"Alabama", 40, 40, "0"}, {"Ohio", 3, 15, "-1200"}, {"Wyoming", 7, 0, "700"}}, 0, "0"},
      {{{"Alabama", 0, 1, "-100"}, {"Ohio", 123, 23, "10000"}, {"Wyoming", 1, 0, "100"}}, -12, "-1200"},
      {{{"Alabama", 2856, 0, "285600"}, {"Ohio", 0, 2354, "-235400"}, {"Wyoming", 0, 0, "0"}}, 285, "28500"},
      {{{"Alabama", 9999999, 0, "999999900"}, {"Ohio", 0, 9999999, "-999999900"}, {"Wyoming", 0, 0, "0"}},
       9999999, "999999900"},
  };
  enter_program_dir();
  std::vector<Step> steps = {type_name("Ada"), pick("Nevada")};
  for (const Case &c : cases) {
    steps.push_back(check([&c] {
      int s = record_named("Nevada");
      for (int j = 0; j < NUM_STATES; j++) migration_table[j][s] = migration_table[s][j] = 0;
      for (const Flow &f : c.flows) {
        migration_table[record_named(f.from)][s] = f.in;
        migration_table[s][record_named(f.from)] = f.out;
      }
      states[s].net_immigration = c.net_immigration;
    }));
    steps.push_back(press("edit_state", "Show_migs"));
    steps.push_back(check([&c] {
      int s = record_named("Nevada");
      ASSERT_EQ(s, 27);  // so the lists split at 25: records 0 .. 24, then 25 .. 50
      std::vector<Row> rows[2];
      for (int j = 0; j < NUM_STATES; j++) {
        if (j == s) continue;
        const char *text = "0";
        for (const Flow &f : c.flows)
          if (record_named(f.from) == j) text = f.text;
        rows[j < 25 ? 0 : 1].push_back({states[j].name, text});
      }
      expect_list(1, rows[0]);
      expect_list(2, rows[1]);
      expect_field_text("t_state_net_imm", c.net_text, field_colour("t_list_migs2"));
    }));
    steps.push_back(press("mig_table", "donetableb"));
  }
  run_program(steps);
}

// --- Opening, switching and closing -------------------------------------------

// The open migration window, by level.
std::string open_views(void) {
  std::string open;
  if (level_of("mig_table") > 0) open += "table";
  if (level_of("mig_map") > 0) open += "map";
  return open;
}

// Show_migs opens the window used last; each switches to the other; Done
// closes it and puts back the hint lines shown before, here the grid's.
TEST(MigrationWindows, ShowMigsOpensTheOneUsedLastAndDoneRestoresTheHints) {
  enter_program_dir();
  std::vector<uint8_t> grid_hints;
  auto hints = [] { return pixels_of(window_box("message")); };
  auto expect = [](const char *open, int hint) {
    return check([open, hint] {
      EXPECT_EQ(open_views(), open);
      EXPECT_EQ(mig_window_open(), open[0] != 0);
      EXPECT_EQ(CVcurrenthint(), hint);
    });
  };
  run_program({
      type_name("Ada"),
      [] {
        // View, then its second row: State grid.
        click_at(98, 12)();
        click_at(108, 48)();
      },
      check([] {
        ASSERT_EQ(map_view_mode(), 1);
        Box back = field_on_screen("mapwin", "mapback");
        click_at(back.x + back.w / 2, back.y + back.h / 18 + 5)();  // the middle column's first state
      }),
      check([&] {
        ASSERT_NE(selected_state, NO_STATE);
        grid_hints = hints();
      }),
      expect("", 2),
      press("edit_state", "Show_migs"),
      expect("table", 4),
      press("mig_table", "tomapb"),
      expect("map", 3),
      press("mig_map", "donemapb"),
      expect("", 2),
      check([&] { EXPECT_EQ(hints(), grid_hints); }),
      press("edit_state", "Show_migs"),
      expect("map", 3),
      press("mig_map", "totableb"),
      expect("table", 4),
      check([&] { EXPECT_NE(hints(), grid_hints); }),
      press("mig_table", "donetableb"),
      expect("", 2),
      check([&] { EXPECT_EQ(hints(), grid_hints); }),
  });
}

// While From state or To state waits for a click on the map, the hint lines
// say what to click: group 5 for the source, 6 for the destination. The
// hints shown before come back after the pick, or those of the view chosen
// meanwhile; a help page read meanwhile gives the waiting hint back when it
// closes; a decade load drops the wait.
TEST(PickHints, SayWhatToClickAndGiveWayAfterThePick) {
  enter_program_dir();
  auto hint_is = [](int hint, int mode) {
    return check([hint, mode] {
      EXPECT_EQ(CVcurrenthint(), hint);
      EXPECT_EQ(map_click_mode, mode);
    });
  };
  auto grid_pick = [] {
    Box back = field_on_screen("mapwin", "mapback");
    click_at(back.x + back.w / 2, back.y + back.h / 18 + 5)();  // the middle column's first state
  };
  run_program({
      type_name("Ada"),
      hint_is(1, 0),
      press("move", "sourceb"),
      hint_is(5, 1),
      pick("Ohio"),
      hint_is(1, 0),
      check([] { EXPECT_EQ(move_source, record_named("Ohio")); }),
      press("move", "sourceb"),
      [] {
        // View, then its second row: State grid, while the pick waits.
        click_at(98, 12)();
        click_at(108, 48)();
      },
      check([] { EXPECT_EQ(map_view_mode(), 1); }),
      hint_is(5, 1),
      grid_pick,
      hint_is(2, 0),
      press("move", "destb"),
      hint_is(6, 2),
      [] {
        // Help, then its first row, and Done.
        click_at(230, 12)();
        click_at(240, 33)();
      },
      hint_is(1, 2),
      press("help", "helpclose"),
      hint_is(6, 2),
      [] {
        // Decade, then its third row: 1980 again.
        click_at(164, 12)();
        click_at(174, 63)();
      },
      hint_is(2, 0),
  });
}

// A point of the seat map left of x_before, on a state: still on show beside
// an open migration window.
Point visible_state_point(int x_before) {
  Box m = field_on_screen("mapwin", "mapbounds");
  for (int my = 1; my < MAP_ROWS; my++)
    for (int mx = 1; m.x + mx < x_before - 1; mx++) {
      uint16_t v = 0;
      CVgetpicturerow(&states_map, mx, my, &v, 1);
      if (v >= 1 && v < NUM_CODES && state_of_code[v] < NUM_STATES && state_of_code[v] != selected_state)
        return {m.x + mx, m.y + my};
    }
  ADD_FAILURE() << "no state left of " << x_before;
  return {0, 0};
}

// While a migration window is open nothing else answers: not the menu bar,
// not the editor's buttons, not the map. The table first, then the map.
TEST(MigrationWindows, AreTheOnlyActiveWindowWhileOpen) {
  enter_program_dir();
  IndexedImage before;
  int nevada = 0;
  double growth = 0;
  auto click_elsewhere = [&](const char *window) {
    return check([&, window] {
      nevada = record_named("Nevada");
      growth = states[nevada].growth;
      before = screen_image();
      Point inc = button_centre("edit_state", "Inc_g");
      Box w = window_box(window);
      ASSERT_GE(inc.x, w.x + w.w) << "Inc_g is on show";
      Point state = visible_state_point(w.x);
      click_at(state.x, state.y)();
      click_at(inc.x, inc.y)();
      click_at(34, 12)();  // File
    });
  };
  auto nothing_happened = [&](const char *window) {
    return check([&, window] {
      SCOPED_TRACE(window);
      EXPECT_GT(level_of(window), 0);
      EXPECT_EQ(selected_state, nevada);
      EXPECT_EQ(states[nevada].growth, growth);
      EXPECT_EQ(openpopup, -1);
      EXPECT_EQ(screen_image().pixels, before.pixels);
    });
  };
  run_program({type_name("Ada"), pick("Nevada"), press("edit_state", "Show_migs"),
               click_elsewhere("mig_table"), nothing_happened("mig_table"), press("mig_table", "tomapb"),
               click_elsewhere("mig_map"), nothing_happened("mig_map")});
}

// A full repaint over a screen scribbled black draws the open migration
// window again over the rest, and the hint lines under it.
TEST(MigrationWindows, RepaintDrawsTheOpenWindowOnTopAndTheHints) {
  enter_program_dir();
  std::vector<uint8_t> window, hints;
  auto scribble_and_repaint = [&](const char *window_name) {
    return check([&, window_name] {
      window = pixels_of(window_box(window_name));
      hints = pixels_of(window_box("message"));
      CVPsetclip(0, 0, 640, 480);
      CVPsetcolor(colour("black"));
      CVPfillrect(0, 0, 640, 480);
      headless_redraw();
    });
  };
  auto drawn_again = [&](const char *window_name) {
    return check([&, window_name] {
      SCOPED_TRACE(window_name);
      EXPECT_EQ(pixels_of(window_box(window_name)), window);
      EXPECT_EQ(pixels_of(window_box("message")), hints);
      EXPECT_GT(ink_in(window_box("message"), colour("paper")), 0);
    });
  };
  run_program({type_name("Ada"), pick("Nevada"), press("edit_state", "Show_migs"),
               scribble_and_repaint("mig_table"), drawn_again("mig_table"), press("mig_table", "tomapb"),
               scribble_and_repaint("mig_map"), drawn_again("mig_map")});
}

// --- Migration map -------------------------------------------------------------

const char *const FLOW_CLASS_COLOURS[5] = {"gray", "mcyan", "lcyan", "myellow", "lyellow"};

int map_code(int mx, int my) {
  uint16_t v = 0;
  CVgetpicturerow(&states_map, mx, my, &v, 1);
  return v;
}

// A label point away from the state's border: its neighbours above and to
// the left are of the same state.
bool inside_label(int r) {
  int lx = states[r].labelx, ly = states[r].labely, code = states[r].index;
  return map_code(lx, ly) == code && map_code(lx - 1, ly) == code && map_code(lx, ly - 1) == code;
}

// Flows into Nevada set by hand: -11 .. 11 in a scattered order, so that
// every value is shared by two or three states and each class bound is the
// flow of more than one state; the District, outside the apportionment,
// loses far more than any, which would move the bounds if it counted.
TEST(MigrationMap, ClassesByFlowIntoTheSelectedStateWhiteItself) {
  enter_program_dir();
  int s = 0;
  long flow[NUM_STATES] = {};
  run_program({
      type_name("Ada"),
      pick("Nevada"),
      check([&] {
        s = record_named("Nevada");
        for (int j = 0; j < NUM_STATES; j++) {
          flow[j] = j == s ? 0 : j == NUM_STATES - 1 ? -5000 : (j * 7) % 23 - 11;
          migration_table[j][s] = int(std::max(flow[j], 0L)) + 5;
          migration_table[s][j] = int(std::max(-flow[j], 0L)) + 5;
        }
      }),
      press("edit_state", "Show_migs"),
      press("mig_table", "tomapb"),
  });
  ASSERT_EQ(open_views(), "map");

  // Class bounds: the 11th, 21st, 31st and 41st of the 50 records' flows.
  std::vector<long> sorted(flow, flow + NUM_STATES - 1);
  std::sort(sorted.begin(), sorted.end());
  long bound[4] = {sorted[10], sorted[20], sorted[30], sorted[40]};
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(flow_threshold(k), bound[k]) << k;
    EXPECT_GE(std::count(flow, flow + NUM_STATES, bound[k]), 2) << "bound " << k << " is shared";
  }

  Box m = field_on_screen("mig_map", "map_field");
  int tested = 0, at_a_bound = 0, lowest = 0;
  for (int r = 0; r < NUM_STATES; r++) {
    if (!inside_label(r)) continue;
    int k = 0;
    while (k < 4 && flow[r] >= bound[k]) k++;  // equal to a bound: the class above it
    const char *want = r == s ? "white" : FLOW_CLASS_COLOURS[k];
    EXPECT_EQ(headless_pixel(m.x + states[r].labelx, m.y + states[r].labely), colour(want))
        << states[r].name << " flow " << flow[r];
    tested++;
    at_a_bound += r != s && std::count(bound, bound + 4, flow[r]) > 0;
    lowest += r != s && k == 0;
  }
  EXPECT_GT(tested, 40);
  EXPECT_GT(at_a_bound, 4);
  EXPECT_GT(lowest, 5);

  // Legend: five boxes, fewest first, each in a black frame two pixels wide.
  for (int k = 0; k < 5; k++) {
    char name[16];
    std::snprintf(name, sizeof name, "legend%d", k);
    Box b = field_on_screen("mig_map", name);
    int wrong = 0;
    for (int y = b.y; y < b.y + b.h; y++)
      for (int x = b.x; x < b.x + b.w; x++) {
        bool frame = x < b.x + 2 || x >= b.x + b.w - 2 || y < b.y + 2 || y >= b.y + b.h - 2;
        wrong += headless_pixel(x, y) != colour(frame ? "black" : FLOW_CLASS_COLOURS[k]);
      }
    EXPECT_EQ(wrong, 0) << name;
  }
}

// --- Golden screens -------------------------------------------------------------

// Nevada picked, its growth and migration raised one step, the model run.
std::vector<Step> nevada_edited(std::vector<Step> more = {}) {
  std::vector<Step> steps = {type_name("Ada"),
                             pick("Nevada"),
                             press("edit_state", "Inc_g"),
                             press("edit_state", "Inc_m"),
                             press("edit_state", "runb")};
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

TEST(LessonGolden, EditorAfterAnEdit) {
  enter_program_dir();
  run_program(nevada_edited());
  EXPECT_EQ(compare_golden("lesson_editor"), "");
}

TEST(LessonGolden, MigrationTable) {
  enter_program_dir();
  run_program(nevada_edited({press("edit_state", "Show_migs")}));
  EXPECT_EQ(compare_golden("lesson_mig_table"), "");
}

TEST(LessonGolden, MigrationMap) {
  enter_program_dir();
  run_program(nevada_edited({press("edit_state", "Show_migs"), press("mig_table", "tomapb")}));
  EXPECT_EQ(compare_golden("lesson_mig_map"), "");
}

TEST(LessonGolden, MoveWindowWithSourceAndDestination) {
  enter_program_dir();
  run_program({type_name("Ada"), press("move", "sourceb"), pick("Ohio"), press("move", "destb"),
               pick("Utah")});
  EXPECT_EQ(compare_golden("lesson_move"), "");
}

// The hint lines while To state waits for a click on the map, Ohio already
// the source.
TEST(LessonGolden, HintLinesWhileToStateWaits) {
  enter_program_dir();
  run_program({type_name("Ada"), press("move", "sourceb"), pick("Ohio"), press("move", "destb")});
  EXPECT_EQ(compare_golden("lesson_pick_hint"), "");
}

}  // namespace
