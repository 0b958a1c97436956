#include "capture_fixture.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "headless.h"
#include "runtime.h"

const uint8_t kShownRGB[16][3] = {
    {0, 0, 0},       {252, 252, 252}, {200, 180, 180}, {120, 120, 220},
    {212, 212, 212}, {0, 200, 200},   {40, 40, 220},   {252, 188, 200},
    {252, 0, 128},   {252, 128, 0},   {252, 0, 0},     {0, 252, 0},
    {0, 0, 252},     {128, 128, 0},   {4, 4, 4},       {252, 252, 0},
};

namespace {

const char *kInterface =
    "PALETTE\n"
    "(rose 63 0 32)\n(orange 63 32 0)\n(red 63 0 0)\n(green 0 63 0)\n"
    "(blue 0 0 63)\n(olive 32 32 0)\n(dim 1 1 1)\n(yellow 63 63 0)\n"
    "END\n"
    "REDRAWFUNC (repaint)\n"
    "WINDOW (root 0 0 640 480 black lgray black 0 1 0)\n"
    "WINDOW (side 100 100 200 100 black white black 1 0 0)\n";

Picture shown;
int repaint_count = 0;

void paint(const Picture &p) {
  int color = CVPgetcolor();
  CVPsetclip(0, 0, W, H);
  for (int y = 0; y < H; y++) CVPwriterow(0, y, p.data() + y * W, W);
  CVselectwindow(curwin);
  CVPsetcolor(color);
}

int repaint(const char *, int, int, int) {
  repaint_count++;
  paint(shown);
  return 0;
}

const CVcommand kCommands[] = {{"repaint", repaint}};

}  // namespace

Picture flat(uint8_t v) { return Picture(W * H, v); }

Picture random_picture(unsigned seed) {
  std::mt19937 gen(seed);
  Picture p(W * H);
  for (uint8_t &v : p) v = uint8_t(gen() % 16);
  return p;
}

Picture drawn_picture(void) {
  Picture p(W * H, 4);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      uint8_t &v = p[y * W + x];
      if (y < 40) v = uint8_t(x / 40);                        // 16 bands
      else if (x > 100 && x < 300 && y > 100 && y < 250) v = RED;  // a box
      else if ((x * 7 + y * 3) % 97 == 0) v = uint8_t((x + y) % 16);  // specks
      if (y == 479 || x == 639) v = uint8_t(y % 16);          // the far edges
    }
  return p;
}

std::vector<Scene> scenes(uint8_t flat_color) {
  Picture byte255 = drawn_picture();
  for (int i = 0; i < W * H; i += 331) byte255[i] = 255;
  return {{"drawn", drawn_picture()}, {"random", random_picture(3)}, {"flat", flat(flat_color)},
          {"byte 255", byte255}};
}

std::vector<uint8_t> shown_rgb(const Picture &p) {
  std::vector<uint8_t> out;
  out.reserve(p.size() * 3);
  for (uint8_t v : p) {
    const uint8_t *c = v < 16 ? kShownRGB[v] : kShownRGB[BLACK];
    out.insert(out.end(), c, c + 3);
  }
  return out;
}

void CaptureTest::SetUp() {
  dir = enter_new_temp_dir("relocan-capture-");
  CVsetcommands(kCommands, 1);
  write_text("test.cvi", kInterface);
  CVinterfaceinit("test", "test.cvi", BSTORE, "w", 16, 0);
  std::filesystem::remove("test.cvi");
  CVsetwindow("root");
  repaint_count = 0;
}

void CaptureTest::show(const Picture &p) {
  shown = p;
  paint(p);
}

Picture CaptureTest::screen(void) { return Picture(headless_surface(), headless_surface() + W * H); }

int CaptureTest::repaints(void) { return repaint_count; }

std::string CaptureTest::errorlog() const { return read_text(dir / "error.log"); }

std::string CaptureTest::messages() const {
  std::string log = errorlog();
  size_t nl = log.find('\n');
  return nl == std::string::npos ? "" : log.substr(nl + 1);
}

std::string CaptureTest::capture(int type) {
  char name[CV_NAMEBUF] = "apprtn";
  return CVsavescreen(name, type) ? name : "";
}

FileSizeLimit::FileSizeLimit(long limit) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
  rlimit r;
  getrlimit(RLIMIT_FSIZE, &r);
  old = long(r.rlim_cur);
  r.rlim_cur = rlim_t(limit);
  setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit r;
  getrlimit(RLIMIT_FSIZE, &r);
  r.rlim_cur = rlim_t(old);
  setrlimit(RLIMIT_FSIZE, &r);
}

namespace {

struct Room {
  long left;
};

// A cookie stream's write reports an error by returning 0.
ssize_t room_write(void *cookie, const char *, size_t n) {
  Room *r = static_cast<Room *>(cookie);
  if (long(n) > r->left) {
    r->left = 0;
    errno = ENOSPC;
    return 0;
  }
  r->left -= long(n);
  return ssize_t(n);
}

int room_close(void *cookie) {
  delete static_cast<Room *>(cookie);
  return 0;
}

}  // namespace

FILE *failing_stream(long room) {
  cookie_io_functions_t io = {nullptr, room_write, nullptr, room_close};
  FILE *f = fopencookie(new Room{room}, "w", io);
  setvbuf(f, nullptr, _IONBF, 0);
  return f;
}
