// The cockpit controls of both generated aircraft worked as a user works
// them: the whole program run in this process on an offscreen window in a
// fresh copy of the app folder, a clock of 1/60 s a frame, and a script of
// clicks, drags and key strokes injected just before each buffer swap at
// the slots' places on the forward panel. What the controls changed is read
// from the records; the panel is read back at the end and written as a PNG
// in the build folder for a person to look at.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "devices/sound_local.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace panel_controls_run_test {

constexpr int W = 1024, H = 768;

namespace sr = scripted_run;

// The window pixel (from the top left) of panel point (x, y) of the forward
// panel, as the panel pass places its slots.
void mouse(int kind, float x, float y) {
  SysInput in;
  in.kind   = kind;
  in.x      = (int)std::lround((x + mnw.extra_sx) * mnw.xy_scale_coc);
  in.y      = H - (int)std::lround((y - zoom.scroll_pix()) * mnw.xy_scale_coc);
  in.button = 0;
  SYS_inject_input(in);
}
// Slot s's centre plus (dx, dy) panel pixels.
float sx(int s, float dx = 0) { return veh[0].ins_x[s] + dx; }
float sy(int s, float dy = 0) { return veh[0].ins_y[s] + dy; }

// A click: the button goes down on this frame, up two frames later.
struct Click {
  int   frame, slot;
  float dx, dy;
};
void run_clicks(const std::vector<Click>& clicks) {
  for (const Click& c : clicks) {
    if (sr::s_frame == c.frame) {
      mouse(SYS_IN_MOUSEMOVE, sx(c.slot, c.dx), sy(c.slot, c.dy));
      mouse(SYS_IN_BUTTONDOWN, sx(c.slot, c.dx), sy(c.slot, c.dy));
    }
    if (sr::s_frame == c.frame + 2) mouse(SYS_IN_BUTTONUP, sx(c.slot, c.dx), sy(c.slot, c.dy));
  }
}

// The main preference file of a first run with the trainer or the airliner.
void write_prefs(const AppFolder& app, bool trainer) {
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(W, H, 0, 1)));
  test_reset_records();
  app_path = app.path();
  init_gen_paths();
  init_gen_values();
  if (trainer) {
    const std::string acf = stg.acf_path_tow;
    snprintf(veh[0].path, sizeof veh[0].path, "%s", acf.c_str());
    snprintf(veh[0].name, sizeof veh[0].name, "%s", acf.substr(acf.find_last_of(":/") + 1).c_str());
  }
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, app.file("Resources/Preferences/Kavrel 8 Tolvik.prf")), 1);
  test_reset_records();
}

class PanelControlsRun : public ::testing::Test {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    sr::reset();
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    sr::s_script = nullptr;
    SOUND_test_record(false);
  }
  AppFolder app_;
};

// What the trainer's script saw.
struct TrainerSeen {
  int   nav = -1, battery = -1, avionics = -1, fuel = -1, clutch_before = -1, clutch_after = -1;
  int   nav0 = -1, battery0 = -1, avionics0 = -1, fuel0 = -1;  // as the flight started
  float throttle = -1, flap_req = -1, trim_before = 0, trim_after = 0, trim_keys = 0, flap_target = -1;
  bool  trim_key_typed = false;
  // Brightness of the lever tip of the strobe and landing-light switches
  // (slots 12 and 14, never under the pointer: the clicked slots may keep a
  // pointer drawn in an earlier frame while paused), 9 panel pixels above
  // the switch's centre, and their states then.
  int land_tip = -1, strobe_tip = -1, strobe = -1, land = -1;
  int   view = 0;
};
TrainerSeen s_t;

