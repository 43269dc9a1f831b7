// Jet and rocket thrust, and the other propulsive sources of the sub-step: rockets, manoeuvring
// rockets, take-off rockets, puffers, and the generators' charge of the batteries. Expected
// values are hand arithmetic on the thrust laws and the moment rule.

#include <gtest/gtest.h>

#include <cmath>

#include "flightmodel/2_math_frame.h"
#include "propel_test_support.h"

namespace {

using namespace flight_test;

// Sets up engine and vehicle records by hand, runs one propulsion or electrical call on them, and
// compares the thrust, force and moment totals, wash, battery state or printed dump with values
// worked out on paper. The tests share global records such as flt[0], veh[0] and stg, so the order
// is to set the inputs, make the call, then read the results back from the same records. jet()
// builds on piston() and then overwrites the fields that matter to a jet, so a test changes its
// own inputs after calling it. clear_totals() zeroes the totals between calls, so that one call's
// contribution can be checked alone.
class Jet : public PropelTest {
protected:
  // A low-bypass jet at engine slot 0: 10 kN, inlet 0.5 m^2, at sea level.
  static void jet() {
    piston(0, 4);
    veh[0].thrust_max    = 10000.0f;
    veh[0].face_jet      = 0.5f;
    flt[0].engn[0].sigma = 1.0f;
  }
  static void clear_totals() {
    flt_struct& f    = flt[0];
    f.faxil_prop_acf = f.fside_prop_acf = f.fnrml_prop_acf = 0.0f;
    f.L = f.M = f.N = 0.0f;
  }
};

// Indices into fail_stat. FAIL_LOW_BATTERY is a base to which the engine number is added, so
// engine 1 uses 441.
constexpr int FAIL_COMPRESSOR = 472, FAIL_LOW_BATTERY = 440;

// Below the limit, thrust follows (N1 / 100)^2.5, so half N1 gives 10000 x 0.1768 = 1768 N. Fan
// power is turned into lost thrust by dividing by 0.75 x v_jet, which is why that product times
// 2000 costs exactly 2000 N. The loss stops at zero core thrust and the afterburner's 3000 N is
// added afterwards, so the 1e9 case still gives 3000 N.
TEST_F(Jet, ThrustFromN1) {
  const float v_jet = std::sqrt(10000.0f / (0.5f * RHO));  // core exhaust speed at full thrust
  const struct {
    const char* name;
    float       N1, Qstatic, fan_power;
    int         burner, mode;
    float       thrust;
  } cases[] = {
      {"full", 100, 0, 0, 0, 1, 10000.0f},
      {"over the limit", 150, 0, 0, 0, 1, 10000.0f},
      {"half N1", 50, 0, 0, 0, 1, 10000.0f * std::pow(0.5f, 2.5f)},
      {"at rest, spooled down", 0, 0, 0, 0, 1, 0.0f},
      {"in flight, negative N1: ram drag floored", -10, 1000, 0, 0, 1, 0.0f},
      {"lift fans take 2 kN", 100, 0, 0.75f * v_jet * 2000.0f, 0, 1, 8000.0f},
      {"lift fans take all, afterburner stays", 100, 0, 1e9f, 1, 1, 3000.0f},
      {"reverse at half", 100, 0, 0, 0, 3, -5000.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    jet();
    // Set in every case, though only the case with burner_on = 1 may show it; the others prove
    // that an unlit burner adds nothing.
    veh[0].burner_inc           = 3000.0f;
    flt_engn_struct& fe         = flt[0].engn[0];
    fe.N1                       = c.N1;
    fe.burner_on                = c.burner;
    fe.prop_mode                = c.mode;
    flt[0].Qstatic              = c.Qstatic;
    flt[0].lift_fan_total_power = c.fan_power;
    do_a_jet(0);
    EXPECT_NEAR(fe.thrust, c.thrust, 0.5f);
    // In reverse the thrust is -5000 N, yet the pressure ratio still comes from the full 10000 N:
    // 20000 / 101325 + 1 = 1.197.
    if (c.mode == 3) EXPECT_NEAR(fe.EPR, 10000.0f / 0.5f / 101325.0f + 1.0f, 1e-5f);  // the forward value
  }
}

// Forward force is negative on the axial axis. With the engine at (1, 0.5, 2) the rule gives M =
// axial x Y - normal x Z and N = axial x X, while a normal force adds L = -normal x X. Three
// different arms make a swapped axis show up as a wrong number.
TEST_F(Jet, ForceAlongTheVectorAndItsMoments) {
  jet();
  flt_engn_struct& fe = flt[0].engn[0];
  fe.N1               = 100;
  fe.XYZ[0]           = 1.0f;
  fe.XYZ[1]           = 0.5f;
  fe.XYZ[2]           = 2.0f;
  do_a_jet(0);
  // A reference, not a copy, so the checks after the second do_a_jet() read the new totals.
  const flt_struct& f = flt[0];
  EXPECT_FLOAT_EQ(f.faxil_prop_acf, -10000.0f);
  EXPECT_NEAR(f.fside_prop_acf, 0.0f, 1e-3f);
  EXPECT_NEAR(f.fnrml_prop_acf, 0.0f, 1e-3f);
  EXPECT_NEAR(f.L, 0.0f, 1e-3f);
  EXPECT_NEAR(f.M, -10000.0f * 0.5f, 0.01f);
  EXPECT_NEAR(f.N, -10000.0f * 1.0f, 0.01f);
  EXPECT_FLOAT_EQ(f.wing[0].force_XYZ[0][0][2], -10000.0f);
  // Vectored straight down: a lift force, L and M by the rule.
  clear_totals();
  fe.vert_disc_cyclic = 90.0f;
  do_a_jet(0);
  EXPECT_NEAR(f.fnrml_prop_acf, 10000.0f, 0.01f);
  EXPECT_NEAR(f.faxil_prop_acf, 0.0f, 0.01f);
  EXPECT_NEAR(f.L, -10000.0f * 1.0f, 0.1f);
  EXPECT_NEAR(f.M, -10000.0f * 2.0f, 0.1f);
}

TEST_F(Jet, WashAndCompressorStall) {
  jet();
  flt_engn_struct& fe = flt[0].engn[0];
  fe.N1               = 100;
  do_a_jet(0);
  // From rest, one sub-step of a 1 s lag toward T / (A rho 1 m/s).
  EXPECT_NEAR(fe.DVinc, 0.01f * 10000.0f / (0.5f * RHO), 1e-2f);
  flt[0].fail_stat[FAIL_COMPRESSOR] = FAIL_STAT_FAILED;
  // Scripted draws make the random stall repeatable: 16384 of 32767 leaves about 5000.2 N of the
  // 10000 N.
  SYS_test_rand_script({0, 16384});
  do_a_jet(0);
  EXPECT_NEAR(fe.thrust, 10000.0f * 16384.0f / 32767.0f, 0.5f);
  EXPECT_NEAR(prs.jet_tog_time, 100.1f, 1e-4f);
}

TEST_F(Jet, DumpBlocks) {
  jet();
  flt[0].engn[0].N1 = 100;
  mnw.cyc_out       = 1;
  std::string text;
  {
    StreamCapture cap(cyc);
    do_a_jet(0);
    // The text is taken while the capture is still alive, because cap is gone at the end of this
    // block.
    text = cap.text();
  }
  const std::string rule(100, '\xA5');
  // Searching backwards from position 0 can match only at the start, so this demands that the dump
  // begins with the header. The title line is 3 + 14 + 83 = 100 bytes, as wide as the rule.
  EXPECT_EQ(text.rfind("\n" + rule + "\n\xA5\xA5\xA5JET ENGINE # 1" + std::string(83, '\xA5') + "\n" + rule + "\n", 0),
            0u);
  EXPECT_NE(text.find("\tthrust\t\t\t\t\t=  10000.00 N.\n"), std::string::npos);
  EXPECT_NE(text.find("\tf-axil= -10000.00 N.\n"), std::string::npos);

  // The drive train's block of a propeller engine.
  fresh();
  piston();
  flt[0].engn[0].TRQ_nm = 600.0f;
  mnw.cyc_out           = 1;
  {
    StreamCapture cap(cyc);
    do_all_props();
    text = cap.text();
  }
  // The literal is split after the last \xA5 because E is a hex digit and would otherwise be read
  // as part of the escape.
  EXPECT_NE(text.find("\xA5\xA5\xA5"
                      "ENGINE # 1" +
                      std::string(87, '\xA5') + "\n"),
            std::string::npos);
  // Power is torque times shaft speed: 600 x 250 = 150000 W.
  EXPECT_NE(text.find("\tthrottle= 1.0000 ratio.\n\tomega\t= 250.00 rad/sec.\n\ttorque  =    600.00 N-m.\n"
                      "\tpower\t= 150000.00 W.\n"),
            std::string::npos);
}

// Thrust is linear in density between three points: sea level, the optimum altitude and vacuum.
// Half of rho_opt lies midway between 9000 and 10000 N, hence 9500 N. Throttle then scales the
// result, and a rocket that isn't burning gives zero whatever the density.
TEST_F(Jet, RocketThrustWithDensity) {
  piston(0, 6);
  veh_struct& v       = veh[0];
  v.rock_max_sl       = 8000.0f;
  v.rock_max_opt      = 9000.0f;
  v.rock_max_vac      = 10000.0f;
  v.rock_h_opt        = 10000.0f;
  const float rho_opt = find_standard_rho(0, 10000.0f);
  const struct {
    float rho, thro;
    int   burning;
    float thrust;
  } cases[] = {
      {RHO, 1, 1, 8000.0f},
      {rho_opt, 1, 1, 9000.0f},
      {0.0f, 1, 1, 10000.0f},
      {rho_opt / 2, 1, 1, 9500.0f},
      {RHO, 0.5f, 1, 4000.0f},
      {RHO, 1, 0, 0.0f},  // a cold rocket
      {(RHO + rho_opt) / 2, 1, 1, 8500.0f},
  };
  for (const auto& c : cases) {
    con.lcl_r_met               = c.rho;
    flt[0].engn[0].thro_use     = c.thro;
    flt[0].engn[0].burning_fuel = c.burning;
    EXPECT_NEAR(get_rocket_thrust(0), c.thrust, 0.5f) << c.rho;
  }
}

// A rocket engine through the propulsive step: no fuel flow gives an exhaust speed of 100 x
// thrust; straight along the axis.
TEST_F(Jet, RocketEngineStep) {
  piston(0, 6);
  // Three equal ratings make the thrust independent of the density, so 5000 N holds without
  // setting the air.
  veh[0].rock_max_sl = veh[0].rock_max_opt = veh[0].rock_max_vac = 5000.0f;
  veh[0].rock_h_opt                                              = 10000.0f;
  flt_engn_struct& fe                                            = flt[0].engn[0];
  fe.XYZ[0]                                                      = 0.5f;
  fe.XYZ[1]                                                      = -1.0f;
  propulsive_forces(1);
  EXPECT_EQ(fe.burning_fuel, 1);
  EXPECT_FLOAT_EQ(fe.thrust, 5000.0f);
  EXPECT_EQ(fe.FF_kgs, 0.0f);
  EXPECT_FLOAT_EQ(fe.DVinc, 100.0f * 5000.0f);
  EXPECT_FLOAT_EQ(fe.power, 5000.0f * fe.DVinc);
  const flt_struct& f = flt[0];
  EXPECT_FLOAT_EQ(f.faxil_prop_acf, -5000.0f);
  EXPECT_NEAR(f.fside_prop_acf, 0.0f, 1e-3f);
  EXPECT_NEAR(f.L, 0.0f, 1e-3f);
  EXPECT_NEAR(f.M, -5000.0f * -1.0f, 0.01f);
  EXPECT_NEAR(f.N, -5000.0f * 0.5f, 0.01f);
}

// The mode picks the axis and sign, and puff_xyz supplies the force: 404 and 405 push sideways by
// 100, 406 and 407 normally by 200, 402 and 403 axially by 300. These forces act without any
// moment.
TEST_F(Jet, ManoeuvringRocketsJatoAndPuffers) {
  veh_struct& v = veh[0];
  v.puff_xyz[0] = 100.0f;
  v.puff_xyz[1] = 200.0f;
  v.puff_xyz[2] = 300.0f;
  const struct {
    int   mode;
    float timeout, side, nrml, axil;
  } cases[] = {
      {402, 101, 0, 0, 300}, {403, 101, 0, 0, -300}, {404, 101, 100, 0, 0}, {405, 101, -100, 0, 0},
      {406, 101, 0, 200, 0}, {407, 101, 0, -200, 0}, {404, 99, 0, 0, 0},  // timed out
  };
  for (const auto& c : cases) {
    clear_totals();
    flt[0].rocket_mode    = c.mode;
    flt[0].rocket_timeout = c.timeout;
    propulsive_forces(1);
    const flt_struct& f = flt[0];
    EXPECT_EQ(f.fside_prop_acf, c.side) << c.mode;
    EXPECT_EQ(f.fnrml_prop_acf, c.nrml) << c.mode;
    EXPECT_EQ(f.faxil_prop_acf, c.axil) << c.mode;
    EXPECT_EQ(f.L, 0.0f);
    EXPECT_EQ(f.M, 0.0f);
    EXPECT_EQ(f.N, 0.0f);
  }
  // Zero is timed out just as 99 was, so no manoeuvring rocket adds to the totals below.
  flt[0].rocket_timeout = 0.0f;

  // The sub-step in which the burn runs out still pushes.
  v.jato_thrust    = 1000.0f;
  v.jato_theta     = 10.0f;
  v.jato_Y         = -0.5f;
  v.jato_Z         = 1.0f;
  stg.jato_on      = 1;
  // Half of a 0.01 s sub-step is left, yet the full 1000 N is applied before jato_on is cleared;
  // the following call then adds nothing.
  flt[0].jato_left = 0.005f;
  clear_totals();
  propulsive_forces(1);
  const float th = 10.0f * (float)M_PI / 180.0f;
  const float Fa = -1000.0f * std::cos(th), Fn = 1000.0f * std::sin(th);
  EXPECT_NEAR(flt[0].faxil_prop_acf, Fa, 1e-3f);
  EXPECT_NEAR(flt[0].fnrml_prop_acf, Fn, 1e-3f);
  // With about -984.8 N axial and 173.6 N normal, M = 492.4 - 173.6 = 318.8 N-m.
  EXPECT_NEAR(flt[0].M, Fa * -0.5f - Fn * 1.0f, 1e-3f);
  EXPECT_EQ(stg.jato_on, 0);
  clear_totals();
  propulsive_forces(1);
  EXPECT_EQ(flt[0].faxil_prop_acf, 0.0f);

  // Puffers: pure moments from the controls, nothing while no moment is positive.
  stg.puffers_on = 1;
  flt[0].FC_roll = 0.5f;
  flt[0].FC_ptch = -1.0f;
  flt[0].FC_hdng = 1.0f;
  v.puff_LMN[0] = v.puff_LMN[1] = v.puff_LMN[2] = 0.0f;
  clear_totals();
  propulsive_forces(1);
  EXPECT_EQ(flt[0].L, 0.0f);
  // One negative and two zero moments still count as no puffers, so L stays 0 rather than becoming
  // 0.5 x -50 = -25.
  v.puff_LMN[0] = -50.0f;
  v.puff_LMN[2] = 0.0f;
  propulsive_forces(1);
  EXPECT_EQ(flt[0].L, 0.0f);
  v.puff_LMN[0] = 100.0f;
  v.puff_LMN[1] = 200.0f;
  v.puff_LMN[2] = 300.0f;
  // The totals need no clearing first, since the two calls before added nothing. Each moment is
  // control times rating, for example -1 x 200 = -200 for pitch.
  propulsive_forces(1);
  EXPECT_FLOAT_EQ(flt[0].L, 50.0f);
  EXPECT_FLOAT_EQ(flt[0].M, -200.0f);
  EXPECT_FLOAT_EQ(flt[0].N, 300.0f);
}

// The charge ratio is the current needed over the current available, held to at most 1. In the
// ceiling cases 1000 A would raise 0.85 by 0.01 x 1000 / 180 = 0.056, but the voltage is held at
// 0.85, or pulled down to 0.4 when the low-battery failure is set.
TEST_F(Jet, GeneratorsChargeInProportionToTheLoad) {
  const struct {
    const char* name;
    float       bat_amp, volt;
    int         low_battery;
    float       gen_amp, bat_amp_after, volt_after;
  } cases[] = {
      // Needed 2 x 0.5, available 2: ratio 0.5, the charge balances the drain.
      {"half load", -0.5f, 0.85f, 0, 0.5f, 0.0f, 0.85f},
      {"nothing needed", 0.0f, 0.85f, 0, 0.0f, 0.0f, 0.85f},
      // Needed 2 x 4 x 0.5, available 2: ratio 1, every engine's battery gets the whole 2 / 2.
      {"low batteries", 0.0f, 0.35f, 0, 1.0f, 1.0f, 0.35f + 0.01f * 1.0f / 180.0f},
      {"ceiling", 1000.0f, 0.85f, 0, 0.0f, 1000.0f, 0.85f},
      {"low-battery ceiling", 1000.0f, 0.85f, 1, 0.0f, 1000.0f, 0.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    veh[0].num_engines = 2;
    for (int e = 0; e < 2; e++) {
      stg.generator[e]                       = 1;
      flt_engn_struct& fe                    = flt[0].engn[e];
      fe.N1                                  = 100.0f;
      fe.bat_amp                             = c.bat_amp;
      fe.bat_volt                            = c.volt;
      flt[0].fail_stat[FAIL_LOW_BATTERY + e] = c.low_battery ? FAIL_STAT_FAILED : 0;
    }
    electrical_balance();
    for (int e = 0; e < 2; e++) {
      const flt_engn_struct& fe = flt[0].engn[e];
      EXPECT_NEAR(fe.gen_amp, c.gen_amp, 1e-5f);
      EXPECT_NEAR(fe.bat_amp, c.bat_amp_after, 1e-3f);
      EXPECT_NEAR(fe.bat_volt, c.volt_after, 1e-6f);
    }
  }
  fresh();
  // With no engines, slot 0's battery must still read 1.0, above the 0.85 ceiling of the cases
  // with engines.
  veh[0].num_engines = 0;
  electrical_balance();
  EXPECT_EQ(flt[0].engn[0].bat_volt, 1.0f);
}

}  // namespace
