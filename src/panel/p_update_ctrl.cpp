// p_update_ctrl.cpp -- the continuous cockpit controls: knobs (update_rhe),
// the slider primitive and the engine and auxiliary handles (update_econs),
// flap handle, indicators and lights, trim wheels with their command entry,
// compasses, and the thruster buttons with theirs (update_rocket).
// Runs: main thread, in the panel pass, or from the key and joystick
// handlers between frames (update_trims, update_rocket with a command).
// Reads: the instrument context, cus_dat_*, mnw, veh[0]. Writes: ren (the
// brightness knobs), nav (courses, cards, bugs), flt[0] (levers, trims,
// flap request, thrusters), mnw.cursor_type.

#include <cmath>
#include <string>

#include "aircraft/FUNCT.h"
#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"
#include "sim/autopilot.h"

// [SECTION] Knobs

float PANEL_wrap_360(float deg) {
  // Plug-ins, situation files and packets write these fields: a loop that
  // adds or takes 360 at a time never ends on a huge or non-finite value.
  // The remainder gives the loop's results for every finite value: above
  // 360 lands in (0, 360], below 0 in [0, 360).
  if (!std::isfinite(deg)) return 0.0f;
  if (deg > 360.0f) {
    const float r = std::fmod(deg, 360.0f);
    return r == 0.0f ? 360.0f : r;
  }
  if (deg < 0.0f) {
    float r = std::fmod(deg, 360.0f) + 0.0f;  // -0 becomes 0
    if (r < 0.0f) r += 360.0f;
    return r;
  }
  return deg;
}

namespace {

// One knob row: its field for the current side, click step and held rate
// per second, and its range (wrap for the angles).
struct knob {
  float* field = nullptr;
  float  step = 0.0f, rate = 0.0f;
  float  lo = 0.0f, hi = 0.0f;
  bool   wrap = false;
  float  sign = 1.0f;  // the gyro drift knob lowers its field on a clockwise step
};

knob knob_of(int type) {
  const int side = ins_copi01 ? 1 : 0;
  knob      k;
  if (type >= 97 && type <= 105) {
    k.field = type <= 99 ? &ren.hud_brt : type <= 102 ? &ren.pan_brt : &ren.ins_brt;
    k.step = 0.1f, k.rate = 0.3f, k.lo = 0.1f, k.hi = 1.0f;
  } else if (type >= 106 && type <= 120) {
    k.step = 1.0f, k.rate = 30.0f, k.wrap = true;
    if (type <= 108)
      k.field = &nav.OBS_mag[0][side];
    else if (type <= 111)
      k.field = &nav.OBS_mag[1][side];
    else if (type <= 114) {
      const int sel = nav.HSI_sel[side];
      k.field       = &nav.OBS_mag[sel == 1 ? 1 : sel == 2 ? 4 : 0][side];
    } else
      k.field = &nav.CARD_mag[type <= 117 ? 2 : 3][side];
  } else if (type >= 121 && type <= 123) {
    k.field = &nav.baro_setting_HG[side];
    k.step = 0.01f, k.rate = 0.1f, k.lo = 0.0f, k.hi = 35.0f;
  } else if (type >= 124 && type <= 126) {
    k.field = &nav.radalt_bug_ft;
    // The held rate band is chosen from the bug before the step.
    k.step = 10.0f, k.rate = nav.radalt_bug_ft < 500.0f ? 100.0f : 500.0f, k.lo = 0.0f, k.hi = 2500.0f;
  } else if (type == 127 || type == 128) {
    k.field = &nav.ah_adjust[side];
    k.step = 1.0f, k.rate = 10.0f, k.lo = -5.0f, k.hi = 5.0f;
  } else if (type == 129) {
    k.field = &nav.hdg_hold_mag[side];
    k.step = 1.0f, k.rate = 30.0f, k.wrap = true;
  } else if (type == 130) {
    k.field = &flt[0].dg_drift[ins_emer01 ? 1 : 0];
    k.step = 1.0f, k.rate = 30.0f, k.wrap = true, k.sign = -1.0f;
  }
  return k;
}

}  // namespace

void update_rhe(float x, float y, int type) {
  PANEL_test_note("update_rhe", type, 0);
  const knob k = knob_of(type);
  if (!k.field) {
    const std::string path = type >= 0 && type < INS_TYPE_COUNT ? ins_path[type] : "instrument type " + std::to_string(type);
    __MACIBM_alert(0, "Bad update_rhe type!", path, veh[0].name, "", ALERT_FATAL, "p_update", 345);
    return;
  }
  const float d = but_scroll(0, x, y, 10.0f, k.step, k.rate, 1);
  if (d == 0.0f && !k.wrap) return;
  float v = *k.field + k.sign * d;
  *k.field = k.wrap ? PANEL_wrap_360(v) : fltlim(v, k.lo, k.hi);
}

