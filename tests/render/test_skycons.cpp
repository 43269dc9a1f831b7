// test_skycons.cpp -- the sky, fog and light colours: table positions by sun
// elevation, the colour images read into the tables (layout, refusals, the
// generated images against their model), and one projection's colours,
// distances, sun and moon, weights and light flags from hand-made tables.
// Runs: offscreen GL window (the state switch and the sky dome's upload).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "png_out.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/shell_test_support.h"
#include "shell/texman.h"
#include "sky_colors.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace {

// ---------------------------------------------------------------------------
// Table positions
// ---------------------------------------------------------------------------

TEST(SkyTimePositions, RowsAndFramesBySunElevation) {
  // Expected values by hand from the layout: 16 rows (half a frame) a
  // degree from -10; the evening from 255 (frame 7) at +6 back to 510.99
  // (14.99) at -10.
  const struct {
    float       e, clock_h;
    int         row0;
    float       wrow1;
    int         frame0;
    float       wframe1;
    const char* note;
  } cases[] = {
      {-10, 10, 0, 0.0f, 0, 0.0f, "-10 by morning: row 0, weight 1"},
      {-10, 18, 510, 0.99f, 14, 0.99f, "-10 by evening: 510.99"},
      {-20, 10, 0, 0.0f, 0, 0.0f, "-20 by morning: clamped to row 0"},
      {-20, 18, 510, 0.99f, 14, 0.99f, "-20 by evening: clamped to 510.99"},
      {30, 11, 255, 0.5f, 7, 0.5f, "+30 at 11:00: 255/256 and 7/8, half each"},
      {30, 13, 255, 0.5f, 7, 0.5f, "+30 at 13:00: the same"},
      {-5, 12, 430, 0.993125f, 12, 0.4931f, "12:00 is evening: 255 + 11 x 15.999375 = 430.993"},
      {-5, 11.99f, 79, 0.996875f, 2, 0.4969f, "just before noon, morning: 5 x 15.999375 = 79.997"},
      {NAN, 10, 0, 0.0f, 0, 0.0f, "not a number: row 0 and frame 0"},
      {INFINITY, 18, 0, 0.0f, 0, 0.0f, "infinity: the same"},
  };
  for (const auto& c : cases) {
    mnw.locl_time = c.clock_h * 3600.0f;
    int   r0, r1, f0, f1;
    float w0, w1, v0, v1;
    get_time_pixels(&r0, &r1, &w0, &w1, c.e);
    get_time_frames(&f0, &f1, &v0, &v1, c.e);
    EXPECT_EQ(r0, c.row0) << c.note;
    EXPECT_EQ(r1, c.row0 + 1) << c.note;
    EXPECT_NEAR(w1, c.wrow1, 1e-3f) << c.note;
    EXPECT_NEAR(w0 + w1, 1.0f, 1e-6f) << c.note;
    EXPECT_EQ(f0, c.frame0) << c.note;
    EXPECT_EQ(f1, c.frame0 + 1) << c.note;
    EXPECT_NEAR(v1, c.wframe1, 1e-3f) << c.note;
    EXPECT_NEAR(v0 + v1, 1.0f, 1e-6f) << c.note;
  }
  mnw = {};
}

// ---------------------------------------------------------------------------
// Offscreen window and an app folder of our own
// ---------------------------------------------------------------------------

// The common set-up's window, probe, texture manager and pixel scale, on a
// 256 x 256 window; the alpha stays as the records' reset leaves it.
class SkyGL : public OffscreenGL {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    set_planet_specs(0);
    ASSERT_NO_FATAL_FAILURE(open_window(256, 256));
    probe_gl();
    test_reset_textures();
    mnw.tex_res      = 5;
    mnw.xy_scale_now = 1.0f;
    mnw.col_res_now  = 32;
    set_pix_specs(0);
    app_path = dir.path();
    bmp_path = app_path + "Resources:bitmaps:";
  }
  void TearDown() override {
    close_gl();
    app_path.clear();
    bmp_path.clear();
    test_reset_records();
  }

public:
  // An RGB picture (top row first) into the folder's skycolors images.
  void write_png(const std::string& rel, int w, int h, const std::vector<uint8_t>& px) {
    const std::string path = dir.path() + "Resources/bitmaps/skycolors/" + rel;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(png_out(path, w, h, 3, px.data(), 1.0 / 2.2, 1)) << path;
  }
  TestTempDir dir;
};

// A coded picture: every pixel says where it is, counted from the bottom,
// and which image it is: (x + 4 tag, row mod 256, row / 256 + 16 tag).
std::vector<uint8_t> coded(int w, int h, int tag) {
  std::vector<uint8_t> px((size_t)w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int r = h - 1 - y;
      uint8_t*  p = &px[((size_t)y * w + x) * 3];
      p[0] = (uint8_t)(x + 4 * tag), p[1] = (uint8_t)(r % 256), p[2] = (uint8_t)(r / 256 + 16 * tag);
    }
  return px;
}

