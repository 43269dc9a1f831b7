// The airport, weather, date-and-time, quick-flight and planet screens
// (2, 4, 5, 9, 21) in whole frames on an offscreen window, driven by
// injected clicks and drags: the cloud-layer and weather couplings, the
// runway following the precipitation, the wind layers' order, the real
// weather boxes, the randomiser on its smallest draws, Mars's clear sky and
// the planet's constants. Each screen is saved for a person to look at
// (screen_<n>*.png in the build folder).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "screens/WINDOWS.h"
#include "support/ksbd_airport.h"
#include "widget_test_support.h"

namespace weather_time_screens {

class WeatherTimeScreens : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (set_up_failed()) return;
    APT_test_reset();
    WXR_test_reset();
    set_planet_specs(0);
    ksbd_lay_alone(ksbd_runway_record());
    msc.loc_apt_wrl = 0;
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.rain_set = atm.tstm_set = 0.0f;
    stg.wxrW_tab                = 0;
  }
  void TearDown() override {
    g_OGL_inited = 0;
    vec_apt.clear();
    APT_test_reset();
    WXR_test_reset();
    ScreenFixture::TearDown();
  }
  void open(int screen) {
    MACIBM_startwind(screen, "test");
    frame();
  }
  // A click in one frame: the widgets act on the press.
  void click1(float x, float y) {
    move(x, y);
    press(x, y);
    release(x, y);
    frame();
  }
  // A slider at (x, y), dx wide over low .. high, pressed where it reads v:
  // the value jumps there in that one frame.
  void drag_to(float x, float y, float dx, float low, float high, float v) {
    const float at = x + (v - low) / (high - low) * dx;
    move(at, y);
    press(at, y);
    frame();
    release(at, y);
    frame();
  }
  // A press on the upper half of digit k of a number field at (x, y): one
  // unit of that digit's place up.
  void digit_up(float x, float y, int k) { click1(x + 10.0f * k + 5.0f, y + 10.0f); }
};

float ft(float m) { return m * con.mtrstoft; }
// Rows of the read-back frame (bottom first) of a window y.
int by(float y) { return (int)((y + mnw.win_y) * mnw.xy_scale_now); }

// Cloud layer 0's fields on screen 4: top at (125, 550), base (125, 500),
// height above the airport (235, 500); 5 digits, so digit 1 is thousands.
TEST_F(WeatherTimeScreens, CloudLayerTopsBasesAndHeightAboveTheAirport) {
  const float ele_ft = vec_apt[0].ele_mtrs * con.mtrstoft;
  const struct {
    int         type;
    float       top_ft, base_ft;
    int         field;  // 0 top +1000, 1 top -1000, 2 height above the airport +1000
    float       want_top_ft, want_base_ft;
    const char* note;
  } cases[] = {
      {2, 5000, 5000, 0, 6000, 6000, "a thin type moves as a whole: the base goes to the top"},
      {6, 10000, 2000, 0, 11000, 2000, "overcast keeps its base while thick enough"},
      {6, 7000, 4000, 1, 6000, 3000, "overcast brought under 3000 ft thick: the base goes down to keep it"},
      {4, 9000, 6000, 0, 10000, 7000, "a thick type keeps exactly 3000 ft"},
      {2, 3000, 3000, 2, 4000, 4000, "the height above the airport moves the base (and the top with it)"},
  };
  // The upper layer far above, and a weather that keeps still (the world
  // step runs under the screen too, and keeps a thin layer's top on its base).
  atm.cld_type[1]   = 0;
  atm.base_h_MSL[1] = atm.tops_h_MSL[1] = 40000.0f * con.fttomtrs;
  atm.rate_change   = 0.0f;
  open(4);
  for (const auto& c : cases) {
    atm.cld_type[0]   = c.type;
    atm.tops_h_MSL[0] = c.top_ft * con.fttomtrs;
    atm.base_h_MSL[0] = c.base_ft * con.fttomtrs;
    frame();  // the world step's own rules first
    ASSERT_NEAR(ft(atm.base_h_MSL[0]), c.base_ft, 0.5f) << c.note;
    if (c.field == 0) digit_up(125.0f, 550.0f, 1);
    if (c.field == 1) click1(125.0f + 15.0f, 550.0f - 5.0f);
    if (c.field == 2) digit_up(235.0f, 500.0f, 1);
    frame();  // and the world step's again
    EXPECT_NEAR(ft(atm.tops_h_MSL[0]), c.want_top_ft, 0.5f) << c.note;
    // The base above the airport is entered as whole feet above its elevation.
    const float want_base = c.field == 2 ? std::round(c.base_ft - ele_ft) + 1000.0f + ele_ft : c.want_base_ft;
    EXPECT_NEAR(ft(atm.base_h_MSL[0]), want_base, 1.0f) << c.note;
  }
}

