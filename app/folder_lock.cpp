// One program per working folder: a second copy would truncate the first
// one's logs. The lock is the kernel's (flock), held on relocan.lock for the
// life of the process, so a program that crashes leaves no stale lock.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "app.h"

int lock_working_folder(void) {
  // The file is never removed: removing it would let a third start lock a
  // new file while the first still holds the old one.
  int fd = open("relocan.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder where no lock can be made is left to the logs to refuse.
  if (fd < 0) return 1;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 1;  // kept open until the end
  bool held = errno == EWOULDBLOCK;
  close(fd);
  return held ? 0 : 1;
}
