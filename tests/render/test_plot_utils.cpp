// The instrument lighting colour (palette entry 43 by lighting type) and the
// windshield effects.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "devices/sound_local.h"
#include "platform/sys_test_seams.h"
#include "models/pln_plot.h"
#include "render/0_plot_utils.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/shell_test_support.h"
#include "shell/texman.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace plot_utils_test {

// The palette as the process had it, put back when the keeper goes: the
// cases below fill entries of their own, and other suites rely on theirs.
struct PaletteKeeper {
  float saved[COL_RGB_COUNT][3];
  PaletteKeeper() { std::memcpy(saved, col_rgb, sizeof saved); }
  ~PaletteKeeper() { std::memcpy(col_rgb, saved, sizeof saved); }
};


struct LitCase {
  const char* note;
  int         type;
  float       scene[3];  // the manual lighting colour
  float       ins_brt, hud_brt;
  float       want[3];   // entry 43, by hand from the three rules
};

TEST(InstrumentLighting, EachTypeFillsEntry43) {
  PaletteKeeper keep;
  const LitCase cases[] = {
      // Night: the instrument lights hold the instruments at 0.5.
      {"type 0, dark scene", 0, {0.2f, 0.2f, 0.3f}, 0.5f, 0.9f, {0.5f, 0.5f, 0.5f}},
      // Day: the scene light wins in every channel.
      {"type 0, day scene", 0, {1.0f, 0.9f, 0.8f}, 0.5f, 0.9f, {1.0f, 0.9f, 0.8f}},
      {"type 0, lights off", 0, {0.3f, 0.6f, 0.1f}, 0.0f, 0.9f, {0.3f, 0.6f, 0.1f}},
      {"type 0, one channel each way", 0, {0.7f, 0.2f, 0.4f}, 0.4f, 0.9f, {0.7f, 0.4f, 0.4f}},
      {"type 1, glass ignores the scene", 1, {0.2f, 0.2f, 0.3f}, 0.6f, 0.9f, {0.6f, 0.6f, 0.6f}},
      {"type 2, head-up display", 2, {1.0f, 1.0f, 1.0f}, 0.6f, 0.25f, {0.25f, 0.25f, 0.25f}},
  };
  for (const LitCase& c : cases) {
    test_reset_records();
    r_manual_lighting = c.scene[0];
    g_manual_lighting = c.scene[1];
    b_manual_lighting = c.scene[2];
    ren.ins_brt       = c.ins_brt;
    ren.hud_brt       = c.hud_brt;
    OGL_assigncolor(43, -1.0f, -1.0f, -1.0f);
    set_lit_ins(c.type);
    for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(col_rgb[43][k], c.want[k]) << c.note << " channel " << k;
  }
}

TEST(InstrumentLighting, HeadUpColourStaysUntilTheNextPanelPass) {
  PaletteKeeper keep;
  test_reset_records();
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 0.9f;
  ren.ins_brt = 0.3f;
  ren.hud_brt = 0.6f;
  set_lit_ins(2);
  r_manual_lighting = 0.1f;  // the light changes before the next frame
  EXPECT_FLOAT_EQ(col_rgb[43][0], 0.6f);
  set_lit_ins(0);
  EXPECT_FLOAT_EQ(col_rgb[43][0], 0.3f);
  EXPECT_FLOAT_EQ(col_rgb[43][1], 0.9f);
}

TEST(InstrumentLighting, AnotherTypeIsFatalAndLeavesTheEntry) {
  PaletteKeeper keep;
  for (int bad : {-1, 3, 1000}) {
    test_reset_records();
    OGL_assigncolor(43, 0.1f, 0.2f, 0.3f);
    const AlertRecord a = expect_fatal_alert([&] { set_lit_ins(bad); });
    EXPECT_EQ(a.return_screen, 0) << bad;
    EXPECT_EQ(a.l1, "bad col_type!") << bad;
    EXPECT_EQ(a.l2, "");
    EXPECT_EQ(a.l3, "");
    EXPECT_EQ(a.l4, "");
    EXPECT_EQ(a.kind, ALERT_FATAL);
    EXPECT_STREQ(a.file, "0_plot_utils");
    EXPECT_EQ(a.line, 23);
    EXPECT_FLOAT_EQ(col_rgb[43][0], 0.1f);
    EXPECT_FLOAT_EQ(col_rgb[43][1], 0.2f);
    EXPECT_FLOAT_EQ(col_rgb[43][2], 0.3f);
  }
}

