// bake_font_table — renders the bitmap Helvetica through the desktop's font
// loader into the table that builds without FreeType draw from.
// Usage: bake_font_table platform/font_table.cpp
#include <cstdio>

#include "font_table_source.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bake_font_table OUTPUT.cpp\n");
    return 2;
  }
  static Font fonts[2];
  FontFace faces[2];
  if (!fonts_load(fonts, faces)) {
    std::fprintf(stderr, "bake_font_table: no font found; install xfonts-75dpi and fontconfig\n");
    return 1;
  }
  for (int bold = 0; bold < 2; bold++) {
    const FontFace &f = faces[bold];
    if (is_bitmap_helvetica(f, bold)) continue;
    std::fprintf(stderr, "bake_font_table: found %s (%s %s%s), not the bitmap Helvetica of xfonts-75dpi\n",
                 f.file.c_str(), f.family.c_str(), f.style.c_str(), f.scalable ? ", scalable" : "");
    return 1;
  }
  std::string text = font_table_source(fonts, faces);
  FILE *out = std::fopen(argv[1], "w");
  bool ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
