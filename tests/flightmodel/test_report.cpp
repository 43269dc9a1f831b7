// The flight model's own account: one dump of one sub-step into the log
// file, against a stored copy; the overall coefficients at rest and without
// a reference wing; the stability derivative of a statically stable design
// after a 1-degree offset.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "aircraft/INITPLN.h"
#include "flight_test_support.h"
#include "flightmodel/FLTCALC.h"

namespace {

using namespace flight_test;

int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) n++;
  return n;
}


class Report : public ::testing::Test {
protected:
  void SetUp() override {
    reset_flight_records();
    some_mass();
    for (int i = 0; i < 5; i++) stl.text[1200 + named[i]] = names[i];
  }
  void TearDown() override {
    for (int n : named) stl.text[1200 + n].clear();
    reset_flight_records();
  }
  static constexpr int         named[5] = {8, 9, 18, 56, 85};
  static constexpr const char* names[5] = {"wing 1 left", "wing 1 right", "vert stab 1", "fuselage", "fairing 1"};
};

// Wings of two elements, a fin of one, a fuselage, a fixed gear, a speed
// brake and a chute, flying at 60 m/s, 4 degrees, 100 m up.
void dump_fixture() {
  veh_struct& v = veh[0];
  code_wing(8, 5, 1.2f, 2, 0, -0.3f, 0.1f, 3);
  code_wing(9, 5, 1.2f, 2, 0, -0.3f, 0.1f, 3);
  code_wing(18, 2, 1, 1, 0, 0.2f, 5, 90);
  veh_part_struct& fus  = v.part[56];
  fus.part_eq           = 1;
  fus.aero_z_os         = 0.5f;
  fus.area_frnt         = 1.5f;
  fus.area_side         = 9;
  fus.area_nrml         = 8;
  fus.cd                = 0.08f;
  v.gear[0].gear_type   = 1;
  v.gear[0].dep_rat     = 1;
  v.gear[0].leg_len     = 0.8f;
  v.gear[0].tire_radius = 0.25f;
  v.gear[0].y_nodef     = -1.2f;
  v.gear[0].z_nodef     = -1;
  v.sbrk[0].type        = 1;
  v.sbrk[0].area        = 0.5f;
  v.sbrk[0].ang_now     = 60;
  v.sbrk[0].xyz[2]      = 3;
  flt[0].sbrk_rat       = 1;
  v.chute_area          = 8;
  v.chute_Z             = 6;
  stg.chute_on          = 1;
  stg.chute_deploy_rat  = 0.5f;
  v.h_eqlbm             = 1.1f;
  flt[0].dob_y          = 100;
  flt[0].terrain_y_cg   = 20;
  mnw.totl_time         = 12.5f;
  fly(60, 4, 0);
  flt[0].Qrad = 0.02f;
  flt[0].Q    = 0.02f * 180 / (float)M_PI;
}

TEST_F(Report, OneDumpOfOneSubStep) {
  dump_fixture();
  TestTempDir dir;
  cyc.open(dir.file("Tolvik.out"), false);
  mnw.cyc_out = 1;
  set_vel_flight(0);
  mnw.cyc_out = 0;  // the caller's part
  cyc.flush();
  const std::string first = test_read_file(dir.file("Tolvik.out"));
  set_vel_flight(1);
  cyc.close();
  cyc.clear();
  const std::string raw = test_read_file(dir.file("Tolvik.out"));
  EXPECT_EQ(raw, first) << "the next sub-step writes nothing";

  // A text file: every line ends in CR LF; the rules are single raw bytes.
  EXPECT_EQ(count(raw, "\n"), count(raw, "\r\n"));
  EXPECT_EQ(raw.find("\xC2\xA5"), std::string::npos);
  std::string got;
  for (char c : raw)
    if (c != '\r') got += c;
  EXPECT_NE(got.find("\n" + std::string(100, '\xA5') + "\n"), std::string::npos);

  // One header, one grand total, one block per source that acted.
  EXPECT_EQ(count(got, "AT TIME=   12.50"), 1);
  EXPECT_EQ(count(got, "GRAND TOTALS AT END OF FORCE AND MOMENT BUILD-UP"), 1);
  EXPECT_EQ(count(got, "RUNNING AERODYNAMIC FORCE AND TOTAL MOMENT TOTALS"), 5 + 4);
  EXPECT_EQ(count(got, "\nAfter element:\n"), 5);
  EXPECT_EQ(count(got, "\nAfter body forces:\n"), 1);
  EXPECT_EQ(count(got, "\nAfter gear forces:\n"), 1);
  EXPECT_EQ(count(got, "\nAfter speedbrake forces:\n"), 1);
  EXPECT_EQ(count(got, "\nAfter chute forces:\n"), 1);
  EXPECT_EQ(count(got, " height above ground in meters="), 2);  // the wings, not the fin
  EXPECT_EQ(count(got, "I am adding mass or the mass shift"), 1);
  EXPECT_EQ(count(got, "\nBefore all engines:\n"), 1);  // the drive train runs without engines too
  // The order of the build-up.
  const size_t order[] = {got.find("AT TIME="),      got.find("wing 1 left height"), got.find("After element:"),
                          got.find("\nfuselage:\n"), got.find("Landing gear #0"),    got.find("speedbrakes"),
                          got.find("chute adding"),  got.find("I am adding mass"),   got.find("GRAND TOTALS")};
  for (size_t i = 1; i < std::size(order); i++) EXPECT_LT(order[i - 1], order[i]) << i;

  const std::string path = std::string(std::getenv("KAVREL_TEST_DATA")) + "/flightmodel/substep_dump.out";
  if (std::getenv("KAVREL_WRITE_DUMP")) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(raw.data(), 1, raw.size(), f);
    std::fclose(f);
  }
  std::string want;
  for (char c : test_read_file(path))
    if (c != '\r') want += c;
  ASSERT_FALSE(want.empty()) << path;
  std::string         sk_got, sk_want;
  std::vector<double> n_got, n_want;
  test_split_numbers(got, sk_got, n_got);
  test_split_numbers(want, sk_want, n_want);
  EXPECT_EQ(sk_got, sk_want);
  ASSERT_EQ(n_got.size(), n_want.size());
  for (size_t i = 0; i < n_got.size(); i++)
    EXPECT_NEAR(n_got[i], n_want[i], 0.011 + 1e-4 * std::fabs(n_want[i])) << "number " << i;
}

