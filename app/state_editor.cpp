// state_editor.cpp — the window "edit_state": the selected state's figures,
// the two year labels, and which of its buttons can be pressed.
#include <cstdio>

#include "app.h"

namespace {

constexpr const char *EDITOR = "edit_state";

// One of the seven state fields: only the background while no state is
// selected.
void show_state_field(const char *field, const char *back, const char *text) {
  show_field(EDITOR, field, back, selected_state == NO_STATE ? nullptr : text);
}

const StateRecord *selected(void) {
  return selected_state == NO_STATE ? nullptr : &states[selected_state];
}

void show_population(const char *field, const char *back, bool current) {
  CountText t{};
  if (const StateRecord *s = selected()) t = population_text(current ? s->cur_pop : s->base_pop);
  show_state_field(field, back, t.text);
}

void show_text_of(const char *field, const char *back, std::string (*text_of)(const StateRecord &)) {
  const StateRecord *s = selected();
  show_state_field(field, back, s ? text_of(*s).c_str() : "");
}

void set_button(const char *button, bool enabled) {
  (enabled ? CVenablebutton : CVdisablebutton)(EDITOR, button, 1);
}

}  // namespace

void show_state_name(void) {
  const StateRecord *s = selected();
  show_state_field("state_name_es", "state_name_es_back", s ? s->name : "");
}

void show_seats(void) {
  char text[16] = "";
  if (const StateRecord *s = selected()) std::snprintf(text, sizeof text, "%d", s->seats);
  show_state_field("state_seats_es", "state_seats_es_back", text);
}

void show_base_pop(void) { show_population("state_base_pop", "state_base_pop_back", false); }
void show_cur_pop(void) { show_population("state_cur_pop", "state_cur_pop_back", true); }

std::string growth_rate_text(const StateRecord &s) {
  char text[32];
  std::snprintf(text, sizeof text, "%2.2f", (s.growth - 1.0) * 100.0);
  return text;
}
std::string net_migration_text(const StateRecord &s) { return count_text(s.net_migration).text; }
std::string net_immigration_text(const StateRecord &s) { return count_text(s.net_immigration).text; }

void show_growth_rate(void) { show_text_of("state_growth_rate", "state_growth_rate_back", growth_rate_text); }
void show_net_migration(void) { show_text_of("state_net_migration", "state_net_migration_back", net_migration_text); }
void show_net_immigration(void) {
  show_text_of("state_net_immigration", "state_net_immigration_back", net_immigration_text);
}

// 0 the data year, 1 the projection year; written with or without a state.
void show_year_label(int which) {
  if (which != 0 && which != 1) return;
  const char *prefix = which == 0 ? "by" : "cy";
  char field[16], back[16], text[16];
  std::snprintf(field, sizeof field, "%s_label", prefix);
  std::snprintf(back, sizeof back, "%s_clear", prefix);
  std::snprintf(text, sizeof text, "%d", which == 0 ? data_year : projection_year);
  show_field(EDITOR, field, back, text);
}

void show_state_fields(void) {
  show_state_name();
  show_seats();
  show_base_pop();
  show_cur_pop();
  show_growth_rate();
  show_net_migration();
  show_net_immigration();
}

void update_editor_buttons(void) {
  const StateRecord *s = selected();
  set_button("Show_migs", s);
  set_button("Inc_g", s && s->growth < GROWTH_MAX);
  set_button("Dec_g", s && s->growth > GROWTH_MIN);
  set_button("Inc_m", s);
  set_button("Dec_m", s && migration_room(selected_state) > 0);
  set_button("Dec_i", s && s->net_immigration > 0);
  set_button("Inc_i", s && s->net_immigration < national_immigration);
}

void editor_show_selection(void) {
  show_state_fields();
  update_editor_buttons();
  CVenablebutton(EDITOR, "Show_migs", 1);
}

void refresh_editor(void) {
  show_state_fields();
  update_editor_buttons();
  show_year_label(0);
  show_year_label(1);
}

void refresh_editor_year(void) {
  show_cur_pop();
  show_seats();
  update_editor_buttons();
  show_year_label(1);
}

void redraw_editor(void) {
  CVredrawwindow(EDITOR);
  show_state_fields();
  show_year_label(0);
  show_year_label(1);
}
