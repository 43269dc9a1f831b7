// TolvDataRefs_computed.cpp -- the computed built-in data references: values
// with no single field behind them, computed on each read and translated
// into changes of the simulator's state on each write. The entry's code
// (the refcon) picks what happens.
// Runs: main thread, inside a plug-in's read or write. Reads and writes
// nav, stg, ren, mnw, env, atm, con, net, zoom, skyc, wind, veh[0] and the
// slots' flt records; a write to the autopilot state presses command keys
// through APP_handlekey at once.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/hl_types.h"
#include "flightmodel/wind.h"
#include "models/pln_plot.h"
#include "pluginhost/TolvDataRefs.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/EVENT.h"

const TolvCodePair kViewMapping[kViewMappingCount] = {
    {1000, 1500}, {1001, 1503}, {1002, 1503}, {1004, 1505}, {1005, 1506}, {1006, 1507}, {1007, 1508},
    {1008, 1509}, {1009, 1510}, {1010, 1511}, {1011, 1512}, {1012, 1513}, {1014, 1516}, {1015, 1517},
    {1017, 1519}, {1018, 1514}, {1019, 1520}, {1020, 1522}, {1021, 1523}, {1023, 1525}, {1024, 1526},
};
const TolvCodePair kCloudMapping[kCloudMappingCount] = {
    {0, 0}, {1, 2}, {2, 4}, {3, 5}, {4, 6}, {5, 3},
};

