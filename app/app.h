// app.h — the migration application's shared data and routines.
#pragma once

#include <string>
#include <vector>

#include "cv.h"

// ---------------------------------------------------------------------------
// State records and the migration table
// ---------------------------------------------------------------------------
constexpr int NUM_STATES = 51;   // 50 states and one record outside the apportionment
constexpr int NUM_CODES = 57;    // state codes 0 .. 56
// Two markers past the last record (50), kept distinct so that neither can
// pass for the other: NO_RECORD is a lookup's answer for a code, map pixel
// or grid cell without a record (in the map view: no state under the
// pointer); NO_STATE is what a selection holds while no state is chosen.
constexpr int NO_STATE = 52;     // no state chosen
constexpr int NO_RECORD = 51;    // state_of_code entry of a code without a record

struct StateRecord {
  char name[81];        // may contain single spaces
  int32_t cur_pop;      // projected population, tens of persons
  int32_t base_pop;     // population of the loaded decade, tens of persons
  int32_t seats;        // House seats after apportionment (record 50 keeps 0)
  int32_t index;        // state code, the key of every data file
  uint8_t color;        // palette index on the map
  double growth;        // yearly growth factor, 1 + rate / 1000
  int32_t net_migration;   // hundreds of persons over the decade
  int32_t net_immigration; // hundreds of persons over the decade
  int32_t labelx, labely;  // label point in map coordinates
};

using MigrationTable = int32_t[NUM_STATES][NUM_STATES];

extern StateRecord states[NUM_STATES];
extern MigrationTable migration_table;   // [source][destination], hundreds
extern int32_t state_of_code[NUM_CODES];
extern int32_t data_year;
extern int32_t projection_year;
extern int32_t national_immigration;

// ---------------------------------------------------------------------------
// Configuration (relocan.rcf)
// ---------------------------------------------------------------------------
enum { GRAPH_NONE = 0, GRAPH_BMP_16 = 1, GRAPH_PS_GRAY = 2, GRAPH_PS_COLOR = 3, GRAPH_GIF_16 = 4 };

extern std::string datapath, interfacefile, statesmap, statenames, statedata,
    stategrowthrate, starthelpfile, abouthelpfile, overviewhelpfile, menuhelpfile,
    windowhelpfile, modelhelpfile;
extern int getname_on;
extern int defaultyear;
extern int graphfileformat;
extern int windowscale;                 // "windowscale=": 0 automatic, 1 .. 4 that factor
extern bool windowscale_refused;        // its value was missing or not 0 .. 4
extern std::string windowscale_word;    // the value as read ("" when missing)
extern std::string graphfileformat_word; // "graphfileformat=" as read ("" when unset)

extern std::string journal_setting;     // "journal=": the journal's file name, or "off"

void read_configuration_file(void);  // relocan.rcf into the settings (fatal on failure)
void read_configuration(void);       // the above, then CVinterfaceinit
void reset_configuration(void);      // settings back to their defaults

// ---------------------------------------------------------------------------
// Data sets
// ---------------------------------------------------------------------------
extern CVpicture states_map;
// How state names' colour words become palette indexes: CVcolorbyname in the
// program, set at start-up; null (colour 0) where there is no interface.
extern uint8_t (*state_color_lookup)(const char *name);

void load_states_map(void);
void load_state_names(void);
void load_state_data(void);      // these three load into the records and
void load_growth_rates(void);    // the table; a file that cannot be read
void load_migrations(void);      // ends the program

// One decade's data as the loaders fill them, for a load that must not
// touch the loaded decade until it has read whole.
struct DecadeSet {
  StateRecord states[NUM_STATES];
  MigrationTable migration;
  int32_t national_immigration;
};
// Reads decade `year` into set, which must start as a copy of the records
// (names, codes and colours are not in a decade's files). "" when every file
// read; else the path of the one that failed, its messages in error.log
// (code 0, the program goes on). Nothing else is changed.
std::string read_decade_into(DecadeSet &set, int year);

// ---------------------------------------------------------------------------
// Model
// ---------------------------------------------------------------------------
// Populations and counts are int32; sums that could leave that range are
// formed in 64 bits and held at its ends instead of overflowing.
inline int32_t clamp_int32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}
void project_population(StateRecord *records, int span);
// From the decade's base populations to projection_year, then the map and
// the state editor's figures (nothing drawn before the first repaint).
void rerun_projection(void);
void apportion_seats(StateRecord *records);

// No flow of the migration table and no national immigration total is
// raised past this, in hundreds of persons: shown in persons it keeps to
// nine digits, and ten times it (what a step of the model adds) at the
// largest scale six decades of the top growth give (1.05^60, about 18.7)
// stays inside int32.
constexpr int32_t COUNT_LIMIT = 9999999;

// How far a state's net migration may still fall before it takes away half
// its base population: the base is held in tens of persons and the
// migration in hundreds, so half the base is base_pop / 20 in the
// migration's unit.
inline int32_t migration_room(int r) {
  return clamp_int32(int64_t(states[r].base_pop / 20) + states[r].net_migration);
}

