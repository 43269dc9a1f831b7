// test_six_pack.cpp -- the standard flight instruments: generated scales,
// airspeed and Mach dials, horizons and director cues, altimeters and their
// baro knobs, slip, turn, directional gyro and vertical-speed indicators.
// Each drawer runs in an offscreen context with the instrument context of
// one slot; what it places is read from the overlay calls it makes.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "panel/p_eng_asi.h"
#include "panel/p_standard_8.h"
#include "panel/panel_test_support.h"

namespace {

constexpr float SP_WX = 500.0f, SP_WY = 400.0f;  // the slot centre in window pixels

std::vector<PanelOverlayCall>& sp_overlays() {
  static std::vector<PanelOverlayCall> v;
  return v;
}
void sp_note_overlay(const PanelOverlayCall& c) { sp_overlays().push_back(c); }

// The last overlay call of frame 'frame' of 'layer'; null when none.
const PanelOverlayCall* sp_drawn(int layer, int frame) {
  const PanelOverlayCall* out = nullptr;
  for (const PanelOverlayCall& c : sp_overlays())
    if (c.layer == layer && c.frame == frame) out = &c;
  return out;
}

using SpMouse = PanelMouse;
void sp_set_mouse(const SpMouse& m) { set_panel_mouse(m, SP_WX, SP_WY); }
const SpMouse SP_NOWHERE{};

// A pitch scale row of k instrument pixels per degree.
void sp_set_pitch_row(int row, float k) {
  t_bot_tape[row][0] = -10.0f * k;
  t_top_tape[row][0] = 10.0f * k;
  v_bot_tape[row][0] = -10.0f;
  v_top_tape[row][0] = 10.0f;
}

// A see-through image of w x h texels in texture slot 'slot': it sizes its
// layer (windows, drum heights) and covers nothing.
void sp_load_clear(int slot, int w, int h) {
  scratch_dx = w;
  scratch_dy = h;
  std::memset(scratch_array, 0, (size_t)w * h * 4);
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA,
                    "scratch_array-clear-" + std::to_string(slot) + "-" + std::to_string(w));
}
// The overlay texture slot of layer L of the test's slot 3.
constexpr int sp_layer_slot(int L) { return 647 + 300 * L + 3; }

// Red, green and blue of a 0xRRGGBB pixel.
int sp_r(unsigned c) { return (int)(c >> 16 & 0xFF); }
int sp_g(unsigned c) { return (int)(c >> 8 & 0xFF); }
int sp_b(unsigned c) { return (int)(c & 0xFF); }

}  // namespace

class SixPack : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    AH_reset_state();
    sp_overlays().clear();
    PANEL_test_overlay_bind(sp_note_overlay);
    mnw.prd_FM    = 0.02f;
    mnw.totl_time = 100.0f;
    ins_esys = ins_avio = 1;
    ins_emer01 = ins_copi01 = 0;
    veh[0].asi_is_kts = 1;
    // A 128 x 128 bezel: the horizon window is -63..63.
    load_white_image(647 + 300 * 3 + 3, 128, 128);
    for (int L = 0; L < 3; ++L) load_white_image(647 + 300 * L + 3, 128, 128);
    sp_set_mouse(SP_NOWHERE);
  }
  void TearDown() override {
    PANEL_test_overlay_bind(nullptr);
    sp_set_mouse(SP_NOWHERE);
    PanelGL::TearDown();
  }
  void in_slot(int type) {
    context_for(3, type, 1.0f, SP_WX, SP_WY);
    sp_overlays().clear();
  }
};

// [SECTION] Generated scales

