// Damaged data sets that the fuzz targets found: whatever a file holds, the
// program goes on without undefined behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app.h"
#include "fixture_data.h"

namespace {

// A growth rate that has no value ("nan" is read as a real number, and an
// infinite growth of a population of 0 gives one too) carries nothing into
// the next decade; the immigrants still arrive.
TEST(DamagedData, AGrowthWithoutAValueCarriesNoPopulation) {
  struct Case {
    double growth;
    int32_t base;
    const char *what;
  } cases[] = {{NAN, 1000, "a rate of nan"}, {1e34, 0, "an infinite growth of no one"}};
  for (const Case &c : cases) {
    memset(migration_table, 0, sizeof migration_table);
    for (StateRecord &s : states) {
      s.base_pop = 1000;
      s.growth = 1.0;
      s.net_immigration = 0;
    }
    states[7].base_pop = c.base;
    states[7].growth = c.growth;
    states[7].net_immigration = 5;  // 50 tens a step
    project_population(states, 10);
    EXPECT_EQ(states[7].cur_pop, 50) << c.what;
    EXPECT_EQ(states[8].cur_pop, 1000) << c.what;
  }
}

// A migration file whose row and column codes repeat sends one state's
// migrants to another 650 times over; the net figures stop at the ends of
// their range instead of overflowing.
TEST(DamagedData, RepeatedMigrationCodesHoldNetMigrationInRange) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  // Rows and columns 0..25 are code 1, 26..50 code 2 (records 0 and 1).
  std::string order;
  for (int k = 0; k < 51; k++) order += k < 26 ? "1 " : "2 ";
  for (int i = 0; i < 26; i++)
    for (int j = 26; j < 51; j++) fx.mig[i][j] = 2147483600;  // 21474836 hundreds
  fx.write(1980);
  std::string text = fx.migration_text(1980, fx.checksum());
  size_t from = text.find("tamrof\n") + 7, to = text.find("\nendformat");
  write_text("ST_MIG78.DAT", text.replace(from, to - from, order));
  read_configuration_file();
  data_year = projection_year = 1980;
  load_state_names();
  load_decade();
  // 26 x 25 = 650 flows of 21474836 from record 0 to record 1.
  EXPECT_EQ(states[0].net_migration, INT32_MIN);
  EXPECT_EQ(states[1].net_migration, INT32_MAX);
  EXPECT_EQ(states[2].net_migration, 0);
}

}  // namespace
