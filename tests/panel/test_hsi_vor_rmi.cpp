// test_hsi_vor_rmi.cpp -- the navigation instruments: mechanical and glass
// HSIs, VOR indicators, ADF cards and RMIs, DME read-outs, and the glass
// displays' HSI and airspeed trend. Each drawer runs in an offscreen context
// with the instrument context of one slot; what it places is read from the
// overlay calls it makes, digit cells from the pixels of a coloured strip.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "avionics/p_glass_hsi.h"
#include "flightmodel/wind.h"
#include "panel/p_hsi.h"
#include "panel/panel_test_support.h"

namespace hsi_test {

constexpr float WX = 500.0f, WY = 400.0f;  // the slot centre in window pixels
constexpr int   SLOT = 3;
constexpr int   layer_slot(int L) { return 647 + 300 * L + SLOT; }

std::vector<PanelOverlayCall>& overlays() {
  static std::vector<PanelOverlayCall> v;
  return v;
}
void note_overlay(const PanelOverlayCall& c) { overlays().push_back(c); }

// Every overlay call of frame 'frame' of 'layer'.
std::vector<PanelOverlayCall> drawn_all(int layer, int frame) {
  std::vector<PanelOverlayCall> out;
  for (const PanelOverlayCall& c : overlays())
    if (c.layer == layer && c.frame == frame) out.push_back(c);
  return out;
}
const PanelOverlayCall* drawn(int layer, int frame) {
  const PanelOverlayCall* out = nullptr;
  for (const PanelOverlayCall& c : overlays())
    if (c.layer == layer && c.frame == frame) out = &c;
  return out;
}

void set_mouse(const PanelMouse& m) { set_panel_mouse(m, WX, WY); }
const PanelMouse NOWHERE{};

// Layer 3: 16 cells of 8 x 8 texels by 'rows' rows; cell c red 16 c + 8,
// row r green 12 r + 6.
void load_digits(int rows) {
  load_image(layer_slot(3), 128, 8 * rows,
             [](int x, int y) { return (unsigned)((x / 8) * 16 + 8) << 16 | (unsigned)((y / 8) * 12 + 6) << 8; });
}
struct Cell {
  int cell, row;
  bool operator==(const Cell& o) const { return cell == o.cell && row == o.row; }
};
std::ostream& operator<<(std::ostream& os, const Cell& c) { return os << "{" << c.cell << ", " << c.row << "}"; }
constexpr Cell NONE{-1, -1};
// The digit cell drawn i cells right of instrument point (x, y) (the
// read-out's first position), at scale 1.
Cell cell_at(float x, float y, int i) {
  const unsigned p = pixel_at((int)(WX + x + 8 * i + 4), (int)(WY + y - 2));
  const int      r = (int)(p >> 16 & 0xFF), g = (int)(p >> 8 & 0xFF);
  if (r == 0) return NONE;
  return {(r - 8) / 16, (g - 6) / 12};
}


class HsiVorRmi : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    RMI_reset_state();
    GLASS_reset_trend();
    overlays().clear();
    PANEL_test_overlay_bind(note_overlay);
    mnw.prd_FM    = 0.02f;
    mnw.totl_time = 100.0f;
    ins_esys = ins_avio = 1;
    ins_emer01 = ins_copi01 = 0;
    for (int L = 0; L < 3; ++L) load_clear(layer_slot(L), 128, 128);
    load_digits(18);
    set_mouse(NOWHERE);
  }
  void TearDown() override {
    PANEL_test_overlay_bind(nullptr);
    set_mouse(NOWHERE);
    PanelGL::TearDown();
  }
  // The context of 'type' in the test's slot, the records of the last draw
  // cleared.
  void in_slot(int type) {
    context_for(SLOT, type, 1.0f, WX, WY);
    overlays().clear();
    seen_calls().clear();
  }
  // One draw of 'type' by its drawer; on a cleared screen while clear_ is
  // set (the tests that read pixels).
  bool clear_ = false;
  void draw(int type) {
    in_slot(type);
    if (clear_) glClear(GL_COLOR_BUFFER_BIT);
    if (type >= 557 && type <= 569) update_HSI();
    else if (type >= 581 && type <= 588) update_VOR();
    else if (type >= 589 && type <= 592) update_dme_dig_disp();
    else if (type == 247 || type == 487) update_glass_ASI_trend();
    else if (type < 557) update_glass_HSI();
    else update_RMI_ADF();
  }
  static void calibrate(int type, float c1, float c2, float c3, float c4, float c5, float c6, float c7, float c8) {
    cus_dat_1[type] = c1, cus_dat_2[type] = c2, cus_dat_3[type] = c3, cus_dat_4[type] = c4;
    cus_dat_5[type] = c5, cus_dat_6[type] = c6, cus_dat_7[type] = c7, cus_dat_8[type] = c8;
  }
  std::vector<std::pair<int, int>> labels() const {
    std::vector<std::pair<int, int>> out;
    for (const SeenCall& c : calls_named("HSI_label")) out.push_back({c.a, c.b});
    return out;
  }
};

// [SECTION] Mechanical HSIs