TEST_F(SixPack, ScaleLadderAndLabels) {
  const struct {
    const char* note;
    int         type;
    float       lo, hi, lo_ang, hi_ang, R2;
    float       minor, major, unit;
    float       label_value;
    std::vector<int> cells;
    bool        period;
  } cases[] = {
      // 270 degrees at R2 60: f = 270/330 x 2, span 3240 / 1.28 = 2533.
      {"engine rpm 0-3240", 296, 0, 3240, -135, 135, 60, 100, 500, 100, 500, {5}, false},
      {"engine rpm label 30", 296, 0, 3240, -135, 135, 60, 100, 500, 100, 3000, {3, 0}, false},
      // EPR labels in whole units, times 100 with a period: 1.2 reads 1.20.
      {"EPR 1.0-2.2", 300, 1.0f, 2.2f, -135, 135, 60, 0.05f, 0.2f, 1, 1.2f, {1, 2, 0}, true},
      // N1 labels in whole units; one of 1000 or more keeps its last three
      // digits. Span 20000 / 0.905 = 22111.
      {"N1 0-20000", 297, 0, 20000, -135, 135, 30, 1000, 5000, 1, 12345, {3, 4, 5}, false},
      // A zero sweep leaves the span (1500, to the midpoint) undivided: it
      // divided by zero.
      {"zero sweep", 296, 0, 3000, 0, 0, 60, 50, 200, 100, 1000, {1, 0}, false},
      // A full turn stays a full turn: f = 360/330, span 3600 / 1.044.
      {"full turn", 296, 0, 3600, 0, 360, 30, 100, 500, 100, 1000, {1, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    GAUGE_desc d{-1, c.lo, c.hi, c.lo_ang, c.hi_ang, 0, 3, 0, 1, 0};
    const SCALE_plan p = SCALE_make_plan(c.type, d, c.R2, true);
    EXPECT_FLOAT_EQ(p.minor, c.minor);
    EXPECT_FLOAT_EQ(p.major, c.major);
    EXPECT_FLOAT_EQ(p.unit, c.unit);
    EXPECT_EQ(p.period, c.period);
    int       cells[3] = {-1, -1, -1};
    const int n        = SCALE_label_cells(p, c.label_value, cells);
    ASSERT_EQ(n, (int)c.cells.size());
    for (int i = 0; i < n; ++i) EXPECT_EQ(cells[i], c.cells[(size_t)i]) << i;
  }
}

// A round dial's numbers thinned until neighbours stand apart: each case's
// label step worked out by hand from the numbers' upright boxes (digits
// 'cw' wide, 'ch' high, centred on radius R2 at the value's angle).
float linear_deg(float v, const void* ctx) {
  const float* k = static_cast<const float*>(ctx);  // lo, hi, lo_ang, hi_ang
  return k[2] + (v - k[0]) * (k[3] - k[2]) / (k[1] - k[0]);
}
TEST_F(SixPack, RoundDialNumbersStandApart) {
  const struct {
    const char* note;
    int         type;
    float       lo, hi, lo_ang, hi_ang, R2, cw, ch;
    int         every;
    std::vector<float> labelled, bare;  // major ticks with a number and without
  } cases[] = {
      // The airliner's N1 at 0.5 (radius 22, cells 12 x 18 texels): span 100 /
      // sqrt(270/330 x 11/30) = 183 -> major 20. 20 at -81 deg (-10.9, 1.7),
      // 40 at -27 (-5.0, 9.8): 5.9 apart across (under 12) and 8.1 up (under
      // 9): they overlap. Every 40: 0 (-7.8, -7.8) to 40 is 17.6 up, 40 to 80
      // (10.9, 1.7) 15.9 across: apart.
      {"N1 0-100 at 0.5", 330, 0, 100, -135, 135, 11, 6, 9, 2, {0, 40, 80}, {20, 60, 100}},
      // The trainer's airspeed at 0.85 (radius 38, cells 8 x 12): 20 to 180
      // over 330 deg, major 20. The closest pair, 80 (26.9, -17.9) and 100
      // (8.4, -31.2), stands 18.5 across, over (2 + 3) x 6.8 / 2 = 17.
      {"airspeed 20-180 at 0.85", 499, 20, 180, 0, 330, 32.3f, 6.8f, 10.2f, 1, {40, 60, 80, 100, 120}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    GAUGE_desc  d{-1, c.lo, c.hi, c.lo_ang, c.hi_ang, 0, 3, 0, 1, 0};
    SCALE_plan  p     = SCALE_make_plan(c.type, d, c.R2, true);
    const float k[4]  = {p.lo, c.hi, c.lo_ang, c.hi_ang};
    EXPECT_EQ(SCALE_space_labels(p, c.R2, c.cw, c.ch, linear_deg, k), c.every);
    EXPECT_EQ(p.label_every, c.every);
    for (float v : c.labelled) EXPECT_TRUE(SCALE_labelled(p, v)) << v;
    for (float v : c.bare) EXPECT_FALSE(SCALE_labelled(p, v)) << v;
  }
}

TEST_F(SixPack, ScaleDrawnOnlyWhereItApplies) {
  cus_dat_3[499] = cus_dat_4[499] = 50;
  cus_dat_3[330] = cus_dat_4[330] = 50;
  cus_dat_3[501] = 0.5f, cus_dat_4[501] = 50;
  EXPECT_EQ(SCALE_is_drawn(499, true), 1);
  EXPECT_EQ(SCALE_is_drawn(505, true), 0) << "preset dials carry their own scale";
  EXPECT_EQ(SCALE_is_drawn(501, true), 0) << "a radius below 1";
  ren.view_bmp_avail[0] = 1;
  EXPECT_EQ(SCALE_is_drawn(499, true), 0) << "the aircraft's own panel image";
  EXPECT_EQ(SCALE_is_drawn(330, true), 1) << "ECAM gauges keep theirs";
  ren.view_bmp_avail[0] = 0;
}

TEST_F(SixPack, HugeOrNonFiniteRangesDrawAtMostAThousandTicks) {
  cus_dat_3[499] = cus_dat_4[499] = 50;
  veh[0].Vso_kts = 40, veh[0].Vne_kts = 160;
  veh[0].cus_rnd_use[0] = 1;
  const float ranges[][2] = {{0, 1e30f}, {-1e30f, 1e30f}, {0, INFINITY}, {NAN, 100}, {0, 160}};
  for (const auto& r : ranges) {
    veh[0].cus_rnd_lo_val[0] = r[0], veh[0].cus_rnd_hi_val[0] = r[1];
    veh[0].cus_rnd_lo_ang[0] = 0, veh[0].cus_rnd_hi_ang[0] = 330;
    in_slot(499);
    update_eng_asi(0, 0);
    EXPECT_LE(SCALE_test_ticks, SCALE_MAX_TICKS) << r[0] << ".." << r[1];
  }
  EXPECT_GT(SCALE_test_ticks, 10) << "the plain range draws its ticks";
  veh[0].cus_rnd_use[0] = 0;
}

// [SECTION] Airspeed and Mach

TEST_F(SixPack, AdaptiveAirspeedScalesFromTheLimits) {
  const struct {
    const char* note;
    int         is_kts, vect;
    float       Vso, Vne, lo, hi;
  } cases[] = {
      {"glider in knots", 1, 0, 35, 120, 20, 140},
      {"glider in mph (40.3, 138.1 mph)", 0, 0, 35, 120, 20, 160},
      {"vectored thrust starts at 0", 1, 1, 35, 120, 0, 140},
      {"limited to 9999", 1, 0, 35, 1e6f, 20, 9999},
  };
  for (const auto& c : cases) {
    veh[0].asi_is_kts = c.is_kts, veh[0].vect_EQ = c.vect;
    veh[0].Vso_kts = c.Vso, veh[0].Vne_kts = c.Vne;
    GAUGE_desc d;
    ASSERT_TRUE(GAUGE_asi_desc(499, &d));
    EXPECT_FLOAT_EQ(d.lo, c.lo) << c.note;
    EXPECT_FLOAT_EQ(d.hi, c.hi) << c.note;
    EXPECT_EQ(d.slot, 0);
  }
  veh[0].vect_EQ = 0;
  // In mph the needle reads the speed times 1.1508.
  veh[0].asi_is_kts = 0;
  flt[0].ind_v_kts[0] = 100;
  GAUGE_desc d;
  GAUGE_asi_desc(499, &d);
  EXPECT_NEAR(d.value, 115.08f, 0.01f);
}

// A scale whose start is rounded to a major step moves the needle with it:
// 90..390 kt (Vso 110, Vne 365) over 0..330 degrees at R2 38 has majors of
// 50, so the scale starts at 100 and 200 kt stands at 330 x 100 / 290.
TEST_F(SixPack, NeedleReadsAgainstTheRoundedScaleStart) {
  cus_dat_1[499] = cus_dat_2[499] = 0, cus_dat_3[499] = 50, cus_dat_4[499] = 38;
  veh[0].Vso_kts = 110, veh[0].Vne_kts = 365, veh[0].Mmo = 0;
  flt[0].ind_v_kts[0] = 200;
  in_slot(499);
  update_eng_asi(0, 0);
  ASSERT_NE(sp_drawn(1, 0), nullptr);
  EXPECT_NEAR(sp_drawn(1, 0)->angle, 330.0f * 100 / 290, 0.01f);
}

TEST_F(SixPack, BarberPoleFromMmo) {
  // Sea level, standard day: a = 340.29 m/s, density ratio 1.
  con.lcl_a = 340.29f, con.lcl_sig = 1.0f;
  veh[0].Mmo = 0.8f, veh[0].Vne_kts = 600;
  EXPECT_NEAR(ASI_barber_speed(), 529.2f, 1.0f);
  veh[0].Vne_kts = 350;
  EXPECT_FLOAT_EQ(ASI_barber_speed(), 350.0f);
  // Drawn as frame 1 of layer 1 only with Mmo.
  cus_dat_1[499] = 0, cus_dat_2[499] = 0;
  veh[0].Vso_kts = 100;
  in_slot(499);
  update_eng_asi(0, 0);
  EXPECT_NE(sp_drawn(1, 1), nullptr);
  EXPECT_NE(sp_drawn(1, 0), nullptr);
  veh[0].Mmo = 0;
  for (int t : {499, 505, 513}) {
    in_slot(t);
    update_eng_asi(0, 0);
    EXPECT_EQ(sp_drawn(1, 1), nullptr) << t;
    EXPECT_NE(sp_drawn(1, 0), nullptr) << t;
  }
}

TEST_F(SixPack, PresetDialAngles) {
  const struct {
    int   type;
    float speed, angle;
  } cases[] = {
      {505, 0, 0}, {505, 20, 13.06f}, {505, 40, 30}, {505, 120, 206}, {505, 200, 320}, {505, 400, 320},
      {509, 0, 0},  // the base of -8 is held at 0
      {509, 450, 334.0f}, {507, 60, 26.0f}, {506, 60, 42.0f},
  };
  for (const auto& c : cases) {
    ins_type = c.type;
    EXPECT_NEAR(asi_to_ang(c.speed), c.angle, 0.05f) << c.type << " at " << c.speed;
  }
  ins_type = 499;
  const AlertRecord a = expect_fatal_alert([] { asi_to_ang(100); });
  EXPECT_EQ(a.l1, "Bad asi_to_ang ins_type!");
  EXPECT_EQ(std::string(a.file), "p_inline");
  EXPECT_EQ(a.line, 117);
}

// [SECTION] Horizons

TEST_F(SixPack, HorizonCardStopsAt55AndTiltsWithTheBank) {
  sp_set_pitch_row(8, 2.0f);
  flt[0].ind_the_deg[0] = 60, flt[0].ind_phi_deg[0] = 30;
  in_slot(524);
  update_art_horiz();
  const PanelOverlayCall* card = sp_drawn(0, 0);
  ASSERT_NE(card, nullptr);
  EXPECT_NEAR(card->x, std::sin(30 * M_PI / 180) * 55 * 2, 1e-3);
  EXPECT_NEAR(card->y, -std::cos(30 * M_PI / 180) * 55 * 2, 1e-3);
  EXPECT_FLOAT_EQ(card->angle, -30.0f) << "counter-clockwise";
  // A file whose values span nothing gives no pitch scale, not a division
  // by zero.
  v_top_tape[8][0] = v_bot_tape[8][0];
  EXPECT_EQ(AH_pitch_scale(524), 0.0f);
  in_slot(524);
  update_art_horiz();
  EXPECT_EQ(sp_drawn(0, 0)->y, 0.0f);
}

TEST_F(SixPack, DirectorCuesSettleAndLimit) {
  sp_set_pitch_row(13, 1.5f);
  flt[0].ind_the_deg[2] = 0, flt[0].ind_phi_deg[2] = 0;
  veh[0].has_SC_fd = 1;
  nav.mode_fdir    = AP_FDIR_OFF;
  for (int i = 0; i < 500; ++i) {
    in_slot(520);
    update_art_horiz();
  }
  ASSERT_NE(sp_drawn(1, 2), nullptr);
  EXPECT_NEAR(sp_drawn(1, 2)->y, -30 * 1.5f, 0.01f) << "the V-bar parks 30 x k below";
  EXPECT_NE(sp_drawn(1, 1), nullptr) << "the single-cue symbol";
  // Double cue: a roll command of 60 shows as 45.
  veh[0].has_SC_fd = 0, veh[0].has_DC_fd = 1;
  nav.mode_fdir = AP_FDIR_DIRECTOR, nav.mode_hdng = 0, nav.fd_roll = 60, nav.fd_ptch = 5;
  for (int i = 0; i < 500; ++i) {
    in_slot(520);
    update_art_horiz();
  }
  EXPECT_NEAR(AH_test_phi_fd(), 45.0f, 0.01f);
  EXPECT_NEAR(sp_drawn(1, 3)->x, 45 * 1.5f, 0.02f);
  EXPECT_NEAR(sp_drawn(1, 4)->y, 5 * 1.5f, 0.02f);
  // A frame of two seconds takes the command at once and stays finite.
  mnw.prd_FM = 2.0f;
  nav.fd_roll = -10;
  in_slot(520);
  update_art_horiz();
  EXPECT_FLOAT_EQ(AH_test_phi_fd(), -10.0f);
  veh[0].has_DC_fd = 0;
  nav.mode_fdir    = AP_FDIR_OFF;
}

TEST_F(SixPack, OffFlagSwingsWithALagAndOnlyOnFlaggedTypes) {
  flt[0].gyr_force[0] = 0.1f;  // vacuum gyro slowing
  for (int i = 0; i < 50; ++i) {
    in_slot(524);
    update_art_horiz();
  }
  // One second at 0.02 s: 45 (1 - 0.98^50) = 28.6.
  EXPECT_NEAR(AH_test_flag_angle(0), 45.0f * (1 - std::pow(0.98f, 50.0f)), 0.05f);
  ASSERT_NE(sp_drawn(1, 5), nullptr);
  EXPECT_NEAR(sp_drawn(1, 5)->y, -63.0f / 2, 1e-4f);
  flt[0].gyr_force[0] = 1.0f;
  for (int i = 0; i < 500; ++i) {
    in_slot(524);
    update_art_horiz();
  }
  EXPECT_NEAR(AH_test_flag_angle(0), -45.0f, 0.01f);
  // A long frame never overshoots the stop.
  mnw.prd_FM = 3.0f;
  in_slot(524);
  update_art_horiz();
  EXPECT_FLOAT_EQ(AH_test_flag_angle(0), -45.0f);
  in_slot(528);
  update_art_horiz();
  EXPECT_EQ(sp_drawn(1, 5), nullptr) << "528 has no flag";
}

TEST_F(SixPack, GlassHorizonsBlankAndDeviationPointers) {
  in_slot(237);
  ins_avio = 0;
  update_art_horiz();
  EXPECT_TRUE(sp_overlays().empty()) << "no avionics power";
  ins_avio = 1;
  flt[0].fail_stat[9] = FAIL_STAT_FAILED;
  in_slot(237);
  update_art_horiz();
  ASSERT_EQ(sp_overlays().size(), 1u);
  EXPECT_EQ(sp_overlays()[0].frame, 5);
  flt[0].fail_stat[9] = 0;
  // GPS selected: the localizer pointer, never the glideslope pointer.
  nav.HSI_sel[0] = 2;
  nav.nav_type[4] = 4;
  nav.hdef_dots[4][0] = 2.5f, nav.vdef_dots[4][0] = 1.0f;
  in_slot(237);
  update_art_horiz();
  ASSERT_NE(sp_drawn(1, 3), nullptr);
  EXPECT_NEAR(sp_drawn(1, 3)->x, 63.0f * 2.5f / 5, 1e-4f);
  EXPECT_EQ(sp_drawn(1, 4), nullptr);
  // NAV 1 with a glideslope station shows both.
  nav.HSI_sel[0] = 0, nav.nav_type[0] = 4;
  nav.hdef_dots[0][0] = -1, nav.vdef_dots[0][0] = 1;
  in_slot(237);
  update_art_horiz();
  EXPECT_NEAR(sp_drawn(1, 4)->y, -63.0f / 5, 1e-4f);
  ins_type = 600;
  const AlertRecord a = expect_fatal_alert([] { update_art_horiz(); });
  EXPECT_EQ(a.l1, "Bad AH type!");
  EXPECT_EQ(a.line, 59);
}

// The ball and the globe: a latitude and longitude map whose quadrants have
// their own colours (north-west A, north-east B, south-west C, south-east
// D; the map's left edge is longitude -180 and bearing 180 - 360), read
// from the frame about the window's centre.
namespace {
constexpr unsigned SP_MAP_A = 0x2060C0, SP_MAP_B = 0x20C0C0, SP_MAP_C = 0x804020, SP_MAP_D = 0xC08020;
void sp_load_quadrant_map() {
  load_image(sp_layer_slot(0), 64, 32, [](int x, int y) {
    return y >= 16 ? (x < 32 ? SP_MAP_A : SP_MAP_B) : (x < 32 ? SP_MAP_C : SP_MAP_D);
  });
}
void sp_expect_colour(int dx, int dy, unsigned want, const char* note) {
  const unsigned got = pixel_at((int)SP_WX + dx, (int)SP_WY + dy);
  EXPECT_NEAR(sp_r(got), sp_r(want), 8) << note << " at " << dx << "," << dy << ": " << std::hex << got;
  EXPECT_NEAR(sp_g(got), sp_g(want), 8) << note << " at " << dx << "," << dy << ": " << std::hex << got;
  EXPECT_NEAR(sp_b(got), sp_b(want), 8) << note << " at " << dx << "," << dy << ": " << std::hex << got;
}
}  // namespace

// The ball turns by the bank about the view, the pitch about the horizontal
// and 180 - heading about the vertical: the heading's meridian faces the
// pilot, the sky's half above the horizon, tilted against the bank and
// lowered as the nose rises; the near side hides the far one.
TEST_F(SixPack, AllAttitudeBallShowsTheNearSideOfItsMap) {
  sp_load_quadrant_map();
  for (int L = 1; L < 4; ++L) sp_load_clear(sp_layer_slot(L), 128, 128);
  const struct {
    const char* note;
    float       the, phi, psi;
    int         dx, dy;
    unsigned    want;
  } cases[] = {
      {"heading 090, sky above", 0, 0, 90, 0, 20, SP_MAP_B},
      {"heading 090, ground below", 0, 0, 90, 0, -20, SP_MAP_D},
      {"heading 270, sky above", 0, 0, 270, 0, 20, SP_MAP_A},
      {"heading 270, ground below", 0, 0, 270, 0, -20, SP_MAP_C},
      {"nose 20 up: sky under the centre", 20, 0, 90, 0, -20, SP_MAP_B},
      {"nose 20 up: ground further down", 20, 0, 90, 0, -55, SP_MAP_D},
      {"bank 90 right: sky on the left", 0, 90, 90, -20, 0, SP_MAP_B},
      {"bank 90 right: ground on the right", 0, 90, 90, 20, 0, SP_MAP_D},
  };
  for (const auto& c : cases) {
    flt[0].ind_the_deg[2] = c.the, flt[0].ind_phi_deg[2] = c.phi, flt[0].ind_psi_mag[2] = c.psi;
    in_slot(531);
    glClear(GL_COLOR_BUFFER_BIT);
    update_art_horiz();
    sp_expect_colour(c.dx, c.dy, c.want, c.note);
  }
}

// The globe turns by the latitude and 180 - longitude: the aircraft's
// position faces the pilot, north up; the aircraft symbol (20 canvas
// pixels, palette colour 8) covers the centre.
TEST_F(SixPack, WorldGlobeShowsThePositionUnderItsSymbol) {
  sp_load_quadrant_map();
  load_image(sp_layer_slot(1), 128, 128, [](int, int) { return 0xFFFFFFu; });
  for (int L = 2; L < 4; ++L) sp_load_clear(sp_layer_slot(L), 128, 128);
  const struct {
    double      lat, lon;
    unsigned    want;
  } cases[] = {{40, 90, SP_MAP_B}, {40, -90, SP_MAP_A}, {-40, -90, SP_MAP_C}, {-40, 90, SP_MAP_D}};
  for (const auto& c : cases) {
    flt[0].dob_lat = c.lat, flt[0].dob_lon = c.lon, flt[0].psi = 0;
    in_slot(532);
    glClear(GL_COLOR_BUFFER_BIT);
    update_art_horiz();
    sp_expect_colour(20, 0, c.want, "beside the symbol");
    sp_expect_colour(0, 0, 0xFFCC33, "the symbol");
  }
}

// [SECTION] Altimeters

TEST_F(SixPack, AltimeterPointers) {
  const float h = 12345.0f;
  const float want[3] = {124.2f, 84.42f, 44.442f};
  for (int p = 0; p < 3; ++p) EXPECT_NEAR(std::fmod(ALT_pointer_angle(p, h), 360.0f), want[p], 0.01f) << p;
  flt[0].ind_h_ft[0] = h;
  in_slot(536);
  update_altitude();
  for (int p = 0; p < 3; ++p) {
    ASSERT_NE(sp_drawn(1, p), nullptr);
    EXPECT_NEAR(std::fmod(sp_drawn(1, p)->angle, 360.0f), want[p], 0.01f);
  }
  // The aircraft's calibration; an empty value range keeps the defaults.
  veh[0].cus_rnd_use[3] = 1;
  veh[0].cus_rnd_lo_val[3] = 0, veh[0].cus_rnd_hi_val[3] = 1000;
  veh[0].cus_rnd_lo_ang[3] = 10, veh[0].cus_rnd_hi_ang[3] = 370;
  EXPECT_NEAR(ALT_pointer_angle(0, 500), 190.0f, 1e-3f);
  veh[0].cus_rnd_hi_val[3] = 0;
  EXPECT_NEAR(ALT_pointer_angle(0, 500), 180.0f, 1e-3f);
  veh[0].cus_rnd_use[3] = 0;
  // The combined instrument's airspeed strip stops at row 244.
  EXPECT_FLOAT_EQ(ALT_541_strip_row(0), 24.0f);
  EXPECT_FLOAT_EQ(ALT_541_strip_row(100), 64.0f);
  EXPECT_FLOAT_EQ(ALT_541_strip_row(600), 244.0f);
  ins_type = 543;
  const AlertRecord a = expect_fatal_alert([] { update_altitude(); });
  EXPECT_EQ(a.l1, "Bad altimeter type!");
  EXPECT_EQ(a.line, 283);
}

// What the drums and setting windows are handed: the altitude over the
// type's divisor, the setting in hundredths of an inch or in millibars.
TEST_F(SixPack, AltimeterDrumsAndSettingWindowsShowTheirValues) {
  const float mb = 29.92f * con.hg_tomil;
  const struct {
    const char* note;
    int         type, metric;
    struct Drum {
      int   count, frame;
      float value;
    };
    std::vector<Drum> drums;
  } cases[] = {
      {"536: 123 and 0.45 of the way to 124", 536, 0, {{3, 0, 123.45f}, {4, 1, mb}, {4, 2, 2992.0f}}},
      {"537", 537, 0, {{3, 0, 123.45f}, {4, 1, mb}, {4, 2, 2992.0f}}},
      {"538: tens of feet, 1234 and a half", 538, 0, {{4, 0, 1234.5f}, {4, 1, mb}, {4, 2, 2992.0f}}},
      {"534 in hundredths of an inch", 534, 0, {{4, 0, 2992.0f}}},
      {"534 in millibars", 534, 1, {{4, 0, mb}}},
      {"542: the drums alone", 542, 0, {{3, 0, 123.45f}}},
      {"535: pointers only", 535, 0, {}},
  };
  flt[0].ind_h_ft[0]     = 12345.0f;
  nav.baro_setting_HG[0] = 29.92f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    con.metric_press = c.metric;
    in_slot(c.type);
    seen_calls().clear();
    update_altitude();
    const std::vector<SeenCall> got = calls_named("plot_solid_0_10_vert");
    ASSERT_EQ(got.size(), c.drums.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].a, c.drums[i].count) << i;
      EXPECT_EQ(got[i].b, c.drums[i].frame) << i;
      EXPECT_NEAR(got[i].value, c.drums[i].value, 0.01f) << i;
    }
  }
  con.metric_press = 0;
  EXPECT_NEAR(mb, 1013.2f, 0.1f);
}

