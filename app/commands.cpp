// The command table through which the interface file reaches the application,
// searched from the first entry.
#include "app.h"

CVcommand app_commands[] = {
    {"file", cmd_file},
    {"doquit", cmd_doquit},
    {"dosavesc", cmd_dosavesc},
    {"get_map_pos", cmd_get_map_pos},
    {"redrawf", cmd_redrawf},
    {"gro_inc", cmd_gro_inc},
    {"gro_d", cmd_gro_d},
    {"imm_inc", cmd_imm_inc},
    {"imm_d", cmd_imm_d},
    {"inc_y", cmd_inc_y},
    {"dec_y", cmd_dec_y},
    {"mig_inc", cmd_mig_inc},
    {"show_migs", cmd_show_migs},
    {"done_table", cmd_done_table},
    {"go_to_map", cmd_go_to_map},
    {"go_to_table", cmd_go_to_table},
    {"done_map", cmd_done_map},
    {"mig_d", cmd_mig_d},
    {"move_inc", cmd_move_inc},
    {"move_dec", cmd_move_dec},
    {"enter_source", cmd_enter_source},
    {"enter_dest", cmd_enter_dest},
    {"decade", cmd_decade},
    {"d1960", cmd_d1960},
    {"d1970", cmd_d1970},
    {"d1980", cmd_d1980},
    {"d1990", cmd_d1990},
    {"d2000", cmd_d2000},
    {"d2010", cmd_d2010},
    {"d2020", cmd_d2020},
    {"inc_nat_imm", cmd_inc_nat_imm},
    {"dec_nat_imm", cmd_dec_nat_imm},
    {"helpprev", cmd_helpprev},
    {"helpnext", cmd_helpnext},
    {"helpdone", cmd_helpdone},
    {"showhelp", cmd_showhelp},
    {"help", cmd_help},
    {"view", cmd_view},
    {"selview", cmd_selview},
    {"run_model", cmd_run_model},
    {"reallyquit", cmd_reallyquit},
    {"cancelquit", cmd_cancelquit},
    {"startup", cmd_startup},
};
int app_command_count = sizeof app_commands / sizeof app_commands[0];
static_assert(sizeof app_commands / sizeof app_commands[0] == 43);

// The menu titles open their menus through the interface file; the commands
// themselves have nothing to do.
APP_COMMAND(cmd_file) { (void)name, (void)x, (void)y, (void)code; return 1; }
APP_COMMAND(cmd_view) { (void)name, (void)x, (void)y, (void)code; return 1; }
APP_COMMAND(cmd_decade) { (void)name, (void)x, (void)y, (void)code; return 1; }
APP_COMMAND(cmd_help) { (void)name, (void)x, (void)y, (void)code; return 1; }