// Each radio gets its own course, deviation and TO/FROM state; the arrow's
// angle and the bar's place say which radio an HSI reads.
TEST_F(HsiVorRmi, SourceByTypeAndSelector) {
  const struct {
    const char* note;
    int         type, sel, src;
  } cases[] = {
      {"fixed NAV 1 ignores the selector", 557, 2, 0},
      {"fixed NAV 2 ignores the selector", 561, 0, 1},
      {"selectable on NAV 2", 563, 1, 1},
      {"selectable on GPS reads radio 4", 564, 2, 4},
      {"glass on GPS reads radio 4", 566, 2, 4},
      {"a selector of 7 reads NAV 1", 565, 7, 0},
      {"a negative selector reads NAV 1", 569, -3, 0},
  };
  for (int t = 557; t <= 569; ++t) calibrate(t, 0, 0, 0, 0, 40, 0, 10, 8);
  for (int r = 0; r < NAV_RECEIVERS; ++r) {
    nav.OBS_mag[r][0] = 10.0f * (r + 1), nav.hdef_dots[r][0] = 0.5f * (r + 1);
    nav.ntf[r][0] = 0, nav.nav_type[r] = STATION_VOR;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    nav.HSI_sel[0] = c.sel;
    nav.ntf[c.src][0] = 1;
    flt[0].ind_psi_mag[2] = flt[0].psi_mag_act = 0.0f;
    draw(c.type);
    nav.ntf[c.src][0] = 0;
    const PanelOverlayCall* arrow = drawn(1, 0);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->angle, 10.0f * (c.src + 1));
    const PanelOverlayCall* bar = drawn(1, c.type >= 566 ? 1 : 2);
    ASSERT_NE(bar, nullptr);
    const float D = 0.5f * (c.src + 1) * 10.0f, th = 10.0f * (c.src + 1) * (float)M_PI / 180.0f;
    EXPECT_NEAR(bar->x, D * std::cos(th), 1e-4f);
    EXPECT_NEAR(bar->y, -D * std::sin(th), 1e-4f);
    EXPECT_NE(drawn(1, 3), nullptr) << "the source's TO flag";
    if (c.type < 566) EXPECT_EQ(drawn(1, 10), nullptr) << "no warning flag: the source has a signal";
  }
  nav.HSI_sel[0] = 0;
}

TEST_F(HsiVorRmi, MechanicalGeometry) {
  calibrate(563, 0, 2, 0, -30, 40, 20, 12, 9);
  flt[0].ind_psi_mag[2] = 60.0f, flt[0].psi_mag_act = 60.0f;
  nav.OBS_mag[0][0] = 90.0f, nav.hdg_hold_mag[0] = 120.0f;
  nav.hdef_dots[0][0] = 10.0f;  // no limit of the HSI's own
  nav.ntf[0][0] = 2;
  nav.HSI_sel[0] = 0;
  draw(563);
  EXPECT_FLOAT_EQ(drawn(0, 0)->angle, -60.0f) << "card";
  EXPECT_FLOAT_EQ(drawn(0, 0)->y, 2.0f) << "pair 1 in full mode";
  EXPECT_FLOAT_EQ(drawn(1, 0)->angle, 30.0f) << "arrow";
  EXPECT_FLOAT_EQ(drawn(1, 0)->frames, 6.0f) << "the arrow's double frame";
  EXPECT_NEAR(drawn(1, 2)->x, 120.0f * std::cos(M_PI / 6), 1e-3) << "bar 10 dots square to the arrow";
  EXPECT_NEAR(drawn(1, 2)->y, 2.0f - 120.0f * std::sin(M_PI / 6), 1e-3);
  EXPECT_FLOAT_EQ(drawn(1, 5)->angle, 60.0f) << "bug";
  EXPECT_NE(drawn(1, 4), nullptr) << "FROM";
  EXPECT_EQ(drawn(1, 3), nullptr) << "no TO";
  ASSERT_NE(drawn(1, 6), nullptr) << "NAV 1 label";
  EXPECT_FLOAT_EQ(drawn(1, 6)->x, -54.0f);
  EXPECT_EQ(drawn(1, 6)->rotate, 0);
  // Arc mode only moves the centre; GPS drops the label.
  stg.HSI_is_arc = 1;
  nav.HSI_sel[0] = 2;
  nav.OBS_mag[4][0] = 90.0f;
  draw(563);
  EXPECT_FLOAT_EQ(drawn(0, 0)->y, -30.0f) << "pair 2";
  EXPECT_FLOAT_EQ(drawn(1, 0)->y, -30.0f);
  EXPECT_EQ(drawn(1, 6), nullptr);
  EXPECT_EQ(drawn(1, 7), nullptr);
  // Without avionics the bar sits at the centre; the pointers keep the raw
  // glideslope deviation.
  stg.HSI_is_arc = 0;
  nav.HSI_sel[0] = 0;
  nav.Nfreq[0] = 11030, nav.nav_type[0] = STATION_LOC_GS, nav.vdef_dots[0][0] = -1.0f;
  ins_avio = 0;
  draw(563);
  EXPECT_FLOAT_EQ(drawn(1, 2)->x, 0.0f);
  EXPECT_FLOAT_EQ(drawn(1, 2)->y, 2.0f);
  ASSERT_EQ(drawn_all(1, 8).size(), 2u);
  EXPECT_FLOAT_EQ(drawn_all(1, 8)[0].y, 20.0f + 9.0f);
  ins_avio = 1;
  // 565's labels: NAV 1 on the right.
  nav.HSI_sel[0] = 0;
  draw(565);
  EXPECT_FLOAT_EQ(drawn(1, 6)->x, 60.0f);
  nav.HSI_sel[0] = 1;
  draw(565);
  EXPECT_FLOAT_EQ(drawn(1, 7)->x, -60.0f);
  nav.HSI_sel[0] = 0;
}

