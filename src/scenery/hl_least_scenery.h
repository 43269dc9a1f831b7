// hl_least_scenery.h -- what the shell and the aircraft files call of the scenery loader, in
// its least form until the scenery and object loaders land.
// Runs: main thread.
#pragma once

#include <cstdint>
#include <string>

// Called every frame with the user's position (degrees); moves or re-centres
// the loaded region when the aircraft nears its edge.
void check_for_shift(double lat, double lon);
// Reloads the scenery region around the aircraft and rebuilds the airport
// and beacon menus (menus 7 .. 13 and 20 .. 1219).
void load_region(int reload);

// Index of the object file hard_path (relative to the program's folder) in the table of loaded
// objects, loading it unless already loaded (force_load reloads); max_res loads its textures at
// full resolution. -1 when it cannot be read. Until the object loader lands no object is read:
// -1 always, unless a test has installed an answer.
int build_obs(const std::string& hard_path, int max_res, int force_load);

// Tests only: answers build_obs in place of the loader; null removes it.
using BuildObsHook = int (*)(const std::string& hard_path, int max_res, int force_load);
void build_obs_set_test_hook(BuildObsHook hook);

// ---------------------------------------------------------------------------
// Flat ground: the least region, until the region cycle takes the program's
// region over; then it stays as a test fixture. The airport row that points
// at a runway laid here (vec_apt, msc.loc_apt_wrl and the msc.loc_apt_* box)
// is the caller's.
// ---------------------------------------------------------------------------

// Sets the loaded region with its south-west corner at (lat_sou, lon_wes)
// (whole degrees; env.lat_sou, lon_wes and the reg_*_mtr bounds, a region of
// the planet's size centred on the local origin) and lays one flat patch of
// 'surface' (0 plain land, SURFACE_WATER water) at local height y_mtrs over
// the whole of it, in tile xdeg[0][0]. Clears what an earlier call laid.
void flat_ground_lay(int lat_sou, int lon_wes, float y_mtrs, uint32_t surface);

// Adds the cross-sections of one straight paved runway to vec_rwy_geo: from
// the first end (x1, z1) to the other (x2, z2), 'width_mtrs' wide, flat at
// local height y_mtrs. Returns its index in vec_rwy_geo (the geo_ind of the
// runway row that names it).
int flat_ground_add_runway(float x1, float z1, float x2, float z2, float width_mtrs, float y_mtrs);

// Frees the patches of every tile and empties vec_rwy_geo.
void flat_ground_clear();
