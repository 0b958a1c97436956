// The journal, journal.csv, in the whole program with the shipped data:
// students one after the other in one folder, a session killed half-way,
// the journal turned off or impossible to keep, and a name that needs
// quoting carried through to relocan-report.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "app/report_run.h"
#include "lesson_fixture.h"

namespace {

const std::string HEADER = "time,session,user,decade,event,state,value,detail";

// A line's fields split at every comma: the fixtures' names hold none
// except where a test reads the raw line.
std::vector<std::string> fields_of(const std::string &line) {
  std::vector<std::string> f;
  std::stringstream ss(line);
  for (std::string cell; std::getline(ss, cell, ',');) f.push_back(cell);
  if (!line.empty() && line.back() == ',') f.push_back("");
  return f;
}

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) lines.push_back(line);
  return lines;
}

bool all_digits(const std::string &s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A count as the screen shows it: not 0, with a 0 after its digits.
bool shown_count(const std::string &s) {
  std::string d = !s.empty() && s[0] == '-' ? s.substr(1) : s;
  return all_digits(d) && d[0] != '0' && d.back() == '0';
}

// 2027-01-04T09:15:03 followed by the offset.
bool local_time_with(const std::string &s, const std::string &offset) {
  if (s.size() != 19 + offset.size() || s.compare(19, std::string::npos, offset) != 0) return false;
  for (size_t i = 0; i < 19; i++) {
    char c = s[i];
    char want = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '0';
    if (want == '0' ? c < '0' || c > '9' : c != want) return false;
  }
  return true;
}

struct Entry {
  std::string time, session, user, decade, event, state, value, detail;
};

std::vector<Entry> journal_entries(const std::string &file = "journal.csv") {
  std::vector<Entry> out;
  std::vector<std::string> lines = lines_of(read_text(file));
  EXPECT_FALSE(lines.empty()) << "no " << file;
  if (lines.empty()) return out;
  EXPECT_EQ(lines[0], HEADER);
  for (size_t i = 1; i < lines.size(); i++) {
    std::vector<std::string> f = fields_of(lines[i]);
    EXPECT_EQ(f.size(), 8u) << lines[i];
    f.resize(8);
    out.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
  }
  return out;
}

// One start of the program in a child process, in the current folder (each
// start needs the library's module state fresh); its exit status, or 128
// and the signal that ended it.
int session_in_child(const std::vector<Step> &steps) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    run_program(steps);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A check made inside the child: a failure ends it with status 3.
Step expect_in_child(std::function<bool()> ok, std::string what) {
  return [ok, what] {
    if (ok()) return;
    std::fprintf(stderr, "in the session: %s\n", what.c_str());
    _exit(3);
  };
}

// The journal's last value is what the field shows on the screen.
Step last_value_shown(const char *window, const char *field, const char *back) {
  return expect_in_child(
      [window, field, back] {
        std::vector<std::string> lines = lines_of(read_text("journal.csv"));
        std::vector<std::string> f = fields_of(lines.back());
        return f.size() == 8 && !f[6].empty() && field_shows(window, field, back, f[6]);
      },
      std::string("the journal's last value is not what ") + field + " shows");
}

Step pick_state(const char *name) {
  return [name] { queue_pick(record_named(name)); };
}

std::vector<Step> quit_steps(void) { return {choose_from_file_menu(2), press("Quit", "quitb")}; }

std::vector<Step> joined(std::vector<Step> a, const std::vector<Step> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The seats the 1990 census moved, against the 1980 apportionment: the
// shipped data projected ten years land on it (CENSUS.DAT), most gained
// first, equal changes in the order of the state names file.
const char *const SEATS_1990 =
    "California +7; Florida +4; Texas +3; Arizona +1; Georgia +1; North Carolina +1; "
    "Virginia +1; Washington +1; Iowa -1; Kansas -1; Kentucky -1; Louisiana -1; "
    "Massachusetts -1; Montana -1; New Jersey -1; West Virginia -1; Illinois -2; "
    "Michigan -2; Ohio -2; Pennsylvania -2; New York -3";

TEST(Journal, TwoStudentsOneAfterTheOtherInOneFolder) {
  setenv("TZ", "EST5", 1);  // a zone without summer time: every offset is -05:00
  tzset();
  enter_program_dir("getname= true\n");
  std::vector<Step> ada = {
      type_name("Ada"),
      press("year", "Inc_year"),
      choose_from_file_menu(1),  // Run the model
      pick_state("Nevada"),
      press("edit_state", "Inc_g"),
      last_value_shown("edit_state", "state_growth_rate", "state_growth_rate_back"),
      press("edit_state", "Inc_m"),
      last_value_shown("edit_state", "state_net_migration", "state_net_migration_back"),
      press("edit_state", "Inc_i"),
      last_value_shown("edit_state", "state_net_immigration", "state_net_immigration_back"),
      press("national_imm", "natimm_inc"),
      last_value_shown("national_imm", "nat_imm", "nat_imm_back"),
      choose_from_file_menu(0),  // a picture of the screen
  };
  ASSERT_EQ(session_in_child(joined(ada, quit_steps())), 0);
  std::vector<Step> bob = {
      type_name("Bob"),
      choose_decade(0),
      press("move", "sourceb"),
      pick_state("New York"),
      press("move", "destb"),
      pick_state("Florida"),
      press("move", "move_up"),
      last_value_shown("move", "move_amount", "move_amount_back"),
  };
  ASSERT_EQ(session_in_child(joined(bob, quit_steps())), 0);

  std::vector<Entry> e = journal_entries();
  struct Expected {
    const char *user, *decade, *event, *state, *value, *detail;
  };
  // "*": a figure the screen was seen to show in the session.
  const Expected expected[] = {
      {"", "1980", "start", "", "", ""},
      {"Ada", "1980", "login", "", "", ""},
      {"Ada", "1980", "year", "", "1990", SEATS_1990},
      {"Ada", "1980", "run_model", "", "1990", SEATS_1990},
      // Nevada's 1980 rate, 10.3812 a thousand (1.04 per cent), a quarter point up.
      {"Ada", "1980", "gro_inc", "Nevada", "1.29", ""},
      {"Ada", "1980", "mig_inc", "Nevada", "*", ""},
      {"Ada", "1980", "imm_inc", "Nevada", "*", ""},
      {"Ada", "1980", "national_immigration", "", "*", ""},
      {"Ada", "1980", "capture", "", "apprtn00.gif", ""},
      {"Ada", "1980", "quit", "", "", ""},
      {"", "1980", "start", "", "", ""},
      {"Bob", "1980", "login", "", "", ""},
      {"Bob", "1960", "decade", "", "1960", ""},
      {"Bob", "1960", "move", "", "*", "from New York to Florida"},
      {"Bob", "1960", "quit", "", "", ""},
  };
  ASSERT_EQ(e.size(), std::size(expected));
  for (size_t i = 0; i < e.size(); i++) {
    SCOPED_TRACE(i);
    const Expected &x = expected[i];
    EXPECT_EQ(e[i].user, x.user);
    EXPECT_EQ(e[i].decade, x.decade);
    EXPECT_EQ(e[i].event, x.event);
    EXPECT_EQ(e[i].state, x.state);
    if (std::string(x.value) == "*") {
      EXPECT_TRUE(shown_count(e[i].value)) << e[i].value;
    } else {
      EXPECT_EQ(e[i].value, x.value);
    }
    EXPECT_EQ(e[i].detail, x.detail);
    EXPECT_TRUE(local_time_with(e[i].time, "-05:00")) << e[i].time;
    if (i > 0) {
      EXPECT_LE(e[i - 1].time, e[i].time);
    }
    EXPECT_TRUE(all_digits(e[i].session)) << e[i].session;
    EXPECT_EQ(e[i].session, e[i < 10 ? 0 : 10].session);
  }
  EXPECT_NE(e[0].session, e[10].session);
  EXPECT_EQ(read_text("output.log"), "User is: Bob\nUser is reading 1960 data.\nUser Bob exiting.\n\n\n");
  EXPECT_EQ(read_text("error.log").find("journal"), std::string::npos);

  // The teacher's summary of the two.
  int status = -1;
  std::string report = report_output({"--journal", "journal.csv"}, &status);
  EXPECT_EQ(status, 0);
  std::vector<std::string> rows = lines_of(report);
  ASSERT_EQ(rows.size(), 3u) << report;
  EXPECT_EQ(rows[0], "user,start,end,minutes,decade,year_reached,edits,moves,model_runs,captures,"
                     "last_seats_changed");
  std::vector<std::string> a = fields_of(rows[1]), b = fields_of(rows[2]);
  ASSERT_EQ(a.size(), 11u);
  ASSERT_EQ(b.size(), 11u);
  EXPECT_EQ(a[0], "Ada");
  EXPECT_EQ(a[1], e[0].time);
  EXPECT_EQ(a[2], e[9].time);
  const std::vector<std::string> ada_counts = {"1980", "1990", "4", "0", "1", "1", SEATS_1990};
  EXPECT_EQ(std::vector<std::string>(a.begin() + 4, a.end()), ada_counts);
  EXPECT_EQ(b[0], "Bob");
  EXPECT_EQ(b[1], e[10].time);
  const std::vector<std::string> bob_counts = {"1960", "", "0", "1", "0", "0", ""};
  EXPECT_EQ(std::vector<std::string>(b.begin() + 4, b.end()), bob_counts);
}

TEST(Journal, ASessionKilledAfterItsThirdActionKeepsThoseThree) {
  enter_program_dir("getname= true\n");
  int status = session_in_child({
      type_name("Cy"),
      pick_state("Ohio"),
      press("edit_state", "Dec_g"),
      press("year", "Inc_year"),
      [] { raise(SIGKILL); },
      press("year", "Inc_year"),
  });
  ASSERT_EQ(status, 128 + SIGKILL);
  std::vector<Entry> e = journal_entries();
  std::vector<std::string> events;
  for (const Entry &x : e) events.push_back(x.event);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "login", "gro_d", "year"}));
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[3].value, "1990");
  EXPECT_EQ(read_text("journal.csv").back(), '\n');
  EXPECT_EQ(read_text("output.log"), "User is: Cy\nUser incremented year to 1990.\n");
}

