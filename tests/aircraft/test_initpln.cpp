// The load-time build-up of a design set up here in the file's units: unit conversion about the
// reference centre of gravity, wings and their finite-wing ratios, propeller discs, masses and
// initial loading, slats and centroid, the downwash map and strength, body areas, the standard
// density the boost limits use, random designs, and the report of a fixture aircraft against a
// stored copy. Expected values are hand arithmetic on rectangles and boxes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "aircraft/INITPLN.h"
#include "aircraft/INITPLN_e.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/2_math_frame.h"
#include "platform/sys_platform.h"
#include "support/test_support.h"

namespace {

// ---------------------------------------------------------------------------
// Design helpers: lengths are given in metres and stored in feet, as the file has them.
// ---------------------------------------------------------------------------
float ft(float m) { return m / con.fttomtrs; }
float sqft(float m2) { return m2 / con.sftosmtr; }
float lb(float kg) { return kg / con.lbstokgs; }

// The section-model airfoil file: thickness, Reynolds number (millions) and stall angle.
std::string foil(float t_rat, float re, float almax) {
  char b[400];
  std::snprintf(b, sizeof b,
                "I\n613 version\n1234 device type code\nTEST %g %g -15 %g 0.2 0.1 2 1.6 0.4 0.3 1 0.2 0.006 0.0106 2 "
                "-5 5 -0.02 -0.05 -0.06 -0.1 0 0 0 0\n0.8\n",
                t_rat, re, almax);
  return b;
}

// The names the English text file gives the slots.
std::string name_of(int n) {
  if (n < 8) return "propeller " + std::to_string(n + 1);
  if (n < 16) return "wing " + std::to_string((n - 8) / 2 + 1) + (n % 2 == 0 ? " left" : " right");
  if (n < 18) return std::string("horizontal stabilizer ") + (n == 16 ? "left" : "right");
  if (n < 20) return "vertical stabilizer " + std::to_string(n - 17);
  if (n < 40) return "misc wing " + std::to_string(n - 19);
  if (n < 56) return "pylon " + std::to_string(n - 39);
  if (n < 77) return "body " + std::to_string(n - 55);
  if (n < 85) return "nacelle " + std::to_string(n - 76);
  return "gear fairing " + std::to_string(n - 84);
}

// A trapezoidal wing slot: root at (x, y, z) m, 'els' equal elements, airfoils std/hi/tip.
void wing(int p, int w, float semilen, float croot, float ctip, int els, float x, float y, float z, float sweep = 0,
          float dihed = 0, float lat_sign = 0) {
  veh_wing_struct& wg = veh[p].wing[w];
  veh_part_struct& pt = veh[p].part[w];
  pt.part_eq          = 1;
  pt.part_x           = ft(x);
  pt.part_y           = ft(y) + veh[p].cgY;
  pt.part_z           = ft(z) + veh[p].cgZ;
  wg.lat_sign         = lat_sign != 0 ? lat_sign : (w % 2 == 0 ? -1.0f : 1.0f);
  wg.is_left          = wg.lat_sign < 0;
  wg.els              = els;
  wg.semilen_SEG      = ft(semilen);
  wg.Croot            = ft(croot);
  wg.Ctip             = ft(ctip);
  wg.sweep1           = sweep;
  wg.dihed1           = dihed;
  for (int el = 0; el < els; el++) {
    const float c = croot + (ctip - croot) * (el + 0.5f) / els;
    wg.mac[el]    = ft(c);
    wg.el_s[el]   = sqft(c * semilen / els);
  }
  TEXT_copy(wg.Rafl0, "std.afl");
  TEXT_copy(wg.Rafl1, "hi.afl");
  TEXT_copy(wg.Tafl0, "tip.afl");
  TEXT_copy(wg.Tafl1, "hi.afl");
}

// A box body: half-width hw, height h, from z0 to z1 (m, relative to its reference point at
// (x, y, z)), 'stations' stations.
void box(int p, int b, float hw, float h, float z0, float z1, int stations = 5, float x = 0, float y = 0, float z = 0) {
  veh_part_struct& pt    = veh[p].part[b];
  pt.part_eq             = 1;
  pt.part_x              = ft(x);
  pt.part_y              = ft(y) + veh[p].cgY;
  pt.part_z              = ft(z) + veh[p].cgZ;
  pt.s_dim               = stations;
  pt.r_dim               = 8;
  const float ring[4][2] = {{0, h / 2}, {hw, h / 2}, {hw, -h / 2}, {0, -h / 2}};
  for (int s = 0; s < stations; s++)
    for (int r = 0; r < 8; r++) {
      const int k         = r < 4 ? r : 7 - r;  // the second half mirrors the first
      pt.geo_xyz[s][r][0] = ft(r < 4 ? ring[k][0] : -ring[k][0]);
      pt.geo_xyz[s][r][1] = ft(ring[k][1]);
      pt.geo_xyz[s][r][2] = ft(stations > 1 ? z0 + (z1 - z0) * s / (stations - 1) : z0);
    }
}

// An engine driving a propeller: blade slot e of 'els' elements.
void prop_engine(int p, int e, float semilen, float chord, int els, int prop_type = 0) {
  veh_struct& v           = veh[p];
  v.engn[e].engn_type     = 0;
  v.engn[e].prop_type     = prop_type;
  v.engn[e].num_blades    = 2;
  v.engn[e].prop_gear_rat = 1;
  wing(p, e, semilen, chord, chord, els, 0, 0, 0);
}

class BuildUp : public ::testing::Test {
protected:
  void SetUp() override {
    set_unit_factors();
    for (int p : {0, 1, 3}) {
      clear_acf(p);
      clear_flt(p);
      TEXT_copy(veh[p].path, (dir.path() + "Planes/Test.acf").c_str());
      TEXT_copy(veh[p].name, "Test.acf");
    }
    saved_afl_path = afl_path;
    afl_path       = dir.path() + "Airfoils/";
    dir.write("Airfoils/std.afl", foil(0.12f, 3, 15));
    dir.write("Airfoils/hi.afl", foil(0.12f, 6, 16));
    dir.write("Airfoils/tip.afl", foil(0.09f, 3, 14));
    dir.write("Airfoils/lowre.afl", foil(0.15f, 0.5f, 15));
    for (int n = 0; n < 95; n++) {
      saved_names[n]     = stl.text[1200 + n];
      stl.text[1200 + n] = name_of(n);
    }
    old_cyc = cyc.rdbuf(&report);
    test_alerts().clear();
  }
  void TearDown() override {
    cyc.rdbuf(old_cyc);
    afl_path = saved_afl_path;
    for (int n = 0; n < 95; n++) stl.text[1200 + n] = saved_names[n];
    for (int p : {0, 1, 3}) {
      clear_acf(p);
      clear_flt(p);
    }
  }
  std::string out() const { return report.str(); }
  bool        has(const std::string& text) const { return out().find(text) != std::string::npos; }

