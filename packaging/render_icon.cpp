// render_icon — draws the program's icon from its own seat map: runs Relocan
// headless on the shipped data until the first screen is drawn, takes the
// map, and writes it on a rounded tile of the map's sea colour, averaged down
// to each size asked for.
// Usage: render_icon DATA-DIR OUT-PREFIX SIZE...   (writes OUT-PREFIX-SIZE.png)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "headless.h"
#include "png.h"
#include "surface.h"
#include "runtime.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
  double r, g, b;
};

// The map as drawn: its pixels' colours, and the box of everything that is
// not sea.
struct Map {
  int w = 0, h = 0;
  std::vector<Rgb> pixels;
  Rgb sea{};
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // land, half-open
};
Map M;

struct Drawn {};

// Called once the first screen is drawn and nothing more is queued.
void take_map(void) {
  int wx = 0, wy = 0, x = 0, y = 0, w = 0, h = 0;
  const CVwindow &win = Win[getname(Win, sizeof(CVwindow), nWin, "mapwin", "window")];
  wx = win.x;
  wy = win.y;
  CVgetfield("mapbounds", &x, &y, &w, &h, nullptr);
  int n = 0;
  const uint8_t *rgb = surface_palette_rgb(&n);
  const uint8_t *px = headless_surface();
  M.w = w;
  M.h = h;
  auto colour = [&](int i, int j) {
    int k = px[(wy + y + j) * SURFACE_W + wx + x + i];
    return k < n ? Rgb{double(rgb[3 * k]), double(rgb[3 * k + 1]), double(rgb[3 * k + 2])} : Rgb{};
  };
  int sea = px[(wy + y) * SURFACE_W + wx + x];
  M.sea = colour(0, 0);
  M.x0 = w, M.y0 = h, M.x1 = 0, M.y1 = 0;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      M.pixels.push_back(colour(i, j));
      if (px[(wy + y + j) * SURFACE_W + wx + x + i] == sea) continue;
      M.x0 = std::min(M.x0, i), M.y0 = std::min(M.y0, j);
      M.x1 = std::max(M.x1, i + 1), M.y1 = std::max(M.y1, j + 1);
    }
  throw Drawn{};
}

// Share of the pixel (x, y) of an s x s tile that lies inside its rounded
// square, shrunk by `inset` on every side; from 4 x 4 samples.
double inside_tile(int x, int y, double s, double inset) {
  double r = s / 7.0 - inset, lo = inset + r, hi = s - inset - r, hits = 0;
  for (int a = 0; a < 4; a++)
    for (int b = 0; b < 4; b++) {
      double px = x + (a + 0.5) / 4, py = y + (b + 0.5) / 4;
      double cx = std::clamp(px, lo, hi), cy = std::clamp(py, lo, hi);
      hits += (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    }
  return hits / 16;
}

std::vector<uint8_t> icon(int s) {
  // The land fills the tile but for a margin, its shape kept.
  double margin = s / 12.0, room = s - 2 * margin;
  double lw = M.x1 - M.x0, lh = M.y1 - M.y0;
  double scale = room / std::max(lw, lh);  // surface pixels to icon pixels
  double ox = (s - lw * scale) / 2, oy = (s - lh * scale) / 2;
  int n = std::max(4, int(std::ceil(2 / scale)));  // samples per side of an icon pixel
  double edge = std::max(1.0, s / 48.0);
  std::vector<uint8_t> out;
  for (int y = 0; y < s; y++)
    for (int x = 0; x < s; x++) {
      Rgb sum{0, 0, 0};
      for (int a = 0; a < n; a++)
        for (int b = 0; b < n; b++) {
          double mx = M.x0 + (x + (a + 0.5) / n - ox) / scale;
          double my = M.y0 + (y + (b + 0.5) / n - oy) / scale;
          int i = int(std::floor(mx)), j = int(std::floor(my));
          Rgb c = i >= 0 && i < M.w && j >= 0 && j < M.h ? M.pixels[size_t(j) * M.w + i] : M.sea;
          sum.r += c.r, sum.g += c.g, sum.b += c.b;
        }
      // A darker rim keeps the tile apart from a background of its own colour.
      double k = (1.0 / (n * n)) * (0.6 + 0.4 * inside_tile(x, y, s, edge));
      double alpha = inside_tile(x, y, s, 0);
      out.push_back(uint8_t(std::lround(sum.r * k)));
      out.push_back(uint8_t(std::lround(sum.g * k)));
      out.push_back(uint8_t(std::lround(sum.b * k)));
      out.push_back(uint8_t(std::lround(alpha * 255)));
    }
  return out;
}

std::string read_all(const fs::path &p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: render_icon DATA-DIR OUT-PREFIX SIZE...\n");
    return 2;
  }
  fs::path data = fs::absolute(argv[1]);
  std::string prefix = fs::absolute(argv[2]).string();
  // A working folder of its own, reaching the data through a link whatever
  // its path, without a login so that the first screen is the whole screen.
  std::string tmpl = (fs::temp_directory_path() / "relocan-icon-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  fs::path work = tmpl;
  fs::create_directory_symlink(data, work / "data");
  std::ofstream(work / "relocan.rcf", std::ios::binary)
      << read_all(data / "relocan.rcf") << "\ndatapath= data/\ninterfacefile= data/relocan.ui\ngetname= false\n";
  fs::current_path(work);
  headless_on_end(take_map);
  try {
    relocan_main();
  } catch (const Drawn &) {
  }
  fs::current_path(data);
  fs::remove_all(work);
  if (M.x1 <= M.x0) {
    std::fprintf(stderr, "render_icon: the map was not drawn\n");
    return 1;
  }
  for (int i = 3; i < argc; i++) {
    int s = std::atoi(argv[i]);
    std::string path = prefix + "-" + std::to_string(s) + ".png";
    if (s < 16 || !writepng_rgba(path, s, s, icon(s))) {
      std::fprintf(stderr, "render_icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
