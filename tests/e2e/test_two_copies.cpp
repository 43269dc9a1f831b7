// Two copies fly together on 127.0.0.1: A in this process (the program's
// start and frames), B a child started with "-port", each on a port of its
// own, the trainer at KSBD. Each finds the other by the automatic
// multiplayer set-up: probing from 127.0.0.0, the other's port in its slots
// 0 and 21, no multiplayer slot in use. Each stands as on a computer of its
// own (B by its host name, 127.0.0.2; A by its own address set after its
// start, 127.0.0.3): a loopback packet comes from 127.0.0.1, and a copy
// ignores a probe from its own address. B sends its data groups (1 time
// and pause, 4 sea level, 20 to 22 the aircraft's positions) to this test's
// own socket in its slot 19. One run of B checks, in turn:
// - within 10 s of both flying, each holds the other in multiplayer slot 0
//   (B's, read from the preferences it saves at its end) and reports it as
//   aircraft 1; then each within 5 m, at rest;
// - the test flies B off by "DATA" (throttle, brakes, yoke) into a climb of
//   30 ft; on each of A's frames from B's 15 m/s on, A draws its copy of B
//   where B's own reports (stamped as they arrive) put B at most 0.5 s
//   earlier or later, also on a loaded machine; A's forward view with B
//   rolling ahead is saved for a person (two_copies_b_ahead.png) and
//   differs from the same frame drawn without B;
// - as multiplayer peers, A's pause does not pass and its sea-level
//   temperature of 25 degC does, read by B as 25.0;
// - with B in A's slot 9 (an external monitor), A's pause passes.
// ctest: one process per test (the test starts the whole program twice).

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "e2e/program_run.h"
#include "platform/sys_net.h"
#include "support/picture_support.h"
#include "shell/shell_test_support.h"

