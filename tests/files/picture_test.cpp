// Run-length pictures: the four run encodings, requests at and past the
// edges, refused files, and damaged files that must decode within bounds.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files_testing.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint16_t none = 65535;

// A picture file: header, row length table (from the rows unless given),
// then the rows' run data.
Bytes picture_file(uint8_t type, int cols, const std::vector<Bytes> &rows,
                   std::vector<int> table = {}) {
  if (table.empty())
    for (const Bytes &r : rows) table.push_back(static_cast<int>(r.size()));
  auto u16 = [](Bytes &b, int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8 & 0xFF));
  };
  Bytes b = {'R', 'U', 'N', type};
  u16(b, static_cast<int>(table.size()));
  u16(b, cols);
  u16(b, 0xBEEF);  // unused
  for (int len : table) u16(b, len);
  for (const Bytes &r : rows) b.insert(b.end(), r.begin(), r.end());
  return b;
}

// Reads a picture from a real file into a buffer of exactly the size the
// caller is told to supply, so the sanitizer sees any read past it.
struct Loaded {
  int ok = 0;
  CVpicture pic{};
  std::unique_ptr<uint8_t[]> buffer;
};

Loaded load(const Bytes &file) {
  Loaded l;
  FILE *f = file_with(std::string(file.begin(), file.end()));
  long size = CVfilesize(f);
  l.buffer.reset(new uint8_t[size > 8 ? size - 8 : 1]);
  l.ok = CVreadpicture(f, &l.pic, l.buffer.get());
  std::fclose(f);
  return l;
}

std::vector<uint16_t> row(const CVpicture &pic, int x, int y, int n) {
  std::vector<uint16_t> out(n, 1234);
  CVgetpicturerow(&pic, x, y, out.data(), n);
  return out;
}

std::vector<uint16_t> repeat(int count, uint16_t value) { return std::vector<uint16_t>(count, value); }

std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct RunCase {
  const char *name;
  uint8_t type;
  Bytes record;
  int count;
  uint16_t value;
};

const RunCase run_cases[] = {
    {"nibble_count_0_is_16", 0x84, {0x03}, 16, 3},
    {"nibble_count_1", 0x84, {0x13}, 1, 3},
    {"nibble_full", 0x84, {0xFF}, 15, 15},
    {"byte_count_0_is_256", 0x88, {0x00, 0x05}, 256, 5},
    {"byte_count_7", 0x88, {0x07, 0xFE}, 7, 254},
    {"word12_count_0_is_16", 0x8C, {0xBC, 0x0A}, 16, 0xABC},
    {"word12_count_1", 0x8C, {0xBC, 0x1A}, 1, 0xABC},
    {"word12_count_15", 0x8C, {0xFF, 0xFF}, 15, 0xFFF},
    {"word16_count_0_is_256", 0x90, {0x00, 0x34, 0x12}, 256, 0x1234},
    {"word16_count_2", 0x90, {0x02, 0xFE, 0xFF}, 2, 0xFFFE},
};

class PictureRun : public testing::TestWithParam<RunCase> {};

// One run fills the row; asking for two more values gives 65535 for them.
TEST_P(PictureRun, DecodesCountAndValue) {
  const RunCase &c = GetParam();
  Loaded l = load(picture_file(c.type, c.count, {c.record}));
  ASSERT_EQ(l.ok, 1);
  EXPECT_EQ(l.pic.rows, 1);
  EXPECT_EQ(l.pic.cols, c.count);
  EXPECT_EQ(l.pic.recsize, static_cast<int>(c.record.size()));
  EXPECT_EQ(l.pic.tag, 0x004E5552u | static_cast<uint32_t>(c.type) << 24);
  EXPECT_EQ(row(l.pic, 0, 0, c.count + 2), repeat(c.count, c.value) + repeat(2, none));
}

INSTANTIATE_TEST_SUITE_P(Types, PictureRun, testing::ValuesIn(run_cases),
                         [](const testing::TestParamInfo<RunCase> &i) { return i.param.name; });

// Three rows of 20 columns, type 0x88, with rows of different lengths.
Bytes three_rows() {
  return picture_file(0x88, 20, {{5, 1, 15, 2}, {20, 7}, {1, 3, 2, 4, 10, 5, 7, 6}});
}

TEST(Picture, RowsStartWhereTheTableSays) {
  Loaded l = load(three_rows());
  ASSERT_EQ(l.ok, 1);
  EXPECT_EQ(l.pic.rowlen[0], 0);
  EXPECT_EQ(l.pic.rowlen[1], 4);
  EXPECT_EQ(l.pic.rowlen[3], 8);
  EXPECT_EQ(row(l.pic, 0, 0, 20), repeat(5, 1) + repeat(15, 2));
  EXPECT_EQ(row(l.pic, 0, 1, 20), repeat(20, 7));
  EXPECT_EQ(row(l.pic, 0, 2, 20), repeat(1, 3) + repeat(2, 4) + repeat(10, 5) + repeat(7, 6));
}

TEST(Picture, StartInsideARunAndStopAtN) {
  Loaded l = load(three_rows());
  ASSERT_EQ(l.ok, 1);
  EXPECT_EQ(row(l.pic, 2, 2, 4), repeat(1, 4) + repeat(3, 5));  // mid-run start
  EXPECT_EQ(row(l.pic, 3, 2, 2), repeat(2, 5));                 // at a run boundary
  EXPECT_EQ(row(l.pic, 19, 0, 1), repeat(1, 2));                // last column
}

