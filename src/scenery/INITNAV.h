// INITNAV.h -- the scenery region around the user's aircraft: the shift test
// run every frame, the region load with its worker half (every local
// position turned into the new frame), and the region's start and finish
// (local airports and navaids, runways, beacons, windsocks, region menus).
// Runs: main thread, except shift_region, which the region load hands to a
// worker of the pool.
//
// Order of one region load (load_region):
//   bounds; "Will do region prep."; shift_region on the pool; start_region;
//   wait for the worker (60 s); IO_scene per tile, rows south to north,
//   each row west to east; the caller's next images queued for decoding;
//   finish_region; "Will finalize region."; fires
//   and ships (Earth); plug-in event 6; the heap's free pages go back to
//   the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TexAheadRequest;

// ---------------------------------------------------------------------------
// Shift test and region load
// ---------------------------------------------------------------------------

// Shift codes of load_region and shift_region.
constexpr int SHIFT_RELOAD = 1;  // load in place (re-centred, or the caller set the corner)
constexpr int SHIFT_WEST   = 2;  // the corner moved one degree west
constexpr int SHIFT_EAST   = 3;
constexpr int SHIFT_NORTH  = 4;
constexpr int SHIFT_SOUTH  = 5;

// Stores the user's position (degrees) in flt[0] and keeps the region under
// it: a one-degree step near an edge, a re-centre (carrying only flt[0]'s
// position and velocity) when far outside. A latitude outside -90..90 or a
// longitude outside -180..180 (NaN too) is fatal. Allocates nothing unless
// it loads.
void check_for_shift(double lat, double lon);

// Loads the region whose corner (env.lat_sou, env.lon_wes) the caller has
// set, with a shift code; returns when it is loaded. A worker that has not
// finished within 60 s (times SYS_timeout_scale) is fatal; an exception the
// worker raised is raised again here. The 'count' images of 'then_ahead',
// which the caller loads next, are queued for decoding on the pool
// (tex_decode_ahead) once the tiles are in, so they decode while the
// region finishes; the caller ends that run (tex_decode_ahead_forget).
void load_region(int code, const TexAheadRequest* then_ahead = nullptr, size_t count = 0);

// The worker half: moves every local position into the new frame (codes 2 to
// 5) or parks ships 0 to 3 (code 1). Always 1. Safe on a worker: it writes
// only the moved records, which the main thread leaves alone until the wait
// returns, and reads env.planet, lat_sou, lon_wes, con and stg.num_acf.
int shift_region(int code);

// The quaternion (scalar first; north, east, down) that takes local vectors
// of a frame centred at latitude a_old_deg to the frame centred at a_deg,
// l_deg further east. Safe on a worker.
void region_frame_quat(float a_deg, float a_old_deg, float l_deg, float q[4]);

// Moves a local point into the new frame by q about the planet's centre;
// safe on a worker.
void region_move_point(const float q[4], float* x, float* y, float* z);

// The placements after the tiles (Earth). Candidates are points of the
// central 75 % of the region, x drawn with SYS_rand before z, kept only
// inside the region less 2500 m. Fires: unless the code is 1, a fire still
// inside keeps them all; else all ten go to the steepest dry candidate of
// 100 (finder slot 66), none on level ground, and scn.fire_avail says
// whether they have a place. Ships 0 to 3: one still inside stays; else the
// wet candidate of 100 nearest the centre whose surface lies within 100 m
// of sea level (finder slot 11 + ship).
void REGION_place_fires(int code);
void REGION_place_ships();

// ---------------------------------------------------------------------------
// Region start and finish
// ---------------------------------------------------------------------------

constexpr int REGION_MAX_APTS = 300;
constexpr int REGION_MAX_VORS = 300;
constexpr int REGION_MAX_NDBS = 300;
constexpr int REGION_MAX_FIXS = 1200;
constexpr int REGION_MAX_LOAS = 400;
constexpr int REGION_MAX_HIAS = 200;

// Texture slots the legacy tile reader loaded for the region's custom
// textures; start_region unloads and empties it.
extern std::vector<int32_t> old_cus_texes;

// Before the tiles: frees the old region's custom textures, runway geometry
// and region menus; sets in_reg of every airport and navaid; lists the
// local airports; prepares airport flattening and the seam table.
void start_region();
// After the tiles: runways, beacons and windsocks on the terrain, the
// airport and navaid menus, the chatter factor, the local navaid, fix and
// airway lists; releases flattening and seams.
void finish_region();

// The region's bounds in degrees (both edges inside): south, north, west,
// east of the loaded corner. 1 when (lat, lon) lies inside.
int region_holds(float lat, float lon);

// ---------------------------------------------------------------------------
// Tests only
// ---------------------------------------------------------------------------

// Called at the very start of shift_region (on whichever thread runs it)
// and of start_region; null removes them.
struct INITNAV_test_hooks {
  void (*shift_begin)(int code) = nullptr;
  void (*start_begin)()         = nullptr;
};
void INITNAV_test_set_hooks(const INITNAV_test_hooks& hooks);
