// fileops.cpp — opening files by configured paths and measuring them.
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "cv.h"

namespace {
constexpr size_t max_path = 254;  // longest path a configuration may give
}

// Configured paths may be written with either slash; this system's
// separator is "/". A longer path than the limit is refused, not cut, so a
// truncated name can never open some other file. A directory opens here but
// is no data file (a missing file name leaves the data directory alone), so
// it is refused as well.
FILE *CVopenfile(const char *path, const char *mode) {
  if (path == nullptr || mode == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  std::string p(path);
  if (p.size() > max_path) {
    errno = ENAMETOOLONG;
    return nullptr;
  }
  for (char &c : p)
    if (c == '\\') c = '/';
  FILE *f = std::fopen(p.c_str(), mode);
  struct stat st;
  if (f != nullptr && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    errno = EISDIR;
    return nullptr;
  }
  return f;
}

long CVfilesize(FILE *f) {
  long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) {
    CVerror(-1, "Error: CVfilesize unable to determine file size.");
    return -1;
  }
  long size = std::ftell(f);
  std::fseek(f, here, SEEK_SET);
  return size;
}
