// Any program on the network may send us datagrams: the receive ring, the
// drain and every message handler read them.
//
// Input: a sequence of datagrams, each a 2-byte length (0 to 3000), then
// its bytes; byte 0 of the input first picks the label of the first four
// bytes of each datagram from the known labels (or leaves the bytes as they
// came). Each datagram travels over loopback from a peer socket to the
// network's own socket (a port the system chooses), is read by
// net_interrupt and handled by NET_listen; then one frame's outputs go out
// ("STAT" and each aircraft's "SNAP" to the peer). Checked on each input:
// - no read or write outside a buffer, 40 peer slots or 10 aircraft (the
//   sanitizers); the aircraft count stays 0 to 10;
// - no hang and no end of the process (a fatal alert throws FuzzAlert,
//   which this target does not expect from a datagram).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "fuzz_support.h"
#include "platform/sys_net.h"
#include "scenery/io_scn.h"
#include "sim/init_flt.h"
#include "sim/snapshots.h"

namespace {

const char* const kNetLabels[] = {"DATA", "VEHN", "VEH1", "VEHA", "STAT", "SNAP", "TEST", "QUIT",
                                  "PING", "ECHO", "FAIL", "MENU", "MESS", "PAPT", "OBJL", "ISET"};

int     net_peer         = SYS_NET_NO_SOCKET;
uint8_t net_drain[3000];
bool net_fuzz_started = false;

// Traffic fills the slots below a peer's aircraft: a blank aircraft, no file.
int net_fuzz_plane_loader(int, int) { return 1; }

// The frame zeroes its terrain-query counters after the network pass (a
// "DATA" packet may write them, group 0), before anything counts on them.
void frame_counters() { ren.num_rwy_finds = ren.num_fas_finds = ren.num_slo_finds = 0; }

void net_fuzz_start() {
  if (net_fuzz_started) return;
  net_fuzz_started = true;
  get_random_plane_test_set_loader(net_fuzz_plane_loader);
  // The aircraft folder traffic is drawn from: one file.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kavrel_fuzz_net_traffic";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Traffic.acf") << "x";
  acf_path = dir.string() + "/";
  // A snapshot far from the region loads the tiles around it. Their drawable
  // patches are freed by clear_degree only, never by the tiles' destructors:
  // left loaded at exit, the destructors drop the last pointers to them
  // before the leak check runs, and it reports them. Cleared here, before
  // the destructors (this runs first, being registered after them).
  std::atexit([] {
    for (auto& column : xdeg)
      for (xdeg_struct& tile : column) clear_degree(&tile);
  });
  NET_set_receive_port(0);  // never the program's port
  net_peer = SYS_udp_open();
  SYS_udp_bind_any(net_peer, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  net_fuzz_start();
  clear_acf(0);
  for (int p = 0; p < FLT_SLOT_COUNT; p++) clear_flt(p);
  std::memset(&net, 0, sizeof net);
  mnw.top_win     = 0;
  mnw.track_net   = data[0] & 0x80 ? 1 : 0;
  mnw.puff1       = 1;
  mnw.real_time   = 100.0f;
  mnw.totl_time   = 100.0f;
  stg.num_acf     = 1;
  con.planet_rad  = 6378145.0f;
  con.degtorad    = 0.017453292f;
  env.planet      = data[0] & 0x40 ? 1 : 0;
  // The peer is slot 0 (a multiplayer aircraft) and slot 9 (a monitor).
  for (int s : {0, 9}) {
    net.use_ip[s] = 1;
    std::snprintf(net.their_ip_str[s], sizeof net.their_ip_str[s], "127.0.0.1");
    std::snprintf(net.their_port_str[s], sizeof net.their_port_str[s], "%u", SYS_udp_port(net_peer));
  }
  try {
    NET_re_init();
    const uint16_t port = NET_test_bound_port();
    FuzzBytes      in{data + 1, size - 1};
    uint8_t        buf[3000];
    int            sent = 0;
    for (;;) {
      uint8_t hl[2];
      if (!in.take(hl, 2)) break;
      size_t len = ((size_t)hl[0] << 8 | hl[1]) % 3001;
      if (len > in.n) len = in.n;
      in.take(buf, len);
      if (len >= 4 && (data[0] & 0x20) && buf[0] < 16 * 8) std::memcpy(buf, kNetLabels[buf[0] % 16], 4);
      SYS_udp_sendto(net_peer, buf, (long)len, 0x0100007Fu, port);  // 127.0.0.1, network order
      // More than the ring holds between two frames overwrite the oldest.
      if (++sent % 3 == 0) {
        net_interrupt(1);
        NET_listen();
        frame_counters();
      }
    }
    net_interrupt(1);
    NET_listen();
    frame_counters();
    if (stg.num_acf < 0 || stg.num_acf > FLT_SLOT_COUNT) __builtin_trap();

    // One frame's outputs to the peer.
    STAT_pack();
    NET_send("STAT", &net_stat, (int)sizeof net_stat, 0);
    for (int p = 0; p < stg.num_acf; p++) {
      snap_save(&net_snap, p);
      NET_send("SNAP", &net_snap, (int)sizeof net_snap, 9);
    }
  } catch (const FuzzAlert&) {
    __builtin_trap();  // a datagram must never raise a fatal alert
  }
  // The peer's queue emptied for the next input.
  uint32_t from;
  while (SYS_udp_recvfrom(net_peer, net_drain, 3000, &from) >= 0) {
  }
  return 0;
}
