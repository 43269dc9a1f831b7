// test_dataout.cpp -- the data groups: the row table read through the
// outgoing records, "Data.out" rows and headers, the graph history, received
// values, and the world step's outputs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "screens/hl_dataout.h"
#include "shell/MENUS.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

// Unit factors as published (NIST SP 811): 1 m/s = 1.943844 kn, 1 N =
// 0.2248089 lbf, 1 m = 3.280840 ft, 1 kg = 2.204623 lb.
constexpr float kMscToKts = 1.943844f;
constexpr float kNtnToLbs = 0.2248089f;
constexpr float kMtrToFt  = 3.280840f;
constexpr float kKgToLbs  = 2.204623f;

// A label in the language file's form: title, bar, eight columns of two
// five-character lines (blank lines leave the column unnamed).
std::string label(const std::string& title, const std::vector<std::pair<std::string, std::string>>& cols) {
  std::string body;
  for (size_t i = 0; i < 8; i++) {
    std::string a = i < cols.size() ? cols[i].first : "", b = i < cols.size() ? cols[i].second : "";
    a.insert(0, 5 - a.size(), ' ');
    b.insert(0, 5 - b.size(), ' ');
    body += a + " " + b + (i < 7 ? " " : "");
  }
  return title + "|" + body;
}

class DataOut : public ::testing::Test {
 protected:
  void SetUp() override {
    test_reset_records();
    DAT_test_reset();
    NET_test_record(true);
    con.msctokts = kMscToKts;
    con.ntntolbs = kNtnToLbs;
    con.mtrstoft = kMtrToFt;
    con.kgstolbs = kKgToLbs;
    con.nm_to_sm = 1.150779f;
    con.lcl_a    = 340.29f;  // m/s, speed of sound at sea level (ISA)
    mnw.prd_FM   = 0.02f;
    // A twin with two jet engines and three gear.
    veh[0].num_engines      = 2;
    veh[0].num_thrustpoints = 2;
    for (int e = 0; e < 2; e++) veh[0].engn[e].engn_type = 5;
    for (int g = 0; g < 3; g++) veh[0].gear[g].gear_type = 1;
    stl.text[411] = label("speeds", {{"Vtrue", "ktas"}, {"Vind", "kias"}, {"Vtrue", "mph"}, {"Vind", "mph"},
                                     {"VVI", "fpm"}, {"", ""}, {"Vgnd", "kts"}, {"Vgnd", "mph"}});
    stl.text[410] = label("times", {{"real", "time"}, {"totl", "time"}, {"missn", "time"}, {"timer", "time"},
                                    {"", ""}, {"zulu", "time"}, {"local", "time"}, {"hobbs", "time"}});
    stl.text[446] = label("N1", {{"N1", "1,%"}, {"N1", "2,%"}, {"N1", "3,%"}, {"N1", "4,%"},
                                 {"N1", "5,%"}, {"N1", "6,%"}, {"N1", "7,%"}, {"N1", "8,%"}});
    dat.open(dir_.file("Data.out"), false);
    dat << std::fixed;
  }
  void TearDown() override {
    if (dat.is_open()) dat.close();
    dat.clear();
    DAT_test_reset();
    NET_test_record(true);
    test_reset_records();
  }
  std::string data_out() {
    dat.close();
    dat.clear();
    return test_read_file(dir_.file("Data.out"));
  }
  TestTempDir dir_;
};

TEST_F(DataOut, RecordIs36BytesIndexThenEightCells) {
  EXPECT_EQ(sizeof(data_struct), 36u);
  EXPECT_EQ(offsetof(data_struct, data), 4u);
}

