// hl_rel.cpp -- screen 7, equipment failures: how each of the 590 failures
// of the user's aircraft comes about (its mode and the number that goes
// with it), the general mean time between failures, and one button that
// repairs everything.
// Runs: every frame while screen 7 is up (manage_rel, from the application
// frame). Reads: veh[0] (engine count, panel slots), the instrument
// catalogue, flt[0] speed and altitude.  Writes: flt[0].fail_stat,
// fail_tm_v, engn[].bat_volt, gear[].tire_drag_dis; stg.relW_tab, insWtab,
// real_MTBF_hours and the over-limit flags.

#include "screens/WINDOWS.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/hl_catalogue.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "shell/HL_BTN.h"

namespace {

// A row's caption: a language text by number, or the literal when given.
struct Caption {
  int         text;
  const char* literal;
};
std::string caption(Caption c) { return c.literal ? std::string(c.literal) : stl.text[c.text]; }

// The id range of each tab; tab 0 has none (first > last).
struct TabIds {
  int first, last;
};
constexpr TabIds TAB_IDS[] = {{0, -1},    {0, 25},    {26, 325},  {326, 365}, {366, 375},
                              {376, 423}, {424, 487}, {488, 551}, {552, 589}};
constexpr int    TAB_LABELS[] = {544, 976, 31, 977, 26, 940, 941, 33, 942};
static_assert(std::size(TAB_IDS) == REL_TABS && std::size(TAB_LABELS) == REL_TABS);

constexpr int PANEL_FIRST = FAIL_ID_PANEL_SLOT0;         // 26: panel slot 0
constexpr int ENGINE_FIRST = 376, ENGINE_LAST = 551;      // 22 kinds of eight
constexpr int SET_SLOTS = 50, SET_COLUMN = 25;            // the instrument tab's sets

// The 22 per-engine kinds in id order, eight ids each.
constexpr Caption ENGINE_KINDS[] = {
    {334, nullptr}, {19, nullptr},  {584, nullptr}, {30, nullptr}, {338, nullptr}, {335, nullptr},
    {336, nullptr}, {337, nullptr}, {0, "lo batt voltage"}, {520, nullptr}, {523, nullptr}, {0, "runway ITT"},
    {0, "compressor stall"}, {0, "fuel fluctuation"},
    {0, "engine RPM indication"}, {0, "prop RPM indication"}, {0, "N1 indication"}, {0, "N2 indication"},
    {0, "torque indication"}, {0, "fuel flow indication"}, {0, "MPR/EPR indication"}, {0, "ITT indication"}};
static_assert(std::size(ENGINE_KINDS) * 8 == ENGINE_LAST - ENGINE_FIRST + 1);
// Column x of each kind pair: tab 5 in three columns, tabs 6 and 7 in four.
constexpr float ENGINE_PAIR_X[] = {165, 485, 805, 150, 400, 650, 900, 150, 400, 650, 900};

// Place and caption of a row of tabs 1, 3, 4, 5 to 8 (not the panel tab):
// its column x and row number r.
bool fixed_row(int id, float* x, int* r, Caption* c) {
  const auto set = [&](float x_, int r_, Caption c_) {
    *x = x_, *r = r_, *c = c_;
    return true;
  };
  static const char* const sensors[] = {"pitot-tube #1 blockage", "pitot-tube #2 blockage", "static-port #1 blockage",
                                        "static-port #2 blockage", "static-port #1 error", "static-port #2 error"};
  static const char* const systems[] = {"throttle jam at idle", "throttle jam at max", "throttle jam at current",
                                        "APU pressurization pump", "slow depressurization", "rapid depressurization"};
  static const char* const hydraulics[] = {"flight-con hydraulic pump #1",          "flight-con hydraulic pump #2",
                                           "flight-con hydraulic containment #1",   "flight-con hydraulic containment #2",
                                           "flight-con hydraulic overpressure #1", "flight-con hydraulic overpressure #2"};
  // Tab 1: sensors and instruments.
  if (id == 0) return set(160, 0, {292, nullptr});
  if (id == 1) return set(160, 1, {27, nullptr});
  if (id <= 7) return set(160, id, {0, sensors[id - 2]});
  if (id <= 15) return set(485, id - 8, {id + 285, nullptr});
  if (id == 16) return set(485, 8, {0, "AOA indicator"});
  if (id <= 24) return set(805, id - 17, {id + 963, nullptr});
  if (id == 25) return set(805, 8, {0, "transponder"});
  // Tab 3: actuators, brakes, throttle jams, pressurisation.
  if (id >= 326 && id <= 338) return set(165, id - 326, {id - 25, nullptr});
  if (id == 339) return set(485, 0, {0, "gear actuator elec or hydraulic system"});
  if (id == 340) return set(485, 1, {0, "flap actuator elec or hydraulic system"});
  if (id >= 341 && id <= 350) return set(485, id - 339, {id - 27, nullptr});
  if (id == 351) return set(485, 12, {0, "left brakes"});
  if (id == 352) return set(485, 13, {0, "right brakes"});
  if (id >= 353 && id <= 359) return set(805, id - 353, {id - 29, nullptr});
  if (id >= 360 && id <= 365) return set(805, id - 353, {0, systems[id - 360]});
  // Tab 4: flight-control hydraulics and electrics.
  if (id >= 366 && id <= 371) return set(165, id - 366, {0, hydraulics[id - 366]});
  if (id == 372 || id == 373) return set(485, id - 372, {id - 40, nullptr});
  if (id == 374 || id == 375) return set(485, id - 372, {0, id == 374 ? "inverter #1" : "inverter #2"});
  // Tabs 5 to 7: one row per engine the aircraft has.
  if (id >= ENGINE_FIRST && id <= ENGINE_LAST) {
    const int kind = (id - ENGINE_FIRST) / 8, e = (id - ENGINE_FIRST) % 8;
    if (e >= veh[0].num_engines) return false;
    return set(ENGINE_PAIR_X[kind / 2], (kind % 2) * 8 + e, ENGINE_KINDS[kind]);
  }
  // Tab 8: structure.
  if (id >= 552 && id <= 563) return set(165, id - 552, {id + 656, nullptr});
  if (id >= 564 && id <= 573) return set(485, id - 564, {id + 656, nullptr});
  if (id >= 574 && id <= 589) return set(805, id - 574, {id + 666, nullptr});
  return false;
}

// The panel tab's row of failure id (26 to 325) in set k: only a slot of
// that set holding an instrument that needs power. Types from the aircraft
// file outside the catalogue count as no instrument.
bool panel_row(int id, int k, float* x, float* y, std::string* label) {
  const int s = id - PANEL_FIRST;
  if (s < SET_SLOTS * k || s > SET_SLOTS * k + SET_SLOTS - 1) return false;
  const int type = veh[0].ins_type[s];
  if (type < 0 || type >= INS_TYPE_COUNT || ins_powr[type] == 0) return false;
  const int j = s - SET_SLOTS * k;
  *x          = 300.0f + 450.0f * (float)(j / SET_COLUMN);
  *y          = mnw.win_dy - 120.0f - 25.0f * (float)(j % SET_COLUMN);
  *label      = util_file_name(ins_path[type]);
  return true;
}

// Everything back to working: every failure random by the general mean
// time, the batteries charged, the over-limit flags cleared.
void repair_all() {
  std::fill(std::begin(flt[0].fail_stat), std::end(flt[0].fail_stat), (uint8_t)FAIL_STAT_MTBF);
  for (auto& e : flt[0].engn) e.bat_volt = 1.0f;
  stg.over_g = stg.over_vne = stg.over_vfe = stg.over_vle = 0;
}

}  // namespace

