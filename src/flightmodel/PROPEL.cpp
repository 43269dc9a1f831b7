// PROPEL.cpp -- jet and rocket thrust, and the propulsive step of the
// sub-step: every engine, the propellers, manoeuvring rockets, take-off
// rockets, puffers; then the generators' charge of the batteries.
// Runs: main thread, inside the flight-model sub-step.
// Reads: veh[0], flt[0], con, mnw, stg. Writes: flt[0] (engines, propulsive
// totals, L, M, N, jato_left), stg.jato_on, prs, cyc (with mnw.cyc_out).
//
// [SECTION] index: Jets -- Rockets -- Propulsive step -- Electrical balance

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
#include "flightmodel/2_math_frame.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTCALC_local.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/PROPEL.h"
#include "flightmodel/PROPEL_local.h"

using namespace propel;

namespace {

const std::string rule100(100, '\xA5');

// Banner of one engine in the dump: rule, "<3 bands><title><n bands>", rule.
void banner(const char* title, int number, int tail) {
  // The callers' tail lengths fit the title line to the rule when the number takes two columns: 3
  // + 12 + 2 + 83 = 100 for a jet. A changed title needs a new tail.
  cyc << "\n" << rule100 << "\n\xA5\xA5\xA5" << title;
  fm_num(cyc, (float)number, 2, 0);
  cyc << std::string(tail, '\xA5') << "\n" << rule100 << "\n";
}

// Thrust T along the engine's vector angles (side s, vertical u, degrees)
// into the force record of slot en, the propulsive totals and L, M, N.
void apply_thrust(int en, float T, float* Fx, float* Fy, float* Fz) {
  flt_struct&            f  = flt[0];
  const flt_engn_struct& fe = f.engn[en];
  const float            s  = fe.side_disc_cyclic * con.degtorad;
  const float            u  = fe.vert_disc_cyclic * con.degtorad;
  *Fx                       = T * sinf(s);
  *Fy                       = T * cosf(s) * sinf(u);
  *Fz                       = -T * cosf(s) * cosf(u);
  // The record is overwritten but the totals below are added to, so a second call for the same
  // engine within a sub-step would count its thrust twice.
  float* rec                = f.wing[en].force_XYZ[0][0];
  fms.forces_zero[en]       = 0;
  rec[0]                    = *Fx;
  rec[1]                    = *Fy;
  rec[2]                    = *Fz;
  f.fside_prop_acf += *Fx;
  f.fnrml_prop_acf += *Fy;
  f.faxil_prop_acf += *Fz;
  add_moment_at(*Fx, *Fy, *Fz, fe.XYZ[0], fe.XYZ[1], fe.XYZ[2]);
}

}  // namespace

