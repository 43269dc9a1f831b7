// Two copies fly together on 127.0.0.1: A in this process (the program's
// start and frames), B a child started with "-port", each on a port of its
// own and each the other's multiplayer peer in slot 0, the trainer at KSBD.
// B sends its data groups (1 time and pause, 4 sea level, 20 to 22 the
// aircraft's positions) to this test's own socket in its slot 19. One run
// of B checks, in turn:
// - each reports the other as aircraft 1 within 5 m, at rest;
// - as multiplayer peers, A's pause does not pass and its sea-level
//   temperature of 25 degC does, read by B as 25.0;
// - with B in A's slot 9 (an external monitor), A's pause passes.
// ctest: one process per test (the test starts the whole program twice).

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <cmath>
#include <cstring>
#include <map>

#include "e2e/program_run.h"
#include "platform/sys_net.h"
#include "shell/shell_test_support.h"

namespace {

constexpr uint32_t kLoopback = 0x0100007Fu;  // 127.0.0.1, network order

// B's latest report: group -> its eight cells.
struct Reports {
  int                                    s = SYS_udp_open();
  std::map<int, std::array<float, 8>>    cells;
  int                                    packets = 0;
  Reports() { SYS_udp_bind_any(s, 0); }
  ~Reports() { SYS_udp_close(s); }
  uint16_t port() const { return SYS_udp_port(s); }
  void     read() {
    uint8_t  b[3000];
    uint32_t from;
    long     n;
    while ((n = SYS_udp_recvfrom(s, b, sizeof b, &from)) > 0) {
      if (n < 5 || memcmp(b, "DATA", 4) != 0) continue;
      packets++;
      rev_bytes("DATA", b + 5, (int)n - 5);
      for (long at = 5; at + 36 <= n; at += 36) {
        data_struct r;
        memcpy(&r, b + at, sizeof r);
        std::array<float, 8> c;
        memcpy(c.data(), r.data, sizeof r.data);
        cells[r.index] = c;
      }
    }
  }
};

void peer_slot(int slot, int port) {
  net.use_ip[slot] = 1;
  snprintf(net.their_ip_str[slot], sizeof net.their_ip_str[slot], "127.0.0.1");
  snprintf(net.their_port_str[slot], sizeof net.their_port_str[slot], "%d", port);
}

// Metres between two positions given in degrees and feet.
double metres_apart(double lat1, double lon1, double ft1, double lat2, double lon2, double ft2) {
  const double m_per_deg = 111195.0;  // one degree of arc on a 6371-km sphere
  const double dn        = (lat2 - lat1) * m_per_deg;
  const double de        = (lon2 - lon1) * m_per_deg * std::cos(lat1 * M_PI / 180.0);
  const double du        = (ft2 - ft1) * 0.3048;
  return std::sqrt(dn * dn + de * de + du * du);
}

}  // namespace

TEST(TwoCopies, FlyTogetherOnLoopback) {
  const int port_a = free_udp_port(), port_b = free_udp_port();
  ASSERT_TRUE(port_a > 0 && port_b > 0 && port_a != port_b);
  ASSERT_NE(port_a, NET_RECEIVE_PORT);
  ASSERT_NE(port_b, NET_RECEIVE_PORT);
  Reports reports;

  // B: the trainer, A in slot 0, our socket in slot 19 twenty times a second.
  ProgramFolder app_b;
  ASSERT_TRUE(app_b.ok());
  write_file(app_b.file(RES_FILE), res_prefs(1024, 768, 0, 0));
  ASSERT_TRUE(write_main_prefs(app_b.path(), {}, [&] {
    const std::string acf = stg.acf_path_tow;
    snprintf(veh[0].path, sizeof veh[0].path, "%s", acf.c_str());
    snprintf(veh[0].name, sizeof veh[0].name, "%s", acf.substr(acf.find_last_of(":/") + 1).c_str());
    peer_slot(0, port_a);
    peer_slot(19, reports.port());
    for (int g : {1, 4, 18, 20, 21, 22}) mnw.Binet[g] = 1;
    net.data_rate = 20.0f;
  }));
  FrameCount frames;
  ASSERT_TRUE(frames.ok());
  Program b(app_b, frames.environment(), false, {"-port", std::to_string(port_b)});
  ASSERT_TRUE(b.started());

  // A, in this process: the trainer, B in slot 0.
  AppFolder app_a;
  ASSERT_TRUE(app_a.ok());
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_a, true, nullptr, 0, [&] { peer_slot(0, port_b); }));
  NET_test_reset();
  NET_set_receive_port((uint16_t)port_a);
  test_quiet_start();
  EndRunWithTheTest end_run;
  ASSERT_EQ(NET_test_bound_port(), port_a);

  // Frames of A (B runs on its own) until 'done' holds or 'seconds' pass.
  auto fly = [&](double seconds, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      MACIBM_event_proc();
      reports.read();
      b.wait_for_line("-", 0);  // keeps B's output pipe drained
      if (done()) return true;
    }
    return false;
  };

  // 1. Each sees the other as aircraft 1, where the other is, within 5 m.
  auto b_sees_a = [&] {
    return reports.cells.count(20) && reports.cells.count(21) && reports.cells.count(22) &&
           reports.cells[20][1] != 0.0f;
  };
  ASSERT_TRUE(fly(90, [&] { return has_multiplayer() && b_sees_a() && flt[1].dob_lat != 0.0; }))
      << "A hears B: " << has_multiplayer() << ", B's reports: " << reports.packets << "\n"
      << b.text();
  fly(1.0, [] { return false; });  // both settled at rest
  const auto& lat = reports.cells[20];
  const auto& lon = reports.cells[21];
  const auto& ft  = reports.cells[22];
  EXPECT_LT(metres_apart(lat[1], lon[1], ft[1], flt[0].dob_lat, flt[0].dob_lon, flt[0].dob_ele / 0.3048), 5.0)
      << "B's aircraft 1 against A's own";
  EXPECT_LT(metres_apart(flt[1].dob_lat, flt[1].dob_lon, flt[1].dob_ele / 0.3048, lat[0], lon[0], ft[0]), 5.0)
      << "A's aircraft 1 against B's own report";

  // 2. As multiplayer peers: A paused and at 25 degC; B takes the weather,
  // never the pause. Peers share the weather both ways: A's user holds his
  // 25 degC until B's takes it, as B's states arrive in between.
  mnw.paused      = 1;
  const bool warm = fly(10, [&] {
    con.sl_T_cel = 25.0f;
    return reports.cells.count(4) && std::fabs(reports.cells[4][1] - 25.0f) < 0.05f;
  });
  EXPECT_TRUE(warm) << "B's sea-level temperature: " << (reports.cells.count(4) ? reports.cells[4][1] : -1.0f);
  EXPECT_EQ(reports.cells[1][7], 0.0f) << "B is not paused by a multiplayer peer";

  // 3. B in A's slot 9, an external monitor: the pause passes.
  peer_slot(9, port_b);
  NET_re_init();
  EXPECT_TRUE(fly(10, [&] { return reports.cells.count(1) && reports.cells[1][7] == 1.0f; }))
      << "B's pause: " << reports.cells[1][7];

  NET_test_reset();
  const int status = b.end_on_signal(SIGTERM, 10.0, 60);
  EXPECT_NE(status, -1) << "B did not end after SIGTERM";
}
