// Hl_JOY.h -- the game controllers. Until they land the calls take their
// least form (hl_least_devices.cpp).
// Runs: main thread.
#pragma once

void JOY_init();
void JOY_close();
