// The whole program with the shipped data: login, the Decade menu, the Quit
// window, the Help menu, the version notice and the map view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "screen_fixture.h"
#include "surface.h"

namespace {

// Menu bar buttons and the rows of their menus (15 pixels from y 26).
constexpr int FILE_X = 34, VIEW_X = 98, DECADE_X = 164, HELP_X = 230, BAR_Y = 12;
// Aims at the middle of a row: row 0 covers y 26 to 40 and gives 33, row 2 covers 56 to 70 and
// gives 63.
int menu_row(int r) { return 33 + 15 * r; }

uint8_t colour(const char *name) { return CVcolorbyname(name); }

// 0 means closed. The main windows stand at level 1, and a dialog opened over them gets a higher
// level.
int level_of(const char *window) { return Win[window_index(window)].level; }

// True when every pixel of the window's rectangle is still black: nothing
// of the application has been drawn there.
// The login window, open over the rest, is left out.
bool undrawn(const char *window) {
  const CVwindow &w = Win[window_index(window)];
  const CVwindow &login = Win[window_index("login")];
  for (int y = w.y; y < w.y + w.h; y++)
    for (int x = w.x; x < w.x + w.w; x++) {
      // A closed login window keeps its place and size, so its level is tested first; otherwise
      // the pixels it once covered would be skipped after the login too.
      bool under_login = login.level > 0 && x >= login.x && x < login.x + login.w &&
                         y >= login.y && y < login.y + login.h;
      if (!under_login && headless_pixel(x, y) != 0) return false;
    }
  return true;
}

// Colour indexes from left to right, then top to bottom, without the box's size. Two results are
// comparable when both come from the same box or from boxes of equal size.
std::vector<uint8_t> pixels_of(const Box &b) {
  std::vector<uint8_t> out;
  for (int y = b.y; y < b.y + b.h; y++)
    for (int x = b.x; x < b.x + b.w; x++) out.push_back(uint8_t(headless_pixel(x, y)));
  return out;
}

// Screen point of a map picture point.
struct Point {
  int x, y;
};
// Takes a point counted from the picture's top-left corner, as the label points and map_code do,
// and adds the corner of the mapbounds field on the screen.
Point map_point(int mx, int my) {
  Box b = field_on_screen("mapwin", "mapbounds");
  return {b.x + mx, b.y + my};
}

// The name must match exactly, and the data must be loaded. An unknown name marks the test as
// failed but still gives record 0, so that callers can go on indexing states.
int record_named(const char *name) {
  for (int r = 0; r < NUM_STATES; r++)
    if (std::strcmp(states[r].name, name) == 0) return r;
  ADD_FAILURE() << "no state " << name;
  return 0;
}

// The label point of a state: inside the state on the shipped map.
Point label_of(int r) { return map_point(states[r].labelx, states[r].labely); }

// Reads a single pixel of the picture. The result is the index of the state lying there, or 0 over
// water; it is not a screen colour.
int map_code(int mx, int my) {
  uint16_t v = 0;
  CVgetpicturerow(&states_map, mx, my, &v, 1);
  return v;
}

// Plays two clicks in one step: the first opens the menu under the bar button, the second picks
// the row. choose(DECADE_X, 2) clicks at (164, 12) and then at (174, 63). The first wait lets the
// menu open before the pointer goes down into it.
Step choose(int barx, int row) {
  return [barx, row] {
    headless_move(barx, BAR_Y);
    headless_click(barx, BAR_Y);
    headless_wait(20);
    headless_move(barx + 10, menu_row(row));
    headless_click(barx + 10, menu_row(row));
    headless_wait(20);
  };
}

// Changes nothing; it marks the steps that look at the program or set its variables. Such a step
// may also queue input, which is handled before the following step runs.
Step check(std::function<void()> f) { return f; }

// For EXPECT_EXIT: the steps must end the program; returning exits with 3.
void run_to_the_end(const std::vector<Step> &steps) {
  // run_program comes back when the steps are used up and the program still runs. Status 3 differs
  // from the 0 and 255 the tests expect, so a program that survives its steps fails the test.
  run_program(steps);
  std::exit(3);
}

// Points at a state's label, which is found once the data are loaded.
Step at_state(const char *s, bool click = false) {
  // click_at and move_to merely build a step, so the closing () is needed to play it here. The
  // name is kept as a pointer, not copied; callers pass string literals, which outlive the run.
  return [s, click] {
    Point p = label_of(record_named(s));
    (click ? click_at(p.x, p.y) : move_to(p.x, p.y))();
  };
}

// --- Login ------------------------------------------------------------------

TEST(Login, OnlyThePromptUntilEnter) {
  enter_program_dir();
  // The first step types without Enter, so the prompt is still open at the check. Enter is queued
  // as the check's last act and handled before run_program returns, which is why the state after
  // the login is tested below the run.
  run_program({
      [] { headless_type("Ada"); },
      check([] {
        EXPECT_EQ(login_started(), 1);
        EXPECT_EQ(login_done(), 0);
        EXPECT_STREQ(user_name, "Ada");
        EXPECT_GT(level_of("login"), 0);
        for (const char *w : {"mapwin", "message", "point_state"}) EXPECT_TRUE(undrawn(w)) << w;
        EXPECT_EQ(read_text("output.log"), "");
        headless_key(13);
      }),
  });
  EXPECT_EQ(login_done(), 1);
  EXPECT_EQ(login_started(), 0);
  EXPECT_EQ(level_of("login"), 0);
  EXPECT_EQ(first_draw_pending(), 0);
  EXPECT_FALSE(undrawn("mapwin"));
  EXPECT_EQ(read_text("output.log"), "User is: Ada\n");
}

// The screen wiped behind the program's back, as a window laid over it
// would leave it: only a repaint can bring the prompt back.
void wipe(const Box &b) {
  // Writes straight to the surface with no clipping: the box must lie wholly on the screen.
  for (int y = b.y; y < b.y + b.h; y++)
    std::fill_n(surface_pixels() + y * SURFACE_W + b.x, b.w, uint8_t(0));
}

TEST(Login, RepaintWhilePromptingShowsThePromptAndTheTextSoFar) {
  enter_program_dir();
  // Filled in by a step and compared after the run, so these are declared outside the steps and
  // captured by reference.
  std::vector<uint8_t> before;
  Box field{}, prompt{};
  run_program({
      [] { headless_type("Bo"); },
      check([&] {
        field = field_on_screen("login", "login");
        const CVwindow &w = Win[window_index("login")];
        prompt = Box{w.x, w.y, w.w, w.h};
        before = pixels_of(prompt);
        wipe(prompt);
        // If the wipe changed nothing, finding the same pixels after the repaint would prove
        // nothing. A failed ASSERT leaves just this lambda, so the repaint is then not queued and
        // the comparison below fails as well.
        ASSERT_NE(pixels_of(prompt), before);
        headless_redraw();
      }),
  });
  EXPECT_EQ(login_done(), 0);
  EXPECT_STREQ(user_name, "Bo");
  EXPECT_EQ(pixels_of(prompt), before);
  EXPECT_GT(ink_in(field, colour("white")), 0);
  EXPECT_TRUE(undrawn("mapwin"));
}

TEST(Login, EmptyNameStillLogsIn) {
  enter_program_dir();
  // With an empty name the step amounts to a lone Enter.
  run_program({type_name("")});
  EXPECT_EQ(login_done(), 1);
  EXPECT_EQ(read_text("output.log"), "User is: \n");
}

TEST(Login, WithoutLoginTheFirstRepaintDrawsEverything) {
  enter_program_dir("getname= false\n");
  // The step queues nothing, so whatever is on the screen afterwards was drawn without input from
  // the test.
  run_program({check([] {})});
  EXPECT_EQ(login_started(), 0);
  EXPECT_EQ(level_of("login"), 0);
  EXPECT_FALSE(undrawn("mapwin"));
  EXPECT_EQ(first_draw_pending(), 0);
  EXPECT_EQ(read_text("output.log"), "");
}

// --- Decade menu ------------------------------------------------------------

// A class set up with "defaultyear= 2020" starts on the 2020 census, its
// seats on the map, and can step sixty years on, to 2080, and no further.
TEST(Decade, ClassStartsOn2020AndStepsTo2080) {
  enter_program_dir("defaultyear= 2020\n");
  int texas = 0;
  std::vector<Step> steps = {type_name("Ada"), check([&] {
                               texas = record_named("Texas");
                               EXPECT_EQ(data_year, 2020);
                               EXPECT_EQ(states[texas].seats, 38);
                               EXPECT_EQ(states[record_named("California")].seats, 52);
                             })};
  // One press more than the sixty years: the button is off by then.
  Step inc_year = [] {
    const CVwindow &w = Win[window_index("year")];
    for (int b = 0; b < w.nwb; b++)
      if (std::strcmp(w.wb[b].name, "Inc_year") == 0)
        click_at(w.x + w.wb[b].x + w.wb[b].w / 2, w.y + w.wb[b].y + w.wb[b].h / 2)();
  };
  for (int k = 0; k < 7; k++) steps.push_back(inc_year);
  run_program(steps);
  EXPECT_EQ(projection_year, 2080);
  std::string log = read_text("output.log");
  EXPECT_NE(log.find("User incremented year to 2080.\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("2090"), std::string::npos) << log;
}

TEST(Decade, EveryChoiceReloadsAndIsLogged) {
  enter_program_dir();
  int california = 0;
  constexpr int DECADES = 7;  // 1960 to 2020
  long pop[DECADES] = {};
  double growth1980 = 0;
  std::vector<Step> steps = {type_name("Ada"), check([&] {
                               california = record_named("California");
                               growth1980 = states[california].growth;
                             })};
  for (int d = 0; d < DECADES; d++) {
    // Edits and selections that a reload must drop.
    steps.push_back(check([&] {
      states[california].growth = 1.04;
      selected_state = california;
      move_source = move_dest = 3;
      map_click_mode = 2;
      projection_year = data_year + 30;
    }));
    steps.push_back(choose(DECADE_X, d));
    steps.push_back(check([&, d] {
      int year = 1960 + 10 * d;
      EXPECT_EQ(data_year, year);
      EXPECT_EQ(projection_year, year);
      EXPECT_EQ(selected_state, NO_STATE);
      EXPECT_EQ(move_source, NO_STATE);
      EXPECT_EQ(move_dest, NO_STATE);
      EXPECT_EQ(map_click_mode, 0);
      EXPECT_NE(states[california].growth, 1.04);
      EXPECT_EQ(states[california].cur_pop, states[california].base_pop);
      pop[d] = states[california].base_pop;
    }));
  }
  steps.push_back(check([&] { states[california].growth = 1.04; }));
  steps.push_back(choose(DECADE_X, 2));  // 1980, the decade loaded at start
  run_program(steps);
  EXPECT_EQ(states[california].growth, growth1980);
  for (int d = 1; d < DECADES; d++) EXPECT_LT(pop[d - 1], pop[d]) << 1960 + 10 * d;
  EXPECT_EQ(read_text("output.log"),
            "User is: Ada\n"
            "User is reading 1960 data.\n"
            "User is reading 1970 data.\n"
            "User is reading 1980 data.\n"
            "User is reading 1990 data.\n"
            "User is reading 2000 data.\n"
            "User is reading 2010 data.\n"
            "User is reading 2020 data.\n"
            "User is reading 1980 data.\n");
}

// --- Quit window ------------------------------------------------------------

// A click in a button of the Quit window, given its left edge: Quit at 20,
// Cancel at 116.
void click_quit_button(int left) {
  // The position is worked out from the window when the step runs. With left 116 the click lands
  // 156 pixels right of the window's corner and 71 below it, inside Cancel.
  const CVwindow &q = Win[window_index("Quit")];
  headless_click(q.x + left + 40, q.y + 58 + 13);
}

TEST(Quit, CancelLeavesTheScreenAsItWas) {
  enter_program_dir();
  IndexedImage before;
  Box quitbox{};
  run_program({
      type_name("Ada"),
      check([&] { before = screen_image(); }),
      choose(FILE_X, 2),
      check([&] {
        EXPECT_EQ(quit_window_open(), 1);
        EXPECT_GT(level_of("Quit"), 1) << "the only active window";
        const CVwindow &q = Win[window_index("Quit")];
        // A strip ten pixels high just inside the window's frame. It must be plain light gray
        // after the repaint; a window drawn over Quit in the wrong order would leave other colours
        // there.
        quitbox = Box{q.x + 3, q.y + 3, q.w - 6, 10};
        headless_redraw();
      }),
      check([&] {
        EXPECT_EQ(ink_in(quitbox, colour("lgray")), 0) << "a repaint draws Quit over the rest";
        click_quit_button(116);  // Cancel
        headless_wait(20);
      }),
      [] { headless_redraw(); },
  });
  EXPECT_EQ(quit_window_open(), 0);
  EXPECT_EQ(level_of("Quit"), 0);
  // Compared after a further repaint, so this covers what the program draws afresh as well as what
  // it restored when the window closed.
  EXPECT_EQ(screen_image().pixels, before.pixels);
  EXPECT_EQ(read_text("output.log"), "User is: Ada\n");
}

// The steps given, then File / Quit and the Quit button.
std::vector<Step> then_really_quit(std::vector<Step> steps) {
  steps.push_back(choose(FILE_X, 2));
  // This must stay the last step: the program ends on it, and a step added after it would not be
  // played.
  steps.push_back([] { click_quit_button(20); });
  return steps;
}

// Quitting ends with status 0 and logs the user's exit, when there is a login.
TEST(Quit, TheExitIsLoggedWhenThereIsALogin) {
  struct Case {
    const char *what, *configuration;
    // The third case calls the quit command directly while the prompt is open. No name has been
    // typed, hence the two spaces in its expected log line.
    std::vector<Step> steps;
    const char *log;
  } cases[] = {
      {"after the login", "", then_really_quit({type_name("Ada")}), "User is: Ada\nUser Ada exiting.\n\n\n"},
      {"without a login", "getname= false\n", then_really_quit({}), ""},
      {"before the login: the name is empty", "", {[] { cmd_reallyquit("quitb", 0, 0, 0); }},
       "User  exiting.\n\n\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh directory for each case, so the log read below holds the lines of that case alone.
    enter_program_dir(c.configuration);
    // The program ends in a child process. Its variables are lost to the test, but the log it
    // wrote stays in the working directory, where the next line reads it.
    EXPECT_EXIT(run_to_the_end(c.steps), testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_text("output.log"), c.log);
  }
}

// --- Help menu and version notice -------------------------------------------

int help_button(const char *name) {
  const CVwindow &w = Win[window_index("help")];
  // The state is 1 for a button that can be pressed, 0 for one shown but inactive and -1 for one
  // that is hidden.
  return w.wb[getname(w.wb, sizeof(CVbutton), w.nwb, name, "button")].state;
}

TEST(Help, EveryItemOpensItsFile) {
  enter_program_dir();
  // In the order of the menu's rows, since row h is expected to open files[h]. The array holds
  // pointers so that the names are read when a step runs, not when the array is built.
  const std::string *files[6] = {&overviewhelpfile, &starthelpfile, &menuhelpfile,
                                 &windowhelpfile,   &modelhelpfile, &abouthelpfile};
  std::vector<Step> steps = {type_name("Ada")};
  for (int h = 0; h < 6; h++) {
    steps.push_back(choose(HELP_X, h));
    steps.push_back(check([&, h] {
      EXPECT_EQ(help_window_open(), 1);
      EXPECT_EQ(help_path(), datapath + *files[h]);
      EXPECT_GT(level_of("help"), 1);
      FILE *f = CVopenfile(help_path().c_str(), "r");
      EXPECT_NE(f, nullptr) << help_path();
      if (f) fclose(f);
      // Closes the window by calling its command, so that the next choice from the menu starts
      // with help closed.
      cmd_helpdone("helpclose", 0, 0, 0);
      EXPECT_EQ(help_window_open(), 0);
      EXPECT_EQ(level_of("help"), 0);
    }));
  }
  run_program(steps);
}

TEST(Help, PagesTurnAndARepaintKeepsThePage) {
  enter_program_dir();
  std::vector<uint8_t> last_page;
  Box text{};
  run_program({
      type_name("Ada"),
      choose(HELP_X, 3),  // the windows: three pages
      check([&] {
        EXPECT_EQ(help_button("helpnext"), 1);
        EXPECT_EQ(help_button("helpprev"), 0);
        const CVwindow &w = Win[window_index("help")];
        text = Box{w.x + 2, w.y + 2, w.w - 4, 330};
        cmd_helpnext("helpnext", 0, 0, 0);
        EXPECT_EQ(help_button("helpnext"), 1);
        EXPECT_EQ(help_button("helpprev"), 1);
        cmd_helpnext("helpnext", 0, 0, 0);
        EXPECT_EQ(help_button("helpnext"), 0);
        EXPECT_EQ(help_button("helpprev"), 1);
        last_page = pixels_of(text);
        headless_redraw();
      }),
      check([&] {
        EXPECT_EQ(pixels_of(text), last_page) << "the repaint shows the last page again";
        cmd_helpprev("helpprev", 0, 0, 0);
        EXPECT_NE(pixels_of(text), last_page);
        EXPECT_EQ(help_button("helpprev"), 1);
        cmd_helpprev("helpprev", 0, 0, 0);
        EXPECT_EQ(help_button("helpprev"), 0);
      }),
  });
}

TEST(Help, OnePageFileHidesBothButtons) {
  enter_program_dir();
  run_program({type_name("Ada"), choose(HELP_X, 0)});
  EXPECT_EQ(help_button("helpnext"), -1);
  EXPECT_EQ(help_button("helpprev"), -1);
}

TEST(Help, UnknownItemIsFatal) {
  enter_program_dir();
  // The command gets an item outside h0 to h5. Status 255 is the program's fatal exit; the message
  // is then looked for in the log the child process left behind.
  EXPECT_EXIT(run_to_the_end({[] { cmd_showhelp("h6", 0, 0, 0); }}), testing::ExitedWithCode(255), "");
  EXPECT_NE(read_text("error.log").find("Showhelp got a wierd item: |h6|.\n"), std::string::npos);
}

TEST(Version, TheNoticeIsShownInTheMenuBar) {
  enter_program_dir();
  run_program({type_name("Ada")});
  Box v = field_on_screen("root", "VERSION");
  v.h += 4;
  int dgray = 0;
  // Counts dark gray pixels, the colour of the notice's text. More than 20 are required, so a few
  // stray ones would not pass for the notice.
  for (uint8_t p : pixels_of(v)) dgray += p == colour("dgray");
  EXPECT_GT(dgray, 20);
}

// --- Map view ---------------------------------------------------------------

// The colours of the five seat classes, fewest seats first.
const char *const SEAT_CLASS_COLOURS[5] = {"gray", "mcyan", "lcyan", "myellow", "lyellow"};

// Seats 1 .. 50 for records 0 .. 49 (record 50 keeps 0), then changes.
void known_seats(const std::vector<std::pair<int, int>> &changes) {
  // The changes are applied after the regular figures, which would otherwise overwrite them. The
  // window is then redrawn, as setting the seats does not by itself recolour the map.
  for (int r = 0; r < NUM_STATES - 1; r++) states[r].seats = r + 1;
  states[NUM_STATES - 1].seats = 0;
  for (auto [r, s] : changes) states[r].seats = s;
  redraw_map_window(1);
}

// A state's label point lies inside it, away from its border, when its
// neighbours above and to the left are of the same state.
bool inside_label(int r) {
  // index is the state's code in the map picture. A border is drawn on the pixel right of or below
  // another state, so a point passing these three tests shows the state's own colour.
  int lx = states[r].labelx, ly = states[r].labely, c = states[r].index;
  return map_code(lx, ly) == c && map_code(lx - 1, ly) == c && map_code(lx, ly - 1) == c;
}

TEST(Map, SeatClassesColourTheStates) {
  struct Case {
    const char *what;
    std::vector<std::pair<int, int>> changes;
    int expected_class[NUM_STATES];
  } cases[2] = {{"all different", {}, {}}, {"equal seats across a class boundary", {{10, 10}}, {}}};
  // Records 0 to 9 have 1 to 10 seats and form class 0, records 10 to 19 form class 1, and so on
  // up to record 49 in class 4. Record 50, with no seats, joins class 0. In the second case record
  // 10 has 10 seats instead of 11 and must fall back into the class of its equal, record 9.
  for (int r = 0; r < NUM_STATES - 1; r++) cases[0].expected_class[r] = cases[1].expected_class[r] = r / 10;
  cases[0].expected_class[50] = cases[1].expected_class[50] = 0;
  cases[1].expected_class[10] = 0;  // 10 seats, like record 9, the last of class 0

  enter_program_dir();
  std::vector<Step> steps = {type_name("Ada")};
  // Each step refers to its element of cases, which lives until the run is over.
  for (const Case &c : cases)
    steps.push_back(check([&c] {
      SCOPED_TRACE(c.what);
      known_seats(c.changes);
      // Labels too near a border are skipped. The count makes sure that more than 40 of the 51
      // records were really compared.
      int tested = 0;
      for (int r = 0; r < NUM_STATES; r++) {
        if (!inside_label(r)) continue;
        Point p = label_of(r);
        EXPECT_EQ(headless_pixel(p.x, p.y), colour(SEAT_CLASS_COLOURS[c.expected_class[r]])) << states[r].name;
        tested++;
      }
      EXPECT_GT(tested, 40);
    }));
  run_program(steps);
}

TEST(Map, LegendRunsFromFewestToMostSeats) {
  enter_program_dir();
  run_program({type_name("Ada")});
  Box right = field_on_screen("mapwin", "legend");
  for (int k = 0; k < 5; k++) {
    // The field is the rightmost box, and the others lie to its left at steps of its width plus 5.
    // Box 4 is the field itself and box 0 lies four steps away; x is the middle of the box.
    int x = right.x - (4 - k) * (right.w + 5) + right.w / 2;
    EXPECT_EQ(headless_pixel(x, right.y + right.h / 2), colour(SEAT_CLASS_COLOURS[k])) << "box " << k;
    EXPECT_EQ(headless_pixel(x, right.y), colour("black")) << "outline of box " << k;
  }
}

// Points of the shipped map looked up once in its picture: in row 110 Utah
// ends at column 138 and Colorado starts at 139, which carries their border;
// (67, 4) is Washington's top-left corner, water above it and to its left.
// The rule itself is tested on a small picture of its own.
TEST(Map, BordersBetweenStatesAreLightBlue) {
  enter_program_dir();
  run_program({type_name("Ada")});
  auto at = [](int mx, int my) {
    Point p = map_point(mx, my);
    return headless_pixel(p.x, p.y);
  };
  auto state_colour = [](const char *s) {
    Point p = label_of(record_named(s));
    return headless_pixel(p.x, p.y);
  };
  // The border takes the first column of the state on the right and leaves the last column of the
  // one on the left alone: 139 is light blue, while 138 is still Utah's colour.
  EXPECT_EQ(at(139, 110), colour("lblue"));
  EXPECT_EQ(at(138, 110), state_colour("Utah"));
  EXPECT_EQ(at(140, 110), state_colour("Colorado"));
  // Water is no neighbour: a coast gets no border, so even the corner pixel has the state's
  // colour. The line below rules out that this colour is light blue itself, which would make the
  // test empty.
  EXPECT_EQ(at(67, 4), state_colour("Washington"));
  EXPECT_NE(state_colour("Washington"), colour("lblue"));
}

// Screen point of the middle of a grid cell.
Point grid_cell(int row, int column) {
  // The drawing area is split into 18 rows and 3 columns. Row 0 holds no state, which leaves 17 ×
  // 3 = 51 cells, one for each record.
  Box m = field_on_screen("mapwin", "mapback");
  int ch = m.h / 18, cw = m.w / 3;
  return {m.x + column * cw + cw / 2, m.y + row * ch + ch / 2};
}

TEST(Map, GridListsStatesByMostSeatsDownTheColumns) {
  enter_program_dir();
  run_program({type_name("Ada"), choose(VIEW_X, 1)});
  ASSERT_EQ(map_view_mode(), 1);
  // Position 0 has the fewest seats and position 50 the most; neighbours may be equal.
  for (int p = 0; p + 1 < NUM_STATES; p++)
    EXPECT_LE(states[seat_order_at(p)].seats, states[seat_order_at(p + 1)].seats);
  Box m = field_on_screen("mapwin", "mapback");
  int ch = m.h / 18, cw = m.w / 3;
  // The grid runs backwards through the seat order: row r of column c holds position 50 - 17c - (r
  // - 1). Row 1 of column 1 gives 33, and row 17 of column 2 gives 0. The last four cases lie in
  // row 0, below the last row and right of the last column.
  struct {
    int row, column, expected;  // position in seat order, or NO_RECORD
  } cases[] = {
      {1, 0, 50}, {17, 0, 34}, {1, 1, 33}, {1, 2, 16}, {17, 2, 0},
      {0, 0, NO_RECORD}, {0, 2, NO_RECORD}, {18, 0, NO_RECORD}, {1, 3, NO_RECORD},
  };
  for (auto c : cases) {
    int got = grid_hit(c.column * cw + cw / 2, c.row * ch + ch / 2);
    int want = c.expected == NO_RECORD ? NO_RECORD : seat_order_at(c.expected);
    EXPECT_EQ(got, want) << "row " << c.row << " column " << c.column;
  }
  // grid_hit takes points relative to the drawing area, so -5 lies outside it. Dividing -5 by the
  // column width gives 0 in C++, so a hit found by division alone would land in column 0.
  EXPECT_EQ(grid_hit(-5, ch + 2), NO_RECORD) << "left of the grid";
}

TEST(Map, PickingInTheGridSelectsThatState) {
  enter_program_dir();
  run_program({type_name("Ada"), choose(VIEW_X, 1), [] {
                 Point p = grid_cell(1, 1);
                 headless_move(p.x, p.y);
                 headless_click(p.x, p.y);
               }});
  // The first cell of the second column comes after the 17 states of the first, counting down from
  // position 50.
  EXPECT_EQ(selected_state, seat_order_at(50 - 17));
}

TEST(Map, PointingShowsTheStateAgainAfterLeaving) {
  enter_program_dir();
  Box name{};
  std::vector<uint8_t> texas, ohio;
  run_program({
      type_name("Ada"),
      check([&] { name = field_on_screen("point_state", "state_name_back"); }),
      at_state("Texas"),
      check([&] {
        texas = pixels_of(name);
        EXPECT_GT(ink_in(name, colour("white")), 0);
      }),
      at_state("Ohio"),
      check([&] {
        ohio = pixels_of(name);
        EXPECT_NE(ohio, texas);
        Point water = map_point(30, 250);  // the ocean off the south-west
        // Confirms that the point is water before the pointer goes there; on land the next check
        // would be testing something else.
        ASSERT_EQ(map_code(30, 250), 0);
        headless_move(water.x, water.y);
      }),
      check([&] {
        EXPECT_EQ(pixels_of(name), ohio) << "over water the last state stays";
        headless_move(300, 460);  // off the map: the area is left
      }),
      check([&] {
        EXPECT_EQ(ink_in(name, colour("white")), 0) << "leaving empties the window";
      }),
      at_state("Ohio"),
  });
  // Leaving emptied the window, so it must be filled again although Ohio was also the last state
  // shown. A program that redrew just on a change of state would leave it empty.
  EXPECT_EQ(pixels_of(name), ohio) << "coming back onto the same state shows it again";
}

TEST(Map, SmallStatesAndTheDistrictCanBePicked) {
  enter_program_dir();
  std::vector<Step> steps = {type_name("Ada")};
  for (const char *s : {"District of Columbia", "Rhode Island", "Delaware", "Texas"}) {
    steps.push_back(at_state(s, true));
    // s is captured by value, since the loop has moved on by the time the step runs.
    steps.push_back(check([s] { EXPECT_EQ(selected_state, record_named(s)) << s; }));
  }
  run_program(steps);
}

TEST(Map, PickAfterEnterSourceOrDestinationSetsTheMove) {
  enter_program_dir();
  // Mode 1 makes the next pick the source of the move and mode 2 the destination. Either is used
  // up by one pick and returns to 0, where a pick selects the state and leaves the move as it was;
  // Iowa, picked last, shows this.
  run_program({
      type_name("Ada"),
      [] { map_click_mode = 1; },
      at_state("Ohio", true),
      check([] {
        EXPECT_EQ(move_source, record_named("Ohio"));
        EXPECT_EQ(map_click_mode, 0);
        map_click_mode = 2;
      }),
      at_state("Utah", true),
      check([] {
        EXPECT_EQ(move_dest, record_named("Utah"));
        EXPECT_EQ(move_source, record_named("Ohio"));
        EXPECT_EQ(map_click_mode, 0);
      }),
      at_state("Iowa", true),
  });
  EXPECT_EQ(selected_state, record_named("Iowa"));
  EXPECT_EQ(move_dest, record_named("Utah"));
}

TEST(Map, ChoosingTheViewShownDrawsNothing) {
  enter_program_dir();
  run_program({type_name("Ada"), check([] {
                 IndexedImage before = screen_image();
                 // The hint is compared along with the pixels. Switching to the table further down
                 // does change it to 2, which shows that the earlier equality means something.
                 int hint = CVcurrenthint();
                 cmd_selview("MAP", 0, 0, 0);
                 EXPECT_EQ(screen_image().pixels, before.pixels);
                 EXPECT_EQ(CVcurrenthint(), hint);
                 cmd_selview("Table", 0, 0, 0);
                 EXPECT_EQ(map_view_mode(), 1);
                 EXPECT_EQ(CVcurrenthint(), 2);
               })});
}

TEST(Map, UnknownViewIsFatal) {
  enter_program_dir();
  EXPECT_EXIT(run_to_the_end({[] { cmd_selview("globe", 0, 0, 0); }}), testing::ExitedWithCode(255),
              "");
  EXPECT_NE(read_text("error.log").find("Got a wierd item name in view menu: |globe|."),
            std::string::npos);
}

// --- Layout of the shipped interface ------------------------------------------

struct Rect {
  int x, y, w, h;
};
Rect rect_of(const char *window) {
  const CVwindow &w = Win[window_index(window)];
  return {w.x, w.y, w.w, w.h};
}
// Edges that merely touch do not overlap: with x 0 and width 10 against x 10, the test 10 < 10 is
// false. Windows may therefore stand directly side by side.
bool overlap(const Rect &a, const Rect &b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(Layout, MainWindowsSitSideBySideBelowTheMenuBar) {
  enter_program_dir();
  run_program({type_name("Ada")});
  std::vector<int> open;
  for (int w = 1; w < nWin; w++)
    if (Win[w].level == 1) open.push_back(w);
  EXPECT_EQ(open.size(), 7u);
  for (size_t i = 0; i < open.size(); i++) {
    const CVwindow &a = Win[open[i]];
    EXPECT_GE(a.y, 26) << a.name;
    EXPECT_LE(a.x + a.w, 640) << a.name;
    EXPECT_LE(a.y + a.h, 480) << a.name;
    // Starting at i + 1 compares each pair once, 21 pairs for seven windows.
    for (size_t j = i + 1; j < open.size(); j++) {
      const CVwindow &b = Win[open[j]];
      EXPECT_FALSE(overlap({a.x, a.y, a.w, a.h}, {b.x, b.y, b.w, b.h})) << a.name << " " << b.name;
    }
  }
  // The pointer area is the drawing area; the picture and legend lie in it.
  const CVwindow &map = Win[window_index("mapwin")];
  // Button positions are relative to the window while field_on_screen gives screen positions, so
  // the window's corner is added before the two are compared.
  const CVbutton *drag = nullptr;
  for (int b = 0; b < map.nwb; b++)
    if (map.wb[b].dragarea) drag = &map.wb[b];
  ASSERT_NE(drag, nullptr);
  Box back = field_on_screen("mapwin", "mapback");
  EXPECT_EQ(map.x + drag->x, back.x);
  EXPECT_EQ(map.y + drag->y, back.y);
  EXPECT_EQ(drag->w, back.w);
  EXPECT_EQ(drag->h, back.h);
  Box pic = field_on_screen("mapwin", "mapbounds");
  Box legend = field_on_screen("mapwin", "legend");
  EXPECT_LE(pic.x + 425, back.x + back.w);
  EXPECT_LE(pic.y + 279, legend.y);
  // The left edge of legend box 0, four steps from the rightmost box, with 15 pixels more to its
  // left, must still be inside the drawing area.
  EXPECT_GE(legend.x - 4 * (legend.w + 5) - 15, back.x);
  EXPECT_LE(legend.y + legend.h, back.y + back.h);
}

// How far text of either font reaches above and below its baseline:
// descenders and capitals drawn on the screen and measured.
struct TextReach {
  int above, below;
};
// Overwrites the top-left 200 by 40 pixels of the screen, so call it when the picture is no longer
// needed. The clip is set to the full screen first, as a smaller one left by earlier drawing could
// cut the sample. The white fill removes the previous font's text, and the larger reach of the two
// fonts is kept.
TextReach text_reach(void) {
  TextReach reach{0, 0};
  constexpr int BASE = 20;
  CVPsetclip(0, 0, 640, 480);
  for (int font : {10, 15}) {
    CVPsetcolor(colour("white"));
    CVPfillrect(0, 0, 200, 40);
    CVPsetfont(font);
    CVPsetcolor(colour("black"));
    CVPtext(5, BASE, "Hgjpqy|");
    for (int y = 0; y < 40; y++)
      for (int x = 0; x < 200; x++)
        if (headless_pixel(x, y) == colour("black")) {
          reach.above = std::max(reach.above, BASE - y);
          reach.below = std::max(reach.below, y - BASE);
        }
  }
  return reach;
}

// Quit, login, help and the migration map open centred. The migration
// table, too tall to be centred above the hint lines, is centred across and
// starts under the menu bar. Each leaves the hint lines on show under it.
TEST(Layout, DialogsAreCentredAndLeaveTheHintLinesOnShow) {
  enter_program_dir();
  run_program({type_name("Ada")});
  Rect message = rect_of("message");
  for (const char *name : {"Quit", "login", "help", "mig_map", "mig_table"}) {
    Rect r = rect_of(name);
    // Halving an odd width drops half a pixel, so the centre may be one pixel off. The rectangles
    // are known for closed windows too, so none of these has to be opened.
    EXPECT_NEAR(r.x + r.w / 2, 320, 1) << name;
    if (std::strcmp(name, "mig_table") != 0) {
      EXPECT_NEAR(r.y + r.h / 2, 240, 1) << name;
    }
    EXPECT_FALSE(overlap(r, message)) << name;
  }
  const CVwindow &t = Win[window_index("mig_table")];
  EXPECT_GE(t.y, 26);

  // The table's last rows, its labels and its buttons lie inside its border
  // and above the hint lines; the last rows clear the buttons.
  int bottom = std::min(t.y + t.h - t.borderwidth, message.y);
  auto inside = [&](const Rect &r) {
    return r.x >= t.x + t.borderwidth && r.x + r.w <= t.x + t.w - t.borderwidth &&
           r.y >= t.y + t.borderwidth && r.y + r.h <= bottom;
  };
  TextReach reach = text_reach();
  // Turns a baseline into the rectangle its text may fill; the 1 stands for the baseline row
  // itself. With a reach of 6 above and 3 below, baseline 100 gives rows 94 to 103, a height of
  // 10.
  auto text_at = [&](int x, int baseline, int w) {
    return Rect{x, baseline - reach.above, w, reach.above + reach.below + 1};
  };
  std::vector<Rect> buttons;
  for (int b = 0; b < t.nwb; b++) {
    const CVbutton &button = t.wb[b];
    buttons.push_back({t.x + button.x, t.y + button.y, button.w, button.h});
    EXPECT_TRUE(inside(buttons.back())) << button.name;
  }
  int line = field_on_screen("mig_table", "t_list_migs1").h;
  for (const char *list : {"1", "2"}) {
    Box names = field_on_screen("mig_table", (std::string("t_list_states") + list).c_str());
    Box flows = field_on_screen("mig_table", (std::string("t_list_migs") + list).c_str());
    // Rows count from 0 and names.y is the baseline of row 0, so row 25 lies 25 line heights
    // lower. The rectangle runs from the left of the names to the right end of the figures.
    Rect last = text_at(names.x, names.y + 25 * line, flows.x + flows.w - names.x);
    EXPECT_TRUE(inside(last)) << "row 25 of list " << list;
    for (const Rect &b : buttons) EXPECT_FALSE(overlap(last, b)) << "row 25 of list " << list;
  }
  for (const char *field : {"t_state_name", "t_state_net_imm"}) {
    Box f = field_on_screen("mig_table", field);
    // The text of these fields stands on the field's bottom edge, which serves as the baseline.
    EXPECT_TRUE(inside(text_at(f.x, f.y + f.h, f.w))) << field;
  }
  for (int g = 0; g < t.ngraphics; g++) {
    const CVgraphic &label = t.graphics[g];
    if (label.kind != CVG_LABEL && label.kind != CVG_LABELS) continue;
    // CVPtextwidth measures in the current font, so the labels' font has to be set before the
    // width is taken.
    CVPsetfont(15);
    EXPECT_TRUE(inside(text_at(t.x + label.x, t.y + label.y, CVPtextwidth(label.text)))) << label.text;
  }
}

// The hint lines are written at x 25 on the baselines 12, 22 and 32 of the
// message window, closer than the font's height: a group's lines that hold
// text keep a free pixel row between them, and from the border around them.
TEST(Layout, HintLinesStandClearOfEachOtherAndTheBorder) {
  enter_program_dir();
  run_program({type_name("Ada")});
  const CVwindow &m = Win[window_index("message")];
  TextReach reach = text_reach();
  CVPsetfont(15);
  int groups = 0;
  for (int n = 1;; n++) {
    char first[16];
    std::snprintf(first, sizeof first, "hm%d", 10 * n);
    if (CVgetmessage(first)[0] == 0) break;
    groups++;
    int last_bottom = m.borderwidth - 1;  // the lowest row taken so far, window coordinates
    for (int k = 0; k < 3; k++) {
      char name[16];
      std::snprintf(name, sizeof name, "hm%d", 10 * n + k);
      const char *text = CVgetmessage(name);
      SCOPED_TRACE(std::string(name) + ": " + text);
      if (!text[0]) continue;
      int baseline = 12 + 10 * k;
      EXPECT_GT(baseline - reach.above, last_bottom + 1) << "touches the line or border above";
      last_bottom = baseline + reach.below;
      EXPECT_LT(25 + CVPtextwidth(text), m.w - m.borderwidth);
    }
    EXPECT_LT(last_bottom + 1, m.h - m.borderwidth) << "group " << n << " touches the bottom border";
    EXPECT_GT(last_bottom, m.borderwidth) << "group " << n << " is empty";
  }
  EXPECT_EQ(groups, 6);  // the map, the grid, the two migration views, the two picks
}

// In the grid, each column's SEATS heading ends before the next column's
// divider, which is drawn at a third of the drawing area's width.
TEST(Layout, GridHeadingClearsTheDivider) {
  enter_program_dir();
  run_program({type_name("Ada")});
  CVPsetfont(15);
  int cell = field_on_screen("mapwin", "mapback").w / 3;
  EXPECT_LT(104 + CVPtextwidth("SEATS"), cell);
}

// Every page of every help file of the Help menu shows whole lines inside
// the help window, above its buttons.
TEST(Help, ShippedPagesFitTheWindow) {
  enter_program_dir();
  run_program({type_name("Ada")});
  const CVwindow &help = Win[window_index("help")];
  int buttons_top = help.h;
  // The highest button sets the limit for the text; without buttons it would be the window's
  // height.
  for (int b = 0; b < help.nwb; b++) buttons_top = std::min<int>(buttons_top, help.wb[b].y);
  CVPsetfont(10);
  int descent = 12 - CVPfontascent();
  for (const std::string *file : {&overviewhelpfile, &starthelpfile, &menuhelpfile, &windowhelpfile,
                                  &modelhelpfile, &abouthelpfile}) {
    std::string text = read_text(datapath + *file);
    ASSERT_FALSE(text.empty()) << *file;
    int row = 0, page = 0;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      // A last line without a newline is taken up to the end of the text, and empty lines count as
      // rows.
      std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? text.size() : end + 1;
      SCOPED_TRACE(*file + " page " + std::to_string(page) + ": " + line);
      EXPECT_LE(line.size(), 80u);
      EXPECT_LT(row, 25) << "a topic runs over its page";
      EXPECT_LE(15 + CVPtextwidth(line.c_str()), help.w - help.borderwidth);
      // Baselines are 13 pixels apart, starting at 13, so row 24, the last one allowed, stands at
      // 325. What hangs below the baseline must also end above the buttons.
      EXPECT_LT(13 * (row + 1) + descent, buttons_top);
      row++;
      // The line holding the form feed still belongs to the page it closes, so the row is reset
      // after that line has been checked.
      if (line.find('\f') != std::string::npos) row = 0, page++;
    }
  }
}

// --- Golden screens ---------------------------------------------------------

TEST(Golden, FullScreenOf1980) {
  enter_program_dir();
  run_program({type_name("Ada"), at_state("California")});
  std::string failure = compare_golden("screen_1980");
  EXPECT_EQ(failure, "");
}

// 2020 from the Decade menu, Texas picked on the map: its figures in the
// editor, the map coloured by the seats of 2020.
TEST(Golden, FullScreenOf2020) {
  enter_program_dir();
  run_program({type_name("Ada"), choose(DECADE_X, 6), at_state("Texas", true), move_to(300, 460)});
  EXPECT_EQ(data_year, 2020);
  EXPECT_EQ(states[selected_state].seats, 38);
  EXPECT_EQ(read_text("output.log"), "User is: Ada\nUser is reading 2020 data.\n");
  std::string failure = compare_golden("screen_2020");
  EXPECT_EQ(failure, "");
}

TEST(Golden, GridViewOf1980) {
  enter_program_dir();
  // The last step takes the pointer off the map, so no state is being pointed at when the screen
  // is compared.
  run_program({type_name("Ada"), choose(VIEW_X, 1), move_to(300, 460)});
  std::string failure = compare_golden("grid_1980");
  EXPECT_EQ(failure, "");
}

}  // namespace
