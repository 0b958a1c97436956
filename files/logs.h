// logs.h — what the fatal path of the error log needs from the display,
// which lies above this folder: the platform hands its calls over before
// anything can fail. Until then a fatal error has no display to end.
#pragma once

struct FatalDisplay {
  void (*close)(void);              // release the display; harmless twice
  void (*show)(const char *text);   // the message where no terminal shows it
  void (*delay)(long ms);           // the wait before the exit
};
void set_fatal_display(const FatalDisplay &display);