namespace {
constexpr int kAiLocCode = 1000000;  // + slot: "sim/private/net_disables/ai_loc[slot]"

int cdr_code_of(void* refcon) { return (int)(intptr_t)refcon; }

// The public number of a simulator number (first pair holding it), or the
// number itself when no pair holds it; and back.
int cdr_to_public(const TolvCodePair* map, int n, int sim) {
  for (int i = 0; i < n; i++)
    if (map[i].sim == sim) return map[i].pub;
  return sim;
}
int cdr_to_sim(const TolvCodePair* map, int n, int pub) {
  for (int i = 0; i < n; i++)
    if (map[i].pub == pub) return map[i].sim;
  return pub;
}

// Autopilot state bits: each set while its mode field holds its code.
struct ApBit {
  int32_t bit;
  int32_t nav_struct::*field;
  int32_t code;
  int32_t key_slot;  // command slot a write of the bit presses, -1 none
};
constexpr ApBit kApBits[] = {
    {1, &nav_struct::mode_thro, 10, 10},     {2, &nav_struct::mode_hdng, 11, 11},
    {4, &nav_struct::mode_hdng, 12, 12},     {8, &nav_struct::mode_alt_, 13, 13},
    {16, &nav_struct::mode_alt_, 14, 14},    {32, &nav_struct::mode_alt_, 15, 15},
    {64, &nav_struct::mode_alt_, 19, 19},    {128, &nav_struct::mode_alt_, 20, 20},
    {256, &nav_struct::mode_hnav, 21, 21},   {512, &nav_struct::mode_hnav, 22, -1},
    {1024, &nav_struct::mode_gls_, 23, 23},  {2048, &nav_struct::mode_gls_, 24, -1},
    {4096, &nav_struct::mode_alt_, 17, 17},  {8192, &nav_struct::mode_alt_, 18, -1},
    {16384, &nav_struct::mode_alt_, 16, -1},
};
constexpr int kApOffKeySlot = 9;  // pressed for a write of 0

int cdr_autopilot_state() {
  int v = 0;
  for (const ApBit& b : kApBits)
    if (nav.*b.field == b.code) v |= b.bit;
  return v;
}
// As the user pressing the key bound to the command slot.
void cdr_press_command(int slot) {
  // a slot without a key presses nothing: key 0 would run every unbound slot
  const unsigned char key = (unsigned char)mnw.key[slot];
  if (key) APP_handlekey(0, key);
}
void cdr_set_autopilot_state(int v) {
  if (v == 0) cdr_press_command(kApOffKeySlot);
  for (const ApBit& b : kApBits)
    if (b.key_slot >= 0 && (v & b.bit)) cdr_press_command(b.key_slot);
}

int cdr_view_is_external() {
  static constexpr int kExternal[] = {1516, 1517, 1519, 1520, 1521, 1522, 1523, 1541};
  const int v = ren.view_type_act;
  if (std::find(std::begin(kExternal), std::end(kExternal), v) != std::end(kExternal)) return 1;
  return ren.wpn_to_track >= 0 || mnw.top_win != 0;
}

// The panel scroll slot of the current view.
int cdr_panel_scroll_slot() {
  const int  v   = ren.view_type_act;
  const bool lit = skyc.cockpit_lites_on() && ren.view_bmp_avail[8] != 0;
  int        slot;
  switch (v) {
    case 1500: slot = lit ? 8 : 0; break;
    case 1506: case 1513: slot = 1; break;
    case 1508: slot = 2; break;
    case 1510: slot = 3; break;
    case 1511: slot = 4; break;
    case 1509: slot = 5; break;
    case 1507: slot = 6; break;
    case 1505: case 1512: slot = 7; break;
    default: slot = 0; break;
  }
  if (plot_OBJ7_cock() && v >= 1505 && v <= 1513 && ren.view_bmp_avail[slot] == 0) slot = lit ? 8 : 0;
  return slot;
}
float cdr_panel_scroll_span(int s) { return std::fabs(zoom.Pscroll_UP[s] - zoom.Pscroll_DN[s]); }

// ---------------------------------------------------------------------------
// The record walks: record after record of one of the user's aircraft's
// sequences, inside a record the values of one field in memory order.
// ---------------------------------------------------------------------------
struct Walk {
  int32_t code;
  int32_t declared;  // the entry's length
  int32_t walked;    // records the walk covers
  int32_t per;       // values per record
  bool    writes;    // a write changes the field
  bool    ints;      // an int array (else float)
  // the sequence's first record, its record size, its records and the
  // field's position in a record
  void* (*first)();
  int32_t record_size;
  int (*records)();
  int32_t field_offset;
};

#define DR_WALK(code, declared, walked, writes, seq, type, field)                                         \
  {code, declared, walked, (int32_t)(sizeof(type::field) / sizeof(float)), writes,                        \
   std::is_same_v<std::remove_all_extents_t<decltype(type::field)>, int32_t>,                            \
   +[]() -> void* { return (seq).size() ? (void*)&(seq)[0] : nullptr; }, (int32_t)sizeof(type),            \
   +[]() { return (int)(seq).size(); }, (int32_t)offsetof(type, field)}
static_assert(sizeof(float) == sizeof(int32_t));

const Walk kWalks[] = {
    DR_WALK(1, 80, 8, true, veh[0].engn, veh_engn_struct, ringarea),
    DR_WALK(2, 80, 8, true, veh[0].engn, veh_engn_struct, bladesweep),
    DR_WALK(7, 730, 73, true, veh[0].wing, veh_wing_struct, el_s),
    DR_WALK(8, 730, 73, true, veh[0].wing, veh_wing_struct, mac),
    DR_WALK(9, 730, 73, true, veh[0].wing, veh_wing_struct, incidence),
    DR_WALK(21, 30, 10, true, veh[0].door, veh_door_struct, xyz),
    // walks 480 values while it declares 120: a read with room for more
    // receives them, its result says at most 120
    DR_WALK(22, 120, 10, true, veh[0].door, veh_door_struct, geo),
    DR_WALK(26, 292, 73, true, veh[0].afl, afl_struct, clB),
    DR_WALK(27, 292, 73, true, veh[0].afl, afl_struct, almin),
    DR_WALK(28, 292, 73, true, veh[0].afl, afl_struct, almax),
    DR_WALK(29, 292, 73, true, veh[0].afl, afl_struct, re_num),
    DR_WALK(30, 146, 73, true, veh[0].afl, afl_struct, t_rat),
    DR_WALK(31, 146, 73, true, veh[0].afl, afl_struct, mach_div),
    DR_WALK(32, 292, 73, true, veh[0].afl, afl_struct, clM),
    DR_WALK(33, 210532, 73, true, veh[0].afl, afl_struct, cl),
    DR_WALK(34, 210532, 73, true, veh[0].afl, afl_struct, cd),
    DR_WALK(35, 210532, 73, true, veh[0].afl, afl_struct, cm),
    DR_WALK(51, 24, 8, false, flt[0].engn, flt_engn_struct, XYZ),
    DR_WALK(52, 80, 8, false, flt[0].engn, flt_engn_struct, RING_DVinc),
    DR_WALK(53, 292, 73, false, flt[0].wing, flt_wing_struct, Q_centroid_MULT),
    DR_WALK(54, 2920, 73, false, flt[0].wing, flt_wing_struct, v_el),
    DR_WALK(55, 2920, 73, false, flt[0].wing, flt_wing_struct, alpha_el),
    DR_WALK(56, 730, 73, false, flt[0].wing, flt_wing_struct, downwash_deg),
    DR_WALK(57, 2920, 73, false, flt[0].wing, flt_wing_struct, del_dir),
    DR_WALK(58, 292, 73, false, flt[0].wing, flt_wing_struct, Q_centroid_loc),
    DR_WALK(59, 292, 73, false, flt[0].wing, flt_wing_struct, Q_centroid_MULT),
    DR_WALK(60, 2190, 73, false, flt[0].wing, flt_wing_struct, force_XYZ),
    DR_WALK(61, 730, 73, false, flt[0].wing, flt_wing_struct, elem_inc_inc),
    // int arrays
    DR_WALK(10, 730, 73, true, veh[0].wing, veh_wing_struct, ail1),
    DR_WALK(11, 730, 73, true, veh[0].wing, veh_wing_struct, ail2),
    DR_WALK(12, 730, 73, true, veh[0].wing, veh_wing_struct, spo1),
    DR_WALK(13, 730, 73, true, veh[0].wing, veh_wing_struct, fla1),
    DR_WALK(14, 730, 73, true, veh[0].wing, veh_wing_struct, fla2),
    DR_WALK(15, 730, 73, true, veh[0].wing, veh_wing_struct, slat),
    DR_WALK(16, 730, 73, true, veh[0].wing, veh_wing_struct, sbrk),
    DR_WALK(17, 730, 73, true, veh[0].wing, veh_wing_struct, yawb),
    DR_WALK(18, 730, 73, true, veh[0].wing, veh_wing_struct, elv1),
    DR_WALK(19, 730, 73, true, veh[0].wing, veh_wing_struct, rud1),
    DR_WALK(20, 730, 73, true, veh[0].wing, veh_wing_struct, rud2),
    DR_WALK(23, 730, 73, true, veh[0].wing, veh_wing_struct, inc_ail1),
    DR_WALK(24, 730, 73, true, veh[0].wing, veh_wing_struct, inc_ail2),
    DR_WALK(25, 730, 73, true, veh[0].wing, veh_wing_struct, inc_vect),
};
#undef DR_WALK

const Walk* cdr_find_walk(int code) {
  for (const Walk& w : kWalks)
    if (w.code == code) return &w;
  return nullptr;
}

// Reads (T = float or int32_t, the field's own type) from record 'offset'.
// Records the aircraft lacks (wings and airfoils 56 to 72) read 0. A
// negative offset or maximum, or an offset past the last record, reads 0.
template <class T>
int cdr_walk_read(const Walk& w, T* values, int offset, int max) {
  if (!values) return w.declared;
  if (offset < 0 || max < 0 || offset >= w.walked) return 0;
  const char* base  = (const char*)w.first();
  const int   held  = base ? std::min(w.records(), w.walked) : 0;
  int         given = 0;
  for (int r = offset; r < w.walked && given < max; r++) {
    const int k = std::min(w.per, max - given);
    if (r < held) memcpy(values + given, base + (ptrdiff_t)r * w.record_size + w.field_offset, (size_t)k * sizeof(T));
    else std::fill(values + given, values + given + k, T{});
    given += k;
  }
  return (int)(std::min<int64_t>((int64_t)offset + max, w.declared) - offset);
}
template <class T>
void cdr_walk_write(const Walk& w, const T* values, int offset, int count) {
  if (!values || !w.writes || offset < 0 || count < 0 || offset >= w.walked) return;
  char*     base = (char*)w.first();
  const int held = base ? std::min(w.records(), w.walked) : 0;
  int       used = 0;
  for (int r = offset; r < w.walked && used < count; r++) {
    const int k = std::min(w.per, count - used);
    if (r < held) memcpy(base + (ptrdiff_t)r * w.record_size + w.field_offset, values + used, (size_t)k * sizeof(T));
    used += k;
  }
}

// Engine ratio arrays: a field of engine e of flt[0] over the design's
// maximum; a maximum of 0 reads 0.
struct Ratio {
  int32_t code;
  float flt_engn_struct::*field;
  float veh_struct::*maximum;
};
const Ratio kRatios[] = {
    {45, &flt_engn_struct::EGT, &veh_struct::max_EGT},   {46, &flt_engn_struct::ITT, &veh_struct::max_ITT},
    {47, &flt_engn_struct::CHT, &veh_struct::max_CHT},   {48, &flt_engn_struct::OILP, &veh_struct::max_OILP},
    {49, &flt_engn_struct::OILT, &veh_struct::max_OILT},
};
constexpr int kRatioEngines = 8;
const Ratio*  cdr_find_ratio(int code) {
  for (const Ratio& r : kRatios)
    if (r.code == code) return &r;
  return nullptr;
}
// Engines 'offset' to end - 1, end = min(offset + n, 8); 0 engines for a
// negative offset or count.
int cdr_ratio_end(int offset, int n) {
  if (offset < 0 || n < 0 || offset > kRatioEngines) return offset;
  return (int)std::min<int64_t>((int64_t)offset + n, std::min(kRatioEngines, (int)flt[0].engn.size()));
}

constexpr int kPathCode       = 69;
constexpr int kPathSlots      = 8;  // slots 8 and 9 cannot be overridden through the array
constexpr int kAflNameBytes   = 40;
constexpr int kAflNameWings   = 73;
constexpr int kAflNameLength  = 2920;

char* cdr_afl_name(int code, int wing) {
  if (wing < 0 || wing >= (int)veh[0].wing.size()) return nullptr;
  veh_wing_struct& w = veh[0].wing[wing];
  switch (code) {
    case 3: return w.Rafl0;
    case 4: return w.Rafl1;
    case 5: return w.Tafl0;
    case 6: return w.Tafl1;
  }
  return nullptr;
}
static_assert(sizeof(veh_wing_struct::Rafl0) == kAflNameBytes && sizeof(veh_wing_struct::Tafl1) == kAflNameBytes);
}  // namespace

