// hl_types_mnw.h -- the application's own state: window, screens, input,
// data-output choices, key map, joystick, equipment, frame timing, clocks
// and the pulse flags.
// Runs: main thread. One record, mnw, for the whole run: the start-up
// sequence, the main loop and the window code write most of it, key and
// joystick code the input fields, the preference files the saved choices;
// everything reads it.
#pragma once

#include <cstdint>
#include <type_traits>

// The 2-D interface is drawn in a canvas of 1024 x 768 units scaled
// uniformly into the window; the window code sets the scale and margins and
// the screen switcher the current screen's frame win_x, win_y, win_dx,
// win_dy. Pulse flags puff01 to puff40 are set by the main loop for the
// frames in which their period (10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.025 s)
// has passed: periodic work tests them instead of keeping timers.
// Of the 200 slots of Binet, Bdisk, Bgraf and Breal the first 120 name data
// groups; the rest stay 0. key holds one character per key command, 0 for
// none.
struct mnw_struct {
  int32_t real_year;              // calendar year of the system clock at start-up
  int32_t real_month;             // month of the system clock at start-up
  int32_t real_day;               // day of the system clock at start-up
  void*   window;                 // handle of the program's window
  int32_t top_win;                // screen shown: 0 flying (no screen), -1 the start-up picture, 2 to 24 the settings screens, 991 the about screen, 996 to 999 the modal screens
  int32_t menu_up;                // index of the open menu or pop-up in menu, -1 when none is open
  float   win_x;                  // left edge of the current screen's frame, interface units
  float   win_y;                  // bottom edge of the current screen's frame, interface units
  float   win_dx;                 // width of the current screen's frame
  float   win_dy;                 // height of the current screen's frame
  int32_t cursor_type;            // cursor to draw; reset to 0 each frame and set by widgets and instruments
  int32_t map_is_3d;              // the map screen shows the 3-D map
  int32_t x_res_now;              // window width in pixels
  int32_t y_res_now;              // window height in pixels
  int32_t col_res_now;            // colour depth in use, bits
  int32_t set_res_now;            // 1: switch the display to the window size and colour depth at start; 0: keep the desktop mode
  int32_t tex_res;                // texture resolution setting
  int32_t x_res_req;              // requested width in pixels
  int32_t y_res_req;              // requested height in pixels
  int32_t col_res_req;            // requested colour depth, bits
  int32_t set_res_req;            // the user asks for a display mode change
  float   x_ctr;                  // interface centre x: extra_sx + 512
  float   y_ctr;                  // interface centre y: 384
  float   extra_sx;               // half the canvas width beyond 1024 units (the left margin that centres the interface)
  float   extra_ty;               // the canvas height beyond 768 units
  float   x1_pix;                 // the window in canvas units: left edge, 0
  float   y1_pix;                 // the window in canvas units: bottom edge, 0
  float   x2_pix;                 // the window in canvas units: window width / scale
  float   y2_pix;                 // the window in canvas units: window height / scale
  float   x1_rat;                 // left edge of the 3-D view, ratio of the window
  float   y1_rat;                 // bottom edge of the 3-D view, ratio
  float   x2_rat;                 // right edge of the 3-D view, ratio
  float   y2_rat;                 // top edge of the 3-D view, ratio
  float   xy_scale_coc;           // largest uniform scale of the 1024 x 768 canvas that fits the window, at least 1
  float   xy_scale_now;           // scale in use: xy_scale_coc or 1
  float   mx;                     // mouse x in canvas units, relative to the current screen's origin win_x
  float   my;                     // mouse y in canvas units, upwards, relative to win_y
  int32_t mouse_clicked;          // a button went down during this frame (cleared at each frame's start)
  int32_t mouse_double_clicked;   // this frame's click came less than 0.25 s after the previous button-down
  int32_t mouse_lifted;           // a button went up during this frame
  int32_t now_dragging;           // 1 from a button-down until the button-up
  int32_t delay_dragging;         // 1 while dragging and more than 0.25 s after the button went down
  int32_t mouse_wheel;            // accumulated wheel steps (one step = 120 wheel units, signed)
  int32_t key_hit;                // a key went down during this frame
  int32_t key_pressed;            // key code being handled
  float   m_move_time;            // real_time of the last pointer movement or click
  float   m_down_time;            // real_time of the last button-down
  int32_t any_key_is_down;        // 1 from a key-down until the next key-up
  int32_t fire_key_is_down;       // the weapon fire key is held down
  int32_t starter_key_is_down;    // the engine starter key is held down
  int32_t Binet[200];             // each data group (200 slots, 120 used) is sent over the network
  int32_t Bdisk[200];             // each data group is written to the data file
  int32_t disk_out;               // data are being written to the data file
  int32_t Bgraf[200];             // each data group is drawn in the graph
  int32_t Breal[200];             // each data group is shown on the screen
  char    key[98];                // key assigned to each of the 98 key commands, one character each
  int32_t Psumm[3];               // write the per-element summaries of propellers, wings and vertical stabilisers to the flight-model log
  float   dis_travelled;          // distance travelled, metres
  int32_t has_QT_movie;           // the movie recorder is available
  int32_t movie_in_prog;          // a movie is being recorded
  int32_t movie_dx;               // movie frame width, pixels
  int32_t movie_dy;               // movie frame height, pixels
  float   movie_framerate;        // movie frames per second
  int32_t has_joy;                // a joystick is present
  int32_t mouse_is_joy;           // the mouse acts as the joystick
  int32_t JF_ptch2;               // second-pilot pitch input comes from the joystick
  int32_t JF_roll2;               // second-pilot roll input comes from the joystick
  int32_t JF_hdng2;               // second-pilot yaw input comes from the joystick
  float   YK_ptch2;               // second yoke pitch ratio
  float   YK_roll2;               // second yoke roll ratio
  float   YK_hdng2;               // second yoke yaw ratio
  float   YK_ptch;                // yoke pitch ratio after the response curve
  float   YK_roll;                // yoke roll ratio after the response curve
  float   YK_hdng;                // yoke (pedal) yaw ratio after the response curve
  float   AS_ptch;                // pitch input added by stability augmentation, ratio
  float   AS_roll;                // roll input added by stability augmentation, ratio
  float   AS_hdng;                // yaw input added by stability augmentation, ratio
  float   joy_ctr[3];             // null zone of the pitch, roll and yaw axes, ratio
  float   joy_power_rat[3];       // response-curve power of the pitch, roll and yaw axes
  float   damp_rat[3];            // control damping of pitch, roll and yaw
  float   axis[35];               // value of each of the 35 controlled functions after axis assignment
  int32_t assigned[35];           // each of the 35 functions has an axis assigned
  int32_t joy_AXIS_use[24];       // function assigned to each of 24 joystick axes
  int32_t joy_BUTN_use[120];      // command assigned to each of 120 joystick buttons
  int32_t joy_rev_axis[24];       // each joystick axis is reversed
  float   lo_raw_dat[24];         // calibrated minimum raw value of each axis
  float   hi_raw_dat[24];         // calibrated maximum raw value of each axis
  float   joy_raw_dat[24];        // raw value of each axis this frame
  int32_t n_button_pressed[120];  // each button is down this frame
  int32_t o_button_pressed[120];  // each button was down last frame
  float   PFC_thro_min[9];        // minimum of each of 9 throttle-quadrant levers of the flight console
  float   PFC_thro_max[9];        // maximum of each of 9 throttle-quadrant levers
  int32_t eq_ped_nobrk;           // rudder pedals without toe brakes present
  int32_t eq_ped_wibrk;           // rudder pedals with toe brakes present
  int32_t eq_FLcollec;            // collective lever present
  int32_t eq_FLradios;            // radio console present
  int32_t eq_FLthroquad;          // throttle quadrant present
  int32_t eq_VRFseat;             // the VRF seat is attached
  int32_t eq_rcjoy;               // radio-control style joystick present
  int32_t eq_eDimensional;        // the e-Dimensional device is attached
  int32_t eq_track_IR;            // TrackIR head tracker present
  int32_t eq_pfc_yoke;            // flight-console yoke present
  int32_t eq_pfc_pedals;          // flight-console pedals present
  int32_t eq_pfc_throt;           // flight-console throttle quadrant present
  int32_t eq_pfc_centercon;       // flight-console centre console present
  int32_t eq_pfc_avio;            // flight-console avionics stack present
  int32_t eq_pfc_brake_tog;       // flight-console brake toggle present
  int32_t eq_NMEA;                // NMEA position output on
  int32_t eq_G430;                // GPS/COM unit connected
  int32_t lang;                   // interface language code
  int32_t keylist_up;             // the key list is shown
  int32_t paused;                 // the simulation is paused
  int32_t framerate_OK;           // frame rate is acceptable (nothing reads it)
  int32_t PFC_found;              // the flight console was found on its serial port
  int32_t track_net;              // trace network traffic and file opens to the general log
  int32_t bps_snd;                // bytes sent per second
  int32_t bps_rcv;                // bytes received per second
  int32_t track_cpu;              // write frame-stage timings to the general log
  int32_t cyc_out;                // write a flight-model dump to the flight-model log on the next cycle
  int32_t search_type;            // kind of search in the name list
  int32_t entry_field;            // text-entry field with the keyboard focus, -1 after any click
  int32_t typing_message;         // a network chat message is being typed
  int32_t voice_avail;            // speech synthesis is available
  int32_t voice_on;               // speech is switched on
  int32_t sound_avail;            // sound output is available
  int32_t sound_on;               // sound is switched on
  int32_t headset_on;             // sound as heard through a headset
  int32_t radio_chatter_on;       // radio chatter is switched on
  float   vol_rat;                // master volume, ratio
  float   prd_FM;                 // flight-model period: the smoothed frame period while flying, 0.0010001 to 0.08 s
  float   prd_UI;                 // interface period: the smoothed frame period on settings screens
  float   rt_rat_FM;              // last clamped ratio of measured to assumed flight-model period
  float   rt_rat_UI;              // last clamped ratio of measured to assumed interface period
  float   real_time;              // seconds since the first frame
  float   totl_time;              // total running time, seconds
  float   miss_time;              // time since the flight started, seconds
  float   zulu_time;              // time of day, UTC, seconds
  float   locl_time;              // local time of day, seconds
  float   timr_time;              // elapsed time of the panel timer, seconds
  float   hobs_time;              // hours meter of the aircraft, seconds
  int32_t first_miss_cycle;       // set to 1 by start-up and the flight start, cleared after the first application frame
  int32_t profiling;              // profiling flag (nothing reads it)
  float   prd_min;                // shortest allowed frame period, seconds
  float   prd_max;                // longest allowed frame period, seconds
  int32_t timer_running;          // the panel timer runs
  int32_t use_sys_time;           // take date and time from the system clock
  int32_t locl_date_jan1;         // local date as days since 1 January
  int32_t replay_mode;            // replay is active
  float   pulse_alpha;            // pulse value of this frame for blinking and glowing elements
  int32_t puff01;                 // pulse flag, set in the frames in which 10 s have passed
  int32_t puff02;                 // pulse flag, 5 s
  int32_t puff05;                 // pulse flag, 2 s
  int32_t puff1;                  // pulse flag, 1 s
  int32_t puff2;                  // pulse flag, 0.5 s
  int32_t puff5;                  // pulse flag, 0.2 s
  int32_t puff10;                 // pulse flag, 0.1 s
  int32_t puff20;                 // pulse flag, 0.05 s
  int32_t puff40;                 // pulse flag, 0.025 s
};

static_assert(std::is_trivially_copyable_v<mnw_struct> && std::is_standard_layout_v<mnw_struct>);

extern mnw_struct mnw;
