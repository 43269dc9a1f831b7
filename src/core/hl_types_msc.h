// hl_types_msc.h -- the pilot's logbook and the local airport (msc), and the
// strings of the interface (stl).
// Runs: main thread only.
// Instances: msc (plain data, zero before the entry point, zeroed again by
// the shell start-up) and stl (strings and vectors, built empty before the
// entry point, never cleared whole).
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/hl_types_nav.h"

constexpr int LOG_ENTRIES     = 5000;  // logbook entries; log_index never exceeds it
constexpr int LOG_PILOT_CHARS = 40;
constexpr int LOG_TAIL_CHARS  = 7;   // up to 6 characters
constexpr int LOG_ACFT_CHARS  = 40;
constexpr int APT_ID_CHARS    = 5;   // airport identifier, up to 4 characters
constexpr int BUCKET_CELLS    = 1000;  // runway grid over the local airport, per side

// Runway grid cell states in bucket_code.
constexpr uint8_t BUCKET_UNKNOWN = 0;  // not yet evaluated
constexpr uint8_t BUCKET_NO_RWY  = 1;  // no runway reaches the cell
constexpr uint8_t BUCKET_RWY     = 2;  // a runway reaches the cell

// ---------------------------------------------------------------------------
// msc_struct. Written by the logbook reader and writer and the flight start
// (logbook, start airport), the local-airport search (box and grid), the
// menu commands and the preference file. Arrays of LOG_ENTRIES are indexed
// by logbook entry; texts are zero-terminated (write them with TEXT_copy).
// ---------------------------------------------------------------------------
struct msc_struct {
  // Index of the current (last) entry, -1 when the logbook is empty; the
  // logbook code keeps it within 0..LOG_ENTRIES - 1 otherwise.
  int32_t log_index;
  char    log_pilot[LOG_PILOT_CHARS];  // pilot's name
  int32_t log_date[LOG_ENTRIES];      // date of each entry (encoding of the logbook code)
  char    log_tail[LOG_ENTRIES][LOG_TAIL_CHARS];  // tail number
  char    log_acft[LOG_ENTRIES][LOG_ACFT_CHARS];  // aircraft
  char    log_depa[LOG_ENTRIES][APT_ID_CHARS];    // departure airport (cleared with the logbook only)
  char    log_dest[LOG_ENTRIES][APT_ID_CHARS];    // destination airport (cleared with the logbook only)
  int32_t log_numb_land[LOG_ENTRIES];  // landings
  float   log_flit_time[LOG_ENTRIES];  // flight time
  float   log_nigt_time[LOG_ENTRIES];  // night time
  float   log_inst_time[LOG_ENTRIES];  // instrument time
  float   log_xcnt_time[LOG_ENTRIES];  // cross-country time
  char    apt_id_str_PRF[APT_ID_CHARS];  // start airport kept in the preferences
  char    apt_id_str_NOW[APT_ID_CHARS];  // start airport now in use
  int32_t loc_apt_wrl;     // vec_apt index of the local airport (started at or nearest)
  int32_t plt_apt_wrl;     // airport chosen in the map for placement
  int32_t lcl_rwy_ram;     // runway or ramp chosen at the local airport
  int32_t backwards;       // start facing the runway's opposite direction
  int32_t ai_apt_wrl_use;  // airport used by traffic
  int32_t ai_rwy_wrl_use;  // runway used by traffic
  int32_t ai_directn_use;  // direction of that runway, +1 or -1
  float   loc_apt_min_x;   // local airport's runway box, local frame, metres
  float   loc_apt_max_x;
  float   loc_apt_min_z;
  float   loc_apt_max_z;
  // Runway grid over that box: BUCKET_UNKNOWN, BUCKET_NO_RWY or BUCKET_RWY.
  // Cleared when the local airport changes, filled on demand by the terrain
  // queries.
  uint8_t bucket_code[BUCKET_CELLS][BUCKET_CELLS];
  int32_t stab_ptch_test;  // pitch stability test in progress
  int32_t stab_hdng_test;  // yaw stability test in progress
  int32_t show_hotspots;   // show the panel's click spots
  int32_t show_descrips;   // show instrument help texts under the mouse
  int32_t ai_opens;        // computer-pilot option taken when a flight starts
  int32_t ai_flys;         // the computer pilot flies the user's aircraft
  int32_t ai_views;        // the computer pilot also controls the views
  float   radio_busy_fac;      // 0 quiet to 1 busy, traffic chatter
  float   crash_damp_timeout;  // s, remaining crash damping
  int32_t checklist_now;   // checklist line shown
  int32_t checklist_max;   // number of checklist lines
};

static_assert(std::is_trivially_copyable_v<msc_struct> && std::is_standard_layout_v<msc_struct>);
// Fields the preference, situation and replay files move as fixed blocks.
static_assert(sizeof(msc_struct::apt_id_str_PRF) == 5 && sizeof(msc_struct::log_pilot) == 40);

constexpr int STL_TEXTS     = 1400;  // language texts
constexpr int STL_CHECKLIST = 200;   // checklist lines

// ---------------------------------------------------------------------------
// stl_struct: the strings of the interface. Built empty before the entry
// point; the language loader fills text, the panel pass help_message, the
// speech and message code verbal_string, the text-display and checklist
// loaders their buffers, the radios nav_name. The five ins_descrip_ vectors
// stay parallel: the texture manager appends one element to each for every
// panel slot image it loads for the user's aircraft, and loading an aircraft
// empties them together.
// ---------------------------------------------------------------------------
struct stl_struct {
  std::string win_name;          // title of the current screen
  std::string text[STL_TEXTS];   // interface texts of the chosen language
  std::string help_message;      // help text under the mouse this frame
  std::string verbal_string;     // the message now spoken or shown
  float       verbal_timeout;    // s, time the message stays on screen
  int8_t      has_text_disp;     // a text file for on-screen display is loaded
  int8_t      show_text_disp;    // the text display is shown
  std::string buff_text_disp;    // contents of the text display
  int8_t      has_checklist;     // a checklist is loaded
  int8_t      show_checklist;    // the checklist is shown
  std::string buff_checklist[STL_CHECKLIST];  // checklist lines
  std::string nav_name[NAV_RECEIVERS];  // station names of the receivers (index as nav)
  std::vector<std::string> ins_descrip_str;  // help text of each loaded panel instrument
  std::vector<float>       ins_descrip_x1;   // its rectangle in panel pixels: left
  std::vector<float>       ins_descrip_x2;   // right
  std::vector<float>       ins_descrip_y1;   // bottom
  std::vector<float>       ins_descrip_y2;   // top

  stl_struct() : verbal_timeout(0), has_text_disp(0), show_text_disp(0), has_checklist(0), show_checklist(0) {}
};

extern msc_struct msc;
extern stl_struct stl;
