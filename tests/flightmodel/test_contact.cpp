// One contact point against flat ground and flat water, worked by hand: a
// point pressed d metres in feels d x spring, a sliding point the friction
// limit, a still panel its buoyancy.

#include <gtest/gtest.h>

#include <cmath>

#include "flightmodel/FLTCALC.h"
#include "flightmodel/contact_point.h"
#include "fm_contact_support.h"
#include "nav/io_apt_nav.h"
#include "render/puffs.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"

namespace {

constexpr float kSpring = 100000.0f;  // N/m

class ContactPoint : public ::testing::Test {
protected:
  void SetUp() override {
    fm_test::reset_contact_world();
    CONTACT_test_reset();
    flat_ground_lay(40, -100, 0.0f, 0);
    mnw.prd_FM     = 0.01f;
    veh[0].m_max   = 1000;
    flt[0].m_total = 1000;
    SOUND_test_record(true);
    PUFF_test_record(true);
  }
  void TearDown() override {
    flat_ground_clear();
    SOUND_test_record(false);
    PUFF_test_record(false);
    CONTACT_test_reset();
    fms = fm_state_struct{};
    SYS_test_rand_reset();
  }

  // One call for a point at arm (0, 0, z) of an aircraft whose centre of
  // gravity is at height y moving at (vx, vy, vz).
  struct Call {
    int    en = 0, is_tire = 1;
    float  y = 0, vx = 0, vy = 0, vz = 0, z = 0;
    float  roll = 0.02f, stat = 0.8f, kine = 0.6f, spring = kSpring, damp = 0;
    float* steer  = nullptr;
    int    castor = 0;
  };
  int touch(Call c) {
    float local = 0;
    return handle_contact_point(0, c.en, c.is_tire, 0, c.vx, 0, 0, c.roll, c.y, c.vy, 0, 0, c.stat, c.spring,
                                c.steer ? c.steer : &local, 0, c.vz, c.z, 0, c.kine, c.damp, c.castor);
  }
  void clear_totals() {
    flt_struct& f    = flt[0];
    f.fside_gear_acf = f.fnrml_gear_acf = f.faxil_gear_acf = f.L = f.M = f.N = 0;
  }
  void wheel(int g, float radius, float mi, int type = 2) {
    veh[0].gear[g].gear_type   = type;
    veh[0].gear[g].tire_radius = radius;
    veh[0].gear[g].tire_mi     = mi;
  }
};

}  // namespace

TEST_F(ContactPoint, AboveTheGroundOrHeldByTheCatapult) {
  wheel(0, 0.3f, 1.0f);
  flt[0].gear[0].tire_omega = 10;
  flt[0].gear[0].tire_TRQ   = -2;
  flt[0].gear[0].term_omega = 5;
  EXPECT_EQ(touch({.y = 0.1f, .vz = -20}), 0);
  EXPECT_EQ(flt[0].fnrml_gear_acf, 0.0f);
  EXPECT_EQ(flt[0].faxil_gear_acf, 0.0f);
  EXPECT_FLOAT_EQ(flt[0].gear[0].tire_omega, 10 - 2 * 0.01f);  // only the applied torque turns it
  EXPECT_EQ(flt[0].gear[0].term_omega, 0.0f);
  EXPECT_EQ(flt[0].gear[0].tire_skid_rat, 0.0f);

  // The catapult holds a nose wheel (ahead of the centre of gravity) in
  // contact with no force; a main wheel behind it is not held.
  stg.cat_waiting = 1;
  EXPECT_EQ(touch({.y = 0.1f, .z = -2}), 1);
  EXPECT_EQ(flt[0].fnrml_gear_acf, 0.0f);
  EXPECT_EQ(touch({.y = 0.1f, .z = 1}), 0);
  EXPECT_EQ(touch({.is_tire = 0, .y = 0.1f, .z = -2}), 0) << "only wheels";
  EXPECT_TRUE(SOUND_test_calls().empty());
}

