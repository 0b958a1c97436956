// fileops.cpp — opening files by configured paths and measuring them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdio_ext.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cv.h"

namespace {
constexpr size_t max_path = 254;  // longest path a configuration may give

// The open(2) flags of an fopen mode; -1 for a mode it does not know.
int open_flags(const char *mode) {
  bool plus = std::strchr(mode, '+') != nullptr;
  int flags;
  switch (mode[0]) {
    case 'r': flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return -1;
  }
  if (std::strchr(mode, 'x') != nullptr) flags |= O_EXCL;
  return flags | O_CLOEXEC;
}

}  // namespace

// Configured paths may be written with either slash; this system's
// separator is "/". A longer path than the limit is refused, not cut, so a
// truncated name can never open some other file. Only a regular file is a
// data file: a directory (a missing file name leaves the data directory
// alone), a FIFO, a device or a socket is refused. The open itself does not
// wait (a FIFO without a writer would block it for ever); the file is
// checked before anything is read or written.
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
  int flags = open_flags(mode);
  if (flags < 0) {
    errno = EINVAL;
    return nullptr;
  }
  int fd = open(p.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close(fd);
    errno = err;
    return nullptr;
  }
  // The status flags it was opened with, less O_NONBLOCK (of the flags
  // given, O_APPEND is the only other one F_SETFL keeps).
  fcntl(fd, F_SETFL, flags & O_APPEND);
  FILE *f = fdopen(fd, mode);
  if (f == nullptr) {
    close(fd);
    return nullptr;
  }
  // A data file is read or written by one thread only: its stream need not
  // take a lock a character, as it would once the program has a thread.
  __fsetlocking(f, FSETLOCKING_BYCALLER);
  return f;
}

long CVfilesize(FILE *f) {
  long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) {
    CVerror(CV_FATAL, "Error: CVfilesize unable to determine file size.");
    return -1;
  }
  long size = std::ftell(f);
  std::fseek(f, here, SEEK_SET);
  return size;
}
