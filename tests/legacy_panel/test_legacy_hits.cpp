// test_legacy_hits.cpp -- the legacy HITS display and weapons camera: the
// head-up tapes with their ground shading, the runway outlines and approach
// frames in the world (search box, glass clip, frame table, night vision),
// the page buttons and pages, the vertical-speed tape and readouts, the
// weapon the camera picks and steers; pixel checks on the probe sheets.
#include <cmath>
#include <limits>
#include <vector>

#include "legacy_panel/OLD_hits.h"
#include "legacy_panel/OLD_p_update.h"
#include "legacy_radio_support.h"
#include "nav/io_apt_nav.h"
#include "render/HLCamera.h"
#include "scenery/fin_scn.h"

namespace legacy_hits_test {

using legacy_radio_test::LegacyRadios;
using legacy_radio_test::region_probe;

// One primitive of a capture, window coordinates less the instrument origin
// (quads) or as the camera put them (lines), with its first vertex's colour.
struct Prim {
  std::vector<FeedbackVertex> v;
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  float s0 = 1e30f, s1 = -1e30f, t0 = 1e30f, t1 = -1e30f;
  float cx() const { return (x0 + x1) * 0.5f; }
  float cy() const { return (y0 + y1) * 0.5f; }
};
struct Shot {
  std::vector<Prim> quads, lines;
};

constexpr float OX = 512.0f, OY = 400.0f;  // the slot's centre in the window

class LegacyHits : public LegacyRadios {
public:
  // Everything 'draw' sends down the GL, in feedback.
  template <class F> static Shot shoot(F draw, float ox = OX, float oy = OY);

protected:
  void SetUp() override {
    LegacyRadios::SetUp();
    OLD_test_reset_hits();
    apt_lcl_max = -1;
    vec_apt.clear();
    vec_rwy_geo.clear();
    ren.FOV     = 45.0f;
    ren.hud_brt = 1.0f;
    ren.night_vision_on = 0;
    ren.view_type_act   = 1516;  // outside: no glass clip unless a test asks
    stg.bom_armed       = 1;
    for (int w = 0; w < VEH_WPN; ++w) veh[0].wpn[w].type = 0;
  }
  void TearDown() override {
    OLD_test_reset_hits();
    vec_apt.clear();
    vec_rwy_geo.clear();
    apt_lcl_max = -1;
    LegacyRadios::TearDown();
  }
  // Slot context of 'type' at 'size', centred at (OX, OY), powered, the
  // mouse far away.
  static void hits_slot(int type, float size = 1.0f) {
    context_for(0, type, size, OX, OY);
    ins_esys = ins_avio = ins_ac = 1;
    ins_copi01 = ins_emer01 = 0;
    set_panel_mouse(PanelMouse{}, OX, OY);
    mnw.cursor_type = 0;
  }
  // The mouse at (dx, dy) from the slot centre.
  static void at(float dx, float dy, bool click, bool held = false) {
    PanelMouse m;
    m.dx = dx, m.dy = dy, m.clicked = click ? 1 : 0, m.held = held ? 1 : 0;
    set_panel_mouse(m, mnw.win_x, mnw.win_y);
  }
  template <class F> static Shot shoot_impl(F draw, float ox, float oy) {
    Feedback fb(1 << 20);
    fb.textured = true;
    fb.begin();
    draw();
    fb.end();
    Shot out;
    auto make = [&](std::vector<FeedbackVertex> c, bool shift) {
      Prim p;
      for (FeedbackVertex& v : c) {
        if (shift) v.x -= ox, v.y -= oy;
        v.s *= 512.0f, v.t *= 512.0f;
        p.x0 = std::min(p.x0, v.x), p.x1 = std::max(p.x1, v.x);
        p.y0 = std::min(p.y0, v.y), p.y1 = std::max(p.y1, v.y);
        p.s0 = std::min(p.s0, v.s), p.s1 = std::max(p.s1, v.s);
        p.t0 = std::min(p.t0, v.t), p.t1 = std::max(p.t1, v.t);
      }
      p.v = std::move(c);
      return p;
    };
    std::vector<FeedbackVertex> pending;
    for (size_t p = 0; p < fb.polygon_first.size(); ++p) {
      std::vector<FeedbackVertex> c(fb.vertices.begin() + fb.polygon_first[p],
                                    fb.vertices.begin() + fb.polygon_first[p] + fb.polygon_size[p]);
      if (c.size() != 3) {
        out.quads.push_back(make(c, true));
        continue;
      }
      if (pending.empty()) {
        pending = c;
        continue;
      }
      for (const FeedbackVertex& v : c) {
        bool seen = false;
        for (const FeedbackVertex& u : pending) seen |= u.x == v.x && u.y == v.y;
        if (!seen) pending.push_back(v);
      }
      out.quads.push_back(make(pending, true));
      pending.clear();
    }
    if (!pending.empty()) out.quads.push_back(make(pending, true));
    for (int first : fb.line_first)
      out.lines.push_back(make({fb.vertices[(size_t)first], fb.vertices[(size_t)first + 1]}, false));
    return out;
  }
  // The projection in force moved by a tiny depth that no projection the
  // drawers set has: whether it is still in force tells that none was set.
  static void mark_projection() {
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glTranslated(0, 0, 0.125);
    glMatrixMode(GL_MODELVIEW);
  }
  static bool projection_marked() {
    GLdouble p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    return std::fabs(p[14] + 0.125) < 1e-9;  // the panel's projection has 0 there
  }
  // Quads whose left edge lies at x (within 0.01) and whose bottom at y.
  static int quads_at(const Shot& s, float x, float y) {
    int n = 0;
    for (const Prim& q : s.quads) n += std::fabs(q.x0 - x) < 0.01f && std::fabs(q.y0 - y) < 0.01f;
    return n;
  }
  static int quads_left_at(const Shot& s, float x) {
    int n = 0;
    for (const Prim& q : s.quads) n += std::fabs(q.x0 - x) < 0.01f;
    return n;
  }
  // The selection mark (near sheet cell centred at 400, 232).
  static const Prim* mark(const Shot& s) {
    for (const Prim& q : s.quads)
      if (std::fabs(q.s0 - 385) < 0.01f && std::fabs(q.s1 - 415) < 0.01f && std::fabs(q.t0 - 222) < 0.01f) return &q;
    return nullptr;
  }
  // Whether every quad of 'want' is among 'got' at the same place and texels.
  static bool contains(const Shot& got, const Shot& want) {
    for (const Prim& w : want.quads) {
      bool found = false;
      for (const Prim& g : got.quads)
        found |= std::fabs(g.x0 - w.x0) < 0.01f && std::fabs(g.y0 - w.y0) < 0.01f && std::fabs(g.x1 - w.x1) < 0.01f &&
                 std::fabs(g.s0 - w.s0) < 0.01f && std::fabs(g.t0 - w.t0) < 0.01f;
      if (!found) return false;
    }
    return !want.quads.empty();
  }
};

template <class F> Shot LegacyHits::shoot(F draw, float ox, float oy) { return shoot_impl(draw, ox, oy); }

// ---------------------------------------------------------------------------
// Head-up symbols
// ---------------------------------------------------------------------------

constexpr float X1 = -113, Y1 = -26, X2 = 114, Y2 = 154, CY = 64;  // the HITS rectangle and its centre row

Shot hud_shot() {
  return LegacyHits::shoot([] { OLD_plot_nrml_hud(X1, Y1, X2, Y2, 1); });
}

TEST_F(LegacyHits, HudSpeedTapeTicksAndLabels) {
  hits_slot(227);
  ins_esys = 0;
  flt[0].ind_v_kts[0] = 120;
  EXPECT_TRUE(hud_shot().quads.empty()) << "no power: not even the tapes";
  ins_esys = 1;
  struct Case {
    const char* note;
    float       kts;
    int         emer;
    float       tick;     // a tick value
    float       offset;   // its place from the centre row
    int         labelled; // its label glyphs
  } cases[] = {
      {"120 at the centre, labelled", 120, 0, 120, 0, 3},
      {"110 20 px below", 120, 0, 110, -20, 3},
      {"130 20 px above", 120, 0, 130, 20, 3},
      {"115 half way, no label", 120, 0, 115, -10, 0},
      {"125 half way, no label", 120, 0, 125, 10, 0},
      {"the emergency set: 125 at the centre", 120, 1, 125, 0, 0},
      {"the emergency set: 130 10 px above", 120, 1, 130, 10, 3},
      {"zero speed: the 0 tick at the centre", 0, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    flt[0].ind_v_kts[0] = c.kts, flt[0].ind_v_kts[1] = 125;
    ins_emer01          = c.emer;
    const Shot  s = hud_shot();
    const float p = CY + c.offset;
    EXPECT_EQ(quads_at(s, X1 + 23 - 3, p - 2), 1) << "the tick glyph";
    EXPECT_EQ(quads_at(s, X1 + 1, p - 5) + quads_at(s, X1 + 7, p - 5) + quads_at(s, X1 + 13, p - 5), c.labelled);
  }
  // Nothing below 0 knots: the lowest tick of a zero speed is 0.
  flt[0].ind_v_kts[0] = 0, ins_emer01 = 0;
  const Shot s = hud_shot();
  for (const Prim& q : s.quads)
    if (std::fabs(q.x0 - (X1 + 20)) < 0.01f) EXPECT_GE(q.y0, CY - 2 - 0.01f);
}

TEST_F(LegacyHits, HudAltitudeTapeAndGroundBands) {
  hits_slot(227);
  // 480 ft: 4.8 at the centre, the tick for 5 two px above, 0 48 below.
  flt[0].ind_h_ft[0] = 480;
  flt[0].y_agl_mtr   = 0;
  Shot s             = hud_shot();
  const float tick_x = X2 - 24 - 3;
  EXPECT_EQ(quads_at(s, tick_x, CY + 2 - 2), 1) << "tick 5";
  EXPECT_EQ(quads_at(s, tick_x, CY - 48 - 2), 1) << "tick 0";
  EXPECT_EQ(quads_at(s, X2 - 19 + 12, CY + 2 - 5), 1) << "label 005's last digit";
  for (const Prim& q : s.quads)
    if (std::fabs(q.x0 - tick_x) < 0.01f) EXPECT_GE(q.y0, CY - 50 - 0.01f) << "nothing below 0 ft";

  // The shading column, x2 - 20 .. x2 - 1: brown up to the ground, blue above.
  struct Case {
    const char* note;
    float       agl_ft;
    float       brown_top;  // relative to the centre row; NAN: no brown
    float       blue_bottom;
  } cases[] = {
      {"on the ground: half and half", 0, 0, 0},
      {"500 ft: ground 50 px below", 500, -50, -50},
      {"740 ft: no brown at all", 740, NAN, -74},
      {"2000 ft: no brown at all", 2000, NAN, -74},
      {"-740 ft: brown to the top", -740, 74, 74},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    flt[0].y_agl_mtr = c.agl_ft / con.mtrstoft;
    s                = hud_shot();
    const Prim* brown = nullptr;
    const Prim* blue  = nullptr;
    for (const Prim& q : s.quads)
      if (std::fabs(q.x0 - (X2 - 20)) < 0.01f && std::fabs(q.x1 - (X2 - 1)) < 0.01f) {
        if (q.v[0].r > 0.4f && q.v[0].b < 0.1f) brown = &q;
        if (q.v[0].b > 0.5f) blue = &q;
      }
    if (std::isnan(c.brown_top)) {
      EXPECT_TRUE(brown == nullptr || brown->y1 - brown->y0 < 0.01f);
    } else {
      ASSERT_NE(brown, nullptr);
      EXPECT_NEAR(brown->y0, CY - 74, 0.05f);
      EXPECT_NEAR(brown->y1, CY + c.brown_top, 0.05f);
    }
    if (c.blue_bottom < 74) {
      ASSERT_NE(blue, nullptr);
      EXPECT_NEAR(blue->y0, CY + c.blue_bottom, 0.05f);
      EXPECT_NEAR(blue->y1, CY + 74, 0.05f);
    }
  }
}

TEST_F(LegacyHits, HudValuesFromPluginsEndTheirTapes) {
  // A plug-in may write any float: the tapes still end and draw a bounded count.
  hits_slot(227);
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f,
                       -1e30f};
  for (float v : bad) {
    flt[0].ind_v_kts[0] = v, flt[0].ind_h_ft[0] = v, flt[0].ind_vvi_fpm[0] = v, flt[0].y_agl_mtr = v;
    const Shot s = shoot([] { OLD_update_HITS(0); });
    EXPECT_LT(s.quads.size(), 3u * 4u * OLD_CLEAR_MAX_TICKS + 100u) << "three tapes of bounded ticks and labels " << v;
  }
}

// ---------------------------------------------------------------------------
// Runway overlay
// ---------------------------------------------------------------------------

// A runway strip of 'n' cross-sections (1 or 2) from end 0 at (x, z) along
// heading psi, 'len' m long and 45 m wide, at height y; 'num' its number.
void add_runway(float x, float z, float psi, float len, int n = 2, const char* num = "01 ", float y = 100.0f) {
  if (vec_apt.empty()) {
    vec_apt.push_back(vec_apt_struct{});
    apt_lcl_to_wrl[0] = 0, apt_lcl_max = 0;
  }
  const float s = std::sin(psi * (float)M_PI / 180), c = std::cos(psi * (float)M_PI / 180);
  vec_rwy_geo_struct g;
  for (int k = 0; k < n; ++k) {
    const float d = n == 1 ? 0 : len * k;
    const float mx = x + d * s, mz = z - d * c;
    vec_rwy_pol_struct p{};
    // Left and right seen along psi: right is (cos, sin) in (x, z).
    p.xyz[0][0] = mx - 22.5f * c, p.xyz[0][1] = y, p.xyz[0][2] = mz - 22.5f * s;
    p.xyz[1][0] = mx + 22.5f * c, p.xyz[1][1] = y, p.xyz[1][2] = mz + 22.5f * s;
    g.vec_rwy_pol.push_back(p);
  }
  vec_rwy_geo.push_back(g);
  vec_rwy_struct r{};
  r.psi_true = psi;
  r.geo_ind  = (int)vec_rwy_geo.size() - 1;
  std::memcpy(r.num_str, num, 3);
  vec_apt[0].rwy.push_back(r);
}

// An orthographic camera over the local frame: top-down (x east to the
// right, north up) or from the west side (z to the right, height up), 'mpp'
// metres a window pixel, centred on (cx, cy) of that plane: top-down cx east,
// cy north (-z); from the side cx the local z, cy the height.
enum class Look { TOP, SIDE };
void ortho_camera(Look look, float cx, float cy, float mpp) {
  const double hw = 512.0 * mpp, hh = 384.0 * mpp;
  xcam.SetupOrtho(-hw, hw, -hh, hh, -1e7, 1e7);
  xcam.Identity();
  if (look == Look::TOP) {
    xcam.Rotate(90, 1, 0, 0);  // (x, y, z) -> (x, -z, y)
    xcam.Translate(-cx, 0, cy);
  } else {
    xcam.Rotate(90, 0, 1, 0);  // (x, y, z) -> (z, y, -x)
    xcam.Translate(0, -cy, -cx);
  }
  glViewport(0, 0, 1024, 768);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(xcam.mPerspective);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(xcam.mModelView);
}
// Window position back to the plane's metres.
float metres_x(float wx, float cx, float mpp) { return (wx - 512.0f) * mpp + cx; }
float metres_y(float wy, float cy, float mpp) { return (wy - 384.0f) * mpp + cy; }

Shot cool_shot() {
  return LegacyHits::shoot([] { OLD_plot_cool_hud(1); });
}

TEST_F(LegacyHits, RunwaySearchBox) {
  const float N = con.nmtomtrs, reach = 24 * N;
  struct Case {
    const char* note;
    float       psi;
    float       x, z;  // the strip's first corner, from the viewer at 0, 0
    bool        drawn;
  } cases[] = {
      {"heading 45: octant 2, nothing west", 45, -1000, -1000, false},
      {"heading 44.9: octant 1, west reaches", 44.9f, -1000, -1000, true},
      {"heading 315: octant 8, nothing south", 315, -1000, 1000, false},
      {"heading 314.9: octant 7 reaches south", 314.9f, -1000, 1000, true},
      {"heading 314.9: octant 7, nothing east", 314.9f, 1000, -1000, false},
      {"heading -1: octant 1, nothing south", -1, 0, 1000, false},
      {"heading north: the box's west edge inside", 0, -reach, -1000, true},
      {"heading north: 23 nm east and 23 nm north inside", 0, 23 * N, -23 * N, true},
      {"heading north: 1 nm south outside", 0, 0, 1 * N, false},
      {"heading north: 25 nm north outside", 0, 0, -25 * N, false},
  };
  ortho_camera(Look::TOP, 0, 0, 200);  // 200 km across: nothing clipped
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    vec_apt.clear(), vec_rwy_geo.clear();
    // One cross-section at the corner, its corner exactly on the point.
    add_runway(c.x + 22.5f, c.z, 0, 0, 1);
    ren.view_xyz[0] = ren.view_xyz[2] = 0;
    ren.final_psi = c.psi;
    const Shot s  = cool_shot();
    EXPECT_EQ(s.lines.size() >= 4, c.drawn) << s.lines.size();
  }
}

