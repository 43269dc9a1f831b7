// The force of one element from the airfoil tables (table rows, Reynolds
// number and span blending, ground effect, sideslip, Mach limits, the double
// wedge, the dump lines) and the coefficient increments of the control
// surfaces. Tables whose row i holds the value i show which rows were read.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flight_test_support.h"
#include "flightmodel/FLTCALC.h"

namespace {

using namespace flight_test;

const float NaN = std::numeric_limits<float>::quiet_NaN();

class Element : public ::testing::Test {
protected:
  void SetUp() override { reset_flight_records(); }
  void TearDown() override { reset_flight_records(); }
};

// Row i of every table of slot w holds i, so a lookup returns its
// fractional row.
void row_foil(int w) {
  afl_struct& a = veh[0].afl[w];
  for (int rt = 0; rt < 2; rt++)
    for (int re = 0; re < 2; re++)
      for (int i = 0; i < AFL_ROWS; i++) a.cl[rt][re][i] = a.cd[rt][re][i] = a.cm[rt][re][i] = (float)i;
}

struct RowCase {
  const char* what;
  float       alpha, al_D_al0, Q, clM, clB, row;
};

TEST_F(Element, LookupReadsTheRightRows) {
  const RowCase cases[] = {
      {"0 deg, no camber: row 360 whatever the ratios", 0, 0.8f, 1, 0.1f, 0, 360},
      {"0 deg, other ratios", 0, 0.5f, 0.3f, 0.1f, 0, 360},
      {"5 deg as it is", 5, 1, 1, 0.1f, 0, 410},
      {"5 deg read at 0.8 of it", 5, 0.8f, 1, 0.1f, 0, 400},
      {"camber: zero lift at -2 deg, 0.5 of the way above it", 2, 0.5f, 1, 0.1f, 0.2f, 360},
      {"50 deg: the reduction fades (40 -> 44.29)", 50, 0.8f, 1, 0.1f, 0, 560 + 24.285714f},
      {"90 deg and beyond read as they are", 90, 0.8f, 1, 0.1f, 0, 630},
      {"-25 deg", -25, 1, 1, 0.1f, 0, 155},
      {"179 deg reads row 719 alone", 179, 1, 1, 0.1f, 0, 719},
      {"179.5 deg", 179.5f, 1, 1, 0.1f, 0, 719},
      {"180 deg", 180, 1, 1, 0.1f, 0, 719},
      {"-180 deg reads row 0", -180, 1, 1, 0.1f, 0, 0},
      {"-179.5 deg", -179.5f, 1, 1, 0.1f, 0, 0.5f},
      {"lift slope 0 with camber: no zero-lift angle", 10, 0.8f, 1, 0, 0.2f, 360},
      {"lift slope 0 without camber", 10, 0.8f, 1, 0, 0, 360},
      {"angle not a number", NaN, 0.8f, 1, 0.1f, 0, 360},
      {"infinite angle", std::numeric_limits<float>::infinity(), 1, 1, 0.1f, 0, 360},
  };
  code_wing(9, 5, 1, 5, 0, 0, 0);
  row_foil(9);
  for (const RowCase& c : cases) {
    veh[0].wing[9].al_D_al0          = c.al_D_al0;
    flt[0].wing[9].Q_centroid_loc[2] = c.Q;
    veh[0].afl[9].clM[1][0]          = c.clM;
    veh[0].afl[9].clB[1][0]          = c.clB;
    float cl, cd, cm;
    subsonic_co_lookup(c.alpha, &cl, &cd, &cm, 9, 1, 0, 3, 2);
    EXPECT_NEAR(cl, c.row, 2e-3) << c.what;
    EXPECT_NEAR(cd, c.row, 2e-3) << c.what;
    EXPECT_NEAR(cm, c.row, 2e-3) << c.what;
  }
}

TEST_F(Element, SlatsAndStall) {
  code_wing(9, 5, 1, 5, 0, 0, 0);
  row_foil(9);
  float cl, cd, cm;
  subsonic_co_lookup(20, &cl, &cd, &cm, 9, 0, 0, 1, 0);
  EXPECT_EQ(flt[0].wing[9].stalled, 1);  // beyond alpha_max 15
  subsonic_co_lookup(10, &cl, &cd, &cm, 9, 0, 0, 1, 0);
  EXPECT_EQ(flt[0].wing[9].stalled, 0);
  // A full slat of effect 2 reads the table at half the angle, doubles the
  // lift and the stall angle.
  veh[0].wing[9].slat[1]     = 1;
  veh[0].wing[9].slat_effect = 2;
  flt[0].slat_rat            = 1;
  subsonic_co_lookup(20, &cl, &cd, &cm, 9, 0, 0, 1, 0);
  EXPECT_NEAR(cd, 460, 1e-3);
  EXPECT_NEAR(cl, 920, 1e-3);
  EXPECT_EQ(flt[0].wing[9].stalled, 0);
}

// Subsonic coefficients of element 0 of slot 9 at speed v.
struct Coef {
  float cl, cd, cm;
};
Coef subsonic(float v, float Mach_arg) {
  flt[0].wing[9].v_el[0][0] = v;
  Coef c;
  Fco_subsonic(0.8f, Mach_arg, 0, 0, 0, &c.cl, &c.cd, &c.cm, 9, 0, 0);
  return c;
}

TEST_F(Element, EqualNamesReadOneTable) {
  code_wing(9, 5, 1, 5, 0, 0, 0);
  afl_struct& a = veh[0].afl[9];
  for (int i = 0; i < AFL_ROWS; i++) a.cl[0][1][i] = a.cl[1][0][i] = a.cl[1][1][i] = NaN;
  flt[0].wing[9].alpha_el[0][0] = 5;
  const Coef slow               = subsonic(10, 0.03f);
  EXPECT_NEAR(slow.cl, 0.5f / std::sqrt(1 - 0.03f * 0.03f), 1e-5);
  veh[0].wing[9].mac[0] = 20;  // another Reynolds number: the same table
  EXPECT_FLOAT_EQ(subsonic(10, 0.03f).cl, slow.cl);
  // A different name is read, and its NaN shows.
  TEXT_copy(veh[0].wing[9].Tafl1, "OTHER");
  EXPECT_TRUE(std::isnan(subsonic(10, 0.03f).cl));
}

// Which tables are read, by their names: a table whose name another table
// of the surface has already been read under is not read again. The tables
// not to be read hold NaN, so reading one shows; the blend sits between the
// two Reynolds numbers and mid-span, where every table counts.
TEST_F(Element, EachNameIsReadOnce) {
  struct Case {
    const char* R0;
    const char* R1;
    const char* T0;
    const char* T1;
    bool        read[2][2];  // [root, tip][low, high Reynolds number]
  };
  const Case cases[] = {
      {"A", "A", "A", "A", {{true, false}, {false, false}}},  // one file everywhere
      {"A", "B", "A", "B", {{true, true}, {false, false}}},   // the tip's files are the root's
      {"A", "B", "C", "B", {{true, true}, {true, false}}},    // a tip section of its own at low Re
      {"A", "B", "A", "C", {{true, true}, {false, true}}},    // a tip section of its own at high Re
      {"A", "A", "C", "C", {{true, false}, {true, false}}},   // one file per end
      {"A", "B", "C", "D", {{true, true}, {true, true}}},     // four files
  };
  for (const Case& c : cases) {
    reset_flight_records();
    code_wing(9, 5, 1, 5, 0, 0, 0);
    veh_wing_struct& wg = veh[0].wing[9];
    afl_struct&      a  = veh[0].afl[9];
    TEXT_copy(wg.Rafl0, c.R0);
    TEXT_copy(wg.Rafl1, c.R1);
    TEXT_copy(wg.Tafl0, c.T0);
    TEXT_copy(wg.Tafl1, c.T1);
    for (int rt = 0; rt < 2; rt++) {
      a.re_num[rt][0] = 1;
      a.re_num[rt][1] = 3;
      for (int re = 0; re < 2; re++)
        if (!c.read[rt][re])
          for (int i = 0; i < AFL_ROWS; i++) a.cl[rt][re][i] = NaN;
    }
    const float v = 50, M = v / SOUND;
    wg.mac[2] = 2 / (RHO * v / MU / 1e6f);  // Reynolds number 2 million
    flt[0].wing[9].v_el[2][0]     = v;
    flt[0].wing[9].alpha_el[2][0] = 5;
    Coef co;
    Fco_subsonic(0.8f, M, 0, 0, 0, &co.cl, &co.cd, &co.cm, 9, 2, 0);
    // Every table read is the linear section: 0.1 per degree at 5 degrees.
    EXPECT_NEAR(co.cl, 0.5f / std::sqrt(1 - M * M), 1e-4) << c.R0 << c.R1 << c.T0 << c.T1;
  }
}

TEST_F(Element, ReynoldsNumberBlendsAndClamps) {
  code_wing(9, 5, 1, 5, 0, 0, 0);
  veh_wing_struct& wg = veh[0].wing[9];
  afl_struct&      a  = veh[0].afl[9];
  TEXT_copy(wg.Rafl0, "A");
  TEXT_copy(wg.Tafl0, "A");
  TEXT_copy(wg.Rafl1, "B");
  TEXT_copy(wg.Tafl1, "B");
  for (int rt = 0; rt < 2; rt++) {
    a.re_num[rt][0] = 1;
    a.re_num[rt][1] = 3;
    for (int i = 0; i < AFL_ROWS; i++) {
      a.cl[rt][0][i] = 1;
      a.cl[rt][1][i] = 2;
      a.cd[rt][0][i] = a.cd[rt][1][i] = 0;
    }
  }
  const float v = 50, M = v / SOUND;
  const float per_mac                          = RHO * v / MU / 1e6f;  // Reynolds number (millions) per metre of chord
  const struct { float Re, table_cl; } cases[] = {{0.5f, 1}, {1, 1}, {2, 1.5f}, {3, 2}, {10, 2}};
  for (const auto& c : cases) {
    wg.mac[0] = c.Re / per_mac;
    EXPECT_NEAR(subsonic(v, M).cl, c.table_cl / std::sqrt(1 - M * M), 1e-4) << c.Re;
  }
  // Root and tip blend along the span: tip tables twice the root's, element
  // 0 of 5 sits at a tenth of the span.
  for (int i = 0; i < AFL_ROWS; i++) a.cl[1][0][i] = a.cl[1][1][i] = 4;
  TEXT_copy(wg.Tafl0, "C");
  wg.mac[0] = 0.5f / per_mac;
  EXPECT_NEAR(subsonic(v, M).cl, (1 + 0.1f * 3) / std::sqrt(1 - M * M), 1e-4);
  wg.els = 0;  // the mean of root and tip
  EXPECT_NEAR(subsonic(v, M).cl, 2.5f / std::sqrt(1 - M * M), 1e-4);
}

TEST_F(Element, GroundEffectSideslipAndMachLimits) {
  code_wing(9, 5, 1, 5, 0, 0, 0);
  flt_wing_struct& fw = flt[0].wing[9];
  const float      M  = 0.15f;
  for (float alpha : {5.0f, -5.0f}) {
    fw.alpha_el[0][0]  = alpha;
    fw.CL_grndeffect   = 1;
    const float free   = subsonic(50, M).cl;
    fw.CL_grndeffect   = 1.2f;
    const float ground = subsonic(50, M).cl;
    EXPECT_NEAR(ground / free, alpha > 0 ? 1.2f : 1 / 1.2f, 1e-5) << alpha;
  }
  fw.CL_grndeffect  = 1;
  fw.alpha_el[0][0] = 5;
  // Induced drag over the aspect ratio: AR 10 level, 1/AR seen from the side.
  Coef c = subsonic(50, M);
  EXPECT_NEAR(c.cd - 0.01f, c.cl * c.cl / (float)M_PI / 10, 1e-6);
  flt[0].beta = 90;
  c           = subsonic(50, M);
  EXPECT_NEAR(c.cd - 0.01f, c.cl * c.cl / (float)M_PI / 0.1f, 1e-4);
  // A fin sees sideslip as its angle of attack, not as a change of span.
  veh[0].wing[9].dihednow = 90;
  c                       = subsonic(50, M);
  EXPECT_NEAR(c.cd - 0.01f, c.cl * c.cl / (float)M_PI / 10, 1e-5);
  flt[0].beta             = 0;
  veh[0].wing[9].dihednow = 0;

  // Mach 0.99 is computed at 0.85; from Mach 1 the double wedge at 1.1 or more.
  const Coef at99 = subsonic(50, 0.99f), at85 = subsonic(50, 0.85f);
  EXPECT_EQ(at99.cl, at85.cl);
  EXPECT_EQ(at99.cd, at85.cd);
  fw.alpha_el[0][0] = 2;
  float lift, drag, momt;
  fw.v_el[0][0] = 0.99f * SOUND;
  EXPECT_EQ(F_el_force(0, 0, 0, &lift, &drag, &momt, 9, 0, 0), subsonic(0.99f * SOUND, 0.85f).cl);
  veh[0].afl[9].t_rat[0] = veh[0].afl[9].t_rat[1] = 0;
  fw.v_el[0][0]                                   = SOUND;
  const float th                                  = 2 * (float)M_PI / 180;
  EXPECT_NEAR(F_el_force(0, 0, 0, &lift, &drag, &momt, 9, 0, 0), 4 * th * std::cos(th) / std::sqrt(0.21f), 1e-5);
}

TEST_F(Element, DoubleWedge) {
  code_wing(9, 5, 1, 5, 0, 0, 0);
  flt[0].wing[9].alpha_el[0][0] = 0;
  Coef c;
  Fco_supersonic(0, 2, 0, 0, 0, &c.cl, &c.cd, &c.cm, 9, 0, 0);
  EXPECT_EQ(c.cl, 0);
  EXPECT_FLOAT_EQ(c.cd, 0.0046f);
  EXPECT_EQ(c.cm, 0);
  // Wave drag of a 5 % double wedge: 4 t^2 / sqrt(M^2 - 1) (thin-aerofoil theory).
  Fco_supersonic(0.05f, 2, 0, 0, 0, &c.cl, &c.cd, &c.cm, 9, 0, 0);
  EXPECT_NEAR(c.cd - 0.0046f, 4 * 0.0025f / std::sqrt(3.0f), 0.01f * 0.0058f);
  // Lift 4 alpha / sqrt(M^2 - 1); Mach beyond 3 is taken at 3; increments added.
  flt[0].wing[9].alpha_el[0][0] = 3;
  Fco_supersonic(0, 5, 0.1f, 0.2f, 0.3f, &c.cl, &c.cd, &c.cm, 9, 0, 0);
  const float a = 3 * (float)M_PI / 180;
  EXPECT_NEAR(c.cl - 0.1f, 4 * a * std::cos(a) / std::sqrt(8.0f), 1e-5);
  EXPECT_NEAR(c.cm - 0.3f, -0.24f * (c.cl - 0.1f), 1e-6);
}

TEST_F(Element, ForceTurnedAndDumped) {
  code_wing(9, 5, 1, 5, 0, 0, 0);
  flt_wing_struct& fw = flt[0].wing[9];
  fw.alpha_el[0][0]   = 5;
  fw.v_el[0][0]       = 50;
  float lift, drag, momt;
  {
    StreamCapture dump(cyc);
    const float   cl = F_el_force(0, 0, 0, &lift, &drag, &momt, 9, 0, 0);
    EXPECT_EQ(dump.text(), "");
    const float q = 1 * 50 * 50 * RHO / 2;  // element area 1 m^2
    EXPECT_NEAR(lift, cl * q, 1e-2);
    // Turned by 90 degrees the lift becomes drag the other way.
    fw.del_dir[0][0] = 90;
    float l2, d2, m2;
    F_el_force(0, 0, 0, &l2, &d2, &m2, 9, 0, 0);
    EXPECT_NEAR(d2, -lift, 0.05f);
    EXPECT_NEAR(l2, drag, 0.05f);
    fw.del_dir[0][0] = 0;
  }
  mnw.cyc_out = 1;
  {
    StreamCapture dump(cyc);
    F_el_force(0, 0, 0, &lift, &drag, &momt, 9, 0, 0);
    const std::string t = dump.text();
    EXPECT_EQ(dump.lines(), 6) << t;
    EXPECT_EQ(t.find("\tFINAL LOCAL-VELOCITY COEFFICIENTS: cl="), 0u) << t;
    char want[200];
    std::snprintf(want, sizeof want, "\tlift=%10.5f*    1.000* sqr(  50.00) *  1.2250 / 2\t\t\t =%10.2f N.\n",
                  lift / (50 * 50 * RHO / 2), lift);
    EXPECT_NE(t.find(want), std::string::npos) << t;
    EXPECT_NE(t.find("* sqr(  50.00) *  1.2250 / 2 *    1.00=      0.00 N-m.\n\n"), std::string::npos) << t;
  }
  {
    StreamCapture dump(cyc);
    fw.v_el[0][0] = 400;  // supersonic: no coefficient line
    F_el_force(0, 0, 0, &lift, &drag, &momt, 9, 0, 0);
    EXPECT_EQ(dump.lines(), 5) << dump.text();
  }
}

// ---------------------------------------------------------------------------
// Control surfaces
// ---------------------------------------------------------------------------
TEST_F(Element, FlapEffectiveness) {
  const struct {
    float def, want;
  } cases[] = {{0, 0},        {10, 0.35f}, {20, 0.7f}, {-30, -0.74f}, {45, 0.8f},
               {67.5f, 0.9f}, {90, 1},     {120, 1},   {-200, -1}};
  for (const auto& c : cases) EXPECT_NEAR(flap_cl_rat(c.def), c.want, 1e-6) << c.def;
}

struct Inc {
  float al = 0, cl = 0, cd = 0, cm = 0;
};
Inc con_eff(int w, int kind, float def, int is_end) {
  Inc i;
  set_con_eff(w, 2, kind, def, &i.al, &i.cl, &i.cd, &i.cm, is_end);
  return i;
}

class Controls : public Element {
protected:
  void SetUp() override {
    Element::SetUp();
    for (int w : {10, 11, 18}) {
      code_wing(w, 5, 1, 10, 0, 0, 0);
      veh[0].wing[w].al_D_al0 = 0.8f;
      // Every control a quarter of the chord, along the whole span.
      veh_wing_struct& wg = veh[0].wing[w];
      for (float* e : {&wg.ail1_elT, &wg.ail2_elT, &wg.spo1_elT, &wg.spo2_elT, &wg.yawb_elT, &wg.elv1_elT, &wg.elv2_elT,
                       &wg.rud1_elT, &wg.rud2_elT, &wg.fla1_elT, &wg.fla2_elT, &wg.sbrk_elT})
        *e = 10;
    }
    veh_struct& v = veh[0];
    for (float* c : {&v.ail1_cratR, &v.ail1_cratT, &v.ail2_cratR, &v.ail2_cratT, &v.spo1_cratR, &v.spo1_cratT,
                     &v.spo2_cratR, &v.spo2_cratT, &v.yawb_cratR, &v.yawb_cratT, &v.elv1_cratR, &v.elv1_cratT,
                     &v.elv2_cratR, &v.elv2_cratT, &v.rud1_cratR, &v.rud1_cratT, &v.rud2_cratR, &v.rud2_cratT,
                     &v.fla1_cratR, &v.fla1_cratT, &v.fla2_cratR, &v.fla2_cratT, &v.sbrk_cratR, &v.sbrk_cratT})
      *c = 0.25f;
    v.con_smooth   = 2;
    v.flap_detents = 3;
    v.fla1_dn[3]   = 40;
    v.fla1_cl      = 0.9f;
    v.fla1_cd      = 0.05f;
    v.fla1_cm      = -0.1f;
    v.fla2_dn[3]   = 30;
    v.fla2_cl      = 0.5f;
    v.fla2_cd      = 0.02f;
    v.fla2_cm      = -0.05f;
  }
};

TEST_F(Controls, AileronsElevatorsAndSmoothing) {
  const float p09 = std::pow(0.25f, 0.9f);
  // Aileron (an end surface): k = 0.8^2.
  Inc a = con_eff(10, CON_AIL1, 10, 1);
  EXPECT_NEAR(a.al, -10 * p09, 1e-5);
  EXPECT_NEAR(a.cl, 0.1f * 0.64f * 0.9f * a.al * 0.64f, 1e-6);
  EXPECT_NEAR(a.cd, 0.25f * 0.000015f * 100, 1e-9);
  EXPECT_NEAR(a.cm, -0.5f * a.cl, 1e-7);
  // Elevator (not an end surface): k = 0.8.
  Inc e = con_eff(10, CON_ELV2, 10, 0);
  EXPECT_NEAR(e.cl, 0.1f * 0.8f * 0.9f * e.al * 0.8f, 1e-6);
  // Smoothing setting 3 against 2: angle and lift 1.5 times, drag the same.
  veh[0].con_smooth = 3;
  Inc a3            = con_eff(10, CON_AIL1, 10, 1);
  EXPECT_NEAR(a3.al / a.al, 1.5f, 1e-5);
  EXPECT_NEAR(a3.cl / a.cl, 1.5f, 1e-5);
  EXPECT_EQ(a3.cd, a.cd);
  const struct {
    int   setting;
    float m;
  } mult[] = {{0, 0.7f}, {1, 0.85f}, {2, 1}, {3, 1.5f}, {7, 1}, {-1, 1}};
  for (const auto& m : mult) {
    veh[0].con_smooth = m.setting;
    EXPECT_NEAR(con_eff(10, CON_RUD1, 4, 0).al, -4 * p09 * m.m, 1e-5) << m.setting;
  }
}

TEST_F(Controls, SpoilersSpeedBrakesAndDragRudders) {
  const float p09 = std::pow(0.25f, 0.9f), s20 = std::sin(20 * (float)M_PI / 180);
  const Inc   general = con_eff(10, CON_ELV1, 20, 0);
  // Speed brake on a wing: half the general increments, its own drag.
  Inc b = con_eff(10, CON_SBRK, 20, 0);
  EXPECT_NEAR(b.al, -20 * p09 / 2, 1e-5);
  EXPECT_NEAR(b.cl, general.cl / 2, 1e-6);
  EXPECT_NEAR(b.cm, general.cm / 2, 1e-6);
  EXPECT_NEAR(b.cd, 1.23f * 0.25f * s20, 1e-6);
  EXPECT_EQ(con_eff(10, CON_SPO2, 20, 0).cd, b.cd);
  // On the centre-line fin only drag, twice as much.
  Inc f = con_eff(18, CON_SBRK, 20, 0);
  EXPECT_EQ(f.al, 0);
  EXPECT_EQ(f.cl, 0);
  EXPECT_EQ(f.cm, 0);
  EXPECT_NEAR(f.cd, 2 * 1.23f * 0.25f * s20, 1e-6);
  // A drag rudder opens both ways, on any surface.
  Inc y = con_eff(10, CON_YAWB, -20, 1);
  EXPECT_EQ(y.al, 0);
  EXPECT_NEAR(y.cd, 2 * 1.23f * 0.25f * s20, 1e-6);
}

TEST_F(Controls, FlapsDetentsAndFailures) {
  // At the last detent the design's increments apply in full (k = 0.8, s = 0.08).
  Inc f = con_eff(11, CON_FLA1, 40, 0);
  EXPECT_NEAR(f.al, 40 * 0.0625f, 1e-5);
  EXPECT_NEAR(f.cl, 0.9f * 0.8f - 2.5f * 0.08f, 1e-5);
  EXPECT_NEAR(f.cd, 0.05f, 1e-6);
  EXPECT_NEAR(f.cm, -0.1f * 0.8f, 1e-6);
  // Half-way down: 0.7 / 0.78 of the lift, the drag by the sines.
  Inc h = con_eff(11, CON_FLA1, 20, 0);
  EXPECT_NEAR(h.cl, 0.7f / 0.78f * 0.9f * 0.8f - 1.25f * 0.08f, 1e-5);
  EXPECT_NEAR(h.cd, std::sin(20 * (float)M_PI / 180) / std::sin(40 * (float)M_PI / 180) * 0.05f, 1e-6);
  // Set 2 has its own detent table and increments.
  EXPECT_NEAR(con_eff(11, CON_FLA2, 30, 0).cd, 0.02f, 1e-6);

  // Slot 11 is a right wing: the left flap's failure leaves it alone.
  flt[0].wing[11].alpha_el[2][0] = 6;
  flt[0].fail_stat[337]          = FAIL_STAT_FAILED;
  Inc n                          = con_eff(11, CON_FLA1, 40, 0);
  EXPECT_EQ(n.cl, f.cl);
  flt[0].fail_stat[338] = FAIL_STAT_FAILED;
  Inc off               = con_eff(11, CON_FLA1, 40, 0);
  EXPECT_EQ(off.al, 0);
  EXPECT_NEAR(off.cl, -6 * 0.1f * 0.25f * 2, 1e-6);
  EXPECT_NEAR(off.cd, 0.12f, 1e-6);
  EXPECT_NEAR(off.cm, 0.3f * (0.75f - 0.125f), 1e-6);
  // The left wing (slot 10) goes by 337.
  flt[0].fail_stat[338] = 0;
  EXPECT_EQ(con_eff(10, CON_FLA1, 40, 0).al, 0);

  // No deflection changes nothing, even with the flap off.
  Inc none{1, 2, 3, 4};
  set_con_eff(10, 2, CON_FLA1, 0, &none.al, &none.cl, &none.cd, &none.cm, 0);
  set_con_eff(10, 2, CON_AIL1, NaN, &none.al, &none.cl, &none.cd, &none.cm, 1);
  set_con_eff(10, 2, 11, 15, &none.al, &none.cl, &none.cd, &none.cm, 0);  // no such kind
  EXPECT_EQ(none.al, 1);
  EXPECT_EQ(none.cl, 2);
  EXPECT_EQ(none.cd, 3);
  EXPECT_EQ(none.cm, 4);

  // A last detent of 0 degrees: nothing to scale the flap by.
  flt[0].fail_stat[337] = 0;
  veh[0].fla1_dn[3]     = 0;
  Inc z                 = con_eff(11, CON_FLA1, 10, 0);
  EXPECT_EQ(z.al, 0);
  EXPECT_EQ(z.cl, 0);
  EXPECT_EQ(z.cd, 0);
  EXPECT_EQ(z.cm, 0);
}

}  // namespace
