// The EPS writer: the hexadecimal pixel texts and their lines, the files as
// Ghostscript prints them, and every write failing in turn.
#include <gtest/gtest.h>

#include <string>

#include "capture_fixture.h"

namespace {

enum { GRAY = 2, COLOR = 3 };

// Grey of each shown colour, worked out by hand: R x 0.31 + G x 0.5 +
// B x 0.18, truncated.
const uint8_t kGrey[16] = {0, 249, 184, 136, 209, 136, 72, 208, 101, 142, 78, 126, 45, 103, 3, 204};

// What a printer without colorimage prints: (20 R + 32 G + 12 B) / 64.
const uint8_t kFallbackGrey[16] = {0, 252, 186, 138, 212, 137, 73, 210, 102, 142, 78, 126, 47, 104, 4, 204};

std::string text_of(const std::string &path) {
  std::vector<uint8_t> b = read_bytes(path);
  return std::string(b.begin(), b.end());
}

// The pixel lines: what lies between the preamble and the postamble.
std::vector<std::string> pixel_lines(const std::string &file, bool color) {
  std::string start = color ? "false 3 colorimage\n\n" : "\nimage\n\n";
  size_t a = file.find(start), b = file.find("showpage\n");
  std::vector<std::string> lines;
  if (a == std::string::npos || b == std::string::npos) return lines;
  a += start.size();
  while (a < b) {
    size_t nl = file.find('\n', a);
    lines.push_back(file.substr(a, nl - a));
    a = nl + 1;
  }
  return lines;
}

std::vector<uint8_t> greys_of(const Picture &p, const uint8_t *table) {
  std::vector<uint8_t> out;
  for (uint8_t v : p) out.push_back(table[v < 16 ? v : int(BLACK)]);
  return out;
}

using EpsTest = CaptureTest;

TEST_F(EpsTest, PixelTextsOfKnownColours) {
  Picture p = flat(BLACK);
  p[0] = ROSE, p[1] = WHITE, p[2] = BLACK, p[3] = DIM;
  show(p);
  std::vector<std::string> color = pixel_lines(text_of(capture(COLOR)), true);
  std::vector<std::string> grey = pixel_lines(text_of(capture(GRAY)), false);
  ASSERT_FALSE(color.empty());
  ASSERT_FALSE(grey.empty());
  EXPECT_EQ(color[0].substr(0, 24), "fc0080fcfcfc000000040404");
  EXPECT_EQ(grey[0].substr(0, 8), "65f90003");
}

TEST_F(EpsTest, RowsBreakEvery33Counts) {
  show(random_picture(7));
  for (int type : {COLOR, GRAY}) {
    SCOPED_TRACE(type);
    bool color = type == COLOR;
    std::vector<std::string> lines = pixel_lines(text_of(capture(type)), color);
    int per_row = color ? 59 : 20;
    ASSERT_EQ(lines.size(), size_t(480 * per_row));
    for (size_t i = 0; i < lines.size(); i++) {
      bool last = int(i % per_row) == per_row - 1;
      size_t want = last ? (color ? 12 : 26) : 66;
      ASSERT_EQ(lines[i].size(), want) << "line " << i;
      ASSERT_EQ(lines[i].find_first_not_of("0123456789abcdef"), std::string::npos) << "line " << i;
    }
  }
}

TEST_F(EpsTest, GhostscriptPrintsTheScreen) {
  for (const Scene &c : scenes(ORANGE)) {
    SCOPED_TRACE(c.what);
    show(c.p);
    std::string color = capture(COLOR), grey = capture(GRAY);
    ASSERT_NE(color, "");
    ASSERT_NE(grey, "");
    EXPECT_EQ(differences(render_eps(color, true), shown_rgb(c.p)), "");
    EXPECT_EQ(differences(render_eps(grey, false), greys_of(c.p, kGrey)), "");
  }
}

TEST_F(EpsTest, WithoutColorimageTheColourFilePrintsGrey) {
  Picture p = drawn_picture();
  show(p);
  EXPECT_EQ(differences(render_eps(capture(COLOR), false, true), greys_of(p, kFallbackGrey)), "");
}

// Where each write can fail, found in a file written in full: the end of
// the preamble, the first line break, the row's closing line feed, the
// postamble's last byte.
TEST_F(EpsTest, EveryFailedWriteIsReported) {
  show(drawn_picture());
  for (int color : {0, 1}) {
    SCOPED_TRACE(color);
    std::string file = text_of(capture(color ? COLOR : GRAY));
    size_t pixels = file.find(color ? "false 3 colorimage\n\n" : "\nimage\n\n");
    ASSERT_NE(pixels, std::string::npos);
    pixels += color ? 20 : 8;
    size_t row_end = pixels;
    for (int k = 0; k < (color ? 59 : 20); k++) row_end = file.find('\n', row_end) + 1;
    std::string preamble = color ? "Error writing preamble to color PostScript file.\n"
                                 : "Error writing preamble to greyscale PostScript file.\n";
    std::string pixel = "Error writing pixel RGB values to PostScript file.\n";
    std::string newline = "Error writing newline character to PostScript file.\n";
    struct Case {
      size_t room;
      std::string message;
    } cases[] = {
        {0, preamble},
        {pixels - 1, preamble},
        {pixels, pixel},
        {pixels + 66, newline},
        {row_end - 1, newline},
        {row_end, pixel},
        {file.size() - 1, "Error writing postamble to PostScript file.\n"},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(c.room);
      std::string before = messages();
      FILE *f = failing_stream(long(c.room));
      EXPECT_EQ(CVwriteeps(f, color), 0);
      fclose(f);
      EXPECT_EQ(messages().substr(before.size()), c.message);
    }
    FILE *f = failing_stream(long(file.size()));
    EXPECT_EQ(CVwriteeps(f, color), 1);
    fclose(f);
  }
}

}  // namespace
