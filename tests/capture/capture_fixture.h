// capture_fixture.h — a working directory of its own, an interface with a
// full-screen "root" window and a known palette, and pictures that the
// repaint puts back on the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cv.h"
#include "decoders.h"
#include "test_files.h"

enum { W = 640, H = 480 };
using Picture = std::vector<uint8_t>;  // W x H bytes as stored on the surface

// Palette indexes of the test interface: the eight default colours, then
// the ones below it adds.
enum {
  BLACK = 0, WHITE = 1, ROSE = 8, ORANGE = 9, RED = 10, OLIVE = 13, DIM = 14, YELLOW = 15
};

// What each index shows, worked out by hand: the 6-bit components times 4.
extern const uint8_t kShownRGB[16][3];

Picture flat(uint8_t v);
Picture random_picture(unsigned seed);  // indexes 0 .. 15
// Bands, boxes and single pixels of every colour: long runs next to short.
Picture drawn_picture(void);

// The screens every writer is checked on: a drawn one, a random one, a flat
// one of the given colour, and a drawn one holding byte 255 here and there
// (beyond the palette).
struct Scene {
  const char *what;
  Picture p;
};
std::vector<Scene> scenes(uint8_t flat_color);

// The colours a picture shows, three bytes a pixel; bytes beyond the 16
// entries show black.
std::vector<uint8_t> shown_rgb(const Picture &p);

class CaptureTest : public testing::Test {
 protected:
  std::filesystem::path dir;

  void SetUp() override;

  // Puts p on the screen; every repaint (the interface's REDRAWFUNC) puts
  // it back.
  static void show(const Picture &p);
  static Picture screen(void);
  static int repaints(void);

  std::string errorlog() const;
  // The error log without the banner line.
  std::string messages() const;

  // Captures the screen as it is now under the base name "apprtn";
  // returns the name written, or "" for a failure.
  static std::string capture(int type);
};

// While alive, files cannot grow beyond limit bytes: writes past it fail
// as on a full disk.
struct FileSizeLimit {
  explicit FileSizeLimit(long limit);
  ~FileSizeLimit();
  long old;
};

// An unbuffered stream with room for `room` bytes: the first write that
// would go past them fails, and so does every later one. Each write of a
// writer meets the failure itself.
FILE *failing_stream(long room);
