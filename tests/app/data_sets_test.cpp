// The configuration file and one decade's data sets, through the loaders,
// on a small generated data set in a fresh directory.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app.h"
#include "fixture_data.h"

namespace {

// The configuration comes first because it sets defaultyear and the paths and file names that the
// loaders use. The years must be set before load_decade, which picks its files by data_year.
void load_everything() {
  read_configuration_file();
  data_year = defaultyear;
  projection_year = defaultyear;
  load_state_names();
  load_decade();
}

// Changes only the first occurrence, so the piece searched for must be long enough to hit the
// right place. Text without that piece comes back unchanged, and an empty replacement deletes the
// piece.
std::string replace(std::string s, const std::string &from, const std::string &to) {
  size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// A piece that is not in the file leaves it as it was, without any message. When the fixture's
// wording changes, the edits that quote it must follow.
void edit(const std::string &file, const std::string &from, const std::string &to) {
  write_text(file, replace(read_text(file), from, to));
}

// Keeps the first n lines of a file.
void keep_lines(const std::string &file, int n) {
  // The file must hold at least n line ends. Past the last one find gives npos, npos + 1 wraps to
  // 0, and the search would start again at the top.
  std::string text = read_text(file);
  size_t at = 0;
  for (int k = 0; k < n; k++) at = text.find('\n', at) + 1;
  write_text(file, text.substr(0, at));
}

// Cuts a file just before the last occurrence of a piece of text.
void cut_before_last(const std::string &file, const std::string &piece) {
  std::string text = read_text(file);
  write_text(file, text.substr(0, text.rfind(piece)));
}

// Logged when the text ends where a whole number is due, ahead of the loader's own message. Other
// text in the number's place does not log it, as the not_a_number cases show.
const std::string no_integer = "Unexpected error in CVrdinteger\n";

// All seven decades' files side by side, each with figures of its own: a
// decade reads its own, and its migration table from the file named here.
TEST(DataSets, EachDecadeReadsTheFilesOfItsYear) {
  const struct {
    int year;
    const char *mig;
  } cases[] = {{1960, "ST_MIG56.DAT"}, {1970, "ST_MIG67.DAT"}, {1980, "ST_MIG78.DAT"}, {1990, "ST_MIG89.DAT"},
               {2000, "ST_MIG910.DAT"}, {2010, "ST_MIG1011.DAT"}, {2020, "ST_MIG1112.DAT"}};
  constexpr int DECADES = 7;
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.imm[0] = {100, 200, 300, 400, 500, 600, 700};  // persons: 1 to 7 hundreds by decade
  for (int d = 0; d < DECADES; d++) {
    fx.pops[0] = 1000 + d;        // hundreds
    fx.rates[0] = d;              // per thousand a year
    fx.mig[0][1] = 100 * (d + 1); // persons
    fx.write(cases[d].year);
  }
  read_configuration_file();
  load_state_names();
  auto load_year = [](int year) {
    data_year = projection_year = year;
    load_decade();
  };
  for (int d = 0; d < DECADES; d++) {
    SCOPED_TRACE(cases[d].year);
    load_year(cases[d].year);
    EXPECT_EQ(states[0].base_pop, 10000 + 10 * d);
    EXPECT_DOUBLE_EQ(states[0].growth, 1 + d / 1000.0);
    EXPECT_EQ(migration_table[0][1], d + 1);
    EXPECT_EQ(states[0].net_immigration, d + 1);
    EXPECT_EQ(states[50].seats, 0);
  }
  // Without that one file the decade cannot load; the next one still does.
  for (int d = 0; d < DECADES; d++) {
    SCOPED_TRACE(cases[d].year);
    ASSERT_EQ(remove(cases[d].mig), 0);
    EXPECT_EXIT(load_year(cases[d].year), testing::ExitedWithCode(255), "");
    EXPECT_EQ(read_text("error.log"),
              error_log_banner + "Unable to open migration database for year: " + std::to_string(cases[d].year) + "\n");
    if (d < DECADES - 1) {
      load_year(cases[d + 1].year);
      EXPECT_EQ(migration_table[0][1], d + 2);
    }
  }
}

// Moving record 0 from code 1 to code 56 leaves code 1 without an owner, so its entry must be
// NO_RECORD, while code 2 still leads to record 1. The name with a space in it must stay whole,
// and record 7 has the fixture's label position k, 2k = 7, 14.
TEST(DataSets, NamesCodesAndLabelsFillTheRecords) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.codes[0] = 56;
  fx.names[1] = "New Hampshire";
  fx.write(1980);
  load_everything();
  EXPECT_STREQ(states[1].name, "New Hampshire");
  EXPECT_EQ(states[0].index, 56);
  EXPECT_EQ(state_of_code[56], 0);
  EXPECT_EQ(state_of_code[1], NO_RECORD);
  EXPECT_EQ(state_of_code[2], 1);
  EXPECT_EQ(states[7].labelx, 7);
  EXPECT_EQ(states[7].labely, 14);
}

// The expected values fit adding 50 and then dividing by 100 with truncation: 149 gives 199 / 100
// = 1, 150 gives 200 / 100 = 2, and -150 gives -100 / 100 = -1. An exact half therefore goes up,
// also below zero.
TEST(DataSets, MigrationValuesRoundToHundredsAndNetToZero) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.mig[0][1] = 149;   // 1
  fx.mig[0][2] = 150;   // 2
  fx.mig[3][0] = -150;  // -1
  fx.mig[4][5] = 12345; // 123
  fx.mig[5][4] = 2050;  // 21
  fx.write(1980);
  load_everything();
  EXPECT_EQ(migration_table[0][1], 1);
  EXPECT_EQ(migration_table[0][2], 2);
  EXPECT_EQ(migration_table[3][0], -1);
  EXPECT_EQ(migration_table[4][5], 123);
  EXPECT_EQ(migration_table[5][4], 21);
  // A row holds what leaves a state and a column what arrives. Record 0 receives -1 from record 3
  // and sends 1 and 2, which makes -4.
  EXPECT_EQ(states[0].net_migration, -1 - 1 - 2);
  EXPECT_EQ(states[4].net_migration, 21 - 123);
  // The net figures are built from the rounded flows, each added to one state and taken from
  // another, so they cancel out exactly. Rounding the net figures instead could leave a remainder.
  long sum = 0;
  for (const StateRecord &s : states) sum += s.net_migration;
  EXPECT_EQ(sum, 0);
}

