// Working directories and small files for the end-to-end tests.
#pragma once

#include <string>

// Makes a fresh temporary directory and enters it; it is removed when the
// test program ends (not in the children of death tests, whose logs the
// parent still reads).
std::string enter_new_temp_dir(const char *prefix);
void write_text(const std::string &path, const std::string &text);
std::string read_text(const std::string &path);