// ---------------------------------------------------------------------------
// Windshield effects, on a 1024 x 768 offscreen window
// ---------------------------------------------------------------------------
constexpr int kW = 1024, kH = 768;

// A flat opaque w x h image of one colour into 'slot'.
void load_flat(int slot, uint8_t r, uint8_t g, uint8_t b) {
  scratch_dx = scratch_dy = 8;
  for (int i = 0; i < 64; i++) {
    scratch_array[i * 4 + 0] = r;
    scratch_array[i * 4 + 1] = g;
    scratch_array[i * 4 + 2] = b;
    scratch_array[i * 4 + 3] = 255;
  }
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA, "scratch_array-flat-" + std::to_string(slot));
}

class Windshield : public OffscreenGL {
protected:
  void SetUp() override {
    keep_ = std::make_unique<PaletteKeeper>();
    sky_dir_[0] = skyc.lgt_dir[0], sky_dir_[1] = skyc.lgt_dir[1], sky_dir_[2] = skyc.lgt_dir[2];
    test_reset_records();
    SYS_test_rand_reset();
    OGL_windshield_reset();
    ASSERT_NO_FATAL_FAILURE(open_gl(kW, kH));
    ren.view_type_act = 1526;  // no yaw string unless a case asks for it
    ren.wpn_to_track  = -1;    // inside views are the pilot's
    mnw.prd_FM        = 0.02f;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    OGL_assigncolor(0, 1.0f, 1.0f, 1.0f);  // white and 30 % grey, as start-up sets them
    OGL_assigncolor(6, 0.3f, 0.3f, 0.3f);
    SOUND_test_record(true);
  }
  void TearDown() override {
    SOUND_test_record(false);
    SYS_test_rand_reset();
    OGL_windshield_reset();
    close_gl();
    test_reset_records();
    for (int k = 0; k < 3; k++) skyc.lgt_dir[k] = sky_dir_[k];
    keep_.reset();
  }
  // Clears to 'rgb' and runs one pass.
  static void pass(float hail, float ice, const uint8_t rgb[3] = nullptr) {
    if (rgb) glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
    else glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_windshield_effects(hail, ice);
  }
  // Scripts one strike: r = 0, then x, y, half edge and turn draws.
  static void script_strike(int x, int y, int s, int turn) { SYS_test_rand_script({0, x, y, s, turn}); }

  std::unique_ptr<PaletteKeeper>   keep_;
  float                            sky_dir_[3] = {0, 0, 0};
};

TEST_F(Windshield, HailStrikesOnlyAboveHalfAndAbove100Knots) {
  struct Case {
    const char* note;
    float       hail, kts;
    bool        strike;
  } cases[] = {
      {"hail exactly 0.5", 0.5f, 200.0f, false},
      {"exactly 100 kt", 1.0f, 100.0f, false},
      {"just above both", 0.51f, 100.5f, true},
      {"full hail, fast", 1.0f, 250.0f, true},
  };
  for (const Case& c : cases) {
    OGL_windshield_reset();
    SOUND_test_record(true);
    flt[0].ind_v_kts[0] = c.kts;
    script_strike(32767, 0, 32767, 16383);
    pass(c.hail, 0.0f);
    EXPECT_EQ(OGL_windshield_marks(), c.strike ? 1 : 0) << c.note;
    EXPECT_EQ(SOUND_test_calls().size(), c.strike ? 1u : 0u) << c.note;
    SYS_test_rand_reset();
  }
}

TEST_F(Windshield, StrikeDrawsPlaceSizeTurnInOrderAndPlaysTheImpact) {
  flt[0].ind_v_kts[0] = 150.0f;
  script_strike(32767, 0, 32767, 16383);
  pass(1.0f, 0.0f);
  ASSERT_EQ(OGL_windshield_marks(), 1);
  float m[4];
  OGL_windshield_mark(0, m);
  // By hand: x = 0 + 32767 * 1024 / 32767, y = 0, s = 10 + 30, turn = 16383 * 360 / 32767.
  EXPECT_FLOAT_EQ(m[0], 1024.0f);
  EXPECT_FLOAT_EQ(m[1], 0.0f);
  EXPECT_FLOAT_EQ(m[2], 40.0f);
  EXPECT_NEAR(m[3], 179.9945f, 1e-3);
  ASSERT_EQ(SOUND_test_calls().size(), 1u);
  EXPECT_EQ(SOUND_test_calls()[0].snd_en, 46);
  EXPECT_FLOAT_EQ(SOUND_test_calls()[0].frq_rat, 1.0f);
  EXPECT_FLOAT_EQ(SOUND_test_calls()[0].vol_rat, 1.0f);
  // r must be below prd_FM * hail: 0.02 * 32767 = 655.3, so 656 strikes not.
  SOUND_test_record(true);
  SYS_test_rand_script({656});
  pass(1.0f, 0.0f);
  EXPECT_EQ(OGL_windshield_marks(), 1);
  EXPECT_TRUE(SOUND_test_calls().empty());
}

