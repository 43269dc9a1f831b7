// The per-frame and in-flight world steps: calendar and local time, the
// weather download and its file names, the random weather change, the cloud
// and wind limits, the replay ring, the flight clocks, the logbook's times
// and landings, and the magnetic variation.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devices/HTTPClient.h"
#include "devices/HL_NET.h"
#include "platform/sys_platform.h"
#include "render/clouds.h"
#include "sim/integ_wrl.h"
#include "sim/mag_var_table.h"
#include "nav/ksbd.h"
#include "nav/io_apt_nav.h"
#include "sim_test_support.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

namespace {

class WorldStep : public ::testing::Test {
protected:
  void SetUp() override {
    sim_test::reset_sim_world();
    WORLD_test_reset();
    WORLD_test_set_utc(-1, 0, -1, 0, 0);
    mnw.prd_FM     = 0.1f;
    atm.vis_rep    = 10000.0f;
    atm.cld_type[0] = atm.cld_type[1] = 6;
    atm.base_h_MSL[0] = 1000.0f, atm.tops_h_MSL[0] = 2000.0f;
    atm.base_h_MSL[1] = 5000.0f, atm.tops_h_MSL[1] = 6000.0f;
    pat.cntr_record = 0;
  }
  void TearDown() override {
    WORLD_test_set_utc(-1, 0, -1, 0, 0);
    WORLD_test_reset();
    sim_test::clear_world();
    net_check_test_set_port(0);
    net_check_test_reset();
  }
};

TEST_F(WorldStep, MidnightBothWays) {
  mnw.locl_date_jan1 = 364;
  mnw.locl_time      = 86399.5f;
  WORLD_math_all_cases();
  mnw.locl_time = 0.5f;
  WORLD_math_all_cases();
  EXPECT_EQ(mnw.locl_date_jan1, 0);
  mnw.locl_time = 86399.5f;
  WORLD_math_all_cases();
  EXPECT_EQ(mnw.locl_date_jan1, 364);
}

TEST_F(WorldStep, ComputerClockAndLongitude) {
  mnw.use_sys_time = 1;
  WORLD_test_set_utc(3, 1, 12, 0, 30);
  struct Case {
    double lon;
    float  locl;
  } cases[] = {{-7.5, 39630}, {7.5, 46830}, {-7.4, 43230}, {179.0, 30}};
  for (const Case& c : cases) {
    flt[0].dob_lon = c.lon;
    WORLD_math_all_cases();
    EXPECT_EQ(mnw.zulu_time, 43230.0f);
    EXPECT_EQ(mnw.locl_time, c.locl) << c.lon;
    EXPECT_EQ(mnw.locl_date_jan1, 59) << "1 March, no leap day";
  }
}

TEST_F(WorldStep, RandomChangeThresholdAndRedraw) {
  // 0.05 exactly: nothing changes, no draw is taken.
  atm.rate_change = 0.05f;
  atm.rain_set    = 0.3f;
  SYS_test_rand_script({0});
  WORLD_math_all_cases();
  EXPECT_EQ(atm.rain_set, 0.3f);
  EXPECT_EQ(SYS_rand(), 0) << "the scripted draw is still there";

  // Rain at 0.9 while worsening: d is drawn again, here +prd_FM (0.1); the
  // rain factor 1.5 then gives 0.9 - 0.001 x 0.1 x 1.5.
  atm.rate_change = -0.5f;
  atm.rain_set    = 0.9f;
  SYS_test_rand_script({32767, 0, 0, 0, 32767, 0, 0, 0});
  WORLD_math_all_cases();
  EXPECT_NEAR(atm.rain_set, 0.9f - 0.00015f, 1e-6f);
}

TEST_F(WorldStep, CloudAndRangeLimits) {
  atm.cld_type[0]   = 2;
  atm.cld_type[1]   = 4;
  atm.base_h_MSL[0] = 1000.0f;
  atm.tops_h_MSL[0] = 5000.0f;
  atm.base_h_MSL[1] = 3000.0f;  // below the lower top + 3000 ft
  atm.rain_set      = 0.2f;
  atm.tstm_set      = 0.5f;
  atm.set_wind_dir_mag[0] = 360.0f;
  atm.set_wind_dir_mag[1] = -10.0f;
  atm.set_wind_spd_kts[2] = 250.0f;
  atm.vis_rep             = 50.0f;
  WORLD_math_all_cases();
  EXPECT_EQ(atm.tops_h_MSL[0], 1000.0f) << "type 2 has no thickness of its own";
  EXPECT_FLOAT_EQ(atm.base_h_MSL[1], 5000.0f + 914.4f) << "above the lower layer's top as first limited";
  EXPECT_FLOAT_EQ(atm.tops_h_MSL[1], atm.base_h_MSL[1] + 914.4f);
  EXPECT_EQ(atm.rain_set, 0.5f);
  EXPECT_EQ(atm.set_wind_dir_mag[0], 360.0f);
  EXPECT_EQ(atm.set_wind_dir_mag[1], 350.0f);
  EXPECT_EQ(atm.set_wind_spd_kts[2], 200.0f);
  EXPECT_EQ(atm.vis_rep, 100.0f);
  EXPECT_EQ(atm.prim_layer, 1);
}

// The cloud grid around the aircraft: 27 parcels near it (over 27) and the
// 180 of the 3 x 3 columns from its level up 20 levels (over 18, so a full
// column reads 10); neighbours past the grid's edges repeat the edge cell.
// A 100 m grid (25,500 m / 255, 6300 m / 63) puts the aircraft at 10,050 m
// east, 10,050 m north and 1050 m high into cell (100, 10, 100).
TEST_F(WorldStep, PrecipitationReadsTheCloudGridAroundAndAbove) {
  struct Fill {
    int   i0, i1, j0, j1, k0, k1;  // inclusive ranges set to 1
  };
  const struct {
    float       x, z, ele;  // m
    Fill        fill;
    float       near, over;
    const char* note;
  } cases[] = {
      {10050, -10050, 1050, {99, 101, 10, 29, 99, 101}, 18 / 27.0f, 10.0f, "a full column from the aircraft up"},
      {10050, -10050, 1050, {100, 100, 9, 9, 100, 100}, 1 / 27.0f, 0.0f, "one parcel just below"},
      {10050, -10050, 1050, {0, 255, 29, 29, 0, 255}, 0.0f, 9 / 18.0f, "a sheet 19 levels up: the top of the reach"},
      {10050, -10050, 1050, {0, 255, 30, 30, 0, 255}, 0.0f, 0.0f, "a sheet 20 levels up: out of reach"},
      {10050, -10050, 7000, {0, 255, 63, 63, 0, 255}, 18 / 27.0f, 10.0f, "above the field: level 63 counted again"},
      {50, -10050, 1050, {0, 0, 0, 63, 0, 255}, 18 / 27.0f, 120 / 18.0f, "west edge: column 0 counted twice"},
      {10050, -25550, 1050, {0, 255, 0, 63, 255, 255}, 18 / 27.0f, 120 / 18.0f, "north edge: row 255 twice"},
  };
  atm.cld_type[0]   = 6, atm.cld_type[1] = 0;
  con.sl_T_cel      = 15.0f;
  for (const auto& c : cases) {
    CLOU_reset_all();
    clou.all_bucs_dx = clou.all_bucs_dz = 25500.0f;
    clou.all_bucs_dh                    = 6300.0f;
    for (int i = c.fill.i0; i <= c.fill.i1; i++)
      for (int j = c.fill.j0; j <= c.fill.j1; j++)
        for (int k = c.fill.k0; k <= c.fill.k1; k++) clou_class::parcel_rho[i][j][k] = 1.0f;
    flt[0].dob_x = c.x, flt[0].dob_z = c.z, flt[0].dob_ele = c.ele;
    atm.level_rat_acf = atm.rain_rat_acf = atm.hail_rat_acf = atm.snow_rat_acf = 0.0f;
    atm.rain_set      = 1.0f;
    atm.tstm_set      = 0.0f;
    atm.base_h_MSL[0] = 1800.0f, atm.tops_h_MSL[0] = 2800.0f;
    con.lcl_T_cel     = 15.0f;
    WORLD_math_all_cases();
    // One 0.1 s step from 0: a tenth of each target. Rain from the overhead
    // cloud, p = (over x sqrt(1) - 0.25) / 0.75 held to 0..1; warm (15 C):
    // all rain, no snow; hail by the temperature at the layer's middle
    // (about 2300 m, near 0 C) on the standard lapse of 71.5 C in 11,019 m.
    const float p   = std::clamp((c.over - 0.25f) / 0.75f, 0.0f, 1.0f);
    const float mid = 0.5f * (atm.base_h_MSL[0] + atm.tops_h_MSL[0]);
    const float h   = 1.0f - 0.1f * std::fabs(15.0f - 71.5f * mid / 11019.0f);
    ASSERT_GT(h, 0.9f) << c.note;
    EXPECT_NEAR(atm.level_rat_acf, 0.1f * c.near, 1e-6) << c.note;
    EXPECT_NEAR(atm.rain_rat_acf, 0.1f * p, 1e-6) << c.note;
    EXPECT_EQ(atm.snow_rat_acf, 0.0f) << c.note;
    EXPECT_NEAR(atm.hail_rat_acf, 0.1f * p * h, 1e-6) << c.note;
  }
  CLOU_reset_all();
}

// Inside a cloud everywhere at 0.5 (overhead 5: p = 1) the aircraft's
// ratios ease towards their targets by 10 % a 0.1 s step: after ten steps
// 1 - 0.9^10 = 0.6513216 of the way.
TEST_F(WorldStep, PrecipitationEasesTowardTheCloud) {
  CLOU_reset_all();
  clou.all_bucs_dx = clou.all_bucs_dz = 25500.0f;
  clou.all_bucs_dh                    = 6300.0f;
  std::fill(&clou_class::parcel_rho[0][0][0], &clou_class::parcel_rho[0][0][0] + sizeof clou_class::parcel_rho / 4,
            0.5f);
  atm.cld_type[0] = 6, atm.cld_type[1] = 0;
  atm.base_h_MSL[0] = 1800.0f, atm.tops_h_MSL[0] = 2800.0f;
  atm.rain_set      = 1.0f;
  con.sl_T_cel      = 15.0f;
  flt[0].dob_x = 10050, flt[0].dob_z = -10050, flt[0].dob_ele = 1050;
  for (int n = 0; n < 10; n++) WORLD_math_all_cases();
  EXPECT_NEAR(atm.level_rat_acf, 0.5f * 0.6513216f, 1e-5);
  const float mid = 0.5f * (atm.base_h_MSL[0] + atm.tops_h_MSL[0]);
  EXPECT_NEAR(atm.hail_rat_acf, (1.0f - 0.1f * std::fabs(15.0f - 71.5f * mid / 11019.0f)) * 0.6513216f, 1e-5);
  EXPECT_NEAR(atm.rain_rat_acf, 0.6513216f, 1e-5);
  CLOU_reset_all();
}

TEST_F(WorldStep, ReplayRingAfterSixThousand) {
  mnw.puff5              = 1;
  pat.snap[1].byt_dat[0] = 1;
  for (int i = 0; i < 6000; i++) WORLD_math_all_cases();
  EXPECT_EQ(pat.cntr_record, 0);
  EXPECT_EQ(pat.snap[1].byt_dat[0], 0);
  // A settings screen without peers 14 to 17: nothing recorded.
  mnw.top_win = 3;
  WORLD_math_all_cases();
  EXPECT_EQ(pat.cntr_record, 0);
  net.use_ip[15] = 1;
  WORLD_math_all_cases();
  EXPECT_EQ(pat.cntr_record, 1);
}

// The "DATA" packet's rate: a rate of 0 sends nothing however long it
// stands; raised to 20 a second the next frame sends, and the one after
// waits 1/20 s less half a frame (0.05 - 0.01 s).
TEST_F(WorldStep, DataRateZeroSendsNothingAndRaisedSendsAgain) {
  NET_test_record(true);
  net.use_ip[19] = 1;
  mnw.Binet[2]   = 1;
  mnw.prd_FM     = 0.02f;
  const struct {
    float rate, real_time_s;
    size_t sent;  // packets sent so far
  } frames[] = {
      {0, 1.0f, 0},  {0, 1.5f, 0},  {0, 30.0f, 0},              // never at 0
      {20, 30.02f, 1},                                          // raised: at once
      {20, 30.05f, 1}, {20, 30.061f, 2},                        // due at 30.02 + 0.04
      {0, 60.0f, 2},                                            // back to 0
  };
  for (const auto& f : frames) {
    net.data_rate = f.rate;
    mnw.real_time = f.real_time_s;
    WORLD_math_all_cases();
    EXPECT_EQ(NET_test_sent().size(), f.sent) << "rate " << f.rate << " at " << f.real_time_s << " s";
  }
  NET_test_record(true);
}

// A fixture airport table: a placeholder at index 0 (the table's "none")
// and KSBD at index 1, its first runway at its published centre.
void ksbd_table() {
  vec_apt.assign(2, vec_apt_struct{});
  std::memcpy(vec_apt[0].apt_id, "ZERO", 5);
  std::memcpy(vec_apt[1].apt_id, ksbd::id, 5);
  vec_apt[1].ele_mtrs = ksbd::elev_ft * 0.3048f;
  vec_rwy_struct w{};
  w.lat = (float)ksbd::lat, w.lon = (float)ksbd::lon;
  vec_apt[0].rwy.push_back(w);
  vec_apt[1].rwy.push_back(w);
  apt_hash.clear();
  apt_hash[apt_key(vec_apt[1].apt_id)] = 1;
}

// Frames (puff20 each) until the download slot has finished one exchange,
// whole or failed.
void frames_until_downloaded() {
  for (int i = 0; i < 2000 && atm.rwx_percent_downloaded != 100.0f; i++) {
    WORLD_math_all_cases();
    SYS_sleep_ms(1);
  }
}

const char kCycle[] = "pub/data/observations/metar/cycles/23Z.TXT";
const char kReport[] =
    "2026/12/12 00:00\r\nKSBD 120030Z 25005KT 7SM BKN040 12/03 A3001\r\n\r\n";

TEST_F(WorldStep, WeatherDownloadAgainstALocalServer) {
  LocalHttpServer server;
  ASSERT_GT(server.port(), 0);
  server.folder().write(kCycle, kReport);
  TestTempDir app;
  const std::string old_app = app_path, old_server = net_weather_server;
  app_path           = app.path();
  net_weather_server = "127.0.0.1:" + std::to_string(server.port());  // the ":port" form
  ksbd_table();
  WORLD_test_set_utc(12, 12, 0, 30, 0);
  atm.use_rwx           = 1;
  atm.download_rwx      = 1;
  atm.rwx_check_minutes = 10.0f;
  atm.rwx_max_vis_nm    = 50.0f;
  mnw.puff20            = 1;
  mnw.real_time         = 100.0f;
  flt[0].dob_lat        = 34.5;
  flt[0].dob_lon        = -117.2;
  frames_until_downloaded();
  std::string host, file, disk;
  WORLD_test_download(&host, &file, &disk);
  EXPECT_EQ(file, "/pub/data/observations/metar/cycles/23Z.TXT");
  EXPECT_EQ(disk, app.path() + "METAR.rwx.part");
  EXPECT_EQ(atm.rwx_percent_downloaded, 100.0f);
  EXPECT_EQ(atm.rwx_next_check_time, 100.0f + 600.0f);
  EXPECT_EQ(test_read_file(app.path() + "METAR.rwx"), kReport);
  EXPECT_FALSE(SYS_is_file(disk.c_str())) << "the partial name is gone";
  // KSBD's report took hold: wind layer 0, the sea-level temperature (12 C
  // plus 2 C per 1000 ft of 1159 ft), the altimeter 30.01 inHg.
  EXPECT_EQ(atm.has_rwx, 1);
  EXPECT_EQ(atm.set_wind_dir_mag[0], 250.0f);
  EXPECT_EQ(atm.set_wind_spd_kts[0], 5.0f);
  EXPECT_NEAR(con.sl_T_cel, 12.0f + 2.318f, 1e-3f);
  EXPECT_NEAR(con.sl_P_pas, 30.01f * 3386.389f, 10.0f);
  EXPECT_EQ(atm.cld_type[0], 5);

  // Crossing a whole degree starts the next download at once.
  std::remove((app.path() + "METAR.rwx").c_str());
  atm.rwx_percent_downloaded = 0.0f;
  flt[0].dob_lat             = 35.01;
  frames_until_downloaded();
  EXPECT_EQ(test_read_file(app.path() + "METAR.rwx"), kReport);
  app_path           = old_app;
  net_weather_server = old_server;
  apt_hash.clear();
}

// A download that fails -- the server's 404, a body cut short, no server at
// all -- leaves the report file, the report's hold and the weather as they
// were, and leaves nothing beside them.
TEST_F(WorldStep, FailedWeatherDownloadsChangeNothing) {
  const struct {
    bool        serve, cut;
    const char* note;
  } cases[] = {
      {false, false, "404: no such cycle file"},
      {true, true, "closed halfway through the body"},
      {false, false, "nobody answers"},
  };
  for (int k = 0; k < 3; k++) {
    const auto&     c = cases[k];
    LocalHttpServer server;
    ASSERT_GT(server.port(), 0);
    if (c.serve) server.folder().write(kCycle, kReport);
    if (c.cut) server.folder().write(std::string(kCycle) + ".cut", "");
    TestTempDir app;
    const std::string old_app = app_path, old_server = net_weather_server;
    app_path = app.path();
    app.write("METAR.rwx", "KSBD 111200Z 09009KT 2SM OVC010 01/M01 A2900\r\n");
    // Port 1 of the loopback: nobody listens, the connection is refused.
    net_weather_server = "127.0.0.1:" + std::to_string(k == 2 ? 1 : server.port());
    ksbd_table();
    WORLD_test_reset();
    WORLD_test_set_utc(12, 12, 0, 30, 0);
    atm.use_rwx = 1, atm.download_rwx = 1, atm.has_rwx = 1;
    atm.rwx_check_minutes = 10.0f;
    atm.rwx_percent_downloaded = 0.0f;
    atm.set_wind_dir_mag[0] = 123.0f, atm.set_wind_spd_kts[0] = 7.0f;
    con.sl_T_cel  = 15.0f;
    con.sl_P_pas  = 101325.0f;
    mnw.puff20    = 1;
    mnw.real_time = 100.0f;
    flt[0].dob_lat = 34.5, flt[0].dob_lon = -117.2;
    // Attempts follow one another (each failure frees the slot for the
    // next); between two of them no partial file may be left standing.
    const std::string part = app.path() + "METAR.rwx.part";
    for (int i = 0; i < 3000; i++) {
      WORLD_math_all_cases();
      SYS_sleep_ms(1);
      if (i >= 200 && !SYS_is_file(part.c_str())) break;
    }
    EXPECT_EQ(test_read_file(app.path() + "METAR.rwx"), "KSBD 111200Z 09009KT 2SM OVC010 01/M01 A2900\r\n")
        << c.note;
    EXPECT_NE(atm.rwx_percent_downloaded, 100.0f) << c.note;
    EXPECT_EQ(atm.has_rwx, 1) << c.note;
    EXPECT_EQ(atm.set_wind_dir_mag[0], 123.0f) << c.note;
    EXPECT_EQ(atm.set_wind_spd_kts[0], 7.0f) << c.note;
    EXPECT_EQ(con.sl_T_cel, 15.0f) << c.note;
    EXPECT_EQ(con.sl_P_pas, 101325.0f) << c.note;
    EXPECT_FALSE(SYS_is_file(part.c_str())) << c.note << ": no partial file is left";
    net_check_test_reset();
    app_path           = old_app;
    net_weather_server = old_server;
    apt_hash.clear();
  }
}

// ---------------------------------------------------------------------------
// In flight
// ---------------------------------------------------------------------------

class InFlight : public WorldStep {
protected:
  void SetUp() override {
    WorldStep::SetUp();
    msc.log_index = 3;
    vec_apt.assign(2, vec_apt_struct{});
    std::memcpy(vec_apt[0].apt_id, "AAAA", 5);
    std::memcpy(vec_apt[1].apt_id, "BBBB", 5);
    atm.vis_sky = 50000.0f;
  }
  void frames(int n, int onground, float dt = 1.0f) {
    mnw.prd_FM          = dt;
    flt[0].onground_any = onground;
    for (int i = 0; i < n; i++) WORLD_math_in_flight();
  }
};

TEST_F(InFlight, BounceCountsOneLanding) {
  frames(100, 0);
  frames(1, 1);
  frames(5, 0);
  frames(1, 1);
  EXPECT_EQ(msc.log_numb_land[3], 1);
  EXPECT_STREQ(msc.log_dest[3], "AAAA");
  frames(70, 0);
  frames(1, 1);
  EXPECT_EQ(msc.log_numb_land[3], 2);
}

TEST_F(InFlight, CrossCountryOnlyBetweenAirports) {
  frames(100, 0);
  frames(1, 1);  // first touchdown at AAAA
  frames(3600, 0);
  frames(1, 1);  // touch-and-go at AAAA again
  EXPECT_EQ(msc.log_xcnt_time[3], 0.0f);
  frames(3600, 0);
  msc.loc_apt_wrl = 1;
  frames(1, 1);
  EXPECT_NEAR(msc.log_xcnt_time[3], 2.0f + 100.0f / 3600.0f, 1e-3f);
  EXPECT_STREQ(msc.log_dest[3], "BBBB");
  // An airport index that names no airport leaves the destination empty.
  msc.loc_apt_wrl = 7;
  frames(100, 0);
  frames(1, 1);
  EXPECT_STREQ(msc.log_dest[3], "");
}

TEST_F(InFlight, NightAndInstrumentTime) {
  struct Case {
    float hour, vis_nm;
    bool  night, inst;
  } cases[] = {{19.5f, 5, true, false}, {19.0f, 5, false, false}, {5.0f, 5, false, false},
               {4.9f, 5, true, false},  {12.0f, 3, false, false}, {12.0f, 2.9f, false, true}};
  for (const Case& c : cases) {
    msc.log_nigt_time[3] = msc.log_inst_time[3] = 0.0f;
    // A step too small to move the clock: local time stays the hour
    // (longitude 0), but the times still grow.
    mnw.zulu_time = c.hour * 3600.0f;
    atm.vis_sky   = c.vis_nm * con.nmtomtrs;
    frames(1, 0, 1e-6f);
    EXPECT_EQ(msc.log_nigt_time[3] > 0.0f, c.night) << c.hour;
    EXPECT_EQ(msc.log_inst_time[3] > 0.0f, c.inst) << c.vis_nm;
  }
}

// A clock set huge (from a packet or a situation file) comes back inside
// the day in one step: a wrap by whole days one at a time stalls once one
// ulp of the value exceeds a day. The step runs first in a child with an
// alarm set, so a stall ends it by the signal.
TEST_F(InFlight, HugeClocksWrapIntoTheDay) {
  for (float zulu : {3e38f, -3e38f, 1e17f, -FLT_MAX}) {
    SCOPED_TRACE(zulu);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
          alarm(20);
          mnw.zulu_time = zulu;
          frames(1, 0, 0.1f);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    if (HasFailure()) return;
    mnw.zulu_time = zulu;
    frames(1, 0, 0.1f);
    EXPECT_TRUE(mnw.zulu_time >= 0.0f && mnw.zulu_time <= 86400.0f) << mnw.zulu_time;
    EXPECT_TRUE(mnw.locl_time >= 0.0f && mnw.locl_time <= 86400.0f) << mnw.locl_time;
  }
}

TEST_F(InFlight, ClocksAndStopwatch) {
  mnw.timer_running = 1;
  mnw.timr_time     = 3599.9f;
  mnw.zulu_time     = 86399.9f;
  flt[0].dob_lon    = 37.6;
  frames(1, 0, 0.2f);
  EXPECT_NEAR(mnw.timr_time, 0.1f, 1e-3f);
  EXPECT_NEAR(mnw.zulu_time, 0.1f, 1e-2f);
  EXPECT_NEAR(mnw.locl_time, 10800.1f, 1e-2f);
  EXPECT_FLOAT_EQ(mnw.hobs_time, 0.2f);
  // No logbook entry: the times go nowhere, and nothing breaks.
  msc.log_index = -1;
  frames(100, 0);
  frames(1, 1);
  EXPECT_EQ(msc.log_numb_land[3], 0);
  // A position that is not finite keeps the variation and local time.
  env.mag_var    = 4.0f;
  flt[0].dob_lat = NAN;
  const float locl = mnw.locl_time;
  frames(1, 0);
  EXPECT_EQ(env.mag_var, 4.0f);
  EXPECT_EQ(mnw.locl_time, locl);
}

TEST_F(InFlight, MagneticVariation) {
  // Telling values of the grid within 5 degrees, west positive.
  struct Case {
    int   row, col;
    float want;
  } cases[] = {{26, 21, 12.5f}, {28, 36, 3.1f},  {18, 0, -10.2f}, {18, 12, -9.3f}, {18, 24, 13.8f},
               {18, 36, 7.5f},  {18, 48, 4.2f},  {18, 60, -1.1f}, {18, 72, -10.2f}, {0, 0, -152.3f},
               {0, 12, -92.3f}, {0, 24, -32.3f}, {0, 36, 27.7f},  {0, 48, 87.7f}};
  for (const Case& c : cases) EXPECT_NEAR(raw_mag_var[c.row][c.col], c.want, 5.0f) << c.row << " " << c.col;
  for (int r = 0; r < MAG_VAR_ROWS; r++) EXPECT_EQ(raw_mag_var[r][0], raw_mag_var[r][72]);

  // Interpolation: a grid point, the middle of a cell, the last row and the
  // last column.
  EXPECT_NEAR(WORLD_mag_var(40.0f, -75.0f), raw_mag_var[26][21], 1e-4f);
  EXPECT_NEAR(WORLD_mag_var(42.5f, -72.5f),
              0.25f * (raw_mag_var[26][21] + raw_mag_var[27][21] + raw_mag_var[26][22] + raw_mag_var[27][22]), 1e-4f);
  EXPECT_NEAR(WORLD_mag_var(90.0f, 10.0f), raw_mag_var[36][38], 1e-4f);
  EXPECT_NEAR(WORLD_mag_var(10.0f, 180.0f), raw_mag_var[20][72], 1e-4f);
  flt[0].dob_lat = 40.0;
  flt[0].dob_lon = -75.0;
  frames(1, 0);
  EXPECT_NEAR(env.mag_var, raw_mag_var[26][21], 1e-4f);
  env.planet = 1;
  frames(1, 0);
  EXPECT_EQ(env.mag_var, 0.0f);
}

}  // namespace
