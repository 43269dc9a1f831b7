// p_utils.h -- the one set of rules by which every knob, key and hardware
// switch steps a radio frequency or the transponder code.
// Runs: main thread (panel pass, key handling, serial devices); each call
// works in place on the one int it is handed and keeps no state.
#pragma once

#include <cstdint>

// NAV (108 to 117 MHz) and COM (118 to 136 MHz) frequencies, MHz x 100 +
// hundredths on the 25 kHz raster shown with two decimals (.x2 is .x25,
// .x7 is .x75). 'digit' 1 moves the MHz by 'step', wrapped into the band;
// 2 moves the hundredths one channel up (step >= 0, so 0 counts as up) or
// down, never carrying into the MHz. Every call, whatever 'digit', snaps the
// hundredths onto the raster: endings 1, 3, 6, 8 lose one, 4 and 9 gain one.
void NAVinc(int32_t* frequency, int step, int digit);
void COMinc(int32_t* frequency, int step, int digit);
// ADF frequency, whole kHz as three digits: 'digit' 1 hundreds, 2 tens,
// 3 units moves by 'step', wrapped 0 to 9 without borrow or carry. Digits
// above the hundreds are dropped on every call.
void ADFinc(int32_t* frequency, int step, int digit);
// Transponder code, four octal digits written as decimal digits (1200):
// 'digit' 1 thousands to 4 units moves by 'step', wrapped 0 to 7. Digits
// above the thousands are dropped; a digit not stepped is kept as it is,
// even an 8 or 9 written from elsewhere.
void XPNinc(int32_t* code, int step, int digit);