// ---------------------------------------------------------------------------
// Computed scalars
// ---------------------------------------------------------------------------
int TolvGetIntDataCustom(void* refcon) {
  const int code = cdr_code_of(refcon);
  if (code >= kAiLocCode && code < kAiLocCode + FLT_SLOT_COUNT) return sPlaneAIOverride[code - kAiLocCode];
  switch (code) {
    case 37: return cdr_autopilot_state();
    case 38: return skyc.cockpit_lites_on_priv;
    case 40: return stg.bleed_air_mode != 0;
    case 43: return (double)stg.tran_alpha > 0.3;
    case 44: return nav.map_mode_is_HSI == 0;
    case 65: return zoom.Pscroll_mode;
    case 67: return cdr_to_public(kViewMapping, kViewMappingCount, ren.view_type_act);
    case 68: return cdr_view_is_external();
    case 70: return cdr_to_public(kCloudMapping, kCloudMappingCount, atm.cld_type[0]);
    case 71: return cdr_to_public(kCloudMapping, kCloudMappingCount, atm.cld_type[1]);
  }
  return 0;
}

void TolvSetIntDataCustom(void* refcon, int value) {
  const int code = cdr_code_of(refcon);
  if (code >= kAiLocCode && code < kAiLocCode + FLT_SLOT_COUNT) {
    sPlaneAIOverride[code - kAiLocCode] = value;
    ResyncPlaneControl(code - kAiLocCode);
    return;
  }
  switch (code) {
    case 37: cdr_set_autopilot_state(value); break;
    case 40: stg.bleed_air_mode = value ? 2 : 0; break;
    case 44: nav.map_mode_is_HSI = value == 0 ? 1 : 0; break;
    case 65: zoom.Pscroll_mode = value; break;
    case 67: ren.view_type_act = cdr_to_sim(kViewMapping, kViewMappingCount, value); break;
    case 70: atm.cld_type[0] = cdr_to_sim(kCloudMapping, kCloudMappingCount, value); break;
    case 71: atm.cld_type[1] = cdr_to_sim(kCloudMapping, kCloudMappingCount, value); break;
  }
}

