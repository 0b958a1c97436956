// The program's entry: the command line has no meaning to Relocan.
#include "app.h"

int main(int, char **) { return relocan_main(nullptr, nullptr, "", 0); }