// Mode 1: a twin's engine row carries its two engines and 0.0 in cells 3
// to 8; a plain row converts its fields.
TEST_F(DataOut, OutgoingRecordsConvertAndZeroAbsentCells) {
  for (int e = 0; e < 8; e++) flt[0].engn[e].N1 = 90.0f + e;  // engines 2-7 do not exist
  in_out_dat(1, 38, 3);
  EXPECT_EQ(net_data[3].index, 38);
  const float n1[8] = {90, 91, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; i++) EXPECT_FLOAT_EQ(net_data[3].data[i], n1[i]) << "cell " << i + 1;

  flt[0].AV_msc = 100.0f;  // 194.3844 kn, 223.6936 mph
  flt[0].V_msc  = 50.0f;
  in_out_dat(1, 2, 0);
  EXPECT_EQ(net_data[0].index, 2);
  EXPECT_NEAR(net_data[0].data[0], 194.3844f, 1e-3);
  EXPECT_NEAR(net_data[0].data[2], 223.6936f, 1e-3);
  EXPECT_NEAR(net_data[0].data[6], 97.1922f, 1e-3);
  EXPECT_EQ(net_data[0].data[5], 0.0f);  // empty cell
}

// Groups outside 0 to 119 do nothing in any mode, a bad mode included.
TEST_F(DataOut, GroupsOutsideTheTableDoNothing) {
  std::memset(net_data, 0x5a, sizeof net_data);
  std::vector<uint8_t> before((uint8_t*)net_data, (uint8_t*)net_data + sizeof net_data);
  v1_global_rcv = 1.0f;
  for (int g : {120, 199, -1, 1000})
    for (int mode = 0; mode <= 9; mode++) in_out_dat(mode, g, 0);
  EXPECT_EQ(0, std::memcmp(before.data(), net_data, sizeof net_data));
  EXPECT_EQ(cntr, 0);
  EXPECT_EQ(data_out(), "");
}

// "Data.out": an empty line and a header at the start of a recording, then
// one row of 16-character cells per 0.1-s pulse; the twin's engine group
// writes two cells under two names.
TEST_F(DataOut, DataFileHeaderThenRows) {
  mnw.Bdisk[2]  = 1;
  mnw.Bdisk[38] = 1;
  set_dataoutput_params();
  EXPECT_EQ(mnw.disk_out, 1);
  flt[0].AV_msc     = 100.0f;
  flt[0].V_msc      = 50.0f;
  flt[0].engn[0].N1 = 95.5f;
  flt[0].engn[1].N1 = 96.25f;
  mnw.puff10        = 1;
  DAT_output_per_frame(false);
  mnw.puff10 = 0;  // no pulse, no row
  DAT_output_per_frame(false);
  const std::string want_header =
      "  Vtrue,_ktas |   _Vind,_kias |   Vtrue,__mph |   _Vind,__mph |   __VVI,__fpm |   _Vgnd,__kts |   "
      "_Vgnd,__mph |   ___N1,__1,% |   ___N1,__2,% | ";
  // 100 m/s: 194.3844 kn true, 223.6936 mph; 50 m/s: 97.1922 kn, 111.8468 mph.
  // The indicated speeds are 0 here.
  const std::string want_row =
      "    194.38440 | " "      0.00000 | " "    223.69360 | " "      0.00000 | " "      0.00000 | "
      "     97.19220 | " "    111.84680 | " "     95.50000 | " "     96.25000 | ";
  const std::string got = data_out();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got.substr(0, 2), "\r\n");
  const size_t h_end = got.find("\r\n", 2);
  ASSERT_NE(h_end, std::string::npos);
  EXPECT_EQ(got.substr(2, h_end - 2), want_header);
  std::string row = got.substr(h_end + 2);
  ASSERT_GE(row.size(), 2u);
  EXPECT_EQ(row.substr(row.size() - 2), "\r\n");
  row.resize(row.size() - 2);
  EXPECT_EQ(row.size(), 16u * 9);
  // Cells within rounding of the float conversions.
  for (int c = 0; c < 9; c++)
    EXPECT_NEAR(std::stod(row.substr(16 * c, 13)), std::stod(want_row.substr(16 * c, 13)), 2e-4) << "cell " << c;
  EXPECT_EQ(row.substr(13, 3), " | ");
}

// No group chosen for the file: nothing is written, not even line breaks.
TEST_F(DataOut, NoFileChoiceWritesNothing) {
  mnw.disk_out = 1;
  set_dataoutput_params();
  EXPECT_EQ(mnw.disk_out, 0);
  mnw.puff10 = 1;
  DAT_output_per_frame(true);
  EXPECT_EQ(data_out(), "");
}

