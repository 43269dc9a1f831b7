// OLD_hitbox.cpp -- the legacy panel's hit boxes and knob rule.
// Runs: main thread, inside the legacy panel pass.
// Reads: mnw (pointer, buttons, menu, origin), ins_size, ins_type,
// msc.show_hotspots.  Writes: mnw.cursor_type; outlines boxes.
#include "legacy_panel/OLD_hitbox.h"

#include "core/hl_types.h"
#include "panel/p_inline.h"

// The box test itself (outline, menu, edges) is the current panel's: the
// two generations differ only in the 3-D cockpit test, which the legacy
// one does not make.
int OLD_in_ins_box(float x1, float y1, float x2, float y2) { return box_holds_mouse(x1, y1, x2, y2); }

int OLD_but_mouse_region(float x1, float y1, float x2, float y2, int drag) {
  if (!box_holds_mouse(x1, y1, x2, y2)) return 0;
  mnw.cursor_type = ins_type >= 133 && ins_type <= 151 ? OLD_CURSOR_HANDLE : OLD_CURSOR_PUSH;
  return (drag ? mnw.now_dragging : mnw.mouse_clicked) ? 1 : 0;
}

int OLD_knob_step() {
  if (!OLD_in_ins_box(-12.0f, -12.0f, 12.0f, 12.0f)) return 0;
  const int   step = mnw.mouse_clicked ? 1 : 0;
  const float dx = mnw.mx - mnw.win_x, dy = mnw.my - mnw.win_y;
  // The diagonal through the centre from upper left to lower right is
  // dx = -dy: the lower-left half turns down, the upper-right half up.
  if (dx < -dy) {
    mnw.cursor_type = OLD_CURSOR_TURN_DOWN;
    return -step;
  }
  if (dx > -dy) {
    mnw.cursor_type = OLD_CURSOR_TURN_UP;
    return step;
  }
  return 0;
}

float OLD_but_scroll(int kind, float x, float y, float half, float step, float rate, int drag) {
  if (!OLD_in_ins_box(x - half, y - half, x + half, y + half)) return 0.0f;
  float amount = mnw.mouse_clicked ? step : 0.0f;
  if (mnw.delay_dragging && drag) amount = rate * mnw.prd_FM;
  const float rx = mnw.mx - (x * ins_size + mnw.win_x), ry = mnw.my - (y * ins_size + mnw.win_y);
  // The size of the cursor follows the half-size asked for, not the scaled one.
  const bool large = half > 10.0f;
  float      lo = 0.0f, hi = 0.0f;  // the two sides' distances from the dividing line
  int        cur_lo = 0, cur_hi = 0;
  switch (kind) {
    case 0:
      lo = -ry - rx, hi = rx + ry;
      cur_lo = large ? OLD_CURSOR_TURN_DOWN : OLD_CURSOR_KNOB_DOWN;
      cur_hi = large ? OLD_CURSOR_TURN_UP : OLD_CURSOR_KNOB_UP;
      break;
    case 1: lo = -ry, hi = ry, cur_lo = OLD_CURSOR_SPLIT_LOW, cur_hi = OLD_CURSOR_SPLIT_HIGH; break;
    case 2: lo = -rx, hi = rx, cur_lo = OLD_CURSOR_SPLIT_LEFT, cur_hi = OLD_CURSOR_SPLIT_RIGHT; break;
    default: return 0.0f;
  }
  if (lo > 0.0f) {
    mnw.cursor_type = cur_lo;
    return -amount;
  }
  if (hi > 0.0f) {
    mnw.cursor_type = cur_hi;
    return amount;
  }
  return 0.0f;
}
