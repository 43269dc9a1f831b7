// Shared set-up of the flight-start and world-step tests: fresh global
// records with Earth's constants, a clean user's aircraft, no airports and no
// ground, the random generator back at its start.
#pragma once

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
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "scenery/hl_least_scenery.h"
#include "shell/hl_tables.h"

namespace sim_test {

inline void reset_world() {
  std::memset(&env, 0, sizeof env);
  std::memset(&atm, 0, sizeof atm);
  std::memset(&con, 0, sizeof con);
  std::memset(&ren, 0, sizeof ren);
  std::memset(&stg, 0, sizeof stg);
  std::memset(&mnw, 0, sizeof mnw);
  std::memset(&msc, 0, sizeof msc);
  std::memset(&nav, 0, sizeof nav);
  std::memset(&atc, 0, sizeof atc);
  std::memset(&fpl, 0, sizeof fpl);
  net = {};
  vec_apt.clear();
  apt_lcl_max = -1;
  flat_ground_clear();
  set_unit_factors();
  set_planet_specs(0);
  init_lookup_tables();
  con.lcl_T_cel = 15.0f;
  con.lcl_g     = con.g;
  for (int p = 0; p < 3; p++) {
    clear_acf(p);
    clear_flt(p);
  }
  SYS_test_rand_reset();
}

inline void clear_world() {
  flat_ground_clear();
  vec_apt.clear();
  apt_lcl_max = -1;
  SYS_test_rand_reset();
}

}  // namespace sim_test
