#include "decoders.h"

#include <gif_lib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <algorithm>

#include "test_files.h"

GifImage read_gif(const std::string &path) {
  GifImage im;
  int error = 0;
  GifFileType *gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    im.error = GifErrorString(error);
    return im;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    im.error = GifErrorString(gif->Error);
  } else if (gif->ImageCount != 1 || gif->SColorMap == nullptr) {
    im.error = "not one image with a global colour table";
  } else {
    const SavedImage &s = gif->SavedImages[0];
    im.width = s.ImageDesc.Width;
    im.height = s.ImageDesc.Height;
    im.pixels.assign(s.RasterBits, s.RasterBits + size_t(im.width) * size_t(im.height));
    for (int i = 0; i < gif->SColorMap->ColorCount; i++) {
      const GifColorType &c = gif->SColorMap->Colors[i];
      im.palette.insert(im.palette.end(), {c.Red, c.Green, c.Blue});
    }
  }
  DGifCloseFile(gif, &error);
  return im;
}

std::vector<uint8_t> read_bytes(const std::string &path) {
  std::string bytes = read_text(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

namespace {

// A binary PNM (P5 grey, P6 RGB) with a maximum of 255.
Samples parse_pnm(const std::vector<uint8_t> &b) {
  Samples s;
  size_t at = 0;
  auto word = [&]() {
    std::string w;
    while (at < b.size()) {
      if (b[at] == '#') {
        while (at < b.size() && b[at] != '\n') at++;
      } else if (std::isspace(b[at])) {
        if (!w.empty()) break;
        at++;
      } else {
        w += char(b[at++]);
      }
    }
    return w;
  };
  std::string magic = word();
  s.channels = magic == "P6" ? 3 : magic == "P5" ? 1 : 0;
  s.width = std::atoi(word().c_str());
  s.height = std::atoi(word().c_str());
  int max = std::atoi(word().c_str());
  at++;  // the one blank after the maximum
  size_t n = size_t(s.width) * size_t(s.height) * size_t(s.channels);
  if (s.channels == 0 || max != 255 || at + n > b.size()) {
    s.error = "not a binary PNM picture of 8-bit samples";
    return s;
  }
  s.data.assign(b.begin() + long(at), b.begin() + long(at + n));
  return s;
}

Samples run_tool(const std::string &command, const std::string &output) {
  std::remove(output.c_str());
  if (std::system(command.c_str()) != 0) {
    Samples s;
    s.error = "failed: " + command;
    return s;
  }
  Samples s = parse_pnm(read_bytes(output));
  std::remove(output.c_str());
  return s;
}

}  // namespace

Samples read_with_imagemagick(const std::string &path) {
  std::string out = path + ".ppm";
  return run_tool(std::string(CONVERT " ") + shell_word(path) + " -depth 8 " + shell_word("ppm:" + out), out);
}

Samples render_eps(const std::string &path, bool rgb, bool no_colorimage) {
  std::string out = path + ".ppm";
  // The file draws its landscape page turned by a quarter; this turns it
  // back, so that page point (66 + row, 76 + column) lands on that pixel.
  std::string setup = "<< /PageSize [640 480] >> setpagedevice [0 -1 1 0 -76 546] concat";
  if (no_colorimage) setup = "systemdict /colorimage undef " + setup;
  // Ghostscript's own grey device rounds some grey levels to a neighbour,
  // its RGB one keeps them: grey is read from there.
  std::string command = std::string(GHOSTSCRIPT " -q -dBATCH -dNOPAUSE ") +
                        (no_colorimage ? "-dNOSAFER -dWRITESYSTEMDICT " : "-dSAFER ") +
                        "-r72 -sDEVICE=ppmraw " + shell_word("-sOutputFile=" + out) + " -c " + shell_word(setup) +
                        " -f " + shell_word(path) + " >/dev/null 2>&1";
  Samples s = run_tool(command, out);
  if (rgb || !s.error.empty()) return s;
  Samples grey = s;
  grey.channels = 1;
  grey.data.clear();
  for (size_t i = 0; i + 2 < s.data.size(); i += 3) {
    if (s.data[i] != s.data[i + 1] || s.data[i] != s.data[i + 2]) {
      grey.error = "a pixel that is not grey";
      return grey;
    }
    grey.data.push_back(s.data[i]);
  }
  return grey;
}

std::string differences(const Samples &s, const std::vector<uint8_t> &want) {
  if (!s.error.empty()) return s.error;
  if (s.width != 640 || s.height != 480) {
    return "a picture of " + std::to_string(s.width) + " x " + std::to_string(s.height);
  }
  size_t n = size_t(s.channels);
  if (s.data.size() != want.size()) return "another number of samples";
  long differ = 0, first = -1;
  for (size_t i = 0; i < want.size(); i += n)
    if (!std::equal(want.begin() + long(i), want.begin() + long(i + n), s.data.begin() + long(i))) {
      if (first < 0) first = long(i / n);
      differ++;
    }
  if (differ == 0) return "";
  std::string got, wanted;
  for (size_t k = 0; k < n; k++) {
    got += " " + std::to_string(s.data[size_t(first) * n + k]);
    wanted += " " + std::to_string(want[size_t(first) * n + k]);
  }
  return std::to_string(differ) + " pixels differ, the first at (" + std::to_string(first % 640) +
         ", " + std::to_string(first / 640) + "):" + got + " for" + wanted;
}
