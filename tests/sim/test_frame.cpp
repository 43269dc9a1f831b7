// Case tables of the per-aircraft frame, the control step and the two
// half-steps, on designs set up in code.

#include <gtest/gtest.h>

#include <cmath>

#include "core/terrain_query.h"
#include "flightmodel/FLTUTIL.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "sim_test_support.h"

namespace {

constexpr double R_EARTH = 6378145.0;
// A slot that neither the full simulation, the traffic guidance nor the
// network moves: only the work every aircraft gets shows.
constexpr int FRAME_HELD_SLOT = -1;

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::reset_sim();
    con.planet_rad = (float)R_EARTH;
    con.lcl_g      = 0.0f;  // no gravity: the velocities stay as set
    mnw.prd_FM     = 0.05f;
    flt[0].q[0]    = 1.0f;
    // The region centred on the equator and the prime meridian.
    env.lat_sou = -1.0f, env.lon_wes = -1.5f;
    vec_apt.clear();
  }
  void TearDown() override {
    vec_apt.clear();
    sim_test::reset_sim();
  }
  void power_on() {
    stg.battery             = 1;
    flt[0].engn[0].bat_volt = 1.0f;
  }
};

// ---------------------------------------------------------------------------
// The per-aircraft step
// ---------------------------------------------------------------------------

TEST_F(Frame, ViewThatFreezesEverything) {
  power_on();
  flt_struct& f = flt[1];
  f.update_type = FRAME_HELD_SLOT;
  f.dob_x = 10, f.str_lite = 1, f.engn[0].tacrad_PROP = 10, veh[1].engn[0].prop_dir = 1;
  f.the         = 30;
  mnw.totl_time = 14.0f / 15.0f;  // slot 1's flash
  ren.view_type_act = 1542;
  PLANE_math_in_flight(1);
  EXPECT_EQ(f.dob_lat, 0.0);  // not converted
  EXPECT_EQ(f.str_inflash, 0);
  EXPECT_EQ(f.engn[0].prop_ang_deg, 0.0f);
  EXPECT_EQ(f.sin_the, 0.0f);  // no deflections either
  ren.view_type_act = 1000;
  PLANE_math_in_flight(1);
  EXPECT_EQ(f.str_inflash, 1);
  EXPECT_NEAR(f.sin_the, 0.5f, 1e-6);
  EXPECT_NE(f.engn[0].prop_ang_deg, 0.0f);
}

TEST_F(Frame, ReplayHoldsTheUserAndTrafficButMovesParts) {
  flt[0].vx = 50, flt[0].the = 30;
  mnw.replay_mode = 1;
  PLANE_math_in_flight(0);
  EXPECT_EQ(flt[0].dob_x, 0.0);  // no integration during a replay
  EXPECT_NEAR(flt[0].sin_the, 0.5f, 1e-6);
  mnw.replay_mode = 0;
  PLANE_math_in_flight(0);
  EXPECT_NEAR(flt[0].dob_x, 50 * 0.05, 1e-4);
}

TEST_F(Frame, PositionToLatitudeLongitudeElevation) {
  struct {
    float  lat_sou, lon_wes;
    double x, y, lat, lon, ele;
  } cases[] = {
      // The region centre at sea level.
      {46, -123.5, 0, 0, 47, -122, 0},
      // 1000 m east of a centre on the equator.
      {-1, -1.5, 1000, 0, 0, std::asin(1000 / std::sqrt(R_EARTH * R_EARTH + 1e6)) * 180 / M_PI,
       std::sqrt(R_EARTH * R_EARTH + 1e6) - R_EARTH},
      // 1000 m up over the centre.
      {-1, -1.5, 0, 1000, 0, 0, 1000},
  };
  flt[1].update_type = FRAME_HELD_SLOT;
  for (auto& c : cases) {
    env.lat_sou = c.lat_sou, env.lon_wes = c.lon_wes;
    flt[1].dob_x = c.x, flt[1].dob_y = c.y, flt[1].dob_z = 0;
    PLANE_math_in_flight(1);
    EXPECT_NEAR(flt[1].dob_lat, c.lat, 1e-9) << c.x;
    EXPECT_NEAR(flt[1].dob_lon, c.lon, 1e-9) << c.x;
    EXPECT_NEAR(flt[1].dob_ele, c.ele, 1e-6) << c.x;
    EXPECT_EQ(flt[1].dat_lat, (float)flt[1].dob_lat);
  }
  // A longitude past 180 wraps to -180.
  env.lat_sou = -1, env.lon_wes = 178.5f;
  flt[1].dob_x = 1000, flt[1].dob_y = 0;
  PLANE_math_in_flight(1);
  EXPECT_LT(flt[1].dob_lon, -179.99);
  EXPECT_GE(flt[1].dob_lon, -180.0);
  // Near the pole the sines stay in range: finite results.
  env.lat_sou = 88, env.lon_wes = 0;
  flt[1].dob_x = 2.0e5, flt[1].dob_z = -2.0e5;
  PLANE_math_in_flight(1);
  EXPECT_TRUE(std::isfinite(flt[1].dob_lat));
  EXPECT_TRUE(std::isfinite(flt[1].dob_lon));
}

