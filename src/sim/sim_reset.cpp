// sim_reset.cpp -- the simulation's run-long state back to a fresh
// process's: the shut-down's forgetting of a run, and the tests' restart
// count and reset.
// Runs: main thread, outside the frame. Writes the run-long state of the
// simulation's and the flight model's modules (fms, prs, wind and the
// modules' own statics).

#include "sim/sim_reset.h"

#include <algorithm>

#include "aircraft/FUNCT.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "flightmodel/2_math_frame.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/PROPEL.h"
#include "flightmodel/contact_point.h"
#include "flightmodel/wind.h"
#include "sim/autopilot.h"
#include "sim/cockpit_sounds.h"
#include "sim/indications.h"
#include "sim/init_flt.h"
#include "sim/integ_acf.h"
#include "sim/integ_wrl.h"
#include "sim/snapshots.h"
#include "sim/systems.h"

int  SIM_test_restart_count() { return init_flt_test_count(); }
void SIM_test_reset_least() {
  init_flt_test_reset_count();
  AP_test_reset();
  COCKPIT_test_reset();
}

void SIM_forget_run() {
  SIM_test_reset_least();
  WORLD_test_reset();  // with the limits and the radios
  SIM_test_reset_indications();
  SIM_test_reset_systems();
  SIM_test_reset_ai_times();
  SNAP_test_reset();
  // The flight model's run-long state: the sub-steps' predictors, the
  // engines' failure timers, the gears' friction memory and the wind's gusts,
  // bursts and smoothed base wind (a start again otherwise began its roll
  // in the last run's air).
  fms = fm_state_struct{};
  prs = propel_state_struct{};
  CONTACT_test_reset();
  WIND_test_reset();
  wind = wind_class{};
}
