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
constexpr int OLD_CURSOR_KNOB_DOWN  = 2;   // small knob: the half that lowers the value
constexpr int OLD_CURSOR_KNOB_UP    = 3;   // small knob: the half that raises it
constexpr int OLD_CURSOR_TURN_DOWN = 4;   // knob: turn one step down
constexpr int OLD_CURSOR_TURN_UP   = 5;   // knob: turn one step up
constexpr int OLD_CURSOR_SPLIT_LOW   = 6;  // split button: lower half
constexpr int OLD_CURSOR_SPLIT_HIGH  = 7;  // split button: upper half
constexpr int OLD_CURSOR_SPLIT_LEFT  = 8;  // split button: left half
constexpr int OLD_CURSOR_SPLIT_RIGHT = 9;  // split button: right half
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

// The scroll button: the square of half-size 'half' round (x, y) (scaled
// by ins_size inside). In it (no menu open) the amount is 'step' in the
// frame of a click, 'rate' x mnw.prd_FM in each frame the button has been
// held past the drag delay when 'drag' is non-zero, else 0; the half under
// the mouse signs it and sets the cursor, clicked or not:
//   kind 0 (rotary knob): below-left of the upper-left to lower-right
//     diagonal -amount, cursor 2 (4 when half > 10); above-right +amount,
//     cursor 3 (5);
//   kind 1: lower half -amount, cursor 6; upper half +amount, cursor 7;
//   kind 2: left half -amount, cursor 8; right half +amount, cursor 9.
// On a dividing line, outside the square, with a menu open or any other
// kind: 0 and the cursor left alone.
float OLD_but_scroll(int kind, float x, float y, float half, float step, float rate, int drag);
