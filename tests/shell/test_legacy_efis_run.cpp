// The legacy test aircraft's EFIS as a user works it in the whole program: started in this
// process on an offscreen window in a fresh copy of the app folder, the legacy trainer at the
// start-up airport, paused, a clock of 1/60 s a frame. The script clicks the map option buttons
// (218) and the navigation display's keys (225) drawn by the legacy pass: the VOR button's mark
// goes out and the "DP" key's fill lights in the frame of the click; then another aircraft
// 50 ft above and half a mile ahead, the user's aircraft taken as airborne, plays the traffic
// alert (sound slot 71) once.
// ctest: one process (one program run).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/hl_types.h"
#include "devices/sound_local.h"
#include "legacy_aircraft_support.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace legacy_efis_run {

namespace sr = scripted_run;

// Slots of tools/aircraft/legacy_layout_trainer_740_efis.txt.
constexpr int SLOT_OPTIONS = 171, SLOT_ARGUS = 172;

struct Seen {
  int                  options_type = -1, argus_type = -1;
  LegacySlot           options{}, argus{};
  int                  vor_before = -1, vor_after = -1, mode_before = -1, mode_after = -1;
  int                  alerts = -1;
  std::vector<uint8_t> before, vor_frame, dp_frame, after;
};
Seen s_seen;

class LegacyEfisRun : public sr::ScriptedProgramTest {};

// Window pixel (x, y) (y from the bottom) of a frame.
std::array<int, 3> px(const std::vector<uint8_t>& f, float x, float y) {
  const uint8_t* p = &f[((size_t)std::lround(y) * 1024 + (size_t)std::lround(x)) * 4];
  return {p[0], p[1], p[2]};
}

TEST_F(LegacyEfisRun, OptionButtonsKeysAndTheTrafficAlert) {
  ASSERT_NO_FATAL_FAILURE(write_legacy_trainer_prefs(app_, {}, LEGACY_TRAINER_EFIS_ACF));
  s_seen = Seen{};
  sr::s_script = [] {
    Seen&     s = s_seen;
    const int f = sr::s_frame;
    sr::s_draw_every = f >= 28 ? 1 : 1 << 20;
    if (f == 2) mnw.paused = 1;
    if (f == 3) stg.avionics = 1;
    if (f == 30) {
      s.options = legacy_slot(SLOT_OPTIONS), s.argus = legacy_slot(SLOT_ARGUS);
      s.options_type = s.options.type, s.argus_type = s.argus.type;
      s.vor_before = nav.EFIS_vor, s.mode_before = nav.arg_mode;
      test_read_frame_into(s.before, 1024, 768);
      // Button 5 (VORs): its centre (29, -2) from the slot's.
      panel_mouse_at(SYS_IN_MOUSEMOVE, s.options.x + 29, s.options.y - 2);
      panel_mouse_at(SYS_IN_BUTTONDOWN, s.options.x + 29, s.options.y - 2);
    }
    if (f == 31) {
      s.vor_after = nav.EFIS_vor;
      test_read_frame_into(s.vor_frame, 1024, 768);
      panel_mouse_at(SYS_IN_BUTTONUP, s.options.x + 29, s.options.y - 2);
    }
    if (f == 34) {
      // The "DP" key at (31 to 45, 22 to 36).
      panel_mouse_at(SYS_IN_MOUSEMOVE, s.argus.x + 38, s.argus.y + 29);
      panel_mouse_at(SYS_IN_BUTTONDOWN, s.argus.x + 38, s.argus.y + 29);
    }
    if (f == 35) {
      s.mode_after = nav.arg_mode;
      test_read_frame_into(s.dp_frame, 1024, 768);
      panel_mouse_at(SYS_IN_BUTTONUP, s.argus.x + 38, s.argus.y + 29);
      panel_mouse_at(SYS_IN_MOUSEMOVE, s.argus.x + 200, s.argus.y - 200);  // the pointer off the keys
    }
    if (f == 37) test_read_frame_into(s.after, 1024, 768);
    // Traffic: another aircraft 50 ft above, half a mile north. The navigation display runs the
    // map's layers without traffic and clears the one latch all maps share, so that the tall map
    // would start the alert again each frame: it leaves the panel for this part.
    if (f == 38) veh[0].ins_type[SLOT_ARGUS] = -1;
    if (f >= 40) {
      stg.num_acf         = 2;
      flt[1].dob_x        = flt[0].dob_x;
      flt[1].dob_z        = flt[0].dob_z - 0.5 * 1852.0;
      flt[1].dob_y        = flt[0].dob_y + 15.0;
      flt[0].onground_any = 0;
    }
    if (f == 40) SOUND_test_record(true);
    if (f == 46) {
      s.alerts = 0;
      for (const SoundSetCall& c : SOUND_test_calls()) s.alerts += c.snd_en == 71;
      SOUND_test_record(false);
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const Seen& s = s_seen;
  ASSERT_EQ(s.options_type, 218);
  ASSERT_EQ(s.argus_type, 225);
  ASSERT_EQ(s.before.size(), (size_t)1024 * 768 * 4);
  ASSERT_EQ(s.dp_frame.size(), (size_t)1024 * 768 * 4);
  test_write_build_png("legacy_efis_run.png", 1024, 768, s.dp_frame);
  ASSERT_GT(s.options.window_y, 10.0f) << "the option buttons in the window";
  ASSERT_LT(s.argus.window_y + 40, 768.0f) << "the navigation display in the window";
  // The VOR switch flips, and its mark goes out in the frame of the click.
  EXPECT_EQ(s.vor_before, 1);
  EXPECT_EQ(s.vor_after, 0);
  // The mark's green in the ten columns about the button's centre that no neighbour's mark
  // reaches (the pointer, drawn over the button in that frame, has none).
  auto green = [](const std::vector<uint8_t>& f, float cx, float cy) {
    int n = 0;
    for (int y = -10; y <= 9; ++y)
      for (int x = -5; x <= 4; ++x) {
        const auto c = px(f, cx + x, cy + y);
        n += c[1] > 180 && c[0] < 140 && c[2] < 140;
      }
    return n;
  };
  const float mx = s.options.x + 29, my = s.options.window_y - 2;
  EXPECT_GT(green(s.before, mx, my), 20) << "the VOR mark lit";
  EXPECT_EQ(green(s.vor_frame, mx, my), 0) << "the VOR mark out";
  EXPECT_EQ(green(s.vor_frame, mx + 20, my), green(s.before, mx + 20, my)) << "the NDB mark stays";
  // "DP" chosen: "EN" goes dark (colour 68, (0, 0.1, 0)) in the frame of the click, lit (57,
  // (0, 0.6, 0)) before it; "DP" lit once the pointer (drawn over it in that frame) has left.
  EXPECT_EQ(s.mode_before, 8);
  EXPECT_EQ(s.mode_after, 7);
  const float kx = s.argus.x + 32.5f, en_y = s.argus.window_y + 8.5f, dp_y = s.argus.window_y + 23.5f;
  EXPECT_NEAR(px(s.before, kx, en_y)[1], 153, 3);
  EXPECT_NEAR(px(s.dp_frame, kx, en_y)[1], 26, 3);
  ASSERT_EQ(s.after.size(), (size_t)1024 * 768 * 4);
  const auto dp = px(s.after, kx, dp_y);
  EXPECT_NEAR(dp[1], 153, 3);
  EXPECT_LT(dp[0] + dp[2], 10);
  // The conflict plays the alert once over six frames.
  EXPECT_EQ(s.alerts, 1);
}

}  // namespace legacy_efis_run
