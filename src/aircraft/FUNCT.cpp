// FUNCT.cpp -- engine predicates, engine-control tests, bleed air and generator supply, the
// control-lever setters of the user's aircraft, and the runway label.
// Runs: main thread, from keys, joystick, panel handles, hardware, the flight model and drawing.
// Reads: veh, flt, stg, mnw.prd_FM.  Writes: flt[0].engn (levers only).

#include "aircraft/FUNCT.h"

#include <cmath>

#include "core/hl_types.h"
#include "core/hl_alert.h"

// Failure ids of fail_stat used here.
constexpr int FAIL_APU        = 363;
constexpr int FAIL_SEPARATION = 416;  // + engine
constexpr int FAIL_GENERATOR  = 448;  // + engine
constexpr int FAIL_FADEC      = 456;  // + engine

// Lever zones of set_thro_prop, as lever positions 0 to 1.
constexpr float LEVER_REV_TOP       = 0.2f;   // top of the reverse zone, bottom of beta
constexpr float LEVER_FWD_WITH_BETA = 0.3f;   // forward start when the propellers have beta
constexpr float LEVER_FWD_NO_BETA   = 0.25f;  // forward start without beta
constexpr float PITCH_RATE_DEG_S    = 45.0f;  // blade pitch travel of the slow-pitch kinds


static float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Linear through (x1, y1) and (x2, y2), held between y1 and y2.
static float lever_interp(float x1, float y1, float x2, float y2, float x) {
  if (x1 == x2) return (y1 + y2) * 0.5f;
  const float y  = y1 + (x - x1) * (y2 - y1) / (x2 - x1);
  const float lo = y1 < y2 ? y1 : y2, hi = y1 < y2 ? y2 : y1;
  return clampf(y, lo, hi);
}

int intrange(int value, int lo, int hi) { return lo <= value && value <= hi; }

// [SECTION] Engine predicates

int en_is_recip(int p, int e) { return ENGN_is_piston(veh[p].engn[e].engn_type); }

int en_is_prop(int p, int e) { return ENGN_turns_prop(veh[p].engn[e].engn_type); }

int en_is_jet(int p, int e) { return ENGN_is_jet(veh[p].engn[e].engn_type); }

int en_is_roc(int p, int e) { return ENGN_is_rocket(veh[p].engn[e].engn_type); }

static void engn_range_check(int e) {
  if (e < 0 || e > 7) __MACIBM_alert(0, "Bad has_this_engn search range!", "", "", "", ALERT_FATAL, "hl_inline", 342);
}

static bool engn_present(int p, int e) {
  return !FAIL_is_failed(flt[p], FAIL_SEPARATION + e) && e < veh[p].num_engines;
}

int eng_has_helo_fadec(int p, int e) {
  const veh_struct& v = veh[p];
  int               r = 0;
  if (v.collective_EQ) r = 1;
  if (v.has_pre_rotate) r = 0;
  if (v.has_FADEC_switch) r = 1;
  engn_range_check(e);
  if (e < 0 || e > 7) return 0;
  if (!engn_present(p, e)) return 0;
  if (!en_is_prop(p, e) && v.engn[e].engn_type != ENGN_TIP_ROCKET) return 0;
  return r;
}

int eng_has_plane_fadec(int p, int e) {
  engn_range_check(e);
  if (e < 0 || e > 7) return 0;
  return engn_present(p, e) && !eng_has_helo_fadec(p, e);
}

int fadec_is_running(int p, int e) {
  if (e < 0 || e > 7) return 0;
  return stg.fadec_on[e] && !FAIL_is_failed(flt[p], FAIL_FADEC + e);
}

// [SECTION] Supplies of the user's aircraft

int bleed_air_avail() {
  const bool eng0 = flt[0].engn[0].N1 > 10.0f;
  const bool eng1 = flt[0].engn[1].N1 > 10.0f;
  const bool apu  = stg.APU_running && !FAIL_is_failed(flt[0], FAIL_APU);
  switch (stg.bleed_air_mode) {
    case 1:
      return eng0;
    case 2:
      return eng0 || eng1;
    case 3:
      return eng1;
    case 4:
      return apu;
    case 5:
      return apu || eng0 || eng1;
    default:
      return 0;
  }
}

float gen_avail(int en) {
  if (en < 0 || en > 7) return 0.0f;
  float g = clampf(0.05f * flt[0].engn[en].N1, 0.0f, 1.0f);
  if (en_is_roc(0, en)) g = 1.0f;
  if (!stg.generator[en] || FAIL_is_failed(flt[0], FAIL_GENERATOR + en)) g = 0.0f;
  if (veh[0].has_APU_switch && stg.APU_running && flt[0].m_fuel[0] > 0.0f) g = 1.0f;
  return g;
}

