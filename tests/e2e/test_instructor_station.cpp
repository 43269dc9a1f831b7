// Two copies of the program on loopback, one the other's instructor
// station: A flies, with B in its slot 18; B is the station, with A in its
// slot 17, and starts with its instructor map up. This test's sockets are
// slot 19 of each (their data receivers), and the test works B as an
// instructor would, by clicks ("MOUS") on B's screen. One run of each
// checks, in turn:
// - two clicks on B's map restart A under each click ("PMAP"): A's group 18
//   within one map pixel of the point a map centred on A at zoom 5 shows
//   there;
// - B's aircraft 0 follows A's by A's "SNAP": A restarted by this test
//   shows on B's map where A went (the picture of B's station saved for a
//   person, instructor_station.png);
// - B's take-off button of KSBD's runway 06 starts A at its threshold
//   facing down the runway ("PAPT");
// - failure 416 (engine 0) sent to B reaches A through B's "STAT": A's
//   group 34 sends engine 0 as stopped;
// - B's quit button ends B and, by its "QUIT", A: each with status 0 and
//   its logbook written.
// ctest: one process per test (the test starts the whole program twice).

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_types_env.h"
#include "devices/HL_NET.h"
#include "e2e/program_run.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "platform/sys_net.h"
#include "support/picture_support.h"

namespace instructor_station_e2e {

constexpr uint32_t kLoopback = 0x0100007Fu;  // 127.0.0.1, network order
constexpr double   kMPerDeg  = 111195.0;     // one degree of arc on a 6371-km sphere

// A data receiver (a copy's slot 19): the latest cells of each group.
struct Receiver {
  int s = SYS_udp_open();
  std::map<int, std::array<float, 8>> cells;
  int                                 packets = 0;
  Receiver() { SYS_udp_bind_any(s, 0); }
  ~Receiver() { SYS_udp_close(s); }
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
        memcpy(cells[r.index].data(), r.data, sizeof r.data);
      }
    }
  }
  bool   has(int g) const { return cells.count(g) > 0; }
  double lat() { return cells[18][0]; }
  double lon() { return cells[18][1]; }
};

void peer_slot(int slot, int port) {
  net.use_ip[slot] = 1;
  snprintf(net.their_ip_str[slot], sizeof net.their_ip_str[slot], "127.0.0.1");
  snprintf(net.their_port_str[slot], sizeof net.their_port_str[slot], "%d", port);
}

// Metres east and north of (lat0, lon0).
struct EastNorth {
  double e, n;
};
EastNorth east_north(double lat0, double lon0, double lat, double lon) {
  return {(lon - lon0) * kMPerDeg * std::cos(lat0 * M_PI / 180.0), (lat - lat0) * kMPerDeg};
}
double metres(double lat0, double lon0, double lat, double lon) {
  const EastNorth d = east_north(lat0, lon0, lat, lon);
  return std::hypot(d.e, d.n);
}