const char* const EARTH_NAMES[5] = {"clean", "misty", "foggy", "hialt", "ocast"};

void write_earth(SkyGL* t, int light_w = 64, int light_h = 512, int sky_w = 64, int sky_h = 256) {
  for (int k = 0; k < 5; ++k) {
    t->write_png(std::string("Earth/sky_colors_earth_") + EARTH_NAMES[k] + ".png", k == 2 ? sky_w : 64,
                 k == 2 ? sky_h : 256, coded(k == 2 ? sky_w : 64, k == 2 ? sky_h : 256, k));
    t->write_png(std::string("Earth/light_colors_earth_") + EARTH_NAMES[k] + ".png", k == 3 ? light_w : 64,
                 k == 3 ? light_h : 512, coded(k == 3 ? light_w : 64, k == 3 ? light_h : 512, k));
  }
}

TEST_F(SkyGL, ImagesFillTheTablesByTheLayout) {
  write_earth(this);
  env.planet = 0;
  skyc.conditions_init();
  // Sky: raw_sky_256[k][f][x][i] is pixel (x, 16 f + i) from the bottom.
  const struct {
    int k, f, x, i;
  } sky_cases[] = {{0, 0, 0, 0}, {0, 15, 63, 15}, {2, 7, 32, 0}, {4, 8, 5, 9}, {3, 3, 40, 12}};
  for (const auto& c : sky_cases) {
    const uint8_t* v   = skyc.raw_sky_256[c.k][c.f][c.x][c.i];
    const int      row = 16 * c.f + c.i;
    EXPECT_EQ(v[0], c.x + 4 * c.k) << c.k << " " << c.f << " " << c.x << " " << c.i;
    EXPECT_EQ(v[1], row % 256) << "a row flip reads 255 - row";
    EXPECT_EQ(v[2], row / 256 + 16 * c.k);
  }
  // Light: entry r of each table is row r (from the bottom) at the middle of
  // its stripe; both moonlight tables from column 38.
  const struct {
    float (*table)[512][3];
    int col;
  } stripes[] = {{skyc.raw_sun_amb, 3},  {skyc.raw_sun_dir, 8},  {skyc.raw_sun_col, 13},
                 {skyc.raw_mon_col, 18}, {skyc.raw_wat_col, 23}, {skyc.raw_cld_drk, 28},
                 {skyc.raw_cld_lgt, 33}, {skyc.raw_mon_amb, 38}, {skyc.raw_mon_dir, 38}};
  for (const auto& s : stripes)
    for (int k : {0, 4})
      for (int r : {0, 1, 255, 256, 511}) {
        EXPECT_FLOAT_EQ(s.table[k][r][0], (float)(s.col + 4 * k) / 255.0f) << "column " << s.col;
        EXPECT_FLOAT_EQ(s.table[k][r][1], (float)(r % 256) / 255.0f) << "row " << r;
        EXPECT_FLOAT_EQ(s.table[k][r][2], (float)(r / 256 + 16 * k) / 255.0f) << "row " << r;
      }
}

TEST_F(SkyGL, MarsFillsMistyFoggyAndOvercastWithItsClean) {
  write_png("Mars/sky_colors_mars_clean.png", 64, 256, coded(64, 256, 1));
  write_png("Mars/light_colors_mars_clean.png", 64, 512, coded(64, 512, 1));
  write_png("Mars/sky_colors_mars_hialt.png", 64, 256, coded(64, 256, 3));
  write_png("Mars/light_colors_mars_hialt.png", 64, 512, coded(64, 512, 3));
  env.planet = 1;
  skyc.conditions_init();
  for (int k : {1, 2, 4}) {
    EXPECT_EQ(std::memcmp(skyc.raw_sky_256[k], skyc.raw_sky_256[0], sizeof skyc.raw_sky_256[0]), 0) << k;
    EXPECT_EQ(std::memcmp(skyc.raw_cld_lgt[k], skyc.raw_cld_lgt[0], sizeof skyc.raw_cld_lgt[0]), 0) << k;
  }
  EXPECT_EQ(skyc.raw_sky_256[3][0][0][0][2], 16 * 3) << "high altitude has its own images";
  EXPECT_EQ(skyc.raw_sky_256[0][0][0][0][2], 16 * 1);
}

