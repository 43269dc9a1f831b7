// The contact step over flat ground, a paved strip and flat water, with a
// three-legged fixture: a nose wheel 2 m ahead and two main wheels 0.5 m
// behind the centre of gravity, 1.5 m either side, sprung in proportion to
// their loads (W/5 on the nose, 2W/5 on each main) so that it rests level.
// The flight-model sub-step moves it; the harness advances the position
// and (small) angles as the aircraft's step does.

#include <gtest/gtest.h>

#include <cmath>

#include "flight_test_support.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/contact_point.h"
#include "fm_contact_support.h"
#include "nav/io_apt_nav.h"
#include "render/hl_least_render.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"

namespace {

constexpr float kMass = 1000, kRadius = 0.3f, kStrut = -1.0f, kMainK = 100000, kInertia = 1500;

class ContactStep : public ::testing::Test {
protected:
  void SetUp() override {
    fm_test::reset_contact_world();
    CONTACT_test_reset();
    fms = fm_state_struct{};
    flat_ground_lay(40, -100, 0.0f, 0);
    mnw.prd_FM    = 0.005f;
    veh_struct& v = veh[0];
    v.m_max       = kMass;
    v.roll_co     = 0.02f;
    v.brake_co    = 0.5f;
    gear(0, 0, -2, kMainK / 2, 3000, 1);
    gear(1, -1.5f, 0.5f, kMainK, 6000, 0);
    gear(2, 1.5f, 0.5f, kMainK, 6000, 0);
    flt[0].m_total = kMass;
    // The sub-step's own mass and inertia.
    v.m_empty      = kMass;
    v.Jxx_unitmass = v.Jyy_unitmass = v.Jzz_unitmass = kInertia / kMass;
    con.lcl_g                                        = con.g;
    SOUND_test_record(true);
  }
  void TearDown() override {
    flat_ground_clear();
    vec_apt.clear();
    apt_lcl_max = -1;
    SOUND_test_record(false);
    CONTACT_test_reset();
    fms = fm_state_struct{};
    SYS_test_rand_reset();
  }

  void gear(int g, float x, float z, float k, float c, int steers) {
    veh_gear_struct& vg = veh[0].gear[g];
    vg.gear_type        = 2;
    vg.steers           = steers;
    vg.x_nodef          = x;
    vg.y_nodef          = kStrut;
    vg.z_nodef          = z;
    vg.tire_radius      = kRadius;
    vg.tire_mi          = 0.5f;
    vg.scon             = k;
    vg.damp             = c;
  }

  // Where the springs hold the centre of gravity at rest: every strut
  // pressed by 2W / (5 kMainK).
  static float rest_height() { return kRadius - kStrut - 2 * kMass * con.g / (5 * kMainK); }

