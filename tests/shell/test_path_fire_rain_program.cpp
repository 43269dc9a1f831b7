// The flight path, a forest fire and rain and snow as a user meets them: the
// whole program run once in this process on an offscreen window in a fresh
// copy of the app folder, the light trainer at KSBD with a field of view of
// 45 degrees, a clock of 1/60 s a frame and a script run before each buffer
// swap. The trainer flies 12 s of its 10 nm final while the recorder
// fills the path; from an orbit camera beside it the path is shown with
// drop lines, with its curtain, and with a span of the recording marked as
// an event (the tube). At midnight, from the cockpit, rain and then snow
// fall with the landing light off and on. Last the forest-fire start puts
// the trainer two minutes out from the region's fire, seen from the chase
// view. Pictures are written for a person and checked against the frames
// without each part.
// ctest: one process per test
// (the test starts the whole program once).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "platform/sys_window.h"
#include "render/puffs.h"
#include "render/zoom.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "support/picture_support.h"

namespace path_fire_rain_program_test {

constexpr int W = 1024, H = 768;
namespace sr = scripted_run;

// The pictures, in the order taken, with the frame each is read on.
enum Shot { PATH_NONE, PATH_DROPS, PATH_CURTAIN, PATH_TUBE, RAIN_DARK, RAIN_LIT, SNOW_DARK, SNOW_LIT, NIGHT_CLEAR, FIRE, SHOTS };
const char* const kShotNames[SHOTS] = {"path_none",  "path_drops", "path_curtain", "path_tube", "rain_night_light_off",
                                       "rain_night_light_on", "snow_night_light_off", "snow_night_light_on",
                                       "night_clear", "fire_chase"};

constexpr int kStart   = 2;                   // the final approach starts
constexpr int kOrbit   = kStart + 12 * 60;    // the camera moves beside the aircraft
constexpr int kPath0   = kOrbit + 150;        // first path picture; the others 6 frames apart
constexpr int kNight   = kPath0 + 30;         // midnight, the cockpit view
constexpr int kRain0   = kNight + 60;         // first precipitation picture, 6 frames apart
constexpr int kFire    = kRain0 + 40;         // the fire start
constexpr int kFireShot = kFire + 180;
constexpr int kEnd     = kFireShot + 2;  // and a frame without the smoke

int shot_frame(int s) {
  if (s <= PATH_TUBE) return kPath0 + 6 * s;
  if (s <= NIGHT_CLEAR) return kRain0 + 6 * (s - RAIN_DARK);
  return kFireShot;
}

struct Seen {
  std::vector<uint8_t> px[SHOTS];
  int                  path_entries = 0;
  bool                 fire_start   = false;
  int                  fire_on      = 0;
  int                  smoke_puffs  = 0;   // the fire's smoke puffs started (code 17)
  float                smoke_top_m  = 0;   // m, the highest smoke puff over the fire then
  std::vector<uint8_t> no_smoke;           // the fire's frame again, paused, its smoke taken away
  int                  lite_map[SHOTS] = {};   // the landing light lit the scene on each shot's frame
  float                light[SHOTS]    = {};   // the scene light's red multiplier then
};
Seen s_seen;

// What each stretch of frames sets before the next frame draws.
void set_scene(int next) {
  // The path displays.
  if (next > kPath0 - 3 && next <= shot_frame(PATH_TUBE)) {
    const int s   = std::min((next - kPath0 + 5) / 6, (int)PATH_TUBE);
    ren.show_path = s == PATH_NONE ? 0 : s == PATH_DROPS ? 2 : s == PATH_CURTAIN ? 3 : 1;
    pat.evnt.clear();
    if (s == PATH_TUBE) {
      // The middle third of what was recorded: 4 to 8 s after the start.
      const float t0 = pat.snap[1].lcl_tot_time[1];
      pat.evnt.push_back({t0 + 4.0f, t0 + 8.0f});
    }
  }
  if (next == kNight) {
    ren.show_path = 0;
    pat.evnt.clear();
    mnw.paused    = 1;  // the frames then differ only by the particles
    mnw.locl_time = 0.0f;                                   // midnight
    mnw.zulu_time = std::fmod(7.8f * 3600.0f, 86400.0f);  // KSBD's solar day runs 7.8 h behind UTC
    zoom.poke_view(1500);
  }
  // Rain, then snow, at the aircraft: the world update eases the ratios
  // toward the weather's (none), so they are set again before each frame.
  if (next > kNight && next < kFire) {
    const int s  = std::clamp((next - kRain0 + 5) / 6 + RAIN_DARK, (int)RAIN_DARK, (int)NIGHT_CLEAR);
    const bool rain = s == RAIN_DARK || s == RAIN_LIT, snow = s == SNOW_DARK || s == SNOW_LIT;
    atm.rain_rat_acf = rain ? 1.0f : 0.0f;
    atm.snow_rat_acf = snow ? 1.0f : 0.0f;
    flt[0].lan_lite  = s == RAIN_LIT || s == SNOW_LIT;
    flt[0].tax_lite  = 0;  // the taxi light lights the scene as well
  }
}

int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
    n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24;
  return n;
}
int reddish(const std::vector<uint8_t>& px) {
  int n = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) n += px[i] > px[i + 1] + 40 && px[i] > px[i + 2] + 40;
  return n;
}
long brightness(const std::vector<uint8_t>& px) {
  long s = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) s += px[i] + px[i + 1] + px[i + 2];
  return s;
}
int flame_coloured(const std::vector<uint8_t>& px) {
  int n = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) n += px[i] > 200 && px[i + 1] > 60 && px[i + 1] < 200 && px[i + 2] < 90;
  return n;
}

