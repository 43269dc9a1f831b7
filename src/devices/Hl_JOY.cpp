// Hl_JOY.cpp -- the controller step: devices into raw axes and button
// slots, raw axes into axis functions, mouse flying, the look step, and the
// calls of the serial cycle and the button commands.
// Runs: main thread; JOY_get once a frame from the world step.
// Reads: mnw, ren, net, veh[0], zoom. Writes: mnw (raw axes, their ranges,
// axis, assigned, button slots, has_joy, mouse_is_joy), ren (look),
// stg.l_brake_joy, stg.r_brake_joy, flt[0] (collective buttons).

#include "devices/Hl_JOY.h"
#include "devices/Hl_JOY_local.h"

#include <algorithm>
#include <cmath>

#include "aircraft/FUNCT.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/hl_least_devices.h"
#include "platform/sys_joystick.h"
#include "render/zoom.h"

// Flags per device of the objects it has: 0 .. 7 axes (X, Y, Z, X/Y/Z
// rotation, two sliders), 8 .. 11 hats.
constexpr int JOY_OBJECTS = 12;
constexpr int JOY_HAT_FLAG = 8;

struct JoyDevice {
  SysJoy* dev                       = nullptr;
  bool    gone                      = false;  // unplugged during the run
  int     has_function[JOY_OBJECTS] = {};
  SysJoyState last                  = {};     // the last state read
};

static int       g_JOY_inited = 0;
static JoyDevice s_joy[JOY_DEVICES];
static float     s_o_cntr_y_now;
static bool      s_o_cntr_y_set = false;


constexpr float JOY_MOUSE_BOX = 100.0f;  // half size of the mouse-flying toggle box

float JOY_scale_raw(int sdl_value) {
  // -32768 .. 32767 mapped linearly onto -100 .. +100.
  const double v = (sdl_value + 32768.0) * (2.0 * JOY_RAW_RANGE) / 65535.0 - JOY_RAW_RANGE;
  return (float)std::lround(v);
}

// ---------------------------------------------------------------------------
// Start-up and shut-down
// ---------------------------------------------------------------------------

void JOY_init() {
  g_JOY_inited = 1;
  std::fill(std::begin(mnw.n_button_pressed), std::end(mnw.n_button_pressed), 0);
  std::fill(std::begin(mnw.o_button_pressed), std::end(mnw.o_button_pressed), 0);
  for (JoyDevice& d : s_joy) d = {};
  if (!SYS_joy_start()) return;

  // The first three devices take slots 0, 1, 2; every later one slot 3, the
  // one it displaces being released.
  int j_init = 0;
  for (int i = 0; i < SYS_joy_count(); i++) {
    SysJoy* dev = SYS_joy_open(i);
    if (!dev) continue;
    if (s_joy[j_init].dev) SYS_joy_close(s_joy[j_init].dev);
    s_joy[j_init].dev = dev;
    j_init            = std::min(j_init + 1, JOY_DEVICES - 1);
  }
  for (JoyDevice& d : s_joy) {
    if (!d.dev) continue;
    const int axes = SYS_joy_axes(d.dev), hats = SYS_joy_hats(d.dev);
    for (int a = 0; a < axes; a++) d.has_function[a] = 1;
    for (int h = 0; h < hats; h++) d.has_function[JOY_HAT_FLAG + h] = 1;
  }
}

void JOY_close() {
  if (!g_JOY_inited) return;
  for (JoyDevice& d : s_joy) {
    SYS_joy_close(d.dev);
    d = {};
  }
  SYS_joy_stop();
}

// ---------------------------------------------------------------------------
// Response curve
// ---------------------------------------------------------------------------

