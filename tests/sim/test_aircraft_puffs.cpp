// The puffs each aircraft emits: exhaust smoke, contrails, smoke system,
// fire, rockets, reverse, thrust-point spray, JATO and water dump, read
// through the puff list's recorder. One level aircraft at the origin; each
// expected size and density is one line of arithmetic from the engine's
// design values given in its case.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "render/puffs.h"
#include "sim/integ_puffs.h"
#include "support/test_support.h"

namespace {

// Fixture for aircraft_puffs, which reads the global records and hands its puffs to the puff list.
// Each test fills the records of slot 0, calls run() and compares the recorded calls. The baseline
// is a level aircraft at the origin in warm air with the 40-puff pulse on, so a case states only
// what it changes.
class AircraftPuffs : public ::testing::Test {
protected:
  // Several tests also call this at the top of each loop pass, because gtest runs it only once per
  // test and a case's changes to the global records would otherwise reach the next case.
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    level();
    // Engine smoke appears only while this pulse flag is set; the "between pulses" case clears it
    // and expects nothing.
    mnw.puff40      = 1;
    env.over_rwy_last = 1;  // on a runway: the ground is dry unless the friction code says otherwise
    // 15 C is far too warm for a contrail, so a jet gives plain smoke until a case lowers this
    // temperature.
    con.sl_T_cel    = 15.0f;
    con.lcl_sig     = 1.0f;
    // The JATO puff leaves at this speed, hence the 340 m/s expected in that test.
    con.lcl_a       = 340.0f;
    veh[0].exhaust_rat = 1.0f;
    PUFF_test_record(true);
  }
  void TearDown() override {
    // The recorder and the records are global, so both are put back before another test uses them.
    PUFF_test_record(false);
    test_reset_records();
  }
  // Wings level, nose north, at the origin.
  static void level() {
    flt_struct& f = flt[0];
    // The attitude is given as sines and cosines because those are what the cases turn; heading
    // 90, for example, is sin_psi 1 and cos_psi 0.
    f.sin_psi = f.sin_the = f.sin_phi = 0.0f;
    f.cos_psi = f.cos_the = f.cos_phi = 1.0f;
    f.dob_x = f.dob_y = f.dob_z = 0.0;
  }
  // One engine of kind 'type' at full power, its blade 2 m, jet face of radius 1 m.
  static void one_engine(int type) {
    veh[0].num_engines      = 1;
    veh[0].engn[0].engn_type = type;
    veh[0].wing[0].semilen_SEG = 2.0f;
    // This is an area: pi square metres is a circle of radius 1 m, so the expected jet sizes read
    // directly as multiples of one metre.
    veh[0].face_jet          = con.pi;
    flt[0].engn[0].burning_fuel = 1;
    // Full power makes the power factor F equal to 1. At thro_use 0 it is still 0.5, which is why
    // the contrail case there expects 0.7 x 0.5 = 0.35.
    flt[0].engn[0].thro_use     = 1.0f;
  }
  static std::vector<PuffCall> run() {
    // Switching the recorder on again starts an empty list, so the result holds the calls of this
    // one step only.
    PUFF_test_record(true);
    aircraft_puffs(0);
    return PUFF_test_calls();
  }
};

