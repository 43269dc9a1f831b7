// hl_least_avionics.cpp -- the least radios: nothing is tuned. Replaced
// when the avionics land.
// Runs: main thread. Writes nothing.

#include "avionics/hl_least_avionics.h"

void HUD_reg_plot(int) {}
void NAVinc(int32_t*, int, int) {}
void COMinc(int32_t*, int, int) {}
void ADFinc(int32_t*, int, int) {}
void XPNinc(int32_t*, int, int) {}
void update_GPS(int) {}
void update_XPNDR(int) {}
void HUD_HOOPS_plot() {}
