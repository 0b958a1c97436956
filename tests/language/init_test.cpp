// CVinterfaceinit: order of start-up, palette and backing-store sizing.
#include "headless.h"
#include "loader_fixture.h"
#include "surface.h"
#include "runtime.h"

namespace {

class InterfaceInitTest : public LoaderTest {
 protected:
  void init(const std::string &text, int bstore = BSTORE, int colors = 16) {
    write("ui.txt", text);
    CVinterfaceinit("Relocan", "ui.txt", bstore, "wt", colors, 0);
  }
  std::string initfails(const std::string &text, int bstore = BSTORE) {
    try {
      init(text, bstore);
    } catch (const Fatal &) {
      return errors();
    }
    return "";
  }
};

const char *root = "WINDOW (root 0 0 640 480 black white black 1 1 0)\n";

TEST_F(InterfaceInitTest, LoadsTheFileAndSetsUpTheDisplay) {
  // Stale values from an earlier session, which start-up has to reset.
  speedup = 9;
  toplevel = 4;
  openpopup = 2;
  curwin = 3;
  init(std::string("(red 63 0 0)\n") + root + "FIELD (f 1 2 3 4 red)\n");
  EXPECT_EQ(speedup, 1);
  EXPECT_EQ(highlightcolor, 0);
  EXPECT_EQ(toplevel, 1);
  EXPECT_EQ(openpopup, -1);
  EXPECT_EQ(curwin, 0);
  EXPECT_EQ(keyhook, nullptr);
  EXPECT_EQ(headless_window_open(), 1);
  EXPECT_EQ(nWin, 1);
  EXPECT_EQ(Fields[0].color, 8);
  EXPECT_EQ(bstorearg, BSTORE);
  EXPECT_EQ(read("error.log"), error_log_banner);
  int n = 0;
  const uint8_t *rgb = surface_palette_rgb(&n);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(n, 16);
  // The file's components run to 63 and the display gets them times 4: red's 63 becomes 252, and
  // peach's green 47 becomes 188.
  EXPECT_EQ(rgb[8 * 3], 63 * 4);  // red
  EXPECT_EQ(rgb[7 * 3 + 1], 47 * 4);  // peach's green
}

// Without a REDRAWFUNC a repaint draws the open windows again, and only
// those.
TEST_F(InterfaceInitTest, TheDefaultRepaintDrawsTheOpenWindows) {
  init(std::string(root) + "WINDOW (closed 100 100 50 50 black mgray black 1 0 0)\n");
  ASSERT_NE(redrawhook, nullptr);
  CVPsetclip(0, 0, 640, 480);
  // Fills the screen with a colour that is neither black nor white, so the pixels below can match
  // only if the hook has drawn them.
  CVPsetcolor(5);
  CVPfillrect(0, 0, 640, 480);
  redrawhook(nullptr, 0, 0, 0);
  EXPECT_EQ(headless_pixel(0, 0), CVcolorbyname("black"));  // the root's border
  EXPECT_EQ(headless_pixel(320, 240), CVcolorbyname("white"));
  EXPECT_EQ(headless_pixel(125, 125), CVcolorbyname("white")) << "a closed window was drawn";
}

TEST_F(InterfaceInitTest, RedrawfuncReplacesTheDefaultHook) {
  init(std::string(root) + "REDRAWFUNC (redrawf)\n");
  EXPECT_EQ(redrawhook, fake("redrawf"));
}

TEST_F(InterfaceInitTest, PaletteSizeFromTheLow16BitsOfColors) {
  const struct {
    int colors;
    int size;
  } cases[] = {{16, 16}, {256, 256}, {0x10100, 256}, {255, 16}, {0, 16}};
  // Only 256 in the low 16 bits gives the large palette: 0x10100 has 0x100 there, which is 256.
  // Other values, even 255, give 16.
  for (const auto &c : cases) {
    releasetables();
    init("PALETTE", BSTORE, c.colors);
    EXPECT_EQ(palettesize, c.size) << c.colors;
  }
}

TEST_F(InterfaceInitTest, BackingStoreSizes) {
  init(std::string(root) +
       "WINDOW (a 0 0 200 100 black white black 1 0 3)\n"
       "WINDOW (b 0 0 100 300 black white black 1 0 3)\n"
       "WINDOW (c 0 0 50 60 black white black 1 0 1)\n"
       "POPUP (empty 0 0 black white black white 0)\n");
  // Windows a and b share slot 3, which takes the larger width and the larger height separately,
  // 200 from one and 300 from the other, so either fits.
  EXPECT_EQ(bstorew[3], 200);
  EXPECT_EQ(bstoreh[3], 300);
  EXPECT_EQ(bstorew[1], 50);  // popup w 0, window c 50 x 60
  EXPECT_EQ(bstoreh[1], 60);
  EXPECT_EQ(bstorew[2], 0);
  for (int s = 1; s <= NBSTORESLOTS; s++) EXPECT_EQ(bstoreused[s], 0);
}

TEST_F(InterfaceInitTest, PopupsSizeSlotOne) {
  init(std::string(root) +
       "POPUP (empty 0 0 black white black white 0)\n"
       "POPUP (two 0 0 black white black white 1)\n"
       "PLABEL (a 1 pick |first|)\nPLABEL (b -1 pick |second|)\n");
  EXPECT_EQ(bstorew[1], 62);  // bold "second" 42 (7 each) + 10 + 10 for the checks
  EXPECT_EQ(bstoreh[1], 2 * 15 + 7);  // hidden items count too

  // Slot 1 is sized for the popups even without BSTORE. The empty popup needs no width but still
  // has the fixed 7 of height.
  releasetables();
  init(std::string(root) + "POPUP (empty 0 0 black white black white 0)\n", 0);
  EXPECT_EQ(bstorew[1], 0);
  EXPECT_EQ(bstoreh[1], 7);
}

TEST_F(InterfaceInitTest, WindowsSizeSlotsOnlyWithBstore) {
  const std::string file = std::string(root) + "WINDOW (big 0 0 10 10 black white black 1 0 6)\n";
  // The root window asks for store 0, which means none. Store 6 is beyond the last slot, which is
  // fatal only when windows use backing stores: the same window loads below with bstore 0.
  EXPECT_EQ(initfails(file), "Error:  can't have bstore # 6");
  releasetables();
  init(std::string(root) + "WINDOW (w 0 0 10 20 black white black 1 0 2)\n" +
           "WINDOW (big 0 0 10 10 black white black 1 0 6)\n",
       0);
  EXPECT_EQ(bstorearg, 0);
  EXPECT_EQ(bstorew[2], 0);  // not sized without BSTORE
}

TEST_F(InterfaceInitTest, BackingStoreThatCannotBeAllocated) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer aborts on an allocation this large";
#else
  // Width times height is about 4.6e18 pixels, more than can be allocated, so this reaches the
  // failure path without a forced error.
  EXPECT_EQ(initfails(std::string(root) + "WINDOW (huge 0 0 2147483647 2147483647 black white black 1 0 4)\n"),
            "Error:  cannot initialize backing store 4.  Out of memory.\n");
#endif
}

TEST_F(InterfaceInitTest, MissingFileAfterTheBanner) {
  CVsetfatalhandler(nullptr);
  EXPECT_EXIT(CVinterfaceinit("Relocan", "nosuch.txt", BSTORE, "wt", 16, 0),
              testing::ExitedWithCode(255), "");
  EXPECT_EQ(read("error.log"), error_log_banner + "Cannot open interface file |nosuch.txt|.\n");
}

TEST_F(InterfaceInitTest, SyntaxErrorEndsTheProgram) {
  CVsetfatalhandler(nullptr);
  write("ui.txt", "PALETTE\nWINDOW (root)\n");
  EXPECT_EXIT(CVinterfaceinit("Relocan", "ui.txt", BSTORE, "wt", 16, 0),
              testing::ExitedWithCode(255), "");
  EXPECT_EQ(errors(), "Error on line: 1.\nLine: |WINDOW (root)|\nMessage: parse error.\n");
}

}  // namespace