float JOY_curve(float x, int k) {
  if (k < 0 || k > 2) return x;
  if (mnw.top_win == 0 && (mnw.has_joy || mnw.eq_pfc_yoke)) x -= mnw.joy_ctr[k];
  // Setting 0 gives the power 4.5, 0.5 gives 3, 1 gives 1.5.
  const float e = std::clamp(4.5f - 3.0f * mnw.joy_power_rat[k], 1.5f, 4.5f);
  if (mnw.top_win != 0) return x;
  if (x == 0.0f) return 0.0f;
  const float m = powf(fabsf(x), e);
  return x > 0.0f ? m : -m;
}

// ---------------------------------------------------------------------------
// The frame's step
// ---------------------------------------------------------------------------

// Reads every device into the raw axes and button slots. A device that is
// gone is released; its axes and slots keep their places, its axes holding
// their last values (so nothing moves) and its hats and buttons up, so the
// other devices' assignments stay where the user put them.
static void read_devices() {
  SYS_joy_update();
  int k = 0, b = 0;
  for (JoyDevice& d : s_joy) {
    if (!d.dev && !d.gone) continue;
    SysJoyState st;
    if (!d.gone && !SYS_joy_read(d.dev, &st)) {
      SYS_joy_close(d.dev);
      d.dev  = nullptr;
      d.gone = true;
    }
    if (d.gone) {
      st = {};
      std::copy(std::begin(d.last.axis), std::end(d.last.axis), st.axis);
      std::fill(std::begin(st.hat), std::end(st.hat), -1);
    }
    d.last = st;
    for (int a = 0; a < SYS_JOY_AXES; a++) {
      if (!d.has_function[a]) continue;
      mnw.joy_raw_dat[k] = JOY_scale_raw(st.axis[a]);
      k                  = std::min(k + 1, JOY_RAW_AXES - 1);
    }
    // Eight slots per hat: up, up-right, right ... up-left. A centred hat
    // raises none.
    for (int h = 0; h < SYS_JOY_HATS; h++) {
      if (!d.has_function[JOY_HAT_FLAG + h]) continue;
      for (int dir = 0; dir < 8; dir++) {
        mnw.n_button_pressed[b] = st.hat[h] == dir * 4500;
        b                       = std::min(b + 1, JOY_BUTTON_SLOTS - 1);
      }
    }
    for (int i = 0; i < JOY_DEVICE_BUTTONS; i++) {
      mnw.n_button_pressed[b] = st.button[i] ? 0x80 : 0;
      b                       = std::min(b + 1, JOY_BUTTON_SLOTS - 1);
    }
  }
}

// Raw axes into axis functions. Only an axis that moved this frame gives its
// function a value, so a still stick leaves it to the keys, mouse or network.
static void axis_step(const float* last_raw) {
  for (int i = 0; i < JOY_RAW_AXES; i++) {
    float& lo  = mnw.lo_raw_dat[i];
    float& hi  = mnw.hi_raw_dat[i];
    const float raw = mnw.joy_raw_dat[i];
    // A range read from a damaged preference file starts anew.
    if (!std::isfinite(lo) || !std::isfinite(hi)) lo = JOY_LO_RESET, hi = JOY_HI_RESET;
    lo = std::min(lo, raw);
    hi = std::max(hi, raw);

    const int f = mnw.joy_AXIS_use[i];
    if (f <= 0 || f >= JOY_FUNCTIONS) continue;  // none, or not a function
    mnw.assigned[f] = raw != last_raw[i];
    if (!mnw.assigned[f]) continue;
    mnw.has_joy = 1;

    float v = 0.5f;
    if (lo != hi) v = std::clamp((raw - lo) / (hi - lo), 0.0f, 1.0f);
    if (mnw.joy_rev_axis[i]) v = lo != hi ? std::clamp(1.0f - (raw - lo) / (hi - lo), 0.0f, 1.0f) : 0.5f;

    switch (f) {
    case 1:
    case 2:
    case 3: mnw.axis[f] = JOY_curve(2.0f * v - 1.0f, f - 1); break;
    case 32:
    case 33:
    case 34: mnw.axis[f] = JOY_curve(2.0f * v - 1.0f, f - 32); break;
    case 30:
      ren.joy_look        = 1;
      ren.joy_look_os_psi = ren.mouse_look_os_psi = 360.0f * v - 180.0f;
      break;
    case 31:
      ren.joy_look        = 1;
      ren.joy_look_os_the = ren.mouse_look_os_the = 180.0f * v - 90.0f;
      break;
    default: mnw.axis[f] = v; break;
    }
  }
}

