// Saving the screen: the free name, the types, files that cannot be made,
// a disk that fills up part way, and the state a capture leaves behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "capture_fixture.h"

namespace fs = std::filesystem;

namespace {

enum { BMP = 1, GRAY = 2, COLOR = 3, GIF = 4 };
const char *const kFinal = "Error:  Screen not copied to output file.\n";

std::set<std::string> files_in(const fs::path &d) {
  std::set<std::string> out;
  for (const fs::directory_entry &e : fs::directory_iterator(d)) out.insert(e.path().filename().string());
  return out;
}

using SaveScreenTest = CaptureTest;

// A program killed in the middle of a capture (here by the kernel, at a file
// size limit with SIGXFSZ left to end it) leaves no broken picture under a
// capture's name; the next capture takes the name, whole, and nothing of the
// killed one is left.
TEST_F(SaveScreenTest, AKillInTheMiddleLeavesNoPicture) {
  show(random_picture(5));
  for (int type : {BMP, COLOR, GIF}) {
    SCOPED_TRACE(type);
    fs::path sub = dir / std::to_string(type);
    fs::create_directory(sub);
    fs::current_path(sub);
    pid_t pid = fork();
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_DFL);
      rlimit r{8192, 8192};
      setrlimit(RLIMIT_FSIZE, &r);
      capture(type);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    for (const std::string &f : files_in(sub)) EXPECT_EQ(f.rfind(".part"), f.size() - 5) << f;
    std::string name = capture(type);
    EXPECT_EQ(name.rfind("apprtn00", 0), 0u);
    EXPECT_EQ(files_in(sub), std::set<std::string>{name});
    EXPECT_GT(fs::file_size(sub / name), 8192u);
    fs::current_path(dir);
  }
}

TEST_F(SaveScreenTest, TheFirstFreeNameOfTheType) {
  struct Case {
    const char *what;
    std::vector<std::string> files, folders, links;
    int type;
    std::string name;
  } cases[] = {
      {"nothing yet", {}, {}, {}, BMP, "apprtn00.bmp"},
      {"one before", {"apprtn00.bmp"}, {}, {}, BMP, "apprtn01.bmp"},
      {"other endings", {"apprtn00.gif", "apprtn00.ps"}, {}, {}, BMP, "apprtn00.bmp"},
      {"a gap", {"apprtn00.gif", "apprtn02.gif"}, {}, {}, GIF, "apprtn01.gif"},
      {"other letter case", {"APPRTN00.PS"}, {}, {}, GRAY, "apprtn00.ps"},
      {"a folder", {}, {"apprtn00.ps"}, {}, COLOR, "apprtn01.ps"},
      {"a link to nowhere", {}, {}, {"apprtn00.gif"}, GIF, "apprtn01.gif"},
  };
  show(drawn_picture());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fs::path sub = dir / c.what;
    fs::create_directory(sub);
    fs::current_path(sub);
    for (const std::string &f : c.files) std::ofstream(f) << "keep " << f;
    for (const std::string &f : c.folders) fs::create_directory(f);
    for (const std::string &f : c.links) fs::create_symlink("gone/" + f, f);
    std::set<std::string> before = files_in(sub);
    EXPECT_EQ(capture(c.type), c.name);
    std::set<std::string> after = files_in(sub);
    before.insert(c.name);
    EXPECT_EQ(after, before);
    for (const std::string &f : c.files) EXPECT_EQ(read_text(f), "keep " + f);
    EXPECT_FALSE(fs::exists(sub / "gone"));
    fs::current_path(dir);
  }
}

TEST_F(SaveScreenTest, AllHundredNamesTaken) {
  for (int n = 0; n < 100; n++) std::ofstream("apprtn" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".gif");
  show(random_picture(8));
  std::set<std::string> before = files_in(dir);
  EXPECT_EQ(capture(GIF), "");
  EXPECT_EQ(messages(), kFinal);
  EXPECT_EQ(files_in(dir), before);
  EXPECT_EQ(screen(), random_picture(8));
  EXPECT_EQ(repaints(), 0);
}

TEST_F(SaveScreenTest, UnknownTypesWriteNothing) {
  show(flat(2));
  std::set<std::string> before = files_in(dir);
  for (int type : {0, 5, -1}) EXPECT_EQ(capture(type), "") << type;
  EXPECT_EQ(messages(),
            "Invalid screen save file type.\nInvalid screen save file type.\n"
            "Invalid screen save file type.\n");
  EXPECT_EQ(files_in(dir), before);
}

