// Propellers and rotors: designs through the build-up (a fixed-pitch propeller on a piston
// engine, a helicopter rotor), static thrust against momentum theory, windmilling, blade strike,
// the inflow angle at rest, ground effect and settling in the dump's figures, tip rockets, lift
// fans, the wash of a ring, the rotor's cyclic commands, mast bumping and coning, and a hover in
// ground effect for a minute.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "propel_test_support.h"

namespace {

using namespace flight_test;

float ft(float m) { return m / con.fttomtrs; }
float sqft(float m2) { return m2 / con.sftosmtr; }

// A section-model airfoil file: thickness 0.12, stall from 15 degrees.
std::string section_foil() {
  return "I\n613 version\n1234 device type code\nTEST 0.12 3 -15 15 0.2 0.1 2 1.6 0.4 0.3 1 0.2 0.006 0.0106 2 "
         "-5 5 -0.02 -0.05 -0.06 -0.1 0 0 0 0\n0.8\n";
}

// The number after 'label' in the dump text, or NaN.
float dump_value(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return NAN;
  return std::strtof(text.c_str() + at + label.size(), nullptr);
}

class Prop : public PropelTest {
protected:
  void SetUp() override {
    PropelTest::SetUp();
    TEXT_copy(veh[0].path, (dir.path() + "Planes/Test.acf").c_str());
    TEXT_copy(veh[0].name, "Test.acf");
    saved_afl_path = afl_path;
    afl_path       = dir.path() + "Airfoils/";
    dir.write("Airfoils/sec.afl", section_foil());
    saved_name     = stl.text[1200];
    stl.text[1200] = "propeller 1";
  }
  void TearDown() override {
    afl_path       = saved_afl_path;
    stl.text[1200] = saved_name;
    PropelTest::TearDown();
  }

  // Engine 0 driving disc 0 of radius R (m), 'els' elements of chord c, 2 blades, hub at
  // (0, y, z) m, through the build-up; then a piston engine's running state in SI (piston()).
  void build(int prop_type, int engn_type, float R, float c, int els, float y, float z, float gear = 1.0f) {
    veh_struct& v           = veh[0];
    v.num_engines           = 1;
    v.num_thrustpoints      = 1;
    v.engn[0].engn_type     = engn_type;
    v.engn[0].prop_type     = prop_type;
    v.engn[0].num_blades    = 2;
    v.engn[0].prop_gear_rat = gear;
    v.engn[0].prop_dir      = 1;
    v.power_max             = 200.0f;   // hp
    v.RSC_redline_ENGN      = 2700.0f;  // rpm
    v.RSC_idlespeed_ENGN    = 700.0f;
    v.inertia_rat_prop      = 1.0f;
    v.rotor_mi_rat          = 1.0f;
    v.m_empty               = 2000.0f;  // lb
    veh_wing_struct& wg     = v.wing[0];
    veh_part_struct& pt     = v.part[0];
    pt.part_eq              = 1;
    pt.part_y               = ft(y);
    pt.part_z               = ft(z);
    wg.els                  = els;
    wg.semilen_SEG          = ft(R);
    wg.Croot = wg.Ctip = ft(c);
    for (int el = 0; el < els; el++) {
      wg.mac[el]  = ft(c);
      wg.el_s[el] = sqft(c * R / els);
    }
    for (char* name : {wg.Rafl0, wg.Rafl1, wg.Tafl0, wg.Tafl1}) TEXT_copy(name, 40, "sec.afl");
    std::stringbuf  sink;
    std::streambuf* old = cyc.rdbuf(&sink);
    acf_build_up(0);
    cyc.rdbuf(old);
    const float mi_engn = v.engn[0].mi_engn_rpm;
    piston(0, engn_type);
    v.engn[0].mi_engn_rpm = mi_engn;
    flt_engn_struct& fe   = flt[0].engn[0];
    for (int k = 0; k < 3; k++) fe.XYZ[k] = (&v.part[0].part_x)[k];
    some_mass(1000.0f);
    // Out of ground effect, every blade station at full dynamic pressure (the sub-step sets
    // these before the discs run; the tests call the discs directly too).
    flt_wing_struct& fw = flt[0].wing[0];
    fw.CL_grndeffect = fw.CD_grndeffect = fw.wash_grndeffect = 1.0f;
    for (float& q : fw.Q_centroid_loc) q = 1.0f;
  }

