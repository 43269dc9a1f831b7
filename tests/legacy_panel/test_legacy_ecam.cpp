// test_legacy_ecam.cpp -- the legacy ECAM (page buttons 268 to 272, displays 265, 266, 267) and
// the planet display (532), called as the legacy pass calls them (or through the pass itself).
// What a call draws is caught in GL feedback on the probe sheets: texts read back glyph by glyph
// from font 110's block with their colour and place, fills and markers by their corners; then a
// few pixels of whole drawings at 1024 x 768.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../../tools/legacy_sheet_map.h"
#include "flightmodel/FLTUTIL.h"
#include "legacy_panel/OLD_ecam.h"
#include "legacy_panel/OLD_p_update.h"
#include "legacy_test_support.h"
#include "support/test_support.h"

namespace legacy_ecam_test {

// Font 110's block on the nearest sheet: cell (0, 0) at texel (1, 387), 6 x 11 cells, 21 a row.
constexpr float F110_S = 1.0f, F110_T = 387.0f;
// The lit page-button cell and the marker's needle cell (kind 38).
constexpr float LIT_S0 = 322, LIT_S1 = 352, LIT_T0 = 255, LIT_T1 = 277;
constexpr float MARK_S0 = 175, MARK_S1 = 183, MARK_T0 = 187, MARK_T1 = 196;

unsigned rgb_of(const FeedbackVertex& v) {
  auto c = [](float f) { return (unsigned)std::lround(std::min(std::max(f, 0.0f), 1.0f) * 255.0f); };
  return c(v.r) << 16 | c(v.g) << 8 | c(v.b);
}
unsigned palette(int i) {
  auto c = [](float f) { return (unsigned)std::lround(f * 255.0f); };
  return c(col_rgb[i][0]) << 16 | c(col_rgb[i][1]) << 8 | c(col_rgb[i][2]);
}

// One glyph drawn: its lower-left corner (instrument units), character ('~' a blank cell), colour
// and place in the drawing order.
struct Glyph {
  float    x, y;
  char     c;
  unsigned rgb;
  size_t   order;
};
std::vector<Glyph> glyphs_of(const std::vector<LegacyQuad>& qs) {
  std::vector<Glyph> out;
  for (size_t i = 0; i < qs.size(); ++i) {
    const LegacyQuad& q = qs[i];
    if (q.s0 < F110_S - 0.01f || q.s1 > F110_S + 126.01f || q.t0 < F110_T - 0.01f || q.t1 > F110_T + 55.01f) continue;
    if (q.corners.empty()) continue;
    const int  col = (int)std::lround((q.s0 - F110_S) / 6.0f), row = (int)std::lround((q.t0 - F110_T) / 11.0f);
    const int  cell = row * 21 + col;
    const char c    = cell >= 0 && cell < (int)legacy_full_set().size() ? legacy_full_set()[(size_t)cell] : '?';
    out.push_back({q.x0, q.y0, c, rgb_of(q.corners[0]), i});
  }
  return out;
}
// Whitespace as the font draws it: the blank cell.
std::string as_drawn(const std::string& s) {
  std::string o = s;
  for (char& c : o)
    if (c == ' ' || c == '\t') c = '~';
  return o;
}
// The text of 'n' cells from (x, y) (the call's position: glyphs sit 2 units lower), the first
// drawn at each cell (first: labels come before the values over them) or the last.
std::string cells_at(const std::vector<Glyph>& gs, float x, float y, int n, bool first, unsigned* rgb = nullptr) {
  std::string s;
  for (int k = 0; k < n; ++k) {
    const Glyph* pick = nullptr;
    for (const Glyph& g : gs)
      if (std::fabs(g.x - (x + 6.0f * (float)k)) < 0.01f && std::fabs(g.y - (y - 2.0f)) < 0.01f) {
        if (!pick || !first) pick = &g;
        if (first) break;
      }
    s += pick ? pick->c : ' ';
    if (pick && rgb && k == 0) *rgb = pick->rgb;
  }
  return s;
}
// The glyphs of a number drawn at (x, y): 'digits' positions, the sign position in front when
// 'sign' (its glyph '~' for a positive value), left to right.
std::string number_at(const std::vector<Glyph>& gs, float x, float y, int digits, bool sign) {
  std::string s;
  if (sign) s += cells_at(gs, x - 5.0f, y, 1, false);
  return s + cells_at(gs, x, y, digits, false);
}
// Glyphs drawn on the text row of y (any x).
int glyphs_on_row(const std::vector<Glyph>& gs, float y) {
  int n = 0;
  for (const Glyph& g : gs) n += std::fabs(g.y - (y - 2.0f)) < 0.01f;
  return n;
}

struct Box {
  float x0, y0, x1, y1;
  unsigned rgb;
};
// The untextured quads (fills) a drawing emits, with their colour.
std::vector<Box> fills_of(const std::vector<LegacyQuad>& qs) {
  std::vector<Box> out;
  for (const LegacyQuad& q : qs)
    if (q.s1 - q.s0 < 0.001f && q.t1 - q.t0 < 0.001f && !q.corners.empty())
      out.push_back({q.x0, q.y0, q.x1, q.y1, rgb_of(q.corners[0])});
  return out;
}
// The centres of the quads sampling one sheet cell.
std::vector<std::pair<float, float>> cell_centres(const std::vector<LegacyQuad>& qs, float s0, float s1, float t0,
                                                  float t1) {
  std::vector<std::pair<float, float>> out;
  for (const LegacyQuad& q : qs)
    if (std::fabs(q.s0 - s0) < 0.01f && std::fabs(q.s1 - s1) < 0.01f && std::fabs(q.t0 - t0) < 0.01f &&
        std::fabs(q.t1 - t1) < 0.01f)
      out.push_back({(q.x0 + q.x1) * 0.5f, (q.y0 + q.y1) * 0.5f});
  return out;
}

struct Line {
  float x0, y0, x1, y1;  // as the call gave them (the half-pixel shift taken off)
  unsigned rgb;
};

class LegacyEcam : public LegacyGL {
protected:
  void SetUp() override {
    LegacyGL::SetUp();
    // The probe sheets: every region of the map a flat colour, each needle kind its own.
    load_legacy_probe_sheets();
    nav.mode_ecam = 0;
    msc.show_hotspots = 0;
    veh_struct& v  = veh[0];
    v.num_engines  = 2;
    v.skid_EQ      = 0;
    v.hydraulic_sys = 1;
    v.slat_EQ = v.flap_EQ = v.sbrk_EQ = 1;
    for (auto& e : v.engn) e.engn_type = ENGN_JET_HI_BYPASS;
    std::memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
    stg.RAT_on = 0;
    // Whole-number unit factors so that every value shown can be written down.
    con.kgstolbs = 2.0f, con.msctokts = 2.0f, con.nm_to_sm = 1.0f, con.rsctorpm = 10.0f, con.ntntolbs = 0.5f,
    con.nmtoftlb = 0.5f, con.watttohp = 0.001f;
  }
  void TearDown() override {
    msc.show_hotspots = 0;
    LegacyGL::TearDown();
  }
  // Slot context of 'type' at 'size', centre at the origin, powered, the mouse far away.
  static void slot(int type, float size = 1.0f) {
    context_for(0, type, size, 0, 0);
    ins_esys = 1;
    set_panel_mouse(PanelMouse{}, 0, 0);
    mnw.cursor_type = 0;
  }
  static void mouse(float dx, float dy, bool click) {
    PanelMouse m;
    m.dx = dx, m.dy = dy, m.clicked = click ? 1 : 0;
    set_panel_mouse(m, mnw.win_x, mnw.win_y);
  }
  // The lines 'draw' emits, in instrument units.
  template <class F> static std::vector<Line> lines_of(F draw) {
    Feedback fb(1 << 16);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(OX, OY, 0);
    fb.begin();
    draw();
    fb.end();
    glPopMatrix();
    std::vector<Line> out;
    for (int f : fb.line_first) {
      const FeedbackVertex &a = fb.vertices[(size_t)f], &b = fb.vertices[(size_t)f + 1];
      out.push_back({a.x - OX - 0.5f, a.y - OY - 0.5f, b.x - OX - 0.5f, b.y - OY - 0.5f, rgb_of(a)});
    }
    return out;
  }
  // The display of 'type' on 'page', caught.
  static std::vector<LegacyQuad> display(int type, int page, float size = 1.0f) {
    slot(type, size);
    nav.mode_ecam = page;
    return quads_of([] { OLD_update_ECAM_display(); });
  }
};

}  // namespace legacy_ecam_test

