// The trainer's six-pack in the whole program: started in this process on an
// offscreen window in a fresh copy of the app folder, the trainer chosen in
// the main preference file, a clock of 1/60 s a frame. After 10 s standing
// on KSBD's runway the airspeed needle rests at its stop and the altimeter's
// pointers read the field's elevation, as the panel pass drew them.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "panel/p_inline.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "scripted_run.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"

namespace {

namespace sr = scripted_run;

// The main preference file of a first run with the trainer (the defaults'
// towing aircraft) as the user's aircraft.
void six_pack_prefs(const AppFolder& app) {
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(1024, 768, 0, 1)));
  test_reset_records();
  app_path = app.path();
  init_gen_paths();
  init_gen_values();
  const std::string acf = stg.acf_path_tow;
  snprintf(veh[0].path, sizeof veh[0].path, "%s", acf.c_str());
  snprintf(veh[0].name, sizeof veh[0].name, "%s", acf.substr(acf.find_last_of(":/") + 1).c_str());
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, app.file("Resources/Preferences/Kavrel 8 Tolvik.prf")), 1);
  test_reset_records();
}

// What the pass drew in the last frame: the airspeed needle (499, layer 1
// frame 0) and the altimeter's pointers (533, layer 1 frames 0 to 2).
float s_asi_deg = NAN, s_alt_deg[3] = {NAN, NAN, NAN};
int   s_asi_draws = 0;
void  six_pack_overlay(const PanelOverlayCall& c) {
  if (c.layer != 1) return;
  if (ins_type == 499 && c.frame == 0) s_asi_deg = c.angle, ++s_asi_draws;
  if (ins_type == 533 && c.frame >= 0 && c.frame <= 2) s_alt_deg[c.frame] = c.angle;
}

class SixPackRun : public ::testing::Test {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    sr::reset();
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
    PANEL_test_overlay_bind(six_pack_overlay);
  }
  void TearDown() override {
    PANEL_test_overlay_bind(nullptr);
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    sr::s_script = nullptr;
  }
  AppFolder app_;
};

}  // namespace

TEST_F(SixPackRun, TrainerAtKsbdReadsZeroSpeedAndTheFieldElevation) {
  six_pack_prefs(app_);
  sr::s_script = [] {
    if (sr::seconds() > 10.0) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  ASSERT_GT(s_asi_draws, 300) << "the airspeed dial drawn every frame";
  // At rest the needle stands at the scale's start, angle 0.
  EXPECT_NEAR(s_asi_deg, 0.0f, 0.5f);
  // KSBD: 1159 ft (353.26 m). Within 50 ft: the 1000-ft pointer within
  // 1.8 degrees of 0.036 x 1159, the 100-ft pointer within 18 of 0.36 x 1159.
  EXPECT_NEAR(s_alt_deg[1], 0.036f * 1159.0f, 1.8f);
  EXPECT_NEAR(std::remainder(s_alt_deg[0] - 0.36f * 1159.0f, 360.0f), 0.0f, 18.0f);
}