// The cases also fix which rule wins. A separated engine gives nothing even when on fire. Fire
// sets density 0.5 and kind 20 but keeps the size already found, so over a contrail the size stays
// 1.7. Only FAIL_STAT_FAILED counts as fire; an armed failure leaves the normal smoke.
TEST_F(AircraftPuffs, EngineSmokeByKindTemperatureAndState) {
  // Contrail example: at -40 C (233 K) the factor is 0.7, so the density is 0.7 and the size (0.7
  // + 1) x 1 m = 1.7. At -60 C the factor is held at 2, giving density 2 and size 3. At -33 C (240
  // K) there is none and the jet's plain 0.12 returns.
  struct Case {
    const char*           note;
    std::function<void()> set;
    // Reverse thrust adds 5 to the forward kind: 20 becomes 25, 21 becomes 26 and 22 becomes 27.
    int                   kind;  // 0: no puff
    float                 size, density;
  } cases[] = {
      {"jet at 15 C: smoke 0.12 F, size the face radius", [] { one_engine(4); }, 20, 1.0f, 0.12f},
      {"high-bypass jet: 0.06 F", [] { one_engine(5); }, 20, 1.0f, 0.06f},
      {"piston: 0.4 x 2 m, 0.04 F", [] { one_engine(0); }, 20, 0.8f, 0.04f},
      {"turboprop: 0.6 x 2 m, 0.06 F", [] { one_engine(8); }, 20, 1.2f, 0.06f},
      {"helicopter rotor spreads: 0.4 x 0.4 x 2", [] { one_engine(0), veh[0].engn[0].prop_type = 7; }, 20, 0.32f,
       0.04f},
      {"autogyro rotor: 0.4 x 0.2 x 2", [] { one_engine(0), veh[0].engn[0].prop_type = 3; }, 20, 0.16f, 0.04f},
      {"233 K: contrail 0.7 F, size (0.7 + 1) x 1",
       [] { one_engine(4), con.sl_T_cel = -40.0f; }, 22, 1.7f, 0.7f},
      {"233 K at half power: 0.7 x 0.5, size (0.35 + 1)",
       [] { one_engine(4), con.sl_T_cel = -40.0f, flt[0].engn[0].thro_use = 0.0f; }, 22, 1.35f, 0.35f},
      {"213 K: factor held at 2", [] { one_engine(4), con.sl_T_cel = -60.0f; }, 22, 3.0f, 2.0f},
      {"240 K: no contrail", [] { one_engine(4), con.sl_T_cel = -33.0f; }, 20, 1.0f, 0.12f},
      {"smoke system on a piston: dense 1.0", [] { one_engine(0), flt[0].smoking = 1; }, 21, 0.8f, 1.0f},
      {"rocket at 10000 N: 0.025 x 10 m, 10 F", [] { one_engine(6), flt[0].engn[0].thrust = 10000.0f; }, 21,
       0.25f, 10.0f},
      {"rocket takes no contrail at 213 K",
       [] { one_engine(6), flt[0].engn[0].thrust = 10000.0f, con.sl_T_cel = -60.0f; }, 21, 0.25f, 10.0f},
      {"reverse jet smoke", [] { one_engine(4), flt[0].engn[0].prop_mode = 3; }, 25, 1.0f, 0.12f},
      {"reverse smoke system", [] { one_engine(0), flt[0].smoking = 1, flt[0].engn[0].prop_mode = 3; }, 26, 0.8f,
       1.0f},
      {"reverse contrail", [] { one_engine(4), con.sl_T_cel = -40.0f, flt[0].engn[0].prop_mode = 3; }, 27, 1.7f,
       0.7f},
      {"not burning: no smoke", [] { one_engine(4), flt[0].engn[0].burning_fuel = 0; }, 0, 0, 0},
      {"not burning, on fire: smoke 0.5", [] { one_engine(4), flt[0].engn[0].burning_fuel = 0,
                                              flt[0].fail_stat[384] = FAIL_STAT_FAILED; }, 20, 1.0f, 0.5f},
      {"fire over a contrail", [] { one_engine(4), con.sl_T_cel = -40.0f, flt[0].fail_stat[384] = FAIL_STAT_FAILED; },
       20, 1.7f, 0.5f},
      {"fire armed, not failed", [] { one_engine(4), flt[0].fail_stat[384] = FAIL_STAT_KEY; }, 20, 1.0f, 0.12f},
      {"separated engine", [] { one_engine(4), flt[0].fail_stat[416] = FAIL_STAT_FAILED; }, 0, 0, 0},
      {"separated engine on fire", [] { one_engine(4), flt[0].fail_stat[416] = FAIL_STAT_FAILED,
                                        flt[0].fail_stat[384] = FAIL_STAT_FAILED; }, 0, 0, 0},
      {"electric", [] { one_engine(3), flt[0].smoking = 1; }, 0, 0, 0},
      {"rotor-tip rocket", [] { one_engine(7), flt[0].smoking = 1; }, 0, 0, 0},
      {"tail rotor", [] { one_engine(0), veh[0].engn[0].prop_type = 5; }, 0, 0, 0},
      {"lift fan", [] { one_engine(4), veh[0].engn[0].prop_type = 6; }, 0, 0, 0},
      {"no engines", [] { one_engine(4), veh[0].num_engines = 0; }, 0, 0, 0},
      {"unknown kind", [] { one_engine(9), con.sl_T_cel = -60.0f; }, 0, 0, 0},
      {"between pulses", [] { one_engine(4), mnw.puff40 = 0; }, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    // Runs after SetUp, since it edits the baseline; the other way round its changes would be
    // wiped.
    c.set();
    const std::vector<PuffCall> calls = run();
    if (c.kind == 0) {
      EXPECT_TRUE(calls.empty()) << c.note;
      continue;
    }
    // Exactly one call: smoke, smoke system, contrail and fire replace one another and do not add
    // up. The assertion also guards the calls[0] reads below.
    ASSERT_EQ(calls.size(), 1u) << c.note;
    EXPECT_EQ(calls[0].color, c.kind) << c.note;
    EXPECT_NEAR(calls[0].size, c.size, 1e-5f) << c.note;
    EXPECT_NEAR(calls[0].alpha, c.density, 1e-5f) << c.note;
  }
}

TEST_F(AircraftPuffs, WhereAndHowFastThePuffsGo) {
  // Engine at (1, 2, 3) m, exhaust 0.5 m further aft, wake 10 m/s aft.
  one_engine(4);
  veh[0].part[0].part_x = 1.0f, veh[0].part[0].part_y = 2.0f, veh[0].part[0].part_z = 3.0f;
  veh[0].exhaust_os_xyz[2] = 0.5f;
  flt[0].engn[0].DVinc = 10.0f;
  flt[0].dob_x = 100.0, flt[0].dob_y = 50.0, flt[0].dob_z = -20.0;
  struct Case {
    const char*           note;
    std::function<void()> set;
    float                 x, y, z, vx, vy, vz;
  } cases[] = {
      {"level, nose north", [] {}, 101, 52, -16.5f, 0, 0, 10},
      {"heading 90: body x to local z, aft to local -x",
       [] { flt[0].sin_psi = 1, flt[0].cos_psi = 0; }, 100 - 3.5f, 52, -19, -10, 0, 0},
      {"thrust tilted 90 sideways: the exhaust offset and the wake turn to -x",
       [] { flt[0].engn[0].side_disc_cyclic = 90; }, 100.5f, 52, -17, -10, 0, 0},
      {"contrail starts 0.2 s downstream",
       [] { con.sl_T_cel = -40.0f + 50.0f * 71.5f / 11019.0f; }, 101, 52, -16.5f + 2.0f, 0, 0, 10},
  };
  for (const Case& c : cases) {
    // The changed values are restored by hand and not through SetUp, so the engine placed before
    // the loop stays. level() also zeroes the position, so the position must be set after it.
    level();
    flt[0].dob_x = 100.0, flt[0].dob_y = 50.0, flt[0].dob_z = -20.0;
    flt[0].engn[0].side_disc_cyclic = 0;
    con.sl_T_cel = 15.0f;
    c.set();
    const std::vector<PuffCall> calls = run();
    ASSERT_EQ(calls.size(), 1u) << c.note;
    const PuffCall& p = calls[0];
    EXPECT_NEAR(p.x, c.x, 1e-3f) << c.note;
    EXPECT_NEAR(p.y, c.y, 1e-3f) << c.note;
    EXPECT_NEAR(p.z, c.z, 1e-3f) << c.note;
    EXPECT_NEAR(p.vx, c.vx, 1e-3f) << c.note;
    EXPECT_NEAR(p.vy, c.vy, 1e-3f) << c.note;
    EXPECT_NEAR(p.vz, c.vz, 1e-3f) << c.note;
  }
}

// Strength r is the wake speed over 20 m/s, sign ignored and held at 1, and the size is r times
// the wake width. A 1 m blade at 1 m/s gives 0.05 m, too little for a puff; at 20 m/s it gives 1
// m, and at -40 m/s still 1 m.
TEST_F(AircraftPuffs, SprayNeedsWetGroundAndAStrongWake) {
  struct Case {
    const char* note;
    int         type, wet, prop_mode;
    float       dv;
    int         kind;  // 0: no spray
    float       size;
  } cases[] = {
      {"1 m blade, 1 m/s: r 0.05, 0.05 m, none", 0, 1, 1, 1.0f, 0, 0},
      {"1 m blade, 20 m/s: r 1, 1 m", 0, 1, 1, 20.0f, 19, 1.0f},
      {"1 m blade, 40 m/s: r held at 1", 0, 1, 1, -40.0f, 19, 1.0f},
      {"dry ground", 0, 0, 1, 20.0f, 0, 0},
      {"in reverse", 0, 1, 3, 20.0f, 24, 1.0f},
      {"jet of face radius 1 m", 4, 1, 1, 20.0f, 19, 1.0f},
      {"rocket 10000 N: 0.02 x 100", 6, 1, 1, 20.0f, 19, 2.0f},
      {"electric motor has no wake width", 3, 1, 1, 20.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    // Spray goes by thrust points, smoke by num_engines. Only the first is set here, so the single
    // call expected is the spray.
    veh[0].num_thrustpoints     = 1;
    veh[0].engn[0].engn_type    = c.type;
    veh[0].wing[0].semilen_SEG  = 1.0f;
    veh[0].face_jet             = con.pi;
    // Set for every kind, but only the rocket takes its width from thrust: 0.02 x sqrt(10000) = 2
    // m. The blade and the jet face are both 1 m.
    flt[0].engn[0].thrust       = 10000.0f;
    flt[0].engn[0].DVinc        = c.dv;
    flt[0].engn[0].prop_mode    = c.prop_mode;
    // SetUp puts the aircraft over a runway, so this code alone decides between wet and dry.
    atm.rway_fric_code          = c.wet;
    const std::vector<PuffCall> calls = run();
    if (c.kind == 0) {
      EXPECT_TRUE(calls.empty()) << c.note;
      continue;
    }
    ASSERT_EQ(calls.size(), 1u) << c.note;
    EXPECT_EQ(calls[0].color, c.kind) << c.note;
    EXPECT_NEAR(calls[0].size, c.size, 1e-4f) << c.note;
    EXPECT_EQ(calls[0].alpha, 1.0f) << c.note;
  }
}

// No engine is set up, so each call seen comes from the JATO or the water dump, switched on one
// after the other.
TEST_F(AircraftPuffs, JatoAndWaterDump) {
  stg.jato_on        = 1;
  veh[0].jato_Y      = -1.0f;
  veh[0].jato_Z      = 2.0f;
  veh[0].jato_theta  = 90.0f;
  veh[0].jato_thrust = 10000.0f;
  std::vector<PuffCall> calls = run();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].color, PUFF_JATO);
  EXPECT_NEAR(calls[0].size, 0.5f, 1e-6f) << "0.005 x sqrt(10000)";
  EXPECT_EQ(calls[0].alpha, 2.0f);
  EXPECT_NEAR(calls[0].y, -1.0f, 1e-6f);
  EXPECT_NEAR(calls[0].z, 2.0f, 1e-6f);
  EXPECT_NEAR(calls[0].vy, -340.0f, 1e-3f) << "pitched 90: straight down at the speed of sound";
  EXPECT_NEAR(calls[0].vz, 0.0f, 1e-3f);

  // Only the user's aircraft fires them.
  veh[1] = veh[0];
  // Slot 1 becomes a full copy with the JATO still on, so only its slot number can keep it silent.
  flt[1] = flt[0];
  PUFF_test_record(true);
  aircraft_puffs(1);
  EXPECT_TRUE(PUFF_test_calls().empty());

  // Off again, so that the dump below is the only source left.
  stg.jato_on = 0;
  veh[0].jett_is_water   = 1;
  veh[0].jett_xyz[1]     = -3.0f;
  // A different speed on each axis shows that the water leaves with the aircraft's own velocity
  // and that no axes are swapped.
  flt[0].vx = 1, flt[0].vy = 2, flt[0].vz = 3;
  // Carrying water is not enough; is_dumping_water must be set as well.
  EXPECT_TRUE(run().empty()) << "not dumping";
  flt[0].is_dumping_water = 1;
  calls = run();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].color, PUFF_WATER_DUMP);
  EXPECT_EQ(calls[0].size, 1.0f);
  EXPECT_EQ(calls[0].alpha, 2.0f);
  EXPECT_NEAR(calls[0].y, -3.0f, 1e-6f);
  EXPECT_EQ(calls[0].vx, 1.0f);
  EXPECT_EQ(calls[0].vz, 3.0f);
}

