// hl_mnw_screens.cpp -- the screen switcher: the one way a screen opens or
// closes, with the actions of leaving and entering particular screens, the
// screens' sizes and titles, and the background texture behind them.
// Runs: main thread, whenever a menu, a key, a close box, the alert, a file
// dialog, the about screen or the network changes the screen.
// Reads: mnw (display, scale), stl.text, stg, pat, fpl, flt[0], net.use_ip,
// the airports, the cockpit images. Writes: mnw (screen, window, input
// state), stl.win_name, plot_init_lights, zoom (maps), menu slot 1519, the
// time of day and replay state on leaving the recorder screen, fpl and atc
// on leaving the flight plan, scratch_array, texture slot 352.

#include <cmath>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "devices/sound.h"
#include "nav/DO_ATC.h"
#include "nav/1_map.h"
#include "nav/hl_least_nav.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "render/lightning-stars.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "scenery/INITNAV.h"
#include "screens/WINDOWS.h"
#include "screens/hl_dataout.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"
#include "sim/init_flt.h"


// ---------------------------------------------------------------------------
// The screen table: size in canvas units and the language text of the title.
// Codes not listed get the display size and keep the previous title.
// ---------------------------------------------------------------------------
struct ScreenSpec {
  int code;
  int dx, dy;
  int title;  // entry of stl.text; screen 23 builds its own
};
static const ScreenSpec SCREENS[] = {
    {2, 631, 328, 351},    {3, 1024, 768, 353},  {4, 1002, 766, 358},  {5, 572, 268, 357},   {6, 1024, 700, 359},
    {7, 1024, 756, 360},   {8, 1000, 510, 363},  {9, 977, 766, 362},   {10, 620, 306, 352},  {11, 850, 766, 355},
    {12, 700, 500, 356},   {13, 1020, 750, 365}, {14, 1024, 768, 354}, {15, 374, 452, 361},  {16, 1024, 768, 364},
    {17, 1020, 750, 366},  {18, 1024, 768, 364}, {19, 831, 636, 368},  {20, 835, 674, 371},  {21, 500, 425, 630},
    {22, 500, 270, 16},    {23, 1024, 768, -1},  {24, 590, 356, 369},  {991, 500, 300, 612}, {996, 400, 220, 600},
    {997, 300, 166, 601},  {998, 341, 484, 601}, {999, 341, 484, 601},
};
static_assert(sizeof(SCREENS) / sizeof(SCREENS[0]) == 28, "screens 2 to 24, 991 and 996 to 999");

// The airport of a vec_apt index, or null when there is none (the
// navigation data may not hold it).
static const vec_apt_struct* airport(int index) {
  return index >= 0 && index < (int)vec_apt.size() ? &vec_apt[(size_t)index] : nullptr;
}

// Screen 23's title: "<name> (<id>) elev <feet> ft.".
static void airport_map_title() {
  const vec_apt_struct* a = airport(msc.plt_apt_wrl);
  if (!a) return;
  char feet[16];
  int_to_str((int)(a->ele_mtrs * con.mtrstoft), feet, 1, 0);
  stl.win_name = a->apt_name + " (" + std::string(a->apt_id, strnlen(a->apt_id, sizeof a->apt_id)) + ")" +
                 " elev " + feet + " ft.";
}

// ---------------------------------------------------------------------------
// Leaving and entering
// ---------------------------------------------------------------------------

// Leaving the recorder screen after a file was read: the clock goes to the
// recording's time of day and the replay starts.
static void leave_recorder_file() {
  mnw.totl_time = 0.0f;
  ligt.forget();  // its stop time was of the clock just set back
  // The time comes from a file: one that is no time of day (not finite)
  // starts at midnight, and a huge one is brought into the day with a
  // remainder, not by steps of a day (1e13 s would take 1e8 steps, and
  // past 2^24 days a step no longer changes the float at all).
  mnw.locl_time = std::isfinite(pat.start_time_of_day) ? pat.start_time_of_day : 0.0f;
  float zulu    = mnw.locl_time - 3600.0f * std::round((float)flt[0].dob_lon / 15.0f);
  if (!std::isfinite(zulu)) zulu = mnw.locl_time;
  if (zulu < 0.0f || zulu > 86400.0f) zulu = std::fmod(zulu, 86400.0f);
  if (zulu < 0.0f) zulu += 86400.0f;
  mnw.zulu_time = zulu;
  if (mnw.replay_mode == 0) APP_handlemenu(1536);
  else mnw.replay_mode = 5;
  mnw.paused = 0;
}