// The two flows add up to 4000000000, which as an int32 is 4000000000 - 4294967296 = -294967296.
// The loader has to wrap its own sum in the same way, or the file would be refused.
TEST(DataSets, ChecksumIsAnInt32Sum) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.mig[1][2] = 2000000000;
  fx.mig[2][1] = 2000000000;  // the sum wraps past 2^31
  fx.write(1980);
  // Makes sure that the fixture's sum has really wrapped, since the load below would otherwise
  // prove nothing about it.
  ASSERT_LT(fx.checksum(), 0);
  load_everything();
  EXPECT_EQ(migration_table[1][2], 20000000);
}

TEST(DataSets, CarriageReturnLineEndsAreAccepted) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.mig[0][1] = 500;
  fx.write(1980);
  // Bare carriage returns with empty lines glue a CR to the next keyword.
  std::string text = fx.migration_text(1980, fx.checksum());
  // Every line end is changed, so no newline is left in the file to end a line.
  for (char &ch : text)
    if (ch == '\n') ch = '\r';
  // The piece includes migtable because replace takes the first match, and a bare format= would
  // hit the fipscode block instead.
  text = replace(text, "\rformat= migtable", "\r\rformat= migtable");
  text = replace(text, "\rchecksum=", "\r\rchecksum=");
  write_text("ST_MIG78.DAT", text);
  load_everything();
  EXPECT_EQ(migration_table[0][1], 5);
}

// A rate of 12.5 per thousand becomes the yearly factor 1 + 12.5 / 1000, and a rate of 0 gives
// 1.0. For 1980 the third immigration column counts: 349 persons give 3 hundreds and -250 give -2,
// while the other columns of record 4 would give 1, 2 or 4.
TEST(DataSets, GrowthAndImmigrationOfTheDecade) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.rates[2] = 12.5;
  fx.imm[4] = {100, 200, 349, 400};
  fx.imm[5] = {0, 0, -250, 0};
  fx.write(1980);
  load_everything();
  EXPECT_DOUBLE_EQ(states[2].growth, 1.0125);
  EXPECT_DOUBLE_EQ(states[3].growth, 1.0);
  EXPECT_EQ(states[4].net_immigration, 3);
  EXPECT_EQ(states[5].net_immigration, -2);
}

