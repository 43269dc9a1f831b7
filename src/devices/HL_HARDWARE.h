// HL_HARDWARE.h -- the serial outputs and the head tracker. Until they land
// the calls take their least form (hl_least_devices.cpp).
// Runs: main thread.
#pragma once

// Closes the serial outputs and the head tracker, at shut-down.
void close_hardware_out();