TEST_F(Frame, StrobeBeaconAndPropellerDiscs) {
  power_on();
  for (int p : {0, 1}) flt[p].str_lite = 1, flt[p].bea_lite = 1, flt[p].update_type = FRAME_HELD_SLOT;
  struct {
    int   p;
    float t;
    int   flash;
  } strobes[] = {{0, 1.0f, 1}, {0, 1.02f, 1}, {0, 1.04f, 0}, {0, 1.5f, 0}, {1, 1.0f, 0}, {1, 14.0f / 15.0f, 1}};
  for (auto& c : strobes) {
    mnw.totl_time = c.t;
    PLANE_math_in_flight(c.p);
    EXPECT_EQ(flt[c.p].str_inflash, c.flash) << c.p << " " << c.t;
  }
  mnw.totl_time = 0.3f;
  PLANE_math_in_flight(1);
  EXPECT_NEAR(flt[1].bea_alpha, 0.5f + 0.5f * std::sin(4.0f * (0.3f + 1.5f)), 1e-5);
  flt[0].engn[0].bat_volt = 0;  // no power: dark
  PLANE_math_in_flight(1);
  EXPECT_EQ(flt[1].bea_alpha, 0.0f);
  EXPECT_EQ(flt[1].str_inflash, 0);
  // Discs: 20 rad/s drawn at 180 deg/s, 10 rad/s at its own 573 deg/s, by sense.
  mnw.prd_FM = 0.1f;
  struct {
    float w, dir, ang;
  } discs[] = {{20, 1, 342}, {10, 1, 360 - 57.29578f}, {10, -1, 57.29578f}};
  for (auto& c : discs) {
    flt[1].engn[0].prop_ang_deg = 0, flt[1].engn[0].tacrad_PROP = c.w, veh[1].engn[0].prop_dir = c.dir;
    PLANE_math_in_flight(1);
    EXPECT_NEAR(flt[1].engn[0].prop_ang_deg, c.ang, 1e-3) << c.w << " " << c.dir;
  }
  veh[1].engn[0].engn_type = 4;  // a jet has no disc
  flt[1].engn[0].prop_ang_deg = 0;
  PLANE_math_in_flight(1);
  EXPECT_EQ(flt[1].engn[0].prop_ang_deg, 0.0f);
}

// ---------------------------------------------------------------------------
// The control step
// ---------------------------------------------------------------------------

TEST_F(Frame, ComputerFliesTakeOffAndCruise) {
  vec_apt.resize(1);
  vec_apt[0].rwy.resize(2);
  vec_apt[0].rwy[1].psi_true = 90;
  env.mag_var = 5, msc.ai_flys = 1, msc.loc_apt_wrl = 0, msc.lcl_rwy_ram = 1;
  flt_struct& f = flt[0];
  f.y_agl_mtr   = 2, f.psi_mag_act = 90;
  // Knobs for every target: the autopilot's entry syncs leave the targets
  // as the computer wrote them.
  veh[0].has_asi_set = veh[0].has_hdg_set = veh[0].has_vvi_set = veh[0].has_alt_set = 1;
  update_with_fullsim1(0);
  EXPECT_FLOAT_EQ(nav.hdg_hold_mag[0], 95);
  EXPECT_FLOAT_EQ(mnw.YK_hdng, 1.0f);  // 2.5, limited
  EXPECT_FLOAT_EQ(f.handle_rat_req, 0.33f);
  EXPECT_EQ(f.gear_handle, 1);
  EXPECT_EQ(nav.mode_thro, AP_THRO_SPEED);
  EXPECT_FLOAT_EQ(f.disp_rat, 0.75f);
  msc.backwards = 1;
  update_with_fullsim1(0);
  EXPECT_FLOAT_EQ(nav.hdg_hold_mag[0], 275);
  // Indices outside the lists keep the heading target.
  for (auto [a, r] : {std::pair{0, 2}, {0, -1}, {3, 0}, {-1, 0}}) {
    msc.loc_apt_wrl = a, msc.lcl_rwy_ram = r;
    nav.hdg_hold_mag[0] = 12;
    update_with_fullsim1(0);
    EXPECT_FLOAT_EQ(nav.hdg_hold_mag[0], 12) << a << " " << r;
  }
  // Above 10 m: flaps and gear up in the same frame, random heading and
  // height once the change time has passed.
  f.y_agl_mtr   = 20;
  mnw.totl_time = 200;
  SYS_test_rand_script({16383, 32767, 0, 32767});
  update_with_fullsim1(0);
  EXPECT_FLOAT_EQ(f.handle_rat_req, 0.0f);
  EXPECT_EQ(f.gear_handle, 0);
  EXPECT_NEAR(nav.hdg_hold_mag[0], 16383 * 360.0f / 32767, 1e-3);
  EXPECT_NEAR(nav.alt_hold_ft_use, 3000, 1e-3);  // G 0 + 3000 + 0
  EXPECT_EQ(nav.alt_hold_ft_dial, nav.alt_hold_ft_use);
  SYS_test_rand_reset();
}

