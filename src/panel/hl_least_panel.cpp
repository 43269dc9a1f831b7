// hl_least_panel.cpp -- the drawers of the panel that are not built yet:
// they draw nothing and tell a bound test recorder of each call (the built
// drawers tell it too).
// Runs: main thread.

#include "panel/hl_least_panel.h"

#include "core/hl_types.h"

static void (*s_note)(const PanelDrawerCall&) = nullptr;

void PANEL_test_record_bind(void (*note)(const PanelDrawerCall&)) { s_note = note; }

void PANEL_test_note(const char* name, int a, int b, float value) {
  if (s_note) s_note(PanelDrawerCall{name, ins_type, ins_index, a, b, value});
}