namespace legacy_ecam_test {

// [SECTION] Power and page buttons

TEST_F(LegacyEcam, WithoutPowerNothingIsDrawnAndNoClickTaken) {
  msc.show_hotspots = 1;
  for (int type = 265; type <= 272; ++type) {
    slot(type);
    ins_esys      = 0;
    nav.mode_ecam = type >= 268 ? type - 268 : 1;
    const int page = nav.mode_ecam;
    mouse(0.0f, type == 266 ? -70.0f : 0.0f, true);
    const auto qs = quads_of([] {
      OLD_update_ECAM_mode();
      OLD_update_ECAM_display();
    });
    const auto ls = lines_of([] {
      OLD_update_ECAM_mode();
      OLD_update_ECAM_display();
    });
    EXPECT_TRUE(qs.empty()) << type;
    EXPECT_TRUE(ls.empty()) << type << ": not even the click boxes' outlines";
    EXPECT_EQ(nav.mode_ecam, page) << type;
    EXPECT_EQ(mnw.cursor_type, 0) << type;
  }
}

TEST_F(LegacyEcam, PageButtonsSetThePageAndLightTheCurrentOne) {
  struct Case {
    int   type;
    float size, dx, dy;
    bool  click, menu;
    int   page_after;  // from page 4
    int   cursor;
  } cases[] = {
      {268, 1, 0, 0, true, false, 0, 10},      {270, 1, 10, 10, true, false, 2, 10},
      {272, 1, -10, -10, true, false, 4, 10},  {269, 1, 10.5f, 0, true, false, 4, 0},
      {269, 1, 0, -10.5f, true, false, 4, 0},  {271, 1, 5, 5, false, false, 4, 10},
      {271, 1, 5, 5, true, true, 4, 0},        {269, 2, 19, -19, true, false, 1, 10},
      {269, 2, 21, 0, true, false, 4, 0},
  };
  for (const Case& c : cases) {
    slot(c.type, c.size);
    nav.mode_ecam = 4;
    mnw.menu_up   = c.menu ? 0 : -1;
    mouse(c.dx, c.dy, c.click);
    const auto qs = quads_of([] { OLD_update_ECAM_mode(); });
    mnw.menu_up   = -1;
    EXPECT_EQ(nav.mode_ecam, c.page_after) << c.type << " at " << c.dx << "," << c.dy;
    EXPECT_EQ(mnw.cursor_type, c.cursor) << c.type << " at " << c.dx << "," << c.dy;
    // The lit cell on the button of the page now current, in the same call; nothing on the others.
    const auto lit = cell_centres(qs, LIT_S0, LIT_S1, LIT_T0, LIT_T1);
    EXPECT_EQ(qs.size(), lit.size());
    ASSERT_EQ(lit.size(), c.page_after == c.type - 268 ? 1u : 0u) << c.type;
    if (!lit.empty()) {
      EXPECT_NEAR(lit[0].first, 0.0f, 0.01f);
      EXPECT_NEAR(lit[0].second, 0.0f, 0.01f);
    }
  }
  // The outline while hot spots show: the box in colour 53 at half opacity.
  msc.show_hotspots = 1;
  slot(270, 1.0f);
  const auto ls = lines_of([] { OLD_update_ECAM_mode(); });
  ASSERT_FALSE(ls.empty());
  float x0 = 1e9f, x1 = -1e9f;
  for (const Line& l : ls) x0 = std::min({x0, l.x0, l.x1}), x1 = std::max({x1, l.x0, l.x1});
  EXPECT_NEAR(x0, -10.0f, 0.01f);
  EXPECT_NEAR(x1, 9.0f, 0.01f) << "the outline runs through the box's outermost pixels";
  EXPECT_EQ(ls[0].rgb, palette(53) & 0xFFFFFF);
}

TEST_F(LegacyEcam, BuiltInButtonsOf266SelectTheirPages) {
  struct Case {
    float dx, dy;
    int   page;  // from page 3; 3 when no box holds the mouse
  } cases[] = {
      {-60, -70, 0}, {-70, -80, 0}, {-50, -60, 0}, {-45, -70, 3}, {-30, -70, 1}, {0, -70, 2},  {10, -60, 2},
      {-10, -80, 2}, {30, -70, 3 + 0 * 3}, {60, -70, 4}, {70, -80, 4}, {0, -59.5f, 3}, {0, -80.5f, 3}, {15, -70, 3},
  };
  cases[8].page = 3;  // x 30 lies in the fourth box: page 3
  for (const Case& c : cases) {
    slot(266);
    nav.mode_ecam = 3;
    mouse(c.dx, c.dy, true);
    const float wy = mnw.win_y;
    quads_of([] { OLD_update_ECAM_display(); });
    EXPECT_EQ(nav.mode_ecam, c.page) << c.dx << "," << c.dy;
    EXPECT_EQ(mnw.win_y, wy) << "the origin is as it was";
  }
  // None of the built-in buttons is drawn lit.
  slot(266);
  nav.mode_ecam = 0;
  const auto qs = quads_of([] { OLD_update_ECAM_display(); });
  EXPECT_TRUE(cell_centres(qs, LIT_S0, LIT_S1, LIT_T0, LIT_T1).empty());
  EXPECT_TRUE(qs.empty()) << "page 0 draws nothing on 266";
}

// Through the pass: a click on 266's third box selects page 2, and the flight-control page
// button (270) in a later slot and the plain display in an earlier one follow in that frame
// (the earlier one draws the new page from the next frame).
TEST_F(LegacyEcam, TheThirdBuiltInButtonLightsTheFlightControlButtonInTheSameFrame) {
  veh[0].old_cus_layers = 1;
  stg.battery           = 1;
  for (auto& e : flt[0].engn) e.bat_volt = 1.0f;
  ASSERT_GT(tot_volt_avail(0), 0.1f);
  place(0, 266, 300.0f, 400.0f);
  place(1, 270, 600.0f, 400.0f);
  nav.mode_ecam = 0;
  set_panel_mouse(PanelMouse{0.0f, -70.0f, 1, 0, 0}, 300.0f, 400.0f);
  mnw.win_x = mnw.win_y = 0.0f;
  glClear(GL_COLOR_BUFFER_BIT);
  OLD_ins_loop();
  EXPECT_EQ(nav.mode_ecam, 2);
  EXPECT_EQ(calls_named("OLD_update_ECAM_display").size(), 1u);
  EXPECT_EQ(calls_named("OLD_update_ECAM_mode").size(), 1u);
  // The lit cell's probe colour at the 270's centre, and the flight-control page's wing outline
  // (colour 54) on 266 at (-68, 27 + 15).
  const unsigned lit = pixel_at(600, 400);
  EXPECT_NE(lit, 0u) << "the 270 is lit";
  EXPECT_EQ(pixel_at(300 - 68, 400 + 27 + 15), palette(54)) << "the wing outline drawn 15 higher";
}

// [SECTION] Fuel page

TEST_F(LegacyEcam, FuelPageRowsFollowTheEngines) {
  auto& F = flt[0];
  F.m_fuel[0] = 100.0f, F.m_fuel[1] = 200.0f, F.m_fuel[2] = 60.0f;  // 200, 400, 120 lb
  F.m_total   = 5000.0f;
  F.V_msc     = 50.0f;
  for (int e = 0; e < 8; ++e) F.engn[(size_t)e].FF_kgs = 0.01f * (float)(e + 1);
  struct Case {
    int   engines;
    float endurance_y;  // where the endurance row stands
  } cases[] = {{0, 0}, {1, -12}, {2, -22}, {6, -62}, {8, -82}, {9, -82}, {-3, 0}};
  for (const Case& c : cases) {
    veh[0].num_engines = c.engines;
    const auto gs      = glyphs_of(display(265, 1));
    if (c.engines <= 0) {
      EXPECT_TRUE(gs.empty()) << c.engines << " engines: an empty page";
      continue;
    }
    const int n = std::min(c.engines, 8);
    EXPECT_EQ(cells_at(gs, -65, 48, 13, true), as_drawn("FUEL 1:\t\t\t LB"));
    EXPECT_EQ(cells_at(gs, -65, 18, 15, true), as_drawn("FUEL TOT:\t\t  LB"));
    EXPECT_EQ(number_at(gs, -5, 48, 6, false), "000200");
    EXPECT_EQ(number_at(gs, -5, 38, 6, false), "000400");
    EXPECT_EQ(number_at(gs, -5, 28, 6, false), "000120");
    EXPECT_EQ(number_at(gs, -5, 18, 6, false), "000720");
    unsigned colour = 0;
    cells_at(gs, -65, 48, 1, true, &colour);
    EXPECT_EQ(colour, palette(54));
    // A flow row for each engine from y -2, 10 apart: kg/s x 2 lb/kg x 3600.
    float sum = 0.0f;
    for (int e = 0; e < n; ++e) {
      const float y = -2.0f - 10.0f * (float)e;
      const std::string label = std::string("FF #") + (char)('1' + e) + ":\t\t\t  PPH";
      EXPECT_EQ(cells_at(gs, -65, y, 14, true), as_drawn(label)) << c.engines;
      char want[16];
      std::snprintf(want, sizeof want, "%06d", (int)std::lround(0.01 * (e + 1) * 2 * 3600));
      EXPECT_EQ(number_at(gs, -5, y, 6, false), want) << "engine " << e;
      sum += 0.01f * (float)(e + 1);
    }
    // Endurance 360 kg / sum / 3600 h with one decimal, range x 50 m/s x 2, weight 10000 lb.
    const float hours = 360.0f / sum / 3600.0f;
    EXPECT_EQ(cells_at(gs, -65, c.endurance_y, 15, true), as_drawn("ENDURANCE:\t\t HR")) << c.engines;
    char want[16];
    std::snprintf(want, sizeof want, "%03d", (int)std::lround(hours * 10.0f));
    EXPECT_EQ(number_at(gs, -5, c.endurance_y, 3, false), want) << c.engines;
    EXPECT_EQ(cells_at(gs, -65, c.endurance_y - 10, 13, true), as_drawn("RANGE:\t\t\t  NM"));
    std::snprintf(want, sizeof want, "%05d", (int)std::lround(hours * 100.0f));
    EXPECT_EQ(number_at(gs, -5, c.endurance_y - 10, 5, false), want) << c.engines;
    EXPECT_EQ(cells_at(gs, -65, c.endurance_y - 20, 13, true), as_drawn("WEIGHT:\t\t\t LB"));
    EXPECT_EQ(number_at(gs, -5, c.endurance_y - 20, 6, false), "010000");
    EXPECT_EQ(glyphs_on_row(gs, c.endurance_y - 30), 0) << "nothing below the weight";
  }
}

TEST_F(LegacyEcam, ZeroAndNegativeFlowsTakeTheFloor) {
  veh[0].num_engines = 2;
  flt[0].m_fuel[0] = 100.0f, flt[0].m_fuel[1] = flt[0].m_fuel[2] = 0.0f;
  const float flows[][2] = {{0.0f, 0.0f}, {-0.5f, 0.1f}, {1e-7f, 1e-7f}, {0.3f, 0.2f}};
  const float want[]     = {1e-6f, 1e-6f, 1e-6f, 0.5f};
  for (int k = 0; k < 4; ++k) {
    flt[0].engn[0].FF_kgs = flows[k][0], flt[0].engn[1].FF_kgs = flows[k][1];
    EXPECT_FLOAT_EQ(OLD_ECAM_fuel_flow_divisor(), want[k]) << k;
  }
  // 100 kg over 1e-6 kg/s: 27,778 hours, past the three-digit field: the overflow form
  // (three digits, "x", the exponent).
  flt[0].engn[0].FF_kgs = flt[0].engn[1].FF_kgs = 0.0f;
  const auto gs = glyphs_of(display(265, 1));
  const std::string shown = cells_at(gs, -5, -22, 5, false);
  EXPECT_EQ(shown.substr(3, 1), "x") << shown;
  EXPECT_EQ(shown, "278x4") << "2.78 x 10^4 hours";
}

// [SECTION] Flight-control page

TEST_F(LegacyEcam, FlightControlFillsAndMarkers) {
  struct Case {
    int   slat_EQ;
    float slat;
    int   flap_EQ;
    float flap, handle;
    int   sbrk_EQ;
    float sbrk;
    int   slat_colour, flap_colour;  // 0 none
    bool  brakes;
  } cases[] = {
      {1, 0.5f, 1, 0.5f, 1.0f, 1, 0.5f, 53, 53, true},   {1, 0.99f, 1, 0.5f, 0.505f, 1, 0.01f, 45, 45, false},
      {1, 0.01f, 1, 0.01f, 0.0f, 0, 1.0f, 0, 0, false},  {0, 1.0f, 0, 1.0f, 1.0f, 1, 0.02f, 0, 0, true},
      {1, 1.0f, 1, 0.3f, 0.311f, 0, 0.0f, 45, 53, false},
  };
  for (const Case& c : cases) {
    veh[0].slat_EQ = c.slat_EQ, veh[0].flap_EQ = c.flap_EQ, veh[0].sbrk_EQ = c.sbrk_EQ;
    flt[0].slat_rat = c.slat, flt[0].fla1_rat = c.flap, flt[0].handle_rat_req = c.handle, flt[0].sbrk_rat = c.sbrk;
    flt[0].FC_roll = 0.0f, flt[0].FC_hdng = 0.0f, flt[0].FC_ptch = 0.0f;
    const auto fs = fills_of(display(265, 2));
    auto colour_at = [&](float x0, float y0, float w, float h) -> int {
      for (const Box& b : fs)
        if (std::fabs(b.x0 - x0) < 0.01f && std::fabs(b.y0 - y0) < 0.01f && std::fabs(b.x1 - b.x0 - w) < 0.01f &&
            std::fabs(b.y1 - b.y0 - h) < 0.01f) {
          for (int p : {45, 53})
            if (b.rgb == palette(p)) return p;
          return -1;
        }
      return 0;
    };
    EXPECT_EQ(colour_at(-63, 45, 54, 3), c.slat_colour) << "slats " << c.slat;
    EXPECT_EQ(colour_at(4, 45, 54, 3), c.slat_colour) << "slats " << c.slat;
    EXPECT_EQ(colour_at(-50, 29, 44, 5), c.flap_colour) << "flaps " << c.flap << " to " << c.handle;
    EXPECT_EQ(colour_at(1, 29, 44, 5), c.flap_colour);
    EXPECT_EQ(colour_at(-50, 38, 16, 3), c.brakes ? 45 : 0) << "brakes " << c.sbrk;
    EXPECT_EQ(colour_at(29, 38, 16, 3), c.brakes ? 45 : 0);
  }
  // The markers at 20 + 30 x ratio on their rows; at slot size 2 they stay there (the sprite
  // grows, its place does not).
  flt[0].FC_roll = -1.0f, flt[0].FC_hdng = 0.5f, flt[0].FC_ptch = 1.0f;
  for (float size : {1.0f, 2.0f}) {
    const auto m = cell_centres(display(265, 2, size), MARK_S0, MARK_S1, MARK_T0, MARK_T1);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_NEAR(m[0].first, -10.0f, 0.01f);
    EXPECT_NEAR(m[0].second, 6.0f, 0.01f);
    EXPECT_NEAR(m[1].first, 35.0f, 0.01f);
    EXPECT_NEAR(m[1].second, -16.0f, 0.01f);
    EXPECT_NEAR(m[2].first, 50.0f, 0.01f);
    EXPECT_NEAR(m[2].second, -38.0f, 0.01f);
  }
  // The scale labels.
  const auto gs = glyphs_of(display(265, 2));
  EXPECT_EQ(cells_at(gs, -67, 5, 8, true), "AILERON~");
  EXPECT_EQ(cells_at(gs, -67, -17, 8, true), "RUDDER~~");
  EXPECT_EQ(cells_at(gs, -67, -39, 8, true), "ELEVATOR");
}

// [SECTION] Hydraulics page

TEST_F(LegacyEcam, HydraulicPumpsFollowTheirEngines) {
  struct Case {
    int   engines, kind;
    float n1_0, n1_1;
    int   pump1, pump2;  // label colours: 62 running, 52 stopped
  } cases[] = {
      {0, ENGN_JET_HI_BYPASS, 0, 0, 62, 62},   {1, ENGN_JET_HI_BYPASS, 20, 0, 62, 62},
      {1, ENGN_JET_HI_BYPASS, 10, 50, 52, 52}, {2, ENGN_JET_HI_BYPASS, 20, 5, 62, 52},
      {2, ENGN_JET_HI_BYPASS, 5, 20, 52, 62},  {4, ENGN_ROCKET, 0, 0, 62, 62},
      {4, ENGN_TIP_ROCKET, 0, 0, 62, 62},      {4, ENGN_PISTON_CARB, 10.01f, 10.01f, 62, 62},
  };
  for (const Case& c : cases) {
    veh[0].num_engines     = c.engines;
    veh[0].engn[0].engn_type = c.kind;
    flt[0].engn[0].N1 = c.n1_0, flt[0].engn[1].N1 = c.n1_1;
    const auto gs = glyphs_of(display(265, 3));
    unsigned   p1 = 0, p2 = 0;
    EXPECT_EQ(cells_at(gs, -68, 40, 16, true, &p1), "HYDRAULIC~PUMP~1");
    EXPECT_EQ(cells_at(gs, -68, 30, 16, true, &p2), "HYDRAULIC~PUMP~2");
    EXPECT_EQ(p1, palette(c.pump1)) << c.engines << " engines, N1 " << c.n1_0;
    EXPECT_EQ(p2, palette(c.pump2)) << c.engines << " engines, N1 " << c.n1_1;
  }
  for (int rat : {0, 1}) {
    stg.RAT_on = rat;
    unsigned   c = 0;
    const auto gs = glyphs_of(display(265, 3));
    EXPECT_EQ(cells_at(gs, -68, 20, 18, true, &c), "RAM~AIR~TURBINE~ON");
    EXPECT_EQ(c, palette(rat ? 53 : 62));
  }
  // Pressure markers at 9 + 53 x pressure, y 0 and -18; the scales' lines.
  flt[0].hyd_press[0] = 1.0f, flt[0].hyd_press[1] = 0.0f;
  const auto m = cell_centres(display(265, 3), MARK_S0, MARK_S1, MARK_T0, MARK_T1);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NEAR(m[0].first, 62.0f, 0.01f);
  EXPECT_NEAR(m[0].second, 0.0f, 0.01f);
  EXPECT_NEAR(m[1].first, 9.0f, 0.01f);
  EXPECT_NEAR(m[1].second, -18.0f, 0.01f);
  slot(265);
  nav.mode_ecam = 3;
  const auto ls = lines_of([] { OLD_update_ECAM_display(); });
  ASSERT_EQ(ls.size(), 16u);
  EXPECT_EQ(ls[2].rgb, palette(52));
  EXPECT_EQ(ls[2].x0, 8.0f);
  EXPECT_EQ(ls[2].x1, 68.0f);
  EXPECT_EQ(ls[2].y0, 8.0f);
  EXPECT_EQ(ls[3].rgb, palette(53));
  EXPECT_EQ(ls[3].x0, 23.0f);
  EXPECT_EQ(ls[3].x1, 63.0f);
  EXPECT_EQ(ls[4].rgb, palette(45));
  EXPECT_EQ(ls[4].x0, 38.0f);
  EXPECT_EQ(ls[4].x1, 58.0f);
  EXPECT_EQ(ls[8].rgb, palette(44));
  EXPECT_EQ(ls[8].y0, -8.0f) << "the second scale 18 lower";
}

// [SECTION] Failure page

TEST_F(LegacyEcam, FailureRowsByGearHydraulicsAndEngines) {
  struct Case {
    int skids, hyd, engines;
    std::vector<const char*> left, right;
  } cases[] = {
      {0, 1, 2,
       {"AILERONS", "ELEVATORS", "RUDDERS", "L FLAP", "R FLAP", "SLATS", "NOSE GEAR", "LEFT GEAR", "RIGHT GEAR",
        "ANTI-ICE", "HYD SYSTEM", "S.A.S."},
       {"ENGINE #1", "ENGINE #2", "OIL PRES #1", "OIL PRES #2", "REVERSE #1", "REVERSE #2"}},
      {1, 0, 0, {"AILERONS", "ELEVATORS", "RUDDERS", "L FLAP", "R FLAP", "SLATS", "ANTI-ICE", "S.A.S."}, {}},
      {1, 1, 6,
       {"AILERONS", "ELEVATORS", "RUDDERS", "L FLAP", "R FLAP", "SLATS", "ANTI-ICE", "HYD SYSTEM", "S.A.S."},
       {"ENGINE #1", "ENGINE #2", "ENGINE #3", "ENGINE #4", "OIL PRES #1", "OIL PRES #2", "OIL PRES #3",
        "OIL PRES #4", "REVERSE #1", "REVERSE #2", "REVERSE #3", "REVERSE #4"}},
  };
  for (const Case& c : cases) {
    veh[0].skid_EQ = c.skids, veh[0].hydraulic_sys = c.hyd, veh[0].num_engines = c.engines;
    const auto gs = glyphs_of(display(265, 4));
    for (size_t i = 0; i < c.left.size(); ++i) {
      const float y = 48.0f - 10.0f * (float)i;
      EXPECT_EQ(cells_at(gs, -68, y, (int)std::strlen(c.left[i]), true), as_drawn(c.left[i])) << "row " << i;
    }
    for (size_t i = 0; i < c.right.size(); ++i) {
      const float y = 48.0f - 10.0f * (float)i;
      EXPECT_EQ(cells_at(gs, 2, y, (int)std::strlen(c.right[i]), true), as_drawn(c.right[i])) << "row " << i;
    }
    size_t n = 0;
    for (const Glyph& g : gs) n += g.c != '~';
    size_t want = 0;
    for (const char* l : c.left) want += std::strlen(l) - (size_t)std::count(l, l + std::strlen(l), ' ');
    for (const char* r : c.right) want += std::strlen(r) - (size_t)std::count(r, r + std::strlen(r), ' ');
    EXPECT_EQ(n, want) << "no other row";
  }
  // Red while any of a row's failures is failed (state 6), dark grey otherwise.
  veh[0].skid_EQ = 0, veh[0].hydraulic_sys = 1, veh[0].num_engines = 4;
  struct Fail {
    int         id, state;
    float       x, y;
    const char* label;
  } fails[] = {
      {327, 6, -68, 48, "AILERONS"}, {329, 6, -68, 38, "ELEVATORS"}, {330, 6, -68, 28, "RUDDERS"},
      {335, 6, -68, 18, "L FLAP"},   {336, 6, -68, 8, "R FLAP"},     {353, 6, -68, -2, "SLATS"},
      {341, 6, -68, -12, "NOSE GEAR"}, {343, 6, -68, -32, "RIGHT GEAR"}, {354, 6, -68, -42, "ANTI-ICE"},
      {366, 6, -68, -52, "HYD SYSTEM"}, {356, 6, -68, -62, "S.A.S."}, {379, 6, 2, 18, "ENGINE #4"},
      {424, 6, 2, 8, "OIL PRES #1"}, {409, 6, 2, -42, "REVERSE #2"}, {326, 5, -68, 48, "AILERONS"},
      {408, 6, 2, -32, "REVERSE #1"},
  };
  for (const Fail& f : fails) {
    std::memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
    flt[0].fail_stat[f.id] = (uint8_t)f.state;
    const auto gs = glyphs_of(display(265, 4));
    unsigned   rgb = 0;
    EXPECT_EQ(cells_at(gs, f.x, f.y, (int)std::strlen(f.label), true, &rgb), as_drawn(f.label)) << f.id;
    EXPECT_EQ(rgb, palette(f.state == 6 ? 52 : 62)) << f.id;
    int red = 0;
    for (const Glyph& g : gs) red += g.rgb == palette(52) && g.c != '~';
    EXPECT_EQ(red, f.state == 6 ? (int)std::strlen(f.label) - (int)std::count(f.label, f.label + std::strlen(f.label), ' ') : 0)
        << "only that row red, " << f.id;
  }
}

// [SECTION] Telemetry pages (267)

TEST_F(LegacyEcam, TelemetryPagesShowTheirRowsWhereTheLabelsEnd) {
  flt_engn_struct &E = flt[0].engn[0], &R = flt[0].engn[1];
  E.tacrad_ENGN = 27.0f, E.OILP = 0.5f, E.bat_amp = 2.5f, E.MPR = 29.5f, E.OILT = 180.0f, E.prop_eff = 0.85f;
  E.pitch_deg_use = 21.0f, E.power = 150000.0f, E.TRQ_nm = 600.0f, E.thrust = 2000.0f, E.FF_kgs = 0.01f;
  R.thrust = 8000.0f, R.tacrad_PROP = 40.0f, R.cyclic_elev_blad_alph = 3.0f, R.cyclic_ailn_blad_alph = 4.0f;
  R.pitch_deg_use = 12.5f, R.cyclic_elev_command = 0.5f, R.vert_disc_vector = 92.0f, R.cyclic_ailn_command = -1.5f;
  R.TRQ_nm = 3000.0f, R.vert_nace_vector = 75.0f;
  veh[0].max_OILP = 100.0f;
  veh[0].wing[1].semilen_SEG = 5.0f;
  flt[0].AV_msc = 30.0f, flt[0].V_msc = 50.0f, flt[0].rotr_trim = 0.25f, flt[0].alpha = -4.0f;
  struct Row {
    int         page;
    const char* label;
    float       x;
    int         digits;
    const char* shown;  // sign position, then the digits (the point not among them)
  } rows[] = {
      {0, "Engine RPM\t\t  ", 20, 4, "~0270"},       {0, "Oil Pressure\t\t", 20, 4, "~0030"},
      {0, "Hi Pressure Fuel  ", 44, 4, "~0050"},     {0, "Lo Pressure Fuel  ", 44, 4, "~0013"},
      {0, "Alternator L Amps ", 44, 4, "~0050"},     {0, "Alternator R Amps ", 44, 4, "~0050"},
      {0, "Charging Amps\t  ", 32, 4, "~0100"},      {0, "Rotor Lift\t\t  ", 20, 4, "~4000"},
      {0, "Battery Voltage\t", 32, 4, "~0014"},      {1, "Airspeed Anem\t  ", 32, 4, "~0060"},
      {1, "Mu\t\t\t\t\t ", -16, 4, "~0250"},         {1, "Rotor Flapping\t ", 32, 4, "~0050"},
      {1, "Rotor Pitch\t\t ", 20, 4, "~0125"},       {1, "Rotor RPM\t\t\t", 8, 4, "~0400"},
      {1, "Spindle Trim Pos %", 50, 3, "~025"},      {1, "Engine RPM\t\t  ", 20, 4, "~0270"},
      {1, "Rotor Lift\t\t  ", 20, 4, "~4000"},       {2, "Engine RPM\t\t  ", 20, 4, "~0270"},
      {2, "Rotor  RPM\t\t  ", 20, 4, "~0400"},       {2, "Spindle F/A\t\t ", 20, 4, "~0025"},
      {2, "Spindle S/S\t\t ", 20, 4, "-0015"},       {2, "Rotor Torque\t\t", 20, 4, "~1500"},
      {2, "Manifold Pressure ", 44, 4, "~0295"},     {2, "Water Temp\t\t  ", 20, 4, "~0180"},
      {2, "Pitch Hold\t\t  ", 20, 4, "~0000"},       {3, "Airspeed Anem\t  ", 32, 4, "~0060"},
      {3, "Mu\t\t\t\t\t ", -16, 4, "~0250"},         {3, "Airspeed Hold\t  ", 32, 4, "~0000"},
      {3, "Prop Eff\t\t\t ", 8, 4, "~0085"},         {3, "Prop Pitch\t\t  ", 20, 4, "~0021"},
      {3, "Fuse RTA\t\t\t ", 8, 4, "-0004"},         {3, "Pylon Angle\t\t ", 26, 3, "-015"},
      {3, "Engine Power-Trq  ", 44, 4, "~0150"},     {4, "Engine RPM\t\t  ", 20, 4, "~0270"},
      {4, "Engine Trq\t\t  ", 20, 4, "~0300"},       {4, "Engine Power-Trq  ", 44, 4, "~0150"},
      {4, "Manifold Pressure ", 44, 4, "~0030"},     {4, "Thrust\t\t\t\t", -4, 4, "~1000"},
      {4, "Fuel Flow\t\t\t", 8, 4, "~0072"},
  };
  int row_of_page[5] = {};
  int count[5]       = {};
  for (const Row& r : rows) ++count[r.page];
  for (const Row& r : rows) {
    const int   i  = row_of_page[r.page]++;
    const float y  = 40.0f - 10.0f * (float)i;
    const auto  gs = glyphs_of(display(267, r.page));
    unsigned    rgb = 0;
    EXPECT_EQ(cells_at(gs, -70, y, (int)std::strlen(r.label), true, &rgb), as_drawn(r.label)) << "page " << r.page;
    EXPECT_EQ(rgb, palette(44));
    // The rule: the value one cell after the label, a cell more per digit short of four.
    EXPECT_EQ(r.x, -70.0f + 6.0f * (float)(std::strlen(r.label) + 1 + (4 - r.digits))) << r.label;
    EXPECT_EQ(number_at(gs, r.x, y, r.digits, true), r.shown) << "page " << r.page << " row " << i;
  }
  for (int p = 0; p < 5; ++p) {
    const auto gs = glyphs_of(display(267, p));
    EXPECT_EQ(glyphs_on_row(gs, 40.0f - 10.0f * (float)count[p]), 0) << "page " << p << " ends";
  }
}

TEST_F(LegacyEcam, AdvanceRatioDivisorIsHeldOffZero) {
  flt[0].V_msc = 1.0f;
  veh[0].wing[1].semilen_SEG = 1.0f;
  struct Case {
    float tip, mu;
  } cases[] = {{-0.05f, -10.0f}, {0.0f, 10.0f}, {0.05f, 10.0f}, {-0.1f, -10.0f}, {0.1f, 10.0f}, {0.2f, 5.0f},
               {-0.2f, -5.0f},   {-0.0999f, -10.0f}};
  for (const Case& c : cases) {
    flt[0].engn[1].tacrad_PROP = c.tip;
    EXPECT_FLOAT_EQ(OLD_ECAM_advance_ratio(), c.mu) << c.tip;
  }
}

TEST_F(LegacyEcam, PagesByTypeAndOutOfRangePages) {
  veh[0].num_engines = 2;
  struct Case {
    int  type, page;
    bool draws;
  } cases[] = {
      {265, 0, false}, {266, 0, false}, {267, 0, true},  {265, 1, true},  {266, 4, true},  {267, 4, true},
      {265, 5, false}, {266, -1, false}, {267, 5, false}, {267, -1, false}, {265, 1 << 30, false},
      {268, 1, false}, {232, 1, false},
  };
  for (const Case& c : cases) {
    const auto qs = display(c.type, c.page);
    EXPECT_EQ(!qs.empty(), c.draws) << c.type << " page " << c.page;
  }
}

TEST_F(LegacyEcam, The266PagesStandFifteenPixelsHigher) {
  veh[0].num_engines = 3;
  for (int page = 1; page <= 4; ++page) {
    const auto a = display(265, page), b = display(266, page);
    ASSERT_EQ(a.size(), b.size()) << page;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_NEAR(b[i].x0, a[i].x0, 0.01f);
      EXPECT_NEAR(b[i].y0, a[i].y0 + 15.0f, 0.01f) << "page " << page << " quad " << i;
    }
  }
}

