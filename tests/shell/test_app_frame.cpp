// The application frame: failures, the network send cycle and its records,
// and the once-a-second object packet of the main loop. Packets are checked
// as the least network keeps them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "platform/sys_net.h"
#include "platform/sys_test_seams.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"

TEST(AppFrame, NextOtherSimulatorSlot) {
  const struct {
    int slot, next;
  } cases[] = {{0, 1}, {5, 6}, {12, 13}, {13, 17}, {17, 0}, {14, 0}, {16, 0}, {18, 0}, {39, 0}, {-1, 0}};
  for (auto c : cases) EXPECT_EQ(ret_next_SATE(c.slot), c.next) << c.slot;
}

class AppFrameRun : public OffscreenGL {
protected:
  void SetUp() override {
    mnw = {};
    net = {};
    stg = {};
    atm = {};
    con = {};
    for (int i = 0; i < FLT_SLOT_COUNT; i++) clear_flt(i);
    for (int i = 0; i < VEH_SLOTS; i++) clear_acf(i);
    mnw.prd_FM        = 0.02f;
    ren.current_alpha = 1.0f;
    con.mtrstoft      = 1.0f / 0.3048f;
    ASSERT_NO_FATAL_FAILURE(open_window(1024, 768));
    // The capabilities as start-up leaves them: without texture units the
    // texture manager binds nothing, and images land in the default texture.
    probe_gl();
    NET_test_record(true);
    EVENT_test_reset();
  }
  void TearDown() override {
    win_.reset();
    NET_test_reset();  // a socket a case opened is closed
    no_network_peers();
  }
};

TEST_F(AppFrameRun, FailuresByTimeSpeedAltitudeKeyAndChance) {
  flt_struct& a     = flt[0];
  veh[0].num_engines = 4;
  stg.real_MTBF_hours = 1e9f;  // the other failures (state 0) practically never fail here
  // 1: a timed failure counts down in minutes of flight time.
  a.fail_stat[10] = 2, a.fail_tm_v[10] = 0.0005f;
  // 2: above 120 knots indicated.
  a.fail_stat[11] = 3, a.fail_tm_v[11] = 120.0f, a.ind_v_kts[0] = 121.0f;
  a.fail_stat[12] = 3, a.fail_tm_v[12] = 130.0f;
  // 3: above 1000 ft; the aircraft is at 400 m = 1312 ft.
  a.fail_stat[13] = 4, a.fail_tm_v[13] = 1000.0f, a.dob_ele = 400.0;
  // 4: on the failure key; failures past 551 fail that way too.
  a.fail_stat[589] = 5;
  stg.fail_key_hit = 1;
  // 5: at random within a mean of minutes: engine 3 of four can fail,
  // engine 4 cannot. 0.001 minutes make every draw pass.
  a.fail_stat[379] = 1, a.fail_tm_v[379] = 0.001f;
  a.fail_stat[380] = 1, a.fail_tm_v[380] = 0.001f;
  a.fail_stat[560] = 1, a.fail_tm_v[560] = 0.001f;

  mnw.top_win = 5;  // on a screen: no world drawing needed
  mnw.puff1   = 0;
  mnw.prd_FM  = 0.06f;  // 0.001 minutes a frame
  APP_update();
  EXPECT_NEAR(a.fail_tm_v[10], -0.0005f, 1e-7f) << "counted down";
  EXPECT_EQ(a.fail_stat[10], 2) << "judged only on the one-second pulse";
  EXPECT_EQ(a.fail_stat[11], 3);

  mnw.puff1 = 1;
  APP_update();
  EXPECT_EQ(a.fail_stat[10], 6);
  EXPECT_EQ(a.fail_stat[11], 6);
  EXPECT_EQ(a.fail_stat[12], 3) << "121 knots is not above 130";
  EXPECT_EQ(a.fail_stat[13], 6);
  EXPECT_EQ(a.fail_stat[589], 6);
  EXPECT_EQ(stg.fail_key_hit, 0);
  EXPECT_EQ(a.fail_stat[379], 6) << "engine 3 of 4";
  EXPECT_EQ(a.fail_stat[380], 1) << "engine 4 does not exist";
  EXPECT_EQ(a.fail_stat[560], 1) << "the last group never fails at random";
}