TEST_F(SkyGL, ImagesSmallerThanTheLayoutAreRefusedNamingTheFile) {
  const struct {
    int         light_w, light_h, sky_w, sky_h;
    const char* file;
  } cases[] = {
      {38, 512, 64, 256, "light_colors_earth_hialt.png"},  // the last stripe's middle column missing
      {64, 511, 64, 256, "light_colors_earth_hialt.png"},
      {64, 512, 63, 256, "sky_colors_earth_foggy.png"},
      {64, 512, 64, 255, "sky_colors_earth_foggy.png"},
  };
  for (const auto& c : cases) {
    write_earth(this, c.light_w, c.light_h, c.sky_w, c.sky_h);
    const AlertRecord a = expect_fatal_alert([&] { skyc.conditions_init(); });
    EXPECT_EQ(a.l1, "Trying to load a texture that you do not have!");
    EXPECT_NE(a.l4.find(c.file), std::string::npos) << a.l4;
  }
  // Every image at its size reads through.
  write_earth(this);
  skyc.conditions_init();
}

TEST_F(SkyGL, AMissingImageIsTheMissingImageAlert) {
  const AlertRecord a = expect_fatal_alert([&] { skyc.conditions_init(); });
  EXPECT_EQ(a.l1, "Trying to load a texture that you do not have!");
  EXPECT_NE(a.l4.find("sky_colors_earth_clean"), std::string::npos) << a.l4;
}

// The generated images, read through conditions_init, hold the model's
// values: a row flip, a stripe offset or a frame order slip shows here.
TEST_F(SkyGL, GeneratedImagesReadBackAsTheModel) {
  if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  app_path = test_app_folder();
  bmp_path = app_path + "Resources:bitmaps:";
  static constexpr int table_stripe[9] = {0, 1, 2, 3, 4, 5, 6, 7, 7};
  for (int planet : {0, 1}) {
    env.planet = planet;
    skyc.conditions_init();
    float(*const tables[9])[512][3] = {skyc.raw_sun_amb, skyc.raw_sun_dir, skyc.raw_sun_col,
                                       skyc.raw_mon_col, skyc.raw_wat_col, skyc.raw_cld_drk,
                                       skyc.raw_cld_lgt, skyc.raw_mon_amb, skyc.raw_mon_dir};
    int bad = 0;
    for (int k = 0; k < 5; ++k) {
      const int model_k = (planet == 1 && k != 3) ? 0 : k;
      for (int t = 0; t < 9; ++t)
        for (int r = 0; r < 512; ++r) {
          uint8_t want[3];
          skycolors::light_rgb(planet, model_k, table_stripe[t], r, want);
          for (int c = 0; c < 3; ++c)
            if (std::fabs(tables[t][k][r][c] - want[c] / 255.0f) > 1.0f / 255.0f + 1e-6f && bad++ < 5)
              ADD_FAILURE() << "planet " << planet << " k " << k << " table " << t << " row " << r;
        }
      for (int f = 0; f < 16; ++f)
        for (int x = 0; x < 64; ++x)
          for (int i = 0; i < 16; ++i) {
            uint8_t want[3];
            skycolors::sky_rgb(planet, model_k, f, x, i, want);
            for (int c = 0; c < 3; ++c)
              if (std::abs(skyc.raw_sky_256[k][f][x][i][c] - want[c]) > 1 && bad++ < 5)
                ADD_FAILURE() << "planet " << planet << " k " << k << " frame " << f << " x " << x << " i " << i;
          }
    }
    EXPECT_EQ(bad, 0) << "planet " << planet;
  }
}

// ---------------------------------------------------------------------------
// One projection from hand-made tables
// ---------------------------------------------------------------------------

class SkyUpdate : public SkyGL {
protected:
  void SetUp() override {
    SkyGL::SetUp();
    // Sea level at latitude 34 on day 262 (the autumn equinox: declination
    // 0), solar noon at longitude 0; 40 nm of visibility under layers at
    // 3,000 and 4,000 m that are not clouds.
    env.planet         = 0;
    stg.num_acf        = 1;
    ren.wpn_to_track   = -1;
    ren.view_type_act  = 1500;  // the forward view, inside: the aircraft's own slot is not a near object
    ren.view_ele_msl   = 0;
    ren.view_ele_agl   = 100;
    atm.vis_rep        = 40 * con.nmtomtrs;
    atm.vis_frmult     = 1;
    atm.prim_layer     = 0;
    for (int l = 0; l < 2; ++l) atm.base_h_MSL[l] = 3000 + 1000 * l, atm.tops_h_MSL[l] = 3500 + 1000 * l;
    mnw.locl_date_jan1 = 262;
    mnw.real_year      = 26;
    mnw.zulu_time      = 12 * 3600;
    mnw.locl_time      = 12 * 3600;
    flt[0].dob_lat     = 34;
    flt[0].dob_lon     = 0;
    msc.loc_apt_wrl    = -1;
    fill(0.5f, 128);
  }
  // Every light table one colour, every sky texel one byte.
  void fill(float light, uint8_t sky) {
    for (auto* t : {skyc.raw_sun_amb, skyc.raw_sun_dir, skyc.raw_sun_col, skyc.raw_mon_col, skyc.raw_wat_col,
                    skyc.raw_cld_drk, skyc.raw_cld_lgt, skyc.raw_mon_amb, skyc.raw_mon_dir})
      for (int i = 0; i < 5 * 512 * 3; ++i) (&t[0][0][0])[i] = light;
    std::memset(skyc.raw_sky_256, sky, sizeof skyc.raw_sky_256);
  }
  // The condition weights, read one at a time: condition K's sun disc table
  // 1 and the others 0, so the blended disc colour is K's weight.
  std::vector<float> weights() {
    std::vector<float> w(5);
    for (int K = 0; K < 5; ++K) {
      for (int k = 0; k < 5; ++k)
        for (int r = 0; r < 512; ++r) skyc.raw_sun_col[k][r][0] = k == K ? 1.0f : 0.0f;
      skyc.conditions_update();
      w[K] = skyc.sun_col[0];
    }
    return w;
  }
};