// [SECTION] Pixels at 1024 x 768

class LegacyEcamPixels : public LegacyEcam {
protected:
  static constexpr int CX = 512, CY = 384;
  static void draw_at(int type, int page) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    context_for(0, type, 1.0f, (float)CX, (float)CY);
    ins_esys      = 1;
    nav.mode_ecam = page;
    set_panel_mouse(PanelMouse{}, (float)CX, (float)CY);
    OLD_update_ECAM_display();
  }
};

TEST_F(LegacyEcamPixels, HydraulicScalesSlatsAndFlaps) {
  flt[0].hyd_press[0] = flt[0].hyd_press[1] = 1.0f;
  draw_at(265, 3);
  EXPECT_EQ(pixel_at(CX + 10, CY + 8), palette(52)) << "red alone at x 10";
  EXPECT_EQ(pixel_at(CX + 30, CY + 8), palette(53)) << "yellow over it at 30";
  EXPECT_EQ(pixel_at(CX + 45, CY + 8), palette(45)) << "green over both at 45";
  EXPECT_EQ(pixel_at(CX + 45, CY + 6), palette(45));
  EXPECT_EQ(pixel_at(CX + 45, CY + 7), 0u) << "nothing between the two colour lines";
  EXPECT_EQ(pixel_at(CX + 5, CY + 8), 0u);
  EXPECT_EQ(pixel_at(CX + 30, CY + 10), palette(44));
  EXPECT_EQ(pixel_at(CX + 30, CY - 10), palette(53)) << "the second scale, 18 lower";

  veh[0].slat_EQ = veh[0].flap_EQ = 1;
  flt[0].slat_rat = 0.5f, flt[0].fla1_rat = 0.5f, flt[0].handle_rat_req = 0.5f;
  draw_at(265, 2);
  EXPECT_EQ(pixel_at(CX - 40, CY + 46), palette(53)) << "slats in transit";
  EXPECT_EQ(pixel_at(CX + 30, CY + 46), palette(53));
  EXPECT_EQ(pixel_at(CX - 30, CY + 31), palette(45)) << "flaps at the handle";
  EXPECT_EQ(pixel_at(CX + 20, CY + 31), palette(45));
  draw_at(266, 2);
  EXPECT_EQ(pixel_at(CX - 30, CY + 31 + 15), palette(45)) << "266: 15 higher";
  EXPECT_NE(pixel_at(CX - 30, CY + 31), palette(45));
}