// The centre of mouse flying: the head-up display's in views from the
// cockpit, else the window's.
static void mouse_centre(float* cx, float* cy) {
  if (view_is_internal()) {
    *cx = veh[0].HUD_ctr_x + mnw.extra_sx;
    *cy = (veh[0].HUD_ctr_y[return_cockpit_array()] - zoom.scroll_pix()) * mnw.xy_scale_coc;
  } else {
    *cx = mnw.x_res_now * 0.5f;
    *cy = mnw.y_res_now * 0.5f;
  }
}

static void mouse_flying(float cx, float cy) {
  const bool other_input = mnw.has_joy || mnw.eq_pfc_yoke || net.use_ip[14] || net.use_ip[15] || net.use_ip[16] ||
                           net.use_ip[17] || net.getting_rawjoy || net.getting_astab || net.getting_flightcons;
  if (other_input)
    mnw.mouse_is_joy = 0;
  else if (mnw.mouse_clicked && fabsf(mnw.mx - cx) <= JOY_MOUSE_BOX && fabsf(mnw.my - cy) <= JOY_MOUSE_BOX)
    mnw.mouse_is_joy = !mnw.mouse_is_joy;

  // The panel scrolled: the stick's centre moved away under the mouse.
  if (!s_o_cntr_y_set) s_o_cntr_y_now = cy, s_o_cntr_y_set = true;
  if (fabsf(cy - s_o_cntr_y_now) > 1.0f) ren.joy_look = 0, mnw.mouse_is_joy = 0;
  s_o_cntr_y_now = cy;

  if (mnw.mouse_is_joy) {
    mnw.assigned[2] = 1;
    mnw.axis[2]     = std::clamp((mnw.mx - cx) * 0.01f, -1.0f, 1.0f);
    mnw.assigned[1] = 1;
    mnw.axis[1]     = -std::clamp((mnw.my - cy) * 0.01f, -1.0f, 1.0f);
  }
}

static void look_step(float cx, float cy) {
  if (ren.mouse_look && track_ir_per_frame(&ren.mouse_look_os_psi, &ren.mouse_look_os_the)) return;
  const float dt = mnw.prd_FM;
  if (mnw.x_res_now <= 0 || mnw.y_res_now <= 0) return;  // no window yet
  if (ren.view_type_act == 1542) {
    // The free view pans at 180 degrees a second per screen width off centre.
    ren.viewer_psi += std::clamp((mnw.mx - cx) / mnw.x_res_now * 180.0f * dt, -180.0f, 180.0f);
    if (!std::isfinite(ren.viewer_psi)) ren.viewer_psi = 0.0f;
    ren.viewer_psi = fltwrap(ren.viewer_psi, 0.0f, 360.0f);
    const float dthe = std::clamp((mnw.my - cy) / mnw.y_res_now * 180.0f * dt, -90.0f, 90.0f);
    ren.viewer_the   = std::clamp(ren.viewer_the + dthe, -90.0f, 90.0f);
    return;
  }
  const float f = 6.0f * dt;
  if (view_is_internal() && ren.mouse_look) {
    const float psi = std::clamp((mnw.mx - mnw.x_ctr) / mnw.x_res_now * 360.0f, -180.0f, 180.0f);
    const float the = std::clamp((mnw.my - mnw.y_ctr) / mnw.y_res_now * 360.0f, -90.0f, 90.0f);
    ren.mouse_look_os_psi = f * psi + (1.0f - f) * ren.mouse_look_os_psi;
    ren.mouse_look_os_the = f * the + (1.0f - f) * ren.mouse_look_os_the;
  } else if (view_is_internal() && ren.joy_look) {
    ren.mouse_look_os_psi = f * ren.joy_look_os_psi + (1.0f - f) * ren.mouse_look_os_psi;
    ren.mouse_look_os_the = f * ren.joy_look_os_the + (1.0f - f) * ren.mouse_look_os_the;
  } else {
    ren.joy_look_os_psi = ren.joy_look_os_the = 0.0f;
    ren.mouse_look_os_psi = ren.mouse_look_os_the = 0.0f;
  }
}