  // One sub-step of the flight model, then the position and the angles.
  void step() {
    flt_struct& f  = flt[0];
    const float dt = mnw.prd_FM;
    set_vel_flight(iter_++ & 1);
    f.dob_x += f.vx * dt;
    f.dob_y += f.vy * dt;
    f.dob_z += f.vz * dt;
    f.phi += f.P * dt, f.the += f.Q * dt, f.psi += f.R * dt;
    const float k = con.degtorad;
    f.sin_phi = std::sin(f.phi * k), f.cos_phi = std::cos(f.phi * k);
    f.sin_the = std::sin(f.the * k), f.cos_the = std::cos(f.the * k);
    f.sin_psi = std::sin(f.psi * k), f.cos_psi = std::cos(f.psi * k);
    f.V_msc     = std::sqrt(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
    f.y_agl_mtr = (float)f.dob_y;
    mnw.totl_time += dt;
  }
  int iter_ = 0;

  void place(double y, float vz = 0) {
    flt_struct& f = flt[0];
    f.dob_y       = y;
    f.vz          = vz;
    for (int g = 0; g < 3; ++g) f.gear[g].tire_omega = f.gear[g].term_omega = -vz / kRadius;
  }
};

}  // namespace

TEST_F(ContactStep, DropSettlesOnItsSprings) {
  const double drop = rest_height() + 0.5;
  place(drop);
  stg.parkbrake              = 1;
  double highest_after_touch = -1;
  for (int i = 0; i < (int)(5 / mnw.prd_FM); ++i) {
    step();
    if (flt[0].onground_any) highest_after_touch = std::fmax(highest_after_touch, flt[0].dob_y);
    ASSERT_TRUE(std::isfinite(flt[0].dob_y));
  }
  const flt_struct& f = flt[0];
  EXPECT_LT(highest_after_touch, drop) << "no bounce above the drop height";
  EXPECT_NEAR(f.fnrml_gear_acf, kMass * con.g, 0.01 * kMass * con.g);
  EXPECT_NEAR(f.y_agl_mtr, rest_height(), 0.02);
  EXPECT_EQ(f.onground_all, 1);
  EXPECT_LT(std::sqrt(f.vx * f.vx + f.vz * f.vz), 0.01) << "creep with the parking brake set";
  EXPECT_NEAR(f.the, 0, 0.5);
  EXPECT_NEAR(f.phi, 0, 0.5);
}

TEST_F(ContactStep, BrakedRollOnThePavedStripStops) {
  // A strip 45 m wide northward from z 500 to z -1500, the local airport's.
  const int geo = flat_ground_add_runway(0, 500, 0, -1500, 45, 0);
  vec_apt.resize(1);
  vec_apt[0].rwy    = {{.geo_ind = geo, .roughness = 0.0f, .num_str = {'3', '6', 0}, .surf_tex = 1}};
  apt_lcl_max       = 0;
  msc.loc_apt_wrl   = 0;
  msc.loc_apt_min_x = -25, msc.loc_apt_max_x = 25;
  msc.loc_apt_min_z = -1500, msc.loc_apt_max_z = 500;
  place(rest_height(), -30 * con.ktstomsc);
  for (int i = 0; i < 400; ++i) step();  // settle the struts first, rolling
  stg.parkbrake = 1;
  // Stopped, the nose springs back up and the aircraft rocks back on its
  // struts by a centimetre or so: no more.
  double furthest = flt[0].dob_z;
  for (int i = 0; i < (int)(30 / mnw.prd_FM); ++i) {
    step();
    const flt_struct& f = flt[0];
    ASSERT_TRUE(std::isfinite(f.vz) && std::isfinite(f.vx) && std::isfinite(f.dob_y)) << i;
    furthest = std::fmin(furthest, f.dob_z);
    ASSERT_LT(f.dob_z - furthest, 0.02) << "no rolling back, step " << i;
  }
  EXPECT_EQ(env.surf_tex, 1) << "on the strip";
  EXPECT_LT(flt[0].V_msc, 0.001f);
  EXPECT_GT(flt[0].dob_z, -1500) << "stopped on the strip";
}

TEST_F(ContactStep, BrakeTorqueShares) {
  place(rest_height());
  stg.parkbrake = 1;
  flt[0].vz     = -10;
  for (int g = 0; g < 3; ++g) flt[0].gear[g].tire_omega = flt[0].gear[g].term_omega = 2;  // half of full torque
  ground_and_water_contact();
  const float full = kMass * con.g * kRadius;
  EXPECT_FLOAT_EQ(flt[0].gear[1].tire_TRQ, -full / 2 * 1.001f * 0.5f) << "two braking wheels";
  EXPECT_FLOAT_EQ(flt[0].gear[0].tire_TRQ, -full / 2 * 0.001f * 0.5f) << "the steering wheel keeps 0.001";
  // A stopped wheel gets no torque.
  for (int g = 0; g < 3; ++g) flt[0].gear[g].tire_omega = 0;
  ground_and_water_contact();
  EXPECT_EQ(flt[0].gear[1].tire_TRQ, 0.0f);
  // Only steering wheels: the share divides by 1.
  for (int g = 0; g < 3; ++g) veh[0].gear[g].steers = 1, flt[0].gear[g].tire_omega = 8;
  ground_and_water_contact();
  EXPECT_FLOAT_EQ(flt[0].gear[1].tire_TRQ, -full * 0.001f);
  // A failed left brake: no torque on the left wheel only.
  for (int g = 0; g < 3; ++g) veh[0].gear[g].steers = g == 0;
  flt[0].fail_stat[351] = FAIL_STAT_FAILED;
  ground_and_water_contact();
  EXPECT_EQ(flt[0].gear[1].tire_TRQ, 0.0f);
  EXPECT_LT(flt[0].gear[2].tire_TRQ, 0.0f);
  // Autobrake levels 0 and 1 change nothing.
  flt[0].fail_stat[351] = 0;
  veh[0].fbrk_on_td_EQ  = 1;
  ground_and_water_contact();
  const float plain  = flt[0].gear[1].tire_TRQ;
  stg.auto_brake_lvl = 1;
  ground_and_water_contact();
  EXPECT_EQ(flt[0].gear[1].tire_TRQ, plain);
}

TEST_F(ContactStep, SteeringByGearPlaceAndLock) {
  place(100);  // in the air
  veh[0].nw_steerdeg1 = veh[0].nw_steerdeg2 = 30;
  stg.nw_steering                           = 1;
  mnw.YK_roll                               = 0.5f;
  veh[0].gear[1].steers                     = 1;
  veh[0].gear[1].x_nodef                    = 0;
  veh[0].gear[1].z_nodef                    = 4;  // a tail wheel
  ground_and_water_contact();
  EXPECT_FLOAT_EQ(flt[0].gear[0].tire_steer, 15);
  EXPECT_FLOAT_EQ(flt[0].gear[1].tire_steer, -15) << "a tail wheel steers the other way";
  EXPECT_EQ(flt[0].gear[2].tire_steer, 0.0f);
  // Pedals take over from the roll input.
  mnw.eq_ped_nobrk = 1;
  mnw.YK_hdng      = -1;
  ground_and_water_contact();
  EXPECT_FLOAT_EQ(flt[0].gear[0].tire_steer, -30);
  // Locked tail wheel: straight.
  veh[0].has_tail_lock = 1;
  flt[0].tail_lock_rat = 1;
  ground_and_water_contact();
  EXPECT_EQ(flt[0].gear[1].tire_steer, 0.0f);
  // Castoring: trails with the airflow.
  flt[0].tail_lock_rat = 0;
  flt[0].beta          = 7;
  ground_and_water_contact();
  EXPECT_FLOAT_EQ(flt[0].gear[1].tire_steer, -7);
}

TEST_F(ContactStep, HydroplaningAndSkidGear) {
  place(rest_height(), -10);
  env.surf_tex          = 1;  // a paved runway the terrain query left
  atm.rway_fric_code    = 2;
  veh[0].tire_s_contact = 0.05f;  // hydroplaning from 0.0116 sqrt(m g / 0.05) = 5.1 m/s
  struct Case {
    float V, ratio;  // rolling drag over weight
  } cases[] = {
      {4, 0.0215f},  // 0.02 and 0.0015 of the three wheels' 0.001 brake
      {10, 0.005f},  // 0.01 each, held to the static friction 0.01 x 0.5 of the wet strip
  };
  for (const Case& c : cases) {
    flt[0].V_msc          = c.V;
    flt[0].fnrml_gear_acf = flt[0].faxil_gear_acf = 0;
    ground_and_water_contact();
    EXPECT_NEAR(flt[0].faxil_gear_acf / flt[0].fnrml_gear_acf, c.ratio, 0.0005f) << c.V;
  }
  // A skid in the air leaves "all on the ground" set; a wheel does not.
  place(rest_height());
  veh[0].gear[3].gear_type   = 1;
  veh[0].gear[3].y_nodef     = 0;
  veh[0].gear[3].tire_radius = 0.1f;
  ground_and_water_contact();
  EXPECT_EQ(flt[0].onground_all, 1);
  veh[0].gear[3].gear_type = 2;
  ground_and_water_contact();
  EXPECT_EQ(flt[0].onground_any, 1);
  EXPECT_EQ(flt[0].onground_all, 0);
}

// The tyre's peak friction that a braked wheel at rest holds with: 0.8 on
// dry pavement, times the surface factor the braking coefficient takes
// (0.75 off the runway and on codes 115-118, 121, 122; 0.01 / brake_co when
// hydroplaning), none for an aircraft without braking friction.
TEST_F(ContactStep, PeakGripOfAHeldWheelBySurface) {
  place(rest_height(), -10);
  veh[0].tire_s_contact = 0.05f;  // hydroplaning from 5.1 m/s, as above
  struct Case {
    const char* what;
    int         surf, fric_code;
    float       V, brake_co, peak;
  } cases[] = {
      {"dry paved", 1, 0, 10, 0.5f, 0.8f},
      {"off any runway", 0, 0, 10, 0.5f, 0.6f},
      {"code 118", 118, 0, 10, 0.5f, 0.6f},
      {"code 121", 121, 0, 10, 0.5f, 0.6f},
      {"a larger braking coefficient: the same peak", 1, 0, 10, 0.7f, 0.8f},
      {"slippery, below hydroplaning", 1, 2, 4, 0.5f, 0.8f},
      {"slippery, hydroplaning", 1, 2, 10, 0.5f, 0.016f},
      {"no braking friction", 1, 0, 10, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    env.surf_tex       = c.surf;
    atm.rway_fric_code = c.fric_code;
    flt[0].V_msc       = c.V;
    veh[0].brake_co    = c.brake_co;
    ground_and_water_contact();
    for (int g = 0; g < 3; ++g) EXPECT_NEAR(fms.brake_hold_co[g], c.peak, 1e-6f) << c.what << ", gear " << g;
  }
  atm.rway_fric_code = 0;
}

TEST_F(ContactStep, YawHoldStopsASlowTurnOnTheGround) {
  place(rest_height());
  ground_and_water_contact();
  flt[0].R    = 2;
  flt[0].Rrad = 2 * con.degtorad;
  flt[0].Rdot = 0;
  low_speed_yaw_hold();
  EXPECT_EQ(flt[0].R, 0.0f) << "a = 1, b = 1";
  flt[0].R = 10;  // a real turn is kept
  low_speed_yaw_hold();
  EXPECT_EQ(flt[0].R, 10.0f);
}

// ---------------------------------------------------------------------------
// Water: one flat-bottomed float, 4 m long and 1 m wide, under the aircraft.
// ---------------------------------------------------------------------------

namespace {

class WaterStep : public ContactStep {
protected:
  void SetUp() override {
    ContactStep::SetUp();
    flat_ground_lay(40, -100, 0.0f, SURFACE_WATER);
    for (veh_gear_struct& g : veh[0].gear) g.gear_type = 0;
    veh_part_struct& b = veh[0].part[56];
    b.part_eq          = 1;
    b.part_y           = -0.5f;
    b.s_dim            = 3;
    b.r_dim            = 8;
    for (int s = 0; s < 3; ++s)
      for (int r = 0; r < 8; ++r) {
        b.geo_xyz[s][r][0] = -(r - 4) * 0.25f;
        b.geo_xyz[s][r][2] = 2.0f * s - 2;
      }
    flt[0].terrain_y_cg = 0;
    mnw.totl_time       = 10;
  }
};

}  // namespace

TEST_F(WaterStep, AnchorHoldsAndSplashes) {
  ground_and_water_contact();
  EXPECT_EQ(flt[0].onground_any, 1);
  ASSERT_EQ(SOUND_test_calls().size(), 1u);
  EXPECT_EQ(SOUND_test_calls()[0].snd_en, 41);
  // The brake drops the anchor where the aircraft is; 100 m east of it the
  // pull is the 2 m/s^2 limit.
  stg.parkbrake         = 0.6f;
  flt[0].dob_x          = 100;
  flt[0].fside_gear_acf = 0;
  ground_and_water_contact();
  EXPECT_FLOAT_EQ(flt[0].fside_gear_acf, -2 * kMass);
  EXPECT_EQ(SOUND_test_calls().size(), 1u) << "one splash per 1.5 s";
  // A body of fewer than 8 points around floats on nothing.
  veh[0].part[56].r_dim = 6;
  ground_and_water_contact();
  EXPECT_EQ(flt[0].onground_any, 0);
}

TEST_F(WaterStep, ScoopFillsIn12SecondsAndDumpsIn4) {
  veh[0].jett_is_water = 1;
  veh[0].m_jettison    = 1200;
  stg.water_scoop      = 1;
  float t              = 0;
  while (flt[0].m_jettison < 1200 && t < 20) {
    ground_and_water_contact();
    t += mnw.prd_FM;
  }
  EXPECT_NEAR(t, 12, 0.01);
  stg.water_scoop         = 0;
  flt[0].is_dumping_water = 1;
  t                       = 0;
  while (flt[0].is_dumping_water && t < 20) {
    ground_and_water_contact();
    t += mnw.prd_FM;
  }
  EXPECT_NEAR(t, 4, 0.01);
  EXPECT_EQ(flt[0].m_jettison, 0.0f);
}

TEST_F(ContactStep, WingTipsAndBellyTouchDown) {
  for (veh_gear_struct& g : veh[0].gear) g.gear_type = 0;  // gear up
  // Wing 8 (left), two elements of 3 m from (-1, 0, 0): the tip at x -7.
  veh_struct&      v    = veh[0];
  flt_wing_struct& fw   = flt[0].wing[8];
  v.part[8].part_eq     = 1;
  v.part[8].part_x      = -1;
  v.part[8].scon        = 50000;
  v.wing[8].els         = 2;
  v.wing[8].element_len = 3;
  v.wing[8].lat_sign    = -1;
  fw.cos_act_sweep = fw.cos_act_dihed = 1;
  fw.sin_act_sweep = fw.sin_act_dihed = 0;
  // Body 56: keel points (index r_dim / 2) at y -1, side points (0) at -0.5.
  veh_part_struct& b = v.part[56];
  b.part_eq          = 1;
  b.scon             = 40000;
  b.s_dim            = 3;
  b.r_dim            = 8;
  for (int s = 0; s < 3; ++s) {
    b.geo_xyz[s][4][1] = -1;
    b.geo_xyz[s][0][1] = -0.5f;
    b.geo_xyz[s][4][2] = b.geo_xyz[s][0][2] = 2.0f * s;
  }
  // Level at 0.99 m: the keel of stations 0 and 2 is 1 cm in, at a quarter
  // of the body's spring; the tip is clear.
  place(0.99);
  ground_and_water_contact();
  EXPECT_NEAR(flt[0].fnrml_gear_acf, 2 * 0.25f * 40000 * 0.01f, 0.5f);
  EXPECT_EQ(flt[0].onground_any, 0) << "only gear set the flags";
  // Rolled 10 degrees left the tip meets the ground: its full spring.
  const float roll = -10 * con.degtorad;
  flt[0].phi       = -10;
  flt[0].sin_phi   = std::sin(roll);
  flt[0].cos_phi   = std::cos(roll);
  // At 1 m the keel is clear and the tip, 7 m out, is 7 sin 10 - 1 m in;
  // the normal force has cos 10 of it along the aircraft's own y axis.
  place(1.0);
  flt[0].fnrml_gear_acf = 0;
  ground_and_water_contact();
  const float depth = 7 * std::sin(-roll) - 1.0f;
  EXPECT_NEAR(flt[0].fnrml_gear_acf, 50000 * depth * std::cos(roll), 50000 * depth * 0.02f);
}

TEST_F(ContactStep, CycleDumpOfAWheel) {
  place(rest_height());
  mnw.cyc_out = 1;
  flight_test::StreamCapture log(cyc);
  ground_and_water_contact();
  mnw.cyc_out            = 0;
  const std::string text = log.text();
  const std::string bullets3(3, (char)0xA5);
  EXPECT_NE(text.find(bullets3 + "GROUND-CONTACT ON LAND GEAR 0:" + std::string(67, (char)0xA5) + "\n"),
            std::string::npos);
  EXPECT_NE(text.find("slide_x_rat_tir=   0.00000.\n"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("RUNNING GEAR FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM" + std::string(33, (char)0xA5)),
            std::string::npos);
  EXPECT_NE(text.find("After landing gear:\n\tf_axil="), std::string::npos);
}
