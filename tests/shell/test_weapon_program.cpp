// Weapons as a user meets them: the whole program run in this process on an
// offscreen window in a fresh copy of the app folder, the light trainer on
// KSBD carrying our own weapons (the test aircraft of tests/data/aircraft:
// a gun, a rocket pod, a missile, a pair of bombs and a chute bomb), a
// clock of 1/60 s a frame and a script run before each buffer swap, at
// local noon. With every arming switch on and the salvo mode, the space bar
// is held half a second from the orbit view close to the aircraft: the
// bombs drop and leave their marks with smoke, the chute bomb's canopy
// opens, rockets and tracers fly with their trails, the missile flies with
// its fins. Pictures are written for a person and checked for the missile's
// outline and the canopy; "Data.out" group 110 shows the released weapon's
// speed and its distance to the target.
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

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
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
  // The missile painted a colour nothing else in the world has (magenta),
  // so that the pictures find it and its fins.
  std::vector<uint8_t> paint((size_t)64 * 64 * 4);
  for (size_t i = 0; i < paint.size(); i += 4) paint[i] = 230, paint[i + 1] = 0, paint[i + 2] = 230, paint[i + 3] = 255;
  ASSERT_TRUE(test_write_png(app.file("Weapons/missile_ir.png"), 64, 64, paint.data()));
  const std::string trainer = stg.acf_path_tow;
  const std::string armed   = trainer.substr(0, trainer.size() - 4) + "_armed.acf";
  snprintf(veh[0].path, sizeof veh[0].path, "%s", armed.c_str());
  snprintf(veh[0].name, sizeof veh[0].name, "%s", armed.substr(armed.find_last_of(":/") + 1).c_str());
  mnw.Bdisk[1] = mnw.Bdisk[110] = 1;
  // The field of view a user's file holds: the pictures look at the world,
  // which a stored 0 (the zeroed records' value) leaves undrawn.
  ren.FOV = 45.0f;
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

bool is_missile(const uint8_t* p) {
  const int lo = std::min(p[0], p[2]), hi = std::max(p[0], p[2]);
  return lo > 40 && p[1] * 2 < lo && hi - lo < hi / 3;
}
bool is_canopy(const uint8_t* p) { return p[0] > 100 && p[1] * 3 < p[0] && p[2] * 3 < p[0]; }

int count_px(const std::vector<uint8_t>& px, bool (*is)(const uint8_t*)) {
  int n = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) n += is(&px[i]);
  return n;
}

// The missile's outline in a picture: its pixels' long axis (principal
// axis) and, cut across that axis in 24 slices, the widest slice against the
// median one. A bare body is about as wide all along; fins make a few
// slices several times the body's width.
struct Outline {
  int   n = 0;
  float length = 0, widest = 0, median = 0;
};
Outline missile_outline(const std::vector<uint8_t>& px) {
  Outline           o;
  std::vector<float> xs, ys;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++)
      if (is_missile(&px[((size_t)y * W + x) * 4])) xs.push_back((float)x), ys.push_back((float)y);
  o.n = (int)xs.size();
  if (o.n < 20) return o;
  double mx = 0, my = 0, sxx = 0, syy = 0, sxy = 0;
  for (int i = 0; i < o.n; i++) mx += xs[i], my += ys[i];
  mx /= o.n, my /= o.n;
  for (int i = 0; i < o.n; i++) {
    const double dx = xs[i] - mx, dy = ys[i] - my;
    sxx += dx * dx, syy += dy * dy, sxy += dx * dy;
  }
  const double a = 0.5 * std::atan2(2 * sxy, sxx - syy), ux = std::cos(a), uy = std::sin(a);
  float lo = 1e9f, hi = -1e9f;
  std::vector<float> along((size_t)o.n), across((size_t)o.n);
  for (int i = 0; i < o.n; i++) {
    const double dx = xs[i] - mx, dy = ys[i] - my;
    along[(size_t)i]  = (float)(dx * ux + dy * uy);
    across[(size_t)i] = (float)(-dx * uy + dy * ux);
    lo = std::min(lo, along[(size_t)i]), hi = std::max(hi, along[(size_t)i]);
  }
  o.length = hi - lo;
  constexpr int K = 24;
  float         mn[K], mxs[K];
  for (int k = 0; k < K; k++) mn[k] = 1e9f, mxs[k] = -1e9f;
  for (int i = 0; i < o.n; i++) {
    const int k = std::clamp((int)((along[(size_t)i] - lo) / (o.length + 1e-3f) * K), 0, K - 1);
    mn[k] = std::min(mn[k], across[(size_t)i]), mxs[k] = std::max(mxs[k], across[(size_t)i]);
  }
  std::vector<float> width;
  for (int k = 0; k < K; k++)
    if (mxs[k] >= mn[k]) width.push_back(mxs[k] - mn[k] + 1);
  std::sort(width.begin(), width.end());
  o.widest = width.back(), o.median = width[width.size() / 2];
  return o;
}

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
    // Drawn after the first frames: the frames about the first two read,
    // and the last 65 (the marks send up their smoke as they draw, once a
    // second); the weapons fly, fire, spawn their trails and hit the ground
    // on every frame. This sets the next frame's.
    const int n      = f + 1;
    sr::s_draw_every = (n >= kPress - 3 && n <= kPress + 1) || (n >= kPress + 9 && n <= kPress + 12) || n >= kEnd - 65
                           ? 1
                           : 1 << 20;
    if (f == 1) make_sure_of_land();
    if (f == 2) PUFF_test_record(true), set_noon();
    if (f == 30) s_seen.typed = press_slot_key(86);  // the orbit view, close: the aircraft in the middle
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
  // The pictures: the missile hangs, then flies on its own with its fins;
  // the chute bomb's red canopy opens only after the release.
  const Outline hung = missile_outline(s_seen.before_press), flying = missile_outline(s_seen.after_press);
  std::printf("missile hung: %d px, %.0f long, widest %.0f, median %.0f\n", hung.n, hung.length, hung.widest, hung.median);
  std::printf("missile flying: %d px, %.0f long, widest %.0f, median %.0f\n", flying.n, flying.length, flying.widest,
              flying.median);
  EXPECT_GT(hung.n, 500) << "the missile under the wing";
  EXPECT_GT(flying.n, 100) << "the missile in flight";
  EXPECT_LT(flying.n, hung.n) << "drawn away from the camera once released";
  EXPECT_GT(flying.length, 4.0f * flying.median) << "a slender body";
  EXPECT_GE(hung.widest, 2.0f * hung.median) << "its fins";
  EXPECT_GE(flying.widest, 2.0f * flying.median) << "its fins in flight";
  EXPECT_EQ(count_px(s_seen.before_press, is_canopy), 0) << "no canopy while the chute bomb hangs";
  EXPECT_GT(count_px(s_seen.after_press, is_canopy), 5000) << "the open canopy";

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