TEST_F(SkyUpdate, SunAtNoonOfTheEquinoxStandsAtNinetyMinusLatitude) {
  skyc.conditions_update();
  EXPECT_NEAR(skyc.lgt_psi_sun_mon_any[0], 180.0f, 0.01f) << "due south";
  EXPECT_NEAR(skyc.lgt_the_sun_mon_any[0], 56.0f, 0.01f) << "90 - 34";
  EXPECT_NEAR(skyc.lgt_dec_sun_mon_any[0], 0.0f, 1e-4f);
  EXPECT_NEAR(skyc.side_time_hrs, 12.0f + 24.0f * 182.0f / 365.0f, 1e-3f) << "182 days after the spring equinox";
  EXPECT_NEAR(ren.shadow_dz_by_dy, std::cos(56.0f * con.degtorad), 1e-3f) << "shadows fall north";
}

TEST_F(SkyUpdate, TwelveDegreesDownTheLightIsSixtyPercentSunAtSeaLevelAndAllSunInVacuum) {
  // At the equator on the equinox the elevation is 90 - |H|: H = -102
  // degrees, 5.2 h solar time, puts the sun 12 degrees down by morning.
  flt[0].dob_lat = 0;
  mnw.zulu_time  = 5.2f * 3600;
  mnw.locl_time  = 5.2f * 3600;
  const struct {
    float       h_mtrs, sun_share;
    const char* note;
  } cases[] = {{0, 0.6f, "sea level: u = 0.6, v = 0.6"}, {130000, 1.0f, "no air: s_e = 0, v = 1"}};
  for (const auto& c : cases) {
    ren.view_ele_msl = c.h_mtrs;
    skyc.conditions_update();
    EXPECT_NEAR(skyc.lgt_the_sun_mon_any[0], -12.0f, 0.01f);
    float* const five[] = {skyc.lgt_lat_sun_mon_any, skyc.lgt_azi_sun_mon_any, skyc.lgt_dec_sun_mon_any,
                           skyc.lgt_psi_sun_mon_any, skyc.lgt_the_sun_mon_any};
    // Within 0.02 degrees: s_e at sea level is 0.9996 (the table's density),
    // so v is 0.6002 there.
    for (float* a : five) EXPECT_NEAR(a[2], c.sun_share * a[0] + (1 - c.sun_share) * a[1], 0.02f) << c.note;
  }
}

TEST_F(SkyUpdate, InsideAnOvercastLayerAndJustAboveIt) {
  atm.cld_type[1]   = 6;
  atm.base_h_MSL[1] = 1000;
  atm.tops_h_MSL[1] = 2000;
  atm.prim_layer    = 1;
  atm.vis_rep       = 20000;
  ren.view_ele_msl  = 1500;
  std::vector<float> w = weights();
  EXPECT_FLOAT_EQ(atm.vis_ground, 100.0f);
  EXPECT_FLOAT_EQ(atm.vis_sky, 100.0f);
  EXPECT_EQ(ren.stars_are_vis, 0);
  EXPECT_NEAR(w[4], 1.0f, 1e-6f) << "overcast";
  // 182.88 m (600 ft) above the top the layer is gone.
  ren.view_ele_msl = 2000 + 182.88f + 0.01f;
  w                = weights();
  EXPECT_FLOAT_EQ(atm.vis_ground, 20000.0f);
  EXPECT_FLOAT_EQ(atm.vis_sky, max_vis_ter_mtrs[0]);
  EXPECT_EQ(ren.stars_are_vis, 1);
  EXPECT_NEAR(w[4], 0.0f, 1e-6f);
}

