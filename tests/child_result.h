// child_result.h — runs a piece of a test in a child process and hands back
// the text it produced: for sessions that need the library's module state
// fresh, several times in one test.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

// What f returned in a forked child; "child failed ..." when the child did not
// end normally after writing it.
inline std::string run_in_child(const std::function<std::string()> &f) {
  int fds[2];
  if (pipe(fds) != 0) return "child failed: no pipe";
  pid_t pid = fork();
  if (pid < 0) return "child failed: no fork";
  if (pid == 0) {
    close(fds[0]);
    std::string out = f();
    for (size_t done = 0; done < out.size();) {
      ssize_t n = write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) _exit(2);
      done += size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[65536];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "child failed with status " + std::to_string(status);
  return out;
}

// The text cut at its first n - 1 form feeds into n parts (the last part may
// hold anything, form feeds included); fewer parts when there are fewer.
inline std::vector<std::string> split_parts(const std::string &text, size_t n) {
  std::vector<std::string> out;
  size_t at = 0;
  while (out.size() + 1 < n) {
    size_t end = text.find('\f', at);
    if (end == std::string::npos) break;
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  out.push_back(text.substr(at));
  return out;
}
