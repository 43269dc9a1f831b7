// OLD_hitbox.h -- the older panel generation's mouse tests: boxes relative
// to the instrument being drawn, the push and hold test, and the rule by
// which its rotary knobs pick a direction.
// Runs: main thread, inside the legacy panel pass, with mnw.win_x,
// mnw.win_y at the slot centre and the instrument context set. Boxes are
// instrument units before ins_size; every edge belongs to the box, a box
// with x1 > x2 or y1 > y2 holds nothing. msc.show_hotspots outlines every
// box asked about, menu or not. Unlike the current panel's tests these
// answer in the 3-D cockpit too.
#pragma once

// Cursor shapes the legacy instruments choose (what they look like is the
// cursor drawing's business).
constexpr int OLD_CURSOR_TURN_DOWN = 4;   // knob: turn one step down
constexpr int OLD_CURSOR_TURN_UP   = 5;   // knob: turn one step up
constexpr int OLD_CURSOR_PUSH      = 10;  // a push button or switch
constexpr int OLD_CURSOR_HANDLE    = 11;  // a lever or handle (types 133 to 151)

// 1 when the mouse lies in the box, else 0 (always 0 while a menu is
// open). Sets no cursor and looks at no button.
int OLD_in_ins_box(float x1, float y1, float x2, float y2);
// In the box: the cursor becomes the handle (types 133 to 151) or the push
// cursor. Returns 1 with 'drag' 0 in the frame a button went down there,
// with 'drag' non-zero in every frame the button is held there; else 0.
//   frame:          press  hold  hold  release
//   drag 0          1      0     0     0
//   drag non-zero   1      1     1     0
int OLD_but_mouse_region(float x1, float y1, float x2, float y2, int drag);
// The knob rule on the box (-12, -12, 12, 12): the step a click asks for,
// -1 below the diagonal from upper left to lower right (cursor 4), +1 above
// it (cursor 5), 0 without a click, outside the box and on the diagonal
// itself (cursor untouched there). Hovering sets the cursor by the half
// alone. The caller adds the step and clamps to its own range.
int OLD_knob_step();
