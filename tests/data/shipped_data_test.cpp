// The data shipped in data/: every decade loads through the program's own
// loaders and gives the official seats; a ten-year projection lands on the next
// census; the states map holds every state where it can be picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "test_files.h"

namespace {

constexpr int DECADES[] = {1960, 1970, 1980, 1990, 2000, 2010, 2020};
// The decades whose next census has been taken.
constexpr int CALIBRATED[] = {1960, 1970, 1980, 1990, 2000, 2010};
constexpr int MAP_COLS = 425, MAP_ROWS = 279;
constexpr int DC = 11;

const std::map<std::string, std::string> &apportionment(int code) {
  static const auto app = read_tsv("apportionment.tsv");
  return app.at(code);
}

// Apportionment population of a census; the District by its resident count.
long census_population(int code, int year) {
  static const auto detail = read_tsv("apportionment_detail.tsv");
  const std::string y = std::to_string(year);
  return code == DC ? std::stol(detail.at(code).at("res" + y)) : std::stol(apportionment(code).at("apppop" + y));
}

int official_seats(int code, int year) {
  return std::stoi(apportionment(code).at("seats" + std::to_string(year)));
}

uint8_t no_colour(const char *) { return 0; }

// Runs in a fresh directory with the shipped relocan.rcf, reading the data
// through a link to them.
class ShippedData : public ::testing::Test {
 protected:
  void SetUp() override {
    enter_new_temp_dir("relocan-data-");
    link_shipped_data();
    std::string rcf = read_text(data_dir() + "/relocan.rcf");
    const std::string here = "datapath= ./\n";
    size_t at = rcf.find(here);
    ASSERT_NE(at, std::string::npos) << "relocan.rcf no longer reads its data from ./";
    rcf.replace(at, here.size(), "datapath= data/\n");
    write_text("relocan.rcf", rcf);
    state_color_lookup = no_colour;
    read_configuration_file();
    load_states_map();
    load_state_names();
  }
  static void load_decade(int year) {
    data_year = year;
    load_state_data();
    load_growth_rates();
    load_migrations();
    project_population(states, 0);
  }
};

TEST_F(ShippedData, ConfigurationNamesTheShippedFiles) {
  EXPECT_EQ(defaultyear, 1980);
  EXPECT_EQ(getname_on, 1);
  EXPECT_EQ(graphfileformat, GRAPH_GIF_16);
  EXPECT_EQ(interfacefile, "relocan.ui");
  for (const std::string *f : {&starthelpfile, &abouthelpfile, &overviewhelpfile, &menuhelpfile,
                               &windowhelpfile, &modelhelpfile})
    EXPECT_FALSE(f->empty());
}

TEST_F(ShippedData, NamesAreAlphabeticalWithTheDistrictLast) {
  auto known = read_tsv("states.tsv");
  ASSERT_EQ(known.size(), 51u);
  for (int r = 0; r < NUM_STATES; r++) {
    ASSERT_TRUE(known.count(states[r].index)) << "record " << r;
    EXPECT_EQ(states[r].name, known[states[r].index]["name"]);
    EXPECT_EQ(state_of_code[states[r].index], r);
    if (r > 0 && r < 50) {
      EXPECT_LT(strcmp(states[r - 1].name, states[r].name), 0) << states[r].name;
    }
  }
  EXPECT_EQ(states[50].index, DC);
}

// The seats on loading a decade are the apportionment made after its census.
TEST_F(ShippedData, EveryDecadeLoadsWithTheOfficialSeats) {
  for (int year : DECADES) {
    load_decade(year);
    long net = 0;
    int total = 0;
    for (const StateRecord &s : states) {
      net += s.net_migration;
      total += s.seats;
      EXPECT_EQ(s.base_pop * 10L, (census_population(s.index, year) + 50) / 100 * 100) << s.name << " " << year;
      // Natural increase, a few per thousand a year; deaths outnumber births
      // in some states since 2010.
      EXPECT_GT(s.growth, 0.99) << s.name << " " << year;
      EXPECT_LT(s.growth, 1.03) << s.name << " " << year;
      EXPECT_EQ(migration_table[state_of_code[s.index]][state_of_code[s.index]], 0) << s.name;
      if (s.index != DC) {
        EXPECT_EQ(s.seats, official_seats(s.index, year)) << s.name << " " << year;
      }
    }
    EXPECT_EQ(net, 0) << year;
    EXPECT_EQ(total, 435) << year;
    EXPECT_EQ(states[50].seats, 0);
  }
}

// Ten years on from a census the model reaches the next census: its
// populations within a hundred persons and exactly its seats.
TEST_F(ShippedData, TenYearProjectionLandsOnTheNextCensus) {
  for (int year : CALIBRATED) {
    load_decade(year);
    project_population(states, 10);
    for (const StateRecord &s : states) {
      EXPECT_NEAR(s.cur_pop * 10.0, census_population(s.index, year + 10), 100) << s.name << " " << year;
      if (s.index != DC) {
        EXPECT_EQ(s.seats, official_seats(s.index, year + 10)) << s.name << " " << year;
      }
    }
  }
}

// The 2020s have no census to land on: sixty years on, the model still
// gives every state a population and the House its 435 seats.
TEST_F(ShippedData, TwentyTwentyRunsSixtyYearsOn) {
  load_decade(2020);
  for (int span = 10; span <= 60; span += 10) {
    project_population(states, span);
    int total = 0;
    for (const StateRecord &s : states) {
      EXPECT_GT(s.cur_pop, 1) << s.name << " " << span;
      total += s.seats;
    }
    EXPECT_EQ(total, 435) << span;
  }
}

// The immigration file as shipped with the four decades 1960 to 1990 (its
// format names five keywords) still loads those decades exactly as the file
// of seven does, and refuses 2000, which it has no column for.
TEST_F(ShippedData, FourDecadeImmigrationFileLoadsAsBefore) {
  namespace fs = std::filesystem;
  fs::create_directory("old");
  for (const auto &entry : fs::directory_iterator(data_dir()))
    if (entry.path().filename() != "IMMIG.DAT") fs::create_symlink(entry.path(), "old" / entry.path().filename());
  fs::copy_file(source_dir() + "/tests/data/IMMIG_1960_1990.DAT", "old/IMMIG.DAT");
  for (int year : {1960, 1970, 1980, 1990}) {
    datapath = "data/";
    load_decade(year);
    std::vector<int32_t> now;
    for (const StateRecord &s : states) now.push_back(s.net_immigration);
    datapath = "old/";
    load_decade(year);
    for (int k = 0; k < NUM_STATES; k++) EXPECT_EQ(states[k].net_immigration, now[k]) << states[k].name << " " << year;
  }
  EXPECT_EXIT(
      {
        if (!std::freopen("stdout.txt", "w", stdout)) std::abort();
        load_decade(2000);
      },
      testing::ExitedWithCode(255), "");
  EXPECT_EQ(read_text("error.log"), error_log_banner + "No immigration figures for 2000.\nError while reading immigrations.\n");
}

// An independent reading of every migration file: its checksum is the plain
// int32 sum of its 2601 values, none negative.
TEST_F(ShippedData, MigrationChecksumsAreThePlainSumsOfTheTables) {
  for (const char *name : {"ST_MIG56.DAT", "ST_MIG67.DAT", "ST_MIG78.DAT", "ST_MIG89.DAT", "ST_MIG910.DAT",
                           "ST_MIG1011.DAT", "ST_MIG1112.DAT"}) {
    std::string text = read_text(data_dir() + "/" + name);
    size_t table = text.find("format= migtable tamrof");
    size_t end = text.find("endformat", table);
    size_t sum_at = text.find("checksum= ");
    ASSERT_TRUE(table != std::string::npos && end != std::string::npos && sum_at != std::string::npos) << name;
    std::istringstream in(text.substr(table + 23, end - table - 23));
    uint32_t sum = 0;
    int count = 0;
    for (long v; in >> v; count++) {
      EXPECT_GE(v, 0) << name;
      sum += static_cast<uint32_t>(v);
    }
    EXPECT_EQ(count, 51 * 51) << name;
    EXPECT_EQ(static_cast<int32_t>(sum), std::stol(text.substr(sum_at + 10))) << name;
  }
}

// Each row's runs, read straight from the file, cover exactly the columns,
// and the row lengths account for every byte.
TEST(StatesMapFile, RowsCoverExactlyTheColumns) {
  std::string f = read_text(data_dir() + "/STATES.MAP");
  ASSERT_GT(f.size(), 10u + 2 * MAP_ROWS);
  auto byte = [&](size_t i) { return static_cast<uint8_t>(f[i]); };
  auto word = [&](size_t i) { return byte(i) | byte(i + 1) << 8; };
  EXPECT_EQ(f.substr(0, 3), "RUN");
  EXPECT_EQ(byte(3), 0x88);
  ASSERT_EQ(word(4), MAP_ROWS);
  ASSERT_EQ(word(6), MAP_COLS);
  size_t p = 10 + 2 * MAP_ROWS;
  for (int y = 0; y < MAP_ROWS; y++) {
    size_t len = word(10 + 2 * y);
    ASSERT_EQ(len % 2, 0u) << "row " << y;
    ASSERT_LE(p + len, f.size()) << "row " << y;
    int cols = 0;
    for (size_t i = p; i < p + len; i += 2) cols += byte(i) == 0 ? 256 : byte(i);
    EXPECT_EQ(cols, MAP_COLS) << "row " << y;
    p += len;
  }
  EXPECT_EQ(p, f.size());
}

class ShippedMap : public ShippedData {
 protected:
  void SetUp() override {
    ShippedData::SetUp();
    pixels_.assign(MAP_ROWS, std::vector<uint16_t>(MAP_COLS));
    for (int y = 0; y < MAP_ROWS; y++) CVgetpicturerow(&states_map, 0, y, pixels_[y].data(), MAP_COLS);
  }
  uint16_t at(int x, int y) const { return pixels_[y][x]; }
  std::vector<std::vector<uint16_t>> pixels_;
};

// Every state can be picked, the smallest with room to spare, and the label
// point of each lies on its own state.
TEST_F(ShippedMap, EveryStateIsOnTheMapWhereItsLabelIs) {
  std::map<int, int> count;
  for (int y = 0; y < MAP_ROWS; y++)
    for (int x = 0; x < MAP_COLS; x++) count[at(x, y)]++;
  for (const auto &[code, n] : count)
    EXPECT_TRUE(code == 0 || (code < NUM_CODES && state_of_code[code] != NO_RECORD)) << "code " << code;
  for (const StateRecord &s : states) {
    EXPECT_GE(count[s.index], 20) << s.name;
    EXPECT_EQ(at(s.labelx, s.labely), s.index) << s.name;
  }
  EXPECT_GE(count[44], 30);  // Rhode Island
  EXPECT_GE(count[10], 30);  // Delaware
}

// The District fills the inside of the callout box drawn over the map; the
// box's outline and its surroundings hold no land; the picture keeps clear of
// the window's edges.
TEST_F(ShippedMap, DistrictBlockFillsTheCalloutBox) {
  for (int y = 104; y <= 121; y++) {
    for (int x = 392; x <= 414; x++) {
      bool inside = x >= 394 && x <= 412 && y >= 106 && y <= 119;
      EXPECT_EQ(at(x, y), inside ? DC : 0) << x << "," << y;
    }
  }
  for (int x = 0; x < MAP_COLS; x++) EXPECT_EQ(at(x, 0), 0) << "row 0, column " << x;
  for (int y = 0; y < MAP_ROWS; y++) EXPECT_EQ(at(0, y), 0) << "column 0, row " << y;
}

}  // namespace
