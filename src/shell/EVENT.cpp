// EVENT.cpp -- one frame of the program (MACIBM_event_proc), the window
// procedure (IBM_handlewin) and the application frame (APP_update).
// Runs: main thread; a frame once per main-loop turn and from the modal
// loops; the window procedure from the message pump inside the frame.
// Reads: everything the frame dispatches on (mnw, net, stg, atm, con, flt[0],
// veh). Writes: mnw (pulses, time, periods, input, cursor), the pulse
// colours of col_rgb, the per-frame counters of ren, net_stat, net_vehN,
// net.their_ip_str[21], net.use_ip[21], net.mp_dig[3], flt[0] failures.
//
// Index
//   [Frame]               MACIBM_event_proc and its helpers
//   [Window procedure]    IBM_handlewin
//   [Application frame]   APP_update, the network send cycle

#include "shell/EVENT.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "devices/HL_MOVIE.h"
#include "devices/HL_NET.h"
#include "devices/hl_least_devices.h"
#include "devices/sound.h"
#include "nav/1_map.h"
#include "nav/hl_least_nav.h"
#include "platform/sys_platform.h"
#include "platform/sys_window.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/2_plot_frame.h"
#include "render/clouds.h"
#include "render/hl_least_render.h"
#include "scenery/INITNAV.h"
#include "screens/WINDOWS.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "core/hl_alert.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"
#include "sim/init_flt.h"
#include "sim/snapshots.h"
#include "sim/integ_acf.h"
#include "sim/integ_wrl.h"

int32_t have_created_ibm_win = 0;

// ===========================================================================
// [Frame]
// ===========================================================================

// What one frame remembers for the next. Shared by every level when frames
// run inside a modal loop.
struct FrameState {
  bool        started = false;  // the first frame has run
  double      start_sec = 0.0;  // process clock at the first frame
  float       last_fire[EVENT_PULSES] = {};
  EventPeriod fm;               // the flight-model period's measurement
  EventPeriod ui;               // the interface period's measurement
  float       last_mx = 999.0f;  // pointer at the previous frame
  float       last_my = 999.0f;
  bool        os_cursor_shown = true;
  double      modal_end_sec = 0.0;  // process clock at the end of the last modal frame
};
static FrameState s_frame;

static double (*s_test_clock)()       = nullptr;
static void (*s_test_before_swap)()   = nullptr;
static int s_test_draw_every          = 1;  // the world drawn on every this many frames
static int s_test_undrawn             = 0;  // frames in a row it was not

void EVENT_test_set_clock(double (*clock)()) { s_test_clock = clock; }
void EVENT_test_set_before_swap(void (*hook)()) { s_test_before_swap = hook; }
void EVENT_test_set_draw_every(int n) { s_test_draw_every = n; }
static void app_reset();
void        EVENT_forget_run() {
  s_frame        = FrameState{};
  s_test_undrawn = 0;
  app_reset();
}
void EVENT_test_reset() { EVENT_forget_run(); }

// Whether this flying frame draws the world: always, unless a test asks
// for fewer drawn frames (a plug-in's drawing phases are never skipped).
static bool world_drawn_this_frame() {
  if (s_test_draw_every <= 1 || s_test_undrawn >= s_test_draw_every - 1 || TolvPDrawingHookBound()) {
    s_test_undrawn = 0;
    return true;
  }
  s_test_undrawn++;
  return false;
}

static double frame_clock() { return s_test_clock ? s_test_clock() : time_sec_dbl(); }

void EVENT_fire_pulses(float real_time, float last_fire[EVENT_PULSES]) {
  int32_t* flags[EVENT_PULSES] = {&mnw.puff01, &mnw.puff02, &mnw.puff05, &mnw.puff1, &mnw.puff2,
                                  &mnw.puff5,  &mnw.puff10, &mnw.puff20, &mnw.puff40};
  for (int i = 0; i < EVENT_PULSES; i++) {
    if (real_time > last_fire[i] + EVENT_PULSE_PERIOD[i]) {
      *flags[i]    = 1;
      last_fire[i] = real_time;
    } else {
      *flags[i] = 0;
    }
  }
}

