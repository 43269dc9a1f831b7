// The wing elements: propeller slipstream and swirl, blown flaps, the
// downwash a stalled surface sheds, the element dump; a wing-only design
// built by the load-time build-up, whose lift slope and induced drag follow
// finite-wing theory and whose fin turns its lift into side force; and a
// sweep over the whole flight envelope that must stay finite.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aircraft/INITPLN.h"
#include "core/hl_text.h"
#include "flight_test_support.h"
#include "flightmodel/FLTCALC.h"

namespace {

using namespace flight_test;

class Wing : public ::testing::Test {
protected:
  void SetUp() override {
    reset_flight_records();
    some_mass();
  }
  void TearDown() override { reset_flight_records(); }
};

// Propeller 0 turning a disc of radius R 2 m ahead of the origin, its
// slipstream adding DV (m/s) and swirl.
void prop(float R, float DV, float swirl, float dir = 1) {
  veh_struct& v         = veh[0];
  v.num_engines         = 1;
  v.num_thrustpoints    = 1;
  v.engn[0].engn_type   = 0;
  v.engn[0].prop_type   = 1;
  v.engn[0].prop_dir    = dir;
  v.wing[0].semilen_SEG = R;
  flt_engn_struct& e    = flt[0].engn[0];
  e.XYZ[0] = e.XYZ[1] = 0;
  e.XYZ[2]            = -2;
  e.DVinc             = DV;
  e.side_wash         = swirl;
}

// A one-element wing (slot 9, right side) whose element centre is at (x, y, z).
void element_at(float x, float y, float z) { code_wing(9, 0.2f, 1, 1, x - 0.1f, y, z); }

TEST_F(Wing, SlipstreamAndSwirl) {
  const float V = 50, DV = 10, SW = 2;
  const struct {
    const char* what;
    float       x, y, z, dir, k, q;
  } cases[] = {
      {"on the axis: all of the speed, no swirl", 0, 0, 0, 1, 1, 0},
      {"half the radius, right of the axis", 0.5f, 0, 0, 1, 1, -0.5f},
      {"half the radius, left of the axis", -0.5f, 0, 0, 1, 1, 0.5f},
      {"0.9 of the radius: 1 - 2 (0.9 - 0.75)", 0.9f, 0, 0, 1, 0.7f, -0.9f},
      {"turning the other way", 0.5f, 0, 0, -1, 1, 0.5f},
      {"other way, left", -0.5f, 0, 0, -1, 1, -0.5f},
      {"at the radius: nothing", 1, 0, 0, 1, 0, 0},
      {"beyond it", 1.5f, 0, 0, 1, 0, 0},
      {"ahead of the disc: nothing", 0.5f, 0, -4, 1, 0, 0},
  };
  for (const auto& c : cases) {
    reset_flight_records();
    some_mass();
    prop(1, DV, SW, c.dir);
    element_at(c.x, c.y, c.z);
    fly(V, 0, 0);
    wing_element_forces();
    const flt_wing_struct& fw = flt[0].wing[9];
    const float            ax = V + c.k * DV, nm = c.q * SW;
    EXPECT_NEAR(fw.v_el[0][0], std::hypot(ax, nm), 1e-3) << c.what;
    EXPECT_NEAR(fw.alpha_el[0][0], std::atan2(nm, ax) * 180 / M_PI, 1e-4) << c.what;
  }
  // A slipstream of a hundredth of a metre per second or less is none.
  reset_flight_records();
  prop(1, 0.01f, SW);
  element_at(0.5f, 0, 0);
  fly(V, 0, 0);
  wing_element_forces();
  EXPECT_FLOAT_EQ(flt[0].wing[9].v_el[0][0], V);
  // Nor does a tail rotor or a lift fan wash the wings.
  for (int kind : {5, 6}) {
    reset_flight_records();
    prop(1, DV, SW);
    veh[0].engn[0].prop_type = kind;
    element_at(0, 0, 0);
    fly(V, 0, 0);
    wing_element_forces();
    EXPECT_FLOAT_EQ(flt[0].wing[9].v_el[0][0], V) << kind;
  }
  // No air through the disc: no axis to measure from.
  reset_flight_records();
  prop(1, DV, SW);
  element_at(0.5f, 0, 0);
  fly(0, 0, 0);
  flt[0].vz_air_on_acf = -DV;  // the air stands against the slipstream
  wing_element_forces();
  EXPECT_EQ(flt[0].wing[9].v_el[0][0], 0.0f);
}

TEST_F(Wing, BlownFlaps) {
  const struct {
    float min_engag, handle, rat;
  } engage[] = {{1, 0, 0.5f}, {1, 0.3f, 0.5f}, {1, 1, 0.5f}, {0.2f, 0.6f, 0.5f}, {0.2f, 0.1f, 0}, {0, 1, 1}};
  for (const auto& c : engage) {
    veh[0].blown_flap_min_engag = c.min_engag;
    flt[0].handle_rat_act       = c.handle;
    set_blown_flap_rat();
    EXPECT_FLOAT_EQ(flt[0].blown_flap_engage_rat, c.rat) << c.min_engag << " " << c.handle;
  }
  const struct {
    const char* what;
    bool        flap, aileron, all, reverse;
    float       add;
  } cases[] = {
      {"flap element", true, false, false, false, 10 * 0.5f * 0.8f},
      {"plain element", false, false, false, false, 0},
      {"aileron, only with every control blown", false, true, false, false, 0},
      {"aileron with every control blown", false, true, true, false, 4},
      {"propeller in reverse", true, false, false, true, 0},
  };
  for (const auto& c : cases) {
    reset_flight_records();
    element_at(2, 0, 0);
    veh[0].blown_flap_add_speed  = 10;
    veh[0].blow_all_controls     = c.all;
    veh[0].wing[9].fla1[0]       = c.flap;
    veh[0].wing[9].ail1[0]       = c.aileron;
    flt[0].blown_flap_engage_rat = 0.5f;
    flt[0].engn[0].thro_use      = 0.8f;
    flt[0].engn[0].prop_mode     = c.reverse ? 3 : 1;
    fly(50, 0, 0);
    wing_element_forces();
    EXPECT_NEAR(flt[0].wing[9].v_el[0][0], 50 + c.add, 1e-4) << c.what;
  }
}

TEST_F(Wing, StalledSurfaceShedsAPulsingDownwash) {
  code_wing(9, 5, 1, 5, 0, 0, 0);
  veh[0].wing[9].spec_wash = 1;
  const float V = 50, pg = std::sqrt(1 - (V / SOUND) * (V / SOUND));
  for (float alpha : {20.0f, 5.0f}) {
    for (float t : {0.05f, 0.1f, 0.3f}) {
      fly(V, alpha, 0);
      mnw.totl_time = t;
      wing_element_forces();
      const float pulse = alpha > 15 ? std::fabs(std::sin(10 * t)) : 1;
      // Five elements of section cl 0.1 alpha, each a fifth.
      EXPECT_NEAR(fms.downwash_from[9], 0.1f * alpha / pg * pulse, 1e-4) << alpha << " " << t;
      EXPECT_EQ(flt[0].wing[9].stalled, alpha > 15);
    }
  }
}

TEST_F(Wing, ElementDump) {
  element_at(2, 0.5f, 1);
  stl.text[1209]                 = "wing 1 right";
  flt[0].wing[9].elem_inc_inc[0] = 1.5f;
  fly(50, 5, 0);
  mnw.cyc_out = 1;
  StreamCapture dump(cyc);
  wing_element_forces();
  stl.text[1209].clear();
  const std::string t = dump.text();
  const std::string head =
      "\n" + std::string(100, '\xA5') + "\n\xA5\xA5\xA5wing 1 right ELEMENT # 1" + std::string(74, '\xA5') + "\n";
  EXPECT_EQ(t.find(head), 0u) << t;
  EXPECT_NE(t.find("\telement x=   2.00 m, pos right from CG\n\telement y=   0.50 m, pos up\t from CG\n"
                   "\telement z=   1.00 m, pos aft\tfrom CG\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("\tIncidence-change is   1.50 deg, taking us to an alpha of    6.50 deg.\n"), std::string::npos)
      << t;
  const flt_wing_struct& fw = flt[0].wing[9];
  char                   want[200];
  std::snprintf(want, sizeof want,
                "\tdrag=%10.2f N aft, lift=%10.2f N on dihed=   0.00 deg (on right side) for aft=", fw.axil_force_path,
                fw.nrml_force_path);
  EXPECT_NE(t.find(want), std::string::npos) << t;
}

TEST_F(Wing, FailedOrAbsentSurfacesAreSkipped) {
  code_wing(9, 5, 1, 5, 0, 0, 0);
  code_wing(41, 1, 0.5f, 2, 1, -1, 0);  // a pylon
  fly(50, 5, 0);
  veh[0].num_thrustpoints = 12;  // a count beyond the engine records reads only those there are
  wing_element_forces();
  EXPECT_GT(flt[0].wing[9].nrml_force_path, 0);
  EXPECT_GT(flt[0].wing[41].nrml_force_path, 0);
  const struct {
    const char* what;
    int         fail_id, part_off;
  } cases[] = {{"wing 1 right failed", 544 + 9, -1}, {"pylon 2 failed", 534 + 41, -1}, {"wing absent", -1, 9}};
  for (const auto& c : cases) {
    reset_flight_records();
    code_wing(9, 5, 1, 5, 0, 0, 0);
    code_wing(41, 1, 0.5f, 2, 1, -1, 0);
    if (c.fail_id >= 0) flt[0].fail_stat[c.fail_id] = FAIL_STAT_FAILED;
    if (c.part_off >= 0) veh[0].part[c.part_off].part_eq = 0;
    fly(50, 5, 0);
    wing_element_forces();
    const int gone = c.fail_id == 534 + 41 ? 41 : 9, kept = gone == 9 ? 41 : 9;
    EXPECT_EQ(flt[0].wing[gone].nrml_force_path, 0) << c.what;
    EXPECT_EQ(flt[0].wing[gone].v_el[0][0], 0) << c.what;
    EXPECT_GT(flt[0].wing[kept].nrml_force_path, 0) << c.what;
  }
}

// ---------------------------------------------------------------------------
// A wing-only design through the load-time build-up
// ---------------------------------------------------------------------------
float wing_ft(float m) { return m / con.fttomtrs; }
float wing_sqft(float m2) { return m2 / con.sftosmtr; }

// An airfoil file with its table: cl 0.1 per degree through 0, cd 0.01, cm -0.05.
std::string linear_foil_file() {
  std::string s = "I\n700 version\n1234 device type code\n";
  s += "3 0.12 0.8 0.1 0 -15 15 10 2 1.6 0.4 1 0.3 0.01 0 0.01 2 0 0.01 2 0 0 0 0 -5 5 -0.05 -0.05 -0.05 -0.05\n";
  s += "alpha cl cd cm:\n";
  char b[96];
  for (int i = 0; i < AFL_ROWS; i++) {
    std::snprintf(b, sizeof b, "%6.1f %8.5f %8.5f %8.5f\n", (double)AFL_alpha(i), 0.1 * AFL_alpha(i), 0.01, -0.05);
    s += b;
  }
  return s;
}

class WingOnly : public ::testing::Test {
protected:
  void SetUp() override {
    reset_flight_records();
    TEXT_copy(veh[0].path, (dir.path() + "Planes/Test.acf").c_str());
    TEXT_copy(veh[0].name, "Test.acf");
    saved_afl_path = afl_path;
    afl_path       = dir.path() + "Airfoils/";
    dir.write("Airfoils/lin.afl", linear_foil_file());
    old_cyc = cyc.rdbuf(&report);
    // Rectangular wing, 10 m span, 1 m chord (aspect ratio 10), and a fin
    // of 2 m by 1 m, 5 m aft, set at 5 degrees.
    wing(8, 5, 1, 10, 0, 0, 0);
    wing(9, 5, 1, 10, 0, 0, 0);
    wing(18, 2, 1, 4, 0, 0, 5, 90);
    for (int el = 0; el < 4; el++) veh[0].wing[18].incidence[el] = 5;
    acf_build_up(0);
    cyc.rdbuf(old_cyc);
    some_mass();
  }
  void TearDown() override {
    afl_path = saved_afl_path;
    reset_flight_records();
  }
  // A wing slot in the file's units.
  static void wing(int w, float semilen, float chord, int els, float x, float y, float z, float dihed = 0) {
    veh_wing_struct& wg = veh[0].wing[w];
    veh_part_struct& pt = veh[0].part[w];
    pt.part_eq          = 1;
    pt.part_x           = wing_ft(x);
    pt.part_y           = wing_ft(y);
    pt.part_z           = wing_ft(z);
    wg.lat_sign         = w == 8 ? -1.0f : 1.0f;
    wg.is_left          = w == 8;
    wg.els              = els;
    wg.semilen_SEG      = wing_ft(semilen);
    wg.Croot = wg.Ctip = wing_ft(chord);
    wg.dihed1          = dihed;
    for (int el = 0; el < els; el++) {
      wg.mac[el]  = wing_ft(chord);
      wg.el_s[el] = wing_sqft(chord * semilen / els);
    }
    for (char* name : {wg.Rafl0, wg.Rafl1, wg.Tafl0, wg.Tafl1}) TEXT_copy(name, 40, "lin.afl");
  }
  // Lift-slope ratio of finite-wing theory for slot w: 1 / (1 + a0 / (pi e AR)), a0 = 0.1 per
  // degree in radians.
  static float rho_L(int w) {
    const veh_wing_struct& wg = veh[0].wing[w];
    return 1.0f / (1.0f + (18.0f / (float)M_PI) / ((float)M_PI * wg.e * wg.AR));
  }
  // CL and CD of the whole aircraft after one sub-step at alpha.
  static std::pair<float, float> coefficients(float alpha) {
    flt[0].P = flt[0].Q = flt[0].R = flt[0].Prad = flt[0].Qrad = flt[0].Rrad = 0;
    fly(20, alpha, 0);
    set_vel_flight(0);
    return {flt[0].cl_overall, flt[0].cd_overall};
  }

  TestTempDir     dir;
  std::stringbuf  report;
  std::streambuf* old_cyc = nullptr;
  std::string     saved_afl_path;
};

TEST_F(WingOnly, LiftSlopeAndInducedDrag) {
  veh[0].part[18].part_eq = 0;  // the wing alone
  EXPECT_NEAR(veh[0].wing[8].AR, 10, 1e-3);
  const float slope = (coefficients(4).first - coefficients(-4).first) / 8;
  EXPECT_NEAR(slope, 0.1f * rho_L(9), 0.01f * 0.1f * rho_L(9));
  EXPECT_NEAR(coefficients(0).first, 0, 1e-6);

  // CD - CD0 against CL^2: a straight line of slope 1 / (pi e AR cl_D_cl0^2).
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int    n = 0;
  for (float alpha : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f, 8.0f}) {
    const auto [CL, CD] = coefficients(alpha);
    const double x = CL * CL, y = CD - 0.01;
    sx += x, sy += y, sxx += x * x, sxy += x * y, n++;
  }
  const double           fit  = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const veh_wing_struct& wg   = veh[0].wing[9];
  const double           want = 1 / (M_PI * wg.e * wg.AR * wg.cl_D_cl0 * wg.cl_D_cl0);
  EXPECT_NEAR(fit, want, 0.02 * want);
  EXPECT_NEAR((sy - fit * sx) / n, 0, 1e-5);  // no drag beyond CD0 at no lift
}

TEST_F(WingOnly, FinLiftIsSideForce) {
  veh[0].part[8].part_eq = veh[0].part[9].part_eq = 0;  // the fin alone
  fly(20, 0, 0);
  set_vel_flight(0);
  const flt_struct&      f  = flt[0];
  const veh_wing_struct& fn = veh[0].wing[18];
  const float            q  = 0.5f * RHO * 20 * 20;
  const float            pg = std::sqrt(1 - (20 / SOUND) * (20 / SOUND));
  // Lift 0.1 x 5 deg, reduced to rho_L, on 2 m^2: pushed to the left.
  EXPECT_NEAR(f.fside_aero_acf, -0.5f * rho_L(18) / pg * q * 2, 0.01f * 0.5f * q * 2);
  EXPECT_NEAR(f.fside_aero_acf, -f.wing[18].nrml_force_path, 1e-3);
  EXPECT_LT(std::fabs(f.fnrml_aero_acf), 1e-5f * std::fabs(f.fside_aero_acf));
  EXPECT_NEAR(f.faxil_aero_acf, f.wing[18].axil_force_path, 1e-4);
  // Moments by the rule: equal forces on elements 0.25 .. 1.75 m up (mean 1 m), 5 m aft.
  EXPECT_NEAR(f.L, f.fside_aero_acf * 1, 1e-3);
  EXPECT_NEAR(f.M, f.faxil_aero_acf * 1, 1e-3);  // no section moment in pitch
  // The section moment cm -0.05 goes into yaw only.
  const float momt = -0.05f * fn.cm_D_cm0 / pg * q * 2 * 1;
  EXPECT_NEAR(f.N, -f.fside_aero_acf * 5 - momt * fn.lat_sign, 1e-2);
}

// ---------------------------------------------------------------------------
// The envelope
// ---------------------------------------------------------------------------
TEST_F(Wing, EnvelopeSweepStaysFinite) {
  auto design = [] {
    some_mass();
    prop(1.2f, 0, 0);
    code_wing(8, 5, 1.5f, 10, 0, 0, 0);
    code_wing(9, 5, 1.5f, 10, 0, 0, 0);
    code_wing(16, 2, 1, 4, 0, 0, 6);
    code_wing(17, 2, 1, 4, 0, 0, 6);
    code_wing(18, 2, 1, 4, 0, 0, 6, 90);
    code_wing(21, 1, 0.5f, 2, 0.5f, -1, 1, -45);
    veh_struct& v = veh[0];
    for (int w : {8, 9}) {
      veh_wing_struct& wg = v.wing[w];
      for (int el = 0; el < 10; el++) {
        wg.ail1[el] = wg.ail2[el] = el >= 7;
        wg.spo1[el] = wg.spo2[el] = el >= 3 && el < 7;
        wg.fla1[el] = wg.fla2[el] = el < 5;
        wg.sbrk[el] = wg.yawb[el] = wg.slat[el] = el == 9;
      }
      wg.ail1_elR = 7, wg.ail1_elT = 10, wg.fla1_elT = 5, wg.spo1_elR = 3, wg.spo1_elT = 7, wg.sbrk_elT = 10;
      wg.delta_fac = 0.3f;
    }
    for (int w : {16, 17})
      for (int el = 0; el < 4; el++) v.wing[w].elv1[el] = v.wing[w].elv2[el] = 1;
    for (int el = 0; el < 4; el++) v.wing[18].rud1[el] = v.wing[18].rud2[el] = v.wing[18].sbrk[el] = 1;
    v.ail1_cratR = v.ail1_cratT = 0.3f;
    v.fla1_cratR = v.fla1_cratT = 0.25f;
    v.spo1_cratR = 0.1f, v.spo1_cratT = 0.2f;
    v.sbrk_cratR = v.sbrk_cratT = 0.2f;
    v.flap_detents              = 2;
    v.fla1_dn[2] = v.fla2_dn[2] = 40;
    v.fla1_cl = v.fla2_cl = 1;
    v.fla1_cd = v.fla2_cd  = 0.1f;
    v.sbrk_up              = 60;
    v.blown_flap_add_speed = 15;
    v.wing[8].slat_effect = v.wing[9].slat_effect = 1.3f;
    flt[0].slat_rat                               = 1;
    flt[0].sbrk_rat                               = 1;
    flt[0].blown_flap_engage_rat                  = 1;
    flt[0].engn[0].thro_use                       = 1;
    flt[0].engn[0].DVinc                          = 20;
    flt[0].engn[0].side_wash                      = 3;
    flt[0].fail_stat[337]                         = FAIL_STAT_FAILED;  // the left flap is off
    // A table of lift slope 0 on the misc wing.
    for (int rt = 0; rt < 2; rt++)
      for (int re = 0; re < 2; re++) v.afl[21].clM[rt][re] = 0, v.afl[21].clB[rt][re] = 0.1f;
  };
  int runs = 0;
  for (float V : {0.0f, 0.5f, 30.0f, 150.0f, 300.0f})
    for (float alpha = -180; alpha <= 180; alpha += 22.5f)
      for (float beta = -90; beta <= 90; beta += 45)
        for (float def : {-40.0f, 0.0f, 25.0f, 90.0f}) {
          reset_flight_records();
          design();
          for (int w = 8; w < 56; w++) {
            flt_wing_struct& fw = flt[0].wing[w];
            for (float* d : {&fw.ail1_def, &fw.ail2_def, &fw.spo1_def, &fw.spo2_def, &fw.yawb_def, &fw.elv1_def,
                             &fw.elv2_def, &fw.rud1_def, &fw.rud2_def, &fw.fla1_def, &fw.fla2_def})
              *d = def;
          }
          fly(V, alpha, beta);
          flt[0].Prad = 0.3f, flt[0].Qrad = -0.2f, flt[0].Rrad = 0.1f;
          set_vel_flight(runs % 2);
          set_vel_flight(1);  // again, with the downwash and centroids of the first
          const flt_struct& f     = flt[0];
          const float       all[] = {f.faxil_aero_acf,
                                     f.fside_aero_acf,
                                     f.fnrml_aero_acf,
                                     f.L,
                                     f.M,
                                     f.N,
                                     f.ax,
                                     f.ay,
                                     f.az,
                                     f.Pdot,
                                     f.Qdot,
                                     f.Rdot,
                                     f.vx,
                                     f.vy,
                                     f.vz,
                                     f.P,
                                     f.Q,
                                     f.R,
                                     f.cl_overall,
                                     f.cd_overall,
                                     f.l_o_d,
                                     f.C_m,
                                     f.C_n,
                                     fms.downwash_from[9]};
          for (float x : all) ASSERT_TRUE(std::isfinite(x)) << V << " " << alpha << " " << beta << " " << def;
          runs++;
        }
  EXPECT_EQ(runs, 5 * 17 * 5 * 4);
}

}  // namespace
