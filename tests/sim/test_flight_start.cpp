// The flight start on the built-in airport and on a second one: where the
// aircraft stands, which way it faces and how fast it moves for each
// placement, the airport committed afterwards, and the start-up state of
// switches and engines, cold and running.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aircraft/INITPLN.h"
#include "core/0_math_utils.h"
#include "core/terrain_query.h"
#include "models/SCN_START.h"
#include "nav/hl_least_nav.h"
#include "nav/ksbd.h"
#include "flightmodel/2_math_frame.h"
#include "sim/init_flt.h"
#include "sim_test_support.h"
#include "support/test_support.h"

namespace {

constexpr float kDeg = 0.017453292f;

bool on_runway(float x, float z) {
  int a, r, g, p;
  return find_rwy_pol(&a, &r, &g, &p, x, z) != 0;
}

class FlightStart : public ::testing::Test {
protected:
  void SetUp() override {
    sim_test::reset_world_trainer_at_ksbd();
  }
  void TearDown() override { sim_test::clear_world(); }

  // The runway centre in the local frame, at the field elevation.
  static void centre(const least_apt_record& r, double* x, double* y, double* z) {
    xdob_xyz_with_latlonel(x, y, z, (float)r.lat, (float)r.lon, r.ele_mtrs);
  }
  // Grid correction at KSBD: east of the region's centre (117.5 W) true
  // north lies west of grid north, by the longitude difference times the
  // sine of the latitude.
  static float ksbd_grid() { return (float)((-117.5 - ksbd::lon) * std::sin(ksbd::lat * kDeg)); }
  static void  expect_committed(const char* id) {
    EXPECT_STREQ(msc.apt_id_str_NOW, id);
    EXPECT_EQ(msc.loc_apt_wrl, 0);
    EXPECT_EQ(msc.lcl_rwy_ram, 0);
  }
};

TEST_F(FlightStart, BuiltInAirportRecordAndRegion) {
  ASSERT_EQ(vec_apt.size(), 1u);
  const vec_apt_struct& a = vec_apt[0];
  EXPECT_STREQ(a.apt_id, "KSBD");
  EXPECT_EQ(a.apt_type, 1);
  EXPECT_FLOAT_EQ(a.ele_mtrs, 1159 * 0.3048f);  // 353.26 m
  ASSERT_EQ(a.rwy.size(), 1u);
  EXPECT_EQ(std::string(a.rwy[0].num_str, 3), "06x");
  EXPECT_FLOAT_EQ(a.rwy[0].len, 3048.0f);
  EXPECT_FLOAT_EQ(a.rwy[0].width, 200 * 0.3048f);  // 60.96 m
  EXPECT_FLOAT_EQ(a.rwy[0].psi_true, 70.4f);  // published: 070.4 true
  ASSERT_EQ(a.sta.size(), 1u);
  EXPECT_EQ(apt_lcl_max, 0);
  EXPECT_EQ(apt_lcl_to_wrl[0], 0);
  ASSERT_EQ(apt_hash.size(), 1u);
  EXPECT_EQ(apt_hash.begin()->first, 'K' | 'S' << 8 | 'B' << 16 | 'D' << 24);
  EXPECT_EQ(env.lat_sou, 33.0f);
  EXPECT_EQ(env.lon_wes, -119.0f);
  // The region centre is 34 N, 117.5 W: KSBD lies about 24 km east and
  // 11 km north of it (z is south).
  double x, y, z;
  centre(least_ksbd_record(), &x, &y, &z);
  EXPECT_NEAR(x, 0.265 * 111195 * std::cos(34.05 * kDeg), 300);
  EXPECT_NEAR(z, -0.0954 * 111195, 300);
  EXPECT_NEAR(return_terrain_y((float)x, (float)z, 0), y, 0.01);
}

TEST_F(FlightStart, RunwayStartTenMetresInsideTheEnd) {
  init_flt_0(608, 601);
  const flt_struct& f = flt[0];
  double            cx, cy, cz;
  centre(least_ksbd_record(), &cx, &cy, &cz);
  const float psi = 70.4f + ksbd_grid();
  EXPECT_NEAR(f.psi, psi, 1e-3);
  EXPECT_NEAR(ksbd_grid(), -0.1486, 1e-3);
  // (3048 - 20) / 2 = 1514 m back along the heading.
  EXPECT_NEAR(f.dob_x, cx - std::sin(psi * kDeg) * 1514.0, 0.05);
  EXPECT_NEAR(f.dob_z, cz + std::cos(psi * kDeg) * 1514.0, 0.05);
  EXPECT_NEAR(f.dob_y - f.terrain_y_cg, 1.5, 1e-4);
  EXPECT_NEAR(f.terrain_y_cg, cy, 0.05);  // the runway's surface bumps
  EXPECT_FLOAT_EQ(f.the, 2.0f);
  EXPECT_EQ(f.V_msc, 0.0f);
  EXPECT_EQ(f.vx, 0.0f);
  EXPECT_EQ(f.vz, 0.0f);
  // The flat ground is level in the local frame: nearer the region's centre
  // it lies lower on the sphere, by (r0^2 - r1^2) / 2R for distances r0, r1
  // from the centre.
  const double r0 = std::hypot(cx, cz), r1 = std::hypot(f.dob_x, f.dob_z);
  EXPECT_NEAR(f.dob_ele, 353.2632 + 1.5 - (r0 * r0 - r1 * r1) / (2 * con.planet_rad), 0.06);
  expect_committed("KSBD");
  EXPECT_STREQ(msc.apt_id_str_PRF, "KSBD");
  // The terrain box holds the runway strip: 3048 m long and 60.96 m wide,
  // turned by the grid heading.
  const double ex = 3048 * std::sin(psi * kDeg) + 60.96 * std::cos(psi * kDeg);
  const double ez = 3048 * std::cos(psi * kDeg) + 60.96 * std::sin(psi * kDeg);
  EXPECT_NEAR(msc.loc_apt_max_x - msc.loc_apt_min_x, ex, 0.1);
  EXPECT_NEAR(msc.loc_apt_max_z - msc.loc_apt_min_z, ez, 0.1);
  EXPECT_NEAR(0.5 * (msc.loc_apt_max_x + msc.loc_apt_min_x), cx, 0.05);
  EXPECT_NEAR(0.5 * (msc.loc_apt_max_z + msc.loc_apt_min_z), cz, 0.05);
  EXPECT_TRUE(on_runway((float)f.dob_x, (float)f.dob_z));
}

TEST_F(FlightStart, BackwardsUsesTheOtherEnd) {
  msc.backwards = 1;
  init_flt_0(608, 601);
  double cx, cy, cz;
  centre(least_ksbd_record(), &cx, &cy, &cz);
  const float psi = 250.4f + ksbd_grid();
  EXPECT_NEAR(flt[0].psi, psi, 1e-3);
  EXPECT_NEAR(flt[0].dob_x, cx - std::sin(psi * kDeg) * 1514.0, 0.05);
  EXPECT_NEAR(flt[0].dob_z, cz + std::cos(psi * kDeg) * 1514.0, 0.05);
  expect_committed("KSBD");
}

TEST_F(FlightStart, HeliportStandsOnTheCentre) {
  for (int type : {17, 20}) {
    vec_apt[0].apt_type = (uint8_t)type;
    init_flt_0(608, 601);
    double cx, cy, cz;
    centre(least_ksbd_record(), &cx, &cy, &cz);
    EXPECT_NEAR(flt[0].dob_x, cx, 0.01) << type;
    EXPECT_NEAR(flt[0].dob_z, cz, 0.01) << type;
  }
}

TEST_F(FlightStart, FinalApproaches) {
  struct Case {
    int   placement, engines;
    float nm, glide;
  } cases[] = {{602, 0, 3, 6}, {603, 1, 10, 3}, {602, 2, 3, 3}};
  for (const Case& c : cases) {
    veh[0].num_engines = c.engines;
    init_flt_0(608, c.placement);
    const flt_struct& f = flt[0];
    double            cx, cy, cz;
    centre(least_ksbd_record(), &cx, &cy, &cz);
    const float  psi = 70.4f + ksbd_grid();
    const double D   = c.nm * 1852.0;
    EXPECT_NEAR(f.dob_x, cx - std::sin(psi * kDeg) * (1514.0 + D), 0.5) << c.placement;
    EXPECT_NEAR(f.dob_z, cz + std::cos(psi * kDeg) * (1514.0 + D), 0.5) << c.placement;
    EXPECT_NEAR(f.dob_y, cy + 1.5 + D * std::sin(c.glide * kDeg), 0.01) << c.placement;
    EXPECT_EQ(f.the, 0.0f);
    // Earth's own reference: the scaling comes to 1.
    EXPECT_NEAR(f.V_msc, 30.0f, 0.05f);
    EXPECT_NEAR(f.vx, std::sin(psi * kDeg) * f.V_msc, 1e-3);
    EXPECT_NEAR(f.vz, -std::cos(psi * kDeg) * f.V_msc, 1e-3);
    expect_committed("KSBD");
  }
}

TEST_F(FlightStart, RampKeepsItsOwnHeading) {
  msc.lcl_rwy_ram = 4;  // clamped to the one start location
  init_flt_0(608, 600);
  const vec_sta_struct& s = vec_apt[0].sta[0];
  EXPECT_FLOAT_EQ(flt[0].psi, 70.4f);
  double sx, sy, sz;
  xdob_xyz_with_latlonel(&sx, &sy, &sz, s.lat, s.lon, vec_apt[0].ele_mtrs);
  EXPECT_NEAR(flt[0].dob_x, sx, 0.01);
  EXPECT_NEAR(flt[0].dob_z, sz, 0.01);
  EXPECT_NEAR(flt[0].dob_y, flt[0].terrain_y_cg + 1.5, 1e-3);
  EXPECT_EQ(flt[0].V_msc, 0.0f);
  // Beside the runway, not on it.
  EXPECT_FALSE(on_runway((float)sx, (float)sz));
  expect_committed("KSBD");
}

TEST_F(FlightStart, RunwayIndexClampedToTheLast) {
  msc.lcl_rwy_ram = 9;
  msc.loc_apt_wrl = -3;
  init_flt_0(608, 601);
  double cx, cy, cz;
  centre(least_ksbd_record(), &cx, &cy, &cz);
  const float psi = 70.4f + ksbd_grid();
  EXPECT_NEAR(flt[0].dob_x, cx - std::sin(psi * kDeg) * 1514.0, 0.05);
  expect_committed("KSBD");
}

TEST_F(FlightStart, CustomStartBelowTheTerrainIsLifted) {
  stg.cus_lat      = 34.2f;
  stg.cus_lon      = -117.3f;
  stg.cus_alt_mtrs = 100.0f;
  stg.cus_psi_true = 45.0f;
  stg.cus_v_msc    = 50.0f;
  stg.cus_pwr      = 0.65f;
  init_flt_0(1200, 0);
  const flt_struct& f = flt[0];
  EXPECT_NEAR(f.dob_y, f.terrain_y_cg + 1.5, 1e-3);
  EXPECT_NEAR(f.dob_lat, 34.2, 1e-4);
  EXPECT_NEAR(f.dob_lon, -117.3, 1e-4);
  EXPECT_FLOAT_EQ(f.psi, 45.0f);
  EXPECT_FLOAT_EQ(f.V_msc, 50.0f);
  EXPECT_FLOAT_EQ(f.engn[0].thro_ref, 0.65f);
  expect_committed("KSBD");
}

TEST_F(FlightStart, ShipStartWithoutAShipFallsBackToTheRunway) {
  env.boat_x[0] = env.reg_x2_mtr;  // on the region's edge: not used
  init_flt_0(4800, 0);
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].l1, "I can't find one in the area!");
  EXPECT_EQ(stg.draw_boats, 1);
  double cx, cy, cz;
  centre(least_ksbd_record(), &cx, &cy, &cz);
  const float psi = 70.4f + ksbd_grid();
  EXPECT_NEAR(flt[0].dob_x, cx - std::sin(psi * kDeg) * 1514.0, 0.05);
  EXPECT_EQ(stg.parkbrake, 1.0f);
}

