// snapshots.cpp -- packing an aircraft into a snapshot record and restoring
// it, network dead reckoning and replay playback.
// Runs: main thread. snap_save from the recorder (five times a second), the
// per-aircraft step ("SNAP" packets) and the replay switch; snap_recall from
// replay, situation loading and the network; update_with_net and
// update_with_replay from the per-aircraft step.
// Reads: flt, veh, mnw, nav, stg, ren, con, env, net, pat.
// Writes: flt, veh (gear deployment), mnw (clocks, replay mode), nav, stg,
// ren, env (ships) of the restored aircraft; soun (recorded warnings).
//
// [SECTION] Encodings
// [SECTION] Packing
// [SECTION] Restoring
// [SECTION] Dead reckoning and replay

#include "sim/snapshots.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "aircraft/FUNCT.h"
#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/terrain_query.h"
#include "devices/sound.h"
#include "flightmodel/hl_inline.h"
#include "flightmodel/quaternion.h"
#include "models/pln_plot.h"
#include "scenery/INITNAV.h"

// ===========================================================================
// [SECTION] Encodings
// ===========================================================================

namespace {

// Bytes 2..121 of byt_dat that carry a meaning beyond "a quantised value".
constexpr int BYT_STEER     = 35;   // steering angle of the gear that steers
constexpr int BYT_ALTIMETER = 58;   // altimeter setting - 30 inHg
constexpr int BYT_ENGINES   = 60;   // engine e, quantity k at 60 + 4k + e
constexpr int BYT_SHIP_PSI  = 120;  // headings of ships 0 and 1
constexpr int SNAP_ENGINES  = 4;    // engines recorded (4..7 are not)
constexpr int SNAP_GEARS    = 5;    // gears recorded (5..9 are not)
constexpr int ENGN_QTYS     = 15;   // quantities per engine
constexpr int PEER_INSTRUCTOR = 17; // network slot of an instructor's copy

constexpr int engn_byte(int k, int e) { return BYT_ENGINES + 4 * k + e; }
static_assert(engn_byte(ENGN_QTYS - 1, SNAP_ENGINES - 1) == BYT_SHIP_PSI - 1, "engine block ends before the ships");
static_assert(BYT_SHIP_PSI + 1 == SNAP_BYTES - 1, "ship headings are the last two bytes");

// x (already on the 0..255 scale) rounded half away from zero and clamped
// to 0..255; NaN gives 0 (a float-to-int conversion of NaN is undefined).
uint8_t quantise(float x) {
  if (!(x > 0.0f)) return 0;  // also NaN
  if (x >= 255.0f) return 255;
  return (uint8_t)std::round(x);
}
// Unsigned on scale S: 0..S onto 0..255.
uint8_t pack_u(float v, float S) { return quantise(v / S * 255.0f); }
// Signed on scale S: -S..S onto 0..255 (0 lands on 127.5, so 128).
uint8_t pack_s(float v, float S) { return quantise((v / S + 1.0f) * 0.5f * 255.0f); }
// The low 8 bits of an integer value.
uint8_t pack_raw(int32_t v) { return (uint8_t)((uint32_t)v & 0xFFu); }

// A radio pair high * 1000 + low, formed in 64 bits and kept to the low 32
// bits (out-of-range frequencies wrap instead of overflowing).
int32_t pack_pair(int32_t high, int32_t low) {
  const int64_t v = (int64_t)high * 1000 + (int64_t)low;
  return (int32_t)(uint32_t)(uint64_t)v;
}

// The gear that steers, or -1 when the design names none of the recorded
// state's gears.
int steer_gear(int p) {
  const int g = veh[p].gear_steer_EN;
  if (g < 0 || g >= FLT_GEAR_COUNT || g >= (int)flt[p].gear.size() || g >= (int)veh[p].gear.size()) return -1;
  return g;
}

// The maximum fuel flow of engine e by the user's aircraft's engine kind,
// whatever aircraft is packed; 0.001 kg/s for an engine of no known kind.
float max_fuel_flow_kgs(int e) {
  const veh_struct& u = veh[0];
  if (e >= (int)u.engn.size()) return 0.001f;
  if (en_is_roc(0, e)) return u.SFC_max[e] * u.rock_max_opt;
  if (en_is_jet(0, e)) return u.SFC_max[e] * u.thrust_max * (u.burner_inc > 1.0f ? 3.0f : 1.0f);
  if (en_is_prop(0, e)) return u.SFC_max[e] * u.power_max;
  return 0.001f;
}

// The engine-relative scale D of quantity k of engine e of aircraft p
// (the limit from the design + 1), or the fixed scale of the others.
float engn_scale(int p, int e, int k) {
  const veh_struct& v = veh[p];
  switch (k) {
  case 0: return v.throt_max_FWD + 1.0f;
  case 1: return v.RSC_redline_PROP + 1.0f;
  case 2: return 1.0f;
  case 3:
  case 4: return 110.0f;
  case 5: return v.MP_max + 1.0f;
  case 6: return v.EPR_max + 1.0f;
  case 7: return v.trq_max_eng + 1.0f;
  case 8: return max_fuel_flow_kgs(e) + 1.0f;
  case 9: return v.max_ITT + 1.0f;
  case 10: return v.max_EGT + 1.0f;
  case 11: return (e < (int)v.engn.size() ? v.engn[e].max_pitch : 0.0f) + 1.0f;
  case 12: return v.RSC_redline_PROP + 1.0f;
  case 13: return 350.0f;
  default: return 127.0f;  // 14, failure state
  }
}

// The field of engine e that quantity k records (0..13; 14 is the failure
// state, kept in flt[p].fail_stat).
float* engn_field(flt_engn_struct& g, int k) {
  switch (k) {
  case 0: return &g.thro_ref;
  case 1: return &g.prop_rsc;
  case 2: return &g.mixt;
  case 3: return &g.N1;
  case 4: return &g.N2;
  case 5: return &g.MPR;
  case 6: return &g.EPR;
  case 7: return &g.TRQ_nm;
  case 8: return &g.FF_kgs;
  case 9: return &g.ITT;
  case 10: return &g.EGT;
  case 11: return &g.pitch_deg_ref;
  case 12: return &g.tacrad_PROP;
  default: return &g.DVinc;  // 13
  }
}

// One flag bit of the word: the flag added in shifted by its bit number (a
// flag of 2 sets the bit above), in unsigned arithmetic.
uint32_t flag_at(int32_t flag, int bit) { return (uint32_t)flag << bit; }
int32_t  bit_of(uint32_t word, int bit) { return (int32_t)((word >> bit) & 1u); }

}  // namespace

