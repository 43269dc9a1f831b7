// The cockpit controls of both generated aircraft worked as a user works
// them: the whole program run in this process on an offscreen window in a
// fresh copy of the app folder, a clock of 1/60 s a frame, and a script of
// clicks, drags and key strokes injected just before each buffer swap at
// the slots' places on the forward panel, and the buttons of a virtual
// joystick bound to commands. What the controls changed is read
// from the records; the panel is read back at the end and written as a PNG
// in the build folder for a person to look at.
// ctest: one process per test
// (each test starts the whole program; they also pass one after the other
// in one process).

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

// One stroke of the key that types character 'c' on a US keyboard, with
// Shift when the character needs it: letters, digits and the punctuation
// the shipped key file gives the commands tested here.
bool type_char(char c) {
  static const struct {
    char c;
    int  vk;
    bool shift;
  } PUNCT[] = {{'[', VK_OEM_4, false},     {']', VK_OEM_6, false},      {'{', VK_OEM_4, true},
               {'}', VK_OEM_6, true},      {',', VK_OEM_COMMA, false},  {'<', VK_OEM_COMMA, true},
               {'.', VK_OEM_PERIOD, false}, {'>', VK_OEM_PERIOD, true}};
  int  vk    = 0;
  bool shift = false;
  if (c >= 'a' && c <= 'z') vk = c - 'a' + 'A';
  if (c >= 'A' && c <= 'Z') vk = c, shift = true;
  if (c >= '0' && c <= '9') vk = c;
  for (const auto& p : PUNCT)
    if (p.c == c) vk = p.vk, shift = p.shift;
  if (!vk) return false;
  press_key_held(vk, shift);
  return true;
}
// The key of command slot 'slot' in the loaded key file, typed once.
bool type_slot(int slot) { return type_char(mnw.key[slot]); }

// The main preference file of a first run with the trainer or the airliner.
void write_prefs(const AppFolder& app, bool trainer) { write_main_prefs(app, trainer); }

class PanelControlsRun : public ::testing::Test {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    sr::reset();
    SYS_test_reset_input();
    // The close that ended an earlier run in this process: the start-up's
    // close check would end this one before its first step.
    g_done = 0;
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
  // The trim keys of command slots 71 to 75 (aileron left, right, rudder
  // left, right, elevator nose down), each typed once: how far each moved
  // the elevator, rudder and aileron trims.
  float trim_moved[5][3] = {};
  bool  trims_typed      = true;
  // The jettison key (slot 2) with a load aboard: the load before and after.
  float load_before = -1, load_after = -1;
};
TrainerSeen s_t;
// The trims in the order elevator, rudder, aileron.
void trims_now(float out[3]) { out[0] = flt[0].elev_trim, out[1] = flt[0].rudd_trim, out[2] = flt[0].ailn_trim; }

