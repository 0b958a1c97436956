// logs.cpp — the activity log, the error log and the one error call.
#include <cstdarg>
#include <cstdlib>

#include "cv.h"

namespace {
struct Logs {
  FILE *output = nullptr;  // output.log, the user's activity
  FILE *error = nullptr;   // error.log, banner first
  CVfatalhandler fatal = nullptr;
  CVfatalnotice notice = nullptr;
};
Logs logs;

// The end of every fatal path: a test or fuzz handler may take over here.
[[noreturn]] void finish(int code, bool wait) {
  std::fflush(stdout);
  if (logs.fatal != nullptr) logs.fatal(code);
  if (wait) CVPdelay(2000);
  std::exit(code);
}
}  // namespace

int CVopenoutputlog(const char *mode) {
  logs.output = std::fopen("output.log", mode);
  return logs.output != nullptr;
}

void CVwriteoutputlog(const char *fmt, ...) {
  if (logs.output == nullptr) {
    CVerror(-1, "Tried to write to uninitialized output.log\n");
    return;
  }
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(logs.output, fmt, ap);
  va_end(ap);
  // Flushed per entry so the log is whole even if the program is killed.
  std::fflush(logs.output);
}

int CVopenerrorlog(const char *mode) {
  if (logs.error != nullptr) return 1;  // opened once; never truncated again
  logs.error = std::fopen("error.log", mode);
  if (logs.error == nullptr) return 0;
  std::fprintf(logs.error, "Corvana Interface Handler Library Version %s\n", CV_VERSION);
  std::fflush(logs.error);
  return 1;
}

void CVerror(int code, const char *fmt, ...) {
  if (logs.error == nullptr && !CVopenerrorlog("w")) {
    std::fputs("Unable to write to error.log\n", stdout);
    finish(-1, false);
  }
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  std::vfprintf(logs.error, fmt, ap);
  va_end(ap);
  std::fflush(logs.error);
  if (code == 0) {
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
  // Fatal errors can come before the display exists; CVPclose allows that.
  CVPclose();
  std::fclose(logs.error);
  logs.error = nullptr;
  if (logs.output != nullptr) {
    std::fclose(logs.output);
    logs.output = nullptr;
  }
  std::vprintf(fmt, again);
  va_end(again);
  finish(code, true);
}

void CVsetfatalhandler(CVfatalhandler h) { logs.fatal = h; }
void CVsetfatalnotice(CVfatalnotice f) { logs.notice = f; }
