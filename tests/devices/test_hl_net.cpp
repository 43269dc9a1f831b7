// test_hl_net.cpp -- the peer network over a real socket on loopback: the
// wire bytes of each label, the receive ring and drain, the send path's
// refusals, and the aircraft and state messages' case tables. The test's own
// UDP socket is the peer; the network's socket takes a port the system
// chooses (never 49000).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "platform/sys_net.h"
#include "render/clouds.h"
#include "screens/hl_dataout.h"
#include "sim/init_flt.h"
#include "support/test_support.h"

namespace {

constexpr uint32_t LOOPBACK = 0x0100007Fu;  // 127.0.0.1 in network order

int blank_plane(int, int) { return 1; }

// The test's own peer: a UDP socket on a port of the system's choosing.
struct Peer {
  int      s    = SYS_udp_open();
  uint16_t port = 0;
  Peer() {
    SYS_udp_bind_any(s, 0);
    port = SYS_udp_port(s);
  }
  ~Peer() { SYS_udp_close(s); }
  void send(const std::vector<uint8_t>& d) const { SYS_udp_sendto(s, d.data(), (long)d.size(), LOOPBACK, NET_test_bound_port()); }
  // The next datagram, empty when none waits.
  std::vector<uint8_t> recv() const {
    std::vector<uint8_t> b(4000);
    uint32_t             from = 0;
    const long           n    = SYS_udp_recvfrom(s, b.data(), (long)b.size(), &from);
    b.resize(n < 0 ? 0 : (size_t)n);
    return b;
  }
};

std::vector<uint8_t> datagram(const char* label, int index, const void* payload, size_t n) {
  std::vector<uint8_t> d(label, label + 4);
  d.push_back((uint8_t)index);
  d.insert(d.end(), (const uint8_t*)payload, (const uint8_t*)payload + n);
  return d;
}

class Net : public ::testing::Test {
protected:
  std::string log;
  TestTempDir traffic;  // the aircraft folder traffic is drawn from
  void SetUp() override {
    test_reset_records();
    NET_test_reset();
    get_random_plane_test_set_loader(blank_plane);
    traffic.write("Traffic.acf", "x");
    acf_path = traffic.path();
    xer.open_memory(&log, false);
    con.planet_rad = 6378145.0f;
    con.degtorad   = 0.0174532925f;
    con.sl_T_cel   = 15.0f;
    con.sl_P_pas   = 101325.0f;
    stg.num_acf    = 1;
    NET_set_receive_port(0);
  }
  void TearDown() override {
    NET_test_reset();
    net = {};
    get_random_plane_test_set_loader(nullptr);
    acf_path.clear();
    xer.close();
  }
  // Slot s addresses the peer.
  void peer_in(int s, const Peer& p) {
    net.use_ip[s] = 1;
    snprintf(net.their_ip_str[s], sizeof net.their_ip_str[s], "127.0.0.1");
    snprintf(net.their_port_str[s], sizeof net.their_port_str[s], "%u", p.port);
  }
  void start() {
    NET_re_init();
    ASSERT_NE(NET_test_bound_port(), 0);
    ASSERT_NE(NET_test_bound_port(), NET_RECEIVE_PORT);
  }
  // One frame's network pass.
  static void frame() {
    net_interrupt(1);
    NET_listen();
  }
};

// ---------------------------------------------------------------------------
// Wire bytes
// ---------------------------------------------------------------------------
template <class T> std::vector<uint8_t> bytes_of(const T& r) {
  return std::vector<uint8_t>((const uint8_t*)&r, (const uint8_t*)&r + sizeof r);
}
void rev4(std::vector<uint8_t>& b, size_t at) { std::reverse(b.begin() + at, b.begin() + at + 4); }
void rev8(std::vector<uint8_t>& b, size_t at) { std::reverse(b.begin() + at, b.begin() + at + 8); }

TEST_F(Net, GoldenWireBytesPerLabel) {
  Peer peer;
  peer_in(5, peer);
  start();

  // "DATA": every word big-endian.
  data_struct d[2] = {{12, {1.0f, 2.0f, -999.0f, 0, 0, 0, 0, 0}}, {23, {0.5f, 0, 0, 0, 0, 0, 0, 0}}};
  std::vector<uint8_t> want = bytes_of(d);
  for (size_t at = 0; at < want.size(); at += 4) rev4(want, at);
  NET_send("DATA", d, (int)sizeof d, 5);
  std::vector<uint8_t> got = peer.recv();
  ASSERT_EQ(got.size(), 5 + sizeof d);
  EXPECT_EQ(std::string(got.begin(), got.begin() + 4), "DATA");
  EXPECT_EQ(got[4], 5) << "the index byte is the slot";
  EXPECT_EQ(std::vector<uint8_t>(got.begin() + 5, got.end()), want);
  EXPECT_EQ(got[5 + 3], 12) << "group 12 as 00 00 00 0C";

  // "VEH1": p as a word, the doubles as 8-byte units, the floats as words.
  veh1_struct v = {1, {34.5, -117.25, 800.0}, {90.0f, 2.0f, -3.0f}, {1.0f, 0.5f, 0.0f}};
  want          = bytes_of(v);
  rev4(want, 0);
  for (size_t at = 4; at < 28; at += 8) rev8(want, at);
  for (size_t at = 28; at < 52; at += 4) rev4(want, at);
  NET_send("VEH1", &v, (int)sizeof v, 5);
  got = peer.recv();
  EXPECT_EQ(std::vector<uint8_t>(got.begin() + 5, got.end()), want);

  // "VEHA": the camera's doubles (484..507) as reversed 4-byte halves.
  vehA_struct a = {};
  a.num_p       = 1;
  a.lat_view    = 34.0;
  a.lon_view    = -117.0;
  a.ele_view    = 1000.0;
  want          = bytes_of(a);
  rev4(want, 0);
  for (size_t at = 4; at < 244; at += 8) rev8(want, at);
  for (size_t at = 244; at < 520; at += 4) rev4(want, at);
  NET_send("VEHA", &a, (int)sizeof a, 5);
  got = peer.recv();
  EXPECT_EQ(std::vector<uint8_t>(got.begin() + 5, got.end()), want);
  double lat_view_as_halves;
  std::vector<uint8_t> h(want.begin() + 484, want.begin() + 492);
  rev4(h, 0), rev4(h, 4);  // each half back: the double itself
  memcpy(&lat_view_as_halves, h.data(), 8);
  EXPECT_EQ(lat_view_as_halves, 34.0);

  // "STAT": bytes 0..29 untouched, then words.
  stat_struct s = {};
  for (int i = 0; i < STAT_BYTES; i++) s.stat_byt_dat[i] = (uint8_t)(i + 1);
  s.fail_int_dat[18] = 1u << 5;
  s.m_payloads[0]    = -999.9f;
  want               = bytes_of(s);
  for (size_t at = 32; at < sizeof s; at += 4) rev4(want, at);
  NET_send("STAT", &s, (int)sizeof s, 5);
  got = peer.recv();
  EXPECT_EQ(std::vector<uint8_t>(got.begin() + 5, got.end()), want);
  for (int i = 0; i < STAT_BYTES; i++) EXPECT_EQ(got[5 + i], i + 1);

  // Words straddling a text window's end stay: "ISET" (text 4..25: the
  // word 24..27), "PAPT" (text 0..4: the word 4..7), "VEHN" (text 4..153:
  // the word 152..155).
  struct {
    const char* label;
    int         length;
    int         straddle;
  } straddles[] = {{"ISET", 32, 24}, {"PAPT", 20, 4}, {"VEHN", 156, 152}};
  for (const auto& c : straddles) {
    std::vector<uint8_t> b(c.length + 4);
    for (size_t i = 0; i < b.size(); i++) b[i] = (uint8_t)(i + 1);
    const std::vector<uint8_t> before = b;
    rev_bytes(c.label, b.data(), c.length);
    for (int i = 0; i < 4; i++) EXPECT_EQ(b[c.straddle + i], before[c.straddle + i]) << c.label;
    if (c.straddle + 4 < c.length) EXPECT_EQ(b[c.length - 4], before[c.length - 1]) << c.label << ": its last word is reversed";
  }

  // "FAIL" 12: the text's group of four reversed, 0 0 '2' '1'.
  uint8_t fail[4] = {'1', '2', 0, 0};
  rev_bytes("FAIL", fail, 4);
  EXPECT_EQ(std::vector<uint8_t>(fail, fail + 4), (std::vector<uint8_t>{0, 0, '2', '1'}));
  // The texts of "PMAP", "MESS", "LSIT" and "MENU" travel as they are.
  for (const char* l : {"PMAP", "MESS", "LSIT", "MENU"}) {
    uint8_t t[4] = {'4', '2', '0', '0'};
    rev_bytes(l, t, 4);
    EXPECT_EQ(t[0], '4') << l;
  }

  // A record sent twice unrebuilt goes out in both orders.
  int32_t once = 0x01020304;
  NET_send("TEST", &once, 4, 5);
  NET_send("TEST", &once, 4, 5);
  const std::vector<uint8_t> first = peer.recv(), second = peer.recv();
  ASSERT_EQ(first.size(), 9u);
  ASSERT_EQ(second.size(), 9u);
  EXPECT_EQ(std::vector<uint8_t>(first.begin() + 5, first.end()), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(std::vector<uint8_t>(second.begin() + 5, second.end()), (std::vector<uint8_t>{4, 3, 2, 1}));
}

// ---------------------------------------------------------------------------
// Receive ring, drain and send path
// ---------------------------------------------------------------------------
TEST_F(Net, RingOverwritesTheOldestAndDropsLongDatagrams) {
  Peer peer;
  start();
  // 101 datagrams of lengths 6 .. 106 between two frames: the 101st takes
  // ring slot 0 (the 1st), and the failing read after it empties slot 1
  // (the 2nd). The counter of received bytes says which were handled.
  for (int k = 1; k <= 101; k++) {
    std::vector<uint8_t> d = datagram("TEST", 22, nullptr, 0);
    d.resize(5 + k, 'x');
    peer.send(d);
  }
  mnw.bps_rcv = 0;
  frame();
  int want = 0;
  for (int k = 3; k <= 101; k++) want += 5 + k;
  EXPECT_EQ(mnw.bps_rcv, want);

  // 2800 bytes are dropped; 2799 are handled.
  mnw.bps_rcv = 0;
  for (int len : {2800, 2799}) {
    std::vector<uint8_t> d = datagram("TEST", 22, nullptr, 0);
    d.resize((size_t)len, 'y');
    peer.send(d);
  }
  frame();
  EXPECT_EQ(mnw.bps_rcv, 2799);
}

// A frame's datagrams are handled in their order of arrival, also when they
// wrap round the ring's end: the gear handle takes the later "DATA".
TEST_F(Net, DrainGoesInArrivalOrderAcrossTheRingsEnd) {
  Peer peer;
  start();
  // 98 datagrams fill ring slots 0..97 and the failing read after them
  // empties 98: the next frame's first two datagrams take slots 99 and 0.
  for (int k = 0; k < 98; k++) peer.send(datagram("TEST", 22, nullptr, 0));
  frame();
  for (float gear : {0.0f, 1.0f}) {
    data_struct r = {12, {gear, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY,
                          DAT_NO_APPLY}};
    rev_bytes("DATA", &r, sizeof r);
    peer.send(datagram("DATA", 19, &r, sizeof r));
  }
  flt[0].gear_handle = 0;
  frame();
  EXPECT_EQ(flt[0].gear_handle, 1) << "slot 99's (the first) applied after slot 0's";
}

TEST_F(Net, DrainCasesOfTheTransport) {
  Peer peer;
  start();
  mnw.real_time = 12.0f;

  // A 5-byte "QUIT" is a packet: the contact is recorded, no warning.
  peer.send(datagram("QUIT", 17, nullptr, 0));
  frame();
  EXPECT_EQ((uint32_t)net.con_ip_int[17], LOOPBACK);
  EXPECT_EQ(net.con_time[17], 12.0f);
  EXPECT_EQ(log.find("Bad UDP data"), std::string::npos);

  // Shorter than 5 bytes: the bad-packet block, always.
  peer.send({'Q', 'U', 'I'});
  frame();
  EXPECT_NE(log.find("Warning! Bad UDP data!"), std::string::npos);
  EXPECT_NE(log.find("This length is -2 "), std::string::npos);

  // A fixed record with an empty payload: the loader's line, not applied.
  peer.send(datagram("VEH1", 9, nullptr, 0));
  frame();
  EXPECT_NE(log.find("I could not apply the VEH1 message! I recieved 0 bytes but needed 52 bytes!"),
            std::string::npos);

  // Index byte 200 names no slot: no contact record anywhere, but the
  // packet is still handled.
  net = {};
  peer.send(datagram("TEST", 200, nullptr, 0));
  mnw.bps_rcv = 0;
  frame();
  EXPECT_EQ(mnw.bps_rcv, 5);
  for (int s = 0; s < NET_PEERS; s++) EXPECT_EQ(net.con_ip_int[s], 0) << s;

  // "DATA" of 40 bytes: one record applied, the last 4 bytes ignored.
  // Group 12's first cell is the gear handle.
  std::vector<uint8_t> p(40, 0);
  data_struct r = {12, {1.0f, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY,
                        DAT_NO_APPLY}};
  memcpy(p.data(), &r, sizeof r);
  p[36] = 0x7F;  // the tail: no record
  rev_bytes("DATA", p.data(), 36);
  flt[0].gear_handle = 0;
  peer.send(datagram("DATA", 19, p.data(), p.size()));
  frame();
  EXPECT_EQ(flt[0].gear_handle, 1);

  // The region's corner (group 18, cells 7 and 8) only on the planet.
  const struct {
    float lat_sou, lon_wes;
    float want_lat, want_lon;
  } corners[] = {{34.0f, -117.0f, 34.0f, -117.0f}, {1e33f, -4e33f, 33.0f, -118.0f}, {91.0f, 180.5f, 33.0f, -118.0f}};
  for (const auto& c : corners) {
    env.lat_sou = 33.0f, env.lon_wes = -118.0f;
    data_struct g = {18, {DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY,
                          c.lat_sou, c.lon_wes}};
    rev_bytes("DATA", &g, sizeof g);
    peer.send(datagram("DATA", 19, &g, sizeof g));
    frame();
    EXPECT_EQ(env.lat_sou, c.want_lat) << c.lat_sou;
    EXPECT_EQ(env.lon_wes, c.want_lon) << c.lon_wes;
  }
}

TEST_F(Net, SendRefusalsAndAddresses) {
  Peer peer;
  // Before the socket: fatal for a slot with an address.
  peer_in(3, peer);
  update_ip_with_str(3);
  char c = 0;
  EXPECT_EQ(expect_fatal_alert([&] { NET_send("TEST", &c, 0, 3); }).l1, "Trying to send when not yet initedd!");
  start();
  EXPECT_EQ(expect_fatal_alert([&] { NET_send("TEST", &c, 0, 40); }).l1, "Trying to send on too high an IP index!");
  EXPECT_EQ(expect_fatal_alert([&] { NET_send("TEST", &c, 0, -1); }).l1, "Trying to send on too high an IP index!");
  std::vector<uint8_t> big(2800, 'a');
  EXPECT_EQ(expect_fatal_alert([&] { NET_send("MESS", big.data(), 2795, 3); }).l1, "Trying to send too LARGE a buffer!");
  NET_send("MESS", big.data(), 2794, 3);
  EXPECT_EQ(peer.recv().size(), 2799u) << "the largest packet goes";

  // An address that is not dotted decimal, or none, never sends.
  for (const char* text : {"1.2.3", "", "10.0.0.256", "host.example", "1..2.3"}) {
    snprintf(net.their_ip_str[4], sizeof net.their_ip_str[4], "%s", text);
    net.use_ip[4] = 1;
    NET_re_init();
    EXPECT_EQ(net.got_ip[4], 0) << '"' << text << '"';
    int before = 0, after = 0;
    NET_test_last_built(&before);
    const uint8_t* last = NET_test_last_built(&before);
    NET_send("TEST", nullptr, 0, 4);
    EXPECT_EQ(NET_test_last_built(&after), last) << '"' << text << '"';
  }

  // Leading zeros are decimal: the address scan writes "127.000.000.001".
  snprintf(net.their_ip_str[4], sizeof net.their_ip_str[4], "127.000.000.001");
  snprintf(net.their_port_str[4], sizeof net.their_port_str[4], "%u", peer.port);
  NET_re_init();
  EXPECT_EQ(net.got_ip[4], 1);
  EXPECT_STREQ(net.their_ip_str[4], "127.0.0.1") << "rewritten while no screen is up";
  int32_t a;
  ip_str_to_int(&a, "192.168.001.010");
  char text[16];
  ip_int_to_str(a, text);
  EXPECT_STREQ(text, "192.168.1.10") << "not octal";
  NET_send("TEST", nullptr, 0, 4);
  EXPECT_EQ(peer.recv().size(), 5u);

  // Port texts by the decimal rule, as 16 bits.
  const struct {
    const char* text;
    uint16_t    port;
  } ports[] = {{"49000", 49000}, {"abc", 65535}, {"", 65535}, {"65536", 0}, {"-5", 65531}};
  for (const auto& p : ports) EXPECT_EQ(NET_port_of_text(p.text), p.port) << '"' << p.text << '"';
  EXPECT_EQ(NET_decimal("123456789"), 123456789);
  EXPECT_EQ(NET_decimal("1234567890"), -1) << "ten characters";

  // The command line's receive port.
  EXPECT_EQ(NET_port_from_command_line("-port 49010"), 49010);
  EXPECT_EQ(NET_port_from_command_line("--foo -port=50000 bar"), 50000);
  EXPECT_EQ(NET_port_from_command_line(""), 0);
  EXPECT_EQ(NET_port_from_command_line("-port 70000"), 0);
  EXPECT_EQ(NET_port_from_command_line("-portable"), 0);
}

TEST_F(Net, CountersWrapWithoutOverflowAndResetOnlyWhileTracing) {
  Peer peer;
  peer_in(3, peer);
  start();
  mnw.bps_snd = 0x7FFFFFFE;
  NET_send("TEST", nullptr, 0, 3);
  EXPECT_LT(mnw.bps_snd, 0) << "wrapped, no signed overflow";
  mnw.puff1 = 1;
  NET_listen();
  EXPECT_NE(mnw.bps_snd, 0) << "not tracing: kept";
  mnw.track_net = 1;
  NET_listen();
  EXPECT_EQ(mnw.bps_snd, 0);
  EXPECT_NE(log.find("WE ARE SENDING   "), std::string::npos);
}

// ---------------------------------------------------------------------------
// Aircraft messages
// ---------------------------------------------------------------------------
class NetAircraft : public Net {
protected:
  void SetUp() override {
    Net::SetUp();
    env.lat_sou = 34.0f;
    env.lon_wes = -118.0f;
    stg.num_acf = 3;
    for (int p = 0; p < 3; p++) flt[p].cos_phi = 1.0f;
  }
  // The packet arrives at real time 'at'; the simulated clock stays behind
  // (a slow machine), and the rates go by the real one.
  static void place(int p, double lat, double lon, double ele, float psi, float at) {
    mnw.real_time = at;
    mnw.totl_time = 0.08f * at;
    net_veh1      = {p, {lat, lon, ele}, {psi, 0.0f, 0.0f}, {1.0f, 0.25f, 0.0f}};
    handle_VEH1();
  }
};

TEST_F(NetAircraft, Veh1StepsJumpsAndTurnsTheShortWay) {
  // The first packet measures against zero: far from the origin, a jump.
  place(1, 35.5, -116.5, 500.0, 359.0f, 10.0f);
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, 35.5, -116.5, 500.0);
  EXPECT_EQ(flt[1].dob_z, z);
  EXPECT_EQ(flt[1].vx, 0.0f) << "a jump stops it";
  EXPECT_EQ(flt[1].update_type, 2);
  EXPECT_EQ(flt[1].fla1_rat, 0.25f);
  // The half-angle quaternion of heading 359: q0 = cos(179.5), q3 = sin(179.5).
  EXPECT_NEAR(flt[1].q[0], cosf(179.5f * con.degtorad), 1e-5);
  EXPECT_NEAR(flt[1].q[3], sinf(179.5f * con.degtorad), 1e-5);

  // One second on, heading 1: +2 degrees a second, not -358.
  place(1, 35.5, -116.5, 500.0, 1.0f, 11.0f);
  EXPECT_NEAR(flt[1].R, 0.99f * 2.0f + 0.1f * 2.0f, 1e-3) << "0.99 x 2 deg/s + 0.1 x 2 deg error";

  // 500 m north of where it is in one second: steered, not moved.
  const double x0 = flt[1].dob_x, z0 = flt[1].dob_z;
  const double dlat = 500.0 / (con.planet_rad + 500.0) / con.degtorad;
  place(1, 35.5 + dlat, -116.5, 500.0, 1.0f, 12.0f);
  EXPECT_EQ(flt[1].dob_x, x0);
  EXPECT_EQ(flt[1].dob_z, z0) << "steered by its rates";
  EXPECT_NEAR(std::hypot(flt[1].vx, flt[1].vz), 0.99 * 500.0 + 0.1 * 500.0, 2.0);

  // 1500 m away: jumps there with zero rates.
  const double dlat2 = 1500.0 / (con.planet_rad + 500.0) / con.degtorad;
  place(1, 35.5 + dlat + dlat2, -116.5, 500.0, 1.0f, 13.0f);
  xdob_xyz_with_latlonel(&x, &y, &z, 35.5 + dlat + dlat2, -116.5, 500.0);
  EXPECT_EQ(flt[1].dob_z, z);
  EXPECT_EQ(flt[1].vz, 0.0f);
  EXPECT_EQ(flt[1].R, 0.0f);

  // Skipped: at or above the aircraft count, not finite, off the planet;
  // a heading of 1e30 wraps at once.
  const flt_struct kept = flt[1];
  const struct {
    int    p;
    double lat, lon;
    float  psi;
  } skipped[] = {{3, 35.0, -116.0, 0.0f}, {1, NAN, -116.0, 0.0f}, {1, 91.0, -116.0, 0.0f},
                 {1, 35.0, 181.0, 0.0f},  {1, 35.0, -116.5, INFINITY}};
  for (const auto& c : skipped) {
    net_veh1 = {c.p, {c.lat, c.lon, 500.0}, {c.psi, 0, 0}, {0, 0, 0}};
    handle_VEH1();
    EXPECT_EQ(flt[1].dob_z, kept.dob_z) << c.p << " " << c.lat << " " << c.lon;
  }
  place(1, 35.5, -116.5, 500.0, 1e30f, 14.0f);
  EXPECT_TRUE(std::isfinite(flt[1].R));
}

TEST_F(NetAircraft, VehaWalksTheFlownAircraftAndTheCamera) {
  vehA_struct& a = net_vehA;
  a              = {};
  a.num_p        = 0x7FFFFFFF;  // walks at most the aircraft flown
  for (int i = 0; i < VEHA_AIRCRAFT; i++) {
    a.lat_lon_ele[i][0] = 35.0;
    a.lat_lon_ele[i][1] = -116.5 + i * 0.01;
    a.lat_lon_ele[i][2] = 100.0;
  }
  a.lon_view = -116.0;  // latitude 0: the camera stays
  ren.view_xyz[0] = 7.0f;
  handle_VEHA();
  EXPECT_EQ(flt[2].update_type, 2);
  EXPECT_EQ(flt[3].update_type, 0) << "not flown";
  EXPECT_EQ(ren.view_xyz[0], 7.0f);
  EXPECT_EQ(net.getting_camera, 0);
  a.lat_view = 35.0;
  a.psi_view = 45.0f;
  handle_VEHA();
  EXPECT_EQ(net.getting_camera, 1);
  EXPECT_EQ(ren.final_psi, 45.0f);
}

TEST_F(NetAircraft, SlotsVehnSnapAndHeardPeers) {
  const uint32_t A = 0x0A00000Au, B = 0x0B00000Bu;
  // A multiplayer peer owns the first free slot of 1..9 by address; its
  // repeats keep it; another index byte names the slot itself.
  const struct {
    int      index;
    uint32_t sender;
    int      p, want;
    const char* note;
  } slots[] = {{3, A, 0, 1, "first peer: slot 1"},   {0, B, 0, 2, "second peer: slot 2"},
               {7, A, 5, 1, "A again, any p"},      {9, A, 4, 4, "a monitor names slot 4"},
               {17, A, 0, 0, "instructed: slot 0"}, {18, A, 255, -1, "p 255 is no slot"},
               {9, A, -1, -1, "p -1 is no slot"}};
  for (const auto& c : slots) EXPECT_EQ(p_them_to_p_us(c.index, c.sender, c.p), c.want) << c.note;
  EXPECT_EQ(stg.num_acf, 5) << "filled up to slot 4";
  EXPECT_EQ(flt[0].update_type, 0) << "slot 0 for the instructed master flies full simulation";
  EXPECT_EQ(flt[4].update_type, 2);

  // "VEHN": the name after the last separator; a repeat loads once (the
  // refused load logs once).
  snprintf(net_vehN.path, sizeof net_vehN.path, "Aircraft:General Aviation:Nowhere.acf");
  net_vehN.p = 0;
  handle_VEHN(3, A);
  handle_VEHN(3, A);
  EXPECT_STREQ(veh[1].name, "Nowhere.acf");
  size_t refusals = 0;
  for (size_t at = log.find("load_plane:"); at != std::string::npos; at = log.find("load_plane:", at + 1)) refusals++;
  EXPECT_EQ(refusals, 1u);
  EXPECT_NE(std::string(veh[1].path).find("Aircraft/General Aviation/Nowhere.acf"), std::string::npos);
  net_vehN.p = 10;
  handle_VEHN(9, A);
  EXPECT_NE(log.find("Out of range p_them!"), std::string::npos) << "logged, the run goes on";

  // "SNAP": elevation -5 records the arrival only.
  mnw.real_time          = 50.0f;
  net_snap               = {};
  net_snap.byt_dat[0]    = 1;
  net_snap.byt_dat[1]    = 255;  // a peer's own numbering: ignored for a multiplayer peer
  net_snap.lat_lon_ele[0] = 35.0;
  net_snap.lat_lon_ele[1] = -116.0;
  net_snap.lat_lon_ele[2] = -5.0;
  flt[2].dob_lat          = 1.0;
  handle_SNAP(0, B);
  EXPECT_EQ(flt[2].last_time_rcvd, 50.0f);
  EXPECT_EQ(flt[2].dob_lat, 1.0) << "not applied";

  // has_multiplayer: the aircraft the slot's address owns, heard within 30 s.
  net.use_ip[0] = 1;
  snprintf(net.their_ip_str[0], sizeof net.their_ip_str[0], "11.0.0.11");  // B
  NET_re_init();
  const struct {
    float real_time;
    int   want;
  } heard[] = {{50.0f, 1}, {79.9f, 1}, {80.0f, 0}, {200.0f, 0}};
  for (const auto& h : heard) {
    mnw.real_time = h.real_time;
    EXPECT_EQ(has_multiplayer(), h.want) << h.real_time;
  }
  mnw.real_time = 60.0f;
  net.use_ip[0] = 0;
  EXPECT_EQ(has_multiplayer(), 0) << "slot not in use";
}

// ---------------------------------------------------------------------------
// "STAT"
// ---------------------------------------------------------------------------
TEST(StatMessage, BytesRoundHalfAwayAndClamp) {
  const struct {
    float   v;
    uint8_t q;
  } cases[] = {{0.0f, 0},   {0.5f, 128},  {1.0f, 255},   {1.5f, 255},       {-0.2f, 0},
               {0.25f, 64}, {0.002f, 1},  {0.0019f, 0},  {NAN, 0},          {INFINITY, 255},
               {-INFINITY, 0}, {90.0f / 360.0f, 64}, {(12.0f / 50.0f + 1.0f) * 0.5f, 158}};
  for (auto c : cases) EXPECT_EQ(STAT_byte(c.v), c.q) << c.v;
}

TEST_F(Net, StatCasesByRoleAndScreen) {
  veh[0].average_mac_acf = 2.0f;
  // What arrives: paused, 2 aircraft, wind 180 deg, 12:00, 65 degC, 98325 Pa,
  // failure 581, tank 0 not sent, tank 1 emptied.
  auto packet = [] {
    stat_struct& s    = net_stat;
    s                 = {};
    s.stat_byt_dat[0] = 1;
    s.stat_byt_dat[1] = 2;
    s.stat_byt_dat[5] = 128;
    s.stat_byt_dat[20] = 128;
    s.stat_byt_dat[25] = 255;
    s.stat_byt_dat[26] = 0;
    s.stat_byt_dat[29] = 255;
    s.fail_int_dat[18] = 1u << 5;
    s.m_payloads[0]    = -999.9f;
    s.m_payloads[1]    = 0.0f;
  };
  const struct {
    int  index, screen;
    bool pause, weather, time;
    const char* note;
  } cases[] = {{9, 0, true, true, true, "a monitor's master: everything"},
               {3, 0, false, true, true, "a peer: weather and time only"},
               {3, 4, false, false, true, "a peer, our weather screen open: time only"},
               {3, 5, false, true, false, "a peer, our time screen open: weather only"}};
  for (const auto& c : cases) {
    mnw.paused = 0, stg.num_acf = 1, mnw.top_win = c.screen, mnw.zulu_time = 0;
    atm.set_wind_dir_mag[0] = 0, con.sl_T_cel = 15.0f, con.sl_P_pas = 101325.0f;
    flt[0].fail_stat[581] = 0, flt[0].fail_stat[3] = FAIL_STAT_FAILED;
    flt[0].m_fuel[0] = flt[0].m_fuel[1] = 50.0f, flt[0].cgz_ref_to_default = 0;
    packet();
    handle_STAT(c.index);
    EXPECT_EQ(mnw.paused, c.pause ? 1 : 0) << c.note;
    EXPECT_EQ(stg.num_acf, c.pause ? 2 : 1) << c.note;
    EXPECT_EQ(flt[0].fail_stat[581], c.pause ? FAIL_STAT_FAILED : 0) << c.note << ": 18 x 32 + 5";
    EXPECT_EQ(flt[0].fail_stat[3], c.pause ? 0 : FAIL_STAT_FAILED) << c.note << ": repaired wholesale";
    EXPECT_EQ(flt[0].m_fuel[0], 50.0f) << c.note << ": -999.9 leaves the tank";
    EXPECT_EQ(flt[0].m_fuel[1], c.pause ? 0.0f : 50.0f) << c.note;
    EXPECT_FLOAT_EQ(flt[0].cgz_ref_to_default, c.pause ? 2.0f : 0.0f) << c.note;
    EXPECT_NEAR(atm.set_wind_dir_mag[0], c.weather ? 128 / 255.0f * 360.0f : 0.0f, 1e-3) << c.note;
    EXPECT_NEAR(con.sl_T_cel, c.weather ? 65.0f : 15.0f, 1e-3) << c.note;
    EXPECT_NEAR(con.sl_P_pas, c.weather ? 98325.0f : 101325.0f, 0.05) << c.note;
    EXPECT_NEAR(mnw.zulu_time, c.time ? 128 / 255.0f * 86400.0f : 0.0f, 0.5) << c.note;
  }

  // Rejected whole: a byte out of its range, or a float that is no number.
  for (int bad = 0; bad < 3; bad++) {
    packet();
    if (bad == 0) net_stat.stat_byt_dat[1] = 11;
    if (bad == 1) net_stat.stat_byt_dat[3] = 7;
    if (bad == 2) net_stat.base_h_MSL[1] = NAN;
    mnw.paused = 0, mnw.top_win = 0, con.sl_T_cel = 15.0f;
    handle_STAT(9);
    EXPECT_EQ(mnw.paused, 0) << bad;
    EXPECT_EQ(con.sl_T_cel, 15.0f) << bad;
  }

  // The pair: what STAT_pack sends, handle_STAT reads back within a step.
  con.sl_T_cel = 25.0f, atm.set_wind_spd_kts[1] = 40.0f, mnw.zulu_time = 3600.0f, atm.vis_rep = 20000.0f;
  mnw.top_win = 0;
  STAT_pack();
  con.sl_T_cel = 0, atm.set_wind_spd_kts[1] = 0, mnw.zulu_time = 0, atm.vis_rep = 0;
  handle_STAT(9);
  EXPECT_NEAR(con.sl_T_cel, 25.0f, 100.0f / 255.0f);
  EXPECT_NEAR(atm.set_wind_spd_kts[1], 40.0f, 200.0f / 255.0f);
  EXPECT_NEAR(mnw.zulu_time, 3600.0f, 86400.0f / 255.0f);
  EXPECT_NEAR(atm.vis_rep, 20000.0f, 46300.0f / 255.0f);
}

// The network pass allocates nothing: 100 "DATA" packets drained, and
// sends of each size, with the tests' record of sent packets off.
TEST_F(Net, ListenAndSendAllocateNothing) {
  const int64_t probe = test_alloc_count();
  if (probe < 0) GTEST_SKIP() << "the sanitizers' allocator is not counted";
  Peer peer;
  peer_in(19, peer);
  start();
  NET_test_record(false);
  std::vector<uint8_t> p(DAT_MAX_RECORDS_PER_PACKET * sizeof(data_struct), 0);
  for (int k = 0; k < DAT_MAX_RECORDS_PER_PACKET; k++) {
    data_struct r = {200, {DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY, DAT_NO_APPLY,
                           DAT_NO_APPLY, DAT_NO_APPLY}};  // group 200 applies nothing
    memcpy(p.data() + k * sizeof r, &r, sizeof r);
  }
  rev_bytes("DATA", p.data(), (int)p.size());
  const std::vector<uint8_t> d = datagram("DATA", 19, p.data(), p.size());
  for (int k = 0; k < 100; k++) peer.send(d);
  std::vector<uint8_t> out(2000, 0);
  const int64_t before = test_alloc_count();
  net_interrupt(1);
  NET_listen();
  NET_send("STAT", out.data(), (int)sizeof(stat_struct), 19);
  NET_send("DATA", out.data(), 36 * 10, 19);
  STAT_pack();
  EXPECT_EQ(test_alloc_count() - before, 0);
}

}  // namespace