float snap_wrap360(float deg) { return fltwrap(deg, 0.0f, 360.0f); }

// ===========================================================================
// [SECTION] Packing
// ===========================================================================

void snap_save(snap_struct* record, int p) {
  if (!record || p < 0 || p >= FLT_SLOT_COUNT) return;
  snap_struct&      s = *record;
  flt_struct&       f = flt[p];
  const veh_struct& v = veh[p];
  const int         x = ins_emer01 == 1 ? 1 : 0;  // element of the two-sided indications

  // 1. Full-precision fields, in the record's order.
  s.lcl_tot_time[0] = mnw.locl_time;
  s.lcl_tot_time[1] = mnw.totl_time;
  s.lat_lon_ele[0]  = f.dob_lat;
  s.lat_lon_ele[1]  = f.dob_lon;
  s.lat_lon_ele[2]  = f.dob_ele;
  const float pva[9] = {f.vx, f.vy, f.vz, f.P, f.Q, f.R, f.the, f.psi, f.phi};
  for (int i = 0; i < 9; ++i) s.pln_vel_angs[i] = pva[i];
  s.hi_defs[0] = f.m_jettison;
  s.hi_defs[1] = f.m_fixed;
  s.hi_defs[2] = f.m_fuel[0];
  s.hi_defs[3] = f.m_fuel[1];
  s.hi_defs[4] = f.m_fuel[2];
  s.hi_defs[5] = f.ind_v_kts[x];
  s.hi_defs[6] = f.y_agl_mtr;
  s.hi_defs[7] = nav.asi_hold_kts_mac;
  s.hi_defs[8] = nav.radalt_bug_ft;
  s.hi_defs[9] = nav.alt_hold_ft_dial;

  // 2. Radio pairs; the transponder code split by 100, truncating.
  s.radio_frqs[0] = pack_pair(nav.Nfreq[0], nav.Nfreq[2]);
  s.radio_frqs[1] = pack_pair(nav.Nfreq[1], nav.Nfreq[3]);
  s.radio_frqs[2] = pack_pair(nav.Cfreq[0], nav.transponder % 100);
  s.radio_frqs[3] = pack_pair(nav.Cfreq[1], nav.transponder / 100);

  // 3. Flag word.
  uint32_t w = 0;
  w += flag_at(nav.has_dme[0], 29) + flag_at(nav.has_dme[1], 28) + flag_at(ren.night_vision_on, 27);
  w += flag_at(f.onground_any, 26) + flag_at(f.onground_all, 25) + flag_at(f.smoking, 24);
  w += flag_at(f.is_dumping_water, 23) + flag_at(f.stall_warning, 22) + flag_at(f.gear_handle, 21);
  for (int e = 0; e < SNAP_ENGINES && e < (int)f.engn.size(); ++e) {
    w += flag_at(f.engn[e].burning_fuel, 20 - e);
    w += flag_at(f.engn[e].burner_on, 16 - e);
  }
  w += flag_at(f.nav_lite, 12) + flag_at(f.bea_lite, 11) + flag_at(f.str_lite, 10);
  w += flag_at(f.lan_lite, 9) + flag_at(f.tax_lite, 8);
  w += flag_at(nav.over_OM, 7) + flag_at(nav.over_MM, 6) + flag_at(nav.over_IM, 5);
  w += flag_at(nav.km_is_mach, 4) + flag_at(nav.loc_is_back, 3) + flag_at(stg.BB_pullup, 2);
  w += flag_at(stg.ann_code[0], 1) + flag_at(stg.ann_code[1], 0);
  s.int_sit = w;

  s.boat_loc[0] = env.boat_x[0];
  s.boat_loc[1] = env.boat_z[0];
  s.boat_loc[2] = env.boat_x[1];
  s.boat_loc[3] = env.boat_z[1];

  // 4. Validity and aircraft slot.
  uint8_t* b           = s.byt_dat;
  b[SNAP_BYT_VALID]    = 1;
  b[SNAP_BYT_SLOT]     = pack_raw(p);

  // 5. Bytes 2..59.
  b[2]  = pack_s(f.FC_ptch, 1.0f);
  b[3]  = pack_s(f.FC_roll, 1.0f);
  b[4]  = pack_s(f.FC_hdng, 1.0f);
  b[5]  = pack_u(f.handle_rat_req, 1.0f);
  b[6]  = pack_u(f.handle_rat_act, 1.0f);
  b[7]  = pack_u(f.fla1_rat, 1.0f);
  b[8]  = pack_u(f.sbrk_rat, 1.0f);
  b[9]  = pack_u(f.vect_rat, 1.0f);
  b[10] = pack_u(f.swdi_rat, 1.0f);
  b[11] = pack_s(f.elev_trim, 1.0f);
  b[12] = pack_u(f.frame_ice, 1.0f);
  for (int g = 0; g < SNAP_GEARS; ++g) {
    b[13 + g] = pack_u(g < (int)v.gear.size() ? v.gear[g].dep_rat : 0.0f, 1.0f);
    b[18 + g] = pack_u(g < (int)f.gear.size() ? f.gear[g].tire_vrt_def_veh : 0.0f, 1.0f);
  }
  for (int e = 0; e < 2; ++e) {
    const bool has = e < (int)f.engn.size();
    b[23 + 2 * e] = pack_s(has ? f.engn[e].cyclic_elev_disc_tilt : 0.0f, 30.0f);
    b[24 + 2 * e] = pack_s(has ? f.engn[e].cyclic_ailn_disc_tilt : 0.0f, 30.0f);
  }
  b[27] = pack_u(f.ind_compass, 360.0f);
  b[28] = pack_u(f.Mach, 2.0f);
  b[29] = pack_s(f.ind_vvi_fpm[x], 5000.0f);
  b[30] = pack_s(f.alpha, 20.0f);
  b[31] = pack_s(f.g_nrml, 10.0f);
  b[32] = pack_s(f.ind_TR_roll_deg[x], 90.0f);
  b[33] = pack_s(f.ind_TR_hdng_deg[x], 90.0f);
  b[34] = pack_s(f.ind_slip_deg, 8.0f);
  const int sg     = steer_gear(p);
  b[BYT_STEER]     = pack_s(sg >= 0 ? f.gear[sg].tire_steer : 0.0f, 90.0f);
  b[36] = pack_raw(nav.mode_fdir);
  b[37] = pack_s(nav.fd_ptch, 30.0f);
  b[38] = pack_s(nav.fd_roll, 30.0f);
  b[39] = pack_raw(nav.mode_thro);
  b[40] = pack_raw(nav.mode_hdng);
  b[41] = pack_raw(nav.mode_alt_);
  b[42] = pack_raw(nav.mode_hnav);
  b[43] = pack_raw(nav.mode_gls_);
  b[44] = pack_u(nav.OBS_mag[0][0], 360.0f);
  b[45] = pack_u(nav.OBS_mag[1][0], 360.0f);
  b[46] = pack_u(nav.dme_dist_nm[0], 100.0f);
  b[47] = pack_u(nav.dme_dist_nm[1], 100.0f);
  b[48] = pack_s(nav.hdef_dots[0][0], 2.5f);
  b[49] = pack_s(nav.hdef_dots[1][0], 2.5f);
  b[50] = pack_s(nav.vdef_dots[0][0], 2.5f);
  b[51] = pack_s(nav.vdef_dots[1][0], 2.5f);
  b[52] = pack_raw(nav.ntf[0][0]);
  b[53] = pack_raw(nav.ntf[1][0]);
  b[54] = pack_raw(nav.nav_type[0]);
  b[55] = pack_raw(nav.nav_type[1]);
  b[56] = pack_u(nav.hdg_hold_mag[0], 360.0f);
  b[57] = pack_s(nav.vvi_hold_fpm, 2500.0f);
  b[BYT_ALTIMETER] = pack_s(nav.baro_setting_HG[0] - 30.0f, 1.0f);
  b[59] = pack_s(con.lcl_T_cel, 100.0f);

  // 6. Engines 0..3, fifteen quantities each.
  for (int e = 0; e < SNAP_ENGINES; ++e) {
    const bool has = e < (int)f.engn.size();
    for (int k = 0; k < ENGN_QTYS - 1; ++k)
      b[engn_byte(k, e)] = pack_u(has ? *engn_field(f.engn[e], k) : 0.0f, engn_scale(p, e, k));
    b[engn_byte(ENGN_QTYS - 1, e)] = pack_u((float)f.fail_stat[e], 127.0f);
  }

  // 7. Ships.
  b[BYT_SHIP_PSI]     = pack_u(env.boat_psi[0], 360.0f);
  b[BYT_SHIP_PSI + 1] = pack_u(env.boat_psi[1], 360.0f);
}