// [SECTION] Planet display

class LegacyPlanet : public LegacyGL {
protected:
  static constexpr int CX = 512, CY = 384;
  void SetUp() override {
    LegacyGL::SetUp();
    // An opaque test silhouette: the upper half (the nose) red, the lower half green.
    load_image(278, 64, 64, [](int, int y) { return y >= 32 ? 0xFF0000u : 0x00FF00u; });
    OGL_assigncolor(8, 1.0f, 1.0f, 1.0f);
    ren.night_vision_on = 0;
    glDisable(GL_FOG);
  }
  void TearDown() override {
    ren.night_vision_on = 0;
    OGL_setstate(1, 1, 3, 4, 9, 11);
    LegacyGL::TearDown();
  }
  static void draw(float psi, float size = 1.0f) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    context_for(0, 532, size, (float)CX, (float)CY);
    flt[0].psi = psi;
    OLD_update_planet();
  }
  // Pixel at (x, y) from the centre, canvas pixels (the pixel holding that point).
  static unsigned at(float x, float y) { return pixel_at(CX + (int)std::floor(x), CY + (int)std::floor(y)); }
};

TEST_F(LegacyPlanet, CardTurnsClockwiseByTheHeading) {
  // At heading 45 the card's corner points up: it covers (0, 13) but not (9.5, 9.5); at 0 the
  // reverse.
  draw(45.0f);
  EXPECT_NE(at(0, 13), 0u);
  EXPECT_EQ(at(9.5f, 9.5f), 0u);
  draw(0.0f);
  EXPECT_EQ(at(0, 13), 0u);
  EXPECT_NE(at(9.5f, 9.5f), 0u);
  // The nose (red) up at 0, right at 90, left at 270 and at -90, down at 180.
  struct Case {
    float psi, x, y;
  } cases[] = {{0, 0, 6}, {90, 6, 0}, {270, -6, 0}, {-90, -6, 0}, {180, 0, -6}};
  for (const Case& c : cases) {
    draw(c.psi);
    const unsigned nose = at(c.x, c.y), tail = at(-c.x, -c.y);
    EXPECT_GT(nose >> 16 & 255, 200u) << c.psi;
    EXPECT_LT(nose >> 8 & 255, 50u) << c.psi;
    EXPECT_GT(tail >> 8 & 255, 200u) << c.psi;
    EXPECT_LT(tail >> 16 & 255, 50u) << c.psi;
  }
}