void EVENT_adapt_period(EventPeriod& p, float real_time, float* period, float* ratio, float lo, float hi) {
  if (p.frames++ % 10 != 0) return;
  // A period of zero or worse (a bad preference file) starts from the
  // lowest one rather than dividing by it.
  if (!(*period >= lo && *period <= hi)) *period = *period > hi ? hi : lo;
  float r = (real_time - p.last_time) * 0.1f / *period;
  // The clamps are written so that NaN falls to the lower bound.
  r       = r > 1.5f ? 1.5f : (r >= 0.5f ? r : 0.5f);
  *ratio  = r;
  *period *= powf(r, 0.25f);
  *period     = *period > hi ? hi : (*period >= lo ? *period : lo);
  p.last_time = real_time;
}

float EVENT_help_height(int length) {
  float h = (float)((length / 50) * 10 + 20);
  return h < 60.0f ? 60.0f : (h > 200.0f ? 200.0f : h);
}

// The help tip: the hover text in a frame near the pointer, once the
// pointer has rested for more than a second.
static void draw_help_tip() {
  const std::string& text = stl.help_message;
  if (text.empty() || !(mnw.real_time - mnw.m_move_time > 1.0f)) return;
  const float h = EVENT_help_height((int)text.size());
  float       x = mnw.mx - 400.0f;
  if (x < 10.0f - mnw.win_x) x = 10.0f - mnw.win_x;
  if (x > 614.0f - mnw.win_x) x = 614.0f - mnw.win_x;
  float y = mnw.my;
  if (y < 10.0f - mnw.win_y) y = 10.0f - mnw.win_y;
  if (y > 748.0f - mnw.win_y - h) y = 748.0f - mnw.win_y - h;
  BTN_frame2(14, x - 10.0f, y - 10.0f, 420.0f, h + 20.0f, "");
  OGL_string(41, x + 3.0f, y + h - 10.0f, text, 394.0f, 100);
}

// The cursor cells of the interface image (texture slot 329), by
// cursor_type 2 to 11: column and row, and the column while dragging.
struct CursorCell {
  int col, row, drag_col;
};
static const CursorCell CURSOR_CELLS[10] = {
    {0, 1, 0}, {1, 1, 1}, {0, 0, 0}, {1, 0, 1}, {2, 1, 2}, {3, 1, 3}, {2, 0, 2}, {3, 0, 3}, {4, 1, 5}, {4, 0, 5},
};

static void draw_cursor() {
  // A pointer left alone for ten seconds disappears.
  if (mnw.real_time - mnw.m_move_time > 10.0f) mnw.cursor_type = 1;
  if (mnw.cursor_type != 0 && s_frame.os_cursor_shown) {
    SYS_show_cursor(false);
    s_frame.os_cursor_shown = false;
  } else if (mnw.cursor_type == 0 && !s_frame.os_cursor_shown) {
    SYS_show_cursor(true);
    s_frame.os_cursor_shown = true;
  }
  if (mnw.cursor_type < 2 || mnw.cursor_type > 11) return;
  const CursorCell& c   = CURSOR_CELLS[mnw.cursor_type - 2];
  const int         col = mnw.now_dragging ? c.drag_col : c.col;
  const float       s1  = (col * 32 + 200) / 512.0f, s2 = s1 + 30.0f / 512.0f;
  const float       t1  = (c.row * 32 + 293) / 512.0f, t2 = t1 + 30.0f / 512.0f;
  const float       x = mnw.mx, y = mnw.my;
  OGL_2dquad(329, 44, 1.0f, x - 15, y - 15, s1, t1, x - 15, y + 15, s1, t2, x + 15, y + 15, s2, t2, x + 15, y - 15,
             s2, t1, 1, 5);
}

// The modal screens' loops run frames in which nothing moves by itself:
// each frame lasts at least the interface's default period, sleeping the
// rest, rather than spinning the processor.
static constexpr double MODAL_FRAME_SEC = 0.02;

static bool is_modal_screen(int tw) { return tw == 991 || (tw >= 996 && tw <= 999); }

static void pace_modal_frame(FrameState& f) {
  double now = SYS_clock_sec();
  const double wait = f.modal_end_sec + MODAL_FRAME_SEC - now;
  if (wait > 0.0 && wait <= MODAL_FRAME_SEC) {
    SYS_sleep_ms((int)(wait * 1000.0 + 0.5));
    now = SYS_clock_sec();
  }
  f.modal_end_sec = now;
}