// The airport screen closed with Return (or a plug-in asked for an airport):
// the instructor station hears of it, the region follows the airport and the
// flight starts on its runway (or ramp).
static void start_at_selected_airport() {
  const vec_apt_struct* a = airport(msc.loc_apt_wrl);
  if (!a || a->rwy.empty()) {
    // Without the airport in the navigation data there is nowhere to start.
    xer << "MACIBM_startwind: no airport " << msc.loc_apt_wrl << " to start at\n";
    return;
  }
  if (net.use_ip[NET_SLOT_INSTRUCTED]) {
    TEXT_copy(net_papt.apt_ID, a->apt_id, sizeof a->apt_id);
    net_papt.type_start  = 601;
    net_papt.lcl_rwy_ram = 0;
    net_papt.backwards   = 0;
    NET_send("PAPT", &net_papt, (int)sizeof net_papt, NET_SLOT_INSTRUCTED);
  }
  check_for_shift(a->rwy[0].lat, a->rwy[0].lon);
  init_flt_0(608, stg.start_ramp ? 600 : 601);
}

// Leaving the flight plan: the arrival airport is looked up near the user,
// and the controller files the plan, amends it or says it cannot.
static void leave_flight_plan() {
  std::string text;
  if (!get_index_from_id(fpl.arr_id_str, FMS_TYPE_AIRPORT, &atc.plan_apt_wrl, (float)flt[0].dob_lat,
                         (float)flt[0].dob_lon)) {
    start_command_string(&text, 1);
    text += "I am unable to find an airport with that identifier. You will need to file to an airport that I have "
            "in my computer.";
    soun.SPEECH_speakstring(text, 1);
    return;
  }
  atc.vectors_in_progress = 0;
  if (!fpl.activated) {
    fpl.onfile = 1;
    return;
  }
  start_command_string(&text, 1);
  text += "flight plan amended as requested.";
  soun.SPEECH_speakstring(text, 1);
}

// The 2-D map centred at local x, z at zoom 5, the placement fields filled
// from the aircraft.
static void centre_map(double x, double z) {
  zoom.Pmap_zoom    = 5.0f;
  zoom.Pmap_osx_mtr = (float)x;
  zoom.Pmap_osz_mtr = (float)z;
  set_placement_specs();
}

// The actions of leaving 'prev' and entering 'code', in this order. Opening
// the screen that is up runs both its leaving and its entering actions.
static void screen_actions(int prev, int code, const std::string& reason) {
  if (prev == 3 && stg.datW_tab == 0) set_dataoutput_params();
  if (code == 13) pat.got_file = 0;
  if (prev == 13 && pat.got_file) leave_recorder_file();
  if (reason == "select airport") start_at_selected_airport();
  if (code == 17) {
    // The globe's own angles start at random on the first opening; the
    // view it turns toward is drawn anew at each, both ends reachable.
    WRL_open();
    zoom.Pmap3_psi_rad = (SYS_rand() * 360.0f / SYS_RAND_MAX - 180.0f) * con.degtorad;
    zoom.Pmap3_the_rad = (SYS_rand() * 90.0f / SYS_RAND_MAX - 45.0f) * con.degtorad;
  }
  if (prev == 24) leave_flight_plan();
  if (prev == 14) {
    // An axis on the helicopter coordination input turns the automatic one off.
    for (int i = 0; i < 24; i++)
      if (mnw.joy_AXIS_use[i] == 3) stg.auto_coord_helos = 0;
  }
  if (code == 16 || code == 18) centre_map(flt[0].dob_x, flt[0].dob_z);
  if (code == 23) {
    if (const vec_apt_struct* a = airport(msc.plt_apt_wrl); a && !a->rwy.empty()) {
      double x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, a->rwy[0].lat, a->rwy[0].lon, a->ele_mtrs);
      centre_map(x, z);
    }
  }
}

// ---------------------------------------------------------------------------
// Window, title and background
// ---------------------------------------------------------------------------

// Size and title from the table, then the window centred on the display (a
// window larger than the display sits at 0).
static void place_window(int code) {
  mnw.win_dx = (float)mnw.x_res_now;
  mnw.win_dy = (float)mnw.y_res_now;
  for (const ScreenSpec& s : SCREENS) {
    if (s.code != code) continue;
    mnw.win_dx = (float)s.dx;
    mnw.win_dy = (float)s.dy;
    if (s.title >= 0) stl.win_name = stl.text[s.title];
    else airport_map_title();
  }
  const float scale = mnw.xy_scale_now > 0.0f ? mnw.xy_scale_now : 1.0f;
  mnw.win_x         = std::round((mnw.x_res_now - mnw.win_dx * scale) / 2.0f) / scale;
  mnw.win_y         = std::round((mnw.y_res_now - mnw.win_dy * scale) / 2.0f) / scale;
  if (mnw.win_x <= 0.0f) mnw.win_x = 0.0f;
  if (mnw.win_y <= 0.0f) mnw.win_y = 0.0f;
}