// With peer slot 19 in use, a send frame sends one "DATA" packet of 36
// bytes a chosen group, in ascending group order; a choice of 120 to 199
// adds nothing.
TEST_F(DataOut, DataPacketsToSlot19) {
  net.use_ip[19] = 1;
  mnw.Binet[38]  = 1;
  mnw.Binet[2]   = 1;
  mnw.Binet[150] = 1;
  flt[0].engn[1].N1 = 42.0f;
  DAT_output_per_frame(false);
  EXPECT_TRUE(NET_test_sent().empty());
  DAT_output_per_frame(true);
  ASSERT_EQ(NET_test_sent().size(), 1u);
  const NetSentPacket& p = NET_test_sent()[0];
  EXPECT_EQ(p.label, "DATA");
  EXPECT_EQ(p.slot, 19);
  ASSERT_EQ(p.data.size(), 2u * 36);
  data_struct r[2];
  std::memcpy(r, p.data.data(), sizeof r);
  EXPECT_EQ(r[0].index, 2);
  EXPECT_EQ(r[1].index, 38);
  EXPECT_FLOAT_EQ(r[1].data[1], 42.0f);
  EXPECT_FLOAT_EQ(r[1].data[2], 0.0f);
}


// ---------------------------------------------------------------------------
// Received values (mode 0)
// ---------------------------------------------------------------------------
void receive(int group, std::vector<float> v) {
  v.resize(8, DAT_NO_APPLY);
  v1_global_rcv = v[0], v2_global_rcv = v[1], v3_global_rcv = v[2], v4_global_rcv = v[3];
  v5_global_rcv = v[4], v6_global_rcv = v[5], v7_global_rcv = v[6], v8_global_rcv = v[7];
  in_out_dat(0, group, 0);
}
constexpr float X = DAT_NO_APPLY;

TEST_F(DataOut, ReceivedValuesLandInTheirFields) {
  // All -999.0: nothing changes and the override flag stays down.
  flt[0].gear_handle = 0;
  stg.parkbrake      = 0.25f;
  receive(12, {X, X, X, X, X, X, X, X});
  EXPECT_EQ(flt[0].gear_handle, 0);
  EXPECT_EQ(stg.parkbrake, 0.25f);
  EXPECT_EQ(net.getting_gearbrake, 0);
  // Integer cells take whole numbers; an 'x' cell raises the flag.
  receive(12, {1.0f});
  EXPECT_EQ(flt[0].gear_handle, 1);
  EXPECT_EQ(net.getting_gearbrake, 1);
  receive(91, {X, X, X, X, 3.0f});
  EXPECT_EQ(nav.nav_type[0], 3);
  // A '.' cell is written all the same, divided by its conversion:
  // 194.3844 kn true airspeed is 100 m/s.
  receive(2, {194.3844f});
  EXPECT_NEAR(flt[0].AV_msc, 100.0f, 1e-3);
  // An empty 'x' cell (group 108 cell 7) raises the autopilot flag and
  // stores nothing.
  nav.mode_thro = 7;
  receive(108, {X, X, X, X, X, X, 5.0f});
  EXPECT_EQ(net.getting_auto_mode, 1);
  EXPECT_EQ(nav.mode_thro, 7);
}

// A received DME source far outside the receivers (group 95 cell 6) is
// stored, and the group still reads within the receivers.
TEST_F(DataOut, ReceivedDmeSourceKeepsTheRowInRange) {
  nav.dme_dist_nm[5] = 12.5f;
  receive(95, {X, X, X, X, X, 2147483000.0f});
  EXPECT_EQ(nav.DME_01, 2147483008);  // the float's nearest value
  in_out_dat(1, 95, 0);
  EXPECT_EQ(net_data[0].data[1], 12.5f);  // read from the last receiver
  receive(95, {X, X, X, X, X, -7.0f});
  in_out_dat(1, 95, 0);
  EXPECT_EQ(net_data[0].data[1], 0.0f);  // receiver 0
}

