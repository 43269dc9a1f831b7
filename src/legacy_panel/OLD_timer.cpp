// OLD_timer.cpp -- the legacy panel's digital timer and chronometer heads:
// a display button (timer or time of day), a start/stop/reset button and
// one read-out.
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
// Reads: mnw (timer, time of day, mouse), msc.show_hotspots, ins_type,
// ins_size, ins_esys. Writes: the heads' display, mnw.timer_running,
// mnw.timr_time, mnw.cursor_type.
#include <cmath>

#include "OLD_controls.h"
#include "OLD_hitbox.h"
#include "OLD_drawers.h"
#include "OLD_prims.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"

namespace {

int tmr_mode = 0;  // 0 the timer, 1 the time of day: one for every head

// Seconds as a whole number, dropping the fraction; a time that is no
// number reads 0, one beyond the int range its nearest limit.
long long tmr_whole(double v) {
  if (!(v == v)) return 0;
  const double t = std::trunc(v);
  if (t > 2147483647.0) return 2147483647;
  if (t < -2147483648.0) return -2147483648LL;
  return (long long)t;
}

// 'v' in decimal, at least 'width' digits with leading zeros, at *p.
void tmr_put_number(long long v, int width, char*& p, const char* end) {
  char digits[24];
  int  n   = 0;
  bool neg = v < 0;
  unsigned long long u = neg ? 0ULL - (unsigned long long)v : (unsigned long long)v;
  do {
    digits[n++] = int_to_chr((int)(u % 10));
    u /= 10;
  } while (u && n < 20);
  while (n < width && n < 20) digits[n++] = '0';
  if (neg && p < end) *p++ = '-';
  while (n > 0 && p < end) *p++ = digits[--n];
}

struct tmr_style {
  float y0;
  int   font, colour;
};
tmr_style tmr_style_of(int type) {
  switch (type) {
    case 169: return {-10.0f, 113, 44};
    case 170: return {-25.0f, 115, 0};
    case 171: return {-25.0f, 113, 44};
    default: return {-10.0f, 115, 0};
  }
}

}  // namespace

int& OLD_timer_mode() { return tmr_mode; }

void OLD_timer_text(int m, char* out, int size) {
  if (size <= 0) return;
  char*       p   = out;
  const char* end = out + size - 1;
  if (m == 0) {
    const long long t = tmr_whole(mnw.timr_time);
    tmr_put_number(t / 60, 2, p, end);
    if (p < end) *p++ = ':';
    tmr_put_number(t % 60 < 0 ? -(t % 60) : t % 60, 2, p, end);
  } else {
    const long long h = tmr_whole((float)(mnw.locl_time / 3600.0f));
    const long long m2 = tmr_whole(mnw.locl_time / 60.0f - 60.0f * (float)h);
    tmr_put_number(h, 2, p, end);
    if (p < end) *p++ = ':';
    tmr_put_number(m2, 2, p, end);
  }
  *p = 0;
}

void OLD_update_timer() {
  if (!ins_esys) return;
  const tmr_style st = tmr_style_of(ins_type);
  if (OLD_but_mouse_region(-23.0f, st.y0 - 8.0f, -7.0f, st.y0 + 8.0f, 0)) tmr_mode = tmr_mode ? 0 : 1;
  if (OLD_but_mouse_region(7.0f, st.y0 - 8.0f, 23.0f, st.y0 + 8.0f, 0) && tmr_mode == 0) {
    // Start, stop, reset in turn.
    if (mnw.timer_running) mnw.timer_running = 0;
    else if (mnw.timr_time == 0.0f) mnw.timer_running = 1;
    else mnw.timr_time = 0.0f;
  }
  char text[500];
  OLD_timer_text(tmr_mode, text, (int)sizeof text);
  OLD_OGL_string(st.colour, -15.0f, 4.0f * ins_size, text, 9999.0f, st.font);
}

void OLD_controls_test_reset() {
  for (int w = 0; w < 4; ++w) OLD_trim_wheel_state(w) = {};
  OLD_thermo_metric_units() = 0;
  tmr_mode                  = 0;
}