void MACIBM_event_proc() {
  FrameState& f = s_frame;

  // The pulse flags, judged on the previous frame's time.
  EVENT_fire_pulses(mnw.real_time, f.last_fire);
  if (mnw.track_cpu) profile_chart("init", 0);

  // This frame's input starts empty.
  mnw.mouse_clicked = 0;
  mnw.mouse_lifted  = 0;
  mnw.key_hit       = 0;
  return_hit        = 0;
  stl.help_message.clear();
  if (mnw.top_win == -1) mnw.top_win = 0;

  // The first frame opens the current screen.
  const bool first = !f.started;
  if (first) {
    f.started = true;
    MACIBM_startwind(mnw.top_win, "first window-set as we start event-handling");
  }

  // Window messages (keys and clicks are handled inside), then the network.
  SYS_pump_messages();
  NET_listen();
  if (mnw.track_cpu) profile_chart("event", 0);
  if (mnw.mouse_clicked) soun.SOUND_set(222, 1.0f, 1.0f);

  // Time since the first frame.
  const double now = frame_clock();
  if (first) f.start_sec = now;
  mnw.real_time = (float)(now - f.start_sec);

  // The flight-model period follows the frame rate while flying only.
  if (mnw.top_win == 0) EVENT_adapt_period(f.fm, mnw.real_time, &mnw.prd_FM, &mnw.rt_rat_FM, 0.0010001f, 0.08f);
  else f.fm.last_time = mnw.real_time;
  // The interface period on settings screens (not on the alert and the pickers).
  if (!(mnw.top_win >= 996 && mnw.top_win <= 999)) {
    if (mnw.top_win == 0) f.ui.last_time = mnw.real_time;
    else EVENT_adapt_period(f.ui, mnw.real_time, &mnw.prd_UI, &mnw.rt_rat_UI, 0.0001f, 9999.9f);
  }

  // Mouse bookkeeping: drags, double clicks, the time of the last movement.
  mnw.delay_dragging       = mnw.now_dragging && mnw.real_time > mnw.m_down_time + 0.25f;
  mnw.mouse_double_clicked = mnw.mouse_clicked && mnw.real_time < mnw.m_down_time + 0.25f;
  if (mnw.mouse_clicked) {
    mnw.now_dragging = 1;
    mnw.m_move_time = mnw.m_down_time = mnw.real_time;
    mnw.entry_field                   = -1;
  }
  if (mnw.mouse_lifted) mnw.now_dragging = mnw.delay_dragging = 0;
  if (fabsf(mnw.mx - f.last_mx) > 0.5f || fabsf(mnw.my - f.last_my) > 0.5f) mnw.m_move_time = mnw.real_time;
  f.last_mx = mnw.mx;
  f.last_my = mnw.my;

  // The pulsing colours of blinking and glowing elements.
  const float p = 0.7f + 0.3f * sinf(15.0f * mnw.real_time);
  OGL_assigncolor(70, p, p, p);
  OGL_assigncolor(71, p, 0.2f * p, 0.2f * p);
  OGL_assigncolor(72, p, p, 0.2f * p);
  OGL_assigncolor(73, 0.2f * p, p, 0.2f * p);
  mnw.pulse_alpha = p;

  mnw.cursor_type   = 0;
  ren.num_rwy_finds = 0;
  ren.num_ins_finds = 0;
  ren.num_fas_finds = 0;
  ren.num_slo_finds = 0;
  if (mnw.track_cpu) profile_chart("menu", 0);

  // The application frame, except on the modal screens, whose own loops
  // run these frames.
  const int tw = mnw.top_win;
  if (!is_modal_screen(tw)) {
    APP_update();
    mnw.first_miss_cycle = 0;
  }
  if (mnw.track_cpu) profile_chart("fill", 0);

  // The overlay: menu bar, help tip, cursor.
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  MACIBM_draw_menus();
  draw_help_tip();
  draw_cursor();
  if (mnw.track_cpu) profile_chart("help", 0);

  if (s_test_before_swap) s_test_before_swap();
  // A recording takes the frame before the swap (the back buffer is
  // undefined after it) and reads its movie picture back after it.
  const int recording = mnw.movie_in_prog;
  if (recording) MOV_grabframe();
  OGL_sbuf();
  if (recording) MOV_addframe();
  // (Under a test's clock time is the test's: nothing to wait for.)
  if (is_modal_screen(tw) && !s_test_clock) pace_modal_frame(f);

  // Weather edits show at once, but not in the middle of a drag.
  if (mnw.top_win == 4 && !mnw.now_dragging) clou.cloud_update();
  if (mnw.track_cpu) profile_chart("end", 1);
}

