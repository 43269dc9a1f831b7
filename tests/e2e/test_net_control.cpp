// The program driven over UDP by another program, as an instructor station
// drives it: the program a child on a port of its own, this test's sockets
// its data receiver (slot 19) and two relay peers (slots 0 and 18: with slot
// 17 in use the program would be an instructor station, its map up in place
// of the view the object picture needs; the in-process cases relay to 0 and
// 17). One run
// checks, in turn:
// - "DSEL" 18 brings group 18's records, "USEL" 18 stops them; command 900
//   and two clicks ("MENU", "MOUS") on the data screen bring them back;
// - "FAIL" of failure 416 (the bytes 0, '6', '1', '4') stops engine 0: group
//   34's cell 1 goes out as 0.0;
// - "CHAR" with the pause key pauses the flight (group 1, cell 8);
// - an object 100 m ahead, trailing smoke, changes the view (pictures
//   net_object_ahead.png and net_object_none.png saved for a person);
// - "MESS" shows its text in the band along the top of the view
//   (net_message.png);
// - "PMAP" of the user's aircraft restarts it 1000 m up at the place sent
//   (group 18);
// - "LSIT" of a situation written by the program's situation writer before
//   the start restarts it on the ground at the situation's place (group 18);
// - "SOUN" of a sound file in the program's folder plays it; a missing
//   file and a file that is no sound are refused with a line each;
// - "PAPT" of KSBD's runway, backwards, starts the flight at runway 24's
//   threshold facing down the runway;
// - "QUIT" goes on to slots 0 and 18, one packet each, and the program ends
//   with status 0, its logbook written;
// - its own example object, sent to itself in slot 20, was loaded, placed
//   and drawn (its traces).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "core/hl_types_net.h"
#include "e2e/program_run.h"
#include "platform/sys_net.h"
#include "support/picture_support.h"

namespace net_control_e2e {

constexpr uint32_t kLoopback = 0x0100007Fu;  // 127.0.0.1, network order

struct Socket {
  int s = SYS_udp_open();
  Socket() { SYS_udp_bind_any(s, 0); }
  ~Socket() { SYS_udp_close(s); }
  uint16_t port() const { return SYS_udp_port(s); }
};

// The data receiver: the latest cells of each group, and what came since
// the last clear.
struct Receiver : Socket {
  std::map<int, std::array<float, 8>> cells;
  void read() {
    uint8_t  b[3000];
    uint32_t from;
    long     n;
    while ((n = SYS_udp_recvfrom(s, b, sizeof b, &from)) > 0) {
      if (n < 5 || memcmp(b, "DATA", 4) != 0) continue;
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

// How many "QUIT" packets a relay peer got.
int quits(const Socket& k) {
  uint8_t  b[3000];
  uint32_t from;
  long     n;
  int      q = 0;
  while ((n = SYS_udp_recvfrom(k.s, b, sizeof b, &from)) > 0) q += n == 5 && memcmp(b, "QUIT", 4) == 0;
  return q;
}

void peer_slot(int slot, int port) {
  net.use_ip[slot] = 1;
  snprintf(net.their_ip_str[slot], sizeof net.their_ip_str[slot], "127.0.0.1");
  snprintf(net.their_port_str[slot], sizeof net.their_port_str[slot], "%d", port);
}

TEST(NetDriven, InstructorMessagesDriveTheProgramAndQuitIsRelayed) {
  const int port = free_udp_port();
  ASSERT_GT(port, 0);
  ASSERT_NE(port, NET_RECEIVE_PORT);
  Receiver data;
  Socket   relay0, relay18;

  ProgramFolder app;
  ASSERT_TRUE(app.ok());
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0));
  auto settings = [&] {
    peer_slot(19, data.port());
    peer_slot(0, relay0.port());
    peer_slot(18, relay18.port());
    mnw.Binet[1]  = 1;
    net.data_rate = 20.0f;
    // The program's own example object goes to slot 20: to itself, traced.
    peer_slot(20, port);
    mnw.track_net = 1;
    stg.text_out  = 1;  // texts shown in the view (a "MESS" among them)
  };
  ASSERT_TRUE(write_main_prefs(app.path(), {}, settings));
  // A saved situation for "LSIT", written by the program's own situation
  // writer: these settings (with the groups the run asks for by then, 16
  // and 18) and one snapshot of the user's aircraft on the ground west of
  // KSBD, nose north, standing still. Its name is one of the situations'
  // folder.
  const double sit_lat = 34.05, sit_lon = -117.32;
  {
    test_reset_records();
    app_path = app.path();
    init_gen_paths();
    init_gen_values();
    settings();
    mnw.Binet[16] = mnw.Binet[18] = 1;
    snap_struct& s = pat.snap[0];
    s              = {};
    const double lle[3] = {sit_lat, sit_lon, 0.0};  // below the ground: set on it when loaded
    memcpy((void*)s.lat_lon_ele, lle, sizeof lle);
    s.byt_dat[SNAP_BYT_VALID] = 1;
    s.byt_dat[SNAP_BYT_SLOT]  = 0;
    pat.cntr_record           = 0;
    const std::string sit     = app.file("Output/situations/net_start.sit");
    fs::create_directories(fs::path(sit).parent_path());
    const int written = handle_prefs(PRF_SITUATION, PRF_WRITE, sit);
    test_reset_records();
    ASSERT_EQ(written, 1);
    ASSERT_EQ(fs::file_size(sit), (uintmax_t)PRF_SIT_BYTES);
  }
  // The pause key: the first character of the keys file's first slot line,
  // after its two header lines.
  std::ifstream keys(app.file("Instructions/keys/Tolvik.txt"), std::ios::binary);
  std::string   line;
  for (int k = 0; k < 3; k++) std::getline(keys, line);
  ASSERT_FALSE(line.empty());
  const char pause_key = line[0];
  FrameCount frames;
  ASSERT_TRUE(frames.ok());
  Program p(app, frames.environment(), false, {"-port", std::to_string(port)});
  ASSERT_TRUE(p.started());

  auto send = [&](const char* label, const std::string& payload) {
    std::string d = std::string(label, 4) + (char)18 + payload;
    SYS_udp_sendto(data.s, d.data(), (long)d.size(), kLoopback, (uint16_t)port);
  };
  auto group = [](int g) { return std::string("\0\0\0", 3) + (char)g; };  // one int32, big-endian
  auto wait = [&](double seconds, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      data.read();
      if (done()) return true;
      p.wait_for_line("\x01", 0.02);  // keeps the output pipe drained
      if (p.wait_exit(0) != -1) return done();
    }
    return false;
  };

