// OLD_levers.cpp -- the legacy panel's levers (throttle, propeller, mixture,
// carburettor heat, cowl flaps, speedbrake, collective, thrust vector,
// sweep, incidence, displacement), its flap lever and flap indicators, and
// its trim lev_wheels and trim indicators.
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
// Reads: veh[0] (engines, limits, detents, grips), flt[0], mnw (mouse,
// frame period, time), msc.show_hotspots, ins_type, ins_size.
// Writes: flt[0] (throttles, levers, flap request, trims), mnw.cursor_type,
// the trim lev_wheels' turning.
#include <cmath>

#include "OLD_controls.h"
#include "OLD_hitbox.h"
#include "OLD_drawers.h"
#include "OLD_prims.h"
#include "aircraft/FUNCT.h"
#include "core/hl_types.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int   OLD_LEVER_ENGINES = 8;   // the per-engine arrays a lever indexes
constexpr int   OLD_FLAP_DETENTS  = 9;   // the last index of the aircraft's detent table
constexpr int   OLD_IDLE_MODE     = 1;   // prop_mode: forward thrust

// [SECTION] Shared helpers

// A box in pixels from the instrument centre (already scaled), edges
// included: outlined while hot spots are shown, 1 when no menu is open and
// the mouse lies in it.
bool lev_px_box(float x1, float y1, float x2, float y2) {
  if (msc.show_hotspots) OGL_framerect(53, 0.5f, x1, y1, x2 - x1, y2 - y1);
  if (mnw.menu_up != -1) return false;
  const float dx = mnw.mx - mnw.win_x, dy = mnw.my - mnw.win_y;
  return dx >= x1 && dx <= x2 && dy >= y1 && dy <= y2;
}

