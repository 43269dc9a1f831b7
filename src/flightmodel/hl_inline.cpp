// hl_inline.cpp -- the presence tests of an aircraft's parts and weapons.
// Runs: main thread. Reads veh, flt. Writes the held-slot masks.

#include "flightmodel/hl_inline.h"

#include "aircraft/FUNCT.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "core/hl_alert.h"

#include <algorithm>
#include <array>

constexpr int INLINE_FAIL_SEPARATION = 416;  // + engine
constexpr int FAIL_NACELLE    = 339;  // + body slot 77 to 84: the separation ids seen from the nacelles
constexpr int FAIL_WING       = 544;  // + wing slot 8 to 39
constexpr int FAIL_PYLON      = 534;  // + wing slot 40 to 55

static bool engn_separated(int p, int e) { return FAIL_is_failed(flt[p], INLINE_FAIL_SEPARATION + e); }

int has_this_engn(int p, int e) {
  if (e < 0 || e > 7) {
    __MACIBM_alert(0, "Bad has_this_engn search range!", "", "", "", ALERT_FATAL, "hl_inline", 342);
    return 0;
  }
  return !engn_separated(p, e) && e < veh[p].num_engines;
}

int has_this_thru(int p, int e, int type) {
  if (e < 0 || e > 7) {
    __MACIBM_alert(0, "Bad has_this_thru search range!", "", "", "", ALERT_FATAL, "hl_inline", 356);
    return 0;
  }
  if (type != 5 && type != 6) {
    __MACIBM_alert(0, "Bad has_this_thru search type!", "", "", "", ALERT_FATAL, "hl_inline", 363);
    return 0;
  }
  if (engn_separated(p, e)) return 0;
  if (veh[p].hide_prop_at_90_vect && flt[p].engn[e].vert_disc_vector >= 90.0f) return 0;
  if (type == 5 || e >= veh[p].num_engines) return e < veh[p].num_thrustpoints;
  return en_is_prop(p, e) || en_is_tip(p, e);
}

int has_this_wing(int p, int w) {
  if (w < 0 || w > 55) {
    __MACIBM_alert(0, "Bad has_this_wing search range!", "", "", "", ALERT_FATAL, "hl_inline", 369);
    return 0;
  }
  // Blade sets exist with their propeller or rotor disc.
  if (w <= 7) return has_this_thru(p, w, 6);
  const int fail = w <= 39 ? FAIL_WING + w : FAIL_PYLON + w;
  if (FAIL_is_failed(flt[p], fail)) return 0;
  return veh[p].part[w].part_eq != 0;
}

// has_this_wing's test for every slot 8 to 55 in one pass: the slots are in
// range, so the range check (and its call, twice a frame for each of 48
// slots) is left out.
uint64_t wings_present(int p) {
  const flt_struct& f     = flt[p];
  const veh_struct& v     = veh[p];
  uint64_t          wings = 0;
  for (int w = 8; w <= 55; w++) {
    const int fail = w <= 39 ? FAIL_WING + w : FAIL_PYLON + w;
    if (!FAIL_is_failed(f, fail) && v.part[w].part_eq != 0) wings |= uint64_t{1} << w;
  }
  return wings;
}

int has_this_body(int p, int b) {
  if (b < 56 || b > 94) {
    __MACIBM_alert(0, "Bad has_this_body search range!", "", "", "", ALERT_FATAL, "hl_inline", 380);
    return 0;
  }
  // A nacelle goes with its engine.
  if (b >= 77 && b <= 84 && FAIL_is_failed(flt[p], FAIL_NACELLE + b)) return 0;
  return veh[p].part[b].part_eq != 0;
}

// has_this_body's test for every body 56 to 94 in one pass, as
// wings_present.
uint64_t bodies_present(int p) {
  const flt_struct& f      = flt[p];
  const veh_struct& v      = veh[p];
  uint64_t          bodies = 0;
  for (int b = 56; b <= 94; b++) {
    if (b >= 77 && b <= 84 && FAIL_is_failed(f, FAIL_NACELLE + b)) continue;
    if (v.part[b].part_eq != 0) bodies |= uint64_t{1} << (b - 56);
  }
  return bodies;
}

int has_this_part(int p, int i) {
  if (i >= 0 && i <= 7) return has_this_thru(p, i, 6);
  if (i >= 8 && i <= 55) return has_this_wing(p, i);
  if (i >= 56 && i <= 94) return has_this_body(p, i);
  __MACIBM_alert(0, "Bad has_this_part search type!", "", "", "", ALERT_FATAL, "hl_inline", 390);
  return 0;
}

int has_this_gear(int p, int g) {
  if (g < 0 || g > 9) {
    __MACIBM_alert(0, "Bad has_this_gear search range!", "", "", "", ALERT_FATAL, "hl_inline", 396);
    return 0;
  }
  return veh[p].gear[g].gear_type != 0;
}

int wpn_can_exist(int p, int w) {
  if (w < 0 || w > 23) return 0;
  return veh[p].wpn[w].type != 0;
}

namespace {
constexpr uint32_t kAllWeaponSlots = (1u << 24) - 1;
static_assert(VEH_WATT == 24, "one mask bit per attachment");
std::array<uint32_t, VEH_SLOTS> s_wpn_held = [] {
  std::array<uint32_t, VEH_SLOTS> a{};
  a.fill(kAllWeaponSlots);
  return a;
}();
}  // namespace

uint32_t wpn_slots_held(int p) { return p >= 0 && p < VEH_SLOTS ? s_wpn_held[(size_t)p] : 0u; }

void wpn_slots_note(int p) {
  if (p < 0 || p >= VEH_SLOTS) return;
  const int n    = std::min((int)veh[p].wpn.size(), VEH_WATT);
  uint32_t  held = 0;
  for (int w = 0; w < n; w++)
    if (veh[p].wpn[(size_t)w].type != 0) held |= 1u << w;
  s_wpn_held[(size_t)p] = held;
}