TEST_F(ContactPoint, SpringDamperAndTheFourGCap) {
  // 1 cm in: 1000 N straight up, at the arm's moment.
  EXPECT_EQ(touch({.y = -0.01f, .z = 2}), 1);
  EXPECT_NEAR(flt[0].fnrml_gear_acf, 1000, 0.5);
  EXPECT_NEAR(flt[0].M, -1000 * 2, 1);
  // Sinking at 1 m/s into a damper of 500 N s/m adds 500 N.
  clear_totals();
  touch({.y = -0.01f, .vy = -1, .damp = 500});
  EXPECT_NEAR(flt[0].fnrml_gear_acf, 1500, 0.5);
  // Leaving the ground faster than the spring pushes: no pull.
  clear_totals();
  EXPECT_EQ(touch({.y = -0.01f, .vy = 10, .damp = 500}), 0);
  EXPECT_EQ(flt[0].fnrml_gear_acf, 0.0f);
  // A hard impact is capped at four times the maximum weight.
  clear_totals();
  touch({.y = -1, .vy = -20, .damp = 1e6f});
  EXPECT_FLOAT_EQ(flt[0].fnrml_gear_acf, 4 * con.g * 1000);
}

TEST_F(ContactPoint, CastoringWheelTrailsItsMotion) {
  wheel(0, 0.3f, 1.0f);
  veh[0].gear[0].steers = 1;
  float steer           = 25;
  // At rest: straight, and no side friction.
  touch({.y = -0.01f, .steer = &steer, .castor = 1});
  EXPECT_EQ(steer, 0.0f);
  EXPECT_EQ(flt[0].fside_gear_acf, 0.0f);
  // Creeping sideways at 0.05 m/s while rolling ahead: half the road angle.
  CONTACT_test_reset();
  clear_totals();
  touch({.y = -0.01f, .vx = 0.0353553f, .vz = -0.0353553f, .steer = &steer, .castor = 1});
  EXPECT_NEAR(steer, 0.5f * 45, 0.01);
  // Free to castor or not, by the tail lock or the design and setting.
  struct Case {
    int   tail_lock;
    float lock_rat, steerdeg;
    int   setting, castors;
  } cases[] = {{1, 0.4f, 50, 1, 1}, {1, 0.6f, 0, 0, 0}, {0, 0, 0.005f, 1, 1}, {0, 0, 50, 0, 1}, {0, 0, 50, 1, 0}};
  for (const Case& c : cases) {
    veh[0].has_tail_lock = c.tail_lock;
    flt[0].tail_lock_rat = c.lock_rat;
    veh[0].nw_steerdeg1  = c.steerdeg;
    stg.nw_steering      = c.setting;
    EXPECT_EQ(nw_castoring(0), c.castors);
  }
}

TEST_F(ContactPoint, FrictionByRunwayConditionAndTemperature) {
  // A non-wheel point sliding sideways at 5 m/s, 1 cm in (1000 N): the full
  // kinetic friction, scaled by the surface factor.
  struct Case {
    int   code, patchy;
    float temp, factor;
  } cases[] = {
      {0, 0, 10, 1.0f}, {0, 0, -5, 0.8f}, {1, 0, 10, 0.75f}, {1, 0, -5, 0.45f},
      {2, 0, 10, 0.5f}, {2, 0, -5, 0.1f}, {1, 1, -5, 1.0f},  {2, 1, 10, 1.0f},
  };
  for (const Case& c : cases) {
    atm.rway_fric_code = c.code;
    atm.rway_patchy    = c.patchy;
    for (float& r : randrat) r = 0.2f;  // every ring dry when patchy
    con.lcl_T_cel = c.temp;
    clear_totals();
    touch({.is_tire = 0, .y = -0.01f, .vx = 5, .stat = 1, .kine = 1});
    EXPECT_NEAR(flt[0].fside_gear_acf, -1000 * c.factor, 1) << c.code << " " << c.temp << " " << c.patchy;
  }
  init_randrat();
}

