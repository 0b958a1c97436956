// logs.cpp — the activity log, the error log and the one error call.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cv.h"
#include "logs.h"

namespace {
struct Logs {
  FILE *output = nullptr;  // output.log, the user's activity
  FILE *error = nullptr;   // error.log, banner first
  CVfatalhandler fatal = nullptr;
  FatalDisplay display = {};  // the platform's, once it has said them
  CVfatalnotice notice = nullptr;
  bool output_failed = false;  // a write to it failed (and was said)
  bool error_failed = false;
};
Logs logs;

// A full disk or a size limit must not end the lesson, nor pass unseen: the
// first failure of each log is said on standard error (output.log's in
// error.log too, while that is open), the session goes on, and the exit
// status tells at the end.
void say_failure(bool is_error, int err) {
  bool &said = is_error ? logs.error_failed : logs.output_failed;
  if (said) return;
  said = true;
  const char *name = is_error ? "error.log" : "output.log";
  std::fprintf(stderr, "Unable to write to %s: %s\n", name, std::strerror(err));
  std::fflush(stderr);
  if (!is_error && logs.error != nullptr) CVerror(CV_WARNING, "Unable to write to %s: %s\n", name, std::strerror(err));
}

// After each entry. The error flag is cleared so that later entries are
// tried again.
void check(FILE *f, bool wrote) {
  int err = errno;
  bool ok = wrote && std::fflush(f) == 0 && !std::ferror(f);
  if (!ok && errno != 0) err = errno;
  std::clearerr(f);
  if (!ok) say_failure(f == logs.error, err ? err : EIO);
}

// Closes a log, the last buffered bytes checked like every write.
void close_log(FILE *&f) {
  if (f == nullptr) return;
  errno = 0;
  bool failed = std::ferror(f) != 0;
  bool is_error = &f == &logs.error;
  FILE *closing = f;
  f = nullptr;  // error.log is no longer open for the message
  if (std::fclose(closing) != 0 || failed) say_failure(is_error, errno ? errno : EIO);
}

// The end of every fatal path: a test or fuzz handler may take over here.
[[noreturn]] void finish(int code, bool wait) {
  std::fflush(stdout);
  if (logs.fatal != nullptr) logs.fatal(code);
  if (wait && logs.display.delay) logs.display.delay(2000);
  std::exit(code);
}
}  // namespace

void set_fatal_display(const FatalDisplay &display) { logs.display = display; }

int CVopenoutputlog(const char *mode) {
  logs.output = std::fopen("output.log", mode);
  return logs.output != nullptr;
}

void CVwriteoutputlog(const char *fmt, ...) {
  if (logs.output == nullptr) {
    CVerror(CV_FATAL, "Tried to write to uninitialized output.log\n");
    return;
  }
  va_list ap;
  va_start(ap, fmt);
  errno = 0;
  bool wrote = std::vfprintf(logs.output, fmt, ap) >= 0;
  va_end(ap);
  // Flushed per entry so the log is whole even if the program is killed.
  check(logs.output, wrote);
}

int CVopenerrorlog(const char *mode) {
  if (logs.error != nullptr) return 1;  // opened once; never truncated again
  logs.error = std::fopen("error.log", mode);
  if (logs.error == nullptr) return 0;
  errno = 0;
  check(logs.error, std::fprintf(logs.error, "Corvana Interface Handler Library Version %s\n", CV_VERSION) >= 0);
  return 1;
}

void CVerror(int code, const char *fmt, ...) {
  if (logs.error == nullptr && !CVopenerrorlog("w")) {
    std::fputs("Unable to write to error.log\n", stdout);
    std::fflush(stdout);
    if (logs.display.show) logs.display.show("Unable to write to error.log\n");
    finish(-1, false);
  }
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  errno = 0;
  bool wrote = std::vfprintf(logs.error, fmt, ap) >= 0;
  va_end(ap);
  check(logs.error, wrote);
  if (code == CV_WARNING) {
    va_end(again);
    return;
  }
  if (logs.notice != nullptr) {
    // Taken first, so that a report made by the notice itself cannot call it again.
    CVfatalnotice notice = logs.notice;
    logs.notice = nullptr;
    va_list copy;
    va_copy(copy, again);
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, copy);
    va_end(copy);
    notice(text);
  }
  // Fatal errors can come before the display exists; its close allows that.
  if (logs.display.close) logs.display.close();
  CVcloselogs();
  va_list measure;
  va_copy(measure, again);
  int n = std::vsnprintf(nullptr, 0, fmt, measure);
  va_end(measure);
  std::string text(n > 0 ? size_t(n) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, fmt, again);
  va_end(again);
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  if (logs.display.show) logs.display.show(text.c_str());
  finish(code, true);
}

void CVsetfatalhandler(CVfatalhandler h) { logs.fatal = h; }
void CVsetfatalnotice(CVfatalnotice f) { logs.notice = f; }

void CVcloselogs(void) {
  close_log(logs.error);
  close_log(logs.output);
}

int CVlogfailed(void) { return logs.output_failed || logs.error_failed; }
