// year_controls.cpp — the window "year": the data year, the year projected
// to, and the buttons that step it by ten years (up to sixty years ahead),
// re-running the projection at once.
#include <cstdio>

#include "app.h"

namespace {

constexpr int YEAR_STEP = 10;
constexpr int YEARS_AHEAD = 60;

void show_year(const char *field, const char *back, int year) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", year);
  show_field("year", field, back, text);
}

// What both year commands do once the year has moved.
void project_to_new_year(void) {
  show_projection_year();
  rerun_projection();
  refresh_editor_year();
  journal_entry("year", "", std::to_string(projection_year), seat_changes());
}

}  // namespace

void show_projection_year(void) { show_year("cur_year", "cur_year_back", projection_year); }

void show_years(void) {
  show_year("base_year", "base_year_back", data_year);
  show_projection_year();
}

void refresh_year_window(void) {
  CVredrawwindow("year");
  show_years();
}

void reset_year_buttons(void) {
  show_years();
  CVdisablebutton("year", "Dec_year", 1);
  CVenablebutton("year", "Inc_year", 1);
}

APP_COMMAND(cmd_inc_y) {
  projection_year += YEAR_STEP;
  CVwriteoutputlog("User incremented year to %d.\n", projection_year);
  project_to_new_year();
  if (projection_year >= data_year + YEARS_AHEAD) CVdisablebutton("year", "Inc_year", 1);
  CVenablebutton("year", "Dec_year", 1);
  return 1;
}

APP_COMMAND(cmd_dec_y) {
  projection_year -= YEAR_STEP;
  CVwriteoutputlog("User decremented year to %d.\n", projection_year);
  project_to_new_year();
  if (projection_year <= data_year) CVdisablebutton("year", "Dec_year", 1);
  CVenablebutton("year", "Inc_year", 1);
  return 1;
}