TEST_F(LegacyPlanet, NightVisionAndFixedSize) {
  // Night vision: green of the summed brightness, clamped to 1: red and blue gone.
  OGL_assigncolor(8, 0.2f, 0.1f, 0.1f);
  ren.night_vision_on = 1;
  draw(0.0f);
  const unsigned nose = at(0, 6);
  EXPECT_EQ(nose >> 16 & 255, 0u);
  EXPECT_EQ(nose & 255, 0u);
  EXPECT_NEAR((double)(nose >> 8 & 255), 0.0, 1.0) << "the nose's texel has no green to tint";
  const unsigned tail = at(0, -6);
  EXPECT_NEAR((double)(tail >> 8 & 255), 0.4 * 255, 3.0) << "green 0.2 + 0.1 + 0.1";
  EXPECT_EQ(tail >> 16 & 255, 0u);
  // The card keeps its 20 pixels at any slot size.
  ren.night_vision_on = 0;
  OGL_assigncolor(8, 1.0f, 1.0f, 1.0f);
  for (float size : {0.5f, 1.0f, 3.0f}) {
    draw(0.0f, size);
    EXPECT_NE(at(9.5f, 9.5f), 0u) << size;
    EXPECT_NE(at(-9.5f, -9.5f), 0u) << size;
    EXPECT_EQ(at(10.5f, 0), 0u) << size;
    EXPECT_EQ(at(0, -10.5f), 0u) << size;
  }
}

