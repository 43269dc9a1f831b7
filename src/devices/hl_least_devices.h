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