TEST_F(AppFrameRun, SendCycleOfElevenPhases) {
  net.use_ip[0] = 1;
  net.use_ip[9] = 1;
  stg.num_acf   = 2;
  veh[0].path[0] = 0;
  snprintf(veh[1].path, sizeof veh[1].path, "%sAircraft:Traffic:Jet.acf", app_path.c_str());
  snprintf(veh[1].name, sizeof veh[1].name, "Jet.acf");  // a filled traffic slot: no random aircraft
  snprintf(veh[0].path, sizeof veh[0].path, "%sAircraft:Mine.acf", app_path.c_str());
  mnw.top_win = 5;
  mnw.puff20  = 1;
  for (int k = 0; k < 22; k++) APP_update();  // two whole cycles
  std::map<std::string, int> n;
  std::map<std::pair<int, int>, int> vehn;  // (slot, aircraft)
  for (const NetSentPacket& p : NET_test_sent()) {
    n[p.label]++;
    if (p.label == "VEHN") {
      ASSERT_EQ(p.data.size(), 156u);
      int32_t a;
      memcpy(&a, p.data.data(), 4);
      vehn[{p.slot, a}]++;
      const char* path = (const char*)p.data.data() + 4;
      EXPECT_STREQ(path, a == 0 ? "Aircraft:Mine.acf" : "Aircraft:Traffic:Jet.acf") << "relative to the program";
    }
    if (p.label == "STAT") {
      EXPECT_EQ(p.data.size(), 164u);
    }
  }
  EXPECT_EQ(n["STAT"], 4) << "phases 0 and 5";
  EXPECT_EQ(n["TEST"], 0) << "to slots 1 and 2, not in use";
  EXPECT_EQ(n["PING"], 0) << "no automatic set-up";
  // Slot 0 learns only the user's aircraft; slot 9 every aircraft.
  EXPECT_EQ(vehn.count({0, 1}), 0u);
  EXPECT_GT(vehn[std::make_pair(0, 0)], 0);
  EXPECT_GT(vehn[std::make_pair(9, 1)], 0);
}

// The send cycle on the wire: one socket of the test's own per slot (3 a
// multiplayer peer, 17 the instructed master, 19 the data receiver), the
// network started on a port of the system's choosing, 0.55 s of pulses.
TEST_F(AppFrameRun, SendCycleOnTheWirePerSlot) {
  NET_test_record(false);
  NET_set_receive_port(0);
  struct Sock {
    int      s = SYS_udp_open();
    uint16_t port;
    Sock() {
      SYS_udp_bind_any(s, 0);
      port = SYS_udp_port(s);
    }
    ~Sock() { SYS_udp_close(s); }
    std::vector<std::pair<std::string, std::vector<uint8_t>>> take() const {
      std::vector<std::pair<std::string, std::vector<uint8_t>>> got;
      uint8_t  b[3000];
      uint32_t from;
      long     n;
      while ((n = SYS_udp_recvfrom(s, b, sizeof b, &from)) >= 5)
        got.push_back({std::string((const char*)b, 4), std::vector<uint8_t>(b + 5, b + n)});
      return got;
    }
  } peer3, peer17, peer19;
  for (auto [slot, port] : {std::pair<int, uint16_t>{3, peer3.port}, {17, peer17.port}, {19, peer19.port}}) {
    net.use_ip[slot] = 1;
    snprintf(net.their_ip_str[slot], sizeof net.their_ip_str[slot], "127.0.0.1");
    snprintf(net.their_port_str[slot], sizeof net.their_port_str[slot], "%u", port);
  }
  NET_re_init();
  ASSERT_NE(NET_test_bound_port(), 0);
  stg.num_acf = 2;
  snprintf(veh[1].name, sizeof veh[1].name, "Jet.acf");  // a filled traffic slot: no random aircraft
  mnw.top_win = 5;
  mnw.puff20  = 1;
  for (int k = 0; k < 11 * 4; k++) APP_update();  // four cycles of 0.55 s
  std::map<std::string, int> n3, n17, n19;
  for (const auto& [label, data] : peer3.take()) {
    n3[label]++;
    if (label == "VEHN") {
      int32_t p;
      memcpy(&p, data.data(), 4);
      EXPECT_EQ(p, 0) << "a multiplayer peer learns the user's aircraft only (in network order, 0 either way)";
    }
  }
  for (const auto& [label, data] : peer17.take()) n17[label]++;
  for (const auto& [label, data] : peer19.take()) n19[label]++;
  EXPECT_TRUE(n19.empty()) << "slot 19 takes only DATA, which the world step sends";
  // Per 0.55 s two STAT and five VEHN, shared by slots 3 and 17 in turn; one
  // TEST to the next of slots 0 to 18 (4 cycles: slots 1 to 4, so slot 3).
  EXPECT_EQ(n3["STAT"] + n17["STAT"], 8);
  EXPECT_GT(n3["STAT"], 0);
  EXPECT_GT(n17["STAT"], 0);
  EXPECT_GT(n3["VEHN"], 0);
  EXPECT_GT(n17["VEHN"], 0);
  EXPECT_EQ(n3["TEST"], 1);
  EXPECT_EQ(n3["SNAP"] + n17["SNAP"], 0) << "the aircraft step sends SNAP, not the frame";
}

