// FLTCALC_wing.cpp -- the airflow over every element of every lifting
// surface and the forces it makes: motion, rotation, sweep, incidence,
// downwash, propeller slipstream, blown flaps and the control surfaces.
// Runs: main thread, step 10 of each sub-step (the blown-flap ratio in
// step 6). Reads veh[0], flt[0], wind, mnw.  Writes flt[0].wing[] (element
// airflow and forces), the aerodynamic totals and L, M, N of flt[0],
// fms.downwash_from, cyc (with mnw.cyc_out).

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_veh.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTCALC_local.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"
#include "flightmodel/wind.h"

void set_blown_flap_rat() {
  const float m = veh[0].blown_flap_min_engag;
  if (m == 1.0f)
    flt[0].blown_flap_engage_rat = 0.5f;
  else
    flt[0].blown_flap_engage_rat = fltlim((flt[0].handle_rat_act - m) / (1.0f - m), 0.0f, 1.0f);
}

// The element header of the dump: the surface's name, the element number and
// its position from the centre of gravity.
static void dump_element_header(int w, int el, float x, float y, float z) {
  const std::string rule74(74, '\xA5'), rule100(100, '\xA5');
  cyc << "\n"
      << rule100 << "\n\xA5\xA5\xA5" << stl.text[1200 + w] << " ELEMENT #" << std::setw(2) << el + 1 << rule74 << "\n"
      << rule100 << "\n";
  cyc << "\telement x=";
  fm_num(cyc, x, 7, 2);
  cyc << " m, pos right from CG\n\telement y=";
  fm_num(cyc, y, 7, 2);
  cyc << " m, pos up\t from CG\n\telement z=";
  fm_num(cyc, z, 7, 2);
  cyc << " m, pos aft\tfrom CG\n";
}

// One propeller slipstream as the wing elements of a sub-step see it: the
// disc's tilt and wash do not change while the elements are worked out, so
// their sines are taken once per sub-step instead of once per element.
struct slipstream {
  float DV;                 // m/s, wash speed behind the disc
  float washx, washy, washz;
  float cos_sig, cos_tau;   // of the side and vertical tilts
  float hx, hy, hz;         // m, the hub
  float R;                  // m, the blade's length
  float side_wash;          // m/s, swirl at the slipstream's edge
  bool  ccw;                // turns against the usual direction
};

// The slipstreams of the user's aircraft that wash anything; returns how
// many were written to out (at most VEH_ENGN).
static int gather_slipstreams(slipstream* out) {
  const veh_struct& v  = veh[0];
  const flt_struct& f  = flt[0];
  const int         nt = intlim(v.num_thrustpoints, 0, VEH_ENGN);
  int               n  = 0;
  for (int e = 0; e < nt; e++) {
    if (!has_this_thru(0, e, 6)) continue;
    if (v.engn[e].prop_type == 5 || v.engn[e].prop_type == 6) continue;  // tail rotors and lift fans wash nothing
    const float DV = f.engn[e].DVinc;
    if (!(flt_abs(DV) > 0.01f)) continue;

    // Slipstream along the disc's axis, tilted by its cyclic.
    const float sig = f.engn[e].side_disc_cyclic * con.degtorad;
    const float tau = f.engn[e].vert_disc_cyclic * con.degtorad;
    float ss, cs, st, ct;
    flt_sincos(sig, &ss, &cs);
    flt_sincos(tau, &st, &ct);
    slipstream& s  = out[n++];
    s.DV           = DV;
    s.washx = -DV * ss, s.washy = -DV * cs * st, s.washz = DV * cs * ct;
    s.cos_sig   = cs;
    s.cos_tau   = ct;
    s.hx        = f.engn[e].XYZ[0];
    s.hy        = f.engn[e].XYZ[1];
    s.hz        = f.engn[e].XYZ[2];
    s.R         = v.wing[e].semilen_SEG;  // the blade's length
    s.side_wash = f.engn[e].side_wash;
    s.ccw       = v.engn[e].prop_dir < 0.0f;
  }
  return n;
}

