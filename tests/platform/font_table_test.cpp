// The baked font table is what the desktop's loader renders from the bitmap
// Helvetica, so the browser draws the same pixels as the desktop.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "font_table_source.h"
#include "test_files.h"

namespace {


// Index 0 is the regular face and 1 the bold one. Both arrays are filled again before each test,
// and a failed load ends the test before its body runs.
class FontTable : public ::testing::Test {
 protected:
  static Font fonts[2];
  FontFace faces[2];
  void SetUp() override { ASSERT_TRUE(fonts_load(fonts, faces)); }
};
Font FontTable::fonts[2];

TEST_F(FontTable, LoaderFindsTheBitmapHelvetica) {
  for (int bold = 0; bold < 2; bold++) {
    const FontFace &f = faces[bold];
    EXPECT_TRUE(is_bitmap_helvetica(f, bold))
        << f.file << ": " << f.family << " " << f.style << (f.scalable ? " (scalable)" : "");
    EXPECT_EQ(fonts[bold].ascent, 11) << "helvR12 and helvB12 rise 11 pixels";
  }
}

// The comparison is byte for byte, so a difference in layout or line ends fails too. On a mismatch
// the fresh table goes to the build directory and the committed file stays untouched; if that copy
// cannot be opened, the test still fails.
TEST_F(FontTable, CommittedTableIsWhatTheFontsBake) {
  std::string baked = font_table_source(fonts, faces);
  std::string committed = read_text(source_dir() + "/platform/font_table.cpp");
  if (baked == committed) return;
  std::string actual = RELOCAN_BINARY_DIR "/font_table.actual.cpp";
  if (FILE *f = std::fopen(actual.c_str(), "wb")) {
    std::fwrite(baked.data(), 1, baked.size(), f);
    std::fclose(f);
  }
  ADD_FAILURE() << "platform/font_table.cpp differs from what the fonts bake now (written to " << actual
                << "); bake it again with tools/font_table/bake_font_table platform/font_table.cpp";
}

}  // namespace
