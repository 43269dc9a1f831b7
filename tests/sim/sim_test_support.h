// sim_test_support.h -- fresh state for the simulation-step tests: the
// flight-model reset plus the frame's records (power off, no failures, no
// network, controls centred).
#pragma once

#include <algorithm>

#include "core/hl_types.h"
#include "flightmodel/flight_test_support.h"
#include "sim/hl_least_sim.h"
#include "sim/integ_acf.h"

namespace sim_test {

inline void reset_sim() {
  flight_test::reset_globals();
  stg = {};
  net = {};
  nav = {};
  msc.ai_flys = 0, msc.loc_apt_wrl = 0, msc.lcl_rwy_ram = 0, msc.backwards = 0;
  std::fill(std::begin(mnw.axis), std::end(mnw.axis), 0.0f);
  std::fill(std::begin(mnw.assigned), std::end(mnw.assigned), 0);
  std::fill(std::begin(mnw.joy_AXIS_use), std::end(mnw.joy_AXIS_use), 0);
  mnw.YK_ptch = mnw.YK_roll = mnw.YK_hdng = 0.0f;
  mnw.YK_ptch2 = mnw.YK_roll2 = mnw.YK_hdng2 = 0.0f;
  mnw.JF_ptch2 = mnw.JF_roll2 = mnw.JF_hdng2 = 0;
  mnw.AS_ptch = mnw.AS_roll = mnw.AS_hdng = 0.0f;
  mnw.replay_mode = 0, mnw.first_miss_cycle = 0, mnw.dis_travelled = 0.0f;
  mnw.puff1 = mnw.puff20 = mnw.puff40 = mnw.puff05 = mnw.puff02 = 0;
  ren.view_type_act = 1000;
  ins_emer01 = 0;
  env.lat_sou = env.lon_wes = 0.0f, env.planet = 0, env.mag_var = 0.0f;
  for (int p = 0; p < 2; p++) flt[p].update_type = p == 0 ? 0 : 1;
  SIM_test_reset_ai_times();
  SIM_test_reset_least();
}

}  // namespace sim_test
