// hl_least_sim.cpp -- the least aircraft step the shell can run frames on:
// nothing moves, but the controller axes reach the user's aircraft, a
// snapshot restores a position, and no weather report is ever found.
// Replaced when the simulation step lands.
// Runs: main thread. Writes flt (the controls, levers and trims the axes
// set, the position snap_recall restores).

#include "sim/hl_least_sim.h"

#include <algorithm>

#include "aircraft/FUNCT.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "sim/integ_acf.h"

int get_METAR(float, float, metar_report*) { return -1; }

void PLANE_math_in_flight(int slot) {
  if (slot == 0) update_with_fullsim1(0);
}

void update_with_fullsim1(int slot) {
  if (slot != 0) return;
  flt_struct&       f   = flt[0];
  const veh_struct& v   = veh[0];
  const float*      a   = mnw.axis;
  const int32_t*    on  = mnw.assigned;
  const int         n   = std::clamp(v.num_engines, 0, (int)f.engn.size());
  const bool        raw = net.getting_rawjoy;
  // Pitch, roll and yaw received over the network win over the controller.
  if (on[1] && !net.getting_ptch && !raw) mnw.YK_ptch = a[1];
  if (on[2] && !net.getting_roll && !raw) mnw.YK_roll = a[2];
  if (on[3] && !net.getting_hdng && !raw) mnw.YK_hdng = a[3];
  if (on[32] && !net.getting_ptch && !raw) mnw.YK_ptch2 = a[32], mnw.JF_ptch2 = 1;
  if (on[33] && !net.getting_roll && !raw) mnw.YK_roll2 = a[33], mnw.JF_roll2 = 1;
  if (on[34] && !net.getting_hdng && !raw) mnw.YK_hdng2 = a[34], mnw.JF_hdng2 = 1;
  // An engaged autothrottle keeps the throttles.
  const bool thro = on[4] && nav.mode_thro != 10;
  for (int e = 0; e < n; e++) {
    const float max_thro = f.engn[e].prop_mode == 3 ? v.throt_max_REV : v.throt_max_FWD;
    if (thro) set_thro(e, a[4] * max_thro);
    if (e < 4 && on[18 + e]) set_thro(e, a[18 + e] * max_thro);
    if (on[5] && e < (int)v.engn.size())
      set_ptch(e, v.engn[e].max_pitch + (v.engn[e].min_pitch - v.engn[e].max_pitch) * a[5]);
    if (on[8]) set_prop(e, v.RSC_mingreen_PROP + a[8] * (v.RSC_redline_PROP - v.RSC_mingreen_PROP));
    if (e < 4 && on[22 + e])
      set_prop(e, v.RSC_mingreen_PROP + a[22 + e] * (v.RSC_redline_PROP - v.RSC_mingreen_PROP));
    if (on[9]) set_mixt(e, a[9]);
    if (e < 4 && on[26 + e]) set_mixt(e, a[26 + e]);
    if (on[10]) f.engn[e].heat = a[10];
  }
  if (on[6]) stg.l_brake_add = a[6];
  if (on[7]) stg.r_brake_add = a[7];
  if (on[11]) f.vect_rqst = a[11];
  if (on[12]) f.swdi_rqst = a[12];
  if (on[13]) f.sbrk_rqst = 1.0f - a[13];
  if (on[14]) f.disp_rat = 1.0f - v.disp_rat + 2.0f * v.disp_rat * a[14];
  if (on[15]) f.elev_trim = 2.0f * a[15] - 1.0f;
  if (on[16]) f.ailn_trim = 2.0f * a[16] - 1.0f;
  if (on[17]) f.rudd_trim = 2.0f * a[17] - 1.0f;
  mnw.YK_ptch = std::clamp(mnw.YK_ptch, -1.0f, 1.0f);
  mnw.YK_roll = std::clamp(mnw.YK_roll, -1.0f, 1.0f);
  mnw.YK_hdng = std::clamp(mnw.YK_hdng, -1.0f, 1.0f);
}
void update_with_net(int) {}
void logbook_read() {}
void logbook_write() {}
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