// The localiser rule on 108.10 to 111.95 and the glideslope pointers and
// flags of each look: GA both sides (flags 2 inside), BC the left, HM both.
TEST_F(HsiVorRmi, GlideslopeRuleAndSides) {
  const struct {
    const char* note;
    int         type, freq, kind;
    bool        failed;
    int         pointers, flags;
  } cases[] = {
      {"10810 with its glideslope", 557, 10810, STATION_LOC_GS, false, 2, 0},
      {"10820 is no localiser channel", 557, 10820, STATION_LOC_GS, false, 0, 0},
      {"11210 lies above the range", 557, 11210, STATION_LOC_GS, false, 0, 0},
      {"11195 the last channel", 557, 11195, STATION_LOC_GS, false, 2, 0},
      {"localiser alone: flags", 557, 11030, STATION_LOC, false, 0, 2},
      {"failed glideslope: flags", 557, 11030, STATION_LOC_GS, true, 0, 2},
      {"BC: left only", 558, 10810, STATION_LOC_GS, false, 1, 0},
      {"BC flag left only", 558, 10810, STATION_LOC, false, 0, 1},
      {"HM both", 559, 10810, STATION_LOC, false, 0, 2},
  };
  for (int t : {557, 558, 559}) calibrate(t, 0, 0, 0, 0, 41.7f, 10, 10, 8);
  nav.vdef_dots[0][0] = 1.5f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    nav.Nfreq[0] = c.freq, nav.nav_type[0] = c.kind;
    flt[0].fail_stat[FAIL_ID_GLIDESLOPE] = c.failed ? FAIL_STAT_FAILED : FAIL_STAT_MTBF;
    draw(c.type);
    const auto ptr = drawn_all(1, 8), flag = drawn_all(1, 9);
    ASSERT_EQ((int)ptr.size(), c.pointers);
    ASSERT_EQ((int)flag.size(), c.flags);
    const float R = 41.0f, F = c.type == 557 ? 39.0f : 41.0f;
    if (c.pointers > 0) {
      EXPECT_FLOAT_EQ(ptr[0].x, -R);
      EXPECT_FLOAT_EQ(ptr[0].y, 10.0f - 12.0f) << "1.5 dots of 8 units below";
      EXPECT_FLOAT_EQ(ptr[0].angle, 0.0f);
    }
    if (c.pointers > 1) {
      EXPECT_FLOAT_EQ(ptr[1].x, R);
      EXPECT_FLOAT_EQ(ptr[1].angle, 180.0f);
    }
    if (c.flags > 0) {
      EXPECT_FLOAT_EQ(flag[0].x, -F);
      EXPECT_FLOAT_EQ(flag[0].y, 10.0f);
    }
    if (c.flags > 1) EXPECT_FLOAT_EQ(flag[1].x, F);
  }
  flt[0].fail_stat[FAIL_ID_GLIDESLOPE] = FAIL_STAT_MTBF;
  EXPECT_EQ(HSI_localiser_tuned(11015), 1);
  EXPECT_EQ(HSI_localiser_tuned(10800), 0);
}

TEST_F(HsiVorRmi, WarningFlags) {
  const struct {
    const char* note;
    float       H, act;
    int         ntf;
    bool        nav_flag, hdg_flag;
  } cases[] = {
      {"agreeing gyro, TO", 60, 60.9f, 1, false, false},
      {"gyro 1.5 off", 60, 61.5f, 1, false, true},
      {"crossing north: no wrap", 359.5f, 0.5f, 1, false, true},
      {"no signal", 60, 60, 0, true, false},
  };
  for (const auto& c : cases) {
    flt[0].ind_psi_mag[2] = c.H, flt[0].psi_mag_act = c.act;
    nav.ntf[0][0] = c.ntf;
    draw(557);
    EXPECT_EQ(drawn(1, 10) != nullptr, c.nav_flag) << c.note;
    EXPECT_EQ(drawn(1, 11) != nullptr, c.hdg_flag) << c.note;
    if (c.hdg_flag) {
      EXPECT_FLOAT_EQ(drawn(1, 11)->x, 30.0f);
      EXPECT_EQ(drawn(1, 11)->rotate, 0);
    }
    EXPECT_NE(drawn(1, 2), nullptr) << "the bar draws whatever the signal";
  }
}

