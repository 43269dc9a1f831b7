// The scenario starts: which aircraft each loads and the message it shows
// first, the nearest runway of a surface, the carrier's catapult and the
// ship approaches against the region's edge, formation and refuelling
// behind the lead, the carried aircraft, the forest fire against the
// weather, the glider tow and winch, and the orbiter's starts from the
// reference airport (missing, or with fewer runway records).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/terrain_query.h"
#include "devices/HL_NET.h"
#include "nav/hl_least_nav.h"
#include "nav/ksbd.h"
#include "scenery/hl_least_scenery.h"
#include "platform/sys_test_seams.h"
#include "sim/init_flt.h"
#include "sim/init_flt_scen.h"
#include "sim_test_support.h"
#include "support/test_support.h"

namespace {

constexpr float kScDeg = 0.017453292f;

std::vector<std::pair<int, std::string>> g_scen_loads;  // slot and path of every load
int scen_fake_load(int p, int) {
  g_scen_loads.push_back({p, veh[p].path});
  return 1;
}

class Scenario : public ::testing::Test {
protected:
  void SetUp() override {
    sim_test::reset_world_trainer_at_ksbd();
    std::strcpy(veh[0].path, "Aircraft/Trainer.acf");
    veh[1].V_ref_ms = 50.0f;
    veh[1].h_eqlbm  = 2.5f;
    veh[1].the_eqlbm = 4.0f;
    g_scen_loads.clear();
    scen_test_set_loader(scen_fake_load);
    test_alerts().clear();
  }
  void TearDown() override {
    scen_test_set_loader(nullptr);
    NET_test_peer_heard(0);
    sim_test::clear_world();
  }
  // An airport of one runway (heading 0, 200 m long) at (lat, lon).
  static void add_airport(const char* id, float lat, float lon, char surface, const char* num = "01 ") {
    vec_apt_struct a = vec_apt[0];
    std::memset(a.apt_id, 0, sizeof a.apt_id);
    std::memcpy(a.apt_id, id, std::strlen(id));
    a.sta.clear();
    vec_rwy_struct r = a.rwy[0];
    r.lat = lat, r.lon = lon, r.psi_true = 0.0f, r.len = 200.0f;
    r.surf_tex = (uint8_t)surface;
    std::memcpy(r.num_str, num, 3);
    a.rwy.assign(1, r);
    vec_apt.push_back(a);
  }
  // The reference airport of the orbiter's starts, 'n' runway records, the
  // seventh (index 6) runway 22.
  static void add_kedw(int n) {
    add_airport("KEDW", 34.5f, -117.9f, 'w');
    vec_apt_struct& a = vec_apt.back();
    vec_rwy_struct  r = a.rwy[0];
    a.rwy.clear();
    for (int i = 0; i < n; i++) {
      r.lat = 34.5f + 0.01f * i, r.psi_true = i == 6 ? 220.0f : 10.0f * i, r.len = i == 6 ? 4572.0f : 2000.0f;
      a.rwy.push_back(r);
    }
  }
  static void expect_alert(size_t i, const std::vector<std::string>& lines, int line) {
    ASSERT_GT(test_alerts().size(), i);
    const AlertRecord& a = test_alerts()[i];
    EXPECT_EQ(a.l1, lines[0]);
    EXPECT_EQ(a.l2, lines[1]);
    EXPECT_EQ(a.l3, lines[2]);
    EXPECT_EQ(a.l4, lines[3]);
    EXPECT_EQ(a.kind, ALERT_INFORM2);
    EXPECT_STREQ(a.file, "SIM_MAIN");
    EXPECT_EQ(a.line, line);
  }
  // On KSBD's runway as the runway start places the aircraft.
  static void expect_runway_start() {
    const least_apt_record r = least_ksbd_record();
    EXPECT_NEAR(flt[0].dob_lat, r.lat - 0.5 * (r.len_mtrs - 20) * std::cos(r.psi_true * kScDeg) / 111195, 0.002);
    EXPECT_EQ(flt[0].V_msc, 0.0f);
  }
};

const std::vector<std::string> SCEN_REFUEL = {
    "You will now try to fly the refueling probe of your airplane to within a few feet of the probe on the "
    "refueler craft and hold it there.",
    "You will recieve fuel as you do this.", "You should probably try this in a fighter like the F-4 Phantom.",
    "You can try this in any plane with a refueling probe, including ones you design in Corvix."};

TEST_F(Scenario, SecondAircraftLoadsAfterItsMessage) {
  std::strcpy(stg.acf_path_tow, "Aircraft/Tug.acf");
  std::strcpy(stg.acf_path_ref_airforce, "Aircraft/Tanker.acf");
  std::strcpy(stg.acf_path_ref_navy, "Aircraft/NavyTanker.acf");
  std::strcpy(stg.acf_path_carry, "Aircraft/Carrier.acf");
  const struct {
    int                      command;
    const char*              path;
    std::vector<std::string> lines;
    int                      line;
  } cases[] = {
      {4206, "Aircraft/Tug.acf",
       {"You will now be towed aloft by another plane.",
        "Your goal is to hold formation behind the towplane, not pulling to either side.",
        "Drop the cable when you are ready to glide on your own.",
        "You may try this with any glider, including ones you design in Corvix."},
       190},
      {4501, "Aircraft/Tanker.acf", SCEN_REFUEL, 191},
      {4502, "Aircraft/NavyTanker.acf", SCEN_REFUEL, 192},
      {4503, "Aircraft/Carrier.acf",
       {"You will now be dropped from the wing of another airplane. (The B-52 in cruise configuration is the "
        "default).",
        "If you are in the X-15, you can then proceed to fly at full throttle to the edge of space.",
        "This will burn the paint off the aircraft in only one flight.",
        "X-15's sometimes blew up or crashed. Presumably your life insurance is up to date."},
       193},
      {4500, "Aircraft/Trainer.acf", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    g_scen_loads.clear();
    test_alerts().clear();
    init_flt_0(c.command, 0);
    ASSERT_EQ(g_scen_loads.size(), 1u);
    EXPECT_EQ(g_scen_loads[0].first, 1);
    EXPECT_EQ(g_scen_loads[0].second, c.path);
    if (c.line)
      expect_alert(0, c.lines, c.line);
    else
      EXPECT_TRUE(test_alerts().empty());
  }
  // An empty setting empties the path; the loader decides.
  stg.acf_path_tow[0] = 0;
  g_scen_loads.clear();
  init_flt_0(4206, 0);
  ASSERT_EQ(g_scen_loads.size(), 1u);
  EXPECT_EQ(g_scen_loads[0].second, "");
}

TEST_F(Scenario, NearestRunwayOfTheSurface) {
  flt[0].dob_lat = 34.0, flt[0].dob_lon = -117.5;
  add_airport("XGR1", 34.25f, -117.5f, 's');           // 0.25 degrees
  add_airport("XGR2", 33.75f, -117.5f, 's');           // 0.25 degrees: a tie, the first stays
  add_airport("XTAX", 34.1f, -117.5f, 's', "x1 ");     // nearer, but a taxiway segment
  add_airport("XDRT", 34.02f, -117.5f, 't');
  add_airport("XHEL", 33.9f, -117.5f, 'y');
  const struct {
    int   command;
    float lat;  // of the runway started on; 0: KSBD's runway start
  } cases[] = {{4200, 34.25f}, {4201, 34.02f}, {4203, 33.9f}, {4202, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    flt[0].dob_lat = 34.0, flt[0].dob_lon = -117.5;
    msc.loc_apt_wrl = 0, msc.lcl_rwy_ram = 0;
    init_flt_0(c.command, 0);
    if (c.lat == 0.0f) {
      expect_runway_start();
    } else {
      // 90 m inside the south end of a 200 m runway heading north.
      EXPECT_NEAR(flt[0].dob_lat, c.lat - 90.0 / 111195, 0.0003);
      EXPECT_NEAR(flt[0].dob_lon, -117.5, 0.0003);
    }
    EXPECT_TRUE(test_alerts().empty());
  }
}

TEST_F(Scenario, ShipsMustLieTwoAndAHalfKilometresInsideTheRegion) {
  const std::vector<std::string> none = {"I can't find one in the area!", "Try going to a coastal area!", "", ""};
  for (const float margin : {2400.0f, 2500.0f}) {
    SCOPED_TRACE(margin);
    test_alerts().clear();
    env.boat_x[0] = env.reg_x1_mtr + margin;
    env.boat_z[0] = 0.0f;
    env.boat_psi[0] = 90.0f;
    init_flt_0(4800, 0);
    if (margin < 2500.0f) {
      expect_alert(0, none, 389);
      expect_runway_start();
    } else {
      EXPECT_TRUE(test_alerts().empty());
      // 90 s at 30 m/s out on heading 82 (the angled deck), 3.5 degrees up.
      const float D = 2700.0f, H = 82.0f * kScDeg;
      EXPECT_NEAR(flt[0].dob_x, env.boat_x[0] - D * std::sin(H), 0.05);
      EXPECT_NEAR(flt[0].dob_z, D * std::cos(H), 0.05);
      EXPECT_NEAR(flt[0].psi, 82.0f, 1e-4);
      EXPECT_NEAR(flt[0].dob_y - return_terrain_y(env.boat_x[0], 0.0f, 26), D * std::sin(3.5f * kScDeg) + 21.0f, 0.05);
      EXPECT_EQ(flt[0].handle_rat_req, 0.5f);
    }
  }
}

TEST_F(Scenario, CatapultOnALevelDeck) {
  env.boat_x[0] = 1000.0f, env.boat_y[0] = 5.0f, env.boat_z[0] = 2000.0f;
  env.boat_psi[0] = env.boat_the[0] = env.boat_phi[0] = 0.0f;
  init_flt_0(4204, 0);
  const flt_struct& f = flt[0];
  EXPECT_NEAR(f.dob_x, 1000.0 - 12.5, 1e-3) << "12.5 m west";
  EXPECT_NEAR(f.dob_z, 2000.0 - 60.0, 1e-3) << "60 m north";
  EXPECT_FLOAT_EQ(f.psi, 2.0f);
  EXPECT_FLOAT_EQ(f.V_msc, 15.0f);
  EXPECT_FLOAT_EQ(f.the, 2.0f);
  EXPECT_EQ(stg.cat_waiting, 1);
  EXPECT_EQ(env.over_carr, 1);
  EXPECT_EQ(stg.draw_boats, 1);
  // A pitched deck shifts the point as one 21 m above the deck.
  env.boat_the[0] = 10.0f;
  init_flt_0(4204, 0);
  EXPECT_NEAR(flt[0].dob_z, 2000.0 - 60.0 + 21.0 * std::sin(10 * kScDeg), 1e-3);
  EXPECT_FLOAT_EQ(flt[0].the, 12.0f);
}

TEST_F(Scenario, FormationAndRefuellingStartBehindTheLead) {
  stg.for_alt_ft = 5000.0f, stg.for_psi_true = 5.7f, stg.for_v_rat = 1.0f;
  const double ux = flt[0].dob_x, uz = flt[0].dob_z;
  init_flt_0(4500, 0);
  const flt_struct& l = flt[1];
  EXPECT_EQ(l.dob_x, (float)ux);
  EXPECT_NEAR(l.dob_y, 5000 * 0.3048, 0.01);
  EXPECT_EQ(l.ai_app_mode, 0);
  EXPECT_EQ(l.update_type, 1);
  // a = -4 (toward zero), not -5: 0.2 nm behind on that bearing.
  const double d = 0.2 * 1852;
  EXPECT_NEAR(flt[0].dob_x, l.dob_x + d * std::sin(4 * kScDeg), 0.05);
  EXPECT_NEAR(flt[0].dob_z, l.dob_z + d * std::cos(4 * kScDeg), 0.05);
  EXPECT_FLOAT_EQ(flt[0].psi, 5.7f);
  EXPECT_FLOAT_EQ(flt[0].V_msc, l.V_msc);
  // 1.5 V_ref as true airspeed at 5000 ft: the standard atmosphere's
  // density ratio there is 0.8617 (within 1 %: the atmosphere's own fit).
  EXPECT_NEAR(l.V_msc, 75.0f / std::sqrt(0.8617f), 0.01f * 80.8f);
  (void)uz;

  // Refuelling with four tanks: the first three get 15 % / 4 each, at
  // most their own share.
  veh[0].num_tanks  = 4;
  veh[0].m_fuel_tot = 1000.0f;
  veh[0].tank_rat[0] = 0.5f, veh[0].tank_rat[1] = 0.02f, veh[0].tank_rat[2] = 0.3f;
  stg.ref_alt_ft = 20000.0f, stg.ref_psi_true = 90.0f, stg.ref_v_ktas = 300.0f;
  init_flt_0(4501, 0);
  EXPECT_NEAR(flt[1].V_msc, 300 * 0.514444f, 0.01f);
  EXPECT_FLOAT_EQ(flt[0].m_fuel[0], 37.5f);
  EXPECT_FLOAT_EQ(flt[0].m_fuel[1], 20.0f);
  EXPECT_FLOAT_EQ(flt[0].m_fuel[2], 37.5f);
}

TEST_F(Scenario, CarriedAircraftHangsLevelAtItsCarriersHeight) {
  stg.car_alt_ft = 40000.0f, stg.car_psi_true = 270.0f, stg.car_v_ktas = 400.0f;
  veh[0].num_tanks  = 2;
  veh[0].m_fuel_tot = 800.0f;
  veh[0].tank_rat[0] = 0.75f, veh[0].tank_rat[1] = 0.25f;
  init_flt_0(4503, 0);
  EXPECT_EQ(stg.car_inprog, 1);
  EXPECT_NEAR(flt[0].dob_y, 40000 * 0.3048, 0.01);
  EXPECT_EQ(flt[0].psi, 0.0f);
  EXPECT_EQ(flt[0].the, 0.0f);
  EXPECT_FLOAT_EQ(flt[0].m_fuel[0], 400.0f);  // min(1/2, 0.75) of 800
  EXPECT_FLOAT_EQ(flt[0].m_fuel[1], 200.0f);
}

TEST_F(Scenario, ForestFireNeedsWarmDryWeather) {
  const std::vector<std::string> none = {
      "I can't find any forest fires in the area!", "Try moving to a mountainous area, where fires are more likely!",
      "Also be sure there is no rain and the temperature is above 32 F!",
      "You can set this stuff in the Set Weather window."};
  scn.fire_avail    = 1;
  scn.firexyz[0][0] = 100.0f, scn.firexyz[0][1] = 800.0f, scn.firexyz[0][2] = -200.0f;
  atm.set_wind_dir_mag[0] = 0.0f;
  const struct {
    float rain, T;
    bool  found;
  } cases[] = {{10.0f, 15.0f, false}, {0.0f, 0.0f, false}, {0.0f, 15.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rain << " " << c.T);
    test_alerts().clear();
    atm.rain_set  = c.rain;
    con.sl_T_cel  = c.T;
    flt[0].m_jettison = 0.0f;
    init_flt_0(4804, 0);
    EXPECT_EQ(stg.draw_fires, 1);
    if (!c.found) {
      expect_alert(0, none, 504);
      expect_runway_start();
      continue;
    }
    // Two minutes out (3600 m) on bearing 120 from the fire, heading 270,
    // 10 degrees above it; no water load: the warning, and the start goes on.
    ASSERT_EQ(test_alerts().size(), 1u);
    EXPECT_EQ(test_alerts()[0].line, 497);
    EXPECT_NEAR(flt[0].dob_x, 100 + 3600 * std::sin(120 * kScDeg), 0.05);
    EXPECT_NEAR(flt[0].dob_z, -200 - 3600 * std::cos(120 * kScDeg), 0.05);
    EXPECT_NEAR(flt[0].dob_y, 800 + 3600 * std::sin(10 * kScDeg), 0.05);
    EXPECT_FLOAT_EQ(flt[0].psi, 270.0f);
    EXPECT_FLOAT_EQ(flt[0].V_msc, 45.0f);
    for (int l = 0; l < 3; l++) EXPECT_TRUE(atm.set_wind_spd_kts[l] >= 15 && atm.set_wind_spd_kts[l] <= 20);
  }
}

TEST_F(Scenario, WaterStartWithoutWaterTellsTheUser) {
  init_flt_0(4205, 0);
  expect_alert(0,
               {"I can't find any signifigant amount of coastline in this area!",
                "Try going to a coastal region to guarantee that I can find some coastline to put your plane near.",
                "", ""},
               428);
  expect_runway_start();
}

TEST_F(Scenario, WaterStartNearestTheRegionsCentre) {
  // The whole region water; the first try falls on its centre.
  flat_ground_lay((int)env.lat_sou, (int)env.lon_wes, 0.0f, SURFACE_WATER);
  for (const int command : {4205, 608}) {
    SCOPED_TRACE(command);
    veh[0].start_on_water = command == 608;  // a seaplane's airport start is the water start
    SYS_test_rand_script({16384, 16384});
    init_flt_0(command, 601);
    EXPECT_TRUE(test_alerts().empty());
    EXPECT_NEAR(flt[0].dob_x, 0.0, 5.0);
    EXPECT_NEAR(flt[0].dob_z, 0.0, 5.0);
    EXPECT_FLOAT_EQ(flt[0].V_msc, 0.1f);
    EXPECT_EQ(flt[0].psi, 0.0f);
  }
}

TEST_F(Scenario, SeaplaneOnDryLandStartsOnTheRunway) {
  veh[0].start_on_water = 1;
  init_flt_0(608, 601);
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].line, 428);
  expect_runway_start();
}

TEST_F(Scenario, GliderTowAndWinchWaitOnTheRunway) {
  init_flt_0(4206, 0);
  const flt_struct& f = flt[0];
  EXPECT_EQ(stg.tow_waiting, 1);
  expect_runway_start();
  const flt_struct& t = flt[1];
  EXPECT_EQ(t.ai_app_mode, 3);
  EXPECT_EQ(t.update_type, 1);
  EXPECT_EQ(t.V_msc, 0.0f);
  EXPECT_FLOAT_EQ(t.the, 4.0f);
  EXPECT_NEAR(t.dob_x, f.dob_x + 55 * std::sin(f.psi * kScDeg), 0.01);
  EXPECT_NEAR(t.dob_z, f.dob_z - 55 * std::cos(f.psi * kScDeg), 0.01);

  init_flt_0(4207, 0);
  EXPECT_EQ(stg.win_waiting, 1);
  EXPECT_EQ(stg.tow_waiting, 0);
  EXPECT_NEAR(stg.winxyz[0], flt[0].dob_x + 950 * std::sin(flt[0].psi * kScDeg), 0.05);
}

// With a network peer's aircraft in slot 1 the second-aircraft starts load
// nothing into it and leave it where the peer flies it: the tow still
// waits, formation and refuelling start behind the peer, the orbiter still
// replaces the user's aircraft.
TEST_F(Scenario, APeerActiveKeepsItsAircraftInSlotOne) {
  NET_test_peer_heard(1);
  std::strcpy(stg.acf_path_shuttle, "Aircraft/Orbiter.acf");
  const struct {
    int  command;
    bool behind;  // the user starts 0.2 nm behind slot 1
  } cases[] = {{4206, false}, {4500, true}, {4501, true}, {4502, true}, {4503, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    flt_struct& p = flt[1];
    p.dob_x = 1500.0, p.dob_y = 2000.0, p.dob_z = -800.0;
    p.psi = 123.4f, p.the = 3.0f, p.V_msc = 110.0f;
    g_scen_loads.clear();
    test_alerts().clear();
    stg.tow_waiting = 0;
    init_flt_0(c.command, 0);
    EXPECT_TRUE(g_scen_loads.empty());
    EXPECT_TRUE(test_alerts().empty());
    EXPECT_EQ(p.dob_x, 1500.0);
    EXPECT_EQ(p.dob_y, 2000.0);
    EXPECT_EQ(p.dob_z, -800.0);
    EXPECT_EQ(p.V_msc, 110.0f);
    EXPECT_EQ(stg.tow_waiting, c.command == 4206 ? 1 : 0);
    if (c.behind) {
      // a = trunc(123.4 - 10) = 113 degrees.
      const double d = 0.2 * 1852;
      EXPECT_NEAR(flt[0].dob_x, 1500.0 - d * std::sin(113 * kScDeg), 0.05);
      EXPECT_NEAR(flt[0].dob_z, -800.0 + d * std::cos(113 * kScDeg), 0.05);
      EXPECT_FLOAT_EQ(flt[0].psi, 123.4f);
      EXPECT_FLOAT_EQ(flt[0].V_msc, 110.0f);
    } else if (c.command == 4206) {
      expect_runway_start();
    }
  }
  g_scen_loads.clear();
  init_flt_0(4806, 0);
  ASSERT_EQ(g_scen_loads.size(), 1u);
  EXPECT_EQ(g_scen_loads[0].first, 0);
  EXPECT_EQ(g_scen_loads[0].second, "Aircraft/Orbiter.acf");
}

TEST_F(Scenario, OrbiterStartsFromTheReferenceAirport) {
  add_kedw(7);
  std::strcpy(stg.acf_path_shuttle, "Aircraft/Orbiter.acf");
  init_flt_0(4809, 0);
  ASSERT_EQ(g_scen_loads.size(), 1u);
  EXPECT_EQ(g_scen_loads[0].first, 0);
  EXPECT_EQ(g_scen_loads[0].second, "Aircraft/Orbiter.acf");
  expect_alert(0,
               {"This will start you off on an 8 mile final at 18,000 feet, 250 knots indicated.",
                "Edwards will be right in front of you, and the glidelsope lighting will be a few miles short of "
                "Edwards.",
                "Fly the approach at 240 knots, aiming for the lights a few miles SHORT of Edwards, then level out "
                "your descent over the lights.",
                "After this 'Pre-Flare', where you level your descent, get the gear down and touch down smoothly."},
               536);
  // On the reciprocal of runway 22, half its length plus 8 nm out.
  const vec_rwy_struct& r = vec_apt.back().rwy[6];
  const double R = 0.5 * 4572 + 8 * 1852;
  const double lat = r.lat - std::cos(220 * kScDeg) * R / 1852 / 60;
  const double lon = r.lon - std::sin(220 * kScDeg) * R / 1852 / (std::cos(r.lat * kScDeg) * 60);
  const flt_struct& f = flt[0];
  EXPECT_NEAR(f.dob_lat, lat, 0.0009);  // 100 m
  EXPECT_NEAR(f.dob_lon, lon, 0.0011);
  EXPECT_NEAR(f.dob_ele, 18000 * 0.3048, 1.0);
  EXPECT_FLOAT_EQ(f.psi, 220.0f);
  EXPECT_NEAR(f.V_msc, 600 * 0.3048f, 0.01f);
  EXPECT_EQ(f.m_fixed, 1000.0f);
  EXPECT_EQ(nav.gps_apt_index, (int)vec_apt.size() - 1);
  EXPECT_EQ(nav.HSI_sel[1], 2);

  // 4808: 40 nm due west at 83,000 ft heading 89.
  test_alerts().clear();
  init_flt_0(4808, 0);
  EXPECT_EQ(test_alerts().at(0).line, 535);
  EXPECT_NEAR(flt[0].dob_lat, r.lat, 0.0009);
  EXPECT_NEAR(flt[0].dob_lon, r.lon - 40.0 / (std::cos(r.lat * kScDeg) * 60), 0.0011);
  EXPECT_NEAR(flt[0].dob_ele, 83000 * 0.3048, 1.0);
  EXPECT_FLOAT_EQ(flt[0].psi, 89.0f);
}

TEST_F(Scenario, OrbiterWithFewerRunwayRecordsOrNoReferenceAirport) {
  // Three records: the last is taken, and the log says so.
  add_kedw(3);
  {
    flight_test::StreamCapture log(xer);
    init_flt_0(4809, 0);
    EXPECT_NE(log.text().find("init_flt_0: KEDW has 3 runway records, not 7; start 4809 uses record 2"),
              std::string::npos)
        << log.text();
  }
  EXPECT_FLOAT_EQ(flt[0].psi, vec_apt.back().rwy[2].psi_true);
  EXPECT_TRUE(std::isfinite(flt[0].dob_x));
  // None at all: the current airport's runway.
  vec_apt.pop_back();
  msc.loc_apt_wrl = 0;
  {
    flight_test::StreamCapture log(xer);
    init_flt_0(4809, 0);
    EXPECT_NE(log.text().find("init_flt_0: KSBD has 1 runway records"), std::string::npos) << log.text();
  }
  EXPECT_FLOAT_EQ(flt[0].psi, vec_apt[0].rwy[0].psi_true);
  EXPECT_NEAR(flt[0].dob_ele, 18000 * 0.3048, 1.0);
}

}  // namespace