TEST_F(AircraftPuffs, CountsBeyondTheSlotsAndSlotsOutOfRange) {
  // Counts past the eight engine records stop at the records; a slot
  // outside the aircraft emits nothing.
  one_engine(4);
  veh[0].num_engines = veh[0].num_thrustpoints = 1000;
  atm.rway_fric_code = 1;
  // The number of puffs is not checked; what matters is that a count of 1000 does not carry the
  // loops past the eight records.
  EXPECT_NO_FATAL_FAILURE(run());
  // One below the first slot, the first past the last, and one far beyond. The recorder is
  // restarted for each, as the run above left its own calls in it.
  for (int p : {-1, FLT_SLOT_COUNT, 1 << 30}) {
    PUFF_test_record(true);
    aircraft_puffs(p);
    EXPECT_TRUE(PUFF_test_calls().empty()) << p;
  }
}

TEST_F(AircraftPuffs, SweepOfEngineValuesStartsOnlyFinitePuffs) {
  // Every engine value a design file, a plug-in or the flight model may
  // leave, at random, with every kind and count within the load's clamps:
  // no fault under the sanitizers, and what reaches the puff list is
  // either finite and positive or dropped by it.
  const float odd[] = {0.0f,   -0.0f, 1.0f,  -1.0f, 1e-30f, 1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 20.0f, 90.0f};
  // The fixed seed repeats the same 400 rounds on every run, so a round number in a failure
  // message can be reproduced.
  std::mt19937 rng(130);
  // A plain remainder is used because the standard fixes the output of mt19937 but not that of its
  // distributions.
  auto pick = [&] { return odd[rng() % (sizeof odd / sizeof odd[0])]; };
  for (int round = 0; round < 400; round++) {
    SetUp();
    veh_struct& v = veh[0];
    flt_struct& f = flt[0];
    v.num_engines = v.num_thrustpoints = (int)(rng() % 9);
    v.face_jet = pick(), v.exhaust_rat = pick(), v.jato_thrust = pick(), v.jato_theta = pick();
    for (float& x : v.exhaust_os_xyz) x = pick();
    for (float& x : v.jett_xyz) x = pick();
    v.jett_is_water = (int)(rng() % 2), f.is_dumping_water = (int)(rng() % 2), stg.jato_on = (int)(rng() % 2);
    f.smoking = (int)(rng() % 2), atm.rway_fric_code = (int)(rng() % 2);
    con.sl_T_cel = pick(), con.lcl_sig = pick(), con.lcl_a = pick();
    f.dob_x = pick(), f.dob_y = pick(), f.dob_z = pick();
    f.sin_psi = pick(), f.cos_the = pick(), f.vx = pick();
    for (int e = 0; e < 8; e++) {
      // Draws -1 to 10, so kinds on both sides of the known ones occur too.
      v.engn[(size_t)e].engn_type = (int)(rng() % 12) - 1;
      v.engn[(size_t)e].prop_type = (int)(rng() % 9) - 1;
      v.wing[(size_t)e].semilen_SEG = pick();
      v.wing[(size_t)e].inc_vect[0] = (int)(rng() % 2);
      v.part[(size_t)e].part_x = pick();
      flt_engn_struct& fe = f.engn[(size_t)e];
      fe.burning_fuel = (int)(rng() % 3) - 1, fe.thro_use = pick(), fe.thrust = pick(), fe.DVinc = pick();
      fe.side_disc_cyclic = pick(), fe.vert_disc_cyclic = pick(), fe.prop_mode = (int)(rng() % 4);
      // Entry 384 + e is the fire of engine e and 416 + e its separation, as in the smoke cases.
      f.fail_stat[384 + e] = (uint8_t)(rng() % 7), f.fail_stat[416 + e] = (uint8_t)(rng() % 7);
    }
    // Taken after SetUp and before the step, so the loop below checks only the entries this round
    // added.
    const size_t before = puff.vec_puf.size();
    // The calls are checked for kind alone, since their numbers may be anything; sizes and
    // positions are checked on the list, after it has dropped what it refuses.
    for (const PuffCall& c : run()) {
      const int k = c.color;
      EXPECT_TRUE(k == 15 || k == 17 || k == 19 || (k >= 20 && k <= 22) || (k >= 24 && k <= 27)) << k;
    }
    for (size_t n = before; n < puff.vec_puf.size(); n++) {
      const vec_puf_struct& q = puff.vec_puf[n];
      EXPECT_TRUE(std::isfinite(q.s_x) && std::isfinite(q.s_size) && q.s_size > 0) << "round " << round;
    }
  }
  // Leaves no puffs of the sweep in the global list for a later test.
  puff.vec_puf.clear();
}

}  // namespace