// [SECTION] Slider

namespace {

// value_a at end_a to value_b at end_b, limited to the values; the mean
// over a track of no length.
float track_value(float pos, float value_a, float value_b, float end_a, float end_b) {
  if (end_a == end_b) return 0.5f * (value_a + value_b);
  const float v = value_a + (pos - end_a) * (value_b - value_a) / (end_b - end_a);
  return fltlim(v, std::fmin(value_a, value_b), std::fmax(value_a, value_b));
}
// The track position of 'value', limited to the track; midway on a track of
// no length or between equal values.
float track_pos(float value, float value_a, float value_b, float end_a, float end_b) {
  if (end_a == end_b || value_a == value_b || !std::isfinite(value)) return 0.5f * (end_a + end_b);
  const float p = end_a + (value - value_a) * (end_b - end_a) / (value_b - value_a);
  return fltlim(p, std::fmin(end_a, end_b), std::fmax(end_a, end_b));
}

}  // namespace

void plot_eng_slider(float x, float value_a, float value_b, float end_a, float end_b, float half_width, int force,
                     float* value, int frame, float frames) {
  const float s = ins_size;
  if (half_width > 0.0f && s > 0.0f) {
    const float lo = std::fmin(end_b, end_a) - 10.0f, hi = std::fmax(end_b, end_a) + 10.0f;
    if (in_ins_box(-half_width, lo / s, half_width, hi / s)) {
      mnw.cursor_type = 11;
      if (mnw.now_dragging) force = 1;
    }
  }
  if (force) *value = track_value(mnw.my - mnw.win_y, value_a, value_b, end_a, end_b);
  const float y = track_pos(*value, value_a, value_b, end_a, end_b);
  if (frames > 1.0f && tex_dx_vis[0] > 0.0f && tex_dy_tot[0] > 0.0f && tex_dx_tot[0] > 0.0f) {
    // The shaft: the texel row at mid-height of the shaft frame, stretched
    // from the knob halfway back toward the track centre.
    const int   shaft = frames == 6.0f ? frame + 3 : frame + 1;
    const float hw    = tex_dx_vis[0] / frames * s / 2.0f;
    const float X     = x * s + mnw.win_x;
    const float y2    = (end_a + end_b) / 2.0f * s / 2.0f + y / 2.0f;
    const float fw    = tex_dx_vis[0] / frames / tex_dx_tot[0];
    const float s0 = shaft * fw, s1 = s0 + fw;
    const float t  = tex_dy_vis[0] / 2.0f / tex_dy_tot[0];
    OGL_setstate(1, 1, 3, 5, 9, 11);
    tman.bind_ref(ins_ref(0), 0, 0);
    OGL_setcolorINDEX(0, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t), glVertex2f(X - hw, mnw.win_y + y);
    glTexCoord2f(s0, t), glVertex2f(X - hw, mnw.win_y + y2);
    glTexCoord2f(s1, t), glVertex2f(X + hw, mnw.win_y + y2);
    glTexCoord2f(s1, t), glVertex2f(X + hw, mnw.win_y + y);
    glEnd();
  }
  // The knob, unsnapped so that it glides.
  if (s > 0.0f) plot_ins_overlay(x, y / s, 0.0f, frame, frames, 0, 1, 0);
}

// [SECTION] Engine and auxiliary handles

