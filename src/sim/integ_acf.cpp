// integ_acf.cpp -- the per-aircraft frame: kind of update, control step,
// two half-step integration, geographic position, broadcast, lights and
// propeller discs; the power predicates.
// Runs: main thread. See integ_acf.h.

#include "sim/integ_acf.h"

#include <algorithm>
#include <cmath>

#include "aircraft/FUNCT.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/terrain_query.h"
#include "devices/HL_NET.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/WPN.h"
#include "flightmodel/quaternion.h"
#include "flightmodel/wind.h"
#include "models/pln_movecons.h"
#include "models/pln_plot.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "render/2_plot_frame.h"
#include "core/hl_alert.h"
#include "sim/ai_traffic.h"
#include "sim/autopilot.h"
#include "sim/cockpit_sounds.h"
#include "sim/init_flt.h"
#include "sim/integ_puffs.h"
#include "sim/snapshots.h"
#include "sim/indications.h"

namespace {

// Values of mnw.totl_time after which ai_flies may draw the next random heading or altitude. Both
// start at 0, so a computer flyer that is already airborne draws both targets as soon as the clock
// is above 0.
float time_hdg_change = 0.0f;
float time_alt_change = 0.0f;

// A random value from 0 to n, taking SYS_rand as 0 to 32767; rnd(90) spreads an interval over 0 to
// 90 seconds.
float rnd(float n) { return (float)SYS_rand() * n / 32767.0f; }

// The supply S of bus 0 or 1.
float supply(int bus) { return tot_volt_avail(bus); }

// One inverter that is switched on and not failed is enough; the two failure ids belong to
// inverters 0 and 1 in that order.
bool inverter_ok() {
  return (stg.inverter[0] && !FAIL_is_failed(flt[0], 374)) || (stg.inverter[1] && !FAIL_is_failed(flt[0], 375));
}

// The attitude quaternion from roll, pitch and heading in degrees.
void quat_from_angles(float phi, float the, float psi, float* q) { init_quaternion(psi, the, phi, q); }

// Body to local of aircraft slot s.
void body_to_local(int s, float x, float y, float z, float* ox, float* oy, float* oz) {
  // Rotates only: callers add the slot's dob position themselves. The stored sines and cosines are
  // used, so the result follows the attitude at their last refresh, not a later change of psi, the
  // or phi.
  const flt_struct& f = flt[s];
  any_to_wrl(x, y, z, ox, oy, oz, f.sin_psi, f.cos_psi, f.sin_the, f.cos_the, f.sin_phi, f.cos_phi);
}

// Step 4 of the frame: local position to latitude, longitude and elevation.
void position_to_geo(flt_struct& f) {
  // The local frame touches the planet at the region's reference point (cla, clo), with y up, x
  // east and z south. Taking the planet's centre as origin turns (x, y + R, z) into axes aligned
  // with the poles. Check: x = y = z = 0 gives I = R cos A, J = -R sin A and L = R, hence
  // elevation 0 and latitude cla.
  const double R   = con.planet_rad;
  const int    pl  = env.planet == 1 ? 1 : 0;
  const double cla = (double)env.lat_sou + lat_secs_os[pl];
  const double clo = (double)env.lon_wes + lon_secs_os[pl];
  const double A   = cla * (M_PI / 180.0);
  const double x = f.dob_x, y = f.dob_y, z = f.dob_z;
  const double I = z * std::sin(A) + y * std::cos(A) + R * std::cos(A);
  const double J = z * std::cos(A) - y * std::sin(A) - R * std::sin(A);
  const double L = std::sqrt(I * I + x * x + J * J);
  f.dob_ele      = L - R;
  // At the planet's centre no direction exists, so latitude and longitude keep their last values.
  if (L > 0.0) {
    // Both sines are kept within -1 .. 1 (near the poles and by rounding).
    const double s   = std::clamp(-J / L, -1.0, 1.0);
    f.dob_lat        = std::atan2(s, std::sqrt(1.0 - s * s)) * (180.0 / M_PI);
    const double den = std::cos(f.dob_lat * (M_PI / 180.0)) * L;
    const double sx  = den != 0.0 ? std::clamp(x / den, -1.0, 1.0) : 0.0;
    // The arcsine reaches at most 90 degrees either side of clo, so the result holds for positions
    // within that span of the reference longitude. The wrap handles regions next to the 180 degree
    // meridian.
    f.dob_lon        = dobwrap(clo + std::asin(sx) * (180.0 / M_PI), -180.0, 180.0);
  }
  // Single precision copies of the double position, refreshed together so that they describe the
  // same instant.
  f.dat_lat = (float)f.dob_lat;
  f.dat_lon = (float)f.dob_lon;
  f.dat_ele = (float)f.dob_ele;
  f.dat_x   = (float)f.dob_x;
  f.dat_y   = (float)f.dob_y;
  f.dat_z   = (float)f.dob_z;
}

// Computer-flies mode of the control step.
void ai_flies() {
  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];
  // Below 10 m the aircraft is taking off: pitch held at 10 degrees, gear down, runway heading.
  // From 10 m up it wanders between random headings and altitudes.
  if (f.y_agl_mtr < 10.0f) {
    nav.mode_thro        = AP_THRO_SPEED;
    nav.asi_hold_kts_mac = v.Vne_kts;
    nav.mode_alt_        = AP_PITCH_SYNC;
    nav.syn_hold_deg     = 10.0f;
    nav.mode_hdng        = AP_HDG_SELECT;
    // The runway the aircraft started on; an index outside the lists keeps
    // the present heading target.
    const int a = msc.loc_apt_wrl, r = msc.lcl_rwy_ram;
    if (a >= 0 && a < (int)vec_apt.size() && r >= 0 && r < (int)vec_apt[a].rwy.size()) {
      // True heading plus env.mag_var, the same sum that gives psi_mag_act. Runway 350 with a
      // variation of 5, used backwards, makes 535, wrapped to 175.
      float h = vec_apt[a].rwy[r].psi_true + env.mag_var + (msc.backwards ? 180.0f : 0.0f);
      nav.hdg_hold_mag[0] = fltwrap(h, 0.0f, 360.0f);
    }
    nav.vvi_hold_fpm    = f.Vh_fpm;
    nav.alt_hold_ft_use = f.terrain_y_cg * con.mtrstoft + 1000.0f;
    // Pushed ahead on every pass below 10 m, so the first random turn or level change comes about
    // 15 s after the climb through that height.
    time_hdg_change = time_alt_change = mnw.totl_time + 15.0f;
    mnw.YK_hdng     = ((nav.hdg_hold_mag[0] - f.psi_mag_act) - 0.1f * f.R) * 0.5f;
    stg.parkbrake   = 0;
    f.elev_trim      = 0.0f;
    f.handle_rat_req = 0.33f;
    f.gear_handle    = 1;
  } else {
    nav.mode_thro        = AP_THRO_SPEED;
    nav.asi_hold_kts_mac = v.Vno_kts;
    nav.mode_alt_        = AP_ALT_ARMED;
    nav.mode_hdng        = AP_HDG_SELECT;
    // Ground height 5 km ahead along the heading; the higher of this and the ground below sets the
    // floor, so the climb begins before rising terrain is reached.
    const float h = return_terrain_y(f.dob_x + 5000.0f * f.sin_psi, f.dob_z - 5000.0f * f.cos_psi, 25);
    const float g = f.terrain_y_cg > h ? f.terrain_y_cg : h;
    const float G = g * con.mtrstoft;
    if (mnw.totl_time > time_hdg_change) {
      nav.hdg_hold_mag[0] = rnd(360.0f);
      time_hdg_change     = mnw.totl_time + 30.0f + rnd(90.0f);
    }
    if (mnw.totl_time > time_alt_change) {
      nav.alt_hold_ft_use = G + 3000.0f + rnd(3000.0f);
      time_alt_change     = mnw.totl_time + 30.0f + rnd(90.0f);
    }
    // Applied every pass, not just when a new altitude is drawn, because the ground may have risen
    // since the draw.
    nav.alt_hold_ft_use = std::max(nav.alt_hold_ft_use, G + 3000.0f);
    // Climb factor by height above g in metres: 1 from 3000 m up, 5.5 at 2000 m, 10 from 1000 m
    // down.
    const float fk      = fltlim(((float)f.dob_y - g - 3000.0f) * -0.0045f + 1.0f, 1.0f, 10.0f);
    nav.vvi_hold_fpm    = 0.25f * con.ktstomsc * f.V_msc * con.msctofpm * fk;
    const int   side    = ins_emer01 == 1 ? 1 : 0;
    // Guards against climbing into a stall: with a climb demanded at full throttle, the vertical
    // speed target fades from full at 1.5 V_ref to none at V_ref. With V_ref 60 m/s, a speed of 75
    // m/s gives (75 - 60) / 30 = 0.5 of the target.
    if (nav.alt_hold_ft_use > f.ind_h_ft[side] && f.y_agl_mtr > 50.0f &&
        con.ktstomsc * f.AV_sig_kts < 1.5f * v.V_ref_ms && f.engn[0].thro_ref > 0.99f) {
      const float Vk = con.msctokts * v.V_ref_ms;
      const float s  = Vk == 0.0f ? 0.5f : fltlim((f.AV_sig_kts - Vk) / (0.5f * Vk), 0.0f, 1.0f);
      nav.vvi_hold_fpm *= s;
    }
    mnw.YK_hdng      = -0.05f * (f.beta + f.R);
    f.handle_rat_req = 0.0f;
    f.gear_handle    = 0;
  }
  nav.alt_hold_ft_dial = nav.alt_hold_ft_use;
  f.disp_rat           = 0.75f;
  for (int e = 0; e < std::clamp(v.num_thrustpoints, 0, 8); e++)
    if (v.engn[e].prop_type == 3) f.engn[e].pitch_deg_ref = (v.engn[e].min_pitch + v.engn[e].max_pitch) * 0.5f;

