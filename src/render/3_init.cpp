// 3_init.cpp -- the world renderer's start-up: scenery scan, defaults, main
// preferences, base drawing state, the 302 built-in images and the 297
// built-in airport objects; and the sea-slot choice of the terrain pass.
// Runs: main thread, context current; the start-up once, from init_sim, the
// sea-slot update from the terrain pass.
// Reads: gen_path, ren.num_tex_units, mnw (real_time, prd_FM), atm.
// Writes: mnw, ren, atm, net defaults, tman's fixed slots, vec_mod, ren.M_*.

#include "render/3_init.h"

#include <cmath>
#include <iterator>
#include <string>

#include "core/0_math_utils.h"
#include "core/IO_PRF.h"
#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "render/hl_world_tex_table.h"
#include "scenery/IO_OBJ.h"
#include "scenery/io_locate.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// ---------------------------------------------------------------------------
// [SECTION] Start-up
// ---------------------------------------------------------------------------

void init_world_rendering() {
  // The scenery packages and their libraries come first: the airport objects
  // below and every later tile resolve their names through them.
  DSF_ScanSceneryFolder();
  // Defaults before the main preferences, so that the file wins.
  WORLD_init_defaults();
  // A missing or foreign file leaves the defaults, silently.
  handle_prefs(1, 6, gen_path);
  // The images are uploaded in this state; the texture manager switches no enable.
  WORLD_init_drawing_state();
  WORLD_load_builtin_textures();
  WORLD_load_builtin_objects();
}

void WORLD_init_defaults() {
  mnw.search_type = 1;
  mnw.prd_max     = 0.08f;
  mnw.prd_min     = 0.0010001f;
  mnw.rt_rat_FM   = 1.0f;
  mnw.rt_rat_UI   = 1.0f;
  atm.vis_frmult  = 1.0f;
  for (int a = 0; a < 3; a++) {
    mnw.joy_ctr[a]       = 0.0f;
    mnw.joy_power_rat[a] = 1.0f;
  }
  // The range starts inverted: the first reading of an axis sets both ends.
  for (int a = 0; a < 24; a++) {
    mnw.lo_raw_dat[a] = 9.9e9f;
    mnw.hi_raw_dat[a] = -9.9e9f;
  }
  mnw.movie_dx        = 320;
  mnw.movie_dy        = 240;
  mnw.movie_framerate = 20.0f;
  ren.FOV             = 45.0f;
  ren.sel_cld_num_rat = 1.0f;
  ren.sel_cld_rad_rat = 1.0f;
  net.data_rate       = 20.0f;

  // The peer slots, one pass per field: address, port, last contact
  // (-9999 s: nothing heard yet).
  for (int p = 0; p < NET_PEERS; p++) C_to_C("255.255.255.0", net.their_ip_str[p]);
  for (int p = 0; p < NET_PEERS; p++) C_to_C("49000", net.their_port_str[p]);
  for (int p = 0; p < NET_PEERS; p++) net.con_time[p] = -9999.0f;
}

void WORLD_init_drawing_state() {
  OGL_setstate(1, 1, 3, 4, 9, 11);
}

void WORLD_load_builtin_textures() {
  // Runways (slots 1-127, 241), then the world images, then the sea: the
  // table's order is the load order, and the texture manager shows a
  // progress line for every eighth slot. Nothing but the loads writes the
  // image buffer meanwhile, so each clears only what the last one used.
  TexScratchBatch scratch;
  for (const wtex_row& r : WTEX_TABLE) tman.load_texture(1, TEX_LOAD_TEXTURE, r.slot, r.flags, r.path);
  tex_decode_ahead_forget();
}

void WORLD_decode_builtin_textures_ahead() {
  TexAheadRequest requests[std::size(WTEX_TABLE)];
  for (size_t i = 0; i < std::size(WTEX_TABLE); i++) requests[i] = {WTEX_TABLE[i].path, WTEX_TABLE[i].flags};
  tex_decode_ahead(requests, std::size(requests));
}

// ---------------------------------------------------------------------------
// [SECTION] Built-in airport objects
// ---------------------------------------------------------------------------

// The error log names each object by a fixed line, which support reads as
// "which object is missing": these numbers never follow this file's edits.
static constexpr int OBJ_LINE_BEACON1      = 268;
static constexpr int OBJ_LINE_SIGN_COLUMN0 = 283;  // + column 0 to 7

// One object: the path is set whole, the library loader gets a copy, the
// result is stored at once (-1 included), and -1 ends the program.
static void load_builtin_object(std::string& path, const char* library_path, int32_t& field, int line) {
  path  = library_path;
  field = build_obs_lib(std::string(path));
  if (field == -1) __MACIBM_alert(0, "Could not open object!", "", "", path, ALERT_FATAL, "3_init", line);
}

// The eight signs of one runway number N with its reciprocal R: N, NL, NC,
// NR, then the hold signs N_R, NL_RR, NC_RC, NR_RL.
struct sign_column {
  const char* after_number;
  const char* after_reciprocal;  // null: the sign names no reciprocal
};
static constexpr sign_column SIGN_COLUMNS[8] = {
    {"", nullptr},   {"L", nullptr},      {"C", nullptr},      {"R", nullptr},
    {"_", "_hold"},  {"L_", "R_hold"},    {"C_", "C_hold"},    {"R_", "L_hold"},
};
static_assert(std::size(SIGN_COLUMNS) == std::size(ren.M_taxi_sign[0]));