TEST(Configuration, DefaultsAndValues) {
  struct Case {
    std::string extra;
    bool defaultyear;
    int year, format, getname;
  } cases[] = {
      {"", false, 1980, 0, 0},
      {"graphfileformat= ps_color\n", true, 1980, 3, 0},
      {"graphfileformat= GIF_16\n", true, 1980, 4, 0},
      {"graphfileformat= BMP_16\ngraphfileformat= PS_GRAY\n", true, 1980, 2, 0},
      {"GRAPHFILEFORMAT= GIF_16\n", true, 1980, 0, 0},
      {"graphfileformat= JPEG\n", true, 1980, 0, 0},
      {"getname= TRUE\nunknown= 7 8\n", true, 1980, 0, 1},
      // A value of 80 characters is whole, under any key: the keys after it count.
      {"unknown= " + std::string(80, 'x') + "\ngetname= true\n", true, 1980, 0, 1},
      {"getname= yes\n", true, 1980, 0, 0},
  };
  for (const Case &c : cases) {
    enter_new_temp_dir("relocan-app-");
    FixtureData fx;
    fx.write_defaultyear = c.defaultyear;
    fx.rcf_extra = c.extra;
    fx.write(1980);
    reset_configuration();
    read_configuration_file();
    EXPECT_EQ(defaultyear, c.year) << c.extra;
    EXPECT_EQ(graphfileformat, c.format) << c.extra;
    EXPECT_EQ(getname_on, c.getname) << c.extra;
    EXPECT_EQ(statedata, "POP");
    EXPECT_EQ(datapath, "./");
  }
}

// Each broken file ends the program with its messages after the banner, on
// standard output too, and status 255.
struct Failure {
  // Also becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char *what;
  // Runs before the files are written, so the checksum and all the files agree with the change.
  // Either function may be nullptr.
  std::function<void(FixtureData &)> before;  // changes to the data
  std::function<void()> after;                // changes to the written files
  std::string log;                            // error.log after the banner
};

// GoogleTest calls this to show the parameter in its messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const Failure &f, std::ostream *os) { *os << f.what; }

class LoadFailure : public testing::TestWithParam<Failure> {};

TEST_P(LoadFailure, IsFatalWithItsMessage) {
  const Failure &f = GetParam();
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  if (f.before) f.before(fx);
  fx.write(1980);
  if (f.after) f.after();
  // Standard output is redirected inside the child, so the test runner keeps its own. If that
  // fails, abort ends the child by a signal, which does not pass for exit status 255.
  EXPECT_EXIT(
      {
        if (!std::freopen("stdout.txt", "w", stdout)) std::abort();
        load_everything();
      },
      testing::ExitedWithCode(255), "");
  // The whole log is compared, so a message too many fails the case just as a missing one does.
  EXPECT_EQ(read_text("error.log"), error_log_banner + f.log);
  // Only the fatal message, which is the log's last line in every case here,
  // is repeated on standard output.
  size_t last = f.log.rfind('\n', f.log.size() - 2);
  EXPECT_EQ(read_text("stdout.txt"), last == std::string::npos ? f.log : f.log.substr(last + 1));
}

