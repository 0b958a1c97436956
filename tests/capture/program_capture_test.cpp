// Captures of the real program's screen (the 1980 data, no login), read
// back by other programs; File's save command and its alert.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "decoders.h"
#include "screen_fixture.h"
#include "surface.h"
#include "runtime.h"

namespace fs = std::filesystem;

namespace {

constexpr int FILE_X = 34, BAR_Y = 12, SAVE_ROW_Y = 33;  // File menu, its first item

Step save_from_the_file_menu() {
  return [] {
    headless_move(FILE_X, BAR_Y);
    headless_click(FILE_X, BAR_Y);
    headless_wait(20);
    headless_move(FILE_X + 10, SAVE_ROW_Y);
    headless_click(FILE_X + 10, SAVE_ROW_Y);
    headless_wait(20);
  };
}

int captures_in(const fs::path &d) {
  int n = 0;
  for (const fs::directory_entry &e : fs::directory_iterator(d))
    n += e.path().filename().string().rfind("apprtn", 0) == 0;
  return n;
}

// The screen's shown colours, three bytes a pixel.
std::vector<uint8_t> rgb_of(const IndexedImage &im) {
  std::vector<uint8_t> out;
  for (uint8_t v : im.pixels) out.insert(out.end(), &im.palette[3 * v], &im.palette[3 * v] + 3);
  return out;
}

struct Format {
  const char *setting;
  const char *file;
};

void PrintTo(const Format &f, std::ostream *os) { *os << f.setting; }

class EveryFormat : public testing::TestWithParam<Format> {};

TEST_P(EveryFormat, TheFileHoldsTheScreen) {
  const Format f = GetParam();
  std::string dir = enter_program_dir(std::string("getname= false\ngraphfileformat= ") + f.setting + "\n");
  IndexedImage before, after;
  run_program({[&] {
    before = screen_image();
    cmd_dosavesc("savescreen", 0, 0, 0);
    after = screen_image();
  }});
  ASSERT_EQ(headless_beeps(), 0);
  EXPECT_TRUE(after.pixels == before.pixels) << "the marks are left on the screen";
  ASSERT_EQ(before.palette.size(), 48u);
  std::set<uint8_t> colours(before.pixels.begin(), before.pixels.end());
  ASSERT_GE(colours.size(), 8u) << "the screen has not been drawn";
  std::string file = dir + "/" + f.file;
  ASSERT_TRUE(fs::exists(file));
  std::string kind = f.setting;
  if (kind == "GIF_16") {
    GifImage im = read_gif(file);
    ASSERT_EQ(im.error, "");
    ASSERT_EQ(im.width, 640);
    ASSERT_EQ(im.height, 480);
    EXPECT_TRUE(im.pixels == before.pixels);
    // Each entry is the shown colour on the file's scale of 255, rounded down.
    ASSERT_EQ(im.palette.size(), 48u);
    for (size_t i = 0; i < 48; i++) {
      int gif = im.palette[i], shown = before.palette[i];
      EXPECT_TRUE(gif * 252 <= shown * 255 && (gif + 1) * 252 > shown * 255) << i;
    }
  } else if (kind == "BMP_16") {
    EXPECT_EQ(differences(read_with_imagemagick(file), rgb_of(before)), "");
  } else if (kind == "PS_COLOR") {
    EXPECT_EQ(differences(render_eps(file, true), rgb_of(before)), "");
  } else {
    // One grey level for each colour of the screen, none for black, the
    // highest for white.
    Samples g = render_eps(file, false);
    ASSERT_EQ(g.error, "");
    ASSERT_EQ(g.width, 640);
    ASSERT_EQ(g.height, 480);
    std::map<int, int> grey_of;
    for (size_t i = 0; i < before.pixels.size(); i++) {
      auto [at, fresh] = grey_of.emplace(before.pixels[i], g.data[i]);
      ASSERT_EQ(at->second, g.data[i]) << "pixel " << i;
    }
    EXPECT_EQ(grey_of.at(CVcolorbyname("black")), 0);
    EXPECT_EQ(grey_of.at(CVcolorbyname("white")), 249);
  }
}

INSTANTIATE_TEST_SUITE_P(Capture, EveryFormat,
                         testing::Values(Format{"BMP_16", "apprtn00.bmp"},
                                         Format{"PS_GRAY", "apprtn00.ps"},
                                         Format{"PS_COLOR", "apprtn00.ps"},
                                         Format{"GIF_16", "apprtn00.gif"}),
                         [](const testing::TestParamInfo<Format> &i) { return std::string(i.param.setting); });

TEST(SaveCommand, FromTheFileMenuUnderTheNextName) {
  std::string dir = enter_program_dir("getname= false\n");  // the shipped GIF_16
  run_program({save_from_the_file_menu(), save_from_the_file_menu()});
  EXPECT_EQ(headless_beeps(), 0);
  EXPECT_EQ(captures_in(dir), 2);
  for (const char *name : {"apprtn00.gif", "apprtn01.gif"}) {
    GifImage im = read_gif(dir + "/" + name);
    EXPECT_EQ(im.error, "") << name;
    EXPECT_EQ(im.width, 640) << name;
  }
}

TEST(SaveCommand, WithoutAFormatOnlyBeeps) {
  std::string dir = enter_program_dir("getname= false\ngraphfileformat= NONE\n");
  run_program({save_from_the_file_menu()});
  EXPECT_EQ(headless_beeps(), 1);
  EXPECT_EQ(captures_in(dir), 0);
}

TEST(SaveCommand, AFailedCaptureBeeps) {
  std::string dir = enter_program_dir("getname= false\ngraphfileformat= BMP_16\n");
  for (int n = 0; n < 100; n++) std::ofstream(dir + "/apprtn" + (n < 10 ? "0" : "") + std::to_string(n) + ".bmp");
  run_program({save_from_the_file_menu()});
  EXPECT_EQ(headless_beeps(), 1);
  EXPECT_EQ(captures_in(dir), 100);
  std::string log = read_text(dir + "/error.log");
  EXPECT_NE(log.find("Error:  Screen not copied to output file.\n"), std::string::npos) << log;
}

}  // namespace