// ===========================================================================
// [SECTION] Jets
// ===========================================================================
void do_a_jet(int en) {
  if (en < 0 || en >= VEH_ENGN) return;
  const veh_struct& v  = veh[0];
  flt_struct&       f  = flt[0];
  flt_engn_struct&  fe = f.engn[en];

  const float N1_max       = v.throt_max_FWD * 100.0f;
  const float n1_rat       = fltlim(fe.N1, 0.0f, N1_max) / 100.0f;
  const float full_thrust  = v.thrust_max * fe.sigma;
  const float idle_thrust  = -0.3f * v.face_jet * f.Qstatic;  // the inlet's ram drag
  const float burn_thrust  = fe.burner_on ? v.burner_inc * fe.sigma : 0.0f;
  // Runs from the ram drag at N1 0 to full_thrust at N1 100. With 100000 N full and -2000 N of
  // drag, half N1 gives 0.5^2.5 = 0.177 and about 16000 N.
  float       total_thrust = idle_thrust + (full_thrust - idle_thrust) * xpow(n1_rat, 2.5f);

  // Compressor stall: the core thrust by a factor redrawn every 0.1 to 1 s.
  if (FAIL_is_failed(flt[0], FAIL_COMPRESSOR + en)) {
    // The timer and the factor in prs are shared by all engines, so two stalled compressors surge
    // together.
    if (mnw.totl_time > prs.jet_tog_time) {
      prs.jet_tog_time = mnw.totl_time + 0.1f + 0.9f * rnd();
      prs.jet_flow_rat = rnd();
    }
    total_thrust *= prs.jet_flow_rat;
  }

  // Lift fans take their share of the core, never of the afterburner.
  int       jets = 0;
  const int ntp  = intlim(v.num_thrustpoints, 0, VEH_ENGN);
  for (int i = 0; i < ntp; i++)
    if (ENGN_is_jet(v.engn[i].engn_type)) jets++;
  if (jets < 1) jets = 1;
  const float rho             = fltmax2(con.lcl_r_met, 0.001f);
  // Jet speed from thrust = area * rho * speed^2: 50000 N through 0.5 m2 at 1.225 kg/m3 gives
  // about 286 m/s. The floors keep root and division defined without thrust or face area.
  const float v_jet           = sqrtf(fltmax2(total_thrust, 0.001f) / (fltmax2(v.face_jet, 0.001f) * rho));
  // Power over speed is thrust, split evenly over the jets. The fans' power comes from
  // do_all_props, which runs after the engines, so it is that of the sub-step before.
  const float lift_fan_thrust = f.lift_fan_total_power / fltmax2(0.75f * v_jet * (float)jets, 0.001f);

  // Held at 0 or more: the ram drag and the fans can use up the core thrust but not turn it
  // rearward.
  fe.thrust = burn_thrust + fltmax2(total_thrust - lift_fan_thrust, 0.0f);
  // Uses DVinc of the sub-step before, as the wash is only renewed further down. Power and EPR are
  // taken before the reverser, so they keep the forward sign.
  fe.power  = fe.thrust * fe.DVinc;
  fe.EPR    = (v.face_jet != 0.0f && con.lcl_P_pas != 0.0f) ? fe.thrust / v.face_jet / con.lcl_P_pas + 1.0f : 1.0f;
  if (fe.prop_mode == 3) fe.thrust *= -0.5f;

  // Jet wash.
  const float x  = f.V_msc + fe.DVinc;
  // At least 1 m/s of flow stops the wash from dividing by zero. Standing still, DVinc settles
  // where its square is thrust / (area * rho).
  const float vw = flt_abs(x) > 1.0f ? x : (x < 0.0f ? -1.0f : 1.0f);
  fe.DVinc       = lag(fe.DVinc, fe.thrust / (fltmax2(v.face_jet, 0.001f) * rho * flt_abs(vw)), 1.0f);

  float Fx, Fy, Fz;
  apply_thrust(en, fe.thrust, &Fx, &Fy, &Fz);

  if (!mnw.cyc_out) return;
  banner("JET ENGINE #", en + 1, 83);
  cyc << "\tlongitudinal thrust vector=";
  fm_num(cyc, fe.vert_disc_cyclic, 7, 2);
  cyc << " deg (0=full aft)\n\tlateral\t\tthrust vector=";
  fm_num(cyc, fe.side_disc_cyclic, 7, 2);
  cyc << " deg (0=full aft)\n";
  const struct {
    const char* label;
    float       value;
  } lines[] = {
      {"\tveh[0].thrust_max\t =", v.thrust_max},
      {"\tflt[0].sigma\t =", fe.sigma},
      {"\tflt[0].N1\t\t=", fe.N1},
      {"\tflt[0].Qstatic\t\t =", f.Qstatic},
      {"\tfull_thrust\t\t\t =", full_thrust},
      {"\tidle_thrust\t\t\t =", idle_thrust},
      {"\tburn_thrust\t\t\t =", burn_thrust},
      {"\ttotal_thrust\t\t\t=", total_thrust},
  };
  for (const auto& l : lines) {
    cyc << l.label;
    fm_num(cyc, l.value, 10, 2);
    cyc << "\n";
  }
  cyc << "\tthrust\t\t\t\t\t=";
  fm_num(cyc, fe.thrust, 10, 2);
  cyc << " N.\n";
  const float pos[3]  = {v.part[en].part_x, v.part[en].part_y, v.part[en].part_z};
  const char* axis[3] = {"\t\t\tx=", "\t\t\ty=", "\t\t\tz="};
  for (int i = 0; i < 3; i++) {
    cyc << axis[i];
    fm_num(cyc, pos[i], 7, 2);
    cyc << " m.\n";
  }
  cyc << "\tf-axil=";
  fm_num(cyc, Fz, 10, 2);
  cyc << " N.\n\tf-nrml=";
  fm_num(cyc, Fy, 10, 2);
  cyc << " N.\n\tf-side=";
  fm_num(cyc, Fx, 10, 2);
  cyc << " N.\n";
  prop_forcerep("After jet engine:");
}