  TestTempDir     dir;
  std::stringbuf  report;
  std::streambuf* old_cyc = nullptr;
  std::string     saved_afl_path;
  std::string     saved_names[95];
};

// ===========================================================================
// Units and the reference centre of gravity
// ===========================================================================
struct UnitCase {
  const char*                            what;
  std::function<void(veh_struct&)>       set;
  std::function<void(const veh_struct&)> check;
};

TEST_F(BuildUp, UnitConversion) {
  const UnitCase cases[] = {
      {"landing light re-referenced, cgY last",
       [](veh_struct& v) {
         v.cgY             = 2;
         v.lanlite1_xyz[1] = 5;
         v.lanlite1_xyz[0] = 1;
       },
       [](const veh_struct& v) {
         EXPECT_NEAR(v.lanlite1_xyz[1], 0.9144f, 1e-5f);
         EXPECT_NEAR(v.lanlite1_xyz[0], 0.3048f, 1e-5f);
         EXPECT_EQ(v.cgY, 0.0f);
         EXPECT_NEAR(v.lanliteC_xyz[1], 0.9144f, 1e-5f);  // one light: its own position
       }},
      {"forward limit behind the reference",
       [](veh_struct& v) {
         v.cgZ     = 10;
         v.cgZ_fwd = 12;
         v.cgZ_aft = 3;
       },
       [](const veh_struct& v) {
         EXPECT_NEAR(v.cgZ_fwd, -0.01f, 1e-6f);
         EXPECT_NEAR(v.cgZ_aft, 0.01f, 1e-6f);
         EXPECT_EQ(v.cgZ, 0.0f);
         EXPECT_EQ(v.cgZ_ref_ft, 10.0f);
       }},
      {"sweeps and dihedrals into -180 ... 180",
       [](veh_struct& v) {
         v.wing[20].sweep1 = 200;
         v.wing[21].sweep1 = -190;
         v.wing[22].dihed2 = 540;
         v.wing[23].sweep2 = 1e30f;  // a damaged file ends in range too
       },
       [](const veh_struct& v) {
         EXPECT_FLOAT_EQ(v.wing[20].sweep1, -160.0f);
         EXPECT_FLOAT_EQ(v.wing[21].sweep1, 170.0f);
         EXPECT_FLOAT_EQ(v.wing[22].dihed2, 180.0f);
         EXPECT_LE(std::fabs(v.wing[23].sweep2), 180.0f);
       }},
      {"reference speed, low clamp", [](veh_struct& v) { v.Vso_kts = 20; },
       [](const veh_struct& v) { EXPECT_FLOAT_EQ(v.V_ref_ms, 50 * con.ktstomsc); }},
      {"reference speed, high clamp", [](veh_struct& v) { v.Vso_kts = 300; },
       [](const veh_struct& v) { EXPECT_FLOAT_EQ(v.V_ref_ms, 250 * con.ktstomsc); }},
      {"reference speed, between", [](veh_struct& v) { v.Vso_kts = 50; },
       [](const veh_struct& v) { EXPECT_FLOAT_EQ(v.V_ref_ms, 65 * con.ktstomsc); }},
      {"speed-brake area positive", [](veh_struct& v) { v.sbrk[1].area = -12; },
       [](const veh_struct& v) { EXPECT_FLOAT_EQ(v.sbrk[1].area, 12 * con.sftosmtr); }},
      {"first propeller engine 2 gives the propeller speeds",
       [](veh_struct& v) {
         v.num_engines = v.num_thrustpoints = 3;
         v.engn[0].engn_type = v.engn[1].engn_type = 4;
         v.engn[0].prop_gear_rat                   = 0.5f;
         v.engn[2].engn_type                       = 0;
         v.engn[2].prop_gear_rat                   = 2;
         wing(1, 2, 1, 0.2f, 0.2f, 2, 0, 0, 0);  // its blades
         v.RSC_redline_ENGN   = 2000;
         v.RSC_idlespeed_ENGN = 600;
         v.power_max          = 300;
       },
       [](const veh_struct& v) {
         EXPECT_FLOAT_EQ(v.RSC_redline_ENGN, 2000 * con.rpmtorsc);
         EXPECT_FLOAT_EQ(v.RSC_redline_PROP, 1000 * con.rpmtorsc);
         EXPECT_FLOAT_EQ(v.RSC_idlespeed_PROP, 300 * con.rpmtorsc);
         EXPECT_NEAR(v.trq_max_eng, 300 * con.hptowatt / (2000 * con.rpmtorsc), 1e-3f);
       }},
      {"no vectoring travel, no redline, no steering tyre: all 0",
       [](veh_struct& v) {
         v.vect_rate       = 30;
         v.power_max       = 100;
         v.nw_cutoff_omega = 20;
         v.gear_steer_EN   = 0;
       },
       [](const veh_struct& v) {
         EXPECT_EQ(v.vect_rate, 0.0f);
         EXPECT_EQ(v.trq_max_eng, 0.0f);
         EXPECT_EQ(v.nw_cutoff_omega, 0.0f);
       }},
      {"vectoring rate and nose-wheel cut-off",
       [](veh_struct& v) {
         v.vect_rate           = 30;
         v.vect_min_disc       = 0;
         v.vect_max_disc       = 90;
         v.nw_cutoff_omega     = 20;
         v.gear_steer_EN       = 1;
         v.gear[1].gear_type   = 1;
         v.gear[1].tire_radius = 1;
         v.gear[1].tire_swidth = 0.5f;
       },
       [](const veh_struct& v) {
         EXPECT_FLOAT_EQ(v.vect_rate, 1.0f / 3.0f);
         EXPECT_NEAR(v.nw_cutoff_omega, 20 * con.ktstomsc / 0.3048f, 1e-3f);
         EXPECT_NEAR(v.tire_s_contact, std::sin(4 * con.degtorad) * 0.3048f * 0.1524f, 1e-7f);
         EXPECT_NEAR(v.gear[1].tire_mi, 5000 * 0.1524f * std::pow(0.3048f, 4.0f), 1e-4f);
       }},
      {"points, bodies, gear and attachments move by the file's reference",
       [](veh_struct& v) {
         v.cgY                       = 1;
         v.cgZ                       = 10;
         v.tank_xyz[2][2]            = 20;
         v.part[60].part_z           = 4;
         v.part[60].geo_xyz[1][2][2] = 4;  // the grid is scaled, not moved
         v.gear[3].gear_y            = 0;
         v.watt[5].watt_z            = 10;
         v.door[2].xyz[1]            = 3;
         v.jato_Z                    = 12;
         v.m_displaced_Y             = 2;
       },
       [](const veh_struct& v) {
         EXPECT_NEAR(v.tank_xyz[2][2], 10 * 0.3048f, 1e-5f);
         EXPECT_NEAR(v.part[60].part_z, -6 * 0.3048f, 1e-5f);
         EXPECT_NEAR(v.part[60].geo_xyz[1][2][2], 4 * 0.3048f, 1e-5f);
         EXPECT_NEAR(v.gear[3].gear_y, -0.3048f, 1e-5f);
         EXPECT_NEAR(v.watt[5].watt_z, 0.0f, 1e-6f);
         EXPECT_NEAR(v.door[2].xyz[1], 2 * 0.3048f, 1e-5f);
         EXPECT_NEAR(v.jato_Z, 2 * 0.3048f, 1e-5f);
         EXPECT_NEAR(v.m_displaced_Y, 0.3048f, 1e-5f);
       }},
      {"fuel consumption per second, by kind",
       [](veh_struct& v) {
         v.engn[0].engn_type = 4;
         v.engn[0].SFC_idle  = 0.6f;
         v.SFC_max[0]        = 0.8f;
         v.engn[1].engn_type = 0;
         v.SFC_max[1]        = 0.5f;
       },
       [](const veh_struct& v) {
         EXPECT_NEAR(v.engn[0].SFC_idle, 0.6f / con.g / 3600, 1e-9f);
         EXPECT_NEAR(v.SFC_max[0], 0.8f / con.g / 3600, 1e-9f);
         EXPECT_NEAR(v.SFC_max[1], 0.5f * con.lbstokgs * con.watttohp / 3600, 1e-12f);
       }},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.what);
    clear_acf(1);
    clear_flt(1);
    c.set(veh[1]);
    acf_convert_units(1);
    c.check(veh[1]);
  }
}