namespace {

constexpr uint32_t kLoopback = 0x0100007Fu;  // 127.0.0.1, network order

// Metres north, east and up of a position given in degrees and feet, from
// a reference latitude and longitude.
struct Local {
  double n, e, u;
};
Local local_of(double lat0, double lon0, double lat, double lon, double ft) {
  const double m_per_deg = 111195.0;  // one degree of arc on a 6371-km sphere
  return {(lat - lat0) * m_per_deg, (lon - lon0) * m_per_deg * std::cos(lat0 * M_PI / 180.0), ft * 0.3048};
}

// B's reports, read on a thread of their own so that each carries the time
// it arrived (A's frames take up to a second on a loaded machine; read
// between them, a report would be stamped up to a frame late).
struct Reports {
  using clock = std::chrono::steady_clock;
  struct Fix {
    clock::time_point t;
    double            lat, lon, ft;  // B's own aircraft: group 20, 21, 22 cell 0
  };
  int                                 s = SYS_udp_open();
  std::mutex                          m;
  std::map<int, std::array<float, 8>> latest;  // group -> its eight cells
  std::vector<Fix>                    fixes;   // each report whose position changed
  int                                 packets = 0;
  std::atomic<bool>                   stop{false};
  std::thread                         reader;
  Reports() {
    SYS_udp_bind_any(s, 0);
    reader = std::thread([this] { run(); });
  }
  ~Reports() {
    stop = true;
    reader.join();
    SYS_udp_close(s);
  }
  uint16_t port() const { return SYS_udp_port(s); }
  void     run() {
    uint8_t  b[3000];
    uint32_t from;
    while (!stop) {
      const long n = SYS_udp_recvfrom(s, b, sizeof b, &from);
      if (n <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      const auto t = clock::now();
      if (n < 5 || memcmp(b, "DATA", 4) != 0) continue;
      rev_bytes("DATA", b + 5, (int)n - 5);
      std::lock_guard<std::mutex> lock(m);
      packets++;
      for (long at = 5; at + 36 <= n; at += 36) {
        data_struct r;
        memcpy(&r, b + at, sizeof r);
        memcpy(latest[r.index].data(), r.data, sizeof r.data);
      }
      if (!latest.count(20) || !latest.count(21) || !latest.count(22)) continue;
      const Fix f = {t, latest[20][0], latest[21][0], latest[22][0]};
      if (fixes.empty() || f.lat != fixes.back().lat || f.lon != fixes.back().lon || f.ft != fixes.back().ft)
        fixes.push_back(f);
    }
  }
  std::map<int, std::array<float, 8>> cells() {
    std::lock_guard<std::mutex> lock(m);
    return latest;
  }
  std::vector<Fix> track() {
    std::lock_guard<std::mutex> lock(m);
    return fixes;
  }
};

// How long ago, at time 'now', B was where A draws its copy: the point of
// B's reported track nearest the copy, its time interpolated between the two
// reports around it (beyond the last report, carried on at B's speed). A
// negative result is a copy ahead of B. 'off_m' is the copy's distance from
// the track.
double trail_s(const std::vector<Reports::Fix>& fixes, Reports::clock::time_point now, double lat, double lon,
               double ft, double speed_mps, double* off_m) {
  *off_m = 1e9;
  if (fixes.size() < 2) return 0.0;
  const double lat0 = fixes.back().lat, lon0 = fixes.back().lon;
  const Local  c    = local_of(lat0, lon0, lat, lon, ft);
  double       best_t = 0.0;
  for (size_t i = fixes.size() - 1; i-- > 0;) {
    const double age = std::chrono::duration<double>(now - fixes[i].t).count();
    if (age > 10.0) break;
    const Local  a  = local_of(lat0, lon0, fixes[i].lat, fixes[i].lon, fixes[i].ft);
    const Local  b  = local_of(lat0, lon0, fixes[i + 1].lat, fixes[i + 1].lon, fixes[i + 1].ft);
    const double dn = b.n - a.n, de = b.e - a.e, du = b.u - a.u;
    const double len2 = dn * dn + de * de + du * du;
    double       u    = len2 > 0 ? ((c.n - a.n) * dn + (c.e - a.e) * de + (c.u - a.u) * du) / len2 : 0.0;
    const bool   last = i + 2 == fixes.size();
    u                 = std::max(0.0, last ? u : std::min(1.0, u));
    const double pn = a.n + u * dn - c.n, pe = a.e + u * de - c.e, pu = a.u + u * du - c.u;
    const double d  = std::sqrt(pn * pn + pe * pe + pu * pu);
    if (d >= *off_m) continue;
    *off_m = d;
    const double span = std::chrono::duration<double>(fixes[i + 1].t - fixes[i].t).count();
    const double ahead_m = u > 1.0 ? (u - 1.0) * std::sqrt(len2) : 0.0;
    best_t = -std::chrono::duration<double>(now - fixes[i].t).count() + std::min(u, 1.0) * span +
             (speed_mps > 0 ? ahead_m / speed_mps : 0.0);
  }
  return -best_t;
}

// The port text of 'slot' alone: the automatic set-up fills in the address.
void port_text(int slot, int port) {
  snprintf(net.their_port_str[slot], sizeof net.their_port_str[slot], "%d", port);
}

// The automatic multiplayer set-up on, probing from 127.0.0.0 (the first
// probe is 127.0.0.1), the other copy's port in the probe's slot and in the
// first multiplayer slot.
void auto_set_up(int other_port) {
  net.auto_set_mp = 1;
  const int32_t from[NET_MP_DIGITS] = {127, 0, 0, 0};
  for (int k = 0; k < NET_MP_DIGITS; k++) net.mp_dig[k] = from[k];
  port_text(NET_SLOT_MP_FIRST, other_port);
  port_text(NET_SLOT_SCAN, other_port);
}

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

  // B's folder: the trainer, the automatic set-up towards A, our socket in
  // slot 19 twenty times a second (written first: the writer resets the
  // records A's run will hold).
  ProgramFolder app_b;
  ASSERT_TRUE(app_b.ok());
  write_file(app_b.file(RES_FILE), res_prefs(1024, 768, 0, 0));
  ASSERT_TRUE(write_main_prefs(app_b.path(), {}, [&] {
    const std::string acf = stg.acf_path_tow;
    snprintf(veh[0].path, sizeof veh[0].path, "%s", acf.c_str());
    snprintf(veh[0].name, sizeof veh[0].name, "%s", acf.substr(acf.find_last_of(":/") + 1).c_str());
    auto_set_up(port_a);
    peer_slot(19, reports.port());
    for (int g : {1, 4, 18, 20, 21, 22}) mnw.Binet[g] = 1;
    net.data_rate = 20.0f;
  }));

