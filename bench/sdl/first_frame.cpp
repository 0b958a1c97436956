// Start-up to the first complete frame, measured from outside: starts a
// program, waits for its window to be mapped, then watches a row and a column
// of the window's pixels until they have not changed for SETTLE ms. The frame
// that stayed is the complete one; the time it first showed, counted from the
// start of the program, is printed with the program's process id (the
// program keeps running).
// Usage: first_frame SETTLE-MS PROGRAM [ARGUMENTS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

namespace {

double now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int ignore_errors(Display *, XErrorEvent *) { return 0; }

// The pixels of one strip of the window as a text, empty when unreadable.
std::string strip(Display *d, Window w, int x, int y, int width, int height) {
  XImage *im = XGetImage(d, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!im) return "";
  std::string out(im->data, size_t(im->bytes_per_line) * size_t(height));
  XDestroyImage(im);
  return out;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: first_frame SETTLE-MS PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  double settle = std::atof(argv[1]);
  Display *d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "first_frame: no display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  double t0 = now_ms();
  pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(d));
    dup2(2, 1);  // what it prints must not hold up whoever reads ours
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  Window win = 0;
  for (double end = t0 + 20000; !win && now_ms() < end;) {
    if (!XPending(d)) {
      pollfd p = {ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, 50);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify && e.xmap.event == root) win = e.xmap.window;
  }
  if (!win) {
    std::fprintf(stderr, "first_frame: no window was mapped\n");
    return 1;
  }
  XWindowAttributes a;
  XGetWindowAttributes(d, win, &a);
  auto look = [&] {
    return strip(d, win, 0, a.height / 2, a.width, 1) + strip(d, win, a.width / 32, 0, 1, a.height);
  };
  std::string seen = look();
  double changed = now_ms();
  while (now_ms() - changed < settle) {
    usleep(1000);
    std::string s = look();
    if (s != seen) {
      seen = s;
      changed = now_ms();
    }
  }
  std::printf("pid %d\nfirst_frame_ms %.1f\n", int(pid), changed - t0);
  return 0;
}
