// test_legacy_orbiter.cpp -- the legacy orbiter displays as recorded glyphs, needles and lines:
// the primary display's tapes and read-outs, the horizontal display's approach (distance to go,
// heading, passage of the fixes, scale) worked out by hand for a runway laid north, and the
// vertical display's pages, labels, chart positions, trail, predictor, bank cue, energy scale and
// schedules against the nominal profile's own numbers; then pixels only the right drawing gives.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "legacy_panel/OLD_flight.h"
#include "legacy_panel/OLD_orbiter.h"
#include "legacy_panel/OLD_p_update.h"
#include "legacy_radio_support.h"
#include "support/ksbd_airport.h"

namespace legacy_orbiter_test {

struct Line {
  float x0, y0, x1, y1;
};
// One glyph of font 110 as drawn: its character, lower-left corner and colour.
struct Glyph {
  char  c;
  float x, y;
  float r, g, b;
};
struct Pt {
  double x, z;
};

// The runway the approach tests fly to: laid true north at KSBD's position, 2000 m long.
constexpr float RWY_LEN = 2000.0f;

class LegacyOrbiter : public legacy_radio_test::LegacyRadios {
protected:
  void SetUp() override {
    LegacyRadios::SetUp();
    OLD_orb_reset();
    OLD_flight_reset();
    vec_rwy_struct r = ksbd_runway_record();
    r.psi_true = 0, r.len = RWY_LEN;
    ksbd_lay_alone(r);
    std::strcpy(nav.nav_id[NAV_GPS], "KSBD");
    nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
    vec_nav.clear();
    mnw.first_miss_cycle = 0, mnw.totl_time = 100.0f, mnw.prd_FM = 0.02f;
    env.mag_var = 0;
    flt[0].sin_psi = 0, flt[0].cos_psi = 1, flt[0].psi = 0;
  }
  void TearDown() override {
    OLD_orb_reset();
    vec_apt.clear();
    vec_nav.clear();
    LegacyRadios::TearDown();
  }
  static std::vector<LegacyQuad> qs(int type, const std::function<void()>& f) {
    slot(type);
    return quads_of(f);
  }
  // Lines a call draws (window units about the origin; lines run through pixel centres).
  static std::vector<Line> lines_of(int type, const std::function<void()>& f, float size = 1.0f) {
    slot(type, size);
    Feedback fb(1 << 18);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(OX, OY, 0);
    fb.begin();
    f();
    fb.end();
    glPopMatrix();
    std::vector<Line> out;
    for (int first : fb.line_first) {
      const FeedbackVertex &a = fb.vertices[(size_t)first], &b = fb.vertices[(size_t)first + 1];
      out.push_back({a.x - OX, a.y - OY, b.x - OX, b.y - OY});
    }
    return out;
  }
  static bool has_line(const std::vector<Line>& ls, float x0, float y0, float x1, float y1, float tol = 0.7f) {
    for (const Line& l : ls) {
      if (std::fabs(l.x0 - x0) < tol && std::fabs(l.y0 - y0) < tol && std::fabs(l.x1 - x1) < tol &&
          std::fabs(l.y1 - y1) < tol)
        return true;
      if (std::fabs(l.x1 - x0) < tol && std::fabs(l.y1 - y0) < tol && std::fabs(l.x0 - x1) < tol &&
          std::fabs(l.y0 - y1) < tol)
        return true;
    }
    return false;
  }
  // Font 110's glyphs among the quads (its block of the near sheet from texel (1, 387)).
  static std::vector<Glyph> glyphs(const std::vector<LegacyQuad>& q) {
    std::vector<Glyph> out;
    for (const LegacyQuad& k : q) {
      if (k.s0 < 0.5f || k.s0 > 127 || k.t0 < 386.5f || k.t0 > 443 || k.corners.empty()) continue;
      const int col = (int)std::lround((k.s0 - 1) / 6.0f), row = (int)std::lround((k.t0 - 387) / 11.0f);
      const int cell = row * 21 + col;
      const char c   = cell >= 0 && cell < (int)legacy_full_set().size() ? legacy_full_set()[(size_t)cell] : '?';
      out.push_back({c, k.x0, k.y0, k.corners[0].r, k.corners[0].g, k.corners[0].b});
    }
    return out;
  }
  // The text of the glyphs whose lower edge is at y (drawn at y + 2), between x0 and x1, by x.
  static std::string text_at(const std::vector<LegacyQuad>& q, float y, float x0 = -1e9f, float x1 = 1e9f) {
    std::vector<Glyph> g;
    for (const Glyph& k : glyphs(q))
      if (std::fabs(k.y - (std::round(y) - 2)) < 0.5f && k.x >= x0 - 0.5f && k.x <= x1 + 0.5f) g.push_back(k);
    std::stable_sort(g.begin(), g.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
    std::string s;
    for (const Glyph& k : g) s += k.c;
    return s;
  }
  // x of the first glyph 'c' drawn at y (NAN when none).
  static float glyph_x(const std::vector<LegacyQuad>& q, char c, float y) {
    for (const Glyph& k : glyphs(q))
      if (k.c == c && std::fabs(k.y - (std::round(y) - 2)) < 0.5f) return k.x;
    return NAN;
  }
  // Quads of needle kind k (its texel rectangle), centres in instrument units.
  static std::vector<LegacyQuad> needles(const std::vector<LegacyQuad>& q, int k) {
    const LegacyNeedle& n = LEGACY_NEEDLES[k];
    std::vector<LegacyQuad> out;
    for (const LegacyQuad& v : q)
      if (std::fabs(v.s0 - n.s0) < 0.5f && std::fabs(v.s1 - n.s1) < 0.5f && std::fabs(v.t0 - n.t0) < 0.5f &&
          std::fabs(v.t1 - n.t1) < 0.5f)
        out.push_back(v);
    return out;
  }
  static float cx(const LegacyQuad& q) { return (q.x0 + q.x1) / 2; }
  static float cy(const LegacyQuad& q) { return (q.y0 + q.y1) / 2; }

  // The approach to the test runway, local frame (x east, z south), metres: touchdown, final
  // approach 7 nm south, the circle's centre 2.3 nm west of that, fix 1 2.3 nm further west, fix 2
  // 2.3 nm south of the centre. The runway heads north, so each is one line of arithmetic.
  struct Approach {
    Pt TD, FAP, HC, H1, H2;
  };
  static Approach approach(int runway = 0) {
    const vec_rwy_struct& r = vec_apt[0].rwy[(size_t)runway];
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, r.lat, r.lon, vec_apt[0].ele_mtrs);
    const double nm = con.nmtomtrs, R = 2.3f * con.nmtomtrs;
    Approach a;
    a.TD  = {x, z + r.len / 2};
    a.FAP = {x, a.TD.z + 7 * nm};
    a.HC  = {x - R, a.FAP.z};
    a.H1  = {x - 2 * R, a.FAP.z};
    a.H2  = {x - R, a.FAP.z + R};
    return a;
  }
  // The aircraft at p plus (dx, dz) nm.
  static void fly_at(Pt p, double dx_nm = 0, double dz_nm = 0) {
    flt[0].dob_x = p.x + dx_nm * con.nmtomtrs;
    flt[0].dob_z = p.z + dz_nm * con.nmtomtrs;
  }
  static double nm_between(Pt a, Pt b) { return std::hypot(a.x - b.x, a.z - b.z) / con.nmtomtrs; }
  static Pt     aircraft() { return {flt[0].dob_x, flt[0].dob_z}; }