// Control-Q ends the program through the fatal path: its message is the
// session's last entry.
TEST(Journal, AFatalEndIsItsLastEntry) {
  enter_program_dir("getname= true\n");
  ASSERT_EQ(session_in_child({type_name("Di"), [] { headless_key(17); }}), 255);
  std::vector<Entry> e = journal_entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[2].event, "fatal");
  EXPECT_EQ(e[2].user, "Di");
  EXPECT_EQ(e[2].detail, "Program terminated by the user pressing 'Control-Q'.");
}

std::vector<Step> short_lesson(void) {
  return {pick_state("Texas"), press("edit_state", "Inc_g"), press("year", "Inc_year"),
          press("year", "Inc_year")};
}

TEST(Journal, OffWritesNothing) {
  for (const char *word : {"off", "OFF"}) {
    SCOPED_TRACE(word);
    enter_program_dir(std::string("getname= false\njournal= ") + word + "\n");
    ASSERT_EQ(session_in_child(joined(short_lesson(), quit_steps())), 0);
    struct stat st;
    EXPECT_NE(stat("journal.csv", &st), 0);
    EXPECT_NE(stat(word, &st), 0);
    EXPECT_EQ(read_text("error.log"), error_log_banner);
    EXPECT_EQ(read_text("output.log"), "User incremented year to 1990.\nUser incremented year to 2000.\n");
  }
}

