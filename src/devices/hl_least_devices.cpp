// hl_least_devices.cpp -- the least movie recorder (its screen says it is
// not built yet), serial device exchanges, head tracker and network: nothing is
// opened. The least network keeps what it would have sent. Replaced as each
// device lands.
// Runs: main thread. Reads net.use_ip.

#include "devices/hl_least_devices.h"

#include <cstring>

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/HL_MOVIE.h"
#include "devices/HL_NET.h"
#include "devices/Hl_JOY.h"
#include "shell/HL_BTN.h"

void MOV_init() {}
void MOV_close() {}
void MOV_addframe() {}
void manage_mov() { BTN_screen_not_built(); }
int  track_ir_per_frame(float*, float*) { return 0; }

// The least network keeps at most this many packets, dropping the oldest.
static constexpr size_t LEAST_SENT_MAX = 256;
static std::vector<LeastPacket> s_sent;

const std::vector<LeastPacket>& NET_least_sent() { return s_sent; }
void                            NET_least_clear() { s_sent.clear(); }

void NET_send(const char* label, void* data, int length, int slot) {
  if (slot < 0 || slot >= NET_PEERS || !net.use_ip[slot]) return;
  if (s_sent.size() >= LEAST_SENT_MAX) s_sent.erase(s_sent.begin());
  LeastPacket p;
  p.label.assign(label, strnlen(label, 4));
  if (data && length > 0) p.data.assign((const uint8_t*)data, (const uint8_t*)data + length);
  p.slot = slot;
  s_sent.push_back(std::move(p));
}

void NET_listen() {}
void plot_objects() {}
void net_interrupt(int) {}
void NET_re_init() {}
void NET_close() {}
void update_ip_with_str(int) {}
void ip_str_to_int(int32_t* number, const char*) { *number = 0; }

void MOV_toggle() {}
// No peer is ever in use until the network lands; tests can say one is.
static int s_peers_active = 0;
void       NET_least_set_peers_active(int on) { s_peers_active = on ? 1 : 0; }
int        has_multiplayer() { return s_peers_active; }

void track_ir_close() {}

static int s_hw_served[LEAST_HW_STEPS];
int        HW_least_served(int step) { return step >= 0 && step < LEAST_HW_STEPS ? s_hw_served[step] : 0; }
void       HW_least_clear() {
  for (int& n : s_hw_served) n = 0;
}
void NMEA_send_sentence() { s_hw_served[LEAST_HW_NMEA]++; }
void G430_read_input() {
  s_hw_served[LEAST_HW_G430_IN]++;
  int pos = 0;
  read_from_com(XBYT_G430_in, &pos, HW_G430);
}
void G430_send_output() { s_hw_served[LEAST_HW_G430_OUT]++; }