  // Restarts.
  if (f.V_msc < 1.0f && std::fabs(f.phi) > 135.0f) init_flt_0(608, 601);
  for (int i = 0; i < FLT_FAIL_IDS; i++)
    if (FAIL_is_failed(flt[0], i)) init_flt_0(608, 601);
  // Out of fuel: the tanks are refilled to at most half the total capacity before the restart.
  // With two tanks and 1000 kg in all, each gets 250 kg, or less where its own share tank_rat is
  // below 0.25.
  if (v.num_engines > 0 && v.m_fuel_tot > 0.0f && f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2] < 0.01f) {
    const int nt = std::clamp(v.num_tanks, 0, 3);
    for (int t = 0; t < nt; t++)
      f.m_fuel[t] = std::max(0.0f, v.m_fuel_tot * std::min(0.5f / (float)nt, v.tank_rat[t]));
    init_flt_0(608, 601);
  }
}

// The controller axes on the aircraft.
void axes_fly() {
  flt_struct&       f  = flt[0];
  const veh_struct& v  = veh[0];
  const float*      a  = mnw.axis;
  // A pointer into mnw.assigned, not a copy: the entries cleared or moved below stay changed after
  // this function returns.
  int32_t*          on = mnw.assigned;
  const int         ne = std::clamp(v.num_engines, 0, 8);
  const int         nt = std::clamp(v.num_thrustpoints, 0, 8);
  float             thro = 0.0f, coll = 0.0f, prop = 0.0f, sbrk = 0.0f;
  // Pitch, roll and heading axes are ignored while the network supplies that control, or the raw
  // joystick as a whole.
  const bool        np = !(net.getting_ptch || net.getting_rawjoy);
  const bool        nr = !(net.getting_roll || net.getting_rawjoy);
  const bool        nh = !(net.getting_hdng || net.getting_rawjoy);
  // A working autothrottle owns the throttle, so the lever is dropped before any of the
  // reassignments below can pass it on.
  if (esys_working(0) && inverter_ok() && !FAIL_is_failed(flt[0], 357) && nav.mode_thro == AP_THRO_SPEED) on[4] = 0;
  // The lever's full travel maps to the reverse limit while prop_mode is 3, otherwise to the
  // forward limit.
  auto max_thro = [&](int e) { return f.engn[e].prop_mode == 3 ? v.throt_max_REV : v.throt_max_FWD; };
  if (on[1] && np) mnw.YK_ptch = a[1];
  if (on[2] && nr) mnw.YK_roll = a[2];
  if (on[3] && nh) mnw.YK_hdng = a[3];
  if (on[32] && np) mnw.YK_ptch2 = a[32], mnw.JF_ptch2 = 1;
  if (on[33] && nr) mnw.YK_roll2 = a[33], mnw.JF_roll2 = 1;
  if (on[34] && nh) mnw.YK_hdng2 = a[34], mnw.JF_hdng2 = 1;
  if (on[4]) thro = a[4];
  if (on[5]) coll = a[5];
  if (on[6]) stg.l_brake_add = a[6];
  if (on[7]) stg.r_brake_add = a[7];
  if (on[8]) prop = a[8];
  if (on[9])
    for (int e = 0; e < ne; e++) f.engn[e].mixt = a[9];
  if (on[10])
    for (int e = 0; e < ne; e++) f.engn[e].heat = a[10];
  if (on[11]) f.vect_rqst = a[11];
  if (on[12]) f.swdi_rqst = a[12];
  if (on[14]) {
    // Centres the axis on a ratio of 1. With D = 0.2, axis 0 gives 0.8, 0.5 gives 1.0 and 1 gives
    // 1.2.
    const float D = v.disp_rat;
    f.disp_rat    = fltlim((1.0f - D) + a[14] * 2.0f * D, 1.0f - D, 1.0f + D);
  }
  if (on[15]) f.elev_trim = 2.0f * a[15] - 1.0f;
  if (on[16]) f.ailn_trim = 2.0f * a[16] - 1.0f;
  if (on[17]) f.rudd_trim = 2.0f * a[17] - 1.0f;
  if (on[13]) sbrk = a[13];
  for (int n = 18; n <= 21; n++)
    if (on[n]) f.engn[n - 18].thro_ref = a[n] * max_thro(n - 18);
  const float lo = v.RSC_mingreen_PROP, hi = v.RSC_redline_PROP;
  // The limits are sorted because nothing here guarantees that the minimum lies below the redline.
  for (int n = 22; n <= 25; n++)
    if (on[n]) f.engn[n - 22].prop_rsc = fltlim(lo + a[n] * (hi - lo), std::min(lo, hi), std::max(lo, hi));
  for (int n = 26; n <= 29; n++)
    if (on[n]) f.engn[n - 26].mixt = a[n];

  // With automatic rpm the throttle lever governs the propeller too. Copying on[4] to on[8] also
  // discards a separate propeller axis, and leaves the propeller alone when the autothrottle has
  // cleared on[4].
  if (v.auto_rpm_EQ) {
    on[8] = on[4];
    if (on[4]) auto_set_thro_prop(thro, &thro, &prop);
  }
  bool axis5 = false, axis13 = false;
  // Finds out whether the user mapped a joystick axis to the collective (5) or speedbrake (13); if
  // so, the throttle lever is not borrowed for it.
  for (int i = 0; i < 24; i++) {
    axis5 |= mnw.joy_AXIS_use[i] == 5;
    axis13 |= mnw.joy_AXIS_use[i] == 13;
  }
  const int ce = std::clamp(v.collective_en, 0, 7);
  // The lever is borrowed as collective on aircraft that have one, or as speedbrake on gliders and
  // fuel-less rockets. on[4] is copied before it is cleared, so the lever then no longer sets the
  // throttle.
  if (v.collective_EQ && v.engn[ce].max_pitch > v.engn[ce].min_pitch && !axis5) {
    coll = thro, on[5] = on[4], on[4] = 0;
  } else if ((v.num_engines == 0 || (v.engn[0].engn_type == ENGN_ROCKET && v.m_fuel_tot < 0.01f && v.sbrk_EQ)) &&
             !axis13) {
    sbrk = thro, on[13] = on[4], on[4] = 0;
  }
  // Inverted: the lever fully forward (1) asks for no speedbrake, fully back (0) for all of it.
  if (on[13]) f.sbrk_rqst = 1.0f - sbrk;
  if (on[4])
    for (int e = 0; e < ne; e++)
      if (!(eng_has_helo_fadec(0, e) && fadec_is_running(0, e))) set_thro(e, thro * max_thro(e));
  // Collective 0 means maximum pitch and 1 minimum. From 12 down to 2 degrees, 0.25 gives 9.5.
  if (on[5])
    for (int e = 0; e < nt; e++)
      if (v.engn[e].prop_type == 3) set_ptch(e, v.engn[e].max_pitch + (v.engn[e].min_pitch - v.engn[e].max_pitch) * coll);
  // Types 1, 4 and 7 take the lever as an rpm target, type 2 directly as blade pitch, where fully
  // forward is minimum pitch.
  if (on[8]) {
    for (int kind : {1, 4, 7})
      for (int e = 0; e < nt; e++)
        if (v.engn[e].prop_type == kind) f.engn[e].prop_rsc = lo + prop * (hi - lo);
    for (int e = 0; e < nt; e++)
      if (v.engn[e].prop_type == 2)
        f.engn[e].pitch_deg_ref = v.engn[e].max_pitch + (v.engn[e].min_pitch - v.engn[e].max_pitch) * prop;
  }
}

}  // namespace

