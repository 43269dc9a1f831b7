// hl_least_aircraft.cpp -- the least older-file reader: no older aircraft file is read. Replaced
// when that reader lands.
// Runs: main thread.

#include "aircraft/hl_least_aircraft.h"

int OLD_IO_acf(const char*, int) { return 0; }
