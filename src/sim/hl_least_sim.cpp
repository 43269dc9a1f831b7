// hl_least_sim.cpp -- the least parts of the simulation step: the least
// autopilot turns the controls into surface positions. Replaced piece by
// piece as the simulation lands.
// Runs: main thread. Writes flt (the surface positions).

#include "sim/hl_least_sim.h"

#include <algorithm>

#include "aircraft/FUNCT.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "flightmodel/2_math_frame.h"
#include "sim/autopilot.h"
#include "sim/cockpit_sounds.h"
#include "sim/integ_acf.h"
#include "sim/integ_wrl.h"

namespace {
// The autopilot's filtered speed and the values its rates are taken from.
float v_act_kts = 0.0f, alp_old = 0.0f, Glo_old = 0.0f;
}  // namespace

void update_autopilot(int p) {
  const flt_struct& f   = flt[p];
  const veh_struct& v   = veh[p];
  const float       prd = mnw.prd_FM;
  const int         ap  = ins_emer01 == 1 ? 1 : 0;
  v_act_kts             = (1.0f - 0.1f * prd) * v_act_kts + 0.1f * prd * f.ind_v_kts[ap];
  const float r         = std::clamp(0.1f * f.ind_v_kts[ap], 0.0f, 1.0f);
  ap_surface_input in;
  in.v_act_kts    = v_act_kts;
  in.alpha_f      = f.alpha * r;
  in.beta_f       = f.beta * r;
  in.alpha_f_rate = prd > 0.0f ? (in.alpha_f - alp_old) / prd : 0.0f;
  in.g_nrml_rate  = prd > 0.0f ? (f.g_nrml - Glo_old) / prd : 0.0f;
  alp_old         = in.alpha_f;
  Glo_old         = f.g_nrml;
  float q         = 1.0f;
  if (!v.collective_EQ && v.V_ref_ms > 0.0f) {
    const float s = v_act_kts * con.ktstomsc / (1.75f * v.V_ref_ms);
    q             = std::clamp(s * s, 1.0f, 100.0f);
  }
  in.stab_gain = 1.0f / q;
  ap_stability_trims_surfaces(p, in);
}
int  SIM_test_restart_count() { return init_flt_test_count(); }
void SIM_test_reset_least() {
  init_flt_test_reset_count();
  v_act_kts = alp_old = Glo_old = 0.0f;
  COCKPIT_test_reset();
}

