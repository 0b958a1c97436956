// The states map as drawn: a small hand-made picture through draw_states_map
// (border pixels, the colour table, codes past the picture and above 56, the
// callout lines, clipping at the window), and the quicksort that orders the
// states with equal seats.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "app.h"
#include "headless.h"
#include "test_files.h"

namespace {

// A picture of 3-byte runs (count, value low, value high), one run a pixel,
// read from a file as the program reads its map.
struct HandPicture {
  std::vector<uint8_t> buffer;
  CVpicture pic{};
  explicit HandPicture(const std::vector<std::vector<uint16_t>> &rows) {
    auto u16 = [](std::vector<uint8_t> &b, size_t v) { b.insert(b.end(), {uint8_t(v & 0xFF), uint8_t(v >> 8)}); };
    std::vector<uint8_t> file = {'R', 'U', 'N', 0x90};
    u16(file, rows.size());
    u16(file, rows[0].size());
    u16(file, 0);
    for (const auto &row : rows) u16(file, 3 * row.size());
    for (const auto &row : rows)
      for (uint16_t v : row) file.insert(file.end(), {1, uint8_t(v & 0xFF), uint8_t(v >> 8)});
    FILE *f = std::tmpfile();
    buffer.resize(file.size() - 8);
    if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size() ||
        !CVreadpicture(f, &pic, buffer.data()))
      std::abort();
    std::fclose(f);
  }
};

// Codes 1, 2 and 3 are states; 0 is water and 60 a code above the states.
const HandPicture kPicture({
    {0, 0, 1, 1, 2, 2},
    {0, 1, 1, 1, 2, 2},
    {3, 3, 1, 2, 2, 60},
    {3, 3, 3, 2, 60, 60},
    {0, 3, 3, 0, 60, 0},
    {0, 0, 0, 0, 2, 2},
});

// Drawn 7 x 7, one column and one row past the picture (code 65535 there).
// Colour table: water 2, states 1 to 3 in 3, 4, 5, every code above 56 in
// 6, any other code 7; borders in 8. A state pixel is a border where it
// differs from the pixel above or to the left and one of those is a state:
// so not in row or column 0, not where only water or code 60 touches it
// from above and left (row 1 column 1, row 5 column 4), but where the same
// state lies to the left and water above (row 5 column 5).
const uint8_t kBorder = 8;
const std::vector<std::vector<uint8_t>> kDrawn = {
    {2, 2, 3, 3, 4, 4, 6},
    {2, 3, 3, 3, 8, 4, 6},
    {5, 8, 8, 8, 4, 6, 6},
    {5, 5, 8, 8, 6, 6, 6},
    {2, 8, 5, 2, 6, 2, 6},
    {2, 2, 2, 2, 4, 8, 6},
    {6, 6, 6, 6, 6, 6, 6},
};

std::vector<uint8_t> colour_table() {
  std::vector<uint8_t> t(COLOUR_TABLE, 7);
  t[0] = 2, t[1] = 3, t[2] = 4, t[3] = 5, t[COLOUR_TABLE - 1] = 6;
  return t;
}

std::vector<uint8_t> screen() { return std::vector<uint8_t>(headless_surface(), headless_surface() + 640 * 480); }

// Two windows on a screen of white: "big" covers it with no border, "small"
// at (100, 50) is 12 x 8 with a one-pixel border, so its inside is columns
// 101 to 110 and rows 51 to 56.
class StatesMapDrawing : public testing::Test {
 protected:
  void SetUp() override {
    enter_new_temp_dir("relocan-map-");
    write_text("test.cvi",
               "WINDOW (big 0 0 640 480 black white black 0 1 0)\n"
               "WINDOW (small 100 50 12 8 black white black 1 1 0)\n");
    CVinterfaceinit("test", "test.cvi", BSTORE, "w", 16, nullptr, nullptr, nullptr, 0);
    CVdrawwindow(0);
    CVdrawwindow(1);
  }

  // The screen before, with the picture's pixels placed at (x0, y0) and the
  // given black pixels, each only inside the clip rectangle.
  static std::vector<uint8_t> expected(std::vector<uint8_t> s, int x0, int y0,
                                       const std::set<std::pair<int, int>> &black, int cx0, int cy0,
                                       int cx1, int cy1) {
    auto put = [&](int x, int y, uint8_t c) {
      if (x >= cx0 && x <= cx1 && y >= cy0 && y <= cy1) s[size_t(y) * 640 + size_t(x)] = c;
    };
    for (int r = 0; r < 7; r++)
      for (int k = 0; k < 7; k++) put(x0 + k, y0 + r, kDrawn[size_t(r)][size_t(k)]);
    for (auto [x, y] : black) put(x, y, 0);
    return s;
  }
};

TEST_F(StatesMapDrawing, BordersColoursAndTheCallout) {
  std::vector<uint8_t> before = screen();
  CVsetwindow("big");
  std::vector<uint8_t> table = colour_table();
  draw_states_map(&kPicture.pic, 20, 30, 7, 7, kBorder, table.data());
  // The callout from (20 + 370, 30 + 109): a leader to (413, 142), end left
  // out, one pixel a column as it falls 3 rows over 23 columns; and the
  // outline of the box from (413, 135) to (433, 150), each side's end left
  // out, so its bottom-right corner stays white.
  std::set<std::pair<int, int>> black;
  for (int y = 135; y < 150; y++) black.insert({413, y}), black.insert({433, y});
  for (int x = 413; x < 433; x++) black.insert({x, 135}), black.insert({x, 150});
  int leader = 0;
  for (int x = 390; x < 413; x++)
    for (int y = 139; y <= 142; y++)
      if (headless_pixel(x, y) == 0) black.insert({x, y}), leader++;
  EXPECT_EQ(leader, 23);
  EXPECT_EQ(headless_pixel(390, 139), 0);
  EXPECT_EQ(headless_pixel(433, 150), 1);
  EXPECT_EQ(screen(), expected(before, 20, 30, black, 0, 0, 639, 479));
  EXPECT_EQ(CVPgetcolor(), CVcolorbyname("black"));
}