// Copy cells take no input; group 4's first two cells do.
TEST_F(DataOut, CopyCellsTakeNoInput) {
  con.pasto_hg         = 0.0002953f;  // 1 Pa = 0.0002953 inHg
  mnw.prd_FM           = 0.02f;
  const float frame_in = mnw.prd_FM;
  receive(0, {25.0f});
  EXPECT_EQ(mnw.prd_FM, frame_in);
  receive(4, {29.92f, 15.0f, 40.0f, 270.0f});
  EXPECT_NEAR(con.sl_P_pas, 29.92f / 0.0002953f, 1.0f);  // 101320 Pa
  EXPECT_EQ(con.sl_T_cel, 15.0f);
  in_out_dat(1, 4, 0);
  EXPECT_EQ(net_data[0].data[2], 0.0f);  // the wind stays calm
  EXPECT_EQ(net_data[0].data[3], 0.0f);
  veh[0].wpn[0].V_msc = 12.0f;
  receive(110, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(veh[0].wpn[0].V_msc, 12.0f);
  EXPECT_EQ(veh[0].wpn[0].del_psi, 0.0f);
}

// Mends: a non-finite value is not applied; an integer cell takes the
// nearest whole number within the int32 range.
TEST_F(DataOut, ReceivedValuesOutOfRangeOrNotFinite) {
  struct Case {
    float   in;
    int32_t want;
  } cases[] = {
      {2.6f, 3}, {-2.6f, -3}, {1e20f, INT32_MAX}, {-1e20f, INT32_MIN}, {2147483648.0f, INT32_MAX}, {0.4f, 0},
  };
  for (const Case& c : cases) {
    stg.tran_ID = 1234;
    receive(97, {X, X, c.in});
    EXPECT_EQ(stg.tran_ID, c.want) << c.in;
  }
  stg.tran_ID = 1200;
  for (float bad : {NAN, INFINITY, -INFINITY}) {
    receive(97, {X, X, bad});
    EXPECT_EQ(stg.tran_ID, 1200);
    flt[0].AV_msc = 50.0f;
    receive(2, {bad});
    EXPECT_EQ(flt[0].AV_msc, 50.0f);
  }
  EXPECT_EQ(net.getting_gearbrake, 0);
}

// A value that is not applied does not take control either: a non-finite
// value in an 'x' cell (group 12, cell 0: the gear handle) leaves the
// group's override flag down; a finite one then raises it.
TEST_F(DataOut, NonFiniteValueInAnXCellLeavesTheFlagDown) {
  for (float bad : {NAN, INFINITY, -INFINITY}) {
    flt[0].gear_handle    = 0;
    net.getting_gearbrake = 0;
    receive(12, {bad});
    EXPECT_EQ(flt[0].gear_handle, 0) << bad;
    EXPECT_EQ(net.getting_gearbrake, 0) << bad;
  }
  receive(12, {1.0f});
  EXPECT_EQ(net.getting_gearbrake, 1);
}

// Attitude or position received: an informing alert, the values stay.
TEST_F(DataOut, AttitudeOrPositionReceivedWarns) {
  struct Case {
    int                group;
    std::vector<float> v;
    int                alert_line;  // 0: no alert
  } cases[] = {
      {16, {X, X, X, 12.0f}, 0},
      {16, {5.0f}, 117},
      {19, {1234.5f}, 118},
      {19, {X, X, X, X, X, X, 300.0f}, 0},
  };
  for (const Case& c : cases) {
    test_alerts().clear();
    receive(c.group, c.v);
    if (c.alert_line == 0) {
      EXPECT_TRUE(test_alerts().empty()) << c.group;
      continue;
    }
    ASSERT_EQ(test_alerts().size(), 1u) << c.group;
    const AlertRecord& a = test_alerts()[0];
    EXPECT_EQ(a.kind, ALERT_INFORM2);
    EXPECT_EQ(a.line, c.alert_line);
    EXPECT_STREQ(a.file, "hl_dataout");
    EXPECT_EQ(a.l1, "Ooops!");
    EXPECT_EQ(a.l4, "Use the 'VEH1' or 'VEHA' structs, defined in the instructions, to move the aircraft!");
  }
  EXPECT_EQ(flt[0].the, 5.0f);
  EXPECT_EQ(flt[0].dat_x, 1234.5f);
}

TEST_F(DataOut, BadModeIsFatal) {
  const AlertRecord a = expect_fatal_alert([] { in_out_dat(9, 0, 0); });
  EXPECT_EQ(a.l1, "Bad argument to sub_out_dat!");
  EXPECT_EQ(a.line, 284);
  EXPECT_EQ(a.kind, ALERT_FATAL);
}

// ---------------------------------------------------------------------------
// Which cells exist
// ---------------------------------------------------------------------------
// Cells of a row as a bit string, from the outgoing record of a field made
// nonzero in every engine, wing and gear slot.
std::string present(int group) {
  for (int e = 0; e < 8; e++) flt[0].engn[e].thrust = flt[0].engn[e].N1 = flt[0].engn[e].tacrad_PROP = 1.0f;
  for (int w = 0; w < 56; w++) flt[0].wing[w].CL_grndeffect = flt[0].wing[w].nrml_force_path = 1.0f;
  for (int g = 0; g < 10; g++) flt[0].gear[g].tire_vrt_frc_veh = 1.0f;
  in_out_dat(1, group, 0);
  std::string bits;
  for (int i = 0; i < 8; i++) bits += net_data[0].data[i] != 0.0f ? '1' : '0';
  return bits;
}

TEST_F(DataOut, UseRulesFollowTheAircraft) {
  con.ntntolbs = 1.0f;
  con.rsctorpm = 1.0f;
  // The twin of the fixture: two engines, three gear.
  EXPECT_EQ(present(38), "11000000");  // rule 0, N1
  EXPECT_EQ(present(32), "11000000");  // rule 5, thrust
  EXPECT_EQ(present(35), "00000000");  // rule 6: jets turn no propeller
  EXPECT_EQ(present(61), "11100000");  // rule 7, gear
  // A failed (separated) engine drops out of every engine row.
  flt[0].fail_stat[416 + 1] = 6;
  EXPECT_EQ(present(38), "10000000");
  EXPECT_EQ(present(32), "10000000");
  flt[0].fail_stat[416 + 1] = 0;
  // One propeller engine and thrust points beyond it: rule 6 shows both.
  veh[0].num_engines       = 1;
  veh[0].num_thrustpoints  = 3;
  veh[0].engn[0].engn_type = 0;
  EXPECT_EQ(present(35), "11100000");
  EXPECT_EQ(present(32), "11100000");
  EXPECT_EQ(present(38), "10000000");
  // Propellers hidden at 90 degrees of vectoring leave rules 5 and 6, not 0.
  veh[0].hide_prop_at_90_vect       = 1;
  flt[0].engn[0].vert_disc_vector = 90.0f;
  EXPECT_EQ(present(35), "01100000");
  EXPECT_EQ(present(32), "01100000");
  EXPECT_EQ(present(38), "10000000");
  // Wing surfaces 8-15 (rule 9) and the stabilisers (rule 10): present
  // parts only, failed ones drop out; rule 10's cells 5-8 are empty cells.
  for (int w = 8; w < 20; w++) veh[0].part[w].part_eq = 1;
  veh[0].part[9].part_eq = 0;
  flt[0].fail_stat[544 + 12] = 6;
  flt[0].fail_stat[544 + 17] = 6;
  EXPECT_EQ(present(78), "10110111");
  EXPECT_EQ(present(88), "10110000");
}

// Group 110 reads weapon slot 0 unless a free-flying weapon is in action
// mode 1.
TEST_F(DataOut, WeaponGroupReadsTheFlyingWeapon) {
  veh[0].wpn[0].dist_targ = 111.0f;
  veh[0].wpn[5].dist_targ = 555.0f;
  in_out_dat(1, 110, 0);
  EXPECT_EQ(net_data[0].data[7], 111.0f);
  veh[0].wpn[5].type        = 1;  // a weapon hangs in slot 5
  veh[0].wpn[5].free_flyer  = 1;
  veh[0].wpn[5].action_mode = 1;
  in_out_dat(1, 110, 0);
  EXPECT_EQ(net_data[0].data[7], 555.0f);
}

// ---------------------------------------------------------------------------
// Recordings
// ---------------------------------------------------------------------------
// An engine that fails during a recording leaves later rows; the header
// keeps its name.
TEST_F(DataOut, FailedEngineLeavesLaterRows) {
  mnw.Bdisk[38] = 1;
  set_dataoutput_params();
  mnw.puff10 = 1;
  DAT_output_per_frame(false);
  flt[0].fail_stat[416 + 1] = 6;
  DAT_output_per_frame(false);
  const std::string got = data_out();
  EXPECT_EQ(got, "\r\n  ___N1,__1,% |   ___N1,__2,% | \r\n"
                 "      0.00000 |       0.00000 | \r\n"
                 "      0.00000 | \r\n");
}

// Rows are written only while recording: not on a screen (unless this
// computer serves peer slots 14 to 17), not paused, not in replay.
TEST_F(DataOut, RowsOnlyWhileRecording) {
  struct Case {
    int  top_win, paused, replay, slot;
    bool row;
  } cases[] = {
      {0, 0, 0, -1, true}, {3, 0, 0, -1, false}, {3, 0, 0, 14, true}, {3, 0, 0, 17, true},
      {3, 0, 0, 18, false}, {0, 1, 0, -1, false}, {0, 0, 1, -1, false}, {-1, 0, 0, -1, true},
  };
  for (const Case& c : cases) {
    test_reset_records();
    dat.close();
    dat.clear();
    dat.open(dir_.file("Data.out"), false);
    mnw.Bdisk[1] = 1;
    mnw.puff10   = 1;
    mnw.top_win = c.top_win, mnw.paused = c.paused, mnw.replay_mode = c.replay;
    if (c.slot >= 0) net.use_ip[c.slot] = 1;
    DAT_output_per_frame(false);
    EXPECT_EQ(!data_out().empty(), c.row) << c.top_win << " " << c.paused << " " << c.replay << " " << c.slot;
  }
}

// The graph history: gaps after a new recording, the first sample at index
// 1, all groups of a frame at one index, nothing past five groups.
TEST_F(DataOut, GraphHistory) {
  mnw.totl_time = 100.0f;
  set_dataoutput_params();
  EXPECT_EQ(grf_data[0][0][0], -999.0f);
  EXPECT_EQ(grf_data[4][7][1799], -999.0f);
  EXPECT_EQ(grf_time_start, 100.0f);
  const int groups[] = {1, 2, 3, 5, 15, 38};  // six choices; the sixth is dropped
  for (int g : groups) mnw.Bgraf[g] = 1;
  mnw.puff20    = 1;
  mnw.totl_time = 100.5f;
  flt[0].P      = 7.0f;
  DAT_output_per_frame(false);
  EXPECT_EQ(cntr, 1);
  EXPECT_FLOAT_EQ(grf_time[1], 0.5f);
  EXPECT_FLOAT_EQ(grf_data[0][0][1], 100.5f);  // group 1 cell 1: total time
  EXPECT_FLOAT_EQ(grf_data[4][1][1], 7.0f);    // group 15 cell 2: P
  EXPECT_EQ(grf_data[4][3][1], -999.0f);        // an empty cell is a gap
  DAT_output_per_frame(false);
  EXPECT_EQ(cntr, 2);
  cntr = 1799;
  DAT_output_per_frame(false);
  EXPECT_EQ(cntr, 0);
}

// More than 77 groups for the network: the first 77 go, the rest are logged.
TEST_F(DataOut, AtMost77GroupsAPacket) {
  LogCapture log;
  net.use_ip[19] = 1;
  for (int g = 0; g < 78; g++) mnw.Binet[g] = 1;
  DAT_output_per_frame(true);
  ASSERT_EQ(NET_test_sent().size(), 1u);
  EXPECT_EQ(NET_test_sent()[0].data.size(), 77u * 36);  // 2772 bytes
  data_struct last;
  std::memcpy(&last, NET_test_sent()[0].data.data() + 76 * 36, sizeof last);
  EXPECT_EQ(last.index, 76);
  EXPECT_NE(log.text().find("not sent"), std::string::npos);
}


// With mnw.track_net set, applying and sending write their traces to the
// error log.
TEST_F(DataOut, NetworkTraces) {
  LogCapture log;
  xer << std::fixed;
  mnw.track_net = 1;
  receive(8, {0.5f});
  in_out_dat(1, 8, 2);
  const std::string e = "-999.000000", one = "1.000000";
  std::string want = "We are now recieving UDP data into index #8.\r\n"
                     "The data is (looked at as floats): 0.500000 0.000000 0.000000";
  for (int i = 3; i < 8; i++) want += " " + e;
  want += ". (-999.0=do not apply)\r\n                       conversion: " + one;
  for (int i = 1; i < 8; i++) want += " " + one;
  want += ". (-998.0=integer)\r\n   Let this input control Tolvik: 1. (0/1 for yes/no if not -990) Data inputs "
          "with an 'x' can control the sim, others do not: xxx......\r\n\r\n";
  want += "OK we are building up our net_data struct, filling net_data[2] with index=8 with variables "
          "0.500000 (input=0.500000, conv=1.000000, use=1) 0.000000 (input=0.000000, conv=1.000000, use=1) "
          "0.000000 (input=0.000000, conv=1.000000, use=1)";
  for (int i = 3; i < 8; i++) want += " 0.000000 (input=" + e + ", conv=1.000000, use=1)";
  want += "\r\n";
  EXPECT_EQ(log.text(), want);
}

// The per-frame outputs allocate nothing: records, rows, headers, samples.
TEST_F(DataOut, OutputsStayOffTheHeap) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizers bring their own allocator";
  mnw.Bdisk[2] = mnw.Bdisk[38] = mnw.Bgraf[2] = mnw.Binet[2] = mnw.Binet[38] = 1;
  net.use_ip[19]                                                = 1;
  mnw.puff10 = mnw.puff20 = 1;
  DAT_output_per_frame(true);  // the stream's and the least network's first growth
  NET_test_record(true);
  const int64_t before = test_alloc_count();
  for (int k = 0; k < 10; k++) {
    in_out_dat(1, 110, 0);
    in_out_dat(3, 2, 0);
    in_out_dat(0, 12, 0);
    for (int g = 0; g < DAT_GROUPS; g++) in_out_dat(2, g, 0), in_out_dat(4, g, 0);
  }
  EXPECT_EQ(test_alloc_count() - before, 0);
}