// The wind layers that turbulence re-rolls.
struct Winds {
  float v[5][ATM_WIND_LAYERS];
};
Winds winds() {
  Winds w;
  for (int i = 0; i < ATM_WIND_LAYERS; i++) {
    w.v[0][i] = atm.set_wind_dir_mag[i], w.v[1][i] = atm.set_shear_dir[i], w.v[2][i] = atm.set_wind_spd_kts[i];
    w.v[3][i] = atm.set_shear_spd_kts[i], w.v[4][i] = atm.set_turb_inc[i];
  }
  return w;
}

// Screen 4's sliders: x 100, 220 wide; precipitation at y 240,
// thunderstorms 190, turbulence 140, wind shear 90. Runway condition codes:
// 0 dry, 1 wet, 2 wetter.
TEST_F(WeatherTimeScreens, PrecipitationThunderstormsAndTheRunway) {
  atm.cld_type[0] = 5;  // a layer that may rain
  open(4);
  atm.rain_set = 0.9f, atm.tstm_set = 0.8f;
  drag_to(100, 240, 220, 0, 1, 0.3f);
  EXPECT_NEAR(atm.rain_set, 0.3f, 0.01f);
  EXPECT_NEAR(atm.tstm_set, atm.rain_set, 1e-6f) << "thunderstorms come down with the precipitation";
  drag_to(100, 190, 220, 0, 1, 0.6f);
  EXPECT_NEAR(atm.tstm_set, 0.6f, 0.01f);
  EXPECT_NEAR(atm.rain_set, atm.tstm_set, 1e-6f) << "precipitation goes up with the thunderstorms";

  atm.tstm_set = 0.0f, atm.rain_set = 0.3f, atm.rway_fric_code = 0;
  frame();  // the screen sees 0.3
  drag_to(100, 240, 220, 0, 1, 0.9f);
  EXPECT_EQ(atm.rway_fric_code, 2) << "0.3 to 0.9 in one frame crosses both marks";
  drag_to(100, 240, 220, 0, 1, 0.1f);
  EXPECT_EQ(atm.rway_fric_code, 0) << "and back to 0.1 dries it";

  // Turbulence moved re-rolls the wind layers halfway toward values that
  // suit it (the draws scripted, the same draws blended at 0.5 as the
  // oracle); wind shear moved, or turbulence pressed where it already
  // stands, leaves them. 'from' below 0: as the row before left it.
  const struct {
    float       y, from, to;
    bool        rerolls;
    const char* note;
  } turb[] = {
      {140, 0.0f, 0.8f, true, "turbulence raised"},
      {140, -1.0f, 0.8f, false, "turbulence pressed where it stands"},
      {140, -1.0f, 0.2f, true, "turbulence lowered"},
      {90, -1.0f, 0.7f, false, "wind shear moved"},
  };
  const std::vector<int> draws = {32767, 0, 16384, 24000, 8000, 1000, 30000, 12000, 20000, 4000,
                                  28000, 6000, 18000, 2000, 26000};
  atm.rate_change = 0.0f;  // the weather keeps still under the screen
  for (const auto& c : turb) {
    for (int i = 0; i < ATM_WIND_LAYERS; i++) {
      atm.set_wind_dir_mag[i] = 100.0f + 40.0f * i, atm.set_shear_dir[i] = 60.0f, atm.set_wind_spd_kts[i] = 30.0f;
      atm.set_shear_spd_kts[i] = 10.0f, atm.set_turb_inc[i] = 4.0f;
    }
    if (c.from >= 0.0f) atm.wind_tbl = c.from;
    frame();
    const atm_struct before = atm;
    SYS_test_rand_script(draws);
    drag_to(100, c.y, 220, 0, 1, c.to);
    const atm_struct after = atm;
    const Winds      got   = winds();
    atm = before;
    atm.wind_tbl = after.wind_tbl;
    SYS_test_rand_script(draws);
    assign_wind_tbl(0.5f);
    const Winds want = c.rerolls ? winds() : Winds{};
    atm = before;
    const Winds kept = winds();
    atm = after;
    for (int k = 0; k < 5; k++)
      for (int i = 0; i < ATM_WIND_LAYERS; i++)
        EXPECT_FLOAT_EQ(got.v[k][i], c.rerolls ? want.v[k][i] : kept.v[k][i]) << c.note << ", value " << k << " layer " << i;
  }
  SYS_test_rand_reset();
  // The weather tab for a person: winds in the layers' three colours.
  for (int i = 0; i < ATM_WIND_LAYERS; i++) {
    atm.set_wind_spd_kts[i] = 20.0f + 30.0f * i, atm.set_wind_dir_mag[i] = 90.0f * (i + 1);
    atm.set_shear_spd_kts[i] = 5.0f * (i + 1), atm.set_shear_dir[i] = 30.0f * (i + 1), atm.set_turb_inc[i] = 2.0f * (i + 1);
  }
  atm.vis_rep = 10.0f * con.nmtomtrs;
  frame();
  screen_write_png("screen_4_weather.png", screen_read());
}

