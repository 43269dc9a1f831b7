// sim_test_support.h -- fresh state for the simulation-step tests: the
// flight-model reset plus the frame's records (power off, no failures, no
// network, controls centred); and for the flight-start and world-step tests
// fresh records with Earth's constants, a clean user's aircraft, no airports
// and no ground, the random generator back at its start.
#pragma once

#include <algorithm>
#include <cstring>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "flightmodel/flight_test_support.h"
#include "nav/hl_least_nav.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "scenery/hl_least_scenery.h"
#include "shell/hl_tables.h"
#include "sim/integ_acf.h"
#include "sim/sim_reset.h"

namespace sim_test {

inline void reset_sim() {
  flight_test::reset_flight_records();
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

// The records as before the entry point (test_reset_records), then a
// fresh world on Earth: no airport, flat ground nowhere, slots 0 to 2
// cleared, the generator back at its start.
inline void reset_sim_world() {
  test_reset_records();
  std::memset(&nav, 0, sizeof nav);
  std::memset(&atc, 0, sizeof atc);
  std::memset(&fpl, 0, sizeof fpl);
  net = {};
  vec_apt.clear();
  flat_ground_clear();
  flight_test::fresh_records_on_earth();
  for (int p = 0; p < 3; p++) {
    clear_acf(p);
    clear_flt(p);
  }
  SYS_test_rand_reset();
}

// The fresh world with the user's single-engine trainer (its reference
// point 1.5 above the ground and 2 degrees nose-up at rest, 30 m/s
// reference speed) at the built-in airport, its record read.
inline void reset_world_trainer_at_ksbd() {
  reset_sim_world();
  veh_struct& v = veh[0];
  v.h_eqlbm     = 1.5f;
  v.the_eqlbm   = 2.0f;
  v.V_ref_ms    = 30.0f;
  v.num_engines = 1;
  std::strcpy(v.name, "Trainer.acf");
  std::memcpy(msc.apt_id_str_NOW, "KSBD", 5);
  read_planet_nav_from(least_ksbd_record());
}

inline void clear_world() {
  flat_ground_clear();
  vec_apt.clear();
  apt_lcl_max = -1;
  SYS_test_rand_reset();
}

}  // namespace sim_test
