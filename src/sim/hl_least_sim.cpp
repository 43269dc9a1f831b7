// hl_least_sim.cpp -- the least simulation the shell can start and run
// frames on: nothing moves and no flight is placed, but the sound scene and
// the controllers run, and a snapshot restores a position; the least
// autopilot turns the controls into surface positions. Replaced piece by
// piece as the simulation lands.
// Runs: main thread. Writes wind and con's local atmosphere, soun (through
// the sound scene), mnw (through the controllers), and flt (the controls,
// levers and trims the axes set, the position snap_recall restores).

#include "sim/hl_least_sim.h"

#include <algorithm>

#include "aircraft/FUNCT.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "devices/Hl_JOY.h"
#include "devices/sound.h"
#include "flightmodel/2_math_frame.h"
#include "flightmodel/wind.h"
#include "sim/autopilot.h"
#include "sim/integ_acf.h"
#include "sim/integ_wrl.h"

void WORLD_math_all_cases() {
  // The wind at the user's aircraft, then the air it flies in: the flight
  // model's sub-steps read both.
  wind.per_cycle();
  set_local_atmosphere(flt[0].dob_ele, flt[0].dob_y);
  // Sound: the aircraft's sounds while flying, silence on a screen or in a
  // pause.
  if (mnw.sound_on && !mnw.paused && !mnw.top_win)
    soun.SOUND_maintain();
  else
    soun.SOUND_stop();
  // Controllers, mouse flying, the serial devices and the button commands.
  JOY_get();
}
void WORLD_math_in_flight() {}
namespace {
int   restarts = 0;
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
void update_with_replay() {}
void update_with_AI(int) {}
void cockpit_sounds_and_atc() {}
int  SIM_test_restart_count() { return restarts; }
void SIM_test_reset_least() { restarts = 0, v_act_kts = alp_old = Glo_old = 0.0f; }

void update_with_net(int) {}
void init_flt_0(int, int) {
  restarts++;
  for (uint8_t& s : flt[0].fail_stat)
    if (s == FAIL_STAT_FAILED) s = FAIL_STAT_MTBF;
}
void get_random_plane(int) {}
void init_flt_p_other_ai(int slot) {
  // Traffic moves kinematically: only the user's slot runs the full
  // simulation, whose control step refuses any other slot.
  if (slot >= 1 && slot < FLT_SLOT_COUNT) flt[slot].update_type = 1;
}
void logbook_read() {}
void logbook_write() {}
void zero_path() {}
void snap_save(snap_struct*, int) {}

void snap_recall(const snap_struct& a, const snap_struct& b, float ratio) {
  if (!a.byt_dat[SNAP_BYT_VALID] || !b.byt_dat[SNAP_BYT_VALID]) return;
  const int slot = a.byt_dat[SNAP_BYT_SLOT];
  if (slot < 0 || slot >= FLT_SLOT_COUNT) return;
  flt_struct& f = flt[slot];
  f.dob_lat     = a.lat_lon_ele[0] + (b.lat_lon_ele[0] - a.lat_lon_ele[0]) * ratio;
  f.dob_lon     = a.lat_lon_ele[1] + (b.lat_lon_ele[1] - a.lat_lon_ele[1]) * ratio;
  f.dob_ele     = a.lat_lon_ele[2] + (b.lat_lon_ele[2] - a.lat_lon_ele[2]) * ratio;
  xdob_xyz_with_latlonel(&f.dob_x, &f.dob_y, &f.dob_z, f.dob_lat, f.dob_lon, f.dob_ele);
}