// 536's altitude drums read back from the frame: a strip whose row r has
// colour r, three drum columns of 20 x 140 (scroll row 1, lines 0 to 2), the
// digit v centred at row 10 (v + 1.5).
TEST_F(SixPack, AltimeterDrumsReadBackFromTheFrame) {
  for (int j = 0; j < SCROLL_RECORDS; ++j) {
    const bool drum = j < 3;
    s_lft_scroll[1][j] = drum ? 20.0f * j : 0.0f, s_rgt_scroll[1][j] = drum ? 20.0f * (j + 1) : 0.0f;
    t_bot_scroll[1][j] = 0.0f, t_top_scroll[1][j] = drum ? 140.0f : 0.0f;
  }
  load_image(sp_layer_slot(0), 60, 140, [](int, int y) { return (unsigned)y; });
  sp_load_clear(sp_layer_slot(1), 128, 128);  // no pointers over the drums
  sp_load_clear(sp_layer_slot(2), 40, 20);    // windows 18 pixels high
  flt[0].ind_h_ft[0] = 12345.0f;
  in_slot(536);
  glClear(GL_COLOR_BUFFER_BIT);
  update_altitude();
  const float want[3] = {1, 2, 3.45f};
  for (int i = 0; i < 3; ++i) {
    const int x = (int)SP_WX + 1 - 20 + 20 * i, y = (int)SP_WY + 19;
    EXPECT_NEAR(sp_b(pixel_at(x, y)), 10.0f * (want[i] + 1.5f), 1.0f) << "drum " << i;
  }
  for (int j = 0; j < SCROLL_RECORDS; ++j)
    s_lft_scroll[1][j] = s_rgt_scroll[1][j] = t_bot_scroll[1][j] = t_top_scroll[1][j] = 0.0f;
}