TEST_F(AppFrameRun, NoPeersNoStatusAndNoAircraft) {
  stg.num_acf = 1;
  mnw.top_win = 5;
  mnw.puff20  = 1;
  for (int t = 0; t <= 18; t++) net.use_ip[t] = 0;
  net.use_ip[15] = 1;  // not an other-simulator slot; TEST reaches it in turn
  for (int k = 0; k < 11 * 16; k++) APP_update();
  int stat = 0, vehn = 0, test = 0;
  for (const NetSentPacket& p : NET_test_sent()) {
    stat += p.label == "STAT";
    vehn += p.label == "VEHN";
    if (p.label == "TEST") {
      test++;
      EXPECT_EQ(p.slot, 15);
      EXPECT_TRUE(p.data.empty());
    }
  }
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(vehn, 0);
  EXPECT_EQ(test, 16 / 19 + (16 % 19 >= 15 ? 1 : 0)) << "one TEST per cycle, slots 1, 2, ... 18, 0";
}

TEST_F(AppFrameRun, StatusRecordContents) {
  net.use_ip[3]           = 1;
  mnw.paused              = 1;
  stg.num_acf             = 1;
  atm.set_wind_dir_mag[0] = 90.0f;
  atm.set_wind_spd_kts[1] = 100.0f;
  con.sl_T_cel            = 27.0f;  // ((27 - 15) / 50 + 1) / 2 = 0.62 -> 158
  con.sl_P_pas            = 101325.0f;
  atm.tops_h_MSL[1]       = 3000.0f;
  atm.base_h_MSL[1]       = 1000.0f;  // a layer of type 6 keeps the thickness it is given
  atm.cld_type[1]         = 6;
  con.fttomtrs            = 0.3048f;
  flt[0].fail_stat[37]    = 6;
  flt[0].fail_stat[589]   = 6;
  veh[0].num_tanks        = 1;  // the weight screen holds each tank to its share of the capacity
  veh[0].tank_rat[0]      = 1.0f;
  veh[0].m_fuel_tot       = 200.0f;
  flt[0].m_fuel[0]        = 100.0f;
  flt[0].m_fixed          = 80.0f;
  mnw.top_win             = 6;  // the weight screen: real fuel goes out
  mnw.puff20              = 1;
  for (int k = 0; k < 5; k++) APP_update();  // phase 5 is the fifth call
  const NetSentPacket* found = nullptr;
  for (const NetSentPacket& q : NET_test_sent())
    if (q.label == "STAT" && !found) found = &q;
  ASSERT_NE(found, nullptr);
  const NetSentPacket& p = *found;
  EXPECT_EQ(p.slot, 3);
  stat_struct s;
  memcpy(&s, p.data.data(), sizeof s);
  EXPECT_EQ(s.stat_byt_dat[0], 1);
  EXPECT_EQ(s.stat_byt_dat[1], 1);
  EXPECT_EQ(s.stat_byt_dat[5], 64);   // 90 / 360 x 255 = 63.75
  EXPECT_EQ(s.stat_byt_dat[9], 128);  // 100 / 200 x 255 = 127.5, half away from zero
  EXPECT_EQ(s.stat_byt_dat[25], 158);
  EXPECT_EQ(s.stat_byt_dat[26], 128);  // standard pressure sits in the middle
  EXPECT_EQ(s.stat_byt_dat[29], 0) << "no design loaded: chord 0 gives 0, not garbage";
  EXPECT_EQ(s.fail_int_dat[1], 1u << 5);
  EXPECT_EQ(s.fail_int_dat[18], 1u << 13);
  EXPECT_EQ(s.tops_h_MSL[1], 3000.0f);
  EXPECT_EQ(s.m_payloads[0], 100.0f);
  EXPECT_EQ(s.m_payloads[3], 80.0f);

  // Screen closed: the fuel is sent as "not sent".
  NET_test_record(true);
  mnw.top_win = 5;
  for (int k = 0; k < 11; k++) APP_update();
  for (const NetSentPacket& q : NET_test_sent())
    if (q.label == "STAT") {
      memcpy(&s, q.data.data(), sizeof s);
      EXPECT_FLOAT_EQ(s.m_payloads[0], -999.9f);
      EXPECT_FLOAT_EQ(s.m_payloads[2], -999.9f);
    }
}