// ===========================================================================
// Wings
// ===========================================================================
TEST_F(BuildUp, RectangularWing) {
  wing(0, 8, 5, 1, 1, 10, 0, 0, 0);
  wing(0, 9, 5, 1, 1, 10, 0, 0, 0);
  acf_build_up(0);
  for (int w : {8, 9}) {
    const veh_wing_struct& wg = veh[0].wing[w];
    EXPECT_NEAR(wg.element_len, 0.5f, 1e-5f);
    EXPECT_NEAR(wg.semilen_JND, 5.0f, 1e-4f);
    EXPECT_NEAR(wg.AR, 10.0f, 1e-3f);
    EXPECT_NEAR(wg.TR, 1.0f, 1e-6f);
    EXPECT_EQ(wg.delta_fac, 0.0f);
    EXPECT_FLOAT_EQ(wg.e, ret_e(wg.AR, 0, 0, 1));
    EXPECT_NEAR(wg.cm_D_cm0, 10.0f / 12.0f, 1e-4f);
    EXPECT_NEAR(wg.cl_D_cl0 * (2 * wg.cl_D_cl0 - 1), wg.cl_D_cl0 * wg.al_D_al0, 1e-5f);
    EXPECT_NEAR(wg.alpha_max, 15.25f / wg.al_D_al0, 1e-3f);
  }
  // The element stations lie along the span, out to either side.
  EXPECT_NEAR(get_el_base_loc(0, 8, 10, 'X'), -5.0f, 1e-4f);
  EXPECT_NEAR(get_el_base_loc(0, 9, 2.5f, 'X'), 1.25f, 1e-5f);
  EXPECT_EQ(get_el_base_loc(0, 9, 2.5f, 'Q'), 0.0f);
  EXPECT_TRUE(has("Finite-Wing & Element Build-Up for wing 1 left:\n"));
  EXPECT_TRUE(has("\tElement #10: S=   0.500 sqr mtrs, MAC=  1.000 mtrs, incidence="));
  EXPECT_TRUE(has(" meg for tip.afl.\n"));
}

TEST_F(BuildUp, JoiningTwoPanels) {
  // Inner panel 3 m, outer panel 2 m from the inner one's tip; both left.
  wing(0, 8, 3, 1, 1, 6, 0, 0, 0);
  wing(0, 10, 2, 1, 1, 4, -3, 0, 0);
  acf_build_up(0);
  for (int w : {8, 10}) {
    EXPECT_NEAR(veh[0].wing[w].semilen_JND, 5.0f, 1e-4f) << w;
    EXPECT_NEAR(veh[0].wing[w].AR, 10.0f, 1e-3f) << w;  // (2 * 5)^2 / (2 * 5)
  }
  EXPECT_NEAR(veh[0].wing[8].semilen_SEG, 3.0f, 1e-5f);  // the slots keep their own design values
  EXPECT_TRUE(
      has("\tNOTE! I AM JOINING wing 2 left TO wing 1 left (through any intermediate wings) TO FORM ONE "
          "CONTINUOUS WING!\n"));
  EXPECT_TRUE(has("\tNOTE! I AM JOINING wing 1 left TO wing 2 left"));
}

TEST_F(BuildUp, FiniteWingCases) {
  // Ducted blade: geometric aspect ratio 1 (1 m long, 2 m chord) becomes 10, with e = 1.
  prop_engine(0, 0, 1, 2, 2);
  veh[0].num_engines = veh[0].num_thrustpoints = 1;
  veh[0].engn[0].is_ducted                     = 1;
  veh[0].engn[0].prop_gear_rat                 = 1;
  // A stubby wing: 0.5 m by 4 m is aspect ratio 0.25, held at 0.5.
  wing(0, 12, 0.5f, 4, 4, 2, 0, 0, 0);
  // Biplane: two equal 5 m wings 1 m apart, r = 1 / 10.
  wing(0, 14, 5, 1, 1, 5, 0, 0, 0);
  wing(0, 20, 5, 1, 1, 5, 0, 1, 0, 0, 0, -1);
  // Root airfoils of equal Reynolds number.
  wing(0, 17, 2, 1, 1, 2, 0, 0, 5);
  TEXT_copy(veh[0].wing[17].Rafl0, "lowre.afl");
  TEXT_copy(veh[0].wing[17].Rafl1, "lowre.afl");
  acf_build_up(0);

  const veh_wing_struct& blade = veh[0].wing[0];
  EXPECT_EQ(blade.e, 1.0f);
  EXPECT_NEAR(blade.AR, 10.0f, 1e-3f);
  EXPECT_NEAR(blade.cl_D_cl0 * blade.al_D_al0, 0.8458f, 1e-4f);  // rho_L
  EXPECT_NEAR(blade.cl_D_cl0, 0.9467f, 1e-4f);
  EXPECT_NEAR(blade.al_D_al0, 0.8934f, 1e-4f);

  EXPECT_FLOAT_EQ(veh[0].wing[12].AR, 0.5f);
  // Its delta factor: no leading-edge sweep, no taper: 0.
  EXPECT_EQ(veh[0].wing[12].delta_fac, 0.0f);

  EXPECT_NEAR(veh[0].wing[14].e, 2.0f / 3.3034f, 1e-3f);
  EXPECT_NEAR(veh[0].wing[20].e, 2.0f / 3.3034f, 1e-3f);
  EXPECT_TRUE(
      has("\tApplying biplane interference factor to Oswalds Efficiency! between wing 4 left and misc wing 1\n"));

  const afl_struct& a = veh[0].afl[17];
  EXPECT_EQ(a.re_num[0][0], 0.0f);
  EXPECT_FLOAT_EQ(a.re_num[0][1], 99.9f);
  EXPECT_FLOAT_EQ(a.re_num[1][0], 3.0f);  // the tip pair differs and stays
  EXPECT_FLOAT_EQ(a.re_num[1][1], 6.0f);
}

