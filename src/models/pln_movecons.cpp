// pln_movecons.cpp -- moving-part positions of an aircraft, in the order
// the flight model and the drawing rely on: the control sets, gear, doors,
// speed-brake panels, thrust vectors, throttles and afterburners, wing
// geometry, element incidence and stabiliser trim, the powered actuators,
// the control surfaces and flaps, blade pitch, then the sines and cosines.
// Runs: main thread. See pln_movecons.h for what it reads and writes.

#include "models/pln_movecons.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "aircraft/FUNCT.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"
#include "core/hl_alert.h"
#include "shell/hl_flap.h"

namespace {

// Zero counts as positive, so the result is either -1 or 1 and a product with it keeps its size.
// Callers that need no effect on the centreline must test for that themselves, as throttle_steps
// does.
float sgn(float v) { return v < 0.0f ? -1.0f : 1.0f; }
// Limited between the smaller and the larger of a and b.
float lim2(float x, float a, float b) { return fltlim(x, std::min(a, b), std::max(a, b)); }
float rad(float deg) { return deg * con.degtorad; }

// Two sets of pitch, roll and heading inputs. Set 1 drives the first surface of each pair as well
// as vectoring, throttles, wing tilt and blade pitch; set 2 reaches only the second surfaces in
// surfaces().
struct controls {
  float ptch1, roll1, hdng1, ptch2, roll2, hdng2;
};

// Step 1: the two control sets.
controls take_controls(int p) {
  const flt_struct& f = flt[p];
  controls          c{f.FC_ptch, f.FC_roll, f.FC_hdng, f.FC_ptch, f.FC_roll, f.FC_hdng};
  // Both sets start as the same FC values. In slot 0 an axis whose JF flag is set takes its second
  // value from YK instead, so the paired surfaces can then move apart.
  if (p == 0) {
    if (mnw.JF_ptch2) c.ptch2 = mnw.YK_ptch2;
    if (mnw.JF_roll2) c.roll2 = mnw.YK_roll2;
    if (mnw.JF_hdng2) c.hdng2 = mnw.YK_hdng2;
  }
  return c;
}

// Steps 2 and 3: gear extension and leg geometry.
void gear_steps(int p) {
  veh_struct& v   = veh[p];
  const float prd = mnw.prd_FM;
  const int   ng  = std::min<int>(10, (int)v.gear.size());
  if (v.gear_retract) {
    for (int g = 0; g < ng; g++) {
      veh_gear_struct& gr = v.gear[g];
      // A failed leg keeps its dep_rat and stops where it is: failure 339 holds every leg, 341 + g
      // only leg g. The geometry loop below still runs for it.
      if (!gr.gear_type || FAIL_is_failed(flt[p], 339) || FAIL_is_failed(flt[p], 341 + g)) continue;
      // The table index advances by one per unit of totl_time and is offset by the leg number, so
      // legs travel at slightly different speeds. fmod keeps the sign of a negative time, hence
      // the + 10000 on the next line.
      const int   i    = (int)std::fmod(std::floor((double)g + mnw.totl_time), 10000.0);
      const float r    = randrat[i < 0 ? i + 10000 : i] + 0.5f;
      const float dir  = flt[p].gear_handle ? 1.0f : -1.0f;
      // A cycle time of 0 travels the whole way at once.
      const float step = gr.cyc_time > 0.0f ? prd / gr.cyc_time * r : 2.0f;
      // With prd 0.05, cyc_time 10 and r 1 a call moves the leg by 0.005. The limit also turns the
      // step of 2 for a zero cycle time into exactly 0 or 1.
      gr.dep_rat       = fltlim(gr.dep_rat + dir * step, 0.0f, 1.0f);
    }
  }
  const float ceq = std::cos(rad(v.the_eqlbm));
  for (int g = 0; g < ng; g++) {
    veh_gear_struct& gr = v.gear[g];
    if (!gr.gear_type) continue;
    // 0 is retracted (the R angles), 1 extended (the E angles); the three leg angles run linearly
    // between them.
    const float e = gr.dep_rat;
    gr.latN       = gr.latR + (gr.latE - gr.latR) * e;
    gr.lonN       = gr.lonR + (gr.lonE - gr.lonR) * e;
    gr.axiN       = gr.axiR + (gr.axiE - gr.axiR) * e;
    // The strut is shortened by strut_comp when retracted and regains its length as the leg
    // extends: leg_len 2 and strut_comp 0.5 give 1.5 at e = 0, 1.75 at e = 0.5 and 2 at e = 1.
    const float L = gr.leg_len - gr.strut_comp * (1.0f - e);
    // With both angles 0 the leg hangs straight down from its pivot; positive latN swings it
    // towards +x, positive lonN towards -z, which is forward.
    gr.x_nodef    = gr.gear_x + L * std::sin(rad(gr.latN)) * std::cos(rad(gr.lonN));
    gr.y_nodef    = gr.gear_y - L * std::cos(rad(gr.latN)) * std::cos(rad(gr.lonN)) - gr.stat_def * e * ceq;
    gr.z_nodef    = gr.gear_z - L * std::sin(rad(gr.lonN));
    const float dx = gr.x_nodef - gr.gear_x, dy = gr.y_nodef - gr.gear_y, dz = gr.z_nodef - gr.gear_z;
    // The loops are bounded by the design's gear list, so the flight-state list needs its own size
    // check before it is written.
    if (g < (int)flt[p].gear.size()) {
      flt_gear_struct& fg = flt[p].gear[g];
      // Direction from pivot to wheel, with heading 0 towards -z. Bodies attached to a leg pick
      // these angles up through att_psi, att_the and att_phi when drawn.
      fg.gear_psi         = std::atan2(dx, -dz) * con.radtodeg;
      fg.gear_the         = std::atan2(dy, std::sqrt(dx * dx + dz * dz)) * con.radtodeg;
      fg.gear_phi         = 0.0f;
    }
  }
}

// Steps 4 and 5: gear doors and speed-brake panels.
void door_steps(int p) {
  veh_struct& v  = veh[p];
  const int   ng = std::min<int>(10, (int)v.gear.size());
  // Each door follows the present leg nearest to it in the horizontal x-z plane; on equal distance
  // the lower leg number wins because the comparison is strict.
  for (veh_door_struct& d : v.door) {
    if (!d.type) continue;
    int   near = 0;
    float best = 9.9e9f;
    for (int g = 0; g < ng; g++) {
      if (!v.gear[g].gear_type) continue;
      const float dz = v.gear[g].gear_z - d.xyz[2], dx = v.gear[g].gear_x - d.xyz[0];
      const float r  = std::sqrt(dz * dz + dx * dx);
      if (r < best) best = r, near = g;
    }
    // Without any gear the ratio is 0 and v.gear is not indexed.
    const float e = ng ? v.gear[near].dep_rat : 0.0f;
    const float k = d.ext_ang - d.ret_ang;
    float       a;
    // Type 1 is fully open after the first fifth of gear travel, type 2 moves in step with the
    // leg, and type 3 opens in the first tenth and closes again in the last. For type 3 with
    // angles 0 to 90: e 0.05 gives 45, e 0.5 gives 450 limited to 90, e 0.95 gives 45, e 1 gives
    // 0.
    if (d.type == 1)
      a = d.ret_ang + k * e / 0.2f;
    else if (d.type == 2)
      a = d.ret_ang + k * e;
    else if (d.type == 3)
      a = e <= 0.5f ? d.ret_ang + k * e / 0.1f : d.ret_ang + k * (e - 1.0f) / -0.1f;
    else
      continue;
    // The formulas above overshoot on purpose of their short divisors, so this limit is what holds
    // the door open in mid-travel. lim2 accepts a retracted angle larger than the extended one.
    d.ang_now = lim2(a, d.ret_ang, d.ext_ang);
  }
  for (veh_door_struct& s : v.sbrk) {
    if (!s.type) continue;
    // Uses the sbrk_rat left by the previous call, since actuators() runs later in the sequence.
    s.ang_now = lim2(s.ret_ang + (s.ext_ang - s.ret_ang) * flt[p].sbrk_rat, s.ret_ang, s.ext_ang);
  }
}

// Step 6: thrust vectors, thrust-point positions and disc tilt; returns the
// nacelle vector angle.
float vector_step(int p, const controls& c) {
  veh_struct& v    = veh[p];
  flt_struct& f    = flt[p];
  const float nace = lim2(v.vect_min_nace + (v.vect_max_nace - v.vect_min_nace) * f.vect_rat, v.vect_min_nace,
                          v.vect_max_nace);
  const float disc = lim2(v.vect_min_disc + (v.vect_max_disc - v.vect_min_disc) * f.vect_rat, v.vect_min_disc,
                          v.vect_max_disc);
  for (int e = 0; e < 8; e++) {
    if (!has_this_thru(p, e, 5)) continue;
    const veh_engn_struct& ve = v.engn[e];
    flt_engn_struct&       fe = f.engn[e];
    // The first element's inc_vect flag decides for the whole thrust point whether it follows the
    // vector angles or stays at vert_init.
    const bool             vec = v.wing[e].inc_vect[0] != 0;
    fe.vert_nace_vector        = ve.vert_init + (vec ? nace : 0.0f);
    fe.vert_disc_vector        = ve.vert_init + (vec ? disc : 0.0f);
    const float n              = rad(fe.vert_nace_vector);
    const veh_part_struct& pt  = v.part[e];
    fe.XYZ[0]                  = pt.part_x;
    // The arm (vectarmY, vectarmZ) turns about the part's position with the nacelle angle. At 0
    // the offset is y + vectarmY, z + vectarmZ; at 90 degrees it is y - vectarmZ, z + vectarmY.
    fe.XYZ[1]                  = pt.part_y - v.vectarmZ * std::sin(n) + v.vectarmY * std::cos(n);
    fe.XYZ[2]                  = pt.part_z + v.vectarmZ * std::cos(n) + v.vectarmY * std::sin(n);
    const float vr             = rad(fe.vert_disc_vector);
    const float cv = std::cos(vr), sv = std::sin(vr);
    float       A = 0.0f, B = 0.0f;
    // A gathers vertical and B sideways tilt. The at_00 terms are weighted by the cosine of the
    // disc angle and the at_90 terms by its sine, so control authority blends from one set to the
    // other as the disc turns. prop_type 6 gets neither.
    if (ve.prop_type != 6) {
      if (v.phase_ptch_tvect_in_at_00) A -= c.ptch1 * v.tvec_ptch * sgn(fe.XYZ[2]) * cv;
      if (v.phase_roll_tvect_in_at_00) A -= c.roll1 * v.tvec_roll * sgn(fe.XYZ[0]) * cv;
      if (v.phase_hdng_tvect_in_at_00) B -= c.hdng1 * v.tvec_hdng * sgn(fe.XYZ[2]) * cv;
      if (v.phase_ptch_tvect_in_at_90) A += c.ptch1 * v.tvec_ptch * sgn(fe.XYZ[1]) * sv;
      if (v.phase_roll_tvect_in_at_90) B += c.roll1 * v.tvec_roll * sgn(fe.XYZ[1]) * sv;
      if (v.phase_hdng_tvect_in_at_90) A += c.hdng1 * v.tvec_hdng * sgn(fe.XYZ[0]) * sv;
    }
    fe.vert_disc_cyclic = A + fe.vert_disc_vector + fe.cyclic_elev_disc_tilt;
    fe.side_disc_cyclic = B + ve.side_init + fe.cyclic_ailn_disc_tilt;
  }
  return nace;
}

// Steps 7 and 8: throttles and afterburners.
void throttle_steps(int p, const controls& c) {
  veh_struct& v   = veh[p];
  flt_struct& f   = flt[p];
  const float prd = mnw.prd_FM;
  const int   n   = std::clamp(v.num_engines, 0, 8);
  // While getting_thro is set thro_use is left untouched; the afterburner ratios below are still
  // advanced.
  if (!net.getting_thro) {
    for (int e = 0; e < n; e++) {
      flt_engn_struct&       fe = f.engn[e];
      const veh_engn_struct& ve = v.engn[e];
      const veh_part_struct& pt = v.part[e];
      const float            vr = rad(fe.vert_disc_vector);
      const float            sv = std::sin(vr), cv = std::cos(vr);
      float                  D  = 0.0f;
      // The 0.01 threshold keeps engines on the centreline out of the differential, because sgn
      // would otherwise treat a zero offset as the positive side.
      if (std::fabs(pt.part_z) > 0.01f) D -= c.ptch1 * v.diff_thro_ptch * sgn(pt.part_z) * sv;
      if (std::fabs(pt.part_x) > 0.01f) {
        D -= c.roll1 * v.diff_thro_roll * sgn(pt.part_x) * sv;
        D -= c.hdng1 * v.diff_thro_hdng * sgn(pt.part_x) * cv;
      }
      D += c.hdng1 * v.diff_thro_hdng * sgn(ve.prop_dir) * sv;
      float req = lim2(fe.thro_ref + D, 0.0f, v.throt_max_FWD);
      if (eng_has_plane_fadec(p, e) && !fadec_is_running(p, e)) req = std::max(req - 0.03f, 0.0f);
      // Engine 0 must be done first: the others are held within 0.015 of the thro_use it has just
      // received in this loop. With engine 0 at 0.8 they stay between 0.785 and 0.815.
      if (e > 0 && stg.jet_sync_mode != 1) req = fltlim(req, f.engn[0].thro_use - 0.015f, f.engn[0].thro_use + 0.015f);
      const float t    = ENGN_is_jet(ve.engn_type) ? v.throt_time_jet : v.throt_time_prop;
      // A spool time of 0 follows the lever at once.
      const float rate = t > 0.0f ? prd / t : 1.0e30f;
      // Only the rise is rate-limited; a reduction takes effect at once. With prd 0.05 and t 5 the
      // rate is 0.01, so 0.50 climbs to 0.51 at most, while a request of 0.2 is reached
      // immediately.
      fe.thro_use      = std::min(req, fe.thro_use + rate);
    }
  }
  for (int e = 0; e < n; e++) {
    flt_engn_struct& fe = f.engn[e];
    // Full afterburner travel in either direction takes two units of prd_FM.
    const float      s  = prd * 0.5f;
    fe.burner_rat       = fltlim(fe.burner_on ? fe.burner_rat + s : fe.burner_rat - s, 0.0f, 1.0f);
  }
}

// Step 9: wing sweep, dihedral and incidence.
void wing_geometry(int p, const controls& c) {
  veh_struct& v = veh[p];
  flt_struct& f = flt[p];
  // Covers wing slots 8 to 55, the same range whose sines and cosines update_def_angles refreshes
  // at its end from the angles set here.
  for (int w = 8; w < 56; w++) {
    if (!has_this_wing(p, w)) continue;
    veh_wing_struct& vw = v.wing[w];
    vw.sweepnow         = vw.sweep1;
    vw.dihednow         = vw.dihed1;
    vw.incnow           = 0.0f;
    if (vw.varsweep) vw.sweepnow = vw.sweep1 + f.swdi_rat * wrap180(vw.sweep2 - vw.sweep1);
    if (vw.vardihed) vw.dihednow = vw.dihed1 + f.swdi_rat * wrap180(vw.dihed2 - vw.dihed1);
    if (vw.varinc) vw.incnow = f.swdi_rat * vw.inc2;
    // Roll tilt applies to slots 8 to 15 only, with opposite sense on the two sides through
    // lat_sign.
    if (w < 16) vw.dihednow -= c.roll1 * v.wing_tilt_roll * vw.lat_sign;
    // Offsets from the design angles. plot_wing turns the already built model by these, so they
    // must stay relative to sweep1 and dihed1.
    f.wing[w].foil_swe_inc = vw.sweepnow - vw.sweep1;
    f.wing[w].foil_dih_inc = vw.dihednow - vw.dihed1;
  }
}

// Writes only for slot 0 and only while cyc_out is set, so callers may call it unconditionally
// after each term.
void log_term(int p, int w, int e, float value, const char* text) {
  if (!mnw.cyc_out || p != 0) return;
  cyc << stl.text[1200 + w] << "element #" << std::fixed << std::setw(2) << std::setprecision(0) << e
      << " incidence is being increased by " << std::setw(7) << std::setprecision(2) << value << text;
}

// Steps 10 and 11: element incidence and stabiliser trim.
void element_incidence(int p, const controls& c, float nace) {
  veh_struct& v   = veh[p];
  flt_struct& f   = flt[p];
  const float ias = f.ind_v_kts[ins_emer01 == 1 ? 1 : 0];
  // Grows linearly with speed up to Vne_kts and stays there; a zero Vne_kts gives none. With
  // stab_delinc_to_Vne 2, Vne_kts 200 and 100 knots it is 1 degree. Only slots 16 and 17 receive
  // it below.
  const float s   = v.stab_delinc_to_Vne * (v.Vne_kts != 0.0f ? fltlim(ias / v.Vne_kts, 0.0f, 1.0f) : 0.0f);
  for (int w = 8; w < 40; w++) {
    if (!has_this_wing(p, w)) continue;
    const veh_wing_struct& vw = v.wing[w];
    flt_wing_struct&       fw = f.wing[w];
    // The terms below accumulate, so without this reset the incidence would grow from call to
    // call.
    for (float& x : fw.elem_inc_inc) x = 0.0f;
    const float t       = c.ptch1 * v.wing_tilt_ptch;
    // Negative z is ahead of the reference point. A surface there needs the opposite trim sense to
    // one behind it. With Croot 4, delta_fac 0 and part_z -3 the test value is -2, so the surface
    // is forward.
    const bool  forward = v.part[w].part_z + vw.Croot * (0.25f + 0.25f * vw.delta_fac) < 0.0f;
    // A trim range of 0 gives no trim.
    f.stab_def = 0.0f;
    // The trim is first scaled to a fraction of its own limit. For an aft surface with elev_trim
    // -0.5, min_trim_elev -1 and hstb_trim_dn 4 the result is -2 degrees.
    if (f.elev_trim < 0.0f && v.min_trim_elev != 0.0f)
      f.stab_def = f.elev_trim / v.min_trim_elev * (forward ? v.hstb_trim_up : -v.hstb_trim_dn);
    else if (f.elev_trim > 0.0f && v.max_trim_elev != 0.0f)
      f.stab_def = f.elev_trim / v.max_trim_elev * (forward ? v.hstb_trim_dn : -v.hstb_trim_up);
    const int els = std::clamp(vw.els, 0, 10);
    for (int e = 0; e < els; e++) {
      float& inc = fw.elem_inc_inc[e];
      if (t != 0.0f) inc += t, log_term(p, w, e, t, " deg thanks to wing tilt for pitch control.\n");
      // The comma makes the sum and its log line one statement under the if. The deflections read
      // here and below come from the previous call, as surfaces() runs after this step.
      if (vw.inc_ail1[e]) inc -= fw.ail1_def, log_term(p, w, e, fw.ail1_def, " deg thanks to aileron-1.\n");
      if (vw.inc_ail2[e]) inc -= fw.ail2_def, log_term(p, w, e, fw.ail2_def, " deg thanks to aileron-2.\n");
      if (vw.inc_elv1[e]) inc -= fw.elv1_def, log_term(p, w, e, fw.elv1_def, " deg thanks to elevator-1.\n");
      if (vw.inc_elv2[e]) inc -= fw.elv2_def, log_term(p, w, e, fw.elv2_def, " deg thanks to elevator-2.\n");
      if (vw.inc_rud1[e]) inc -= fw.rud1_def, log_term(p, w, e, fw.rud1_def, " deg thanks to rudder-1.\n");
      if (vw.inc_rud2[e]) inc -= fw.rud2_def, log_term(p, w, e, fw.rud2_def, " deg thanks to rudder-2.\n");
      if (vw.inc_vect[e]) inc += nace, log_term(p, w, e, nace, " deg thanks to thrust vector.\n");
      if (vw.inc_trim[e]) inc += f.stab_def, log_term(p, w, e, f.stab_def, " deg thanks to stab trim.\n");
      if (vw.varinc) inc += vw.incnow, log_term(p, w, e, vw.incnow, " deg thanks to variable incidence.\n");
      if (w == 16 || w == 17) inc += s, log_term(p, w, e, s, " deg thanks to incidence change with speed.\n");
    }
  }
}

// Step 12: the powered actuators.
void actuators(int p) {
  // Without power every ratio keeps its position. Written as a negated comparison, the test also
  // stops on NaN.
  if (!(tot_volt_avail(0) > 0.1f)) return;
  veh_struct& v   = veh[p];
  flt_struct& f   = flt[p];
  const float prd = mnw.prd_FM;
  {
    const float d    = f.swdi_rqst - f.swdi_rat;
    const float lim  = prd * 0.1f;
    // Never larger than the remaining distance, so the ratio lands on its request without
    // overshoot; a negative limit gives no movement.
    const float step = lim < 0.0f ? 0.0f : std::min(std::fabs(d), lim);
    if ((v.varsweep_EQ || v.vardihed_EQ || v.varinc_EQ) && std::fabs(d) > 0.0001f) f.swdi_rat += d > 0 ? step : -step;
  }
  {
    const float d    = f.vect_rqst - f.vect_rat;
    // Same scheme as the sweep drive, with the design's own vect_rate in place of the fixed 0.1.
    const float lim  = prd * v.vect_rate;
    const float step = lim < 0.0f ? 0.0f : std::min(std::fabs(d), lim);
    if (v.vect_EQ && std::fabs(d) > 0.0001f) f.vect_rat += d > 0 ? step : -step;
  }
  // The speed brake closes a fixed share of the remaining gap per call instead of moving at
  // constant speed. With prd 0.05, k is 0.15: from 0 towards 1 it goes to 0.15, then 0.2775. The
  // limit catches k above 1.
  const float k = prd * 3.0f;
  f.sbrk_rat    = fltlim(f.sbrk_rqst * k + (1.0f - k) * f.sbrk_rat, 0.0f, 1.0f);
  update_flap_slat_rqst_with_hand(p, 0, 0);
}

// Step 13: control surfaces and flaps.
void surfaces(int p, const controls& c) {
  veh_struct& v   = veh[p];
  flt_struct& f   = flt[p];
  const float ias = f.ind_v_kts[ins_emer01 == 1 ? 1 : 0];
  // Limits shared by both sides, wide enough for roll or flap droop, whichever is larger, plus
  // pitch mixing. With ail1_dn 15, ail1_flaps 20 and ail1_pitch 5 the lower limit is -25.
  const float lo1 = -(std::max(v.ail1_dn, v.ail1_flaps) + std::fabs(v.ail1_pitch));
  const float hi1 = std::max(v.ail1_up, v.ail1_flaps) + std::fabs(v.ail1_pitch);
  const float lo2 = -(std::max(v.ail2_dn, v.ail2_flaps) + std::fabs(v.ail2_pitch));
  const float hi2 = std::max(v.ail2_up, v.ail2_flaps) + std::fabs(v.ail2_pitch);
  // Spoilers rising from input r: a full range of 0 (r = 1) gives none.
  auto spoiler = [](float in, float r, float up) {
    // Input below r gives nothing, and the rest is stretched to full range: r 0.2, up 60 and input
    // 0.6 give 0.4 / 0.8 * 60 = 30.
    const float den = 1.0f - r;
    if (!(std::fabs(den) > 0.0f)) return 0.0f;
    return std::max(0.0f, (in - r) / den * up);
  };
  for (int w = 8; w < 40; w++) {
    if (!has_this_wing(p, w)) continue;
    const veh_wing_struct& vw = v.wing[w];
    flt_wing_struct&       fw = f.wing[w];
    const float            ls = vw.lat_sign;
    // Positive deflection is up. With roll1 0.5, ail1_up 20 and ail1_dn 10 the left aileron goes
    // to -5 and the right to 10.
    if (vw.is_left) {
      fw.ail1_def = c.roll1 < 0.0f ? -c.roll1 * v.ail1_up : -c.roll1 * v.ail1_dn;
      fw.ail2_def = c.roll2 < 0.0f ? -c.roll2 * v.ail2_up : -c.roll2 * v.ail2_dn;
    } else {
      fw.ail1_def = c.roll1 >= 0.0f ? c.roll1 * v.ail1_up : c.roll1 * v.ail1_dn;
      fw.ail2_def = c.roll2 >= 0.0f ? c.roll2 * v.ail2_up : c.roll2 * v.ail2_dn;
    }
    // Pitch mixing and flap droop act alike on both sides and are added before limiting, so
    // together with roll they cannot pass lo1 and hi1.
    fw.ail1_def = fltlim(fw.ail1_def + c.ptch1 * v.ail1_pitch - f.handle_rat_act * v.ail1_flaps, lo1, hi1);
    fw.ail2_def = fltlim(fw.ail2_def + c.ptch2 * v.ail2_pitch - f.handle_rat_act * v.ail2_flaps, lo2, hi2);
    if (ias > v.ail1_vmax) fw.ail1_def = 0.0f;
    if (ias > v.ail2_vmax) fw.ail2_def = 0.0f;
    // Makes the input positive on the side being rolled or yawed towards, so spoilers and yaw
    // brakes rise on that wing alone.
    const float side = vw.is_left ? -1.0f : 1.0f;
    fw.spo1_def      = spoiler(side * c.roll1, v.roll_to_eng_spo1, v.spo1_up);
    fw.spo2_def      = spoiler(side * c.roll2, v.roll_to_eng_spo2, v.spo2_up);
    fw.yawb_def      = std::max(0.0f, side * c.hdng1 * v.yawb_ud);
    if (ias > v.spo1_vmax) fw.spo1_def = 0.0f;
    if (ias > v.spo2_vmax) fw.spo2_def = 0.0f;
    const float ra = std::fabs(v.rudd_with_ailn_rat) > 0.01f ? c.roll1 * v.rudd_with_ailn_rat : 0.0f;
    const float ef = std::fabs(v.elev_with_flap_rat) > 0.01f ? f.handle_rat_act * v.elev_with_flap_rat : 0.0f;
    const float rs = vw.rev_con == 1 ? -1.0f : 1.0f;
    // The up or down range is chosen by the pitch input alone, not by its sum with the flap mixing
    // ef. Roll and heading mixing enter with opposite signs on the two sides.
    fw.elv1_def = (c.ptch1 + ef) * (c.ptch1 > 0.0f ? v.elv1_up : v.elv1_dn) * rs + c.roll1 * v.stab_roll * ls -
                  c.hdng1 * v.stab_hdng * ls;
    fw.elv2_def = (c.ptch2 + ef) * (c.ptch2 > 0.0f ? v.elv2_up : v.elv2_dn) * rs + c.roll2 * v.stab_roll * ls -
                  c.hdng2 * v.stab_hdng * ls;
    // A reversed surface has its sign flipped by rs, so its up and down limits change places too.
    if (vw.rev_con == 0) {
      fw.elv1_def = fltlim(fw.elv1_def, -v.elv1_dn, v.elv1_up);
      fw.elv2_def = fltlim(fw.elv2_def, -v.elv2_dn, v.elv2_up);
    } else {
      fw.elv1_def = fltlim(fw.elv1_def, -v.elv1_up, v.elv1_dn);
      fw.elv2_def = fltlim(fw.elv2_def, -v.elv2_up, v.elv2_dn);
    }
    // Needs the dihednow that wing_geometry set earlier in this call: its sign tells which way the
    // surface faces. With hdng1 0.5, ra 0, all signs positive and rud1_rgt 30, rud1_def is -15.
    const float q1 = (c.hdng1 + ra) * sgn(vw.dihednow) * rs * ls;
    const float q2 = (c.hdng2 + ra) * sgn(vw.dihednow) * rs * ls;
    fw.rud1_def    = -q1 * (q1 < 0.0f ? v.rud1_lft : v.rud1_rgt);
    fw.rud2_def    = -q2 * (q2 < 0.0f ? v.rud2_lft : v.rud2_rgt);
    // Copies, because breakout changes its argument and the full inputs are still needed for the
    // next wing.
    float b1 = c.ptch1, b2 = c.ptch2, c1 = c.roll1, c2 = c.roll2;
    if (v.flap1_ptch_above_50) breakout(&b1);
    if (v.flap2_ptch_above_50) breakout(&b2);
    if (v.flap1_roll_above_50) breakout(&c1);
    if (v.flap2_roll_above_50) breakout(&c2);
    const float zs  = sgn(v.part[w].part_z);
    // Pitch mixing is opposite ahead of and behind z = 0, roll mixing opposite left and right.
    const float fp1 = -v.flap1_ptch * b1 * zs, fp2 = -v.flap2_ptch * b2 * zs;
    const float fr1 = -v.flap1_roll * c1 * ls, fr2 = -v.flap2_roll * c2 * ls;
    if (p >= 10) __MACIBM_alert(0, "too many planes!", "", "", "", ALERT_FATAL, "pln_movecons", 368);
    if (w >= (int)f.wing.size()) __MACIBM_alert(0, "too many wings!", "", "", "", ALERT_FATAL, "pln_movecons", 369);
    if (v.flap_detents >= 10) __MACIBM_alert(0, "too many flap defs!", "", "", "", ALERT_FATAL, "pln_movecons", 370);
    // Index of the last detent used, kept within 0 to 9 for the fla1_dn and fla2_dn lookups.
    const int n = std::clamp(v.flap_detents, 0, 9);
    // Flap travel runs from the first to the last detent angle by fla1_rat: 0 to 40 at ratio 0.5
    // gives 20. Mixing is added on top, but the limit stops it from moving the flap beyond either
    // end.
    fw.fla1_def = lim2(v.fla1_dn[0] + (v.fla1_dn[n] - v.fla1_dn[0]) * f.fla1_rat + fr1 + fp1, v.fla1_dn[0], v.fla1_dn[n]);
    fw.fla2_def = lim2(v.fla2_dn[0] + (v.fla2_dn[n] - v.fla2_dn[0]) * f.fla2_rat + fr2 + fp2, v.fla2_dn[0], v.fla2_dn[n]);
    // Failures 335 and 336 bring the flaps of one side to 0; plot_wing tests two different codes,
    // 337 and 338, to leave a flap undrawn.
    if ((ls < 0.0f && FAIL_is_failed(flt[p], 335)) || (ls > 0.0f && FAIL_is_failed(flt[p], 336)))
      fw.fla1_def = fw.fla2_def = 0.0f;
  }
}

// Step 14: collective fraction and blade pitch.
void blade_pitch(int p, const controls& c) {
  veh_struct& v  = veh[p];
  flt_struct& f  = flt[p];
  const int   nt = std::clamp(v.num_thrustpoints, 0, 8);
  // Found in a pass of its own so that a prop_type 5 point can use it whatever its index. It stays
  // 0 without a prop_type 3 point, the last one wins if there are several, and equal pitch limits
  // give 0.5 instead of a division by zero.
  float       fr = 0.0f;
  for (int e = 0; e < nt; e++) {
    const veh_engn_struct& ve = v.engn[e];
    if (ve.prop_type != 3) continue;
    fr = ve.min_pitch == ve.max_pitch
             ? 0.5f
             : fltlim((f.engn[e].pitch_deg_ref - ve.min_pitch) / (ve.max_pitch - ve.min_pitch), 0.0f, 1.0f);
  }
  for (int e = 0; e < nt; e++) {
    const veh_engn_struct& ve = v.engn[e];
    flt_engn_struct&       fe = f.engn[e];
    const float            vr = rad(fe.vert_disc_vector);
    if (ve.prop_type == 5) {
      // Heading -1 gives max_pitch, 0 the middle, 1 min_pitch. With limits -10 and 20, heading 0
      // gives 5; fr 0.5 and tail_with_coll 4 then add 2 after the limit, making 7.
      const float t = lim2(ve.max_pitch + (ve.min_pitch - ve.max_pitch) * (c.hdng1 + 1.0f) * 0.5f, ve.min_pitch,
                           ve.max_pitch);
      fe.pitch_deg_ref = t + fr * v.tail_with_coll;
      fe.pitch_deg_use = fe.pitch_deg_ref;
    } else {
      const float xs = sgn(v.part[e].part_x), zs = sgn(v.part[e].part_z);
      // pitch_deg_ref stays the input here and only pitch_deg_use is written, so the mixing does
      // not build up. Roll and pitch act through the sine of the disc angle, heading through its
      // cosine.
      fe.pitch_deg_use = fe.pitch_deg_ref - c.roll1 * v.diff_coll_with_roll * std::sin(vr) * xs -
                         c.hdng1 * v.diff_coll_with_hdng * std::cos(vr) * xs -
                         c.ptch1 * v.diff_coll_with_ptch * std::sin(vr) * zs;
    }
  }
}

}  // namespace