const Failure failures[] = {
    {"no_configuration", nullptr, [] { remove("relocan.rcf"); }, "Unable to open configuration file.\n"},
    {"configuration_tag", nullptr, [] { edit("relocan.rcf", "AP_config", "AP_conf"); },
     "Database identification tag was not |AP_config|\nError while reading configuration file.\n"},
    {"configuration_value_missing", [](FixtureData &fx) { fx.rcf_extra = "datapath="; }, nullptr,
     "Error while reading configuration file.\n"},
    // A value over 80 characters is fatal under any key, and the key named:
    // under one the program does not know, the reading stopped there
    // silently, dropping every key after it.
    {"configuration_overlong_unknown_key",
     [](FixtureData &fx) { fx.rcf_extra = "notakey= " + std::string(81, 'x') + "\ngetname= true\n"; }, nullptr,
     "String exceded maximum size in rd_stringhelp\nThe value of |notakey=| in relocan.rcf is longer than 80 "
     "characters.\nError while reading configuration file.\n"},
    {"configuration_overlong_word_key", [](FixtureData &fx) { fx.rcf_extra = "datapath= " + std::string(81, 'x'); },
     nullptr,
     "String exceded maximum size in rd_stringhelp\nThe value of |datapath=| in relocan.rcf is longer than 80 "
     "characters.\nError while reading configuration file.\n"},
    {"configuration_overlong_boolean", [](FixtureData &fx) { fx.rcf_extra = "getname= " + std::string(90, 't'); },
     nullptr,
     "String exceded maximum size in rd_stringhelp\nThe value of |getname=| in relocan.rcf is longer than 80 "
     "characters.\nError while reading configuration file.\n"},
    {"configuration_overlong_windowscale",
     [](FixtureData &fx) { fx.rcf_extra = "windowscale= " + std::string(81, '2'); }, nullptr,
     "String exceded maximum size in rd_stringhelp\nThe value of |windowscale=| in relocan.rcf is longer than 80 "
     "characters.\nError while reading configuration file.\n"},
    // Not a number: it used to read as year 0, with no file of that year.
    {"configuration_defaultyear_word", [](FixtureData &fx) { fx.rcf_extra = "defaultyear= abc\n"; }, nullptr,
     "defaultyear= |abc| is not a decade\n"},
    {"no_names", nullptr, [] { remove("NAMES.DAT"); }, "Unable to open state names file.\n"},
    // Without its key the name is the data directory itself.
    {"no_names_key", nullptr, [] { edit("relocan.rcf", "statenames= NAMES.DAT\n", ""); },
     "Unable to open state names file.\n"},
    {"names_count", nullptr, [] { edit("NAMES.DAT", "labelx labely", "labelxy"); },
     "Wrong number of data items in name database.\nError while reading STATE_NAMES.\n"},
    {"names_items", nullptr, [] { edit("NAMES.DAT", "color", "Color"); },
     "Wrong data items in name database.\nError while reading STATE_NAMES.\n"},
    {"names_code_range", [](FixtureData &fx) { fx.codes[3] = 57; }, nullptr,
     "State code 57 out of range in name database.\nError while reading STATE_NAMES.\n"},
    {"no_state_data", nullptr, [] { remove("POP80"); }, "Unable to open state data file for 1980.\n"},
    {"state_data_tag", nullptr, [] { edit("POP80", "STATE_DATA80", "STATE_DATA70"); },
     "Database identification tag was not |STATE_DATA80|\nError while reading STATE_DATA.\n"},
    {"state_data_count", nullptr, [] { edit("POP80", "name pop", "pop"); },
     "Wrong number of data items in 1980 database.\nError while reading STATE_DATA.\n"},
    {"state_data_items", nullptr, [] { edit("POP80", "pop", "population"); },
     "Wrong data items in 1980 data.\nError while reading STATE_DATA.\n"},
    {"no_growth", nullptr, [] { remove("80GRO.DAT"); }, "Unable to open state growth rate file for 1980.\n"},
    {"growth_count", nullptr, [] { edit("80GRO.DAT", "code rate", "code rate extra"); },
     "Error while reading state growth rates.\n"},
    {"growth_no_keyword", nullptr, [] { write_text("80GRO.DAT", "database= 80GrowthRates\n"); },
     "Error while reading state growth rates.\n"},
    {"no_migration", nullptr, [] { remove("ST_MIG78.DAT"); }, "Unable to open migration database for year: 1980\n"},
    {"checksum", nullptr,
     [] {
       FixtureData fx;
       write_text("ST_MIG78.DAT", fx.migration_text(1980, fx.checksum() + 1));
     },
     "Checksums don't match in 1980 migration database.\nError while reading migrations for year: 1980\n"},
    {"endformat", nullptr, [] { edit("ST_MIG78.DAT", "endformat", "endfrmat"); },
     "endformat expected in 1980 migration database.\n|endfrmat|\nError while reading migrations for year: 1980\n"},
    {"migration_format_words", nullptr, [] { edit("ST_MIG78.DAT", "fipscode tamrof", "fipscode codes tamrof"); },
     "Bad # of format words in migration database:2\nError while reading migrations for year: 1980\n"},
    {"migration_unknown", nullptr, [] { edit("ST_MIG78.DAT", "checksum=", "total="); },
     "Unknown error in 1980 migration database.\nError while reading migrations for year: 1980\n"},
    {"migration_format_eof", nullptr, [] { write_text("ST_MIG78.DAT", "database= ST_MIG80\nformat= fipscode"); },
     "Unexepected EOF while reading format keywords\nCan't read format in migration database.\n|format=|\n"
     "Error while reading migrations for year: 1980\n"},
    {"no_immigration", nullptr, [] { remove("IMMIG.DAT"); }, "Unable to open immigration database.\n"},
    // A format of three decades over entries of four: the second entry's
    // code is the first one's last figure.
    {"immigration_count", nullptr, [] { edit("IMMIG.DAT", "i80 i90", "i80"); },
     "Entry 2 of immigration database does not hold a new state's code (0).\nError while reading immigrations.\n"},
    {"immigration_code_twice", nullptr, [] { edit("IMMIG.DAT", "\n3 0", "\n2 0"); },
     "Entry 3 of immigration database does not hold a new state's code (2).\nError while reading immigrations.\n"},
    // Files that end early or hold other text where a number belongs. Header
    // lines before the first entry: names 3, state data, growth and
    // immigration 2, migration 5 (its fipscode block comes first).
    {"names_after_30_states", nullptr, [] { keep_lines("NAMES.DAT", 3 + 30); },
     no_integer + "Only 30 states in name database.\nError while reading STATE_NAMES.\n"},
    {"names_last_label_missing", nullptr, [] { cut_before_last("NAMES.DAT", " 100\n"); },
     no_integer + "Only 50 states in name database.\nError while reading STATE_NAMES.\n"},
    {"names_code_twice", [](FixtureData &fx) { fx.codes[9] = 5; }, nullptr,
     "State code 5 listed twice in name database.\nError while reading STATE_NAMES.\n"},
    {"state_data_after_20", nullptr, [] { keep_lines("POP80", 2 + 20); },
     no_integer + "Error while reading STATE_DATA.\n"},
    {"state_data_last_population_missing", nullptr, [] { cut_before_last("POP80", "6000\n"); },
     no_integer + "Error while reading STATE_DATA.\n"},
    {"state_data_population_not_a_number", nullptr, [] { edit("POP80", "1500", "many"); },
     "Error while reading STATE_DATA.\n"},
    {"growth_after_30", nullptr, [] { keep_lines("80GRO.DAT", 2 + 30); },
     no_integer + "Error while reading state growth rates.\n"},
    {"growth_last_rate_missing", nullptr, [] { cut_before_last("80GRO.DAT", "99\n"); },
     "Unexpected EOF in CVrdreal\nError while reading state growth rates.\n"},
    {"migration_codes_cut", nullptr, [] { keep_lines("ST_MIG78.DAT", 2); },
     no_integer + "Error while reading migrations for year: 1980\n"},
    {"migration_table_after_10_rows", nullptr, [] { keep_lines("ST_MIG78.DAT", 5 + 10); },
     no_integer + "Error while reading migrations for year: 1980\n"},
    {"migration_checksum_missing", nullptr, [] { cut_before_last("ST_MIG78.DAT", "0\n"); },
     no_integer + "Error while reading migrations for year: 1980\n"},
    {"immigration_after_10", nullptr, [] { keep_lines("IMMIG.DAT", 2 + 10); },
     no_integer + "Error while reading immigrations.\n"},
    {"immigration_not_a_number", nullptr, [] { edit("IMMIG.DAT", "\n3 0", "\n3 none"); },
     "Error while reading immigrations.\n"},
};

