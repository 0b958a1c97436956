// migration_views.cpp — the migration table and the migration map of the
// selected state: what every other state sends it, less what it sends back.
// Show_migs opens whichever was used last; each can switch to the other.
#include <cstdio>

#include "app.h"

namespace {

constexpr int MAP_HINTS = 3, TABLE_HINTS = 4;
constexpr int FLOW_CLASSES = 5;

struct MigrationViews {
  int mig_window_open = 0;
  int mig_window_kind = 0;  // 0 the table, 1 the map: the one used last
  int saved_hint_group = 0;
  uint8_t flow_class_colour[FLOW_CLASSES] = {};
  int flow_threshold[FLOW_CLASSES - 1] = {};
  uint8_t lblue = 0;
};
MigrationViews mig_views;

void write_at(int x, int y, const char *text) { CVwwrite(x, y, text); }

// The names and flows of the states first .. last (the selected one left
// out) under the fields of one list, one line of the flows field's height
// apart.
void draw_list(const char *names_field, const char *flows_field, int first, int last, int line) {
  int s = selected_state;
  int xs = 0, ys = 0, xm = 0, ym = 0;
  uint8_t colour = 0;
  CVgetfield(names_field, &xs, &ys, nullptr, nullptr, nullptr);
  CVgetfield(flows_field, &xm, &ym, nullptr, nullptr, &colour);
  CVPsetcolor(colour);
  for (int j = first; j <= last; j++) {
    if (j == s) continue;
    ys += line;
    write_at(xs, ys, states[j].name);
    ym += line;
    write_at(xm, ym, count_text(net_flow(j)).text);
  }
}

uint8_t flow_colour(int code) {
  if (code == 0) return mig_views.lblue;
  if (code >= NUM_CODES) return map_white_colour();
  int r = state_of_code[code];
  if (r < 0 || r >= NUM_STATES) return mig_views.lblue;
  if (r == selected_state) return map_white_colour();
  int f = net_flow(r);
  for (int k = 0; k < FLOW_CLASSES - 1; k++)
    if (f < mig_views.flow_threshold[k]) return mig_views.flow_class_colour[k];
  return mig_views.flow_class_colour[FLOW_CLASSES - 1];
}

void draw_flow_legend(void) {
  uint8_t black = CVcolorbyname("black");
  for (int k = 0; k < FLOW_CLASSES; k++) {
    char field[16];
    std::snprintf(field, sizeof field, "legend%d", k);
    int x = 0, y = 0, w = 0, h = 0;
    CVgetfield(field, &x, &y, &w, &h, nullptr);
    CVPsetcolor(black);
    CVwfillrect(x, y, w, h);
    CVPsetcolor(mig_views.flow_class_colour[k]);
    CVwfillrect(x + 2, y + 2, w - 4, h - 4);
  }
}

// Class bounds: the 11th, 21st, 31st and 41st smallest flow of the 50
// apportioned records, the selected state counted as 0.
void prepare_flow_classes(void) {
  int flow[NUM_STATES];
  for (int j = 0; j < NUM_STATES; j++) flow[j] = j == selected_state ? 0 : net_flow(j);
  sort_keys(flow, nullptr, 0, NUM_STATES - 2);
  for (int k = 0; k < FLOW_CLASSES - 1; k++) mig_views.flow_threshold[k] = flow[10 * (k + 1)];
}

void draw_mig_table(void) {
  int s = selected_state;
  CVactivatewindow("mig_table");
  CVsetwindow("mig_table");
  CVPsetfont(10);
  int x = 0, y = 0, w = 0, h = 0;
  uint8_t colour = 0;
  CVgetfield("t_state_name", &x, &y, &w, &h, &colour);
  CVwclearrect(x, y, w, h);
  CVPsetcolor(colour);
  write_at(x, y + h, states[s].name);
  int split = s <= 25 ? 26 : 25;
  int line = 0;
  CVgetfield("t_list_migs1", nullptr, nullptr, nullptr, &line, nullptr);
  draw_list("t_list_states1", "t_list_migs1", 0, split - 1, line);
  draw_list("t_list_states2", "t_list_migs2", split, NUM_STATES - 1, line);
  CVsetwindow("mig_table");
  CVgetfield("t_state_net_imm", &x, &y, &w, &h, nullptr);
  CVwclearrect(x, y, w, h);
  write_at(x, y + h, count_text(states[s].net_immigration).text);
  CVPsetfont(15);
}

void draw_mig_map(void) {
  mig_views.lblue = CVcolorbyname("lblue");
  static const char *const names[FLOW_CLASSES] = {"gray", "mcyan", "lcyan", "myellow", "lyellow"};
  for (int k = 0; k < FLOW_CLASSES; k++) mig_views.flow_class_colour[k] = CVcolorbyname(names[k]);
  draw_flow_legend();
  prepare_flow_classes();
  int x = 0, y = 0;
  CVgetfield("map_field", &x, &y, nullptr, nullptr, nullptr);
  uint8_t table[COLOUR_TABLE];
  build_colour_table(table, flow_colour);
  draw_states_map(&states_map, x, y, MAP_COLS, MAP_ROWS, mig_views.lblue, table);
}

void open_mig_table(void) {
  CVopenwindow("mig_table", 1, 1);
  draw_mig_table();
  mig_views.mig_window_open = 1;
  mig_views.mig_window_kind = 0;
}

void open_mig_map(void) {
  if (mig_views.mig_window_open && mig_views.mig_window_kind == 1) CVredrawwindow("mig_map");
  else CVopenwindow("mig_map", 1, 1);
  draw_mig_map();
  mig_views.mig_window_open = 1;
  mig_views.mig_window_kind = 1;
}

void redraw_mig_table(void) {
  CVredrawwindow("mig_table");
  draw_mig_table();
}

void redraw_mig_map(void) {
  CVredrawwindow("mig_map");
  draw_mig_map();
}

}  // namespace

int net_flow(int j) {
  int s = selected_state;
  return migration_table[j][s] - migration_table[s][j];
}

int mig_window_open(void) { return mig_views.mig_window_open; }
int mig_window_kind(void) { return mig_views.mig_window_kind; }
int flow_threshold(int k) {
  return k >= 0 && k < FLOW_CLASSES - 1 ? mig_views.flow_threshold[k] : 0;
}

void redraw_mig_window(void) {
  if (mig_views.mig_window_kind == 0) redraw_mig_table();
  else if (mig_views.mig_window_kind == 1) redraw_mig_map();
}

APP_COMMAND(cmd_show_migs) {
  mig_views.saved_hint_group = CVcurrenthint();
  if (mig_views.mig_window_kind == 0) {
    CVshowhint(TABLE_HINTS);
    open_mig_table();
  } else if (mig_views.mig_window_kind == 1) {
    CVshowhint(MAP_HINTS);
    open_mig_map();
  }
  return 1;
}

APP_COMMAND(cmd_go_to_table) {
  CVclosewindow("mig_map");
  CVshowhint(TABLE_HINTS);
  open_mig_table();
  return 1;
}

APP_COMMAND(cmd_go_to_map) {
  CVclosewindow("mig_table");
  CVshowhint(MAP_HINTS);
  open_mig_map();
  return 1;
}

APP_COMMAND(cmd_done_table) {
  mig_views.mig_window_open = 0;
  CVclosewindow("mig_table");
  CVshowhint(mig_views.saved_hint_group);
  return 1;
}

APP_COMMAND(cmd_done_map) {
  mig_views.mig_window_open = 0;
  CVclosewindow("mig_map");
  CVshowhint(mig_views.saved_hint_group);
  return 1;
}
