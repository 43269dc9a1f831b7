// IO_ACF_autoset.cpp -- the automatic design values: everything of a design that follows from
// its master values, derived again after every aircraft file read.
// Runs: main thread, at aircraft load, between the cockpit objects and the design checks.
// Reads: veh[p], flt[p].fail_stat (presence tests), con.  Writes: veh[p]; for the user's
// aircraft nav.otto_ah_is_elec and nav.otto_dg_is_elec.
//
// Works in the aircraft file's units (feet in the designer's frame), so its thresholds 0.05 and
// -0.01 are feet. Counts are held to their arrays before this runs (ACFB_clamp_counts).

#include <cmath>
#include <cstddef>
#include <iterator>

#include "aircraft/FUNCT.h"
#include "aircraft/IO_ACF.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "flightmodel/hl_inline.h"

// Slots of the design (wing and part slots 0 to 55 match).
constexpr int   SLOT_WING_FIRST = 8;  // wings 1 to 4, stabilisers, fins, misc wings: 8 to 39
constexpr int   SLOT_WING_LAST  = 39;
constexpr int   SLOT_PYLON1     = 40;  // first pylon of engine k: 40 + k (40 the master)
constexpr int   SLOT_PYLON2     = 48;  // second pylon of engine k: 48 + k (48 the master)
constexpr int   SLOT_HSTAB_LEFT = 16;
constexpr int   SLOT_NACELLE    = 77;      // nacelle of engine k: 77 + k
constexpr int   SLOT_GEAR_FAIR  = 85;      // fairing of gear leg g: 85 + g
constexpr float SEMILEN_PRESENT = 0.05f;   // ft: a shorter wing segment is not there
constexpr float PYLON_LEFT_X    = -0.01f;  // ft: a pylon left of this is a left one

// -1 below zero, else +1 (zero counts as the right side).
static float side_of(float x) { return x < 0.0f ? -1.0f : 1.0f; }

// [SECTION] Mirror and copies

void copy_foil(int p, int e1, int e2, int opp_side) {
  veh_struct&            v  = veh[p];
  const veh_wing_struct& w1 = v.wing[e1];
  veh_wing_struct&       w2 = v.wing[e2];
  const veh_part_struct& p1 = v.part[e1];
  veh_part_struct&       p2 = v.part[e2];

  // The names may come straight from a file without their terminator: bounded copies.
  TEXT_copy(w2.Rafl0, w1.Rafl0, sizeof(w1.Rafl0));
  TEXT_copy(w2.Rafl1, w1.Rafl1, sizeof(w1.Rafl1));
  TEXT_copy(w2.Tafl0, w1.Tafl0, sizeof(w1.Tafl0));
  TEXT_copy(w2.Tafl1, w1.Tafl1, sizeof(w1.Tafl1));

  p2.part_x   = opp_side ? -p1.part_x : p1.part_x;
  p2.part_y   = p1.part_y;
  p2.part_z   = p1.part_z;
  p2.part_tex = p1.part_tex;
  p2.top_s1   = p1.top_s1;
  p2.bot_s1   = p1.bot_s1;
  p2.top_t1   = p1.top_t1;
  p2.bot_t1   = p1.bot_t1;
  p2.top_s2   = p1.top_s2;
  p2.bot_s2   = p1.bot_s2;
  p2.top_t2   = p1.top_t2;
  p2.bot_t2   = p1.bot_t2;

  w2.els         = w1.els;
  w2.Croot       = w1.Croot;
  w2.Ctip        = w1.Ctip;
  w2.vardihed    = w1.vardihed;
  w2.dihed1      = w1.dihed1;
  w2.dihed2      = w1.dihed2;
  w2.varsweep    = w1.varsweep;
  w2.sweep1      = w1.sweep1;
  w2.sweep2      = w1.sweep2;
  w2.semilen_SEG = w1.semilen_SEG;
  w2.varinc      = w1.varinc;
  w2.inc2        = w1.inc2;

  const int els = w1.els < 0 ? 0 : (w1.els > VEH_ELS ? VEH_ELS : w1.els);
  for (int i = 0; i < els; ++i) {
    w2.incidence[i] = w1.incidence[i];
    w2.ail1[i]      = w1.ail1[i];
    w2.ail2[i]      = w1.ail2[i];
    w2.spo1[i]      = w1.spo1[i];
    w2.spo2[i]      = w1.spo2[i];
    w2.yawb[i]      = w1.yawb[i];
    w2.elv1[i]      = w1.elv1[i];
    w2.elv2[i]      = w1.elv2[i];
    w2.rud1[i]      = w1.rud1[i];
    w2.rud2[i]      = w1.rud2[i];
    w2.fla1[i]      = w1.fla1[i];
    w2.fla2[i]      = w1.fla2[i];
    w2.slat[i]      = w1.slat[i];
    w2.sbrk[i]      = w1.sbrk[i];
    w2.inc_ail1[i]  = w1.inc_ail1[i];
    w2.inc_ail2[i]  = w1.inc_ail2[i];
    w2.inc_elv1[i]  = w1.inc_elv1[i];
    w2.inc_elv2[i]  = w1.inc_elv2[i];
    w2.inc_rud1[i]  = w1.inc_rud1[i];
    w2.inc_rud2[i]  = w1.inc_rud2[i];
    w2.inc_vect[i]  = w1.inc_vect[i];
    w2.inc_trim[i]  = w1.inc_trim[i];
  }

  v.afl[e2].t_rat[0] = v.afl[e1].t_rat[0];
  v.afl[e2].t_rat[1] = v.afl[e1].t_rat[1];
}