  // Flying: group 1 comes.
  ASSERT_TRUE(wait(120, [&] { return data.cells.count(1) > 0; })) << p.text();

  // 1. "DSEL" 18 brings group 18; "USEL" 18 stops it.
  send("DSEL", group(18));
  EXPECT_TRUE(wait(20, [&] { return data.cells.count(18) > 0; }));
  send("USEL", group(18));
  wait(1.0, [] { return false; });
  data.cells.clear();
  wait(1.5, [] { return false; });
  EXPECT_EQ(data.cells.count(18), 0u) << "group 18 still sent after USEL";
  EXPECT_GT(data.cells.count(1), 0u);

  // The data screen driven from here: command 900 opens it, a click on
  // group 18's UDP box (column 1, row 24 with its six blank rows above:
  // y 698 - 18 x 24 = 266, the box 4 above) sets it, a click on the close
  // box in the top-left corner leaves it; group 18 comes again.
  send("MENU", "900");
  wait(1.0, [] { return false; });
  send("MOUS", mous_payload(40, 270));
  wait(0.5, [] { return false; });
  send("MOUS", mous_payload(10, 758));
  data.cells.clear();
  EXPECT_TRUE(wait(20, [&] { return data.cells.count(18) > 0; })) << "group 18 after the data screen's box";

  // 2. Failure 416 stops engine 0.
  send("DSEL", group(34));
  ASSERT_TRUE(wait(20, [&] { return data.cells.count(34) > 0; }));
  send("FAIL", std::string("\0" "614", 4));
  EXPECT_TRUE(wait(20, [&] { return data.cells[34][0] == 0.0f; })) << "engine 0 rpm " << data.cells[34][0];
  send("RECO", std::string("\0" "614", 4));

  // 3. The pause key, typed from the network: the character travels last.
  EXPECT_EQ(data.cells[1][7], 0.0f);
  send("CHAR", std::string("\0\0\0", 3) + pause_key);
  EXPECT_TRUE(wait(20, [&] { return data.cells[1][7] == 1.0f; })) << "paused " << data.cells[1][7];

  // 4. An object 100 m ahead with smoke, against the same view without it.
  send("DSEL", group(16));
  send("DSEL", group(18));
  ASSERT_TRUE(wait(20, [&] { return data.cells.count(16) && data.cells.count(18); }));
  const double lat = data.cells[18][0], lon = data.cells[18][1], ele_m = data.cells[18][2] * 0.3048;
  const double psi = data.cells[16][2] * M_PI / 180.0;
  int w = 0, h = 0;
  send("MENU", "1807");
  ASSERT_TRUE(wait(20, [&] { return !read_shot(app.path(), &w, &h).empty(); }));
  const std::vector<uint8_t> without = read_shot(app.path(), &w, &h);
  std::string first;
  for (const auto& e : fs::directory_iterator(app.path()))
    if (e.path().extension() == ".bmp") first = e.path().filename().string();