TEST_F(FlightStart, AnyAirportRecord) {
  // A sea-level field at 55.97 N, 37.6 E with runway 27 (270 true).
  least_apt_record r{"UTST", 55.97, 37.6, 0.0f, "27x", 2000.0f, 45.0f, 270.0f};
  std::memcpy(msc.apt_id_str_NOW, "UTST", 5);
  read_planet_nav_from(r);
  EXPECT_EQ(env.lat_sou, 55.0f);
  EXPECT_EQ(env.lon_wes, 36.0f);
  mnw.zulu_time = 0.0f;
  init_flt_0(608, 601);
  double cx, cy, cz;
  centre(r, &cx, &cy, &cz);
  const float grid = (float)(-0.1 * std::sin(55.97 * kDeg));
  const float psi  = 270.0f + grid;
  EXPECT_NEAR(flt[0].psi, psi, 1e-3);
  EXPECT_NEAR(flt[0].dob_x, cx - std::sin(psi * kDeg) * 990.0, 0.05);
  EXPECT_NEAR(flt[0].dob_z, cz + std::cos(psi * kDeg) * 990.0, 0.05);
  EXPECT_NEAR(flt[0].dob_y, cy + 1.5, 0.05);
  expect_committed("UTST");
  // 37.6 / 15 rounds to 3 hours.
  EXPECT_EQ(mnw.locl_time, 10800.0f);
}