namespace {

// The grab-all position of a per-engine family, window pixels; 0 for none.
float grab_all_x(int type) {
  const veh_struct& v = veh[0];
  float             X = 0.0f;
  switch (type) {
    case 133: case 134: X = v.thro_x_ctr; break;
    case 135: case 136: X = v.prop_x_ctr; break;
    case 137: case 138: X = v.mixt_x_ctr; break;
    case 139: case 140: X = v.heat_x_ctr; break;
    case 141: X = v.cowl_x_ctr; break;
    case 635: X = v.alta_x_ctr; break;
    default: return 0.0f;
  }
  return std::isfinite(X) ? std::round(X) : 0.0f;
}

// Where a single-lever engine's governed speed puts its handle: linear from
// idle (0) to open (r) and open to full (1).
float auto_rpm_position(float rsc) {
  const veh_struct& v    = veh[0];
  const float       idle = v.auto_omega_idle, open = v.auto_omega_open, full = v.auto_omega_fire;
  const float       r    = (open - idle) / std::fmax(full - idle, 1.0f);
  if (rsc <= open) return open == idle ? 0.5f * r : fltlim(r * (rsc - idle) / (open - idle), 0.0f, r);
  return full == open ? 0.5f * (r + 1.0f) : fltlim(r + (1.0f - r) * (rsc - open) / (full - open), r, 1.0f);
}

void throttle(int t, int e, float c1, float c2, bool grab) {
  veh_struct&      v  = veh[0];
  flt_engn_struct& fe = flt[0].engn[e];
  const bool own = but_mouse_region(-20.0f, std::fmin(c1, c2), 20.0f, std::fmax(c1, c2), 1) != 0;
  const bool dragged = own || grab;
  const float dy    = mnw.my - mnw.win_y;
  const float lever = c1 == c2 ? 0.5f : fltlim((dy - c1) / (c2 - c1), 0.0f, 1.0f);
  float       pos   = 0.0f;
  if (v.auto_rpm_EQ && v.engn[e].prop_type == 1) {
    if (dragged) {
      float thro = 0.0f, prop = 0.0f;
      auto_set_thro_prop(lever, &thro, &prop);
      fe.thro_ref = v.throt_max_FWD * thro;
      fe.prop_rsc = v.RSC_mingreen_PROP + (v.RSC_redline_PROP - v.RSC_mingreen_PROP) * prop;
    }
    pos = auto_rpm_position(fe.prop_rsc);
  } else {
    const int before = fe.prop_mode;
    pos              = set_thro_prop(lever, e, dragged ? 1 : 0);
    // A click is not a drag: it never takes the engine out of forward mode.
    if (dragged && !mnw.delay_dragging && before == 1 && fe.prop_mode != 1) {
      fe.prop_mode = 1;
      fe.thro_ref  = 0.0f;
      pos          = set_thro_prop(0.0f, e, 0);
    }
  }
  if (v.vect_EQ)
    for (int i = 0; i < 8; ++i) flt[0].engn[i].thro_ref = fe.thro_ref;
  if (grab)
    for (int i = 0; i < 8; ++i) {
      flt[0].engn[i].prop_mode = fe.prop_mode;
      if (v.auto_rpm_EQ) flt[0].engn[i].prop_rsc = fe.prop_rsc;
    }
  int knob = 1;
  if (v.num_engines > 1) knob = e == 0 ? 0 : e == v.num_engines - 1 ? 2 : 1;
  plot_eng_slider(0.0f, 1.0f, 0.0f, c2, c1, 0.0f, 0, &pos, t == 133 ? 0 : knob, t == 133 ? 1.0f : 6.0f);
}

// Up to three digits of |value| rounded, from x, one digit cell apart;
// zeros ahead of the first significant digit blank, a dash before a
// negative value.
void vector_limit_digits(float x, float y, float value) {
  const float a = std::fabs(value);
  const int   n = std::isfinite(a) && a < 999.5f ? (int)std::lround(a) : 999;
  if (n == 0) return;
  const float cell = tex_dx_vis[3] / NUM_DIM * ins_size;
  const float X = x * ins_size + mnw.win_x, Y = y * ins_size + mnw.win_y;
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(3), 0, 0);
  OGL_setcolorINDEX(3, 1.0f);
  glBegin(GL_QUADS);
  const int digits[3] = {n / 100 % 10, n / 10 % 10, n % 10};
  bool      seen      = false;
  for (int i = 0; i < 3; ++i) {
    seen = seen || digits[i] != 0;
    if (!seen) continue;
    NUM_plot_dig_INLOOP(X + i * cell, Y, digits[i], 0, 3, 1.0f);
  }
  if (value < 0.0f) {
    int first = digits[0] ? 0 : digits[1] ? 1 : 2;
    NUM_plot_dig_INLOOP(X + (first - 1) * cell, Y, NUM_dash, 0, 3, 1.0f);
  }
  glEnd();
}

}  // namespace

