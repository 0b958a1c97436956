// fields.cpp — how every view writes a value: the background field erased
// in its own colour, then the text on the bottom edge of the text field.
#include <cstdio>

#include "app.h"

void fill_field(const char *field) {
  int x = 0, y = 0, w = 0, h = 0;
  uint8_t c = 0;
  CVgetfield(field, &x, &y, &w, &h, &c);
  CVPsetcolor(c);
  CVwfillrect(x, y, w, h);
}

void write_field_text(const char *field, const char *text) {
  int x = 0, y = 0, h = 0;
  uint8_t c = 0;
  CVgetfield(field, &x, &y, nullptr, &h, &c);
  CVPsetcolor(c);
  CVwwrite(x, y + h, text);
}

void show_field(const char *window, const char *field, const char *back, const char *text) {
  CVsetwindow(window);
  fill_field(back);
  if (text) write_field_text(field, text);
}

// Migration and immigration are held in hundreds of persons and shown in
// persons; 0 stays a single digit.
CountText count_text(long value) {
  CountText t;
  std::snprintf(t.text, sizeof t.text, "%ld%s", value, value != 0 ? "00" : "");
  return t;
}

// Populations are held in tens of persons and shown in persons.
CountText population_text(long value) {
  CountText t;
  std::snprintf(t.text, sizeof t.text, "%ld0", value);
  return t;
}