// The BC and HM read-outs: distance (two digits, period, one) and course.
TEST_F(HsiVorRmi, MechanicalReadouts) {
  clear_ = true;
  load_digits(6);
  // Position k shows row k; a leading zero the blank cell of its row.
  const Cell B2{NUM_lead_zero, 2}, B1{NUM_lead_zero, 1}, B0{NUM_lead_zero, 0}, P{NUM_period, 0};
  const std::vector<Cell> C090{B2, {9, 1}, {0, 0}}, D5{B2, {5, 1}, P, {0, 0}};
  const struct {
    const char*       note;
    int               type;
    float             course, dme;
    int               has_dme;
    std::vector<Cell> crs, dist;  // empty: not drawn
  } cases[] = {
      {"360 stays 360", 558, 360, 5, 1, {{3, 2}, {6, 1}, {0, 0}}, D5},
      {"0 shows blanks", 558, 0, 5, 1, {B2, B1, B0}, D5},
      {"150 nm shows 99.0", 559, 90, 150, 1, C090, {{9, 2}, {9, 1}, P, {0, 0}}},
      {"half a mile", 559, 90, 0.5f, 1, C090, {B2, B1, P, {5, 0}}},
      {"below 0 shows 0", 559, 90, -3, 1, C090, {B2, B1, P, B0}},
      {"-30 wraps to 330", 558, -30, 5, 0, {{3, 2}, {3, 1}, {0, 0}}, {}},
      {"a huge course wraps", 558, 3600090.0f, 5, 0, C090, {}},
      {"a course not a number: nothing", 558, NAN, 5, 0, {}, {}},
      {"a distance not a number: blanks", 558, 90, NAN, 1, C090, {B2, B1, P, B0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    nav.OBS_mag[0][0] = c.course, nav.dme_dist_nm[0] = c.dme, nav.has_dme[0] = c.has_dme;
    draw(c.type);
    const float X = c.type == 558 ? 39.0f : 49.0f, Y = c.type == 558 ? 65.0f : 77.0f;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cell_at(X - 8, Y, i), c.crs.empty() ? NONE : c.crs[(size_t)i]) << "course " << i;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(cell_at(-X - 8, Y, i), c.dist.empty() ? NONE : c.dist[(size_t)i]) << "distance " << i;
  }
  // No read-out without avionics; none on the GA look.
  nav.OBS_mag[0][0] = 90, nav.has_dme[0] = 1;
  ins_avio = 0;
  draw(558);
  EXPECT_EQ(cell_at(31, 65, 1), NONE);
  ins_avio = 1;
  draw(557);
  EXPECT_EQ(cell_at(41, 77, 1), NONE);
}

// Knobs: OBS and heading, 1 degree a click, 30 a second held, wrapping; the
// BC look has its OBS knob on the right; nothing in the 3-D cockpit or
// under an open menu.
TEST_F(HsiVorRmi, KnobsOfHsisVorsAndAdfCards) {
  const struct {
    const char* note;
    int         type, sel;
    PanelMouse  m;
    float*      field;
    float       before, after;
    int         is3d, menu;
  } cases[] = {
      {"563 OBS 1 up", 563, 0, {-50, -54, 1, 1, 0}, &nav.OBS_mag[0][0], 90, 91, 0, -1},
      {"563 OBS down across 0", 563, 0, {-60, -64, 1, 1, 0}, &nav.OBS_mag[0][0], 0.5f, 359.5f, 0, -1},
      {"563 on GPS turns OBS 2", 563, 2, {-50, -54, 1, 1, 0}, &nav.OBS_mag[1][0], 90, 91, 0, -1},
      {"563 held: 30 a second", 563, 0, {-50, -54, 0, 1, 1}, &nav.OBS_mag[0][0], 90, 90.6f, 0, -1},
      {"563 heading knob across 360", 563, 0, {60, -54, 1, 1, 0}, &nav.hdg_hold_mag[0], 359.5f, 0.5f, 0, -1},
      {"564 BC: OBS on the right", 564, 0, {60, -52, 1, 1, 0}, &nav.OBS_mag[0][0], 90, 91, 0, -1},
      {"564 BC: heading on the left", 564, 0, {-50, -52, 1, 1, 0}, &nav.hdg_hold_mag[0], 90, 91, 0, -1},
      {"565 HM heading knob", 565, 0, {60, -62, 1, 1, 0}, &nav.hdg_hold_mag[0], 90, 91, 0, -1},
      {"565 unpowered still turns", 565, 0, {-50, -62, 1, 1, 0}, &nav.OBS_mag[0][0], 90, 91, 0, -1},
      {"3-D cockpit: nothing", 563, 0, {-50, -54, 1, 1, 0}, &nav.OBS_mag[0][0], 90, 90, 1, -1},
      {"menu open: nothing", 563, 0, {-50, -54, 1, 1, 0}, &nav.OBS_mag[0][0], 90, 90, 0, 2},
      {"VOR 583 OBS 1", 583, 0, {-42, -50, 1, 1, 0}, &nav.OBS_mag[0][0], 90, 91, 0, -1},
      {"VOR 588 OBS 2", 588, 0, {-42, -50, 1, 1, 0}, &nav.OBS_mag[1][0], 90, 91, 0, -1},
      {"ADF 593 card", 593, 0, {-41, -49, 1, 1, 0}, &nav.CARD_mag[2][0], 90, 91, 0, -1},
      {"ADF 594 card", 594, 0, {-41, -49, 1, 1, 0}, &nav.CARD_mag[3][0], 90, 91, 0, -1},
  };
  for (const auto& c : cases) {
    nav.HSI_sel[0] = c.sel;
    *c.field = c.before;
    is_3dc = c.is3d, mnw.menu_up = c.menu;
    ins_avio = std::strstr(c.note, "unpowered") ? 0 : 1;
    in_slot(c.type);
    set_mouse(c.m);
    if (c.type < 581) update_HSI();
    else if (c.type < 593) update_VOR();
    else update_RMI_ADF();
    EXPECT_NEAR(*c.field, c.after, 1e-4f) << c.note;
  }
  is_3dc = 0, mnw.menu_up = -1, ins_avio = 1, nav.HSI_sel[0] = 0;
}

TEST_F(HsiVorRmi, BadTypeIsFatal) {
  in_slot(570);
  const AlertRecord a = expect_fatal_alert([] { update_HSI(); });
  EXPECT_EQ(a.l1, "Bad HSI type!");
  EXPECT_EQ(std::string(a.file), "p_standard_8");
  EXPECT_EQ(a.line, 400);
}

// [SECTION] Glass HSIs

TEST_F(HsiVorRmi, GlassBlankWithoutAvionics) {
  for (int t = 566; t <= 569; ++t) {
    ins_avio = 0;
    draw(t);
    EXPECT_TRUE(overlays().empty()) << t;
    EXPECT_TRUE(labels().empty()) << t;
  }
  ins_avio = 1;
}

// 567 from full to arc swaps the card, the mask and every symbol frame in
// the same frame, all but the wind arrow.
TEST_F(HsiVorRmi, TwoFrameTypeSwapsOnArcMode) {
  calibrate(567, 0, 0, 0, -40, 50, 0, 10, 8);
  nav.HSI_sel[0] = 0, nav.nav_type[0] = STATION_VOR, nav.ntf[0][0] = 1;
  nav.EFIS_1_sel[0] = 2, nav.EFIS_2_sel[0] = 1;
  for (int arc : {0, 1}) {
    stg.HSI_is_arc = arc;
    draw(567);
    const int f = arc ? 0 : 12, half = arc ? 0 : 1;
    EXPECT_EQ(drawn(0, half)->frames, 2.0f) << arc;
    EXPECT_NE(drawn(2, half), nullptr) << arc;
    for (int k : {0, 1, 2, 3, 5, 8, 11}) {
      ASSERT_NE(drawn(1, f + k), nullptr) << "arc " << arc << " frame " << f + k;
      EXPECT_EQ(drawn(1, f + k)->frames, 26.0f);
    }
    EXPECT_NE(drawn(1, 7), nullptr) << "the wind arrow keeps frame 7";
    EXPECT_EQ(drawn(1, 7 + 12), nullptr);
    EXPECT_FLOAT_EQ(drawn(0, half)->y, arc ? -40.0f : 0.0f);
  }
  stg.HSI_is_arc = 0;
}

TEST_F(HsiVorRmi, GlassSymbolsTrackWindAndPointers) {
  calibrate(566, 0, 0, 0, 0, 50, 0, 10, 8);
  flt[0].ind_psi_mag[2] = 60.0f;
  nav.HSI_sel[0] = 2, nav.OBS_mag[4][0] = 90, nav.ntf[4][0] = 2, nav.hdef_dots[4][0] = 1;
  nav.nav_type[4] = STATION_NONE;  // the GPS keeps its bar
  flt[0].h_path = 70, env.mag_var = -5, flt[0].V_msc = 0.5f;  // halfway to the track of 65
  wind.final_dir_true = 300, flt[0].psi = 50, flt[0].AV_msc = 0.5f;
  nav.EFIS_1_sel[0] = 0, nav.nav_type[2] = STATION_NDB, nav.rel_crs[2] = 45;
  nav.EFIS_2_sel[0] = 2, nav.nav_type[1] = STATION_NONE;
  draw(566);
  EXPECT_NE(drawn(1, 1), nullptr) << "GPS bar";
  EXPECT_NE(drawn(1, 4), nullptr) << "FROM";
  EXPECT_FLOAT_EQ(drawn(1, 2)->angle, 120.0f) << "dots a quarter turn from the course";
  EXPECT_FLOAT_EQ(drawn(1, 5)->angle, 45.0f) << "pointer 1 on ADF 1";
  EXPECT_EQ(drawn(1, 6), nullptr) << "pointer 2's radio receives nothing";
  ASSERT_NE(drawn(1, 7), nullptr);
  EXPECT_FLOAT_EQ(drawn(1, 7)->angle, (300.0f - 50.0f) * 0.5f + 180.0f) << "wind";
  EXPECT_EQ(drawn(1, 7)->lit, 0);
  EXPECT_EQ(drawn(1, 11), nullptr) << "no track marker on 566";
  draw(568);
  EXPECT_FLOAT_EQ(drawn(1, 12 + 11)->angle, 62.5f - 60.0f) << "track";
  // No station on a NAV source: bar, TO and FROM hidden, the arrow stays.
  nav.HSI_sel[0] = 0, nav.nav_type[0] = STATION_NONE, nav.ntf[0][0] = 1;
  draw(566);
  EXPECT_NE(drawn(1, 0), nullptr);
  EXPECT_EQ(drawn(1, 1), nullptr);
  EXPECT_EQ(drawn(1, 3), nullptr);
  // The Sandel's vertical bar along the course line on a glideslope.
  calibrate(569, 0, 0, 0, 0, 50, 0, 10, 8);
  nav.nav_type[0] = STATION_LOC_GS, nav.OBS_mag[0][0] = 90, nav.vdef_dots[0][0] = 1;
  draw(569);
  const auto bars = drawn_all(1, 1);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_NEAR(bars[1].x, -8.0f * std::sin(M_PI / 6), 1e-4);
  EXPECT_NEAR(bars[1].y, -8.0f * std::cos(M_PI / 6), 1e-4);
  EXPECT_FLOAT_EQ(bars[1].angle, 120.0f);
  EXPECT_EQ(drawn_all(1, 2).size(), 2u) << "both dot scales";
  nav.EFIS_1_sel[0] = nav.EFIS_2_sel[0] = 0;
}

// Labels by source and pointer, as texel corners of layer 1.
TEST_F(HsiVorRmi, GlassLabels) {
  using L = std::vector<std::pair<int, int>>;
  const struct {
    const char* note;
    int         type, sel, kind, e1, e2;
    L           want;
  } cases[] = {
      {"566 GPS: code 6", 566, 2, STATION_VOR, 1, 1, {{192, 64}}},
      {"569 GPS: code 6", 569, 2, STATION_VOR, 1, 1, {{192, 64}}},
      {"567 GPS: no label", 567, 2, STATION_VOR, 1, 1, {}},
      {"568 GPS: no label", 568, 2, STATION_VOR, 1, 1, {}},
      {"566 NAV 1 VOR, pointer 1 VOR", 566, 0, STATION_VOR, 2, 1, {{176, 96}, {176, 53}}},
      {"566 NAV 2 localiser, pointer 2", 566, 1, STATION_LOC, 1, 2, {{184, 64}, {176, 3}}},
      {"568 NAV 1 VOR, both pointers", 568, 0, STATION_VOR, 2, 2, {{288, 90}, {288, 90}, {288, 72}}},
      {"EFIS_1_sel 1: pointer 1 off", 569, 0, STATION_VOR, 1, 1, {{176, 96}}},
  };
  for (const auto& c : cases) {
    nav.HSI_sel[0] = c.sel, nav.EFIS_1_sel[0] = c.e1, nav.EFIS_2_sel[0] = c.e2;
    for (int r = 0; r < 4; ++r) nav.nav_type[r] = c.kind;
    draw(c.type);
    EXPECT_EQ(labels(), c.want) << c.note;
    if (c.e1 == 1) EXPECT_EQ(drawn(1, 5), nullptr) << c.note;
  }
  // 568's arc TO text over a VOR.
  stg.HSI_is_arc = 1, nav.HSI_sel[0] = 0, nav.ntf[0][0] = 1;
  nav.EFIS_1_sel[0] = nav.EFIS_2_sel[0] = 1;
  draw(568);
  EXPECT_EQ(labels(), (L{{288, 90}, {288, 198}}));
  stg.HSI_is_arc = 0, nav.EFIS_1_sel[0] = nav.EFIS_2_sel[0] = 0;
}

TEST_F(HsiVorRmi, GlassReadouts) {
  clear_ = true;
  nav.HSI_sel[0] = 0;
  for (int r = 0; r < 4; ++r) nav.nav_type[r] = STATION_VOR;
  // Sandel bearings: 20 right at 350 reads 10; 20 left at 10 reads 350.
  const Cell B{NUM_lead_zero, 2};
  nav.EFIS_1_sel[0] = 2, nav.EFIS_2_sel[0] = 1;
  nav.has_dme[0] = 1;
  const struct {
    float H, rel;
    Cell  c[3];
  } brg[] = {{350, 20, {B, {1, 1}, {0, 0}}}, {10, -20, {{3, 2}, {5, 1}, {0, 0}}}};
  for (const auto& b : brg) {
    flt[0].ind_psi_mag[2] = b.H, nav.rel_crs[0] = b.rel;
    draw(569);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cell_at(-59, -62, i), b.c[i]) << b.H << " cell " << i;
    EXPECT_EQ(cell_at(-59, -62, -1), NONE) << "no dash";
  }
  // 566 shows distance and DME speed without DME; 569 hides both.
  nav.has_dme[0] = 0, nav.dme_dist_nm[0] = 12.3f, nav.dme_speed[0] = 140;
  load_digits(15);
  load_clear(layer_slot(2), 144, 144);  // the screen it clips to, as wide as the art's
  draw(566);
  EXPECT_EQ(cell_at(28, 59, 1), (Cell{1, 8 + 2}));
  EXPECT_EQ(cell_at(28, 59, 4), (Cell{3, 8}));
  EXPECT_EQ(cell_at(38, 51, 0), (Cell{1, 3 + 2}));
  load_digits(18);
  draw(569);
  EXPECT_EQ(cell_at(-60, 60, 1), NONE);
  EXPECT_EQ(cell_at(35, 60, 1), NONE);
  // An ADF pointer on 568 shows the ADF's own distance (rows 5 to 7).
  nav.EFIS_1_sel[0] = 0, nav.dme_dist_nm[2] = 4.5f, nav.dme_dist_nm[0] = 77;
  load_digits(8);
  load_clear(layer_slot(2), 512, 256);  // 568 clips to half the mask's width
  draw(568);
  EXPECT_EQ(cell_at(-65, 60, 1), (Cell{4, 6}));
  EXPECT_EQ(cell_at(-65, 60, 3), (Cell{5, 5}));
  // Heading not a number: blank cells, nothing else.
  flt[0].ind_psi_mag[2] = NAN;
  load_digits(18);
  draw(569);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cell_at(-7, 66, i), (Cell{NUM_lead_zero, 15 + 2 - i})) << i;
  nav.EFIS_1_sel[0] = nav.EFIS_2_sel[0] = 0;
}