TEST_F(BuildUp, SweptTaperedWingAndDegenerateSlots) {
  // 45 degrees of quarter-chord sweep, taper 0.25, aspect ratio about 2: a delta-like planform.
  wing(0, 9, 4, 4, 1, 8, 0, 0, 0, 45);
  // A present slot without elements, and one whose tip sits on its root.
  wing(0, 11, 3, 1, 1, 0, 0, 0, 0);
  wing(0, 13, 0, 1, 1, 4, 0, 0, 10);
  acf_build_up(0);
  const veh_wing_struct& d = veh[0].wing[9];
  EXPECT_NEAR(d.TR, 0.25f, 1e-6f);
  const float L = 4, sh = 4 * 2.5f;
  EXPECT_NEAR(d.AR, 4 * L * L / (2 * sh), 1e-3f);
  // Leading edge: from -1 m at the root to 4 sin 45 - 0.25 at the tip, over the span 4 cos 45.
  const float le =
      std::asin((4 * std::sin(con.pi / 4) - 0.25f + 1) / std::sqrt(std::pow(4 * std::sin(con.pi / 4) + 0.75f, 2.0f) +
                                                                   std::pow(4 * std::cos(con.pi / 4), 2.0f))) *
      con.radtodeg;
  EXPECT_NEAR(d.delta_fac, std::fmin(le / 65, 1) * 0.75f * (1 - (d.AR - 0.5f) / 9.5f), 1e-3f);
  EXPECT_TRUE(has("our mean aero\t sweep is   45.000 deg."));

  EXPECT_EQ(veh[0].wing[11].element_len, 0.0f);
  EXPECT_FALSE(has("Build-Up for wing 2 right"));
  const veh_wing_struct& z = veh[0].wing[13];
  EXPECT_FLOAT_EQ(z.AR, 0.5f);
  EXPECT_TRUE(std::isfinite(z.e) && std::isfinite(z.cm_D_cm0) && std::isfinite(z.alpha_max));
  EXPECT_TRUE(has("wing 3 right"));
}

// ===========================================================================
// Propeller discs
// ===========================================================================
// The propeller's sub-step takes every element arm at once: each must be
// get_el_base_loc's to the bit, with sweeps that differ element by element
// (each sum then adds different terms), and for blades of 1 to 10 elements
// and none.
TEST_F(BuildUp, BladeArmsAreTheStationsToTheBit) {
  veh_struct& v                    = veh[0];
  const float sweeps[VEH_ELS]      = {0, 12.5f, -7, 30, 44.9f, 3, -20, 60, 1e-3f, 89};
  for (int els : {0, 1, 2, 5, 10}) {
    prop_engine(0, 3, 1.7f, 0.2f, els);
    for (int el = 0; el < VEH_ELS; el++) v.engn[3].bladesweep[el] = sweeps[el];
    v.wing[3].element_len = els ? 1.7f / (float)els : 0.0f;
    blade_arms_struct arms;
    get_blade_arms(0, 3, &arms);
    EXPECT_EQ(arms.els, els);
    for (int el = 0; el < els; el++) {
      EXPECT_EQ(arms.x[el], get_el_base_loc(0, 3, (float)el + 0.5f, 'X')) << els << " elements, element " << el;
      EXPECT_EQ(arms.z[el], get_el_base_loc(0, 3, (float)el + 0.5f, 'Z')) << els << " elements, element " << el;
      EXPECT_EQ(arms.cos_sweep[el], std::cos(sweeps[el] * con.degtorad));
      EXPECT_EQ(arms.sin_sweep[el], std::sin(sweeps[el] * con.degtorad));
    }
    EXPECT_EQ(arms.tip_x, get_el_base_loc(0, 3, (float)els, 'X')) << els << " elements";
  }
}

TEST_F(BuildUp, PropellerDiscs) {
  veh_struct& v      = veh[0];
  v.num_engines      = 3;
  v.num_thrustpoints = 3;
  prop_engine(0, 0, 1, 0.2f, 2);  // unswept: rings pi/4 and 3 pi/4
  prop_engine(0, 1, 2, 0.2f, 4);  // swept 30 degrees throughout
  for (float& s : v.engn[1].bladesweep) s = 30;
  prop_engine(0, 2, 5, 0.3f, 5, 7);  // helicopter rotor with tip weights
  v.tip_weight    = lb(10);
  v.rotor_mi_rat  = 1;
  v.crit_alt_prop = 0;
  v.crit_alt_jet  = ft(5000);
  acf_build_up(0);

  EXPECT_NEAR(v.engn[0].ringarea[0], con.pi * 0.25f, 1e-5f);
  EXPECT_NEAR(v.engn[0].ringarea[1], con.pi * 0.75f, 1e-5f);
  EXPECT_NEAR(v.engn[0].discarea, con.pi, 1e-5f);
  float sum = 0;
  for (int el = 0; el < 4; el++) sum += v.engn[1].ringarea[el];
  EXPECT_NEAR(sum, v.engn[1].discarea, 1e-4f);
  EXPECT_NEAR(std::sqrt(v.engn[1].discarea / con.pi), 2 * std::cos(30 * con.degtorad), 1e-4f);
  EXPECT_NEAR(get_el_base_loc(0, 1, 4, 'Z'), 2 * 0.5f, 1e-4f);
  EXPECT_EQ(get_el_base_loc(0, 1, 4, 'Y'), 0.0f);

  // Blade mass: area x mean thickness x 0.6 x blades x 2700; inertia at 65 % of the span.
  // Both ends end on hi.afl (t 0.12), the last file read for each.
  const float m2 = 5 * 0.3f * (0.12f * 0.3f + 0.12f * 0.3f) / 2 * 0.6f * 2 * 2700;
  EXPECT_NEAR(v.engn[2].prop_mass, m2, m2 * 1e-4f);
  EXPECT_NEAR(v.engn[2].mi_prop_rpm - m2 * 3.25f * 3.25f, 361.25f, 0.05f);
  // The same tip weight on an aircraft propeller adds nothing.
  EXPECT_NEAR(v.engn[0].mi_prop_rpm, v.engn[0].prop_mass * 0.65f * 0.65f, 1e-5f);

  // Boost: a critical altitude at sea level holds next to nothing (the standard density there is
  // a hair below 1.225); 5000 ft holds the density lost up there.
  EXPECT_LT(std::fabs(v.max_boost_pas_prop), 0.001f * 101325);
  EXPECT_NEAR(v.max_boost_pas_jet, (1 - find_standard_rho(0, ft(5000) * con.fttomtrs) / 1.225f) * 101325, 1);
  EXPECT_GT(v.max_boost_pas_jet, 10000);

  EXPECT_TRUE(has("The propeller 1 DISC AREA is broken down into rings for propwash distribution as follows:\n"));
  EXPECT_TRUE(has("\telement number 2 (lat arm=  0.750 mtrs):\tring area=   2.356 square meters.\n"));
  EXPECT_TRUE(has(
      "The mass of propeller 3\t\t\t\ttip weights is    20.00 kg total (all blades) centered at location   4.250 m.\n"));
  EXPECT_FALSE(has("The mass of propeller 1"));
}