TEST_F(LegacyHits, RunwayRecordsAndEnds) {
  const float N = con.nmtomtrs;
  ren.view_xyz[0] = ren.view_xyz[2] = 0, ren.final_psi = 0;
  ortho_camera(Look::TOP, 0, 0, 200);
  // A taxiway segment right in front draws nothing; so does an empty strip.
  add_runway(0, -2 * N, 0, 1000, 2, "xAB");
  vec_rwy_geo.push_back({});
  vec_apt[0].rwy.push_back(vec_rwy_struct{});
  vec_apt[0].rwy.back().geo_ind = (int)vec_rwy_geo.size() - 1;
  EXPECT_TRUE(cool_shot().lines.empty());
  // No airports: nothing, in any view.
  apt_lcl_max = -1;
  EXPECT_TRUE(cool_shot().lines.empty());

  struct Case {
    const char* note;
    float       z0;      // end 0's distance north of the viewer, runway heading north
    float       len;
    int         n;
    size_t      lines;   // outline 4, each end within 12 nm 45
  } cases[] = {
      {"both ends near", 2 * N, 1000, 2, 4 + 90},
      {"end 0 exactly 12 nm, end 1 beyond: no frames", 12 * N, 0.5f * N, 2, 4 + 0 + 0},
      {"end 0 at 11.5 nm, end 1 beyond 12", 11.5f * N, 1 * N, 2, 4 + 45},
      {"far away: outline only", 20 * N, 1000, 2, 4},
      {"one cross-section: outline there and back, both ends' frames", 2 * N, 0, 1, 4 + 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    vec_apt.clear(), vec_rwy_geo.clear();
    add_runway(0, -c.z0, 0, c.len, c.n);
    const Shot s = cool_shot();
    EXPECT_EQ(s.lines.size(), c.lines);
  }
  // Exactly 12 nm: the end's midpoint lies on the frame range.
  vec_apt.clear(), vec_rwy_geo.clear();
  add_runway(12 * N, 0, 90, 1000, 2);
  EXPECT_EQ(cool_shot().lines.size(), 4u) << "end 0 at 12 nm east, end 1 beyond: no frames";
  // A single cross-section: both ends' frames start from its midpoint and lead opposite ways.
  vec_apt.clear(), vec_rwy_geo.clear();
  add_runway(0, -2 * N, 0, 0, 1);
  const Shot s = cool_shot();
  ASSERT_EQ(s.lines.size(), 94u);
  const float mid_y = s.lines[0].cy();
  EXPECT_NEAR(s.lines[4 + 2].cy(), mid_y - 0.1f * N / 200, 0.05f) << "end 0's first frame south";
  EXPECT_NEAR(s.lines[49 + 2].cy(), mid_y + 0.1f * N / 200, 0.05f) << "end 1's first frame north";
  // Any argument draws the same.
  const Shot other = shoot([] { OLD_plot_cool_hud(-12345); });
  EXPECT_EQ(other.lines.size(), s.lines.size());
}

TEST_F(LegacyHits, RunwayFramesTopDownAndFromTheSide) {
  // One runway 5 nm north of the viewer heading north, 1 px 10 m, north up.
  const float N = con.nmtomtrs, mpp = 10;
  ren.view_xyz[0] = ren.view_xyz[2] = 0, ren.final_psi = 0;
  ren.hud_brt = 0.8f;
  const float z0 = -5 * N, y0 = 100;
  add_runway(0, z0, 0, 1000, 2, "36 ", y0);
  // The window's north edge 80 m beyond the far end: the strip and end 0's
  // frames inside, end 1's frames (185 m on) outside.
  const float cn = -z0 + 1000 + 80 - 384 * mpp;
  ortho_camera(Look::TOP, 0, cn, mpp);
  Shot s = cool_shot();
  ASSERT_EQ(s.lines.size(), 4u + 45u);
  // The outline: edges on the two end cross-sections (22.5 m either side).
  const Prim& first = s.lines[0];  // L.a to L.b
  EXPECT_NEAR(metres_x(first.x0, 0, mpp), -22.5f, 0.05f);
  EXPECT_NEAR(metres_x(first.x1, 0, mpp), 22.5f, 0.05f);
  EXPECT_NEAR(metres_y(first.cy(), cn, mpp), -(z0 - 1000), 0.05f);
  EXPECT_NEAR(s.lines[0].v[0].g, 0.8f, 1e-3);
  struct Frame {
    int   n;
    float D, w, above, k;  // metres out, width, height above the midpoint, alpha
  } table[] = {
      {1, 185.2f, 40, 9.26f, 0.983f},    {3, 926.0f, 40, 46.3f, 0.917f},    {4, 1296.4f, 51.86f, 64.82f, 0.883f},
      {8, 2778.0f, 111.12f, 138.9f, 0.750f}, {15, 5370.8f, 214.83f, 268.54f, 0.517f},
  };
  for (const Frame& f : table) {
    SCOPED_TRACE(f.n);
    const Prim& bottom = s.lines[4 + 3 * (f.n - 1) + 2];
    const float D      = -metres_y(bottom.cy(), cn, mpp) - z0;  // south of the threshold
    EXPECT_NEAR(D, f.D, 0.05f);
    EXPECT_NEAR(metres_x(bottom.x1, 0, mpp) - metres_x(bottom.x0, 0, mpp), f.w, 0.05f);
    EXPECT_NEAR(bottom.cx(), 512.0f, 1e-3f) << "across the centreline";
    EXPECT_NEAR(bottom.v[0].g, 0.75f * 0.8f, 1e-3f);
    EXPECT_NEAR(bottom.v[0].a, f.k, 1e-3f);
    EXPECT_LT(bottom.v[0].r + bottom.v[0].b, 1e-6f);
  }
  // From the side: the sides stand 2q tall, their middle 0.05 D above the midpoint.
  ortho_camera(Look::SIDE, z0 + 2778, y0 + 150, mpp);
  s = cool_shot();
  ASSERT_GE(s.lines.size(), 49u);
  for (const Frame& f : table) {
    SCOPED_TRACE(f.n);
    const Prim& left = s.lines[4 + 3 * (f.n - 1)];
    EXPECT_NEAR(metres_y(left.cy(), y0 + 150, mpp) - y0, f.above, 0.05f);
    EXPECT_NEAR((left.y1 - left.y0) * mpp, f.w / 2, 0.05f);
  }
  // The same runway behind the viewer (viewer 1 nm north of it, heading north): nothing.
  ren.view_xyz[2] = z0 - 1000 - 1 * N;
  EXPECT_TRUE(cool_shot().lines.empty());
}

TEST_F(LegacyHits, RunwayColoursNightVisionAndGlass) {
  const float N = con.nmtomtrs;
  ren.view_xyz[0] = ren.view_xyz[2] = 0, ren.final_psi = 0;
  add_runway(0, -2 * N, 0, 1000);
  ortho_camera(Look::TOP, 0, 0, 200);
  struct Case {
    const char* note;
    float       brt;
    int         nv;
    float       outline, frame;
  } cases[] = {
      {"day", 0.8f, 0, 0.8f, 0.6f},
      {"night vision within range", 0.8f, 1, 0.8f, 0.6f},
      {"night vision clamps both", 1.6f, 1, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    ren.hud_brt = c.brt, ren.night_vision_on = c.nv;
    const Shot s = cool_shot();
    ASSERT_EQ(s.lines.size(), 94u);
    EXPECT_NEAR(s.lines[0].v[0].g, c.outline, 1e-3f);
    EXPECT_NEAR(s.lines[4].v[0].g, c.frame, 1e-3f);
    EXPECT_EQ(s.lines[4].v[0].r, 0.0f);
  }
  ren.night_vision_on = 0;
  // Drawing state as left: no texture, no depth test or writes, blending on.
  glEnable(GL_DEPTH_TEST), glEnable(GL_FOG);
  OLD_plot_cool_hud(1);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLboolean mask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_EQ(mask, GL_FALSE);
  // The glass clip only in view 1500, from the origin, and cleared again.
  veh[0].HUD_ctr_x = 500, veh[0].HUD_del_x = 100, veh[0].HUD_del_y = 80;
  for (int i = 0; i < 9; ++i) veh[0].HUD_ctr_y[i] = 400;
  mnw.win_x = mnw.win_y = 0;
  ren.view_type_act = 1500;
  ASSERT_TRUE(view_is_internal());
  ortho_camera(Look::TOP, 0, 2 * N, 10);
  glClear(GL_COLOR_BUFFER_BIT);
  OLD_plot_cool_hud(1);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  int outside = 0, inside = 0;
  const std::vector<uint8_t> f = test_read_frame(1024, 768);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const bool lit = f[((size_t)y * 1024 + x) * 4 + 1] > 0;
      const bool in  = x >= 400 && x < 600 && y >= 320 && y < 480;
      (in ? inside : outside) += lit;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0) << "cut to the glass";
}

// ---------------------------------------------------------------------------
// Pages and buttons
// ---------------------------------------------------------------------------

TEST_F(LegacyHits, GatesDrawNothing) {
  struct Case {
    const char* note;
    int         type, avio, efis_failed, armed;
  } cases[] = {
      {"227 without avionics", 227, 0, 0, 1},
      {"227 with EFIS 1 failed", 227, 1, 1, 1},
      {"229 without avionics", 229, 0, 0, 1},
      {"229 with the bombs switch off", 229, 1, 0, 0},
  };
  veh[0].wpn[3].type = 14;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    hits_slot(c.type);
    ins_avio = c.avio, stg.bom_armed = c.armed;
    flt[0].fail_stat[14] = c.efis_failed ? FAIL_STAT_FAILED : 0;
    at(-88, -150, true, true);
    msc.show_hotspots = 1;
    mark_projection();
    const Shot s = shoot([] { OLD_update_HITS(1); });
    msc.show_hotspots = 0;
    EXPECT_TRUE(s.quads.empty() && s.lines.empty());
    EXPECT_EQ(HITS_mode[1], OLD_HITS_PAGE_MAP);
    EXPECT_EQ(mnw.cursor_type, 0);
    EXPECT_TRUE(projection_marked()) << "no projection set";
  }
  flt[0].fail_stat[14] = 0;
}

