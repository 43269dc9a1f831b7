// OLD_dashbool.cpp -- the legacy switches and buttons: gear lights,
// magneto-starter knobs, toggles, the ammeter/voltmeter and bleed-air
// selectors and the pressurisation test button.
// Runs: main thread, inside the legacy panel pass (or a command naming a
// switch type).
// Reads: mnw (pointer, buttons, clocks), veh[0].gear, veh[0].engn,
// flt[0].gear_handle, the instrument context.  Writes: stg (switches,
// start and test times), flt[0].engn[].ignition, ins_type for a command.
#include "core/hl_types.h"
#include "legacy_panel/OLD_hitbox.h"
#include "legacy_panel/OLD_prims.h"
#include "legacy_panel/OLD_switches.h"

namespace {

// Magneto positions: off, right, left, both; a turbine's igniter knob
// knows only off and on (both).
constexpr int MAG_OFF = 0, MAG_BOTH = 3;

// The on/off setting a toggle type stands for, and its array's length.
int32_t* toggle_of(int type, int n) {
  if (type == 93) return n >= 0 && n < 2 ? &stg.inverter[n] : nullptr;
  if (n < 0 || n > 7) return nullptr;
  switch (type) {
    case 90: return &stg.fuel_pump[n];
    case 91: return &stg.igniter[n];
    case 92: return &stg.generator[n];
    case 94: return &stg.fadec_on[n];
    case 95: return &stg.idle_speed[n];
  }
  return nullptr;
}

void gear_light(int n) {
  if (n < 0 || n > 9) return;
  const float d = veh[0].gear[n].dep_rat;
  if (flt[0].gear_handle) {
    // Down and locked is green; anything short of it red.
    OLD_plot_INS_handle(0, 0, d > 0.99f ? 1 : 0);
  } else if (d >= 0.01f) {
    OLD_plot_INS_handle(0, 0, 0);
  } else if (OLD_but_mouse_region(-6, -6, 6, 6, 1)) {
    // Up and dark: pressed, the lamp shows it works.
    OLD_plot_INS_handle(0, 0, 1);
  }
}

void magneto_starter(int n) {
  if (n < 0 || n > 7) return;
  int32_t& ign  = flt[0].engn[n].ignition;
  const int step = OLD_knob_step();
  // A turn only on a short click; a held button is the starter.
  if (step != 0 && mnw.delay_dragging == 0) ign = ign + step < MAG_OFF ? MAG_OFF : ign + step > MAG_BOTH ? MAG_BOTH : ign + step;
  const int held = OLD_but_mouse_region(-12, -12, 12, 12, 1);
  // The starter turns for two flight-model periods past the last frame it
  // was held in, so it never drops out between two flight-model steps.
  if (held && mnw.delay_dragging && ins_esys) stg.start_time[n] = mnw.totl_time + 2.0f * mnw.prd_FM;
  OLD_plot_INS_handle(0, 0, stg.start_time[n] > mnw.totl_time ? ign + 1 : ign);
  const int kind = veh[0].engn[n].engn_type;
  if (kind != ENGN_PISTON_CARB && kind != ENGN_PISTON_INJ) {
    if (ign == 1) ign = MAG_BOTH;
    if (ign == 2) ign = MAG_OFF;
  }
}

// Bleed air: the selector knows off (0) and on (5).
constexpr int BLEED_ON = 5;
void bleed_air(int command) {
  int mode = stg.bleed_air_mode == BLEED_ON ? 1 : stg.bleed_air_mode;
  mode += OLD_knob_step();
  mode = mode < 0 ? 0 : mode > 1 ? 1 : mode;
  stg.bleed_air_mode = mode ? BLEED_ON : 0;
  if (command == OLD_DASH_PANEL_PASS) OLD_plot_INS_handle(0, 0, mode ? 1 : 0);
}

}  // namespace

void OLD_update_dashbool(int command, int instance) {
  if (command != OLD_DASH_PANEL_PASS) ins_type = command;
  const int type = ins_type;
  const int n    = instance;
  if (type >= 90 && type <= 95) {
    int32_t* st = toggle_of(type, n);
    if (!st) return;
    if (OLD_but_mouse_region(-12, -12, 12, 12, 0) || command == type) *st = *st == 0 ? 1 : 0;
    // One cell whatever the switch: drawn while it is on.
    if (command == OLD_DASH_PANEL_PASS && *st) OLD_plot_INS_handle(0, 0, 0);
  } else if (type == 96) {
    if (n < 0 || n > 7) return;
    // Volts while held and for a tenth of a second after.
    if (OLD_but_mouse_region(-12, -12, 12, 12, 1) || command == 96) stg.amvo_timeout[n] = mnw.totl_time + 0.1f;
  } else if (type == 82 || type == 84) {
    if (command == OLD_DASH_PANEL_PASS && ins_esys) gear_light(n);
  } else if (type == 87 || type == 88) {
    magneto_starter(n);
  } else if (type == 395) {
    bleed_air(command);
  } else if (type == 396) {
    if (OLD_but_mouse_region(-8, -13, 16, 11, 0) || command == 396) stg.press_test_timeout = mnw.totl_time + 0.2f;
  }
  // 83, 85, 86 (other gear lights), 89 (push-button starter) and 630 (APU)
  // reach here from the panel pass and do nothing.
}
