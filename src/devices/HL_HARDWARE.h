// HL_HARDWARE.h -- the serial outputs and the head tracker. Until they land
// the calls take their least form (hl_least_devices.cpp).
// Runs: main thread.
#pragma once

// Closes the serial outputs and the head tracker, at shut-down.
void close_hardware_out();
// The serial devices' cycle, once a frame from the controller step.
void update_hardware_out();
// The head tracker's look offsets (degrees); 0 when it set none.
int track_ir_per_frame(float* psi, float* the);

// The serial flight console's altitude-arm flag (1 armed). Until the
// console lands nothing arms it.
extern int ARM_alt;