void update_econs(int engine) {
  PANEL_test_note("update_econs", engine, 0);
  const int         t = ins_type;
  const float       s = ins_size;
  veh_struct&       v = veh[0];
  flt_struct&       f = flt[0];
  const int         e = engine >= 0 && engine < 8 ? engine : 0;
  flt_engn_struct&  fe = f.engn[e];
  const float c1 = cus_dat_1[t] * s, c2 = cus_dat_2[t] * s, c3 = cus_dat_3[t] * s, c4 = cus_dat_4[t] * s;
  // Holding the family's grab-all region moves every engine's handle.
  bool        grab = false;
  const float X    = grab_all_x(t);
  if (X > 0.0f && s > 0.0f) {
    // The box is 40 window pixels wide about X and spans the handle's track
    // with 10 pixels to spare, whatever the slot's size: the hit test scales
    // what it is given, so it is given the box divided by the size. (Scaled
    // once more, a smaller slot's box would sit off X by its own distance
    // from X, and the throttles of one quadrant would share no point.)
    const float bx = (X - mnw.win_x) / s;
    if (in_ins_box(bx - 20.0f / s, (std::fmin(c1, c2) - 10.0f) / s, bx + 20.0f / s, (std::fmax(c1, c2) + 10.0f) / s)) {
      mnw.cursor_type = 11;
      grab            = mnw.now_dragging != 0;
    }
  }
  const int force = grab ? 1 : 0;
  switch (t) {
    case 133:
    case 134: throttle(t, e, c1, c2, grab); return;
    case 135:
    case 136: {
      const int pt = v.engn[e].prop_type, fr = t == 135 ? 1 : 2;
      if (pt == 1 || pt == 4 || pt == 7)
        plot_eng_slider(0, v.RSC_redline_PROP, v.RSC_mingreen_PROP, c2, c1, 20, force, &fe.prop_rsc, 0, fr);
      else if (pt == 2 || pt == 3)
        plot_eng_slider(0, v.engn[e].min_pitch, v.engn[e].max_pitch, c2, c1, 20, force, &fe.pitch_deg_ref, 0, fr);
      return;
    }
    case 137:
    case 138: plot_eng_slider(0, 1, 0, c2, c1, 20, force, &fe.mixt, 0, t == 137 ? 1 : 2); return;
    case 139:
    case 140: plot_eng_slider(0, 0, 1, c2, c1, 20, force, &fe.heat, 0, t == 139 ? 1 : 2); return;
    case 141: plot_eng_slider(0, 0, 1, c2, c1, 20, force, &fe.cowl, 0, 2); return;
    case 635: plot_eng_slider(0, 0, 1, c2, c1, 20, force, &fe.alta, 0, 2); return;
    case 142:
    case 143: {
      plot_eng_slider(0, -0.5f, 1, c2, c1, 20, 0, &f.sbrk_rqst, 0, 2);
      // A powered aircraft's lever has detents: off, half, full and armed.
      if (v.num_engines >= 1) f.sbrk_rqst = std::round(f.sbrk_rqst * 2.0f) / 2.0f;
      f.sbrk_rqst = fltlim(f.sbrk_rqst, v.sbrk_on_td_EQ ? -0.5f : 0.0f, 1.0f);
      return;
    }
    case 144: {
      // One lever for every rotor's collective: the first rotor's pitch as a
      // ratio of its range, applied to each rotor within its own range.
      int ref = -1;
      for (int i = 0; i < v.num_thrustpoints && i < 8; ++i)
        if (v.engn[i].prop_type == 3) {
          ref = i;
          break;
        }
      if (ref < 0) return;
      const veh_engn_struct& r     = v.engn[ref];
      float                  ratio = r.max_pitch == r.min_pitch ? 0.0f : (f.engn[ref].pitch_deg_ref - r.min_pitch) / (r.max_pitch - r.min_pitch);
      const float            was   = ratio;
      plot_eng_slider(0, 0, 1, c2, c1, 20, 0, &ratio, 0, 2);
      if (ratio != was)
        for (int i = 0; i < v.num_thrustpoints && i < 8; ++i)
          if (v.engn[i].prop_type == 3) f.engn[i].pitch_deg_ref = v.engn[i].min_pitch + (v.engn[i].max_pitch - v.engn[i].min_pitch) * ratio;
      return;
    }
    case 145:
    case 146:
    case 147: {
      float*      rq    = t == 145 ? &f.vect_rqst : &f.swdi_rqst;
      const float ratio = t == 145 ? f.vect_rat : f.swdi_rat;
      plot_eng_slider(t == 147 ? -10.0f : -1.0f, 0, 1, c2, c1, 20, 0, rq, 0, 3);
      plot_ins_overlay(t == 147 ? 11.0f : 19.0f, c4 + (c3 - c4) * ratio, 0.0f, 2, 3.0f, 0, 0, 0);
      if (t == 145) {
        vector_limit_digits(-22.0f, c4, v.vect_min_disc);
        vector_limit_digits(-22.0f, c3, v.vect_max_disc);
      }
      return;
    }
    case 148: plot_eng_slider(0, 1 + v.disp_rat, 1 - v.disp_rat, c2, c1, 20, 0, &f.disp_rat, 0, 2); return;
    case 659: plot_eng_slider(0, 0, 1, c2, c1, 20, 0, &f.tail_lock_rat, 0, 2); return;
    default: return;
  }
}