TEST_F(ContactPoint, WheelSpinLocksSkidsAndWear) {
  wheel(0, 0.3f, 0.01f);
  flt_gear_struct& g = flt[0].gear[0];
  // Rolling at 10 m/s: free rolling in one sub-step where the ground can
  // give the torque, at the friction limit's rate where it cannot
  // (600 N x 0.3 m on 2 kg m^2).
  touch({.y = -0.01f, .vz = -10});
  EXPECT_FLOAT_EQ(g.term_omega, 10 / 0.3f);
  EXPECT_FLOAT_EQ(g.tire_omega, g.term_omega);
  wheel(3, 0.3f, 2.0f);
  touch({.en = 3, .y = -0.01f, .vz = -10});
  EXPECT_NEAR(flt[0].gear[3].tire_omega, 600 * 0.3f / 2 * 0.01f, 1e-4);
  // A braked wheel whose spin would turn negative stops at 0.
  g.tire_omega = 0.5f;
  g.tire_TRQ   = -5000;
  touch({.y = -0.01f, .vz = -0.01f});
  EXPECT_EQ(g.tire_omega, 0.0f);
  g.tire_TRQ = 0;

  // A skid never spins and always skids.
  wheel(1, 0.3f, 2.0f, 1);
  touch({.en = 1, .y = -0.01f, .vz = -10});
  EXPECT_EQ(flt[0].gear[1].tire_omega, 0.0f);
  EXPECT_EQ(flt[0].gear[1].term_omega, 0.0f);
  EXPECT_FLOAT_EQ(flt[0].gear[1].tire_skid_rat, 1.0f);

  // A locked wheel (too heavy for the ground to spin up) skidding at 10 m/s
  // on a dry runway: 10 t - 200 (1 - e^-0.05t) reaches 100 m of wear after
  // 13.9 s, about 139 m of skidding.
  wheel(2, 0.3f, 1e6f);
  float t = 0;
  while (flt[0].fail_stat[348] != FAIL_STAT_FAILED && t < 30) {
    touch({.en = 2, .y = -0.1f, .vz = -10});
    t += mnw.prd_FM;
  }
  EXPECT_NEAR(t, 13.9f, 0.2f);
  // On a wet runway it never wears.
  flt[0].gear[2]     = flt_gear_struct{};
  atm.rway_fric_code = 1;
  for (int i = 0; i < 3000; ++i) touch({.en = 2, .y = -0.1f, .vz = -10});
  EXPECT_EQ(flt[0].gear[2].tire_drag_dis, 0.0f);
  // Gears from 5 on have no tyre failure of their own: their wear fails
  // nothing (351 on are the brakes).
  atm.rway_fric_code = 0;
  wheel(5, 0.3f, 1e6f);
  for (int i = 0; i < 3000; ++i) touch({.en = 5, .y = -0.1f, .vz = -10});
  EXPECT_EQ(flt[0].fail_stat[351], 0);
}

TEST_F(ContactPoint, ThumpsBySinkRate) {
  struct Case {
    float sink;
    int   slot;  // 0 none
  } cases[] = {{0.5f, 0}, {1.0f, 0}, {1.5f, 42}, {2.5f, 43}, {3.5f, 44}, {4.5f, 45}};
  for (const Case& c : cases) {
    SOUND_test_record(true);
    touch({.y = -0.001f, .vy = -c.sink, .damp = 1000});
    if (c.slot == 0) {
      EXPECT_TRUE(SOUND_test_calls().empty()) << c.sink;
    } else {
      ASSERT_EQ(SOUND_test_calls().size(), 1u) << c.sink;
      EXPECT_EQ(SOUND_test_calls()[0].snd_en, c.slot) << c.sink;
    }
  }
}

TEST_F(ContactPoint, PuffsOfARollingAndALockedWheel) {
  wheel(0, 0.3f, 0.01f);
  mnw.puff20 = 1;
  // Off any runway a rolling wheel throws dust that stays where it is.
  touch({.y = -0.01f, .vz = -10});
  touch({.y = -0.01f, .vz = -10});
  ASSERT_EQ(PUFF_test_calls().size(), 2u);
  const PuffCall& p = PUFF_test_calls()[1];
  EXPECT_NEAR(p.alpha, 0.3f * std::sqrt(10.0f), 1e-4);
  EXPECT_EQ(p.color, 16);
  EXPECT_NEAR(p.vz, 0, 1e-3);
  EXPECT_NEAR(p.size, 0.3f * p.alpha, 1e-5);
  // No puff between the pulses.
  mnw.puff20 = 0;
  touch({.y = -0.01f, .vz = -10});
  EXPECT_EQ(PUFF_test_calls().size(), 2u);
}

// ---------------------------------------------------------------------------
// Water
// ---------------------------------------------------------------------------

namespace {

class FloatPoint : public ContactPoint {
protected:
  void SetUp() override {
    ContactPoint::SetUp();
    // Body 56: a flat bottom panel 1 m wide (points 3 and 5 at x +-0.5) and
    // 2 m long (stations 0 and 1), y 0.
    veh_part_struct& b = veh[0].part[56];
    b.part_eq          = 1;
    b.s_dim            = 2;
    b.r_dim            = 8;
    for (int s = 0; s < 2; ++s)
      for (int r = 0; r < 8; ++r) {
        b.geo_xyz[s][r][0] = -(r - 4) * 0.5f;
        b.geo_xyz[s][r][1] = 0;
        b.geo_xyz[s][r][2] = 2.0f * s;
      }
    flt[0].terrain_y_cg = 0;
  }
  int wet(float y_acf, int* stepped = nullptr) {
    int local = 0;
    return handle_float_point(56, 0, 4, 0, y_acf, 1, stepped ? stepped : &local);
  }
};

}  // namespace