  // The vertical display with OLD_dis_nm 'dis' and the airport's height and speed given: one
  // frame, its quads.
  static std::vector<LegacyQuad> vert(float dis) {
    OLD_dis_nm = dis;
    return qs(232, OLD_update_orb_vert);
  }
  // Height above the destination (ft) and speed (ft/s) of the aircraft.
  static void state(double alt_ft, double vel_fs) {
    flt[0].dob_y = vec_apt[0].ele_mtrs + alt_ft / con.mtrstoft;
    flt[0].V_msc = (float)(vel_fs / con.mtrstoft);
  }
  static unsigned palette(int colour) {
    float rgba[4];
    OGL_colorINDEX_rgba(colour, 1.0f, rgba);
    auto b = [](float v) { return (unsigned)std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255); };
    return b(rgba[0]) << 16 | b(rgba[1]) << 8 | b(rgba[2]);
  }
};

// [SECTION] The nominal entry, the distance axis and the labels

TEST_F(LegacyOrbiter, NominalEnergyAsStored) {
  const float want[8] = {10703217.0f, 5819876.5f, 3218803.5f, 1868487.625f, 684985.75f, 180306.546875f,
                         37650.64453125f, 9239.203125f};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(OLD_nomin_enr[i], want[i]) << i;
}

TEST_F(LegacyOrbiter, DistanceAxisOfEveryPage) {
  struct Case {
    int         page;
    float       dis, x;
    const char* note;
  } cases[] = {
      {0, 5053, 91, "far end"},
      {0, 1100, -47, "near end"},
      {0, (1100 + 5053) / 2.0f, (float)(-47 + 138 * std::sqrt(0.5)), "half way, square root"},
      {3, 378, 91, "energy page far end"},
      {3, 166, -47, "energy page near end"},
      {3, 272, (float)(-47 + 138 * std::pow(0.5, (double)0.67f)), "half way, power 0.67"},
      {6, 16, 91, "last page far end"},
      {6, 4, -47, "last page near end"},
      {6, 0, (float)(-47 - 138 * std::pow(1.0 / 3, 0.75)), "0 nm: a third below the near end, about -107.5"},
      {-1, 100, 0, "no page"},
      {7, 100, 0, "no page"},
  };
  for (const Case& c : cases) {
    OLD_EFIS_mode = c.page;
    EXPECT_NEAR(OLD_TAEM_disX(c.dis), c.x, 1e-3f) << c.note;
  }
}

