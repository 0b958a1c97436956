// A small, complete data set written into a fresh temporary directory, with
// every file open to change so that each test can break one thing.
#pragma once

#include <string>
#include <vector>

#include "test_files.h"

struct FixtureData {
  // 51 records: codes 1..51, populations (file unit: hundreds) 1000 + 100 k.
  std::vector<int> codes;
  std::vector<std::string> names;
  std::vector<long> pops;
  std::vector<double> rates;        // per thousand, indexed like codes
  std::vector<std::vector<long>> mig;  // [row][col] in persons, fipscode order
  std::vector<std::vector<long>> imm;  // [record][decade 0..6, 1960 to 2020] in persons; 0 past its end
  std::string rcf_extra;            // appended to relocan.rcf
  bool write_defaultyear = true;
  int defaultyear = 1980;

  FixtureData();
  long checksum() const;
  // Writes relocan.rcf and the data sets for `year` into the current directory.
  void write(int year) const;
  std::string migration_text(int year, long checksum_value) const;
};