TEST_F(FlightStart, NoAirportStartsAtTheRegionCentre) {
  vec_apt.clear();
  apt_lcl_max = -1;
  init_flt_0(608, 601);
  EXPECT_EQ(msc.loc_apt_wrl, -1);
  EXPECT_EQ(flt[0].dob_x, 0.0);
  EXPECT_EQ(flt[0].dob_z, 0.0);
  EXPECT_NEAR(flt[0].dob_y, flt[0].terrain_y_cg + 1.5, 1e-3);
}

// The wing tips where the design puts them right after a start, before any
// flight-model step (a paused start runs none): the lights and anything else
// placed along a wing read the current sweep and dihedral the start clears.
// A main wing of 5 m a side in 5 elements; the tip's lateral place is
// 5 cos(sweep) cos(dihedral), to the left for the left half (wing 8).
TEST_F(FlightStart, WingTipsInPlaceBeforeTheFirstStep) {
  const struct {
    float sweep, dihed, tip_x;
    const char* note;
  } cases[] = {
      {0, 0, 5.0f, "straight"},
      {30, 5, 5.0f * 0.8660254f * 0.9961947f, "swept and raised: 4.3136"},
  };
  for (const auto& c : cases) {
    for (int w : {8, 9}) {
      veh_wing_struct& g = veh[0].wing[(size_t)w];
      veh[0].part[(size_t)w].part_eq = 1;
      veh[0].part[(size_t)w].part_x = veh[0].part[(size_t)w].part_y = veh[0].part[(size_t)w].part_z = 0;
      g.els = 5, g.semilen_SEG = 5, g.sweep1 = c.sweep, g.dihed1 = c.dihed;
      g.lat_sign = w == 8 ? -1.0f : 1.0f;
    }
    acf_prepare_wings(0);
    init_flt_0(608, 601);
    EXPECT_NEAR(get_el_base_loc(0, 8, 5, 'X'), -c.tip_x, 1e-4f) << c.note;
    EXPECT_NEAR(get_el_base_loc(0, 9, 5, 'X'), c.tip_x, 1e-4f) << c.note;
    // A traffic slot's start clears its slot too.
    veh[1].wing[9] = veh[0].wing[9];
    veh[1].part[9] = veh[0].part[9];
    init_flt_p(1, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_NEAR(get_el_base_loc(1, 9, 5, 'X'), c.tip_x, 1e-4f) << c.note << ", traffic";
  }
}

// ---------------------------------------------------------------------------
// Start-up state
// ---------------------------------------------------------------------------

class StartupState : public FlightStart {
protected:
  void SetUp() override {
    FlightStart::SetUp();
    veh_struct& v        = veh[0];
    v.num_engines        = 2;
    v.battery_EQ         = 1;
    v.avionics_EQ        = 1;
    v.inverter_EQ        = 1;
    v.has_igniter        = 1;
    v.generator_EQ       = 1;
    v.fuelpump_EQ        = 1;
    v.has_mixture        = 1;
    v.has_ignition       = 1;
    v.gear_retract       = 1;
    v.has_navlites       = 1;
    v.has_lanlite1       = 1;
    v.has_APU_switch     = 1;
    v.has_full_bleed_air = 1;
    v.RSC_idlespeed_ENGN = 60.0f;
    v.RSC_redline_ENGN   = 260.0f;
    v.RSC_idlespeed_PROP = 60.0f;
    v.RSC_redline_PROP   = 260.0f;
    v.max_OILT           = 100.0f;
    v.m_max              = 1000.0f;
    v.engn[0].min_pitch  = 10.0f;
    v.engn[0].max_pitch  = 30.0f;
  }
};

TEST_F(StartupState, ColdOnTheRunway) {
  init_flt_0(608, 601);
  EXPECT_EQ(stg.battery, 0);
  EXPECT_EQ(stg.avionics, 0);
  EXPECT_EQ(stg.inverter[0], 0);
  EXPECT_EQ(stg.generator[0], 0);
  EXPECT_EQ(stg.fuel_pump[1], 0);
  EXPECT_EQ(stg.igniter[7], 0);
  EXPECT_EQ(flt[0].engn[0].N1, 0.0f);
  EXPECT_EQ(flt[0].engn[0].tacrad_ENGN, 0.0f);
  EXPECT_EQ(flt[0].engn[0].mixt, 0.0f);
  EXPECT_EQ(flt[0].engn[0].burning_fuel, 0);
  EXPECT_EQ(flt[0].engn[0].pitch_deg_ref, 10.0f);
  EXPECT_EQ(flt[0].gyr_spin[0], 0.0f);
  EXPECT_EQ(flt[0].nav_lite, 0);
  EXPECT_EQ(flt[0].lan_lite, 0);
  EXPECT_EQ(stg.parkbrake, 1.0f);
  EXPECT_EQ(flt[0].gear_handle, 1);
  EXPECT_EQ(stg.APU_switch, 0);
  EXPECT_EQ(stg.APU_N1, 0.0f);
  EXPECT_EQ(stg.tran_mode, 0);
  EXPECT_STREQ(atc.callsign_for_us, "Trainer");
  EXPECT_STREQ(fpl.dep_id_str, "KMMM");
  EXPECT_EQ(veh[0].gear[0].dep_rat, 1.0f);
  // The same without a battery switch: the battery is on, engines off.
  veh[0].battery_EQ = 0;
  init_flt_0(608, 601);
  EXPECT_EQ(stg.battery, 1);
  EXPECT_EQ(flt[0].engn[0].N1, 0.0f);
}

TEST_F(StartupState, RunningOnTheRunway) {
  stg.start_running = 1;
  init_flt_0(608, 601);
  const flt_engn_struct& e = flt[0].engn[0];
  EXPECT_EQ(stg.battery, 1);
  EXPECT_EQ(stg.generator[0], 1);
  EXPECT_EQ(e.burning_fuel, 1);
  // At rest the throttle is closed: N1 50, idle speed.
  EXPECT_EQ(e.thro_ref, 0.0f);
  EXPECT_EQ(e.N1, 50.0f);
  EXPECT_EQ(e.tacrad_ENGN, 60.0f);
  EXPECT_EQ(e.OILT, 50.0f);
  EXPECT_EQ(flt[0].gyr_spin[3], 1.0f);
  EXPECT_EQ(flt[0].nav_lite, 1);
  EXPECT_EQ(stg.parkbrake, 1.0f);
  EXPECT_EQ(stg.APU_N1, 100.0f);
  EXPECT_EQ(stg.bleed_air_mode, 2);
}

TEST_F(StartupState, ThreeMilesOutRunsWithHalfFlap) {
  init_flt_0(608, 602);
  const flt_engn_struct& e = flt[0].engn[0];
  EXPECT_EQ(e.burning_fuel, 1);
  EXPECT_EQ(e.thro_ref, 0.75f);
  // idle + (redline - idle) x sqrt(0.75) = 60 + 200 x 0.8660.
  EXPECT_NEAR(e.tacrad_ENGN, 233.205f, 1e-3);
  EXPECT_EQ(e.N1, 87.5f);
  EXPECT_EQ(e.pitch_deg_ref, 20.0f);
  EXPECT_EQ(flt[0].handle_rat_req, 0.5f);
  EXPECT_EQ(flt[0].gear_handle, 0);
  EXPECT_EQ(veh[0].gear[0].dep_rat, 0.0f);
  EXPECT_EQ(stg.parkbrake, 0.0f);
}

TEST_F(StartupState, CustomStartByTheTenMetreRule) {
  stg.cus_lat      = 34.2f;
  stg.cus_lon      = -117.3f;
  stg.cus_psi_true = 90.0f;
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, 34.2f, -117.3f, 0.0f);
  // 5 m above the flat ground: on the ground.
  stg.cus_alt_mtrs = 0.0f;
  init_flt_0(1200, 0);
  const float over = (float)(flt[0].terrain_y_cg - y);
  stg.cus_alt_mtrs = over + 1.5f + 5.0f;
  init_flt_0(1200, 0);
  EXPECT_NEAR(flt[0].dob_y - flt[0].terrain_y_cg, 6.5, 0.01);
  EXPECT_EQ(stg.parkbrake, 1.0f);
  stg.cus_alt_mtrs = over + 1.5f + 50.0f;
  init_flt_0(1200, 0);
  EXPECT_EQ(stg.parkbrake, 0.0f);
  EXPECT_EQ(flt[0].engn[0].burning_fuel, 1);
}

