// The report tool's entry, kept in the library so that tests can run it.
#pragma once
#include <cstdio>

int report_main(int argc, char **argv, FILE *out);
