// The legacy levers, trims and autopilot panel in the whole program: the legacy test aircraft
// (a version-740 file with its own panel image and legacy sheets) started in this process on an
// offscreen window in a fresh copy of the app folder, by a custom start at 5,000 ft over KSBD
// heading 060. On its panel the pilot drags the throttle to full and the flap lever to its second
// detent, holds the elevator trim wheel's upper half for 2 s, clicks heading select and turns the
// heading knob to 150 a click at a time; then the autopilot flies, and the aircraft turns to 150.
// The picture of the panel after the clicks is saved for a person to look at.
// ctest: one process (one program run).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "legacy_aircraft_support.h"
#include "nav/ksbd.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "support/picture_support.h"

namespace legacy_controls_run_test {

namespace sr = scripted_run;

// Slots of tools/aircraft/legacy_layout_trainer_740.txt.
constexpr int SLOT_THROTTLE = 104, SLOT_FLAPS = 105, SLOT_TRIM = 108, SLOT_HDG_BUTTON = 114, SLOT_HDG_KNOB = 115;

struct Seen {
  int   types[5] = {-1, -1, -1, -1, -1};
  float thro_before = NAN, thro_after = NAN;
  float flap_after = NAN, detent1 = NAN;
  float trim_before = NAN, trim_after = NAN, trim_speed = NAN;
  int   mode_hdng = -1, clicks = 0;
  float bug = NAN;
  int   knob_done = 0;
  double t_bug = 0;
  float knob_x = 0, knob_y = 0;
  float psi_at_bug = NAN, psi_end = NAN;
  std::vector<uint8_t> panel;
};
Seen s_seen;

// The phases' first frames.
constexpr int F_START = 3, F_THRO = 40, F_FLAPS = 60, F_TRIM = 80, F_TRIM_UP = F_TRIM + 120, F_HDG = 220,
              F_KNOB = 230;
constexpr double kStep = 0.08;   // the flight model's longest step, for the flight after the clicks
constexpr double kFlyS = 60.0;   // seconds flown after the bug is set (a 90-degree turn at 3 a second takes 30)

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

void drag(int slot, float dx0, float dy0, float dx1, float dy1, int f, int f0, int len) {
  const LegacySlot s = legacy_slot(slot);
  if (f == f0) {
    panel_mouse_at(SYS_IN_MOUSEMOVE, s.x + dx0, s.y + dy0);
    panel_mouse_at(SYS_IN_BUTTONDOWN, s.x + dx0, s.y + dy0);
  }
  if (f > f0 && f < f0 + len) {
    const float k = (float)(f - f0) / (float)(len - 1);
    panel_mouse_at(SYS_IN_MOUSEMOVE, s.x + dx0 + (dx1 - dx0) * k, s.y + dy0 + (dy1 - dy0) * k);
  }
  if (f == f0 + len) panel_mouse_at(SYS_IN_BUTTONUP, s.x + dx1, s.y + dy1);
}

void script() {
  Seen&     s = s_seen;
  const int f = sr::s_frame;
  if (f == 1) make_sure_of_land();
  // The orbiter's horizontal display (slot 172) steers the heading of its side every frame it is
  // drawn: off, so that the heading select flies the bug.
  veh[0].ins_type[172] = -1;
  stg.avionics = 1, stg.battery = 1;
  if (f == F_START) custom_start(ksbd::lat, ksbd::lon, 5000.0f, 60.0f, 100.0f);
  if (f == F_START + 1)
    for (int e = 0; e < veh[0].num_engines && e < 8; e++) flt[0].engn[(size_t)e].thro_ref = 0.5f * veh[0].throt_max_FWD;
  if (f == F_THRO - 1) {
    const int slots[5] = {SLOT_THROTTLE, SLOT_FLAPS, SLOT_TRIM, SLOT_HDG_BUTTON, SLOT_HDG_KNOB};
    for (int i = 0; i < 5; ++i) s.types[i] = legacy_slot(slots[i]).type;
    s.thro_before = flt[0].engn[0].thro_ref;
  }
  // The throttle from its handle (half way: the centre) up past the top of its travel.
  drag(SLOT_THROTTLE, 0, 0, 0, 40, f, F_THRO, 10);
  if (f == F_THRO + 12) s.thro_after = flt[0].engn[0].thro_ref / veh[0].throt_max_FWD;
  // The flap lever from the top (flaps up) down to the second detent: where the lever's 56
  // pixels put the detent's share of the full deflection.
  if (f == F_FLAPS - 1) {
    const veh_struct& v = veh[0];
    const float       span = v.fla1_dn[v.flap_detents] - v.fla1_dn[0];
    s.detent1              = span == 0.0f ? 0.5f : (v.fla1_dn[1] - v.fla1_dn[0]) / span;
  }
  if (f >= F_FLAPS) drag(SLOT_FLAPS, 0, 27, 0, 28.0f - 56.0f * s.detent1, f, F_FLAPS, 10);
  if (f == F_FLAPS + 12) s.flap_after = flt[0].handle_rat_req;
  // The elevator trim wheel's upper half held for 2 s.
  if (f == F_TRIM) s.trim_before = flt[0].elev_trim, s.trim_speed = veh[0].elev_trim_speedrat;
  drag(SLOT_TRIM, 0, 15, 0, 15, f, F_TRIM, 120);
  if (f == F_TRIM_UP + 1) s.trim_after = flt[0].elev_trim;
  // Heading select, then the knob a click at a time to 150.
  if (f == F_HDG) {
    const LegacySlot b = legacy_slot(SLOT_HDG_BUTTON);
    panel_mouse_at(SYS_IN_MOUSEMOVE, b.x, b.y);
    panel_mouse_at(SYS_IN_BUTTONDOWN, b.x, b.y);
  }
  if (f == F_HDG + 2) {
    const LegacySlot b = legacy_slot(SLOT_HDG_BUTTON);
    panel_mouse_at(SYS_IN_BUTTONUP, b.x, b.y);
  }
  if (f == F_HDG + 4) s.mode_hdng = nav.mode_hdng;
  if (f >= F_KNOB && !s.knob_done) {
    // One click every three frames: pressed in one frame, let go in the next.
    const LegacySlot k   = legacy_slot(SLOT_HDG_KNOB);
    const float      off = std::remainder(nav.hdg_hold_mag[0] - 150.0f, 360.0f);
    // The knob's raising half lies above and right of its diagonal, the lowering half below and
    // left; the knob centre is 26 right of and 2 below the slot centre.
    const float d = off < 0 ? 5.0f : -5.0f;
    const int   phase = (f - F_KNOB) % 3;
    if (phase == 0 && (std::fabs(off) < 0.5f || s.clicks > 400)) {
      s.knob_done = f, s.t_bug = sr::seconds(), s.bug = nav.hdg_hold_mag[0], s.psi_at_bug = flt[0].ind_psi_mag[0];
      test_read_frame_into(s.panel, 1024, 768);
      sr::s_step = kStep;
    } else if (phase == 0) {
      s.knob_x = k.x + 26 + d, s.knob_y = k.y - 2 + d;
      panel_mouse_at(SYS_IN_MOUSEMOVE, s.knob_x, s.knob_y);
      panel_mouse_at(SYS_IN_BUTTONDOWN, s.knob_x, s.knob_y);
      s.clicks++;
    } else if (phase == 1) {
      panel_mouse_at(SYS_IN_BUTTONUP, s.knob_x, s.knob_y);
    }
  }
  if (s.knob_done && sr::seconds() > s.t_bug + kFlyS) {
    s.psi_end = flt[0].ind_psi_mag[0];
    close_window();
  }
  if (sr::seconds() > 600.0) close_window();
  sr::s_draw_every = s.knob_done ? 8 : 1;
}

class LegacyControlsRun : public sr::ScriptedProgramTest {};

TEST_F(LegacyControlsRun, LeversTrimAndHeadingSelectFlyTheAircraftTo150) {
  ASSERT_NO_FATAL_FAILURE(write_legacy_trainer_prefs(app_));
  s_seen       = Seen{};
  sr::s_script = script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const Seen& s = s_seen;
  EXPECT_EQ(s.types[0], 134);
  EXPECT_EQ(s.types[1], 149);
  EXPECT_EQ(s.types[2], 158);
  EXPECT_EQ(s.types[3], 449);
  EXPECT_EQ(s.types[4], 439);
  EXPECT_NEAR(s.thro_before, 0.5f, 1e-3f);
  EXPECT_NEAR(s.thro_after, 1.0f, 1e-4f) << "the throttle dragged to the top of its travel";
  EXPECT_GT(s.detent1, 0.0f);
  EXPECT_FLOAT_EQ(s.flap_after, s.detent1) << "the flap lever on its second detent";
  // One step, then 1.75 s at 0.05 a second, times the wheel's speed.
  EXPECT_NEAR(s.trim_after - s.trim_before, -0.088f * s.trim_speed, 0.01f * std::fabs(s.trim_speed) + 1e-4f);
  EXPECT_EQ(s.mode_hdng, 11) << "heading select on";
  EXPECT_FLOAT_EQ(s.bug, 150.0f);
  ASSERT_GT(s.knob_done, 0);
  if (!s.panel.empty()) test_write_build_png("legacy_controls_run.png", 1024, 768, s.panel);
  EXPECT_LT(std::fabs(std::remainder(s.psi_end - 150.0f, 360.0f)), 5.0f)
      << "the autopilot turned the aircraft from " << s.psi_at_bug << " to the bug; it shows " << s.psi_end;
}

}  // namespace legacy_controls_run_test