// ===========================================================================
// Masses and initial loading
// ===========================================================================
TEST_F(BuildUp, EngineMassCapAndShell) {
  veh_struct& v       = veh[0];
  v.num_engines       = 2;
  v.engn[0].engn_type = v.engn[1].engn_type = 2;  // turboprops: 0.5 lb per hp
  v.power_max                               = 1000;
  v.m_empty                                 = 800;  // lb: the engines' 1000 lb stop at 400
  v.m_max                                   = 1600;
  v.engn[0].prop_gear_rat = v.engn[1].prop_gear_rat = 1;
  wing(0, 0, 1, 0.2f, 0.2f, 2, -3, 0, 0);  // blades; the engines sit at their hubs, +-3 m
  wing(0, 1, 1, 0.2f, 0.2f, 2, 3, 0, 0);
  box(0, 56, 0.5f, 1, -2, 2);
  acf_build_up(0);
  EXPECT_NEAR(v.engn[0].engn_mass, 500 * con.lbstokgs, 1e-3f);
  EXPECT_TRUE(has("Engines have mass    181.4 kg ( 25.0% of total):\n"));
  EXPECT_TRUE(has("Remainder of the craft has mass    181.4 ( 25.0% of total):\n"));
  // Engines at +-3 m: their second moment is that of both full masses, over the capped mass:
  // sqrt(2 x 226.8 x 9 / 181.4) = sqrt(22.5).
  EXPECT_TRUE(has("\tThe radius of gyration of the engines in roll is    4.743 m, based on all engine powers"));
  // Roll about z: engines 2 x 226.8 kg at 3 m, the box shell's own second moment added.
  const float Je = 2 * 500 * con.lbstokgs * 9;
  EXPECT_GT(v.Jzz_unitmass, Je / (800 * con.lbstokgs));
  EXPECT_TRUE(std::isfinite(v.Jxx_unitmass));
}

TEST_F(BuildUp, ShellWithoutSkinAndManualRadii) {
  veh_struct& v = veh[0];
  v.m_empty     = 1000;
  v.m_max       = 2000;
  acf_build_up(0);  // no wings, no bodies: no shell inertia at all
  EXPECT_EQ(v.Jxx_unitmass, 0.0f);
  EXPECT_TRUE(has("Remainder of the craft has mass    453.6 ( 50.0% of total):\n"));

  clear_acf(0);
  clear_flt(0);
  report.str("");
  v.manual_rad_gyr = 1;
  v.Jxx_unitmass   = 5;
  v.Jyy_unitmass   = 10;
  v.Jzz_unitmass   = 12;
  acf_build_up(0);
  EXPECT_NEAR(v.Jxx_unitmass, std::pow(5 * 0.3048f, 2.0f), 1e-4f);
  EXPECT_NEAR(v.Jyy_unitmass, std::pow(10 * 0.3048f, 2.0f), 1e-4f);
  EXPECT_NEAR(v.Jzz_unitmass, std::pow(12 * 0.3048f, 2.0f), 1e-4f);
  EXPECT_TRUE(
      has("As specified in the manual radius of gyration in the Weight and Balance screen in Corvix:\n"
          "\tThe radius of gyration in roll is    3.658 m.\n"
          "\tThe radius of gyration in pitch is   1.524 m.\n"
          "\tThe radius of gyration in yaw is\t  3.048 m.\n\n"));
}

struct LoadCase {
  const char* what;
  float       fuel_kg, rat[3], tank_z[3];
  int         tanks, slung;
  float       jett_kg, displaced_kg, max_kg, empty_kg;
  float       fuel[3], jett, fixed;
};

TEST_F(BuildUp, InitialLoading) {
  const LoadCase cases[] = {
      {"three tanks, half the fuel",
       1000,
       {0.5f, 0.25f, 0.25f},
       {0, 0, 0},
       3,
       0,
       200,
       0,
       3000,
       1000,
       {166.67f, 166.67f, 166.67f},
       100,
       0.5f * (3000 - 1000 - 100 - 1000)},
      {"tank well aft starts empty",
       1000,
       {0.5f, 0.25f, 0.25f},
       {0, 0, 3},
       3,
       0,
       0,
       0,
       3000,
       1000,
       {166.67f, 166.67f, 0},
       0,
       500},
      {"no tank above its share", 900, {0.1f, 0.9f, 0}, {0, 0, 0}, 2, 0, 0, 0, 3000, 1000, {90, 225, 0}, 0, 550},
      {"slung load carried later", 0, {0, 0, 0}, {0, 0, 0}, 0, 1, 400, 0, 3000, 1000, {0, 0, 0}, 0, 1000},
      {"floats at its displaced mass",
       500,
       {1, 0, 0},
       {0, 0, 0},
       1,
       0,
       0,
       2600,
       3000,
       1000,
       {250, 0, 0},
       0,
       2600 - 500 - 1000},
      {"payload never negative", 500, {1, 0, 0}, {0, 0, 0}, 1, 0, 0, 0, 1200, 1000, {250, 0, 0}, 0, 0},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    clear_acf(1);
    clear_flt(1);
    veh_struct& v = veh[1];
    v.m_fuel_tot  = lb(c.fuel_kg);
    v.num_tanks   = c.tanks;
    for (int t = 0; t < 3; t++) {
      v.tank_rat[t]    = c.rat[t];
      v.tank_xyz[t][2] = ft(c.tank_z[t]);
    }
    v.jett_is_slung = c.slung;
    v.m_jettison    = lb(c.jett_kg);
    v.m_displaced   = lb(c.displaced_kg);
    v.m_max         = lb(c.max_kg);
    v.m_empty       = lb(c.empty_kg);
    acf_build_up(1);
    acf_initial_loading(1);
    for (int t = 0; t < 3; t++) EXPECT_NEAR(flt[1].m_fuel[t], c.fuel[t], 0.05f) << t;
    EXPECT_NEAR(flt[1].m_jettison, c.jett, 0.01f);
    EXPECT_NEAR(flt[1].m_fixed, c.fixed, 0.05f);
  }
  EXPECT_EQ(out(), "");  // slot 1 writes no report
}

// ===========================================================================
// Slats, centroid, static margin
// ===========================================================================
TEST_F(BuildUp, SlatsAndCentroid) {
  veh_struct& v = veh[0];
  wing(0, 8, 5, 1, 1, 5, 0, 0, 1);
  wing(0, 9, 5, 1, 1, 5, 0, 0, 1);
  v.wing[9].slat[3] = 1;  // one element with a slat is enough
  v.slat_inc        = 5;
  prop_engine(0, 0, 1, 0.2f, 2);
  v.num_engines = v.num_thrustpoints = 1;
  acf_build_up(0);
  // The centroid: every element's inboard station lies 1 m aft.
  EXPECT_NEAR(v.total_S, 10.0f, 1e-4f);
  EXPECT_EQ(v.total_elements, 10.0f);
  EXPECT_NEAR(v.average_mac_acf, 1.0f, 1e-5f);
  EXPECT_NEAR(v.wing[0].average_mac, 0.2f, 1e-5f);  // blades get a mean chord only
  EXPECT_TRUE(has("\nThe centroid of all foils is at         1.000 m (positive aft from CG) when the 25% chord"));
  EXPECT_TRUE(has("So you could say the static margin is   1.000 (positive stable)"));
  EXPECT_EQ(v.wing[8].slat_effect, 1.0f);
  EXPECT_TRUE(has("For wing 1 right:\n"));

  // A stall angle of 15 degrees and slats worth 5 more: 4/3.
  report.str("");
  v.wing[9].alpha_max = 15;
  acf_slats_and_centroid(0);
  EXPECT_FLOAT_EQ(v.wing[9].slat_effect, 4.0f / 3.0f);
  EXPECT_TRUE(has("spread out alpha-wise to  133.3% of original.\n"));
  // No stall angle, nothing to stretch.
  v.wing[9].alpha_max = 0;
  acf_slats_and_centroid(0);
  EXPECT_EQ(v.wing[9].slat_effect, 1.0f);
}