// ---------------------------------------------------------------------------
// Start-up, command table and selections
// ---------------------------------------------------------------------------
extern CVcommand app_commands[];
extern int app_command_count;

extern int selected_state;      // record shown in the state editor, or NO_STATE
extern int move_source, move_dest;
extern int map_click_mode;      // 0 select only, 1 also move source, 2 also destination
extern char user_name[81];

// The program from the log's opening to the main loop; never returns.
int relocan_main(void);

// Before anything is opened: without a relocan.rcf in the current directory,
// an installed program (exe: its own path) moves into the user's folder
// $XDG_DATA_HOME/relocan, making it on first start. 1 when it moved; 0 when
// it stays (a relocan.rcf here, not installed, or the folder unusable, which
// is said on standard output).
int enter_working_folder(const std::string &exe);
std::string own_executable(void);  // this program's path, "" when unknown
// Before the logs are opened: 1 when this program now holds the working
// folder's lock (or the folder cannot hold one), 0 when another program
// holds it.
int lock_working_folder(void);
// A start-up that cannot go on: text on standard output (and in a message
// box where nobody reads that), then the end with status -1.
[[noreturn]] void refuse_start(const char *text, long delay_ms);
void load_decade(void);             // data_year's decade; a file that cannot be read is fatal
// The Decade menu's load: the decade `year` read into a scratch set, which
// becomes the loaded decade (data_year and projection_year `year`, no
// selections) only when every file read. 0 when one failed: the alert
// sounds, error.log and the hint lines name the file, and nothing changed.
int switch_decade(int year);

// ---------------------------------------------------------------------------
// State editor ("edit_state"): the selected state's figures and its steps
// ---------------------------------------------------------------------------
constexpr double GROWTH_MIN = 0.95, GROWTH_MAX = 1.05;  // yearly growth factor bounds
void show_state_name(void);        // each writer fills one field; the seven
void show_seats(void);             // state fields stay empty without a state
void show_base_pop(void);
void show_cur_pop(void);
void show_growth_rate(void);
void show_net_migration(void);
void show_net_immigration(void);
void show_year_label(int which);   // 0 the data year, 1 the projection year
void show_state_fields(void);      // the seven state fields
void update_editor_buttons(void);  // the seven buttons at their limits
void editor_show_selection(void);  // a state was picked on the map
void refresh_editor(void);         // fields, buttons and both years
void refresh_editor_year(void);    // after a year change
void redraw_editor(void);          // the window and its fields, buttons untouched

// National immigration ("national_imm") and the years ("year").
void show_national_immigration(void);  // recomputed as the sum of the states
void refresh_national_window(void);
void show_projection_year(void);
void show_years(void);
void refresh_year_window(void);
void reset_year_buttons(void);     // after a decade load: only Inc_year

// Moving migrants ("move") between move_source and move_dest.
void show_move_source(void);
void show_move_dest(void);
void show_move_amount(void);
void update_move_buttons(void);
void move_picked(void);            // the move source or destination was picked
void move_flows_changed(void);     // an editor step changed flows: amount and arrows again
// While From state or To state waits for a click on the map, the hint lines
// say what to click; the hints shown before come back after the pick.
void end_pick_wait(void);          // the pick was made, or the wait dropped
void show_view_hint(int group);    // the view's hints: now, or after the awaited pick
void resume_pick_hint(void);       // the waiting hint again, if a pick is awaited
void refresh_move_window(void);

// Migration views ("mig_table", "mig_map") of the selected state.
int net_flow(int j);               // migrants from j into the selected state, less back
int mig_window_open(void);         // a migration window is open
int mig_window_kind(void);         // 0 the table, 1 the map: the one used last
int flow_threshold(int k);         // class bounds 0 .. 3 of the migration map drawn last
void redraw_mig_window(void);

// The full repaint ("redrawf") and the login prompt it keeps on show.
int first_draw_pending(void);      // no drawing until the first full repaint
int login_started(void);           // the login prompt has been opened
int login_done(void);              // a name was entered
int login_complete(void);          // Enter in the login prompt

int quit_window_open(void);        // the Quit window asks
int close_box_quit(const char *, int, int, int);  // the close box: the Quit window
int terminate_quit(const char *, int, int, int);  // SIGTERM, SIGINT: quit as Quit does

// Map view: the seat map or the grid of states by seats in "mapwin", and the
// state under the pointer in "point_state".
constexpr int MAP_COLS = 425;      // the states map is drawn and tested at this size
constexpr int MAP_ROWS = 279;
constexpr int COLOUR_TABLE = 58;   // colours of codes 0 .. 56, then of every code above
void draw_map(void);               // the map window's contents in the current view
void redraw_map_window(int frame); // frame: redraw the window itself too
void redraw_point_state(void);
void clear_point_state(void);
void show_point_state(int code);
// Paints w x h of the picture at (x, y) of the current window, border pixels
// between regions in border, every other pixel in colours[its code].
void draw_states_map(const CVpicture *pic, int x, int y, int w, int h, uint8_t border,
                     const uint8_t colours[COLOUR_TABLE]);
