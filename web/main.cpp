// The browser's entry. The page has preloaded the data into /relocan and
// made it the current folder, with the session's logs linked there, so there
// is no per-user folder to find or make.
#include "app.h"

int main(int, char **) { return relocan_main(nullptr, nullptr, "", 0); }
