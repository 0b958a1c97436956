// The projection steps and the apportionment, on hand-made records and on
// the official census apportionment populations.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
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

TEST(Model, EqualPopulationsGiveEightOrNineSeats) {
  flat_records(5000);
  states[50].seats = 0;
  project_population(states, 0);
  int nine = 0, eight = 0;
  for (int i = 0; i < 50; i++) {
    nine += states[i].seats == 9;
    eight += states[i].seats == 8;
  }
  EXPECT_EQ(nine, 35);
  EXPECT_EQ(eight, 15);
  EXPECT_EQ(states[50].seats, 0);
  EXPECT_EQ(seat_total(), 435);
  // The heap's tie rules decide which states get the ninth seat: with every
  // priority equal, each round takes the root and sinks it to the bottom of
  // its path, so the pattern is fixed and repeatable.
  int first[50];
  for (int i = 0; i < 50; i++) first[i] = states[i].seats;
  project_population(states, 0);
  for (int i = 0; i < 50; i++) EXPECT_EQ(states[i].seats, first[i]);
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