// Held to 0 .. 1; a value that is not a number gives 0.
float lev_clamp01(float v) { return !(v >= 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

int lev_engine_count() {
  const int n = veh[0].num_engines;
  const int k = (int)flt[0].engn.size() < OLD_LEVER_ENGINES ? (int)flt[0].engn.size() : OLD_LEVER_ENGINES;
  return n < 0 ? 0 : (n > k ? k : n);
}

// [SECTION] Engine levers

// The all-engines grip of the lever kind of 'type' (133 to 141).
float lev_grip_x(int type) {
  const veh_struct& v = veh[0];
  if (type <= 134) return v.thro_x_ctr;
  if (type <= 136) return v.prop_x_ctr;
  if (type <= 138) return v.mixt_x_ctr;
  if (type <= 140) return v.heat_x_ctr;
  return v.cowl_x_ctr;
}

bool lev_is_vernier(int type) { return type == 133 || type == 135 || type == 137 || type == 139; }

void lev_throttle(int e, float h, float L, float w, bool gang) {
  const float s   = ins_size;
  flt_engn_struct& E = flt[0].engn[(size_t)e];
  const int   m   = E.prop_mode;
  const bool  own = lev_px_box(-w * s, (h - L) - 10.0f * s, w * s, (h + L) + 10.0f * s);
  if (own) mnw.cursor_type = OLD_CURSOR_HANDLE;
  const bool  set = (own && mnw.now_dragging) || gang;
  const float dy  = mnw.my - mnw.win_y;
  const float p   = L == 0.0f ? 0.5f : lev_clamp01((dy - (h - L)) / (2.0f * L));
  float       q   = set_thro_prop(p, e, set ? 1 : 0);
  // The idle stop: a drag stops at forward idle until the button has been
  // held long enough to ask for beta or reverse.
  if (m == OLD_IDLE_MODE && E.prop_mode != OLD_IDLE_MODE && !mnw.delay_dragging) {
    E.prop_mode = 1;
    E.thro_ref  = 0.0f;
    q           = set_thro_prop(0.0f, e, 0);
  }
  float y = (h - L) + 2.0f * L * q;
  y       = y < h - L ? h - L : (y > h + L ? h + L : y);
  OLD_plot_INS_handle(0.0f, y, 0);

  const int n = lev_engine_count();
  if (veh[0].vect_EQ)
    for (int i = 0; i < n; ++i) flt[0].engn[(size_t)i].thro_ref = E.thro_ref;
  if (gang)
    for (int i = 0; i < n; ++i) flt[0].engn[(size_t)i].prop_mode = E.prop_mode;
}

// The speedbrake's stops: halves while the aircraft has engines, then the
// range from the armed position (if it has one) or 0 up to 1.
void lev_speedbrake_stops() {
  float& r = flt[0].sbrk_rqst;
  if (!std::isfinite(r)) r = 0.0f;
  if (veh[0].num_engines > 0) r = (float)(std::round((double)r / 0.5) * 0.5);
  const float lo = veh[0].sbrk_on_td_EQ ? -0.5f : 0.0f;
  r              = r < lo ? lo : (r > 1.0f ? 1.0f : r);
}

}  // namespace

float OLD_wrap(float x, float lo, float hi) {
  if (!std::isfinite(x)) return lo;
  const double span = (double)hi - lo;
  if (!(span > 0.0)) return x;
  double r = x;
  if (r < lo) {
    r = std::fmod(r - lo, span) + lo;
    if (r < lo) r += span;
    if (r >= hi) r = lo;  // a remainder that rounds up to the span is the range's start
  } else if (r > hi) {
    r = std::fmod(r - lo, span) + lo;
    if (r == lo) r = hi;
  }
  return (float)r;
}

float OLD_map_clamped(float v, float v0, float v1, float p0, float p1) {
  if (v0 == v1) return (p0 + p1) * 0.5f;
  float p = p0 + (p1 - p0) * ((v - v0) / (v1 - v0));
  const float lo = p0 < p1 ? p0 : p1, hi = p0 < p1 ? p1 : p0;
  if (!(p == p)) return p0;
  return p < lo ? lo : (p > hi ? hi : p);
}

void OLD_update_econs(int e, float len) {
  const int   type = ins_type;
  const float s    = ins_size;
  float       L = (float)(len * s * 0.5 - 5.0), h = 0.0f, w = 10.0f;
  if (lev_is_vernier(type)) {
    L = (float)(L * 0.5 - 2.5);
    h = (float)(-len * s * 0.25);
    w = 16.0f;
  }
  flt_struct&       F = flt[0];
  const veh_struct& V = veh[0];
  const bool per_engine = type >= 133 && type <= 141;
  // Engine levers name an engine of the per-engine records; any other
  // number has no lever to move.
  if (per_engine && (e < 0 || e >= OLD_LEVER_ENGINES || e >= (int)F.engn.size() || e >= (int)V.engn.size())) return;

  // 1. The pointer of the actual vector or sweep.
  if (type >= 145 && type <= 147) {
    const float k = type == 147 ? 11.0f : 19.0f;
    const float r = type == 145 ? F.vect_rat : F.swdi_rat;
    OLD_plot_INS_handle(k, (L - 2.0f) + ((12.0f - L) - (L - 2.0f)) * r, 1);
  }

  // 2. The all-engines grip: a box at the grip's x while it is 1 or more.
  bool gang = false;
  if (per_engine) {
    const float X = std::trunc(lev_grip_x(type));
    if (X >= 1.0f && std::isfinite(X)) {
      const float cx = X - mnw.win_x;
      if (lev_px_box(cx - w * s, (h - L) - 10.0f * s, cx + w * s, (h + L) + 10.0f * s)) {
        mnw.cursor_type = OLD_CURSOR_HANDLE;
        gang            = mnw.now_dragging != 0;
      }
    }
  }

  // 3. The throttle; 4. the other levers.
  const int force = type >= 135 && type <= 141 && gang ? 1 : 0;
  switch (type) {
    case 133:
    case 134: lev_throttle(e, h, L, w, gang); break;
    case 135:
    case 136:
      OLD_plot_econ(V.RSC_redline_PROP, V.RSC_mingreen_PROP, &F.engn[(size_t)e].prop_rsc, h + L, h - L, w, force);
      break;
    case 137:
    case 138: OLD_plot_econ(1.0f, 0.0f, &F.engn[(size_t)e].mixt, h + L, h - L, w, force); break;
    case 139:
    case 140: OLD_plot_econ(0.0f, 1.0f, &F.engn[(size_t)e].heat, h + L, h - L, w, force); break;
    case 141: OLD_plot_econ(0.0f, 1.0f, &F.engn[(size_t)e].cowl, L, -L, w, force); break;
    case 142:
    case 143:
      OLD_plot_econ(-0.5f, 1.0f, &F.sbrk_rqst, L - 8.0f, 28.0f - L, w, 0);
      lev_speedbrake_stops();
      break;
    case 145: OLD_plot_econ(0.0f, 1.0f, &F.vect_rqst, L - 2.0f, 12.0f - L, w, 0); break;
    case 146:
    case 147: OLD_plot_econ(0.0f, 1.0f, &F.swdi_rqst, L - 2.0f, 12.0f - L, w, 0); break;
    case 148: OLD_plot_econ(1.0f + V.disp_rat, 1.0f - V.disp_rat, &F.disp_rat, L, -L, w, 0); break;
    case 144: {
      // One collective handle per main rotor, all at the same place.
      int n = V.num_thrustpoints;
      n     = n < 0 ? 0 : (n > OLD_LEVER_ENGINES ? OLD_LEVER_ENGINES : n);
      for (int i = 0; i < n && i < (int)V.engn.size() && i < (int)F.engn.size(); ++i)
        if (V.engn[(size_t)i].prop_type == 3)
          OLD_plot_econ(V.engn[(size_t)i].min_pitch, V.engn[(size_t)i].max_pitch, &F.engn[(size_t)i].pitch_deg_ref, L,
                        -L, w, 0);
      break;
    }
    default: break;
  }
}

// [SECTION] Flaps

void OLD_update_flaps() {
  const int   type = ins_type;
  const float s    = ins_size;
  flt_struct& F    = flt[0];
  if (type == 153) {
    OLD_plot_INS_handle(0.0f, (float)(30.0 * s + (-26.0 * s - 30.0 * s) * F.fla1_rat), 0);
    return;
  }
  if (type == 152) {
    const veh_struct& V = veh[0];
    constexpr int     K = 22;  // the aircraft's own calibration of the round flap indicator
    float             a;
    if (V.cus_rnd_use[K])
      a = OLD_map_clamped(F.fla1_rat, V.cus_rnd_lo_val[K], V.cus_rnd_hi_val[K], V.cus_rnd_lo_ang[K], V.cus_rnd_hi_ang[K]);
    else
      a = OLD_map_clamped(F.fla1_rat, 0.0f, 1.0f, 0.0f, 135.0f);
    OLD_plot_INS_needle(0.0f, 0.0f, a, 51);
    return;
  }
  if (type < 149 || type > 151) return;  // the flap lights draw nothing here

  const float L = (float)(28.0 * s);
  if (lev_px_box(-12.0f * s, -L, 12.0f * s, L)) {
    mnw.cursor_type = OLD_CURSOR_HANDLE;
    if (mnw.now_dragging) {
      const float dy      = mnw.my - mnw.win_y;
      F.handle_rat_req    = L == 0.0f ? 0.5f : lev_clamp01(1.0f - (dy + L) / (2.0f * L));
    }
  }
  // The detent nearest the request; a tie keeps the lower detent.
  const veh_struct& V = veh[0];
  int               n = V.flap_detents;
  n                   = n < 0 ? 0 : (n > OLD_FLAP_DETENTS ? OLD_FLAP_DETENTS : n);
  const float span    = V.fla1_dn[n] - V.fla1_dn[0];
  float       best_p = 0.0f, best_d = 9.9f;
  bool        chosen = false;
  for (int j = 0; j <= n; ++j) {
    const float p = span == 0.0f ? 0.5f : (V.fla1_dn[j] - V.fla1_dn[0]) / span;
    const float d = std::fabs(p - F.handle_rat_req);
    if (!chosen) best_p = p, chosen = true;  // the candidate the search starts from is detent 0
    if (d < best_d) best_p = p, best_d = d;
  }
  F.handle_rat_req = best_p;
  float y          = L - 2.0f * L * F.handle_rat_req;
  y                = !(y >= -L) ? -L : (y > L ? L : y);
  OLD_plot_INS_handle(0.0f, y, 0);
}

// [SECTION] Trims

namespace {
OLD_trim_wheel lev_wheels[4] = {};
}  // namespace

OLD_trim_wheel& OLD_trim_wheel_state(int wheel) { return lev_wheels[wheel < 0 ? 0 : (wheel > 3 ? 3 : wheel)]; }

void OLD_update_trims(int, int held) {
  const int         type = ins_type;
  const float       s    = ins_size;
  flt_struct&       F    = flt[0];
  const veh_struct& V    = veh[0];
  const float       step = held ? (float)(mnw.prd_FM * 0.05) : 0.0005f;

  if (type >= 158 && type <= 161) {
    const int       wi = type == 158 ? 0 : type == 161 ? 1 : type == 159 ? 2 : 3;
    OLD_trim_wheel& W  = lev_wheels[wi];
    if (mnw.totl_time < W.time_rot) {
      W.phase_rot += W.del_rot;
      // Into 0 to 3 at once however far the phase went; a phase that is no
      // number starts again from 0.
      W.phase_rot = std::isfinite(W.phase_rot) ? OLD_wrap(W.phase_rot, 0.0f, 3.0f) : 0.0f;
    }
    const bool vertical = type == 158 || type == 161;
    const bool trigger  = (mnw.delay_dragging && mnw.now_dragging) || (!mnw.delay_dragging && mnw.mouse_clicked);
    int        dir      = 0;  // -1 box A acted, +1 box B
    const bool inA      = vertical ? OLD_in_ins_box(-10, 5, 10, 25) : OLD_in_ins_box(-25, -10, -5, 10);
    if (inA) mnw.cursor_type = OLD_CURSOR_PUSH;
    if (inA && trigger) {
      dir = -1;
    } else {
      const bool inB = vertical ? OLD_in_ins_box(-10, -25, 10, -5) : OLD_in_ins_box(5, -10, 25, 10);
      if (inB) mnw.cursor_type = OLD_CURSOR_PUSH;
      if (inB && trigger) dir = 1;
    }
    if (dir != 0) {
      switch (type) {
        case 158: F.elev_trim += dir * step * V.elev_trim_speedrat; break;
        case 161: {
          float r = F.rotr_trim + (float)(dir * (mnw.prd_FM * 0.2));
          F.rotr_trim = lev_clamp01(r);
          break;
        }
        case 159: F.rudd_trim += dir * step * V.rudd_trim_speedrat; break;
        default: F.ailn_trim += dir * step * V.ailn_trim_speedrat; break;
      }
      W.time_rot = (float)(mnw.totl_time + 0.5);
      // The vertical lev_wheels turn the other way round from the horizontal ones.
      const double rate = vertical ? -5.0 * dir : 5.0 * dir;
      W.del_rot         = (float)(rate * mnw.prd_FM);
    }
    // Phases 2 to 3 leave the panel picture showing: the turn's third step.
    if (W.phase_rot < 2.0f && W.phase_rot >= 0.0f) {
      const int f = (int)W.phase_rot;
      if (vertical) OLD_plot_INS_handle(-2.0f, 0.0f, f);
      else OLD_plot_INS_handle(0.0f, 2.0f, f);
    }
    return;
  }

  // The indicators: a trim over its limit on that side; a limit of 0
  // leaves the pointer centred.
  auto ratio = [](float trim, float lo, float hi) {
    const float lim = trim > 0.0f ? hi : lo;
    if (lim == 0.0f) return 0.0f;
    const float r = trim / lim;
    return std::isfinite(r) ? r : 0.0f;
  };
  switch (type) {
    case 162:
      OLD_plot_INS_handle(7.0f, (float)(-ratio(F.elev_trim, V.min_trim_elev, V.max_trim_elev) * 25.0 * s), 0);
      break;
    case 163:
      OLD_plot_INS_handle((float)(ratio(F.rudd_trim, V.min_trim_rudd, V.max_trim_rudd) * 15.0 * s), -6.0f, 0);
      break;
    case 164:
      OLD_plot_INS_handle((float)(ratio(F.ailn_trim, V.min_trim_ailn, V.max_trim_ailn) * 15.0 * s), -6.0f, 0);
      break;
    case 165: OLD_plot_INS_handle(6.0f, (float)(20.0 - 40.0 * s * F.rotr_trim), 0); break;
    default: break;
  }
}
