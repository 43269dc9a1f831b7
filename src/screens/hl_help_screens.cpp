// hl_help_screens.cpp -- the switch column of screen 15 (operations and
// warnings) and the two read-only help screens: 20, the instructions in five
// tabs, and 22, how to move the free camera about the region.
// Runs: manage_wrn, manage_ins, manage_vew every frame while their screen is
// up (the application frame).
// Reads: mnw.win_dx, win_dy, stl.text.  Writes: the eleven flags of screen
// 15 (stg, mnw.track_net, track_cpu) and stg.insW_tab, through the widgets.

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "screens/WINDOWS.h"
#include "screens/hl_ops_screens.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int HELP_COLOUR = 41;
constexpr int HELP_FONT   = 100;

const std::string kHelpNoTitle;

}  // namespace

// ---------------------------------------------------------------------------
// Screen 15: operations and warnings
// ---------------------------------------------------------------------------

// The rows below the window's top, by offset from y0 = win_dy - 29: the
// start options, the over-limit judgements and the crash reset, the two
// warnings, the two traces. Offsets 60, 180 and 240 are the empty rows that
// part the groups.
const WrnRow* WRN_rows(int* count) {
  static const WrnRow rows[] = {
      {20.0f, 515, &stg.start_ramp},     {40.0f, 197, &stg.start_running},  {80.0f, 202, &stg.warn_oV},
      {100.0f, 203, &stg.warn_oG},       {120.0f, 204, &stg.warn_oVfe},     {140.0f, 205, &stg.warn_oVle},
      {160.0f, 511, &stg.reset_on_crash}, {200.0f, 516, &stg.warn_text},    {220.0f, 206, &stg.warn_frame},
      {260.0f, 514, &mnw.track_net},     {280.0f, 998, &mnw.track_cpu},
  };
  static_assert(std::size(rows) == WRN_ROWS, "one row a flag");
  *count = WRN_ROWS;
  return rows;
}

void manage_wrn() {
  BTN_fillwin(1, 19);
  const float y0 = mnw.win_dy - 29.0f;
  int         n  = 0;
  const WrnRow* rows = WRN_rows(&n);
  for (int i = 0; i < n; i++) BTN_bool(26.0f, y0 - rows[i].below, rows[i].flag, stl.text[rows[i].text], 0);
}

// ---------------------------------------------------------------------------
// Screen 20: instructions
// ---------------------------------------------------------------------------

void manage_ins() {
  BTN_fillwin(1, 1);
  BTN_frame2(15, 20.0f, 20.0f, mnw.win_dx - 40.0f, mnw.win_dy - 82.0f, kHelpNoTitle);
  // A tab outside 0..4 (an edited preference file) opens the first.
  if (stg.insW_tab < 0 || stg.insW_tab >= INS_TABS) stg.insW_tab = 0;
  for (int t = 0; t < INS_TABS; t++) BTN_tab(t, 0, &stg.insW_tab, t, stl.text[INS_TAB_TEXT + t]);
  // The open tab's four paragraphs, 30 units apart whatever their length.
  for (int k = 0; k < 4; k++)
    OGL_string(HELP_COLOUR, 30.0f, mnw.win_dy - 92.0f - 30.0f * (float)k,
               stl.text[INS_PARA_TEXT + 4 * stg.insW_tab + k], mnw.win_dx - 70.0f, HELP_FONT);
}

// ---------------------------------------------------------------------------
// Screen 22: view help
// ---------------------------------------------------------------------------

void manage_vew() {
  // The lines and their heights; the leading blanks indent the key lines
  // under the first.
  static const struct {
    float       y;
    const char* text;
  } lines[] = {
      {200.0f, "Hit 'control-;' if you simply want to move about the region with the mouse and keyboard."},
      {180.0f, "   Use a/s/d/w to move left, right,forwards, and aft."},
      {170.0f, "   Use r/f to move up and down."},
      {160.0f, "   Use the mouse to look in any direction."},
      {150.0f, "   Hold the SHIFT key to go faster."},
      {130.0f, "If you want more control over your motion than just keyboard, see the file 'UDP Reference.html' "
               "in the 'Instructions' folder to see how to control Tolvik by UDP messages."},
  };
  BTN_fillwin(1, 19);
  float next_x = 0.0f, next_y = 0.0f;
  BTN_subwin(0.0f, 15, -1.0f, -1.0f, -1.0f, -1.0f, kHelpNoTitle, &next_x, &next_y);
  for (const auto& l : lines) OGL_string(HELP_COLOUR, 20.0f, l.y, l.text, mnw.win_dx - 40.0f, HELP_FONT);
}