TEST_F(Frame, ComputerFliesRestarts) {
  msc.ai_flys    = 1;
  flt_struct& f  = flt[0];
  f.y_agl_mtr    = 2;
  // Stopped at 140 degrees of bank restarts, at 130 not.
  struct {
    float v, phi;
    int   n;
  } banks[] = {{0.5f, 140, 1}, {0.5f, -140, 1}, {0.5f, 130, 0}, {2.0f, 170, 0}};
  for (auto& c : banks) {
    SIM_test_reset_least();
    f.V_msc = c.v, f.phi = c.phi;
    update_with_fullsim1(0);
    EXPECT_EQ(SIM_test_restart_count(), c.n) << c.phi;
  }
  f.phi = 0;
  // Several failures: one restart, all cleared.
  SIM_test_reset_least();
  f.fail_stat[10] = f.fail_stat[200] = f.fail_stat[589] = FAIL_STAT_FAILED;
  update_with_fullsim1(0);
  EXPECT_EQ(SIM_test_restart_count(), 1);
  EXPECT_EQ(f.fail_stat[589], 0);
  // Empty tanks: refilled to half the capacity, within each tank's share.
  SIM_test_reset_least();
  veh[0].num_engines = 1, veh[0].m_fuel_tot = 100, veh[0].num_tanks = 2;
  veh[0].tank_rat[0] = 0.2f, veh[0].tank_rat[1] = 0.8f;
  update_with_fullsim1(0);
  EXPECT_EQ(SIM_test_restart_count(), 1);
  EXPECT_FLOAT_EQ(f.m_fuel[0], 20);
  EXPECT_FLOAT_EQ(f.m_fuel[1], 25);
  EXPECT_EQ(f.m_fuel[2], 0.0f);
}

TEST_F(Frame, AxesOnTheAircraft) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  v.num_engines = 1, v.num_thrustpoints = 1, v.throt_max_FWD = 1;
  // Yoke demands beyond the range are limited.
  mnw.assigned[1] = 1, mnw.axis[1] = 1.5f;
  mnw.assigned[2] = 1, mnw.axis[2] = -3.0f;
  update_with_fullsim1(0);
  EXPECT_EQ(mnw.YK_ptch, 1.0f);
  EXPECT_EQ(mnw.YK_roll, -1.0f);
  // The network's pitch wins.
  net.getting_ptch = 1, mnw.YK_ptch = 0.2f;
  update_with_fullsim1(0);
  EXPECT_FLOAT_EQ(mnw.YK_ptch, 0.2f);
  net.getting_ptch = 0;
  // Throttle axis; with the autothrottle in mode 10 and AC power it has no effect.
  mnw.assigned[4] = 1, mnw.axis[4] = 0.6f;
  update_with_fullsim1(0);
  EXPECT_FLOAT_EQ(f.engn[0].thro_ref, 0.6f);
  power_on();
  stg.inverter[0] = 1, nav.mode_thro = AP_THRO_SPEED, mnw.axis[4] = 0.2f;
  update_with_fullsim1(0);
  EXPECT_EQ(mnw.assigned[4], 0);
  EXPECT_NE(f.engn[0].thro_ref, 0.2f);
  nav.mode_thro = 0;
  // A glider flies its speed brakes with the throttle axis.
  v.num_engines = 0;
  for (auto [a, s] : {std::pair{1.0f, 0.0f}, {0.0f, 1.0f}}) {
    mnw.assigned[4] = 1, mnw.assigned[13] = 0, mnw.axis[4] = a;
    update_with_fullsim1(0);
    EXPECT_FLOAT_EQ(f.sbrk_rqst, s) << a;
  }
  // Unless an axis is the speed brake's own.
  mnw.joy_AXIS_use[3] = 13, mnw.assigned[4] = 1, mnw.assigned[13] = 0, mnw.axis[4] = 1.0f, f.sbrk_rqst = 0.5f;
  update_with_fullsim1(0);
  EXPECT_FLOAT_EQ(f.sbrk_rqst, 0.5f);
  mnw.joy_AXIS_use[3] = 0;
  // A helicopter takes the throttle axis as collective: lever 1 asks the smallest pitch.
  v.num_engines = 1, v.collective_EQ = 1, v.collective_en = 0;
  v.engn[0].prop_type = 3, v.engn[0].min_pitch = 0, v.engn[0].max_pitch = 10;
  f.engn[0].prop_mode = 1, f.engn[0].thro_ref = 0.3f;
  mnw.assigned[4] = 1, mnw.axis[4] = 0.25f;
  update_with_fullsim1(0);
  EXPECT_FLOAT_EQ(f.engn[0].pitch_deg_ref, 7.5f);
  EXPECT_FLOAT_EQ(f.engn[0].thro_ref, 0.3f);  // the throttle itself is untouched
  mnw.joy_AXIS_use[0] = 5, mnw.assigned[4] = 1;  // an axis of its own for the collective
  update_with_fullsim1(0);
  EXPECT_FLOAT_EQ(f.engn[0].thro_ref, 0.25f);
  // Trims from 0..1 axes.
  mnw.assigned[15] = 1, mnw.axis[15] = 0.75f;
  v.max_trim_elev  = 1;
  update_with_fullsim1(0);
  EXPECT_FLOAT_EQ(f.elev_trim, 0.5f);
}