// ---------------------------------------------------------------------------
// Overall coefficients
// ---------------------------------------------------------------------------
TEST_F(Report, CoefficientsFiniteAtRestAndWithFinsOnly) {
  code_wing(8, 5, 1, 2, 0, 0, 0);
  code_wing(9, 5, 1, 2, 0, 0, 0);
  code_wing(18, 2, 1, 1, 0, 0, 5, 90);
  veh[0].part[56].part_eq   = 1;
  veh[0].part[56].area_frnt = 1;
  veh[0].part[56].cd        = 0.1f;
  const struct {
    const char* what;
    float       V;
    bool        wings;
  } cases[] = {{"at rest", 0, true}, {"fins only", 50, false}, {"fins only at rest", 0, false}};
  for (const auto& c : cases) {
    veh[0].part[8].part_eq = veh[0].part[9].part_eq = c.wings;
    fly(c.V, 3, 2);
    flt[0].P = flt[0].Q = flt[0].R = flt[0].Prad = flt[0].Qrad = flt[0].Rrad = 0;
    set_vel_flight(0);
    const flt_struct& f = flt[0];
    for (float x : {f.C_m, f.C_n, f.cl_overall, f.cd_overall, f.l_o_d, f.lift_path_axis, f.drag_path_axis}) {
      EXPECT_TRUE(std::isfinite(x)) << c.what;
    }
    EXPECT_EQ(f.C_m, 0) << c.what;
    EXPECT_EQ(f.C_n, 0) << c.what;
    EXPECT_EQ(f.cl_overall, 0) << c.what;
    EXPECT_EQ(f.cd_overall, 0) << c.what;
  }
  // At rest there is no drag either: no lift-to-drag ratio.
  EXPECT_EQ(flt[0].l_o_d, 0);
}

// ---------------------------------------------------------------------------
// Stability derivative
// ---------------------------------------------------------------------------
// A wing 10 m by 1 m with its elements 0.2 m behind the centre of gravity and
// a tailplane 4 m by 1 m 5 m behind it, set at -3 degrees.
class Stability : public Report {
protected:
  void SetUp() override {
    Report::SetUp();
    code_wing(8, 5, 1, 5, 0, 0, 0.2f);
    code_wing(9, 5, 1, 5, 0, 0, 0.2f);
    code_wing(16, 2, 1, 2, 0, 0, 5);
    code_wing(17, 2, 1, 2, 0, 0, 5);
    for (int w : {16, 17})
      for (int el = 0; el < 2; el++) veh[0].wing[w].incidence[el] = -3;
  }
  // M after one sub-step at alpha, from the same state each time.
  static float pitch_moment(float alpha) {
    flt_struct& f = flt[0];
    f.P = f.Q = f.R = f.Prad = f.Qrad = f.Rrad = 0;
    fly(V, alpha, 0);
    set_vel_flight(0);
    return f.M;
  }
  static constexpr float V = 50;
};

