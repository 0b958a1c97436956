// backend_sdl.cpp — the real window: SDL2 shows the indexed surface through
// its palette, magnified by whole pixels on large desktops, and turns SDL
// events into CVevents. The surface is presented only when pixels changed,
// and while no tick could change anything the window sleeps until the next
// event instead of ticking. Under X11 the frames go through an image shared
// with the server, in bands (x11_image.h); elsewhere, or where the server
// cannot share memory, through SDL's window surface.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <thread>

#include "backend_sdl.h"
#include "cv.h"
#include "event_pump.h"
#include "input.h"
#include "surface.h"
#include "window_pixels.h"
#include "x11_image.h"

namespace {

struct Sdl {
  bool video;             // SDL's video subsystem is up
  SDL_Window *window;
  std::string title;      // the window's, for a message box
  int scalerequest;       // windowscale: 0 the largest that fits, else the factor
  int scale;              // magnification in use
  SDL_Surface *indexed;   // what is blitted: the surface's bytes, or their magnified copy
  unsigned paletteversion;
  Uint32 shown[256];      // each index as a pixel of the window's own 32-bit format,
  Uint32 shownformat;     // made for this format
  unsigned shownversion;  // and this palette
  X11Image image;         // the window's pixels shared with the X server, when it can
  SDL_PixelFormat *imageformat;
  bool imagetried;        // whether one was asked for since the window was made
  Pump pump;              // repaints, text and ticks to hand out
  Uint32 mark;
  bool closing;           // the window is being taken down
  XErrorHandler xerror;   // the handler before ours
};

Sdl sdl = {false, nullptr, {}, 0, 1, nullptr, ~0u, {}, 0, ~0u, {}, nullptr, false, {}, 0, false, nullptr};

// SDL wakes its own wait with a message sent to the window over a second
// connection. One still in flight when the window is destroyed fails, and
// Xlib's default handler would then end the program with status 1 instead
// of the status it is closing with.
int on_x_error(Display *d, XErrorEvent *e) {
  if (sdl.closing) return 0;
  return sdl.xerror(d, e);
}

// The colour of every index: before a palette is loaded everything shows
// white, the window's background; past its end, black.
void palette_colors(SDL_Color colors[256]) {
  int n;
  const uint8_t *rgb = surface_palette_rgb(&n);
  for (int i = 0; i < 256; i++) {
    if (i < n)
      colors[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255};
    else
      colors[i] = rgb ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255};
  }
}

void load_palette(void) {
  SDL_Color colors[256];
  palette_colors(colors);
  SDL_SetPaletteColors(sdl.indexed->format->palette, colors, 0, 256);
  sdl.paletteversion = surface_palette_version();
}

// The table of window pixels, as SDL's own blit from the palette maps them.
void load_shown(const SDL_PixelFormat *format) {
  SDL_Color colors[256];
  palette_colors(colors);
  for (int i = 0; i < 256; i++) sdl.shown[i] = SDL_MapRGB(format, colors[i].r, colors[i].g, colors[i].b);
  sdl.shownformat = format->format;
  sdl.shownversion = surface_palette_version();
}

// Each surface pixel of the rectangle becomes a scale x scale block of the
// magnified copy: nearest neighbour, so nothing is ever blurred. One row is
// made, then copied scale - 1 times.
void magnify(const SurfaceRect &r) {
  const int k = sdl.scale;
  const uint8_t *src = surface_pixels();
  uint8_t *dst = static_cast<uint8_t *>(sdl.indexed->pixels);
  const size_t pitch = size_t(sdl.indexed->pitch), n = size_t(r.x1 - r.x0) * k;
  for (int y = r.y0; y < r.y1; y++) {
    uint8_t *row = dst + size_t(y) * k * pitch + size_t(r.x0) * k;
    const uint8_t *in = src + size_t(y) * SURFACE_W;
    for (int x = r.x0; x < r.x1; x++)
      for (int i = 0; i < k; i++) row[size_t(x - r.x0) * k + i] = in[x];
    for (int i = 1; i < k; i++) std::memcpy(row + i * pitch, row, n);
  }
}

