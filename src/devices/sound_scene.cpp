// sound_scene.cpp -- the per-frame sound scene: the pitch and volume of the
// user's aircraft's continuous sounds, its starters, and the two scene
// factors that fade and Doppler-shift every slot in outside views.
// Runs: once a frame from the world step, while sound is on, the simulation
// runs and no screen is up (otherwise the world step calls SOUND_stop).
// Reads: mnw, ren, veh[0], flt[0], stg, con, env, atm.  Writes: soun (the
// scene factors and, through SOUND_set, the slots).
//
// Nothing plays by itself here: each sound is one SOUND_set(slot, pitch,
// volume) with 1.0 the recording's own pitch and the nominal level;
// SOUND_set applies the scene factors, the master volume and the clamps.
// A loop is silenced with volume 0, never stopped.

#include <cmath>

#include "aircraft/FUNCT.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "devices/sound_local.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"
#include "platform/sys_platform.h"

// The scene's memory between frames; touched by nothing else, never reset.
static float o_dis           = 0.0f;  // m, viewer-to-aircraft distance last frame
static float rev_frq_rat     = 1.0f;  // pitch wander of the reverser rumble, 0.5 to 2.0
static float rev_vol_rat     = 1.0f;  // volume wander of the reverser rumble, 0.5 to 2.0
static float rev_frq_rat_del = 0.0f;  // step added to rev_frq_rat each frame, drawn anew at each wander draw
static float rev_vol_rat_del = 0.0f;  // step added to rev_vol_rat each frame
static float mod_time        = 0.0f;  // mnw.totl_time after which the next wander draw comes
static int   star_in_prog_old[8] = {};  // per engine: its starter was engaged when the starter step last ran

constexpr int FAIL_SEPARATION = 416;  // + engine

// clamp(x, a, b): a below a, b above b.
static float fclamp(float x, float a, float b) { return x < a ? a : x > b ? b : x; }

// a / b for the design's sound references, which may be 0 in a design:
// then the quotient is 0 and that sound idles at pitch 0, while the others
// go on.
static float ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

// Speed ratio and the volume's idle, throttle and speed parts of an engine
// sound, by engine kind.
struct engn_sound_struct {
  bool  by_N1;  // the speed ratio is N1 / snd_N1, else tacrad_ENGN / snd_rpm_eng
  float v_idle, v_thro, v_omega;
};
static bool engn_sound_of(int engn_type, engn_sound_struct* k) {
  switch (engn_type) {
    case ENGN_PISTON_CARB:
    case ENGN_PISTON_INJ:      *k = {false, 0.6f, 0.2f, 0.2f}; return true;  // reciprocating
    case ENGN_FREE_TURBINE:
    case ENGN_FIXED_TURBOPROP: *k = {true, 0.6f, 0.2f, 0.2f};  return true;  // turboprop
    case ENGN_ELECTRIC:        *k = {false, 0.0f, 1.0f, 0.0f}; return true;  // electric
    case ENGN_JET_LO_BYPASS:
    case ENGN_JET_HI_BYPASS:   *k = {true, 0.8f, 0.1f, 0.1f};  return true;  // jets
    case ENGN_ROCKET:
    case ENGN_TIP_ROCKET:      *k = {true, 0.0f, 1.0f, 0.0f};  return true;  // rockets
    default:                   return false;
  }
}

