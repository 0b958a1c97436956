// map_view.cpp — the map window: the states coloured by House seats with
// their legend, or the grid of states by seats; pointing at a state names it
// in "point_state" and clicking selects it.
#include <utility>

#include "app.h"

namespace {

constexpr int POINT_FORCE = 57;  // last_point_code that makes any code show
constexpr int MAX_CODE = 56;
constexpr int GRID_ROWS = 18;    // a heading row and 17 rows of states
constexpr int GRID_COLS = 3;
constexpr int GRID_STATE_ROWS = GRID_ROWS - 1;

struct MapView {
  int view_mode = 0;
  int seat_order[NUM_STATES] = {};
  int seat_position[NUM_STATES] = {};
  uint8_t seat_class_colour[6] = {};
  uint8_t white_colour = 0;
  uint8_t lblue = 0, black = 0, dgray = 0, lgray = 0;
  int map_origin_x = 0, map_origin_y = 0;  // the picture in drag-area coordinates
  int grid_cell_w = 0, grid_cell_h = 0;
  int last_point_code = 0;
};
MapView map_view;

bool is_state_code(int v) { return v >= 1 && v <= MAX_CODE; }

// The record of a code from 1 to 56, or NO_RECORD.
int record_of(int code) {
  if (!is_state_code(code)) return NO_RECORD;
  int r = state_of_code[code];
  return r >= 0 && r < NUM_STATES ? r : NO_RECORD;
}

int partition(int *key, int *companion, int lo, int hi) {
  int pivot = key[lo];
  int i = lo, j = hi;
  auto swap_entries = [&](int a, int b) {
    std::swap(key[a], key[b]);
    if (companion) std::swap(companion[a], companion[b]);
  };
  while (i < j) {
    while (i <= hi && key[i] <= pivot) i++;
    while (key[j] > pivot) j--;
    if (i < j) swap_entries(i, j);
  }
  swap_entries(lo, j);
  return j;
}

void look_up_colours(void) {
  map_view.lblue = CVcolorbyname("lblue");
  map_view.black = CVcolorbyname("black");
  map_view.white_colour = CVcolorbyname("white");
  map_view.dgray = CVcolorbyname("dgray");
  map_view.lgray = CVcolorbyname("lgray");
}

void prepare_seat_classes(void) {
  int key[NUM_STATES];
  for (int r = 0; r < NUM_STATES; r++) {
    key[r] = states[r].seats;
    map_view.seat_order[r] = r;
  }
  sort_keys(key, map_view.seat_order, 0, NUM_STATES - 1);
  for (int p = 0; p < NUM_STATES; p++) map_view.seat_position[map_view.seat_order[p]] = p;
  static const char *const names[6] = {"gray", "mcyan", "lcyan", "myellow", "lyellow", "lyellow"};
  for (int k = 0; k < 6; k++) map_view.seat_class_colour[k] = CVcolorbyname(names[k]);
}

// Five classes by position in seat order; equal seats share the lower class.
uint8_t seat_colour(int code) {
  if (code == 0) return map_view.lblue;
  if (code > MAX_CODE) return map_view.white_colour;
  int r = record_of(code);
  if (r == NO_RECORD) return map_view.lblue;
  int n = (map_view.seat_position[r] - 1) / 10;
  if (n < 0) n = 0;
  while (n > 0 && states[r].seats <= states[map_view.seat_order[10 * n]].seats) n--;
  return map_view.seat_class_colour[n];
}

void draw_legend(void) {
  int x = 0, y = 0, w = 0, h = 0;
  CVgetfield("legend", &x, &y, &w, &h, nullptr);
  CVPsetcolor(map_view.black);
  CVwwrite(x + w + 5, y + 10, "+");
  for (int k = 4; k >= 0; k--) {
    CVPsetcolor(map_view.seat_class_colour[k]);
    CVwfillrect(x, y, w, h);
    CVPsetcolor(map_view.black);
    CVwrect(x, y, w, h);
    CVPsetcolor(map_view.dgray);
    CVwline(x + w, y, x + w, y + h);
    CVwline(x, y + h, x + w, y + h);
    if (k) x -= w + 5;
  }
  CVPsetcolor(map_view.black);
  CVwwrite(x - 15, y + 10, "-");
}

void draw_seat_map(void) {
  int x = 0, y = 0, back_x = 0, back_y = 0;
  CVgetfield("mapbounds", &x, &y, nullptr, nullptr, nullptr);
  CVgetfield("mapback", &back_x, &back_y, nullptr, nullptr, nullptr);  // the drag area
  map_view.map_origin_x = x - back_x;
  map_view.map_origin_y = y - back_y;
  uint8_t table[COLOUR_TABLE];
  build_colour_table(table, seat_colour);
  draw_states_map(&states_map, x, y, MAP_COLS, MAP_ROWS, seat_colour(0), table);
  draw_legend();
}

void draw_grid_lines(int x, int y, int w, int h) {
  int ch = map_view.grid_cell_h, cw = map_view.grid_cell_w;
  for (int n = 0; n <= GRID_ROWS; n++) {
    int ly = y + n * ch;
    CVPsetcolor(map_view.black);
    CVwline(x, ly, x + w, ly);
    CVPsetcolor(n == 1 ? map_view.black : map_view.white_colour);
    CVwline(x, ly + 1, x + w, ly + 1);
    if (n == 1) {
      CVPsetcolor(map_view.white_colour);
      CVwline(x, ly + 2, x + w, ly + 2);
    }
  }
  for (int m = 0; m <= GRID_COLS; m++) {
    int lx = x + m * cw;
    CVPsetcolor(map_view.black);
    CVwline(lx, y, lx, y + h);
    CVwline(lx + 1, y, lx + 1, y + h);
    CVPsetcolor(map_view.white_colour);
    CVwline(lx + 2, y, lx + 2, y + h);
  }
}

void draw_grid_text(int x, int y) {
  int ch = map_view.grid_cell_h, cw = map_view.grid_cell_w;
  CVPsetcolor(map_view.black);
  for (int b = 0; b < GRID_COLS; b++) {
    CVwwrite(x + b * cw + 4, y + ch - 4, "STATE");
    CVwwrite(x + b * cw + 104, y + ch - 4, "SEATS");
  }
  for (int b = 0; b < NUM_STATES; b++) {
    const StateRecord &s = states[map_view.seat_order[NUM_STATES - 1 - b]];
    int row = b % GRID_STATE_ROWS + 1, column = b / GRID_STATE_ROWS;
    int ty = y + row * ch + ch - 4;
    CVwwrite(x + column * cw + 4, ty, s.name);
    char seats[16];
    std::snprintf(seats, sizeof seats, "%d", s.seats);
    CVwwrite(x + (column + 1) * cw - 4 - CVPtextwidth(seats), ty, seats);
  }
}

void draw_state_grid(void) {
  int x = 0, y = 0, w = 0, h = 0;
  CVgetfield("mapback", &x, &y, &w, &h, nullptr);
  CVPsetcolor(map_view.lgray);
  CVwfillrect(x, y, w, h);
  map_view.grid_cell_h = h / GRID_ROWS;
  map_view.grid_cell_w = w / GRID_COLS;
  draw_grid_lines(x, y, w, h);
  draw_grid_text(x, y);
}

// The state code under a point of the drag area: a map pixel, or the code
// of the record in that grid cell; 0 for none.
int code_under(int x, int y) {
  if (map_view.view_mode == 0) {
    int mx = x - map_view.map_origin_x, my = y - map_view.map_origin_y;
    if (mx <= 0 || mx >= MAP_COLS || my <= 0 || my >= MAP_ROWS) return 0;
    uint16_t v = 0;
    CVgetpicturerow(&states_map, mx, my, &v, 1);
    return v;
  }
  int r = grid_hit(x, y);
  return r < NUM_STATES ? states[r].index : 0;
}

void pick(int code) {
  int r = record_of(code);
  if (r == NO_RECORD) return;
  selected_state = r;
  editor_show_selection();
  if (map_click_mode == 1 || map_click_mode == 2) {
    (map_click_mode == 1 ? move_source : move_dest) = r;
    move_picked();
    end_pick_wait();
  }
}

}  // namespace