// Puts both timers back to their start values, so that one test's flight does not delay the draws
// of the next.
void SIM_test_reset_ai_times() { time_hdg_change = time_alt_change = 0.0f; }

int esys_working(int bus) { return supply(bus) > 0.1 ? 1 : 0; }
int avio_working(int bus) { return stg.avionics && supply(bus) > 0.1 ? 1 : 0; }
// Either inverter serves both buses; the argument only selects whose voltage is tested.
int ac_working(int bus) { return tot_volt_avail(bus) > 0.1f && inverter_ok() ? 1 : 0; }

void update_with_fullsim1(int p) {
  if (p != 0) {
    __MACIBM_alert(0, "I cannot do an update_with_fullsim1 with p!=0!", "", "", "", ALERT_FATAL, "integ_acf", 539);
    return;
  }
  if (msc.ai_flys)
    ai_flies();
  else
    axes_fly();
  // Both sources above can exceed the range, so the limit comes after them and before the
  // autopilot step.
  mnw.YK_ptch = fltlim(mnw.YK_ptch, -1.0f, 1.0f);
  mnw.YK_roll = fltlim(mnw.YK_roll, -1.0f, 1.0f);
  mnw.YK_hdng = fltlim(mnw.YK_hdng, -1.0f, 1.0f);
  update_autopilot(p);
}

