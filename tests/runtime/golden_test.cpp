// The whole screen of a small interface, compared pixel by pixel with the
// image in tests/golden. RELOCAN_UPDATE_GOLDEN=1 writes the image instead.
#include <cstdlib>

#include "png.h"
#include "runtime_fixture.h"
#include "runtime.h"

namespace {
const std::string kGolden = source_dir() + "/tests/golden/";

IndexedImage screenimage() {
  IndexedImage im;
  im.w = 640;
  im.h = 480;
  im.pixels = screen();
  int n = 0;
  const uint8_t *rgb = surface_palette_rgb(&n);
  im.palette.assign(rgb, rgb + 3 * n);
  return im;
}
}  // namespace

TEST_F(RuntimeTest, GoldenScreenOfWindowButtonsGraphicsAndPopup) {
  CVinterfaceinit("golden", (kGolden + "runtime_scene.cvi").c_str(), BSTORE, "w", 16, 0);
  headless_click(60, 50);   // "menub": runs "menu", opens the popup
  headless_move(400, 70);   // over the first item: its band is highlighted
  run();
  ASSERT_EQ(openpopup, 0);
  IndexedImage now = screenimage();

  if (std::getenv("RELOCAN_UPDATE_GOLDEN")) {
    ASSERT_TRUE(writepng(kGolden + "runtime_scene.png", now));
    GTEST_SKIP() << "wrote " << kGolden << "runtime_scene.png";
  }
  IndexedImage golden;
  std::string error;
  ASSERT_TRUE(readpng(kGolden + "runtime_scene.png", &golden, &error)) << error;
  ASSERT_EQ(golden.w, 640);
  ASSERT_EQ(golden.h, 480);
  int differ = 0, first = -1;
  for (int i = 0; i < 640 * 480; i++)
    if (golden.pixels[i] != now.pixels[i]) differ += first < 0 ? (first = i, 1) : 1;
  if (differ != 0) {
    std::string actual = RELOCAN_BINARY_DIR "/runtime_scene.actual.png";
    writepng(actual, now);
    ADD_FAILURE() << differ << " pixels differ, the first at (" << first % 640 << ", "
                  << first / 640 << "); this run's screen is in " << actual;
  }
  EXPECT_EQ(golden.palette, now.palette);
}
