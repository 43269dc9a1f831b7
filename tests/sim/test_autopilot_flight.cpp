// The trainer flown by its autopilot in the real flight model: heading and
// altitude hold, and a turn to a new heading, modes set only by the key
// commands, the throttle fixed as a pilot would set it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <sstream>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "devices/sound_local.h"
#include "nav/ksbd.h"
#include "screens/hl_dataout.h"
#include "shell/EVENT.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

#define NEED_HARNESS(h) \
  if (!(h).ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the aircraft")

float wrap180(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  return a;
}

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
  ASSERT_EQ(nav.mode_fdir, 2);
  APP_handlekey_slot(11);  // heading: the present one
  APP_handlekey_slot(15);  // altitude: the present one, captured at once
  h.frame();
  EXPECT_EQ(nav.mode_hdng, 11);
  EXPECT_EQ(nav.mode_alt_, 16);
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

// Runway 06's centre line in nm from its threshold: along the approach
// course (negative before the threshold) and across it (right positive).
struct Track {
  double along_nm, right_nm;
};
Track track_of(double lat, double lon) {
  const double c = ksbd::rwy_psi * M_PI / 180.0;
  const double n = (lat - ksbd::thr06_lat) * 60.0;
  const double e = (lon - ksbd::thr06_lon) * 60.0 * std::cos(ksbd::thr06_lat * M_PI / 180.0);
  return {e * std::sin(c) + n * std::cos(c), e * std::cos(c) - n * std::sin(c)};
}

// The trainer 15 nm out on KSBD's runway-06 localizer (the generated
// planet's ILS "ISBD", 3 degrees), 1.5 nm right of the centre line, heading
// 30 degrees left of the course, 3,500 ft above the field, 90 kt: heading
// and altitude hold, then NAV and APR by their keys; the captures, the
// needles on the way down to 200 ft, then the power closed at 50 ft and
// the autopilot's disconnection at the first contact. Read through
// "Data.out".
TEST(AutopilotFlight, TrainerFliesKsbdsIlsAndLetsGoAtTouchdown) {
  FlightHarness h;
  NEED_HARNESS(h);
  ASSERT_TRUE(h.start_at_ksbd(608, 603));  // reads the navaids
  const double c = ksbd::rwy_psi * M_PI / 180.0, coslat = std::cos(ksbd::thr06_lat * M_PI / 180.0);
  const double e = -15.0 * std::sin(c) + 1.5 * std::cos(c), n = -15.0 * std::cos(c) - 1.5 * std::sin(c);
  stg.cus_lat      = (float)(ksbd::thr06_lat + n / 60.0);
  stg.cus_lon      = (float)(ksbd::thr06_lon + e / 60.0 / coslat);
  stg.cus_alt_mtrs = (ksbd::elev_ft + 3500.0f) * con.fttomtrs;
  stg.cus_psi_true = (float)ksbd::rwy_psi - 30.0f;
  stg.cus_v_msc = 90.0f * con.ktstomsc, stg.cus_pwr = 0.6f;
  h.frame_s = 1.0f / 60.0f;
  ASSERT_TRUE(h.start_at_ksbd(1200, 0));
  stg.avionics = 1, stg.battery = 1, veh[0].beacon_EQ = 1;
  nav.Nfreq[0]  = 11095;  // NAV1 on "ISBD"
  nav.HSI_sel[0] = 0;
  const std::string path = app_path + "Data.out";
  record_groups(path);
  h.throttle(0.6f);  // level at about 86 KIAS; kept down the slope
  h.run(2.0f);
  ASSERT_EQ(nav.mode_fdir, 2);
  APP_handlekey_slot(11);  // heading: the present one, the intercept
  APP_handlekey_slot(15);  // altitude: the present one
  h.run(1.0f);
  APP_handlekey_slot(21);  // NAV armed
  APP_handlekey_slot(23);  // APR armed
  SOUND_test_record(true);
  float t_contact = -1.0f, sink_fpm = 0.0f, at_200_right_m = 1e9f, along_td = 0.0f;
  bool  power_closed = false;
  for (int i = 0; i < (int)(900.0f / h.frame_s) && t_contact < 0.0f; i++) {
    h.frame();
    const Track  k      = track_of(flt[0].dob_lat, flt[0].dob_lon);
    const double hat_ft = flt[0].dat_ele * con.mtrstoft - ksbd::elev_ft;
    if (at_200_right_m > 1e8f && nav.mode_gls_ == 24 && hat_ft < 200.0) at_200_right_m = (float)(k.right_nm * 1852.0);
    if (!power_closed && nav.mode_gls_ == 24 && flt[0].y_agl_mtr * con.mtrstoft < 50.0f) {
      power_closed = true;
      h.throttle(0.0f);
    }
    if (flt[0].onground_any) {
      // The contact is found by the flight model after the autopilot's
      // step: the next step lets go.
      t_contact = mnw.totl_time, sink_fpm = -flt[0].Vh_fpm, along_td = (float)k.along_nm;
      h.frame();
      EXPECT_EQ(nav.mode_fdir, 0);
      for (int m : {nav.mode_thro, nav.mode_hdng, nav.mode_alt_, nav.mode_hnav, nav.mode_gls_}) EXPECT_EQ(m, 9);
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
    if (r[C_ELE_FT] - ksbd::elev_ft < 200.0 && t24 > 0) continue;
    if (t22 > 0 && t > t22 + 60.0) hdef = std::max(hdef, std::fabs(r[C_HDEF]));
    if (t24 > 0 && t > t24 + 60.0) vdef = std::max(vdef, std::fabs(r[C_VDEF]));
  }
  // The DME stands 1.9 nm beyond the threshold.
  std::printf("localizer captured %.1f nm out, glide slope %.1f nm; needles: %.2f and %.2f dots; at 200 ft %.1f m "
              "right of the centre line\n",
              d22 - 1.9, d24 - 1.9, hdef, vdef, at_200_right_m);
  EXPECT_GT(t22, 0.0);
  EXPECT_GT(t24, 0.0);
  EXPECT_GT(d22 - 1.9, 12.0);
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
// Then vertical speed and altitude select to 17,000 ft at 1,000 ft/min: the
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
  ASSERT_EQ(nav.mode_fdir, 2);
  APP_handlekey_slot(11);  // heading hold
  APP_handlekey_slot(15);  // altitude hold at the present altitude
  h.run(1.0f);
  nav.km_is_mach        = 0;
  nav.asi_hold_kts_mac  = 250.0f;
  nav.alt_hold_ft_dial  = 15000.0f;
  APP_handlekey_slot(19);  // level change
  ASSERT_EQ(nav.mode_alt_, 19);
  float to_go_at_15 = -1.0f, to_go_at_16 = -1.0f;
  int   thro_at_15 = 0;
  for (int i = 0; i < (int)(600.0f / h.frame_s) && to_go_at_16 < 0.0f; i++) {
    h.frame();
    const float to_go = nav.alt_hold_ft_dial - flt[0].ind_h_ft[0];
    if (to_go_at_15 < 0.0f && nav.mode_alt_ == 15) to_go_at_15 = to_go, thro_at_15 = nav.mode_thro;
    if (to_go_at_16 < 0.0f && nav.mode_alt_ == 16) to_go_at_16 = to_go;
  }
  std::printf("level change: altitude select %.0f ft before (autothrottle %d), captured %.1f ft before\n",
              to_go_at_15, thro_at_15, to_go_at_16);
  EXPECT_NEAR(to_go_at_15, 150.0f, 20.0f);
  EXPECT_EQ(thro_at_15, 10);
  EXPECT_NEAR(to_go_at_16, 25.0f, 10.0f);
  ASSERT_EQ(nav.mode_alt_, 16);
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
  nav.vvi_hold_fpm     = 1000.0f;
  APP_handlekey_slot(14);
  APP_handlekey_slot(15);
  SOUND_test_record(true);
  struct Alert {
    float to_go_ft, lit_s;
  };
  std::vector<Alert> alerts;
  bool               was = false;
  for (int i = 0; i < (int)(240.0f / h.frame_s) && nav.mode_alt_ != 16; i++) {
    h.frame();
    const bool lit = alt_BEEP() != 0;
    if (lit && !was) alerts.push_back({nav.alt_hold_ft_dial - flt[0].ind_h_ft[0], 0.0f});
    if (lit) alerts.back().lit_s += h.frame_s;
    was = lit;
  }
  h.run(3.0f);
  int tones = 0;
  for (const SoundSetCall& s : SOUND_test_calls()) tones += s.snd_en == 72;
  SOUND_test_record(false);
  for (const Alert& a : alerts) std::printf("alert %.0f ft to go, lit %.2f s\n", a.to_go_ft, a.lit_s);
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_NEAR(alerts[0].to_go_ft, 1000.0f, 50.0f);
  EXPECT_NEAR(alerts[1].to_go_ft, 50.0f, 30.0f);
  for (const Alert& a : alerts) EXPECT_NEAR(a.lit_s, 2.0f, 0.05f);
  EXPECT_EQ(tones, 2);
}

}  // namespace
