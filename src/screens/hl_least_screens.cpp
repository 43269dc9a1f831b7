// hl_least_screens.cpp -- the least settings screens: each shows its frame
// with the close boxes and a line saying it is not built yet. Replaced when
// the settings screens land.
// Runs: main thread. Writes nothing but what screen 14's first tab edits.

#include "screens/WINDOWS.h"

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "devices/Hl_JOY.h"
#include "shell/HL_BTN.h"

void manage_wgt() { BTN_screen_not_built(); }
void manage_rel() { BTN_screen_not_built(); }
void manage_acf() { BTN_screen_not_built(); }
void manage_snd() { BTN_screen_not_built(); }
void manage_ren() { BTN_screen_not_built(); }
void manage_fdr() { BTN_screen_not_built(); }
// Screen 14: its three tabs; only the first, the axis and button
// assignment, has its content yet.
void manage_joy() {
  BTN_fillwin(1, 1);
  BTN_tab(0, 0, &stg.joyW_tab, 0, stl.text[374]);
  BTN_tab(1, 0, &stg.joyW_tab, 1, stl.text[375]);
  BTN_tab(2, 0, &stg.joyW_tab, 2, stl.text[376]);
  if (stg.joyW_tab == 0) JOY_assign_axis();
}
void manage_wrn() { BTN_screen_not_built(); }
void manage_ins() { BTN_screen_not_built(); }
void manage_vew() { BTN_screen_not_built(); }
void manage_pln() { BTN_screen_not_built(); }