TEST_F(LegacyOrbiter, ScaleLabelsOfTheSevenPhases) {
  const char* want[7][4] = {
      {"1100nm", "5053nm", "11257kt", "15241kt"}, {"591nm", "1100nm", "8294kt", "11257kt"},
      {"378nm", "591nm", "6221kt", "8294kt"},     {"166nm", "378nm", "684kft", "1868kft"},
      {"60nm", "166nm", "180kft", "684kft"},      {"16nm", "60nm", "30000ft", "83000ft"},
      {"4nm", "16nm", "5800ft", "30000ft"},
  };
  char l[4][OLD_ORB_TEXT];
  for (int m = 0; m < 7; ++m) {
    OLD_orb_labels(m, l[0], l[1], l[2], l[3]);
    for (int k = 0; k < 4; ++k) EXPECT_STREQ(l[k], want[m][k]) << "page " << m << " label " << k;
  }
  // Drawn as built: the right one ends on the frame's edge, the values centred on x 22.
  state(50000, 0);
  const auto q = vert(300);  // page 3
  EXPECT_EQ(text_at(q, -3, -70, 0), "166nm");
  EXPECT_EQ(text_at(q, -3, 60, 111), "378nm");
  EXPECT_EQ(glyph_x(q, '3', -3), 111 - 6 * 5);
  EXPECT_EQ(text_at(q, -95, 0, 50), "684kft");
  EXPECT_EQ(glyph_x(q, '6', -95), 22 - 3 * 6);
  EXPECT_EQ(text_at(q, 89, 0, 50), "1868kft");

  struct Whole {
    double      v;
    const char* text;
  } whole[] = {{0, "0"},       {-0.5, "0"},   {0.99, "0"}, {-1.5, "-1"}, {684.99, "684"}, {11257.19, "11257"},
               {2147483647.0, "2147483647"}, {3e10, "2147483647"}, {-3e10, "-2147483647"}, {NAN, "0"},
               {1000000000, "1000000000"}, {10, "10"}};
  char t[16];
  for (const Whole& w : whole) {
    OLD_orb_whole_text(w.v, t);
    EXPECT_STREQ(t, w.text) << w.v;
  }
}

// [SECTION] Vertical display: pages, chart and marks

TEST_F(LegacyOrbiter, PageFollowsTheDistance) {
  struct Case {
    float dis;
    int   page;
    const char* tab;
  } cases[] = {{6000, 0, "ET1"}, {1100, 0, "ET1"}, {1099.9f, 1, "ET2"}, {591, 1, "ET2"}, {590.9f, 2, "ET3"}, {377, 3, "ET4"},
               {166, 3, "ET4"}, {165.9f, 4, "ET5"},  {16, 5, "VS1"},   {15.9f, 6, "VS2"},    {0, 6, "VS2"},   {NAN, 0, "ET1"}};
  state(100000, 8000);
  for (const Case& c : cases) {
    const auto q = vert(c.dis);
    EXPECT_EQ(OLD_EFIS_mode, c.page) << c.dis;
    // The current tab's label in colour 45 (bright green), the others in 51.
    const float x = -100 + 30 * c.page + 2;
    EXPECT_EQ(text_at(q, -111, x - 1, x + 13), c.tab);
  }
}

TEST_F(LegacyOrbiter, NominalLineAndCorridorOnEveryPage) {
  state(100000, 8000);
  const float mid[7] = {3000, 800, 450, 250, 100, 30, 10};
  for (int m = 0; m < 7; ++m) {
    OLD_dis_nm = mid[m];
    const auto ls = lines_of(232, OLD_update_orb_vert);
    ASSERT_EQ(OLD_EFIS_mode, m);
    for (float d : {-20.0f, 0.0f, 20.0f})
      EXPECT_TRUE(has_line(ls, -47 + d + 0.5f, -78 + 0.5f, 91 + d + 0.5f, 78 + 0.5f)) << "page " << m << " shift " << d;
  }
}

TEST_F(LegacyOrbiter, AircraftSymbolPinnedToTheEdgeBlinks) {
  struct Case {
    float dis, time;
    bool  drawn;
    float x;
    const char* note;
  } cases[] = {
      {0, 100.2f, true, -67, "0 nm: -107.5 pinned to the left edge, first half-second"},
      {0, 100.7f, false, -67, "second half-second: not drawn"},
      {8000, 100.2f, true, 111, "far beyond 5053 nm: pinned right"},
      {8000, 101.6f, false, 111, "odd half-second"},
      {10, 100.7f, true, (float)(-47 + 138 * std::pow(0.5, 0.75)), "inside: always"},
  };
  state(20000, 600);
  for (const Case& c : cases) {
    mnw.totl_time = c.time;
    const auto sym = needles(vert(c.dis), 43);
    ASSERT_EQ(sym.size(), c.drawn ? 1u : 0u) << c.note;
    if (c.drawn) EXPECT_NEAR(cx(sym[0]), c.x, 0.05f) << c.note;
  }
}

// At a slot size of 2 the symbols move away from the chart's centre by that factor; lines and
// texts stay where they are.
TEST_F(LegacyOrbiter, SymbolsScaleWithTheSlotLinesAndTextsDoNot) {
  state(20000, 600);
  OLD_dis_nm = 16;  // page 5, the aircraft at the near end, x -47
  slot(232, 2.0f);
  const auto q  = quads_of(OLD_update_orb_vert);
  const auto ls = lines_of(232, OLD_update_orb_vert, 2.0f);
  const auto sym = needles(q, 43);
  ASSERT_EQ(sym.size(), 1u);
  EXPECT_NEAR(cx(sym[0]), -47 * 2, 0.05f);
  EXPECT_NEAR(sym[0].w(), 2 * 16, 0.05f);
  EXPECT_EQ(text_at(q, -3, -70, 0), "16nm");
  EXPECT_TRUE(has_line(ls, -47 + 0.5f, -78 + 0.5f, 91 + 0.5f, 78 + 0.5f));
}