void soun_class::SOUND_maintain() {
  // 1. Gate.
  if (!mnw.sound_avail) return;

  const veh_struct& v = veh[0];
  const flt_struct& f = flt[0];

  // 2. Viewer distance and its rate (positive while they part).
  const float dx = (float)(ren.view_xyz[0] - f.dob_x);
  const float dy = (float)(ren.view_xyz[1] - f.dob_y);
  const float dz = (float)(ren.view_xyz[2] - f.dob_z);
  const float d  = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float v_rel = mnw.prd_FM > 0.0f ? (d - o_dis) / mnw.prd_FM : 0.0f;
  o_dis = d;

  // 3. Reverser wander: a new step every 0.1 to 0.2 s, mostly back toward
  // 1.0, while each frame also pulls the factors toward 1.0.
  if (mnw.totl_time > mod_time) {
    const float lo_frq = rev_frq_rat < 1.0f ? -0.02f : -0.2f;
    const float lo_vol = rev_vol_rat < 1.0f ? -0.02f : -0.2f;
    const float hi_frq = rev_frq_rat > 1.0f ? 0.02f : 0.2f;
    const float hi_vol = rev_vol_rat > 1.0f ? 0.02f : 0.2f;
    const float r1     = (float)SYS_rand();
    const float r2     = (float)SYS_rand();
    const float r3     = (float)SYS_rand();
    mod_time           = mnw.totl_time + 0.1f + 0.1f * r1 / (float)SYS_RAND_MAX;
    rev_frq_rat_del    = lo_frq + r2 * (hi_frq - lo_frq) / (float)SYS_RAND_MAX;
    rev_vol_rat_del    = lo_vol + r3 * (hi_vol - lo_vol) / (float)SYS_RAND_MAX;
  }
  const float h = mnw.prd_FM;
  rev_frq_rat   = fclamp(h * 1.0f + (1.0f - h) * (rev_frq_rat + rev_frq_rat_del), 0.5f, 2.0f);
  rev_vol_rat   = fclamp(h * 1.0f + (1.0f - h) * (rev_vol_rat + rev_vol_rat_del), 0.5f, 2.0f);

  // 4. Scene factors: outside, the sound fades to nothing at 1 km and its
  // pitch shifts with the rate at which the viewer and the aircraft close.
  ext_fac_vol = 1.0f;
  ext_fac_frq = 1.0f;
  if (SOUND_view_outside()) {
    const float near = fclamp(1.0f - 0.001f * d, 0.0f, 1.0f);
    ext_fac_vol      = near * near;
    ext_fac_frq      = 1.0f - fclamp(ratio(v_rel, con.lcl_a), -0.999f, 0.999f);
  }

  // 5. Starters, while the bus has power: a piston starter is asked for
  // every 0.1 s and so repeats as long as it is engaged; a turbine's sounds
  // once per engagement.
  if (tot_volt_avail(0) > 0.1f) {
    const int n = v.num_engines > 8 ? 8 : v.num_engines;
    for (int en = 0; en < n; en++) {
      const bool engaged = stg.start_time[en] > mnw.totl_time;
      if (engaged) {
        const int t = v.engn[en].engn_type;
        if (ENGN_is_piston(t)) {
          if (mnw.puff10) SOUND_set(16 + en, 1.0f, 1.0f);
        } else if (ENGN_is_turboprop(t) || ENGN_is_jet(t)) {
          if (!star_in_prog_old[en]) SOUND_set(16 + en, 1.0f, 1.0f);
        }
      }
      star_in_prog_old[en] = engaged ? 1 : 0;
    }
  }

  // 6. Auxiliary power unit, also while it stands.
  if (v.has_APU_switch) SOUND_set(39, std::sqrt(0.01f * stg.APU_N1), 0.8f + 0.2f * 0.01f * stg.APU_N1);

  // 7. Engines and propellers; a separated engine's slots fall silent.
  for (int en = 0; en < 8; en++) {
    if (has_this_engn(0, en)) {
      engn_sound_struct k     = {false, 0.0f, 0.0f, 0.0f};
      float             omega = 0.0f;
      if (engn_sound_of(v.engn[en].engn_type, &k))
        omega = std::fabs(k.by_N1 ? ratio(f.engn[en].N1, v.snd_N1)
                                  : ratio(f.engn[en].tacrad_ENGN, v.snd_rpm_eng * con.rpmtorsc));
      const float thro = std::fabs(f.engn[en].thro_use * f.engn[en].burning_rat);
      SOUND_set(en, std::sqrt(omega), k.v_idle + k.v_thro * thro + k.v_omega * omega);
    }
    if (has_this_thru(0, en, 6)) {
      // Every propeller's speed is taken on engine 0's gearing.
      const float p = std::fabs(ratio(ratio(f.engn[en].tacrad_PROP * v.engn[en].prop_gear_rat, v.engn[0].prop_gear_rat),
                                      v.snd_rpm_prp * con.rpmtorsc));
      SOUND_set(8 + en, p, p);
    }
    if (FAIL_is_failed(f, FAIL_SEPARATION + en)) {
      SOUND_set(en, 0.0f, 0.0f);
      SOUND_set(8 + en, 0.0f, 0.0f);
    }
  }

  // 8. Reverser rumble and afterburners, as shares of all engines.
  float       rumble_f = 0.0f, rumble_v = 0.0f, burn_f = 0.0f, burn_v = 0.0f;
  const float n        = (float)v.num_engines;
  for (int en = 0; en < v.num_engines; en++) {
    if (!has_this_engn(0, en) || !en_is_jet(0, en) || !f.engn[en].burning_fuel) continue;
    if (f.engn[en].prop_mode == 3) {
      const float omega = 0.01f * f.engn[en].N1;
      const float throt = f.engn[en].thro_use * f.engn[en].burning_rat;
      rumble_f += std::sqrt(omega) * rev_frq_rat / n;
      rumble_v += (0.1f + 0.9f * (0.5f * omega + 0.5f * throt)) * rev_vol_rat / n;
    }
    if (f.engn[en].burner_on) {
      burn_f += 1.0f / n;
      burn_v += 1.0f / n;
    }
  }
  if (stg.jato_on) burn_f = burn_v = 1.0f;
  if (f.rocket_timeout > mnw.totl_time) burn_f = burn_v = 1.0f;
  SOUND_set(25, rumble_f, rumble_v);
  SOUND_set(24, burn_f, burn_v);

  // 9. Flap motor, while the flaps travel.
  if (std::fabs(f.handle_rat_req - f.handle_rat_act) > 0.0001f)
    SOUND_set(36, 1.0f, 1.0f);
  else
    SOUND_set(36, 0.0f, 0.0f);

  // 10. Wind (louder with the gear out), rain and hail.
  const float g        = v.gear[0].dep_rat > 0.01f ? 1.2f : 1.0f;
  const float vol_wind = g * std::fabs(ratio(f.AV_sig_kts, v.snd_kias));
  SOUND_set(26, std::sqrt(std::fabs(ratio(f.AV_msc * con.msctokts, v.snd_kias))), vol_wind * vol_wind);
  const float s        = v.Vne_kts == 0.0f ? 0.75f : 0.25f + f.V_msc * con.msctokts / v.Vne_kts;
  float       vol_rain = atm.rain_rat_acf * s;
  float       frq_rain = atm.rain_rat_acf * (0.5f + 0.005f * f.V_msc);
  float       vol_hail = atm.hail_rat_acf * s;
  float       frq_hail = atm.hail_rat_acf * (0.5f + 0.01f * f.V_msc);
  if (atm.rain_rat_acf < 0.01f) vol_rain = frq_rain = 0.0f;
  if (atm.hail_rat_acf < 0.01f) vol_hail = frq_hail = 0.0f;
  SOUND_set(27, frq_rain, vol_rain);
  SOUND_set(28, frq_hail, vol_hail);

  // 11. Rolling, on a runway or on the ground, by the square root of the
  // groundspeed over 90 knots.
  float frq_rway = 0.0f, vol_rway = 0.0f, frq_grnd = 0.0f, vol_grnd = 0.0f;
  if (f.onground_any) {
    const float k = std::sqrt(f.V_msc * con.msctokts / 90.0f);
    switch (env.surf_tex) {
      case 0: case 115: case 116: case 117: case 121: case 122:
        frq_grnd = vol_grnd = k;
        break;
      default:
        frq_rway = vol_rway = k;
        break;
    }
  }
  SOUND_set(30, frq_rway, vol_rway);
  SOUND_set(31, frq_grnd, vol_grnd);

  // 12. Tyre skid, dry or wet: one of the two slots a frame.
  float grnd_rat = 0.0f, skid_rat = 0.0f;
  for (int gi = 0; gi < 10; gi++) {
    if (!has_this_gear(0, gi) || v.gear[gi].gear_type == 1 || !(f.gear[gi].tire_vrt_def_veh > 0.0f)) continue;
    grnd_rat = 1.0f;
    skid_rat = fclamp(skid_rat + f.gear[gi].tire_skid_rat, 0.0f, 1.0f);
  }
  SOUND_set(atm.rway_fric_code == 0 ? 32 : 33, grnd_rat * (0.8f + 0.2f * skid_rat), grnd_rat * skid_rat);
}
