// The legacy test aircraft in the whole program: started in this process on an offscreen window
// in a fresh copy of the app folder, the legacy trainer with the orbiter's displays (a version-740
// file with its own panel image and legacy sheets) chosen in the main preference file at the
// start-up airport, paused, a clock of 1/60 s a frame. The panel is drawn by the legacy pass: a
// picture for a person, and a click on the fuel-pump switch turns the pump on and lights its cell;
// the orbiter's displays, the start airport their destination, show the page of the distance left
// round its approach.
// ctest: one process (one program run).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "legacy_panel/OLD_orbiter.h"
#include "nav/io_apt_nav.h"
#include "panel/p_inline.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "legacy_aircraft_support.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace {

namespace sr = scripted_run;

// Slots of tools/aircraft/legacy_layout_trainer_740_orbiter.txt (slots 0-169 the trainer's).
constexpr int SLOT_FUEL_PUMP = 16, SLOT_GEAR_NOSE = 21;
// The orbiter's vertical displays before and after its horizontal one.
constexpr int SLOT_ORB_VERT_FIRST = 170, SLOT_ORB_HORZ = 172, SLOT_ORB_VERT_AFTER = 173;

struct PanelRunSeen {
  int                  old_cus_layers = -1, pump_type = -1;
  float                pump_x = NAN, pump_y = NAN, pump_row = NAN, gear_x = NAN, gear_row = NAN;
  int                  pump_before = -1, pump_after = -1;
  std::vector<uint8_t> before, after;  // the whole frame before and after the click
  // The orbiter displays with the start airport as the GPS destination.
  int                  orb_types[3] = {-1, -1, -1}, orb_page = -1;
  float                orb_dis_nm = NAN, orb_hdg = NAN;
  float                vert_x[2] = {NAN, NAN}, vert_row[2] = {NAN, NAN};
};
PanelRunSeen s_panel_run_seen;

class LegacyPanelRun : public sr::ScriptedProgramTest {};

}  // namespace

