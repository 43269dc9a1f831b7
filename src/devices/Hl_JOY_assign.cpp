// Hl_JOY_assign.cpp -- the axis assignment and calibration window: tab 0 of
// the joystick and equipment screen.
// Runs: main thread, once a frame from the screen while the tab is open,
// after the frame's controller step.
// Reads: mnw (raw axes, button slots, window), stl.text. Writes: mnw
// (joy_AXIS_use, joy_rev_axis, lo_raw_dat, hi_raw_dat, joy_BUTN_use,
// eq_ped_nobrk, eq_ped_wibrk).

#include <string>

#include "core/hl_types.h"
#include "devices/Hl_JOY.h"
#include "devices/Hl_JOY_local.h"
#include "shell/HL_BTN.h"
#include "core/hl_alert.h"

static int s_button_sel = 0;  // the button slot whose command is edited

void JOY_reset_assign_state() { s_button_sel = 0; }


// An empty range: the next value seen opens it.
static void reset_range(int i) {
  mnw.lo_raw_dat[i] = JOY_LO_RESET;
  mnw.hi_raw_dat[i] = JOY_HI_RESET;
}

// Codes that open a group of the command list: an empty row comes before
// each.
static bool starts_group(int c) {
  switch (c) {
  case 1:
  case 11:
  case 20:
  case 24:
  case 38:
  case 62:
  case 69:
  case 81:
  case 92:
  case 97:
  case 109:
  case 113:
  case 116:
  case 124:
  case 128: return true;
  default: return false;
  }
}

constexpr int JOY_LIST_ROWS = 39;  // rows per column of the command list
constexpr int JOY_SLOT_ROWS = 40;  // button slots per column

static void axis_rows() {
  const float top = mnw.win_dy;
  // Calibration: every range starts anew, and the user is told to sweep.
  if (BTN_action(188, top - 78, 0, 0, stl.text[589])) {
    for (int i = 0; i < JOY_RAW_AXES; i++) reset_range(i);
    __MACIBM_alert(mnw.top_win, stl.text[590], stl.text[591], stl.text[592], stl.text[593], ALERT_INFORM2,
                   "Hl_JOY", 882);
  }

  mnw.eq_ped_nobrk = 0;
  mnw.eq_ped_wibrk = 0;
  static std::string bar_label;  // kept: no allocation once grown
  bar_label.assign(stl.text[572]);
  bar_label += '|';
  for (int i = 0; i < JOY_RAW_AXES; i++) {
    const float y = top - 110 - 28 * i;
    int&        f = mnw.joy_AXIS_use[i];
    const int   was = f;
    BTN_textlist(50, y, &f, stl.text[3], "");
    if (f != was) reset_range(i);
    BTN_bool(275, y, &mnw.joy_rev_axis[i], stl.text[6], 0);
    float raw = mnw.joy_raw_dat[i];  // shown, never edited
    BTN_horz_slider(110, y, 156, f ? 45 : 57, mnw.lo_raw_dat[i], mnw.hi_raw_dat[i], &raw, 0, bar_label, "");
    if (f == 3) mnw.eq_ped_nobrk = 1;
    if (f == 6 || f == 7) mnw.eq_ped_wibrk = 1;
  }
  if (mnw.eq_ped_wibrk) mnw.eq_ped_nobrk = 0;
}

void JOY_assign_axis() {
  if (!mnw.eq_pfc_yoke) axis_rows();

  // Button slots, three columns of 40: a click or the physical button going
  // down selects one.
  const float top = mnw.win_dy;
  for (int i = 0; i < JOY_BUTTON_SLOTS; i++) {
    const float x = 350 + 40 * (i / JOY_SLOT_ROWS), y = top - 80 - 17 * (i % JOY_SLOT_ROWS);
    if (BTN_action(x, y, i == s_button_sel, 0, "Joy")) s_button_sel = i;
    if (mnw.n_button_pressed[i] && !mnw.o_button_pressed[i]) s_button_sel = i;
  }

  // The commands of the selected slot, in 16 groups over four columns.
  static std::string item;  // kept: no allocation once grown
  int                r = -1;
  for (int c = 0; c < JOY_COMMANDS; c++) {
    r += starts_group(c) ? 2 : 1;
    const float x = 462 + 150 * (r / JOY_LIST_ROWS), y = top - 72 - 18 * (r % JOY_LIST_ROWS);
    item.assign(1, '|');  // the name right of its button
    item += stl.text[1000 + c];
    BTN_is_int(x, y, &mnw.joy_BUTN_use[s_button_sel], c, item);
  }
}

int JOY_test_button_sel() { return s_button_sel; }
