// The report tool's entry, kept in the library so that tests can run it.
#pragma once
#include <cstdint>
#include <cstdio>

#include "app.h"

int report_main(int argc, char **argv, FILE *out);
// --journal: the sessions of the journals named, one CSV row each.
int journal_report(int nfiles, char **files, FILE *out);
// True when the report sums up journals: the files named are then read from
// the current directory, not from the working folder.
bool report_reads_journals(int argc, char **argv);

// What one census recorded for a state: population in persons and seats.
struct CensusRecord {
  int32_t pop;
  int32_t seats;
};
bool is_census_year(int year);  // a year CENSUS.DAT holds (1960 .. 2020)
// The records of one census, by record number (fatal when the file fails).
void load_census_records(int year, CensusRecord out[NUM_STATES]);
