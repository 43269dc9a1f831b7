// The program driven over UDP by another program, as an instructor station
// drives it: the program a child on a port of its own, this test's sockets
// its data receiver (slot 19) and two relay peers (slots 0 and 17). One run
// checks, in turn:
// - "DSEL" 18 brings group 18's records, "USEL" 18 stops them;
// - "FAIL" of failure 416 (the bytes 0, '6', '1', '4') stops engine 0: group
//   34's cell 1 goes out as 0.0;
// - "CHAR" with the pause key pauses the flight (group 1, cell 8);
// - "QUIT" goes on to slots 0 and 17, one packet each, and the program ends
//   with status 0, its logbook written.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "e2e/program_run.h"
#include "platform/sys_net.h"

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
  Socket   relay0, relay17;

  ProgramFolder app;
  ASSERT_TRUE(app.ok());
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0));
  ASSERT_TRUE(write_main_prefs(app.path(), {}, [&] {
    peer_slot(19, data.port());
    peer_slot(0, relay0.port());
    peer_slot(17, relay17.port());
    mnw.Binet[1]  = 1;
    net.data_rate = 20.0f;
    // The program's own example object goes to slot 20: to itself, traced.
    peer_slot(20, port);
    mnw.track_net = 1;
  }));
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

  // 4. "QUIT": one to each peer in use, then the end with status 0.
  send("QUIT", "");
  const int status = p.wait_exit(60);
  ASSERT_NE(status, -1) << p.text();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(quits(relay0), 1);
  EXPECT_EQ(quits(relay17), 1);
  EXPECT_TRUE(fs::exists(app.file("Output/logbooks/Tolvik Pilot.txt")));

  // 5. Its own example object, sent to itself once a second, was loaded,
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
}

}  // namespace net_control_e2e
