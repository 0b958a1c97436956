// drawing_state.h — the drawing state (font, colour, line width, current
// window) that library code changes while it draws and puts back after.
#pragma once

// Which parts of the drawing state are put back; each place keeps what it
// changes and nothing more, so callers see the rest as they left it.
enum : unsigned {
  KEEP_FONT = 1,
  KEEP_COLOR = 2,
  KEEP_WIDTH = 4,
  KEEP_WINDOW = 8,
  KEEP_PEN = KEEP_FONT | KEEP_COLOR | KEEP_WIDTH,
};

struct DrawingState {
  unsigned parts;  // KEEP_* of what restore_drawing puts back
  int font, color, width, window;
};

DrawingState save_drawing(unsigned parts);        // the state now
void restore_drawing(const DrawingState &saved);  // its parts put back

// Saves the parts when made and puts them back when it goes out of scope.
struct DrawingGuard {
  DrawingState saved;
  explicit DrawingGuard(unsigned parts) : saved(save_drawing(parts)) {}
  ~DrawingGuard() { restore_drawing(saved); }
  DrawingGuard(const DrawingGuard &) = delete;
  DrawingGuard &operator=(const DrawingGuard &) = delete;
};