// [SECTION] VOR indicators

TEST_F(HsiVorRmi, VorNeedlesFlagsAndGlideslopeFlag) {
  calibrate(581, 12, 10, 0, 0, 0, 0, 0, 0);
  calibrate(587, -30, -20, 30, 25, 0, 0, 0, 0);
  nav.hdef_dots[0][0] = 1.5f, nav.vdef_dots[0][0] = -1;
  nav.OBS_mag[0][0] = 90, nav.ntf[0][0] = 1;
  const struct {
    const char* note;
    int         freq, kind;
    bool        flag;
  } cases[] = {
      {"110.30 localiser alone", 11030, STATION_LOC, true},
      {"110.20 is no localiser", 11020, STATION_LOC, false},
      {"110.30 with its glideslope", 11030, STATION_LOC_GS, false},
  };
  for (const auto& c : cases) {
    nav.Nfreq[0] = c.freq, nav.nav_type[0] = c.kind;
    draw(581);
    EXPECT_EQ(drawn(1, 4) != nullptr, c.flag) << c.note;
  }
  draw(581);
  EXPECT_FLOAT_EQ(drawn(1, 0)->x, 18.0f) << "1.5 dots of 12";
  EXPECT_FLOAT_EQ(drawn(1, 1)->y, 10.0f);
  EXPECT_FLOAT_EQ(drawn(1, 1)->angle, 90.0f);
  EXPECT_FLOAT_EQ(drawn(1, 2)->x, 20.0f) << "TO";
  EXPECT_FLOAT_EQ(drawn(0, 0)->angle, -90.0f) << "card counter-clockwise by the OBS";
  nav.ntf[0][0] = 0;
  draw(587);
  EXPECT_FLOAT_EQ(drawn(1, 5)->x, 0.0f) << "OFF";
  EXPECT_FLOAT_EQ(drawn(1, 1)->x, -30.0f);
  EXPECT_FLOAT_EQ(drawn(1, 1)->angle, -22.5f) << "15 a dot counter-clockwise";
  EXPECT_FLOAT_EQ(drawn(1, 0)->y, 25.0f);
  EXPECT_FLOAT_EQ(drawn(1, 0)->angle, -105.0f);
  nav.ntf[0][0] = 0;
}

