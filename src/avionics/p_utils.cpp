// p_utils.cpp -- radio frequency and transponder code stepping.
// Runs: main thread. Reads and writes only the int it is handed.
//
// Sums are taken in 64 bits: plug-ins and received data may leave any int in
// a radio field, and a knob may be handed any step; the band wraps are the
// modulo forms of "add the band width while below, subtract while above".

#include "avionics/p_utils.h"

namespace {

// a mod m in 0 to m - 1 (m > 0), whatever the sign of a.
int64_t wrap_mod(int64_t a, int64_t m) {
  const int64_t r = a % m;
  return r < 0 ? r + m : r;
}

// The MHz wheel and the hundredths wheel of one NAV or COM value; the band
// is lo_MHz to hi_MHz.
void step_channel(int32_t* frequency, int step, int digit, int64_t lo_MHz, int64_t hi_MHz) {
  int64_t MHz = *frequency / 100;
  int64_t hun = *frequency % 100;  // negative for a negative value
  if (digit == 1) MHz = lo_MHz + wrap_mod(MHz + step - lo_MHz, hi_MHz - lo_MHz + 1);
  if (digit == 2) hun = wrap_mod(hun + (step >= 0 ? 2 : -2), 100);
  // The raster of 25 kHz channels shown with two decimals: .x0 .x2 .x5 .x7.
  switch (hun % 10) {
    case 1: case 3: case 6: case 8: hun -= 1; break;
    case 4: case 9:                 hun += 1; break;
    default: break;
  }
  hun = wrap_mod(hun, 100);  // 99 snapped to 100 is 0: no carry into the MHz
  // Only a value outside every band can leave the int range here; it wraps.
  *frequency = static_cast<int32_t>(static_cast<uint32_t>(MHz * 100 + hun));
}

// Splits 'value' into 'count' decimal digits (most significant first) as
// (value / 10^k) % 10, steps digit 'digit' (1-based) by 'step' wrapped into
// 0 to base - 1, and joins them again: higher digits are dropped.
int32_t step_digit(int32_t value, int step, int digit, int count, int64_t base) {
  int64_t d[4] = {};
  int64_t p    = 1;
  for (int k = count - 1; k >= 0; k--, p *= 10) d[k] = (value / p) % 10;
  if (digit >= 1 && digit <= count) d[digit - 1] = wrap_mod(d[digit - 1] + step, base);
  int64_t out = 0;
  for (int k = 0; k < count; k++) out = out * 10 + d[k];
  return static_cast<int32_t>(out);
}

}  // namespace

void NAVinc(int32_t* frequency, int step, int digit) { step_channel(frequency, step, digit, 108, 117); }
void COMinc(int32_t* frequency, int step, int digit) { step_channel(frequency, step, digit, 118, 136); }
void ADFinc(int32_t* frequency, int step, int digit) { *frequency = step_digit(*frequency, step, digit, 3, 10); }
void XPNinc(int32_t* code, int step, int digit) { *code = step_digit(*code, step, digit, 4, 8); }