// [SECTION] Flaps

void update_flaps() {
  PANEL_test_note("update_flaps", 0, 0);
  const int         t = ins_type;
  const veh_struct& v = veh[0];
  flt_struct&       f = flt[0];
  switch (t) {
    case 149:
    case 150:
    case 151: plot_eng_slider(0, 0, 1, cus_dat_2[t], cus_dat_1[t], 15, 0, &f.handle_rat_req, 0, 2); return;
    case 152: {
      float lo_v = 0, hi_v = 1, lo_a = cus_dat_1[t], hi_a = cus_dat_2[t];
      constexpr int FLAP_DIAL = 22;  // the aircraft's own calibration slot of the flap dial
      if (v.cus_rnd_use[FLAP_DIAL]) {
        lo_v = v.cus_rnd_lo_val[FLAP_DIAL], hi_v = v.cus_rnd_hi_val[FLAP_DIAL];
        lo_a = v.cus_rnd_lo_ang[FLAP_DIAL], hi_a = v.cus_rnd_hi_ang[FLAP_DIAL];
      }
      float a = 0.5f * (lo_a + hi_a);
      if (hi_v != lo_v)
        a = fltlim(lo_a + (hi_a - lo_a) * (f.handle_rat_act - lo_v) / (hi_v - lo_v), std::fmin(lo_a, hi_a), std::fmax(lo_a, hi_a));
      plot_ins_overlay(0, 0, a, 0, 1, 0, 1, 0);
      return;
    }
    case 153: plot_ins_overlay(0, cus_dat_2[t] + (cus_dat_1[t] - cus_dat_2[t]) * f.handle_rat_act, 0, 0, 1, 0, 0, 0); return;
    case 154:
    case 155:
    case 156:
    case 157: {
      if (!ins_esys) return;
      bool on = false;
      if (t == 154) on = std::fabs(f.handle_rat_req - f.handle_rat_act) > 0.01f;
      if (t == 155) on = std::fabs(f.fla1_rat) < 0.01f;
      if (t == 157) on = std::fabs(f.fla1_rat - 1.0f) < 0.01f;
      if (t == 156) {
        const int   last = intlim(v.flap_detents, 0, VEH_DETENTS - 1);
        const float d0 = v.fla1_dn[0], d1 = v.fla1_dn[1], dn = v.fla1_dn[last];
        const float a  = dn == d0 ? 0.5f : fltlim((d1 - d0) / (dn - d0), 0.0f, 1.0f);
        on             = std::fabs(f.fla1_rat - a) < 0.01f;
      }
      plot_ins_overlay(-29, 0, 0, on ? 1 : 0, 2, 1, 0, 0);
      return;
    }
    default: return;
  }
}

// [SECTION] Trims

namespace {

// The wheel picture of each trim wheel (158 to 161), for the run.
float time_rot[4]  = {};  // the wheel turns while mnw.totl_time is before this
float del_rot[4]   = {};  // frames to advance per pass
float phase_rot[4] = {};  // frame shown, 0 to 9.99

// One step of trim 'wheel' (0 elevator, 1 rudder, 2 aileron, 3 rotor).
void trim_step(int wheel, int dir, int continuous) {
  const float step = continuous ? mnw.prd_FM * 0.05f : 0.0005f;
  flt_struct& f    = flt[0];
  const veh_struct& v = veh[0];
  switch (wheel) {
    case 0: f.elev_trim += dir * step * v.elev_trim_speedrat; break;
    case 1: f.rudd_trim += dir * step * v.rudd_trim_speedrat; break;
    case 2: f.ailn_trim += dir * step * v.ailn_trim_speedrat; break;
    case 3: f.rotr_trim = fltlim(f.rotr_trim + dir * step * 0.2f, 0.0f, 1.0f); break;
  }
  time_rot[wheel] = mnw.totl_time + mnw.prd_FM;
  del_rot[wheel]  = -dir * mnw.prd_FM * 20.0f;
}

// The pointer offset of trim 'value' against its side's limit; centre
// where that limit is 0.
float trim_offset(float value, float lo, float hi) {
  const float limit = value > 0.0f ? hi : lo;
  return limit == 0.0f ? 0.0f : value / limit;
}

}  // namespace

