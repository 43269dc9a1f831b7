// hl_ops_screens.h -- what the operations, help, flight-plan and joystick
// screens (15, 20, 22, 24, 14) offer beyond their manage_ calls: their
// tables and the pieces a test or another screen uses.
// Runs: main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------
// Screen 15: operations and warnings (hl_help_screens.cpp)
// ---------------------------------------------------------------------------

// One check box of the column: 'below' units under y0 = win_dy - 29, its
// label's text number and the flag it toggles.
struct WrnRow {
  float    below;
  int      text;
  int32_t* flag;
};
constexpr int WRN_ROWS = 11;
// The column's rows, top first; *count gets WRN_ROWS.
const WrnRow* WRN_rows(int* count);

// ---------------------------------------------------------------------------
// Screen 20: instructions
// ---------------------------------------------------------------------------

constexpr int INS_TABS      = 5;
constexpr int INS_TAB_TEXT  = 930;  // tab t is labelled text 930 + t
constexpr int INS_PARA_TEXT = 901;  // its paragraphs are texts 901 + 4t .. 904 + 4t

// ---------------------------------------------------------------------------
// Screen 24: flight-plan filing (hl_plan.cpp)
// ---------------------------------------------------------------------------

// What the spoken request is made of, apart from the plan in fpl.
struct PlnRequest {
  float       locl_sec;      // local time of day, s
  float       zulu_sec;      // UTC time of day, s
  std::string_view tailnum;   // the aircraft's tail number
  std::string_view acf_name;  // the aircraft file's name, extension included
  float       tas_kts;       // estimated true airspeed
  int         cruise_alt_ft;
  float       endurance_hr;  // fuel endurance
};
// The request to flight service, in full, into *out (its storage reused):
// greeting by local time, plan kind from fpl.ifr / fpl.vfr, who is calling,
// speed, departure fpl.dep_id_str, time in hours and minutes without a
// leading zero, cruise altitude, destination fpl.arr_id_str, and the
// endurance + 0.5 rounded half away from zero, in whole hours.
void PLN_request_text(const PlnRequest& r, std::string* out);
// The estimated cruise true airspeed: 0.67 Vne, times 1.1 for a piston
// engine 0, 1.5 for a turboprop, 2.0 for a jet; other kinds as it stands.
float PLN_estimated_tas(float Vne_kts, int engine0_type);
// The fuel endurance, util_hours_fuel, is the weight screen's (WINDOWS.h).

// ---------------------------------------------------------------------------
// Screen 14: joystick and equipment (hl_joy_screen.cpp)
// ---------------------------------------------------------------------------

// Calibration scales of tab 1, in palette colour 41:
//   type 0  a 102 x 102 box centred on (x, y): a across, b up, -1..1 to the
//           box edges (beyond it past them), with a 3 x 3 marker at the tip
//   type 1  a 102 x 22 bar centred on (x, y): a across, -1..1, with marker
//   type 2  a 22 x 102 bar with its foot at y: b up, 0..1
// A non-empty label is centred on x below the scale.
void util_cal_scale(int type, float x, float y, float a, float b, const std::string& label);
// The x of each of tab 1's 24 vertical bars after the brakes, 226 to 916.
constexpr int JOY_BARS = 24;
