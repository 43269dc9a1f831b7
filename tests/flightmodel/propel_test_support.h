// propel_test_support.h -- fresh state for the propulsion tests: every record the engines,
// propellers and rotors touch put back after each test, and small designs in SI units (engines
// set up in code; propellers and rotors through the build-up).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aircraft/INITPLN.h"
#include "core/hl_types_env.h"
#include "core/hl_types_net.h"
#include "flight_test_support.h"
#include "flightmodel/PROPEL.h"
#include "platform/sys_test_seams.h"

namespace flight_test {

// Saves stg, net, env and the random table; gives a fresh flight model in standard sea-level
// air; puts everything back afterwards.
class PropelTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_stg = stg;
    saved_net = net;
    saved_env = env;
    for (int i = 0; i < RANDRAT_COUNT; i++) saved_rand[i] = randrat[i];
    fresh();
  }
  void TearDown() override {
    stg = saved_stg;
    net = saved_net;
    env = saved_env;
    for (int i = 0; i < RANDRAT_COUNT; i++) randrat[i] = saved_rand[i];
    SYS_test_rand_reset();
    reset_flight_records();
    prs = propel_state_struct{};
  }
  static void fresh() {
    reset_flight_records();
    prs            = propel_state_struct{};
    net.getting_FF = 0;
    con.lcl_P_pas  = 101325.0f;
    con.lcl_T_cel  = 15.0f;
    con.sl_T_cel   = 15.0f;
    mnw.puff1      = 0;
    mnw.miss_time  = 100.0f;
    for (int e = 0; e < 8; e++) {
      stg.fuel_pump[e] = stg.igniter[e] = stg.idle_speed[e] = 0;
      stg.start_time[e]                                     = 0.0f;
      stg.generator[e]                                      = 0;
      stg.clutch_rat[e]                                     = 1.0f;
      flt[0].engn[e].oil_lube_rat                           = 1.0f;
    }
    stg.battery = stg.avionics = stg.ice_all = stg.ice_auto_ignite = stg.ice_inlet_heat = 0;
    stg.ice_prop_heat = stg.ice_surf_heat = stg.ice_window_heat = 0;
    stg.ice_pitot_heat[0] = stg.ice_pitot_heat[1] = stg.inverter[0] = stg.inverter[1] = 0;
    stg.jato_on = stg.puffers_on = stg.rotor_brake = stg.pre_rotating = stg.pre_rotate_level = 0;
    stg.clutch_trq_engag                                                                     = 1;
    stg.fuel_tank_sel                                                                        = 1;
    stg.bleed_air_mode                                                                       = 0;
    stg.APU_running                                                                          = 0;
    env.over_obs_last = env.over_carr = env.over_frig = env.over_rwy_last = 0;
  }

  stg_struct  saved_stg;
  inet_struct saved_net;
  env_struct  saved_env;
  float       saved_rand[RANDRAT_COUNT];
};

// A piston engine at slot e in SI: 150 kW at a red line of 250 rad/s, idle 70 rad/s, fuel in
// tank 0, mixture at best power for sigma 1 at red line (0.8), both magnetos, full throttle,
// turning at red line and already burning fully.
inline void piston(int e = 0, int type = 0) {
  veh_struct& v = veh[0];
  v.num_engines = v.num_thrustpoints = e + 1;
  v.engn[e].engn_type                = type;
  v.RSC_redline_ENGN                 = 250.0f;
  v.RSC_idlespeed_ENGN               = 70.0f;
  v.power_max                        = 150000.0f;
  v.trq_max_eng                      = v.power_max / v.RSC_redline_ENGN;
  v.fuel_intro_time_prop             = 1.0f;
  v.fuel_intro_time_jet              = 1.0f;
  v.spool_time_jet                   = 10.0f;
  v.MP_max                           = 30.0f;
  v.idle_rat[0] = v.idle_rat[1] = 1.0f;
  v.max_mach_eff                = 0.8f;
  v.throt_max_FWD               = 1.0f;
  flt[0].m_fuel[0]              = 100.0f;
  flt_engn_struct& fe           = flt[0].engn[e];
  fe.mixt                       = 0.8f;
  fe.ignition                   = 3;
  fe.thro_use                   = 1.0f;
  fe.tacrad_ENGN                = 250.0f;
  fe.burning_fuel               = 1;
  fe.burning_rat                = 1.0f;
  fe.sigma                      = 1.0f;
}

}  // namespace flight_test
