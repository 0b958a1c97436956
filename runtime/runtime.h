// runtime.h — what the runtime shares with the library's other folders and
// application code does not need: the window lookup, the hit test, the
// popup geometry (the loader's too), the whole-screen repaint (the capture
// writers' too) and the popup drawing used by it, and the hint group
// remembered at the last button release.
#pragma once

#include "cv.h"

// Popup geometry. Each visible item is a row of POPUP_ROW pixels, the first
// POPUP_TOP pixels below the popup's top edge; a popup is POPUP_FRAME pixels
// taller than its rows. Texts begin POPUP_INDENT pixels in, after the check
// column when the popup has one, and a popup is as wide as its widest bold
// text and POPUP_MARGINS.
constexpr int POPUP_ROW = 15;
constexpr int POPUP_TOP = 3;
constexpr int POPUP_FRAME = 7;      // 3 above the rows, 4 below
constexpr int POPUP_BASELINE = 12;  // of a row's text, below the row's top
constexpr int POPUP_INDENT = 6;
constexpr int POPUP_CHECKS = 10;    // the check column
constexpr int POPUP_MARGINS = 10;   // the indent and 4 on the right
inline int popup_height(int rows) { return rows * POPUP_ROW + POPUP_FRAME; }

// Index of the window of that name; a name that does not exist is fatal.
int findwindow(const char *name);

// Point strictly inside the button's rectangle on the screen (its outline
// does not count).
bool inside_button(int w, int b, int x, int y);

// The whole screen again: the redraw hook, or every open window without one.
void repaint_screen(void);

// Fill, outline and items of the open popup, with "root" current and line
// width 1; the backing store is left alone.
void draw_popup(int p);

// The hint group shown when the last button was released (-1 before any);
// shown again when a popup closes.
int released_hint(void);