void sort_keys(int *key, int *companion, int lo, int hi) {
  if (lo >= hi) return;
  int p = partition(key, companion, lo, hi);
  sort_keys(key, companion, lo, p - 1);
  sort_keys(key, companion, p + 1, hi);
}

void build_colour_table(uint8_t table[COLOUR_TABLE], uint8_t (*colour_of)(int code)) {
  for (int k = 0; k <= MAX_CODE; k++) table[k] = colour_of(k);
  table[COLOUR_TABLE - 1] = colour_of(0xFFFF);
}

uint8_t map_white_colour(void) { return map_view.white_colour; }
int map_view_mode(void) { return map_view.view_mode; }
int seat_order_at(int position) {
  return position >= 0 && position < NUM_STATES ? map_view.seat_order[position] : NO_RECORD;
}

void draw_map(void) {
  prepare_seat_classes();
  look_up_colours();
  CVsetwindow("mapwin");
  if (map_view.view_mode == 0) draw_seat_map();
  else draw_state_grid();
}

void redraw_map_window(int frame) {
  if (frame) CVredrawwindow("mapwin");
  CVsetwindow("mapwin");
  if (map_view.view_mode == 0) fill_field("mapback");
  draw_map();
}

// Points left of or above the grid, in the strip below its last row, or in
// cells of size 0 hold no state.
int grid_hit(int x, int y) {
  if (map_view.grid_cell_h <= 0 || map_view.grid_cell_w <= 0 || x < 0 || y < 0) return NO_RECORD;
  int row = y / map_view.grid_cell_h, column = x / map_view.grid_cell_w;
  if (row <= 0 || row > GRID_STATE_ROWS) return NO_RECORD;
  int k = column * GRID_STATE_ROWS + row - 1;
  return k < NUM_STATES ? map_view.seat_order[NUM_STATES - 1 - k] : NO_RECORD;
}

