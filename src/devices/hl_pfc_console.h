// hl_pfc_console.h -- the flight console on serial device 0: its input
// framing and the message handler's flight-control stages.
// Runs: main thread, from the serial pass.
#pragma once

#include <cstdint>

// Console identifiers (bit 7 set) of the flight-control messages.
enum PfcId : uint8_t {
  PFC_ROLL = 0x80, PFC_PITCH = 0x81, PFC_RUDDER = 0x82, PFC_LEVER4 = 0x83, PFC_LEVER2 = 0x84, PFC_LEVER0 = 0x85,
  PFC_BRAKE_L = 0x86, PFC_LEVER5 = 0x87, PFC_LEVER3 = 0x88, PFC_LEVER1 = 0x89, PFC_BRAKE_R = 0x8A,
  PFC_YOKE_BUTTON = 0x9B, PFC_TRIM_DN_STOP = 0xC0, PFC_TRIM_UP_STOP = 0xC1, PFC_YOKE_C8 = 0xC8,
  PFC_TRIM_DN = 0xD0, PFC_TRIM_UP = 0xD1, PFC_YOKE_D8 = 0xD8,
};

// Axis slots: 0..5 the quadrant's levers, 6 roll, 7 pitch, 8 rudder.
constexpr int PFC_AXES = 9;
// The latest value of each axis slot (raw, or a lever's ratio once a
// quadrant layout is chosen); whole-run lifetime.
extern float flt_dat[PFC_AXES];

// Handles one message: its identifier byte and its data byte.
void UTIL_cirrus_read(uint8_t id, uint8_t data);

// Frames in which the console was served since start (the pass's checks).
int PFC_frames_served();
