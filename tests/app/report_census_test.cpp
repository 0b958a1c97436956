// relocan-report beside a later census: the shipped data's projections set
// against the populations and seats really recorded, and the files it needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "fixture_data.h"
#include "report_run.h"

namespace {

struct ReportRun {
  int status;
  std::vector<std::vector<std::string>> rows;  // CSV cells, header first
  std::string err;
};

ReportRun run_report(std::vector<const char *> args) {
  ReportRun r;
  testing::internal::CaptureStderr();
  std::string text = report_output(args, &r.status);
  r.err = testing::internal::GetCapturedStderr();
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::istringstream ls(line);
    for (std::string c; std::getline(ls, c, ',');) cells.push_back(c);
    r.rows.push_back(cells);
  }
  return r;
}

// Equal proportions, written out plainly: one seat each, then the 385 others
// one at a time to the highest pop / sqrt(n (n + 1)).
std::vector<int> huntington_hill(const std::vector<double> &pops) {
  std::vector<int> seats(pops.size(), 1);
  for (int k = 0; k < 385; k++) {
    size_t best = 0;
    double best_v = -1;
    for (size_t i = 0; i < pops.size(); i++) {
      double v = pops[i] / std::sqrt(double(seats[i]) * (seats[i] + 1));
      if (v > best_v) best_v = v, best = i;
    }
    seats[best]++;
  }
  return seats;
}

struct Comparison {
  int differing = 0, seats_off = 0;
};

// Checks one shipped report against the sources and returns its differences,
// counted from the CSV's own columns.
Comparison check_shipped(int decade, int year) {
  SCOPED_TRACE(testing::Message() << decade << " -> " << year);
  static const auto app = read_tsv("apportionment.tsv");
  static const auto detail = read_tsv("apportionment_detail.tsv");
  std::string y = std::to_string(year), d = std::to_string(decade);
  ReportRun r = run_report({"--decade", d.c_str(), "--year", y.c_str()});
  Comparison c;
  EXPECT_EQ(r.status, 0);
  if (r.rows.size() != 52u) {
    ADD_FAILURE() << "lines: " << r.rows.size();
    return c;
  }
  std::vector<std::string> head = {"fips", "state", "population", "projected", "seats",
                                   "census_population", "census_seats"};
  EXPECT_EQ(r.rows[0], head);
  std::vector<double> projected;
  std::vector<int> seats;
  for (size_t k = 1; k < r.rows.size(); k++) {
    const std::vector<std::string> &row = r.rows[k];
    if (row.size() != 7u) {
      ADD_FAILURE() << "cells in line " << k;
      return c;
    }
    int code = std::stoi(row[0]);
    if (code == 11) {
      EXPECT_EQ(row[5], detail.at(code).at("res" + y));
      EXPECT_EQ(row[6], "0");
      continue;
    }
    EXPECT_EQ(row[5], app.at(code).at("apppop" + y)) << row[1];
    EXPECT_EQ(row[6], app.at(code).at("seats" + y)) << row[1];
    projected.push_back(std::stod(row[3]));
    seats.push_back(std::stoi(row[4]));
    int off = std::abs(std::stoi(row[4]) - std::stoi(row[6]));
    c.differing += off != 0;
    c.seats_off += off;
  }
  // The projected seats are those the projected populations earn.
  EXPECT_EQ(seats, huntington_hill(projected));
  EXPECT_EQ(r.err, "relocan-report: " + std::to_string(c.differing) +
                       " states' projected seats differ from the " + y + " census, by " +
                       std::to_string(c.seats_off) + " seats in all\n");
  return c;
}

