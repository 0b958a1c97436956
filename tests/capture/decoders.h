// decoders.h — captures read back by programs that are not ours: giflib for
// GIF, ImageMagick for BMP, Ghostscript for EPS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A decoded GIF: its size, its global colour table (8-bit red, green, blue)
// and the colour index of every pixel, row by row.
struct GifImage {
  int width = 0, height = 0;
  std::vector<uint8_t> palette;
  std::vector<uint8_t> pixels;
  std::string error;  // "" when giflib read the file
};
GifImage read_gif(const std::string &path);

// A picture as 8-bit samples, one (grey) or three (red, green, blue) per pixel.
struct Samples {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> data;
  std::string error;  // "" when the tool gave a picture
};
Samples read_with_imagemagick(const std::string &path);  // any file it reads, as RGB
// The EPS as Ghostscript prints it, at one point per pixel on a page turned
// back to the screen's landscape: 640 x 480, grey or RGB. With
// no_colorimage the interpreter lacks that operator, as old printers do.
Samples render_eps(const std::string &path, bool rgb, bool no_colorimage = false);

// "" when s is a 640 x 480 picture holding exactly want (its channels per
// pixel), else what is wrong: the first pixel that differs and how many do.
std::string differences(const Samples &s, const std::vector<uint8_t> &want);

std::vector<uint8_t> read_bytes(const std::string &path);