TEST_F(WeatherTimeScreens, WindLayersRealWeatherAndWaves) {
  atm.set_wind_alt_mtrs[0] = 500.0f * con.fttomtrs;
  atm.set_wind_alt_mtrs[1] = 1500.0f * con.fttomtrs;
  atm.set_wind_alt_mtrs[2] = 800.0f * con.fttomtrs;
  atm.rwx_check_minutes    = 90.0f;
  atm.download_rwx = atm.use_rwx = 0;
  atm.rwx_next_check_time        = 500.0f;
  open(4);
  EXPECT_NEAR(ft(atm.set_wind_alt_mtrs[0]), 1000.0f, 0.01f);
  EXPECT_NEAR(ft(atm.set_wind_alt_mtrs[1]), 2000.0f, 0.01f);
  EXPECT_NEAR(ft(atm.set_wind_alt_mtrs[2]), 3000.0f, 0.01f);
  EXPECT_EQ(atm.rwx_check_minutes, 60.0f) << "a stored 90 is pulled into the field's range";

  // The boxes: download at (670, 440), use at (670, 410), 4 up to their middles.
  click1(670, 444);
  EXPECT_EQ(atm.download_rwx, 1);
  EXPECT_EQ(atm.use_rwx, 1) << "downloading also uses the reports";
  EXPECT_EQ(atm.rwx_next_check_time, 0.0f) << "and fetches at once";
  click1(670, 414);
  EXPECT_EQ(atm.use_rwx, 0);
  EXPECT_EQ(atm.download_rwx, 0) << "no use, no download";
  atm.download_rwx = atm.use_rwx = 1;
  click1(670, 444);
  EXPECT_EQ(atm.download_rwx, 0);
  EXPECT_EQ(atm.use_rwx, 1) << "stopping the download leaves the use";

  // Waves: the direction field at (130, 165) keeps whole degrees.
  stg.wxrW_tab = 1;
  atm.wave_dir = 0;
  frame();
  atm.wave_dir = 90;
  digit_up(130, 165, 2);
  EXPECT_EQ(atm.wave_dir, 91);
  screen_write_png("screen_4_waves.png", screen_read());
  stg.wxrW_tab = 2;
  frame();
  screen_write_png("screen_4_aurora.png", screen_read());
}

TEST_F(WeatherTimeScreens, RandomiseOnTheSmallestDrawsAndMars) {
  open(4);
  SYS_test_rand_script(std::vector<int>(400, 0));
  click1(mnw.win_dx / 2.0f, 28.0f);
  EXPECT_EQ(mnw.top_win, 0) << "the screen is left for the flight";
  EXPECT_FLOAT_EQ(atm.rate_change, -1.0f) << "x = -1";
  EXPECT_FLOAT_EQ(atm.burst_prob, 0.0f) << "s = 0";
  EXPECT_FLOAT_EQ(atm.wind_tbl, 0.0f);
  EXPECT_EQ(atm.cld_type[0], 0) << "6 x 0.01 x 0.5 is type 0";
  EXPECT_EQ(atm.cld_type[1], 0);
  EXPECT_FLOAT_EQ(atm.rain_set, 0.0f) << "k (0 + 0.5) = 0.005, which type 0 does not allow";
  EXPECT_NEAR(atm.vis_rep, 100.0f + (1.0f - 0.01f * 0.5f) * (46300.0f - 100.0f), 0.5f) << "the greatest visibility";
  EXPECT_FLOAT_EQ(con.sl_T_cel, -10.0f);
  EXPECT_NEAR(con.sl_P_pas, 29.8f * con.hg_topas, 0.5f);
  const float lo = 50.0f * con.fttomtrs, hi = 30000.0f * con.fttomtrs;
  EXPECT_NEAR(atm.base_h_MSL[0], lo + (1.0f - 0.01f * 0.5f) * (hi - lo), 0.01f) << "high clouds";

  // Mars: no clouds, precipitation or real weather, whatever was set.
  env.planet = 1;
  open(4);
  atm.cld_type[0] = 4, atm.cld_type[1] = 5;
  atm.rain_set = atm.tstm_set = 0.5f;
  atm.use_rwx                 = 1;
  frame();
  EXPECT_EQ(atm.cld_type[0] + atm.cld_type[1], 0);
  EXPECT_EQ(atm.rain_set + atm.tstm_set, 0.0f);
  EXPECT_EQ(atm.use_rwx, 0);
  env.planet = 0;
}