TEST_F(SkyUpdate, ThreeMilesIsFoggyWithRunwayLightsByDayAndHalfTheDomeFog) {
  atm.vis_rep = 3 * con.nmtomtrs;
  // Bright light tables (a day); the horizon row 200, the rest black: the
  // fog colour is 200/255 and the dome's top row takes its half.
  fill(0.9f, 0);
  for (int k = 0; k < 5; ++k)
    for (int f = 0; f < 16; ++f)
      for (int x = 0; x < 64; ++x) std::memset(skyc.raw_sky_256[k][f][x][0], 200, 3);
  const std::vector<float> w = weights();
  EXPECT_NEAR(atm.vis_sky, 3 * con.nmtomtrs, 0.01f);
  EXPECT_NEAR(w[2], 1.0f, 1e-6f) << "foggy";
  EXPECT_GT(skyc.lgt_amb[0], 0.1f) << "day";
  EXPECT_EQ(skyc.lite_rat_on_priv, 0.0f) << "day: the world's lights off";
  EXPECT_EQ(skyc.runway_lites_on_priv, 1) << "but the runway lights on, under 5 nm";
  EXPECT_NEAR(skyc.fog_col[0], 200.0f / 255.0f, 1e-4f);
  // D = 1 - 0.25 (3 - 1) = 0.5: (0.5 x 200/255 x 255) truncated = 100.
  EXPECT_NEAR(skyc.sky_256[15][10][0], 100, 1);
}

TEST_F(SkyUpdate, MoonPhaseImageAndBrightness) {
  // Midnight at the equator: the sun 90 degrees down, only the moon (v = 0),
  // so the water colour from tables of 1 is the night factor, the moon's
  // brightness. 2026 has no table entry: the first new moon is day 0.
  flt[0].dob_lat = 0;
  mnw.zulu_time  = 0;
  mnw.locl_time  = 0;
  fill(1.0f, 0);
  const struct {
    int         day, slot;
    float       bright;
    const char* note;
  } cases[] = {
      {0, 277, 0.5f, "new moon, f = 0"},
      {14, 266, 0.97408f, "f = 14 / 29.5306 = 0.474, the full moon's image"},
      {29, 255, 0.51797f, "f = 0.982"},
  };
  for (const auto& c : cases) {
    mnw.locl_date_jan1 = c.day;
    skyc.conditions_update();
    EXPECT_EQ(skyc.moon_tex, c.slot) << c.note;
    EXPECT_NEAR(skyc.wat_col[0], c.bright, 1e-3f) << c.note;
  }
  mnw.real_year      = 8;  // first new moon on day 8
  mnw.locl_date_jan1 = 8;
  skyc.conditions_update();
  EXPECT_EQ(skyc.moon_tex, 277);
}

TEST_F(SkyUpdate, NightVisionTurnsEveryColourGreen) {
  ren.night_vision_on = 1;
  skyc.conditions_update();
  for (const float* c : {skyc.sun_col, skyc.mon_col, skyc.wat_col, skyc.cld_drk, skyc.cld_lgt}) {
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_EQ(c[1], 1.0f);
    EXPECT_EQ(c[2], 0.0f);
  }
  // The light colours after their strength: 40 % ambient, 60 % direct
  // (within 1e-3: s_e at sea level is 0.9996, the table's density).
  EXPECT_NEAR(skyc.lgt_amb[1], 0.4f, 1e-3f);
  EXPECT_NEAR(skyc.lgt_dir[1], 0.6f, 1e-3f);
  EXPECT_EQ(skyc.lgt_amb[0] + skyc.lgt_amb[2] + skyc.lgt_dir[0] + skyc.lgt_dir[2], 0.0f);
}

TEST_F(SkyUpdate, StrobesInFogBrightenTheNightOnly) {
  atm.vis_rep = 0.5f * con.nmtomtrs;  // glow = interp(926; 0 -> 1, 1852 -> 0) = 0.5
  const struct {
    float       light;
    bool        brighter;
    const char* note;
  } cases[] = {{0.05f, true, "night: L = 0.05, flash 0.5 x 0.9"}, {0.6f, false, "day: L = 0.6"}};
  for (const auto& c : cases) {
    fill(c.light, 0);
    flt[0].str_inflash = 0;
    skyc.conditions_update();
    const float plain = skyc.lgt_dir[0];
    flt[0].str_inflash = 1;
    skyc.conditions_update();
    if (c.brighter) EXPECT_NEAR(skyc.lgt_dir[0], plain + 0.6f * 0.45f, 1e-4f) << c.note;
    else EXPECT_EQ(skyc.lgt_dir[0], plain) << c.note;
  }
}