TEST_F(SaveScreenTest, FileThatCannotBeMade) {
  std::string fits(74, 'b');  // with the number and ".bmp", 80 characters
  struct Case {
    std::string base;
    int type;
    std::string name;
  } cases[] = {
      {"no/such/apprtn", BMP, "no/such/apprtn00.bmp"}, {"no/such/apprtn", GRAY, "no/such/apprtn00.ps"},
      {"no/such/apprtn", COLOR, "no/such/apprtn00.ps"}, {"no/such/apprtn", GIF, "no/such/apprtn00.gif"},
      {fits + "b", BMP, fits + "b00.bmp"},
  };
  show(drawn_picture());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string before = messages();
    char name[CV_NAMEBUF];
    snprintf(name, sizeof name, "%s", c.base.c_str());
    EXPECT_EQ(CVsavescreen(name, c.type), 0);
    EXPECT_EQ(messages().substr(before.size()),
              "Cannot open graphics output file |" + c.name + "|.\n" + kFinal);
    if (c.name.size() <= 80) {
      EXPECT_STREQ(name, c.name.c_str());
    }
  }
  EXPECT_EQ(screen(), drawn_picture());
  EXPECT_EQ(repaints(), 0);
  char name[CV_NAMEBUF];
  snprintf(name, sizeof name, "%s", fits.c_str());
  EXPECT_EQ(CVsavescreen(name, BMP), 1);
  EXPECT_EQ(std::string(name), fits + "00.bmp");
}

// After a capture the colour and the window in use are the caller's again,
// and the one repaint has taken the marks away.
TEST_F(SaveScreenTest, CaptureLeavesTheScreenAndStateAsTheyWere) {
  Picture p = random_picture(6);
  show(p);
  for (int type : {BMP, GRAY, COLOR, GIF}) {
    SCOPED_TRACE(type);
    CVsetwindow("side");
    CVPsetcolor(7);
    int repainted = repaints();
    EXPECT_NE(capture(type), "");
    EXPECT_EQ(repaints(), repainted + 1);
    EXPECT_EQ(CVPgetcolor(), 7);
    char window[CV_NAMEBUF];
    EXPECT_STREQ(CVgetwindowname(window), "side");
    EXPECT_EQ(screen(), p);
  }
}

// A disk that fills up during a capture: the limit lies in the middle of
// the file, or just before its last byte (which is then still in the
// stream's buffer and only fails when it is written out at the end).
TEST_F(SaveScreenTest, DiskFullPartWay) {
  std::string pixels = "Error writing Bit Map pixels to file.\n";
  std::string sizes =
      "Struct Sizes:\n bmfh = 14, bmih = 40, acolors = 64\nDWORD = 4, CVWORD = 2, CVBYTE = 1\n";
  std::string eps_pixel = "Error writing pixel RGB values to PostScript file.\n";
  std::string eps_newline = "Error writing newline character to PostScript file.\n";
  std::string postamble = "Error writing postamble to PostScript file.\n";
  struct Case {
    int type;
    bool last_byte;
    std::set<std::string> messages;  // which write meets the full disk depends on buffering
  } cases[] = {
      {BMP, false, {sizes + pixels}},
      {BMP, true, {sizes + pixels}},
      {GRAY, false, {eps_pixel, eps_newline}},
      {GRAY, true, {postamble}},
      {COLOR, false, {eps_pixel, eps_newline}},
      {COLOR, true, {postamble}},
      {GIF, false, {"Error compressing GIF file.\n"}},
      {GIF, true, {"Error closing GIF file.\n"}},
  };
  Picture p = random_picture(11);
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.last_byte ? " last byte" : " middle"));
    show(p);
    std::string full = capture(c.type);
    ASSERT_NE(full, "");
    long size = long(fs::file_size(full));
    fs::remove(full);
    std::string before = messages();
    int repainted = repaints();
    std::string name;
    {
      FileSizeLimit limit(c.last_byte ? size - 1 : size / 2);
      name = capture(c.type);
    }
    EXPECT_EQ(name, "");
    std::string said = messages().substr(before.size());
    ASSERT_GE(said.size(), std::string(kFinal).size());
    EXPECT_EQ(said.substr(said.size() - std::string(kFinal).size()), kFinal);
    EXPECT_EQ(c.messages.count(said.substr(0, said.size() - std::string(kFinal).size())), 1u) << said;
    EXPECT_FALSE(fs::exists(full)) << "a half-written file is left";

    // Only marks have changed, in white at both ends of the rows already
    // read; the GIF writer has repainted already, the others leave them
    // to the next repaint.
    Picture now = screen();
    int marked = 0;
    for (int y = 0; y < H; y++) {
      bool row_marked = false;
      for (int x = 0; x < W; x++) {
        if (now[y * W + x] == p[y * W + x]) continue;
        ASSERT_TRUE(x <= 4 || x >= 636) << x << "," << y;
        ASSERT_EQ(now[y * W + x], WHITE);
        row_marked = true;
      }
      marked += row_marked;
    }
    if (c.type == GIF) {
      EXPECT_EQ(marked, 0);
      EXPECT_EQ(repaints(), repainted + 1);
    } else {
      EXPECT_GT(marked, 0);
      CVevent repaint{CVREDRAW, 0, 0, 0};
      CVdispatchevent(&repaint);
      EXPECT_EQ(screen(), p);
    }
    EXPECT_EQ(capture(c.type), full) << "the name is free again";
    fs::remove(full);
  }
}

}  // namespace
