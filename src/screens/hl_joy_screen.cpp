// hl_joy_screen.cpp -- screen 14, joystick and equipment: tab 0 assigns
// axes and buttons (the controller module's window), tab 1 sets the
// response, damping and centres of the primary controls with a live scale
// of every axis function, tab 2 the attached equipment, its serial ports
// and the multi-projection display.
// Runs: manage_joy every frame while screen 14 is up (the application
// frame). Reads: mnw axes and yoke, flt[0] and veh[0] engines, net.
// Writes: stg.joyW_tab, auto_coord_helos, mnw response, damping, centres,
// console limits and equipment flags, net serial port choices, ren's
// projection settings; on tab 1 mnw.axis from the console for the display;
// on tab 2 closes the serial devices once a second.
//
// Index
//   [Scales]  util_cal_scale
//   [Tab 1]   response, damping, centres, scales
//   [Tab 2]   equipment and projections
//   [Screen]  manage_joy

#include <cmath>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "devices/HL_HARDWARE.h"
#include "devices/Hl_JOY.h"
#include "screens/WINDOWS.h"
#include "screens/hl_ops_screens.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int   SCALE_COLOUR = 41;
constexpr int   SLIDER_FILL  = 45;
constexpr float TAB_RESERVE  = 34.0f;  // room for the tab strip above the panels

const std::string kJoyNoTitle;

// The next free positions the panels of tab 1 hand on.
float joy_wx1 = 0.0f, joy_wy1 = 0.0f, joy_wy2 = 0.0f;

// Limits the console reader widens from: every received value lies inside.
constexpr float PFC_RANGE_EMPTY_MIN = 9999.9f;
constexpr float PFC_RANGE_EMPTY_MAX = -9999.9f;

}  // namespace

// ---------------------------------------------------------------------------
// [Scales]
// ---------------------------------------------------------------------------

// A fill from (x, y) reaching dx across and dy up, either of them negative
// (leftwards, downwards): laid out with positive sides, since a quad wound
// the other way round is not drawn.
static void cal_fill(float x, float y, float dx, float dy) {
  if (dx < 0.0f) x += dx, dx = -dx;
  if (dy < 0.0f) y += dy, dy = -dy;
  OGL_fillrect(SCALE_COLOUR, 0.4f, x, y, dx, dy);
}

void util_cal_scale(int type, float x, float y, float a, float b, const std::string& label) {
  // The frame, and the share of it the value fills.
  if (type == 0) {
    OGL_framerect(SCALE_COLOUR, 1.0f, x - 51.0f, y - 51.0f, 102.0f, 102.0f);
    cal_fill(x, y, 50.0f * a, -50.0f * b);
  } else if (type == 1) {
    OGL_framerect(SCALE_COLOUR, 1.0f, x - 51.0f, y - 11.0f, 102.0f, 22.0f);
    cal_fill(x, y - 10.0f, 50.0f * a, 20.0f);
  } else {
    OGL_framerect(SCALE_COLOUR, 1.0f, x - 11.0f, y - 1.0f, 22.0f, 102.0f);
    cal_fill(x - 10.0f, y, 20.0f, 100.0f * b);
  }
  // The tip's marker on whole pixels (halves away from zero), so that it
  // does not smear over two.
  if (type == 0)
    OGL_framerect(SCALE_COLOUR, 1.0f, std::round(x + 50.0f * a - 1.0f), std::round(y - 50.0f * b - 1.0f), 3.0f, 3.0f);
  else if (type == 1)
    OGL_framerect(SCALE_COLOUR, 1.0f, std::round(x + 50.0f * a - 1.0f), std::round(y - 1.0f), 3.0f, 3.0f);
  if (!label.empty())
    OGL_string(SCALE_COLOUR, x - 0.5f * BTN_text_width(label), y - (type == 1 ? 20.0f : 10.0f), label, 9999.0f,
               100);
}

// ---------------------------------------------------------------------------
// [Tab 1]
// ---------------------------------------------------------------------------

// The live display's vertical bars after the two brakes: label and axis
// function, 30 units apart from x 226.
struct JoyBar {
  const char* label;
  int         axis;
};
constexpr JoyBar kBars[JOY_BARS] = {
    {"thro", 4},  {"thro", 18}, {"thro", 19}, {"thro", 20}, {"thro", 21}, {"prop", 8},
    {"prop", 22}, {"prop", 23}, {"prop", 24}, {"prop", 25}, {"coll", 5},  {"mixt", 9},
    {"mixt", 26}, {"mixt", 27}, {"mixt", 28}, {"mixt", 29}, {"heat", 10}, {"vect", 11},
    {"swee", 12}, {"sbrk", 13}, {"disp", 14}, {"trim", 15}, {"trim", 16}, {"trim", 17},
};
static_assert(226 + 30 * (JOY_BARS - 1) == 916, "the last bar stands at x 916");