// Rows [y0, y1) of the rectangle into window pixels at out (pitch bytes a
// row, the window's origin).
void show_rows(const SurfaceRect &r, int y0, int y1, uint8_t *out, size_t pitch) {
  const int k = sdl.scale;
  window_block(surface_pixels() + size_t(y0) * SURFACE_W + r.x0, SURFACE_W, r.x1 - r.x0, y1 - y0, sdl.shown, k,
               out + size_t(y0) * k * pitch + size_t(r.x0) * k * sizeof(Uint32), pitch);
}

// Whether the window takes 32-bit pixels straight: its surface must be of
// that kind and hold the whole magnified frame.
bool shows_direct(const SDL_Surface *screen) {
  return screen->format->BytesPerPixel == 4 && screen->w >= SURFACE_W * sdl.scale &&
         screen->h >= SURFACE_H * sdl.scale && sdl.scale >= 1 && sdl.scale <= 4;
}

void make_shown(const SDL_PixelFormat *format) {
  if (sdl.shownformat != format->format || sdl.shownversion != surface_palette_version()) load_shown(format);
}

void close_image(void) {
  x11_image_close(&sdl.image);
  if (sdl.imageformat) SDL_FreeFormat(sdl.imageformat);
  sdl.imageformat = nullptr;
  sdl.imagetried = false;
}

// The image shared with the X server, made at the first present: false on
// any other window system, or where the server cannot share it.
bool have_image(void) {
  if (sdl.imagetried) return sdl.imageformat != nullptr;
  sdl.imagetried = true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl.window, &info) || info.subsystem != SDL_SYSWM_X11 || sdl.scale < 1 || sdl.scale > 4)
    return false;
  if (!x11_image_open(&sdl.image, info.info.x11.display, info.info.x11.window, SURFACE_W * sdl.scale,
                      SURFACE_H * sdl.scale))
    return false;
  Uint32 format = SDL_MasksToPixelFormatEnum(32, sdl.image.red, sdl.image.green, sdl.image.blue, 0);
  sdl.imageformat = format == SDL_PIXELFORMAT_UNKNOWN ? nullptr : SDL_AllocFormat(format);
  if (!sdl.imageformat) x11_image_close(&sdl.image);
  return sdl.imageformat != nullptr;
}

// Bands of about this many window rows: the server copies one while the
// next is filled. Larger bands overlap less; each band is a request, and
// waking the server for it costs as much as a few rows (measured here: 30
// to 100 rows do equally well, a whole frame is 10 to 50 % slower).
constexpr int BAND_WINDOW_ROWS = 60;

// Through the shared image, band by band, waiting for the server once.
void show_shared(const SurfaceRect &r) {
  const int k = sdl.scale;
  make_shown(sdl.imageformat);
  const int band = std::max(1, BAND_WINDOW_ROWS / k);
  for (int y = r.y0; y < r.y1; y += band) {
    int y1 = std::min(r.y1, y + band);
    show_rows(r, y, y1, x11_image_pixels(&sdl.image), x11_image_pitch(&sdl.image));
    x11_image_send(&sdl.image, r.x0 * k, y * k, (r.x1 - r.x0) * k, (y1 - y) * k);
  }
  x11_image_wait(&sdl.image);
}

}  // namespace

void backend_present(void) {
  if (!sdl.window) return;
  if (sdl.paletteversion != surface_palette_version()) load_palette();
  SurfaceRect r;
  if (!surface_take_dirty(&r)) return;
  if (have_image()) return show_shared(r);
  SDL_Surface *screen = SDL_GetWindowSurface(sdl.window);
  if (!screen) return;
  const int k = sdl.scale;
  SDL_Rect rect = {r.x0 * k, r.y0 * k, (r.x1 - r.x0) * k, (r.y1 - r.y0) * k};
  if (shows_direct(screen) && SDL_LockSurface(screen) == 0) {
    make_shown(screen->format);
    show_rows(r, r.y0, r.y1, static_cast<uint8_t *>(screen->pixels), size_t(screen->pitch));
    SDL_UnlockSurface(screen);
  } else {
    // Any other window: the indexed copy, converted by SDL's blit.
    if (k > 1) magnify(r);
    SDL_Rect dest = rect;
    SDL_BlitSurface(sdl.indexed, &rect, screen, &dest);
  }
  SDL_UpdateWindowSurfaceRects(sdl.window, &rect, 1);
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
  for (uint8_t key : text_keys(s)) sdl.pump.text.push_back(key);
}