// The trainer's slots (tools/aircraft/panel_layout.txt): 10 navigation
// lights, 15 battery, 16 avionics, 18 fuel selector, 20 throttle, 24 flap
// handle, 30 trim wheel.
TEST_F(PanelControlsRun, TrainerSwitchesLeversFlapsAndTrimByClicksAndKeys) {
  write_prefs(app_, true);
  s_t = TrainerSeen{};
  sr::s_script = [] {
    if (sr::s_frame == 1) make_sure_of_land();
    if (sr::s_frame == 2) mnw.paused = 1;
    if (sr::s_frame == 59) {
      s_t.nav0 = flt[0].nav_lite, s_t.battery0 = stg.battery, s_t.avionics0 = stg.avionics;
      s_t.fuel0 = stg.fuel_tank_sel;
    }
    run_clicks({{60, 10, 0, 0}, {70, 15, 0, 0}, {80, 16, 0, 0}, {90, 18, 4, 4}, {100, 30, 0, -7}, {110, 30, 0, -7}});
    // The throttle: held at the middle of its track for a second.
    if (sr::s_frame == 130) {
      mouse(SYS_IN_MOUSEMOVE, sx(20), sy(20));
      mouse(SYS_IN_BUTTONDOWN, sx(20), sy(20));
    }
    if (sr::s_frame == 190) mouse(SYS_IN_BUTTONUP, sx(20), sy(20));
    // The flap handle dragged to the second detent: the request is 1 at
    // cus_dat_1 and 0 at cus_dat_2 (panel pixels from the slot centre).
    if (sr::s_frame == 200) {
      const int   n  = veh[0].flap_detents > 0 ? veh[0].flap_detents : 1;
      s_t.flap_target = std::fmin(2.0f / n, 1.0f);
      const float y  = 18.0f - 36.0f * s_t.flap_target;
      mouse(SYS_IN_MOUSEMOVE, sx(24), sy(24, y));
      mouse(SYS_IN_BUTTONDOWN, sx(24), sy(24, y));
    }
    if (sr::s_frame == 260) mouse(SYS_IN_BUTTONUP, sx(24), sy(24));
    if (sr::s_frame == 99) s_t.trim_before = flt[0].elev_trim;
    if (sr::s_frame == 120) s_t.trim_after = flt[0].elev_trim;
    if (sr::s_frame == 270) {
      s_t.clutch_before = stg.clutch_trq_engag;
      // Ctrl+C: the engine clutch toggles.
      SysInput in;
      in.kind = SYS_IN_KEYDOWN, in.vk = VK_CONTROL;
      SYS_inject_input(in);
      press_key('C');
      in.kind = SYS_IN_KEYUP;
      SYS_inject_input(in);
    }
    if (sr::s_frame == 280) {
      s_t.clutch_after = stg.clutch_trq_engag;
      s_t.trim_keys    = flt[0].elev_trim;
      // The nose-up trim key (command slot 76) once.
      const int c = (unsigned char)mnw.key[76];
      // The shipped key file gives it ']': the key right of 'P'.
      s_t.trim_key_typed = std::islower(c) || std::isdigit(c) || c == ']';
      if (s_t.trim_key_typed) press_key(c == ']' ? VK_OEM_6 : std::toupper(c));
    }
    if (sr::s_frame == 300) {
      s_t.trim_keys = flt[0].elev_trim - s_t.trim_keys;
      s_t.nav = flt[0].nav_lite, s_t.battery = stg.battery, s_t.avionics = stg.avionics;
      s_t.fuel = stg.fuel_tank_sel, s_t.throttle = flt[0].engn[0].thro_ref, s_t.flap_req = flt[0].handle_rat_req;
      s_t.view = ren.view_type_act;
      const std::vector<uint8_t> px = test_read_frame(W, H);
      EXPECT_TRUE(test_write_build_png("panel_controls_trainer.png", W, H, px));
      auto tip = [&](int slot) {
        const int x = (int)std::lround(sx(slot) + mnw.extra_sx), y = (int)std::lround(sy(slot, 9) - zoom.scroll_pix());
        const uint8_t* p = &px[((size_t)y * W + x) * 4];
        return std::min({(int)p[0], (int)p[1], (int)p[2]});
      };
      s_t.land_tip = tip(14), s_t.strobe_tip = tip(12), s_t.strobe = flt[0].str_lite, s_t.land = flt[0].lan_lite;
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EXPECT_EQ(s_t.view, 1500);
  EXPECT_EQ(s_t.nav, 1 - s_t.nav0) << "navigation lights switched once";
  EXPECT_EQ(s_t.battery, 1 - s_t.battery0);
  // An upward lever's light tip stands there only when the switch is on.
  EXPECT_EQ(s_t.land_tip > 150, s_t.land == 1) << "landing-light switch tip " << s_t.land_tip;
  EXPECT_EQ(s_t.strobe_tip > 150, s_t.strobe == 1) << "strobe switch tip " << s_t.strobe_tip;
  EXPECT_EQ(s_t.avionics, 1 - s_t.avionics0);
  // One step up the selector's order off, left, all, right.
  const int up[5] = {1, 4, 2, 2, 2};
  ASSERT_GE(s_t.fuel0, 0);
  ASSERT_LE(s_t.fuel0, 4);
  EXPECT_EQ(s_t.fuel, up[s_t.fuel0]) << "fuel selector one step up from " << s_t.fuel0;
  EXPECT_GT(s_t.throttle, 0.3f) << "throttle at half its travel";
  EXPECT_LT(s_t.throttle, 0.7f);
  EXPECT_NEAR(s_t.flap_req, s_t.flap_target, 0.02f) << "flap handle at its second detent";
  EXPECT_GT(s_t.trim_after, s_t.trim_before) << "two clicks on the wheel's lower half";
  EXPECT_EQ(s_t.clutch_after, 1 - s_t.clutch_before) << "Ctrl+C";
  ASSERT_TRUE(s_t.trim_key_typed) << "the nose-up trim's key is one the keyboard types";
  EXPECT_GT(s_t.trim_keys, 0.0f) << "the nose-up trim key trims up";
}

struct AirlinerSeen {
  int   gear_before = -1, gear_after = -1, sounds = 0, gear_ctrl_d = -1, gear_ctrl_u = -1;
  float thro[4] = {-1, -1, -1, -1};
  float x_ctr   = 0;
};
AirlinerSeen s_a;

// The airliner's quadrant: slots 22 to 25 the four throttles, 27 the gear
// handle; the grab-all column at the throttles' lever centre.
TEST_F(PanelControlsRun, AirlinerGearHandleAndGrabAllThrottles) {
  write_prefs(app_, false);
  s_a = AirlinerSeen{};
  sr::s_script = [] {
    if (sr::s_frame == 1) make_sure_of_land();
    if (sr::s_frame == 2) mnw.paused = 1;
    if (sr::s_frame == 59) {
      s_a.gear_before = flt[0].gear_handle;
      SOUND_test_record(true);
    }
    run_clicks({{60, 27, 0, 0}});
    if (sr::s_frame == 70) {
      s_a.gear_after = flt[0].gear_handle;
      for (const SoundSetCall& c : SOUND_test_calls()) s_a.sounds += c.snd_en == 40 ? 1 : 0;
      SOUND_test_record(false);
    }
    // Ctrl+D lowers the handle, Ctrl+U raises it.
    auto ctrl = [](int vk) {
      SysInput in;
      in.kind = SYS_IN_KEYDOWN, in.vk = VK_CONTROL;
      SYS_inject_input(in);
      press_key(vk);
      in.kind = SYS_IN_KEYUP;
      SYS_inject_input(in);
    };
    if (sr::s_frame == 72) ctrl('D');
    if (sr::s_frame == 75) s_a.gear_ctrl_d = flt[0].gear_handle;
    if (sr::s_frame == 76) ctrl('U');
    if (sr::s_frame == 79) s_a.gear_ctrl_u = flt[0].gear_handle;
    // Hold the grab-all column a quarter up the throttles' track.
    if (sr::s_frame == 80) {
      s_a.x_ctr = veh[0].thro_x_ctr;
      mouse(SYS_IN_MOUSEMOVE, s_a.x_ctr - mnw.extra_sx, sy(22, 7));
      mouse(SYS_IN_BUTTONDOWN, s_a.x_ctr - mnw.extra_sx, sy(22, 7));
    }
    if (sr::s_frame == 140) mouse(SYS_IN_BUTTONUP, s_a.x_ctr - mnw.extra_sx, sy(22, 7));
    if (sr::s_frame == 150) {
      for (int e = 0; e < 4; ++e) s_a.thro[e] = flt[0].engn[e].thro_ref;
      const std::vector<uint8_t> px = test_read_frame(W, H);
      EXPECT_TRUE(test_write_build_png("panel_controls_airliner.png", W, H, px));
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EXPECT_EQ(s_a.gear_after, 1 - s_a.gear_before) << "one click flips the gear handle";
  EXPECT_EQ(s_a.sounds, 1) << "the handle's sound, once";
  EXPECT_EQ(s_a.gear_ctrl_d, 1) << "Ctrl+D: gear down";
  EXPECT_EQ(s_a.gear_ctrl_u, 0) << "Ctrl+U: gear up";
  EXPECT_GT(s_a.x_ctr, 0.0f) << "the throttles' lever centre from the panel";
  EXPECT_GT(s_a.thro[0], 0.0f);
  for (int e = 1; e < 4; ++e) EXPECT_EQ(s_a.thro[e], s_a.thro[0]) << "engine " << e;
}

}  // namespace panel_controls_run_test
