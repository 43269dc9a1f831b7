// temporary: replaced by hl_types.h at merge
// hl_tmp_terrain_globals.h -- the global records, constants and containers
// that the bucket index, the tile grid and the terrain queries use, with
// only the fields they read and write, until the record headers arrive.
#pragma once

#include <cstdint>
#include <vector>

#include "core/hl_tmp_math_globals.h"  // ren

// Loaded region size in whole tiles, by planet (0 Earth, 1 Mars).
inline constexpr int32_t lat_secs[2] = {2, 6};
inline constexpr int32_t lon_secs[2] = {3, 9};

// Aircraft flight state (slot 0 the user's aircraft).
struct flt_struct {
  float   beta;          // degrees, sideslip
  float   V_msc;         // m/s, ground speed
  double  dob_x;         // m, local frame
  double  dob_z;         // m, local frame
  int32_t onground_any;  // at least one gear touches the ground
};
extern flt_struct flt[10];

// User settings and cockpit switches.
struct stg_struct {
  int32_t arrest_gear;  // arresting hook down
  int32_t wired;        // held by the arresting wire
  float   trap_accel;   // m/s^2, arrested landing deceleration
};
extern stg_struct stg;

// Airports of the loaded region listed in apt_lcl_to_wrl; below 0 none.
extern int32_t apt_lcl_max;

struct vec_apt_struct;
struct vec_rwy_geo_struct;
struct vec_mod_struct;
extern std::vector<vec_apt_struct>     vec_apt;      // airports
extern std::vector<vec_rwy_geo_struct> vec_rwy_geo;  // runway geometry of the loaded region
extern std::vector<vec_mod_struct>     vec_mod;      // every loaded object model
