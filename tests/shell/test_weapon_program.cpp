// Weapons as a user meets them: the whole program run in this process on an
// offscreen window in a fresh copy of the app folder, the light trainer on
// KSBD carrying our own weapons (a copy of its file with attachments naming
// them: a gun, a rocket pod, a missile, a pair of bombs and a chute bomb), a
// clock of 1/60 s a frame and a script run before each buffer swap. With
// every arming switch on and the salvo mode, the space bar is held half a
// second from the chase view: the bombs drop and leave their marks with
// smoke, the chute bomb's canopy opens, rockets and tracers fly with their
// trails, the missile flies with its fins. Pictures are written for a
// person; "Data.out" group 110 shows the released weapon's speed and its
// distance to the target.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "aircraft/IO_ACF.h"
#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "flightmodel/WPN.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "render/puffs.h"
#include "scripted_run.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/data_out_reader.h"
#include "support/picture_support.h"

namespace weapon_program_test {

constexpr int W = 1024, H = 768;
const char    MAIN_FILE[] = "Resources/Preferences/Kavrel 8 Tolvik.prf";

// The test aircraft: the trainer's design with attachments naming our own
// weapons (tests/data/aircraft/trainer_armed.acfd, the missile last: the
// data group follows the last weapon in flight), put beside the trainer so
// that it finds the same airfoils.
const char ARMED_REL[] = "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP_armed.acf";

void write_prefs(const AppFolder& app) {
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(W, H, 0, 1)));
  test_reset_records();
  app_path = app.path();
  init_gen_paths();
  init_gen_values();
  const char* data = getenv("KAVREL_TEST_DATA");
  ASSERT_NE(data, nullptr);
  std::error_code ec;
  std::filesystem::copy_file(std::string(data) + "/aircraft/trainer_armed.acf", app.file(ARMED_REL),
                             std::filesystem::copy_options::overwrite_existing, ec);
  ASSERT_FALSE(ec) << ec.message();
  const std::string trainer = stg.acf_path_tow;
  const std::string armed   = trainer.substr(0, trainer.size() - 4) + "_armed.acf";
  snprintf(veh[0].path, sizeof veh[0].path, "%s", armed.c_str());
  snprintf(veh[0].name, sizeof veh[0].name, "%s", armed.substr(armed.find_last_of(":/") + 1).c_str());
  mnw.Bdisk[1] = mnw.Bdisk[110] = 1;
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, app.file(MAIN_FILE)), 1);
  test_reset_records();
}

namespace sr = scripted_run;

// Local noon at KSBD, which lies near 117.25 W: its solar day runs 7.8
// hours behind UTC.
void set_noon() {
  mnw.locl_time = 12.0f * 3600.0f;
  mnw.zulu_time = std::fmod(mnw.locl_time + 7.8f * 3600.0f, 86400.0f);
}

constexpr int kPress = 90, kRelease = kPress + 30, kEnd = kPress + 150;

struct Seen {
  int   hung         = 0;   // weapons hung at the press
  int   released     = 0;   // released by the end of the press
  int   rounds_max   = 0;   // bullets and rockets in the air at once
  int   marks        = 0;   // weapons exploded at the end
  bool  chute_open   = false;
  int   smoke_puffs  = 0;   // puffs of the marks' smoke colour
  int   trail_puffs  = 0;   // of the exhaust colour
  bool  typed        = false;
  int   view         = 0;
  std::vector<uint8_t> before_press, after_press, at_end;
};
Seen s_seen;

void press_space(bool down) {
  SysInput in;
  in.kind = down ? SYS_IN_KEYDOWN : SYS_IN_KEYUP;
  in.vk   = ' ';
  SYS_inject_input(in);
}

