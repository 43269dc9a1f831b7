// p_clocks.cpp -- the analogue clock, the digital timers and the HM
// chronometer: the simulator's times and its one shared stopwatch.
// Runs: main thread, inside the panel pass, once per slot of these types.
// Reads: the instrument context, mnw (times, stopwatch, mouse). Writes: the
// stopwatch (mnw.timr_time, mnw.timer_running), the statics below, the
// OpenGL state. The buttons answer with or without power.

#include <cmath>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "panel/hl_least_panel.h"
#include "panel/p_eng_gauges.h"
#include "panel/p_inline.h"

int   CLOCK_mode         = 1;  // every timer: 0 UTC, 1 local, 2 date, 3 stopwatch
int   CLOCK_time_is_GMT  = 0;  // the HM chronometer shows UTC
float CLOCK_date_timeout = 0;  // s of mnw.totl_time: the HM chronometer shows the date until then

void CLOCK_test_reset() {
  CLOCK_mode = 1, CLOCK_time_is_GMT = 0;
  CLOCK_date_timeout = 0;
}

// Whole units of a time, held within reach of an int (a value that is not
// finite is 0).
static double ck_trunc(double v) { return std::isfinite(v) ? std::trunc(std::fmin(std::fmax(v, -1e9), 1e9)) : 0.0; }

static void ck_hours_minutes(float t, int* left, int* right) {
  const double s = ck_trunc(t);
  *left          = (int)ck_trunc(s / 3600.0);
  *right         = (int)std::fmod(ck_trunc(s / 60.0), 60.0);
}
// The date on a 30-day month: month and day, both from 1.
static void ck_date(int* left, int* right) {
  const int d = mnw.locl_date_jan1;
  *left = d / 30 + 1, *right = d % 30 + 1;
}

void CLOCK_timer_pair(int mode, int* left, int* right) {
  switch (mode) {
    case 0: ck_hours_minutes(mnw.zulu_time, left, right); return;
    case 1: ck_hours_minutes(mnw.locl_time, left, right); return;
    case 2: ck_date(left, right); return;
    default: {
      const double t = ck_trunc(mnw.timr_time);
      *left = (int)ck_trunc(t / 60.0), *right = (int)std::fmod(t, 60.0);
      return;
    }
  }
}

// Two digit pairs and a colon at height y: the left pair at xl, the colon
// at xc, the right pair at xr, for a strip of the font's cells (6 texels
// wide); a strip of larger cells spaces them by as much more, so that its
// digits neither overlap nor crowd the colon (the chronometer on the
// airliner's engine block draws twice the font's size to read at 0.5).
static void ck_pairs(float xl, float xc, float xr, float y, int left, int right) {
  const float cell = tex_dx_vis[3] / NUM_DIM, k = cell > 0.0f ? cell / 6.0f : 1.0f;
  xl *= k, xc *= k, xr *= k;
  NUM_readout(xl, y, left, 2, 0);
  NUM_readout(xr, y, right, 2, 0);
  // The colon, band 0 of the two-band strip.
  const float X = std::round(xc * ins_size + mnw.win_x), Y = std::round(y * ins_size + mnw.win_y);
  glBegin(GL_QUADS);
  NUM_plot_dig_INLOOP(X, Y, NUM_colon, 0, 3, 2.0f);
  glEnd();
}

void update_clock() {
  PANEL_test_note("update_clock");
  const double t = std::isfinite(mnw.locl_time) ? mnw.locl_time : 0.0;
  const double h = t / 3600.0, H = std::trunc(h);
  const double m = t / 60.0 - 60.0 * H, M = std::trunc(m);
  const double s = t - 3600.0 * H - 60.0 * M;
  // Hour, minute and second hands, drawn with or without power.
  plot_ins_overlay(0, 0, (float)std::fmod(h * 30.0, 360.0), 2, 3, 0, 1, 1);
  plot_ins_overlay(0, 0, (float)(m * 6.0), 1, 3, 0, 1, 1);
  plot_ins_overlay(0, 0, (float)(s * 6.0), 0, 3, 0, 1, 1);
}