TEST_F(Stability, StableDesignPitchesBackAfterOneDegree) {
  // The design's static margin, as the build-up reports it, is positive.
  {
    StreamCapture report(cyc);
    acf_slats_and_centroid(0);
    const std::string t   = report.text();
    const std::string key = "So you could say the static margin is ";
    const size_t      p   = t.find(key);
    ASSERT_NE(p, std::string::npos) << t;
    EXPECT_GT(std::stof(t.substr(p + key.size(), 8)), 0) << t;
  }

  // Trim: the angle of attack at which the pitching moment is 0.
  float lo = -5, hi = 10;
  ASSERT_GT(pitch_moment(lo), 0);
  ASSERT_LT(pitch_moment(hi), 0);
  for (int i = 0; i < 40; i++) {
    const float mid                   = 0.5f * (lo + hi);
    (pitch_moment(mid) > 0 ? lo : hi) = mid;
  }
  const float trim = 0.5f * (lo + hi);
  EXPECT_NEAR(pitch_moment(trim), 0, 1);
  // By hand: 10 m^2 at 0.2 m and 4 m^2 at 5 m: 2 a + 20 a - 60 a... = 0 at 60/22 degrees.
  EXPECT_NEAR(trim, 60.0f / 22, 0.05f);

  // The request waits until the attitude has been offset.
  msc.stab_ptch_test = 2;
  std::string text;
  {
    StreamCapture report(cyc);
    pitch_moment(trim);
    EXPECT_EQ(report.text(), "");
    EXPECT_EQ(msc.stab_ptch_test, 2);
    // Offset by the aircraft step: the nose 1 degree up, the same flight path.
    msc.stab_ptch_test = 1;
    pitch_moment(trim + 1);
    text = report.text();
  }
  EXPECT_EQ(msc.stab_ptch_test, 0);
  const flt_struct& f = flt[0];
  // Reference: 14 m^2, chord 1 m. Each degree adds 0.1 x Prandtl-Glauert of
  // lift coefficient on every surface, at its arm.
  const float pg   = 1 / std::sqrt(1 - (V / SOUND) * (V / SOUND));
  const float Q    = 0.5f * RHO * V * V;
  const float want = -(10 * 0.2f + 4 * 5) * 0.1f * pg / 14;
  EXPECT_LT(f.C_m, 0);
  EXPECT_NEAR(f.C_m, want, 0.02f * std::fabs(want));
  EXPECT_NEAR(f.C_m, f.M / (14 * 1 * Q), 1e-5);
  EXPECT_NE(text.find("OK I have offset the  pitch  by exactly 1 degree  up  (at "), std::string::npos) << text;
  EXPECT_NE(text.find("Pitch stability derivative is: Cm =  M / (Sref * Cref * Q).\n"), std::string::npos);
  EXPECT_NE(text.find("\tSref=     14.00 m*m."), std::string::npos) << text;
  EXPECT_NE(text.find("\tCref=      1.00 m."), std::string::npos) << text;
  EXPECT_EQ(text.find("Bref"), std::string::npos);
  EXPECT_EQ(text.find("heading"), std::string::npos);
  char so[64];
  std::snprintf(so, sizeof so, "so Cm =%10.5f.", (double)f.C_m);
  EXPECT_NE(text.find(so), std::string::npos) << text;
}

TEST_F(Stability, BothRequestsGiveOneReport) {
  code_wing(18, 2, 1, 2, 0, 0, 5, 90);
  msc.stab_ptch_test = msc.stab_hdng_test = 1;
  StreamCapture report(cyc);
  pitch_moment(2);
  const std::string t = report.text();
  EXPECT_EQ(msc.stab_ptch_test, 0);
  EXPECT_EQ(msc.stab_hdng_test, 0);
  EXPECT_EQ(count(t, "OK I have offset the  pitch  by exactly 1 degree  up  (at "), 1);
  EXPECT_EQ(count(t, "OK I have offset the heading by exactly 1 degree left (at "), 1);
  EXPECT_EQ(count(t, "\tSref="), 1);
  EXPECT_EQ(count(t, "\tQ   ="), 1);
  EXPECT_EQ(count(t, "\tCref="), 1);
  EXPECT_EQ(count(t, "\tBref=     10.00 m."), 1);  // the wing's span, not the fin's
  EXPECT_EQ(count(t, "so Cm ="), 1);
  EXPECT_EQ(count(t, "so Cn ="), 1);
  EXPECT_EQ(count(t, std::string(100, '\xA5')), 2);
  // Nothing more on the next sub-step.
  pitch_moment(2);
  EXPECT_EQ(report.text(), t);
}

}  // namespace