// ---------------------------------------------------------------------------
// The two half-steps
// ---------------------------------------------------------------------------

TEST_F(Frame, TrueVerticalSpeedAndFirstFrameLift) {
  flt_struct& f = flt[0];
  f.vy          = 5.0f, f.vx = 20.0f;
  update_with_fullsim2(0);
  EXPECT_FLOAT_EQ(f.Vh_fpm, 5.0f * con.msctofpm);  // at the centre the turn is the identity
  EXPECT_NEAR(f.V_msc, std::sqrt(425.0f), 1e-4);
  EXPECT_NEAR(f.dob_x, 1.0, 1e-5);
  EXPECT_NEAR(mnw.dis_travelled, 0.05f * std::sqrt(425.0f), 1e-5);
  EXPECT_FLOAT_EQ(mnw.prd_FM, 0.05f);  // halved and doubled back
  // One degree north of the centre, level flight north reads a descent:
  // the local frame tilts against the true vertical.
  f.dob_lat = 1.0, f.vy = 0, f.vx = 0, f.vz = -100;
  update_with_fullsim2(0);
  EXPECT_NEAR(f.Vh_fpm, 100.0f * std::sin(1.0f * con.degtorad) * con.msctofpm, 5.0f);
  // First frames: an aircraft below the terrain is lifted to it plus its
  // standing height.
  f.dob_lat = 0, f.vz = 0;
  veh[0].h_eqlbm        = 1.5f;
  f.dob_y               = -50;
  mnw.first_miss_cycle  = 1;
  update_with_fullsim2(0);
  const float ground = return_terrain_y((float)f.dob_x, (float)f.dob_z, 0);
  EXPECT_NEAR(f.dob_y, ground + 1.5f, 1e-4);
  EXPECT_NEAR(f.y_agl_mtr, 0.0f, 1e-4);
  mnw.first_miss_cycle = 0;
  f.dob_y              = ground - 50;
  update_with_fullsim2(0);
  EXPECT_NEAR(f.dob_y, ground - 50, 1e-4);
}