// ===========================================================================
// [SECTION] Restoring
// ===========================================================================

float reco_data(const snap_struct& a, const snap_struct& b, float ratio, int i, int is_signed) {
  if (i < 0 || i >= SNAP_BYTES) return 0.0f;
  float A = a.byt_dat[i] / 255.0f;
  float B = b.byt_dat[i] / 255.0f;
  if (is_signed) {
    A = 2.0f * A - 1.0f;
    B = 2.0f * B - 1.0f;
  }
  return A + (B - A) * ratio;
}

float reco_data_360(const snap_struct& a, const snap_struct& b, float ratio, int i) {
  if (i < 0 || i >= SNAP_BYTES) return 0.0f;
  const float A = wrap180(a.byt_dat[i] / 255.0f * 360.0f);
  const float B = wrap180(b.byt_dat[i] / 255.0f * 360.0f);
  const float d = wrap180(B - A);
  return snap_wrap360(A + d * ratio);
}

namespace {

// A record whose full-precision values can be put into the aircraft: all
// finite, latitude within +-90 and longitude within +-180.
bool restorable(const snap_struct& s) {
  for (float t : s.lcl_tot_time)
    if (!std::isfinite(t)) return false;
  // By index: the record is packed to 4 bytes, so its doubles may lie on
  // addresses a reference to double must not take.
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(s.lat_lon_ele[i])) return false;
  for (float t : s.pln_vel_angs)
    if (!std::isfinite(t)) return false;
  for (float t : s.hi_defs)
    if (!std::isfinite(t)) return false;
  for (float t : s.boat_loc)
    if (!std::isfinite(t)) return false;
  return s.lat_lon_ele[0] >= -90.0 && s.lat_lon_ele[0] <= 90.0 && s.lat_lon_ele[1] >= -180.0 &&
         s.lat_lon_ele[1] <= 180.0;
}

