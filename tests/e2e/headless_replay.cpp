// The real-window tests' reference: plays a plan of input on the headless
// program in the current directory (which holds its relocan.rcf) and writes
// the screen after each line, so that a script can wait until the real window
// shows the same picture after the same input.
//
// Usage: e2e_headless_replay PLAN OUTDIR
// PLAN has one action a line: "type TEXT", "key CODE" or "click X Y", in
// window pixels; anything after the action's values, and lines starting with
// "#", are ignored. The screen after line n of actions (from 1) goes to
// OUTDIR/step-n.png. Ends with status 0 once every action has been played.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace {

Step action_of(const std::string &line, bool *ok) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  *ok = true;
  if (verb == "type") {
    std::string text;
    in >> text;
    return [text] { headless_type(text.c_str()); };
  }
  int a = 0, b = 0;
  if (verb == "key" && in >> a) return [a] { headless_key(a); };
  if (verb == "click" && in >> a >> b) return click_at(a, b);
  *ok = false;
  return nullptr;
}

// Writes the screen to OUTDIR/step-n.png; a failure ends the run.
void write_screen(const std::string &outdir, int n) {
  std::string path = outdir + "/step-" + std::to_string(n) + ".png";
  if (!writepng(path, screen_image())) {
    std::fprintf(stderr, "could not write %s\n", path.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PLAN OUTDIR\n", argv[0]);
    return 2;
  }
  std::ifstream plan(argv[1]);
  if (!plan) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  std::string outdir = argv[2];
  std::vector<Step> steps;
  std::string line;
  while (std::getline(plan, line)) {
    if (line.empty() || line[0] == '#') continue;
    bool ok = false;
    Step act = action_of(line, &ok);
    if (!ok) {
      std::fprintf(stderr, "not an action: %s\n", line.c_str());
      return 2;
    }
    // A step runs once the input before it has been handled: the screen then
    // shows the previous action's outcome.
    int n = int(steps.size());
    steps.push_back([act, n, outdir] {
      if (n > 0) write_screen(outdir, n);
      act();
    });
  }
  int last = int(steps.size());
  steps.push_back([last, outdir] {
    if (last > 0) write_screen(outdir, last);
  });
  run_program(steps);
  return 0;
}
