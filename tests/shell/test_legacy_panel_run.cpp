// The legacy test aircraft in the whole program: started in this process on an offscreen window
// in a fresh copy of the app folder, the legacy trainer (a version-740 file with its own panel
// image and legacy sheets) chosen in the main preference file at the start-up airport, paused,
// a clock of 1/60 s a frame. The panel is drawn by the legacy pass: a picture for a person, and
// a click on the fuel-pump switch turns the pump on and lights its cell.
// ctest: one process (one program run).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/hl_types.h"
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

// Slots of tools/aircraft/legacy_layout_trainer_740.txt.
constexpr int SLOT_FUEL_PUMP = 16;

struct Seen {
  int                  old_cus_layers = -1, pump_type = -1;
  float                pump_x = NAN, pump_y = NAN;
  int                  pump_before = -1, pump_after = -1;
  std::vector<uint8_t> before, after;  // the whole frame before and after the click
};
Seen s_seen;

class LegacyPanelRun : public sr::ScriptedProgramTest {};

}  // namespace

TEST_F(LegacyPanelRun, PanelDrawnByTheLegacyPassAndTheFuelPumpClicked) {
  ASSERT_NO_FATAL_FAILURE(write_legacy_trainer_prefs(app_));
  s_seen = Seen{};
  sr::s_script = [] {
    Seen&     s = s_seen;
    const int f = sr::s_frame;
    sr::s_draw_every = f >= 28 ? 1 : 1 << 20;
    if (f == 2) mnw.paused = 1;
    // The trainer starts with its pump on: off for the picture before the click.
    if (f == 20) stg.fuel_pump[0] = 0;
    if (f == 30) {
      s.old_cus_layers = veh[0].old_cus_layers;
      const LegacySlot pump = legacy_slot(SLOT_FUEL_PUMP);
      s.pump_type = pump.type, s.pump_x = pump.x, s.pump_y = pump.y;
      s.pump_before = stg.fuel_pump[0];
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
  const Seen& s = s_seen;
  ASSERT_EQ(s.old_cus_layers, 1) << "the aircraft's own sheets give it a legacy panel";
  ASSERT_EQ(s.pump_type, 90);
  ASSERT_EQ(s.before.size(), (size_t)1024 * 768 * 4);
  ASSERT_EQ(s.after.size(), (size_t)1024 * 768 * 4);
  test_write_build_png("legacy_panel_run.png", 1024, 768, s.before);
  test_write_build_png("legacy_panel_run_pump_on.png", 1024, 768, s.after);
  EXPECT_EQ(s.pump_before, 0);
  EXPECT_EQ(s.pump_after, 1) << "the click turns the pump on";
}
