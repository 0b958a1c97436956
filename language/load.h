// load.h — the steps of loading an interface file (internal to the loader).
#pragma once

void countinterface(const char *path);  // counting pass
void allocatetables(void);              // every table with its exact count
void fillinterface(const char *path);   // filling pass, default palette first
void loadpalette(void);                 // the palette into the display
void setupbackingstore(int bstore);     // slot sizes and images

// Tests and fuzzing only (the program keeps its tables until it ends):
// frees every table, name and text and empties the tables.
void releasetables(void);
// Forgets the version line, so that the next CVshowversion reads its file.
void forgetversion(void);