  objN_struct n{};
  n.index = 1;
  snprintf(n.path, sizeof n.path, "Custom Scenery:Tolvik Default Demo Area:custom objects:KSBD_example.obj");
  const double m_per_deg = 111195.0;  // one degree of arc on a 6371-km sphere
  objL_struct  l{};
  l.index          = 1;
  l.lat_lon_ele[0] = lat + 100.0 * std::cos(psi) / m_per_deg;
  l.lat_lon_ele[1] = lon + 100.0 * std::sin(psi) / (m_per_deg * std::cos(lat * M_PI / 180.0));
  l.lat_lon_ele[2] = ele_m;
  l.psi_the_phi[0] = (float)(psi * 180.0 / M_PI);
  l.on_ground      = 1;
  l.smoke_size     = 5.0f;
  rev_bytes("OBJN", &n, (int)sizeof n);
  rev_bytes("OBJL", &l, (int)sizeof l);
  send("OBJN", std::string((const char*)&n, sizeof n));
  send("OBJL", std::string((const char*)&l, sizeof l));
  wait(2.0, [] { return false; });
  send("MENU", "1807");
  std::vector<uint8_t> with;
  ASSERT_TRUE(wait(20, [&] { return !(with = read_shot(app.path(), &w, &h, first)).empty(); }));
  test_write_build_png("net_object_ahead.png", w, h, with);
  test_write_build_png("net_object_none.png", w, h, without);
  ASSERT_EQ(with.size(), without.size());
  // The object stands on the centre line of the view: pixels of the middle
  // third of the picture change.
  int changed = 0;
  for (int y = 0; y < h; y++)
    for (int x = w / 3; x < 2 * w / 3; x++) {
      const uint8_t* a = &with[((size_t)y * w + x) * 4];
      const uint8_t* b = &without[((size_t)y * w + x) * 4];
      changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
    }
  EXPECT_GT(changed, 200) << "the object and its smoke";

  // "MESS": the text shows in the band along the top of the view (still
  // paused, so the rest of the view stands).
  auto newest_shot = [&] {
    std::string n;
    for (const auto& e : fs::directory_iterator(app.path()))
      if (e.path().extension() == ".bmp" && e.path().filename().string() > n) n = e.path().filename().string();
    return n;
  };
  const std::string second = newest_shot();
  send("MESS", "Tower: runway 24, cleared for take-off.");
  wait(0.5, [] { return false; });
  send("MENU", "1807");
  std::vector<uint8_t> told;
  ASSERT_TRUE(wait(20, [&] { return newest_shot() > second && !(told = read_shot(app.path(), &w, &h)).empty(); }));
  test_write_build_png("net_message.png", w, h, told);
  ASSERT_EQ(told.size(), with.size());
  // Rows bottom first. The band (rows 678 to 749) greys the sky right of
  // the object and its smoke (x 740 to 860); the letters stand in its top
  // line (rows 736 to 746) at its left end.
  auto changed_in = [&](int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++) {
        const uint8_t* a = &told[((size_t)y * w + x) * 4];
        const uint8_t* b = &with[((size_t)y * w + x) * 4];
        n += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
      }
    return n;
  };
  ASSERT_EQ(h, 768);
  EXPECT_GT(changed_in(740, 680, 860, 730), 3000) << "the message's band over the sky";
  EXPECT_GT(changed_in(5, 736, 200, 746), 100) << "the message's letters";

  // 5. "PMAP" of the user's aircraft (p = 0): the fields right to left are
  // the aircraft (2 characters), power (3), speed (5), altitude in metres
  // (6), heading (3), latitude and longitude (7 each, degrees plus 500 in
  // ten-thousandths). A restart 1000 m up over 34.15 N, 117.25 W.
  send("CHAR", std::string("\0\0\0", 3) + pause_key);
  EXPECT_TRUE(wait(20, [&] { return data.cells[1][7] == 0.0f; }));
  send("PMAP", "3827500" "5341500" "090" "001000" "00060" "050" "00");
  auto at_pmap = [&] {
    return std::fabs(data.cells[18][0] - 34.15) < 0.01 && std::fabs(data.cells[18][1] + 117.25) < 0.01 &&
           std::fabs(data.cells[18][2] * 0.3048 - 1000.0) < 150.0;
  };
  EXPECT_TRUE(wait(30, at_pmap)) << "group 18 after PMAP: " << data.cells[18][0] << " " << data.cells[18][1] << " "
                                 << data.cells[18][2] << " ft";