using PathFireRainProgram = sr::ScriptedProgramTest;

TEST_F(PathFireRainProgram, PathDisplaysRainAndSnowAtNightAndAForestFire) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true, nullptr, 0, [] {
    set_unit_factors();
    set_clear_weather();
    ren.FOV     = 45.0f;  // the writer would store the zeroed 0, and little of the world is drawn
    mnw.tex_res = 3;      // the images at a first start's resolution: at the zeroed 0 the fire's
                          // 64 x 256 frames shrink to 2 x 8 texels, a smear of orange
  }));
  s_seen = Seen{};
  sr::s_script = [] {
    const int f = sr::s_frame, next = f + 1;
    // Drawn: the frames about each picture; the flight runs on every frame.
    // The fire and its smoke move in the drawn frames: the last second
    // before its picture drawn.
    bool drawn = next >= kFireShot - 60 && next <= kFireShot + 1;
    for (int s = 0; s < SHOTS; s++) drawn = drawn || (next >= shot_frame(s) - 3 && next <= shot_frame(s));
    sr::s_draw_every = drawn ? 1 : 1 << 20;
    if (f == 1) make_sure_of_land();
    if (f == kStart) {
      mnw.locl_time = 12.0f * 3600.0f;  // local noon
      mnw.zulu_time = std::fmod(mnw.locl_time + 7.8f * 3600.0f, 86400.0f);
      init_flt_0(608, 603);  // 10 nm out on the final of the first runway
    }
    if (f == kOrbit) {
      // Behind the aircraft and 30 degrees to its right, 600 m out and 25
      // degrees up: the path runs from the camera's side toward the
      // aircraft, its curtain seen nearly edge-on.
      zoom.poke_view(1520);
      zoom.Pcirc_dist    = 600.0f;
      zoom.Pcirc_psi_rad = (flt[0].psi - 30.0f) * con.degtorad;
      zoom.Pcirc_the_rad = 25.0f * con.degtorad;
    }
    if (f == kPath0 - 4) {
      for (const snap_struct& s : pat.snap) s_seen.path_entries += s.byt_dat[SNAP_BYT_VALID] != 0;
    }
    for (int s = 0; s < SHOTS; s++)
      if (f == shot_frame(s)) {
        s_seen.px[s]       = test_read_frame(W, H);
        s_seen.lite_map[s] = flt[0].lite_map;
        s_seen.light[s]    = r_manual_lighting;
      }
    set_scene(next);
    if (f == kFire + 1) {
      // Two minutes out is 5 km: the script brings the trainer to 900 m
      // from the fire on the start's bearing, 200 m above it, heading for
      // it, so that the chase camera sees the flames.
      const float b = std::atan2((float)flt[0].dob_x - scn.firexyz[0][0], -((float)flt[0].dob_z - scn.firexyz[0][2]));
      flt[0].dob_x  = scn.firexyz[0][0] + 900.0f * std::sin(b);
      flt[0].dob_z  = scn.firexyz[0][2] - 900.0f * std::cos(b);
      flt[0].dob_y  = scn.firexyz[0][1] + 200.0f;
      flt[0].psi    = std::fmod(b * con.radtodeg + 180.0f, 360.0f);
      // Its motion turned with it, so that the chase camera, which looks
      // along the flight path, looks at the fire.
      const float v = std::hypot(flt[0].vx, flt[0].vz);
      flt[0].vx = -v * std::sin(b), flt[0].vz = v * std::cos(b);
    }
    if (f == kFire) {
      mnw.paused   = 0;
      con.sl_T_cel = std::max(con.sl_T_cel, 15.0f);
      atm.rain_set = 0.0f, atm.rain_rat_acf = atm.snow_rat_acf = 0.0f;
      flt[0].lan_lite = 0;
      mnw.locl_time = 12.0f * 3600.0f;
      mnw.zulu_time = std::fmod(mnw.locl_time + 7.8f * 3600.0f, 86400.0f);
      s_seen.fire_start = scn.fire_avail != 0;
      init_flt_0(4804, 0);
      zoom.poke_view(1519);
      for (int k = 0; k < SCN_FIRES; k++) s_seen.fire_on += scn.fire_on[k] != 0;
    }
    if (f == kFireShot - 60) PUFF_test_record(true);
    if (f == kFireShot - 1) mnw.paused = 1;  // the aircraft stops: the next two frames differ by the smoke alone
    if (f == kFireShot) {
      for (const PuffCall& c : PUFF_test_calls()) s_seen.smoke_puffs += c.color == 17;
      PUFF_test_record(false);
      for (vec_puf_struct& p : puff.vec_puf)
        if (p.in_play && p.s_color == 17) {
          s_seen.smoke_top_m = std::max(s_seen.smoke_top_m, p.s_y - scn.firexyz[0][1]);
          p.in_play = 0;
        }
    }
    if (f == kFireShot + 1) {
      s_seen.no_smoke = test_read_frame(W, H);
      mnw.paused      = 0;
    }
    if (f == kEnd) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  for (int s = 0; s < SHOTS; s++) {
    ASSERT_EQ(s_seen.px[s].size(), (size_t)W * H * 4) << kShotNames[s];
    EXPECT_TRUE(test_write_build_png(std::string("program_") + kShotNames[s] + ".png", W, H, s_seen.px[s]));
  }
  std::printf("path entries %d\n", s_seen.path_entries);
  EXPECT_GE(s_seen.path_entries, 12 * 5 - 2) << "five a second";

  // The path: each display adds to the frame without it.
  const struct {
    int         shot;
    int         min_changed;
    const char* what;
  } path_cases[] = {
      {PATH_DROPS, 300, "the line and its drop lines"},
      {PATH_CURTAIN, 3000, "the line and its curtain"},
      {PATH_TUBE, 300, "the line and the event's tube"},
  };
  for (const auto& c : path_cases) {
    const int n = differing(s_seen.px[c.shot], s_seen.px[PATH_NONE]);
    std::printf("%s: %d pixels changed, %d reddish\n", c.what, n, reddish(s_seen.px[c.shot]));
    EXPECT_GT(n, c.min_changed) << c.what;
  }
  EXPECT_GT(differing(s_seen.px[PATH_CURTAIN], s_seen.px[PATH_NONE]),
            differing(s_seen.px[PATH_DROPS], s_seen.px[PATH_NONE]))
      << "the curtain covers more than the drop lines";
  EXPECT_GT(reddish(s_seen.px[PATH_TUBE]), reddish(s_seen.px[PATH_NONE])) << "the tube is red";

  // Rain and snow at night: particles show against the clear night with
  // the landing light off and on (the colour rule itself is checked in
  // process, render.RainGL).
  const struct {
    int         dark, lit;
    const char* what;
  } precip_cases[] = {{RAIN_DARK, RAIN_LIT, "rain"}, {SNOW_DARK, SNOW_LIT, "snow"}};
  // (paused: the frames differ from the clear one only where particles are)
  for (const auto& c : precip_cases) {
    const int  dark_n = differing(s_seen.px[c.dark], s_seen.px[NIGHT_CLEAR]);
    const int  lit_n  = differing(s_seen.px[c.lit], s_seen.px[NIGHT_CLEAR]);
    const long dark_b = brightness(s_seen.px[c.dark]) - brightness(s_seen.px[NIGHT_CLEAR]);
    const long lit_b  = brightness(s_seen.px[c.lit]) - brightness(s_seen.px[NIGHT_CLEAR]);
    std::printf("%s: %d pixels changed dark, %d lit; brightness %ld against %ld; lit map %d / %d, scene light %.3f\n",
                c.what, dark_n, lit_n, dark_b, lit_b, s_seen.lite_map[c.dark], s_seen.lite_map[c.lit], s_seen.light[c.dark]);
    EXPECT_GT(dark_n, 200) << c.what << " without the landing light";
    EXPECT_GT(lit_n, 200) << c.what << " in the landing light";
  }

  // The fire: its flames on the slope ahead of the chase camera.
  EXPECT_TRUE(s_seen.fire_start) << "the demo region has a fire site";
  std::printf("fire: %d flames burning, %d flame-coloured pixels\n", s_seen.fire_on,
              flame_coloured(s_seen.px[FIRE]));
  EXPECT_GT(s_seen.fire_on, 0);
  EXPECT_GT(flame_coloured(s_seen.px[FIRE]), 200) << "flames in view";

  // The smoke: ten puffs a second from the fire rise into a column over
  // the flames (the frame without them differs above the flames).
  ASSERT_EQ(s_seen.no_smoke.size(), (size_t)W * H * 4);
  EXPECT_TRUE(test_write_build_png("program_fire_chase_no_smoke.png", W, H, s_seen.no_smoke));
  long   smoke_n = 0, flame_n = 0;
  double smoke_y = 0, flame_y = 0;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      const uint8_t* a = &s_seen.px[FIRE][((size_t)y * W + x) * 4];
      const uint8_t* b = &s_seen.no_smoke[((size_t)y * W + x) * 4];
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) smoke_n++, smoke_y += y;
      if (a[0] > 200 && a[1] > 60 && a[1] < 200 && a[2] < 90) flame_n++, flame_y += y;
    }
  std::printf("smoke: %d puffs started in its last second, the highest %.0f m over the fire; %ld pixels, mean row %.0f "
              "(flames %.0f, rows counted from the bottom)\n",
              s_seen.smoke_puffs, s_seen.smoke_top_m, smoke_n, smoke_n ? smoke_y / smoke_n : 0.0,
              flame_n ? flame_y / flame_n : 0.0);
  EXPECT_GE(s_seen.smoke_puffs, 9) << "ten a second";
  EXPECT_GT(s_seen.smoke_top_m, 30.0f) << "the column rises from 20 m over the fire";
  ASSERT_GT(smoke_n, 500) << "the smoke in the picture";
  ASSERT_GT(flame_n, 0);
  EXPECT_GT(smoke_y / smoke_n, flame_y / flame_n) << "the smoke above the flames";
}

}  // namespace path_fire_rain_program_test