float TolvGetFloatDataCustom(void* refcon) {
  const int   code = cdr_code_of(refcon);
  const float var  = env.mag_var;
  switch (code) {
    case 36: return nav.hdg_hold_mag[0] - var;
    case 39: return nav.sel_crs_mag[4][0] - var;
    case 41: return nav.OBS_mag[0][0] - var;
    case 42: return nav.OBS_mag[1][0] - var;
    case 50: return flt[0].engn.empty() ? 0.0f : flt[0].engn[0].thro_use;
    case 62: return flt[0].ind_vvi_fpm[0] * con.fpmtomsc;
    case 63: {
      const int s = cdr_panel_scroll_slot();
      return cdr_panel_scroll_span(s) - zoom.Pscroll_CTR[s];
    }
    case 64: return cdr_panel_scroll_span(cdr_panel_scroll_slot()) - zoom.Pscroll_pix;
    case 66: return skyc.lite_rat_on_priv;
    case 72: return con.sl_P_pas * con.pasto_hg;
    case 73: return con.lcl_P_pas * con.pasto_hg;
    case 74: case 75: case 76: return atm.set_wind_dir_mag[code - 74] - var;
    case 77: return wind.final_dir_true;
    case 78: return wind.final_spd_msc;
  }
  return 0.0f;
}