TEST_F(LegacyHits, PageButtons) {
  struct Case {
    const char* note;
    float       size;
    int         counter;
    float       dx, dy;  // unscaled
    int         menu;
    bool        click;
    int         before, after, cursor;
  } cases[] = {
      {"view button from the map", 1, 1, -88, -150, -1, true, 6, 5, 10},
      {"map button from the view", 1, 0, -54, -150, -1, true, 5, 6, 10},
      {"the view button's right edge is inside", 1, 1, -78, -150, -1, true, 6, 5, 10},
      {"... at size 2 too", 2, 1, -78, -150, -1, true, 6, 5, 10},
      {"the map button's corner -44, -140", 2, 0, -44, -140, -1, true, 5, 6, 10},
      {"just past the right edge", 1, 1, -77.9f, -150, -1, true, 6, 6, 0},
      {"between the buttons", 1, 1, -70, -150, -1, true, 6, 6, 0},
      {"a menu open: no change, no cursor", 1, 1, -88, -150, 0, true, 6, 6, 0},
      {"hovering: the cursor only", 1, 1, -88, -150, -1, false, 6, 6, 10},
      {"the page already shown", 1, 0, -88, -150, -1, true, 5, 5, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    OLD_test_reset_hits();
    hits_slot(227, c.size);
    HITS_mode[c.counter] = c.before;
    mnw.menu_up          = c.menu;
    at(c.dx * c.size, c.dy * c.size, c.click);
    const Shot s = shoot([&] { OLD_update_HITS(c.counter); });
    mnw.menu_up = -1;
    EXPECT_EQ(HITS_mode[c.counter], c.after);
    EXPECT_EQ(HITS_mode[1 - c.counter], 1 - c.counter ? OLD_HITS_PAGE_MAP : OLD_HITS_PAGE_VIEW) << "the other entry";
    EXPECT_EQ(mnw.cursor_type, c.cursor);
    // The mark of the page shown, drawn at scale 1 at the button's centre.
    const Prim* m = mark(s);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->cx(), (c.after == 5 ? -88 : -54) * c.size, 0.01f);
    EXPECT_NEAR(m->cy(), -150 * c.size, 0.01f);
    EXPECT_NEAR(m->x1 - m->x0, 30, 0.01f);
  }
}