namespace {
struct timer_row {
  int   type;
  float a, c, b;  // buttons' height, their distance from the centre, the display's height
};
constexpr timer_row TIMER_ROWS[] = {{168, -15, 16, 6}, {169, -11, 13, 6}, {170, -22, 15, 9}, {171, -22, 12, 5}};
static_assert(sizeof(TIMER_ROWS) / sizeof(TIMER_ROWS[0]) == 4, "types 168 to 171");
}  // namespace

void update_timer() {
  PANEL_test_note("update_timer");
  const int t = ins_type;
  if (t < 168 || t > 171) return;
  const timer_row& r = TIMER_ROWS[t - 168];
  // Left button: the next mode (only 171 reaches UTC).
  if (but_mouse_region(-r.c - 8, r.a - 8, -r.c + 8, r.a + 8, 0)) {
    CLOCK_mode = (CLOCK_mode + 1) % 4;
    if (CLOCK_mode == 0 && t != 171) CLOCK_mode = 1;
  }
  const bool left_held = in_ins_box(-r.c - 8, r.a - 8, -r.c + 8, r.a + 8) && mnw.now_dragging;
  // Right button: the stopwatch shown, then start, stop, reset.
  if (but_mouse_region(r.c - 8, r.a - 8, r.c + 8, r.a + 8, 0)) {
    CLOCK_mode = 3;
    if (mnw.timer_running)
      mnw.timer_running = 0;
    else if (mnw.timr_time == 0.0f)
      mnw.timer_running = 1;
    else
      mnw.timr_time = 0;
  }
  const bool right_held = in_ins_box(r.c - 8, r.a - 8, r.c + 8, r.a + 8) && mnw.now_dragging;
  plot_ins_overlay(-r.c, r.a, 0, left_held ? 1 : 0, 4, 0, 0, 0);
  plot_ins_overlay(r.c, r.a, 0, right_held ? 3 : 2, 4, 0, 0, 0);
  if (!ins_esys) return;
  if (t == 170) plot_ins_overlay(0, 2, 0, CLOCK_mode - 1, 3, 1, 0, 2);
  if (t == 171) plot_ins_overlay(0, -5, 0, CLOCK_mode, 4, 1, 0, 2);
  int left = 0, right = 0;
  CLOCK_timer_pair(CLOCK_mode, &left, &right);
  ck_pairs(-14, -2, 3, r.b, left, right);
}

void update_HM_chrono() {
  PANEL_test_note("update_HM_chrono");
  // Reset and date act while held; start/stop and UTC/local on a click.
  const bool reset = but_mouse_region(-49, 22, -25, 46, 1) != 0;
  if (reset) mnw.timr_time = 0;
  const bool date = but_mouse_region(25, 22, 49, 46, 1) != 0;
  if (date) CLOCK_date_timeout = mnw.totl_time + 3.0f;
  if (but_mouse_region(-46, -52, -22, -28, 0)) mnw.timer_running = mnw.timer_running ? 0 : 1;
  if (but_mouse_region(22, -52, 46, -28, 0)) CLOCK_time_is_GMT = CLOCK_time_is_GMT ? 0 : 1;
  plot_ins_overlay(-37, 34, 0, reset ? 5 : 4, 8, 0, 0, 0);
  plot_ins_overlay(37, 34, 0, date ? 7 : 6, 8, 0, 0, 0);
  plot_ins_overlay(-34, -40, 0, mnw.timer_running ? 1 : 0, 8, 0, 0, 0);
  plot_ins_overlay(34, -40, 0, 2 + (CLOCK_time_is_GMT ? 1 : 0), 8, 0, 0, 0);
  if (ins_esys) {
    int left = 0, right = 0;
    if (mnw.totl_time < CLOCK_date_timeout)
      ck_date(&left, &right);
    else
      ck_hours_minutes(CLOCK_time_is_GMT ? mnw.zulu_time : mnw.locl_time, &left, &right);
    ck_pairs(-12, -2, 2, 15, left, right);
    CLOCK_timer_pair(3, &left, &right);
    ck_pairs(-12, -2, 2, -18, left, right);
  }
  // The sweep hand, one turn a minute, always.
  const float sweep = std::isfinite(mnw.timr_time) ? std::fmod(mnw.timr_time, 60.0f) * 6.0f : 0.0f;
  plot_ins_overlay(0, 0, sweep, 0, 3, 0, 1, 1);
}