TEST_F(LegacyOrbiter, DestinationOutsideItsListDrawsNothing) {
  vec_nav.push_back(vec_nav_struct{});
  struct Case {
    int kind, index;
  } cases[] = {{GPS_KIND_APT, -1}, {GPS_KIND_APT, 1}, {GPS_KIND_VOR, 1}, {GPS_KIND_NDB, -5}, {GPS_KIND_FIX, 0},
               {GPS_KIND_LATLON, 0}};
  OLD_EFIS_mode = 3, OLD_alt_ft = 1, OLD_vel_fs = 2, OLD_enr_ft = 3;
  for (const Case& c : cases) {
    nav.gps_type = c.kind, nav.gps_use_index = c.index;
    EXPECT_TRUE(vert(0).empty()) << c.kind << " " << c.index;
    EXPECT_TRUE(lines_of(232, OLD_update_orb_vert).empty());
    EXPECT_EQ(OLD_EFIS_mode, 3);
    EXPECT_EQ(OLD_alt_ft, 1);
  }
  // A navaid destination gives its own elevation.
  vec_nav[0].ele_mtrs = 100;
  nav.gps_type = GPS_KIND_VOR, nav.gps_use_index = 0;
  flt[0].dob_y = 1100, flt[0].V_msc = 0;
  EXPECT_FALSE(vert(10).empty());
  EXPECT_NEAR(OLD_alt_ft, 1000 * con.mtrstoft, 0.01f);
}

TEST_F(LegacyOrbiter, BankCueAndDestinationSide) {
  // At the page's near end (1100 nm on page 0) the nominal is 19,000 ft/s.
  struct Case {
    float ratio, phi, bearing;
    float cue_x;
    const char* dest;
    const char* side;
    const char* note;
  } cases[] = {
      {1.01f, 0, 45, -20 - 40 * 40 / 60.0f - 3, "45", "left", "ratio 1.01: 40 degrees left, about -49.7"},
      {0.97f, 0, 45, -23, "45", "left", "0.97: no command, centre"},
      {1.05f, -80, 45, -23, "45", "left", "1.05: 80 left, flown"},
      {1.2f, 0, 45, -20 - 40 - 3, "45", "left", "far above: the difference held to 60"},
      {1.01f, 0, 90, -20 - 40 * 40 / 60.0f - 3, "00", "left", "90: 0 and left"},
      {1.01f, 0, 91, -20 - 40 * 40 / 60.0f - 3, "01", "right", "91: still left of the dead band"},
      {1.01f, 0, 93, -20 + 40 * 40 / 60.0f - 3, "03", "right", "above 92: right"},
      {1.01f, 0, 89, -20 + 40 * 40 / 60.0f - 3, "01", "left", "89: still right"},
      {1.01f, 0, 87, -20 - 40 * 40 / 60.0f - 3, "03", "left", "below 88: left again"},
      {1.01f, 0, 200, -20 + 40 * 40 / 60.0f - 3, "90", "right", "200: 90 and right"},
  };
  for (const Case& c : cases) {
    state(180000, 19000.0 * c.ratio);
    flt[0].phi                 = c.phi;
    nav.act_crs_mag[NAV_GPS]   = c.bearing;
    const auto q               = vert(1100);
    ASSERT_EQ(OLD_EFIS_mode, 0);
    EXPECT_NEAR(glyph_x(q, 'v', 82), std::round(c.cue_x), 0.01f) << c.note;
    EXPECT_EQ(text_at(q, 45, -18, -7), c.dest) << c.note;
    EXPECT_EQ(text_at(q, 45, 0, 40), c.side) << c.note;
  }
}

TEST_F(LegacyOrbiter, EnergyDeviationOnTheAltitudePages) {
  // At 16 nm on page 5 the aircraft stands at the near end: the nominal is point 6's energy.
  struct Case {
    double e;
    float  y;
  } cases[] = {{8000, -13}, {20000, -13}, {-4000, -93}, {-9000, -93}, {0, -53}, {2000, -43}, {-1000, -63}};
  for (const Case& c : cases) {
    state(OLD_nomin_enr[6] + c.e, 0);
    const auto q = vert(16);
    ASSERT_EQ(OLD_EFIS_mode, 5);
    EXPECT_FALSE(std::isnan(glyph_x(q, '>', c.y))) << c.e;
    EXPECT_EQ(glyph_x(q, '>', c.y), 74) << c.e;
    // None of the entry pages' marks.
    EXPECT_TRUE(needles(q, 41).empty());
    EXPECT_EQ(text_at(q, 87, -113, -60), "");
  }
}

