// The projection steps and the apportionment, on hand-made records and on
// the official census apportionment populations.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "app.h"
#include "fixture_data.h"

namespace {

// 51 records of equal population, growth 1, no migration or immigration.
void flat_records(int32_t pop) {
  memset(migration_table, 0, sizeof migration_table);
  for (int i = 0; i < NUM_STATES; i++) {
    StateRecord &s = states[i];
    snprintf(s.name, sizeof s.name, "S%d", i);
    s.base_pop = s.cur_pop = pop;
    s.growth = 1.0;
    s.net_immigration = 0;
    s.net_migration = 0;
    s.seats = 0;
  }
}

int seat_total() {
  int total = 0;
  for (int i = 0; i < 50; i++) total += states[i].seats;
  return total;
}

TEST(Model, StepsAreWholeDecadesOfTheSpan) {
  struct Case {
    int span, steps;
  } cases[] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {25, 2}, {-5, 0}, {-10, 0}, {60, 6}};
  for (const Case &c : cases) {
    flat_records(1000);
    states[3].net_immigration = 5;  // 50 tens a step
    project_population(states, c.span);
    EXPECT_EQ(states[3].cur_pop, 1000 + 50 * c.steps) << "span " << c.span;
    EXPECT_EQ(states[4].cur_pop, 1000) << "span " << c.span;
  }
}

TEST(Model, MigrationScalesWithGrowthMeasuredBeforeTheStep) {
  flat_records(1000);
  states[0].net_immigration = 100;  // +1000 tens a step: doubled after step one
  migration_table[0][1] = 10;
  migration_table[1][0] = 10;
  migration_table[2][2] = 7;  // the diagonal changes nothing
  project_population(states, 10);
  EXPECT_EQ(states[0].cur_pop, 2000);
  EXPECT_EQ(states[1].cur_pop, 1000);
  project_population(states, 20);
  // Step two: state 0 sends 10 x 2.0 x 10 = 200, state 1 sends 100.
  EXPECT_EQ(states[0].cur_pop, 2900);
  EXPECT_EQ(states[1].cur_pop, 1100);
  EXPECT_EQ(states[2].cur_pop, 1000);
}

TEST(Model, GrowthIsTenYearsCompoundedAndTruncated) {
  flat_records(1000);
  states[5].growth = 1.01;  // 1.01^10 = 1.10462...
  project_population(states, 10);
  EXPECT_EQ(states[5].cur_pop, 1104);
  project_population(states, 20);
  EXPECT_EQ(states[5].cur_pop, 1219);  // 1104 x 1.10462 = 1219.5
}

TEST(Model, PopulationNeverFallsBelowOne) {
  flat_records(1000);
  states[2].base_pop = states[2].cur_pop = 10;
  migration_table[2][3] = 100;  // 1000 tens out of a state of 10
  project_population(states, 10);
  EXPECT_EQ(states[2].cur_pop, 1);
  EXPECT_EQ(states[3].cur_pop, 2000);
}

TEST(Model, ZeroBasePopulationDoesNotDivideByZero) {
  flat_records(1000);
  states[7].base_pop = states[7].cur_pop = 0;
  migration_table[7][8] = 3;
  project_population(states, 20);
  EXPECT_EQ(states[7].cur_pop, 1);
  EXPECT_EQ(states[8].cur_pop, 1000 + 30 + 30);  // scale taken as 1
}

TEST(Model, OverflowIsReportedAndHeld) {
  enter_new_temp_dir("relocan-app-");
  flat_records(1000);
  strcpy(states[9].name, "Bigland");
  states[9].base_pop = 2000000000;
  states[9].growth = 1.1;
  project_population(states, 10);
  EXPECT_EQ(states[9].cur_pop, 2147483647);
  std::string log = read_text("error.log");
  EXPECT_NE(log.find("Bigland population too big.\n"), std::string::npos) << log;
  EXPECT_EQ(seat_total(), 435);
}

// Near the top the order of the flows decides: record 5 is filled to the
// limit by record 1's flow (taken first, as record 1 comes first) before it
// sends its own, so it ends 500 below the limit, not at 2147483000 + 1000 -
// 500.
TEST(Model, FlowsMeetTheLimitInTheirOrder) {
  flat_records(1000);
  states[5].base_pop = states[5].cur_pop = 2147483000;
  migration_table[1][5] = 100;  // 1000 tens
  migration_table[5][6] = 50;   // 500 tens
  project_population(states, 10);
  EXPECT_EQ(states[5].cur_pop, 2147483647 - 500);
  EXPECT_EQ(states[6].cur_pop, 1500);
  EXPECT_EQ(states[1].cur_pop, 1);  // 0, raised to 1
}

// 435 seats over 50 equal states: 8 each and 35 left for a ninth. Which 35
// the heap's tie rules decide (a parent stays above equal children, and of
// two equal children the left one rises). Every priority starts equal, so
// building the heap moves nothing; each taken root gets a lower priority
// and sinks, trading places with the child still above it (the left one
// when both are). The first round takes records 0, 1, 3, 7, 15, 31, 32, 16,
// 33, 34, 8, 17, ... as worked by hand on the 50 heap positions; the set
// comes from playing the rules through all 385 picks with a model of them
// written apart from the program.
TEST(Model, EqualPopulationsGiveTheNinthSeatByTheHeapsTieRules) {
  flat_records(5000);
  states[50].seats = 0;
  project_population(states, 0);
  const std::set<int> ninth = {0,  1,  2,  3,  7,  8,  9,  10, 13, 15, 16, 17, 18, 20, 22, 24, 25, 27,
                               29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 44, 45, 48};
  ASSERT_EQ(ninth.size(), 35u);
  for (int i = 0; i < 50; i++) EXPECT_EQ(states[i].seats, ninth.count(i) ? 9 : 8) << "record " << i;
  EXPECT_EQ(states[50].seats, 0);
  EXPECT_EQ(seat_total(), 435);
}

// The official apportionment populations of each census give exactly the
// seats the House was apportioned after it.
TEST(Model, ReproducesTheOfficialApportionments) {
  std::ifstream f(data_dir() + "/sources/apportionment.tsv");
  ASSERT_TRUE(f) << "data/sources/apportionment.tsv missing";
  std::string line;
  std::getline(f, line);
  struct Row {
    int32_t pop[5];
    int seats[5];
  };
  std::vector<Row> rows;
  while (std::getline(f, line)) {
    std::vector<std::string> cells;
    std::istringstream ss(line);
    for (std::string c; std::getline(ss, c, '\t');) cells.push_back(c);
    if (cells.size() < 11 || cells[0] == "11") continue;  // the District has no seats
    Row r{};
    for (int d = 0; d < 5; d++) {
      r.pop[d] = std::stoi(cells[1 + 2 * d]);
      r.seats[d] = std::stoi(cells[2 + 2 * d]);
    }
    rows.push_back(r);
  }
  ASSERT_EQ(rows.size(), 50u);
  for (int d = 0; d < 4; d++) {
    flat_records(1);
    for (int i = 0; i < 50; i++) states[i].base_pop = rows[i].pop[d];
    project_population(states, 0);
    for (int i = 0; i < 50; i++)
      EXPECT_EQ(states[i].seats, rows[i].seats[d]) << "census " << 1960 + 10 * d << " row " << i;
  }
}

}  // namespace
