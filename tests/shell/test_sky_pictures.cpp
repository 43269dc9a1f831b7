// Pictures of the sky a person looks at: the whole program started in this
// process over the demo area at KSBD, paused, the clock, weather and height
// set for each scene, the frames written to the build folder; and for each
// the pixels only the right sky gives.
// ctest: one process per test (the test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_window.h"
#include "render/2_plot_frame.h"
#include "render/clouds.h"
#include "render/lightning-stars.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell/hl_mnw.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace {

struct Rgb {
  int r, g, b;
};

struct Scene {
  const char* file;
  float       solar_h;      // local solar time, hours
  int         day;          // day of the year
  int         planet;       // 0 Earth, 1 Mars
  float       height_ft;    // above the field
  float       vis_nm;       // reported visibility
  int         cloud_type;   // of layer 0, 0 none
  float       base_ft, top_ft;
  float       psi, the;     // view heading and pitch, degrees
};

// The sun's hour angle for elevation e at latitude 34 on the equinox (day
// 262, declination 0): sin e = cos 34 cos H. -5: H = 96.0 (5.60 h), +2: H =
// 87.6 (6.16 h), -2 by evening: H = 92.4 (18.16 h). Day 251 is a full moon
// (f = 251 / 29.5306 + 1 = 9.4996), the moon on the meridian at midnight,
// 60 degrees up (90 - 34 + 4.5): in view looking 58 degrees up (the view's
// centre sits at the panel's view-centre row, high in the window, so little
// of the frame lies above the axis).
const Scene SCENES[] = {
    {"sky_pic_dawn_minus5.png", 5.60f, 262, 0, 500, 40, 0, 0, 0, 90, 5},
    {"sky_pic_dawn_plus2.png", 6.16f, 262, 0, 500, 40, 0, 0, 0, 90, 5},
    {"sky_pic_noon.png", 12.0f, 262, 0, 500, 40, 0, 0, 0, 180, 20},
    {"sky_pic_dusk.png", 18.16f, 262, 0, 500, 40, 0, 0, 0, 270, 5},
    {"sky_pic_night_moon.png", 0.0f, 251, 0, 500, 40, 0, 0, 0, 180, 58},
    {"sky_pic_fog_3nm.png", 12.0f, 262, 0, 500, 3, 0, 0, 0, 0, 0},
    {"sky_pic_in_overcast.png", 12.0f, 262, 0, 5000, 40, 6, 4000, 6000, 0, 5},
    {"sky_pic_above_overcast.png", 12.0f, 262, 0, 8000, 40, 6, 4000, 6000, 0, 0},
    {"sky_pic_60000ft.png", 12.0f, 262, 0, 60000, 40, 0, 0, 0, 0, 10},
    {"sky_pic_mars_noon.png", 12.0f, 262, 1, 500, 40, 0, 0, 0, 180, 20},
};

Rgb at(const std::vector<uint8_t>& px, int w, int x, int y) {
  const uint8_t* p = &px[((size_t)y * w + x) * 4];
  return {p[0], p[1], p[2]};
}

}  // namespace

