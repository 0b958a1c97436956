// move_window.cpp — the window "move": the flow of migrants from a source
// state to a destination state, both picked on the map, raised or lowered
// in steps of 500. The state editor shows the moved figures when it shows
// either state.
#include "app.h"

namespace {

constexpr const char *MOVE = "move";
constexpr int STEP = 500;
constexpr int SOURCE_HINTS = 5, DEST_HINTS = 6;  // while a pick on the map is awaited

// The hint group shown before a pick was awaited, to come back after it.
struct PickHints {
  int before = 0;
};
PickHints pick_hints;

// From state or To state was pressed: the hint lines say what to click.
void await_pick(int mode) {
  if (map_click_mode == 0) pick_hints.before = CVcurrenthint();
  map_click_mode = mode;
  CVshowhint(mode == 1 ? SOURCE_HINTS : DEST_HINTS);
}

bool chosen(int r) { return r != NO_STATE; }

int32_t &flow(void) { return migration_table[move_source][move_dest]; }
int32_t &N(int r) { return states[r].net_migration; }

int32_t room(int r) { return migration_room(r); }
int32_t headroom(void) { return COUNT_LIMIT - flow(); }

void show_state_name_field(const char *field, const char *back, int r) {
  show_field(MOVE, field, back, chosen(r) ? states[r].name : nullptr);
}

// The amount of a step: at most 500, at most the room left and never
// negative; the button is disabled when the room is used up.
int32_t step_within(int32_t left, const char *button) {
  if (left > STEP) return STEP;
  CVdisablebutton(MOVE, button, 1);
  return left < 0 ? 0 : left;
}

// A move changes both states' net migration: the editor follows when it
// shows one of them, its Dec_m with the new room.
void editor_follows(void) {
  if (selected_state != move_source && selected_state != move_dest) return;
  show_net_migration();
  update_editor_buttons();
}

}  // namespace

void show_move_source(void) { show_state_name_field("s_state_name", "s_state_name_back", move_source); }
void show_move_dest(void) { show_state_name_field("d_state_name", "d_state_name_back", move_dest); }

std::string move_amount_text(void) {
  return chosen(move_source) && chosen(move_dest) ? count_text(flow()).text : "";
}

void show_move_amount(void) {
  bool both = chosen(move_source) && chosen(move_dest);
  show_field(MOVE, "move_amount", "move_amount_back", both ? move_amount_text().c_str() : nullptr);
}

namespace {
void journal_move(void) {
  journal_entry("move", "", move_amount_text(),
                std::string("from ") + states[move_source].name + " to " + states[move_dest].name);
}
}  // namespace

void update_move_buttons(void) {
  bool pair = chosen(move_source) && chosen(move_dest) && move_source != move_dest;
  auto set = [](const char *button, bool on) { (on ? CVenablebutton : CVdisablebutton)(MOVE, button, 1); };
  set("move_up", pair && room(move_source) > 0 && headroom() > 0);
  set("move_dwn", pair && room(move_dest) > 0 && flow() > 0);
}

void move_picked(void) {
  update_move_buttons();
  show_move_source();
  show_move_dest();
  show_move_amount();
}

void move_flows_changed(void) {
  if (move_source == NO_STATE || move_dest == NO_STATE) return;
  update_move_buttons();
  show_move_amount();
}

void refresh_move_window(void) {
  CVredrawwindow(MOVE);
  show_move_source();
  show_move_dest();
  show_move_amount();
}

void end_pick_wait(void) {
  if (map_click_mode == 0) return;
  map_click_mode = 0;
  CVshowhint(pick_hints.before);
}

void show_view_hint(int group) {
  if (map_click_mode != 0) pick_hints.before = group;
  else CVshowhint(group);
}

void resume_pick_hint(void) {
  if (map_click_mode != 0) CVshowhint(map_click_mode == 1 ? SOURCE_HINTS : DEST_HINTS);
}

APP_COMMAND(cmd_enter_source) {
  await_pick(1);
  return 1;
}

APP_COMMAND(cmd_enter_dest) {
  await_pick(2);
  return 1;
}

APP_COMMAND(cmd_move_inc) {
  int32_t left = room(move_source);
  int32_t amount = step_within(left < headroom() ? left : headroom(), "move_up");
  flow() += amount;
  N(move_source) -= amount;
  N(move_dest) += amount;
  show_move_amount();
  if (room(move_dest) > 0 && flow() > 0) CVenablebutton(MOVE, "move_dwn", 1);
  editor_follows();
  journal_move();
  return 1;
}

APP_COMMAND(cmd_move_dec) {
  int32_t amount = step_within(room(move_dest), "move_dwn");
  if (amount >= flow()) {
    amount = flow();
    CVdisablebutton(MOVE, "move_dwn", 1);
  }
  flow() -= amount;
  N(move_source) += amount;
  N(move_dest) -= amount;
  show_move_amount();
  if (room(move_source) > 0 && headroom() > 0) CVenablebutton(MOVE, "move_up", 1);
  editor_follows();
  journal_move();
  return 1;
}
