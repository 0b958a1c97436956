// relocan-report's CSV and its options, on a small generated data set.
#include <gtest/gtest.h>

#include <vector>

#include "app.h"
#include "fixture_data.h"
#include "report_run.h"

namespace {

std::string run_report(std::vector<const char *> args, int *status) { return report_output(args, status); }

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0, nl;
  while ((nl = text.find('\n', start)) != std::string::npos) {
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

TEST(Report, PrintsEveryRecordInPersons) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.names[2] = "Two, Words";
  fx.write(1980);
  int status;
  std::vector<std::string> lines = lines_of(run_report({}, &status));
  EXPECT_EQ(status, 0);
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[0], "fips,state,population,projected,seats");
  // Populations in the file are hundreds; persons are ten times the tens held.
  EXPECT_EQ(lines[1], "1,State 0,100000,100000,3");
  EXPECT_EQ(lines[3], "3,\"Two, Words\",120000,120000,3");
  EXPECT_EQ(lines[51], "51,Capital District,600000,600000,0");
}

TEST(Report, DecadeAndYearOptions) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.imm[0] = {1000, 0, 0, 0};  // 1960 only: 10 hundreds a decade
  fx.write(1960);
  fx.write(1980);
  int status;
  std::vector<std::string> lines = lines_of(run_report({"--decade", "1960", "--year", "1985"}, &status));
  EXPECT_EQ(status, 0);
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[1].substr(0, 23), "1,State 0,100000,102000");  // two steps: +2000
  lines = lines_of(run_report({"--year", "1975"}, &status));
  EXPECT_EQ(lines[1].substr(0, 23), "1,State 0,100000,100000");  // a negative span: no step
}

TEST(Report, RejectsBadOptions) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.write(1980);
  const std::vector<std::vector<const char *>> bad = {
      {"--decade", "1985"}, {"--decade"}, {"--decade", "2030"}, {"--decade", "1950"}, {"--year", "abc"}, {"--colour"}};
  for (const auto &args : bad) {
    int status;
    EXPECT_EQ(run_report(args, &status), "");
    EXPECT_EQ(status, 2);
  }
}

TEST(Report, BrokenDataUseTheProgramsMessages) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.write(1980);
  remove("POP80");
  int status;
  EXPECT_EXIT(run_report({}, &status), testing::ExitedWithCode(255), "");
  EXPECT_EQ(read_text("error.log"),
            error_log_banner + "Unable to open state data file for 1980.\n");
}

}  // namespace
