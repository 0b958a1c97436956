// A long random session on the shipped data: presses, releases, drags,
// moves, keys, waits, repaints, buttons and menu choices, drawn from a
// seeded generator and played through the headless backend. After every
// group of events the session checks that the program still runs, that the
// migration figures still add up, and that no field's text has run out of
// its field. The Quit window is opened and cancelled, never confirmed.
//
// RELOCAN_RANDOM_EVENTS sets the number of events (a short session by
// default) and RELOCAN_RANDOM_SEED the seed; tools/random_session.sh plays a
// million of them under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "runtime.h"

namespace {

struct SessionDone {};
struct Fatal {};

// The text fields checked, each with the field erased before it is written.
struct FieldPair {
  const char *window, *text, *back;
};
const FieldPair field_pairs[] = {
    {"edit_state", "state_name_es", "state_name_es_back"},
    {"edit_state", "state_seats_es", "state_seats_es_back"},
    {"edit_state", "state_base_pop", "state_base_pop_back"},
    {"edit_state", "state_cur_pop", "state_cur_pop_back"},
    {"edit_state", "state_growth_rate", "state_growth_rate_back"},
    {"edit_state", "state_net_migration", "state_net_migration_back"},
    {"edit_state", "state_net_immigration", "state_net_immigration_back"},
    {"edit_state", "by_label", "by_clear"},
    {"edit_state", "cy_label", "cy_clear"},
    {"move", "s_state_name", "s_state_name_back"},
    {"move", "d_state_name", "d_state_name_back"},
    {"move", "move_amount", "move_amount_back"},
    {"year", "base_year", "base_year_back"},
    {"year", "cur_year", "cur_year_back"},
    {"national_imm", "nat_imm", "nat_imm_back"},
    {"point_state", "state_name", "state_name_back"},
    {"point_state", "state_seats", "state_seats_back"},
};

bool inside(const Box &b, int x, int y) { return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h; }
bool overlap(const Box &a, const Box &b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
Box window_box(int w) { return {Win[w].x, Win[w].y, Win[w].w, Win[w].h}; }
Box button_box(int w, int b) {
  const CVbutton &btn = Win[w].wb[b];
  return {Win[w].x + btn.x, Win[w].y + btn.y, btn.w, btn.h};
}

// A part of the screen that window w shows: no window above it and no open
// menu covers it.
bool exposed(int w, const Box &b) {
  if (Win[w].level == 0) return false;
  for (int v = 0; v < nWin; v++)
    if (Win[v].level > Win[w].level && overlap(window_box(v), b)) return false;
  if (openpopup >= 0) {
    const CVpopup &p = Popups[openpopup];
    if (overlap({p.x, p.y, p.w, p.h}, b)) return false;
  }
  return true;
}

// One checked field: its boxes on the screen, and the two-pixel strips
// either side of its background as first drawn (buttons left out: their
// looks change).
struct FieldCheck {
  FieldPair pair;
  int window;
  Box text, back;
  uint8_t colour;
  std::vector<Box> strips;
  std::vector<int> reference;  // strip pixels, -1 where a button lies
};

struct Session {
  std::mt19937 rng;
  long events = 0, limit = 0, checks = 0;
  std::vector<FieldCheck> fields;
  bool have_reference = false;
  std::vector<std::string> recent;  // the last groups played, for a failure report
  bool running = false;
  // How often each situation was met at a check, to show what was played.
  long quit_open = 0, help_open = 0, menu_open = 0, migration_open = 0, state_chosen = 0;
};
Session S;

int below(int n) { return int(S.rng() % unsigned(n)); }

void note(const std::string &what) {
  if (S.recent.size() == 24) S.recent.erase(S.recent.begin());
  S.recent.push_back("event " + std::to_string(S.events) + ": " + what);
}

[[noreturn]] void fail(const std::string &what) {
  std::ostringstream out;
  out << what << " after " << S.events << " events; the last groups played:\n";
  for (const std::string &r : S.recent) out << "  " << r << "\n";
  ADD_FAILURE() << out.str();
  throw SessionDone{};
}

bool on_any_button(int w, int x, int y) {
  for (int b = 0; b < Win[w].nwb; b++)
    if (inside(button_box(w, b), x, y)) return true;
  return false;
}

void set_up_fields(void) {
  for (const FieldPair &p : field_pairs) {
    FieldCheck f{p, window_index(p.window), field_on_screen(p.window, p.text),
                 field_on_screen(p.window, p.back), 0, {}, {}};
    CVgetfield(p.back, nullptr, nullptr, nullptr, nullptr, &f.colour);
    const CVwindow &w = Win[f.window];
    int inner_left = w.x + w.borderwidth, inner_right = w.x + w.w - w.borderwidth;
    for (int x : {f.back.x - 2, f.back.x + f.back.w}) {
      int x0 = std::max(x, inner_left), x1 = std::min(x + 2, inner_right);
      if (x1 > x0) f.strips.push_back({x0, f.back.y, x1 - x0, f.back.h});
    }
    S.fields.push_back(f);
  }
}

std::vector<int> strip_pixels(const FieldCheck &f) {
  std::vector<int> px;
  for (const Box &b : f.strips)
    for (int y = b.y; y < b.y + b.h; y++)
      for (int x = b.x; x < b.x + b.w; x++)
        px.push_back(on_any_button(f.window, x, y) ? -1 : headless_pixel(x, y));
  return px;
}

bool fully_exposed(const FieldCheck &f) {
  Box around{f.back.x - 2, f.back.y, f.back.w + 4, f.back.h};
  return exposed(f.window, around);
}

// Text is written from the left end of its field, so a text too wide shows
// as ink right of the text field inside the background, or in the strips.
void check_field(FieldCheck &f) {
  if (!fully_exposed(f)) return;
  for (int y = f.back.y; y < f.back.y + f.back.h; y++)
    for (int x = f.back.x; x < f.back.x + f.back.w; x++)
      if (headless_pixel(x, y) != f.colour && (x < f.text.x || x >= f.text.x + f.text.w))
        fail(std::string("text outside the field ") + f.pair.text + " at (" + std::to_string(x) +
             ", " + std::to_string(y) + ")");
  if (strip_pixels(f) != f.reference) fail(std::string("the window changed beside ") + f.pair.back);
}

int quit_window() { return window_index("Quit"); }

void check_migration(void) {
  long long sum = 0;
  for (int i = 0; i < NUM_STATES; i++) {
    sum += states[i].net_migration;
    // Every state's net figure is what its column brings in less what its
    // row sends out.
    long long in = 0, out = 0;
    for (int j = 0; j < NUM_STATES; j++) in += migration_table[j][i], out += migration_table[i][j];
    if (states[i].net_migration != in - out)
      fail(std::string("net migration of ") + states[i].name + " is " +
           std::to_string(states[i].net_migration) + ", the table says " + std::to_string(in - out));
  }
  if (sum != 0) fail("net migration adds up to " + std::to_string(sum));
}

void count_situations(void) {
  S.quit_open += Win[quit_window()].level > 0;
  S.help_open += help_window_open();
  S.menu_open += openpopup >= 0;
  S.migration_open += mig_window_open();
  S.state_chosen += selected_state != NO_STATE;
}

void check(void) {
  S.checks++;
  count_situations();
  if (!headless_window_open()) fail("the display was closed");
  check_migration();
  if (first_draw_pending()) return;
  if (!S.have_reference) {
    // Taken once everything is on show and nothing covers a field yet.
    for (FieldCheck &f : S.fields)
      if (!fully_exposed(f)) return;
    for (FieldCheck &f : S.fields) f.reference = strip_pixels(f);
    S.have_reference = true;
  }
  for (FieldCheck &f : S.fields) check_field(f);
}

// --- the events -------------------------------------------------------------

// The button that would end the program is never pressed or released on.
bool allowed(int x, int y) {
  int q = quit_window();
  if (Win[q].level == 0) return true;
  for (int b = 0; b < Win[q].nwb; b++)
    if (std::strcmp(Win[q].wb[b].name, "quitb") == 0 && inside(button_box(q, b), x, y)) return false;
  return true;
}

struct Point {
  int x, y;
};

Point random_point(void) {
  for (;;) {
    Point p{below(640), below(480)};
    if (allowed(p.x, p.y)) return p;
  }
}

Point point_in(const Box &b) {
  for (;;) {
    Point p{b.x + below(std::max(b.w, 1)), b.y + below(std::max(b.h, 1))};
    if (allowed(p.x, p.y)) return p;
  }
}

void press(Point p) { headless_press(p.x, p.y), S.events++; }
void release(Point p) { headless_release(p.x, p.y), S.events++; }
void move(Point p) { headless_move(p.x, p.y), S.events++; }
void wait(long ms) { headless_wait(ms), S.events++; }
void key(int k) { headless_key(k), S.events++; }

std::string at(const char *what, Point p) {
  return std::string(what) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// An active button that shows: on the top level, not under a menu.
bool pick_button(int *w, int *b) {
  std::vector<std::pair<int, int>> found;
  for (int v = 0; v < nWin; v++)
    for (int k = 0; k < Win[v].nwb; k++) {
      const CVbutton &btn = Win[v].wb[k];
      if (btn.state != 1 || Win[v].level != toplevel || !exposed(v, button_box(v, k))) continue;
      if (v == quit_window() && std::strcmp(btn.name, "quitb") == 0) continue;
      found.push_back({v, k});
    }
  if (found.empty()) return false;
  auto [v, k] = found[below(int(found.size()))];
  *w = v, *b = k;
  return true;
}

void click_button(void) {
  int w, b;
  if (!pick_button(&w, &b)) return;
  Point p = point_in(button_box(w, b));
  move(p), press(p), release(p);
  note(at((std::string("click ") + Win[w].wb[b].name).c_str(), p));
}

// Held down on a button (arrows repeat), then let go there or elsewhere.
void hold_button(void) {
  int w, b;
  if (!pick_button(&w, &b)) return;
  Point p = point_in(button_box(w, b));
  long ms = 10 * below(80);
  move(p), press(p), wait(ms);
  Point q = below(4) ? p : random_point();
  move(q), release(q);
  note(at((std::string("hold ") + Win[w].wb[b].name + " " + std::to_string(ms) + " ms, release").c_str(), q));
}

void choose_from_menu(void) {
  const CVpopup &pop = Popups[openpopup];
  Point p = below(8) ? point_in({pop.x, pop.y, pop.w, pop.h}) : random_point();
  move(p), press(p), release(p);
  note(at((std::string("in menu ") + pop.name + " click").c_str(), p));
}

void on_the_map(void) {
  Box map = field_on_screen("mapwin", "mapback");
  Point p = point_in(map);
  if (below(2)) {
    move(p), press(p), release(p);
    note(at("click on the map", p));
  } else {
    move(p), wait(10);
    note(at("point at the map", p));
  }
}

void drag(void) {
  Point p = random_point(), q = random_point();
  move(p), press(p);
  int steps = 1 + below(4);
  for (int i = 0; i < steps; i++) move(random_point()), wait(10 * below(5));
  move(q), release(q);
  note(at(("drag in " + std::to_string(steps) + " moves to").c_str(), q));
}

void type_keys(void) {
  int n = 1 + below(4);
  std::string codes;
  for (int i = 0; i < n; i++) {
    int r = below(10);
    // Printable text, Enter, Backspace, Control-T and any other byte except
    // Control-Q, which ends the program.
    int k = r < 5 ? 32 + below(95) : r == 5 ? 13 : r == 6 ? 8 : r == 7 ? 20 : below(256);
    if (k == 17) k = 20;
    key(k);
    codes += std::to_string(k) + " ";
  }
  note("keys " + codes);
}

void play_group(void) {
  if (openpopup >= 0 && below(4)) return choose_from_menu();
  int r = below(100);
  if (r < 30) return click_button();
  if (r < 40) return hold_button();
  if (r < 55) return on_the_map();
  if (r < 65) {
    Point p = random_point();
    move(p);
    return note(at("move", p));
  }
  if (r < 75) {
    Point p = random_point();
    move(p), press(p), release(p);
    return note(at("click", p));
  }
  if (r < 82) return drag();
  if (r < 90) return type_keys();
  if (r < 96) {
    long ms = 10 + 10 * below(40);
    wait(ms);
    return note("wait " + std::to_string(ms) + " ms");
  }
  headless_redraw();
  S.events++;
  note("repaint");
}

void next_group(void) {
  check();
  if (S.events >= S.limit) throw SessionDone{};
  play_group();
}

long from_environment(const char *name, long fallback) {
  const char *v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

TEST(RandomSession, PlaysWithoutFaults) {
  S.limit = from_environment("RELOCAN_RANDOM_EVENTS", 20000);
  unsigned seed = unsigned(from_environment("RELOCAN_RANDOM_SEED", 12));
  S.rng.seed(seed);
  enter_program_dir();
  // The program must not end on its own: an exit in the middle of the
  // session is a failure, not a pass.
  std::atexit([] {
    if (S.running) {
      std::fputs("the program ended in the middle of the random session\n", stderr);
      std::_Exit(1);
    }
  });
  S.running = true;
  CVsetfatalhandler([](int) { throw Fatal{}; });
  headless_on_end([] {
    if (S.fields.empty()) {
      // The first time the input runs out the login prompt is open.
      set_up_fields();
      headless_type("Random");
      headless_key(13);
      return;
    }
    next_group();
  });
  try {
    relocan_main();
  } catch (const SessionDone &) {
  } catch (const Fatal &) {
    ADD_FAILURE() << "fatal error after " << S.events << " events: " << read_text("error.log");
  }
  S.running = false;
  headless_on_end(nullptr);
  EXPECT_GE(S.events, S.limit);
  EXPECT_TRUE(S.have_reference);
  std::printf("random session: seed %u, %ld events, %ld checks; at the checks: Quit open %ld, "
              "help open %ld, a menu open %ld, a migration window open %ld, a state chosen %ld\n",
              seed, S.events, S.checks, S.quit_open, S.help_open, S.menu_open, S.migration_open,
              S.state_chosen);
}

}  // namespace
