// Magnifying the window: the factor that fits a desktop, the placement of
// the magnified window, and pointer positions taken back to the surface.
#include <gtest/gtest.h>

#include "input.h"

TEST(WindowScale, LargestWholeFactorThatFitsWithTheFrame) {
  struct Case {
    int w, h, framew, frameh, scale;
  };
  const Case cases[] = {
      {1024, 768, 0, 0, 1},   // 1280 > 1024: the tests' virtual display
      {1280, 960, 0, 0, 2},   // exactly twice
      {1280, 960, 6, 25, 1},  // twice plus the frame is too wide
      {1920, 1080, 6, 37, 2}, // 1286 x 997 fits; 3x needs 1926 x 1477
      {1600, 1200, 0, 0, 2},  // 3x needs 1920 x 1440
      {3840, 2160, 0, 0, 4},  // 5x: 3200 wide fits, 2400 high does not
      {600, 400, 0, 0, 1},    // smaller than the plain window
      {0, 0, 0, 0, 1},        // no desktop size known
  };
  for (const Case &c : cases)
    EXPECT_EQ(fitting_scale(c.w, c.h, c.framew, c.frameh), c.scale) << c.w << " x " << c.h;
}

TEST(WindowScale, MagnifiedWindowIsCentred) {
  // 2 x 640 + 6 = 1286, 2 x 480 + 37 = 997; (1920 - 1286) / 2 = 317,
  // (1080 - 997) / 2 = 41.
  WindowPlacement p = centre_window(1920, 1080, 6, 37, 2);
  EXPECT_EQ(p.w, 1286);
  EXPECT_EQ(p.h, 997);
  EXPECT_EQ(p.x, 317);
  EXPECT_EQ(p.y, 41);
}

TEST(WindowScale, PointerPositionsGoBackToSurfacePixels) {
  struct Case {
    int v, scale, surface;
  };
  const Case cases[] = {
      {0, 2, 0},    {1, 2, 0},     {2, 2, 1},   {1279, 2, 639}, {1280, 2, 640},
      {-1, 2, -1},  {-2, 2, -1},   {-3, 2, -2}, {7, 3, 2},      {-1, 3, -1},
      {5, 1, 5},    {-5, 1, -5},   {959, 4, 239},
  };
  for (const Case &c : cases) EXPECT_EQ(unscale(c.v, c.scale), c.surface) << c.v << " / " << c.scale;
}