// [SECTION] ADF cards and RMIs

TEST_F(HsiVorRmi, NeedlesSlewWrapAndFreeze) {
  tune_test_radios();
  // A 180-degree jump: 90 a second (45 x 2) while the error exceeds 45.
  nav.rel_crs[2] = 180;
  for (int i = 0; i < 50; ++i) draw(593);
  EXPECT_NEAR(RMI_test_needle(2), 90.0f, 0.01f);
  for (int i = 0; i < 25; ++i) draw(593);
  EXPECT_NEAR(RMI_test_needle(2), 135.0f, 0.01f);
  // 350 to 10 clockwise through north.
  RMI_reset_state();
  nav.rel_crs[2] = 350;
  for (int i = 0; i < 500; ++i) draw(593);
  ASSERT_NEAR(RMI_test_needle(2), 350.0f, 0.05f);
  nav.rel_crs[2] = 10;
  draw(593);
  const float step = RMI_test_needle(2);
  EXPECT_NEAR(step, 350.0f + 20.0f * 2 * 0.02f, 1e-3f) << "clockwise";
  for (int i = 0; i < 500; ++i) draw(593);
  EXPECT_NEAR(RMI_test_needle(2), 10.0f, 0.05f);
  // Unpowered: frozen.
  nav.nav_power[2] = 0;
  nav.rel_crs[2] = 200;
  for (int i = 0; i < 50; ++i) draw(593);
  EXPECT_NEAR(RMI_test_needle(2), 10.0f, 0.05f);
  nav.nav_power[2] = 1;
  ins_avio = 0;
  draw(593);
  EXPECT_NEAR(RMI_test_needle(2), 10.0f, 0.05f) << "no avionics";
  ins_avio = 1;
  // A bearing not a number leaves the needle; a huge one still turns it.
  nav.rel_crs[2] = NAN;
  draw(593);
  EXPECT_NEAR(RMI_test_needle(2), 10.0f, 0.05f);
  nav.rel_crs[2] = 1e30f;
  draw(593);
  EXPECT_TRUE(std::isfinite(RMI_test_needle(2)));
  EXPECT_GE(RMI_test_needle(2), 0.0f);
  EXPECT_LE(RMI_test_needle(2), 360.0f);
}