TEST(ReportCensus, ShippedProjectionsBesideLaterCensuses) {
  enter_shipped_program_dir("relocan-app-");
  // Each decade is calibrated onto the next census.
  for (int d : {1960, 1970, 1980, 1990, 2000, 2010}) {
    Comparison c = check_shipped(d, d + 10);
    EXPECT_EQ(c.differing, 0) << d;
    EXPECT_EQ(c.seats_off, 0) << d;
  }
  // Twenty and thirty years carry the 1960s forward: the model misses seats.
  Comparison c80 = check_shipped(1960, 1980), c90 = check_shipped(1960, 1990);
  EXPECT_GT(c80.differing, 0);
  EXPECT_GT(c90.differing, 0);
  EXPECT_GE(c80.seats_off, c80.differing);
  EXPECT_GE(c90.seats_off, c90.differing);
  check_shipped(1970, 2000);
  // Thirty years from 1990 beside the census of 2020.
  Comparison c2020 = check_shipped(1990, 2020);
  EXPECT_GT(c2020.differing, 0);
}

TEST(ReportCensus, OtherYearsKeepFiveColumns) {
  enter_shipped_program_dir("relocan-app-");
  // Not a census year; the decade itself; a census before the decade.
  const std::vector<std::vector<const char *>> cases = {
      {"--decade", "1960", "--year", "1985"}, {"--decade", "1980", "--year", "1980"},
      {"--decade", "1990", "--year", "1970"}, {"--decade", "2020", "--year", "2030"},
      {"--decade", "2010", "--year", "2040"}};
  for (const auto &args : cases) {
    ReportRun r = run_report(args);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.rows.size(), 52u) << args[3];
    EXPECT_EQ(r.rows[0].size(), 5u) << args[3];
    EXPECT_EQ(r.rows[1].size(), 5u) << args[3];
    EXPECT_EQ(r.err, "") << args[3];
  }
}

// Without capturing standard error: the program's fatal path ends the process.
void report_to_null(std::vector<const char *> args) {
  int status = 0;
  report_output(args, &status);
}

TEST(ReportCensus, MissingOrShortCensusFileIsFatal) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.write(1980);
  EXPECT_EXIT(report_to_null({"--year", "1990"}), testing::ExitedWithCode(255), "");
  EXPECT_EQ(read_text("error.log"),
            error_log_banner + "Unable to open census database.\n");
  remove("error.log");
  // Two records of 51.
  write_text("CENSUS.DAT",
             "database= CENSUS_RECORD\nformat= index pop1960 seats1960 pop1970 seats1970 pop1980 "
             "seats1980 pop1990 seats1990 pop2000 seats2000 tamrof\n"
             "1 1 1 1 1 1 1 1 1 1 1\n2 1 1 1 1 1 1 1 1 1 1\n");
  EXPECT_EXIT(report_to_null({"--year", "1990"}), testing::ExitedWithCode(255), "");
  EXPECT_EQ(read_text("error.log"),
            error_log_banner + "Unexpected error in CVrdinteger\n"
            "Only 2 states in census database.\n"
            "Error while reading census database.\n");
}

// The file of five censuses that came before 2010 has no 2010; a block whose
// keywords do not pair a population with the seats of its own census is
// refused.
TEST(ReportCensus, CensusMissingOrMislabelledIsFatal) {
  enter_new_temp_dir("relocan-app-");
  FixtureData fx;
  fx.write(1980);
  std::string rows;
  for (int c = 1; c <= 51; c++) rows += std::to_string(c) + " 1 1 1 1 1 1 1 1 1 1\n";
  const std::string five = "format= index pop1960 seats1960 pop1970 seats1970 pop1980 seats1980 pop1990 "
                           "seats1990 pop2000 seats2000 tamrof\n";
  const struct {
    std::string format, log;
  } cases[] = {
      {five, "No census of 2010 in census database.\n"},
      {"format= index pop2010 seats2000 pop2020 seats2020 tamrof\n", "Wrong data items in census database.\n"},
      {"format= index pop2010 tamrof\n", "Wrong number of data items in census database.\n"},
  };
  for (const auto &c : cases) {
    write_text("CENSUS.DAT", "database= CENSUS_RECORD\n" + c.format + rows);
    remove("error.log");
    EXPECT_EXIT(report_to_null({"--year", "2010"}), testing::ExitedWithCode(255), "");
    EXPECT_EQ(read_text("error.log"), error_log_banner + c.log + "Error while reading census database.\n") << c.format;
  }
}

}  // namespace