TEST_F(StartupState, ZeroDividersAndShortNames) {
  stg.start_running            = 1;
  veh[0].engn[1].prop_type     = 3;
  veh[0].engn[1].prop_gear_rat = 0.0f;
  veh[0].engn[0].prop_gear_rat = 1.0f;
  veh[0].vect_EQ               = 1;
  veh[0].vect_max_disc         = 0.0f;
  std::strcpy(veh[0].name, "B2");
  init_flt_0(608, 601);
  EXPECT_EQ(flt[0].engn[1].tacrad_ENGN, 260.0f);
  EXPECT_EQ(flt[0].engn[1].tacrad_PROP, 60.0f);  // kept from the idle setting
  EXPECT_EQ(flt[0].vect_rqst, 1.0f);
  EXPECT_STREQ(atc.callsign_for_us, "B2");
  veh[0].vect_max_disc = 120.0f;
  std::strcpy(veh[0].name, "Super Cub.acf");
  init_flt_0(608, 601);
  EXPECT_EQ(flt[0].vect_rqst, 0.75f);
  EXPECT_STREQ(atc.callsign_for_us, "Super");
}

TEST_F(StartupState, QuaternionAndPathReset) {
  pat.cntr_record                  = 77;
  pat.hitime                       = 12.0f;
  pat.snap[5].byt_dat[0]           = 1;
  pat.warn.resize(3);
  init_flt_0(608, 601);
  EXPECT_EQ(pat.cntr_record, 0);
  EXPECT_EQ(pat.hitime, 0.0f);
  EXPECT_EQ(pat.snap[5].byt_dat[0], 0);
  EXPECT_TRUE(pat.warn.empty());
  // Heading psi and pitch 2 degrees, no roll.
  const float h = 0.5f * flt[0].psi * kDeg, t = 0.5f * 2.0f * kDeg;
  EXPECT_NEAR(flt[0].q[0], std::cos(h) * std::cos(t), 1e-6);
  EXPECT_NEAR(flt[0].q[1], -std::sin(h) * std::sin(t), 1e-6);
  EXPECT_NEAR(flt[0].q[2], std::cos(h) * std::sin(t), 1e-6);
  EXPECT_NEAR(flt[0].q[3], std::sin(h) * std::cos(t), 1e-6);
}

