// help.cpp — help files shown a page at a time in the window "help", and the
// one-line version notice in the window "root".
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cv.h"
#include "drawing_state.h"
#include "load.h"

namespace {

constexpr int HELPCOLS = 80;   // characters of a display line
constexpr int HELPROWS = 25;   // display lines of a page
constexpr int FORMFEED = 12;
constexpr int VERSIONMAX = 79;

// Where a page begins: the file offset, the character given back there and
// whether the file had ended.
struct PageStart {
  long offset;
  int back;
  bool ended;
};

struct Help {
  int helppage = 0;        // pages before the next one to show
  std::string versionline; // empty until the version file gave a line
  bool versionmissing = false; // its absence was reported (every repaint asks)
  // Where each page read since the window was opened begins (page 0 is the
  // file's start), so that paging on does not read every earlier page again.
  std::vector<PageStart> starts;
  std::string startspath;  // the file they belong to
};
Help help;

// Help and version files are read as text: a carriage return before a line
// feed is part of the line end, so files with either line end read alike.
// A character the line reader reads ahead goes back into `back`, so that
// the file's one push-back stays free for the carriage-return look-ahead.
constexpr int NOTHING = EOF - 1;  // no character given back

struct TextFile {
  FILE *f;
  int back = NOTHING;
};

int readchar(TextFile &t) {
  if (t.back != NOTHING) {
    int c = t.back;
    t.back = NOTHING;
    return c;
  }
  // The file is this call's own: no lock is wanted for each character.
  int c = getc_unlocked(t.f);
  if (c == '\r') {
    int next = getc_unlocked(t.f);
    if (next == '\n') return '\n';
    if (next != EOF) ungetc(next, t.f);
  }
  return c;
}

// CVwwrite takes a C string, which a NUL would end; every other byte outside
// printable ASCII the text drawing shows as a blank itself.
std::string drawable(std::string s) {
  for (char &c : s)
    if (c == '\0') c = ' ';
  return s;
}

// Reads one display line (its line end consumed, a line of exactly 80
// characters keeping its own). False when the file had nothing left.
bool readline(TextFile &f, std::string &line, bool &ended) {
  line.clear();
  int c = 0;
  while (int(line.size()) < HELPCOLS && (c = readchar(f)) != EOF && c != '\n') line += char(c);
  if (c == EOF) ended = true;
  if (int(line.size()) == HELPCOLS) {
    int next = readchar(f);
    if (next == EOF) ended = true;
    else if (next != '\n') f.back = next;
  }
  return !line.empty() || c == '\n';
}

// Reads one page, handing each display line to show (null: skip). Returns
// the number of lines; formfeed tells whether a form-feed line ended it.
template <typename Show>
int readpage(TextFile &f, bool &ended, bool &formfeed, Show show) {
  std::string line;
  formfeed = false;
  int n = 0;
  while (n < HELPROWS && !ended && readline(f, line, ended)) {
    show(n, line);
    n++;
    if (line.find(char(FORMFEED)) != std::string::npos) {
      formfeed = true;
      break;
    }
  }
  return n;
}

void setbuttons(bool ended, bool firstpage) {
  if (ended && firstpage) {
    CVhidebutton("help", "helpnext", 1);
    CVhidebutton("help", "helpprev", 1);
  } else if (ended) {
    CVdisablebutton("help", "helpnext", 1);
    CVenablebutton("help", "helpprev", 1);
  } else {
    CVenablebutton("help", "helpnext", 1);
    if (firstpage) CVdisablebutton("help", "helpprev", 1);
    else CVenablebutton("help", "helpprev", 1);
  }
}

}  // namespace

int CVshowhelppage(const char *path, int mode, int usebstore, int hint) {
  DrawingGuard guard(KEEP_FONT | KEEP_COLOR);
  CVshowhint(hint);
  switch (mode) {
    case 0:
      CVopenwindow("help", usebstore, 1);
      help.helppage = 0;
      help.starts.clear();  // the file is read afresh
      break;
    case 1:
      CVredrawwindow("help");
      break;
    case 2:
      help.helppage = help.helppage > 2 ? help.helppage - 2 : 0;
      CVredrawwindow("help");
      break;
    case 3:
      help.helppage = help.helppage > 1 ? help.helppage - 1 : 0;
      CVredrawwindow("help");
      break;
    default:
      break;
  }
  TextFile f{CVopenfile(path, "r")};
  if (!f.f) {
    CVdisablebutton("help", "helpnext", 1);
    CVdisablebutton("help", "helpprev", 1);
    CVPsetfont(10);
    CVPsetcolor(Win[curwin].fg);
    CVwwrite(15, 13, "Unable to open this help file");
    return 0;
  }
  bool ended = false, formfeed = false;
  // From the nearest start already known, the pages before this one are
  // skipped, each start noted on the way.
  if (help.startspath != path) help.starts.clear(), help.startspath = path;
  auto note = [&f, &ended](int page) {
    if (int(help.starts.size()) == page) help.starts.push_back({std::ftell(f.f), f.back, ended});
  };
  note(0);
  int p = std::min<int>(help.helppage, int(help.starts.size()) - 1);
  if (p > 0) {
    const PageStart &s = help.starts[p];
    if (std::fseek(f.f, s.offset, SEEK_SET) != 0) p = 0;
    else f.back = s.back, ended = s.ended;
  }
  for (; p < help.helppage && !ended; p++) {
    readpage(f, ended, formfeed, [](int, const std::string &) {});
    note(p + 1);
  }
  CVPsetfont(10);
  CVPsetcolor(Win[curwin].fg);
  int n = readpage(f, ended, formfeed, [](int k, const std::string &line) {
    CVwwrite(15, 13 * (k + 1), drawable(line).c_str());
  });
  note(help.helppage + 1);
  if (n == HELPROWS && !formfeed && !ended && readchar(f) == EOF) ended = true;
  setbuttons(ended, help.helppage == 0);
  help.helppage++;
  fclose(f.f);
  return 1;
}

void CVshowversion(const char *path) {
  if (help.versionline.empty()) {
    TextFile f{CVopenfile(path, "r")};
    if (!f.f) {
      if (!help.versionmissing) CVerror(0, "Can't open version file |%s|\n", path);
      help.versionmissing = true;
    } else {
      // Lines of up to 79 characters, each with its line end when it fits.
      std::string line;
      int c = 0;
      while (c != EOF) {
        line.clear();
        while (int(line.size()) < VERSIONMAX && (c = readchar(f)) != EOF) {
          line += char(c);
          if (c == '\n') break;
        }
        if (line.compare(0, 7, "Version") == 0) {
          help.versionline = line;
          break;
        }
      }
      fclose(f.f);
    }
  }
  if (help.versionline.empty()) return;
  DrawingGuard guard(KEEP_WINDOW | KEEP_FONT | KEEP_COLOR);
  int x = 0, y = 0;
  uint8_t color = 0;
  CVgetfield("VERSION", &x, &y, nullptr, nullptr, &color);
  CVsetwindow("root");
  CVPsetfont(10);
  CVPsetcolor(color);
  CVwwrite(x, y + CVPfontascent(), drawable(help.versionline).c_str());
}

void forgetversion(void) {
  help.versionline.clear();
  help.versionmissing = false;
}