TEST_F(LegacyOrbiter, Schedules) {
  struct Case {
    float v, decel;
  } decel[] = {{0, 20.5f}, {2500, 20.5f}, {6500, 26.75f}, {10500, 33}, {15000, 33}, {22000, 11},
               {25000, 5.5f}, {25500, 5.25f}, {26000, 5}, {40000, 5}};
  for (const Case& c : decel) EXPECT_NEAR(OLD_orb_decel_des(c.v), c.decel, 1e-3f) << c.v;
  EXPECT_EQ(OLD_orb_alpha_des(14000), 40.0f);
  EXPECT_NEAR(OLD_orb_alpha_des(13999), -1.0907e-7 * 13999.0 * 13999 + 0.0041 * 13999 + 4.177, 1e-3);
  EXPECT_NEAR(OLD_orb_alpha_des(13999), 40.2f, 0.05f);
  EXPECT_NEAR(OLD_orb_alpha_des(0), 4.177f, 1e-4f);

  // The marks on the tape: nominal angle of attack (40 from 14,000 ft/s) and the aircraft's; both
  // held to 0 .. 50.
  state(150000, 15000);
  flt[0].alpha = 60, flt[0].g_axil = 0;
  const auto q = vert(500);
  std::vector<float> alpha_marks;
  for (const Glyph& g : glyphs(q))
    if (g.c == '>' && std::fabs(g.x + 99) < 0.5f) alpha_marks.push_back(g.y + 2);
  ASSERT_EQ(alpha_marks.size(), 2u);
  std::sort(alpha_marks.begin(), alpha_marks.end());
  EXPECT_EQ(alpha_marks[0], std::round(3.5f * 40 - 98));
  EXPECT_EQ(alpha_marks[1], std::round(3.5f * 50 - 98));
  // The tape's rows: "5 - 5" six pixels right of "10 - 10", dashes on one column.
  EXPECT_EQ(text_at(q, 3.5f * 5 - 98, -112, -80), "5~-~5");
  EXPECT_EQ(glyph_x(q, '-', 3.5f * 5 - 98), glyph_x(q, '-', 3.5f * 10 - 98));
}

TEST_F(LegacyOrbiter, TrailRestartsOnAChangeOfEntryPageOnly) {
  auto points_equal = [] {
    const OldOrbStatics& s = OLD_orb_statics();
    for (int i = 1; i < 6; ++i)
      if (s.orb_path_x[i] != s.orb_path_x[0] || s.orb_path_y[i] != s.orb_path_y[0]) return false;
    return true;
  };
  OldOrbStatics& s = OLD_orb_statics();
  state(100000, 3000);
  mnw.totl_time = 100;
  vert(200);  // page 3
  EXPECT_EQ(s.old_mode, 3);
  EXPECT_EQ(s.last_time, 100);  // a sample at once
  EXPECT_TRUE(points_equal());
  mnw.totl_time = 115.5f;
  vert(210);  // 15 s later on the energy page: a new sample
  EXPECT_EQ(s.last_time, 115.5f);
  EXPECT_FALSE(points_equal());
  mnw.totl_time = 116;
  vert(150);  // page 4: restart
  EXPECT_EQ(s.old_mode, 4);
  EXPECT_TRUE(points_equal());
  const float x4 = s.orb_path_x[0];
  mnw.totl_time = 117;
  vert(200);  // back to 3: restart again
  EXPECT_EQ(s.old_mode, 3);
  EXPECT_TRUE(points_equal());
  mnw.totl_time = 118;
  vert(150);  // 4
  const float x4b = s.orb_path_x[0];
  mnw.totl_time = 119;
  vert(50);  // 5: the altitude page leaves the trail
  EXPECT_EQ(s.old_mode, 4);
  EXPECT_EQ(s.orb_path_x[0], x4b);
  mnw.totl_time = 120;
  vert(140);  // 4 again: no restart, no sample within 15 s
  EXPECT_EQ(s.orb_path_x[0], x4b);
  EXPECT_EQ(s.last_time, 118);
  EXPECT_TRUE(points_equal());
  EXPECT_NE(OLD_TAEM_disX(140), x4b);  // a restart would have moved them
  EXPECT_EQ(x4, x4b);
  // Six trail points drawn, clamped into the chart.
  EXPECT_EQ(needles(vert(140), 41).size(), 7u);  // six points and the predictor
}

TEST_F(LegacyOrbiter, PredictorGainHeldToOne) {
  OldOrbStatics& s = OLD_orb_statics();
  state(180000, 19000);
  vert(1100);  // page 0 at the near end: on the nominal line
  struct Case {
    float prd, start, dy_step, want;
    const char* note;
  } cases[] = {
      {0.02f, 100, 0, 100 * 0.99f, "steady: decays by half the period"},
      {0.02f, 0, 1, 30 * 0.5f * 1, "one pixel a frame over 30 s"},
      {4.0f, 100, 0, 0, "a 4 s frame: the gain held to 1, no turn of sign"},
      {0.0f, 50, 1, 50, "a period of 0: nothing added"},
  };
  for (const Case& c : cases) {
    s.x_predictor     = c.start;
    s.o_energy_offset = -c.dy_step;  // this frame's deviation is 0
    mnw.prd_FM        = c.prd;
    vert(1100);
    EXPECT_NEAR(s.x_predictor, c.want, 1e-3f) << c.note;
    EXPECT_NEAR(s.o_energy_offset, 0, 1e-3f);
  }
}

// The pass in slot order: a vertical display before the horizontal one reads the distance of the
// frame before, one after it this frame's. Told apart by the lit tab (colour 51, 0.8 green).
TEST_F(LegacyOrbiter, VerticalDisplayBeforeTheHorizontalReadsTheFrameBefore) {
  const Approach a = approach();
  fly_at(a.TD, 0, 800);  // about 800 nm out: page ET2
  place(0, 232, -250, 0);
  place(1, 231, 0, 0);
  place(2, 232, 250, 0);
  auto lit_pages = [] {
    std::vector<int> pages;
    for (const LegacyQuad& q : quads_of(OLD_ins_loop))
      if (std::fabs(q.h() - 9) < 0.01f && std::fabs(q.w() - 21) < 0.01f && std::fabs(q.y0 + 112) < 0.01f &&
          q.corners[0].g > 0.7f)
        pages.push_back((int)std::lround((q.x0 - (q.x0 < 0 ? -250 : 250) + 100) / 30));
    return pages;
  };
  EXPECT_EQ(lit_pages(), (std::vector<int>{OLD_PAGE_VS2, OLD_PAGE_ET2})) << "first frame: 0 nm before";
  EXPECT_EQ(lit_pages(), (std::vector<int>{OLD_PAGE_ET2, OLD_PAGE_ET2})) << "second frame";
}