TEST_F(SkyUpdate, NearClipStaysBetweenOneAndThirteenEightyNineMetres) {
  const struct {
    float       agl, vis_rep, other_m;
    float       near_dis;
    const char* note;
  } cases[] = {
      {0.1f, 40 * 1852.0f, 1e6f, 1.0f, "on the ground: 0.05 raised to 1"},
      {1e7f, 1e8f, 1e9f, 1389.0f, "1e8 m of fog end: 0.0001 x 1e8 held at 1389"},
      {1000, 40 * 1852.0f, 3.0f, 3.0f, "another aircraft 3 m away"},
      {1000, 40 * 1852.0f, 0.5f, 1.0f, "another aircraft 0.5 m away: 1"},
  };
  for (const auto& c : cases) {
    stg.num_acf        = 2;
    ren.view_ele_agl   = c.agl;
    atm.vis_rep        = c.vis_rep;
    flt[1].dob_x       = c.other_m;
    skyc.conditions_update();
    EXPECT_NEAR(skyc.near_dis, c.near_dis, 1e-3f) << c.note;
  }
}

TEST_F(SkyUpdate, WeightsSumToOneOverASweep) {
  // Sun disc tables of 0.5 everywhere: the blend is half the weights' sum.
  for (int cloud : {0, 3, 6})
    for (float h : {0.f, 900.f, 2500.f, 3100.f, 3600.f, 3700.f, 12000.f, 30000.f})
      for (float vis_nm : {0.5f, 3.f, 7.f, 40.f}) {
        atm.cld_type[0]   = cloud;
        ren.view_ele_msl  = h;
        atm.vis_rep       = vis_nm * con.nmtomtrs;
        skyc.conditions_update();
        EXPECT_NEAR(skyc.sun_col[1], 0.5f, 1e-5f) << cloud << " " << h << " " << vis_nm;
      }
}

TEST_F(SkyUpdate, EqualBandsOfAType3LayerTakeTheMean) {
  // base - 100 = top + 100: the misty share is interp's mean, 0.5.
  atm.cld_type[0]   = 3;
  atm.base_h_MSL[0] = 1100;
  atm.tops_h_MSL[0] = 900;
  ren.view_ele_msl  = 1000;
  const std::vector<float> w = weights();
  EXPECT_NEAR(w[1], 0.5f, 1e-6f);
  EXPECT_NEAR(w[0] + w[1] + w[2] + w[3] + w[4], 1.0f, 1e-5f);
}

TEST_F(SkyUpdate, NonFiniteTimeWrapsToZero) {
  mnw.zulu_time = INFINITY;
  flt[0].dob_lon = NAN;
  skyc.conditions_update();
  EXPECT_TRUE(std::isfinite(skyc.lgt_psi_sun_mon_any[0]));
  EXPECT_TRUE(std::isfinite(skyc.del_psi_from_sun));
}

TEST_F(SkyUpdate, LightFlagsByTheLightLevelFailuresAndPower) {
  // Light tables of L by day (v = 1): the manual lighting is L in each
  // channel, the ratio 4 (0.65 - 0.33 x 3L), by hand.
  const struct {
    float       light;
    int         fail355, fail372, battery;
    float       ratio;
    int         car, plane, runway, cockpit;
    const char* note;
  } cases[] = {
      {0.10f, 0, 0, 1, 1.0f, 1, 1, 1, 1, "dark: 2.2 held at 1"},
      {0.10f, 6, 0, 1, 1.0f, 1, 1, 1, 0, "panel lights failed"},
      {0.10f, 0, 6, 1, 1.0f, 1, 1, 1, 0, "instrument lights failed"},
      {0.10f, 0, 0, 0, 1.0f, 1, 1, 1, 0, "no power"},
      {0.59f, 0, 0, 1, 0.2636f, 0, 1, 1, 1, "dusk: cars not yet"},
      {0.60f, 0, 0, 1, 0.224f, 0, 0, 1, 0, "later dusk: only the runway"},
      {0.70f, 0, 0, 1, 0.0f, 0, 0, 0, 0, "day"},
  };
  for (const auto& c : cases) {
    fill(c.light, 0);
    flt[0].fail_stat[355]   = (uint8_t)c.fail355;
    flt[0].fail_stat[372]   = (uint8_t)c.fail372;
    stg.battery             = c.battery;
    flt[0].engn[0].bat_volt = 1;
    skyc.conditions_update();
    EXPECT_NEAR(skyc.lite_rat_on_priv, c.ratio, 1e-3f) << c.note;
    EXPECT_EQ(skyc.car_lites_on_priv, c.car) << c.note;
    EXPECT_EQ(skyc.plane_lites_on_priv, c.plane) << c.note;
    EXPECT_EQ(skyc.runway_lites_on_priv, c.runway) << c.note;
    EXPECT_EQ(skyc.cockpit_lites_on(), c.cockpit) << c.note;
  }
}