// Works in place: 0.75 becomes 0.5, -0.75 becomes -0.5 and -0.3 becomes 0. An input that the first
// line brings to 0 also enters the second, which leaves it at 0.
void breakout(float* x) {
  if (*x <= 0.0f) *x = fltlim((*x + 0.5f) * 2.0f, -1.0f, 0.0f);
  if (*x >= 0.0f) *x = fltlim((*x - 0.5f) * 2.0f, 0.0f, 1.0f);
}

// The order matters: vector_step sets the disc angle that throttle_steps and blade_pitch read, and
// wing_geometry sets the dihedral that surfaces uses. Doors and vectors run before actuators, so
// they follow those ratios one call late.
void update_def_angles(int p) {
  if (p < 0 || p >= 10) {
    __MACIBM_alert(0, "too many planes!", "", "", "", ALERT_FATAL, "pln_movecons", 368);
    return;
  }
  const controls c = take_controls(p);
  gear_steps(p);
  door_steps(p);
  const float nace = vector_step(p, c);
  throttle_steps(p, c);
  wing_geometry(p, c);
  element_incidence(p, c, nace);
  actuators(p);
  // While getting_indcons is set the deflections already in flt[p] are kept, and element_incidence
  // goes on using them.
  if (!net.getting_indcons) surfaces(p, c);
  blade_pitch(p, c);
  flt_struct& f = flt[p];
  f.sin_the     = std::sin(rad(f.the));
  f.cos_the     = std::cos(rad(f.the));
  f.sin_psi     = std::sin(rad(f.psi));
  f.cos_psi     = std::cos(rad(f.psi));
  f.sin_phi     = std::sin(rad(f.phi));
  f.cos_phi     = std::cos(rad(f.phi));
  // Must follow wing_geometry, or the stored sines and cosines would belong to the previous sweep
  // and dihedral.
  for (int w = 8; w < 56; w++) {
    if (!has_this_wing(p, w)) continue;
    const veh_wing_struct& vw = veh[p].wing[w];
    flt_wing_struct&       fw = flt[p].wing[w];
    fw.sin_act_dihed          = std::sin(rad(vw.dihednow));
    fw.cos_act_dihed          = std::cos(rad(vw.dihednow));
    fw.sin_act_sweep          = std::sin(rad(vw.sweepnow));
    fw.cos_act_sweep          = std::cos(rad(vw.sweepnow));
  }
}
