// hl_least_screens.cpp -- the least settings screens: each shows only the
// window background the frame has drawn. Replaced when the settings screens
// land.
// Runs: main thread. Writes nothing but what screen 14's first tab edits.

#include "screens/WINDOWS.h"
#include "screens/hl_dataout.h"

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "devices/Hl_JOY.h"
#include "shell/HL_BTN.h"

void manage_apt() {}
void manage_dat() {}
void manage_wxr() {}
void manage_tim() {}
void manage_wgt() {}
void manage_rel() {}
void manage_acf() {}
void manage_qfl() {}
void manage_snd() {}
void manage_ren() {}
void manage_fdr() {}
// Screen 14: its three tabs; only the first, the axis and button
// assignment, has its content yet.
void manage_joy() {
  BTN_fillwin(1, 1);
  BTN_tab(0, 0, &stg.joyW_tab, 0, stl.text[374]);
  BTN_tab(1, 0, &stg.joyW_tab, 1, stl.text[375]);
  BTN_tab(2, 0, &stg.joyW_tab, 2, stl.text[376]);
  if (stg.joyW_tab == 0) JOY_assign_axis();
}
void manage_wrn() {}
void manage_wrl() {}
void manage_ins() {}
void manage_env() {}
void manage_vew() {}
void manage_pln() {}

void part_rep(int, float*) {}