TEST(InstructorStation, TwoCopiesTheStationClicksRestartsFailsAndQuits) {
  const int port_a = free_udp_port(), port_b = free_udp_port();
  ASSERT_TRUE(port_a > 0 && port_b > 0 && port_a != port_b);
  ASSERT_NE(port_a, NET_RECEIVE_PORT);
  ASSERT_NE(port_b, NET_RECEIVE_PORT);
  Receiver data_a, data_b;

  ProgramFolder app_a, app_b;
  ASSERT_TRUE(app_a.ok() && app_b.ok());
  for (const ProgramFolder* app : {&app_a, &app_b}) write_file(app->file(RES_FILE), res_prefs(1024, 768, 0, 0));
  // A: B its instructor station; heading (16), position (18) and engine
  // speeds (34).
  ASSERT_TRUE(write_main_prefs(app_a.path(), {}, [&] {
    peer_slot(NET_SLOT_INSTRUCTOR, port_b);
    peer_slot(NET_SLOT_DATA, data_a.port());
    for (int g : {1, 16, 18, 34}) mnw.Binet[g] = 1;
    net.data_rate = 20.0f;
  }));
  // B: A the machine it instructs; its own position (18).
  ASSERT_TRUE(write_main_prefs(app_b.path(), {}, [&] {
    peer_slot(NET_SLOT_INSTRUCTED, port_a);
    peer_slot(NET_SLOT_DATA, data_b.port());
    for (int g : {1, 18}) mnw.Binet[g] = 1;
    net.data_rate = 20.0f;
  }));
  Program a(app_a, {}, false, {"-port", std::to_string(port_a)});
  Program b(app_b, {}, false, {"-port", std::to_string(port_b)});
  ASSERT_TRUE(a.started() && b.started());

  auto send_b = [&](const char* label, const std::string& payload) {
    const std::string d = std::string(label, 4) + (char)NET_SLOT_DATA + payload;
    SYS_udp_sendto(data_b.s, d.data(), (long)d.size(), kLoopback, (uint16_t)port_b);
  };
  auto wait = [&](double seconds, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      data_a.read();
      data_b.read();
      if (done()) return true;
      a.wait_for_line("\x01", 0.01);  // keeps both output pipes drained
      b.wait_for_line("\x01", 0.01);
      if (a.wait_exit(0) != -1 || b.wait_exit(0) != -1) return done();
    }
    return false;
  };
  auto report = [&] { return "A:\n" + a.text() + "\nB:\n" + b.text(); };

  // 1. Both up: A's group 18 placed, B's data coming. (B's own group 18
  // stays at its last flown value: the station's map is always up, and the
  // single-precision position copies are written only by a flown frame.)
  ASSERT_TRUE(wait(150, [&] { return data_a.has(18) && data_a.lat() != 0.0 && data_b.has(1); })) << report();

  // 2. The map centred on B's aircraft (where A is) at zoom 5 by opening the
  // station's screen again (command 1202), then two clicks on it. The map
  // rectangle at 1024 x 768: x 163 to 905, y 265 to 701 (the station's
  // left column 163 wide, 119 for the placement column on the right, 67
  // for the tabs above, the profile's 210 below), centre (534, 483).
  send_b("MENU", "1202");
  wait(1.5, [] { return false; });
  const double c_lat = data_a.lat(), c_lon = data_a.lon();
  // The map's frame, as the copies have it (set in this process's records,
  // reset at the test's end): Earth, the region's south-west
  // corner from A's group 18 (cells 7 and 8), local x east and z south.
  struct ResetRecords {
    ~ResetRecords() { test_reset_records(); }
  } reset_records;
  set_planet_specs(0);
  env.planet  = 0;
  env.lat_sou = data_a.cells[18][6];
  env.lon_wes = data_a.cells[18][7];
  auto local_xz = [](double lat, double lon, double* x, double* z) {
    double y;
    xdob_xyz_with_latlonel(x, &y, z, lat, lon, 0.0);
  };
  double c_x, c_z;
  local_xz(c_lat, c_lon, &c_x, &c_z);
  // Metres a map pixel spans: the camera looks straight down from
  // 0.75 x Z / zoom / tan, its frustum's half-width the tangent at the
  // 742-pixel width, Z the region's 2 degrees of latitude (the map's
  // height, fitted to the rectangle as the region is narrower than it).
  const double span_z = 2.0 * 60.0 * 1852.0;  // 2 degrees of latitude, sixty sea miles each
  const double m_px   = 1.5 * span_z / (5.0 * 742.0);
  // A place as pixels right of and up from the map's centre.
  auto pixels_of = [&](double lat, double lon, double* px, double* py) {
    double x, z;
    local_xz(lat, lon, &x, &z);
    *px = (x - c_x) / m_px;
    *py = (c_z - z) / m_px;
  };
  struct Click {
    int dx, dy;  // pixels right and up of the map's centre
  };
  const Click clicks[2] = {{-200, 120}, {180, -100}};
  for (const Click& k : clicks) {
    const double before_lat = data_a.lat(), before_lon = data_a.lon();
    send_b("MOUS", mous_payload(534 + k.dx, 483 + k.dy));
    // The restart (at the station's placement values: no speed, 1,176 ft,
    // the height of the ground about KSBD): A's group 18 jumps, then its
    // place holds still.
    ASSERT_TRUE(wait(30, [&] { return metres(before_lat, before_lon, data_a.lat(), data_a.lon()) > 5000.0; }))
        << "click (" << k.dx << ", " << k.dy << "): A stayed at " << data_a.lat() << " " << data_a.lon() << "\n"
        << report();
    wait(1.0, [] { return false; });
    double px, py;
    pixels_of(data_a.lat(), data_a.lon(), &px, &py);
    const double off_px = std::hypot(px - k.dx, py - k.dy);
    printf("click (%+d, %+d) px: A restarted at (%+.2f, %+.2f) map pixels, %.2f off\n", k.dx, k.dy, px, py, off_px);
    EXPECT_LT(off_px, 1.0) << "click (" << k.dx << ", " << k.dy << "), a pixel " << m_px << " m";
  }

  // 3. B's aircraft 0 follows A's by A's "SNAP": A restarted from here (a
  // "PMAP" of this test's, on the ground 40 pixels right of the map's centre
  // and 30 down) shows there on B's map with its range rings, its pulsing
  // red (colour 71, the green and blue a fifth of the red) laid half over
  // the map's khaki: pixels whose red stands 40 above their green and 50
  // above their blue (the khaki's stands 8 and 34 above). The station as
  // the instructor sees it is saved for a person.
  const Click   there = {40, -30};
  double        t_lat, t_lon, t_ele;
  xdob_latlonel_with_xyz(&t_lat, &t_lon, &t_ele, c_x + there.dx * m_px, 0.0, c_z - there.dy * m_px);
  char          pmap[40];
  snprintf(pmap, sizeof pmap, "%07ld%07ld%03d%06d%05d%03d%02d", std::lround((t_lon + 500.0) * 10000.0),
           std::lround((t_lat + 500.0) * 10000.0), 70, 0, 0, 0, 0);
  const std::string d = std::string("PMAP", 4) + (char)NET_SLOT_DATA + std::string(pmap, 33);
  SYS_udp_sendto(data_a.s, d.data(), (long)d.size(), kLoopback, (uint16_t)port_a);
  EXPECT_TRUE(wait(30, [&] { return metres(t_lat, t_lon, data_a.lat(), data_a.lon()) < 50.0; }))
      << "A " << metres(t_lat, t_lon, data_a.lat(), data_a.lon()) << " m from the test's PMAP";
  wait(1.0, [] { return false; });
  send_b("MENU", "1807");
  int                  w = 0, h = 0;
  std::vector<uint8_t> shot;
  ASSERT_TRUE(wait(20, [&] { return !(shot = read_shot(app_b.path(), &w, &h)).empty(); }));
  test_write_build_png("instructor_station.png", w, h, shot);
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 768);
  auto red_near = [&](int cx, int cy, double* mx, double* my) {
    int n = 0;
    *mx = *my = 0;
    for (int y = cy - 25; y <= cy + 25; y++)
      for (int x = cx - 25; x <= cx + 25; x++) {
        const uint8_t* p = &shot[((size_t)y * w + x) * 4];
        if (p[0] - p[1] >= 40 && p[0] - p[2] >= 50) n++, *mx += x, *my += y;
      }
    if (n) *mx /= n, *my /= n;
    return n;
  };
  double    ix, iy;
  const int icon = red_near(534 + there.dx, 483 + there.dy, &ix, &iy);
  double    ox, oy;
  const int old  = red_near(534 + clicks[1].dx, 483 + clicks[1].dy, &ox, &oy);
  printf("B's aircraft 0 on its map: %d red pixels about (%.1f, %.1f); %d where A was before\n", icon, ix, iy, old);
  EXPECT_GT(icon, 10) << "B's aircraft 0 where A went";
  // The silhouette, in a quad of about 30 x 30 pixels turned to 070, tints
  // its pixels unevenly about its centre, and the fewer the darker the
  // pulse (48 to 204 seen): their middle within 8 pixels of the place; the
  // place A left lies 150 away.
  EXPECT_LT(std::hypot(ix - (534 + there.dx), iy - (483 + there.dy)), 8.0) << ix << " " << iy;
  EXPECT_LT(old, 5) << "B's aircraft 0 left where A was";

  // 4. B's take-off button of the first runway's first end (06), under
  // the reference airport's field: A starts at its threshold, facing 070.
  send_b("MOUS", mous_payload(36, 701 - 6 - 31));
  auto from_06 = [&] { return metres(ksbd::thr06_lat, ksbd::thr06_lon, data_a.lat(), data_a.lon()); };
  EXPECT_TRUE(wait(30, [&] { return from_06() < 600.0; })) << "A " << from_06() << " m from runway 06's threshold";
  EXPECT_NEAR(data_a.cells[16][2], 70.4, 5.0) << "A's heading";

  // 5. Failure 416 (engine 0) on B: B's "STAT" carries it to A.
  ASSERT_TRUE(wait(20, [&] { return data_a.has(34); }));
  send_b("FAIL", std::string("\0" "614", 4));
  EXPECT_TRUE(wait(20, [&] { return data_a.cells[34][0] == 0.0f; })) << "A's engine 0: " << data_a.cells[34][0];

  // 6. B's quit button, the last of the command column: B ends, and A with it.
  send_b("MOUS", mous_payload(79, 238 - 20 * 11));
  const int status_b = b.wait_exit(60);
  const int status_a = a.wait_exit(60);
  ASSERT_NE(status_b, -1) << report();
  ASSERT_NE(status_a, -1) << report();
  EXPECT_TRUE(WIFEXITED(status_b) && WEXITSTATUS(status_b) == 0) << status_b;
  EXPECT_TRUE(WIFEXITED(status_a) && WEXITSTATUS(status_a) == 0) << status_a;
  EXPECT_TRUE(fs::exists(app_a.file("Output/logbooks/Tolvik Pilot.txt")));
  EXPECT_TRUE(fs::exists(app_b.file("Output/logbooks/Tolvik Pilot.txt")));
  printf("CPU seconds: A %.1f, B %.1f\n", a.cpu_seconds(), b.cpu_seconds());
}

}  // namespace instructor_station_e2e
