// hl_least_avionics.h -- what the key commands call of the radios and the
// GPS, in their least form until the avionics land.
// Runs: main thread.
#pragma once

#include <cstdint>

// Step a radio frequency or the transponder code by 'step' units of digit
// group 'digit'.
void NAVinc(int32_t* frequency, int step, int digit);
void COMinc(int32_t* frequency, int step, int digit);
void ADFinc(int32_t* frequency, int step, int digit);
void XPNinc(int32_t* code, int step, int digit);
// Draws the head-up display element of panel slot 'slot'; the least form
// draws nothing.
void HUD_reg_plot(int slot);
// Presses a GPS button (10 to 13) or turns a knob (-3 to 3).
void update_GPS(int button);
// 1: the transponder's ident.
void update_XPNDR(int button);
// The hoop course of the head-up display in the world. The least form draws
// nothing.
void HUD_HOOPS_plot();