// [SECTION] Lever setters

// A request that is not finite (a NaN from a broken axis or panel value) is ignored: the engine
// keeps the last finite one, as a NaN once taken would stay in thrust, power and propeller speed
// for good.

void set_thro(int e, float val) {
  if (e < 0 || e > 7 || !std::isfinite(val)) return;
  flt_engn_struct& f  = flt[0].engn[e];
  const float      hi = f.prop_mode == 3 ? veh[0].throt_max_REV : veh[0].throt_max_FWD;
  f.thro_ref          = clampf(val, 0.0f, hi);
}

void set_prop(int e, float val) {
  if (e < 0 || e > 7 || !std::isfinite(val)) return;
  flt[0].engn[e].prop_rsc = clampf(val, veh[0].RSC_mingreen_PROP, veh[0].RSC_redline_PROP);
}

void set_mixt(int e, float val) {
  if (e < 0 || e > 7 || !std::isfinite(val)) return;
  flt[0].engn[e].mixt = clampf(val, 0.0f, 1.0f);
}

void set_ptch(int en, float val) {
  if (en < 0 || en > 7 || !std::isfinite(val)) return;
  const veh_struct&      v  = veh[0];
  const veh_engn_struct& d  = v.engn[en];
  flt_engn_struct&       f  = flt[0].engn[en];
  float                  lo = 0.0f, hi = 0.0f;
  switch (f.prop_mode) {
    case 0:
      lo = hi = v.feathered_pitch;
      break;
    case 1:
      lo = d.min_pitch, hi = d.max_pitch;
      break;
    case 3:
      lo = -90.0f, hi = d.min_pitch;
      break;
    default:
      break;  // beta and unknown modes: flat pitch
  }
  // Lower bound first, as the design's limits may cross.
  float want = val < lo ? lo : (val > hi ? hi : val);
  if (d.prop_type == 1 || d.prop_type == 4 || d.prop_type == 7) {
    const float step = PITCH_RATE_DEG_S * mnw.prd_FM;
    want             = clampf(want, f.pitch_deg_ref - step, f.pitch_deg_ref + step);
  }
  f.pitch_deg_ref = want;
}

float set_thro_prop(float flt_dat, int en, int apply) {
  if (en < 0 || en > 7) return 0.0f;
  const veh_struct& v       = veh[0];
  flt_engn_struct&  f       = flt[0].engn[en];
  const bool        rev     = v.rev_thrust_EQ != 0;
  const float       rev_top = rev ? LEVER_REV_TOP : 0.0f;
  const float       fwd     = rev ? (v.beta_prop_EQ ? LEVER_FWD_WITH_BETA : LEVER_FWD_NO_BETA) : 0.0f;

  if (apply && std::isfinite(flt_dat)) {
    if (flt_dat >= fwd) {
      f.prop_mode = 1;
      f.thro_ref  = lever_interp(fwd, 0.0f, 1.0f, v.throt_max_FWD, flt_dat);
    } else if (flt_dat >= rev_top) {
      f.prop_mode = 2;
      f.thro_ref  = 0.0f;
    } else if (rev) {
      f.prop_mode = 3;
      f.thro_ref  = lever_interp(rev_top, 0.0f, 0.0f, v.throt_max_REV, flt_dat);
    }
  }

  switch (f.prop_mode) {
    case 0:
    case 1:
      if (v.throt_max_FWD == 0.0f) return (fwd + 1.0f) * 0.5f;
      return fwd + (1.0f - fwd) * f.thro_ref / v.throt_max_FWD;
    case 2:
      if (v.throt_max_REV == 0.0f) return (rev_top + fwd) * 0.5f;
      return rev_top + (fwd - rev_top) * f.thro_ref / v.throt_max_REV;
    case 3:
      if (v.throt_max_REV == 0.0f) return rev_top * 0.5f;
      return rev_top - rev_top * f.thro_ref / v.throt_max_REV;
    default:
      return 0.0f;
  }
}

// [SECTION] Text

void rway_to_cs(const std::string& c_input, std::string* c_output) {
  if (!c_output) return;
  *c_output += (!c_input.empty() && c_input[0] == 'H') ? "PAD " : "RWY ";
  *c_output += c_input;
  if (!c_output->empty() && c_output->back() == 'x') c_output->back() = ' ';
}