TEST_F(SixPack, BaroKnobsStepHoldAndClamp) {
  const struct {
    const char* note;
    int         type;
    float       before;
    SpMouse       m;
    float       after;
  } cases[] = {
      {"533 click up", 533, 29.92f, {-45, -50, 1, 1, 0}, 29.925f},
      {"533 click down", 533, 29.92f, {-55, -60, 1, 1, 0}, 29.915f},
      {"533 on the diagonal", 533, 29.92f, {-45, -60, 1, 1, 0}, 29.92f},
      {"down at 0 stays", 533, 0.0f, {-55, -60, 1, 1, 0}, 0.0f},
      {"up at 35 stays", 533, 35.0f, {-45, -50, 1, 1, 0}, 35.0f},
      {"537 left knob", 537, 29.92f, {-45, -48, 1, 1, 0}, 29.925f},
      {"537 right knob", 537, 29.92f, {45, -58, 1, 1, 0}, 29.915f},
      {"held a frame: 0.05 in/s", 536, 29.92f, {55, -50, 0, 1, 1}, 29.921f},
      {"outside the box", 536, 29.92f, {61, -55, 1, 1, 0}, 29.92f},
  };
  for (const auto& c : cases) {
    nav.baro_setting_HG[0] = c.before;
    in_slot(c.type);
    sp_set_mouse(c.m);
    update_altitude();
    EXPECT_NEAR(nav.baro_setting_HG[0], c.after, 1e-5f) << c.note;
  }
}

