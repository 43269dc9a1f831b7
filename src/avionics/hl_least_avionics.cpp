// hl_least_avionics.cpp -- the least head-up display: nothing is
// drawn or operated. Replaced when those land.
// Runs: main thread. Writes nothing.

#include "avionics/p_hud.h"

void HUD_reg_plot(int) {}
void HUD_HOOPS_plot() {}