// What the flight console's levers and yoke show on the scales, in place of
// the axis functions the controllers set.
static void console_display_values() {
  if (mnw.eq_pfc_yoke) {
    mnw.axis[1] = mnw.YK_ptch;
    mnw.axis[2] = mnw.YK_roll;
    mnw.axis[3] = mnw.YK_hdng;
  }
  if (mnw.eq_pfc_pedals && !net.getting_gearbrake) {
    mnw.axis[6] = stg.l_brake_add;
    mnw.axis[7] = stg.r_brake_add;
  }
  if (mnw.eq_pfc_throt) {
    const veh_struct& v = veh[0];
    const float green = v.RSC_mingreen_PROP, red = v.RSC_redline_PROP;
    for (int i = 0; i < 4 && i < (int)flt[0].engn.size(); i++) {
      const flt_engn_struct& e = flt[0].engn[(size_t)i];
      // An aircraft without a forward throttle range shows an empty bar
      // rather than a division by zero.
      mnw.axis[18 + i] = v.throt_max_FWD != 0.0f ? e.thro_ref / v.throt_max_FWD : 0.0f;
      mnw.axis[22 + i] = red != green ? (e.prop_rsc - green) / (red - green) : 0.5f;
      mnw.axis[26 + i] = e.mixt;
    }
    if (!flt[0].engn.empty()) mnw.axis[10] = flt[0].engn[0].heat;
  }
}

static void joy_tab_response() {
  float next_x = 0.0f;
  BTN_subwin(TAB_RESERVE, 15, 10.0f, 10.0f, -1.0f, 216.0f, kJoyNoTitle, &next_x, &joy_wy1);
  BTN_subwin(TAB_RESERVE, 15, 10.0f, joy_wy1, -1.0f, 170.0f, stl.text[403], &joy_wx1, &joy_wy2);
  BTN_subwin(TAB_RESERVE, 13, 10.0f, joy_wy2 + 20.0f, -1.0f, -1.0f, stl.text[403], &next_x, &next_x);

  // Response of pitch, roll and yaw; their damping, shown as how free each
  // axis is (a slider at its right end is no damping).
  static const int response_text[3] = {164, 165, 166};
  static const int damping_text[3]  = {163, 117, 198};
  for (int k = 0; k < 3; k++) {
    const float y = 620.0f - 40.0f * (float)k;
    BTN_horz_slider(30.0f, y, 160.0f, SLIDER_FILL, 0.0f, 1.0f, &mnw.joy_power_rat[k], 1, stl.text[response_text[k]],
                    "");
    float freedom = 1.0f - mnw.damp_rat[k];
    if (BTN_horz_slider(330.0f, y, 160.0f, SLIDER_FILL, 0.0f, 1.0f, &freedom, 1, stl.text[damping_text[k]], ""))
      mnw.damp_rat[k] = 1.0f - freedom;
  }
  BTN_bool(700.0f, 580.0f, &stg.auto_coord_helos, stl.text[162], 0);

  // Wherever the user holds pitch, roll and yaw while looking at this tab
  // becomes their centre (on a screen the response curve passes the
  // uncentred position through).
  mnw.joy_ctr[0] = mnw.axis[1];
  mnw.joy_ctr[1] = mnw.axis[2];
  mnw.joy_ctr[2] = mnw.axis[3];

  // The console's ranges start over: its reader widens them from the next
  // values it receives.
  if (mnw.eq_pfc_yoke || mnw.eq_pfc_pedals || mnw.eq_pfc_throt) {
    if (BTN_action(mnw.win_dx / 2.0f, joy_wy2 + 5.0f, 0, 1,
                   "RE-CALIBRATE ALL PFC AXIS. MOVE ALL AXIS THROUGH FULL RANGE OF MOTION AFTER HITTING THIS "
                   "BUTTON.")) {
      for (float& v : mnw.PFC_thro_min) v = PFC_RANGE_EMPTY_MIN;
      for (float& v : mnw.PFC_thro_max) v = PFC_RANGE_EMPTY_MAX;
    }
  }

  console_display_values();

  // The scales: the stick box, the rudder bar, the two brakes and the rest.
  static const std::string none, rudder = " ailn-elev-rudd", l_brk = "l-brk", r_brk = "r-brk";
  static std::string       label;
  util_cal_scale(0, 126.0f, 334.0f, mnw.joy_ctr[1], mnw.joy_ctr[0], none);
  util_cal_scale(1, 126.0f, 264.0f, mnw.joy_ctr[2], 0.0f, rudder);
  util_cal_scale(2, 56.0f, 284.0f, 0.0f, mnw.axis[6], l_brk);
  util_cal_scale(2, 196.0f, 284.0f, 0.0f, mnw.axis[7], r_brk);
  for (int i = 0; i < JOY_BARS; i++) {
    label.assign(kBars[i].label);
    util_cal_scale(2, 226.0f + 30.0f * (float)i, 284.0f, 0.0f, mnw.axis[kBars[i].axis], label);
  }
}