// The names appear in test filters and reports as All/LoadFailure.IsFatalWithItsMessage/ followed
// by the case's name.
INSTANTIATE_TEST_SUITE_P(All, LoadFailure, testing::ValuesIn(failures),
                         [](const testing::TestParamInfo<Failure> &i) { return std::string(i.param.what); });

// What a teacher met: the shipped 1980 state data cut in half loaded as
// populations of 0.
TEST(DataSets, ShippedStateDataCutInHalfIsFatal) {
  std::string dir = enter_new_temp_dir("relocan-app-");
  // The test works on copies, so the shipped files stay whole.
  for (const auto &e : std::filesystem::directory_iterator(data_dir()))
    if (e.is_regular_file()) std::filesystem::copy_file(e.path(), dir + "/" + e.path().filename().string());
  std::string text = read_text("STDATA80");
  write_text("STDATA80", text.substr(0, text.size() / 2));
  EXPECT_EXIT(load_everything(), testing::ExitedWithCode(255), "");
  std::string log = read_text("error.log");
  const std::string fatal = "Error while reading STATE_DATA.\n";
  // A shorter log would make the subtraction below wrap around, so the test stops here.
  ASSERT_GE(log.size(), fatal.size());
  EXPECT_EQ(log.substr(log.size() - fatal.size()), fatal);
  // The cut may fall where a number is due or elsewhere, so the reader's own line may or may not
  // be there. Nothing beyond that one line is allowed.
  EXPECT_LE(log.size(), error_log_banner.size() + no_integer.size() + fatal.size()) << log;
}