float  blend(float a, float b, float r) { return a + (b - a) * r; }
double blend(double a, double b, double r) { return a + (b - a) * r; }

// A blended radio pair truncated towards zero, held inside the int range
// (a ratio outside 0..1 may reach past it).
int32_t blend_pair(int32_t a, int32_t b, float r) {
  const double v = std::trunc(blend((double)a, (double)b, (double)r));
  if (!(v > (double)std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (v >= (double)std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return (int32_t)v;
}

// The working record of snap_recall: the blended full-precision values.
struct snap_blend {
  float   tim[2];
  double  lle[3];
  float   pva[9];
  float   hid[10];
  int32_t frq[4];
  float   boat[4];
};

}  // namespace

// ---------------------------------------------------------------------------
// A network aircraft's clock
// ---------------------------------------------------------------------------
// A peer's aircraft moves on the peer's clock, not on this machine's
// simulated one. Where this machine's frames outlast the flight model's
// longest period (0.08 s), its world runs slow while the peer's snapshots
// keep coming in real time: a copy carried on by the shorter period fell
// seconds behind its sender. Where the peer's frames do, the peer's world
// runs slow, and its velocities, carried on in our real time, ran ahead of
// it. So each network aircraft is carried on by the real time between our
// frames times the rate of the peer's simulated clock (its snapshots'
// total time) against our real one: 1 while both keep up, 0 while the peer
// is paused.
namespace {
constexpr float NET_CLOCK_WINDOW_S = 2.0f;  // s of our real time over which the peer's rate is measured
constexpr float NET_CLOCK_RATE_MAX = 1.5f;  // a peer's adapting period may run its clock a little fast, never far

// Per network aircraft, for the run (cleared by the tests' reset only).
struct net_clock {
  float step_real_s   = 0.0f;  // our real time of the aircraft's last dead-reckoning step; 0: none yet
  float mark_real_s   = 0.0f;  // our real time of the snapshot that opened the rate window; 0: none
  float mark_sender_s = 0.0f;  // the peer's total time in that snapshot
  float rate          = 1.0f;  // the peer's simulated seconds per our real second
  float step_gap_s    = 0.0f;  // real time between its last two steps; 0: not known
};
net_clock s_net_clock[FLT_SLOT_COUNT];

void net_clock_reset() {
  for (net_clock& c : s_net_clock) c = net_clock{};
}

// A snapshot of network aircraft p stamped with the peer's total time.
// Each window of two seconds or more gives a rate, averaged with the one
// before: a peer's one snapshot a frame reaches us up to one of its frames
// late, which a single window would take for a change of pace.
void net_clock_note(int p, float sender_s) {
  net_clock& c = s_net_clock[p];
  if (!std::isfinite(sender_s)) return;
  const float gap = mnw.real_time - c.mark_real_s;
  const float ran = sender_s - c.mark_sender_s;
  // No window yet, a restarted peer (its clock went back) or a long
  // silence: a new window, the rate kept.
  if (c.mark_real_s <= 0.0f || ran < 0.0f || gap > 10.0f * NET_CLOCK_WINDOW_S || !(gap >= 0.0f)) {
    c.mark_real_s = mnw.real_time > 0.0f ? mnw.real_time : 1e-6f, c.mark_sender_s = sender_s;
    return;
  }
  if (gap < NET_CLOCK_WINDOW_S) return;
  const float r = std::min(ran / gap, NET_CLOCK_RATE_MAX);
  c.rate        = 0.5f * (c.rate + r);
  c.mark_real_s = mnw.real_time, c.mark_sender_s = sender_s;
}

// Per second, the share of its error against the latest snapshot that a
// network aircraft's rates take out. The peer's pace is measured over
// seconds and its frames may stall, so the copy leans on the snapshots: two
// per second takes an error out in about half a second (at half a second
// per second, a copy trailed or led its peer by up to a second on a loaded
// machine). Frames longer than half a second take the whole error out in
// one step and no more, which would overshoot.
float net_steer_gain(int p) {
  const float gap = s_net_clock[p].step_gap_s;
  return gap > 0.5f ? 1.0f / gap : 2.0f;
}
}  // namespace

void snap_recall(const snap_struct& a, const snap_struct& b, float rat) {
  // 1. Both records in use, the slot one of ours, the values usable.
  if (!a.byt_dat[SNAP_BYT_VALID] || !b.byt_dat[SNAP_BYT_VALID]) return;
  const int p = a.byt_dat[SNAP_BYT_SLOT];
  if (p >= FLT_SLOT_COUNT) return;
  if (!restorable(a) || !restorable(b)) return;
  const bool  F = net.use_ip[PEER_INSTRUCTOR] != 0;
  flt_struct& f = flt[p];
  veh_struct& v = veh[p];
  const int   x = ins_emer01 == 1 ? 1 : 0;

  // 2. Blend the full-precision values (latitude and longitude with no wrap).
  snap_blend w;
  for (int i = 0; i < 2; ++i) w.tim[i] = blend(a.lcl_tot_time[i], b.lcl_tot_time[i], rat);
  for (int i = 0; i < 3; ++i) w.lle[i] = blend(a.lat_lon_ele[i], b.lat_lon_ele[i], (double)rat);
  for (int i = 0; i < 9; ++i) w.pva[i] = blend(a.pln_vel_angs[i], b.pln_vel_angs[i], rat);
  for (int i = 0; i < 10; ++i) w.hid[i] = blend(a.hi_defs[i], b.hi_defs[i], rat);
  for (int i = 0; i < 4; ++i) w.frq[i] = blend_pair(a.radio_frqs[i], b.radio_frqs[i], rat);
  for (int i = 0; i < 4; ++i) w.boat[i] = blend(a.boat_loc[i], b.boat_loc[i], rat);
  // An extrapolating ratio may carry the blend past the poles or the date
  // line: such a place is no place to restore.
  if (!(w.lle[0] >= -90.0 && w.lle[0] <= 90.0 && w.lle[1] >= -180.0 && w.lle[1] <= 180.0)) return;

  // 3. The scenery region follows the user's aircraft first.
  if (p == 0) check_for_shift(w.lle[0], w.lle[1]);

  // 4. Local position and the attitude, each the short way round.
  double X, Y, Z;
  xdob_xyz_with_latlonel(&X, &Y, &Z, w.lle[0], w.lle[1], w.lle[2]);
  const float psi = snap_wrap360(a.pln_vel_angs[7] + rat * wrap180(b.pln_vel_angs[7] - a.pln_vel_angs[7]));
  const float the = wrap180(a.pln_vel_angs[6] + rat * wrap180(b.pln_vel_angs[6] - a.pln_vel_angs[6]));
  const float phi = wrap180(a.pln_vel_angs[8] + rat * wrap180(b.pln_vel_angs[8] - a.pln_vel_angs[8]));

  // 5. Flown by the full simulation: set exactly.
  if (f.update_type == 0) {
    mnw.locl_time = w.tim[0];
    mnw.totl_time = w.tim[1];
    f.dob_lat = w.lle[0], f.dob_lon = w.lle[1], f.dob_ele = w.lle[2];
    f.dob_x = X, f.dob_y = Y, f.dob_z = Z;
    f.vx = w.pva[0], f.vy = w.pva[1], f.vz = w.pva[2];
    f.P = w.pva[3], f.Q = w.pva[4], f.R = w.pva[5];
    f.psi = psi, f.the = the, f.phi = phi;
    init_quaternion(psi, the, phi, f.q);
    // A recording calibrated at its takeoff or touchdown point: the recorded
    // height there (yr) is moved onto this scenery's ground (tr).
    if (fdr_cor) {
      double xr, yr, zr;
      xdob_xyz_with_latlonel(&xr, &yr, &zr, ref_lat, ref_lon, ref_ele);
      const float tr = return_terrain_y((float)xr, (float)zr, TERRAIN_SLOT_SCENERY);
      f.dob_y += (double)tr - yr;
    }
  }

  // 6. A network aircraft: steered towards the snapshot, or put there when
  // it is more than a kilometre off.
  if (f.update_type == 2) {
    const float dt = w.tim[0] - mnw.locl_time;
    const float dx = (float)(X - f.dob_x), dy = (float)(Y - f.dob_y), dz = (float)(Z - f.dob_z);
    const float dpsi = wrap180(psi - f.psi), dthe = wrap180(the - f.the), dphi = wrap180(phi - f.phi);
    if (!F) mnw.locl_time += 0.01f * dt;
    net_clock_note(p, w.tim[1]);
    const float k = net_steer_gain(p);
    f.vx = w.pva[0] + k * dx;
    f.vy = w.pva[1] + k * dy;
    f.vz = w.pva[2] + k * dz;
    f.P  = w.pva[3] + k * dphi;
    f.Q  = w.pva[4] + k * (dthe * f.cos_phi + dpsi * f.sin_phi);
    f.R  = w.pva[5] + k * (dpsi * f.cos_phi - dthe * f.sin_phi);
    f.Prad = f.P * con.degtorad, f.Qrad = f.Q * con.degtorad, f.Rrad = f.R * con.degtorad;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 1000.0f) {
      f.dob_x = X, f.dob_y = Y, f.dob_z = Z;
      f.vx = w.pva[0], f.vy = w.pva[1], f.vz = w.pva[2];
    }
  }

  // 7. Speed, geographic position from the local one, terrain below.
  f.V_msc = std::sqrt(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
  xdob_latlonel_with_xyz(&f.dob_lat, &f.dob_lon, &f.dob_ele, f.dob_x, f.dob_y, f.dob_z);
  f.dob_lon      = dobwrap(f.dob_lon, -180.0, 180.0);
  f.terrain_y_cg = return_terrain_y((float)f.dob_x, (float)f.dob_z, p);

  // 8, 9. Masses (not while an instructor drives us), airspeed, height.
  if (!F) {
    f.m_jettison = w.hid[0];
    f.m_fixed    = w.hid[1];
    for (int t = 0; t < 3; ++t) f.m_fuel[t] = w.hid[2 + t];
  }
  f.ind_v_kts[x] = w.hid[5];
  f.y_agl_mtr    = w.hid[6];

  // 10. The user's cockpit settings and radios.
  if (p == 0) {
    nav.asi_hold_kts_mac = w.hid[7];
    nav.radalt_bug_ft    = w.hid[8];
    nav.alt_hold_ft_dial = w.hid[9];
    nav.Nfreq[0]         = w.frq[0] / 1000;
    nav.Nfreq[1]         = w.frq[1] / 1000;
    nav.Nfreq[2]         = w.frq[0] % 1000;
    nav.Nfreq[3]         = w.frq[1] % 1000;
    nav.Cfreq[0]         = w.frq[2] / 1000;
    nav.Cfreq[1]         = w.frq[3] / 1000;
    nav.transponder      = (w.frq[3] % 1000) * 100 + (w.frq[2] % 1000);
  }

  // 11. Flags from record a alone.
  const uint32_t fw = a.int_sit;
  if (p == 0) {
    nav.has_dme[0]      = bit_of(fw, 29);
    nav.has_dme[1]      = bit_of(fw, 28);
    ren.night_vision_on = bit_of(fw, 27);
  }
  f.onground_any     = bit_of(fw, 26);
  f.onground_all     = bit_of(fw, 25);
  f.smoking          = bit_of(fw, 24);
  f.is_dumping_water = bit_of(fw, 23);
  f.stall_warning    = bit_of(fw, 22);
  f.gear_handle      = bit_of(fw, 21);
  for (int e = 0; e < SNAP_ENGINES && e < (int)f.engn.size(); ++e) {
    f.engn[e].burning_fuel = bit_of(fw, 20 - e);
    f.engn[e].burner_on    = bit_of(fw, 16 - e);
  }
  f.nav_lite = bit_of(fw, 12);
  f.bea_lite = bit_of(fw, 11);
  f.str_lite = bit_of(fw, 10);
  f.lan_lite = bit_of(fw, 9);
  f.tax_lite = bit_of(fw, 8);
  if (p == 0) {
    nav.over_OM     = bit_of(fw, 7);
    nav.over_MM     = bit_of(fw, 6);
    nav.over_IM     = bit_of(fw, 5);
    nav.km_is_mach  = bit_of(fw, 4);
    nav.loc_is_back = bit_of(fw, 3);
    stg.BB_pullup   = bit_of(fw, 2);
    stg.ann_code[0] = bit_of(fw, 1);
    stg.ann_code[1] = bit_of(fw, 0);
  }

  // 12. Quantised bytes back to the fields they were packed from.
  auto U = [&](int i, float S) { return reco_data(a, b, rat, i, 0) * S; };
  auto S = [&](int i, float Sc) { return reco_data(a, b, rat, i, 1) * Sc; };
  f.FC_ptch        = S(2, 1.0f);
  f.FC_roll        = S(3, 1.0f);
  f.FC_hdng        = S(4, 1.0f);
  f.handle_rat_req = U(5, 1.0f);
  f.handle_rat_act = U(6, 1.0f);
  f.fla1_rat       = U(7, 1.0f);
  f.sbrk_rat       = U(8, 1.0f);
  f.vect_rat       = U(9, 1.0f);
  f.swdi_rat       = U(10, 1.0f);
  f.elev_trim      = S(11, 1.0f);
  f.frame_ice      = U(12, 1.0f);
  f.window_ice = f.inlet_ice = f.prop_ice = f.aoa_ice = f.frame_ice;
  f.pitot_ice[1] = f.pitot_ice[0] = f.frame_ice;
  for (int g = 0; g < SNAP_GEARS; ++g) {
    if (g < (int)v.gear.size()) v.gear[g].dep_rat = U(13 + g, 1.0f);
    if (g < (int)f.gear.size()) f.gear[g].tire_vrt_def_veh = U(18 + g, 1.0f);
  }
  for (int e = 0; e < 2 && e < (int)f.engn.size(); ++e) {
    f.engn[e].cyclic_elev_disc_tilt = S(23 + 2 * e, 30.0f);
    f.engn[e].cyclic_ailn_disc_tilt = S(24 + 2 * e, 30.0f);
  }
  f.ind_compass        = U(27, 360.0f);
  f.Mach               = U(28, 2.0f);
  f.ind_vvi_fpm[x]     = S(29, 5000.0f);
  f.alpha              = S(30, 20.0f);
  f.g_nrml             = S(31, 10.0f);
  f.ind_TR_roll_deg[x] = S(32, 90.0f);
  f.ind_TR_hdng_deg[x] = S(33, 90.0f);
  f.ind_slip_deg       = S(34, 8.0f);
  const int sg         = steer_gear(p);
  if (sg >= 0) f.gear[sg].tire_steer = S(BYT_STEER, 90.0f);
  if (p == 0) {
    const uint8_t* r = a.byt_dat;
    nav.mode_fdir       = r[36];
    nav.fd_ptch         = S(37, 30.0f);
    nav.fd_roll         = S(38, 30.0f);
    nav.mode_thro       = r[39];
    nav.mode_hdng       = r[40];
    nav.mode_alt_       = r[41];
    nav.mode_hnav       = r[42];
    nav.mode_gls_       = r[43];
    nav.OBS_mag[0][0]   = reco_data_360(a, b, rat, 44);
    nav.OBS_mag[1][0]   = reco_data_360(a, b, rat, 45);
    nav.dme_dist_nm[0]  = U(46, 100.0f);
    nav.dme_dist_nm[1]  = U(47, 100.0f);
    nav.hdef_dots[0][0] = S(48, 2.5f);
    nav.hdef_dots[1][0] = S(49, 2.5f);
    nav.vdef_dots[0][0] = S(50, 2.5f);
    nav.vdef_dots[1][0] = S(51, 2.5f);
    nav.ntf[0][0]       = r[52];
    nav.ntf[1][0]       = r[53];
    nav.nav_type[0]     = r[54];
    nav.nav_type[1]     = r[55];
    const float hA = a.byt_dat[56] / 255.0f * 360.0f, hB = b.byt_dat[56] / 255.0f * 360.0f;
    nav.hdg_hold_mag[0]    = snap_wrap360(hA + rat * wrap180(hB - hA));
    nav.vvi_hold_fpm       = S(57, 2500.0f);
    nav.baro_setting_HG[0] = S(BYT_ALTIMETER, 1.0f) + 30.0f;
    con.lcl_T_cel          = S(59, 100.0f);
  }
  for (int e = 0; e < SNAP_ENGINES; ++e) {
    for (int k = 0; k < ENGN_QTYS - 1; ++k)
      if (e < (int)f.engn.size()) *engn_field(f.engn[e], k) = U(engn_byte(k, e), engn_scale(p, e, k));
    if (!F) {
      const int st   = intround(reco_data(a, b, rat, engn_byte(ENGN_QTYS - 1, e), 0) * 127.0f);
      f.fail_stat[e] = (uint8_t)std::clamp(st, 0, 255);
    }
  }
  env.boat_psi[0] = U(BYT_SHIP_PSI, 360.0f);
  env.boat_psi[1] = U(BYT_SHIP_PSI + 1, 360.0f);
  env.boat_x[0] = w.boat[0], env.boat_z[0] = w.boat[1];
  env.boat_x[1] = w.boat[2], env.boat_z[1] = w.boat[3];

  // 13. Weapons back on their stations, but for free flyers in action.
  for (int j = 0; j < 24 && j < (int)v.wpn.size(); ++j)
    if (wpn_can_exist(p, j) && !(v.wpn[j].free_flyer && v.wpn[j].action_mode)) attach_weapon(p, j);

  // 14, 15. Recorded elevation, and the indications it and the attitude give.
  f.dob_ele     = w.lle[2];
  const float h = (nav.baro_setting_HG[0] - con.sl_P_pas * con.pasto_hg) * 1000.0f + con.mtrstoft * (float)f.dob_ele;
  f.ind_h_ft[0] = f.ind_h_ft[1] = h;
  for (int i = 0; i < 4; ++i) {
    f.ind_the_deg[i] = f.the;
    f.ind_phi_deg[i] = f.phi;
    f.ind_psi_mag[i] = env.mag_var + f.psi;
  }

  // 16. Speed-brake handle where the brake is; track along the heading.
  f.sbrk_rqst = f.sbrk_rat;
  f.h_path    = f.psi;
}

// ===========================================================================
// [SECTION] Dead reckoning and replay
// ===========================================================================


void update_with_net(int p) {
  if (p < 0 || p >= FLT_SLOT_COUNT) return;
  flt_struct& f    = flt[p];
  net_clock&  c    = s_net_clock[p];
  const float last = c.step_real_s;
  c.step_real_s    = mnw.real_time;
  // 1. Nothing while paused or more than a second after the last packet.
  if (mnw.paused) return;
  if (!(mnw.real_time < f.last_time_rcvd + 1.0f)) return;
  // 2. The real time since its last step (the second a packet lasts at
  // most), at the peer's pace; without a previous step, this frame's
  // period (the interface's while a settings screen is up).
  const float period  = mnw.top_win == 0 ? mnw.prd_FM : mnw.prd_UI;
  const float elapsed = mnw.real_time - last;
  const float wall    = last > 0.0f && elapsed > 0.0f && elapsed <= 1.0f ? elapsed : period;
  const float dt      = wall * c.rate;
  c.step_gap_s        = wall;
  // 3. Position by the last velocity.
  f.dob_x += (double)f.vx * dt;
  f.dob_y += (double)f.vy * dt;
  f.dob_z += (double)f.vz * dt;
  // 4. Attitude by the last body rates, the increment on the right.
  float inc[4];
  init_quaternion(f.Rrad * dt * con.radtodeg, f.Qrad * dt * con.radtodeg, f.Prad * dt * con.radtodeg, inc);
  mul_quat(f.q, inc, f.q);
  quat_to_euler(f.q, &f.psi, &f.the, &f.phi);
}

namespace {
float s_prev_time = 0.0f;  // s, the replay clock of the previous replay frame

// Single-precision sentinels of an empty ring.
constexpr float REPLAY_LO_NONE = 999999.875f;
constexpr float REPLAY_HI_NONE = -999999.875f;
// Sound slots of a recording's warnings: entry k plays 121 + k, and the
// recording loads sounds up to slot 221 only.
constexpr int REPLAY_WARN_MAX = SOUND_NET_HI - SOUND_NET_LO;

// A ring slot holding a snapshot with a usable time.
bool in_use(const snap_struct& s) { return s.byt_dat[SNAP_BYT_VALID] != 0 && std::isfinite(s.lcl_tot_time[1]); }
}  // namespace

void SNAP_test_reset() {
  s_prev_time = 0.0f;
  net_clock_reset();
}

void update_with_replay() {
  float       T  = mnw.totl_time;
  const float dt = mnw.prd_FM;
  const int   m  = mnw.replay_mode;

  // 1. Move the clock by the command.
  switch (m) {
  case 2: T -= 5.0f * dt; break;
  case 3: T -= dt; break;
  case 4: T -= 0.2f * dt; break;
  case 6: T += 0.2f * dt; break;
  case 7: T += dt; break;
  case 8: T += 5.0f * dt; break;
  default: break;
  }

  // 2, 3. The recording's span, and every pair of neighbours around T.
  pat.lotime      = REPLAY_LO_NONE;
  pat.hitime      = REPLAY_HI_NONE;
  bool straddled  = false;
  for (int i = 0; i < PAT_SNAPS; ++i) {
    const snap_struct& si = pat.snap[i];
    if (!in_use(si)) continue;
    const float ti = si.lcl_tot_time[1];
    if (ti < pat.lotime) pat.lotime = ti;
    if (ti > pat.hitime) pat.hitime = ti;
    const snap_struct& sj = pat.snap[(i + 1) % PAT_SNAPS];
    if (!(ti <= T) || !in_use(sj)) continue;
    const float tj = sj.lcl_tot_time[1];
    if (!(tj >= T)) continue;
    const float ratio = tj == ti ? 0.5f : (T - ti) / (tj - ti);
    snap_recall(si, sj, ratio);
    straddled = true;
  }

  // 4. What the recording heard and said, only when playing at 1x or 0.2x.
  if (m == 6 || m == 7) {
    const float lo = std::min(T, s_prev_time), hi = std::max(T, s_prev_time);
    const int   nw = (int)std::min<size_t>(pat.warn.size(), (size_t)REPLAY_WARN_MAX + 1);
    for (int k = 0; k < nw; ++k)
      if (pat.warn[k].time >= lo && pat.warn[k].time <= hi) soun.SOUND_set(SOUND_NET_LO + k, 1.0f, 1.0f);
    for (const text_struct& t : pat.text)
      if (t.time >= lo && t.time <= hi) soun.SPEECH_speakstring(t.text_str, 0);
  }

  // 5, 6. Remember the clock; outside the recording the replay stands still.
  s_prev_time = T;
  if (!straddled) mnw.replay_mode = 5;

  // 7. The jumps to either end, and the clock held inside the recording.
  // A ring with nothing in it leaves the clock where it was.
  if (pat.hitime > pat.lotime) {
    if (mnw.replay_mode == 1) T = pat.lotime;
    if (mnw.replay_mode == 9) T = pat.hitime;
    mnw.totl_time = std::clamp(T, pat.lotime, pat.hitime);
  }
}