void TolvSetFloatDataCustom(void* refcon, float value) {
  const int   code = cdr_code_of(refcon);
  const float var  = env.mag_var;
  switch (code) {
    case 36: nav.hdg_hold_mag[0] = value + var; break;
    case 41: nav.OBS_mag[0][0] = value + var; break;
    case 42: nav.OBS_mag[1][0] = value + var; break;
    case 50:
      // -2 gives the throttles back untouched; anything else takes them,
      // for the aircraft's engines (at most the 8 an aircraft has)
      if (value == -2.0f) {
        net.getting_thro = 0;
      } else {
        net.getting_thro = 1;
        const int n = std::clamp(veh[0].num_engines, 0, std::min(VEH_ENGN, (int)flt[0].engn.size()));
        for (int e = 0; e < n; e++) flt[0].engn[e].thro_use = value;
      }
      break;
    case 62: flt[0].ind_vvi_fpm[0] = value * con.msctofpm; break;
    case 64: zoom.Pscroll_pix = cdr_panel_scroll_span(cdr_panel_scroll_slot()) - value; break;
    case 72: con.sl_P_pas = value * con.hg_topas; break;
    case 73: con.lcl_P_pas = value * con.hg_topas; break;
    case 74: case 75: case 76: atm.set_wind_dir_mag[code - 74] = value + var; break;
  }
}

double TolvGetDoubleDataCustom(void*) { return 0.0; }
void   TolvSetDoubleDataCustom(void*, double) {}

// ---------------------------------------------------------------------------
// Computed arrays
// ---------------------------------------------------------------------------
int TolvGetFloatArrayDataCustom(void* refcon, float* values, int offset, int max) {
  const int code = cdr_code_of(refcon);
  if (const Ratio* r = cdr_find_ratio(code)) {
    if (!values) return kRatioEngines;
    const int end = cdr_ratio_end(offset, max);
    for (int e = offset; e < end; e++) {
      const float m = veh[0].*r->maximum;
      values[e - offset] = m != 0.0f ? flt[0].engn[e].*r->field / m : 0.0f;
    }
    return std::max(0, end - offset);
  }
  const Walk* w = cdr_find_walk(code);
  if (!w || w->ints) return 0;
  return cdr_walk_read<float>(*w, values, offset, max);
}

