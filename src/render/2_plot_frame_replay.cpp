// 2_plot_frame_replay.cpp -- the replay controls across the top of the
// window: time readout, time bar with knob and recorded marks, and the nine
// buttons that choose how the replay moves.
// Runs: main thread, inside the overlay pass, once per frame while a replay
// plays. Reads mnw (window, canvas offsets, mouse, totl_time, replay_mode),
// pat.lotime, pat.hitime, pat.mark. Writes mnw.totl_time (clicks and drags
// on the bar or a mark) and mnw.replay_mode (button presses), nothing else.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/hl_types.h"
#include "core/hl_types_net.h"
#include "flightmodel/FLTUTIL.h"
#include "render/2_plot_frame.h"
#include "shell/HL_GRAPH.h"

// Everything in the interface's text colour; backing boxes at half alpha.
static const int REPLAY_COL = 41;
// Columns a character of the mono-spaced font takes.
static const float MONO_ADVANCE = 6.0f;

// The nine buttons: offset of the centre from the canvas centre. The modes
// are the button numbers 1 to 9 (to the first time, back fast, back, back
// slow, pause, forward slow, forward, forward fast, to the last time).
static const float BUTTON_DX[9] = {-84, -64, -41, -23, 0, 23, 41, 64, 84};

// A triangle pointing left (dir -1) or right (+1): tip at (tip_x, y), back
// edge at back_x spanning y +- 5. Two slanted edges, then the back edge.
static void triangle(float alpha, float tip_x, float back_x, float y) {
  OGL_line(REPLAY_COL, alpha, back_x, y + 5.0f, tip_x, y);
  OGL_line(REPLAY_COL, alpha, tip_x, y, back_x, y - 5.0f);
  OGL_line(REPLAY_COL, alpha, back_x, y + 5.0f, back_x, y - 5.0f);
}

static void button_glyph(int i, float alpha, float bx, float by) {
  switch (i) {
    case 1:
    case 9: OGL_framerect(REPLAY_COL, alpha, bx - 5, by - 5, 10, 10); break;
    case 2:
      triangle(alpha, bx - 10, bx, by);
      triangle(alpha, bx, bx + 10, by);
      break;
    case 3: triangle(alpha, bx - 5, bx + 5, by); break;
    case 4:
      triangle(alpha, bx, bx + 10, by);
      OGL_framerect(REPLAY_COL, alpha, bx - 5, by - 5, 4, 10);
      break;
    case 5:
      OGL_framerect(REPLAY_COL, alpha, bx - 5, by - 5, 4, 10);
      OGL_framerect(REPLAY_COL, alpha, bx + 1, by - 5, 4, 10);
      break;
    case 6:
      triangle(alpha, bx, bx - 10, by);
      OGL_framerect(REPLAY_COL, alpha, bx + 1, by - 5, 4, 10);
      break;
    case 7: triangle(alpha, bx + 5, bx - 5, by); break;
    case 8:
      triangle(alpha, bx, bx - 10, by);
      triangle(alpha, bx + 10, bx, by);
      break;
    default: break;
  }
}

// The clock label of a replay time t, in 'out' (at least 24 bytes): minutes
// and seconds to the hundredth below the hour ("09:55.34"), hours, minutes
// and whole seconds from it on ("1:02:03"), a minus before a time below
// zero. Every field stays in its range: the time is rounded to what the label
// shows before it is split, so 59.999 s reads "01:00.00", never "00:60.00".
// A time that is not finite, or of 100,000 hours or more, reads "--:--.--".
static void replay_clock_text(float t, char* out, size_t size) {
  constexpr double MAX_SEC = 100000.0 * 3600.0;
  const double     a       = std::fabs((double)t);
  if (!(a < MAX_SEC)) {
    snprintf(out, size, "--:--.--");
    return;
  }
  const char*     sign       = t < 0.0f && a >= 0.005 ? "-" : "";
  const long long hundredths = std::llround(a * 100.0);
  if (hundredths < 360000) {
    snprintf(out, size, "%s%02d:%02d.%02d", sign, (int)(hundredths / 6000), (int)(hundredths / 100 % 60),
             (int)(hundredths % 100));
  } else {
    const long long s = std::llround(a);
    snprintf(out, size, "%s%lld:%02d:%02d", sign, s / 3600, (int)(s / 60 % 60), (int)(s % 60));
  }
}