InputRecord translate(const SDL_Event &e) {
  InputRecord in{};
  in.kind = INPUT_OTHER;
  switch (e.type) {
    case SDL_QUIT:  // SIGTERM, SIGINT or the session ending: the close box sends none
      in.kind = INPUT_TERMINATE;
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
      in.x = unscale(e.button.x, sdl.scale);
      in.y = unscale(e.button.y, sdl.scale);
      break;
    case SDL_MOUSEMOTION:
      in.kind = INPUT_MOTION;
      in.x = unscale(e.motion.x, sdl.scale);
      in.y = unscale(e.motion.y, sdl.scale);
      break;
    case SDL_KEYDOWN:
      in.kind = INPUT_KEYDOWN;
      in.key = key_of(e.key.keysym);
      in.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      if (int ch = key_character(in); ch >= 0) sdl.pump.text.push_back(unsigned(ch));
      break;
    case SDL_KEYUP:
      in.kind = INPUT_KEYUP;
      break;
    case SDL_TEXTINPUT:
      queue_text(e.text.text);
      if (sdl.pump.text.empty()) break;
      in.kind = INPUT_TEXT;
      in.ch = sdl.pump.text.front();
      sdl.pump.text.pop_front();
      break;
  }
  return in;
}

}  // namespace

uint32_t backend_window_id(void) { return sdl.window ? SDL_GetWindowID(sdl.window) : 0; }

bool backend_shares_pixels(void) { return sdl.imageformat != nullptr; }

void CVPcreatewindow(const char *title, int scale) {
  sdl.scalerequest = scale >= 1 && scale <= 4 ? scale : 0;
  // On X11 an accelerated framebuffer goes through OpenGL, which costs ten
  // times as much per present as the plain one.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A real display or none: without one SDL would fall back to drawing
  // nowhere and the program would run unseen. SDL_VIDEODRIVER still wins.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  // SDL turns SIGTERM and SIGINT into a quit event, which wakes its wait; the
  // close box must not send one too, since it only asks whether to quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Before SDL starts, so that SDL's own handler passes errors on to ours.
  if (!sdl.xerror) sdl.xerror = XSetErrorHandler(on_x_error);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) CVerror(CV_FATAL, "Can't open the display: %s\n", SDL_GetError());
  // The fonts need no window: they load while it is made. Not before
  // SDL_Init, whose reading of the keyboard's tables is much slower through
  // the locked stdio of a program with threads.
  fonts_preload();
  sdl.video = true;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = desktop.h = 0;
  // The magnification must fit beside panels and docks, so it is chosen
  // from the usable area; the frame is only known once the window is shown.
  SDL_Rect usable = {0, 0, desktop.w, desktop.h};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, desktop.w, desktop.h};
  // A factor asked for is kept unless its window cannot fit the usable
  // desktop (when that is known): part of it would lie off the screen.
  bool known = usable.w > 0 && usable.h > 0;
  auto shrink_request = [&](int framew, int frameh) {
    int fit = fitting_scale(usable.w, usable.h, framew, frameh);
    if (!known || sdl.scale <= fit) return false;
    sdl.scale = fit;
    return true;
  };
  sdl.scale = sdl.scalerequest ? sdl.scalerequest : fitting_scale(usable.w, usable.h, 0, 0);
  if (sdl.scalerequest) shrink_request(0, 0);
  sdl.title = title ? title : "";
  // Shown at once, centred as if it had no frame: moved below only if the
  // frame, known once it is shown, changes that.
  WindowPlacement at = {SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 0, 0};
  if (desktop.w > 0) at = centre_window(desktop.w, desktop.h, 0, 0, sdl.scale);
  const int shown_scale = sdl.scale;
  sdl.window = SDL_CreateWindow(title ? title : "", at.x, at.y, SURFACE_W * sdl.scale, SURFACE_H * sdl.scale, 0);
  if (!sdl.window) CVerror(CV_FATAL, "Can't create the window: %s\n", SDL_GetError());
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(sdl.window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  if (!sdl.scalerequest) {
    int fit = fitting_scale(usable.w, usable.h, left + right, top + bottom);
    if (fit != sdl.scale) {
      sdl.scale = fit;
      SDL_SetWindowSize(sdl.window, SURFACE_W * fit, SURFACE_H * fit);
    }
  } else if (shrink_request(left + right, top + bottom)) {
    SDL_SetWindowSize(sdl.window, SURFACE_W * sdl.scale, SURFACE_H * sdl.scale);
  }
  if (sdl.scalerequest && sdl.scale != sdl.scalerequest)
    CVerror(CV_WARNING, "windowscale %d does not fit the usable desktop of %d x %d: using %d.\n", sdl.scalerequest,
            usable.w, usable.h, sdl.scale);
  if (desktop.w > 0) {
    // SDL places the inside; the frame is measured and centred with it.
    WindowPlacement p = centre_window(desktop.w, desktop.h, left + right, top + bottom, sdl.scale);
    if (p.x + left != at.x || p.y + top != at.y || sdl.scale != shown_scale)
      SDL_SetWindowPosition(sdl.window, p.x + left, p.y + top);
  }
  surface_open();
  if (sdl.scale == 1)
    sdl.indexed = SDL_CreateRGBSurfaceWithFormatFrom(surface_pixels(), SURFACE_W, SURFACE_H, 8,
                                                   SURFACE_W, SDL_PIXELFORMAT_INDEX8);
  else
    sdl.indexed = SDL_CreateRGBSurfaceWithFormat(0, SURFACE_W * sdl.scale, SURFACE_H * sdl.scale, 8,
                                               SDL_PIXELFORMAT_INDEX8);
  if (!sdl.indexed) CVerror(CV_FATAL, "Can't allocate row bitmap.\n");
  sdl.paletteversion = ~surface_palette_version();
  pump_start(sdl.pump, double(SDL_GetTicks64()));
}

