// runtime.h — what the runtime's own files share and application code does
// not need: the window lookup, the hit test, the popup drawing used by the
// repaint path, and the hint group remembered at the last button release.
#pragma once

#include "cv.h"

// Index of the window of that name; a name that does not exist is fatal.
int findwindow(const char *name);

// Point strictly inside the button's rectangle on the screen (its outline
// does not count).
bool inside_button(int w, int b, int x, int y);

// Fill, outline and items of the open popup, with "root" current and line
// width 1; the backing store is left alone.
void draw_popup(int p);

// The hint group shown when the last button was released (-1 before any);
// shown again when a popup closes.
int released_hint(void);