TEST_F(BuildUp, NoMainWing) {
  prop_engine(0, 0, 1, 0.2f, 2);
  veh[0].num_engines = veh[0].num_thrustpoints = 1;
  acf_build_up(0);
  EXPECT_EQ(veh[0].average_mac_acf, 0.0f);
  EXPECT_EQ(veh[0].total_S, 0.0f);
  EXPECT_TRUE(has("There is no main wing, so there is no centroid of all foils and no static margin.\n"));
}

// ===========================================================================
// Downwash
// ===========================================================================
TEST_F(BuildUp, DownwashMap) {
  veh_struct& v = veh[0];
  wing(0, 8, 5, 1, 1, 10, 0, 0, 0);             // wing 1 left
  wing(0, 9, 5, 1, 1, 10, 0, 0, 0);             // wing 1 right
  wing(0, 10, 2.5f, 0.5f, 0.5f, 5, 0, 0, -3);   // canard, left, over the wing's inner half
  wing(0, 16, 2, 0.8f, 0.8f, 4, 0, 0, -1.5f);   // stabiliser ahead of the wing, left
  wing(0, 18, 2, 1, 1, 4, 0, 0, -4, 0, 90, 1);  // a fin ahead of everything
  acf_build_up(0);
  for (int el = 0; el < 10; el++) EXPECT_EQ(v.in_downwash[8][10][el], el < 5 ? 1 : 0) << el;
  for (int el = 0; el < 4; el++) EXPECT_EQ(v.in_downwash[16][8][el], 0) << el;  // the wing sheds none forward
  for (int el = 0; el < 10; el++) {
    EXPECT_EQ(v.in_downwash[8][16][el], el < 4 ? 1 : 0) << el;
    EXPECT_EQ(v.in_downwash[8][18][el], 0);  // fins neither shed nor take
    EXPECT_EQ(v.in_downwash[9][10][el], 0);  // left never washes right
    EXPECT_EQ(v.in_downwash[9][16][el], 0);
  }
  EXPECT_TRUE(has("DOWNWASH SITUATION:  W1=wing 1\n"));
  // Wing 1's row: left element 9 first; element 0 of the left half is washed by wing 2 and HS.
  EXPECT_TRUE(has("wing 1 left:  ------------  ------------ "));
  EXPECT_TRUE(has(" --W2----HS-- FUSE ------------ "));
  // The stabiliser's row: elements 4 to 9 unused on both halves.
  EXPECT_TRUE(has("horizontal stabilizer left:  \t\t\t\t  \t\t\t\t "));
  // Stabiliser 1.5 m ahead with chords 0.8 + 1: they overlap, the strength is halved.
  EXPECT_TRUE(
      has("The root chord of the horizontal stabilizer left and the wing 1 left overlap,\n"
          "so the downwash is halved from the horizontal stabilizer left onto the wing 1 left.\n\n"));
  EXPECT_FALSE(has("The root chord of the wing 2 left"));
}

TEST_F(BuildUp, DownwashStrength) {
  veh_struct& v = veh[0];
  // Washer: wing 1 left, mean chord 1 m, aspect ratio 8, untapered; washee 3 m behind, level.
  wing(0, 8, 4, 1, 1, 8, 0, 0, 0);
  wing(0, 16, 2, 1, 1, 4, 0, 0, 3);
  acf_build_up(0);
  EXPECT_NEAR(v.wing[8].AR, 8.0f, 1e-3f);
  EXPECT_NEAR(v.wing[8].spec_wash, 20 * std::pow(8.0f, -0.725f), 1e-3f);
  EXPECT_NEAR(v.wing[8].spec_wash, 4.43f, 0.01f);
  EXPECT_TRUE(
      has("The downwash of the wing 1 left onto the horizontal stabilizer left will be   4.429 deg per "
          "coefficient of lift TIMES THE COSINE of the wing 1 left sweep.\n\n"));

  // Closer than the two root chords: half of (3 / 1.5)^0.25 times as much.
  clear_acf(0);
  clear_flt(0);
  wing(0, 8, 4, 1, 1, 8, 0, 0, 0);
  wing(0, 16, 2, 1, 1, 4, 0, 0, 1.5f);
  acf_build_up(0);
  EXPECT_NEAR(v.wing[8].spec_wash, 0.5f * 20 * std::pow(8.0f, -0.725f) * std::pow(2.0f, 0.25f), 1e-3f);
  // Slot 1 gets the map but no strengths.
  wing(1, 8, 4, 1, 1, 8, 0, 0, 0);
  wing(1, 16, 2, 1, 1, 4, 0, 0, 3);
  veh[1].wing[8].spec_wash = 7;
  acf_build_up(1);
  EXPECT_EQ(veh[1].in_downwash[16][8][0], 1);
  EXPECT_EQ(veh[1].wing[8].spec_wash, 7.0f);
}