TEST_F(LegacyHits, HotSpotsFrameBothButtonsAlsoUnderAMenu) {
  for (float size : {1.0f, 2.0f}) {
    SCOPED_TRACE(size);
    hits_slot(227, size);
    msc.show_hotspots = 1;
    mnw.menu_up       = 0;
    const Shot s      = shoot([] { OLD_update_HITS(1); });
    msc.show_hotspots = 0;
    mnw.menu_up       = -1;
    // The frames' lines in colour 53 at half alpha, grouped by button.
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    int   n[2]  = {0, 0};
    for (const Prim& l : s.lines) {
      if (!(std::fabs(l.v[0].a - 0.5f) < 0.01f && l.v[0].r > 0.9f && l.v[0].b < 0.3f)) continue;
      const int b = l.cx() - OX < -71 * size ? 0 : 1;
      ++n[b];
      lo[b] = std::min(lo[b], l.x0 - OX), hi[b] = std::max(hi[b], l.x1 - OX);
    }
    for (int b = 0; b < 2; ++b) {
      EXPECT_GE(n[b], 4) << "button " << b;
      EXPECT_NEAR(lo[b], (b ? -64 : -98) * size, 1.0f);
      EXPECT_NEAR(hi[b], (b ? -44 : -78) * size, 1.0f);
    }
  }
}