TEST(WeaponProgram, TrainerDropsFiresAndLaunchesOurWeapons) {
  AppFolder app;
  if (!app.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  ASSERT_NO_FATAL_FAILURE(write_prefs(app));
  sr::reset();
  s_seen = Seen{};
  SYS_test_reset_input();
  EVENT_test_set_clock(sr::clock);
  EVENT_test_set_before_swap(sr::before_swap);
  sr::s_script = [] {
    const int f = sr::s_frame;
    if (f == 1) make_sure_of_land();
    if (f == 2) PUFF_test_record(true), set_noon();
    if (f == 30) s_seen.typed = press_slot_key(86);  // the orbit view: the aircraft in the middle
    if (f == kPress - 1) s_seen.view = ren.view_type_act, s_seen.before_press = test_read_frame(W, H);
    if (f == kPress - 1) {
      stg.gun_armed = stg.roc_armed = stg.mis_armed = stg.bom_armed = 1;
      stg.fire_mode                                                 = 3;  // salvo
      for (int w = 0; w < 24; w++) s_seen.hung += veh[0].wpn[(size_t)w].type != 0;
    }
    if (f == kPress) press_space(true);
    if (f == kRelease) press_space(false);
    if (f > kPress) {
      int n = 0;
      for (const vec_bro_struct& b : vec_bro) n += b.type != 0;
      s_seen.rounds_max = std::max(s_seen.rounds_max, n);
      const wpn_struct& cb = veh[0].wpn[2];
      s_seen.chute_open    = s_seen.chute_open || (cb.action_mode == 1 && cb.mis_drag_chute_S > 0.0f);
    }
    if (f == kPress + 12) s_seen.after_press = test_read_frame(W, H);
    if (f == kRelease) {
      for (int w = 0; w < 24; w++) s_seen.released += veh[0].wpn[(size_t)w].action_mode != 0;
    }
    if (f == kEnd) {
      for (int w = 0; w < 24; w++) s_seen.marks += veh[0].wpn[(size_t)w].action_mode == 2;
      for (const PuffCall& c : PUFF_test_calls()) {
        s_seen.smoke_puffs += c.color == 18;
        s_seen.trail_puffs += c.color == 17;
      }
      PUFF_test_record(false);
      s_seen.at_end = test_read_frame(W, H);
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EVENT_test_set_clock(nullptr);
  EVENT_test_set_before_swap(nullptr);
  sr::s_script = nullptr;

  EXPECT_TRUE(test_alerts().empty()) << test_alerts()[0].l1;
  EXPECT_TRUE(s_seen.typed) << "the orbit view's key";
  std::printf("view %d at the press\n", s_seen.view);
  EXPECT_EQ(s_seen.hung, 6);
  // The salvo takes the bombs, the missile goes, guns and rockets fire
  // while held (the gun and pod are never released).
  EXPECT_GE(s_seen.released, 4);
  EXPECT_GE(s_seen.rounds_max, 3) << "tracers and rockets in the air";
  EXPECT_GE(s_seen.marks, 2) << "the bombs hit the ground";
  EXPECT_GT(s_seen.smoke_puffs, 0) << "smoke rises from the marks";
  EXPECT_GT(s_seen.trail_puffs, 0) << "muzzle and rocket trails";
  EXPECT_TRUE(s_seen.chute_open);
  ASSERT_FALSE(s_seen.after_press.empty());
  EXPECT_TRUE(test_write_build_png("weapon_program_hung.png", W, H, s_seen.before_press));
  EXPECT_TRUE(test_write_build_png("weapon_program_firing.png", W, H, s_seen.after_press));
  EXPECT_TRUE(test_write_build_png("weapon_program_marks.png", W, H, s_seen.at_end));

  // Group 110: the released weapon's speed and distance to the target.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app.file("Data.out")));
  ASSERT_GT(rec.rows.size(), 10u);
  ASSERT_GE(rec.column("V,m/s"), 0);
  ASSERT_GE(rec.column("dist,m"), 0);
  double v_max = 0, dist_max = 0;
  for (size_t r = 0; r < rec.rows.size(); r++) {
    v_max    = std::max(v_max, rec.at(r, "V,m/s"));
    dist_max = std::max(dist_max, rec.at(r, "dist,m"));
  }
  EXPECT_GT(v_max, 10.0) << "a released weapon flies";
  EXPECT_GT(dist_max, 0.0) << "and keeps its distance to the target";
}

}  // namespace weapon_program_test