// [SECTION] Horizontal display

TEST_F(LegacyOrbiter, DistanceToGoAlongTheApproach) {
  const Approach a  = approach();
  const double   R2 = 2.3f * std::sqrt(2.0);
  struct Case {
    Pt          at;
    double      dx, dz;
    int         f1, f2, f3;  // flags set beforehand
    int         w1, w2, w3;  // flags after
    int         next;        // 1 H1, 2 H2, 3 FAP, 4 TD
    const char* note;
  } cases[] = {
      {a.H1, 0, -5, 0, 0, 0, 0, 0, 0, 1, "5 nm north of fix 1: to it, then two chords and the final"},
      {a.H1, 0, -5, 1, 0, 0, 1, 0, 0, 2, "fix 1 passed: to fix 2, one chord and the final"},
      {a.H1, 0.5, 0, 0, 0, 0, 1, 0, 0, 2, "half a mile from fix 1 marks it"},
      {a.H2, 0, 0.9, 0, 0, 0, 1, 1, 0, 3, "within a mile of fix 2 marks both"},
      {a.FAP, 0.5, 0, 0, 0, 0, 1, 1, 1, 4, "within a mile of the final point marks all three"},
  };
  for (const Case& c : cases) {
    OldOrbStatics& s = OLD_orb_statics();
    s.has_HACfix1 = c.f1, s.has_HACfix2 = c.f2, s.has_finalapp = c.f3;
    fly_at(c.at, c.dx, c.dz);
    qs(231, OLD_update_orb_horz);
    EXPECT_EQ(s.has_HACfix1, c.w1) << c.note;
    EXPECT_EQ(s.has_HACfix2, c.w2) << c.note;
    EXPECT_EQ(s.has_finalapp, c.w3) << c.note;
    const Pt     next[4] = {a.H1, a.H2, a.FAP, a.TD};
    const double legs    = c.next == 1 ? 2 * R2 + 7 : c.next == 2 ? R2 + 7 : c.next == 3 ? 7 : 0;
    EXPECT_NEAR(OLD_dis_nm, nm_between(aircraft(), next[c.next - 1]) + legs, 0.005) << c.note;
  }
  // A new flight clears the marks: the heading points to fix 1 again, due south of the aircraft.
  mnw.first_miss_cycle = 1, env.mag_var = 12;
  fly_at(a.H1, 0, -5);
  const auto q = qs(231, OLD_update_orb_horz);
  EXPECT_EQ(OLD_orb_statics().has_HACfix1 + OLD_orb_statics().has_HACfix2 + OLD_orb_statics().has_finalapp, 0);
  EXPECT_NEAR(nav.hdg_hold_mag[0], 180 + 12, 1e-3f);
  EXPECT_NEAR(OLD_dis_nm, 5 + 2 * R2 + 7, 0.005);
}

TEST_F(LegacyOrbiter, HeadingOfTheSlotsSideUnwrapped) {
  const Approach a = approach();
  env.mag_var      = 12;
  fly_at(a.H1, 3, 0);  // fix 1 due west
  nav.hdg_hold_mag[0] = nav.hdg_hold_mag[1] = 5;
  slot(231);
  ins_copi01 = 1;
  quads_of(OLD_update_orb_horz);
  EXPECT_NEAR(nav.hdg_hold_mag[1], -90 + 12, 1e-3f);
  EXPECT_EQ(nav.hdg_hold_mag[0], 5);
}

TEST_F(LegacyOrbiter, SeventhRunwayOrTheLast) {
  for (int count : {2, 8}) {
    vec_apt[0].rwy.resize(1);
    for (int k = 1; k < count; ++k) {
      vec_rwy_struct r = vec_apt[0].rwy[0];
      r.lat += 0.01f * (float)k;  // 0.6 nm apart
      vec_apt[0].rwy.push_back(r);
    }
    const int      used = std::min(count - 1, 6);
    const Approach a    = approach(used);
    fly_at(a.H1, 0, -5);
    OLD_orb_reset();
    qs(231, OLD_update_orb_horz);
    EXPECT_NEAR(OLD_dis_nm, 5 + 2 * 2.3f * std::sqrt(2.0) + 7, 0.005) << count << " runways";
  }
}