  // A helicopter: a 5 m rotor of 8 elements on a piston engine geared 10 : 1, disc level,
  // cyclic ranges of 10 degrees, collective 8 degrees, hub 1.5 m above the centre of gravity.
  void helicopter() {
    build(7, 0, 5.0f, 0.3f, 8, 1.5f, 0.0f, 10.0f);
    veh_struct& v       = veh[0];
    v.cyclic_def_elev   = 10.0f;
    v.cyclic_def_ailn   = 10.0f;
    v.flap_arm          = 0.2f;
    flt_engn_struct& fe = flt[0].engn[0];
    fe.vert_disc_cyclic = 90.0f;
    fe.pitch_deg_use    = 8.0f;
    fe.tacrad_PROP      = 25.0f;
    fe.tacrad_ENGN      = 250.0f;
  }

  // The user's aircraft's velocities as air relative to it (level attitude).
  static void still_air_from_velocity() {
    flt_struct& f   = flt[0];
    f.vx_air_on_acf = -f.vx;
    f.vy_air_on_acf = -f.vy;
    f.vz_air_on_acf = -f.vz;
    f.AV_msc        = std::sqrt(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
    f.Qstatic       = 0.5f * RHO * f.AV_msc * f.AV_msc;
  }

  static void clear_totals() {
    flt_struct& f    = flt[0];
    f.faxil_prop_acf = f.fside_prop_acf = f.fnrml_prop_acf = 0.0f;
    f.L = f.M = f.N = 0.0f;
  }

  // The dump of one do_a_prop call.
  static std::string dumped_prop(int en) {
    StreamCapture cap(cyc);
    mnw.cyc_out = 1;
    do_a_prop(en);
    mnw.cyc_out = 0;
    return cap.text();
  }

  TestTempDir dir;
  std::string saved_afl_path, saved_name;
};

// ---------------------------------------------------------------------------
// A fixed-pitch propeller on a piston engine
// ---------------------------------------------------------------------------
TEST_F(Prop, StaticThrustStaysBelowMomentumTheory) {
  build(0, 0, 1.0f, 0.15f, 8, 0.0f, -2.0f);
  const veh_engn_struct& ve = veh[0].engn[0];
  EXPECT_NEAR(ve.discarea, (float)M_PI, 0.02f);
  flt_engn_struct& fe = flt[0].engn[0];
  fe.pitch_deg_use    = 15.0f;
  for (int i = 0; i < 1000; i++) {  // 10 s at the stand
    clear_totals();
    propulsive_forces(i % 2);
  }
  const float P     = fe.drag_TRQ * fe.tacrad_PROP;
  const float bound = std::cbrt(2.0f * RHO * ve.discarea * P * P);
  EXPECT_GT(fe.tacrad_PROP, 50.0f);
  EXPECT_GT(fe.thrust, 0.3f * bound);
  EXPECT_LT(fe.thrust, bound);
  EXPECT_NEAR(flt[0].faxil_prop_acf, -fe.thrust, 0.01f * fe.thrust);  // forward, along -z
  EXPECT_GT(fe.DVinc, 0.0f);
  EXPECT_TRUE(std::isfinite(fe.prop_eff));
}

TEST_F(Prop, StoppedEngineWindmillsAt65Knots) {
  build(0, 0, 1.0f, 0.15f, 8, 0.0f, -2.0f);
  flt_engn_struct& fe = flt[0].engn[0];
  fe.pitch_deg_use    = 15.0f;
  fe.mixt             = 0.0f;  // cut off
  fe.thro_use         = 0.0f;
  fe.tacrad_PROP = fe.tacrad_ENGN = 100.0f;
  fly(65.0f * con.ktstomsc, 0, 0);
  for (int i = 0; i < 3000; i++) {  // 30 s
    clear_totals();
    propulsive_forces(i % 2);
  }
  EXPECT_EQ(fe.burning_fuel, 0);
  EXPECT_GT(fe.tacrad_PROP, 1.0f);
  EXPECT_LT(fe.thrust, 0.0f);  // a windmill drags
}

TEST_F(Prop, BladeStrike) {
  const struct {
    const char* name;
    int         prop_type, obstacle;
    float       miss_time;
    int         struck, fail_id;
  } cases[] = {
      {"tip below the obstacle top", 0, 1, 100, 1, 384},
      {"tail rotor", 5, 1, 100, 1, 358},
      {"first second of flight", 0, 1, 0.5f, 0, 384},
      {"over water", 0, 0, 100, 0, 384},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    build(c.prop_type, 0, 1.0f, 0.15f, 8, 0.0f, -2.0f);
    flt_engn_struct& fe = flt[0].engn[0];
    fe.tacrad_PROP = fe.tacrad_ENGN = 200.0f;
    flt[0].dob_y                    = 1.0f;  // the tip passes 0.06 m above the ground
    env.over_obs_last               = c.obstacle;
    env.obj_y_top                   = 0.5f;
    mnw.miss_time                   = c.miss_time;
    do_a_prop(0);
    EXPECT_EQ(fe.tacrad_PROP == 0.0f, c.struck == 1);
    EXPECT_EQ(fe.tacrad_ENGN == 0.0f, c.struck == 1);
    EXPECT_EQ(flt[0].fail_stat[c.fail_id] == FAIL_STAT_FAILED, c.struck == 1);
  }
}

// At rest with wash through the disc, the inflow is straight through: -90 degrees.
TEST_F(Prop, NoRotationGivesInflowOfMinus90) {
  build(0, 0, 1.0f, 0.15f, 8, 0.0f, -2.0f);
  flt_engn_struct& fe = flt[0].engn[0];
  fe.tacrad_PROP      = 0.0f;
  for (float& r : fe.RING_DVinc) r = 4.0f;
  do_a_prop(0);
  for (int el = 0; el < 8; el++)
    for (int bld = 0; bld < 4; bld++) EXPECT_FLOAT_EQ(flt[0].wing[0].del_dir[el][bld], -90.0f) << el << " " << bld;
}

TEST_F(Prop, GroundEffectAndSettlingInTheDirtyAirFactor) {
  const struct {
    const char* name;
    float       height, descent, DVinc;
    float       dirty, settle;
  } cases[] = {
      {"hover clear of the ground", 50.0f, 0.0f, 0.0f, 1.5f, 0.0f},
      {"hover at a quarter diameter", 2.5f - 1.5f, 0.0f, 0.0f, 0.75f * 0.25f + 0.75f, 0.0f},
      {"at the ground", 1e-3f - 1.5f, 0.0f, 0.0f, 0.75f + 0.75f * 1e-4f, 0.0f},
      // 1.5 times the wash below the rotor (0.6 x 10): settling, tripled.
      {"settling with power", 50.0f, 9.0f, 10.0f, 4.5f, 2.0f},
      // 2.5 times: clear of it; 10 m/s (19.44 kt) through the disc with half the wash.
      {"descending faster", 50.0f, 15.0f, 10.0f, 1.5f - 0.25f * (19.4384f - 15.0f) / 5.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    helicopter();
    flt[0].dob_y         = c.height;  // hub height: 1.5 m more
    flt[0].engn[0].DVinc = c.DVinc;
    flt[0].vy            = -c.descent;
    still_air_from_velocity();
    const std::string text = dumped_prop(0);
    EXPECT_NEAR(dump_value(text, "\tDirty air factor\t\t\t\t\t\t\t\t\t\t\t\t:"), c.dirty, 1e-3f);
    EXPECT_NEAR(dump_value(text, "\tRandomization in propwash from settling with power  :"), c.settle, 1e-4f);
  }
}

// The random wash of settling keeps its table entry for a station within one half second.
TEST_F(Prop, SettlingWashRedrawnEveryHalfSecond) {
  helicopter();
  for (int i = 0; i < RANDRAT_COUNT; i++) randrat[i] = (float)(i % 7) / 7.0f;
  flt_engn_struct& fe = flt[0].engn[0];
  fe.DVinc            = 10.0f;
  for (float& r : fe.RING_DVinc) r = 4.0f;
  flt[0].dob_y = 50.0f;
  flt[0].vy    = -9.0f;  // settling
  still_air_from_velocity();
  const flt_engn_struct start     = fe;
  auto                  inflow_at = [&](float t, int bld) {
    fe            = start;
    mnw.totl_time = t;
    do_a_prop(0);
    return flt[0].wing[0].del_dir[3][bld];
  };
  EXPECT_EQ(inflow_at(100.0f, 0), inflow_at(100.2f, 0));
  EXPECT_NE(inflow_at(100.0f, 0), inflow_at(100.3f, 0));
  EXPECT_NE(inflow_at(100.0f, 0), inflow_at(100.0f, 2));  // another station, another entry
}

// Only the outermost element carries the tip rocket: thrust sin(pitch) k, and it drives the
// rotor (drag torque falls by cos(pitch) k at that element's radius).
TEST_F(Prop, TipRocketOnTheLastElement) {
  helicopter();
  veh_struct& v       = veh[0];
  v.engn[0].engn_type = 7;
  v.rock_max_sl = v.rock_max_opt = v.rock_max_vac = 500.0f;
  v.rock_h_opt                                    = 10000.0f;
  flt_engn_struct& fe                             = flt[0].engn[0];
  fe.thro_use                                     = 1.0f;
  const flt_engn_struct start                     = fe;
  fe.burning_fuel                                 = 0;
  do_a_prop(0);
  const float           T0 = fe.thrust, Q0 = fe.drag_TRQ;
  const flt_wing_struct w0 = flt[0].wing[0];
  fe                       = start;
  fe.burning_fuel          = 1;
  do_a_prop(0);
  const float k   = 500.0f * 2.0f;
  const float p   = 8.0f * con.degtorad;
  const float rad = get_el_base_loc(0, 0, 7.5f, 'X');
  EXPECT_NEAR(fe.thrust - T0, std::sin(p) * k, 0.01f * k);
  EXPECT_NEAR(fe.drag_TRQ - Q0, -std::cos(p) * k * rad, 0.01f * k * rad);
  for (int el = 0; el < 7; el++)
    for (int bld = 0; bld < 4; bld++)
      EXPECT_FLOAT_EQ(flt[0].wing[0].force_XYZ[bld][el][1], w0.force_XYZ[bld][el][1]) << el;
}

TEST_F(Prop, LiftFanIgnoresFlightBeforeTheVectorMoves) {
  build(6, 0, 0.5f, 0.1f, 4, 0.0f, 0.0f);
  flt[0].engn[0].vert_disc_cyclic = 90.0f;
  fly(50.0f, 10.0f, 0.0f);  // air coming up through the disc
  const std::string label = "\tGeometric Vz (air into the disc, pure geo)\t\t\t :";
  flt[0].vect_rat         = 0.0f;
  EXPECT_EQ(dump_value(dumped_prop(0), label), 0.0f);
  flt[0].vect_rat = 1.0f;
  EXPECT_NEAR(dump_value(dumped_prop(0), label), -50.0f * std::sin(10.0f * con.degtorad), 0.01f);
}

TEST_F(Prop, RingWash) {
  mnw.prd_FM = 0.01f;
  // Without thrust a ring's wash decays by dt of itself.
  EXPECT_FLOAT_EQ(get_dv_total(10.0f, 0.0f, 1.0f, 0.0f), 9.9f);
  // Toward T / (rho A v), the speed at least 1 m/s.
  EXPECT_NEAR(get_dv_total(0.0f, 100.0f, 2.0f, 0.0f), 0.01f * 100.0f / (2.0f * RHO), 1e-5f);
  EXPECT_NEAR(get_dv_total(5.0f, 100.0f, 2.0f, 15.0f), 0.99f * 5.0f + 0.01f * 100.0f / (2.0f * RHO * 20.0f), 1e-5f);
  // A ring of no area keeps no wash.
  EXPECT_FLOAT_EQ(get_dv_total(10.0f, 100.0f, 0.0f, 0.0f), 9.9f);
  con.lcl_r_met = 0.0f;
  EXPECT_TRUE(std::isfinite(get_dv_total(0.0f, 100.0f, 1.0f, 0.0f)));
}

// ---------------------------------------------------------------------------
// A steered rotor (set up in code: no blade elements, so only the disc dynamics act)
// ---------------------------------------------------------------------------
class Rotor : public PropelTest {
protected:
  static void rotor() {
    veh_struct& v         = veh[0];
    v.num_engines         = 1;
    v.num_thrustpoints    = 1;
    v.engn[0].engn_type   = 2;
    v.engn[0].prop_type   = 7;
    v.engn[0].prop_dir    = 1.0f;
    v.engn[0].mi_prop_rpm = 100.0f;
    v.engn[0].prop_mass   = 50.0f;
    v.cyclic_def_elev     = 10.0f;
    v.cyclic_def_ailn     = 10.0f;
    flt_engn_struct& fe   = flt[0].engn[0];
    fe.vert_disc_cyclic   = 90.0f;
    fe.vert_disc_vector   = 90.0f;
    fe.tacrad_PROP        = 30.0f;
  }
};

TEST_F(Rotor, CyclicCommands) {
  const struct {
    const char* name;
    int         vect;
    float       nacelle, part_x, part_z, roll, ptch, hdng;
    float       diff_lat, diff_lon, v1, v2, v2deg, speed;
    float       ail, elev;
  } cases[] = {
      {"no authority at 0 degrees", 1, 0, 0, 0, 1, 1, 1, 5, 5, 0, 0, 0, 0, 0, 0},
      {"full at 90 degrees", 1, 90, 0, 0, 1, 0.5f, 0, 0, 0, 0, 0, 0, 0, 10, 5},
      {"a quarter at 30 degrees", 1, 30, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 10 * std::sqrt(0.5f), 0},
      {"rear rotor", 0, 0, 0, 2, 0, 0, 1, 5, 0, 0, 0, 0, 0, -5, 0},
      {"front rotor", 0, 0, 0, -2, 0, 0, 1, 5, 0, 0, 0, 0, 0, 5, 0},
      {"right rotor", 0, 0, 2, 0, 0, 0, 1, 0, 5, 0, 0, 0, 0, 0, 5},
      {"left rotor", 0, 0, -2, 0, 0, 0, 1, 0, 5, 0, 0, 0, 0, 0, -5},
      {"schedule speeds equal", 0, 0, 0, 0, 0, 0, 0, 0, 0, 60, 60, 4, 100, 0, 2},
      {"schedule half way", 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 80, 4, 60, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    rotor();
    veh_struct& v                   = veh[0];
    v.vect_EQ                       = c.vect;
    flt[0].engn[0].vert_disc_vector = c.nacelle;
    v.part[0].part_x                = c.part_x;
    v.part[0].part_z                = c.part_z;
    v.diff_cycl_with_hdng_lat       = c.diff_lat;
    v.diff_cycl_with_hdng_lon       = c.diff_lon;
    v.pitch_cyc_with_v1_kts         = c.v1;
    v.pitch_cyc_with_v2_kts         = c.v2;
    v.pitch_cyc_with_v2_deg         = c.v2deg;
    flt[0].AV_sig_kts               = c.speed;
    flt[0].FC_roll                  = c.roll;
    flt[0].FC_ptch                  = c.ptch;
    flt[0].FC_hdng                  = c.hdng;
    do_a_prop(0);
    EXPECT_NEAR(flt[0].engn[0].cyclic_ailn_command, c.ail, 1e-4f);
    EXPECT_NEAR(flt[0].engn[0].cyclic_elev_command, c.elev, 1e-4f);
  }
}

TEST_F(Rotor, BladeCyclicWithDelta3) {
  const struct {
    float delta3, elev_alph, ail_alph;
  } cases[] = {
      {0.0f, 4.0f - 1.0f, 6.0f - 2.0f},   // the tilt errors
      {90.0f, 3.0f - 4.0f, 4.0f + 3.0f},  // sine 1: each error takes the other's angle
  };
  for (const auto& c : cases) {
    fresh();
    rotor();
    veh[0].delta3            = c.delta3;
    flt_engn_struct& fe      = flt[0].engn[0];
    fe.tacrad_PROP           = 0.0f;  // nothing moves the tilts
    fe.cyclic_elev_disc_tilt = 1.0f;
    fe.cyclic_ailn_disc_tilt = 2.0f;
    flt[0].FC_ptch           = 0.4f;  // commands 4 and 6 degrees
    flt[0].FC_roll           = 0.6f;
    veh[0].cyclic_def_elev   = 10.0f;
    do_a_prop(0);
    EXPECT_NEAR(fe.cyclic_elev_blad_alph, c.elev_alph, 1e-3f) << c.delta3;
    EXPECT_NEAR(fe.cyclic_ailn_blad_alph, c.ail_alph, 1e-3f) << c.delta3;
  }
}

// Past twice the cyclic range the hub moment reaches the airframe only while it pushes the
// disc further out.
TEST_F(Rotor, MastBumping) {
  const struct {
    const char* name;
    float       tilt, Qrad, M;
  } cases[] = {
      {"pushing further past the stop", -30.0f, 0.1f, -300.0f},
      {"pulling back", -30.0f, -0.1f, 0.0f},
      {"inside the stops", -10.0f, 0.1f, 0.0f},
      {"past the upper stop, pushing", 30.0f, -0.1f, 300.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    rotor();
    flt_engn_struct& fe      = flt[0].engn[0];
    fe.cyclic_elev_disc_tilt = c.tilt;
    flt[0].Qrad              = c.Qrad;  // the hub moment -omega Qrad I
    do_a_prop(0);
    EXPECT_NEAR(flt[0].M, c.M, 1e-2f);
    EXPECT_NEAR(flt[0].L, 0.0f, 1e-3f);
    EXPECT_NEAR(flt[0].N, 0.0f, 1e-3f);
  }
}

// A disc tilted directly by the controls reaches the commanded tilt in one sub-step.
TEST_F(Rotor, DirectTiltInOneSubStep) {
  rotor();
  veh[0].disc_tilt_elev = 5.0f;
  veh[0].disc_tilt_ailn = 5.0f;
  flt[0].FC_ptch        = 1.0f;
  flt[0].FC_roll        = -0.6f;
  do_a_prop(0);
  EXPECT_NEAR(flt[0].engn[0].cyclic_elev_disc_tilt, 5.0f, 1e-4f);
  EXPECT_NEAR(flt[0].engn[0].cyclic_ailn_disc_tilt, -3.0f, 1e-4f);
}

TEST_F(Rotor, StoppedRotorDroopsToMinus8Degrees) {
  rotor();
  flt_engn_struct& fe = flt[0].engn[0];
  fe.tacrad_PROP      = 0.0f;
  for (int i = 0; i < 100; i++) do_a_prop(0);
  const float droop = -8.0f * con.degtorad;
  EXPECT_NEAR(fe.cone_rad, droop * (1.0f - std::pow(0.99f, 100.0f)), 1e-4f);
  for (int i = 0; i < 1900; i++) do_a_prop(0);
  EXPECT_NEAR(fe.cone_rad, droop, 1e-5f);
  // Other kinds do not cone.
  veh[0].engn[0].prop_type = 0;
  do_a_prop(0);
  EXPECT_EQ(fe.cone_rad, 0.0f);
}

// ---------------------------------------------------------------------------
// A helicopter hovering in ground effect, controls centred, for a minute of sub-steps. It has
// no tail rotor: the airframe turns against the rotor, which the sub-step must carry too.
// ---------------------------------------------------------------------------
TEST_F(Prop, HelicopterHoversInGroundEffectFinite) {
  helicopter();
  flt[0].dob_y = 1.0f;  // the hub 2.5 m up: a quarter of the diameter
  for (int i = 0; i < 6000; i++) {
    set_vel_flight(i % 2);
    still_air_from_velocity();
  }
  const flt_struct&      f  = flt[0];
  const flt_engn_struct& fe = f.engn[0];
  for (float x : {f.vx, f.vy, f.vz, f.P, f.Q, f.R, fe.tacrad_PROP, fe.tacrad_ENGN, fe.thrust, fe.drag_TRQ, fe.DVinc,
                  fe.cone_rad, fe.cyclic_elev_disc_tilt, fe.cyclic_ailn_disc_tilt, fe.Q_rotor_rad, fe.R_rotor_rad})
    EXPECT_TRUE(std::isfinite(x)) << x;
  EXPECT_GT(fe.tacrad_PROP, 1.0f);
  EXPECT_GT(fe.thrust, 0.0f);
}

}  // namespace
