// png.cpp — the smallest PNG writer and reader the golden images need.
#include "png.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void put32(std::string &out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += char((v >> s) & 0xFF);
}

uint32_t get32(const uint8_t *p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void chunk(std::string &out, const char *type, const std::string &data) {
  put32(out, uint32_t(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  put32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef *>(body.data()), uInt(body.size()))));
}

int paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// One PNG file: rows of w pixels of `depth` bytes, IHDR colour type `type`,
// with a palette when one is given.
bool write_file(const std::string &path, int w, int h, int depth, char type, const uint8_t *pixels,
                const std::string &palette) {
  std::string raw;
  for (int y = 0; y < h; y++) {
    raw += char(0);  // no filter
    raw.append(reinterpret_cast<const char *>(pixels + size_t(y) * w * depth), size_t(w) * depth);
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                reinterpret_cast<const Bytef *>(raw.data()), uLong(raw.size()), 9) != Z_OK)
    return false;
  packed.resize(size);

  std::string out(reinterpret_cast<const char *>(kSignature), 8);
  std::string ihdr;
  put32(ihdr, uint32_t(w));
  put32(ihdr, uint32_t(h));
  ihdr += std::string("\x08", 1) + type + std::string("\x00\x00\x00", 3);  // 8 bits, no interlace
  chunk(out, "IHDR", ihdr);
  if (!palette.empty()) chunk(out, "PLTE", palette);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", "");
  std::ofstream f(path, std::ios::binary);
  f.write(out.data(), std::streamsize(out.size()));
  return bool(f.flush());
}
}  // namespace

bool writepng(const std::string &path, const IndexedImage &image) {
  return write_file(path, image.w, image.h, 1, 3, image.pixels.data(),
                    std::string(image.palette.begin(), image.palette.end()));
}

bool writepng_rgba(const std::string &path, int w, int h, const std::vector<uint8_t> &rgba) {
  if (rgba.size() != size_t(w) * size_t(h) * 4) return false;
  return write_file(path, w, h, 4, 6, rgba.data(), "");
}

bool readpng(const std::string &path, IndexedImage *image, std::string *error) {
  std::ifstream f(path, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const uint8_t *p = reinterpret_cast<const uint8_t *>(file.data());
  size_t n = file.size();
  if (n < 8 || std::memcmp(p, kSignature, 8) != 0) {
    *error = "not a PNG file: " + path;
    return false;
  }
  std::string idat;
  *image = IndexedImage{};
  for (size_t at = 8; at + 12 <= n;) {
    uint32_t len = get32(p + at);
    if (len > n - at - 12) break;
    std::string type(reinterpret_cast<const char *>(p + at + 4), 4);
    const uint8_t *data = p + at + 8;
    if (type == "IHDR" && len >= 13) {
      image->w = int(get32(data));
      image->h = int(get32(data + 4));
      if (data[8] != 8 || data[9] != 3 || data[12] != 0) {
        *error = "only 8-bit palette images without interlace are read";
        return false;
      }
    } else if (type == "PLTE") {
      image->palette.assign(data, data + len);
    } else if (type == "IDAT") {
      idat.append(reinterpret_cast<const char *>(data), len);
    }
    at += 12 + len;
  }
  if (image->w <= 0 || image->h <= 0 || image->w > 4096 || image->h > 4096) {
    *error = "bad or missing image header";
    return false;
  }
  size_t stride = size_t(image->w) + 1;
  std::vector<uint8_t> raw(stride * image->h);
  uLongf size = uLongf(raw.size());
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef *>(idat.data()),
                 uLong(idat.size())) != Z_OK ||
      size != raw.size()) {
    *error = "bad image data";
    return false;
  }
  image->pixels.assign(size_t(image->w) * image->h, 0);
  for (int y = 0; y < image->h; y++) {
    const uint8_t *in = &raw[y * stride];
    uint8_t *row = &image->pixels[size_t(y) * image->w];
    const uint8_t *up = y > 0 ? row - image->w : nullptr;
    for (int x = 0; x < image->w; x++) {
      int a = x > 0 ? row[x - 1] : 0, b = up ? up[x] : 0, c = (x > 0 && up) ? up[x - 1] : 0;
      int v = in[1 + x];
      switch (in[0]) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) / 2; break;
        case 4: v += paeth(a, b, c); break;
        default: *error = "bad filter"; return false;
      }
      row[x] = uint8_t(v);
    }
  }
  return true;
}