void WORLD_replay_controls() {
  const float Y  = (float)mnw.y_res_now;
  const float L  = mnw.extra_sx + 8.0f;     // the bar's ends: 8 in from the canvas sides
  const float R  = mnw.extra_sx + 1016.0f;
  const float A  = L + 2.0f;                // bar positions of the oldest and newest snapshot
  const float B  = R - 3.0f;
  const float lo = pat.lotime, hi = pat.hitime;
  // A replay file's snapshot times may be anything: a range that is not
  // finite maps the mouse to no time, and the clock must stay a number.
  const bool range_ok = std::isfinite(lo) && std::isfinite(hi);

  // 1. Backing boxes: buttons and time, then the bar.
  OGL_grayrect(mnw.x_ctr - 94.0f, Y - 50.0f, mnw.x_ctr + 94.0f, Y - 25.0f, 0.5f);
  OGL_grayrect(L - 4.0f, Y - 63.0f, R + 4.0f, Y - 50.0f, 0.5f);

  // 2. Time readout. One string in the mono-spaced font, so that its point
  // and colons take cells of their own: drawn as separate numbers, the
  // seconds' point fell between two digits and "10:51.69" read "10:5169".
  // The colon after the minutes stands where the layout puts it (x_ctr - 3);
  // hours grow the label leftwards.
  const float T   = mnw.totl_time;
  const float min = std::trunc(T / 60.0f);
  WORLD_overlay_note("readout", min, T - 60.0f * min);
  char clock[24];
  replay_clock_text(T, clock, sizeof clock);
  const char* colon = strrchr(clock, ':');
  OGL_string(REPLAY_COL, mnw.x_ctr - 3.0f - MONO_ADVANCE * (float)(colon - clock), Y - 50.0f, clock, 9999.0f,
             FONT_MONO6);

  // 3. Bar and knob.
  const float k = interp(lo, A, hi, B, T);
  OGL_framerect(REPLAY_COL, 1.0f, L, Y - 58.0f, R - L, 3.0f);
  OGL_framerect(REPLAY_COL, 1.0f, k - 1.0f, Y - 62.0f, 3.0f, 11.0f);

  // 4. The button on the bar picks a time in the recorded range; the knob
  // shows it from the next frame. The button counts in every frame in which
  // it was down: a click whose press and release arrive within one frame
  // (now_dragging is already 0 again) and the frame of a drag's release,
  // whose last movement the pointer made in that frame, pick their time too.
  // A finite range as wide as the float's span still overflows the mapping
  // (hi - lo is infinite): only a finite time reaches the clock.
  const bool held = mnw.now_dragging || mnw.mouse_clicked || mnw.mouse_lifted;
  if (held && range_ok && mnw.my >= Y - 72.0f && mnw.my <= Y - 48.0f) {
    const float picked = interp(A, lo, B, hi, mnw.mx);
    if (std::isfinite(picked)) mnw.totl_time = picked;
  }

  // 5. Marks, labels stacked downwards while they would touch the one
  // before.
  int prev_y = -9999, prev_left = -9999, prev_right = -9999;
  for (const mark_struct& m : pat.mark) {
    const float pos = interp(lo, A, hi, B, m.time);
    // A mark without a finite time or place has no place on the bar (and
    // its time must never reach the clock).
    if (!std::isfinite(pos) || !std::isfinite(m.time)) continue;
    const int xm = (int)pos;
    float     wf = 0.0f;
    for (const char& c : m.mark_str) wf += chr_dx(c);
    const int w     = (int)wf;
    int       left  = (int)(xm - w * 0.5f);
    int       right = (int)(xm + w * 0.5f);
    OGL_line(REPLAY_COL, 1.0f, (float)xm, Y - 63.0f, (float)xm, Y - 50.0f);
    int y = (int)(Y - 78.0f);
    if (left < prev_right + 5 && right > prev_left - 5) y = prev_y - 12;
    // Keep the whole label on the bar.
    if (left < L) {
      const float d = L - left;
      left          = (int)(left + d);
      right         = (int)(right + d);
    }
    if (right > R) {
      const float d = right - R;
      left          = (int)(left - d);
      right         = (int)(right - d);
    }
    WORLD_overlay_note("mark", (float)left, (float)y);
    OGL_grayrect(left - 2.0f, (float)y, right + 2.0f, y + 11.0f, 0.5f);
    OGL_framerect(REPLAY_COL, 1.0f, left - 2.0f, (float)y, (float)(w + 4), 11.0f);
    OGL_string(REPLAY_COL, (float)left, y + 2.0f, m.mark_str, 9999.0f, 100);
    prev_y     = y;
    prev_left  = left;
    prev_right = right;
    // The button on a label (held, or a click) jumps to its mark; the last
    // one wins.
    if (held && mnw.mx >= left - 2.0f && mnw.mx <= right + 2.0f && mnw.my >= (float)y &&
        mnw.my <= y + 12.0f)
      mnw.totl_time = m.time;
  }

  // 6. Buttons: the current one at full alpha, taken before the press.
  const float by = Y - 35.0f;
  for (int i = 1; i <= 9; i++) {
    const float bx    = mnw.x_ctr + BUTTON_DX[i - 1];
    const float alpha = mnw.replay_mode == i ? 1.0f : 0.5f;
    if (mnw.mouse_clicked && mnw.mx >= bx - 10.0f && mnw.mx <= bx + 10.0f && mnw.my >= by - 10.0f &&
        mnw.my <= by + 10.0f)
      mnw.replay_mode = i;
    button_glyph(i, alpha, bx, by);
  }
}