TEST_F(HsiVorRmi, CardsAndNeedleSources) {
  tune_test_radios();
  flt[0].ind_psi_mag[2] = 60;
  nav.CARD_mag[2][0] = 30, nav.CARD_mag[3][0] = 40;
  const struct {
    const char* note;
    int         type, rmi_sel;
    float       card;
    std::vector<std::pair<int, int>> needles;  // frame, radio, in drawing order
  } cases[] = {
      {"593 hand card, ADF 1", 593, 0, -30, {{0, 2}}},
      {"594 ADF 2 card", 594, 0, -40, {{1, 3}}},
      {"602 slaved, both ADFs", 602, 0, -60, {{0, 2}, {1, 3}}},
      {"605 NAV 1", 605, 0, -60, {{0, 0}}},
      {"605 NAV 2", 605, 1, -60, {{1, 1}}},
      {"605 GPS", 605, 2, -60, {{0, 4}}},
      {"605 selector 9 reads NAV 1", 605, 9, -60, {{0, 0}}},
      {"608 NAV 1 and NAV 2", 608, 0, -60, {{0, 0}, {1, 1}}},
      {"648 ADF 1 and NAV 2", 648, 0, -60, {{0, 2}, {1, 1}}},
  };
  for (int r = 0; r < 5; ++r) nav.rel_crs[r] = 10.0f * (r + 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    nav.RMI_sel[0] = c.rmi_sel;
    RMI_reset_state();
    mnw.prd_FM = 0.0f;  // the needles stay at 0: each is told by its frame
    draw(c.type);
    EXPECT_FLOAT_EQ(drawn(0, 0)->angle, c.card);
    std::vector<std::pair<int, int>> got;
    for (const PanelOverlayCall& o : overlays())
      if (o.layer == 1) got.push_back({o.frame, -1});
    ASSERT_EQ(got.size(), c.needles.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].first, c.needles[i].first) << i;
    if (c.type != 593 && c.type != 594) EXPECT_FLOAT_EQ(nav.CARD_mag[0][0], 60.0f) << "slaved";
    // With time the needles lean to their radios' bearings.
    mnw.prd_FM = 0.02f;
    for (int i = 0; i < 300; ++i) draw(c.type);
    for (const auto& n : c.needles) EXPECT_NEAR(RMI_test_needle(n.second), 10.0f * (n.second + 1), 0.05f);
  }
  nav.RMI_sel[0] = 0;
}

// The NADF switches: a click toggles between NAV and ADF; twice restores.
TEST_F(HsiVorRmi, NadfSwitches) {
  tune_test_radios();
  nav.RMI_L_adf[0] = nav.RMI_R_adf[0] = 0;
  const struct {
    PanelMouse m;
    int        L, R;
  } steps[] = {
      {{-55, -58, 1, 1, 0}, 1, 0},
      {{-55, -58, 1, 1, 0}, 0, 0},
      {{55, -58, 1, 1, 0}, 0, 1},
      {{-70, -58, 1, 1, 0}, 0, 1},  // outside the box
  };
  for (const auto& s : steps) {
    in_slot(611);
    set_mouse(s.m);
    mnw.cursor_type = 0;
    update_RMI_ADF();
    EXPECT_EQ(nav.RMI_L_adf[0], s.L);
    EXPECT_EQ(nav.RMI_R_adf[0], s.R);
  }
  // The switches from layer 3's four frames; the cursor over a box.
  in_slot(611);
  set_mouse({41, -44, 0, 0, 0});
  mnw.cursor_type = 0;
  update_RMI_ADF();
  EXPECT_EQ(mnw.cursor_type, 10);
  EXPECT_EQ(drawn(3, 0)->x, -55.0f);
  EXPECT_EQ(drawn(3, 3)->x, 55.0f);
  EXPECT_EQ(drawn(1, 1) != nullptr, true) << "needle B on ADF 2";
  // Nothing in the 3-D cockpit or with a menu open.
  for (int k = 0; k < 2; ++k) {
    is_3dc = k == 0, mnw.menu_up = k == 0 ? -1 : 3;
    in_slot(611);
    set_mouse({-55, -58, 1, 1, 0});
    update_RMI_ADF();
    EXPECT_EQ(nav.RMI_L_adf[0], 0) << k;
  }
  is_3dc = 0, mnw.menu_up = -1;
  nav.RMI_R_adf[0] = 0;
}

// With the hot spots shown every box these drawers hit-test is outlined:
// the HSI's two knobs, the VOR's and the ADF's knob, the NADF switches.
TEST_F(HsiVorRmi, HotSpotsOutlined) {
  clear_ = true;
  load_clear(layer_slot(3), 112, 28);  // the switches' frames cover nothing
  const struct {
    int   type;
    float x, y;  // a point of the box's left edge, instrument pixels
  } cases[] = {{563, -65, -59}, {563, 45, -59}, {564, 45, -57}, {583, -57, -55}, {593, -56, -54},
               {611, -69, -58}, {611, 41, -58}};
  for (int shown : {0, 1}) {
    msc.show_hotspots = shown;
    for (const auto& c : cases) {
      draw(c.type);
      EXPECT_EQ(pixel_at((int)(WX + c.x), (int)(WY + c.y)) != 0u, shown == 1) << c.type << " at " << c.x << " shown " << shown;
    }
  }
  msc.show_hotspots = 0;
}

// [SECTION] DME read-outs

TEST_F(HsiVorRmi, DmeDigits) {
  clear_ = true;
  load_digits(4);
  const Cell D{NUM_dash, 0}, P{NUM_period, 0};
  const struct {
    const char*       note;
    float             dist;
    int               has;
    std::vector<Cell> want;
  } cases[] = {
      {"12.3", 12.3f, 1, {{0, 0}, {1, 0}, {2, 0}, P, {3, 0}}},
      {"1234.5", 1234.5f, 1, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, P, {5, 0}}},
      {"no signal", 12, 0, {D, D, D, P, D}},
      {"not a number", NAN, 1, {D, D, D, P, D}},
  };
  for (const auto& c : cases) {
    nav.dme_dist_nm[1] = c.dist, nav.has_dme[1] = c.has;
    draw(590);
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(cell_at(-13, 0, (int)i), c.want[i]) << c.note << " " << i;
  }
}

// [SECTION] Glass HSI and airspeed trend