// ===========================================================================
// Bodies
// ===========================================================================
TEST_F(BuildUp, BoxBody) {
  // Half-width 0.5 m, height 1 m, 4 m long along +z, at 2 m aft.
  box(0, 56, 0.5f, 1, -2, 2, 5);
  veh[0].part[56].part_z = ft(2);
  acf_convert_units(0);
  float                  frn = 0, sid = 0, top = 0, xa, ya, za, wet = 0, jxx = 0, jyy = 0, jzz = 0;
  const veh_part_struct& b = veh[0].part[56];
  get_MI_S_body(0, 56, 0, b.part_x, b.part_y, b.part_z, &frn, &sid, &top, &xa, &ya, &za, &wet, &jxx, &jyy, &jzz);
  EXPECT_NEAR(frn, 1.0f, 1e-4f);                       // 2 w h
  EXPECT_NEAR(sid, 4.0f, 1e-4f);                       // h L
  EXPECT_NEAR(top, 4.0f, 1e-4f);                       // 2 w L
  EXPECT_NEAR(wet, 2 * 4 * (0.5f + 1 + 0.5f), 1e-3f);  // both halves of the perimeter, all along
  EXPECT_NEAR(za, 2.0f, 1e-4f);
  EXPECT_NEAR(ya, 0.0f, 1e-5f);
  EXPECT_EQ(xa, 0.0f);
  EXPECT_TRUE(has("The frontal          area of the body 1 is    1.000 square meters.\n"));
  EXPECT_TRUE(has("The total wetted     area of the body 1 is   16.000 square meters.\n"));
  EXPECT_TRUE(
      has("The longitudinal centroid of the body 1 is at    2.00 meters from the CG, which is    0.00 meters "
          "from the reference point of this part.\n\n"));

  // Measuring again into the same sums: everything doubles but the frontal area.
  const float jxx1 = jxx;
  get_MI_S_body(0, 56, 0, b.part_x, b.part_y, b.part_z, &frn, &sid, &top, &xa, &ya, &za, &wet, &jxx, &jyy, &jzz);
  EXPECT_NEAR(frn, 1.0f, 1e-4f);
  EXPECT_NEAR(sid, 8.0f, 1e-3f);
  EXPECT_NEAR(top, 8.0f, 1e-3f);
  EXPECT_NEAR(wet, 32.0f, 1e-3f);
  EXPECT_NEAR(jxx, 2 * jxx1, 1e-3f * jxx1);

  // Stations towards -z: no side area, the full top area.
  box(1, 57, 0.5f, 1, 2, -2, 5);
  float f2 = 0, s2 = 0, t2 = 0, w2 = 0, j1 = 0, j2 = 0, j3 = 0;
  report.str("");
  get_MI_S_body(1, 57, 0, 0, 0, 0, &f2, &s2, &t2, &xa, &ya, &za, &w2, &j1, &j2, &j3);
  EXPECT_EQ(s2, 0.0f);
  EXPECT_NEAR(t2 * con.fttomtrs * con.fttomtrs, 4.0f, 1e-3f);  // slot 1 is still in feet here
  EXPECT_EQ(out(), "");                                        // other slots write nothing

  // Slot 3, and a weapon of slot 0: no lines, no alert, even without area.
  box(3, 58, 0.5f, 1, -2, 2, 1);
  get_MI_S_body(3, 58, 0, 0, 0, 0, &f2, &s2, &t2, &xa, &ya, &za, &w2, &j1, &j2, &j3);
  float f3 = 0;
  get_MI_S_body(0, 3, 1, 0, 0, 0, &f3, &s2, &t2, &xa, &ya, &za, &w2, &j1, &j2, &j3);
  EXPECT_EQ(out(), "");
}

TEST_F(BuildUp, BodyWithoutFrontalAreaIsFatal) {
  veh[0].m_empty = 1000;
  box(0, 60, 0.5f, 1, -2, 2, 1);  // one station: no section, no skin
  veh[0].part[60].part_z = ft(1.5f);
  try {
    acf_build_up(0);
    FAIL() << "no alert";
  } catch (const TestAlert& a) {
    EXPECT_EQ(a.rec.l1, "I have found a part with no frontal area!. This is bad news for the math engine!");
    EXPECT_EQ(a.rec.l3, "Test.acf");
    EXPECT_EQ(a.rec.l4, "body 5");
  }
  // Its lines come first; without skin the centroid is the part's own position.
  EXPECT_TRUE(has("The frontal          area of the body 5 is    0.000 square meters.\n"));
  EXPECT_TRUE(has("The longitudinal centroid of the body 5 is at    1.50 meters from the CG, which is    0.00"));
}

// ===========================================================================
// Standard density
// ===========================================================================
TEST(StandardRho, EndsAndNodes) {
  set_unit_factors();
  EXPECT_NEAR(find_standard_rho(0, 0), 1.2240f, 1e-4f);
  EXPECT_FLOAT_EQ(find_standard_rho(0, -100), find_standard_rho(0, 0));
  EXPECT_EQ(find_standard_rho(0, 395000 * con.fttomtrs), 0.0f);
  EXPECT_EQ(find_standard_rho(0, 200000), 0.0f);
  EXPECT_NEAR(find_standard_rho(0, 10000 * con.fttomtrs), 0.001756f * con.endtomed, 1e-6f);
  EXPECT_NEAR(find_standard_rho(0, 5000 * con.fttomtrs), (0.0023769f + 0.001756f) / 2 * con.endtomed, 1e-6f);
  EXPECT_FLOAT_EQ(find_standard_rho(1, -30000), 0.074f);
  EXPECT_FLOAT_EQ(find_standard_rho(1, 0), 0.01505f);
  EXPECT_EQ(find_standard_rho(1, 60000), 0.0f);
  EXPECT_FLOAT_EQ(find_standard_rho(2, 0), find_standard_rho(0, 0));
}

// ===========================================================================
// Random designs
// ===========================================================================
bool finite_all(std::initializer_list<float> xs) {
  for (float x : xs)
    if (!std::isfinite(x)) return false;
  return true;
}

