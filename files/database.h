// database.h — the word reader under CVrdstring and CVrdspacedstring, for
// the library's own tests of it.
#pragma once

enum { RD_WORD = 0, RD_SPACED = 1 };  // rd_stringhelp modes
int rd_stringhelp(char *buf, int n, int mode, int *terminator);