TEST_F(LegacyOrbiter, ScaleFitsTheApproachAndStopsAtTwentyPixelsAMile) {
  const Approach a = approach();
  struct Case {
    double dz;
    float  px_per_nm, td_y;
    const char* note;
  } cases[] = {
      {20, 10, 100, "on the centreline 20 nm out: 10 px a mile, touchdown 200 px ahead"},
      {7.3, 20, 7.3f * 20 - 100, "0.3 nm short of the final point: the cap of 20 px a mile"},
  };
  for (const Case& c : cases) {
    OLD_orb_reset();
    fly_at(a.TD, 0, c.dz);
    const auto ls = lines_of(231, OLD_update_orb_horz);
    // The final approach on x 0: 7 nm long.
    bool found = false;
    for (const Line& l : ls)
      if (std::fabs(l.x0 - 0.5f) < 0.01f && std::fabs(l.x1 - 0.5f) < 0.01f) {
        EXPECT_NEAR(std::fabs(l.y1 - l.y0), 7 * c.px_per_nm, 0.05f) << c.note;
        EXPECT_NEAR(std::fmax(l.y0, l.y1) - 0.5f, c.td_y, 0.05f) << c.note;
        found = true;
      }
    EXPECT_TRUE(found) << c.note;
  }
}

TEST_F(LegacyOrbiter, FixesMarkedOncePassed) {
  const Approach a = approach();
  fly_at(a.FAP, 0.5, 0);
  const auto q = qs(231, OLD_update_orb_horz);
  // Three "x" where the fixes stand, no number under them; the touchdown "o" and identifier.
  int xs = 0;
  for (const Glyph& g : glyphs(q)) xs += g.c == 'x';
  EXPECT_EQ(xs, 3);
  // The identifier beside touchdown: its "K" the only one.
  float kx = NAN, ky = NAN;
  for (const Glyph& g : glyphs(q))
    if (g.c == 'K') kx = g.x, ky = g.y + 2;
  ASSERT_FALSE(std::isnan(kx));
  EXPECT_EQ(text_at(q, ky, kx, kx + 18), "KSBD");
  EXPECT_EQ(needles(q, 40).size(), 3u);
  EXPECT_EQ(needles(q, 42).size(), 1u);
  EXPECT_EQ(text_at(q, -103, -70, -30), "G-Load:");
}

TEST_F(LegacyOrbiter, DestinationsWithoutARunway) {
  const Approach a = approach();
  vec_nav.push_back(vec_nav_struct{});
  vec_nav[0].lat = vec_apt[0].rwy[0].lat, vec_nav[0].lon = vec_apt[0].rwy[0].lon;
  vec_nav[0].ele_mtrs = vec_apt[0].ele_mtrs;
  struct Case {
    int   kind, index;
    bool  drawn;
    const char* note;
  } cases[] = {
      {GPS_KIND_VOR, 0, true, "a VOR: straight to it"},
      {GPS_KIND_NDB, 0, true, "an NDB: straight to it"},
      {GPS_KIND_VOR, 1, false, "outside the navaids: title alone"},
      {GPS_KIND_APT, -1, false, "a negative airport index: title alone"},
      {GPS_KIND_FIX, 0, false, "a fix: title alone"},
      {GPS_KIND_LATLON, 0, false, "a position: title alone"},
  };
  for (const Case& c : cases) {
    nav.gps_type = c.kind, nav.gps_use_index = c.index;
    OLD_dis_nm = -1, nav.hdg_hold_mag[0] = -1;
    fly_at(a.TD, 4, -3 - RWY_LEN / 2 / con.nmtomtrs);  // the navaid 4 nm west and 3 nm south
    const auto q  = qs(231, OLD_update_orb_horz);
    const auto ls = lines_of(231, OLD_update_orb_horz);
    EXPECT_EQ(text_at(q, 130), "Horizontal~Situation~1") << c.note;
    if (c.drawn) {
      EXPECT_NEAR(OLD_dis_nm, 5, 0.005) << c.note;
      EXPECT_TRUE(ls.empty()) << c.note;  // no circle, no final
      EXPECT_EQ(needles(q, 42).size(), 1u);
    } else {
      EXPECT_EQ(OLD_dis_nm, -1) << c.note;
      EXPECT_EQ(nav.hdg_hold_mag[0], -1) << c.note;
      EXPECT_EQ(q.size(), 22u) << c.note;
    }
  }
}

TEST_F(LegacyOrbiter, PredictorsFollowTheirPathsWithTheGainHeld) {
  const Approach a = approach();
  fly_at(a.H1, 0, -5);
  flt[0].vx = 100, flt[0].ax = 1, flt[0].vz = -50, flt[0].az = 0;
  struct Case {
    float prd, start, want20;
    const char* note;
  } cases[] = {
      {1.0f, 0, 20 * (100 + 10 * 1), "gain 1: at the target"},
      {0.25f, 0, 0.25f * 2200, "a quarter of the way"},
      {3.0f, 1000, 2200, "a 3 s frame lands on the target"},
  };
  for (const Case& c : cases) {
    OLD_orb_statics().x3_in20sec = c.start;
    mnw.prd_FM                   = c.prd;
    qs(231, OLD_update_orb_horz);
    EXPECT_NEAR(OLD_orb_statics().x3_in20sec, c.want20, 0.01f) << c.note;
  }
  EXPECT_NEAR(OLD_orb_statics().z3_in60sec, 60 * -50, 0.01f);
}

// [SECTION] Primary display

