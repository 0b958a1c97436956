// screen_fixture.h — the whole program, headless, in a fresh working
// directory with the shipped data: a script of input given in steps, the
// screen as an image, and the logs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app.h"
#include "headless.h"
#include "png.h"
#include "test_files.h"

// Makes and enters a fresh temporary directory holding relocan.rcf (the
// shipped one, reading data and interface through a link to the shipped
// data) and version.txt. extra is appended to relocan.rcf (a later key wins).
std::string enter_program_dir(const std::string &extra = "");

// Each step queues input; a step runs once the input before it has all been
// handled. run_program returns when the last step's input is used up.
using Step = std::function<void()>;
void run_program(const std::vector<Step> &steps);

// Steps used by many tests.
Step type_name(const char *name);  // the name, then Enter
Step click_at(int x, int y);
Step move_to(int x, int y);

IndexedImage screen_image(void);
// Compares the screen with tests/golden/<name>.png; RELOCAN_UPDATE_GOLDEN=1
// writes it instead. Returns a failure text, or "" when they match.
std::string compare_golden(const std::string &name);

// Screen position of a field of the interface file inside a window.
struct Box {
  int x, y, w, h;
};
Box field_on_screen(const char *window, const char *field);
int window_index(const char *window);

// Buttons by name: the state (1 active, 0 inactive), and a click in the
// middle, queued now or as a step.
int button_state(const char *window, const char *button);
void queue_press(const char *window, const char *button);
Step press(const char *window, const char *button);

int record_named(const char *name);  // the record of a state's name (a failure if none)
std::vector<uint8_t> pixels_of(const Box &b);  // a screen rectangle, row by row
// The part of a surface row inside a field that is not the field's colour.
int ink_in(const Box &b, int background);
