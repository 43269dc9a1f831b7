// hl_least_devices.h -- what the shell calls of the game controllers, the
// movie recorder, the serial outputs and the network, in their least form
// until those land.
// Runs: main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Game controllers.
void JOY_init();
void JOY_close();

// Movie recorder: screen 12, and one frame added per drawn frame while
// mnw.movie_in_prog is set.
void MOV_init();
void MOV_close();
void MOV_addframe();
void manage_mov();

// Serial outputs and the head tracker, closed at shut-down.
void close_hardware_out();
// The serial devices' cycle, once a frame from the controller step.
void update_hardware_out();
// The head tracker's look offsets (degrees); 0 when it set none.
int track_ir_per_frame(float* psi, float* the);

// Held commands released on every key-up the plug-ins pass on.
void stop_fire();
void stop_starter();

// What the least network "sent": each packet to a slot in use, oldest
// first, so that the shell's senders can be checked before the network
// exists. Gone with the least network.
struct LeastPacket {
  std::string          label;
  std::vector<uint8_t> data;
  int                  slot;
};
const std::vector<LeastPacket>& NET_least_sent();
void                            NET_least_clear();

// Movie recording on or off.
void MOV_toggle();
// Fires the selected weapon.
void start_fire();
// Non-zero while network peers are in use.
int has_multiplayer();