// ---------------------------------------------------------------------------
// [Tab 2]
// ---------------------------------------------------------------------------

static void joy_tab_equipment() {
  // Closed once a second, the serial devices reopen at the pass's next
  // pulse on the ports chosen now.
  if (mnw.puff1) close_hardware_out();

  float next_x = 0.0f, next_y = 0.0f;
  BTN_subwin(TAB_RESERVE, 13, -1.0f, -1.0f, -1.0f, -1.0f, kJoyNoTitle, &next_x, &next_y);

  static const struct {
    float    y;
    int      text;
    int32_t* flag;
  } boxes[] = {
      {660.0f, 150, &mnw.eq_FLcollec},      {630.0f, 151, &mnw.eq_FLradios},    {600.0f, 152, &mnw.eq_FLthroquad},
      {570.0f, 153, &mnw.eq_VRFseat},       {540.0f, 155, &mnw.eq_rcjoy},       {510.0f, 156, &mnw.eq_eDimensional},
      {480.0f, 51, &mnw.eq_track_IR},       {404.0f, 29, &mnw.eq_NMEA},         {366.0f, 42, &mnw.eq_G430},
      {328.0f, 160, &mnw.eq_pfc_yoke},      {290.0f, 161, &mnw.eq_pfc_pedals},  {252.0f, 17, &mnw.eq_pfc_avio},
      {214.0f, 13, &mnw.eq_pfc_centercon},  {176.0f, 12, &mnw.eq_pfc_brake_tog},
  };
  for (const auto& b : boxes) BTN_bool(160.0f, b.y, b.flag, stl.text[b.text], 0);
  BTN_textlist(250.0f, 404.0f, &net.ser_com_NMEA, stl.text[167], stl.text[28]);
  BTN_textlist(250.0f, 366.0f, &net.ser_com_G430, stl.text[167], stl.text[43]);
  BTN_textlist(250.0f, 328.0f, &net.ser_com_PFC, stl.text[167], stl.text[168]);
  BTN_textlist(270.0f, 176.0f, &mnw.eq_pfc_throt, stl.text[159], stl.text[157]);

  // The console's pedals have toe brakes.
  if (mnw.eq_pfc_pedals) {
    mnw.eq_ped_nobrk = 0;
    mnw.eq_ped_wibrk = 1;
  }

  // The projections of a multi-projection display.
  BTN_int_range(180.0f, 85.0f, &ren.elum_renders, 1, 0.0f, 4.0f, stl.text[621]);
  BTN_int_range(300.0f, 85.0f, &ren.elum_dx, 4, 1.0f, 1024.0f, stl.text[622]);
  BTN_int_range(355.0f, 85.0f, &ren.elum_dy, 4, 1.0f, 1024.0f, stl.text[623]);
  BTN_flt_range(150.0f, 35.0f, &ren.elum_ref_psi, 3, 0, -180.0f, 180.0f, stl.text[624]);
  BTN_flt_range(200.0f, 35.0f, &ren.elum_ref_the, 3, 0, -180.0f, 180.0f, "");
  BTN_flt_range(250.0f, 35.0f, &ren.elum_ref_phi, 3, 0, -180.0f, 180.0f, stl.text[625]);
}

// ---------------------------------------------------------------------------
// [Screen]
// ---------------------------------------------------------------------------

void manage_joy() {
  BTN_fillwin(1, 1);
  BTN_tab(0, 0, &stg.joyW_tab, 0, stl.text[374]);
  BTN_tab(1, 0, &stg.joyW_tab, 1, stl.text[375]);
  BTN_tab(2, 0, &stg.joyW_tab, 2, stl.text[376]);
  if (stg.joyW_tab == 0) JOY_assign_axis();
  else if (stg.joyW_tab == 1) joy_tab_response();
  else if (stg.joyW_tab == 2) joy_tab_equipment();
}
