// hl_logbook.cpp -- screen 19, the pilot's logbook: one row per flight,
// the totals of every entry, and the buttons that open another pilot's
// logbook or start a new one.
// Runs: every frame while screen 19 is up (manage_log, from the application
// frame). Reads: msc's logbook.  Writes: msc.log_pilot and the logbook
// through the logbook's calls, when a button is confirmed.

#include "screens/WINDOWS.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_opensave.h"
#include "sim/logbook.h"

static constexpr int LOG_ROWS   = 52;  // rows that fit the frame, 10 units apart
static constexpr int LOG_COLOUR = 41;

// The first entry shown, kept between frames.
static int center_index = 0;

// A count or a time in hours from x: 'whole' zero-padded digits and, with
// tenths, a point and the tenths digit, each in a position of the mono
// font's own (the number field's point, squeezed between two digits, was one
// pixel wide at this size: 0.1 h read "001" and 87.0 "0870"). A value that
// is not a number, negative or too long for the field draws as the number
// field does (dashes, the short scientific form).
static void log_value(float x, float y, float value, int whole, bool tenths) {
  const double scaled = std::isfinite(value) ? std::round((double)value * (tenths ? 10.0 : 1.0)) : -1.0;
  const double limit  = std::pow(10.0, whole + (tenths ? 1 : 0));
  if (!(scaled >= 0.0 && scaled < limit)) {
    OGL_number(LOG_COLOUR, x, y, value, whole + (tenths ? 1 : 0), tenths ? 1 : 0, FONT_MONO6);
    return;
  }
  const long long n = (long long)scaled;
  char            text[24];
  if (tenths)
    std::snprintf(text, sizeof text, "%0*lld.%lld", whole, n / 10, n % 10);
  else
    std::snprintf(text, sizeof text, "%0*lld", whole, n);
  OGL_string(LOG_COLOUR, x, y, text, 9999.0f, FONT_MONO6);
}

// A chosen name the logbook cannot take: the user is told and nothing
// changes.
static bool refuse_name(const std::string& name) {
  if (logbook_name_ok(name.c_str()) && name.size() < (size_t)LOG_PILOT_CHARS) return false;
  __MACIBM_alert(mnw.top_win, "A logbook cannot have this name:", name.substr(0, 100),
                 "Give it 1 to 39 characters, without ':', '/' or '\\', and not \".\" or \"..\".", "",
                 ALERT_INFORM2, "FUNCT", __LINE__);
  return true;
}

// The open button: saves this logbook, then reads the chosen one, to whose
// last entry the flight in progress then adds its time.
static void log_open() {
  std::string name = msc.log_pilot, path;
  if (!dialog_opensave(998, FTYPE_TXT, &name, &path)) return;
  if (refuse_name(name)) return;
  logbook_write();
  TEXT_copy(msc.log_pilot, sizeof msc.log_pilot, name.c_str());
  logbook_read();
  logbook_entry();
}

// The new-logbook button: the chosen name starts an empty logbook holding
// the flight in progress. The current logbook is not saved, and the name of
// an existing logbook is refused (it would be replaced by an empty one).
static void log_new() {
  std::string name = msc.log_pilot, path;
  if (!dialog_opensave(999, FTYPE_TXT, &name, &path)) return;
  if (refuse_name(name)) return;
  if (logbook_exists(name.c_str())) {
    __MACIBM_alert(mnw.top_win, "There is a logbook of this name already:", name,
                   "A new logbook would replace it with an empty one.",
                   "Open it with the open button, or choose another name.", ALERT_INFORM2, "FUNCT", __LINE__);
    return;
  }
  TEXT_copy(msc.log_pilot, sizeof msc.log_pilot, name.c_str());
  logbook_clear();
}

void manage_log() {
  static const std::string no_title;
  // The window and the frame round the table.
  BTN_fillwin(1, 19);
  BTN_frame2(15, 10.0f, 10.0f, 790.0f, 572.0f, no_title);

  // The two buttons.
  if (BTN_action(80.0f, 600.0f, 0, 0, stl.text[289])) log_open();
  if (BTN_action(202.0f, 600.0f, 0, 0, stl.text[290])) log_new();

  // The pilot's name and the column headings.
  OGL_string(LOG_COLOUR, 20.0f, 570.0f, msc.log_pilot, 9999.0f, 100);
  OGL_string(LOG_COLOUR, 52.0f, 550.0f, stl.text[291].c_str(), 9999.0f, 100);

  // The slider picks the first row shown; with one entry or none it has no
  // knob and the table starts at the first entry.
  const int last = std::min(msc.log_index, LOG_ENTRIES - 1);
  center_index   = std::clamp(center_index, 0, std::max(last, 0));
  if (last > 0) {
    BTN_vert_slider(816.0f, 20.0f, 582.0f, 0, last, &center_index);
    center_index = std::clamp(center_index, 0, last);
  } else {
    int none = 0;
    BTN_vert_slider(816.0f, 20.0f, 582.0f, 0, 0, &none);
  }

  // The rows in view, and the totals of every entry.
  int   land = 0;
  float flit = 0.0f, nigt = 0.0f, inst = 0.0f, xcnt = 0.0f;
  for (int i = 0; i <= last; ++i) {
    land += msc.log_numb_land[i];
    flit += msc.log_flit_time[i];
    nigt += msc.log_nigt_time[i];
    inst += msc.log_inst_time[i];
    xcnt += msc.log_xcnt_time[i];
    const int r = i - center_index;
    if (r < 0 || r >= LOG_ROWS) continue;
    const float y = 540.0f - 10.0f * (float)r;
    const int   d = msc.log_date[i];
    OGL_number(LOG_COLOUR, 52.0f, y, (float)(d / 10000), 2, 0, 101);
    OGL_string(LOG_COLOUR, 64.0f, y, "-", 9999.0f, 101);
    OGL_number(LOG_COLOUR, 70.0f, y, (float)((d / 100) % 100), 2, 0, 101);
    OGL_string(LOG_COLOUR, 82.0f, y, "-", 9999.0f, 101);
    OGL_number(LOG_COLOUR, 88.0f, y, (float)(d % 100), 2, 0, 101);
    char text[LOG_ACFT_CHARS + 1];
    auto draw = [&](float x, const char* field, size_t size) {
      const size_t n = strnlen(field, size);
      std::copy(field, field + n, text);
      text[n] = 0;
      OGL_string(LOG_COLOUR, x, y, text, 9999.0f, 101);
    };
    draw(105.0f, msc.log_tail[i], LOG_TAIL_CHARS);
    draw(154.0f, msc.log_acft[i], LOG_ACFT_CHARS);
    draw(358.0f, msc.log_depa[i], APT_ID_CHARS);
    draw(418.0f, msc.log_dest[i], APT_ID_CHARS);
    log_value(490.0f, y, (float)msc.log_numb_land[i], 2, false);
    log_value(550.0f, y, msc.log_flit_time[i], 2, true);
    log_value(610.0f, y, msc.log_nigt_time[i], 2, true);
    log_value(670.0f, y, msc.log_inst_time[i], 2, true);
    log_value(730.0f, y, msc.log_xcnt_time[i], 2, true);
  }
  log_value(478.0f, 20.0f, (float)land, 4, false);
  log_value(544.0f, 20.0f, flit, 3, true);
  log_value(604.0f, 20.0f, nigt, 3, true);
  log_value(664.0f, 20.0f, inst, 3, true);
  log_value(724.0f, 20.0f, xcnt, 3, true);
}

// Tests: the first entry the table shows.
int  manage_log_test_center() { return center_index; }
void manage_log_test_set_center(int i) { center_index = i; }