TEST_F(Frame, CarriedAndStabilityOffset) {
  flt_struct& f = flt[0];
  flt[1].phi = 10, flt[1].the = 5, flt[1].psi = 30;
  flt[1].sin_phi = std::sin(10 * con.degtorad), flt[1].cos_phi = std::cos(10 * con.degtorad);
  flt[1].sin_the = std::sin(5 * con.degtorad), flt[1].cos_the = std::cos(5 * con.degtorad);
  flt[1].sin_psi = 0.5f, flt[1].cos_psi = std::cos(30 * con.degtorad);
  flt[1].dob_x = 100, flt[1].dob_y = 2000, flt[1].dob_z = 300;
  veh[1].jett_xyz[1] = -2.0f;  // carrier's sling point 2 m below its centre
  veh[0].jett_xyz[1] = 1.0f;   // ours 1 m above
  stg.car_inprog     = 1;
  f.vx = 80, f.vy = 10;  // its own velocities do not move it
  update_with_fullsim2(0);
  EXPECT_NEAR(f.phi, 10, 1e-3);
  EXPECT_NEAR(f.the, 5, 1e-3);
  EXPECT_NEAR(f.psi, 30, 1e-3);
  float dx, dy, dz;
  any_to_wrl(0, -3, 0, &dx, &dy, &dz, flt[1].sin_psi, flt[1].cos_psi, flt[1].sin_the, flt[1].cos_the, flt[1].sin_phi,
             flt[1].cos_phi);
  EXPECT_NEAR(f.dob_x, 100 + dx, 1e-4);
  EXPECT_NEAR(f.dob_y, 2000 + dy, 1e-4);
  EXPECT_NEAR(f.dob_z, 300 + dz, 1e-4);
  stg.car_inprog = 0;
  // A stability request of 2 pitches up by one degree once (it then reads 1,
  // and the flight model's report of the next sub-step clears it).
  f.q[0] = 1, f.q[1] = f.q[2] = f.q[3] = 0;
  f.vx = f.vy = 0;
  msc.stab_ptch_test = 2;
  update_with_fullsim2(0);
  EXPECT_NEAR(f.the, 1.0f, 1e-4);
  EXPECT_NE(msc.stab_ptch_test, 2);
  update_with_fullsim2(0);
  EXPECT_NEAR(f.the, 1.0f, 1e-4);
  msc.stab_hdng_test = 2;
  update_with_fullsim2(0);
  EXPECT_NEAR(f.psi, 359.0f, 1e-3);
}

TEST_F(Frame, GroundProximityStates) {
  flt_struct& f = flt[0];
  veh[0].warn1_EQ = 1, stg.warn_bb = 1, mnw.puff05 = 1;
  const float ground = return_terrain_y(0, 0, 0);
  struct {
    float agl_ft, vvi, pull, sink, gear;
    int   handle;
    float vfe;
  } cases[] = {
      // At 1000 ft the sink-rate limit is -2600 fpm and the pull-up limit -3700.
      {1000, -2590, 0, 0, 0, 1, 100}, {1000, -2610, 0, 1, 0, 1, 100}, {1000, -3690, 0, 1, 0, 1, 100},
      {1000, -3710, 1, 0, 0, 1, 100}, {3000, -9000, 0, 0, 0, 1, 100},
      // Gear up below 500 ft, descending slower than Vfe (the aircraft does
      // about 58 kt here).
      {400, -100, 0, 0, 1, 0, 100}, {400, -100, 0, 0, 0, 1, 100}, {400, -100, 0, 0, 0, 0, 40}};
  for (auto& c : cases) {
    f.dob_y = ground + c.agl_ft * con.fttomtrs, f.vy = c.vvi / con.msctofpm, f.vx = 0, f.vz = -30;
    f.gear_handle = c.handle, veh[0].Vfe_kts = c.vfe;
    // Two sub-steps move it a little: start high enough to end at the height.
    f.dob_y -= f.vy * 0.05;
    update_with_fullsim2(0);
    EXPECT_EQ(stg.BB_pullup, c.pull) << c.agl_ft << " " << c.vvi;
    EXPECT_EQ(stg.BB_sinkrate, c.sink) << c.agl_ft << " " << c.vvi;
    EXPECT_EQ(stg.BB_gear, c.gear) << c.agl_ft << " " << c.vvi;
  }
}

TEST_F(Frame, OnlySlotZeroIntegrates) {
  EXPECT_THROW(update_with_fullsim2(1), TestAlert);
  EXPECT_THROW(update_with_fullsim1(2), TestAlert);
}

}  // namespace

namespace {

// Traffic slots placed by the frame's start-up steps are flown as traffic:
// a frame over every slot never asks the user's control step for them.
TEST_F(Frame, TrafficSlotsAreNotTheUsers) {
  for (int p = 2; p < 4; p++) clear_acf(p), clear_flt(p);
  for (int p = 1; p < 4; p++) {
    flt[p].update_type = 0;
    init_flt_p_other_ai(p);
    EXPECT_EQ(flt[p].update_type, 1) << p;
  }
  for (int p = 3; p >= 0; p--) PLANE_math_in_flight(p);
  init_flt_p_other_ai(0);  // the user's slot is left alone
  EXPECT_EQ(flt[0].update_type, 0);
  for (int p = 2; p < 4; p++) clear_acf(p), clear_flt(p);
}

}  // namespace