// What the propeller slipstreams add to the element's chordwise speed
// (axilv) and normal speed (normv), for an element centre (x, y, z) of a
// surface of dihedral dihednow.
static void add_slipstreams(const slipstream* ss, int n, const flt_wing_struct& fw, float dihednow, float x, float y,
                            float z, float* axilv, float* normv) {
  const flt_struct& f = flt[0];
  for (int e = 0; e < n; e++) {
    const slipstream& s  = ss[e];
    const float       gx = x - s.hx, gy = y - s.hy, gz = z - s.hz;
    const float wx = f.vx_air_on_acf + s.washx, wy = f.vy_air_on_acf + s.washy, wz = f.vz_air_on_acf + s.washz;
    const float was = sqrtf(wx * wx + wy * wy + wz * wz);
    // No flow through the disc: no axis for the slipstream to follow.
    if (!(was > 0.0f)) continue;
    const float nx = gy * wz - gz * wy, ny = gz * wx - gx * wz, nz = gx * wy - gy * wx;
    const float d = sqrtf(nx * nx + ny * ny + nz * nz) / was;  // distance from the slipstream's axis
    const float R = s.R;

    // Only elements downstream of the disc (a zero counts as positive).
    const bool downstream = flt_abs(gz) > flt_abs(gy) ? (gz >= 0.0f) == (wz >= 0.0f) : (gy >= 0.0f) == (wy >= 0.0f);
    if (!downstream || !(d < R)) continue;

    // Full speed out to three quarters of the radius, half at the edge.
    const float k = fltlim(1.0f - 2.0f * (d / R - 0.75f), 0.0f, 1.0f);
    float       q = d / R;  // swirl grows with the distance from the axis
    if (s.ccw) q = -q;

    // Which side of the axis the element lies on sets the swirl's sign.
    const float geo = sqrtf(gx * gx + gy * gy + gz * gz);
    const float sn  = geo > 0.0f ? fltmin2(d / geo, 1.0f) : 0.0f;
    const float t   = geo * cosf(asinf(sn)) / was;
    const float rx = gx - wx * t, ry = gy - wy * t;
    const float D = flt_abs(dihednow);
    if (D < 45.0f || D > 135.0f) {
      if (rx * fw.cos_act_dihed > 0.0f) q = -q;
    } else if (ry * fw.sin_act_dihed > 0.0f) {
      q = -q;
    }
    *axilv += k * s.DV * s.cos_sig * s.cos_tau;
    *normv += q * s.side_wash;
  }
}

// Two floats of the same bits (a NaN matches only the same NaN).
static bool same_bits(float a, float b) {
  uint32_t ua, ub;
  std::memcpy(&ua, &a, sizeof ua);
  std::memcpy(&ub, &b, sizeof ub);
  return ua == ub;
}

// Whether the blown flaps blow this element.
static bool element_is_blown(const veh_wing_struct& vw, int el) {
  if (vw.fla1[el] || vw.fla2[el]) return true;
  if (!veh[0].blow_all_controls) return false;
  return vw.ail1[el] || vw.ail2[el] || vw.elv1[el] || vw.elv2[el] || vw.rud1[el] || vw.rud2[el];
}

