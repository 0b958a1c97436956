// lesson_fixture.h — what the lesson's end-to-end tests share: presses of
// named buttons and picks of states on the map through the input queue,
// button states, and what a field shows on the screen.
#pragma once

#include <string>
#include <vector>

#include "screen_fixture.h"

void queue_pick(int record);  // a click inside the state on the map
Step pick(int record);
Step choose_decade(int row);  // 0 is 1960 ... 6 is 2020
Step choose_from_file_menu(int row);  // 0 saves a picture, 1 runs the model, 2 asks to quit

// A count held in hundreds as the screen shows it, in persons: 0 as "0",
// any other value followed by "00".
std::string count_shown(long value);
// Tens of persons as shown: the value followed by a "0".
std::string population_shown(long value);

// True when the field shows exactly text: erasing back and writing text on
// the bottom edge of field, as every view writes, changes no pixel (the
// screen is left as it was either way).
bool field_shows(const char *window, const char *field, const char *back, const std::string &text);
// True when back holds nothing but its own colour.
bool field_empty(const char *window, const char *back);
// True when text, in the font in use, fits inside field with the one pixel
// that writing leaves before it.
bool text_fits(const char *field, const std::string &text);


// The buttons of the state editor that differ from what its rules give for
// the selected state's records, named; empty when all seven agree.
std::string editor_buttons_off_the_rules(void);