TEST_F(LegacyHits, ThreeDisplaysShareTwoCounters) {
  // Through the pass: slots 0, 1, 2 at x 200, 500, 800.
  veh[0].old_cus_layers = 1;
  stg.avionics = stg.battery = 1;
  for (auto& e : flt[0].engn) e.bat_volt = 1.0f;  // the battery feeds the main bus
  for (int i = 0; i < 3; ++i) place(i, 227, 200.0f + 300.0f * i, 500.0f);
  set_panel_mouse(PanelMouse{}, 0, 0);
  mnw.win_x = mnw.win_y = 0;
  auto marks = [] {
    const Shot s = shoot([] { OLD_ins_loop(); }, 0, 0);
    std::vector<float> xs;
    for (const Prim& q : s.quads)
      if (std::fabs(q.s0 - 385) < 0.01f && std::fabs(q.t0 - 222) < 0.01f) xs.push_back(q.cx());
    return xs;
  };
  seen_calls().clear();
  EXPECT_EQ(marks(), (std::vector<float>{200 - 88, 500 - 54, 800 - 88})) << "first view, second map, third as first";
  const std::vector<SeenCall> calls = calls_named("OLD_update_HITS");
  ASSERT_EQ(calls.size(), 3u);
  for (const SeenCall& c : calls) EXPECT_EQ(c.avio, 1);
  // A click on the third display's map button turns the first too.
  PanelMouse m;
  m.dx = -54, m.dy = -150, m.clicked = 1;
  set_panel_mouse(m, 800, 500);
  OLD_ins_loop();
  set_panel_mouse(PanelMouse{}, 0, 0);
  EXPECT_EQ(marks(), (std::vector<float>{200 - 54, 500 - 54, 800 - 54}));
}

