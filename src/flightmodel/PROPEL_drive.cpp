// PROPEL_drive.cpp -- the drive train of the user's aircraft: lift fans from
// the jets' spool, each engine's clutch and speed, a common shaft or separate
// shafts, rotor brake and pre-rotation, propeller speeds and the reaction of
// their driving torque; then the blade-element model of every disc.
// Runs: main thread, once per sub-step after the engine model.
// Reads: veh[0], flt[0], mnw, stg. Writes: flt[0].engn (speeds, torques,
// power), flt[0].lift_fan_total_power, L, M, N, stg.clutch_rat, cyc.
//
// A design may leave an inertia or a gear ratio of a driven point at 0: a
// speed whose step would divide by it is left unchanged.

#include <cmath>
#include <string>

#include "aircraft/FUNCT.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTCALC_local.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/PROPEL.h"
#include "flightmodel/PROPEL_local.h"
#include "flightmodel/hl_inline.h"

using namespace propel;

namespace {

// A present engine that turns a propeller or rotor.
bool engine_drives(int e) { return has_this_engn(0, e) && en_is_prop(0, e); }

bool pre_rotated(int e) {
  const int pt = veh[0].engn[e].prop_type;
  return veh[0].has_pre_rotate && (pt == 3 || pt == 7);
}

void engine_dump(int e) {
  const flt_engn_struct& fe = flt[0].engn[e];
  cyc << "\n"
      << std::string(100, '\xA5') << "\n\xA5\xA5\xA5"
      << "ENGINE #";
  fm_num(cyc, (float)(e + 1), 2, 0);
  cyc << std::string(87, '\xA5') << "\n" << std::string(100, '\xA5') << "\n\tthrottle=";
  fm_num(cyc, fe.thro_use, 7, 4);
  cyc << " ratio.\n\tomega\t=";
  fm_num(cyc, fe.tacrad_ENGN, 7, 2);
  cyc << " rad/sec.\n\ttorque  =";
  fm_num(cyc, fe.TRQ_nm, 10, 2);
  cyc << " N-m.\n\tpower\t=";
  fm_num(cyc, fe.power, 10, 2);
  cyc << " W.\n";
  prop_forcerep("After this engine:");
}

}  // namespace

float get_clutch_TRQ(int en, float rsc_prop_side) {
  if (en < 0 || en >= VEH_ENGN) return 0.0f;
  const veh_struct&      v  = veh[0];
  const veh_engn_struct& ve = v.engn[en];
  flt_engn_struct&       fe = flt[0].engn[en];
  const float            T  = v.trq_max_eng;
  const float            dt = mnw.prd_FM;
  const int              t  = ve.engn_type;

  // 1. Engagement.
  int engaged = stg.clutch_trq_engag;
  if (ve.prop_clutch_EQ && !v.has_clutch_switch) {
    if (ENGN_is_piston(t)) engaged = fe.tacrad_ENGN > 2.0f * v.RSC_idlespeed_ENGN;
    if (ENGN_is_turboprop(t)) engaged = fe.N1 > 1.0f;
  }

  // 2. Limits.
  float trq_max = 1.5f * T, trq_min = -1.5f * T;
  if (!engaged && !v.has_pre_rotate) trq_max = trq_min = 0.0f;
  if (v.linked_prop_EQ && !v.has_pre_rotate) trq_min = 0.0f;  // freewheel
  if (FAIL_is_failed(flt[0], FAIL_PROP_SHAFT + en)) trq_max = trq_min = 0.0f;

  // 3. Clutch switch: a full engagement takes 50 s.
  if (ve.prop_clutch_EQ && v.has_clutch_switch && ENGN_is_piston(t)) {
    float& r = stg.clutch_rat[en];
    r        = fltlim(r + (stg.clutch_trq_engag ? 0.02f : -0.02f) * dt, 0.0f, 1.0f);
    trq_max  = 1.5f * T * r;
    if (!v.linked_prop_EQ) trq_min = -1.5f * T * r;
  }

  // 4. A stiff coupling.
  float trq_clutch = fe.TRQ_nm;
  if (v.RSC_redline_ENGN != 0.0f) trq_clutch += 10.0f * T * (fe.tacrad_ENGN - rsc_prop_side) / v.RSC_redline_ENGN;
  trq_clutch = fltlim(trq_clutch, trq_min, trq_max);

  // 5. Engine speed.
  const float J = v.inertia_rat_prop * ve.mi_engn_rpm;
  if (J != 0.0f) {
    fe.omegadot_ENGN = (fe.TRQ_nm - trq_clutch) / J;
    fe.tacrad_ENGN += dt * fe.omegadot_ENGN;
  }

  // 6. Lock-up.
  if (stg.clutch_rat[en] > 0.99f) {
    if ((fe.omegadot_ENGN > 0.0f && fe.tacrad_ENGN > rsc_prop_side && trq_max > 0.0f) ||
        (fe.omegadot_ENGN < 0.0f && fe.tacrad_ENGN < rsc_prop_side && trq_min < 0.0f))
      fe.tacrad_ENGN = rsc_prop_side;
  }

  // 7. Transmission loss against the propeller's rotation.
  const float s = fe.tacrad_PROP < 0.0f ? -1.0f : 1.0f;
  return trq_clutch - s * v.trans_loss * T;
}