// [SECTION] Slip, turn, DG, VVI

TEST_F(SixPack, SlipBallRidesItsArc) {
  const struct {
    float s, x, y;
  } cases[] = {{0, 0, 0}, {90, -200, 200}, {-90, 200, 200}, {NAN, 0, 0}};
  for (const auto& c : cases) {
    flt[0].ind_slip_deg = c.s;
    in_slot(548);
    update_slip();
    ASSERT_NE(sp_drawn(1, 0), nullptr);
    EXPECT_NEAR(sp_drawn(1, 0)->x, c.x, 1e-3f) << c.s;
    EXPECT_NEAR(sp_drawn(1, 0)->y, c.y, 1e-3f) << c.s;
  }
  flt[0].ind_slip_deg = 0;
}

TEST_F(SixPack, TurnNeedleAndCoordinatorHeldToTheirLimits) {
  cus_dat_1[546] = 60, cus_dat_2[546] = -30, cus_dat_3[546] = -40, cus_dat_4[546] = 40;
  flt[0].ind_TR_roll_deg[0] = 70;
  in_slot(546);
  update_turn();
  EXPECT_FLOAT_EQ(sp_drawn(1, 0)->angle, 130.0f) << "40 plus the 90 that lays the symbol level";
  EXPECT_FLOAT_EQ(sp_drawn(1, 1)->y, -30.0f) << "the ball at the arc's foot";
  cus_dat_3[547] = -20, cus_dat_4[547] = 20;
  flt[0].ind_TR_hdng_deg[0] = -30;
  in_slot(547);
  update_needle();
  EXPECT_FLOAT_EQ(sp_drawn(1, 0)->angle, -20.0f);
}