namespace {

struct SdlPump {
  static void present(void) { backend_present(); }
  static double now(void) { return double(SDL_GetTicks64()); }
  static bool wait(double ms, InputRecord *in) {
    SDL_Event e;
    if (!(ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, int(ms)))) return false;
    *in = translate(e);
    return true;
  }
  static void ticked(void) {}
};

}  // namespace

int CVPnextevent(CVevent *ev) { return pump_next_event<SdlPump>(sdl.pump, ev); }

void CVPclose(void) {
  sdl.closing = true;
  surface_close();
  pump_stop(sdl.pump);
  close_image();
  if (sdl.indexed) SDL_FreeSurface(sdl.indexed);
  sdl.indexed = nullptr;
  sdl.scale = 1;
  if (sdl.window) SDL_DestroyWindow(sdl.window);
  sdl.window = nullptr;
  if (sdl.video) SDL_Quit();
  sdl.video = false;
  sdl.closing = false;
}

// Started from a desktop menu, nobody reads standard output: the message
// must be seen before the program disappears. SDL opens its own connection
// for the box, also after the window is gone or before it was made.
void CVPshowfatal(const char *text) {
  if (main_loop_running() || text == nullptr || isatty(STDOUT_FILENO)) return;
  const char *title = !sdl.title.empty() ? sdl.title.c_str() : program_invocation_short_name;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

void CVPbeep(void) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl.window && SDL_GetWindowWMInfo(sdl.window, &info) && info.subsystem == SDL_SYSWM_X11) {
    XBell(info.info.x11.display, 0);
    XFlush(info.info.x11.display);
  }
}

int CVPmousepresent(void) { return 1; }

void CVPmarktime(void) { sdl.mark = SDL_GetTicks(); }

long CVPelapsed(void) { return long(SDL_GetTicks() - sdl.mark); }

// Whole calendar seconds, so the wait is between ms/1000 - 1 and ms/1000 s.
void CVPdelay(long ms) {
  std::time_t end = std::time(nullptr) + ms / 1000;
  while (std::time(nullptr) < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