void sort_keys(int *key, int *companion, int lo, int hi);  // ascending, companion may be null
void build_colour_table(uint8_t table[COLOUR_TABLE], uint8_t (*colour_of)(int code));
uint8_t map_white_colour(void);    // "white", looked up at every draw_map
int map_view_mode(void);           // 0 state map, 1 state grid
int seat_order_at(int position);   // record at a position, fewest seats first
int grid_hit(int x, int y);        // record under a point of the grid, or NO_RECORD

// Writing values into fields: fill_field erases a field in its colour;
// write_field_text writes on its bottom edge in its colour; show_field makes
// the window current, erases back and writes text there (null: erase only).
void fill_field(const char *field);
void write_field_text(const char *field, const char *text);
void show_field(const char *window, const char *field, const char *back, const char *text);
// Every figure of people is shown in persons, each kind through its one
// writer: count_text for migration and immigration (held in hundreds: the
// value with "00" after it, or "0"), population_text for populations (held
// in tens: the value with "0" after it).
struct CountText {
  char text[24];
};
CountText count_text(long value);
CountText population_text(long value);

// The texts the fields show, for the journal to record exactly what was seen.
std::string growth_rate_text(const StateRecord &s);   // per cent a year
std::string net_migration_text(const StateRecord &s);
std::string net_immigration_text(const StateRecord &s);
std::string national_immigration_text(void);
std::string move_amount_text(void);                   // the flow from source to destination

// The journal (journal.csv beside output.log): one line per thing the user
// did, appended, each written out at once. Nothing here ever stops the
// program: a journal that cannot be opened or written is said once in
// error.log.
void open_journal(void);           // after the configuration; writes "start"
// One entry with the loaded decade and the user logged in.
void journal_entry(const char *event, const char *state, const std::string &value,
                   const std::string &detail = "");
// An entry named by a command's name in the command table.
void journal_command(CVcommandfunc command, const char *state, const std::string &value,
                     const std::string &detail = "");
void journal_quit(void);           // the session's last entry, written once
// The states whose seats differ from the decade's own apportionment, most
// gained first: "Texas +2; New York -1" ("" when none).
std::string seat_changes(void);

// CSV fields: quoted when they hold a comma, a quote or a line end, quotes
// doubled; csv_split reads one line of such fields back (false: malformed).
std::string csv_field(const std::string &s);
bool csv_split(const std::string &line, std::vector<std::string> *fields);

// Help pages opened from the Help menu.
int help_window_open(void);
const std::string &help_path(void);  // the file shown, from its data folder
void redraw_help_window(void);       // the page shown, again

// ---------------------------------------------------------------------------
// Commands (bound by name in the interface file)
// ---------------------------------------------------------------------------
// A command need not use what it is passed.
#define APP_COMMAND(fn) \
  int fn([[maybe_unused]] const char *name, [[maybe_unused]] int x, [[maybe_unused]] int y, \
         [[maybe_unused]] int code)
APP_COMMAND(cmd_file);
APP_COMMAND(cmd_doquit);
APP_COMMAND(cmd_dosavesc);
APP_COMMAND(cmd_get_map_pos);
APP_COMMAND(cmd_redrawf);
APP_COMMAND(cmd_gro_inc);
APP_COMMAND(cmd_gro_d);
APP_COMMAND(cmd_imm_inc);
APP_COMMAND(cmd_imm_d);
APP_COMMAND(cmd_inc_y);
APP_COMMAND(cmd_dec_y);
APP_COMMAND(cmd_mig_inc);
APP_COMMAND(cmd_show_migs);
APP_COMMAND(cmd_done_table);
APP_COMMAND(cmd_go_to_map);
APP_COMMAND(cmd_go_to_table);
APP_COMMAND(cmd_done_map);
APP_COMMAND(cmd_mig_d);
APP_COMMAND(cmd_move_inc);
APP_COMMAND(cmd_move_dec);
APP_COMMAND(cmd_enter_source);
APP_COMMAND(cmd_enter_dest);
APP_COMMAND(cmd_decade);
APP_COMMAND(cmd_d1960);
APP_COMMAND(cmd_d1970);
APP_COMMAND(cmd_d1980);
APP_COMMAND(cmd_d1990);
APP_COMMAND(cmd_d2000);
APP_COMMAND(cmd_d2010);
APP_COMMAND(cmd_d2020);
APP_COMMAND(cmd_inc_nat_imm);
APP_COMMAND(cmd_dec_nat_imm);
APP_COMMAND(cmd_helpprev);
APP_COMMAND(cmd_helpnext);
APP_COMMAND(cmd_helpdone);
APP_COMMAND(cmd_showhelp);
APP_COMMAND(cmd_help);
APP_COMMAND(cmd_view);
APP_COMMAND(cmd_selview);
APP_COMMAND(cmd_run_model);
APP_COMMAND(cmd_reallyquit);
APP_COMMAND(cmd_cancelquit);
APP_COMMAND(cmd_startup);
