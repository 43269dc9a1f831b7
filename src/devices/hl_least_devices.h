// hl_least_devices.h -- the held commands the shell releases and the least
// network's record of what it sent, until those land. The calls whose home
// exists are declared there (Hl_JOY.h, HL_MOVIE.h, HL_HARDWARE.h, HL_NET.h)
// and defined in their least form in hl_least_devices.cpp.
// Runs: main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
// Tests only: has_multiplayer() answers 'on' (0 until set), as if a peer's
// aircraft were being heard. Gone with the least network.
void NET_least_set_peers_active(int on);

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
