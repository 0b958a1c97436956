// png.h — indexed-colour PNG files for the golden images: 8-bit palette
// indexes with their palette, written and read back exactly; and plain
// RGBA ones, for the program's icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct IndexedImage {
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;   // w * h palette indexes, row by row
  std::vector<uint8_t> palette;  // 3 bytes (r, g, b) per entry
};

bool writepng(const std::string &path, const IndexedImage &image);
// w x h pixels of 8-bit red, green, blue and alpha, row by row.
bool writepng_rgba(const std::string &path, int w, int h, const std::vector<uint8_t> &rgba);
// Reads an 8-bit palette PNG (any filters, no interlace); error says why not.
bool readpng(const std::string &path, IndexedImage *image, std::string *error);