// Every pixel of the scratch image in palette colour 29, opaque.
static void fill_scratch_plain() {
  const uint8_t px[4] = {(uint8_t)(col_rgb[29][0] * 255.0f), (uint8_t)(col_rgb[29][1] * 255.0f),
                         (uint8_t)(col_rgb[29][2] * 255.0f), 255};
  uint32_t word;
  memcpy(&word, px, 4);
  tex_scratch_written((size_t)1024 * 1024 * 4);
  uint32_t* p = reinterpret_cast<uint32_t*>(scratch_array);
  for (size_t i = 0; i < (size_t)1024 * 1024; i++) p[i] = word;
}

void MACIBM_startwind(int code, const std::string& reason) {
  const int  prev   = mnw.top_win;
  const bool has_gl = mnw.window != nullptr;  // no context: only the state changes (tests of the actions)

  plot_init_lights = 1;
  if (has_gl) OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  if (code > 0) soun.SOUND_stop();

  // An alert can come up over any screen, and go, without side effects.
  if (code != 996) screen_actions(prev, code, reason);

  place_window(code);
  mnw.entry_field = -1;
  mnw.menu_up     = -1;
  mnw.top_win     = code;

  // No click, drag, wheel or pop-up carries over to the next screen.
  mnw.now_dragging  = 0;
  mnw.mouse_clicked = 0;
  mnw.mouse_wheel   = 0;
  mnw.mouse_is_joy  = 0;
  if ((int)menu.size() > MENU_POPUP) {
    menu_struct& m = menu[MENU_POPUP];
    m.menux1 = m.menuy1 = m.menux2 = m.menuy2 = -1;
  }

  // The background: plain colour 29 on a screen, the start-up picture on
  // the start-up screen, the panel while flying.
  if (code != 0) fill_scratch_plain();
  if (!has_gl) return;
  if (code == -1) tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGBA, "intro.png");
  MACIBM_update_back_texes();
}

static int s_back_tex_calls = 0;
int        MACIBM_test_back_tex_calls() { return s_back_tex_calls; }

static int32_t s_back_opaque_rows = 0;
int32_t        MACIBM_back_tex_opaque_rows() { return s_back_opaque_rows; }

// Whole rows of 1024 RGBA pixels from the bottom up whose every alpha is at
// least `least` (255: opaque; 1: no wholly transparent pixel).
static int32_t rows_from_bottom_with_alpha(const uint8_t* rgba, uint8_t least) {
  constexpr int W = 1024;
  for (int y = 0; y < 1024; ++y) {
    const uint8_t* row = rgba + (size_t)y * W * 4;
    for (int x = 0; x < W; ++x)
      if (row[x * 4 + 3] < least) return y;
  }
  return 1024;
}

static int32_t  s_back_solid_rows    = 0;  // the picture's rows without a transparent pixel, from the bottom
static uint32_t s_back_solid_changes = 0;  // tman.changes(352) after that picture was loaded
int32_t         MACIBM_back_tex_solid_rows() {
  return s_back_solid_changes == tman.changes(352) ? s_back_solid_rows : 0;
}

void MACIBM_update_back_texes() {
  s_back_tex_calls++;
  if (!mnw.window) return;  // no context yet
  s_back_opaque_rows = 0;
  if (mnw.top_win == 0) {
    // The view's panel image: lit, turned, or the forward one that the
    // cockpit object shows in a turned view without an image of its own.
    const int i = return_cockpit_array();
    memcpy(scratch_array, cockpit_array[i], IMAGE_BUFFER_BYTES);
    tex_scratch_written(IMAGE_BUFFER_BYTES);
    s_back_opaque_rows = rows_from_bottom_with_alpha(scratch_array, 255);
  }
  OGL_setstate(1, 1, 3, 5, 9, 11);
  OGL_setcolorINDEX(44, 1.0f);
  scratch_dx = 1024;
  scratch_dy = 1024;
  // Only the progress screen before the first screen asks.
  const int32_t solid = mnw.top_win == -1 ? rows_from_bottom_with_alpha(scratch_array, 1) : 0;
  tman.load_texture(1, TEX_LOAD_TEXTURE, 352, TEX_FORMAT_RGBA, "scratch_array-t_tex_back");
  s_back_solid_rows    = solid;
  s_back_solid_changes = tman.changes(352);
}
