// savescreen.cpp — a picture of the whole screen under the next free name,
// in one of the four formats, and what every writer shares: the progress
// marks and the drawing state put back at the end.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "capture.h"
#include "cv.h"
#include "runtime.h"

namespace {

struct Format {
  const char *ending;
  int (*write)(FILE *f);
};

int write_gray(FILE *f) { return CVwriteeps(f, 0); }
int write_color(FILE *f) { return CVwriteeps(f, 1); }
int write_gif(FILE *) { return CVwritegif(); }

// Index = capture type; the GIF writer is handed its file by CVgifcreate.
const Format formats[] = {
    {nullptr, nullptr}, {".bmp", CVwritebmp}, {".ps", write_gray},
    {".ps", write_color}, {".gif", write_gif},
};
constexpr int GIF_TYPE = 4;

// Claims the first free name of apprtn00 .. apprtn99 (for the base name
// "apprtn") by creating it: creation fails when anything of that name
// exists, so no earlier file, link or folder is ever written over, even one
// that appears while the capture runs. Returns the open file, or null with
// *name set to the name that could not be created ("" when all are taken).
FILE *claim_free_name(const char *base, const char *ending, std::string *name) {
  for (int n = 0; n < 100; n++) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    *name = std::string(base) + buf + ending;
    if (name->size() > 80) return nullptr;  // never cut to some other name
    errno = 0;
    FILE *f = CVopenfile(name->c_str(), "wbx");
    if (f != nullptr || errno != EEXIST) return f;
  }
  name->clear();
  return nullptr;
}

}  // namespace

int CVsavescreen(char *name, int type) {
  if (type < 1 || type > 4) {
    CVerror(0, "Invalid screen save file type.\n");
    return 0;
  }
  const Format &format = formats[type];
  std::string path;
  FILE *f = claim_free_name(name, format.ending, &path);
  bool created = f != nullptr;
  if (created && type == GIF_TYPE) {
    // The encoder opens the file itself; the claimed (empty) file is ours.
    std::fclose(f);
    f = nullptr;
    created = CVgifcreate(path.c_str(), 640, 480, 16, 6) == 0;
    if (!created) std::remove(path.c_str());
  }
  if (!created && !path.empty()) CVerror(0, "Cannot open graphics output file |%s|.\n", path.c_str());
  if (!path.empty() && path.size() <= 80) std::memcpy(name, path.c_str(), path.size() + 1);

  int result = created ? format.write(f) : 0;
  if (f != nullptr && std::fclose(f) != 0 && result) {
    CVerror(0, "Error closing graphics output file |%s|.\n", path.c_str());
    result = 0;
  }
  if (!result) {
    // A half-written capture would block its name and look like a picture.
    if (created) std::remove(path.c_str());
    CVerror(0, "Error:  Screen not copied to output file.\n");
  }
  return result;
}

// -- shared by the writers -------------------------------------------------------

DrawingState capture_state(void) { return save_drawing(KEEP_COLOR | KEEP_WINDOW); }

void capture_prepare(void) {
  CVPsetcolor(CVcolorbyname("white"));
  CVsetwindow("root");
}

DrawingState capture_begin(void) {
  DrawingState saved = capture_state();
  capture_prepare();
  return saved;
}

// The repaint may change the colour and the window again.
void capture_end(const DrawingState &saved) {
  restore_drawing(saved);
  repaint_screen();
  restore_drawing(saved);
}

// Columns 0 to 4 and 636 to 640 (the last one is off the screen), each
// five pixels in one fill.
void capture_mark_row(int y) {
  CVwfillrect(0, y, 5, 1);
  CVwfillrect(636, y, 5, 1);
}

RowBlock capture_rows(size_t row_bytes, int rows) {
  for (int n : {rows, 1}) {
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[row_bytes * size_t(n)]);
    if (bytes) return {std::move(bytes), n};
  }
  return {nullptr, 0};
}