TEST_F(SkyUpdate, NoAirportMeansElevationZero) {
  // Overcast base 500 m over no airport: below 0 + 2000 ft = 609.6 m.
  atm.cld_type[0]   = 6;
  atm.base_h_MSL[0] = 500;
  atm.tops_h_MSL[0] = 900;
  fill(0.9f, 0);
  msc.loc_apt_wrl = (int)vec_apt.size();  // one past the last
  skyc.conditions_update();
  EXPECT_EQ(skyc.lite_rat_on_priv, 0.0f);
  EXPECT_EQ(skyc.runway_lites_on_priv, 1);
  atm.base_h_MSL[0] = 700;
  skyc.conditions_update();
  EXPECT_EQ(skyc.runway_lites_on_priv, 0);
}

TEST_F(SkyUpdate, OneColourTableGivesItsBytesAtSeaLevelInClearAir) {
  // Sea level, 40 nm, by day: v = 1, nf = 1, no fog share, full brightness.
  const uint8_t light[3] = {200, 120, 40};
  const uint8_t sky[3]   = {90, 160, 230};
  for (auto* t : {skyc.raw_sun_amb, skyc.raw_sun_dir, skyc.raw_sun_col, skyc.raw_mon_col, skyc.raw_wat_col,
                  skyc.raw_cld_drk, skyc.raw_cld_lgt})
    for (int k = 0; k < 5; ++k)
      for (int r = 0; r < 512; ++r)
        for (int c = 0; c < 3; ++c) t[k][r][c] = light[c] / 255.0f;
  for (int k = 0; k < 5; ++k)
    for (int f = 0; f < 16; ++f)
      for (int x = 0; x < 64; ++x)
        for (int i = 0; i < 16; ++i) std::memcpy(skyc.raw_sky_256[k][f][x][i], sky, 3);
  skyc.conditions_update();
  for (int c = 0; c < 3; ++c) {
    for (const float* v : {skyc.sun_col, skyc.mon_col, skyc.wat_col, skyc.cld_drk, skyc.cld_lgt})
      EXPECT_NEAR(v[c] * 255.0f, light[c], 1.0f);
    EXPECT_NEAR(skyc.lgt_amb[c] * 255.0f, 0.4f * light[c], 1.0f) << "40 % at sea level";
    EXPECT_NEAR(skyc.lgt_dir[c] * 255.0f, 0.6f * light[c], 1.0f) << "60 %";
    EXPECT_NEAR(skyc.fog_col[c] * 255.0f, sky[c], 1.0f);
    for (int i : {0, 7, 15})
      for (int x : {0, 32, 63}) EXPECT_NEAR(skyc.sky_256[i][x][c], sky[c], 1) << i << " " << x;
  }
  // The dome went to slot 353 as a 64 x 16 texture.
  ASSERT_GT(tman.ref_dat.size(), 353u);
  EXPECT_EQ(tman.tex_dx_vis(353), 64.0f);
  EXPECT_EQ(tman.tex_dy_vis(353), 16.0f);
}

TEST_F(SkyUpdate, EachDomeTexelComesFromItsOwnColumnAndRow) {
  // Sea level, 40 nm, by day, as above; every table texel names its column
  // x and row i, the same in every condition and frame, so the blend of
  // any weights gives it back (within the truncated 8-bit weights).
  auto texel = [](int x, int i) {
    return std::array<uint8_t, 3>{(uint8_t)(4 * x), (uint8_t)(16 * i), (uint8_t)(255 - 3 * x - 2 * i)};
  };
  for (int k = 0; k < 5; ++k)
    for (int f = 0; f < 16; ++f)
      for (int x = 0; x < 64; ++x)
        for (int i = 0; i < 16; ++i) std::memcpy(skyc.raw_sky_256[k][f][x][i], texel(x, i).data(), 3);
  skyc.conditions_update();
  int bad = 0;
  for (int i = 0; i < 16; ++i)
    for (int x = 0; x < 64; ++x)
      for (int c = 0; c < 3; ++c)
        if (std::abs(skyc.sky_256[i][x][c] - texel(x, i)[c]) > 1 && bad++ < 5)
          ADD_FAILURE() << "row " << i << " column " << x << " channel " << c << ": " << (int)skyc.sky_256[i][x][c]
                        << ", table " << (int)texel(x, i)[c];
  EXPECT_EQ(bad, 0);
}

TEST_F(SkyUpdate, AProjectionAllocatesNothing) {
  skyc.conditions_update();
  const int64_t before = test_alloc_count();
  if (before < 0) return;  // the sanitizer's allocator counts nothing
  for (int i = 0; i < 10; ++i) skyc.conditions_update();
  EXPECT_EQ(test_alloc_count(), before);
}