TEST_F(FloatPoint, StillPanelFloatsOnBuoyancyAlone) {
  const float rho = con.planet_rho_water;
  EXPECT_EQ(wet(0.001f), 0);
  EXPECT_EQ(flt[0].fnrml_gear_acf, 0.0f);
  EXPECT_EQ(wet(0.0f), 1);
  EXPECT_EQ(flt[0].fnrml_gear_acf, 0.0f) << "at the level: wet, no buoyancy";
  EXPECT_EQ(wet(-0.2f), 1);
  EXPECT_NEAR(flt[0].fnrml_gear_acf, rho * con.g * 0.2f * 1.0f, 0.1);  // rho g depth A_p, A_p = 2 x 0.5
  EXPECT_EQ(flt[0].faxil_gear_acf, 0.0f);
  EXPECT_EQ(flt[0].fside_gear_acf, 0.0f);
  // However deep, no more than the weight.
  clear_totals();
  wet(-50.0f);
  EXPECT_FLOAT_EQ(flt[0].fnrml_gear_acf, 1000 * con.g);
  // A body of fewer than 8 points around is refused by the point itself.
  int s = 0;
  EXPECT_EQ(handle_float_point(56, 0, 0, 0, -1, 1, &s), 0);
}

TEST_F(FloatPoint, PlaningAndSideways) {
  const float the = 5, k = con.degtorad;
  flt[0].the     = the;
  flt[0].sin_the = std::sin(the * k);
  flt[0].cos_the = std::cos(the * k);
  flt[0].vz      = -10;  // heading north at 10 m/s
  wet(-0.05f);
  const float lift_fast = flt[0].fnrml_gear_acf;
  clear_totals();
  flt[0].vz = -5;
  wet(-0.05f);
  const float lift_slow = flt[0].fnrml_gear_acf;
  clear_totals();
  flt[0].vz = 0;
  wet(-0.05f);
  const float buoy = flt[0].fnrml_gear_acf;
  EXPECT_NEAR((lift_fast - buoy) / (lift_slow - buoy), 4.0f, 0.05f) << "planing lift grows with v^2";
  EXPECT_GT(lift_slow, buoy);
  // Mirrored panel (dX negative): no frontal area when pitched up, no planing.
  veh_part_struct& b = veh[0].part[56];
  for (int s = 0; s < 2; ++s)
    for (int r = 0; r < 8; ++r) b.geo_xyz[s][r][0] = (r - 4) * 0.5f;
  clear_totals();
  flt[0].vz = -10;
  wet(-0.05f);
  // What is left is the bottom drag (0.0016 of the plan area) turned by the
  // pitch.
  const float drag = 0.5f * con.planet_rho_water * 100 * 0.0016f * 1.0f;
  EXPECT_NEAR(flt[0].fnrml_gear_acf, buoy + drag * flt[0].sin_the, 0.05f);
  // Moving sideways (beta 90): no side force, the drag carries the side area.
  flt[0].the = 0, flt[0].sin_the = 0, flt[0].cos_the = 1;
  flt[0].vz = 0, flt[0].vx = 5;
  b.geo_xyz[1][4][1] = 0.5f;  // a panel rising 0.5 m toward the next station
  clear_totals();
  int stepped = 0;
  wet(-0.5f, &stepped);
  const float Q = 0.5f * con.planet_rho_water * 25;
  // Drag areas: plan 1, frontal 0.5 x 0.5 (the mirrored panel rising into
  // the flow), side 2 x 0.5.
  EXPECT_NEAR(flt[0].fside_gear_acf, -Q * (0.0016f * 1.0f + 0.025f * 0.25f + 0.25f * 2.0f * 0.5f), 1.0f);
  EXPECT_NEAR(flt[0].faxil_gear_acf, 0, 1.0f);
}