// ===========================================================================
// [Window procedure]
// ===========================================================================

intptr_t IBM_handlewin(HWND__* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
  case WM_CREATE:
    // A new context: no texture of an earlier window (a program started
    // again in one process) exists in it.
    tman.forget_context_textures();
    have_created_ibm_win = 1;
    break;
  case WM_DESTROY:
    MACIBM_startwind(0, "from update event");
    break;
  case WM_PAINT:
    // An expose: the next frame redraws the current screen. Reopening it
    // here would run its leaving and entering actions (file a flight plan,
    // speak, pick a new view, stop the sounds, drop the text focus and the
    // pop-up) on every expose.
    break;
  case WM_CLOSE:
    g_done = 1;
    break;
  case WM_KEYDOWN:
    if (TolvPKeyPressHook((int)message, (int)wparam, (int)lparam)) {
      MACIBM_handlekey((int)wparam);
      mnw.key_hit         = 1;
      mnw.any_key_is_down = 1;
    }
    break;
  case WM_KEYUP:
    if (TolvPKeyPressHook((int)message, (int)wparam, (int)lparam)) {
      stop_fire();
      stop_starter();
      mnw.any_key_is_down = 0;
    }
    break;
  case WM_MOUSEMOVE:
    // Window pixels, y downwards, become canvas units, y upwards.
    mnw.mx = SYS_lparam_x(lparam) / mnw.xy_scale_now - mnw.win_x;
    mnw.my = (mnw.y_res_now - SYS_lparam_y(lparam)) / mnw.xy_scale_now - mnw.win_y;
    break;
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
    if (TolvPMouseClickHook((int)mnw.mx, (int)mnw.my, 1)) {
      mnw.mouse_clicked = 1;
      MACIBM_handleclick(0);
    }
    break;
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
    if (TolvPMouseClickHook((int)mnw.mx, (int)mnw.my, 0)) mnw.mouse_lifted = 1;
    break;
  case WM_MOUSEWHEEL:
    mnw.mouse_wheel += SYS_wheel_delta(wparam) / WHEEL_DELTA;
    break;
  case WM_USER:
    // The socket's event in the low word; an error in the high word makes
    // the value anything but 1 or 2, and the notification is ignored.
    if (lparam == 1) net_interrupt(1);
    else if (lparam == 2) net_interrupt(2);
    break;
  default:
    break;
  }
  return SYS_def_window_proc(window, message, wparam, lparam);
}

// ===========================================================================
// [Application frame]
// ===========================================================================

// Send-cycle state: the phase and the slots the next packets go to.
static float next_time         = 0.0f;  // s, totl_time of the next attract-mode change
static int   frame_TYPE        = 0;     // phase 0 .. 10 of the send cycle
static int   p_index_for_tst   = 0;     // peer slot of the next "TEST"
static int   ip_index_for_stat = 0;     // peer slot of the next "STAT"
static int   p_index_for_vehn  = 0;     // aircraft of the next "VEHN"
static int   ip_index_for_vehn = 0;     // peer slot of the next "VEHN"

static void app_reset() {
  next_time = 0.0f;
  frame_TYPE = p_index_for_tst = ip_index_for_stat = p_index_for_vehn = ip_index_for_vehn = 0;
}

static constexpr int FAIL_IDS          = 590;
static constexpr int FAIL_ENGINE_FIRST = 376;  // engine failures 376 .. 551, eight engines a kind
static constexpr int FAIL_ENGINE_LAST  = 551;

int ret_next_SATE(int slot) {
  if (slot >= 0 && slot < 13) return slot + 1;
  if (slot == 13) return 17;
  return 0;
}

static bool peers_present() {
  for (int s = 0; s <= 13; s++)
    if (net.use_ip[s]) return true;
  return net.use_ip[17] != 0;
}

