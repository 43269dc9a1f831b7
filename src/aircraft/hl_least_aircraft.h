// hl_least_aircraft.h -- the older aircraft files, in their least form until their reader lands.
// Runs: main thread.
#pragma once

// Reads an older aircraft file (versions 700 and 740) at 'path' into slot p; 1 when one was
// read. Until that reader lands it reads nothing and returns 0.
int OLD_IO_acf(const char* path, int p);