// The fixture writes no MAP.RUN, which gives the first failure. The second file has 1 row, 1
// column and a row of 2 bytes, all in order, but its type 0x80 is not one of the known ones. The
// length 14 is passed because the text contains zero bytes.
TEST(StatesMap, MissingOrBrokenMapIsFatal) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.write(1980);
  read_configuration_file();
  EXPECT_EXIT(load_states_map(), testing::ExitedWithCode(255), "");
  EXPECT_EQ(read_text("error.log"), error_log_banner + "Unable to open states map.\n");
  // With the first log gone, the check below can see only what the second run wrote.
  remove("error.log");
  write_text("MAP.RUN", std::string("RUN\x80\x01\x00\x01\x00\x00\x00\x02\x00\x01\x07", 14));
  EXPECT_EXIT(load_states_map(), testing::ExitedWithCode(255), "");
  EXPECT_EQ(read_text("error.log"), error_log_banner + "Unable to initialize map.\n");
}

// A map too large for memory: the address space is limited in the child so
// that the buffer cannot be had. The sanitizers reserve address space of their
// own, so this runs in the plain build only.
#if !defined(__SANITIZE_ADDRESS__)
void load_map_in_little_memory() {
  // The limit is 512 * 2^20 = 536870912 bytes. It holds for the whole process and the hard limit
  // is lowered too, so this may run only in the child of an EXPECT_EXIT.
  rlimit lim;
  lim.rlim_cur = lim.rlim_max = 512L << 20;
  setrlimit(RLIMIT_AS, &lim);
  load_states_map();
}
#endif

// The configuration loads without complaint when the key is left out; the failure comes only when
// the map is asked for, with the same message as for an absent file.
TEST(StatesMap, MissingMapKeyIsAMissingMap) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.write(1980);
  edit("relocan.rcf", "statesmap= MAP.RUN\n", "");
  read_configuration_file();
  EXPECT_EXIT(load_states_map(), testing::ExitedWithCode(255), "");
  EXPECT_EQ(read_text("error.log"), error_log_banner + "Unable to open states map.\n");
}

TEST(StatesMap, MapTooLargeForMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address space limits conflict with the sanitizer";
#else
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.write(1980);
  read_configuration_file();
  // The signature and a known type stand at the front, and truncate fills the rest with zeros. The
  // 2^32 bytes are eight times what the child may address.
  write_text("MAP.RUN", "RUN\x88");
  ASSERT_EQ(truncate("MAP.RUN", 1L << 32), 0);  // sparse: takes no disk space
  EXPECT_EXIT(load_map_in_little_memory(), testing::ExitedWithCode(255), "");
  EXPECT_EQ(read_text("error.log"), error_log_banner + "Unable to allocate space for map.\n");
#endif
}

// After the type come 1 row, 3 columns, two bytes of 0, the row's length of 4 bytes, and then the
// records 2, 7 and 1, 9. Numbers of two bytes have the low byte first.
TEST(StatesMap, LoadsAPicture) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.write(1980);
  read_configuration_file();
  // 1 row of 3 columns, type 0x88: a run of 2 of value 7, 1 of value 9.
  write_text("MAP.RUN", std::string("RUN\x88\x01\x00\x03\x00\x00\x00\x04\x00\x02\x07\x01\x09", 16));
  load_states_map();
  // One cell more than the picture has columns, to show that a place past the row's end reads as
  // 65535.
  uint16_t row[4];
  CVgetpicturerow(&states_map, 0, 0, row, 4);
  EXPECT_EQ(row[0], 7);
  EXPECT_EQ(row[1], 7);
  EXPECT_EQ(row[2], 9);
  EXPECT_EQ(row[3], 65535);
}

}  // namespace