TEST(Journal, AnotherNameIsWrittenThere) {
  enter_program_dir("getname= false\njournal= lesson.csv\n");
  ASSERT_EQ(session_in_child(joined(short_lesson(), quit_steps())), 0);
  std::vector<Entry> e = journal_entries("lesson.csv");
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[1].event, "gro_inc");
  EXPECT_EQ(e[4].event, "quit");
  struct stat st;
  EXPECT_NE(stat("journal.csv", &st), 0);
}

// A journal that cannot be kept is said once in error.log; the lesson, and
// output.log, go on as ever.
TEST(Journal, OneThatCannotBeKeptIsSaidOnceAndTheLessonPlaysOn) {
  struct Case {
    const char *what, *setting, *message;
  };
  const Case cases[] = {
      {"read-only folder", "ro/journal.csv", "Unable to open the journal ro/journal.csv: Permission denied\n"},
      {"no such folder", "gone/journal.csv",
       "Unable to open the journal gone/journal.csv: No such file or directory\n"},
      {"every write fails", "/dev/full", "Unable to write to the journal /dev/full: No space left on device\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "read-only folder" && geteuid() == 0) {
      std::printf("a read-only folder does not stop root: skipped\n");
      continue;
    }
    enter_program_dir(std::string("getname= false\njournal= ") + c.setting + "\n");
    ASSERT_EQ(mkdir("ro", 0555), 0);
    ASSERT_EQ(session_in_child(joined(short_lesson(), quit_steps())), 0);
    EXPECT_EQ(read_text("error.log"), error_log_banner + c.message);
    EXPECT_EQ(read_text("output.log"), "User incremented year to 1990.\nUser incremented year to 2000.\n");
  }
}

// A name with a comma and quotes: quoted in the journal as spreadsheets
// read it, and the same in the report.
TEST(Journal, ANameWithACommaAndQuotesRoundTrips) {
  enter_program_dir("getname= true\n");
  ASSERT_EQ(session_in_child(joined({type_name("Smith, \"Al\"")}, quit_steps())), 0);
  std::vector<std::string> lines = lines_of(read_text("journal.csv"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[2].find(R"(,"Smith, ""Al""",1980,login,,,)"), std::string::npos) << lines[2];
  int status = -1;
  std::vector<std::string> rows = lines_of(report_output({"--journal", "journal.csv"}, &status));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].rfind(R"("Smith, ""Al""",)", 0), 0u) << rows[1];
  EXPECT_EQ(status, 0);
}

}  // namespace
