// The legacy flight instruments in the whole program: the legacy test aircraft started in this
// process on an offscreen window, paused, the indications written by the script each frame. Two
// pictures for a person: (a) level at heading 060, 1,000 ft, 0 fpm, decision height 200 ft at
// 150 ft; (b) bank 30 degrees right, pitch +10, 12,345 ft, +3,500 fpm, heading bug 150, NAV 1
// course 090 one dot right, TO. Then the pointer on the panel's knobs: baro, heading bug, course,
// the DG's sync, and the radio altimeter's knob held through 500 ft, where its rate changes; the
// decision-height alert as the height drops through it, caught by the sound recorder.
// ctest: one process (one program run).

#include <gtest/gtest.h>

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

namespace legacy_flight_run {

namespace sr = scripted_run;

// Slots of tools/aircraft/legacy_layout_trainer_740.txt.
constexpr int SLOT_DG = 46, SLOT_RADALT = 51, SLOT_BARO = 53, SLOT_OBS = 54, SLOT_BUG = 55;
constexpr int SLOT_ALT = 43, SLOT_HSI = 49, SLOT_EHORIZON = 48, SLOT_VVI6000 = 50;

struct Frame {
  float bug, prd;
};
struct Seen {
  int                  types[5] = {};
  std::vector<uint8_t> a, b;
  float                baro0 = NAN, baro1 = NAN, hdg0 = NAN, hdg1 = NAN, obs0 = NAN, obs1 = NAN;
  float                drift0 = NAN, drift1 = NAN;
  std::vector<Frame>   held;  // the decision height in each frame of the held knob
  int                  alerts_below = -1;
};
Seen s_seen;

// The indications of picture (a) or (b), written every frame (the paused world leaves them).
void write_fields(bool b) {
  for (int g = 0; g < 4; ++g) {
    flt[0].ind_phi_deg[g] = b ? 30.0f : 0.0f;
    flt[0].ind_the_deg[g] = b ? 10.0f : 0.0f;
    flt[0].ind_psi_mag[g] = 60.0f;
    flt[0].gyr_force[g]   = 1.0f;
  }
  flt[0].ind_h_ft[0]    = b ? 12345.0f : 1000.0f;
  flt[0].ind_vvi_fpm[0] = b ? 3500.0f : 0.0f;
  flt[0].ind_v_kts[0]   = b ? 110.0f : 90.0f;
  flt[0].y_agl_mtr      = (b ? 3000.0f : 150.0f) / con.mtrstoft;
  nav.radalt_bug_ft     = 200.0f;
  nav.baro_setting_HG[0] = 29.92f;
  nav.hdg_hold_mag[0]   = b ? 150.0f : 60.0f;
  nav.OBS_mag[0][0]     = 90.0f;
  nav.hdef_dots[0][0]   = b ? 1.0f : 0.0f;
  nav.vdef_dots[0][0]   = 0.0f;
  nav.ntf[0][0]         = b ? 1 : 0;
  nav.nav_type[0]       = b ? 3 : 0;
  flt[0].dg_drift[0]    = 0.0f;
}

// A press at panel point (x, y) from frame 'down' to 'up'.
void press(int f, int down, int up, float x, float y) {
  if (f == down) {
    panel_mouse_at(SYS_IN_MOUSEMOVE, x, y);
    panel_mouse_at(SYS_IN_BUTTONDOWN, x, y);
  }
  if (f == up) panel_mouse_at(SYS_IN_BUTTONUP, x, y);
}

class LegacyFlightRun : public sr::ScriptedProgramTest {};

TEST_F(LegacyFlightRun, PicturesAndKnobsOfTheFlightInstruments) {
  ASSERT_NO_FATAL_FAILURE(write_legacy_trainer_prefs(app_));
  s_seen = Seen{};
  sr::s_script = [] {
    Seen&     s = s_seen;
    const int f = sr::s_frame;
    sr::s_draw_every = f >= 20 ? 1 : 1 << 20;
    if (f == 2) mnw.paused = 1;
    // The orbiter's horizontal display (slot 172) sets the heading bug every frame it is drawn:
    // off, so that the bug knob's clicks stay.
    veh[0].ins_type[172] = -1;
    if (f >= 3 && f <= 40) write_fields(f > 30);
    if (f == 30) {
      const int slots[5] = {SLOT_ALT, SLOT_HSI, SLOT_EHORIZON, SLOT_VVI6000, SLOT_RADALT};
      for (int i = 0; i < 5; ++i) s.types[i] = legacy_slot(slots[i]).type;
      test_read_frame_into(s.a, 1024, 768);
    }
    if (f == 40) test_read_frame_into(s.b, 1024, 768);
    // Knobs, each a quarter-size step from its centre into the raising (upper right) or
    // lowering (lower left) half; the knob slots are at size 0.6.
    const LegacySlot baro = legacy_slot(SLOT_BARO), bug = legacy_slot(SLOT_BUG), obs = legacy_slot(SLOT_OBS);
    const LegacySlot dg = legacy_slot(SLOT_DG), ra = legacy_slot(SLOT_RADALT);
    if (f == 41) s.baro0 = nav.baro_setting_HG[0], s.hdg0 = nav.hdg_hold_mag[0], s.obs0 = nav.OBS_mag[0][0];
    if (f == 41) s.drift0 = flt[0].dg_drift[0];
    press(f, 42, 44, baro.x + 3, baro.y + 3);
    press(f, 46, 48, bug.x + 3, bug.y + 3);
    press(f, 50, 52, obs.x - 3, obs.y - 3);
    // The DG's sync knob at (-48, -56) x 0.6 from its centre: the raising half turns the drift
    // correction down.
    press(f, 54, 56, dg.x - 48 * 0.6f + 3, dg.y - 56 * 0.6f + 3);
    if (f == 58) {
      s.baro1 = nav.baro_setting_HG[0], s.hdg1 = nav.hdg_hold_mag[0], s.obs1 = nav.OBS_mag[0][0];
      s.drift1 = flt[0].dg_drift[0];
      nav.radalt_bug_ft = 480.0f;
    }
    // The radio altimeter's knob at (44, -47) x 0.6, held for a second from 480 ft.
    press(f, 60, 120, ra.x + 44 * 0.6f + 3, ra.y - 47 * 0.6f + 3);
    if (f >= 60 && f <= 120) s.held.push_back({nav.radalt_bug_ft, mnw.prd_FM});
    // The height falls through a decision height of 200 ft: one alert, none while below.
    if (f == 122) nav.radalt_bug_ft = 200.0f, flt[0].y_agl_mtr = 300.0f / con.mtrstoft;
    if (f == 124) SOUND_test_record(true);
    if (f >= 125 && f <= 135) flt[0].y_agl_mtr = (300.0f - 20.0f * (float)(f - 124)) / con.mtrstoft;
    if (f == 146) {
      int n = 0;
      for (const SoundSetCall& c : SOUND_test_calls()) n += c.snd_en == 51;
      s.alerts_below = n;
      SOUND_test_record(false);
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const Seen& s = s_seen;
  EXPECT_EQ(s.types[0], 533);
  EXPECT_EQ(s.types[1], 557);
  EXPECT_EQ(s.types[2], 520);
  EXPECT_EQ(s.types[3], 575);
  EXPECT_EQ(s.types[4], 543);
  ASSERT_EQ(s.a.size(), (size_t)1024 * 768 * 4);
  ASSERT_EQ(s.b.size(), (size_t)1024 * 768 * 4);
  test_write_build_png("legacy_flight_a.png", 1024, 768, s.a);
  test_write_build_png("legacy_flight_b.png", 1024, 768, s.b);
  EXPECT_NEAR(s.baro1 - s.baro0, 0.01f, 1e-4f) << "a click on the baro knob's upper half";
  EXPECT_NEAR(s.hdg1 - s.hdg0, 1.0f, 1e-4f) << "a click on the bug knob's upper half";
  EXPECT_NEAR(s.obs1 - s.obs0, -1.0f, 1e-4f) << "a click on the course knob's lower half";
  EXPECT_NEAR(s.drift1, 359.0f, 1e-3f) << "the sync knob turns the drift correction the other way";
  EXPECT_EQ(s.drift0, 0.0f);
  // Held: 100 ft a second below 500 ft, 500 from there, after the first quarter second.
  int slow = 0, fast = 0;
  for (size_t i = 1; i < s.held.size(); ++i) {
    const float d = s.held[i].bug - s.held[i - 1].bug;
    if (d == 0.0f) continue;
    const float rate = d / s.held[i].prd;  // the period of the frame that turned it
    if (s.held[i - 1].bug < 500.0f) slow += std::fabs(rate - 100.0f) < 1.0f;
    else fast += std::fabs(rate - 500.0f) < 5.0f;
  }
  EXPECT_GT(slow, 3) << "frames turning at 100 ft/s";
  EXPECT_GT(fast, 3) << "frames turning at 500 ft/s";
  ASSERT_FALSE(s.held.empty());
  EXPECT_GT(s.held.back().bug, 500.0f);
  EXPECT_EQ(s.alerts_below, 1) << "one mini.wav for the crossing";
}

}  // namespace legacy_flight_run