// [SECTION] Heap

TEST_F(LegacyEcam, EveryTypeDrawsWithoutAllocating) {
  veh[0].num_engines = 4;
  msc.show_hotspots  = 1;
  const int64_t n = allocations_after_warmup([] {
    for (int type = 265; type <= 272; ++type)
      for (int page = 0; page < 5; ++page) {
        context_for(0, type, 1.0f, 512.0f, 384.0f);
        ins_esys      = 1;
        nav.mode_ecam = page;
        OLD_update_ECAM_mode();
        OLD_update_ECAM_display();
      }
    context_for(0, 532, 1.0f, 512.0f, 384.0f);
    OLD_update_planet();
  });
  EXPECT_EQ(n, 0);
}

}  // namespace legacy_ecam_test

// [SECTION] Picture on the default sheets

namespace legacy_ecam_test {

// The ECAM pages drawn from the default sheets of the app folder, saved for a person to look at
// (legacy_ecam.png in the build folder): top row the plain display (265) on pages 1 to 4 of a
// twin jet in cruise, middle row the rotorcraft display (267) on its five pages, bottom row the
// display with built-in buttons (266) on page 3 with its buttons outlined, the five page buttons
// (page 3 lit) and the planet display turned to 60 degrees. The faces belong to the aircraft's
// panel image and are not drawn here.
class LegacyEcamPicture : public LegacyGL {
protected:
  void SetUp() override {
    LegacyGL::SetUp();
    if (HasFatalFailure()) return;
    sheets_.load(4);
    if (IsSkipped() || HasFatalFailure()) return;
    // A top view for the planet card: a white cross of wings and fuselage, nose up.
    load_image(278, 32, 32, [](int x, int y) {
      const bool body = x >= 14 && x < 18 && y >= 2 && y < 30, wing = y >= 16 && y < 21 && x >= 2 && x < 30,
                 tail = y >= 3 && y < 6 && x >= 9 && x < 23;
      return body || wing || tail ? 0xFFFFFFu : 0x000000u;
    });
    glClearColor(0.06f, 0.07f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override {
    sheets_.restore();
    msc.show_hotspots = 0;
    LegacyGL::TearDown();
  }
  AppLegacySheets sheets_;
};

// The brightest channel (0 to 255) in the window block x0 .. x1, y0 .. y1 (y up).
unsigned ink_in(int x0, int y0, int x1, int y1) {
  unsigned best = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const unsigned p = pixel_at(x, y);
      best = std::max({best, p >> 16 & 255u, p >> 8 & 255u, p & 255u});
    }
  return best;
}

TEST_F(LegacyEcamPicture, PagesInFlight) {
  if (sheets_.app.empty() || HasFatalFailure()) return;
  // A twin jet in cruise: 2,400 kg a side and 900 in the centre, 0.32 kg/s an engine, 230 m/s
  // over the ground, 54,000 kg; slats in, flaps at 0.3 moving to the handle's 0.5, speed brakes
  // a third out; the stick a quarter right, pedals centred, a little nose-up; both hydraulic
  // systems at 0.9 and 0.4 with engine 2 spooled down; the left reverser and the S.A.S. failed.
  con.kgstolbs = 2.20462f, con.msctokts = 1.943844f, con.nm_to_sm = 1.150779f, con.rsctorpm = 9.549297f;
  con.ntntolbs = 0.224809f, con.nmtoftlb = 0.737562f, con.watttohp = 0.001341f;
  veh_struct& v = veh[0];
  v.num_engines = 2, v.skid_EQ = 0, v.hydraulic_sys = 1, v.slat_EQ = v.flap_EQ = v.sbrk_EQ = 1;
  for (auto& e : v.engn) e.engn_type = ENGN_JET_HI_BYPASS;
  auto& F       = flt[0];
  F.m_fuel[0] = F.m_fuel[1] = 2400.0f, F.m_fuel[2] = 900.0f;
  F.engn[0].FF_kgs = F.engn[1].FF_kgs = 0.32f;
  F.V_msc = 230.0f, F.m_total = 54000.0f;
  F.slat_rat = 0.0f, F.fla1_rat = 0.3f, F.handle_rat_req = 0.5f, F.sbrk_rat = 0.33f;
  F.FC_roll = 0.25f, F.FC_hdng = 0.0f, F.FC_ptch = 0.1f;
  F.hyd_press[0] = 0.9f, F.hyd_press[1] = 0.4f;
  F.engn[0].N1 = 88.0f, F.engn[1].N1 = 4.0f;
  stg.RAT_on = 1;
  std::memset(F.fail_stat, 0, sizeof F.fail_stat);
  F.fail_stat[408] = F.fail_stat[356] = 6;

  auto at = [](int type, float x, float y, int page) {
    context_for(0, type, 1.0f, x, y);
    ins_esys      = 1;
    nav.mode_ecam = page;
    set_panel_mouse(PanelMouse{}, x, y);
    OLD_update_ECAM_display();
  };
  for (int page = 1; page <= 4; ++page) at(265, 128.0f + 256.0f * (float)(page - 1), 640.0f, page);

  // The rotorcraft: engine 0 the engine, engine 1 the rotor of 5.3 m radius.
  flt_engn_struct &E = F.engn[0], &R = F.engn[1];
  E.tacrad_ENGN = 628.0f, E.OILP = 1.1f, E.bat_amp = 1.4f, E.MPR = 26.5f, E.OILT = 185.0f, E.prop_eff = 0.78f;
  E.pitch_deg_use = 18.0f, E.power = 180000.0f, E.TRQ_nm = 290.0f, E.thrust = 0.0f, E.FF_kgs = 0.012f;
  R.thrust = 9800.0f, R.tacrad_PROP = 40.8f, R.cyclic_elev_blad_alph = 1.5f, R.cyclic_ailn_blad_alph = -0.8f;
  R.pitch_deg_use = 9.5f, R.cyclic_elev_command = 0.2f, R.vert_disc_vector = 88.0f, R.cyclic_ailn_command = -0.3f;
  R.TRQ_nm = 4200.0f, R.vert_nace_vector = 90.0f;
  v.max_OILP = 60.0f, v.wing[1].semilen_SEG = 5.3f;
  F.AV_msc = 41.0f, F.V_msc = 40.0f, F.rotr_trim = 0.12f, F.alpha = 2.0f;
  for (int page = 0; page < 5; ++page) at(267, 110.0f + 200.0f * (float)page, 400.0f, page);

  // 266 on page 3 with its buttons outlined; the page buttons; the planet card.
  msc.show_hotspots = 1;
  F.engn[0].N1 = 88.0f, F.engn[1].N1 = 86.0f;
  at(266, 128.0f, 150.0f, 3);
  msc.show_hotspots = 0;
  for (int k = 0; k < 5; ++k) {
    context_for(0, 268 + k, 1.0f, 330.0f + 30.0f * (float)k, 150.0f);
    ins_esys = 1;
    set_panel_mouse(PanelMouse{}, 0, 0);
    OLD_update_ECAM_mode();
  }
  context_for(0, 532, 1.0f, 560.0f, 150.0f);
  flt[0].psi = 60.0f;
  OLD_update_planet();
  OGL_setstate(1, 1, 3, 4, 9, 11);
  EXPECT_TRUE(test_write_build_png("legacy_ecam.png", 1024, 768, test_read_frame(1024, 768)));

  // A few pixels only the right drawing gives: the fuel page's first label, the flap bars yellow
  // (moving), the first hydraulic scale's green at (45, 8), a telemetry label's first letter, the
  // lit page-3 button, and the planet card's wing.
  EXPECT_GT(ink_in(128 - 65, 640 + 48 - 2, 128 - 60, 640 + 48 + 8), 120u) << "FUEL 1";
  EXPECT_EQ(pixel_at(384 - 30, 640 + 31), palette(53)) << "flaps moving";
  EXPECT_EQ(pixel_at(640 + 45, 640 + 8), palette(45)) << "hydraulic scale";
  EXPECT_GT(ink_in(110 - 70, 400 + 40 - 2, 110 - 65, 400 + 40 + 8), 120u) << "Engine RPM";
  EXPECT_GT(ink_in(330 + 90 - 8, 150 - 8, 330 + 90 + 8, 150 + 8), 60u) << "the lit page-3 button";
  EXPECT_LT(ink_in(330 + 30 - 8, 150 - 8, 330 + 30 + 8, 150 + 8), 30u) << "page 1's button unlit";
}

}  // namespace legacy_ecam_test
