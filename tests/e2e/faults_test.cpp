// The whole program, headless, where something goes wrong in the middle of a
// lesson: a decade whose files are missing or damaged, the close box, a
// termination request, a capture format the program does not know, a
// missing version file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "lesson_fixture.h"
#include "runtime.h"

namespace fs = std::filesystem;

namespace {

// What the session holds: the records, the table and the years.
struct Session {
  StateRecord records[NUM_STATES];
  MigrationTable table;
  int32_t year, projection, immigration;
  int selected;
};

Session now(void) {
  Session s;
  std::memcpy(s.records, states, sizeof states);
  std::memcpy(s.table, migration_table, sizeof migration_table);
  s.year = data_year;
  s.projection = projection_year;
  s.immigration = national_immigration;
  s.selected = selected_state;
  return s;
}

bool same(const Session &a, const Session &b) {
  return std::memcmp(a.records, b.records, sizeof a.records) == 0 &&
         std::memcmp(a.table, b.table, sizeof a.table) == 0 && a.year == b.year &&
         a.projection == b.projection && a.immigration == b.immigration && a.selected == b.selected;
}

// A data folder "d" of links to the shipped data, with one file missing or
// replaced by a damaged copy.
struct Broken {
  const char *what;
  const char *file;
  const char *damage;  // null: the file is missing; else text put before its checksum
  std::string reader_said;
};

void PrintTo(const Broken &b, std::ostream *os) { *os << b.what; }

void make_data_folder(const Broken &b) {
  fs::create_directory("d");
  for (const fs::directory_entry &e : fs::directory_iterator(data_dir())) {
    std::string name = e.path().filename().string();
    if (name != b.file) fs::create_symlink(e.path(), fs::path("d") / name);
  }
  if (b.damage == nullptr) return;
  std::string text = read_text(data_dir() + "/" + b.file);
  size_t at = text.rfind("checksum=");
  write_text(std::string("d/") + b.file, text.substr(0, at) + b.damage + text.substr(at));
}

class DecadeThatCannotLoad : public testing::TestWithParam<Broken> {};

// The session goes on as it was: the loaded decade, every edit and the
// selection stay; the alert sounds; error.log and the hint lines name the
// file; the activity log records no decade that was not read. Another
// decade still loads afterwards.
TEST_P(DecadeThatCannotLoad, KeepsTheSession) {
  const Broken &b = GetParam();
  enter_program_dir("datapath= d/\n");
  make_data_folder(b);
  Session before{};
  int beeps = 0;
  std::string log_before;
  run_program({type_name("Ada"), [] { queue_pick(record_named("California")); }, press("edit_state", "Inc_g"),
               press("year", "Inc_year"),
               [&] {
                 before = now();
                 beeps = headless_beeps();
                 log_before = read_text("error.log");
                 choose_decade(0)();
               },
               [&] {
                 EXPECT_TRUE(same(now(), before)) << "the session changed";
                 EXPECT_EQ(headless_beeps(), beeps + 1);
                 EXPECT_EQ(CVcurrenthint(), -3) << "no note on the hint lines";
                 EXPECT_EQ(read_text("error.log"),
                           log_before + b.reader_said + "The 1960 data could not be loaded from |d/" + b.file +
                               "|: the 1980 data and every change are kept.\n");
                 headless_redraw();
               },
               [&] {
                 EXPECT_EQ(CVcurrenthint(), -3) << "a repaint lost the note";
                 choose_decade(1)();
               }});
  EXPECT_EQ(data_year, 1970);
  EXPECT_EQ(projection_year, 1970);
  EXPECT_EQ(selected_state, NO_STATE);
  EXPECT_EQ(read_text("output.log"), "User is: Ada\nUser incremented year to 1990.\nUser is reading 1970 data.\n");
  // The journal keeps the try that failed as well as the decade read.
  std::string journal = read_text("journal.csv");
  EXPECT_NE(journal.find(",Ada,1980,decade,,1960,not loaded: the 1980 data and every change are kept\n"),
            std::string::npos) << journal;
  EXPECT_NE(journal.find(",Ada,1970,decade,,1970,\n"), std::string::npos) << journal;
}

const Broken broken[] = {
    {"state_data_missing", "STDATA60", nullptr, "Unable to open state data file for 1960.\n"},
    {"growth_missing", "60GROWTH.DAT", nullptr, "Unable to open state growth rate file for 1960.\n"},
    {"migration_missing", "ST_MIG56.DAT", nullptr, "Unable to open migration database for year: 1960\n"},
    {"migration_damaged", "ST_MIG56.DAT", "# a stray line\nextra= 1\n",
     "Unknown error in 1960 migration database.\nError while reading migrations for year: 1960\n"},
};

INSTANTIATE_TEST_SUITE_P(All, DecadeThatCannotLoad, testing::ValuesIn(broken),
                         [](const testing::TestParamInfo<Broken> &i) { return std::string(i.param.what); });

// What the hint lines show: the note, on the screen.
TEST(DecadeNote, IsOnTheHintLines) {
  enter_program_dir("datapath= d/\n");
  make_data_folder(broken[2]);
  std::vector<uint8_t> hints;
  Box lines = {4, 432, 632, 44};  // the window "message"
  run_program({type_name("Ada"), [&] {
                 hints = pixels_of(lines);
                 choose_decade(0)();
               }});
  EXPECT_NE(pixels_of(lines), hints);
  if (const char *dir = std::getenv("RELOCAN_SHOT_DIR")) writepng(std::string(dir) + "/decade_note.png", screen_image());
}

// The close box asks as File -> Quit does, and only once; a menu open at
// the time is closed first. Cancel goes back to the lesson.
TEST(CloseBox, OpensTheQuitWindow) {
  enter_program_dir();
  run_program({type_name("Ada"),
               [] {
                 headless_move(164, 12);
                 headless_click(164, 12);  // the Decade menu, left open
                 headless_wait(30);
               },
               [] {
                 ASSERT_GE(openpopup, 0);
                 headless_close_box();
                 headless_wait(30);
               },
               [] {
                 EXPECT_EQ(openpopup, -1);
                 EXPECT_EQ(quit_window_open(), 1);
                 headless_close_box();
                 headless_wait(30);
               },
               [] {
                 EXPECT_EQ(quit_window_open(), 1);
                 EXPECT_EQ(toplevel, Win[window_index("Quit")].level) << "opened twice";
               }});
  EXPECT_EQ(read_text("output.log"), "User is: Ada\n");
}

// SIGTERM and SIGINT end as Quit does: the exit line, status 0.
TEST(TerminationDeathTest, EndsAsQuitDoes) {
  enter_program_dir();
  EXPECT_EXIT(run_program({type_name("Ada"), [] { headless_terminate(); }}), testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_text("output.log"), "User is: Ada\nUser Ada exiting.\n\n\n");
}

// A capture format the program does not know is said at the start; a
// capture then only beeps and makes no file.
TEST(CaptureFormat, UnknownIsReportedAtTheStart) {
  enter_program_dir("graphfileformat= GIF16\n");
  int beeps = 0;
  run_program({type_name("Ada"), [&] {
                 beeps = headless_beeps();
                 cmd_dosavesc(nullptr, 0, 0, 0);
               }});
  EXPECT_EQ(headless_beeps(), beeps + 1);
  std::string log = read_text("error.log");
  EXPECT_EQ(log.find(error_log_banner + "Unknown graphfileformat |GIF16| in relocan.rcf: captures are off.\n"), 0u)
      << log;
  for (const fs::directory_entry &e : fs::directory_iterator("."))
    EXPECT_NE(e.path().filename().string().rfind("apprtn", 0), 0u) << e.path();
}

// Every repaint looks for version.txt: its absence is said once.
TEST(VersionFile, MissingIsReportedOnce) {
  enter_program_dir();
  fs::remove("version.txt");
  run_program({type_name("Ada"), [] { headless_redraw(); }});
  EXPECT_EQ(read_text("error.log"), error_log_banner + "Can't open version file |version.txt|\n");
}

}  // namespace
