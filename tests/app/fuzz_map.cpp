// Fuzz target: arbitrary bytes as the run-length map. The picture is read
// into a buffer of exactly the size the file asks for, every row is decoded,
// and the map is drawn where the program draws it. A decoder written here
// from the file format checks both the rows and the drawn pixels.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "app.h"
#include "fuzz_support.h"
#include "surface.h"

namespace {

constexpr uint16_t NONE = 65535;

int u16(const uint8_t *p) { return p[0] | p[1] << 8; }

// The whole file's rows, decoded record by record: each row keeps only the
// whole records inside its own bytes and stops at the column count. The
// values sit end to end, each row's from its own start.
struct Reference {
  bool ok = false;
  int rows = 0, cols = 0;
  std::vector<uint16_t> values;
  std::vector<size_t> start;  // rows + 1 entries: row y is [start[y], start[y + 1])

  // Value at (x, y) as CVgetpicturerow must give it.
  inline __attribute__((always_inline)) uint16_t at(int x, int y) const {
    if (x < 0 || y < 0 || y >= rows || x >= cols) return NONE;
    size_t p = start[y] + size_t(x);
    return p < start[y + 1] ? values[p] : NONE;
  }
};

// One reference kept from input to input, so that its buffers are not
// grown again for every input.
void decode(const uint8_t *f, size_t size, Reference &ref) {
  ref.ok = false;
  ref.rows = ref.cols = 0;
  ref.values.clear();
  ref.start.clear();
  if (size < 10 || f[0] != 'R' || f[1] != 'U' || f[2] != 'N') return;
  int type = f[3];
  int recsize = type == 0x84 ? 1 : type == 0x88 || type == 0x8C ? 2 : type == 0x90 ? 3 : 0;
  if (recsize == 0) return;
  ref.rows = u16(f + 4);
  ref.cols = u16(f + 6);
  size_t data = 10 + 2 * size_t(ref.rows);
  if (size < data) return;
  size_t at = data;
  ref.start.push_back(0);
  for (int y = 0; y < ref.rows; y++) {
    size_t len = u16(f + 10 + 2 * y);
    if (at + len > size) return;  // rows that claim more than the file holds
    size_t row = 0;
    for (size_t p = at; p + recsize <= at + len && int(row) < ref.cols; p += recsize) {
      const uint8_t *r = f + p;
      int count, value;
      if (type == 0x84) count = r[0] >> 4 ? r[0] >> 4 : 16, value = r[0] & 15;
      else if (type == 0x88) count = r[0] ? r[0] : 256, value = r[1];
      else if (type == 0x8C) count = u16(r) >> 12 ? u16(r) >> 12 : 16, value = u16(r) & 0xFFF;
      else count = r[0] ? r[0] : 256, value = u16(r + 1);
      for (; count > 0 && int(row) < ref.cols; count--, row++) ref.values.push_back(uint16_t(value));
    }
    ref.start.push_back(ref.values.size());
    at += len;
  }
  ref.ok = true;
}

void check_row(const CVpicture &pic, const Reference &ref, int x, int y, int n) {
  std::vector<uint16_t> out(n);
  CVgetpicturerow(&pic, x, y, out.data(), n);
  for (int i = 0; i < n; i++)
    if (out[i] != ref.at(x + i, y)) std::abort();
}

// The colour table gives every code its own index and the border one more,
// so that the surface shows exactly what was decided for each pixel.
constexpr uint8_t BORDER = 99;
uint8_t colours[COLOUR_TABLE];
int map_x, map_y;  // the picture's corner inside "mapwin"

bool is_state(int v) { return v >= 1 && v <= 56; }

// Beyond the picture's own rows and columns every pixel holds no state and
// takes the same colour whatever the input, so only the part the picture
// covers is drawn and checked.
void check_drawing(const Reference &ref, int w, int h) {
  const CVwindow &win = Win[curwin];
  const uint8_t *surface = surface_pixels();
  std::vector<uint16_t> above(w, NONE), here(w);
  for (int r = 0; r < h; r++) {
    for (int k = 0; k < w; k++) here[k] = ref.at(k, r);
    const uint8_t *row = surface + size_t(win.y + map_y + r) * SURFACE_W + win.x + map_x;
    for (int k = 0; k < w; k++) {
      // The callout's leader line and box are drawn over the picture.
      if (k >= 370 && k <= 414 && r >= 105 && r <= 121) continue;
      int v = here[k], up = above[k], left = k ? here[k - 1] : NONE;
      bool edge = r >= 1 && k >= 1 && is_state(v) && (v != up || v != left) &&
                  (is_state(up) || is_state(left));
      int want = edge ? BORDER : colours[v < COLOUR_TABLE ? v : COLOUR_TABLE - 1];
      if (row[k] != want) std::abort();
    }
    std::swap(above, here);
  }
}

}  // namespace

void fuzz_setup(void) {
  for (int k = 0; k < COLOUR_TABLE; k++) colours[k] = uint8_t(k);
  CVsetcommands(app_commands, app_command_count);
  CVinterfaceinit("Relocan", RELOCAN_DATA_DIR "/relocan.ui", BSTORE, "wt", 16, nullptr, nullptr,
                  "", 0);
  CVgetfield("mapbounds", &map_x, &map_y, nullptr, nullptr, nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_write_file("STATES.MAP", data, size);
  static Reference ref;
  decode(data, size, ref);
  FILE *f = CVopenfile("STATES.MAP", "rb");
  if (f == nullptr) std::abort();
  size_t body = size > 8 ? size - 8 : 0;
  // Two-aligned as the row table needs; exactly the size asked for, so that
  // any read past it is caught.
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[body]);
  CVpicture pic{};
  int ok = CVreadpicture(f, &pic, buffer.get());
  std::fclose(f);
  if (ok != ref.ok) std::abort();
  if (!ok) return 0;
  int n = pic.cols + 3;
  if (n > 1024) n = 1024;  // wide enough to pass the end of the shipped map's rows
  for (int y = 0; y <= pic.rows; y++) {
    check_row(pic, ref, 0, y, n);
    check_row(pic, ref, pic.cols > 3 ? pic.cols - 3 : 0, y, 10);
    check_row(pic, ref, (y * 37) % (pic.cols + 1), y, 5);
  }
  CVsetwindow("mapwin");
  int w = std::min<int>(pic.cols, MAP_COLS), h = std::min<int>(pic.rows, MAP_ROWS);
  draw_states_map(&pic, map_x, map_y, w, h, BORDER, colours);
  check_drawing(ref, w, h);
  return 0;
}