// ---------------------------------------------------------------------------
// Traffic: the random aircraft and where it is placed
// ---------------------------------------------------------------------------

int s_loads = 0;
int count_load(int, int) { return ++s_loads; }

class Traffic : public FlightStart {
protected:
  void SetUp() override {
    FlightStart::SetUp();
    get_random_plane_test_set_loader(count_load);
    s_loads = 0;
    keep_acf_ = acf_path;
    keep_app_ = app_path;
  }
  void TearDown() override {
    get_random_plane_test_set_loader(nullptr);
    acf_path = keep_acf_;
    app_path = keep_app_;
    wrk_path = keep_app_;
    FlightStart::TearDown();
  }
  std::string keep_acf_, keep_app_;
};

TEST_F(Traffic, RandomAircraftWalk) {
  TestTempDir tree;
  tree.write("Aircraft/Fighters/F1/F1.acf", "x");
  tree.write("Aircraft/General Aviation/Cub/Cub.acf", "x");
  tree.write("Aircraft/General Aviation/Cub/airfoils/a.afl", "x");
  tree.write("Aircraft/Heavy Metal/Jumbo/Jumbo.acf", "x");
  tree.write("Aircraft/Mixed/Z.acf", "x");
  tree.write("Aircraft/Mixed/A Folder/B.acf", "x");
  acf_path = tree.path() + "Aircraft/";
  struct Case {
    int         row;
    std::vector<int> rand;
    const char* name;
  } cases[] = {{3, {0, 0}, "Cub.acf"},     {6, {0, 0}, "Jumbo.acf"},  {1, {0, 0}, "F1.acf"},
               {1, {12000, 0}, "Cub.acf"}, {1, {32767, 0}, "Z.acf"}, {7, {32767, 0}, "Jumbo.acf"}};
  for (const Case& c : cases) {
    SYS_test_rand_script(c.rand);
    veh[c.row].name[0] = 0;
    get_random_plane(c.row);
    EXPECT_STREQ(veh[c.row].name, c.name) << c.row;
    EXPECT_NE(std::string(veh[c.row].path).find(c.name), std::string::npos);
    EXPECT_EQ(flt[c.row].dob_x, 9.9e9);
    EXPECT_EQ(flt[c.row].dob_z, 9.9e9);
  }
  EXPECT_EQ(s_loads, 6);
}