TEST_F(SixPack, RoundVerticalSpeedScales) {
  const struct {
    int   type;
    float fpm, angle;
  } cases[] = {
      {575, 1000, 60}, {575, 6000, 170}, {575, 9000, 170}, {575, -1000, -60}, {575, 500, 30},
      {572, 1000, 70}, {572, 2000, 110}, {572, -3000, -150},
      {571, 1000, 80}, {571, 0, 0}, {574, 2500, 80}, {579, NAN, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(VVI_round_angle(c.type, c.fpm), c.angle, 0.01f) << c.type << " " << c.fpm;
  // The needle rests at 9 o'clock: drawn turned by angle - 90.
  flt[0].ind_vvi_fpm[0] = 1000;
  in_slot(575);
  update_VVI();
  EXPECT_NEAR(sp_drawn(1, 0)->angle, -30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(sp_drawn(1, 1)->angle, -90.0f);
  ins_type = 581;
  const AlertRecord a = expect_fatal_alert([] { update_VVI(); });
  EXPECT_EQ(a.l1, "Bad VVI type!");
  EXPECT_EQ(a.line, 743);
}

TEST_F(SixPack, GlassVerticalSpeedElement) {
  const struct {
    float fpm, angle;
  } cases[] = {{-630, -63}, {-5000, -63}, {-300, -30}, {3000, 63}, {0, 0}, {9000, 63}};
  for (const auto& c : cases) EXPECT_NEAR(VVI_el_angle(c.fpm), c.angle, 0.01f) << c.fpm;
  veh[0].cus_rnd_use[2] = 1;
  veh[0].cus_rnd_lo_val[2] = -2000, veh[0].cus_rnd_hi_val[2] = 2000;
  veh[0].cus_rnd_lo_ang[2] = -60, veh[0].cus_rnd_hi_ang[2] = 60;
  EXPECT_NEAR(VVI_el_angle(1000), 30.0f, 1e-3f);
  veh[0].cus_non_lin[2] = 1, veh[0].cus_doub_val[2] = 1000;
  // Inner band of 2000 counts double against 2000 outside: w = 120 / 3000 / 2 ... 40 degrees at 1000.
  EXPECT_NEAR(VVI_el_angle(1000), 40.0f, 1e-3f);
  // Equal values: the mean angle, not a division by zero.
  veh[0].cus_rnd_hi_val[2] = -2000;
  EXPECT_FLOAT_EQ(VVI_el_angle(1000), 0.0f);
  veh[0].cus_rnd_use[2] = veh[0].cus_non_lin[2] = 0;
}

TEST_F(SixPack, VerticalSpeedBugKnob) {
  const struct {
    const char* note;
    float       before;
    SpMouse       m;
    float       after;
  } cases[] = {
      {"click up", 500, {55, -48, 1, 1, 0}, 600},
      {"click down", 500, {45, -58, 1, 1, 0}, 400},
      {"held: 1000 fpm/s", 500, {55, -48, 0, 1, 1}, 520},
      {"top", 9850, {55, -48, 1, 1, 0}, 9900},
      {"bottom", -9950, {45, -58, 1, 1, 0}, -9999},
      {"outside", 500, {70, -53, 1, 1, 0}, 500},
  };
  for (const auto& c : cases) {
    nav.vvi_hold_fpm = c.before;
    in_slot(573);
    sp_set_mouse(c.m);
    update_VVI();
    EXPECT_NEAR(nav.vvi_hold_fpm, c.after, 1e-3f) << c.note;
  }
  // 571 has no knob.
  nav.vvi_hold_fpm = 500;
  in_slot(571);
  sp_set_mouse({55, -48, 1, 1, 0});
  update_VVI();
  EXPECT_FLOAT_EQ(nav.vvi_hold_fpm, 500.0f);
}

TEST_F(SixPack, DirectionalGyroCardBugAndKnobsWrap) {
  flt[0].ind_psi_mag[0] = 60;
  nav.hdg_hold_mag[0]   = 90;
  in_slot(556);
  update_DG();
  EXPECT_FLOAT_EQ(sp_drawn(0, 0)->angle, -60.0f);
  EXPECT_FLOAT_EQ(sp_drawn(1, 0)->angle, 30.0f);
  // Bug knob at (49, -54) up across 360; drift knob at (-49, -54), which
  // lowers the drift on a clockwise step, across 0.
  nav.hdg_hold_mag[0] = 359.5f;
  in_slot(556);
  sp_set_mouse({54, -49, 1, 1, 0});
  update_DG();
  EXPECT_NEAR(nav.hdg_hold_mag[0], 0.5f, 1e-3f);
  flt[0].dg_drift[0] = 0;
  in_slot(556);
  sp_set_mouse({-44, -49, 1, 1, 0});
  update_DG();
  EXPECT_NEAR(flt[0].dg_drift[0], 359.0f, 1e-3f);
}

// The heading strip of 665 is white under the cockpit lighting without
// electrical power and takes the lit colour with it.
TEST_F(SixPack, LinearHeadingStripTakesTheLitColourWithPower) {
  load_white_image(sp_layer_slot(0), 64, 16);
  sp_load_clear(sp_layer_slot(2), 64, 16);
  r_manual_lighting = 1.0f, g_manual_lighting = 0.5f, b_manual_lighting = 0.25f;
  OGL_assigncolor(43, 0.2f, 1.0f, 0.4f);
  const struct {
    int      esys;
    unsigned want;
  } cases[] = {{0, 0xFF8040}, {1, 0x33FF66}};
  for (const auto& c : cases) {
    ins_esys = c.esys;
    in_slot(665);
    glClear(GL_COLOR_BUFFER_BIT);
    update_DG();
    sp_expect_colour(0, 3, c.want, c.esys ? "powered" : "unpowered");
  }
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
  OGL_assigncolor(43, 1.0f, 1.0f, 1.0f);
}

TEST_F(SixPack, EveryTypeDrawsWithoutAllocating) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  // Every type of these drawers through the pass, with scales, arcs,
  // director cues and knobs live.
  const int types[] = {499, 500, 502, 505, 508, 512, 513, 514, 570, 520, 524, 525, 529, 530, 531, 532, 533, 534,
                       536, 537, 541, 542, 546, 547, 548, 554, 555, 556, 665, 571, 573, 575, 580};
  for (int s = 0; s < (int)std::size(types); ++s) {
    place(s, types[s], 30.0f * (s % 30) + 20.0f, 200.0f + 200.0f * (s / 30));
    for (int L = 0; L < 4; ++L) load_white_image(647 + 300 * L + s, 64, 64);
    cus_dat_3[types[s]] = 50, cus_dat_4[types[s]] = 38;
  }
  veh[0].Vso_kts = 40, veh[0].Vs_kts = 48, veh[0].Vfe_kts = 85, veh[0].Vno_kts = 129, veh[0].Vne_kts = 160;
  veh[0].Vmca_kts = 60, veh[0].Vyse_kts = 70, veh[0].Mmo = 0.6f, veh[0].has_DC_fd = 1;
  nav.mode_fdir = AP_FDIR_DIRECTOR;
  PANEL_test_record_bind(nullptr);
  PANEL_test_overlay_bind(nullptr);
  sp_set_mouse({50, -53, 0, 1, 1});
  EXPECT_EQ(allocations_after_warmup(APP_update_panel), 0);
  veh[0].has_DC_fd = 0;
  nav.mode_fdir    = AP_FDIR_OFF;
}
