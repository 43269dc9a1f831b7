// Shared set-up of the wind and contact tests: fresh global records, the
// unit factors and Earth, the whole-degree tables, and a clean user's
// aircraft with its per-gear and per-engine records.
#pragma once

#include <cstring>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "devices/sound_local.h"
#include "flightmodel/flight_test_support.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "render/clouds.h"
#include "shell/hl_tables.h"

namespace fm_test {

// The records as before the entry point (test_reset_records), then the
// Earth's standard day, slot 0 cleared and level, the cloud grid at the
// origin, the random ratios as the start makes them, no sound recorded.
inline void reset_contact_world() {
  test_reset_records();
  flight_test::fresh_records_on_earth();
  clear_acf(0);
  clear_flt(0);
  flt[0].cos_the = flt[0].cos_phi = flt[0].cos_psi = 1.0f;
  clou.cld_buc00_origin_x = clou.cld_buc00_origin_z = 0.0f;
  clou.all_bucs_dx = clou.all_bucs_dz = 0.0f;
  // The ratio table from the generator's start, then the generator back.
  SYS_test_rand_reset();
  init_randrat();
  SYS_test_rand_reset();
  SOUND_test_record(false);
}

}  // namespace fm_test
