// The autopilot in the whole program: the trainer started by a custom start
// at 5,000 ft over KSBD heading 060, the autopilot engaged by its keys
// (heading, then altitude hold), the heading bug moved to 150 by its key,
// the turn and two minutes of hold; then a custom start on KSBD's runway-06
// localizer and the ILS flown by the autopilot down to 200 ft above the
// threshold, where the frame is saved for a person to look at: the runway
// ahead above the glare shield, the pilot looking straight ahead.
// The weather is a clear day in still air, set by the test. The program
// runs in this process on an offscreen window in a fresh copy of the app
// folder; "Data.out" records what the aircraft and the autopilot did.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "scenery/hl_least_scenery.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "support/data_out_reader.h"
#include "support/picture_support.h"

namespace autopilot_run_test {

namespace sr = scripted_run;

// Times, the angles with the heading bug, position and altitudes, the NAV
// needles, the director, the modes and the targets.
const int kAutopilotRunGroups[] = {1, 16, 18, 93, 101, 108, 109};

// The flight model's longest step: the cruise and the approach are flown at
// it, a fifth of the frames of 1/60 s.
constexpr double kStep = 0.08;
// Seconds flown after the bug is set (the turn takes half a minute), and
// the ILS start's distance from the threshold, nm.
constexpr double kHoldS = 170.0;
// Seconds of the hold checked, from 10 s after the aircraft came within 2
// degrees of the bug.
constexpr double HELD_S_MIN = 120.0;
constexpr double kIlsNm = 3.0;

// The script's state: the frame of each phase's start, 0 before it.
struct RunState {
  int    engaged = 0, turned = 0, ils = 0, at_200 = 0;
  int    bug_presses = 0;
  bool   bug_key = true;
  bool   runway_200 = false;  // the runway ahead in the frame at 200 ft
  std::string runway_why;
  double right_m_200 = 1e9, hdef_200 = 9, vdef_200 = 9;
};
RunState s_run;

// A custom start: true position, altitude, heading and speed, engine running.
void custom_start(double lat, double lon, float alt_ft, float psi_true, float kts) {
  stg.cus_lat       = (float)lat;
  stg.cus_lon       = (float)lon;
  stg.cus_alt_mtrs  = alt_ft * con.fttomtrs;
  stg.cus_psi_true  = psi_true;
  stg.cus_v_msc     = kts * con.ktstomsc;
  stg.cus_pwr       = 0.6f;
  stg.start_running = 1;
  init_flt_0(1200, 0);
}

void set_throttle(float r) {
  for (int e = 0; e < veh[0].num_engines && e < 8; e++) flt[0].engn[e].thro_ref = r * veh[0].throt_max_FWD;
}

// Runway 06's centre line from its threshold, nm: along the course and to
// its right.
void track(double lat, double lon, double* along, double* right) {
  const double c = ksbd::rwy_psi * M_PI / 180.0;
  const double n = (lat - ksbd::thr06_lat) * 60.0;
  const double e = (lon - ksbd::thr06_lon) * 60.0 * std::cos(ksbd::thr06_lat * M_PI / 180.0);
  *along = e * std::sin(c) + n * std::cos(c), *right = e * std::cos(c) - n * std::sin(c);
}

// The runway ahead in a 1024 x 768 frame (rows from the bottom): on some row
// between the window's top and the glare shield's top (panel row 456, the
// window's 40 % line; gen_own_panels), grey paving (its markings white) over
// at least half of the 80 pixels about the view's centre line and grass over
// at most 8 of them, the grass green 130 pixels to either side. Only a view
// that looks down the centre line at the runway gives it: sky, grass alone
// or a runway off to one side do not. The pilot does not look down: the
// runway, 3 degrees under the horizon, stands over the shield.
bool runway_ahead(const std::vector<uint8_t>& px, std::string* why) {
  constexpr int SHIELD_TOP = 456;
  bool          found      = false;
  int           best_paved = -1;
  for (int y = SHIELD_TOP + 2; y < 768 && !found; ++y) {
    auto rgb   = [&](int x) { return &px[((size_t)y * 1024 + (size_t)x) * 4]; };
    auto grass = [&](int x) {
      const uint8_t* p = rgb(x);
      return p[1] > p[0] + 12 && p[1] > p[2] + 12;
    };
    auto paving = [&](int x) {
      const uint8_t* p  = rgb(x);
      const int      hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
      return hi - lo < 20 && hi > 30;
    };
    int paved = 0, grassed = 0;
    for (int x = 472; x < 552; x++) paved += paving(x), grassed += grass(x);
    found = paved >= 40 && grassed <= 8 && grass(382) && grass(642);
    if (found || paved > best_paved) {
      best_paved = paved;
      char           buf[200];
      const uint8_t *l = rgb(472), *c = rgb(512), *rt = rgb(551);
      std::snprintf(buf, sizeof buf,
                    "row %d: %d of 80 pixels paved, %d grass (%d %d %d | %d %d %d | %d %d %d); grass at 382: %d, at 642: %d",
                    y, paved, grassed, l[0], l[1], l[2], c[0], c[1], c[2], rt[0], rt[1], rt[2], (int)grass(382),
                    (int)grass(642));
      *why = buf;
    }
  }
  return found;
}

void script() {
  RunState& r = s_run;
  const int f = sr::s_frame;
  if (f == 1) make_sure_of_land();
  // The radios and the switches as the pilot sets them.
  stg.avionics = 1, stg.battery = 1, nav.Nfreq[0] = 11095;
  if (f == 3) custom_start(ksbd::lat, ksbd::lon, 5000.0f, 60.0f, 100.0f);
  if (f == 4) set_throttle(0.75f);
  if (f == 120) press_slot_key(11);  // heading hold: the present heading
  if (f == 122) press_slot_key(15), r.engaged = f, sr::s_step = kStep;
  // The bug to 150: one press of its key a frame.
  if (r.engaged && f > r.engaged + 10 && !r.turned && r.bug_key) {
    const float want = 150.0f;  // magnetic, as the bug reads
    if (std::fabs(std::remainder(nav.hdg_hold_mag[0] - want, 360.0f)) > 0.5f) {
      r.bug_key = press_slot_key(28);
      r.bug_presses++;
    } else {
      r.turned = f;
    }
  }
  // kHoldS after the bug was set, the ILS: 3 nm out on the
  // localizer, 100 ft below the slope (the glide slope is captured from
  // below), 90 kt.
  if (r.turned && !r.ils && f == r.turned + (int)(kHoldS / kStep)) {
    const double c = ksbd::rwy_psi * M_PI / 180.0, coslat = std::cos(ksbd::thr06_lat * M_PI / 180.0);
    custom_start(ksbd::thr06_lat - kIlsNm * std::cos(c) / 60.0, ksbd::thr06_lon - kIlsNm * std::sin(c) / 60.0 / coslat,
                 ksbd::elev_ft + (float)(kIlsNm + 0.16) * 6076.1f * std::tan(3.0f * con.degtorad) - 100.0f,
                 (float)ksbd::rwy_psi, 90.0f);
    r.ils = f;
  }
  if (r.ils && f == r.ils + 1) set_throttle(0.45f);
  if (r.ils && f == r.ils + 30) press_slot_key(11);
  if (r.ils && f == r.ils + 32) press_slot_key(15);
  if (r.ils && f == r.ils + 34) press_slot_key(21);
  if (r.ils && f == r.ils + 36) press_slot_key(23);
  if (r.ils && f > r.ils + 40 && !r.at_200 && flt[0].dat_ele * con.mtrstoft - ksbd::elev_ft < 200.0f) {
    double along, right;
    track(flt[0].dob_lat, flt[0].dob_lon, &along, &right);
    r.at_200 = f, r.right_m_200 = right * 1852.0, r.hdef_200 = nav.hdef_dots[0][0], r.vdef_200 = nav.vdef_dots[0][0];
    // The finished frame in the back buffer: the picture for a person.
    const std::vector<uint8_t> px = test_read_frame(1024, 768);
    EXPECT_TRUE(test_write_build_png("autopilot_ils_200ft.png", 1024, 768, px));
    r.runway_200 = runway_ahead(px, &r.runway_why);
  }
  if (r.at_200 || sr::seconds() > 400.0) close_window();
  // The world is drawn on every eighth frame while the autopilot holds what
  // it was given on the ILS, and not at all while it holds the cruise: every
  // frame while keys set its modes and targets (the panel's autopilot
  // pieces snap a target to its step as they draw) and from 250 ft above
  // the runway, as the frame at 200 ft is read: on the glide slope at 90 kt
  // the trainer sinks about 8 ft/s, so that is some six seconds (75 frames
  // of 0.08 s) of drawn frames before the read. The approach flown with no
  // frame drawn above 250 ft came down 2 kt slower and 0.1 nm farther out,
  // which leaves the runway too narrow on the frame's row for the check.
  const bool cruising = r.turned && !r.ils;
  const bool holding  = cruising ||
                       (r.ils && f > r.ils + 40 && flt[0].dat_ele * con.mtrstoft - ksbd::elev_ft > 250.0f);
  sr::s_draw_every = cruising ? 1 << 20 : holding ? 8 : 1;
}

class AutopilotRun : public sr::ScriptedProgramTest {};

// The recording before the last one of a "Data.out" text: the text cut at
// the last recording's opening empty line.
DataOutRecording recording_before_last(const std::string& text) {
  size_t cut = text.rfind("\n\r\n");
  if (cut == std::string::npos) cut = text.rfind("\n\n");
  return data_out_last_recording(cut == std::string::npos ? std::string() : text.substr(0, cut + 1));
}

double wrap180(double a) { return std::remainder(a, 360.0); }

TEST_F(AutopilotRun, TrainerTurnsHoldsAndFliesKsbdsIls) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs_clear_day(app_, true, kAutopilotRunGroups, std::size(kAutopilotRunGroups)));
  s_run        = RunState{};
  sr::s_script = script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const RunState& r = s_run;
  ASSERT_TRUE(r.bug_key) << "the heading bug's key";
  ASSERT_GT(r.turned, 0);
  ASSERT_GT(r.ils, 0);
  ASSERT_GT(r.at_200, 0) << "came down to 200 ft on the ILS";

  const std::string text = test_read_file(app_.file("Data.out"));
  const DataOutRecording cruise = recording_before_last(text), ils = data_out_last_recording(text);
  ASSERT_GT(cruise.rows.size(), 100u);
  ASSERT_GT(ils.rows.size(), 100u);
  for (const char* n : {"total,sec", "roll,deg", "hding,mag", "alt,ind", "hdg,bug", "mode,hdng", "mode,alt",
                        "alt,hold", "nav1,hdef", "nav1,vdef", "mode,hnav", "mode,gls"})
    ASSERT_GE(cruise.column(n), 0) << n;

  // The cruise: the bug at 150 (within the half degree its key's steps
  // leave), the turn, then heading, altitude and wings held to the end of
  // the recording.
  size_t settled = 0, level = 0;  // rows: on the new heading, and 10 s later
  double worst_hdg = 0, worst_alt = 0, worst_roll = 0, max_roll = 0, overshoot = 0;
  for (size_t i = 0; i < cruise.rows.size(); i++) {
    const auto at = [&](const char* n) { return cruise.at(i, n); };
    // The bug moves a degree a press from the heading the mode took.
    const double bug = at("hdg,bug");
    if (std::fabs(bug - 150.0) > 0.5) continue;
    max_roll = std::max(max_roll, std::fabs(at("roll,deg")));
    if (!settled && std::fabs(wrap180(at("hding,mag") - bug)) < 2.0) settled = i;
    if (!settled) continue;
    if (!level && at("total,sec") > cruise.at(settled, "total,sec") + 10.0) level = i;
    EXPECT_EQ(at("mode,hdng"), 11.0);
    EXPECT_EQ(at("mode,alt"), 16.0);
    overshoot = std::max(overshoot, wrap180(at("hding,mag") - bug));  // past the bug, turning right
    worst_alt = std::max(worst_alt, std::fabs(at("alt,ind") - at("alt,hold")));
    if (level) worst_roll = std::max(worst_roll, std::fabs(at("roll,deg")));
    if (level) worst_hdg = std::max(worst_hdg, std::fabs(wrap180(at("hding,mag") - bug)));
  }
  ASSERT_GT(level, 0u) << "turned to 150";
  const double held_s = cruise.at(cruise.rows.size() - 1, "total,sec") - cruise.at(level, "total,sec");
  std::printf("cruise: bug 150 after %d presses, turn bank %.1f deg, overshoot %.2f deg; held %.0f s: heading %.2f "
              "deg, altitude %.1f ft (at %.0f), bank %.2f deg\n",
              r.bug_presses, max_roll, overshoot, held_s, worst_hdg, worst_alt, cruise.at(settled, "alt,hold"),
              worst_roll);
  EXPECT_NEAR(cruise.at(settled, "alt,hold"), 5000.0, 60.0);
  EXPECT_GT(held_s, HELD_S_MIN);
  EXPECT_LE(overshoot, 5.0);
  // At the program's 0.08-s steps the heading wanders about the bug by up
  // to 1.9 to 2.2 degrees over the two minutes (the flight model's 1/60-s
  // frames hold it within 1 degree for five).
  EXPECT_LE(worst_hdg, 2.5);
  // The worst altitude moves with the shared random sequence (the gyros'
  // drift draws from it, and so does the scenery's loading, by what the
  // region places): 45 ft and 56 ft seen for the same flight.
  EXPECT_LE(worst_alt, 65.0);
  EXPECT_LE(worst_roll, 3.0);

  // The ILS: both captured, then down to 200 ft on the centre line with the
  // needles near the centre.
  bool loc = false, gs = false;
  for (size_t i = 0; i < ils.rows.size(); i++) {
    loc |= ils.at(i, "mode,hnav") == 22.0;
    gs |= ils.at(i, "mode,gls") == 24.0;
  }
  std::printf("ILS at 200 ft: %.1f m right of the centre line, needles %.2f and %.2f dots\n", r.right_m_200,
              r.hdef_200, r.vdef_200);
  EXPECT_TRUE(loc);
  EXPECT_TRUE(gs);
  EXPECT_LE(std::fabs(r.right_m_200), 30.0);
  EXPECT_LE(std::fabs(r.hdef_200), 0.5);
  std::printf("frame at 200 ft: %s\n", r.runway_why.c_str());
  // Fixed power (0.45) carries the trainer at 87 kt down the slope in still
  // air. Where the glide-slope hold's swing stands at 200 ft moves with the
  // random numbers the rest of the program draws before it (the forests'
  // and fires' placement, the exhaust puffs): +0.42 to -0.89 dots seen, so
  // the vertical needle within a dot of the centre.
  EXPECT_LE(std::fabs(r.vdef_200), 1.0);
  // The frame at 200 ft: the runway stands ahead above the glare shield.
  EXPECT_TRUE(r.runway_200) << r.runway_why;
}

}  // namespace autopilot_run_test
