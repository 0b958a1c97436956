// backend_sdl.cpp — the real window: SDL2 shows the indexed surface through
// its palette and turns SDL events into CVevents. The surface is presented
// only when pixels changed, so idle ticks cost next to nothing.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <ctime>
#include <deque>
#include <thread>

#include "cv.h"
#include "input.h"
#include "surface.h"

namespace {

enum { TICK_MS = 10 };

struct Sdl {
  bool video;             // SDL's video subsystem is up
  SDL_Window *window;
  SDL_Surface *indexed;   // wraps the surface's bytes
  unsigned paletteversion;
  bool repaint;           // a repaint is queued
  bool timer;             // the tick clock runs
  Uint32 nexttick;
  Uint32 mark;
  std::deque<unsigned> text;  // characters of a text event still to hand out
  bool closing;           // the window is being taken down
  XErrorHandler xerror;   // the handler before ours
};

Sdl D = {false, nullptr, nullptr, ~0u, false, false, 0, 0, {}, false, nullptr};

// SDL wakes its own wait with a message sent to the window over a second
// connection. One still in flight when the window is destroyed fails, and
// Xlib's default handler would then end the program with status 1 instead
// of the status it is closing with.
int on_x_error(Display *d, XErrorEvent *e) {
  if (D.closing) return 0;
  return D.xerror(d, e);
}

// Before a palette is loaded everything shows white, the window's background.
void load_palette(void) {
  SDL_Color colors[256];
  int n;
  const uint8_t *rgb = surface_palette_rgb(&n);
  for (int i = 0; i < 256; i++) {
    if (i < n)
      colors[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255};
    else
      colors[i] = rgb ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255};
  }
  SDL_SetPaletteColors(D.indexed->format->palette, colors, 0, 256);
  D.paletteversion = surface_palette_version();
}

}  // namespace

void backend_present(void) {
  if (!D.window) return;
  if (D.paletteversion != surface_palette_version()) load_palette();
  SurfaceRect r;
  if (!surface_take_dirty(&r)) return;
  SDL_Surface *screen = SDL_GetWindowSurface(D.window);
  if (!screen) return;
  SDL_Rect rect = {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
  SDL_Rect dest = rect;
  SDL_BlitSurface(D.indexed, &rect, screen, &dest);
  SDL_UpdateWindowSurfaceRects(D.window, &rect, 1);
}

namespace {

int key_of(const SDL_Keysym &k) {
  switch (k.sym) {
    case SDLK_LEFT: return KEY_LEFT;
    case SDLK_RIGHT: return KEY_RIGHT;
    case SDLK_UP: return KEY_UP;
    case SDLK_DOWN: return KEY_DOWN;
    case SDLK_DELETE: return KEY_DELETE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KEY_ENTER;
    case SDLK_BACKSPACE: return KEY_BACKSPACE;
    case SDLK_ESCAPE: return KEY_ESCAPE;
    case SDLK_TAB: return KEY_TAB;
  }
  return k.sym >= 0 && k.sym < 128 ? int(k.sym) : int(KEY_UNNAMED);
}

void queue_text(const char *s) {
  for (uint8_t key : text_keys(s)) D.text.push_back(key);
}

InputRecord translate(const SDL_Event &e) {
  InputRecord in{};
  in.kind = INPUT_OTHER;
  switch (e.type) {
    case SDL_QUIT:
      in.kind = INPUT_CLOSE;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) in.kind = INPUT_CLOSE;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        surface_mark_dirty(0, 0, SURFACE_W, SURFACE_H);
        in.kind = INPUT_REPAINT;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      in.kind = e.type == SDL_MOUSEBUTTONDOWN ? INPUT_BUTTONDOWN : INPUT_BUTTONUP;
      in.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : 3;
      in.x = e.button.x;
      in.y = e.button.y;
      break;
    case SDL_MOUSEMOTION:
      in.kind = INPUT_MOTION;
      in.x = e.motion.x;
      in.y = e.motion.y;
      break;
    case SDL_KEYDOWN:
      in.kind = INPUT_KEYDOWN;
      in.key = key_of(e.key.keysym);
      in.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      if (int ch = key_character(in); ch >= 0) D.text.push_back(unsigned(ch));
      break;
    case SDL_KEYUP:
      in.kind = INPUT_KEYUP;
      break;
    case SDL_TEXTINPUT:
      queue_text(e.text.text);
      if (D.text.empty()) break;
      in.kind = INPUT_TEXT;
      in.ch = D.text.front();
      D.text.pop_front();
      break;
  }
  return in;
}

}  // namespace