// The language file's labels name exactly the cells each row carries, for
// every group, on an aircraft with every part (and on the fixture's twin).
TEST_F(DataOut, HeadersNameExactlyTheCellsRowsCarry) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  MACIBM_read_text(app + "Resources/text/english/Tolvik.txt");
  for (int twin = 0; twin < 2; twin++) {
    if (!twin) {
      veh[0].num_engines = veh[0].num_thrustpoints = 8;
      for (int e = 0; e < 8; e++) veh[0].engn[e].engn_type = e % 8;  // every kind
      for (int g = 0; g < 10; g++) veh[0].gear[g].gear_type = 1;
      for (int w = 0; w < 95; w++) veh[0].part[w].part_eq = 1;
    } else {
      SetUp();
      MACIBM_read_text(app + "Resources/text/english/Tolvik.txt");
    }
    for (int g = 0; g < DAT_GROUPS; g++) {
      dat.close();
      dat.clear();
      dat.open(dir_.file("Data.out"), false);
      in_out_dat(3, g, 0);
      dat << "\n";
      in_out_dat(2, g, 0);
      const std::string got = data_out();
      const size_t      nl  = got.find("\r\n");
      ASSERT_NE(nl, std::string::npos);
      const std::string header = got.substr(0, nl), row = got.substr(nl + 2);
      EXPECT_EQ(header.size(), row.size())
          << "group " << g << (twin ? " on the twin" : "") << "\n" << header << "\n" << row;
      EXPECT_EQ(header.size() % 16, 0u) << "group " << g;
      EXPECT_EQ(header.find('\0'), std::string::npos) << "group " << g;
    }
  }
  // A title and the format: group 18's label.
  EXPECT_EQ(stl.text[427].substr(0, stl.text[427].find('|')), "latitude, longitude, altitude");
}

}  // namespace
