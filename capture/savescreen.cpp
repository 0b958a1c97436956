// savescreen.cpp — a picture of the whole screen under the next free name,
// in one of the four formats, and what every writer shares: the progress
// marks and the drawing state put back at the end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  size_t size;  // the file's size where it never changes, else 0
};

int write_gray(FILE *f) { return CVwriteeps(f, 0); }
int write_color(FILE *f) { return CVwriteeps(f, 1); }
int write_gif(FILE *) { return CVwritegif(); }

// Index = capture type; the GIF writer is handed its file by CVgifcreate.
const Format formats[] = {
    {nullptr, nullptr, 0}, {".bmp", CVwritebmp, BMP_FILE_SIZE}, {".ps", write_gray, 0},
    {".ps", write_color, 0}, {".gif", write_gif, 0},
};
constexpr int GIF_TYPE = 4;

// A stream buffer that holds a whole capture of a fixed size, kept from one
// capture to the next: made anew each time, its pages would cost more than
// the system call it saves.
struct StreamBuffer {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
};
StreamBuffer stream_buffer;

// Gives f a buffer of n bytes where memory allows, so that the whole file
// goes out in one system call: on a new file a first small write costs the
// kernel about as much as the rest of the file.
void buffer_whole_file(FILE *f, size_t n) {
  StreamBuffer &b = stream_buffer;
  if (b.size < n) {
    b.bytes.reset(new (std::nothrow) char[n]);
    b.size = b.bytes ? n : 0;
  }
  if (b.bytes) setvbuf(f, b.bytes.get(), _IOFBF, n);
}

// The first free name of apprtn00 .. apprtn99 (for the base name "apprtn")
// from number `from` on: anything of that name, a link or a folder too,
// takes it. "" when none is free.
std::string free_name(const char *base, const char *ending, int from) {
  for (int n = from; n < 100; n++) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    std::string name = std::string(base) + buf + ending;
    struct stat st;
    if (lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
  }
  return "";
}

int number_of(const std::string &name, const char *ending) {
  size_t at = name.size() - std::strlen(ending) - 2;
  return (name[at] - '0') * 10 + (name[at + 1] - '0');
}

// Gives from the name to, never over an existing file (false, EEXIST).
bool rename_new(const char *from, const char *to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // Folders that cannot rename that way (some network and FAT folders):
  // a hard link fails on an existing name as well.
  if (link(from, to) == 0) {
    unlink(from);
    return true;
  }
  if (errno == EEXIST) return false;
  // Nor that: look first. The folder's lock keeps other copies of the
  // program out, so only a file the user makes meanwhile could slip in.
  struct stat st;
  if (lstat(to, &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from, to) == 0;
}

// The finished capture takes the free name; should another file have taken
// it meanwhile, the next free one. False (file removed) when none is left.
bool publish(const std::string &part, std::string *path, const char *base, const char *ending) {
  while (!path->empty()) {
    if (rename_new(part.c_str(), path->c_str())) return true;
    if (errno != EEXIST) break;
    *path = free_name(base, ending, number_of(*path, ending) + 1);
  }
  std::remove(part.c_str());
  return false;
}

}  // namespace

// The capture is written under a temporary name beside the free one and
// renamed only when complete, so that a program killed in the middle never
// leaves a broken picture under a capture's name. A temporary file left by
// such a kill is replaced by the next capture.
int CVsavescreen(char *name, int type) {
  if (type < 1 || type > 4) {
    CVerror(CV_WARNING, "Invalid screen save file type.\n");
    return 0;
  }
  const Format &format = formats[type];
  const std::string base = name;
  std::string path = free_name(base.c_str(), format.ending, 0);
  bool fits = path.size() <= 80;  // never cut to some other name
  std::string part = path + ".part";
  FILE *f = nullptr;
  if (!path.empty() && fits) {
    f = CVopenfile(part.c_str(), "wbx");
    if (f == nullptr && errno == EEXIST) {  // left by a capture killed in the middle
      std::remove(part.c_str());
      f = CVopenfile(part.c_str(), "wbx");
    }
  }
  if (f != nullptr && format.size) buffer_whole_file(f, format.size);
  bool created = f != nullptr;
  if (created && type == GIF_TYPE) {
    // The encoder opens the file itself; the claimed (empty) file is ours.
    std::fclose(f);
    f = nullptr;
    created = CVgifcreate(part.c_str(), 640, 480, 16, 6) == 0;
    if (!created) std::remove(part.c_str());
  }
  if (!created && !path.empty()) CVerror(CV_WARNING, "Cannot open graphics output file |%s|.\n", path.c_str());
  if (!path.empty() && fits) std::memcpy(name, path.c_str(), path.size() + 1);

  int result = created ? format.write(f) : 0;
  if (f != nullptr && std::fclose(f) != 0 && result) {
    CVerror(CV_WARNING, "Error closing graphics output file |%s|.\n", path.c_str());
    result = 0;
  }
  const std::string chosen = path;
  if (result && !publish(part, &path, base.c_str(), format.ending)) {
    CVerror(CV_WARNING, "Cannot open graphics output file |%s|.\n", chosen.c_str());
    result = 0;
  } else if (result && path.size() <= 80) {
    std::memcpy(name, path.c_str(), path.size() + 1);
  }
  if (!result) {
    // A half-written capture would look like a picture.
    if (created) std::remove(part.c_str());
    CVerror(CV_WARNING, "Error:  Screen not copied to output file.\n");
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

// Columns 0 to 4 and 636 to 640 (the last one is off the screen) of rows
// y .. y + n - 1, each side in one fill.
void capture_mark_rows(int y, int n) {
  CVwfillrect(0, y, 5, n);
  CVwfillrect(636, y, 5, n);
}

RowBlock capture_rows(size_t row_bytes, int rows) {
  for (int n : {rows, 1}) {
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[row_bytes * size_t(n)]);
    if (bytes) return {std::move(bytes), n};
  }
  return {nullptr, 0};
}
