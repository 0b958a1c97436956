// Damaged data sets that the fuzz targets found: whatever a file holds, the
// program goes on without undefined behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app.h"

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

}  // namespace