// Random failing is for the systems the aircraft has: not the engines it
// lacks, and never the last group of failures.
static bool fail_eligible(int i) {
  if (i > FAIL_ENGINE_LAST) return false;
  if (i >= FAIL_ENGINE_FIRST && (i - FAIL_ENGINE_FIRST) % 8 >= veh[0].num_engines) return false;
  return true;
}

static void check_failures() {
  flt_struct& a = flt[0];
  for (int i = 0; i < FAIL_IDS; i++) {
    bool fail = false;
    switch (a.fail_stat[i]) {
    case FAIL_STAT_MTBF: {
      // Three draws, each only when the last one passed: about one chance in
      // 3600 x mean hours each second.
      const float r1 = SYS_rand() * 60.0f / SYS_RAND_MAX;
      if (r1 <= 1.0f) {
        const float r2 = SYS_rand() * 60.0f / SYS_RAND_MAX;
        if (r2 <= 1.0f) {
          const float r3 = stg.real_MTBF_hours * SYS_rand() / SYS_RAND_MAX;
          fail           = r3 <= 1.0f && fail_eligible(i);
        }
      }
      break;
    }
    case FAIL_STAT_MEAN: {
      const float r = a.fail_tm_v[i] * 60.0f * SYS_rand() / SYS_RAND_MAX;
      fail          = r < 1.0f && fail_eligible(i);
      break;
    }
    case FAIL_STAT_TIME: fail = a.fail_tm_v[i] < 0.0f; break;
    case FAIL_STAT_SPEED: fail = a.ind_v_kts[0] > a.fail_tm_v[i]; break;
    case FAIL_STAT_ALT: fail = a.fail_tm_v[i] < a.dob_ele * con.mtrstoft; break;
    case FAIL_STAT_KEY: fail = stg.fail_key_hit != 0; break;
    default: break;
    }
    if (fail) a.fail_stat[i] = FAIL_STAT_FAILED;
  }
  stg.fail_key_hit = 0;
}

// "STAT": the state other simulators follow, to the next peer in use.
static void send_status() {
  STAT_pack();
  do ip_index_for_stat = ret_next_SATE(ip_index_for_stat);
  while (!net.use_ip[ip_index_for_stat]);
  NET_send("STAT", &net_stat, (int)sizeof net_stat, ip_index_for_stat);
}

// "VEHN": the next aircraft's file. Slots 9 to 13 and 17 learn every
// aircraft in turn; slots 0 to 8 only the user's.
static void send_next_aircraft() {
  const int n = TolvPGetNumberPlanesToHandle(stg.num_acf, 0);
  if (++p_index_for_vehn >= n) {
    p_index_for_vehn = 0;
    do ip_index_for_vehn = ret_next_SATE(ip_index_for_vehn);
    while (!net.use_ip[ip_index_for_vehn]);
  }
  if (!(ip_index_for_vehn >= 9 || p_index_for_vehn == 0)) return;
  const int p = p_index_for_vehn < VEH_SLOTS ? p_index_for_vehn : 0;

  vehN_struct& v = net_vehN;
  v              = {};
  v.p            = p;
  // The path relative to the program's folder; a path outside it goes whole.
  const char* path = veh[p].path;
  const size_t app = app_path.size();
  if (app && strncmp(path, app_path.c_str(), app) == 0) path += app;
  TEXT_copy(v.path, path);
  NET_send("VEHN", &v, (int)sizeof v, ip_index_for_vehn);
}

// One step of the automatic search for other simulators on the local net.
static void scan_next_address() {
  if (!g_NET_inited) NET_re_init();
  net.mp_dig[3] = net.mp_dig[3] >= 255 ? 0 : net.mp_dig[3] + 1;
  char text[NET_IP_CHARS];
  snprintf(text, sizeof text, "%03d.%03d.%03d.%03d", net.mp_dig[0] & 0xFF, net.mp_dig[1] & 0xFF,
           net.mp_dig[2] & 0xFF, net.mp_dig[3] & 0xFF);
  TEXT_copy(net.their_ip_str[NET_SLOT_SCAN], text);
  update_ip_with_str(NET_SLOT_SCAN);
  int32_t number = 0;
  ip_str_to_int(&number, net.their_ip_str[NET_SLOT_SCAN]);
  if (number != net.our_ip_int) {
    net.use_ip[NET_SLOT_SCAN] = 1;
    NET_send("PING", nullptr, 0, NET_SLOT_SCAN);
  }
}