TEST_F(SkyUpdate, LightsComeOnByTheirNumbersAsTheRatioRises) {
  // randrat holds fixed ratios: a light is on when its own is below the ratio.
  init_randrat();
  skyc.lite_rat_on_priv = 0.5f;
  int on = 0;
  for (int n = 0; n < 10000; ++n) {
    EXPECT_EQ(skyc.any_lites_on(n), randrat[n] < 0.5f);
    EXPECT_EQ(skyc.any_lites_on(n + 10000), skyc.any_lites_on(n)) << "n mod 10000";
    on += skyc.any_lites_on(n);
  }
  EXPECT_NEAR(on, 5000, 300) << "about half of evenly spread ratios";
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// A contact sheet of the fourteen images, for a person to look at
// ---------------------------------------------------------------------------

TEST_F(SkyGL, ContactSheetOfTheColourImages) {
  if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  app_path = test_app_folder();
  bmp_path = app_path + "Resources:bitmaps:";
  // Fourteen columns 72 pixels apart: Earth's five sky and light pairs,
  // then Mars's two, each picture top-aligned, on grey.
  constexpr int W = 14 * 72, H = 512;
  std::vector<uint8_t> sheet((size_t)W * H * 4, 96);
  for (size_t i = 3; i < sheet.size(); i += 4) sheet[i] = 255;
  int                  col = 0;
  for (int planet : {0, 1})
    for (int k = 0; k < 5; ++k) {
      if (!skycolors::sky_name(planet, k)) continue;
      for (const char* name : {skycolors::sky_name(planet, k), skycolors::light_name(planet, k)}) {
        const std::string path = std::string("skycolors:") + skycolors::planet_folder(planet) + ":" + name;
        ASSERT_EQ(tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGB, path), 1) << path;
        const int dx = (int)tman.tex_dx_vis(0), dy = (int)tman.tex_dy_vis(0);
        // The sheet's rows are bottom first like the frame's: the picture's
        // top row at the sheet's top.
        for (int r = 0; r < dy; ++r)
          for (int x = 0; x < dx; ++x) {
            const uint8_t* p = scratch_array + ((size_t)r * 1024 + x) * 3;
            uint8_t*       q = &sheet[((size_t)(H - dy + r) * W + col * 72 + x) * 4];
            q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255;
          }
        ++col;
      }
    }
  ASSERT_EQ(col, 14);
  EXPECT_TRUE(test_write_build_png("sky_colors_contact_sheet.png", W, H, sheet));

  // What only the intended colours give. Earth, clean, by day (frame 7,
  // rows from the bottom 112..127): the zenith bluer than the horizon, both
  // blue. At dusk (frame 13, -2 degrees) toward the sun (column 32) the
  // horizon is orange, away from it (column 0) not. At -10 (frame 15) the
  // sky is near black. Overcast by day grey.
  env.planet = 0;
  skyc.conditions_init();
  const uint8_t* zen = skyc.raw_sky_256[0][7][16][15];
  const uint8_t* hor = skyc.raw_sky_256[0][7][16][0];
  EXPECT_GT(zen[2], zen[0] + 100) << "deep blue overhead";
  EXPECT_GT(hor[2], hor[0]) << "still blue at the horizon";
  EXPECT_GT(zen[2] - zen[0], hor[2] - hor[0] + 60) << "paling toward the horizon";
  const uint8_t* dusk_sun  = skyc.raw_sky_256[0][13][32][0];
  const uint8_t* dusk_away = skyc.raw_sky_256[0][13][0][0];
  EXPECT_GT(dusk_sun[0], dusk_sun[2] + 40) << "orange toward the set sun";
  EXPECT_LT(dusk_away[0], dusk_away[2] + 10) << "not away from it";
  for (int c = 0; c < 3; ++c) EXPECT_LT(skyc.raw_sky_256[0][15][20][8][c], 16) << "night";
  const uint8_t* oc = skyc.raw_sky_256[4][7][16][8];
  EXPECT_LT(std::abs(oc[0] - oc[2]), 24) << "overcast grey";
  // Daylight (light row 256, the sun high) a warm white: through 1.15 air
  // masses blue keeps exp(-1.15 (0.255 + 0.148)) = 0.63, red
  // exp(-1.15 (0.037 + 0.080)) = 0.87 (Rayleigh and aerosol depths by
  // hand). At the horizon by evening (row 351, 0 degrees) reddened.
  const float* noon = skyc.raw_sun_dir[0][256];
  EXPECT_GT(noon[2], 0.7f * noon[0]) << "white sunlight by day";
  const float* set = skyc.raw_sun_dir[0][351];
  EXPECT_GT(set[0], 2.0f * set[2]) << "red at sunset";
  // Mars by day butterscotch (red over blue), blue round the sun at dusk.
  env.planet = 1;
  skyc.conditions_init();
  const uint8_t* mars_day = skyc.raw_sky_256[0][7][16][8];
  EXPECT_GT(mars_day[0], mars_day[2] + 60) << "butterscotch";
  const uint8_t* mars_dusk = skyc.raw_sky_256[0][13][32][1];
  EXPECT_GT(mars_dusk[2], mars_dusk[0]) << "blue about the set sun";
}

}  // namespace