TEST_F(FloatPoint, WavesRepeatByWaveNumberAndDirectionWraps) {
  atm.wave_height = 0.02f;  // 0.066 ft: flat
  atm.wave_length = 10;
  mnw.totl_time   = 3;
  wet(-0.2f);
  const float flat = flt[0].fnrml_gear_acf;
  EXPECT_NEAR(flat, con.planet_rho_water * con.g * 0.2f, 0.1);
  atm.wave_height = 1;
  atm.wave_speed  = 2;
  float     by_dir[3];
  const int dirs[3] = {30, 390, -330};
  for (int i = 0; i < 3; ++i) {
    atm.wave_dir = dirs[i];
    clear_totals();
    wet(-0.2f);
    by_dir[i] = flt[0].fnrml_gear_acf;
  }
  EXPECT_NE(by_dir[0], flat);
  EXPECT_EQ(by_dir[1], by_dir[0]);
  EXPECT_EQ(by_dir[2], by_dir[0]);
  // A wave period later the next wave is there, with a height of its own;
  // back at the first time, exactly the first wave again.
  atm.wave_dir = 30;
  mnw.totl_time += atm.wave_length / atm.wave_speed;
  clear_totals();
  wet(-0.2f);
  EXPECT_GT(std::fabs(flt[0].fnrml_gear_acf - by_dir[0]), 1.0f);
  mnw.totl_time -= atm.wave_length / atm.wave_speed;
  clear_totals();
  wet(-0.2f);
  EXPECT_EQ(flt[0].fnrml_gear_acf, by_dir[0]);
}

// A braked wheel nearly at rest holds by static friction: pushed slowly
// forward (1 cm/s) it pushes back harder the further it is pushed, up to
// the lesser of the brake's force and the tyre's grip, and then lets go to
// the force of the unbraked wheel. The grip is the normal load (1,000 N)
// times the greater of the tyre's peak coefficient (times the weather's
// factor) and the static coefficient it rolls with. Rolling at 1 m/s the
// brake adds nothing to what the turning wheel's torque gives.
TEST_F(ContactPoint, BrakedWheelAtRestHoldsUpToItsGrip) {
  struct Case {
    const char* what;
    float       brake_n, v_fwd, stat, peak;
    int         fric_code;           // runway condition: 0 dry, 1 wet (0.75 on a warm day)
    float       most_n, least_n;     // the largest aft force lies in least..most
  } cases[] = {
      {"brake off: the rolling resistance only", 0, 0.01f, 0.8f, 0, 0, 25, 0},
      {"brake above the grip: holds to the grip", 5000, 0.01f, 0.8f, 0, 0, 800, 760},
      {"brake below the grip: holds to the brake", 300, 0.01f, 0.8f, 0, 0, 300, 280},
      {"rolling: no hold", 5000, 1.0f, 0.8f, 0, 0, 25, 0},
      {"the peak above the rolling coefficient: holds to the peak", 5000, 0.01f, 0.5f, 0.8f, 0, 800, 760},
      {"the peak below the rolling coefficient: holds to the rolling one", 5000, 0.01f, 0.8f, 0.5f, 0, 800, 760},
      {"wet: the peak times 0.75", 5000, 0.01f, 0.5f, 0.8f, 1, 600, 570},
      {"the peak with the brake off: the rolling resistance only", 0, 0.01f, 0.5f, 0.8f, 0, 25, 0},
      {"the peak, rolling: no hold", 5000, 1.0f, 0.5f, 0.8f, 0, 25, 0},
  };
  for (const Case& c : cases) {
    CONTACT_test_reset();
    fms = fm_state_struct{};
    wheel(0, 0.3f, 0.5f);
    flt[0].gear[0]     = flt_gear_struct{};
    atm.rway_fric_code = c.fric_code;
    atm.rway_patchy    = 0;
    con.lcl_T_cel      = 15;
    float most = 0, last = 0;
    for (int i = 0; i < 400; ++i) {  // 4 s, 4 cm at 1 cm/s
      fms.brake_hold_n[0]  = c.brake_n;
      fms.brake_hold_co[0] = c.peak;
      clear_totals();
      touch({.y = -0.01f, .vz = -c.v_fwd, .stat = c.stat, .kine = 0.7f * c.stat});
      most = std::fmax(most, flt[0].faxil_gear_acf);
      last = flt[0].faxil_gear_acf;
    }
    atm.rway_fric_code = 0;
    EXPECT_LE(most, c.most_n + 0.5f) << c.what;
    EXPECT_GE(most, c.least_n) << c.what;
    EXPECT_LE(last, 25.0f) << c.what << ": let go once pushed past its hold";
  }
}
