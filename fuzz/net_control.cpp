// The messages by which another program places objects in our world and
// drives this one (settings, peer slots, map and airport restarts,
// situations, selections, failures, commands, keys, clicks, messages,
// sounds, quit, the automatic set-up), with arbitrary payloads.
//
// Input: byte 0 picks options (tracing, paused, the 0.1-s pulse); then a
// sequence of datagrams, each a label choice byte (one of the labels below,
// or the next four bytes as they came), an index byte, a 2-byte length (0 to
// 2900) and the payload. Each goes into the receive ring as from loopback
// and is drained by NET_listen with the real handlers ("MENU" and "CHAR"
// come from an address of no peer slot and stop at the sender check: a
// command or key of the program's own may open a file dialog that waits for
// the user, which the shell's tests cover); after every few, and
// at the end, plot_objects advances and draws the object slots. The object
// loader is answered by a hook (the drawing finds no such model and draws
// nothing); sounds are looked for in an empty folder. Checked on each input:
// - no read or write outside a buffer, the 200 object slots, 40 peer slots,
//   200 data group choices, 590 failures or 101 sound entries (the
//   sanitizers); the aircraft count stays 1 to 10;
// - no fatal alert (FuzzAlert) and no end of the process.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "fuzz_support.h"
#include "render/puffs.h"
#include "scenery/IO_OBJ.h"
#include "sim/init_flt.h"

namespace {

const char* const kControlLabels[] = {"GSET", "ISET", "PAPT", "PMAP", "LSIT", "DSEL", "USEL", "DCOC",
                                      "UCOC", "FAIL", "RECO", "MENU", "CHAR", "MOUS", "MESS", "QUIT",
                                      "SOUN", "PING", "ECHO", "OBJN", "OBJL", "DATA"};
constexpr int kControlLabelCount = (int)(sizeof kControlLabels / sizeof kControlLabels[0]);

bool control_started = false;

// Model 1, 2 or 3 by the path's length; none of them exists to draw.
int control_models(const std::string& path, int, int) { return 1 + (int)(path.size() % 3); }
int control_plane_loader(int, int) { return 1; }

void control_start() {
  if (control_started) return;
  control_started = true;
  build_obs_set_test_hook(control_models);
  get_random_plane_test_set_loader(control_plane_loader);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kavrel_fuzz_net_control";
  std::filesystem::create_directories(dir);
  app_path = dir.string() + "/";
  sit_path = "Output:situations:";
  PUFF_test_record(true);  // the puffs kept, not drawn
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  control_start();
  NET_test_reset();
  NET_test_record(true);  // replies and relays kept, never on the wire
  PUFF_test_record(true);
  std::memset(&net, 0, sizeof net);
  mnw.top_win    = 0;
  mnw.track_net  = data[0] & 0x80 ? 1 : 0;
  mnw.paused     = data[0] & 0x40 ? 1 : 0;
  mnw.puff10     = data[0] & 0x20 ? 1 : 0;
  mnw.real_time  = 100.0f;
  mnw.totl_time  = 100.0f;
  mnw.prd_FM     = 0.05f;
  stg.num_acf    = 1;
  con.planet_rad = 6378145.0f;
  con.degtorad   = 0.017453292f;
  con.radtodeg   = 57.29578f;
  g_done         = 0;
  net.auto_set_mp = 1;
  net.use_ip[17] = net.use_ip[0] = 1;
  std::strcpy(net.their_ip_str[17], "127.0.0.1");
  std::strcpy(net.their_port_str[17], "49001");
  try {
    NET_re_init();
    FuzzBytes in{data + 1, size - 1};
    uint8_t   buf[3000];
    int       n = 0;
    for (;;) {
      uint8_t head[4];
      if (!in.take(head, 4)) break;
      size_t len = ((size_t)head[2] << 8 | head[3]) % 2901;
      if (len > in.n) len = in.n;
      const bool named = head[0] < 2 * kControlLabelCount;
      size_t     at    = 0;
      if (named) {
        std::memcpy(buf, kControlLabels[head[0] % kControlLabelCount], 4);
        buf[4] = head[1];
        at     = 5;
      }
      in.take(buf + at, len);
      const bool command = len + at >= 4 && (memcmp(buf, "MENU", 4) == 0 || memcmp(buf, "CHAR", 4) == 0);
      // 127.0.0.1 is trusted; 10.1.2.3 is in no slot.
      NET_test_receive(buf, (int)(len + at), command ? 0x0302010Au : 0x0100007Fu);
      if (++n % 4 == 0) {
        NET_listen();
        plot_objects();
        mnw.totl_time += 0.05f;
      }
    }
    NET_listen();
    plot_objects();
    if (stg.num_acf < 1 || stg.num_acf > FLT_SLOT_COUNT) __builtin_trap();
  } catch (const FuzzAlert&) {
    __builtin_trap();  // a datagram must never raise a fatal alert
  }
  g_done = 0;
  return 0;
}