  // "LSIT" of the saved situation: the flight starts from its snapshot, on
  // the ground at its place.
  send("LSIT", "net_start.sit");
  auto at_sit = [&] {
    const double dn = (data.cells[18][0] - sit_lat) * m_per_deg;
    const double de = (data.cells[18][1] - sit_lon) * m_per_deg * std::cos(sit_lat * M_PI / 180.0);
    return std::sqrt(dn * dn + de * de) < 50.0;
  };
  EXPECT_TRUE(wait(30, at_sit)) << "group 18 after LSIT: " << data.cells[18][0] << " " << data.cells[18][1];

  // 6. "SOUN": a sound file of the program's own plays (its traces); a
  // missing file and one that is no sound play nothing and end nothing.
  for (const char* path : {"Resources:sounds:engine:STARTER_RECIP.WAV", "Resources:sounds:engine:NO_SUCH_SOUND.WAV",
                           "Custom Scenery:Tolvik Default Demo Area:custom objects:KSBD_example.obj"}) {
    soun_struct snd{};
    snprintf(snd.path, sizeof snd.path, "%s", path);
    rev_bytes("SOUN", &snd, (int)sizeof snd);
    send("SOUN", std::string((const char*)&snd, sizeof snd));
  }
  wait(1.0, [] { return false; });

  // 7. "PAPT": a take-off at KSBD on runway 0 from its other end (24): the
  // aircraft stands by runway 24's threshold, facing about 250 degrees.
  papt_struct a{};
  memcpy(a.apt_ID, "KSBD", 4);
  a.type_start  = 601;
  a.lcl_rwy_ram = 0;
  a.backwards   = 1;
  rev_bytes("PAPT", &a, (int)sizeof a);
  send("PAPT", std::string((const char*)&a, sizeof a));
  const double thr24_lat = 34.099998, thr24_lon = -117.219002;  // src/nav/ksbd.h
  auto from_24 = [&] {
    const double dn = (data.cells[18][0] - thr24_lat) * m_per_deg;
    const double de = (data.cells[18][1] - thr24_lon) * m_per_deg * std::cos(thr24_lat * M_PI / 180.0);
    return std::sqrt(dn * dn + de * de);
  };
  EXPECT_TRUE(wait(30, [&] { return from_24() < 600.0; })) << "metres from runway 24's threshold: " << from_24();
  EXPECT_NEAR(data.cells[16][2], 250.4, 5.0) << "heading";

  // 8. "QUIT": one to each peer in use, then the end with status 0.
  send("QUIT", "");
  const int status = p.wait_exit(60);
  ASSERT_NE(status, -1) << p.text();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(quits(relay0), 1);
  EXPECT_EQ(quits(relay18), 1);
  EXPECT_TRUE(fs::exists(app.file("Output/logbooks/Tolvik Pilot.txt")));
  printf("The program's run took %.1f CPU seconds\n", p.cpu_seconds());

  // 9. Its own example object, sent to itself once a second, was loaded,
  // placed and (with a model index above 0) drawn.
  std::ifstream     err(app.file("Error.out"), std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  const std::string loaded =
      "OK we read in object #0 with path Custom Scenery:Tolvik Default Demo Area:custom objects:KSBD_example.obj "
      "to Tolvik object index ";
  const size_t at = log.find(loaded);
  ASSERT_NE(at, std::string::npos) << "no object loaded";
  const int M = atoi(log.c_str() + at + loaded.size());
  EXPECT_GE(M, 0);
  EXPECT_NE(log.find("OK we will now set the object location of object #0"), std::string::npos);
  if (M > 0) EXPECT_NE(log.find("PLOT object #0 which is Tolvik index " + std::to_string(M)), std::string::npos);
  else printf("The example object took model index 0, which an object slot does not draw.\n");

  // 10. The sounds: the program's own loaded into entry 0 and played; the
  // missing one and the object file each refused with a line, taking entries
  // 1 and 2, never played.
  EXPECT_NE(log.find("OK we will load this sound: Resources:sounds:engine:STARTER_RECIP.WAV into index: 0"),
            std::string::npos);
  EXPECT_NE(log.find("OK playing net sound #0"), std::string::npos);
  EXPECT_NE(log.find("SOUND_fill_buffer_refusing: 'Resources:sounds:engine:NO_SUCH_SOUND.WAV' is no sound we can play"),
            std::string::npos);
  EXPECT_NE(log.find("SOUND_fill_buffer_refusing: 'Custom Scenery:Tolvik Default Demo Area:custom objects:"
                     "KSBD_example.obj' is no sound we can play"),
            std::string::npos);
  EXPECT_EQ(log.find("OK playing net sound #1"), std::string::npos);
  EXPECT_EQ(log.find("OK playing net sound #2"), std::string::npos);
}

}  // namespace net_control_e2e