// ===========================================================================
// [SECTION] Rockets
// ===========================================================================
float get_rocket_thrust(int en) {
  if (en < 0 || en >= VEH_ENGN) return 0.0f;
  const veh_struct&      v       = veh[0];
  const flt_engn_struct& fe      = flt[0].engn[en];
  // The design gives thrust at sea level, at its best height and in vacuum. Both branches meet at
  // rock_max_opt where rho equals rho_opt, so there is no jump.
  const float            rho_opt = find_standard_rho(0, v.rock_h_opt);
  const float            rho     = con.lcl_r_met;
  float                  T;
  if (rho > rho_opt) {
    // With 900 N at sea level, 1000 N at rho_opt 0.4 and a local 0.8125, the fraction is 0.5 and T
    // is 950 N. A best height at sea level would divide by zero, hence the mean.
    T = rho_opt != 1.225f ? v.rock_max_sl + (v.rock_max_opt - v.rock_max_sl) * (rho - 1.225f) / (rho_opt - 1.225f)
                          : (v.rock_max_sl + v.rock_max_opt) * 0.5f;
  } else {
    T = rho_opt != 0.0f ? v.rock_max_vac + (v.rock_max_opt - v.rock_max_vac) * rho / rho_opt
                        : (v.rock_max_vac + v.rock_max_opt) * 0.5f;
  }
  return fe.thro_use * T * (float)fe.burning_fuel;
}

// ===========================================================================
// [SECTION] Propulsive step
// ===========================================================================
namespace {

void do_a_rocket(int e) {
  flt_engn_struct& fe = flt[0].engn[e];
  fe.thrust           = get_rocket_thrust(e);
  const float ff      = away_from_zero(fe.FF_kgs, 0.01f);
  fe.DVinc            = fe.thrust / ff;  // exhaust speed
  fe.power            = fe.thrust * fe.DVinc;
  float Fx, Fy, Fz;
  apply_thrust(e, fe.thrust, &Fx, &Fy, &Fz);
  if (!mnw.cyc_out) return;
  banner("ROCKET ENGINE #", e + 1, 80);
  cyc << "\tThrust=";
  fm_num(cyc, fe.thrust, 10, 2);
  cyc << " N.\n\tExhaust speed (based on thrust and fuel-flow)=";
  fm_num(cyc, fe.DVinc, 7, 2);
  cyc << " m/s.\n";
  prop_forcerep("After rockets:");
}

void manoeuvring_rockets() {
  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];
  if (!(f.rocket_timeout > mnw.totl_time)) return;
  // The modes are pairs of opposite sign: 402 aft and 403 forward, 404 right and 405 left, 406 up
  // and 407 down. They add force but no moment.
  switch (f.rocket_mode) {
    case 402:
      f.faxil_prop_acf += v.puff_xyz[2];
      break;
    case 403:
      f.faxil_prop_acf -= v.puff_xyz[2];
      break;
    case 404:
      f.fside_prop_acf += v.puff_xyz[0];
      break;
    case 405:
      f.fside_prop_acf -= v.puff_xyz[0];
      break;
    case 406:
      f.fnrml_prop_acf += v.puff_xyz[1];
      break;
    case 407:
      f.fnrml_prop_acf -= v.puff_xyz[1];
      break;
    default:
      return;
  }
  if (mnw.cyc_out) prop_forcerep("After manuevering rockets:");
}

