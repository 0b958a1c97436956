// Views and commands still to come: empty until their windows are built.
#include "app.h"

void refresh_editor(void) {}
void show_state_fields(void) {}
void reset_year_buttons(void) {}
void refresh_move_window(void) { CVredrawwindow("move"); }
void update_move_buttons(void) {}
void refresh_national_window(void) { CVredrawwindow("national_imm"); }
void redraw_editor(void) { CVredrawwindow("edit_state"); }
void editor_show_selection(void) {}
void refresh_year_window(void) { CVredrawwindow("year"); }
void move_picked(void) {}
int mig_window_open = 0;
void redraw_mig_window(void) {}

#define PENDING_COMMAND(fn) \
  APP_COMMAND(fn) {         \
    (void)name, (void)x, (void)y, (void)code; \
    return 1;               \
  }
PENDING_COMMAND(cmd_gro_inc)
PENDING_COMMAND(cmd_gro_d)
PENDING_COMMAND(cmd_imm_inc)
PENDING_COMMAND(cmd_imm_d)
PENDING_COMMAND(cmd_inc_y)
PENDING_COMMAND(cmd_dec_y)
PENDING_COMMAND(cmd_mig_inc)
PENDING_COMMAND(cmd_show_migs)
PENDING_COMMAND(cmd_done_table)
PENDING_COMMAND(cmd_go_to_map)
PENDING_COMMAND(cmd_go_to_table)
PENDING_COMMAND(cmd_done_map)
PENDING_COMMAND(cmd_mig_d)
PENDING_COMMAND(cmd_move_inc)
PENDING_COMMAND(cmd_move_dec)
PENDING_COMMAND(cmd_enter_source)
PENDING_COMMAND(cmd_enter_dest)
PENDING_COMMAND(cmd_inc_nat_imm)
PENDING_COMMAND(cmd_dec_nat_imm)