TEST_F(StatesMapDrawing, ClippedAtTheWindowsInside) {
  std::vector<uint8_t> before = screen();
  CVsetwindow("small");
  std::vector<uint8_t> table = colour_table();
  // At (5, 2) of the window, screen (105, 52): columns 105 to 110 and rows
  // 52 to 56 are inside; the callout falls far outside.
  draw_states_map(&kPicture.pic, 5, 2, 7, 7, kBorder, table.data());
  EXPECT_EQ(screen(), expected(before, 105, 52, {}, 101, 51, 110, 56));
}

TEST_F(StatesMapDrawing, NothingWhenThereIsNoRowOrColumnToDraw) {
  std::vector<uint8_t> before = screen();
  CVsetwindow("big");
  std::vector<uint8_t> table = colour_table();
  draw_states_map(&kPicture.pic, 20, 30, 0, 7, kBorder, table.data());
  draw_states_map(&kPicture.pic, 20, 30, 7, -1, kBorder, table.data());
  EXPECT_EQ(screen(), before);
}

// Rows wide enough to be painted many pixels at a time, of runs of random
// lengths: every pixel against the rule as stated, codes past the picture
// 65535, including rows that repeat the row above.
TEST_F(StatesMapDrawing, WideRowsFollowTheRuleAtEveryPixel) {
  const uint16_t codes[] = {0, 1, 2, 3, 4, 56, 57, 60, 300, 65535};
  std::mt19937 rng(3);
  std::vector<std::vector<uint16_t>> rows;
  for (int r = 0; r < 12; r++) {
    std::vector<uint16_t> row;
    if (r == 5) row = rows.back();
    while (row.size() < 45) row.insert(row.end(), 1 + rng() % 12, codes[rng() % 10]);
    row.resize(45);
    rows.push_back(row);
  }
  HandPicture wide(rows);
  auto code = [&](int k, int r) { return r >= 0 && r < 12 && k >= 0 && k < 45 ? rows[size_t(r)][size_t(k)] : 65535; };
  auto state = [](int v) { return v >= 1 && v <= 56; };
  std::vector<uint8_t> table(COLOUR_TABLE);
  for (int k = 0; k < COLOUR_TABLE; k++) table[size_t(k)] = uint8_t(k % 14 + 1);
  CVsetwindow("big");
  draw_states_map(&wide.pic, 20, 30, 48, 13, 15, table.data());
  for (int r = 0; r < 13; r++)
    for (int k = 0; k < 48; k++) {
      int v = code(k, r), above = code(k, r - 1), left = code(k - 1, r);
      bool border = r >= 1 && k >= 1 && state(v) && (v != above || v != left) && (state(above) || state(left));
      int want = border ? 15 : table[size_t(v < COLOUR_TABLE - 1 ? v : COLOUR_TABLE - 1)];
      ASSERT_EQ(headless_pixel(20 + k, 30 + r), want) << "column " << k << ", row " << r;
    }
}

// The quicksort worked by hand: pivot the first key, i runs up over keys
// not above it, j down over keys above it, swap while i < j, then the pivot
// goes to j; lo to j - 1 is sorted first, then j + 1 to hi. Ties come out
// in the order those swaps leave them, which the grid of states shows.
TEST(SortKeys, AscendingWithTiesInTheSwapsOrder) {
  struct Case {
    const char *what;
    std::vector<int> key;
    int lo, hi;
    std::vector<int> sorted, companion;
  } cases[] = {
      {"ties of 1 and 2", {2, 1, 2, 3, 1, 2}, 0, 5, {1, 1, 2, 2, 2, 3}, {1, 4, 5, 2, 0, 3}},
      {"all equal", {5, 5, 5, 5}, 0, 3, {5, 5, 5, 5}, {1, 2, 3, 0}},
      {"descending", {3, 2, 1}, 0, 2, {1, 2, 3}, {2, 1, 0}},
      {"part of the array", {9, 3, 1, 3, 0}, 1, 3, {9, 1, 3, 3, 0}, {0, 2, 3, 1, 4}},
      {"one entry", {4, 1}, 1, 1, {4, 1}, {0, 1}},
      {"lo above hi", {4, 1}, 1, 0, {4, 1}, {0, 1}},
  };
  for (Case &c : cases) {
    std::vector<int> companion;
    for (size_t i = 0; i < c.key.size(); i++) companion.push_back(int(i));
    std::vector<int> key = c.key;
    sort_keys(key.data(), companion.data(), c.lo, c.hi);
    EXPECT_EQ(key, c.sorted) << c.what;
    EXPECT_EQ(companion, c.companion) << c.what;
    key = c.key;
    sort_keys(key.data(), nullptr, c.lo, c.hi);  // without a companion
    EXPECT_EQ(key, c.sorted) << c.what;
  }
}

}  // namespace