void update_with_fullsim2(int p) {
  if (p != 0) {
    __MACIBM_alert(0, "I cannot do a update_with_fullsim2 with p!=0!", "", "", "", ALERT_FATAL, "integ_acf", 746);
    return;
  }
  flt_struct&       f   = flt[0];
  const veh_struct& v   = veh[0];
  const int         pl  = env.planet == 1 ? 1 : 0;
  const float       cla = env.lat_sou + lat_secs_os[pl];
  const float       clo = env.lon_wes + lon_secs_os[pl];
  // Halved in place, so functions called from the loop see the half step too. It is doubled again
  // after the loop; an early return in between would leave the frame time halved.
  mnw.prd_FM *= 0.5f;
  const float h = mnw.prd_FM;
  for (int sub = 0; sub < 2; sub++) {
    set_vel_flight(sub);
    // While carried, the aircraft takes the carrier's attitude afresh each half step, before its
    // own rates are applied.
    if (stg.car_inprog) quat_from_angles(flt[1].phi, flt[1].the, flt[1].psi, f.q);
    float inc[4];
    // The rotation over one half step from the yaw, pitch and roll rates, in degrees: 0.1 rad/s
    // over 0.01 s is 0.057 degrees.
    init_quaternion(f.Rrad * h * con.radtodeg, f.Qrad * h * con.radtodeg, f.Prad * h * con.radtodeg, inc);
    mul_quat(f.q, inc, f.q);
    quat_to_euler(f.q, &f.psi, &f.the, &f.phi);
    // A one-shot kick: 2 requests it, 1 records it as done. The quaternion is rebuilt because the
    // next half step derives the angles from it and would otherwise lose the extra degree.
    if (msc.stab_ptch_test == 2) {
      msc.stab_ptch_test = 1;
      f.the += 1.0f;
      quat_from_angles(f.phi, f.the, f.psi, f.q);
    }
    if (msc.stab_hdng_test == 2) {
      msc.stab_hdng_test = 1;
      f.psi -= 1.0f;
      quat_from_angles(f.phi, f.the, f.psi, f.q);
    }
    if (stg.car_inprog) {
      float dx, dy, dz;
      // Makes the two attachment points coincide: their difference in body axes, turned by the
      // carrier's attitude, is the offset from the carrier's position.
      body_to_local(1, veh[1].jett_xyz[0] - v.jett_xyz[0], veh[1].jett_xyz[1] - v.jett_xyz[1],
                    veh[1].jett_xyz[2] - v.jett_xyz[2], &dx, &dy, &dz);
      f.dob_x = flt[1].dob_x + dx;
      f.dob_y = flt[1].dob_y + dy;
      f.dob_z = flt[1].dob_z + dz;
    } else {
      // Summed in double because small steps would vanish in a float: at 100 km its spacing is
      // about 8 mm, while 0.5 m/s over 5 ms moves 2.5 mm.
      f.dob_x += (double)f.vx * h;
      f.dob_y += (double)f.vy * h;
      f.dob_z += (double)f.vz * h;
      if (mnw.first_miss_cycle)
        f.dob_y = std::max(f.dob_y, (double)return_terrain_y((float)f.dob_x, (float)f.dob_z, 0) + v.h_eqlbm);
    }
    // True vertical speed.
    {
      // Local y is vertical only at the reference point, so the velocity is turned by the offset
      // from it. One degree away, 200 m/s level would otherwise read about 690 ft/min. Latitude
      // and longitude come from the previous frame's position_to_geo.
      const float dlat = fltwrap((float)(f.dob_lat - cla), -90.0f, 90.0f);
      const float dlon = fltwrap((float)(f.dob_lon - clo), -180.0f, 180.0f);
      float       qs[4], tx, ty, tz;
      axis_shift_to_quat(dlat, dlon, qs);
      rot_quat(qs, f.vx, f.vy, f.vz, &tx, &ty, &tz);
      f.Vh_fpm = ty * con.msctofpm;
    }
    f.V_msc      = std::sqrt(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
    // Uses the airspeed found at the end of the previous half step; AV_msc is renewed further
    // down.
    f.Qstatic    = 0.5f * con.lcl_r_met * f.AV_msc * f.AV_msc;
    f.Mach       = con.lcl_a > 0.0f ? f.AV_msc / con.lcl_a : 0.0f;
    // Airspeed scaled by the root of the density ratio: 100 m/s at a ratio of 0.25 gives about 97
    // knots.
    f.AV_sig_kts = f.Mach * con.lcl_a * con.msctokts * std::sqrt(con.lcl_sig);
    f.psi_mag_act = fltwrap(f.psi + env.mag_var, 0.0f, 360.0f);
    f.terrain_y_cg = return_terrain_y((float)f.dob_x, (float)f.dob_z, 0);
    // h_eqlbm is subtracted so that the height reads 0 when the aircraft stands at its rest
    // height.
    f.y_agl_mtr    = (float)f.dob_y - v.h_eqlbm - f.terrain_y_cg;
    update_indications();
    update_gyros();
    // The lower limit keeps a purely vertical flight path from dividing by zero.
    const float hs = fltlim(std::sqrt(f.vx * f.vx + f.vz * f.vz), 0.01f, 9.9e9f);
    f.v_path       = std::atan(f.vy / hs) * con.radtodeg;
    // North is -z, hence the sign: vx = 50 with vz = 0 gives a track of 90 degrees.
    f.h_path       = fltwrap(std::atan2(f.vx, -f.vz) * con.radtodeg, 0.0f, 360.0f);
    // Must follow the final attitude of this half step and precede wrl_to_any, which resolves the
    // velocity with these values.
    f.sin_the      = std::sin(f.the * con.degtorad);
    f.cos_the      = std::cos(f.the * con.degtorad);
    f.sin_psi      = std::sin(f.psi * con.degtorad);
    f.cos_psi      = std::cos(f.psi * con.degtorad);
    f.sin_phi      = std::sin(f.phi * con.degtorad);
    f.cos_phi      = std::cos(f.phi * con.degtorad);
    wrl_to_any(f.vx, f.vy, f.vz, &f.vx_acf_axis, &f.vy_acf_axis, &f.vz_acf_axis, f.sin_psi, f.cos_psi, f.sin_the,
               f.cos_the, f.sin_phi, f.cos_phi);
    wind.ret_wind_acf(0.0f, 0.0f, 0.0f, &f.vx_air_on_acf, &f.vy_air_on_acf, &f.vz_air_on_acf);
    f.alpha    = std::atan2(f.vy_air_on_acf, f.vz_air_on_acf) * con.radtodeg;
    // The absolute value keeps sideslip within 90 degrees either side even when the air comes from
    // behind.
    f.beta     = std::atan2(f.vx_air_on_acf, std::fabs(f.vz_air_on_acf)) * con.radtodeg;
    f.sin_alph = std::sin(f.alpha * con.degtorad);
    f.cos_alph = std::cos(f.alpha * con.degtorad);
    f.sin_beta = std::sin(f.beta * con.degtorad);
    f.cos_beta = std::cos(f.beta * con.degtorad);
    f.AV_msc   = std::sqrt(f.vx_air_on_acf * f.vx_air_on_acf + f.vy_air_on_acf * f.vy_air_on_acf +
                           f.vz_air_on_acf * f.vz_air_on_acf);
    mnw.cyc_out = 0;
  }
  mnw.prd_FM *= 2.0f;
  mnw.dis_travelled += mnw.prd_FM * f.V_msc;

  // End 0 of the line is the hook on the user's aircraft, end 1 the tow plane's hook or the winch.
  // A tow takes precedence if flags of both are set.
  if (stg.tow_waiting || stg.tow_inprog || stg.win_waiting || stg.win_inprog) {
    const bool tow = stg.tow_waiting || stg.tow_inprog;
    float*     e0  = env.tow_line[0];
    float*     e1  = env.tow_line[1];
    if (tow)
      body_to_local(0, 0.0f, v.tow_hook_Y, v.tow_hook_Z, &e0[0], &e0[1], &e0[2]);
    else
      body_to_local(0, 0.0f, v.win_hook_Y, v.win_hook_Z, &e0[0], &e0[1], &e0[2]);
    e0[0] += (float)f.dob_x, e0[1] += (float)f.dob_y, e0[2] += (float)f.dob_z;
    if (tow) {
      body_to_local(1, 0.0f, veh[1].tow_hook_Y, veh[1].tow_hook_Z, &e1[0], &e1[1], &e1[2]);
      e1[0] += (float)flt[1].dob_x, e1[1] += (float)flt[1].dob_y, e1[2] += (float)flt[1].dob_z;
    } else {
      for (int i = 0; i < 3; i++) e1[i] = stg.winxyz[i];
    }
  }
  // A slung load moves with its own velocity, over the whole frame since prd_FM is restored by
  // now.
  if (v.jett_is_slung && f.m_jettison > 0.01f) {
    float* e0 = env.jet_line[0];
    body_to_local(0, v.jett_xyz[0], v.jett_xyz[1], v.jett_xyz[2], &e0[0], &e0[1], &e0[2]);
    e0[0] += (float)f.dob_x, e0[1] += (float)f.dob_y, e0[2] += (float)f.dob_z;
    for (int i = 0; i < 3; i++) env.jet_line[1][i] += env.jet_vel[i] * mnw.prd_FM;
  } else {
    // Without a slung load the end point hangs straight below the aircraft at its velocity, which
    // gives a load slung later a matching start.
    env.jet_line[1][0] = (float)f.dob_x;
    env.jet_line[1][1] = (float)f.dob_y - f.jett_len;
    env.jet_line[1][2] = (float)f.dob_z;
    env.jet_vel[0] = f.vx, env.jet_vel[1] = f.vy, env.jet_vel[2] = f.vz;
  }
  if (mnw.puff05 && (v.warn1_EQ || v.warn2_EQ) && stg.warn_bb) {
    stg.BB_pullup = stg.BB_sinkrate = stg.BB_gear = 0;
    const float H = f.y_agl_mtr * con.mtrstoft;
    if (H < 2500.0f) {
      const float V    = f.vy * con.msctofpm;
      // Sink limits in ft/min that widen with height. At 1000 ft they are -2600 and -3700, or
      // -5000 and -7000 with warn2_EQ, which wins if both are fitted. The strongest warning is
      // tested first, so one at most is set.
      float       sink = -1.6f * H - 1000.0f, pull = -2.2f * H - 1500.0f;
      if (v.warn2_EQ) sink = -4.0f * H - 1000.0f, pull = -5.5f * H - 1500.0f;
      const int side = ins_emer01 == 1 ? 1 : 0;
      if (V < pull)
        stg.BB_pullup = 1;
      else if (V < sink)
        stg.BB_sinkrate = 1;
      else if (!f.gear_handle && H < 500.0f && f.vy < 0.0f && f.ind_v_kts[side] < v.Vfe_kts)
        stg.BB_gear = 1;
    }
  }
  integ_weapons(p);
}

// One frame of slot p. The user's aircraft runs controls, surface angles and integration in that
// order; replay replaces the first and last of these. Traffic of type 1 gets no new motion during
// replay, while network aircraft are still updated. The geographic position, lights and propellers
// follow for every kind, from whatever position resulted.
void PLANE_math_in_flight(int p) {
  if (p < 0 || p >= FLT_SLOT_COUNT) return;
  if (ren.view_type_act == 1542) return;
  flt_struct&       f = flt[p];
  const veh_struct& v = veh[p];
  if (f.update_type == 2) update_with_net(p);
  if (f.update_type == 0 && mnw.replay_mode == 0) update_with_fullsim1(p);
  if (f.update_type == 0 && mnw.replay_mode != 0) update_with_replay();
  if (f.update_type == 1 && mnw.replay_mode == 0) update_with_AI(p);
  update_def_angles(p);
  if (f.update_type == 0 && mnw.replay_mode == 0) update_with_fullsim2(p);
  // Weapons on other aircraft are carried along with them, except free flyers whose action_mode is
  // set.
  if (p >= 1)
    for (int i = 0; i < 24 && i < (int)v.wpn.size(); i++)
      if (v.wpn[i].type != 0 && !(v.wpn[i].free_flyer && v.wpn[i].action_mode)) attach_weapon(p, i);
  position_to_geo(f);

  if ((p == 0 && mnw.puff20) || (p != 0 && mnw.puff1)) {
    for (int i = 0; i < 19; i++) {
      if (!net.use_ip[i] || !net.got_ip[i]) continue;
      // Recipients 0 to 13 and 18 get the user's aircraft; 9 to 13 and 18 get the other slots as
      // well.
      if (!((p == 0 && (i <= 13 || i == 18)) || (p != 0 && ((i >= 9 && i <= 13) || i == 18)))) continue;
      snap_save(&net_snap, p);
      NET_send("SNAP", &net_snap, 268, i);
    }
  }
  aircraft_puffs(p);

  const bool power = tot_volt_avail(0) > 0.1f;
  // One flash of a fifteenth of a second every second, shifted by slot so that aircraft do not
  // blink together: slot 0 flashes around 1.0 s, slot 3 around 0.8 s.
  f.str_inflash    = f.str_lite && power && intround(p + 15.0f * mnw.totl_time) % 15 == 0;
  f.bea_alpha      = f.bea_lite && power ? pulse(1.5f * p) : 0.0f;
  for (int e = 0; e < 8 && e < (int)v.engn.size(); e++) {
    const int t = v.engn[e].engn_type;
    if (!ENGN_turns_prop(t) && t != ENGN_TIP_ROCKET) continue;
    flt_engn_struct& fe   = f.engn[e];
    // True rate below 15 rad/s, so 10 rad/s turns the disc 573 degrees a second; from there on a
    // steady 180.
    const float      rate = fe.tacrad_PROP < 15.0f ? con.radtodeg * fe.tacrad_PROP : 180.0f;
    fe.prop_ang_deg -= mnw.prd_FM * rate * v.engn[e].prop_dir;
    // The angle accumulates, so one non-finite rate would spoil it for good without this reset.
    if (std::isfinite(fe.prop_ang_deg)) {
      fe.prop_ang_deg = fltwrap(fe.prop_ang_deg, 0.0f, 360.0f);
    } else {
      fe.prop_ang_deg = 0.0f;
    }
  }
  if (p != 0) return;
  if (!stg.avionics || !power) return;
  cockpit_sounds_and_atc();
}