TEST_F(Windshield, NoMarkNorSoundAfterFifty) {
  flt[0].ind_v_kts[0] = 150.0f;
  for (int i = 0; i < 50; i++) {
    script_strike(100, 100, 0, 0);
    pass(1.0f, 0.0f);
  }
  EXPECT_EQ(OGL_windshield_marks(), 50);
  SOUND_test_record(true);
  script_strike(100, 100, 0, 0);
  pass(1.0f, 0.0f);
  EXPECT_EQ(OGL_windshield_marks(), 50);
  EXPECT_TRUE(SOUND_test_calls().empty());
}

TEST_F(Windshield, NewFlightClearsBeforeItsFirstStrike) {
  flt[0].ind_v_kts[0] = 150.0f;
  for (int i = 0; i < 3; i++) {
    script_strike(100, 100, 0, 0);
    pass(1.0f, 0.0f);
  }
  ASSERT_EQ(OGL_windshield_marks(), 3);
  mnw.first_miss_cycle = 1;
  script_strike(32767, 32767, 0, 0);
  pass(1.0f, 0.0f);
  ASSERT_EQ(OGL_windshield_marks(), 1);
  float m[4];
  OGL_windshield_mark(0, m);
  EXPECT_FLOAT_EQ(m[0], 1024.0f);  // the new strike, stored at index 0
}

// Mean of the pixels inside a margin, per channel.
static void mean_rgb(const std::vector<uint8_t>& px, double out[3]) {
  double sum[3] = {0, 0, 0};
  long   n      = 0;
  for (int y = 10; y < kH - 10; y += 7)
    for (int x = 10; x < kW - 10; x += 7, n++)
      for (int c = 0; c < 3; c++) sum[c] += px[((size_t)y * kW + x) * 4 + c];
  for (int c = 0; c < 3; c++) out[c] = sum[c] / (double)n;
}

TEST_F(Windshield, IceAtAQuarterIsHalfOverThePicture) {
  load_flat(324, 40, 120, 240);
  const uint8_t under[3] = {200, 40, 40};
  pass(0.0f, 0.25f, under);
  const std::vector<uint8_t> px = test_read_frame(kW, kH);
  EXPECT_TRUE(test_write_build_png("windshield_ice_quarter.png", kW, kH, px));
  // alpha sqrt(0.25) = 0.5: the mean of (200, 40, 40) and (40, 120, 240).
  const int want[3] = {120, 80, 140};
  for (size_t i = 0; i < px.size(); i += 4 * 97)
    for (int c = 0; c < 3; c++) ASSERT_NEAR(px[i + c], want[c], 2) << "pixel " << i / 4 << " channel " << c;
}

TEST_F(Windshield, IceAlphaFollowsTheSquareRootUpToOne) {
  load_flat(324, 255, 255, 255);
  struct Case {
    float ice;
    int   want_grey;  // over black, by hand: 255 * min(1, sqrt(ice))
  } cases[] = {{0.0f, 0}, {0.04f, 51}, {0.25f, 128}, {1.0f, 255}, {3.0f, 255}};
  std::vector<uint8_t> px;  // one buffer for every case's frame
  for (const Case& c : cases) {
    pass(0.0f, c.ice);
    test_read_frame_into(px, kW, kH);
    double m[3];
    mean_rgb(px, m);
    EXPECT_NEAR(m[0], c.want_grey, 2) << c.ice;
  }
}