void util_set_fail_sit(int id, float x, float y, const std::string& label) {
  if (id < 0 || id >= FLT_FAIL_IDS) return;
  int       m      = flt[0].fail_stat[id];
  const int picked = BTN_textlist(x, y, &m, stl.text[93], label);
  flt[0].fail_stat[id] = (uint8_t)std::clamp(m, 0, (int)FAIL_STAT_FAILED);
  int   text  = 0;
  float start = 0.0f;
  switch (flt[0].fail_stat[id]) {
  case FAIL_STAT_MEAN: text = 89, start = 1.0f; break;
  case FAIL_STAT_TIME: text = 90, start = 1.0f; break;
  case FAIL_STAT_SPEED: text = 91, start = flt[0].ind_v_kts[0] + 10.0f; break;
  case FAIL_STAT_ALT: text = 92, start = con.mtrstoft * (float)flt[0].dob_ele + 100.0f; break;
  default: return;  // random by the mean time, on the key, failed: no number
  }
  // Picking the mode raises a smaller number to its starting value; later
  // frames let any value from 0 stand.
  BTN_flt_range(x + 85.0f, y, &flt[0].fail_tm_v[id], 5, 0, picked ? start : 0.0f, 99999.0f, stl.text[text]);
}

void manage_rel() {
  BTN_fillwin(1, 1);
  for (int t = 0; t < REL_TABS; ++t) {
    BTN_tab(t, 0, &stg.relW_tab, t, stl.text[TAB_LABELS[t]]);
    if (t == 0 && stg.relW_tab == 0)
      BTN_flt(mnw.win_dx / 2.0f - 100.0f, mnw.win_dy / 2.0f, &stg.real_MTBF_hours, 5, 0, 0, stl.text[190]);
  }
  const int tab = stg.relW_tab;
  if (tab == REL_TAB_PANEL) {
    BTN_frame1(1, mnw.win_dx / 2.0f, mnw.win_dy - 82.0f, mnw.win_dx, 0);
    static const char* const sets[] = {"Set 1", "Set 2", "Set 3", "Set 4", "Set 5", "Set 6"};
    for (int k = 0; k < 6; ++k) BTN_tab(k, 1, &stg.insWtab, k, sets[k]);
  }
  if (BTN_action(918.0f, mnw.win_dy - 35.0f, 0, 1, stl.text[283])) repair_all();

  if (tab >= 0 && tab < REL_TABS) {
    for (int id = TAB_IDS[tab].first; id <= TAB_IDS[tab].last; ++id) {
      if (tab == REL_TAB_PANEL) {
        float       x, y;
        std::string label;
        if (panel_row(id, stg.insWtab, &x, &y, &label)) util_set_fail_sit(id, x, y, label);
        continue;
      }
      float   x;
      int     r;
      Caption c;
      if (fixed_row(id, &x, &r, &c)) util_set_fail_sit(id, x, mnw.win_dy - 90.0f - 40.0f * (float)r, caption(c));
    }
  }
  // No tyre drags while the failures are set.
  for (auto& g : flt[0].gear) g.tire_drag_dis = 0.0f;
}