TEST(SkyPicturesProgram, DawnNoonDuskNightFogOvercastHeightAndMars) {
  AppFolder app(AppFolder::DEMO_TILES);
  if (!app.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path()));
  no_network_peers();
  test_quiet_start();
  for (const AlertRecord& a : test_alerts()) ADD_FAILURE() << a.l1 << " " << a.l4;

  test_clock_now() = 100.0;
  EVENT_test_set_clock(test_clock);
  zoom.poke_view(1526);
  const double field_y = flt[0].dob_y;
  const int    W = mnw.x_res_now, H = mnw.y_res_now;
  std::vector<std::vector<uint8_t>> shots;
  for (const Scene& s : SCENES) {
    // Paused: nothing moves but what the scene sets.
    mnw.paused         = 1;
    mnw.use_sys_time   = 0;
    mnw.locl_date_jan1 = s.day;
    mnw.zulu_time      = (float)std::fmod((s.solar_h - flt[0].dob_lon / 15.0) * 3600.0 + 86400.0, 86400.0);
    mnw.locl_time      = s.solar_h * 3600.0f;
    if (env.planet != s.planet) {
      env.planet = s.planet;
      set_planet_specs(s.planet);
      skyc.conditions_init();
    }
    atm.vis_rep       = s.vis_nm * con.nmtomtrs;
    atm.vis_frmult    = 1;
    atm.cld_type[0]   = s.cloud_type;
    atm.cld_type[1]   = 0;
    atm.base_h_MSL[0] = s.base_ft * con.fttomtrs;
    atm.tops_h_MSL[0] = s.top_ft * con.fttomtrs;
    atm.prim_layer    = 0;
    flt[0].dob_y      = field_y + s.height_ft * con.fttomtrs;
    flt[0].psi        = s.psi;
    flt[0].the        = s.the;
    flt[0].phi        = 0;
    for (int k = 0; k < 3; k++) {
      test_clock_now() += 1.0 / 60.0;
      MACIBM_event_proc();
    }
    std::vector<uint8_t> px = test_read_frame(W, H);
    EXPECT_TRUE(test_write_build_png(s.file, W, H, px)) << s.file;
    shots.push_back(px);
  }
  env.planet = 0;
  set_planet_specs(0);

  // A night storm: warm air, a thunderstorm set and the cloud grid full
  // under a base at 1,500 m (no cloud field draws it yet), frames until a
  // strike flashes; the flash lights the night sky. The bolt itself is for
  // the cloud pass, which is not built yet: the picture shows the flash.
  std::vector<uint8_t> storm, calm;
  {
    mnw.locl_date_jan1 = 262;
    mnw.zulu_time      = (float)std::fmod((0.0 - flt[0].dob_lon / 15.0) * 3600.0 + 86400.0, 86400.0);
    mnw.locl_time      = 0;
    atm.vis_rep        = 2 * con.nmtomtrs;  // rain: the flash lights the murk (none in clear air)
    atm.cld_type[0]    = 0;
    atm.base_h_MSL[0]  = 1500;
    atm.tops_h_MSL[0]  = 9000;
    atm.prim_layer     = 0;
    flt[0].dob_y       = field_y + 500 * con.fttomtrs;
    flt[0].psi         = 0;
    flt[0].the         = 10;
    for (int k = 0; k < 3; k++) {
      test_clock_now() += 1.0 / 60.0;
      MACIBM_event_proc();
    }
    calm = test_read_frame(W, H);
    std::fill(&clou_class::parcel_rho[0][0][0],
              &clou_class::parcel_rho[0][0][0] + sizeof clou_class::parcel_rho / sizeof(float), 1.0f);
    // A strike waits for the flight clock (mnw.totl_time), which stands
    // while paused.
    mnw.totl_time = std::max(mnw.totl_time, 100.0f);
    bool flashed = false;
    for (int k = 0; k < 900 && !flashed; k++) {
      clou.all_bucs_dx = clou.all_bucs_dz = 100000;
      clou.all_bucs_dh = 10000;
      con.sl_T_cel     = 15;
      atm.tstm_set     = 50;
      test_clock_now() += 1.0 / 60.0;
      mnw.totl_time += 1.0f / 60.0f;
      MACIBM_event_proc();
      flashed = ligt.in_prog() && ligt.brt_rat_view() > 0.0f;
    }
    EXPECT_TRUE(flashed) << "a strike within fifteen seconds of storm";
    storm = test_read_frame(W, H);
    EXPECT_TRUE(test_write_build_png("sky_pic_night_storm.png", W, H, storm));
    const Rgb lit = at(storm, W, W / 2, H - 5), dark = at(calm, W, W / 2, H - 5);
    EXPECT_GT(lit.r + lit.g + lit.b, dark.r + dark.g + dark.b) << "the flash lights the sky";
    std::memset(clou_class::parcel_rho, 0, sizeof clou_class::parcel_rho);
    atm.tstm_set = 0;
  }

  // Noon: blue high up, paler lower down (the top row against one a third
  // of the way up from the bottom, above the horizon at 20 degrees up).
  {
    const Rgb top = at(shots[2], W, W / 2, H - 5), low = at(shots[2], W, W / 2, H / 4);
    EXPECT_GT(top.b, top.r + 40) << "blue overhead";
    EXPECT_GT(top.b - top.r, low.b - low.r) << "paler toward the horizon";
  }
  // Twilight toward the sun: red over blue just above the horizon, by dawn
  // at -5 (east) and at dusk (west). The drawn terrain's horizon lies some
  // 230 rows below the top in both; 200 rows below the top is the band over it.
  for (int i : {0, 3}) {
    const Rgb h = at(shots[i], W, W / 2, H - 200);
    EXPECT_GT(h.r, h.b) << SCENES[i].file;
  }
  // Night: a dark sky.
  {
    const Rgb top = at(shots[4], W, W / 2, H - 5);
    EXPECT_LT(top.r + top.g + top.b, 90) << "night";
    // The full moon of the date: a whole bright disc, about 46 px across
    // (1,660 px), not a crescent.
    int lit = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const Rgb p = at(shots[4], W, x, y);
        lit += p.r + p.g + p.b > 450;
      }
    EXPECT_GT(lit, 1000) << "a full disc";
    EXPECT_LT(lit, 3000);
    // And stars: points standing out from the sky in the lower half, well
    // away from the moon (in the upper part of the frame).
    const Rgb sky   = at(shots[4], W, 5, 5);
    int       stars = 0;
    for (int y = 0; y < H / 2; ++y)
      for (int x = 0; x < W; ++x) {
        const Rgb p = at(shots[4], W, x, y);
        stars += p.r + p.g + p.b > sky.r + sky.g + sky.b + 30;
      }
    EXPECT_GT(stars, 5) << "stars when dark";
  }
  // 3 nm of fog: the horizon hidden, the same colour 40 px above and below.
  {
    const Rgb a = at(shots[5], W, W / 4, H / 2 + 40), b = at(shots[5], W, W / 4, H / 2 - 40);
    EXPECT_LT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 60) << "fog hides the horizon";
  }
  // In the overcast: grey everywhere.
  for (int y : {H / 4, H / 2, 3 * H / 4}) {
    const Rgb p = at(shots[6], W, W / 2, y);
    EXPECT_LT(std::abs(p.r - p.b), 30) << "grey at " << y;
  }
  // At 60,000 ft the sky above darker than at noon near the ground.
  {
    const Rgb hi = at(shots[8], W, W / 2, H - 5), lo = at(shots[2], W, W / 2, H - 5);
    EXPECT_LT(hi.r + hi.g + hi.b, lo.r + lo.g + lo.b) << "dark above in thin air";
  }
  // Mars at noon: butterscotch, red over blue.
  {
    const Rgb m = at(shots[9], W, W / 2, H - 5);
    EXPECT_GT(m.r, m.b + 30) << "butterscotch";
  }
  EVENT_test_set_clock(nullptr);
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
  // The strike went with the run: a start again, its clock from 0, does
  // not flicker it through its first seconds (the random draws of each
  // flickering frame moved that run's weather on).
  mnw.totl_time = 0.0f;
  EXPECT_FALSE(ligt.in_prog()) << "strike to " << ligt.strike_stop_time << " s";
}