TEST_F(Windshield, IceRepeatKeepsTheFirstIcingWindow) {
  load_flat(324, 255, 255, 255);
  pass(0.0f, 0.0f);
  EXPECT_LT(OGL_windshield_ice_dt(), 0.0f);  // no ice yet: nothing taken
  pass(0.0f, 0.5f);
  EXPECT_FLOAT_EQ(OGL_windshield_ice_dt(), 2.25f);  // 3 x 768 / 1024
  mnw.x_res_now = 800;
  mnw.y_res_now = 800;
  pass(0.0f, 0.5f);
  EXPECT_FLOAT_EQ(OGL_windshield_ice_dt(), 2.25f);
  mnw.x_res_now = kW;
  mnw.y_res_now = kH;
}

TEST_F(Windshield, GlareAboveAHundredthInTheSunsLight) {
  load_flat(325, 255, 255, 255);
  skyc.lgt_dir[0] = 1.0f;
  skyc.lgt_dir[1] = 0.5f;
  skyc.lgt_dir[2] = 0.0f;
  struct Case {
    float glare;
    int   want[3];  // over black, by hand: 255 * glare * light
  } cases[] = {{0.01f, {0, 0, 0}}, {0.5f, {128, 64, 0}}, {1.0f, {255, 128, 0}}};
  std::vector<uint8_t> px;  // one buffer for every case's frame
  for (const Case& c : cases) {
    ren.glare_rat = c.glare;
    pass(0.0f, 0.0f);
    test_read_frame_into(px, kW, kH);
    double m[3];
    mean_rgb(px, m);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(m[k], c.want[k], 2) << c.glare << " channel " << k;
  }
  EXPECT_FLOAT_EQ(col_rgb[90][1], 0.5f);
}

TEST_F(Windshield, YawStringStandsFiftyPixelsUpInCoordinatedFlight) {
  veh[0].yawstring_x = 300.0f;
  veh[0].yawstring_y = 600.0f;
  for (float& c : veh[0].HUD_ctr_y) c = 384.0f;
  flt[0].sin_beta = 0.0f;
  flt[0].cos_beta = 1.0f;
  struct Case {
    const char* note;
    int         view;
    float       v_msc;
    bool        shown;
  } cases[] = {
      {"forward panel, moving", 1500, 20.0f, true},
      // View 1521 always looks off the straight-ahead line: the panel goes
      // into the 3-D scene (plot_Tolv3D_cock), there is no flat panel.
      {"1521, moving: panel in the 3-D scene", 1521, 20.0f, false},
      {"standing still", 1500, 1.0f, false},
      {"outside the panel views", 1526, 20.0f, false},
      {"3-D cockpit shown", 1500, 20.0f, false},
  };
  std::vector<uint8_t> px;  // one buffer for every case's frame
  for (const Case& c : cases) {
    ren.view_type_act = c.view;
    flt[0].V_msc      = c.v_msc;
    // The aircraft's cockpit object, drawn in every view group and also
    // looking exactly ahead.
    const bool cockpit = std::string(c.note) == "3-D cockpit shown";
    veh[0].cockpit_M_inn = cockpit ? 0 : -1;
    veh[0].cockpit_M_out = -1;
    for (int32_t& f : veh[0].plot_OBJ7_cock) f = cockpit ? 1 : 0;
    veh[0].plot_OBJ7_cock_exact_fwd = cockpit ? 1 : 0;
    if (cockpit) ASSERT_EQ(plot_OBJ7_cock(), 1) << "the case needs the cockpit object shown";
    pass(0.0f, 0.0f);
    test_read_frame_into(px, kW, kH);
    if (c.shown) EXPECT_TRUE(test_write_build_png("windshield_yaw_string.png", kW, kH, px));
    // Base (300 + extra_sx, 600 + 384 - 384), lines through pixel centres.
    const int x = 300 + (int)mnw.extra_sx;
    int       lit = 0, lit_beside = 0;
    for (int y = 560; y < 700; y++) {
      if (px[((size_t)y * kW + x) * 4] > 60) lit++;
      if (px[((size_t)y * kW + x + 3) * 4] > 60) lit_beside++;
    }
    EXPECT_NEAR(lit, c.shown ? 50 : 0, 1) << c.note;
    EXPECT_EQ(lit_beside, 0) << c.note;
    if (c.shown) EXPECT_GT(px[((size_t)625 * kW + x) * 4], 60) << c.note;
    if (c.shown) EXPECT_LT(px[((size_t)655 * kW + x) * 4], 60) << c.note;
  }
}

}  // namespace plot_utils_test