TEST(Picture, PastTheRowEndAndOutsideThePicture) {
  Loaded l = load(three_rows());
  ASSERT_EQ(l.ok, 1);
  EXPECT_EQ(row(l.pic, 17, 0, 10), repeat(3, 2) + repeat(7, none));
  EXPECT_EQ(row(l.pic, 20, 0, 3), repeat(3, none));
  EXPECT_EQ(row(l.pic, 0, 3, 3), repeat(3, none));
  EXPECT_EQ(row(l.pic, -1, 0, 3), repeat(3, none));
  EXPECT_EQ(row(l.pic, 0, -1, 3), repeat(3, none));
  std::vector<uint16_t> untouched(2, 1234);
  CVgetpicturerow(&l.pic, 0, 0, untouched.data(), 0);
  EXPECT_EQ(untouched, repeat(2, 1234));
}

// A run longer than the remaining columns is cut at the row's end.
TEST(Picture, RunsBeyondTheColumnsAreCut) {
  Loaded l = load(picture_file(0x84, 20, {{0x01, 0x02}}));
  ASSERT_EQ(l.ok, 1);
  EXPECT_EQ(row(l.pic, 0, 0, 25), repeat(16, 1) + repeat(4, 2) + repeat(5, none));
}

TEST(Picture, EmptyPicture) {
  Loaded l = load(picture_file(0x84, 0, {}));
  ASSERT_EQ(l.ok, 1);
  EXPECT_EQ(row(l.pic, 0, 0, 2), repeat(2, none));
}

struct RefusedCase {
  const char *name;
  Bytes file;
};

Bytes with_tag_byte(Bytes b, uint8_t type) {
  b[3] = type;
  return b;
}

Bytes cut(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

const RefusedCase refused_cases[] = {
    {"type_0x80", with_tag_byte(three_rows(), 0x80)},
    {"type_0x94", with_tag_byte(three_rows(), 0x94)},
    {"not_run", [] {
       Bytes b = three_rows();
       b[2] = 'X';
       return b;
     }()},
    {"empty_file", {}},
    {"tag_only", cut(three_rows(), 4)},
    {"no_cols", cut(three_rows(), 7)},
    {"header_only", cut(three_rows(), 8)},
    {"table_cut_off", cut(three_rows(), 13)},
    {"truncated_body", cut(three_rows(), three_rows().size() - 1)},
    {"table_claims_more_than_data",
     picture_file(0x88, 20, {{5, 1, 15, 2}, {20, 7}, {20, 3}}, {4, 2, 60000})},
    {"rows_without_data", picture_file(0x88, 20, {}, std::vector<int>(500, 2))},
};

class PictureRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(PictureRefused, ReadpictureFails) { EXPECT_EQ(load(GetParam().file).ok, 0); }

INSTANTIATE_TEST_SUITE_P(Files, PictureRefused, testing::ValuesIn(refused_cases),
                         [](const testing::TestParamInfo<RefusedCase> &i) { return i.param.name; });

// Tables that fit the data but lie about the rows: each row is decoded only
// from its own bytes; what its runs don't reach is 65535.
TEST(Picture, LyingRowTableStaysInsideEachRow) {
  // Row 0 claims one record although its runs need two; row 1 then starts
  // at row 0's second record.
  Loaded l = load(picture_file(0x88, 10, {{4, 1, 6, 2}, {10, 3}}, {2, 4}));
  ASSERT_EQ(l.ok, 1);
  EXPECT_EQ(row(l.pic, 0, 0, 10), repeat(4, 1) + repeat(6, none));
  EXPECT_EQ(row(l.pic, 5, 0, 2), repeat(2, none));
  EXPECT_EQ(row(l.pic, 0, 1, 10), repeat(6, 2) + repeat(4, 3));
}

TEST(Picture, RunsNotCoveringTheColumns) {
  // Row 0 covers 3 of 10 columns and ends in half a record; row 1 is empty.
  Loaded l = load(picture_file(0x90, 10, {{3, 9, 0, 5}, {}}));
  ASSERT_EQ(l.ok, 1);
  EXPECT_EQ(row(l.pic, 0, 0, 10), repeat(3, 9) + repeat(7, none));
  EXPECT_EQ(row(l.pic, 1, 1, 3), repeat(3, none));
}

// Random bodies behind valid headers: whatever is accepted decodes inside
// the buffer (checked by the sanitizer build) and writes exactly n values.
TEST(Picture, RandomDamageNeverReadsOutOfBounds) {
  std::mt19937 rng(12345);
  const uint8_t types[] = {0x84, 0x88, 0x8C, 0x90};
  int accepted = 0;
  for (int round = 0; round < 2000; round++) {
    int rows = rng() % 6;
    Bytes file = {'R', 'U', 'N', types[round % 4], static_cast<uint8_t>(rows), 0,
                  static_cast<uint8_t>(rng() % 40), 0, 0, 0};
    int body = rng() % 40;
    for (int i = 0; i < body; i++) {
      // Row lengths mostly small, so that many files are accepted.
      bool table = i < 2 * rows;
      file.push_back(static_cast<uint8_t>(table ? (i % 2 ? 0 : rng() % 12) : rng()));
    }
    Loaded l = load(file);
    if (!l.ok) continue;
    accepted++;
    for (int y = -1; y <= l.pic.rows; y++)
      for (int x = -1; x <= l.pic.cols; x += 3) {
        int n = 1 + static_cast<int>(rng() % 50);
        std::vector<uint16_t> out(n + 1, 4321);
        CVgetpicturerow(&l.pic, x, y, out.data(), n);
        EXPECT_EQ(out[n], 4321);
      }
  }
  EXPECT_GT(accepted, 100);
}

}  // namespace
