// The aircraft model build without OpenGL (load_tex 0) on fixture designs small enough for hand
// arithmetic: wing and blade points, hinge lines and axes, control chord ratios, normals, paint
// coordinates, the shadow image and the aircraft's size.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "build_geo_support.h"
#include "core/hl_types.h"
#include "models/pln_build_geo.h"

namespace {

using namespace geo_test;

constexpr float DEG = 3.14159265f / 180.0f;
constexpr float TOL = 1e-4f;

class BuildGeo : public ::testing::Test {
protected:
  void SetUp() override {
    reset_build_records(0);
    old_cyc = cyc.rdbuf(&log);
  }
  void TearDown() override {
    cyc.rdbuf(old_cyc);
    reset_build_records(0);
  }
  const float* pt(int en, int s, int r) const { return veh[0].part[(size_t)en].geo_xyz[s][r]; }
  std::stringbuf  log;
  std::streambuf* old_cyc = nullptr;
};

// [SECTION] Helpers

TEST_F(BuildGeo, HelpersByHand) {
  EXPECT_FLOAT_EQ(pythag(2.0f, 3.0f, 6.0f), 7.0f);  // 4 + 9 + 36 = 49
  EXPECT_FLOAT_EQ(pythag(0.0f, 0.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(fltmax3(-1.0f, -5.0f, -3.0f), -1.0f);
  EXPECT_FLOAT_EQ(fltmax3(1.0f, 2.0f, 3.0f), 3.0f);
  // Paint slots: 362 + lit + 2t + 4p; aircraft 3 owns 374 to 377, aircraft 9 ends at 401.
  EXPECT_EQ(tex_p_en(0, 0, 0), 362);
  EXPECT_EQ(tex_p_en(1, 1, 0), 365);
  EXPECT_EQ(tex_p_en(0, 0, 3), 374);
  EXPECT_EQ(tex_p_en(1, 1, 3), 377);
  EXPECT_EQ(tex_p_en(1, 1, 9), 401);
}

// [SECTION] Control chord ratios

TEST_F(BuildGeo, ControlChordRatioCases) {
  struct Case {
    const char*                   note;
    std::function<void(veh_struct&)> set;
    int                           code;
    float                         el, want;
  };
  auto base = [](veh_struct& v) {
    v.wing[9].els  = 2;
    v.wing[9].Croot = 2.0f, v.wing[9].Ctip = 2.0f;
  };
  const Case cases[] = {
      // Equal ends: the mean of the two end chords (0.2 x 2 and 0.4 x 2) over the chord 2.
      {"elR == elT at the root", [](veh_struct& v) { v.wing[9].ail1_elR = v.wing[9].ail1_elT = 1; v.ail1_cratR = 0.2f; v.ail1_cratT = 0.4f; }, 1, 0.0f, 0.3f},
      {"elR == elT mid-span", [](veh_struct& v) { v.wing[9].ail1_elR = v.wing[9].ail1_elT = 1; v.ail1_cratR = 0.2f; v.ail1_cratT = 0.4f; }, 1, 1.5f, 0.3f},
      {"elR == elT at the tip", [](veh_struct& v) { v.wing[9].ail1_elR = v.wing[9].ail1_elT = 1; v.ail1_cratR = 0.2f; v.ail1_cratT = 0.4f; }, 1, 2.0f, 0.3f},
      // Linear from 0.2 at element 0 to 0.4 at element 2: 0.3 half-way.
      {"linear between the ends", [](veh_struct& v) { v.wing[9].ail1_elT = 2; v.ail1_cratR = 0.2f; v.ail1_cratT = 0.4f; }, 1, 1.0f, 0.3f},
      {"code 0 reads nothing", [](veh_struct& v) { v.ail1_cratR = v.ail1_cratT = 0.3f; v.wing[9].ail1_elT = 2; }, 0, 1.0f, 0.0f},
      {"code 11 reads nothing", [](veh_struct& v) { v.ail1_cratR = v.ail1_cratT = 0.3f; v.wing[9].ail1_elT = 2; }, 11, 1.0f, 0.0f},
      // No elements: the chord is the mean (2 + 4) / 2 = 3 everywhere, 0.2 x 3 / 3.
      {"els 0", [](veh_struct& v) { v.wing[9].els = 0; v.wing[9].Ctip = 4.0f; v.wing[9].fla1_elT = 1; v.fla1_cratR = v.fla1_cratT = 0.2f; }, 9, 0.5f, 0.2f},
      // No chord at all: 0, not a division by zero.
      {"zero chord", [](veh_struct& v) { v.wing[9].Croot = v.wing[9].Ctip = 0.0f; v.wing[9].fla1_elT = 1; v.fla1_cratR = 0.2f; }, 9, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    reset_build_records(0);
    base(veh[0]);
    c.set(veh[0]);
    EXPECT_NEAR(control_crat(0, 9, c.el, c.code), c.want, 1e-6f);
  }
}

// [SECTION] Wing surfaces

// A flat, unswept rectangular wing (root x 1, chord 2, two elements of 2 m, 12 % thick): each
// point is x = base + chord fraction, y = thickness fraction x 0.24, z = chord fraction x 2.
TEST_F(BuildGeo, FlatRectangularWingPointsByHand) {
  rect_wing(0, 9, 1.0f, 2.0f, 2);
  load_plane_geo(0, 0, 0, 0);
  const float hinge_y = 0.24f * 5.0f / 22.0f;
  struct Want {
    int   s, r;
    float x, y, z;
  } const want[] = {
      {0, 0, 1.0f, 0.0f, -0.5f},     {0, 3, 1.0f, 0.12f, 0.0f},    {0, 4, 1.0f, 0.12f, 0.4f},
      {0, 5, 1.0f, hinge_y, 1.0f},   {0, 6, 1.0f, 0.0f, 1.5f},     {0, 7, 1.0f, 0.0f, 1.5f},
      {0, 8, 1.0f, -hinge_y, 1.0f},  {0, 10, 1.0f, -0.12f, 0.0f},  {0, 13, 1.0f, 0.0f, -0.5f},
      {1, 0, 3.0f, 0.0f, -0.5f},     {2, 0, 3.0f, 0.0f, -0.5f},    {3, 2, 5.0f, 0.096f, -0.3f},
      {3, 11, 5.0f, -0.096f, -0.3f}, {3, 12, 5.0f, -0.048f, -0.44f},
  };
  for (const Want& w : want) {
    SCOPED_TRACE("station " + std::to_string(w.s) + " point " + std::to_string(w.r));
    EXPECT_NEAR(pt(9, w.s, w.r)[0], w.x, TOL);
    EXPECT_NEAR(pt(9, w.s, w.r)[1], w.y, TOL);
    EXPECT_NEAR(pt(9, w.s, w.r)[2], w.z, TOL);
  }
  // The hinge axis: the hinge points' middle at both stations of element 0, (1, 0, 1) and
  // (3, 0, 1); its direction per metre of span (2, 0, 0) x 2 elements / 4 m.
  const veh_wing_struct& w = veh[0].wing[9];
  EXPECT_NEAR(w.co_xyz[0][0], 1.0f, TOL);
  EXPECT_NEAR(w.co_xyz[0][1], 0.0f, TOL);
  EXPECT_NEAR(w.co_xyz[0][2], 1.0f, TOL);
  EXPECT_NEAR(w.co_xyz[1][0], 3.0f, TOL);
  EXPECT_NEAR(w.ca_xyz[0][0], 1.0f, TOL);
  EXPECT_NEAR(w.ca_xyz[0][1], 0.0f, TOL);
  EXPECT_NEAR(w.ca_xyz[0][2], 0.0f, TOL);
}

// Hinge x and y of element 0 at its two edges, for the controls it carries.
TEST_F(BuildGeo, HingeLineCases) {
  struct Case {
    const char*                      note;
    std::function<void(veh_struct&)> set;
    float                            x_in, x_out;  // chord fraction aft of the quarter chord
  };
  const Case cases[] = {
      {"no controls", [](veh_struct&) {}, 0.5f, 0.5f},
      // Aileron of 20 % chord, flap of 30 %: the flap comes later and wins.
      {"aileron and flap",
       [](veh_struct& v) {
         v.wing[9].ail1[0] = 1, v.wing[9].ail1_elT = 2, v.ail1_cratR = v.ail1_cratT = 0.2f;
         v.wing[9].fla1[0] = 1, v.wing[9].fla1_elT = 2, v.fla1_cratR = v.fla1_cratT = 0.3f;
       },
       0.45f, 0.45f},
      // An aileron from 20 % at the root to 40 % at element 2: 20 % and 30 % at element 0's edges.
      {"tapered aileron",
       [](veh_struct& v) { v.wing[9].ail1[0] = 1, v.wing[9].ail1_elT = 2, v.ail1_cratR = 0.2f, v.ail1_cratT = 0.4f; },
       0.55f, 0.45f},
      // A spoiler does not move the hinge.
      {"spoiler only",
       [](veh_struct& v) { v.wing[9].spo1[0] = 1, v.wing[9].spo1_elT = 2, v.spo1_cratR = v.spo1_cratT = 0.3f; },
       0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    reset_build_records(0);
    rect_wing(0, 9, 1.0f, 2.0f, 2);
    c.set(veh[0]);
    load_plane_geo(0, 0, 0, 0);
    for (int edge = 0; edge < 2; ++edge) {
      const float hx = edge ? c.x_out : c.x_in;
      // y on the straight taper from the thick part at 0.2 to the trailing edge at 0.75.
      const float hy = 0.5f * (1.0f - (hx - 0.2f) / 0.55f) * 0.24f;
      EXPECT_NEAR(pt(9, edge, 5)[2], hx * 2.0f, TOL) << "edge " << edge;
      EXPECT_NEAR(pt(9, edge, 8)[2], hx * 2.0f, TOL) << "edge " << edge;
      EXPECT_NEAR(pt(9, edge, 5)[1], hy, TOL) << "edge " << edge;
      EXPECT_NEAR(pt(9, edge, 8)[1], -hy, TOL) << "edge " << edge;
    }
  }
}

// Point 0 (the leading edge, 0.5 m ahead of the quarter chord) rises by 0.5 sin(incidence).
TEST_F(BuildGeo, IncidenceAtTheEdgesCases) {
  struct Case {
    const char* note;
    int         els;
    float       inc[2];
    float       at_station[4];  // incidence at stations 0 to 2 els - 1, degrees
  };
  const Case cases[] = {
      {"one element: the same at both edges", 1, {5.0f, 0.0f}, {5.0f, 5.0f, 0, 0}},
      // 2 and 6: the shared edge takes the mean 4, root and tip continue the trend: 0 and 8.
      {"two elements", 2, {2.0f, 6.0f}, {0.0f, 4.0f, 4.0f, 8.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    reset_build_records(0);
    rect_wing(0, 9, 1.0f, 2.0f, c.els, 0.0f);
    for (int k = 0; k < c.els; ++k) veh[0].wing[9].incidence[k] = c.inc[k];
    load_plane_geo(0, 0, 0, 0);
    for (int s = 0; s < 2 * c.els; ++s) {
      const float a = c.at_station[s] * DEG;
      EXPECT_NEAR(pt(9, s, 0)[1], 0.5f * std::sin(a), TOL) << "station " << s;
      EXPECT_NEAR(pt(9, s, 0)[2], -0.5f * std::cos(a), TOL) << "station " << s;
      if (c.at_station[s] > 0) {
        EXPECT_GT(pt(9, s, 0)[1], 0.0f) << "positive incidence raises the leading edge";
      }
    }
  }
}

// A blade turning the other way takes the negated incidence; its sweep stays.
TEST_F(BuildGeo, BladeTurningTheOtherWayNegatesIncidenceOnly) {
  float y0[2], z0[2], x6[2];
  for (int dir = 0; dir < 2; ++dir) {
    reset_build_records(0);
    veh_struct& v         = veh[0];
    v.num_engines         = 0;  // a thrust point without an engine still turns its disc
    v.num_thrustpoints    = 1;
    v.engn[0].prop_dir    = dir ? -1.0f : 1.0f;
    v.engn[0].bladesweep[0] = 10.0f;
    rect_wing(0, 0, 0.0f, 0.2f, 1, 0.1f);
    v.wing[0].element_len = v.wing[0].semilen_SEG = 1.0f;
    v.wing[0].incidence[0] = 20.0f;
    load_plane_geo(0, 0, 0, 0);
    y0[dir] = pt(0, 0, 0)[1], z0[dir] = pt(0, 0, 0)[2], x6[dir] = pt(0, 1, 6)[0];
  }
  EXPECT_NEAR(y0[0], 0.05f * std::sin(20.0f * DEG), TOL);  // leading edge 0.05 m ahead
  EXPECT_NEAR(y0[1], -y0[0], TOL);
  EXPECT_NEAR(z0[1], z0[0], TOL);
  EXPECT_NEAR(x6[1], x6[0], TOL);
}

// The hinge axis drops below the section for flap types other than 0 and 5: by 2 x (upper -
// lower hinge point) from their middle.
TEST_F(BuildGeo, FlapTypeLowersTheHingeAxis) {
  const float hy = 0.5f * (1.0f - (0.45f - 0.2f) / 0.55f) * 0.24f;  // a 30 % flap
  struct Case {
    int   type;
    float co_y;
  } const cases[] = {{0, 0.0f}, {5, 0.0f}, {1, -4.0f * hy}, {3, -4.0f * hy}};
  for (const Case& c : cases) {
    SCOPED_TRACE("flap type " + std::to_string(c.type));
    reset_build_records(0);
    rect_wing(0, 9, 1.0f, 2.0f, 2);
    veh[0].wing[9].fla1[0] = 1, veh[0].wing[9].fla1_elT = 2, veh[0].fla1_cratR = veh[0].fla1_cratT = 0.3f;
    veh[0].fla1_type       = c.type;
    load_plane_geo(0, 0, 0, 0);
    EXPECT_NEAR(veh[0].wing[9].co_xyz[0][1], c.co_y, TOL);
    EXPECT_NEAR(veh[0].wing[9].co_xyz[1][1], c.co_y, TOL);
    EXPECT_NEAR(veh[0].wing[9].co_xyz[2][1], 0.0f, TOL) << "element 1 carries no flap";
  }
}

// A wing of no length keeps the hinge axis as the plain difference of its two points.
TEST_F(BuildGeo, HingeAxisOfAWingWithoutLength) {
  rect_wing(0, 9, 1.0f, 2.0f, 2);
  veh[0].wing[9].semilen_SEG = 0.0f;
  load_plane_geo(0, 0, 0, 0);
  EXPECT_NEAR(veh[0].wing[9].ca_xyz[0][0], 2.0f, TOL);
  EXPECT_TRUE(std::isfinite(veh[0].wing[9].ca_xyz[2][0]));
}

// A wing of no elements but two stations: chord and thickness the mean of their ends, no
// incidence index outside the record.
TEST_F(BuildGeo, WingWithoutElements) {
  rect_wing(0, 9, 1.0f, 2.0f, 1);
  veh[0].wing[9].els  = 0;
  veh[0].wing[9].Ctip = 4.0f;
  load_plane_geo(0, 0, 0, 0);
  EXPECT_NEAR(pt(9, 0, 0)[2], -0.75f, TOL);  // a quarter of the mean chord 3
  EXPECT_NEAR(pt(9, 1, 6)[2], 2.25f, TOL);
  for (int s = 0; s < 2; ++s)
    for (int r = 0; r < 14; ++r) EXPECT_TRUE(std::isfinite(veh[0].part[9].nrm_xyz[s][r][1]));
}

// [SECTION] Normals

TEST_F(BuildGeo, MirroredWingsHaveUpperNormalsUpOnBothSides) {
  rect_wing(0, 8, -1.0f, 2.0f, 2);
  rect_wing(0, 9, 1.0f, 2.0f, 2);
  load_plane_geo(0, 0, 0, 0);
  for (int en : {8, 9})
    for (int s = 0; s < 4; ++s) {
      for (int r = 1; r <= 4; ++r) EXPECT_GT(veh[0].part[(size_t)en].nrm_xyz[s][r][1], 0.5f) << en << " " << s << " " << r;
      for (int r = 9; r <= 12; ++r) EXPECT_LT(veh[0].part[(size_t)en].nrm_xyz[s][r][1], -0.5f) << en << " " << s << " " << r;
    }
  // The upper surface ahead of the thickest point leans forward (towards -z) on both sides.
  EXPECT_LT(veh[0].part[8].nrm_xyz[0][1][2], 0.0f);
  EXPECT_LT(veh[0].part[9].nrm_xyz[0][1][2], 0.0f);
}

TEST_F(BuildGeo, PointedNoseGetsUnitNormals) {
  round_body(0, 56, 6, 12, -4.0f, 4.0f, 0.8f, true);
  load_plane_geo(0, 0, 0, 0);
  const veh_part_struct& b = veh[0].part[56];
  for (int s = 0; s < 6; ++s)
    for (int r = 0; r < 12; ++r) {
      const float* n = b.nrm_xyz[s][r];
      EXPECT_NEAR(pythag(n[0], n[1], n[2]), 1.0f, 1e-4f) << s << " " << r;
    }
  // Mid-body, the top point's normal points up and the side point's outwards.
  EXPECT_GT(b.nrm_xyz[3][0][1], 0.9f);
  EXPECT_GT(b.nrm_xyz[3][3][0] * (b.geo_xyz[3][3][0] > 0 ? 1.0f : -1.0f), 0.5f);
}

TEST_F(BuildGeo, FailedWingKeepsItsRecordAndLeavesNoShadow) {
  rect_wing(0, 9, 1.0f, 2.0f, 2);
  flt[0].fail_stat[FAIL_WING_0 + 9] = FAIL_STAT_FAILED;
  load_plane_geo(0, 0, 0, 0);
  const veh_part_struct& b = veh[0].part[9];
  EXPECT_EQ(b.geo_xyz[0][0][0], SENTINEL);
  EXPECT_EQ(b.nrm_xyz[1][3][1], SENTINEL);
  EXPECT_EQ(b.st[2][5][0], SENTINEL);
  const int d = shadow_pix_dim();
  for (int j = 0; j < d; ++j)
    for (int i = 0; i < d; ++i) ASSERT_EQ(shadow_alpha(i, j), 0) << i << " " << j;
}

// One station would make the clamp 1 ... s_dim - 2 read station -1: such a body is left alone
// and named in the log.
TEST_F(BuildGeo, BodyOfOneStationIsLeftOutAndLogged) {
  round_body(0, 60, 2, 12, 0.0f, 1.0f, 0.5f);
  veh[0].part[60].s_dim = 1;
  stl.text[1260]        = "Misc Body 4";
  load_plane_geo(0, 0, 0, 0);
  EXPECT_EQ(veh[0].part[60].nrm_xyz[0][0][0], SENTINEL);
  EXPECT_EQ(veh[0].part[60].st[0][0][0], SENTINEL);
  EXPECT_NE(log.str().find("part 60 (Misc Body 4)"), std::string::npos) << log.str();
  EXPECT_NEAR(veh[0].size_x, 0.01f * 516.0f / 512.0f, 1e-6f) << "no shadow extent from it";
}

// [SECTION] Paint coordinates

TEST_F(BuildGeo, WingChordSpreadsOverItsRectangle) {
  rect_wing(0, 9, 1.0f, 2.0f, 2);
  veh_part_struct& b = veh[0].part[9];
  b.top_s1 = 0.1f, b.top_s2 = 0.3f, b.top_t1 = 0.5f, b.top_t2 = 0.9f;
  b.bot_s1 = 0.6f, b.bot_s2 = 0.8f, b.bot_t1 = 0.0f, b.bot_t2 = 0.2f;
  load_plane_geo(0, 0, 0, 0);
  EXPECT_NEAR(b.st[0][0][0], 0.1f, 1e-5f) << "leading edge at top_s1";
  EXPECT_NEAR(b.st[0][6][0], 0.3f, 1e-5f) << "trailing edge at top_s2";
  EXPECT_NEAR(b.st[0][3][0], 0.15f, 1e-5f) << "quarter chord a quarter of the way";
  EXPECT_NEAR(b.st[0][7][0], 0.8f, 1e-5f) << "lower trailing edge at bot_s2";
  EXPECT_NEAR(b.st[0][13][0], 0.6f, 1e-5f);
  // Span along t: stations 0, 1, 2, 3 at 0, 1/2, 1/2, 1 of the span.
  EXPECT_NEAR(b.st[0][2][1], 0.5f, 1e-5f);
  EXPECT_NEAR(b.st[1][2][1], 0.7f, 1e-5f);
  EXPECT_NEAR(b.st[2][2][1], 0.7f, 1e-5f);
  EXPECT_NEAR(b.st[3][2][1], 0.9f, 1e-5f);
  EXPECT_NEAR(b.st[3][9][1], 0.2f, 1e-5f);
}

TEST_F(BuildGeo, WingWithoutLengthPaintsMidRectangle) {
  rect_wing(0, 9, 1.0f, 2.0f, 2);
  veh[0].wing[9].semilen_SEG = 0.0f;
  veh_part_struct& b         = veh[0].part[9];
  b.top_t1 = 0.2f, b.top_t2 = 0.6f;
  load_plane_geo(0, 0, 0, 0);
  for (int s = 0; s < 4; ++s) EXPECT_NEAR(b.st[s][1][1], 0.4f, 1e-6f) << s;
}

// Twenty stations of a box section 1 m wide: stations 0 to 11 from y 2 to 3, stations 12 to 19
// from y 0 to 3. The centre height sums the first 12 stations (mean 2.5 each) over all 20: 1.5,
// so stations 0 to 11 lie wholly above it. By hand (points 0 to 3 top, top corner, bottom
// corner, bottom; segment lengths 1, 1 or 3, 1, 0):
//   station 0:  t = 3.5, 2.5, 1.5, 0.5   (the walk down plus 2 - 1.5 from point 4)
//   station 12: t = 2.5, 1.5, -1.5, -2.5 (the crossing of the 3 m side at 1.5)
// lo -2.5, hi 3.5: station 0 maps to 1, 5/6, 2/3, 1/2; station 12 to 5/6, 2/3, 1/6, 0.
TEST_F(BuildGeo, BodyHeightsUnrollAroundTheCentreHeight) {
  body(0, 56, 20, 8, [](int i, int r, float* g) {
    const float bot = i < 12 ? 2.0f : 0.0f;
    const float xs[8] = {0, 1, 1, 0, 0, -1, -1, 0}, ys[8] = {3, 3, bot, bot, bot, bot, 3, 3};
    g[0] = xs[r], g[1] = ys[r], g[2] = (float)i;
  });
  load_plane_geo(0, 0, 0, 0);
  const veh_part_struct& b     = veh[0].part[56];
  const float            s0[4] = {1.0f, 5.0f / 6, 4.0f / 6, 0.5f}, s12[4] = {5.0f / 6, 4.0f / 6, 1.0f / 6, 0.0f};
  for (int r = 0; r < 4; ++r) {
    EXPECT_NEAR(b.st[0][r][1], s0[r], 1e-5f) << "station 0 point " << r;
    EXPECT_NEAR(b.st[12][r][1], s12[r], 1e-5f) << "station 12 point " << r;
    // The other side mirrors the first.
    EXPECT_EQ(b.st[0][7 - r][1], b.st[0][r][1]);
    EXPECT_EQ(b.st[12][7 - r][1], b.st[12][r][1]);
  }
  // Lengthwise by z: stations at z 0 to 19.
  EXPECT_NEAR(b.st[0][0][0], 0.0f, 1e-6f);
  EXPECT_NEAR(b.st[19][0][0], 1.0f, 1e-6f);
  EXPECT_NEAR(b.st[12][5][0], 12.0f / 19.0f, 1e-6f);
}

// A jet's nacelle paints along its top line; any other engine's by z. Top line: z 0, 3, 4 with
// y 0, 4, 4: pieces 5 and 1 m, so s = 0, 5/6, 1 (by z: 0, 3/4, 1).
TEST_F(BuildGeo, JetNacellePaintsAlongItsTopLine) {
  struct Case {
    int   engn_type;
    float s1;
  } const cases[] = {{4, 5.0f / 6}, {5, 5.0f / 6}, {0, 0.75f}, {2, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("engine type " + std::to_string(c.engn_type));
    reset_build_records(0);
    veh[0].engn[0].engn_type = c.engn_type;
    body(0, 77, 3, 8, [](int i, int r, float* g) {
      const float zs[3] = {0, 3, 4}, lift[3] = {0, 4, 4};
      const float xs[8] = {0, 1, 1, 0, 0, -1, -1, 0}, ys[8] = {1, 1, 0, 0, 0, 0, 1, 1};
      g[0] = xs[r], g[1] = ys[r] + lift[i], g[2] = zs[i];
    });
    load_plane_geo(0, 0, 0, 0);
    EXPECT_NEAR(veh[0].part[77].st[1][3][0], c.s1, 1e-5f);
    EXPECT_NEAR(veh[0].part[77].st[2][3][0], 1.0f, 1e-5f);
  }
}

// A weapon's body paints along its top line too, whatever carries it: the same stations on
// attachment 5 give s = 0, 5/6, 1.
TEST_F(BuildGeo, WeaponPaintsAlongItsTopLine) {
  veh[0].wpn[5].type      = 2;
  veh_part_struct& b      = veh[0].wpn[5].part;
  b.s_dim                 = 3;
  b.r_dim                 = 8;
  b.top_s1 = b.bot_s1 = b.top_t1 = b.bot_t1 = 0.0f;
  b.top_s2 = b.bot_s2 = b.top_t2 = b.bot_t2 = 1.0f;
  const float zs[3] = {0, 3, 4}, lift[3] = {0, 4, 4};
  const float xs[8] = {0, 1, 1, 0, 0, -1, -1, 0}, ys[8] = {1, 1, 0, 0, 0, 0, 1, 1};
  for (int i = 0; i < 3; ++i)
    for (int r = 0; r < 8; ++r) b.geo_xyz[i][r][0] = xs[r], b.geo_xyz[i][r][1] = ys[r] + lift[i], b.geo_xyz[i][r][2] = zs[i];
  load_plane_geo(0, 0, 0, 0);
  EXPECT_NEAR(b.st[0][6][0], 0.0f, 1e-6f);
  EXPECT_NEAR(b.st[1][6][0], 5.0f / 6, 1e-5f);
  EXPECT_NEAR(b.st[2][6][0], 1.0f, 1e-6f);
  EXPECT_NEAR(pythag(b.nrm_xyz[1][0][0], b.nrm_xyz[1][0][1], b.nrm_xyz[1][0][2]), 1.0f, 1e-5f) << "its normals too";
  veh[0].wpn[5].type = 0;
}

// A body flat in every way: no height range, no length. Each coordinate takes the middle of its
// rectangle, as equal ends do elsewhere.
TEST_F(BuildGeo, FlatBodyPaintsMidRectangle) {
  body(0, 57, 2, 8, [](int, int, float* g) { g[0] = g[1] = g[2] = 0.0f; });
  load_plane_geo(0, 0, 0, 0);
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(veh[0].part[57].st[0][r][0], 0.5f);
    EXPECT_EQ(veh[0].part[57].st[1][r][1], 0.5f);
  }
}

// [SECTION] Shadow image

TEST_F(BuildGeo, AircraftWithoutPartsHasATransparentShadow) {
  load_plane_geo(0, 0, 0, 0);
  const float side = 0.01f * 516.0f / 512.0f;
  EXPECT_FLOAT_EQ(veh[0].size_x, side);
  EXPECT_FLOAT_EQ(veh[0].size_z, side);
  EXPECT_NEAR(veh[0].size_tot, side * std::sqrt(2.0f), 1e-7f);
  for (int j = 0; j < 512; ++j)
    for (int i = 0; i < 512; ++i) {
      ASSERT_EQ(shadow_alpha(i, j), 0);
      ASSERT_EQ(scratch_array[4 * (j * 512 + i)], 255) << "white";
    }
}

// A fin (dihedral 90): root and tip in the same column, nothing filled.
TEST_F(BuildGeo, WingSeenEdgeOnFillsNothing) {
  rect_wing(0, 18, 0.0f, 2.0f, 2);
  flt[0].wing[18].sin_act_dihed = 1.0f, flt[0].wing[18].cos_act_dihed = 0.0f;
  load_plane_geo(0, 0, 0, 0);
  for (int j = 0; j < 512; ++j)
    for (int i = 0; i < 512; ++i) ASSERT_EQ(shadow_alpha(i, j), 0);
  EXPECT_NEAR(veh[0].size_z, 1.5f * 516.0f / 512.0f, 1e-5f) << "its chord still counts";
}

// A nacelle on an engine canted 90 degrees lies across the span: 4 m long (along x now), its
// widest points sin 72 deg x 0.5 m out (along z now; 12 points around, 36 degrees apart).
TEST_F(BuildGeo, CantedNacelleLiesAcrossTheSpan) {
  veh[0].engn[0].side_init = 90.0f;
  round_body(0, 77, 5, 12, -2.0f, 2.0f, 0.5f);
  load_plane_geo(0, 0, 0, 0);
  EXPECT_NEAR(veh[0].size_x, 2.0f * 516.0f / 512.0f, 1e-4f);
  EXPECT_NEAR(veh[0].size_z, 0.5f * std::sin(72.0f * DEG) * 516.0f / 512.0f, 1e-4f);
  EXPECT_NE(shadow_alpha(256, 256), 0);
}

// At half texture resolution the image is 256 pixels a side and the margin still about two.
TEST_F(BuildGeo, HalfResolutionShadow) {
  mnw.tex_res = 4;
  round_body(0, 56, 5, 12, -2.0f, 2.0f, 0.5f);
  load_plane_geo(0, 0, 0, 0);
  EXPECT_EQ(shadow_pix_dim(), 256);
  EXPECT_NEAR(veh[0].size_z, 2.0f * 260.0f / 256.0f, 1e-4f);
  // The nose (z -2) two pixels inside the last row: 256 (0.5 + 0.5 x 2 / size_z) = 254.03.
  EXPECT_GT(shadow_alpha(128, 252), 0);
  EXPECT_EQ(shadow_alpha(128, 255), 0);
}

// A coordinate that is not finite is left out of the extent and of the silhouette, so that no
// conversion to a pixel is undefined and nothing is written outside the image.
TEST_F(BuildGeo, NonFiniteCornersAreSkipped) {
  round_body(0, 56, 5, 12, -2.0f, 2.0f, 0.5f);
  veh[0].part[56].geo_xyz[4][3][0] = NAN;
  veh[0].part[56].geo_xyz[4][4][2] = INFINITY;
  load_plane_geo(0, 0, 0, 0);
  EXPECT_NEAR(veh[0].size_z, 2.0f * 516.0f / 512.0f, 1e-4f);
  EXPECT_TRUE(std::isfinite(veh[0].size_tot));
  // The rest of the body still casts its shadow: at z -1 on the centre line, row
  // 512 (0.5 + 0.5 / size_z) = 383. Inside a filled area the in-place soften settles at 254:
  // (4 x 254 + 5 x 255) / 9 = 254.6, truncated.
  EXPECT_EQ(shadow_alpha(256, 383), 254);
}

// A finite coordinate near the float limit still maps inside the image.
TEST_F(BuildGeo, HugeCoordinateStaysInsideTheImage) {
  rect_wing(0, 9, 3.0e38f, 1.0f, 1);
  load_plane_geo(0, 0, 0, 0);
  EXPECT_TRUE(std::isfinite(veh[0].size_x));
  EXPECT_TRUE(std::isfinite(veh[0].size_tot));
}

}  // namespace
