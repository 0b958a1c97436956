// The program's start-up order, the decade load, the start-up command and
// the quit path.
#include "app.h"

int selected_state = NO_STATE;
int move_source = NO_STATE;
int move_dest = NO_STATE;
int map_click_mode = 0;
char user_name[81];

namespace {
StartupValues startup = {nullptr, nullptr, "", 0};
}

const StartupValues &startup_values(void) { return startup; }

int relocan_main(void *instance, void *previnstance, const char *cmdline, int showmode) {
  startup = {instance, previnstance, cmdline, showmode};
  state_color_lookup = CVcolorbyname;
  if (!CVopenoutputlog("wt")) {
    fputs("Can't initialize log file.\n", stdout);
    fflush(stdout);
    CVPdelay(2000);
    exit(-1);
  }
  read_configuration();
  open_journal();
  load_states_map();
  load_state_names();
  data_year = defaultyear;
  projection_year = defaultyear;
  load_decade();
  CVmainloop();
}

void load_decade(void) {
  selected_state = NO_STATE;
  move_source = NO_STATE;
  move_dest = NO_STATE;
  map_click_mode = 0;
  load_state_data();
  load_growth_rates();
  load_migrations();
  project_population(states, 0);
  if (first_draw_pending()) return;
  draw_map();
  refresh_editor();
  reset_year_buttons();
  refresh_move_window();
  update_move_buttons();
  refresh_national_window();
}