void jato() {
  if (!stg.jato_on) return;
  flt_struct&       f  = flt[0];
  const veh_struct& v  = veh[0];
  const float       th = v.jato_theta * con.degtorad;
  // Tilted up from straight ahead: 10000 N at 30 deg gives 8660 N forward and 5000 N up. At x 0
  // without side force the moment is pitch alone.
  const float       Fa = -v.jato_thrust * cosf(th);
  const float       Fn = v.jato_thrust * sinf(th);
  f.faxil_prop_acf += Fa;
  f.fnrml_prop_acf += Fn;
  add_moment_at(0.0f, Fn, Fa, 0.0f, v.jato_Y, v.jato_Z);
  // jato_left counts seconds down. If jato_on is set again without refilling it, the rockets push
  // for one sub-step and go out.
  f.jato_left -= mnw.prd_FM;
  if (f.jato_left < 0.0f) stg.jato_on = 0;  // this sub-step's burn still counts
  if (mnw.cyc_out) prop_forcerep("After JATO:");
}

void puffers() {
  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];
  if (!stg.puffers_on) return;
  if (!(v.puff_LMN[0] > 0.0f || v.puff_LMN[1] > 0.0f || v.puff_LMN[2] > 0.0f)) return;
  f.L += v.puff_LMN[0] * f.FC_roll;
  f.M += v.puff_LMN[1] * f.FC_ptch;
  f.N += v.puff_LMN[2] * f.FC_hdng;
  if (mnw.cyc_out) prop_forcerep("After puffers:");
}

}  // namespace

void propulsive_forces(int iter) {
  const veh_struct& v    = veh[0];
  const int         nEng = intlim(v.num_engines, 0, VEH_ENGN);
  for (int e = 0; e < nEng; e++) {
    // Must come before the thrust, which needs this sub-step's N1, sigma and burning_fuel. Drawing
    // fuel at iter 0 only keeps a pulse that lasts the whole frame from taking its second of flow
    // again in each sub-step.
    init_engine_specs(e, iter == 0);
    const int t = v.engn[e].engn_type;
    if (ENGN_is_jet(t)) do_a_jet(e);
    if (t == ENGN_ROCKET) do_a_rocket(e);
  }
  do_all_props();
  manoeuvring_rockets();
  jato();
  puffers();
}

// ===========================================================================
// [SECTION] Electrical balance
// ===========================================================================
void electrical_balance() {
  const veh_struct& v    = veh[0];
  flt_struct&       f    = flt[0];
  const int         nEng = intlim(v.num_engines, 0, VEH_ENGN);
  if (nEng == 0) {
    f.engn[0].bat_volt = 1.0f;
    return;
  }
  float needed = 0.0f, available = 0.0f;
  for (int e = 0; e < nEng; e++) {
    // bat_amp is negative under load, so this is load plus recharge: bat_amp -0.2 at bat_volt 0.80
    // needs 0.2 + 4 * 0.05 = 0.4. At 0.85 the generators only carry the load.
    needed += -f.engn[e].bat_amp + 4.0f * (0.85f - f.engn[e].bat_volt);
    available += gen_avail(e);
  }
  const float ratio = fltlim(needed / fltmax2(available, 0.01f), 0.0f, 1.0f);
  for (int e = 0; e < nEng; e++) {
    flt_engn_struct& fe   = f.engn[e];
    const float      vmax = FAIL_is_failed(flt[0], FAIL_LOW_BATTERY + e) ? 0.4f : 0.85f;
    fe.gen_amp            = gen_avail(e) * ratio;
    // Shared evenly, so a battery whose own generator is dead still gets its part.
    // set_battery_load must have restarted bat_amp in this sub-step, or the charge would pile up.
    fe.bat_amp += available * ratio / (float)nEng;
    // A net load of 1 lasting 18 s lowers bat_volt by 0.1. A failed battery is cut down to 0.4 at
    // once.
    fe.bat_volt = fltlim(fe.bat_volt + mnw.prd_FM * fe.bat_amp / 180.0f, 0.0f, vmax);
  }
}