void wing_element_forces(uint64_t wings) {
  const veh_struct& v = veh[0];
  flt_struct&       f = flt[0];
  for (float& d : fms.downwash_from) d = 0.0f;
  slipstream wash[VEH_ENGN];
  const int  washes = gather_slipstreams(wash);

  // In calm air every element meets the same relative wind, and the
  // surfaces without twist or sweep share their angles: the last flow,
  // sweep cosine and incidence sines are kept and used again while their
  // inputs are the same to the bit (atan2 tells +0 from -0).
  struct flow_seen {
    float wx, wy, wz, a, b, speed;
    bool  valid;
    bool  same(float x, float y, float z) const {
      return valid && same_bits(x, wx) && same_bits(y, wy) && same_bits(z, wz);
    }
  } flow = {};
  struct cos_seen {
    float x = NAN, c = NAN;
    float of(float arg) {
      if (!same_bits(arg, x)) x = arg, c = cosf(arg);
      return c;
    }
  } sweep_cos;
  struct {
    float x = NAN, c = NAN, s = NAN;
  } inc;

  // The control surfaces an element may carry, with their deflections.
  struct con_call {
    const int32_t* on;
    int            kind;
    float          def;
    int            is_end;
  };

  for (int w = 8; w <= 55; w++) {
    if (!((wings >> w) & 1u)) continue;
    const veh_wing_struct& vw  = v.wing[w];
    const veh_part_struct& vp  = v.part[w];
    flt_wing_struct&       fw  = f.wing[w];
    const int              els = intlim(vw.els, 0, VEH_ELS);
    const con_call         all_calls[12] = {
        {vw.ail1, CON_AIL1, fw.ail1_def, 1}, {vw.ail2, CON_AIL2, fw.ail2_def, 1},
        {vw.spo1, CON_SPO1, fw.spo1_def, 0}, {vw.spo2, CON_SPO2, fw.spo2_def, 0},
        {vw.yawb, CON_YAWB, fw.yawb_def, 1}, {vw.elv1, CON_ELV1, fw.elv1_def, 0},
        {vw.elv2, CON_ELV2, fw.elv2_def, 0}, {vw.rud1, CON_RUD1, fw.rud1_def, 0},
        {vw.rud2, CON_RUD2, fw.rud2_def, 0}, {vw.fla1, CON_FLA1, fw.fla1_def, 0},
        {vw.fla2, CON_FLA2, fw.fla2_def, 0}, {vw.sbrk, CON_SBRK, f.sbrk_rat * v.sbrk_up, 0},
    };
    // A surface at no deflection adds nothing (set_con_eff returns at
    // once): only the deflected ones are offered to the elements, in the
    // same order, so their increments add up as before.
    con_call calls[12];
    int      n_calls = 0;
    for (const con_call& c : all_calls)
      if (flt_abs(c.def) > 0.0f) calls[n_calls++] = c;
    fms.forces_zero[w] = 0;
    for (int el = 0; el < els; el++) {
      // 1. Element centre, on the current sweep and dihedral.
      const float p  = (float)el + 0.5f;
      const float ln = p * vw.element_len;
      const float x  = vp.part_x + ln * fw.cos_act_sweep * fw.cos_act_dihed * vw.lat_sign;
      const float y  = vp.part_y + ln * fw.cos_act_sweep * fw.sin_act_dihed;
      const float z  = vp.part_z + ln * fw.sin_act_sweep;
      if (mnw.cyc_out) dump_element_header(w, el, x, y, z);

      // 2. Local flow, its alpha and sideslip.
      float wx, wy, wz;
      wind.ret_wind_acf(x, y, z, &wx, &wy, &wz);
      if (!flow.same(wx, wy, wz)) {
        flow.wx = wx, flow.wy = wy, flow.wz = wz, flow.valid = true;
        flow.a     = atan2f(wy, wz) * con.radtodeg;
        flow.b     = atan2f(wx, flt_abs(wz)) * con.radtodeg;
        flow.speed = sqrtf(wx * wx + wy * wy + wz * wz);
      }
      const float a = flow.a;
      const float b = flow.b;

      // 3. The flow sees the sweep changed by the sideslip; a delta wing
      // keeps more of its speed in the chordwise plane.
      const float s      = (vw.sweepnow + b * vw.lat_sign * fw.cos_act_dihed) * con.degtorad;
      const float cos_s  = sweep_cos.of(s);
      const float fs     = cos_s + (1.0f - cos_s) * vw.delta_fac;
      const float Vp     = flow.speed * fs;

      // 4. Geometric angle of the element.
      const float g     = vw.incnow + vw.incidence[el] + a * fw.cos_act_dihed - b * fw.sin_act_dihed * vw.lat_sign;
      fw.del_dir[el][0] = -g;

      // 5. The aircraft's rotation.
      float vxi = 0.0f, vyi = 0.0f, vzi = 0.0f;
      inc_v(&vxi, &vyi, &vzi, x, y, z);
      const float g_rad = g * con.degtorad;
      if (!same_bits(g_rad, inc.x)) inc.x = g_rad, flt_sincos(g_rad, &inc.s, &inc.c);
      float axilv = Vp * inc.c + vzi;
      float normv = Vp * inc.s + vyi * fw.cos_act_dihed - vxi * fw.sin_act_dihed * vw.lat_sign;

      // 6. Propeller slipstreams.
      add_slipstreams(wash, washes, fw, vw.dihednow, x, y, z, &axilv, &normv);

      // 7. Blown flaps: engine 0's exhaust over the flaps (not in reverse).
      if (v.blown_flap_add_speed > 0.0f && f.blown_flap_engage_rat > 0.0f && element_is_blown(vw, el) &&
          f.engn[0].prop_mode != 3)
        axilv += v.blown_flap_add_speed * f.blown_flap_engage_rat * f.engn[0].thro_use;

      // 8. Speed and angle of attack, with the downwash of the previous sub-step.
      fw.v_el[el][0]     = sqrtf(normv * normv + axilv * axilv);
      fw.alpha_el[el][0] = flt_atan2(normv, axilv) * con.radtodeg + fw.downwash_deg[el];
      fw.del_dir[el][0] += fw.alpha_el[el][0];
      fw.alpha_el[el][0] += fw.elem_inc_inc[el];
      if (mnw.cyc_out) {
        cyc << "\tIncidence-change is";
        fm_num(cyc, fw.elem_inc_inc[el], 7, 2);
        cyc << " deg, taking us to an alpha of ";
        fm_num(cyc, fw.alpha_el[el][0], 7, 2);
        cyc << " deg.\n";
      }

      // 9. Control surfaces on this element.
      float mod_al = 0.0f, mod_cl = 0.0f, mod_cd = 0.0f, mod_cm = 0.0f;
      for (int k = 0; k < n_calls; k++)
        if (calls[k].on[el])
          set_con_eff(w, el, calls[k].kind, calls[k].def, &mod_al, &mod_cl, &mod_cd, &mod_cm, calls[k].is_end);
      fw.alpha_el[el][0] += mod_al;

      // 10. Element force.
      float       lift, drag, momt;
      const float CL = F_el_force(mod_cl, mod_cd, mod_cm, &lift, &drag, &momt, w, el, 0);
      fw.nrml_force_path += lift;
      fw.axil_force_path += drag;
      const float S          = -lift * fw.sin_act_dihed * vw.lat_sign;
      const float Lf         = lift * fw.cos_act_dihed;
      fw.force_XYZ[0][el][0] = S;
      fw.force_XYZ[0][el][1] = Lf;
      fw.force_XYZ[0][el][2] = drag;

      // 11. Into the totals, in wind axes of the whole aircraft.
      add_wind_axis_force(drag, S, Lf, x, y, z);
      if (mnw.cyc_out) {
        cyc << "\tdrag=";
        fm_num(cyc, drag, 10, 2);
        cyc << " N aft, lift=";
        fm_num(cyc, lift, 10, 2);
        cyc << " N on dihed=";
        fm_num(cyc, vw.dihednow, 7, 2);
        cyc << " deg (" << (vw.is_left ? "on left side" : "on right side") << ") for aft=";
        fm_num(cyc, drag, 10, 2);
        cyc << ", right=";
        fm_num(cyc, S, 10, 2);
        cyc << " N, up=";
        fm_num(cyc, Lf, 10, 2);
        cyc << " N.\n\n";
      }

      // 12. The section's pitching moment, tilted with the surface.
      f.M += momt * fw.cos_act_dihed;
      f.N -= momt * fw.sin_act_dihed * vw.lat_sign;
      if (mnw.cyc_out) aero_forcerep("After element:");

      // 13. Downwash shed for the surfaces behind; a stalled surface buffets.
      const float ks = fw.stalled ? flt_abs(sinf(10.0f * mnw.totl_time)) : 1.0f;
      fms.downwash_from[w] += CL * vw.spec_wash * fw.wash_grndeffect / (float)els * ks;
    }
  }
}
