// The trainer flown by its autopilot in the real flight model: heading and
// altitude hold, and a turn to a new heading, modes set only by the key
// commands, the throttle fixed as a pilot would set it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sstream>
#include <string>
#include <vector>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/sound_local.h"
#include "nav/io_apt_nav.h"
#include "screens/hl_dataout.h"
#include "shell/EVENT.h"
#include "sim/autopilot.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

#define NEED_HARNESS(h) \
  if (!(h).ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the aircraft")

struct Extremes {
  float alt_ft = 0.0f, hdg_deg = 0.0f, bank_deg = 0.0f;
};

// Flies 'seconds', keeping the largest altitude and heading deviation from
// the targets and the largest bank.
Extremes hold(FlightHarness& h, float seconds, float alt_ft, float hdg_mag) {
  Extremes  x;
  const int n = (int)(seconds / h.frame_s);
  for (int i = 0; i < n; i++) {
    h.frame();
    x.alt_ft   = std::max(x.alt_ft, std::fabs(flt[0].ind_h_ft[0] - alt_ft));
    x.hdg_deg  = std::max(x.hdg_deg, std::fabs(wrap180(flt[0].ind_psi_mag[0] - hdg_mag)));
    x.bank_deg = std::max(x.bank_deg, std::fabs(flt[0].phi));
  }
  return x;
}

TEST(AutopilotFlight, TrainerHoldsHeadingAndAltitudeThenTurns) {
  FlightHarness h;
  NEED_HARNESS(h);
  h.frame_s = 1.0f / 60.0f;
  h.place(5000.0f * 0.3048f, 100.0f, 60.0f);
  h.throttle(0.75f);
  h.run(2.0f);
  ASSERT_EQ(nav.mode_fdir, AP_FDIR_ENGAGED);
  APP_handlekey_slot(AP_HDG_SELECT);  // heading: the present one
  APP_handlekey_slot(AP_ALT_ARMED);  // altitude: the present one, captured at once
  h.frame();
  EXPECT_EQ(nav.mode_hdng, AP_HDG_SELECT);
  EXPECT_EQ(nav.mode_alt_, AP_ALT_HOLD);
  const float alt_ft = nav.alt_hold_ft_use, hdg0 = nav.hdg_hold_mag[0];
  h.run(30.0f);  // settle
  const Extremes hold1 = hold(h, 300.0f, alt_ft, hdg0);
  std::printf("hold 5 min: altitude %.1f ft, heading %.2f deg, bank %.2f deg\n", hold1.alt_ft, hold1.hdg_deg,
              hold1.bank_deg);
  EXPECT_LE(hold1.alt_ft, 50.0f);
  EXPECT_LE(hold1.hdg_deg, 2.0f);
  EXPECT_LE(hold1.bank_deg, 3.0f);
  // A turn of 90 degrees to the right: the heading bug moved as its knob
  // moves it.
  nav.hdg_hold_mag[0] = std::fmod(hdg0 + 90.0f, 360.0f);
  const float b_std   = std::atan(flt[0].V_msc / con.g * 3.0f * con.degtorad) * con.radtodeg;
  float       bank = 0.0f, overshoot = 0.0f, alt_dev = 0.0f;
  for (int i = 0; i < (int)(120.0f / h.frame_s); i++) {
    h.frame();
    bank    = std::max(bank, std::fabs(flt[0].phi));
    alt_dev = std::max(alt_dev, std::fabs(flt[0].ind_h_ft[0] - alt_ft));
    overshoot = std::max(overshoot, wrap180(flt[0].ind_psi_mag[0] - nav.hdg_hold_mag[0]));
  }
  std::printf("turn: bank %.2f (standard %.2f) deg, overshoot %.2f deg, altitude %.1f ft\n", bank, b_std, overshoot,
              alt_dev);
  EXPECT_LE(bank, b_std + 2.0f);
  EXPECT_LE(overshoot, 5.0f);
  EXPECT_LE(alt_dev, 100.0f);
  EXPECT_LE(std::fabs(wrap180(flt[0].ind_psi_mag[0] - nav.hdg_hold_mag[0])), 2.0f);
}

// [SECTION] The ILS and the touchdown

// The data groups the closed loops record, and the cells of a "Data.out"
// row they give (cells of no value are not written): 1 the times (5), 16
// the angles and the heading bug (6), 18 position and altitudes (7), 93 the
// needles (8), 101 the director (6), 108 the modes (6), 109 the targets (7).
constexpr int LOOP_GROUPS[] = {1, 16, 18, 93, 101, 108, 109};
enum LoopCell : size_t {
  C_TIME = 0,
  C_PHI = 5 + 1, C_PSI_MAG = 5 + 3,
  C_ELE_FT = 11 + 2, C_IND_FT = 11 + 4,
  C_HDEF = 18 + 0, C_VDEF = 18 + 1, C_DME = 18 + 3,
  C_FDIR = 26 + 1,
  C_THRO = 32 + 0, C_HDNG = 32 + 1, C_ALT = 32 + 2, C_HNAV = 32 + 3, C_GLS = 32 + 4,
  C_WIDTH = 45
};

void record_groups(const std::string& path) {
  std::fill(std::begin(mnw.Bdisk), std::end(mnw.Bdisk), 0);
  for (int g : LOOP_GROUPS) mnw.Bdisk[g] = 1;
  dat.open(path, false);
}
// The rows of a "Data.out" by position, the numbers of each row.
std::vector<std::vector<double>> read_rows(const std::string& path) {
  dat.close();
  std::fill(std::begin(mnw.Bdisk), std::end(mnw.Bdisk), 0);
  std::vector<std::vector<double>> rows;
  std::istringstream               in(test_read_file(path));
  for (std::string line; std::getline(in, line);) {
    std::vector<double> row;
    std::istringstream  cells(line);
    for (std::string cell; std::getline(cells, cell, '|');) {
      char*        end = nullptr;
      const double x   = std::strtod(cell.c_str(), &end);
      if (end != cell.c_str()) row.push_back(x);
    }
    if (row.size() == C_WIDTH) rows.push_back(row);
  }
  return rows;
}

// The fixture ILS of XSEA's runway 09x (12,000 ft along 090.0 true from
// its centre at 34.0 N, 117.5 W, field elevation 0), laid out as the planet
// generator lays KSBD's: the localizer and its DME 0.003 degrees beyond the
// far end, the 3-degree glide slope 0.0015 degrees past the threshold, the
// outer and middle markers 0.075 and 0.009 degrees before it. On 109.10.
constexpr double XSEA_LAT = 34.0, XSEA_LON = -117.5, XSEA_CRS = 90.0, XSEA_LEN_FT = 12000.0;
constexpr int    XSEA_ILS_FRQ = 10910;
// A point 'dist_deg' degrees from (lat, lon) along psi_deg true.
void xsea_offset(double lat, double lon, double psi_deg, double dist_deg, double* olat, double* olon) {
  *olat = lat + dist_deg * std::cos(psi_deg * M_PI / 180.0);
  *olon = lon + dist_deg * std::sin(psi_deg * M_PI / 180.0) / std::cos(lat * M_PI / 180.0);
}
double xsea_half_deg() { return XSEA_LEN_FT * 0.3048 / 2.0 / 111120.0; }
void   xsea_threshold(double* lat, double* lon) {
  xsea_offset(XSEA_LAT, XSEA_LON, XSEA_CRS + 180.0, xsea_half_deg(), lat, lon);
}
// Writes the fixture's "nav.dat" into 'dir' and reads it with the navaid
// reader, the aids in the region marked so.
bool load_xsea_ils(const std::string& dir) {
  double thr_lat, thr_lon, loc_lat, loc_lon, gs_lat, gs_lon, om_lat, om_lon, mm_lat, mm_lon;
  xsea_threshold(&thr_lat, &thr_lon);
  xsea_offset(XSEA_LAT, XSEA_LON, XSEA_CRS, xsea_half_deg() + 0.003, &loc_lat, &loc_lon);
  xsea_offset(thr_lat, thr_lon, XSEA_CRS, 0.0015, &gs_lat, &gs_lon);
  xsea_offset(thr_lat, thr_lon, XSEA_CRS + 180.0, 0.075, &om_lat, &om_lon);
  xsea_offset(thr_lat, thr_lon, XSEA_CRS + 180.0, 0.009, &mm_lat, &mm_lon);
  std::string text = "I\r\n810 Version - test fixture.\r\n";
  char        row[160];
  auto add = [&](int type, double lat, double lon, int frq, int range, double psi, const char* id, const char* name) {
    std::snprintf(row, sizeof row, "%d %11.6f %12.6f %6d %5d %3d %11.3f %s %s\r\n", type, lat, lon, 0, frq, range, psi,
                  id, name);
    text += row;
  };
  add(4, loc_lat, loc_lon, XSEA_ILS_FRQ, 18, XSEA_CRS, "ISEA", "XSEA 09 ILS");
  add(6, gs_lat, gs_lon, XSEA_ILS_FRQ, 10, 300000.0 + XSEA_CRS, "ISEA", "XSEA 09 GS");
  add(7, om_lat, om_lon, 0, 0, XSEA_CRS, "----", "XSEA 09 OM");
  add(8, mm_lat, mm_lon, 0, 0, XSEA_CRS, "----", "XSEA 09 MM");
  add(12, loc_lat, loc_lon, XSEA_ILS_FRQ, 18, 0.0, "ISEA", "XSEA 09 DME-ILS");
  text += "99\r\n";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::ofstream(dir + "nav.dat", std::ios::binary) << text;
  env.planet = 0;
  ear_path   = dir;
  if (IO_nav(0) != 1) return false;
  for (vec_nav_struct& n : vec_nav)
    n.in_reg = n.lat >= env.lat_sou && n.lat < env.lat_sou + 2 && n.lon >= env.lon_wes && n.lon < env.lon_wes + 3;
  return vec_nav.size() == 6 + 5;  // the ships' six, then the fixture's
}

// The runway's centre line in nm from the threshold: along the approach
// course (negative before the threshold) and across it (right positive).
struct Track {
  double along_nm, right_nm;
};
Track track_of(double lat, double lon) {
  double thr_lat, thr_lon;
  xsea_threshold(&thr_lat, &thr_lon);
  const double c = XSEA_CRS * M_PI / 180.0;
  const double n = (lat - thr_lat) * 60.0;
  const double e = (lon - thr_lon) * 60.0 * std::cos(thr_lat * M_PI / 180.0);
  return {e * std::sin(c) + n * std::cos(c), e * std::cos(c) - n * std::sin(c)};
}

// The trainer 15 nm out on XSEA's fixture localizer, 1.5 nm right of the
// centre line, heading 30 degrees left of the course, 3,500 ft above the
// field, 90 kt: heading and altitude hold, then NAV and APR by their keys;
// the captures, the power back to 0.35 with carburettor heat down the slope,
// the needles on the way down to 200 ft, then the power closed at 50 ft and
// the autopilot's disconnection at the first contact. Read through
// "Data.out".
TEST(AutopilotFlight, TrainerFliesAnIlsAndLetsGoAtTouchdown) {
  FlightHarness h;
  NEED_HARNESS(h);
  h.frame_s = 1.0f / 60.0f;
  h.start_at_xsea();  // the region of the fixture airport
  ASSERT_TRUE(load_xsea_ils(std::string(test_binary_dir()) + "/xsea_ils_fixture/"));
  double thr_lat, thr_lon;
  xsea_threshold(&thr_lat, &thr_lon);
  const double c = XSEA_CRS * M_PI / 180.0, coslat = std::cos(thr_lat * M_PI / 180.0);
  const double e = -15.0 * std::sin(c) + 1.5 * std::cos(c), n = -15.0 * std::cos(c) - 1.5 * std::sin(c);
  stg.cus_lat      = (float)(thr_lat + n / 60.0);
  stg.cus_lon      = (float)(thr_lon + e / 60.0 / coslat);
  stg.cus_alt_mtrs = 3500.0f * con.fttomtrs;
  stg.cus_psi_true = (float)XSEA_CRS - 30.0f;
  stg.cus_v_msc = 90.0f * con.ktstomsc, stg.cus_pwr = 0.6f;
  h.start_at_xsea(1200, 0);
  stg.avionics = 1, stg.battery = 1, veh[0].beacon_EQ = 1;
  nav.Nfreq[0]  = XSEA_ILS_FRQ;  // NAV1 on "ISEA"
  nav.HSI_sel[0] = 0;
  const std::string path = app_path + "Data.out";
  record_groups(path);
  h.throttle(0.6f);  // level at about 86 KIAS
  h.run(2.0f);
  ASSERT_EQ(nav.mode_fdir, AP_FDIR_ENGAGED);
  APP_handlekey_slot(AP_HDG_SELECT);  // heading: the present one, the intercept
  APP_handlekey_slot(AP_ALT_ARMED);  // altitude: the present one
  h.run(1.0f);
  APP_handlekey_slot(AP_HNAV_ARMED);  // NAV armed
  APP_handlekey_slot(AP_GLS_ARMED);  // APR armed
  SOUND_test_record(true);
  float t_contact = -1.0f, sink_fpm = 0.0f, at_200_right_m = 1e9f, along_td = 0.0f;
  bool  power_closed = false, slope_power = false;
  for (int i = 0; i < (int)(900.0f / h.frame_s) && t_contact < 0.0f; i++) {
    h.frame();
    const Track  k      = track_of(flt[0].dob_lat, flt[0].dob_lon);
    const double hat_ft = flt[0].dat_ele * con.mtrstoft;
    if (at_200_right_m > 1e8f && nav.mode_gls_ == AP_GLS_CAPTURED && hat_ft < 200.0)
      at_200_right_m = (float)(k.right_nm * 1852.0);
    // Down the slope the power comes back with the carburettor heat on (at
    // part throttle without it the ice grows until the engine stops).
    if (!slope_power && nav.mode_gls_ == AP_GLS_CAPTURED) {
      slope_power = true;
      h.throttle(0.35f);
      APP_handlekey_slot(68);
    }
    if (!power_closed && nav.mode_gls_ == AP_GLS_CAPTURED && flt[0].y_agl_mtr * con.mtrstoft < 50.0f) {
      power_closed = true;
      h.throttle(0.0f);
    }
    if (flt[0].onground_any) {
      // The contact is found by the flight model after the autopilot's
      // step: the next step lets go.
      t_contact = mnw.totl_time, sink_fpm = -flt[0].Vh_fpm, along_td = (float)k.along_nm;
      h.frame();
      EXPECT_EQ(nav.mode_fdir, AP_FDIR_OFF);
      for (int m : {nav.mode_thro, nav.mode_hdng, nav.mode_alt_, nav.mode_hnav, nav.mode_gls_}) EXPECT_EQ(m, AP_OFF);
    }
  }
  ASSERT_GT(t_contact, 0.0f) << "no touchdown";
  // The disconnection's code stands for 4 s.
  float code3_s = stg.ann_code[3] ? h.frame_s : 0.0f;
  for (int i = 0; i < (int)(6.0f / h.frame_s); i++) {
    h.frame();
    if (stg.ann_code[3]) code3_s += h.frame_s;
  }
  EXPECT_NEAR(code3_s, 4.0f, 0.1f);
  int horns = 0;
  for (const SoundSetCall& s : SOUND_test_calls()) horns += s.snd_en == 53;
  SOUND_test_record(false);
  EXPECT_EQ(horns, 1);
  std::printf("touchdown %.0f ft past the threshold, sink %.0f fpm\n", along_td * 6076.1, sink_fpm);

  // The recording: captures, needles from 60 s after each capture to 200 ft
  // above the threshold.
  const auto rows = read_rows(path);
  ASSERT_GT(rows.size(), 1000u);
  double t22 = -1, t24 = -1, d22 = 0, d24 = 0, hdef = 0, vdef = 0, alt_at_24 = -1;
  for (const auto& r : rows) {
    const double t = r[C_TIME];
    if (t22 < 0 && r[C_HNAV] == 22) t22 = t, d22 = r[C_DME];
    if (t24 < 0 && r[C_GLS] == 24) t24 = t, d24 = r[C_DME], alt_at_24 = r[C_ALT];
    if (r[C_ELE_FT] < 200.0 && t24 > 0) continue;
    if (t22 > 0 && t > t22 + 60.0) hdef = std::max(hdef, std::fabs(r[C_HDEF]));
    if (t24 > 0 && t > t24 + 60.0) vdef = std::max(vdef, std::fabs(r[C_VDEF]));
  }
  // The DME stands with the localizer beyond the far end. At 3,500 ft the
  // 3-degree slope from its antenna (0.09 nm past the threshold) lies
  // 3,500 / (6,076 x tan 3) = 11.0 nm out, 10.9 nm from the threshold.
  double loc_lat, loc_lon;
  xsea_offset(XSEA_LAT, XSEA_LON, XSEA_CRS, xsea_half_deg() + 0.003, &loc_lat, &loc_lon);
  const double dme_nm = track_of(loc_lat, loc_lon).along_nm;
  std::printf("localizer captured %.1f nm out, glide slope %.1f nm; needles: %.2f and %.2f dots; at 200 ft %.1f m "
              "right of the centre line\n",
              d22 - dme_nm, d24 - dme_nm, hdef, vdef, at_200_right_m);
  EXPECT_GT(t22, 0.0);
  EXPECT_GT(t24, 0.0);
  EXPECT_GT(d22 - dme_nm, 12.0);
  EXPECT_NEAR(d24 - dme_nm, 10.9, 0.3);
  EXPECT_EQ(alt_at_24, 9.0) << "the glide slope's capture ends the altitude hold";
  // The localizer converges from a 2.4-dot capture at a 16-degree cut: 60 s
  // after the capture the needle is still 1.13 dots out (the first working
  // build's band), 0.3 dots after 100 s.
  EXPECT_LE(hdef, 1.2);
  EXPECT_LE(vdef, 1.0);
  EXPECT_LE(std::fabs(at_200_right_m), 30.0f);
}

// [SECTION] The airliner's climb

// The airliner at 10,000 ft and 250 KIAS climbs by level change to a dialled
// 15,000 ft: the altitude mode arms with the autothrottle 150 ft before and
// captures at 25 ft, then holds the altitude and the speed for 3 minutes.
// Then vertical speed and altitude select to 17,000 ft at 1,500 ft/min,
// steady at the commanded rate with the autothrottle holding the speed; the
// alerter (called each frame as the combined selector's drawer calls it
// with power) sounds and lights for 2 s at 1,000 and at 50 ft to go.
TEST(AutopilotFlight, AirlinerLevelChangeCaptureAndAlerter) {
  FlightHarness h("Aircraft/Heavy Metal/B747-400 United/United-Air.acf");
  NEED_HARNESS(h);
  h.frame_s = 1.0f / 60.0f;
  const float tas_kts = 250.0f / std::sqrt(0.7385f);  // ISA density ratio at 10,000 ft
  h.place(10000.0f * con.fttomtrs, tas_kts, 90.0f);
  stg.avionics = 1, stg.battery = 1;
  h.throttle(0.6f);
  h.run(2.0f);
  ASSERT_EQ(nav.mode_fdir, AP_FDIR_ENGAGED);
  APP_handlekey_slot(AP_HDG_SELECT);  // heading hold
  APP_handlekey_slot(AP_ALT_ARMED);  // altitude hold at the present altitude
  h.run(1.0f);
  nav.km_is_mach        = 0;
  nav.asi_hold_kts_mac  = 250.0f;
  nav.alt_hold_ft_dial  = 15000.0f;
  APP_handlekey_slot(AP_FLCH);  // level change
  ASSERT_EQ(nav.mode_alt_, AP_FLCH);
  float to_go_at_15 = -1.0f, to_go_at_16 = -1.0f;
  int   thro_at_15 = 0;
  for (int i = 0; i < (int)(600.0f / h.frame_s) && to_go_at_16 < 0.0f; i++) {
    h.frame();
    const float to_go = nav.alt_hold_ft_dial - flt[0].ind_h_ft[0];
    if (to_go_at_15 < 0.0f && nav.mode_alt_ == AP_ALT_ARMED) to_go_at_15 = to_go, thro_at_15 = nav.mode_thro;
    if (to_go_at_16 < 0.0f && nav.mode_alt_ == AP_ALT_HOLD) to_go_at_16 = to_go;
  }
  std::printf("level change: altitude select %.0f ft before (autothrottle %d), captured %.1f ft before\n",
              to_go_at_15, thro_at_15, to_go_at_16);
  EXPECT_NEAR(to_go_at_15, 150.0f, 20.0f);
  EXPECT_EQ(thro_at_15, 10);
  EXPECT_NEAR(to_go_at_16, 25.0f, 10.0f);
  ASSERT_EQ(nav.mode_alt_, AP_ALT_HOLD);
  h.run(30.0f);  // settle
  float alt_dev = 0.0f, kts_dev = 0.0f;
  for (int i = 0; i < (int)(180.0f / h.frame_s); i++) {
    h.frame();
    alt_dev = std::max(alt_dev, std::fabs(flt[0].ind_h_ft[0] - nav.alt_hold_ft_use));
    kts_dev = std::max(kts_dev, std::fabs(flt[0].ind_v_kts[0] - 250.0f));
  }
  std::printf("airliner hold 3 min: altitude %.1f ft, speed %.2f kt\n", alt_dev, kts_dev);
  EXPECT_LE(alt_dev, 50.0f);
  EXPECT_LE(kts_dev, 5.0f);

  // Vertical speed, then altitude select: the alerter.
  nav.alt_hold_ft_dial = 17000.0f;
  nav.vvi_hold_fpm     = 1500.0f;
  APP_handlekey_slot(AP_VVI);
  APP_handlekey_slot(AP_ALT_ARMED);
  SOUND_test_record(true);
  struct Alert {
    float to_go_ft, lit_s;
  };
  std::vector<Alert> alerts;
  bool               was = false;
  // The climb after its first 20 s: rate, speed and pitch.
  float vvi_lo = 1e9f, vvi_hi = -1e9f, kts_lo = 1e9f, kts_hi = -1e9f, the_lo = 1e9f, the_hi = -1e9f;
  const float t_climb = mnw.totl_time;
  for (int i = 0; i < (int)(240.0f / h.frame_s) && nav.mode_alt_ != AP_ALT_HOLD; i++) {
    h.frame();
    if (mnw.totl_time > t_climb + 20.0f && nav.alt_hold_ft_dial - flt[0].ind_h_ft[0] > 700.0f) {
      vvi_lo = std::min(vvi_lo, flt[0].ind_vvi_fpm[0]), vvi_hi = std::max(vvi_hi, flt[0].ind_vvi_fpm[0]);
      kts_lo = std::min(kts_lo, flt[0].ind_v_kts[0]), kts_hi = std::max(kts_hi, flt[0].ind_v_kts[0]);
      the_lo = std::min(the_lo, flt[0].the), the_hi = std::max(the_hi, flt[0].the);
    }
    const bool lit = alt_BEEP() != 0;
    if (lit && !was) alerts.push_back({nav.alt_hold_ft_dial - flt[0].ind_h_ft[0], 0.0f});
    if (lit) alerts.back().lit_s += h.frame_s;
    was = lit;
  }
  h.run(3.0f);
  int tones = 0;
  for (const SoundSetCall& s : SOUND_test_calls()) tones += s.snd_en == 72;
  SOUND_test_record(false);
  std::printf("climb at 1,500 ft/min: %.0f to %.0f ft/min, %.1f to %.1f kt, pitch %.2f to %.2f deg, levers %.3f\n",
              vvi_lo, vvi_hi, kts_lo, kts_hi, the_lo, the_hi, flt[0].engn[0].thro_ref);
  for (const Alert& a : alerts) std::printf("alert %.0f ft to go, lit %.2f s\n", a.to_go_ft, a.lit_s);
  // Before the surfaces travelled from their positions without the trim,
  // this climb diverged in pitch (+-25 degrees, 248 -> 206 kt) at full power
  // too.
  EXPECT_GE(vvi_lo, 1400.0f);
  EXPECT_LE(vvi_hi, 1600.0f);
  EXPECT_GE(kts_lo, 240.0f);
  EXPECT_LE(kts_hi, 255.0f);
  EXPECT_LE(std::max(std::fabs(the_lo), std::fabs(the_hi)), 10.0f);
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_NEAR(alerts[0].to_go_ft, 1000.0f, 50.0f);
  EXPECT_NEAR(alerts[1].to_go_ft, 50.0f, 30.0f);
  for (const Alert& a : alerts) EXPECT_NEAR(a.lit_s, 2.0f, 0.05f);
  EXPECT_EQ(tones, 2);
}

}  // namespace