TEST_F(LegacyHits, ViewPageReadouts) {
  struct Case {
    const char* note;
    float       vvi, baro, mach;
    int         metric;
    float       shown_baro;
  } cases[] = {
      {"inches: 29.92 shows 2992", -500, 29.92f, 0.123f, 0, 2992},
      {"millibars: 29.92 times the factor", 1500, 29.92f, 0.8f, 1, 29.92f * con.hg_tomil},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    hits_slot(227);
    flt[0].ind_vvi_fpm[0] = c.vvi, nav.baro_setting_HG[0] = c.baro, flt[0].Mach = c.mach;
    con.metric_press = c.metric;
    const Shot s = shoot([] { OLD_update_HITS(0); });
    // Each readout as the number primitive draws it alone at its place.
    const auto alone = [](float x, float y, float v, int digits, int dec, int sign) {
      return shoot([&] { OLD_OGL_number(44, x, y, v, digits, dec, sign, 110); });
    };
    EXPECT_TRUE(contains(s, alone(88, -22, c.baro * (c.metric ? con.hg_tomil : 100.0f), 4, 0, 0)));
    EXPECT_TRUE(contains(s, alone(-98, -22, c.mach, 5, 3, 0)));
    EXPECT_TRUE(contains(s, alone(100 - 25, -76 - 3, c.vvi * 0.01f, 2, 0, 1))) << "V signed, hundreds";
    EXPECT_FALSE(contains(s, alone(100 - 25, -76 - 3, -c.vvi * 0.01f, 2, 0, 1)));
    EXPECT_TRUE(contains(s, shoot([] { OLD_OGL_string(46, -111, -22, "M=", 9999, 110); })));
    (void)c.shown_baro;
  }
  con.metric_press = 0;
  // The map page: no head-up display, readout or tape, no projection set.
  hits_slot(227);
  mark_projection();
  const Shot map = shoot([] { OLD_update_HITS(1); });
  ASSERT_NE(mark(map), nullptr);
  for (const Prim& q : map.quads) EXPECT_FALSE(std::fabs(q.x0 - (X2 - 20)) < 0.01f) << "no altitude band";
  EXPECT_FALSE(contains(map, shoot([] { OLD_OGL_string(46, -111, -22, "M=", 9999, 110); })));
  EXPECT_TRUE(projection_marked()) << "the map page sets no projection";
}