// [SECTION] Panel-derived equipment

namespace {

// One equipment flag and the instrument types that set it, as inclusive ranges.
struct PanelFlag {
  int32_t veh_stored_struct::*flag;
  int                         ranges[4][2];  // inclusive; unused entries are {0, -1}, which hold nothing
};

#define R1(a, b)                        \
  {                                     \
    {a, b}, {0, -1}, {0, -1}, { 0, -1 } \
  }
// Flags the panel sets (and that are cleared before the scan).
const PanelFlag PANEL_FLAGS[] = {
    {&veh_stored_struct::has_hsi, {{244, 246}, {483, 484}, {557, 568}, {569, 569}}},
    {&veh_stored_struct::has_hdg_set, {{557, 568}, {431, 431}, {439, 439}, {443, 443}}},
    {&veh_stored_struct::has_radalt, R1(543, 545)},
    {&veh_stored_struct::has_radar, {{219, 224}, {226, 226}, {227, 227}, {0, -1}}},
    {&veh_stored_struct::has_SC_fd, R1(34, 34)},
    {&veh_stored_struct::has_DC_fd, R1(35, 35)},
    {&veh_stored_struct::has_stallwarn, R1(621, 621)},
    {&veh_stored_struct::has_press_controls, {{397, 398}, {640, 640}, {0, -1}, {0, -1}}},
    {&veh_stored_struct::has_igniter, R1(91, 91)},
    {&veh_stored_struct::has_idlespeed, R1(95, 95)},
    {&veh_stored_struct::has_FADEC_switch, R1(94, 94)},
    {&veh_stored_struct::has_clutch_switch, R1(76, 76)},
    {&veh_stored_struct::has_pre_rotate, R1(11, 11)},
    {&veh_stored_struct::has_mixture, R1(137, 138)},
    {&veh_stored_struct::has_kts_mac, R1(78, 78)},
    {&veh_stored_struct::has_asi_set, {{430, 430}, {438, 438}, {442, 442}, {0, -1}}},
    {&veh_stored_struct::has_vvi_set, R1(441, 441)},
    {&veh_stored_struct::has_alt_set, {{432, 432}, {440, 440}, {444, 444}, {0, -1}}},
    {&veh_stored_struct::has_FMS, R1(207, 208)},
    {&veh_stored_struct::has_APU_switch, R1(630, 630)},
    {&veh_stored_struct::has_full_bleed_air, R1(637, 637)},
    {&veh_stored_struct::has_ignition, {{87, 88}, {652, 652}, {0, -1}, {0, -1}}},
    {&veh_stored_struct::has_tail_lock, R1(659, 659)},
    {&veh_stored_struct::auto_fea_EQ, R1(7, 7)},
    {&veh_stored_struct::battery_EQ, R1(68, 68)},
    {&veh_stored_struct::avionics_EQ, R1(67, 67)},
    {&veh_stored_struct::generator_EQ, R1(92, 92)},
    {&veh_stored_struct::inverter_EQ, R1(93, 93)},
    {&veh_stored_struct::fuelpump_EQ, R1(90, 90)},
};
// Flags the panel sets but that keep their stored value without a matching instrument.
const PanelFlag PANEL_FLAGS_KEPT[] = {
    {&veh_stored_struct::beacon_EQ, R1(175, 176)},
    {&veh_stored_struct::sbrk_on_td_EQ, R1(143, 143)},
    {&veh_stored_struct::fbrk_on_td_EQ, R1(6, 6)},
};
#undef R1

// Lever centres: the mean panel x of the levers of each kind.
struct PanelLever {
  float veh_stored_struct::*centre;
  int                       lo, hi;
};
const PanelLever PANEL_LEVERS[] = {
    {&veh_stored_struct::thro_x_ctr, 133, 134}, {&veh_stored_struct::prop_x_ctr, 135, 136},
    {&veh_stored_struct::mixt_x_ctr, 137, 138}, {&veh_stored_struct::heat_x_ctr, 139, 140},
    {&veh_stored_struct::cowl_x_ctr, 141, 141}, {&veh_stored_struct::alta_x_ctr, 635, 635},
};

constexpr int INS_ORBITER_PFD = 230;  // the orbiter primary display adds three elements
constexpr int INS_VACUUM_AH   = 524;  // an artificial horizon on the vacuum system
constexpr int INS_DG_FIRST    = 554;  // directional gyros 554 to 556
constexpr int INS_DG_LAST     = 556;

bool in_ranges(const int (&ranges)[4][2], int t) {
  for (const auto& r : ranges)
    if (t >= r[0] && t <= r[1]) return true;
  return false;
}

void panel_equipment(veh_struct& v) {
  for (const PanelFlag& f : PANEL_FLAGS) v.*f.flag = 0;
  int lever_count[std::size(PANEL_LEVERS)] = {};
  for (const PanelLever& l : PANEL_LEVERS) v.*l.centre = 0.0f;
  nav.otto_ah_is_elec = 1;
  nav.otto_dg_is_elec = 1;

  for (int s = 0; s < VEH_INS; ++s) {
    const int t = v.ins_type[s];
    if (t == -1) continue;
    for (const PanelFlag& f : PANEL_FLAGS)
      if (in_ranges(f.ranges, t)) v.*f.flag = 1;
    for (const PanelFlag& f : PANEL_FLAGS_KEPT)
      if (in_ranges(f.ranges, t)) v.*f.flag = 1;
    for (size_t k = 0; k < std::size(PANEL_LEVERS); ++k) {
      if (t < PANEL_LEVERS[k].lo || t > PANEL_LEVERS[k].hi) continue;
      v.*PANEL_LEVERS[k].centre += v.ins_x[s];
      ++lever_count[k];
    }
    if (t == INS_VACUUM_AH) nav.otto_ah_is_elec = 0;
    if (t >= INS_DG_FIRST && t <= INS_DG_LAST) nav.otto_dg_is_elec = 0;

    // The orbiter display brings its horizon, HSI and Mach elements into the last three slots;
    // the scan visits them like any other slot when they come after this one.
    if (t == INS_ORBITER_PFD) {
      const float x = v.ins_x[s], y = v.ins_y[s];
      const struct {
        int   slot, type;
        float x, y;
      } added[] = {{299, 236, x, y + 70.0f}, {298, 246, x, y - 70.0f}, {297, 252, x - 60.0f, y - 10.0f}};
      for (const auto& a : added) {
        v.ins_type[a.slot] = a.type;
        v.ins_x[a.slot]    = a.x;
        v.ins_y[a.slot]    = a.y;
        v.ins_size[a.slot] = 1.0f;
      }
    }
  }
  for (size_t k = 0; k < std::size(PANEL_LEVERS); ++k)
    if (lever_count[k]) v.*PANEL_LEVERS[k].centre /= (float)lever_count[k];
}

// [SECTION] Wing elements

// One control-surface family of a wing: which elements carry it and its first and last element.
struct SurfaceSpan {
  int32_t (veh_wing_struct::*carries)[VEH_ELS];
  float veh_wing_struct::*elR;
  float veh_wing_struct::*elT;
};
#define SPAN(f) \
  { &veh_wing_struct::f, &veh_wing_struct::f##_elR, &veh_wing_struct::f##_elT }
const SurfaceSpan SURFACE_SPANS[] = {SPAN(ail1), SPAN(ail2), SPAN(elv1), SPAN(elv2), SPAN(rud1), SPAN(rud2),
                                     SPAN(spo1), SPAN(spo2), SPAN(yawb), SPAN(sbrk), SPAN(fla1), SPAN(fla2)};
#undef SPAN
static_assert(std::size(SURFACE_SPANS) == 12, "the twelve control-surface families");

void wing_elements(veh_struct& v, int w) {
  veh_wing_struct& g = v.wing[w];
  // Side: paired halves by slot, fins right, misc wings as stored, pylons by position.
  if (w <= 17)
    g.is_left = (w % 2 == 0) ? 1 : 0;
  else if (w <= 19)
    g.is_left = 0;
  else if (w >= SLOT_PYLON1)
    g.is_left = v.part[w].part_x < PYLON_LEFT_X ? 1 : 0;
  g.lat_sign = g.is_left ? -1.0f : 1.0f;

  const int els = g.els;
  for (const SurfaceSpan& s : SURFACE_SPANS) {
    g.*s.elR = 10.0f;
    g.*s.elT = 0.0f;
    for (int el = 0; el < els; ++el) {
      if (!(g.*s.carries)[el]) continue;
      if ((float)el < g.*s.elR) g.*s.elR = (float)el;
      if ((float)(el + 1) > g.*s.elT) g.*s.elT = (float)(el + 1);
    }
  }

  // A wing of no elements keeps its element values: there is nothing to divide among.
  if (els <= 0) return;
  g.element_len        = g.semilen_SEG / (float)els;
  const float span_cos = std::cos(g.sweep1 * con.degtorad);  // the element's span across the sweep
  for (int el = 0; el < els; ++el) {
    const float cr = g.Croot + (g.Ctip - g.Croot) * (float)el / (float)els;
    const float ct = g.Croot + (g.Ctip - g.Croot) * (float)(el + 1) / (float)els;
    g.el_s[el]     = g.semilen_SEG * (cr + ct) / 2.0f * span_cos / (float)els;
    // Mean aerodynamic chord of the trapezoid; an element of no chord has none.
    g.mac[el] = (cr + ct) != 0.0f ? 2.0f / 3.0f * (cr + ct - cr * ct / (cr + ct)) : 0.0f;
  }
}

}  // namespace

// [SECTION] The steps

void ACF_autoset(int p) {
  veh_struct& v = veh[p];

  // 1. Part enable flags: wing parts by their length, pylons and nacelles also by the engines.
  for (int en = 0; en < VEH_PART; ++en) {
    veh_part_struct& b = v.part[en];
    if (en <= 7) {
      b.part_eq = 0;
    } else if (en <= SLOT_WING_LAST) {
      b.part_eq = v.wing[en].semilen_SEG > SEMILEN_PRESENT ? 1 : 0;
    } else if (en <= 55) {
      const int k = en - (en < SLOT_PYLON2 ? SLOT_PYLON1 : SLOT_PYLON2);
      b.part_eq   = (b.part_eq != 0 && v.num_thrustpoints >= k + 1 && v.wing[en].semilen_SEG > SEMILEN_PRESENT) ? 1 : 0;
    } else if (en >= SLOT_NACELLE && en < SLOT_NACELLE + 8) {
      const int k = en - SLOT_NACELLE;
      b.part_eq   = (b.part_eq != 0 && v.num_thrustpoints >= k + 1) ? 1 : 0;
    }
  }

  // 2. Left halves of wings 1 to 4 and the horizontal stabiliser mirror their right halves.
  for (int right : {9, 11, 13, 15, 17}) copy_foil(p, right, right - 1, 1);

  // 3. Every engine's pylons copy the masters, mirrored for an engine on the other side.
  const float side0 = side_of(v.part[0].part_x);
  for (int k = 1; k <= 7; ++k) copy_foil(p, SLOT_PYLON1, SLOT_PYLON1 + k, side_of(v.part[k].part_x) != side0);
  for (int k = 1; k <= 7; ++k) copy_foil(p, SLOT_PYLON2, SLOT_PYLON2 + k, side_of(v.part[k].part_x) != side0);

  // 4. Pylon positions: the masters' offsets from engine 0, carried to each engine.
  const veh_part_struct& e0     = v.part[0];
  const float            d40[3] = {v.part[SLOT_PYLON1].part_x - e0.part_x, v.part[SLOT_PYLON1].part_y - e0.part_y,
                                   v.part[SLOT_PYLON1].part_z - e0.part_z};
  const float            d48[3] = {v.part[SLOT_PYLON2].part_x - e0.part_x, v.part[SLOT_PYLON2].part_y - e0.part_y,
                                   v.part[SLOT_PYLON2].part_z - e0.part_z};
  for (int k = 1; k <= 7; ++k) {
    const veh_part_struct& ek = v.part[k];
    const float            m  = side_of(ek.part_x) == side0 ? 1.0f : -1.0f;
    for (int set = 0; set < 2; ++set) {
      const int    slot = (set == 0 ? SLOT_PYLON1 : SLOT_PYLON2) + k;
      const float* d    = set == 0 ? d40 : d48;
      if (!has_this_wing(p, slot)) continue;
      v.part[slot].part_x = ek.part_x + m * d[0];
      v.part[slot].part_y = ek.part_y + d[1];
      v.part[slot].part_z = ek.part_z + d[2];
    }
  }

  // 5. Nacelles sit on their engines.
  for (int k = 0; k < 8; ++k) {
    v.part[SLOT_NACELLE + k].part_x = v.part[k].part_x;
    v.part[SLOT_NACELLE + k].part_y = v.part[k].part_y;
    v.part[SLOT_NACELLE + k].part_z = v.part[k].part_z;
  }

  // 6. Gear legs extended, and their fairings at the foot of each leg.
  const float d2r = con.degtorad;
  for (int g = 0; g < VEH_GEAR; ++g) {
    veh_gear_struct& gr  = v.gear[g];
    gr.latN              = gr.latE;
    gr.lonN              = gr.lonE;
    gr.dep_rat           = 1.0f;
    const float      L   = gr.leg_len - (1.0f - gr.dep_rat) * gr.strut_comp;
    const float      lat = gr.latN * d2r, lon = gr.lonN * d2r;
    veh_part_struct& f = v.part[SLOT_GEAR_FAIR + g];
    f.part_x           = gr.gear_x + L * std::sin(lat) * std::cos(lon);
    f.part_y = gr.gear_y - L * std::cos(lat) * std::cos(lon) - gr.stat_def * gr.dep_rat * std::cos(v.the_eqlbm * d2r) +
               gr.stat_def;
    f.part_z = gr.gear_z - L * std::sin(lon);
  }

  // 7. Text limits.
  v.tailnum[6]   = 0;
  v.author[112]  = 0;
  v.descrip[112] = 0;
  v.ICAO[39]     = 0;

  // 8. Section grid of the wing slots.
  for (int w = 0; w < VEH_WING; ++w) {
    v.part[w].s_dim = 2 * v.wing[w].els;
    v.part[w].r_dim = 14;
  }

  // 9. Gear, and the steering leg farthest fore or aft (the first on a tie).
  v.gear_EQ       = 0;
  v.gear_steer_EN = 0;
  float steer_far = 0.0f;
  for (int g = 0; g < VEH_GEAR; ++g) {
    if (!has_this_gear(p, g)) continue;
    v.gear_EQ = 1;
    if (v.gear[g].steers && std::fabs(v.gear[g].gear_z) > steer_far) {
      v.gear_steer_EN = g;
      steer_far       = std::fabs(v.gear[g].gear_z);
    }
  }

  // 10. Surface equipment, and reversed controls for a surface ahead of the CG.
  v.flap_EQ     = 0;
  v.slat_EQ     = 0;
  v.vardihed_EQ = 0;
  v.varsweep_EQ = 0;
  v.varinc_EQ   = 0;
  v.sbrk_EQ     = 0;
  for (const veh_door_struct& s : v.sbrk)
    if (s.type != 0) v.sbrk_EQ = 1;
  for (int w = SLOT_WING_FIRST; w <= SLOT_WING_LAST; ++w) {
    if (!has_this_wing(p, w)) continue;
    veh_wing_struct& g = v.wing[w];
    for (int el = 0; el < g.els; ++el) {
      if (g.fla1[el] || g.fla2[el] || (g.ail1[el] && v.ail1_flaps > 0.01f) || (g.ail2[el] && v.ail2_flaps > 0.01f))
        v.flap_EQ = 1;
      if (g.slat[el]) v.slat_EQ = 1;
      if (g.sbrk[el]) v.sbrk_EQ = 1;
      if (g.vardihed) v.vardihed_EQ = 1;
      if (g.varsweep) v.varsweep_EQ = 1;
      if (g.varinc) v.varinc_EQ = 1;
      g.rev_con = v.cgZ > v.part[w].part_z + g.Croot * (0.25f + 0.25f * g.delta_fac) ? 1 : 0;
    }
  }

  // 11. Rotor equipment.
  v.tailrotor_EQ  = 0;
  v.collective_EQ = 0;
  v.collective_en = 0;
  for (int e = 0; e < v.num_thrustpoints; ++e) {
    if (!has_this_thru(p, e, 6)) continue;
    if (v.engn[e].prop_type == 5) v.tailrotor_EQ = 1;
    if (v.engn[e].prop_type == 3) {
      v.collective_EQ = 1;
      v.collective_en = e;
    }
  }

  // 12. An all-moving stabiliser trims by incidence.
  v.flying_stab_EQ = 0;
  for (int el = 0; el < v.wing[SLOT_HSTAB_LEFT].els; ++el)
    if (v.wing[SLOT_HSTAB_LEFT].inc_trim[el]) v.flying_stab_EQ = 1;

  // 13. A jet's nacelle is its engine: no drag of its own.
  for (int k = 0; k < 8; ++k)
    if (en_is_jet(p, k)) v.part[SLOT_NACELLE + k].cd = 0.0f;

  // 14. Side, control-surface spans and element areas of every present wing.
  for (int w = 0; w < VEH_WING; ++w)
    if (has_this_wing(p, w)) wing_elements(v, w);

  // 15. Equipment the user's panel shows.
  if (p == 0) panel_equipment(v);

  // 16. Autopilot tuning unless customised.
  if (v.custom_autopilot == 0) {
    v.ott_asi_ratio                = 0.04f;
    v.ott_asi_sec_into_future      = 10.0f;
    v.ott_asi_kts_off_for_full_def = 10.0f;
    v.ott_phi_ratio                = 1.0f;
    v.ott_phi_sec_into_future      = 1.0f;
    v.ott_phi_deg_off_for_full_def = 60.0f;
    v.ott_phi_sec_to_tune          = 20.0f;
    v.ott_def_sec_into_future      = 30.0f;
    v.ott_def_per_dot_off          = 10.0f;
    v.ott_def_sec_to_tune          = 30.0f;
    v.ott_the_ratio                = 1.0f;
    v.ott_the_sec_into_future      = 2.0f;
    v.ott_the_deg_off_for_full_def = 20.0f;
    v.ott_the_sec_to_tune          = 10.0f;
    v.ott_the_deg_per_kt           = 0.2f;
  }

  // 17. Engine-governor gains unless customised.
  if (v.custom_FADEC == 0) {
    v.fadec_del = 0.004f;
    v.fadec_dot = 0.01f;
    v.fadec_jrk = 0.01f;
  }

  // 18. The hydraulic pump's engine.
  if (v.hydraulic_eng_sel == 0) {
    v.hydraulic_eng_sel = 1;
    v.hydraulic_eng     = v.hydraulic_sys;
  }

  // 19. Full-power consumption defaults to the idle one.
  for (int i = 0; i < VEH_ENGN; ++i)
    if (v.SFC_max[i] == 0.0f) v.SFC_max[i] = v.engn[i].SFC_idle;

  // 20. Pumps.
  if (v.gear_pumps <= 1.0f) v.gear_pumps = 1.0f;
  if (v.flap_pumps <= 1.0f) v.flap_pumps = 1.0f;

  // 21. Right rudder deflections follow the left ones until set apart.
  if (v.rgt_ruds_assigned == 0) {
    v.rgt_ruds_assigned = 1;
    v.rud1_rgt          = v.rud1_lft;
    v.rud2_rgt          = v.rud2_lft;
  }
}