void clear_point_state(void) {
  CVsetwindow("point_state");
  fill_field("state_name_back");
  fill_field("state_seats_back");
}

void show_point_state(int code) {
  int r = record_of(code);
  if (code != map_view.last_point_code && r != NO_RECORD) {
    clear_point_state();
    int font = CVPgetfont();
    CVPsetfont(15);
    char seats[16];
    std::snprintf(seats, sizeof seats, "%d", states[r].seats);
    write_field_text("state_name", states[r].name);
    write_field_text("state_seats", seats);
    CVPsetfont(font);
  }
  map_view.last_point_code = code;
}

void redraw_point_state(void) {
  CVredrawwindow("point_state");
  clear_point_state();
  map_view.last_point_code = POINT_FORCE;
}

APP_COMMAND(cmd_get_map_pos) {
  (void)name;
  if (code == 6) {
    clear_point_state();
    map_view.last_point_code = POINT_FORCE;
    return 1;
  }
  int state_code = code_under(x, y);
  show_point_state(state_code);
  if (code == 3 || code == 5) pick(state_code);
  return 1;
}

APP_COMMAND(cmd_selview) {
  (void)x, (void)y, (void)code;
  const char *item = name ? name : "";
  int view = 0;
  if (CVstrcmpi(item, "table") == 0) {
    view = 1;
  } else if (CVstrcmpi(item, "map") != 0) {
    CVerror(-1, "Got a wierd item name in view menu: |%s|.", item);
    return 1;  // only when a fatal handler returns
  }
  if (view != map_view.view_mode) {
    map_view.view_mode = view;
    show_view_hint(view == 0 ? 1 : 2);
    redraw_map_window(0);
  }
  return 1;
}