TEST_F(BuildUp, RandomDesignsStayFinite) {
  std::mt19937 rng(24);
  auto         U = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto         I = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  for (int round = 0; round < 60; round++) {
    SCOPED_TRACE(round);
    clear_acf(0);
    clear_flt(0);
    report.str("");
    veh_struct& v      = veh[0];
    v.cgY              = U(-5, 5);
    v.cgZ              = U(-20, 40);
    v.num_engines      = I(0, 8);
    v.num_thrustpoints = I(v.num_engines, 8);
    v.power_max        = I(0, 3) ? U(0, 5000) : 0;
    v.thrust_max       = U(0, 50000);
    v.MP_max           = I(0, 3) ? U(0, 60) : 0;
    v.RSC_redline_ENGN = I(0, 3) ? U(0, 40000) : 0;
    v.crit_alt_prop    = U(-1000, 500000);
    v.crit_alt_jet     = U(-1000, 500000);
    v.m_empty          = U(0, 100000);
    v.m_max            = I(0, 5) ? v.m_empty + U(0, 100000) : 0;
    v.m_fuel_tot       = U(0, 50000);
    v.m_displaced      = U(0, 200000);
    v.num_tanks        = I(0, 3);
    v.manual_rad_gyr   = I(0, 4) == 0;
    v.Vso_kts          = U(0, 400);
    v.vect_rate        = U(0, 90);
    v.vect_max_disc    = I(0, 1) ? U(0, 120) : 0;
    v.gear_steer_EN    = I(-1, 12);
    v.slat_inc         = U(0, 20);
    v.tip_weight       = U(0, 100);
    v.rotor_mi_rat     = U(0, 3);
    for (int t = 0; t < 3; t++) {
      v.tank_rat[t]    = U(0, 1);
      v.tank_xyz[t][2] = U(-20, 40);
    }
    for (int g = 0; g < VEH_GEAR; g++) {
      v.gear[g].gear_type   = I(0, 1);
      v.gear[g].tire_radius = U(0, 3);
      v.gear[g].tire_swidth = U(0, 2);
    }
    for (int e = 0; e < VEH_ENGN; e++) {
      v.engn[e].engn_type     = I(0, 8);
      v.engn[e].prop_type     = I(0, 7);
      v.engn[e].num_blades    = I(1, 8);
      v.engn[e].prop_gear_rat = I(0, 3) ? U(0.1f, 5) : 0;
      v.engn[e].is_ducted     = I(0, 3) == 0;
      for (float& s : v.engn[e].bladesweep) s = U(-60, 60);
      v.part[e].part_x = U(-30, 30);
    }
    for (int w = 0; w < 56; w++) {
      if (w >= 8 && I(0, 2) == 0) continue;  // blade sets are there with their engines
      const float len = I(0, 8) ? U(0.1f, 15) : 0;
      wing(0, w, len, U(0.01f, 6), U(0, 6), I(0, 10), U(-10, 10), U(-3, 3), U(-10, 10), U(-70, 70),
           I(0, 3) ? U(-30, 30) : U(-180, 180), I(0, 1) ? 1.0f : -1.0f);
      for (int el = 0; el < 10; el++) {
        v.wing[w].incidence[el] = U(-5, 5);
        v.wing[w].slat[el]      = I(0, 5) == 0;
      }
    }
    for (int b = 56; b < 95; b++)
      if (I(0, 4) == 0)
        box(0, b, U(0.05f, 3), U(0.1f, 4), U(-10, 0), U(0.5f, 20), I(2, 20), U(-5, 5), U(-2, 2), U(-10, 10));
    {
      // As the load sequence runs them: each folder the airfoils are looked for in is listed
      // once, not once for each of the hundreds of names looked for.
      SysPathBatch lookups;
      acf_build_up(0);
      acf_initial_loading(0);
    }

    EXPECT_TRUE(finite_all({v.trq_max_eng, v.V_ref_ms, v.vect_rate, v.EPR_max, v.nw_cutoff_omega, v.tire_s_contact,
                            v.RSC_redline_PROP, v.RSC_idlespeed_PROP, v.max_boost_pas_prop, v.max_boost_pas_jet,
                            v.Jxx_unitmass, v.Jyy_unitmass, v.Jzz_unitmass, v.average_mac_acf, v.total_S}));
    for (int e = 0; e < 8; e++) {
      const veh_engn_struct& en = v.engn[e];
      EXPECT_TRUE(finite_all({en.discarea, en.prop_mass, en.mi_prop_rpm, en.engn_mass, en.mi_engn_rpm})) << e;
      for (float r : en.ringarea) EXPECT_TRUE(std::isfinite(r)) << e;
    }
    for (int w = 0; w < 56; w++) {
      const veh_wing_struct& wg = v.wing[w];
      EXPECT_TRUE(finite_all({wg.element_len, wg.alpha_max, wg.semilen_JND, wg.AR, wg.TR, wg.e, wg.al_D_al0,
                              wg.cl_D_cl0, wg.cm_D_cm0, wg.delta_fac, wg.slat_effect, wg.average_mac, wg.spec_wash}))
          << w;
    }
    for (int b = 56; b < 95; b++) {
      const veh_part_struct& pt = v.part[b];
      EXPECT_TRUE(finite_all({pt.area_frnt, pt.area_side, pt.area_nrml, pt.aero_x_os, pt.aero_y_os, pt.aero_z_os}))
          << b;
    }
    EXPECT_TRUE(finite_all({flt[0].m_fuel[0], flt[0].m_fuel[1], flt[0].m_fuel[2], flt[0].m_fixed, flt[0].m_jettison}));
    EXPECT_EQ(out().find("nan"), std::string::npos);
    EXPECT_EQ(out().find("inf"), std::string::npos);
  }
}

// ===========================================================================
// The report of a fixture aircraft
// ===========================================================================
// A light single: propeller, wings with dihedral and slats, stabiliser, fin, fuselage, cowling.
void light_single() {
  veh_struct& v = veh[0];
  v.cgY         = 1;
  v.cgZ         = 8;
  v.num_engines = v.num_thrustpoints = 1;
  v.engn[0].engn_type                = 0;
  v.engn[0].prop_type                = 0;
  v.engn[0].num_blades               = 2;
  v.engn[0].prop_gear_rat            = 1;
  v.power_max                        = 160;
  v.MP_max                           = 29.92f;
  v.RSC_redline_ENGN                 = 2700;
  v.RSC_idlespeed_ENGN               = 600;
  v.crit_alt_prop                    = 0;
  v.m_empty                          = 1500;
  v.m_max                            = 2400;
  v.m_fuel_tot                       = 300;
  v.num_tanks                        = 2;
  v.tank_rat[0] = v.tank_rat[1] = 0.5f;
  v.Vso_kts                     = 48;
  v.slat_inc                    = 4;
  v.rotor_mi_rat                = 1;
  for (float& s : v.engn[0].bladesweep) s = 5;
  wing(0, 0, 0.95f, 0.2f, 0.1f, 4, 0, 0, 0);
  v.part[0].part_z = v.cgZ + ft(-2.2f);
  wing(0, 8, 5.5f, 1.6f, 1.1f, 8, -0.5f, -0.3f, 0.1f, 2, 5);
  wing(0, 9, 5.5f, 1.6f, 1.1f, 8, 0.5f, -0.3f, 0.1f, 2, 5);
  for (int el = 0; el < 8; el++) {
    v.wing[8].incidence[el] = v.wing[9].incidence[el] = 2 - 0.3f * el;
    v.wing[8].slat[el] = v.wing[9].slat[el] = el >= 5;
  }
  wing(0, 16, 1.7f, 1.0f, 0.7f, 4, -0.1f, 0.2f, 4.6f, 4);
  wing(0, 17, 1.7f, 1.0f, 0.7f, 4, 0.1f, 0.2f, 4.6f, 4);
  wing(0, 18, 1.4f, 1.2f, 0.7f, 4, 0, 0.3f, 4.4f, 30, 90, 1);
  box(0, 56, 0.6f, 1.3f, -2.2f, 5.0f, 8, 0, 0.1f, 0);
  box(0, 77, 0.45f, 0.7f, -0.5f, 0.8f, 3, 0, 0.1f, -1.6f);
}


TEST_F(BuildUp, FixtureReportMatchesStoredCopy) {
  light_single();
  TEXT_copy(veh[0].path, "Aircraft/Test/Light Single.acf");
  acf_report_header(0);
  acf_build_up(0);
  acf_initial_loading(0);
  const std::string got  = out();
  const std::string path = std::string(std::getenv("KAVREL_TEST_DATA")) + "/aircraft/buildup_report.out";
  if (std::getenv("KAVREL_WRITE_REPORT")) {
    TestTempDir tmp;
    FILE*       f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(got.data(), 1, got.size(), f);
    std::fclose(f);
  }
  const std::string want = test_read_file(path);
  ASSERT_FALSE(want.empty()) << path;
  std::string         sk_got, sk_want;
  std::vector<double> n_got, n_want;
  test_split_numbers(got, sk_got, n_got);
  test_split_numbers(want, sk_want, n_want);
  EXPECT_EQ(sk_got, sk_want);
  ASSERT_EQ(n_got.size(), n_want.size());
  for (size_t i = 0; i < n_got.size(); i++)
    EXPECT_NEAR(n_got[i], n_want[i], 2e-3 + 1e-4 * std::fabs(n_want[i])) << "number " << i;
  // What the report must show of this aircraft, by hand.
  EXPECT_NE(got.find("Simulating Aircraft/Test/Light Single.acf\n"), std::string::npos);
  EXPECT_NE(got.find("For wing 1 left:\n"), std::string::npos);
  EXPECT_NE(got.find("The frontal          area of the nacelle 1 is    0.630 square meters.\n"), std::string::npos);
}

}  // namespace