void PANEL_reset_trim_wheels() {
  for (int i = 0; i < 4; ++i) time_rot[i] = del_rot[i] = phase_rot[i] = 0.0f;
}

void update_trims(int command, int continuous) {
  PANEL_test_note("update_trims", command, continuous);
  if (command != -1) {
    static const struct {
      int code, type, dir;
    } CODES[] = {{24, 158, 1}, {26, 158, -1}, {27, 161, 1}, {28, 161, -1},
                 {29, 159, -1}, {31, 159, 1}, {32, 160, -1}, {34, 160, 1}};
    for (const auto& c : CODES)
      if (c.code == command) {
        ins_type = c.type;
        trim_step(c.type - 158, c.dir, continuous);
      }
    return;
  }
  const int t = ins_type;
  const flt_struct& f = flt[0];
  const veh_struct& v = veh[0];
  if (t >= 158 && t <= 161) {
    const int  w    = t - 158;
    const bool vert = t == 158 || t == 161;
    // First box (upper or left) trims -1, the second +1.
    const float bx[2] = {vert ? 0.0f : -15.0f, vert ? 0.0f : 15.0f};
    const float by[2] = {vert ? 15.0f : 0.0f, vert ? -15.0f : 0.0f};
    for (int b = 0; b < 2; ++b) {
      const int drag = mnw.delay_dragging ? 1 : 0;
      if (but_mouse_region(bx[b] - 10, by[b] - 10, bx[b] + 10, by[b] + 10, drag)) trim_step(w, b == 0 ? -1 : 1, continuous);
    }
    if (mnw.totl_time < time_rot[w]) {
      float p = std::fmod(phase_rot[w] + del_rot[w], 10.0f);
      if (!std::isfinite(p)) p = 0.0f;
      if (p < 0.0f) p += 10.0f;
      phase_rot[w] = p >= 10.0f ? 9.99f : p;
    }
    plot_ins_overlay(0, 0, 0, (int)phase_rot[w], 10, 0, 0, 0);
    return;
  }
  switch (t) {
    case 162: plot_ins_overlay(0, -25.0f * trim_offset(f.elev_trim, v.min_trim_elev, v.max_trim_elev), 0, 0, 1, 0, 0, 0); break;
    case 163: plot_ins_overlay(15.0f * trim_offset(f.rudd_trim, v.min_trim_rudd, v.max_trim_rudd), 0, 0, 0, 1, 0, 0, 0); break;
    case 164: plot_ins_overlay(15.0f * trim_offset(f.ailn_trim, v.min_trim_ailn, v.max_trim_ailn), 0, 0, 0, 1, 0, 0, 0); break;
    case 165: plot_ins_overlay(0, 20.0f - 40.0f * f.rotr_trim, 0, 0, 1, 0, 0, 0); break;
    default: break;
  }
}

// [SECTION] Compasses

void update_compass() {
  PANEL_test_note("update_compass", 0, 0);
  const float hdg = flt[0].ind_compass;
  switch (ins_type) {
    case 551:
    case 552: plot_solid_tape_horz(0, 0, hdg, 0, 1, ins_esys); break;
    case 553: plot_solid_tape_horz(9, 3, hdg, 0, 1, ins_esys); break;
    case 666:
      plot_ins_overlay(0, 0, -hdg, 0, 1, 0, 1, 0);
      plot_ins_overlay(0, 0, 0, 0, 1, 0, 0, 2);
      break;
    default: break;
  }
}

// [SECTION] Thrusters

void update_rocket(int p, int type, float duration) {
  PANEL_test_note("update_rocket", p, type, duration);
  if (type > 0) ins_type = type;
  if (p < 0 || p >= FLT_SLOT_COUNT) return;
  // Pressed while held in the box, not merely clicked.
  const bool pressed = type <= 0 && but_mouse_region(-12, -12, 12, 12, 1) != 0;
  if (pressed || type > 0) {
    flt[p].rocket_mode    = ins_type;
    flt[p].rocket_timeout = mnw.totl_time + duration;
  }
  if (type <= 0) plot_ins_overlay(0, 0, 0, pressed ? 1 : 0, 2, 0, 0, 0);
}