TEST_F(LegacyOrbiter, PrimaryTapesAndReadOuts) {
  flt[0].ind_v_kts[0] = 0, flt[0].ind_h_ft[0] = 0, flt[0].ind_vvi_fpm[0] = 0;
  struct Case {
    float speed, alpha, g_axil;
    const char* alph;
    const char* dec;
    const char* note;
  } cases[] = {
      {0.5f, 10, -0.1f, "~05.0", "~03.2", "half a metre a second: half the angle; braking reads positive"},
      {0, 10, 0.1f, "~00.0", "-03.2", "standstill: 0; pushing reads negative"},
      {-3, 10, 0, "~00.0", "~00.0", "backwards: 0"},
      {50, -4, 0, "-04.0", "~00.0", "negative angle"},
  };
  for (const Case& c : cases) {
    flt[0].V_msc = c.speed, flt[0].alpha = c.alpha, flt[0].g_axil = c.g_axil;
    const auto q = qs(230, OLD_update_orb_prim);
    std::string alph = text_at(q, 70 + 56, -120, -85), dec = text_at(q, -75 - 3, -100 + 8.5f, -100 + 40);
    alph.erase(std::remove(alph.begin(), alph.end(), '.'), alph.end());
    dec.erase(std::remove(dec.begin(), dec.end(), '.'), dec.end());
    std::string wa = c.alph, wd = c.dec;
    wa.erase(std::remove(wa.begin(), wa.end(), '.'), wa.end());
    wd.erase(std::remove(wd.begin(), wd.end(), '.'), wd.end());
    EXPECT_EQ(alph, wa) << c.note;
    EXPECT_EQ(dec, wd) << c.note;
  }
  // Ticks below the index: KIAS and ALT stop at 0, the others run through it.
  flt[0].V_msc = 50, flt[0].alpha = 0, flt[0].g_axil = 0;
  const auto q = qs(230, OLD_update_orb_prim);
  struct Tape {
    const char* title;
    float       cx, cy;
    bool        below;
  } tapes[] = {{"ALPH", -100, 70, true}, {"KIAS", -70, 70, false}, {"VERT", 70, 70, true}, {"ALT", 100, 70, false},
               {"DEC", -100, -75, true}};
  for (const Tape& t : tapes) {
    int below = 0;
    for (const Glyph& g : glyphs(q))
      if (g.c == '_' && std::fabs(g.x - (t.cx + 7)) < 0.5f && g.y < t.cy - 3) ++below;
    EXPECT_EQ(below > 0, t.below) << t.title;
  }
  EXPECT_EQ(text_at(q, -29, -85, -50), "MACH");
  EXPECT_EQ(text_at(q, 70 + 56, 105, 112), "k");
}

// Every page of the vertical display, the horizontal display with its approach and the primary
// display with its horizon and HSI: no heap once warm.
TEST_F(LegacyOrbiter, EveryDisplayDrawsWithoutAllocating) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  const Approach a = approach();
  fly_at(a.H1, 0, -5);
  state(100000, 8000);
  auto all = [] {
    const float pages[7] = {3000, 800, 450, 250, 100, 30, 10};
    slot(230);
    OLD_update_orb_prim();
    slot(231);
    OLD_update_orb_horz();
    for (float d : pages) {
      slot(232);
      OLD_dis_nm = d;
      OLD_update_orb_vert();
    }
  };
  EXPECT_EQ(allocations_after_warmup(all), 0);
}

// [SECTION] Pixels

class LegacyOrbiterPixels : public LegacyOrbiter {
protected:
  static constexpr float CX = 512, CY = 384;
  static unsigned px(float x, float y) { return pixel_at((int)std::lround(CX + x), (int)std::lround(CY + y)); }
  static void draw(int type, void (*f)()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    slot(type);
    mnw.win_x = CX, mnw.win_y = CY;
    f();
    mnw.win_x = mnw.win_y = 0;
  }
};

TEST_F(LegacyOrbiterPixels, TapeBackgroundsTabsAndLines) {
  flt[0].V_msc = 0, flt[0].alpha = 0, flt[0].g_axil = 0;
  draw(230, OLD_update_orb_prim);
  struct Probe {
    const char* note;
    float       x, y;
    unsigned    want;
  } prim[] = {
      {"ALPH", -100, 70 + 25, palette(62)}, {"KIAS", -70, 70 + 30, palette(62)}, {"VERT", 70, 70 + 25, palette(62)},
      {"ALT", 100, 70 + 25, palette(62)},   {"DEC", -100, -75 + 30, palette(50)},
  };
  for (const Probe& p : prim) EXPECT_EQ(px(p.x, p.y), p.want) << p.note << std::hex << " " << px(p.x, p.y);

  state(20000, 600);
  draw(232, [] {
    OLD_dis_nm = 16;  // page 5, the aircraft at the near end
    OLD_update_orb_vert();
  });
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(px(-99 + 30 * k, -108), palette(k == 5 ? 51 : 68)) << "tab " << k;
  bool nominal = false;
  for (int dx = -1; dx <= 1; ++dx) nominal |= px(22 + dx, 0) == palette(51);
  EXPECT_TRUE(nominal) << "the nominal line through (22, 0)";

  // The horizontal display on the centreline 20 nm out: the final from 30 to 100 px above centre.
  const Approach a = approach();
  fly_at(a.TD, 0, 20);
  draw(231, OLD_update_orb_horz);
  for (float y : {40.0f, 60.0f, 80.0f}) EXPECT_EQ(px(0, y), palette(63)) << "final at " << y;
  EXPECT_NE(px(0, 20), palette(63)) << "below the final point";
}

}  // namespace legacy_orbiter_test