// Every 0.05 s one of eleven phases: per 0.55 s two "STAT", one "TEST",
// five "VEHN" and three address-scan steps.
static void network_send_cycle() {
  frame_TYPE = frame_TYPE >= 10 ? 0 : frame_TYPE + 1;
  switch (frame_TYPE) {
  case 0:
  case 5:
    if (peers_present()) send_status();
    break;
  case 1:
    p_index_for_tst = p_index_for_tst >= 18 ? 0 : p_index_for_tst + 1;
    NET_send("TEST", nullptr, 0, p_index_for_tst);
    break;
  case 3:
  case 7:
  case 9:
    if (net.auto_set_mp) scan_next_address();
    break;
  default:  // 2, 4, 6, 8, 10
    if (peers_present()) send_next_aircraft();
    break;
  }
}

void APP_update() {
  // Attract mode: a random aircraft and a new take-off every 300 to 600 s.
  if (msc.ai_opens && mnw.totl_time > next_time) {
    next_time = mnw.totl_time + 300.0f + SYS_rand() * 300.0f / SYS_RAND_MAX;
    get_random_plane(0);
    init_flt_0(608, 601);
  }

  // Failures at a set time count down in minutes of flight.
  for (int i = 0; i < FAIL_IDS; i++)
    if (flt[0].fail_stat[i] == FAIL_STAT_TIME) flt[0].fail_tm_v[i] -= mnw.prd_FM / 60.0f;
  if (mnw.puff1) check_failures();

  // Other simulators kept in step, on screens too.
  if (mnw.puff20) network_send_cycle();

  // Traffic for every empty slot the plug-ins leave to us.
  for (int i = 1; i < TolvPGetNumberPlanesToHandle(stg.num_acf, 1); i++) {
    if (i >= VEH_SLOTS) break;
    if (veh[i].name[0] == 0) {
      get_random_plane(i);
      init_flt_p_other_ai(i);
    }
  }

  // The world, on every screen.
  WORLD_math_all_cases();
  if (mnw.track_cpu) profile_chart("math", 0);

  // Flying and not paused: the world step, then each aircraft from the last.
  if (mnw.top_win == 0 && !mnw.paused) {
    if (!mnw.replay_mode) WORLD_math_in_flight();
    if (mnw.track_cpu) profile_chart("world", 0);
    const int n = TolvPGetNumberPlanesToHandle(stg.num_acf, 0);
    for (int i = n - 1; i >= 0; i--) {
      PLANE_math_in_flight(i);
      if (mnw.track_cpu) profile_chart("plane", 0);
    }
  }

  // The scenery region follows the user, screens included.
  check_for_shift(flt[0].dob_lat, flt[0].dob_lon);

  if (mnw.top_win == 0) {
    if (world_drawn_this_frame()) WORLD_scene_all_cases();
    else WORLD_scene_undrawn();
    return;
  }

  // A settings screen over the background; network aircraft keep moving.
  const int n = TolvPGetNumberPlanesToHandle(stg.num_acf, 0);
  for (int i = 0; i < n && i < FLT_SLOT_COUNT; i++)
    if (flt[i].update_type == 2) update_with_net(i);
  OGL_plot_background();
  switch (mnw.top_win) {
  case 2: manage_apt(); break;
  case 3: manage_dat(); break;
  case 4: manage_wxr(); break;
  case 5: manage_tim(); break;
  case 6: manage_wgt(); break;
  case 7: manage_rel(); break;
  case 8: manage_acf(); break;
  case 9: manage_qfl(); break;
  case 10: manage_snd(); break;
  case 11: manage_ren(); break;
  case 12: manage_mov(); break;
  case 13: manage_fdr(); break;
  case 14: manage_joy(); break;
  case 15: manage_wrn(); break;
  case 16: manage_map(); break;
  case 17: manage_wrl(); break;
  case 18: manage_map(); break;
  case 19: manage_log(); break;
  case 20: manage_ins(); break;
  case 21: manage_env(); break;
  case 22: manage_vew(); break;
  case 23: manage_map(); break;
  case 24: manage_pln(); break;
  default: break;  // only the background
  }
}
