// The program's start-up order, the start refused, and loading or switching
// a decade.
#include <cstring>
#include <string>

#include "app.h"

int selected_state = NO_STATE;
int move_source = NO_STATE;
int move_dest = NO_STATE;
int map_click_mode = 0;
char user_name[81];

int relocan_main(void) {
  state_color_lookup = CVcolorbyname;
  CVsetendhooks(close_box_quit, terminate_quit);
  if (!CVopenoutputlog("wt")) refuse_start("Can't initialize log file.\n", 2000);
  read_configuration();
  open_journal();
  load_states_map();
  load_state_names();
  data_year = defaultyear;
  projection_year = defaultyear;
  load_decade();
  CVmainloop();
}

void refuse_start(const char *text, long delay_ms) {
  fputs(text, stdout);
  fflush(stdout);
  CVPshowfatal(text);
  if (delay_ms > 0) CVPdelay(delay_ms);
  exit(-1);
}

namespace {

void reset_selections(void) {
  selected_state = NO_STATE;
  move_source = NO_STATE;
  move_dest = NO_STATE;
  end_pick_wait();
}

// The decade's own apportionment and, once the screen has been drawn, every
// view of it.
void show_loaded_decade(void) {
  rerun_projection();
  if (first_draw_pending()) return;
  refresh_editor();
  reset_year_buttons();
  refresh_move_window();
  update_move_buttons();
  refresh_national_window();
}

// The file's name without its folder, for the hint lines.
std::string file_name_of(const std::string &path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void load_decade(void) {
  reset_selections();
  load_state_data();
  load_growth_rates();
  load_migrations();
  show_loaded_decade();
}

int switch_decade(int year) {
  // Module-wide: 10 KB of table is no thing for the stack of a command.
  static DecadeSet scratch;
  std::memcpy(scratch.states, states, sizeof states);
  std::memcpy(scratch.migration, migration_table, sizeof migration_table);
  scratch.national_immigration = national_immigration;
  std::string failed = read_decade_into(scratch, year);
  if (!failed.empty()) {
    CVPbeep();
    CVerror(CV_WARNING, "The %d data could not be loaded from |%s|: the %d data and every change are kept.\n", year,
            failed.c_str(), data_year);
    // On the first and last hint lines, as the hint groups are: the middle
    // one is too close to both for the font.
    std::string note = "The " + std::to_string(year) + " census could not be loaded: " + file_name_of(failed) +
                       " is missing or damaged.\n\nThe " + std::to_string(data_year) +
                       " census stays, with all your changes. error.log says more.";
    CVshownote(note.c_str());
    return 0;
  }
  std::memcpy(states, scratch.states, sizeof states);
  std::memcpy(migration_table, scratch.migration, sizeof migration_table);
  national_immigration = scratch.national_immigration;
  data_year = year;
  projection_year = year;
  reset_selections();
  show_loaded_decade();
  return 1;
}
