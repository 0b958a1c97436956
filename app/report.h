// The report tool's entry, kept in the library so that tests can run it.
#pragma once
#include <cstdint>
#include <cstdio>

#include "app.h"

int report_main(int argc, char **argv, FILE *out);

// What one census recorded for a state: population in persons and seats.
struct CensusRecord {
  int32_t pop;
  int32_t seats;
};
bool is_census_year(int year);  // a year CENSUS.DAT holds (1960 .. 2020)
// The records of one census, by record number (fatal when the file fails).
void load_census_records(int year, CensusRecord out[NUM_STATES]);