// ---------------------------------------------------------------------------
// Weapons camera
// ---------------------------------------------------------------------------

TEST_F(LegacyHits, WeaponsCameraPicksAndSteers) {
  auto arm = [](int w, int type, int flying) {
    veh[0].wpn[w].type = type, veh[0].wpn[w].free_flyer = 1, veh[0].wpn[w].action_mode = flying;
    veh[0].wpn[w].rudd_rat = veh[0].wpn[w].elev_rat = 0.5f;
  };
  struct Case {
    const char*         note;
    std::vector<int>    carried, flying, other;
    int                 want;
  } cases[] = {
      {"3 and 7 carried: 7", {3, 7}, {}, {}, 7},
      {"3 released and flying, 7 carried: 3", {7}, {3}, {}, 3},
      {"two flying: the higher", {1}, {4, 9}, {}, 9},
      {"none on board", {}, {}, {}, -1},
      {"a gun is no bomb", {}, {}, {5}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    for (int w = 0; w < VEH_WPN; ++w) veh[0].wpn[w].type = 0;
    for (int w : c.carried) arm(w, 14, 0);
    for (int w : c.flying) arm(w, 14, 1);
    for (int w : c.other) arm(w, 2, 0);
    hits_slot(229);
    at(9, -62, false, true);
    OLD_update_HITS(0);
    for (int w = 0; w < 24; ++w)
      if (veh[0].wpn[w].type) EXPECT_EQ(veh[0].wpn[w].rudd_rat, w == c.want ? 1.0f : 0.5f) << w;
  }
  // Kind 21, carried.
  for (int w = 0; w < VEH_WPN; ++w) veh[0].wpn[w].type = 0;
  arm(11, 21, 0);
  hits_slot(229);
  at(-4.5f, -62, false, true);
  OLD_update_HITS(0);
  EXPECT_FLOAT_EQ(veh[0].wpn[11].rudd_rat, -0.5f);

  struct Steer {
    const char* note;
    float       dx, dy;
    bool        held;
    float       rudd, elev;
  } steer[] = {
      {"9 px right: full right", 9, 0, true, 1, 0},
      {"14 px right: still full", 14, 0, true, 1, 0},
      {"15 px right: the box's edge", 15, 0, true, 1, 0},
      {"16 px right: outside, unchanged", 16, 0, true, 0.5f, 0.5f},
      {"9 px up: elevator -1", 0, 9, true, 0, -1},
      {"4.5 px down: elevator 0.5", 0, -4.5f, true, 0, 0.5f},
      {"not held: unchanged", 9, 0, false, 0.5f, 0.5f},
  };
  for (const Steer& c : steer) {
    SCOPED_TRACE(c.note);
    for (int w = 0; w < VEH_WPN; ++w) veh[0].wpn[w].type = 0;
    arm(6, 14, 0);
    hits_slot(229, 2.0f);  // the box is unscaled
    mnw.menu_up = 0;       // and takes no notice of a menu
    at(c.dx, -62 + c.dy, false, c.held);
    const Shot s = shoot([] { OLD_update_HITS(0); });
    mnw.menu_up = -1;
    EXPECT_TRUE(s.quads.empty() && s.lines.empty()) << "draws nothing";
    EXPECT_FLOAT_EQ(veh[0].wpn[6].rudd_rat, c.rudd);
    EXPECT_FLOAT_EQ(veh[0].wpn[6].elev_rat, c.elev);
  }
}

// ---------------------------------------------------------------------------
// Pixels on the probe sheets
// ---------------------------------------------------------------------------

unsigned palette(int index) {
  float rgba[4];
  OGL_colorINDEX_rgba(index, 1.0f, rgba);
  auto b = [](float v) { return (unsigned)std::lround(v * 255.0f); };
  return b(rgba[0]) << 16 | b(rgba[1]) << 8 | b(rgba[2]);
}
bool near_colour(unsigned a, unsigned b) {
  for (int sh = 0; sh <= 16; sh += 8)
    if (std::abs((int)((a >> sh) & 255) - (int)((b >> sh) & 255)) > 2) return false;
  return true;
}

TEST_F(LegacyHits, PixelsAtSizesOneAndTwo) {
  const unsigned mark = region_probe("selection mark (types 218-227)");
  for (float size : {1.0f, 2.0f}) {
    SCOPED_TRACE(size);
    for (int page : {5, 6}) {
      OLD_test_reset_hits();
      HITS_mode[0] = page;
      hits_slot(227, size);
      flt[0].y_agl_mtr = 0, flt[0].ind_vvi_fpm[0] = 0;
      glClear(GL_COLOR_BUFFER_BIT);
      OLD_update_HITS(0);
      const float mx = page == 5 ? -88 : -54;
      EXPECT_EQ(pixel_at((int)(OX + mx * size), (int)(OY - 150 * size)), mark) << "the mark's centre, page " << page;
      EXPECT_EQ(pixel_at((int)(OX + mx * size + 16), (int)(OY - 150 * size)), 0u) << "its edge at 15";
      if (page == 6) {
        EXPECT_EQ(pixel_at((int)OX + 104, (int)OY + 34), 0u) << "no head-up display on the map page";
        continue;
      }
      // The vertical-speed tape's ground colour, between labels and beyond the tape's clip.
      const int vx = size == 1 ? 102 : 200, vy = size == 1 ? -64 : -77;
      EXPECT_TRUE(near_colour(pixel_at((int)OX + vx, (int)OY + vy), palette(62))) << std::hex
          << pixel_at((int)OX + vx, (int)OY + vy);
      // The altitude band on the ground: brown below the centre row.
      EXPECT_TRUE(near_colour(pixel_at((int)OX + 104, (int)OY + 34), palette(55)));
    }
  }
  // 500 ft: the ground 50 px below the centre row, blue above it; 740 ft: no brown anywhere.
  hits_slot(227);
  OLD_test_reset_hits();
  flt[0].y_agl_mtr = 500 / con.mtrstoft;
  glClear(GL_COLOR_BUFFER_BIT);
  OLD_update_HITS(0);
  EXPECT_TRUE(near_colour(pixel_at((int)OX + 104, (int)OY + 34), palette(65)));
  EXPECT_TRUE(near_colour(pixel_at((int)OX + 104, (int)OY + 4), palette(55)));
  flt[0].y_agl_mtr = 740 / con.mtrstoft;
  glClear(GL_COLOR_BUFFER_BIT);
  OLD_update_HITS(0);
  for (int y = -10; y < 138; ++y) EXPECT_FALSE(near_colour(pixel_at((int)OX + 104, (int)OY + y), palette(55))) << y;
}

}  // namespace legacy_hits_test
