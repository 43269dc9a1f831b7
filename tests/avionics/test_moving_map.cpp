// The moving map and its option buttons on an offscreen window: clicks
// injected as window events; the symbol, label, readout and plan-line
// vertices read back through OpenGL feedback and told apart by their atlas
// cells; the overlay frames and angles through the overlay recorder.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "avionics/p_map.h"
#include "avionics/plan_test_support.h"
#include "devices/sound_test_support.h"
#include "devices/sound.h"
#include "devices/sound_local.h"
#include "nav/ksbd.h"
#include "panel/panel_test_support.h"
#include "support/gl_feedback.h"
#include "render/0_plot_utils.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOVING_MAP_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MOVING_MAP_ASAN 1
#endif
#if MOVING_MAP_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace moving_map {

constexpr int   SLOT = 4;
constexpr float CX = 512.0f, CY = 384.0f;
// The map centre of a type-219 screen with centre pairs (0, 0): 12 pixels
// above the slot centre.
constexpr float MY = CY + 12.0f;

// One quad of the feedback: its box in window pixels and its lowest
// texture coordinates; or one line with its ends and colour.
struct Quad {
  float x0, y0, x1, y1, s0, t0;
  float cx() const { return (x0 + x1) / 2; }
  float cy() const { return (y0 + y1) / 2; }
};
struct Line {
  float x1, y1, x2, y2, r, g, b;
};
struct Drawn {
  std::vector<Quad> quads;
  std::vector<Line> lines;
  // Symbols of the EFIS atlas: (column, row) of their cell.
  std::vector<Quad> symbols(int c, int r) const {
    std::vector<Quad> out;
    for (const Quad& q : quads)
      if (q.x1 - q.x0 > 15.5f && q.x1 - q.x0 < 16.5f && std::lround(q.s0 * 512 - 392) == 16 * c &&
          std::lround(q.t0 * 512 - 144) == 16 * r)
        out.push_back(q);
    return out;
  }
  int symbol_count() const {
    int n = 0;
    for (const Quad& q : quads) n += q.s0 * 512 >= 391.5f && q.s0 * 512 < 456 && q.x1 - q.x0 > 15.5f && q.x1 - q.x0 < 16.5f;
    return n;
  }
  // The label glyphs (4 x 6 quads at s 228/256) whose row starts at window
  // point (x, y), read as text.
  std::string label_at(float x, float y) const {
    std::string out;
    for (;;) {
      const Quad* hit = nullptr;
      for (const Quad& q : quads)
        if (std::fabs(q.x0 - x) < 0.1f && std::fabs(q.y0 - y) < 0.1f && std::lround(q.s0 * 256) == 228) hit = &q;
      if (!hit) return out;
      const int g = (int)std::lround(hit->t0 * 128);
      static const char* code = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ%()-_+=|:<.>,?`*";
      out += code[g];
      x += 4;
    }
  }
  int glyph_count() const {
    int n = 0;
    for (const Quad& q : quads) n += std::lround(q.s0 * 256) == 228 && q.x1 - q.x0 < 4.5f;
    return n;
  }
  // The readout's digits, left to right (its quads start at s 458/512).
  std::string readout() const {
    std::vector<std::pair<float, int>> d;
    for (const Quad& q : quads) {
      const float s = q.s0 * 512;
      if (s >= 457.5f && s < 494) d.push_back({q.x0, (int)std::lround((q.t0 * 512 - 226) / 6)});
    }
    std::sort(d.begin(), d.end());
    std::string out;
    for (auto& p : d) out += (char)('0' + p.second);
    return out;
  }
  std::vector<Quad> readout_quads() const {
    std::vector<Quad> out;
    for (const Quad& q : quads)
      if (q.s0 * 512 >= 457.5f && q.s0 * 512 < 494) out.push_back(q);
    return out;
  }
};

Drawn feedback_of(void (*draw)()) {
  // One store for the process: under the sanitizers every block over
  // 128 KiB is a new mapping of fresh pages, which an 8 MiB store made
  // anew each frame paid for in page faults (a third of the map's cases'
  // time there). The frame reads only what this drawing wrote.
  static Feedback fb(1 << 21);
  fb.textured = true;
  fb.begin();
  draw();
  fb.end();
  Drawn out;
  int   pending = 0;  // triangles of the quad being joined
  for (const FeedbackPrimitive& pr : fb.primitives) {
    const FeedbackVertex* v = &fb.vertices[(size_t)pr.first];
    if (pr.token == GL_LINE_TOKEN || pr.token == GL_LINE_RESET_TOKEN) {
      out.lines.push_back({v[0].x, v[0].y, v[1].x, v[1].y, v[0].r, v[0].g, v[0].b});
      continue;
    }
    if (pr.token != GL_POLYGON_TOKEN) continue;
    const int k = pr.count;
    Quad      q{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, 1e9f};
    for (int j = 0; j < k; j++) {
      q.x0 = std::min(q.x0, v[j].x), q.x1 = std::max(q.x1, v[j].x);
      q.y0 = std::min(q.y0, v[j].y), q.y1 = std::max(q.y1, v[j].y);
      q.s0 = std::min(q.s0, v[j].s), q.t0 = std::min(q.t0, v[j].t);
    }
    // A quad comes back whole or as two triangles over the same box.
    if (k == 3 && pending == 1) {
      Quad& a = out.quads.back();
      a.x0 = std::min(a.x0, q.x0), a.x1 = std::max(a.x1, q.x1), a.y0 = std::min(a.y0, q.y0);
      a.y1 = std::max(a.y1, q.y1), a.s0 = std::min(a.s0, q.s0), a.t0 = std::min(a.t0, q.t0);
      pending = 0;
      continue;
    }
    out.quads.push_back(q);
    pending = k == 3 ? 1 : 0;
  }
  return out;
}

std::vector<PanelOverlayCall>& overlays() {
  static std::vector<PanelOverlayCall> v;
  return v;
}
void note_overlay(const PanelOverlayCall& c) { overlays().push_back(c); }
std::vector<PanelOverlayCall> overlays_on(int layer) {
  std::vector<PanelOverlayCall> out;
  for (const auto& c : overlays())
    if (c.layer == layer) out.push_back(c);
  return out;
}

float s_size = 1.0f;
int   s_type = 219;

class MovingMap : public PanelGL {
protected:
  void SetUp() override {
#if MOVING_MAP_ASAN
    __lsan_disable();  // the software renderer keeps its feedback store
#endif
    PanelGL::SetUp();
    if (HasFatalFailure()) return;
    plan_test::load_route_database();
    // Layer 0: 384 x 128 (the window x +-64, y +-64), the rose, the
    // 512 x 512 needle and atlas image, the frame overlay.
    load_white_image(647 + SLOT, 384, 128);
    load_white_image(947 + SLOT, 256, 128);
    load_white_image(1247 + SLOT, 512, 512);
    load_white_image(1547 + SLOT, 512, 96);
    env.planet = 0, env.lat_sou = 33.0f, env.lon_wes = -118.5f, env.mag_var = 0.0f;
    con.planet_rad      = 6378145.0f;
    con.planet_deg_mtrs = 111120.0f;
    flt[0]              = flt_struct{};
    flt[0].dob_lat = 34.0, flt[0].dob_lon = -117.0;  // the region's centre, local (0, 0)
    for (int i = 1; i < FLT_SLOT_COUNT; ++i) flt[i] = flt_struct{};
    nav.map_mode = 0, nav.map_mode_is_HSI = 0, nav.map_range_sel = 2, nav.arg_mode = 8;
    nav.EFIS_wxr = nav.EFIS_tcas = nav.EFIS_apt = nav.EFIS_fix = nav.EFIS_vor = nav.EFIS_ndb = 1;
    nav.gps_type = 0, nav.gps_use_index = -1;
    nav.fms_next_index = 0;
    for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
    nav.HSI_sel[0] = 0, nav.EFIS_1_sel[0] = 1, nav.EFIS_2_sel[0] = 1;
    for (int r = 0; r < 6; ++r) nav.nav_type[r] = 0;
    stg.num_acf = 1, stg.draw_boats = 0;
    apt_lcl_max = ndb_lcl_max = vor_lcl_max = fix_lcl_max = -1;
    for (int t = 219; t <= 224; ++t) cus_dat_1[t] = cus_dat_2[t] = cus_dat_3[t] = cus_dat_4[t] = 0.0f;
    MAP_test_set_tcas_latch(0);
    ren.ins_brt = 1.0f;  // the map's lit colour: full instrument brightness
    s_size = 1.0f, s_type = 219;
    overlays().clear();
    PANEL_test_overlay_bind(note_overlay);
  }
  void TearDown() override {
    PANEL_test_overlay_bind(nullptr);
    SOUND_test_record(false);
    apt_lcl_max = ndb_lcl_max = vor_lcl_max = fix_lcl_max = -1;
    plan_test::clear_database();
    PanelGL::TearDown();
#if MOVING_MAP_ASAN
    __lsan_enable();
#endif
  }
  // One map frame of type s_type at scale s_size, the mouse far away.
  static void frame() {
    context_for(SLOT, s_type, s_size, CX, CY);
    ins_avio = 1, ins_copi01 = 0;
    mnw.mx = mnw.my = -5000.0f;
    mnw.mouse_clicked = 0;
    update_EFIS_map();
  }
  Drawn draw() {
    overlays().clear();
    return feedback_of(frame);
  }
  // The latitude and longitude 'nm' nautical miles due north of the centre.
  static float north_lat(float nm) { return 34.0f + nm * con.nmtomtrs / con.planet_deg_mtrs; }
  // A VOR 'nm' north of the aircraft as the region's only navaid.
  void one_vor_north(float nm) {
    vec_nav[2].lat = north_lat(nm), vec_nav[2].lon = -117.0f;
    vor_lcl_to_wrl[0] = 2, vor_lcl_max = 0;
  }
};

// ---------------------------------------------------------------------------
// Option buttons
// ---------------------------------------------------------------------------

TEST_F(MovingMap, OptionButtonsToggleOnTheirBoxesOnly) {
  load_white_image(647 + SLOT, 40, 16);
  struct Case {
    const char* what;
    float       dx, dy;     // instrument units from the slot centre
    int         toggled;    // the button whose switch flips, -1 none
    bool        in_3d, menu;
  } cases[] = {
      {"left edge of weather", -43.0f, 0.0f, 0, false, false},
      {"just inside the gap", -42.9f, 0.0f, -1, false, false},
      {"gap between first two", -40.0f, 0.0f, -1, false, false},
      {"top edge", -30.0f, 6.0f, 1, false, false},
      {"below the box", -30.0f, -8.1f, -1, false, false},
      {"right edge of NDB", 57.0f, -8.0f, 5, false, false},
      {"3-D cockpit", -50.0f, 0.0f, -1, true, false},
      {"menu open", -50.0f, 0.0f, -1, false, true},
  };
  for (float size : {1.0f, 1.5f})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at size " + std::to_string(size));
      int* f[6] = {&nav.EFIS_wxr, &nav.EFIS_tcas, &nav.EFIS_apt, &nav.EFIS_fix, &nav.EFIS_vor, &nav.EFIS_ndb};
      for (int* p : f) *p = 1;
      context_for(SLOT, 218, size, CX, CY);
      mouse_event_at((int)std::lround(CX + c.dx * size), (int)std::lround(CY + c.dy * size), true);
      mnw.mx = CX + c.dx * size, mnw.my = CY + c.dy * size;  // the exact point, off the pixel grid
      is_3dc = c.in_3d, mnw.menu_up = c.menu ? 3 : -1;
      ins_avio = 1;
      overlays().clear();
      update_EFIS_mode();
      is_3dc = 0, mnw.menu_up = -1;
      for (int b = 0; b < 6; ++b) EXPECT_EQ(*f[b], b == c.toggled ? 0 : 1) << "button " << b;
      // Six buttons, each at (c, -1) showing its switch's new state.
      ASSERT_EQ(overlays().size(), 6u);
      for (int b = 0; b < 6; ++b) {
        EXPECT_EQ(overlays()[b].x, -50.0f + 20 * b);
        EXPECT_EQ(overlays()[b].y, -1.0f);
        EXPECT_EQ(overlays()[b].frame, *f[b]);
        EXPECT_EQ(overlays()[b].frames, 2.0f);
        EXPECT_EQ(overlays()[b].lit, 1);
      }
    }
  // Without power: nothing drawn, nothing switched.
  context_for(SLOT, 218, 1.0f, CX, CY);
  mouse_event_at((int)CX - 50, (int)CY, true);
  ins_avio = 0;
  overlays().clear();
  update_EFIS_mode();
  EXPECT_TRUE(overlays().empty());
  EXPECT_EQ(nav.EFIS_wxr, 1);
  // A plug-in's 7 counts as on and toggles to 0.
  nav.EFIS_vor = 7;
  mouse_event_at((int)CX + 30, (int)CY, true);
  ins_avio = 1;
  update_EFIS_mode();
  EXPECT_EQ(nav.EFIS_vor, 0);
}

// ---------------------------------------------------------------------------
// Range, scale and orientation
// ---------------------------------------------------------------------------

TEST_F(MovingMap, FortyMilesFillTheWindowToItsTopEdge) {
  for (float size : {1.0f, 1.5f}) {
    SCOPED_TRACE(size);
    s_size = size;
    // The aircraft exactly 40 nm south of a VOR at the region's centre.
    vec_nav[2].lat = 34.0f, vec_nav[2].lon = -117.0f;
    vor_lcl_to_wrl[0] = 2, vor_lcl_max = 0;
    flt[0].dob_z = 40.0 * con.nmtomtrs;
    Drawn d = draw();
    auto  v = d.symbols(1, 6);
    ASSERT_EQ(v.size(), 1u) << "a VOR on the top edge is drawn";
    EXPECT_NEAR(v[0].cy(), MY + std::round(64 * size), 0.51f);
    EXPECT_NEAR(v[0].cx(), CX, 0.51f);
    flt[0].dob_z = 40.01 * con.nmtomtrs;
    EXPECT_TRUE(draw().symbols(1, 6).empty()) << "beyond the top edge";
    flt[0].dob_z = 0;
    one_vor_north(20.0f);
    d = draw();
    v = d.symbols(1, 6);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0].cy(), MY + std::round(32 * size), 0.51f);
  }
  // Range selections: the VOR 20 nm out lands at 64 * 20 / R pixels.
  s_size = 1.0f;
  one_vor_north(20.0f);
  const struct {
    int   sel;
    float R;
  } ranges[] = {{0, 10}, {1, 20}, {3, 80}, {6, 640}, {7, 10}, {-1, 10}};
  for (auto r : ranges) {
    nav.map_range_sel = r.sel;
    auto v            = draw().symbols(1, 6);
    if (r.R < 20) {
      EXPECT_TRUE(v.empty()) << r.sel;
      continue;
    }
    ASSERT_EQ(v.size(), 1u) << r.sel;
    EXPECT_NEAR(v[0].cy() - MY, std::round(64 * 20 / r.R), 0.51f) << r.sel;
  }
}

TEST_F(MovingMap, MapUpHeadingByModeAndSpeed) {
  one_vor_north(20.0f);
  const struct {
    int   mode;
    float psi, trk, v_msc;
    float H;
  } cases[] = {
      {0, 30, 50, 100, 30},   // heading up
      {1, 30, 50, 100, 30},
      {2, 30, 50, 0.5f, 30},  // track up at rest: heading up
      {2, 30, 50, 1.0f, 30},
      {2, 30, 50, 1.5f, 40},  // blended
      {2, 30, 50, 2.0f, 50},
      {3, 30, 50, 60, 50},
      {2, 350, 10, 60, 10},   // across north: the raw angles, clamped
      {4, 123, 10, 60, 0},    // north up
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " psi " << c.psi << " v " << c.v_msc);
    nav.map_mode   = c.mode;
    flt[0].psi     = c.psi;
    flt[0].h_path  = c.trk;
    flt[0].V_msc   = c.v_msc;
    const Drawn d  = draw();
    const auto  v  = d.symbols(1, 6);
    ASSERT_EQ(v.size(), 1u);
    // The north point sits at -sin H, cos H of its distance from the centre.
    const float px = v[0].cx() - CX, py = v[0].cy() - MY;  // the centre pairs are all 0
    const float H = std::atan2(-px, py) * 57.29578f;
    EXPECT_NEAR(H < -0.5f ? H + 360 : H, c.H, 1.0f);
    EXPECT_NEAR(std::hypot(px, py), 32.0f, 1.0f);
  }
}

TEST_F(MovingMap, CentresAndShiftsMoveTheOrigin) {
  cus_dat_1[222] = 3, cus_dat_2[222] = -20, cus_dat_3[222] = 0, cus_dat_4[222] = -40;
  s_type = 222;
  nav.map_mode = 0;
  frame();
  // Tall screen style GA: 47 pixels up, then the normal centre.
  EXPECT_FLOAT_EQ(mnw.win_x, CX + 3);
  EXPECT_FLOAT_EQ(mnw.win_y, CY + 47 - 20);
  nav.map_mode = 4;
  frame();
  EXPECT_FLOAT_EQ(mnw.win_y, CY + 47 - 40);
  const int   types[6] = {219, 220, 221, 222, 223, 224};
  const float shift[6] = {12, 7, -5, 47, -27, -7};
  nav.map_mode = 99;  // outside the table: centre (0, 0)
  for (int i = 0; i < 6; ++i) {
    s_type = types[i];
    frame();
    EXPECT_FLOAT_EQ(mnw.win_y, CY + shift[i]) << types[i];
  }
}

// ---------------------------------------------------------------------------
// Flight-plan line
// ---------------------------------------------------------------------------

TEST_F(MovingMap, PlanLineFromTheNextEntryOn) {
  float rgba[4];
  OGL_colorINDEX_rgba(52, 1.0f, rgba);
  auto plan_lines = [&](const Drawn& d) {
    std::vector<Line> out;
    for (const Line& l : d.lines)
      if (std::fabs(l.r - rgba[0]) < 0.01f && std::fabs(l.g - rgba[1]) < 0.01f && std::fabs(l.b - rgba[2]) < 0.01f)
        out.push_back(l);
    return out;
  };
  // Entries 0 and 1 ten and twenty miles north, then an empty entry, then
  // entry 3 thirty miles north.
  nav.fms_lat[0] = north_lat(10), nav.fms_lon[0] = -117.0f;
  nav.fms_lat[1] = north_lat(20), nav.fms_lon[1] = -117.0f;
  nav.fms_lat[3] = north_lat(30), nav.fms_lon[3] = -117.0f;
  nav.fms_next_index = -3;  // held to 0: the leg from the aircraft
  auto l = plan_lines(draw());
  ASSERT_EQ(l.size(), 3u);
  EXPECT_NEAR(l[0].x1, CX + 0.5f, 0.6f);
  EXPECT_NEAR(l[0].y1, MY + 0.5f, 0.6f);
  EXPECT_NEAR(l[0].y2, MY + 16 + 0.5f, 0.6f);
  EXPECT_NEAR(l[1].y2, MY + 32 + 0.5f, 0.6f);
  // The leg to entry 3 starts at the empty entry 2, at (0, 0) degrees:
  // far away, cut by the window.
  EXPECT_NEAR(l[2].y2, MY + 48 + 0.5f, 0.6f);
  nav.fms_next_index = 1;
  EXPECT_EQ(plan_lines(draw()).size(), 2u);
  nav.fms_next_index = 150;  // held to 99, which is empty
  EXPECT_TRUE(plan_lines(draw()).empty());
  nav.fms_lat[99] = north_lat(5), nav.fms_lon[99] = -117.0f;
  nav.fms_lat[98] = north_lat(6), nav.fms_lon[98] = -117.0f;
  l = plan_lines(draw());
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NEAR(l[0].y1, MY + 0.5f + 64 * 6 / 40.0f, 0.6f);
  // Five legs: aircraft to 0, 0 to 1, 2 to 3, 97 to 98, 98 to 99. A
  // plug-in's NaN entry 1: neither the leg to it nor from it.
  nav.fms_next_index = 0;
  EXPECT_EQ(plan_lines(draw()).size(), 5u);
  nav.fms_lat[1] = std::nanf("");
  EXPECT_EQ(plan_lines(draw()).size(), 4u);
  nav.fms_lat[1] = 1e30f;
  EXPECT_LE(plan_lines(draw()).size(), 5u);
  // The HSI look: the line in mode 0 only.
  nav.fms_lat[1] = north_lat(20);
  nav.map_mode_is_HSI = 1;
  const struct {
    int  mode;
    bool line;
  } hsi[] = {{0, true}, {1, false}, {3, false}, {2, true}, {4, true}};
  for (auto c : hsi) {
    nav.map_mode = c.mode;
    EXPECT_EQ(!plan_lines(draw()).empty(), c.line) << c.mode;
  }
}

// ---------------------------------------------------------------------------
// Symbols and labels
// ---------------------------------------------------------------------------

TEST_F(MovingMap, WindowEdgeIsDrawnAHairBeyondIsNot) {
  struct C {
    float x, z, x_hi, y_hi;
    bool  drawn;
  } cases[] = {{64, 0, 64, 64, true}, {64, 0, 63.99f, 64, false}, {0, -64, 64, 64, true}, {0, -64, 64, 63.99f, false},
               {std::nanf(""), 0, 64, 64, false}};
  for (auto c : cases) {
    static C cur;
    cur = c;
    context_for(SLOT, 219, 1.0f, CX, CY);
    const Drawn d = feedback_of([] {
      glBegin(GL_QUADS);
      HS_plot_ico(3, 2, cur.x, cur.z, -64, -64, cur.x_hi, cur.y_hi, 40, 1.0f, 0.0f);
      glEnd();
    });
    EXPECT_EQ(d.symbols(1, 6).size(), c.drawn ? 1u : 0u) << c.x << " " << c.z << " " << c.x_hi << " " << c.y_hi;
  }
}

TEST_F(MovingMap, LabelsByRangeAndKind) {
  // The region: KSBD, the runway-less field, the NDB, the VOR, two fixes,
  // all within 40 nm of the aircraft placed at KSBD.
  flt[0].dob_lat = 34.0954, flt[0].dob_lon = -117.2345;
  const float lat0 = 34.0f, lon0 = -117.0f;
  flt[0].dob_x = (flt[0].dob_lon - lon0) * 111120.0 * std::cos(34.0954 * M_PI / 180);
  flt[0].dob_z = (lat0 - flt[0].dob_lat) * 111120.0;
  apt_lcl_to_wrl[0] = 0, apt_lcl_to_wrl[1] = 1, apt_lcl_max = 1;
  ndb_lcl_to_wrl[0] = 0, ndb_lcl_max = 0;
  vor_lcl_to_wrl[0] = 2, vor_lcl_max = 0;
  fix_lcl_to_wrl[0] = 0, fix_lcl_max = 0;
  vec_nav[2].lat = 34.2f, vec_nav[2].lon = -117.3f;  // close in, for the 10-nm view
  vec_nav[0].lat = 34.0f, vec_nav[0].lon = -117.15f;
  const struct {
    int         sel;
    const char* apt;  // labels expected under each symbol ("" none)
    const char* ndb;
    const char* vor;
    const char* fix;
  } cases[] = {
      {1, "KSBD", "SBN", "MQX", "ZPSHC"},
      {2, "KSBD", "SBN", "MQX", ""},
      {3, "KSBD", "", "", ""},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.sel);
    nav.map_range_sel = c.sel;
    const Drawn d     = draw();
    auto check        = [&](int col, int row, const char* want) {
      const auto s = d.symbols(col, row);
      ASSERT_EQ(s.size(), 1u) << col << "," << row;
      const int n = (int)std::strlen(want);
      EXPECT_EQ(d.label_at(s[0].cx() - 2 * (n ? n : 1), s[0].cy() - 11), want);
    };
    check(1, 8, c.apt);  // one airport: the runway-less one is not drawn
    check(0, 5, c.ndb);
    check(1, 6, c.vor);
    check(3, 5, c.fix);
  }
  // Layers off: nothing of them.
  nav.EFIS_apt = nav.EFIS_ndb = nav.EFIS_vor = nav.EFIS_fix = 0;
  EXPECT_EQ(draw().symbol_count(), 0);
}

TEST_F(MovingMap, GpsDestinationDrawnOnceOrTwice) {
  apt_lcl_to_wrl[0] = 0, apt_lcl_max = 0;
  ndb_lcl_to_wrl[0] = 0, ndb_lcl_max = 0;
  vec_apt[0].rwy[0].lat = north_lat(10), vec_apt[0].rwy[0].lon = -117.0f;
  vec_nav[0].lat = north_lat(5), vec_nav[0].lon = -117.0f;
  const struct {
    int type, use, per_kind;
    int apts, ndbs;
  } cases[] = {
      {GPS_KIND_APT, 0, 0, 1, 1},   // the airport: once, after the region's
      {GPS_KIND_NDB, 0, 0, 1, 2},   // the NDB also in the region: twice
      {GPS_KIND_NDB, -1, 0, 1, 1},  // use index -1: not drawn
      {GPS_KIND_NDB, 0, 99, 1, 1},  // per-kind index outside the vector
      {GPS_KIND_APT, 0, 1, 1, 1},   // the runway-less airport as destination: not drawn
      {GPS_KIND_VOR, 0, 7, 1, 1},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.use << " " << c.per_kind);
    nav.gps_type = c.type, nav.gps_use_index = c.use;
    nav.gps_apt_index = nav.gps_ndb_index = nav.gps_vor_index = nav.gps_fix_index = c.per_kind;
    const Drawn d = draw();
    EXPECT_EQ((int)d.symbols(1, 8).size(), c.apts);
    EXPECT_EQ((int)d.symbols(0, 5).size(), c.ndbs);
  }
}

// ---------------------------------------------------------------------------
// Traffic
// ---------------------------------------------------------------------------

TEST_F(MovingMap, TrafficKindsLabelsAndAlert) {
  stg.num_acf = 2;
  SOUND_test_record(true);
  auto put = [](float nm_north, float dh_ft) {
    flt[1].dob_z = -nm_north * con.nmtomtrs;
    flt[1].dob_y = dh_ft / con.mtrstoft;
  };
  const struct {
    float       nm, ft;
    int         col;  // kind - 21
    const char* label;
  } cases[] = {
      {3, 500.5f, 0, "5"}, {3, 499, 1, "4"}, {3, 0, 3, "0"},   {5, 0, 2, "0"},
      {3, 250, 1, "2"},    {3, -151, 3, "-1"}, {3, -40, 3, "0"}, {3, -600, 2, "-6"},
      {3, 2900.4f, 0, "29"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.nm << " nm " << c.ft << " ft");
    put(c.nm, c.ft);
    const Drawn d = draw();
    const auto  s = d.symbols(c.col, 2);
    ASSERT_EQ(s.size(), 1u);
    const int n = (int)std::strlen(c.label);
    EXPECT_EQ(d.label_at(s[0].cx() - 2 * n, s[0].cy() - 11), c.label);
  }
  EXPECT_TRUE(SOUND_test_calls().empty()) << "nothing came close yet";
  // 80 ft above at half a mile, airborne: one alert while it stays.
  put(0.5f, 80);
  draw(), draw(), draw();
  auto count71 = [] {
    return std::count_if(SOUND_test_calls().begin(), SOUND_test_calls().end(),
                         [](const SoundSetCall& c) { return c.snd_en == 71 && c.frq_rat == 1.0f && c.vol_rat == 1.0f; });
  };
  EXPECT_EQ(count71(), 1);
  put(1.5f, 80);  // cleared for a frame
  draw();
  EXPECT_EQ(MAP_test_tcas_latch(), 0);
  put(0.5f, 80);
  draw();
  EXPECT_EQ(count71(), 2);
  // On the ground: the near symbol, no sound.
  put(3, 0);
  draw();
  flt[0].onground_any = 1;
  put(0.5f, 80);
  EXPECT_EQ(draw().symbols(1, 2).size(), 1u);
  EXPECT_EQ(count71(), 2);
  flt[0].onground_any = 0;
  // Outside the window: the centre on its bottom edge, the traffic behind.
  put(-0.9f, 50);
  MAP_test_set_tcas_latch(0);
  nav.map_mode = 0, nav.map_range_sel = 0;
  cus_dat_2[219] = -64;
  const Drawn out = draw();
  EXPECT_EQ(out.symbol_count(), 0);
  EXPECT_EQ(count71(), 3);
  cus_dat_2[219] = 0;
  // N <= 1: nothing, the latch reset.
  stg.num_acf = 1;
  EXPECT_EQ(draw().symbol_count(), 0);
  EXPECT_EQ(MAP_test_tcas_latch(), 0);
}

TEST_F(MovingMap, HostileTrafficAndShips) {
  nav.map_mode = 0;
  const double bad[] = {std::nan(""), 1e30, -1e30, HUGE_VAL};
  stg.num_acf = 40;  // a plug-in's count is held to the slots
  for (double b : bad) {
    for (int i = 1; i < FLT_SLOT_COUNT; ++i) flt[i].dob_x = 10, flt[i].dob_y = b, flt[i].dob_z = -1000;
    flt[2].dob_x = b;
    const Drawn d = draw();
    // The aircraft with a huge height but a real place are drawn with a
    // label of at most 5 characters ("99999", "-99999").
    EXPECT_LE(d.glyph_count(), 9 * 6);
  }
  // Ships: with ships and traffic on only.
  stg.num_acf = 1;
  env.boat_x[0] = 0, env.boat_z[0] = -2000;
  env.boat_x[1] = 0, env.boat_z[1] = -4000;
  stg.draw_boats = 1;
  EXPECT_EQ(draw().symbols(0, 7).size(), 2u);
  nav.EFIS_tcas = 0;
  EXPECT_EQ(draw().symbols(0, 7).size(), 0u);
  nav.EFIS_tcas = 1;
  s_type = 226;
  EXPECT_EQ(draw().symbols(0, 7).size(), 0u);
}

TEST_F(MovingMap, TheAlertIsHeardOnTheLoopbackDevice) {
  TestTempDir dir;
  set_resource_paths(dir.path().c_str());
  mnw.top_win = 0, mnw.paused = 0, mnw.headset_on = 0, mnw.vol_rat = 1.0f;
  SOUND_test_use_loopback(snd_test::MIX);
  mnw.sound_avail = mnw.sound_on = soun.SOUND_init();
  ASSERT_EQ(mnw.sound_avail, 1);
  dir.write("Resources/sounds/systems/tcas.wav", snd_test::wav(snd_test::sine_pcm(600, 1.0, 0.5, 1, 16)));
  soun.SOUND_fill_buffer(71, "systems:", "tcas.wav");
  EXPECT_LT(snd_test::rms(snd_test::render(0.2), 0), 1e-4) << "silent before";
  stg.num_acf = 2;
  flt[1].dob_z = -0.5 * con.nmtomtrs, flt[1].dob_y = 80 / con.mtrstoft;
  SOUND_test_record(true);
  draw();
  draw();
  EXPECT_EQ(SOUND_test_calls().size(), 1u);
  EXPECT_GT(snd_test::rms(snd_test::render(0.3), 0), 0.01) << "the alert plays";
  soun.SOUND_stop();
  soun.SOUND_close();
  SOUND_test_use_loopback(0);
  mnw.sound_avail = mnw.sound_on = 0;
}

// ---------------------------------------------------------------------------
// Compass, pointers, readout
// ---------------------------------------------------------------------------

TEST_F(MovingMap, CompassCourseAndPointers) {
  flt[0].psi = 30, flt[0].h_path = 30;
  nav.OBS_mag[0][0] = 90, nav.hdef_dots[0][0] = 1, nav.ntf[0][0] = 1;
  nav.OBS_mag[4][0] = 45, nav.hdef_dots[4][0] = -2, nav.ntf[4][0] = 2;
  nav.hdg_hold_mag[0] = 100;
  struct Case {
    int  mode, hsi, hsi_sel, nav1, sel1;
    std::vector<int> frames;  // layer 2 frames, in order
    int  rose, frame3;
  } cases[] = {
      // Heading up, NAV1 without a station: scale, TO, arrow; no bar.
      {0, 0, 0, 0, 1, {2, 3, 0, 9, 10, 12}, 0, 1},
      // With the station: the bar too, and pointer 1 on NAV1.
      {0, 0, 0, 3, 2, {2, 3, 0, 1, 5, 9, 10, 12}, 0, 1},
      // GPS: the bar always, FROM.
      {1, 0, 2, 0, 1, {2, 4, 0, 1, 9, 10, 12}, 0, 1},
      // Track up: no course elements, the heading mark.
      {2, 0, 0, 3, 2, {5, 9, 10, 11}, 0, 0},
      // HSI look: frames 14 on.
      {0, 1, 0, 3, 2, {16, 17, 14, 15, 19, 23, 24, 26}, 1, 3},
      {3, 1, 0, 3, 2, {19, 23, 24, 25}, 1, 2},
      // A plug-in's source 7: no course elements, the rest as usual.
      {0, 0, 7, 3, 2, {5, 9, 10, 12}, 0, 1},
      // North up: nothing of the face.
      {4, 0, 0, 3, 2, {}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " hsi " << c.hsi << " src " << c.hsi_sel);
    nav.map_mode = c.mode, nav.map_mode_is_HSI = c.hsi, nav.HSI_sel[0] = c.hsi_sel;
    nav.nav_type[0] = c.nav1, nav.EFIS_1_sel[0] = c.sel1;
    const Drawn d = draw();
    std::vector<int> got;
    for (const auto& o : overlays_on(2)) got.push_back(o.frame);
    EXPECT_EQ(got, c.frames);
    const auto rose = overlays_on(1);
    if (c.rose < 0) {
      EXPECT_TRUE(rose.empty());
    } else {
      ASSERT_EQ(rose.size(), 1u);
      EXPECT_EQ(rose[0].frame, c.rose);
      EXPECT_FLOAT_EQ(rose[0].angle, -30.0f);
    }
    const auto f3 = overlays_on(3);
    if (c.frame3 < 0) {
      EXPECT_TRUE(f3.empty());
      EXPECT_EQ(d.readout(), "");
    } else {
      ASSERT_EQ(f3.size(), 1u);
      EXPECT_EQ(f3[0].frame, c.frame3);
      EXPECT_EQ(d.readout(), "030");
    }
  }
  // Angles of the course elements: heading 30, OBS 90.
  nav.map_mode = 0, nav.map_mode_is_HSI = 0, nav.HSI_sel[0] = 0, nav.nav_type[0] = 3;
  draw();
  const auto l2 = overlays_on(2);
  EXPECT_FLOAT_EQ(l2[0].angle, 90 - (30 - 90));  // the scale
  EXPECT_FLOAT_EQ(l2[2].angle, 60);             // the arrow: OBS - M
  EXPECT_NEAR(l2[3].x, std::cos(-60 * M_PI / 180) * 14, 1e-4);
  EXPECT_NEAR(l2[3].y, std::sin(-60 * M_PI / 180) * 14, 1e-4);
  EXPECT_FLOAT_EQ(l2[5].angle, 70);  // the selected heading, 100 - 30
}

TEST_F(MovingMap, HeadingReadoutDigitsAndHeight) {
  const struct {
    float psi;
    const char* text;
  } cases[] = {{7.9f, "007"}, {0, "000"}, {359.5f, "359"}, {-0.0f, "000"}, {123.4f, "123"}};
  for (auto c : cases) {
    flt[0].psi = c.psi;
    EXPECT_EQ(draw().readout(), c.text) << c.psi;
  }
  env.mag_var = 10;
  flt[0].psi  = 350;
  EXPECT_EQ(draw().readout(), "360") << "360 stays 360";
  env.mag_var = 0;
  for (float size : {1.0f, 1.5f})
    for (int hsi : {0, 1}) {
      SCOPED_TRACE(testing::Message() << size << " hsi " << hsi);
      s_size = size, nav.map_mode_is_HSI = hsi, nav.map_mode = 0;
      const auto q = draw().readout_quads();
      ASSERT_EQ(q.size(), 3u);
      // Base: half the background's 128 + 4 with the HSI look, half the
      // frame overlay's 96 otherwise; minus 14, times the size.
      const float b = hsi ? 68.0f : 48.0f;
      EXPECT_FLOAT_EQ(q[0].y0, std::round(MY + (b - 14) * size));
      EXPECT_FLOAT_EQ(q[0].y1 - q[0].y0, 12 * size);
      EXPECT_FLOAT_EQ(q[0].x1 - q[0].x0, 6 * size);
      EXPECT_FLOAT_EQ(q[1].x0 - q[0].x0, 6.0f);
      EXPECT_FLOAT_EQ(q[0].x0, std::round(CX - 9 * size));
    }
}

TEST_F(MovingMap, AFrameWithLabelsTrafficAndPlanTouchesNoHeap) {
  apt_lcl_to_wrl[0] = 0, apt_lcl_max = 0;
  ndb_lcl_to_wrl[0] = 0, ndb_lcl_max = 0;
  vor_lcl_to_wrl[0] = 2, vor_lcl_max = 0;
  fix_lcl_to_wrl[0] = 0, fix_lcl_to_wrl[1] = 1, fix_lcl_max = 1;
  flt[0].dob_lat = 34.0954, flt[0].dob_lon = -117.2345;
  flt[0].dob_x = -21500, flt[0].dob_z = -10600;
  plan_test::set_route();
  stg.num_acf = 3, stg.draw_boats = 1;
  flt[1].dob_x = flt[0].dob_x + 2000, flt[1].dob_z = flt[0].dob_z - 3000, flt[1].dob_y = 200;
  flt[2].dob_x = flt[0].dob_x - 900, flt[2].dob_z = flt[0].dob_z - 500, flt[2].dob_y = -20;
  env.boat_x[0] = (float)flt[0].dob_x, env.boat_z[0] = (float)flt[0].dob_z - 5000;
  nav.gps_type = GPS_KIND_NDB, nav.gps_use_index = 0, nav.gps_ndb_index = 0;
  nav.nav_type[0] = 3, nav.EFIS_1_sel[0] = 2;
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  // The recorders' own lists must not grow inside the counted frames.
  overlays().reserve(1000);
  seen_calls().reserve(1000);
  for (int sel : {0, 1, 2}) {
    nav.map_range_sel = sel;
    frame(), frame();  // the driver's own one-time work done
    const int64_t before = test_alloc_count();
    frame(), frame();
    EXPECT_EQ(test_alloc_count() - before, 0) << "range " << sel;
  }
  nav.map_range_sel = 0;
  EXPECT_GT(draw().glyph_count(), 10) << "labels were drawn";
}

// ---------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------

// Layer 2 with its atlas colour-coded and everything else clear: the VOR
// cell red, the label glyph column green, the readout columns blue, the
// cells of traffic above and far cyan, below and near magenta. The
// other layers clear, so only the map's own quads show.
void load_coded_layers() {
  auto clear = [](int slot, int w, int h) {
    scratch_dx = w, scratch_dy = h;
    std::memset(scratch_array, 0, 512 * 512 * 4);  // the padded rows too
    tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                      "scratch_array-clear-" + std::to_string(slot));
  };
  clear(647 + SLOT, 384, 128);
  clear(947 + SLOT, 256, 128);
  clear(1547 + SLOT, 512, 96);
  scratch_dx = scratch_dy = 512;
  std::memset(scratch_array, 0, 512 * 512 * 4);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      uint8_t* p = scratch_array + ((size_t)y * 512 + x) * 4;
      if (x >= 408 && x < 424 && y >= 240 && y < 256) p[0] = 255, p[3] = 255;
      else if (x >= 456 && x < 462 && y >= 4 && y < 212) p[1] = 255, p[3] = 255;  // glyphs but the blank
      else if (x >= 458 && x < 494 && y >= 226 && y < 286) p[2] = 255, p[3] = 255;
      else if (x >= 392 && x < 408 && y >= 176 && y < 192) p[1] = p[2] = 255, p[3] = 255;  // traffic above, far
      else if (x >= 440 && x < 456 && y >= 176 && y < 192) p[0] = p[2] = 255, p[3] = 255;  // below, near
    }
  tman.load_texture(1, TEX_LOAD_TEXTURE, 1247 + SLOT, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                    "scratch_array-coded-atlas");
}

// The box of the pixels whose colour has channel 'ch' full and the others
// dark, within rows y0..y1 of the frame (window rows from the bottom).
struct Box {
  int x0 = 99999, y0 = 99999, x1 = -1, y1 = -1, n = 0;
  float cx() const { return (x0 + x1 + 1) / 2.0f; }
  float cy() const { return (y0 + y1 + 1) / 2.0f; }
};
Box box_of(const std::vector<uint8_t>& px, int ch, int y0 = 0, int y1 = 767) {
  Box b;
  for (int y = y0; y <= y1; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
      if (p[ch] < 200 || p[(ch + 1) % 3] > 60 || p[(ch + 2) % 3] > 60) continue;
      b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y), b.n++;
    }
  return b;
}

TEST_F(MovingMap, PixelsOfTheVorItsLabelAndTheReadout) {
  load_coded_layers();
  one_vor_north(10.0f);  // clear of the readout at the top
  nav.map_range_sel = 2;
  const struct {
    int   mode;
    float psi, v_msc, trk;
    float x, y;  // where the VOR lands, pixels from the map centre
  } cases[] = {
      {0, 0, 0, 0, 0, 16},      // heading up
      {0, 90, 0, 0, -16, 0},    // heading east: north lies to the left
      {2, 0, 50, 270, 16, 0},   // track west: north to the right
      {4, 90, 0, 0, 0, 16},     // north up
  };
  std::vector<uint8_t> px;  // one buffer for every case's frame
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " psi " << c.psi);
    nav.map_mode = c.mode, flt[0].psi = c.psi, flt[0].V_msc = c.v_msc, flt[0].h_path = c.trk;
    glClear(GL_COLOR_BUFFER_BIT);
    overlays().clear();
    frame();
    test_read_frame_into(px, 1024, 768);
    if (c.mode == 0 && c.psi == 0) test_write_build_png("moving_map_coded.png", 1024, 768, px);
    const Box red = box_of(px, 0);
    ASSERT_GT(red.n, 200);
    EXPECT_NEAR(red.cx(), CX + c.x, 1.0f);
    EXPECT_NEAR(red.cy(), MY + c.y, 1.0f);
    EXPECT_EQ(red.x1 - red.x0, 15);
    // The label "MQX": three green glyphs of 4 x 6 from 6 pixels left of
    // the symbol's centre, 11 below it.
    const Box green = box_of(px, 1, (int)(red.cy() - 12), (int)(red.cy() - 4));
    EXPECT_NEAR(green.x0, red.cx() - 6, 1.0f);
    EXPECT_NEAR(green.x1 + 1, red.cx() + 6, 1.0f);
    EXPECT_EQ(green.y1 - green.y0, 5);
    // Nothing red or green outside the window.
    for (const Box& b : {red, green}) {
      EXPECT_GE(b.x0, CX - 64);
      EXPECT_LE(b.x1, CX + 64);
      EXPECT_GE(b.y0, MY - 64);
      EXPECT_LE(b.y1, MY + 64);
    }
    // The readout: three blue digits, 6 x 12, from 9 left of the centre.
    const Box blue = box_of(px, 2);
    if (c.mode == 4) {
      EXPECT_EQ(blue.n, 0);
    } else {
      EXPECT_EQ(blue.x0, CX - 9);
      EXPECT_EQ(blue.x1 + 1, CX + 9);
      EXPECT_EQ(blue.y1 - blue.y0 + 1, 12);
    }
  }
  // A VOR beyond the top edge: no red at all; one on it: cut at the edge.
  one_vor_north(45.0f);
  nav.map_mode = 0, flt[0].psi = 0;
  glClear(GL_COLOR_BUFFER_BIT);
  frame();
  EXPECT_EQ(box_of(test_read_frame(1024, 768), 0).n, 0);
  vec_nav[2].lat = 34.0f, vec_nav[2].lon = -117.0f;
  flt[0].dob_z = 40.0 * con.nmtomtrs;
  glClear(GL_COLOR_BUFFER_BIT);
  frame();
  const Box edge = box_of(test_read_frame(1024, 768), 0);
  EXPECT_EQ(edge.y1 + 1, MY + 64) << "the window cuts the symbol's upper half";
  EXPECT_EQ(edge.y0, MY + 64 - 8);
}

// The generated planet's airports round KSBD as a pilot sees them leaving
// westward: the region's airports listed as the region load lists them
// (by their first runway, in file order), the aircraft at KSBD heading 270
// on the 80-nm range, KONT 18 nm and KLAX about 59 nm ahead, each symbol
// with its identifier under it (the pictures moving_map_ksbd_west_40nm.png
// and _80nm.png, with the map's generated art, kept for a person; the
// region's heliports left out of its list, whose 231 pads would bury the
// fields' labels).
TEST_F(MovingMap, KsbdWestboundShowsOntarioAndLosAngeles) {
  const std::string app = test_app_folder();
  ASSERT_FALSE(app.empty()) << "KAVREL_APP_DIR names no app folder";
  env.planet = 0, env.lat_sou = 33.0f, env.lon_wes = -119.0f;  // region centre 34 N, 117.5 W
  ear_path   = app + "Resources:Earth nav data:";
  ASSERT_EQ(IO_apt(0, ""), 1);
  apt_lcl_max = -1;
  for (size_t i = 0; i < vec_apt.size() && apt_lcl_max < 299; ++i) {
    const vec_apt_struct& a = vec_apt[i];
    if (a.apt_type != 17 && !a.rwy.empty() && a.rwy[0].lat >= 33.0f && a.rwy[0].lat <= 35.0f && a.rwy[0].lon >= -119.0f && a.rwy[0].lon <= -116.0f)
      apt_lcl_to_wrl[++apt_lcl_max] = (int)i;
  }
  const double lat = ksbd::lat, lon = ksbd::lon;
  flt[0].dob_lat = lat, flt[0].dob_lon = lon;
  flt[0].dob_x = (lon + 117.5) * con.planet_deg_mtrs * std::cos(lat * con.degtorad);
  flt[0].dob_z = (34.0 - lat) * con.planet_deg_mtrs;
  flt[0].psi = 270.0f;
  nav.map_mode = 0, nav.map_range_sel = 3;
  const Drawn d = draw();
  std::map<std::string, std::pair<float, float>> at;  // label -> symbol centre, pixels from the map centre
  for (const auto& s : d.symbols(1, 8)) at[d.label_at(s.cx() - 8, s.cy() - 11)] = {s.cx() - CX, s.cy() - MY};
  ASSERT_TRUE(at.count("KSBD")) << "the aircraft's own field";
  ASSERT_TRUE(at.count("KONT"));
  ASSERT_TRUE(at.count("KLAX"));
  // Heading west, west is up (+y) and south to the left: 64 pixels are 80 nm.
  const float px_nm = 64.0f / 80.0f;
  EXPECT_NEAR(at["KONT"].second, 18.2f * px_nm, 2.0f);
  EXPECT_NEAR(at["KONT"].first, -2.4f * px_nm, 2.0f);
  EXPECT_NEAR(at["KLAX"].second, 58.0f * px_nm, 3.0f);
  EXPECT_NEAR(at["KLAX"].first, -9.0f * px_nm, 3.0f);
  // The picture with the map's generated art (its four lit layers, as the
  // panel loads them), for a person to read the identifiers.
  const std::string saved_bmp = bmp_path, saved_app = app_path;
  bmp_path = app + "Resources/bitmaps/", app_path = app;
  std::string stem            = ins_path[219].substr(0, ins_path[219].size() - 4);
  for (char& c : stem)
    if (c == ':') c = '/';
  for (int L = 0; L < 4; ++L) {
    const std::string f = stem + "-" + std::to_string(L + 1) + ".png";
    if (std::filesystem::exists(bmp_path + f))
      EXPECT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 647 + 300 * L + SLOT, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, f)) << f;
  }
  // At twice the size, on the 40-nm range (KONT) and the 80-nm one (KLAX).
  s_size = 2.0f;
  for (int sel : {2, 3}) {
    nav.map_range_sel = sel;
    glClear(GL_COLOR_BUFFER_BIT);
    frame();
    test_write_build_png(sel == 2 ? "moving_map_ksbd_west_40nm.png" : "moving_map_ksbd_west_80nm.png", 1024, 768,
                         test_read_frame(1024, 768));
  }
  bmp_path = saved_bmp, app_path = saved_app;
}

// The generated planet's navaids, read from the app folder as the program
// reads them, in KSBD's region (33 to 35 N, 119 to 116 W): the aircraft 20
// nm due south of the region's first VOR, which lands half-way up the
// window (heading up) and turns with each orientation as the rotation by
// the map-up heading says; its label under it; the readout's cells at sizes
// 1 and 1.5; nothing coded outside the window; the plan line's pixels on
// its leg; traffic above and below by their cells' colours. The region's
// lists hold that VOR and the VORs and NDBs more than 80 nm from it (the
// window reaches 40 nm from an aircraft 20 nm off), so that its symbol is
// the one drawn.
TEST_F(MovingMap, PixelsOverThePlanetDataAroundKsbd) {
  const std::string app = test_app_folder();
  ASSERT_FALSE(app.empty()) << "KAVREL_APP_DIR names no app folder";
  env.planet = 0, env.lat_sou = 33.0f, env.lon_wes = -119.0f;  // region centre 34 N, 117.5 W
  ear_path   = app + "Resources:Earth nav data:";
  ASSERT_EQ(IO_nav(0), 1);
  int mqx = -1, vors = 0;
  vor_lcl_max = ndb_lcl_max = -1;
  for (size_t i = 0; i < vec_nav.size(); ++i) {
    const vec_nav_struct& a = vec_nav[i];
    if (a.lat < 33.0f || a.lat >= 35.0f || a.lon < -119.0f || a.lon >= -116.0f || a.type != 3) continue;
    if (mqx < 0 && std::strlen(a.nav_id) == 3) mqx = (int)i;
    ++vors;
  }
  ASSERT_GE(mqx, 0) << "a VOR of the planet data in the region";
  ASSERT_GE(vors, 2) << "it and at least one more VOR in the region";
  const std::string mqx_id = vec_nav[mqx].nav_id;
  for (size_t i = 0; i < vec_nav.size(); ++i) {
    const vec_nav_struct& a = vec_nav[i];
    if (a.lat < 33.0f || a.lat >= 35.0f || a.lon < -119.0f || a.lon >= -116.0f) continue;
    const double dy = (a.lat - vec_nav[mqx].lat) * 60.0, dx = (a.lon - vec_nav[mqx].lon) * 60.0 * std::cos(a.lat * con.degtorad);
    if ((int)i != mqx && std::hypot(dx, dy) < 80.0) continue;
    if (a.type == 3 && vor_lcl_max < 299) vor_lcl_to_wrl[++vor_lcl_max] = (int)i;
    if (a.type == 2 && ndb_lcl_max < 299) ndb_lcl_to_wrl[++ndb_lcl_max] = (int)i;
  }
  // The map's flat projection of the VOR, the aircraft 20 nm south of it.
  const double lat = vec_nav[mqx].lat, lon = vec_nav[mqx].lon;
  flt[0].dob_x = (lon + 117.5) * con.planet_deg_mtrs * std::cos(lat * con.degtorad);
  flt[0].dob_z = (34.0 - lat) * con.planet_deg_mtrs + 20.0 * con.nmtomtrs;
  load_coded_layers();
  // The frame layer as high as the window, so that the readout (14 under
  // its top) clears a symbol half-way up.
  scratch_dx = 512, scratch_dy = 128;
  std::memset(scratch_array, 0, 512 * 512 * 4);
  tman.load_texture(1, TEX_LOAD_TEXTURE, 1547 + SLOT, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                    "scratch_array-clear-frame-128");
  nav.map_range_sel = 2;
  const struct {
    int   mode;
    float psi, v_msc, trk;
    float x, y;  // where the VOR lands, in halves of y_hi from the map centre
  } cases[] = {
      {0, 0, 0, 0, 0, 1},                   // heading up: straight ahead
      {0, 30, 0, 0, -0.5f, 0.8660254f},     // heading 030: north turned 30 degrees left
      {2, 0, 50, 90, -1, 0},                // track 090: north to the left
      {4, 135, 0, 0, 0, 1},                 // north up whatever the heading
  };
  std::vector<uint8_t> px;  // one buffer for every case's frame
  for (float size : {1.0f, 1.5f})
    for (auto c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << " psi " << c.psi << " size " << size);
      s_size = size;
      nav.map_mode = c.mode, flt[0].psi = c.psi, flt[0].V_msc = c.v_msc, flt[0].h_path = c.trk;
      glClear(GL_COLOR_BUFFER_BIT);
      frame();
      test_read_frame_into(px, 1024, 768);
      const float half = 32.0f * size;  // y_hi / 2: the window is 128 high
      const Box   red  = box_of(px, 0);
      ASSERT_GT(red.n, 200) << mqx_id << "'s symbol alone";
      EXPECT_EQ(red.x1 - red.x0, 15);
      EXPECT_NEAR(red.cx(), CX + c.x * half, 1.0f);
      EXPECT_NEAR(red.cy(), MY + c.y * half, 1.0f);
      const Box green = box_of(px, 1, (int)(red.cy() - 12), (int)(red.cy() - 4));
      EXPECT_NEAR(green.x0, red.cx() - 6, 1.0f) << "a three-letter label under the symbol";
      EXPECT_NEAR(green.x1 + 1, red.cx() + 6, 1.0f);
      for (const Box& b : {red, green}) {
        EXPECT_GE(b.x0, CX - 64 * size);
        EXPECT_LE(b.x1, CX + 64 * size);
        EXPECT_GE(b.y0, MY - 64 * size);
        EXPECT_LE(b.y1, MY + 64 * size);
      }
      const Box blue = box_of(px, 2);
      if (c.mode == 4) {
        EXPECT_EQ(blue.n, 0) << "no readout north up";
      } else {
        // Three digits 6 x 12 times the size, 6 pixels apart, from 9 left
        // (on a whole pixel; a scaled cell's edge texel blends with the next).
        EXPECT_NEAR(blue.x0, std::lround(CX - 9 * size), 1.0f);
        EXPECT_NEAR(blue.x1 + 1 - blue.x0, 12 + 6 * size, 1.0f);
        EXPECT_NEAR(blue.y1 - blue.y0 + 1, 12 * size, 1.0f);
        EXPECT_NEAR(blue.y0, MY + 50 * size, 1.0f);
      }
      // The label reads back from its glyph cells.
      const Drawn d = draw();
      const auto  v = d.symbols(1, 6);
      ASSERT_EQ(v.size(), 1u);
      EXPECT_EQ(d.label_at(v[0].cx() - 6, v[0].cy() - 11), mqx_id);
    }
  // The plan line from the aircraft (20 nm south of the VOR again, now by the
  // world's own conversion, which the line uses) to the VOR, entry 0 and the
  // next, in colour 52 (yellow here): its pixels on the computed segment,
  // every row of its middle drawn.
  s_size = 1.0f, nav.map_mode = 0, flt[0].psi = 0.0f, flt[0].V_msc = 0.0f;
  flt[0].dob_lat = lat - 20.0 / 60.0, flt[0].dob_lon = lon, flt[0].dob_ele = 0.0;
  double ax, ay, az, vx2, vy2, vz2;
  xdob_xyz_with_latlonel(&ax, &ay, &az, flt[0].dob_lat, flt[0].dob_lon, 0.0);
  xdob_xyz_with_latlonel(&vx2, &vy2, &vz2, lat, lon, 0.0);
  flt[0].dob_x = ax, flt[0].dob_z = az;
  const double k  = 64.0 / (40.0 * con.nmtomtrs);
  const double ex = (vx2 - ax) * k, ey = -(vz2 - az) * k;  // the leg's far end from the centre
  nav.fms_type[0] = FMS_TYPE_VOR, nav.fms_lat[0] = (float)lat, nav.fms_lon[0] = (float)lon;
  nav.fms_next_index = 0;
  GLfloat was[4];  // the palette's colour 52, put back afterwards
  OGL_setcolorINDEX(52, 1.0f);
  glGetFloatv(GL_CURRENT_COLOR, was);
  OGL_assigncolor(52, 1.0f, 1.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  frame();
  test_read_frame_into(px, 1024, 768);
  int astray = 0;
  std::vector<bool> rows(768, false);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
      if (p[0] < 200 || p[1] < 200 || p[2] > 60) continue;
      // Distance of the pixel's centre from the segment.
      const double qx = x + 0.5 - CX, qy = y + 0.5 - MY;
      const double t  = std::clamp((qx * ex + qy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
      const bool   on = std::hypot(qx - t * ex, qy - t * ey) <= 1.5;
      astray += !on;
      if (on) rows[y] = true;
    }
  EXPECT_GT(ey, 30.0) << "the VOR about half-way up";
  int drawn = 0;
  for (int y = (int)(MY + ey * 0.3); y <= (int)(MY + ey * 0.7); ++y) drawn += rows[y];
  EXPECT_EQ(drawn, (int)(MY + ey * 0.7) - (int)(MY + ey * 0.3) + 1) << "every row of the leg's middle";
  EXPECT_EQ(astray, 0);
  OGL_assigncolor(52, was[0], was[1], was[2]);
  clear_an_entry(0);
  // Traffic by colour: 20 nm west and 10 north 600 ft above (far, cyan);
  // 3 nm east 200 ft below (near, magenta), 1.6 pixels a mile.
  stg.num_acf = 3;
  const double nm = con.nmtomtrs;
  flt[1].dob_x = ax - 20 * nm, flt[1].dob_z = az - 10 * nm, flt[1].dob_y = flt[0].dob_y + 600 / con.mtrstoft;
  flt[2].dob_x = ax + 3 * nm, flt[2].dob_z = az, flt[2].dob_y = flt[0].dob_y - 200 / con.mtrstoft;
  glClear(GL_COLOR_BUFFER_BIT);
  frame();
  const auto tp = test_read_frame(1024, 768);
  auto       pair_box = [&](int a, int b) {
    Box r;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) {
        const uint8_t* p = &tp[((size_t)y * 1024 + x) * 4];
        if (p[a] < 200 || p[b] < 200 || p[3 - a - b] > 60) continue;
        r.x0 = std::min(r.x0, x), r.x1 = std::max(r.x1, x), r.y0 = std::min(r.y0, y), r.y1 = std::max(r.y1, y), r.n++;
      }
    return r;
  };
  const Box far = pair_box(1, 2), near = pair_box(0, 2);
  ASSERT_GT(far.n, 200) << "one far symbol, its label's cells over its lowest rows";
  EXPECT_EQ(far.x1 - far.x0, 15);
  EXPECT_NEAR(far.cx(), CX - 32, 1.0f);
  EXPECT_NEAR(far.cy(), MY + 16, 1.0f);
  ASSERT_GT(near.n, 200) << "one near symbol (the map centre's plane is no quad of the batch)";
  EXPECT_NEAR(near.cx(), CX + 4.8f, 1.0f);
  EXPECT_NEAR(near.cy(), MY, 1.0f);
  stg.num_acf = 1;
  vec_nav.clear();
  nav_hash.clear();
}

// ---------------------------------------------------------------------------
// Variants and hostile values
// ---------------------------------------------------------------------------

TEST_F(MovingMap, WeatherRadarAndFailures) {
  one_vor_north(20);
  nav.fms_lat[0] = north_lat(10), nav.fms_lon[0] = -117.0f;
  // The radar: its own overlay only, whatever the range and switches say.
  s_type = 226;
  nav.map_range_sel = 0;
  Drawn d = draw();
  EXPECT_EQ(d.symbol_count(), 0);
  EXPECT_TRUE(d.lines.empty());
  ASSERT_EQ(overlays().size(), 1u);
  EXPECT_EQ(overlays()[0].layer, 1);
  EXPECT_FLOAT_EQ(mnw.win_y, CY - 30);
  // The second display failed, or no power: nothing at all.
  s_type = 219;
  flt[0].fail_stat[15] = 6;
  d = draw();
  EXPECT_TRUE(d.quads.empty());
  EXPECT_TRUE(overlays().empty());
  flt[0].fail_stat[15] = 0;
  // A heading or centre that is no number: no map that frame.
  for (float bad : {std::nanf(""), HUGE_VALF}) {
    flt[0].psi = bad;
    d = draw();
    EXPECT_TRUE(d.quads.empty()) << bad;
    flt[0].psi = 0;
    cus_dat_1[219] = bad;
    EXPECT_TRUE(draw().quads.empty()) << bad;
    cus_dat_1[219] = 0;
  }
  // The multi-function display's map: 40 nm, track up, whole layer wide.
  s_type = 234;
  d = draw();
  EXPECT_EQ(d.symbols(1, 6).size(), 0u) << "no VORs on it";
  EXPECT_EQ(overlays_on(0).size(), 1u);
}

TEST_F(MovingMap, PluginValuesSweep) {
  apt_lcl_to_wrl[0] = 0, apt_lcl_max = 0;
  vor_lcl_to_wrl[0] = 2, vor_lcl_max = 0;
  fix_lcl_to_wrl[0] = 1, fix_lcl_max = 0;
  stg.num_acf = 40;
  const int ints[] = {-1, 5, 99, 7, 2, -7, 1 << 30};
  const float reals[] = {std::nanf(""), 1e30f, -1e30f, 0.0f};
  for (int type : {219, 222, 225, 226, 234})
    for (int v : ints) {
      s_type = type;
      nav.map_mode = v, nav.map_range_sel = v, nav.arg_mode = v, nav.HSI_sel[0] = v;
      nav.EFIS_1_sel[0] = nav.EFIS_2_sel[0] = v, nav.map_mode_is_HSI = v & 1;
      nav.gps_type = v, nav.gps_use_index = v;
      nav.gps_apt_index = nav.gps_vor_index = nav.gps_ndb_index = nav.gps_fix_index = v;
      nav.fms_next_index = v;
      for (float r : reals) {
        flt[0].psi = r, flt[0].h_path = r, flt[0].V_msc = 1.5f;
        nav.fms_lat[3] = r, nav.fms_lon[3] = r;
        for (int i = 1; i < FLT_SLOT_COUNT; ++i) flt[i].dob_x = r, flt[i].dob_y = r, flt[i].dob_z = r;
        draw();
      }
    }
  SUCCEED();
}

}  // namespace moving_map