// The four passes: press once, release once, held, up.
static void button_commands() {
  const int32_t* n = mnw.n_button_pressed;
  const int32_t* o = mnw.o_button_pressed;
  const int32_t* use = mnw.joy_BUTN_use;
  for (int i = 0; i < JOY_BUTTON_SLOTS; i++)
    if (n[i] && !o[i]) JOY_press_one(use[i]);
  for (int i = 0; i < JOY_BUTTON_SLOTS; i++)
    if (!n[i] && o[i]) JOY_release_one(use[i]);
  for (int i = 0; i < JOY_BUTTON_SLOTS; i++)
    if (n[i]) JOY_press_always(use[i]);
  for (int i = 0; i < JOY_BUTTON_SLOTS; i++)
    if (!n[i]) JOY_release_always(use[i]);
}

// Collective hardware: buttons 29 and 30 step engine 0's throttle, with 31
// they go to the ends. They are cleared each frame so a held one steps again.
static void collective_buttons() {
  if (!veh[0].collective_EQ || !mnw.eq_FLcollec || flt[0].engn.empty()) return;
  int32_t*       n = mnw.n_button_pressed;
  const int32_t* o = mnw.o_button_pressed;
  const float    t = flt[0].engn[0].thro_ref;
  if (n[30] && !o[30]) set_thro(0, t - 0.1f);
  if (n[29] && !o[29]) set_thro(0, t + 0.1f);
  if (n[31] && n[30]) set_thro(0, 0.0f);
  if (n[31] && n[29]) set_thro(0, veh[0].throt_max_FWD);
  n[29] = n[30] = n[31] = 0;
}

void JOY_get() {
  std::copy(std::begin(mnw.n_button_pressed), std::end(mnw.n_button_pressed), mnw.o_button_pressed);
  std::fill(std::begin(mnw.n_button_pressed), std::end(mnw.n_button_pressed), 0);
  float last_raw[JOY_RAW_AXES];
  std::copy(std::begin(mnw.joy_raw_dat), std::end(mnw.joy_raw_dat), last_raw);
  std::fill(std::begin(mnw.assigned), std::end(mnw.assigned), 0);
  std::fill(std::begin(mnw.joy_raw_dat), std::end(mnw.joy_raw_dat), 0.0f);
  stg.l_brake_joy = stg.r_brake_joy = 0;

  // Controllers.
  read_devices();

  // Raw axes into functions, but not in the first frame of a flight, whose
  // raw values are stale.
  if (!mnw.first_miss_cycle) axis_step(last_raw);

  // Mouse flying and looking, only while flying.
  if (mnw.top_win == 0) {
    float cx, cy;
    mouse_centre(&cx, &cy);
    mouse_flying(cx, cy);
    look_step(cx, cy);
  }

  // The serial devices; the console may raise button slots 0 to 8.
  update_hardware_out();

  // Button commands, only while flying with a controller or the console yoke.
  if (mnw.top_win == 0 && (mnw.has_joy || mnw.eq_pfc_yoke)) button_commands();

  // Collective buttons, also on a screen.
  collective_buttons();
}

void JOY_test_reset() {
  s_o_cntr_y_set = false;
  s_o_cntr_y_now = 0.0f;
  JOY_reset_command_state();
  JOY_reset_assign_state();
}
