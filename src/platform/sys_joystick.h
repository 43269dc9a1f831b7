// sys_joystick.h -- game controllers: the devices attached at start-up, read
// once a frame.
// Runs: main thread only.
// Reads and writes no global record.
//
// The subsystem reads controllers also while no window of ours has the
// keyboard (a headless or background run gets their input as well).
// Values are as the device gives them: axes -32768 .. 32767, hats as one of
// the eight directions in hundredths of a degree clockwise from up (0,
// 4500 ... 31500) or -1 when centred, buttons 1 while down.
#pragma once

#include <cstdint>

struct SysJoy;  // one opened device

constexpr int SYS_JOY_AXES    = 8;    // axes read per device
constexpr int SYS_JOY_HATS    = 4;    // hats read per device
constexpr int SYS_JOY_BUTTONS = 128;  // buttons read per device

struct SysJoyState {
  int32_t axis[SYS_JOY_AXES];       // 0 for an axis the device lacks
  int32_t hat[SYS_JOY_HATS];        // -1 for a hat the device lacks
  uint8_t button[SYS_JOY_BUTTONS];  // 0 for a button the device lacks
};

// Starts the controller subsystem; false (and no controllers) when it does
// not start. A second call does nothing and answers as the first.
bool SYS_joy_start();
// Stops it; devices still open are closed first.
void SYS_joy_stop();
// Devices attached now, in the system's order; 0 while stopped.
int SYS_joy_count();
// Opens device 'index' (0 .. count - 1); null when it does not open.
SysJoy* SYS_joy_open(int index);
// Closes a device; null does nothing.
void SYS_joy_close(SysJoy* joy);
// What the device has: axes, hats, buttons (each at most the counts above).
int SYS_joy_axes(SysJoy* joy);
int SYS_joy_hats(SysJoy* joy);
int SYS_joy_buttons(SysJoy* joy);
// Takes the devices' latest input; call once a frame before reading.
void SYS_joy_update();
// This frame's state of a device. False, with the state cleared, when the
// device is gone (unplugged): it stays gone, close it.
bool SYS_joy_read(SysJoy* joy, SysJoyState* state);