void CVPcreatewindow(const char *title, void *, void *, int) {
  // On X11 an accelerated framebuffer goes through OpenGL, which costs ten
  // times as much per present as the plain one.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A real display or none: without one SDL would fall back to drawing
  // nowhere and the program would run unseen. SDL_VIDEODRIVER still wins.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  // Before SDL starts, so that SDL's own handler passes errors on to ours.
  if (!D.xerror) D.xerror = XSetErrorHandler(on_x_error);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) CVerror(-1, "Can't open the display: %s\n", SDL_GetError());
  D.video = true;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = desktop.h = 0;
  D.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              SURFACE_W, SURFACE_H, SDL_WINDOW_HIDDEN);
  if (!D.window) CVerror(-1, "Can't create the window: %s\n", SDL_GetError());
  SDL_ShowWindow(D.window);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(D.window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  if (desktop.w > 0) {
    // SDL places the inside; the frame is measured and centred with it.
    WindowPlacement p = centre_window(desktop.w, desktop.h, left + right, top + bottom);
    SDL_SetWindowPosition(D.window, p.x + left, p.y + top);
  }
  D.repaint = true;
  surface_open();
  D.indexed = SDL_CreateRGBSurfaceWithFormatFrom(surface_pixels(), SURFACE_W, SURFACE_H, 8,
                                                 SURFACE_W, SDL_PIXELFORMAT_INDEX8);
  if (!D.indexed) CVerror(-1, "Can't allocate row bitmap.\n");
  D.paletteversion = ~surface_palette_version();
  D.nexttick = SDL_GetTicks() + TICK_MS;
  D.timer = true;
}

int CVPnextevent(CVevent *ev) {
  CVevent *cur = current_event();
  for (;;) {
    backend_present();
    InputRecord in{};
    if (D.repaint) {
      D.repaint = false;
      in.kind = INPUT_REPAINT;
    } else if (!D.text.empty()) {
      in.kind = INPUT_TEXT;
      in.ch = D.text.front();
      D.text.pop_front();
    } else {
      Uint32 now = SDL_GetTicks();
      SDL_Event e;
      // The timer: one tick when 10 ms have passed, never a backlog.
      if (!D.timer || Sint32(now - D.nexttick) >= 0) {
        D.nexttick = now + TICK_MS;
        in.kind = INPUT_TIMER;
      } else if (SDL_WaitEventTimeout(&e, int(D.nexttick - now))) {
        in = translate(e);
      } else {
        continue;
      }
    }
    if (!map_input(in, cur)) CVquit(nullptr);
    break;
  }
  *ev = *cur;
  return 1;
}

void CVPclose(void) {
  D.closing = true;
  surface_close();
  D.timer = false;
  D.text.clear();
  if (D.indexed) SDL_FreeSurface(D.indexed);
  D.indexed = nullptr;
  if (D.window) SDL_DestroyWindow(D.window);
  D.window = nullptr;
  if (D.video) SDL_Quit();
  D.video = false;
  D.closing = false;
}

void CVPbeep(void) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (D.window && SDL_GetWindowWMInfo(D.window, &info) && info.subsystem == SDL_SYSWM_X11) {
    XBell(info.info.x11.display, 0);
    XFlush(info.info.x11.display);
  }
}

int CVPmousepresent(void) { return 1; }

void CVPmarktime(void) { D.mark = SDL_GetTicks(); }

long CVPelapsed(void) { return long(SDL_GetTicks() - D.mark); }

// Whole calendar seconds, so the wait is between ms/1000 - 1 and ms/1000 s.
void CVPdelay(long ms) {
  std::time_t end = std::time(nullptr) + ms / 1000;
  while (std::time(nullptr) < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