  // A first, in this process: the trainer, the automatic set-up towards B.
  // Its port is open before B starts probing, as that of a copy already
  // flying is (no slot in use, its start opens none): B's first probe waits
  // there for A's first frame.
  AppFolder app_a;
  ASSERT_TRUE(app_a.ok());
  // A clear day, so that B shows in A's view (the preference writer's
  // default is a 100-m fog); the set-up in the file written.
  ASSERT_NO_FATAL_FAILURE(write_main_prefs_clear_day(app_a, true));
  set_unit_factors();
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_READ, app_a.file(TEST_MAIN_PREFS_FILE)), 1);
  auto_set_up(port_b);
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, app_a.file(TEST_MAIN_PREFS_FILE)), 1);
  test_reset_records();
  NET_test_reset();
  NET_set_receive_port((uint16_t)port_a);
  test_quiet_start();
  EndRunWithTheTest end_run;
  ASSERT_EQ(net.auto_set_mp, 1);
  ASSERT_EQ(net.mp_dig[3], 0) << "no probe before the first frame";
  NET_re_init();
  ASSERT_EQ(NET_test_bound_port(), port_a);
  net.our_ip_int = 0x0300007F;  // 127.0.0.3, network order

  // B, standing on 127.0.0.2.
  FrameCount frames;
  ASSERT_TRUE(frames.ok());
  std::vector<std::string> env_b = frames.environment();
  for (std::string& e : env_b)
    if (e.rfind("LD_PRELOAD=", 0) == 0) e += std::string(" ") + KAVREL_BINARY_DIR + "/" + KAVREL_HOST_NAME_PRELOAD;
  env_b.push_back("KAVREL_HOST_NAME=127.0.0.2");
  Program b(app_b, env_b, false, {"-port", std::to_string(port_b)});
  ASSERT_TRUE(b.started());

  // Frames of A (B runs on its own) until 'done' holds or 'seconds' pass;
  // 'drawn' is when A's last frame ended, its picture drawn.
  std::map<int, std::array<float, 8>> cells;
  Reports::clock::time_point          drawn;
  double                              longest_frame_s = 0, frame_s = 0;  // the longest frame of A, its last
  auto fly = [&](double seconds, const std::function<bool()>& done) {
    const auto end = Reports::clock::now() + std::chrono::duration<double>(seconds);
    while (Reports::clock::now() < end) {
      const auto t0 = Reports::clock::now();
      MACIBM_event_proc();
      drawn           = Reports::clock::now();
      frame_s         = std::chrono::duration<double>(drawn - t0).count();
      longest_frame_s = std::max(longest_frame_s, frame_s);
      cells           = reports.cells();
      b.wait_for_line("-", 0);  // keeps B's output pipe drained
      if (done()) return true;
    }
    return false;
  };

  // 1. B flying: its first report. A has run no frame yet.
  const auto b_start_end = Reports::clock::now() + std::chrono::seconds(90);
  while (reports.packets == 0 && Reports::clock::now() < b_start_end && b.wait_exit(0) == -1)
    b.wait_for_line("-", 0.05);
  ASSERT_GT(reports.packets, 0) << "B never reported\n" << b.text();

  // Within 10 s of both flying, each holds the other in slot 0 and reports
  // it as aircraft 1; then each where the other is, within 5 m.
  auto a_holds_b = [] {
    return net.use_ip[NET_SLOT_MP_FIRST] && strcmp(net.their_ip_str[NET_SLOT_MP_FIRST], "127.0.0.1") == 0;
  };
  auto b_sees_a = [&] { return cells.count(20) && cells.count(21) && cells.count(22) && cells[20][1] != 0.0f; };
  // A flies from the end of its first frame (its slowest, at a load of 30
  // some 5 s).
  fly(60, [] { return true; });
  const auto both_flying = Reports::clock::now();
  double     when[3]     = {-1, -1, -1};  // s: A holds B, A hears B, B sees A
  auto       note        = [&](int k, bool now) {
    if (now && when[k] < 0) when[k] = std::chrono::duration<double>(Reports::clock::now() - both_flying).count();
    return now;
  };
  ASSERT_TRUE(fly(60, [&] {
    const bool a = note(0, a_holds_b()), h = note(1, has_multiplayer() && flt[1].dob_lat != 0.0), s = note(2, b_sees_a());
    return a && h && s;
  }))
      << "A holds B: " << a_holds_b() << ", A hears B: " << has_multiplayer() << ", B sees A: " << b_sees_a()
      << ", B's reports: " << reports.packets << "\n"
      << b.text();
  const double found_s = std::chrono::duration<double>(Reports::clock::now() - both_flying).count();
  printf("The copies found each other %.1f s after both flew (A held B at %.1f s, heard it at %.1f s; B saw A at "
         "%.1f s)\n",
         found_s, when[0], when[1], when[2]);
  RecordProperty("found_s", std::to_string(found_s));
  EXPECT_LE(found_s, 10.0) << "the automatic set-up's find";
  EXPECT_STREQ(net.their_port_str[NET_SLOT_MP_FIRST], std::to_string(port_b).c_str());
  for (int k = NET_SLOT_MP_FIRST + 1; k <= NET_SLOT_MP_LAST; k++) EXPECT_EQ(net.use_ip[k], 0) << "B once, slot " << k;
  EXPECT_EQ(flt[1].ip_from_int, (int32_t)kLoopback) << "A's aircraft 1 is B's";
  fly(1.0, [] { return false; });  // both settled at rest
  {
    const auto& lat = cells[20];
    const auto& lon = cells[21];
    const auto& ft  = cells[22];
    EXPECT_LT(metres_apart(lat[1], lon[1], ft[1], flt[0].dob_lat, flt[0].dob_lon, flt[0].dob_ele / 0.3048), 5.0)
        << "B's aircraft 1 against A's own";
    EXPECT_LT(metres_apart(flt[1].dob_lat, flt[1].dob_lon, flt[1].dob_ele / 0.3048, lat[0], lon[0], ft[0]), 5.0)
        << "A's aircraft 1 against B's own report";
  }

  // 2. The client flies B off: full throttle, brakes off, the yoke back.
  const float start_ft = cells[22][0];
  auto        drive_b  = [&] {
    constexpr float X = DAT_NO_APPLY;
    const data_struct r[3] = {{23, {1, 1, 1, 1, 1, 1, 1, 1}},
                              {12, {X, 0, 0, 0, X, X, X, X}},
                              {7, {0.4f, 0, 0, X, X, X, X, X}}};
    std::vector<uint8_t> d = {'D', 'A', 'T', 'A', 19};
    d.insert(d.end(), (const uint8_t*)r, (const uint8_t*)r + sizeof r);
    rev_bytes("DATA", d.data() + 5, (int)sizeof r);
    SYS_udp_sendto(reports.s, d.data(), (long)d.size(), kLoopback, (uint16_t)port_b);
  };
  // Each frame of A from B's 15 m/s on: how long ago B was where A drew its
  // copy. B's speed over its last half second or more of reports (a
  // report's latitude and longitude are single floats, about 0.4 m apart
  // here, too coarse for the 0.05 s between two reports). A frame of A that
  // itself took longer than the half second allowed (a machine too busy to
  // run it) shows a copy as old as the frame whatever the network does: it
  // is counted, not judged.
  double speed = 0, worst_trail_s = 0, worst_v = 0, worst_off_m = 0;
  int    measured = 0, starved = 0;
  bool   pictured = false;
  std::vector<uint8_t> with_b, without_b;
  const bool climbed = fly(90, [&] {
    drive_b();
    const std::vector<Reports::Fix> fixes = reports.track();
    if (fixes.empty()) return false;
    const Reports::Fix& now_b = fixes.back();
    for (size_t k = fixes.size(); k-- > 0;) {
      const double dt = std::chrono::duration<double>(now_b.t - fixes[k].t).count();
      if (dt < 0.5) continue;
      speed = metres_apart(fixes[k].lat, fixes[k].lon, fixes[k].ft, now_b.lat, now_b.lon, now_b.ft) / dt;
      break;
    }
    if (speed > 15.0 && frame_s > 0.5) starved++;
    else if (speed > 15.0) {
      double       off_m;
      const double t = trail_s(fixes, drawn, flt[1].dob_lat, flt[1].dob_lon, flt[1].dob_ele / 0.3048, speed, &off_m);
      measured++;
      if (std::fabs(t) > std::fabs(worst_trail_s)) worst_trail_s = t, worst_v = speed;
      worst_off_m = std::max(worst_off_m, off_m);
    }
    // B 60 to 200 m ahead on the runway: A's forward view, with and
    // without B (one frame with it left out of the aircraft drawn).
    const double ahead =
        metres_apart(flt[0].dob_lat, flt[0].dob_lon, flt[0].dob_ele / 0.3048, now_b.lat, now_b.lon, now_b.ft);
    if (!pictured && ahead > 60.0 && ahead < 200.0) {
      pictured = true;
      test_read_frame_into(with_b, 1024, 768);
      const int n = stg.num_acf;
      stg.num_acf = 1;
      MACIBM_event_proc();
      test_read_frame_into(without_b, 1024, 768);
      stg.num_acf = n;
    }
    return now_b.ft > start_ft + 30.0f;
  });
  EXPECT_TRUE(climbed) << "B's altitude " << cells[22][0] << " ft from " << start_ft;
  // A draws its copy where B was at most half a second before, or will be
  // at most half a second after, on every frame of the run-up and climb,
  // and never off B's track (its wings' half span).
  RecordProperty("trail_s", std::to_string(worst_trail_s));
  printf("A's copy of B trails B by at most %.2f s of its motion (at %.1f m/s), %.1f m off its track, over %d "
         "frames; A's longest frame %.2f s, %d frames over 0.5 s not judged\n",
         worst_trail_s, worst_v, worst_off_m, measured, longest_frame_s, starved);
  EXPECT_GT(measured, 3) << "frames of A with B at speed";
  EXPECT_LE(std::fabs(worst_trail_s), 0.5) << "A's copy of B against B's own reports";
  EXPECT_LT(worst_off_m, 5.0) << "A's copy off B's track";
  ASSERT_TRUE(pictured) << "B never rolled 60 to 200 m ahead of A";
  EXPECT_TRUE(test_write_build_png("two_copies_b_ahead.png", 1024, 768, with_b));
  EXPECT_TRUE(test_write_build_png("two_copies_without_b.png", 1024, 768, without_b));
  int differ = 0;
  for (size_t i = 0; i + 3 < with_b.size() && i + 3 < without_b.size(); i += 4)
    differ += std::abs(with_b[i] - without_b[i]) + std::abs(with_b[i + 1] - without_b[i + 1]) > 30;
  EXPECT_GT(differ, 20) << "B drawn ahead of A";

  // 3. As multiplayer peers: A paused and at 25 degC; B takes the weather,
  // never the pause. Peers share the weather both ways: A's user holds his
  // 25 degC until B's takes it, as B's states arrive in between.
  mnw.paused      = 1;
  const bool warm = fly(10, [&] {
    con.sl_T_cel = 25.0f;
    return cells.count(4) && std::fabs(cells[4][1] - 25.0f) < 0.05f;
  });
  EXPECT_TRUE(warm) << "B's sea-level temperature: " << (cells.count(4) ? cells[4][1] : -1.0f);
  EXPECT_EQ(cells[1][7], 0.0f) << "B is not paused by a multiplayer peer";

  // 4. B in A's slot 9, an external monitor: the pause passes.
  peer_slot(9, port_b);
  NET_re_init();
  EXPECT_TRUE(fly(10, [&] { return cells.count(1) && cells[1][7] == 1.0f; })) << "B's pause: " << cells[1][7];

  NET_test_reset();
  const int status = b.end_on_signal(SIGTERM, 10.0, 60);
  EXPECT_NE(status, -1) << "B did not end after SIGTERM";

  // B's table as it saved it at its end: A in its slot 0, once.
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_READ, app_b.file(MAIN_FILE)), 1);
  EXPECT_EQ(net.use_ip[NET_SLOT_MP_FIRST], 1);
  EXPECT_STREQ(net.their_ip_str[NET_SLOT_MP_FIRST], "127.0.0.1");
  EXPECT_STREQ(net.their_port_str[NET_SLOT_MP_FIRST], std::to_string(port_a).c_str());
  for (int k = NET_SLOT_MP_FIRST + 1; k <= NET_SLOT_MP_LAST; k++) EXPECT_EQ(net.use_ip[k], 0) << "A once, slot " << k;
}
