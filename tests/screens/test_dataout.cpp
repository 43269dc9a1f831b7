// test_dataout.cpp -- the data groups: the row table read through the
// outgoing records, "Data.out" rows and headers, the graph history, received
// values, and the world step's outputs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "devices/hl_least_devices.h"
#include "screens/hl_dataout.h"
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
    NET_least_clear();
    con.msctokts = kMscToKts;
    con.ntntolbs = kNtnToLbs;
    con.mtrstoft = kMtrToFt;
    con.kgstolbs = kKgToLbs;
    con.nm_to_sm = 1.150779f;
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
    NET_least_clear();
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
  EXPECT_EQ(grf_cntr, 0);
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
  EXPECT_TRUE(NET_least_sent().empty());
  DAT_output_per_frame(true);
  ASSERT_EQ(NET_least_sent().size(), 1u);
  const LeastPacket& p = NET_least_sent()[0];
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

}  // namespace