TEST_F(LegacyPanelRun, PanelDrawnByTheLegacyPassAndTheFuelPumpClicked) {
  ASSERT_NO_FATAL_FAILURE(write_legacy_trainer_prefs(app_, {}, LEGACY_TRAINER_ORBITER_ACF));
  s_panel_run_seen = PanelRunSeen{};
  sr::s_script = [] {
    PanelRunSeen&     s = s_panel_run_seen;
    const int f = sr::s_frame;
    sr::s_draw_every = f >= 28 ? 1 : 1 << 20;
    if (f == 2) mnw.paused = 1;
    // The trainer starts with its pump on: off for the picture before the click.
    if (f == 20) stg.fuel_pump[0] = 0;
    // The start airport as the destination of the orbiter's displays.
    if (f == 20)
      for (size_t i = 0; i < vec_apt.size(); ++i)
        if (std::string(vec_apt[i].apt_id) == "KSBD") nav.gps_type = GPS_KIND_APT, nav.gps_use_index = (int)i;
    if (f == 30) {
      s.old_cus_layers = veh[0].old_cus_layers;
      const LegacySlot pump = legacy_slot(SLOT_FUEL_PUMP);
      s.pump_type = pump.type, s.pump_x = pump.x, s.pump_y = pump.y, s.pump_row = pump.window_y;
      const LegacySlot gear = legacy_slot(SLOT_GEAR_NOSE);
      s.gear_x = gear.x, s.gear_row = gear.window_y;
      s.pump_before = stg.fuel_pump[0];
      const int orb[3] = {SLOT_ORB_VERT_FIRST, SLOT_ORB_HORZ, SLOT_ORB_VERT_AFTER};
      for (int k = 0; k < 3; ++k) s.orb_types[k] = legacy_slot(orb[k]).type;
      s.orb_page = OLD_EFIS_mode, s.orb_dis_nm = OLD_dis_nm, s.orb_hdg = nav.hdg_hold_mag[0];
      for (int k = 0; k < 2; ++k) {
        const LegacySlot v = legacy_slot(k == 0 ? SLOT_ORB_VERT_FIRST : SLOT_ORB_VERT_AFTER);
        s.vert_x[k] = v.x, s.vert_row[k] = v.window_y;
      }
      test_read_frame_into(s.before, 1024, 768);
      panel_mouse_at(SYS_IN_MOUSEMOVE, s.pump_x, s.pump_y);
      panel_mouse_at(SYS_IN_BUTTONDOWN, s.pump_x, s.pump_y);
    }
    if (f == 32) panel_mouse_at(SYS_IN_BUTTONUP, s.pump_x, s.pump_y);
    if (f == 36) {
      s.pump_after = stg.fuel_pump[0];
      test_read_frame_into(s.after, 1024, 768);
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const PanelRunSeen& s = s_panel_run_seen;
  ASSERT_EQ(s.old_cus_layers, 1) << "the aircraft's own sheets give it a legacy panel";
  ASSERT_EQ(s.pump_type, 90);
  ASSERT_EQ(s.before.size(), (size_t)1024 * 768 * 4);
  ASSERT_EQ(s.after.size(), (size_t)1024 * 768 * 4);
  test_write_build_png("legacy_panel_run.png", 1024, 768, s.before);
  test_write_build_png("legacy_panel_run_pump_on.png", 1024, 768, s.after);
  EXPECT_EQ(s.pump_before, 0);
  EXPECT_EQ(s.pump_after, 1) << "the click turns the pump on";
  auto at = [](const std::vector<uint8_t>& px, float x, float y) {
    const uint8_t* p = &px[((size_t)std::lround(y) * 1024 + (size_t)std::lround(x)) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto lum = [](std::array<int, 3> c) { return (c[0] + c[1] + c[2]) / 3; };
  // The pump's cell, drawn while it is on: its light bar from the centre up, and its frame
  // reaching past the plain face under it (24 pixels across; the cell 30).
  EXPECT_GT(lum(at(s.after, s.pump_x, s.pump_row + 6)), lum(at(s.before, s.pump_x, s.pump_row + 6)) + 60)
      << "the light bar";
  EXPECT_NE(at(s.after, s.pump_x + 13, s.pump_row), at(s.before, s.pump_x + 13, s.pump_row)) << "the cell's frame";
  // The fixed gear is down and locked: the nose gear lamp lit green.
  const auto g = at(s.before, s.gear_x, s.gear_row);
  EXPECT_GT(g[1], 150);
  EXPECT_GT(g[1], g[0] + 60);

  // The orbiter's displays on the runway of the start airport: about 22 nm to go round the
  // heading-alignment circle (8.4 nm to its first fix, two chords and the final), page VS1. Both
  // vertical displays show it, the one before the horizontal display from the frame before: the
  // tab of page 5 lit (colour 51, 0.8 green), the others dark (colour 68, 0.1 green).
  ASSERT_EQ(s.orb_types[0], 232);
  ASSERT_EQ(s.orb_types[1], 231);
  ASSERT_EQ(s.orb_types[2], 232);
  EXPECT_GT(s.orb_dis_nm, 16.0f);
  EXPECT_LT(s.orb_dis_nm, 30.0f);
  EXPECT_EQ(s.orb_page, OLD_PAGE_VS1);
  EXPECT_TRUE(std::isfinite(s.orb_hdg));
  for (int k = 0; k < 2; ++k) {
    const auto lit  = at(s.before, s.vert_x[k] - 99 + 30 * 5, s.vert_row[k] - 108);
    const auto dark = at(s.before, s.vert_x[k] - 99 + 30 * 2, s.vert_row[k] - 108);
    EXPECT_EQ(lit, (std::array<int, 3>{0, 204, 0})) << "vertical display " << k;
    EXPECT_EQ(dark, (std::array<int, 3>{0, 26, 0})) << "vertical display " << k;
  }
}