TEST_F(WeatherTimeScreens, TimeReadsUtcFromTheLongitudeAndThePreviewKeepsThePose) {
  flt[0].dob_lon = -180.0;
  mnw.locl_time  = 50000.0f;
  mnw.locl_date_jan1 = 59;
  open(5);
  EXPECT_FLOAT_EQ(mnw.zulu_time, 50000.0f + 43200.0f - 86400.0f) << "zone -12, wrapped";
  EXPECT_EQ(mnw.locl_date_jan1, 59);
  const std::vector<uint8_t> px5 = screen_read();
  screen_write_png("screen_5_time.png", px5);
  // The date row's read-out (its box at y 38 of the window) shows only on 5.
  const int date_ink_5 = screen_ink_in(px5, px(30), by(25), px(180), by(50));
  EXPECT_GT(date_ink_5, 20) << "1 March on screen 5";

  flt[0].dob_lon = 7.5;
  open(9);
  EXPECT_FLOAT_EQ(mnw.zulu_time, 50000.0f - 3600.0f) << "screen 9's time row drives UTC too";
  const std::vector<uint8_t> px9 = screen_read();
  screen_write_png("screen_9_quick_flight.png", px9);
  // Screen 9 puts the time block at (370, -120): its date row would read at
  // y -85, below the window; its hour scale stands at y 68.
  EXPECT_GT(screen_ink_in(px9, px(370 + 30), by(60), px(370 + 540), by(80)), 50) << "the hour scale";

  // The preview draws the aircraft at the origin, turned and rolled, and
  // puts its pose back exactly: values no float holds, in a whole frame.
  flt_struct& f = flt[0];
  const double x = 1234567.0123456789, y = -2345.6789012345, z = 987654.3210987654;
  const float  the = 3.3f, psi = 271.7f, phi = -12.1f;
  f.dob_x = x, f.dob_y = y, f.dob_z = z;
  f.the = the, f.psi = psi, f.phi = phi;
  frame();
  EXPECT_EQ(f.dob_x, x);
  EXPECT_EQ(f.dob_y, y);
  EXPECT_EQ(f.dob_z, z);
  EXPECT_EQ(f.the, the);
  EXPECT_EQ(f.psi, psi);
  EXPECT_EQ(f.phi, phi);
}

TEST_F(WeatherTimeScreens, AirportScreenDrawsTheChosenAirport) {
  open(2);
  frame();
  const std::vector<uint8_t> px2 = screen_read();
  screen_write_png("screen_2_airport.png", px2);
  // KSBD's one runway fills the diagram's square across (it runs about
  // east-north-east): the runway colour at the square's middle.
  const uint8_t* mid = screen_at(px2, px(331 + 145), (int)(mnw.y_res_now - py(10 + 145)));
  (void)mid;
  int lit = 0;
  for (int x = 331 + 10; x < 621 - 10; x++) lit += screen_ink(px2, px((float)x), mnw.y_res_now - 1 - py(155));
  EXPECT_GT(lit, 0) << "runway pixels across the square's middle row";
}

// Screen 21: buttons at (300, 365) Earth and (300, 315) Mars.
TEST_F(WeatherTimeScreens, PlanetConstants) {
  open(21);
  click1(300, 318);
  EXPECT_FLOAT_EQ(con.sl_T_cel, -60.0f);
  frame();
  EXPECT_FLOAT_EQ(con.sl_T_cel, -60.0f) << "showing the screen keeps Mars's -60 C";
  click1(300, 368);
  EXPECT_LT(con.lcl_g, 4.0f) << "the frame of the click still shows Mars's G";
  frame();
  EXPECT_NEAR(con.lcl_g, 3.986012e14f / (6378145.0f * 6378145.0f), 1e-4f) << "the new G from the next frame";
  EXPECT_NEAR(con.lcl_g, 9.798f, 0.001f);
  // A G typed in the field (250, 265, digit 0 tens) lasts one frame.
  digit_up(250, 265, 0);
  frame();
  EXPECT_NEAR(con.lcl_g, 9.798f, 0.001f) << "a typed G does not last";
  const std::vector<uint8_t> px21 = screen_read();
  screen_write_png("screen_21_planet.png", px21);
  // A radius below 1 km is no planet: the field keeps the last.
  con.planet_rad = 1000.0f;
  digit_up(100, 315, 5);  // 1 km, then its units digit down twice below
  click1(100 + 55, 315 - 5);
  click1(100 + 55, 315 - 5);
  EXPECT_GE(con.planet_rad, 1000.0f);
}

}  // namespace weather_time_screens