void do_all_props() {
  const veh_struct& v   = veh[0];
  flt_struct&       f   = flt[0];
  const float       dt  = mnw.prd_FM;
  const int         ntp = intlim(v.num_thrustpoints, 0, VEH_ENGN);
  const int         nen = intlim(v.num_engines, 0, VEH_ENGN);

  // 1.
  if (mnw.cyc_out) prop_forcerep("Before all engines:");

  // 2.
  f.lift_fan_total_power   = 0.0f;
  float driv_TRQ[VEH_ENGN] = {};

  // 3. Jet spool reference.
  int   ref_N1 = 0, num_N1 = 0;
  float sum_N1 = 0.0f;
  for (int e = 0; e < ntp; e++) {
    const int t = v.engn[e].engn_type;
    if (!ENGN_is_jet(t)) continue;
    ref_N1 = e;
    sum_N1 += f.engn[e].N1;
    num_N1++;
  }
  const float use_N1 = num_N1 > 0 ? sum_N1 / (float)num_N1 : 0.0f;
  if (num_N1 == 0) ref_N1 = 0;

  // 4. Lift fans.
  for (int e = 0; e < ntp; e++) {
    if (v.engn[e].prop_type != 6) continue;
    flt_engn_struct& fe = f.engn[e];
    const float      s  = sinf(f.engn[ref_N1].vert_disc_vector * con.degtorad);
    const float      k  = s == 0.0f ? 0.0f : xpow(s, 0.25f);
    fe.tacrad_PROP = fe.tacrad_ENGN = use_N1 * v.engn[e].des_rpm_prp / 100.0f * k;
    fe.TRQ_nm                       = fe.drag_TRQ;
    fe.power                        = fe.drag_TRQ * fe.tacrad_ENGN;
    f.lift_fan_total_power += fe.power;
  }

  // 5. Engine power.
  for (int e = 0; e < nen; e++)
    if (engine_drives(e)) f.engn[e].power = f.engn[e].TRQ_nm * f.engn[e].tacrad_ENGN;

  if (v.linked_prop_EQ) {
    // 6. Common shaft.
    int ref = 0;
    for (int e = ntp - 1; e >= 0; e--)
      if (has_this_thru(0, e, 6)) ref = e;
    float engn_TRQ = 0.0f, drag_TRQ = 0.0f, mi = 0.01f;
    float omega = f.engn[ref].tacrad_PROP * v.engn[ref].prop_gear_rat;
    for (int e = 0; e < nen; e++)
      if (engine_drives(e) && v.engn[e].engn_type != ENGN_TIP_ROCKET) engn_TRQ += get_clutch_TRQ(e, omega);
    for (int e = 0; e < ntp; e++) {
      if (!has_this_thru(0, e, 6) || v.engn[e].prop_type == 6 || pre_rotated(e)) continue;
      const float g = v.engn[e].prop_gear_rat;
      if (g == 0.0f) continue;
      drag_TRQ += f.engn[e].drag_TRQ / g;
      mi += v.engn[e].mi_prop_rpm / (g * g);
    }
    if (stg.rotor_brake)
      for (int e = 0; e < ntp; e++)
        if (has_this_thru(0, e, 6)) drag_TRQ += v.trq_max_eng * fltlim(f.engn[e].tacrad_PROP, -1.0f, 1.0f);
    for (int e = 0; e < ntp; e++) {
      if (!has_this_thru(0, e, 6) || !pre_rotated(e)) continue;
      const float g = v.engn[e].prop_gear_rat;
      float       k = 0.0f;
      if (stg.pre_rotating && g != 0.0f) {
        const float vv  = omega / g + 0.85f - f.engn[e].tacrad_PROP;
        const float lim = stg.pre_rotate_level ? 1.5f : 0.5f;
        k               = fltlim(vv, -lim, lim);
      }
      engn_TRQ -= v.trq_max_eng * k;
      driv_TRQ[e] = v.trq_max_eng * k * g;
    }
    omega += (engn_TRQ - drag_TRQ) / mi * dt;
    for (int e = 0; e < ntp; e++) {
      if (!has_this_thru(0, e, 6) || v.engn[e].prop_type == 6 || pre_rotated(e)) continue;
      flt_engn_struct& fe = f.engn[e];
      if (v.engn[e].prop_type == 5 && FAIL_is_failed(flt[0], FAIL_TAIL_ROTOR)) {
        fe.tacrad_PROP = 0.0f;
        driv_TRQ[e]    = 0.0f;
        continue;
      }
      const float g = v.engn[e].prop_gear_rat;
      // No gear ratio: the shaft cannot set this point's speed; it keeps it.
      driv_TRQ[e] = g != 0.0f ? (omega / g - fe.tacrad_PROP) / dt * v.engn[e].mi_prop_rpm + fe.drag_TRQ : fe.drag_TRQ;
    }
  } else {
    // 7. Separate shafts.
    for (int e = 0; e < nen; e++) {
      if (!has_this_thru(0, e, 6) || v.engn[e].prop_type == 6) continue;
      const float g = v.engn[e].prop_gear_rat;
      driv_TRQ[e]   = v.engn[e].engn_type == ENGN_TIP_ROCKET ? 0.0f : get_clutch_TRQ(e, f.engn[e].tacrad_PROP * g) * g;
    }
    if (stg.rotor_brake)
      for (int e = 0; e < ntp; e++)
        if (has_this_thru(0, e, 6))
          driv_TRQ[e] -= v.trq_max_eng * v.engn[e].prop_gear_rat * fltlim(f.engn[e].tacrad_PROP, -1.0f, 1.0f);
  }

  // 8. Propeller speed and the reaction of its driving torque.
  for (int e = 0; e < ntp; e++) {
    if (!has_this_thru(0, e, 6)) continue;
    flt_engn_struct& fe = f.engn[e];
    if (v.engn[e].prop_type == 6) driv_TRQ[e] = fe.TRQ_nm;
    if (v.engn[e].mi_prop_rpm != 0.0f) {
      fe.omegadot_PROP = (driv_TRQ[e] - fe.drag_TRQ) / v.engn[e].mi_prop_rpm;
      fe.tacrad_PROP += dt * fe.omegadot_PROP;
    }
    const float Q  = driv_TRQ[e] * v.engn[e].prop_dir;
    const float Vr = fe.vert_disc_cyclic * con.degtorad, Sr = fe.side_disc_cyclic * con.degtorad;
    f.L -= Q * cosf(Vr) * cosf(Sr);
    f.N += Q * sinf(Vr) * cosf(Sr);
    f.M += Q * sinf(Sr);
  }

  // 9. Dump.
  if (mnw.cyc_out)
    for (int e = 0; e < nen; e++)
      if (en_is_prop(0, e)) engine_dump(e);

  // 10. Blade elements.
  for (int e = 0; e < ntp; e++)
    if (has_this_thru(0, e, 6)) do_a_prop(e);
}
