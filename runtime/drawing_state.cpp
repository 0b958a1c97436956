// drawing_state.cpp — saving and putting back the drawing state.
#include "drawing_state.h"

#include "cv.h"
#include "runtime.h"

DrawingState save_drawing(unsigned parts) {
  return {parts, CVPgetfont(), CVPgetcolor(), CVPgetlinewidth(), curwin};
}

// Only setters that cannot fail: this also runs while a fatal error unwinds.
void restore_drawing(const DrawingState &saved) {
  if (saved.parts & KEEP_FONT) CVPsetfont(saved.font);
  if (saved.parts & KEEP_COLOR) CVPsetcolor(saved.color);
  if (saved.parts & KEEP_WIDTH) CVPsetlinewidth(saved.width);
  if (saved.parts & KEEP_WINDOW) CVselectwindow(saved.window);
}