TEST_F(HsiVorRmi, TrendFilterLengthAndLongFrames) {
  clear_ = true;
  // Four frames of 16 x 8: base red, shaft green, heads blue and white.
  load_image(layer_slot(0), 64, 8, [](int x, int) {
    const unsigned c[4] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu};
    return c[x / 16];
  });
  flt[0].V_msc = 50;
  // 20 kt/s for long enough: 100 kt, held to 60 x size pixels.
  for (int i = 0; i < 200; ++i) {
    mnw.totl_time += 0.02f;
    flt[0].ind_v_kts[0] = 100 + 20 * (mnw.totl_time - 100);
    context_for(SLOT, 247, 2.0f, WX, WY);
    overlays().clear();
    glClear(GL_COLOR_BUFFER_BIT);
    update_glass_ASI_trend();
  }
  EXPECT_NEAR(GLASS_test_trend_accel(), 20.0f, 0.05f);
  ASSERT_NE(drawn(0, 3), nullptr) << "rising head";
  EXPECT_FLOAT_EQ(drawn(0, 3)->y * 2.0f, 120.0f) << "60 x size pixels";
  EXPECT_EQ(pixel_at((int)WX, (int)WY + 60), 0x00FF00u) << "the shaft";
  EXPECT_EQ(pixel_at((int)WX + 17, (int)WY + 60), 0u) << "8 texels of 2 pixels each side";
  EXPECT_EQ(pixel_at((int)WX, (int)WY + 122), 0xFFFFFFu) << "the rising head";
  EXPECT_EQ(pixel_at((int)WX, (int)WY + 140), 0u);
  // A frame of 3 s takes the raw rate, no overshoot.
  mnw.prd_FM = 3.0f;
  mnw.totl_time += 1.0f;
  flt[0].ind_v_kts[0] += 5;
  draw(247);
  EXPECT_NEAR(GLASS_test_trend_accel(), 5.0f, 1e-3f);
  mnw.prd_FM = 0.02f;
  // Steady speed: decays; at 5 pixels or less nothing, not even the base.
  for (int i = 0; i < 500; ++i) mnw.totl_time += 0.02f, draw(247);
  EXPECT_TRUE(overlays().empty());
  // A second call in the same frame keeps the last rate.
  flt[0].ind_v_kts[0] = NAN;
  mnw.totl_time += 0.02f;
  draw(247);
  EXPECT_TRUE(std::isfinite(GLASS_test_trend_accel()));
}

TEST_F(HsiVorRmi, GlassTapeAndRose) {
  clear_ = true;
  load_clear(layer_slot(0), 430, 32);
  load_clear(layer_slot(2), 200, 32);
  flt[0].ind_psi_mag[2] = 10;
  nav.hdg_hold_mag[0] = 210;  // 200 right wraps to -160: outside a window of +-100
  nav.OBS_mag[0][0] = 50;
  flt[0].h_path = 10, env.mag_var = 0, flt[0].V_msc = 0;
  nav.HSI_sel[0] = 0;
  draw(244);
  EXPECT_NE(drawn(1, 0), nullptr) << "track at 0";
  EXPECT_EQ(drawn(1, 1), nullptr) << "heading marker off the window";
  ASSERT_NE(drawn(1, 2), nullptr);
  EXPECT_FLOAT_EQ(drawn(1, 2)->x, 40.0f) << "1 image pixel a degree";
  // The rose: GPS frames 5 and 6 with the bar always; NAV without a
  // station hides the bar.
  cus_dat_7[246] = 10;
  nav.HSI_sel[0] = 2, nav.OBS_mag[4][0] = 40, nav.hdef_dots[4][0] = 1;
  draw(246);
  EXPECT_NE(drawn(1, 5), nullptr);
  ASSERT_NE(drawn(1, 6), nullptr);
  EXPECT_NEAR(drawn(1, 6)->x, 10 * std::cos(30 * M_PI / 180), 1e-4);
  nav.HSI_sel[0] = 0, nav.nav_type[0] = STATION_NONE;
  draw(246);
  EXPECT_NE(drawn(1, 0), nullptr);
  EXPECT_EQ(drawn(1, 1), nullptr);
  // Half rose: the origin moves by the pair, then comes back.
  cus_dat_1[245] = 20, cus_dat_2[245] = -30;
  draw(245);
  EXPECT_EQ(mnw.win_x, WX);
  EXPECT_FLOAT_EQ(drawn(2, 0)->y, 30.0f);
  // Heading read-out: 5 reads blank, blank, 5; 360 reads 360.
  load_digits(3);
  const Cell B{NUM_lead_zero, 0};
  const struct {
    float psi;
    Cell  c[3];
  } heads[] = {{5, {{NUM_lead_zero, 2}, {NUM_lead_zero, 1}, {5, 0}}}, {360, {{3, 2}, {6, 1}, {0, 0}}},
               {NAN, {{NUM_lead_zero, 2}, {NUM_lead_zero, 1}, B}}};
  load_clear(layer_slot(2), 128, 100);
  for (const auto& h : heads) {
    flt[0].ind_psi_mag[2] = h.psi;
    draw(246);
    // x = -1.5 cells of 8, y = 50 + 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cell_at(-12, 53, i), h.c[i]) << h.psi << " " << i;
  }
}

TEST_F(HsiVorRmi, EveryTypeDrawsWithoutAllocating) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  const int types[] = {557, 558, 559, 563, 564, 565, 566, 567, 568, 569, 581, 583, 585, 587, 589, 591,
                       593, 595, 596, 602, 605, 608, 611, 648};
  for (int s = 0; s < (int)std::size(types); ++s) {
    place(s, types[s], 40.0f * (s % 20) + 20.0f, 200.0f + 200.0f * (s / 20));
    for (int L = 0; L < 4; ++L) load_white_image(647 + 300 * L + s, 64, 64);
  }
  tune_test_radios();
  for (int r = 0; r < 5; ++r) nav.nav_type[r] = STATION_LOC_GS, nav.has_dme[r] = 1, nav.ntf[r][0] = 1;
  nav.Nfreq[0] = 11030, nav.EFIS_1_sel[0] = nav.EFIS_2_sel[0] = 2;
  PANEL_test_record_bind(nullptr);
  PANEL_test_overlay_bind(nullptr);
  set_mouse({-50, -54, 0, 1, 1});
  EXPECT_EQ(allocations_after_warmup(APP_update_panel), 0);
  nav.EFIS_1_sel[0] = nav.EFIS_2_sel[0] = 0;
}

}  // namespace hsi_test