TEST_F(AppFrameRun, AddressScanWritesThreeDigitGroups) {
  net.auto_set_mp = 1;
  net.mp_dig[0] = 192, net.mp_dig[1] = 168, net.mp_dig[2] = 1, net.mp_dig[3] = 254;
  mnw.top_win = 5;
  mnw.puff20  = 1;
  for (int k = 0; k < 3; k++) APP_update();  // phase 3 is the third call
  EXPECT_STREQ(net.their_ip_str[21], "192.168.001.255");
  for (int k = 0; k < 4; k++) APP_update();  // phase 7
  EXPECT_STREQ(net.their_ip_str[21], "192.168.001.000") << "255 wraps to 0";
}

TEST_F(AppFrameRun, ObjectPacketTakesTurns) {
  // Slot 20 not in use: nothing goes out.
  SIM_send_object_packet();
  SIM_send_object_packet();
  EXPECT_TRUE(NET_test_sent().empty());

  net.use_ip[20] = 1;
  flt[0].dob_lat = 34.1, flt[0].dob_lon = -117.2, flt[0].dob_ele = 350.5;
  flt[0].psi = 270.0f, flt[0].the = 5.0f, flt[0].phi = -10.0f;
  // The turn carries over from earlier frames of the process, so the first
  // packet may be either kind; then the kinds alternate.
  SIM_send_object_packet();
  SIM_send_object_packet();
  SIM_send_object_packet();
  const auto& sent = NET_test_sent();
  ASSERT_EQ(sent.size(), 3u);
  const size_t objn = sent[0].label == "OBJN" ? 0 : 1, objl = 1 - objn;
  EXPECT_EQ(sent[objn].label, "OBJN");
  EXPECT_EQ(sent[objl].label, "OBJL");
  EXPECT_EQ(sent[2].label, sent[0].label);
  for (const NetSentPacket& p : sent) EXPECT_EQ(p.slot, 20);
  ASSERT_EQ(sent[objn].data.size(), 504u);
  EXPECT_STREQ((const char*)sent[objn].data.data() + 4,
               "Custom Scenery:Tolvik Default Demo Area:custom objects:KSBD_example.obj");
  ASSERT_EQ(sent[objl].data.size(), 48u);
  double d[3];
  float  f[3];
  int32_t on_ground;
  memcpy(d, sent[objl].data.data() + 4, 24);
  memcpy(f, sent[objl].data.data() + 28, 12);
  memcpy(&on_ground, sent[objl].data.data() + 40, 4);
  EXPECT_EQ(d[0], 34.1);
  EXPECT_EQ(d[1], -117.2);
  EXPECT_EQ(d[2], 350.5);
  EXPECT_EQ(f[0], 270.0f);
  EXPECT_EQ(f[1], 5.0f);
  EXPECT_EQ(f[2], -10.0f);
  EXPECT_EQ(on_ground, 0);
}
