// hl_least_devices.h -- the held commands the shell releases, until those
// land. The calls whose home
// exists are declared there (Hl_JOY.h, HL_MOVIE.h, HL_HARDWARE.h, HL_NET.h)
// and defined in their least form in hl_least_devices.cpp.
// Runs: main thread.
#pragma once

// Held commands released on every key-up the plug-ins pass on.
void stop_fire();
void stop_starter();

// Fires the selected weapon.
void start_fire();

// What the least serial device steps did: how many times each ran (NMEA
// sentence, GPS/COM input, GPS/COM output), so that the serial pass's
// service can be checked before the exchanges exist. The least GPS/COM
// input step drains its port into its input buffer. Gone as each exchange
// lands.
enum { LEAST_HW_NMEA, LEAST_HW_G430_IN, LEAST_HW_G430_OUT, LEAST_HW_STEPS };
int  HW_least_served(int step);
void HW_least_clear();