// Brought into 1 to 36: runway 36 is row 0.
static int runway_number(int n) {
  while (n < 1) n += 36;
  while (n > 36) n -= 36;
  return n;
}

void WORLD_load_builtin_objects() {
  struct single {
    int32_t*    field;
    const char* path;
  };
  // The objects' images lie in few folders: they are searched as they
  // stand now, each folder listed once for the whole table.
  DSF_LocateBatch batch;
  TexScratchBatch scratch;  // only the objects' image loads write the image buffer
  const single singles[] = {
      {&ren.M_beacon1, "lib/airport/landscape/beacon1.obj"},
      {&ren.M_beacon2, "lib/airport/landscape/beacon2.obj"},
      {&ren.M_beacon3, "lib/airport/landscape/beacon3.obj"},
      {&ren.M_bouy, "lib/airport/landscape/buoy.obj"},
      {&ren.M_windsock_pole, "lib/airport/landscape/windsock_pole.obj"},
      {&ren.M_windsock_sock, "lib/airport/landscape/windsock_sock.obj"},
      {&ren.M_dis_remaining[0], "lib/airport/taxi_signs/dis_remain_1.obj"},
      {&ren.M_dis_remaining[1], "lib/airport/taxi_signs/dis_remain_2.obj"},
      {&ren.M_dis_remaining[2], "lib/airport/taxi_signs/dis_remain_3.obj"},
  };
  std::string path;
  for (int i = 0; i < (int)std::size(singles); i++)
    load_builtin_object(path, singles[i].path, *singles[i].field, OBJ_LINE_BEACON1 + i);

  std::string sign;
  for (int row = 0; row < 36; row++) {
    // Both numbers pass through the shared text buffer: each is copied out
    // before the next is written.
    int_to_str(runway_number(row), C_s, 2, 0);
    const std::string number = C_s;
    int_to_str(runway_number(row + 18), C_s, 2, 0);
    const std::string reciprocal = C_s;
    for (int col = 0; col < 8; col++) {
      const sign_column& c = SIGN_COLUMNS[col];
      sign = "lib/airport/taxi_signs/" + number + c.after_number;
      if (c.after_reciprocal) sign += reciprocal + c.after_reciprocal;
      sign += ".obj";
      load_builtin_object(path, sign.c_str(), ren.M_taxi_sign[row][col], OBJ_LINE_SIGN_COLUMN0 + col);
    }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Sea slot
// ---------------------------------------------------------------------------

int32_t water_tex_ref = WTEX_SEA_FIRST;

static float s_sea_phase  = 0.0f;   // animation phase, 0 to 1
static float s_sea_o_time = -1.0f;  // mnw.real_time of the last update, s
static bool  s_sea_ran    = false;

void WATER_reset_sea_slot() {
  water_tex_ref = WTEX_SEA_FIRST;
  s_sea_phase   = 0.0f;
  s_sea_o_time  = -1.0f;
  s_sea_ran     = false;
}

// The phase brought into 0 to 1 as "add 1 while below 0, then subtract 1
// while above 1" would, in closed form: the loop never ends once a step of
// 1 is lost in the float (a huge or infinite frame period). Above 1 every
// subtraction is exact, so the loop ends on the fraction, or on 1 itself
// for a whole number. Below 0 every addition is exact until the last, which
// rounds the fraction p - floor(p) once, as the subtraction here does.
static float wrap_phase(float p) {
  if (!std::isfinite(p)) return 0.0f;
  if (p < 0.0f) return p - std::floor(p);
  if (p > 1.0f) {
    const float f = p - std::floor(p);
    return f == 0.0f ? 1.0f : f;
  }
  return p;
}

// x clamped to 0 .. hi and taken to the nearest whole number, halves up.
static int clamp_round(float x, float hi) {
  if (x < 0.0f) x = 0.0f;
  if (x > hi) x = hi;
  return (int)std::round(x);
}

void WATER_update_sea_slot() {
  if (s_sea_ran && !(mnw.real_time > s_sea_o_time + 0.0001f)) return;
  s_sea_ran    = true;
  s_sea_o_time = mnw.real_time;

  // Half a flight-model period per update: 2 s a loop at one update a frame.
  s_sea_phase = wrap_phase(s_sea_phase + 0.5f * mnw.prd_FM);
  const int frame = clamp_round(15.0f * s_sea_phase, 15.0f);

  // Sea value from the waves (m) and the lowest wind layer (kt); a value
  // that is not a number is calm sea.
  const float wind  = atm.set_wind_spd_kts[0];
  float       sea   = 1.5f * atm.wave_height + 0.1f * wind;
  float       sea_w = 0.1f * wind;
  if (!std::isfinite(sea)) sea = 0.0f;
  if (!std::isfinite(sea_w)) sea_w = 0.0f;
  const int state   = clamp_round(3.0f * sea, 6.0f);
  const int state_w = clamp_round(3.0f * sea_w, 6.0f);

  water_tex_ref        = wtex_sea_slot(state + 1, frame + 1);
  ren.debug_water_high = (float)state;
  ren.debug_water_low  = (float)state_w;
}