// The trainer's slots (tools/aircraft/panel_layout.txt): 10 navigation
// lights, 15 battery, 16 avionics, 18 fuel selector, 20 throttle, 24 flap
// handle, 30 trim wheel.
TEST_F(PanelControlsRun, TrainerSwitchesLeversFlapsAndTrimByClicksAndKeys) {
  write_prefs(app_, true);
  s_t = TrainerSeen{};
  sr::s_script = [] {
    sr::s_draw_every = sr::s_frame >= 57 ? 1 : 1 << 20;  // nothing is clicked or read before frame 59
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
    // The other trim keys, one every three frames, each measured alone. The
    // trainer trims its elevator only: its aileron and rudder are given
    // trim tabs of the elevator's rate for these keys.
    if (sr::s_frame == 282) veh[0].ailn_trim_speedrat = veh[0].rudd_trim_speedrat = veh[0].elev_trim_speedrat;
    static float before[3];
    for (int k = 0; k < 5; ++k) {
      const int f = 283 + 3 * k;
      if (sr::s_frame == f) trims_now(before), s_t.trims_typed &= type_slot(71 + k);
      if (sr::s_frame == f + 2) {
        float now[3];
        trims_now(now);
        for (int a = 0; a < 3; ++a) s_t.trim_moved[k][a] = now[a] - before[a];
      }
    }
    // Jettison with 50 kg of load aboard.
    if (sr::s_frame == 298) {
      flt[0].m_jettison = 50.0f, s_t.load_before = flt[0].m_jettison;
      s_t.trims_typed &= type_slot(2);
    }
    if (sr::s_frame == 282) s_t.trim_keys = flt[0].elev_trim - s_t.trim_keys;
    if (sr::s_frame == 300) {
      s_t.load_after = flt[0].m_jettison;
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
  // Slots 71 to 75: each key moves its own trim its own way, no other.
  ASSERT_TRUE(s_t.trims_typed) << "the trim and jettison keys are ones the keyboard types";
  const struct {
    int axis, dir;
    const char* what;
  } trim_keys[5] = {{2, -1, "aileron left"}, {2, 1, "aileron right"}, {1, -1, "rudder left"},
                    {1, 1, "rudder right"},  {0, -1, "nose down"}};
  for (int k = 0; k < 5; ++k)
    for (int a = 0; a < 3; ++a) {
      if (a == trim_keys[k].axis)
        EXPECT_GT(s_t.trim_moved[k][a] * trim_keys[k].dir, 0.0f) << trim_keys[k].what;
      else
        EXPECT_EQ(s_t.trim_moved[k][a], 0.0f) << trim_keys[k].what << ", trim " << a;
    }
  EXPECT_EQ(s_t.load_before, 50.0f);
  EXPECT_EQ(s_t.load_after, 0.0f) << "the jettison key drops the load";
}

// Commands bound to the buttons of a virtual joystick, one button each:
// the toggles and what each works, as the airliner's run reads them.
struct JoyToggle {
  int      code;
  int32_t* field;
};
const JoyToggle JOY_TOGGLES[] = {
    {20, &stg.idle_speed[0]},    {103, &stg.water_scoop},  {105, &stg.dumping_fuel}, {113, &stg.fadec_on[0]},
    {114, &stg.yaw_damper_on},   {115, &stg.art_stab_on},  {117, &stg.arrest_gear},  {118, &stg.chute_on},
    {119, &stg.pre_rotating},
};
constexpr int JOY_N_TOGGLES = (int)(sizeof JOY_TOGGLES / sizeof JOY_TOGGLES[0]);
// Buttons after the toggles: 104 jettison, 108 take-off rockets, the six
// thrusters 97 to 102, the nose-up trim 24.
constexpr int JOY_BTN_JETT = JOY_N_TOGGLES, JOY_BTN_JATO = JOY_N_TOGGLES + 1, JOY_BTN_THRUST = JOY_N_TOGGLES + 2,
              JOY_BTN_TRIM = JOY_N_TOGGLES + 8, JOY_BUTTONS = JOY_N_TOGGLES + 9;
static_assert(JOY_BUTTONS <= 22, "the buttons of one device the controller step reads");

struct AirlinerSeen {
  int   gear_before = -1, gear_after = -1, sounds = 0, gear_ctrl_d = -1, gear_ctrl_u = -1, gear_key = -1;
  bool  gear_key_typed = false;
  float thro[4] = {-1, -1, -1, -1};
  float x_ctr   = 0;
  // The joystick part.
  int   toggles_before[JOY_N_TOGGLES] = {}, toggles_after[JOY_N_TOGGLES] = {};
  float load_after = -1;
  int   jato_on = -1, has_joy = 0;
  int   thrust_mode[6] = {};
  bool  thrust_timed[6] = {};
  float trim_before = 0, trim_after = 0;
};
AirlinerSeen s_a;
int s_a_joy = -1;

// The airliner's quadrant: slots 22 to 25 the four throttles, 27 the gear
// handle; the grab-all column at the throttles' lever centre. Then the gear
// key (command slot 5) and a virtual joystick's buttons bound to commands.
TEST_F(PanelControlsRun, AirlinerGearHandleGrabAllThrottlesAndJoystickButtons) {
  write_prefs(app_, false);
  s_a = AirlinerSeen{};
  // Attached before the program starts, as a real device would be: one
  // axis (the program takes a device as in use once an axis moves) and
  // the buttons.
  s_a_joy = SYS_test_joy_attach(1, 0, JOY_BUTTONS);
  ASSERT_GE(s_a_joy, 0);
  sr::s_script = [] {
    sr::s_draw_every = sr::s_frame >= 57 ? 1 : 1 << 20;  // nothing is clicked or read before frame 59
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
    // The gear key flips the handle (up from Ctrl+U, so down).
    if (sr::s_frame == 80) s_a.gear_key_typed = type_slot(5);
    if (sr::s_frame == 83) s_a.gear_key = flt[0].gear_handle;
    // Hold the grab-all column a quarter up the throttles' track.
    if (sr::s_frame == 90) {
      s_a.x_ctr = veh[0].thro_x_ctr;
      mouse(SYS_IN_MOUSEMOVE, s_a.x_ctr - mnw.extra_sx, sy(22, 7));
      mouse(SYS_IN_BUTTONDOWN, s_a.x_ctr - mnw.extra_sx, sy(22, 7));
    }
    if (sr::s_frame == 150) mouse(SYS_IN_BUTTONUP, s_a.x_ctr - mnw.extra_sx, sy(22, 7));
    if (sr::s_frame == 160) {
      for (int e = 0; e < 4; ++e) s_a.thro[e] = flt[0].engn[e].thro_ref;
      const std::vector<uint8_t> px = test_read_frame(W, H);
      EXPECT_TRUE(test_write_build_png("panel_controls_airliner.png", W, H, px));
    }
    // The joystick: its axis moved once, then every button bound.
    const int joy = s_a_joy;
    if (sr::s_frame == 165) SYS_test_joy_set_axis(joy, 0, 12000);
    if (sr::s_frame == 167) SYS_test_joy_set_axis(joy, 0, 0);
    if (sr::s_frame == 170) {
      s_a.has_joy = mnw.has_joy;
      for (int b = 0; b < JOY_N_TOGGLES; ++b) mnw.joy_BUTN_use[b] = JOY_TOGGLES[b].code;
      mnw.joy_BUTN_use[JOY_BTN_JETT] = 104;
      mnw.joy_BUTN_use[JOY_BTN_JATO] = 108;
      for (int k = 0; k < 6; ++k) mnw.joy_BUTN_use[JOY_BTN_THRUST + k] = 97 + k;
      mnw.joy_BUTN_use[JOY_BTN_TRIM] = 24;
      flt[0].m_jettison = 50.0f;
      flt[0].jato_left  = 3.0f;
      stg.jato_on       = 0;
      for (int b = 0; b < JOY_N_TOGGLES; ++b) s_a.toggles_before[b] = *JOY_TOGGLES[b].field;
      // Each press-once button down for two frames.
      for (int b = 0; b <= JOY_BTN_JATO; ++b) SYS_test_joy_set_button(joy, b, 1);
    }
    if (sr::s_frame == 172)
      for (int b = 0; b <= JOY_BTN_JATO; ++b) SYS_test_joy_set_button(joy, b, 0);
    if (sr::s_frame == 175) {
      for (int b = 0; b < JOY_N_TOGGLES; ++b) s_a.toggles_after[b] = *JOY_TOGGLES[b].field;
      s_a.load_after = flt[0].m_jettison;
      s_a.jato_on    = stg.jato_on;
    }
    // The thrusters one after the other, each held three frames.
    for (int k = 0; k < 6; ++k) {
      const int f = 180 + 4 * k;
      if (sr::s_frame == f) SYS_test_joy_set_button(joy, JOY_BTN_THRUST + k, 1);
      if (sr::s_frame == f + 2) {
        s_a.thrust_mode[k]  = flt[0].rocket_mode;
        s_a.thrust_timed[k] = flt[0].rocket_timeout > mnw.totl_time;
      }
      if (sr::s_frame == f + 3) SYS_test_joy_set_button(joy, JOY_BTN_THRUST + k, 0);
    }
    // The nose-up trim held for half a second.
    if (sr::s_frame == 210) {
      s_a.trim_before = flt[0].elev_trim;
      SYS_test_joy_set_button(joy, JOY_BTN_TRIM, 1);
    }
    if (sr::s_frame == 240) {
      SYS_test_joy_set_button(joy, JOY_BTN_TRIM, 0);
      s_a.trim_after = flt[0].elev_trim;
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_test_joy_detach_all();
  SYS_video_shutdown();
  EXPECT_EQ(s_a.gear_after, 1 - s_a.gear_before) << "one click flips the gear handle";
  EXPECT_EQ(s_a.sounds, 1) << "the handle's sound, once";
  EXPECT_EQ(s_a.gear_ctrl_d, 1) << "Ctrl+D: gear down";
  EXPECT_EQ(s_a.gear_ctrl_u, 0) << "Ctrl+U: gear up";
  EXPECT_TRUE(s_a.gear_key_typed);
  EXPECT_EQ(s_a.gear_key, 1) << "the gear key flips the handle";
  EXPECT_GT(s_a.x_ctr, 0.0f) << "the throttles' lever centre from the panel";
  EXPECT_GT(s_a.thro[0], 0.0f);
  for (int e = 1; e < 4; ++e) EXPECT_EQ(s_a.thro[e], s_a.thro[0]) << "engine " << e;

  EXPECT_EQ(s_a.has_joy, 1) << "the virtual joystick taken as in use";
  for (int b = 0; b < JOY_N_TOGGLES; ++b)
    EXPECT_EQ(s_a.toggles_after[b], 1 - s_a.toggles_before[b]) << "command " << JOY_TOGGLES[b].code << " once";
  EXPECT_EQ(s_a.load_after, 0.0f) << "command 104 jettisons the load";
  EXPECT_EQ(s_a.jato_on, 1) << "command 108 fires the take-off rockets";
  static constexpr int THRUSTERS[6] = {406, 407, 405, 404, 402, 403};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(s_a.thrust_mode[k], THRUSTERS[k]) << "command " << 97 + k << " held";
    EXPECT_TRUE(s_a.thrust_timed[k]) << "command " << 97 + k << " fires past this frame";
  }
  EXPECT_GT(s_a.trim_after, s_a.trim_before) << "command 24 held trims nose up";
}

}  // namespace panel_controls_run_test