TEST_F(Traffic, EmptyTreeIsFatalAfterElevenRestarts) {
  TestTempDir tree;
  tree.write("Aircraft/Empty/readme.txt", "x");
  acf_path = tree.path() + "Aircraft/Empty/";
  app_path = tree.path();
  try {
    get_random_plane(2);
    FAIL() << "no alert";
  } catch (const TestAlert& a) {
    EXPECT_EQ(a.rec.l1, "I Could not find planes to put in the sky with you!");
    EXPECT_EQ(a.rec.kind, ALERT_FATAL);
    EXPECT_STREQ(a.rec.file, "SIM_MAIN");
    EXPECT_EQ(a.rec.line, 75);
  }
  EXPECT_EQ(s_loads, 0);
}

TEST_F(Traffic, PlacedAroundTheUser) {
  init_flt_0(608, 601);
  max_dis_traff     = 46300.0f;
  veh[2].V_ref_ms   = 60.0f;
  veh[2].engn[0].engn_type = 4;  // a jet
  flt[0].dob_y      = 10000.0;
  // Bearing 0, the nearest distance, heights at the bottom of their ranges,
  // heading offset -10.
  SYS_test_rand_script({0, 0, 0, 0, 0});
  init_flt_p_other_ai(2);
  const flt_struct& f = flt[2];
  EXPECT_EQ(f.update_type, 1);
  EXPECT_EQ(f.ai_app_mode, 0);
  // 9000 m above the terrain lies within 2000 m of the user: put 500 m below.
  EXPECT_NEAR(f.dob_y, 9500.0, 0.01);
  EXPECT_NEAR(f.psi, 170.0f, 1e-3f);
  // Half a distance ahead of the user along its heading, then 23150 m north
  // (bearing 0): z falls, clamped to 90 % of the region.
  EXPECT_NEAR(f.dob_x, flt[0].dob_x + 0.5 * 23150 * flt[0].sin_psi, 1.0);
  EXPECT_NEAR(f.dob_z, std::max(0.9 * env.reg_z1_mtr, flt[0].dob_z - 0.5 * 23150 * flt[0].cos_psi - 23150), 1.0);
  EXPECT_GE(f.dob_z, 0.9 * env.reg_z1_mtr - 0.01);
  // Speed: 1.5 x V_ref over the square root of the density ratio at 9500 m.
  EXPECT_NEAR(f.V_msc, 60.0f * 1.5f / std::sqrt(find_standard_rho(0, 9500.0f) / 1.225f), 0.01f);
  EXPECT_NEAR(f.vz, -std::cos(170.0f * kDeg) * f.V_msc, 1e-3f);
  EXPECT_EQ(f.engn[0].thro_ref, 1.0f);
  EXPECT_EQ(veh[2].gear[0].dep_rat, veh[2].gear_retract ? 0.0f : 1.0f);

  // Slot 1 approaches: 400 m above the terrain with the lowest draw (the
  // user far above).
  SYS_test_rand_script({0, 0, 0, 0, 0});
  flt[0].dob_y = 5000.0;
  init_flt_p_other_ai(1);
  EXPECT_EQ(flt[1].ai_app_mode, 1);
  EXPECT_NEAR(flt[1].dob_y - return_terrain_y((float)flt[1].dob_x, (float)flt[1].dob_z, 1), 400.0, 0.05);
}

}  // namespace
