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
