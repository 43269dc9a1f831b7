// hl_least_panel.cpp -- the drawers of the panel that are not built yet:
// they draw nothing and tell a bound test recorder of each call (the built
// drawers tell it too); the legacy panel logs once.
// Runs: main thread. Writes xer (one line).

#include "panel/hl_least_panel.h"

#include "core/hl_types.h"

static void (*s_note)(const PanelDrawerCall&) = nullptr;

void PANEL_test_record_bind(void (*note)(const PanelDrawerCall&)) { s_note = note; }

void PANEL_test_note(const char* name, int a, int b, float value) {
  if (s_note) s_note(PanelDrawerCall{name, ins_type, ins_index, a, b, value});
}
static void least(const char* name, int a = 0, int b = 0, float value = 0.0f) { PANEL_test_note(name, a, b, value); }

void OLD_ins_loop() {
  // The legacy panel has no drawers yet: say so once per run, not per frame.
  static bool logged = false;
  least("OLD_ins_loop");
  if (logged) return;
  logged = true;
  xer << "OLD_ins_loop: " << veh[0].path << " carries a legacy panel, which this build does not draw.\n";
  xer.flush();
}