void TolvSetFloatArrayDataCustom(void* refcon, float* values, int offset, int count) {
  const int code = cdr_code_of(refcon);
  if (!values) return;
  if (const Ratio* r = cdr_find_ratio(code)) {
    const int end = cdr_ratio_end(offset, count);
    for (int e = offset; e < end; e++) flt[0].engn[e].*r->field = veh[0].*r->maximum * values[e - offset];
    return;
  }
  const Walk* w = cdr_find_walk(code);
  if (!w || w->ints) return;
  cdr_walk_write<float>(*w, values, offset, count);
}

int TolvGetIntArrayDataCustom(void* refcon, int* values, int offset, int max) {
  const int code = cdr_code_of(refcon);
  if (code == kPathCode) {
    if (!values) return kPathSlots;
    if (offset < 0 || max < 0 || offset > kPathSlots) return 0;
    const int end = (int)std::min<int64_t>((int64_t)offset + max, kPathSlots);
    for (int s = offset; s < end; s++) values[s - offset] = sPlanePathOverride[s];
    return end - offset;
  }
  const Walk* w = cdr_find_walk(code);
  if (!w || !w->ints) return 0;
  return cdr_walk_read<int32_t>(*w, values, offset, max);
}

void TolvSetIntArrayDataCustom(void* refcon, int* values, int offset, int count) {
  const int code = cdr_code_of(refcon);
  if (!values) return;
  if (code == kPathCode) {
    if (offset < 0 || count < 0 || offset > kPathSlots) return;
    const int end = (int)std::min<int64_t>((int64_t)offset + count, kPathSlots);
    for (int s = offset; s < end; s++) {
      if (values[s - offset] == sPlanePathOverride[s]) continue;
      sPlanePathOverride[s] = values[s - offset];
      ResyncPlaneControl(s);
    }
    return;
  }
  const Walk* w = cdr_find_walk(code);
  if (!w || !w->ints) return;
  cdr_walk_write<int32_t>(*w, values, offset, count);
}

// The airfoil names, packed: each wing's name up to and including its zero
// byte (all 40 bytes when it has none), then the next wing's. Wings the
// aircraft lacks read as empty names and take no writes.
int TolvGetByteArrayDataCustom(void* refcon, void* values, int offset, int max) {
  const int code = cdr_code_of(refcon);
  if (code < 3 || code > 6) return 0;
  if (!values) return kAflNameLength;
  if (offset < 0 || max < 0 || offset >= kAflNameWings) return 0;
  uint8_t* out   = (uint8_t*)values;
  int      given = 0;
  for (int wing = offset; wing < kAflNameWings && given < max; wing++) {
    const char* name = cdr_afl_name(code, wing);
    for (int b = 0; b < kAflNameBytes && given < max; b++) {
      const char c  = name ? name[b] : 0;
      out[given++] = (uint8_t)c;
      if (c == 0) break;
    }
  }
  return (int)(std::min<int64_t>((int64_t)offset + max, kAflNameLength) - offset);
}

void TolvSetByteArrayDataCustom(void* refcon, void* values, int offset, int count) {
  const int code = cdr_code_of(refcon);
  if (code < 3 || code > 6 || !values) return;
  if (offset < 0 || count < 0 || offset >= kAflNameWings) return;
  const uint8_t* in   = (const uint8_t*)values;
  int            used = 0;
  for (int wing = offset; wing < kAflNameWings && used < count; wing++) {
    char* name = cdr_afl_name(code, wing);
    for (int b = 0; b < kAflNameBytes && used < count; b++) {
      const uint8_t c = in[used++];
      if (name) name[b] = (char)c;
      if (c == 0) break;
    }
    // the program reads the field as a text: it ends in a zero byte
    if (name) name[kAflNameBytes - 1] = 0;
  }
}
