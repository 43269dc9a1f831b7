// terrain_query.h -- the height and surface under a point of the loaded
// region: terrain given from outside, the obstacle top, the ship decks, the
// local airport's runways, the scenery triangles, else sea level; and
// whether a point counts as water.
// Runs: main thread only (no worker task makes a query).
// Reads: xdeg, vec_apt, vec_rwy_geo, msc (runway grid, local airport), net,
// env (ships, obstacle, region), flt[0], con. Writes: env (terrain_ctr,
// terrain_nrm, terrain_vel, terrain_nrm_CG, over_rwy_this, roughness,
// surf_tex), ren (the slot caches and the find counters), msc.bucket_code,
// stg (wired, trap_accel on Mars).
//
// Slots name the caller, 0 to 188, and each keeps its own cache of the last
// triangle and runway section it found. Contact slots (0, the user's
// aircraft, and 82 to 188, its contact points) also get obstacle tops, ship
// decks, runway planes and surface bumps; every other slot is plain (1 to 9
// other aircraft, 10 the viewpoint and map, 26 scenery construction).
#pragma once

#include <cstdint>

struct ytest_patch_struct;
struct ytest_pol_struct;
struct d3_struct;

constexpr int TERRAIN_SLOT_USER      = 0;
constexpr int TERRAIN_SLOT_CONTACT_1 = 82;   // first contact point of the user's airframe
constexpr int TERRAIN_SLOT_LAST      = 188;
constexpr int TERRAIN_SLOT_VIEW      = 10;   // the viewpoint and map
constexpr int TERRAIN_SLOT_SCENERY   = 26;   // scenery and runway construction

// The surface height (local y, metres) under (x, z). Leaves the surface's
// plane in env.terrain_ctr (a point on it) and env.terrain_nrm (its slope:
// y = ctr.y - nrm.x (x - ctr.x) - nrm.z (z - ctr.z)), its velocity in
// env.terrain_vel, and for slot 0 the slope again in env.terrain_nrm_CG.
// Read them right after the call: the next query overwrites them. A slot
// outside 0..188 is answered as the plain slot 10.
float return_terrain_y(float x, float z, int slot);

// The same query for a contact point at height clear_y over (x, z): where
// the surface's plane lies further below clear_y than its bumps can reach,
// the point cannot touch and the plane's height is returned without the
// bumps (still below clear_y). Every other answer, and everything the query
// leaves in env and ren, is return_terrain_y's.
float return_terrain_under(float x, float z, int slot, float clear_y);

// 1 when a scenery triangle covers (x, z): it is then the slot's cached
// triangle and ren.is_set / is_wet of the slot are set. 0 otherwise, with
// the cache unchanged.
int find_terrain_poly(float x, float z, int slot);
// The same search in tile xdeg[lon][lat], in one patch, in one polygon, in
// one triangle. Each answers 0 for a null argument or a tile off the grid.
int find_in_deg(int lat, int lon, float x, float z, int slot);
int find_in_pat(int lat, int lon, ytest_patch_struct* patch, float x, float z, int slot);
int find_in_pol(int lat, int lon, ytest_patch_struct* patch, ytest_pol_struct* pol, float x, float z, int slot);
int find_in_tri(int lat, int lon, ytest_patch_struct* patch, ytest_pol_struct* pol, d3_struct* g0, d3_struct* g1,
                d3_struct* g2, float x, float z, int slot);

// 1 for the water surface code (all bits set).
int decode_surface_wet(unsigned code);

// 1 when (x, z) counts as water: within 2500 m of the loaded region's edge,
// over no scenery triangle, or over a water triangle.
int terrain_is_wet(float x, float z, int slot);
// 1 when the user's aircraft stands over water; 0 on a deck, an obstacle or
// a runway (as of the last frame).
int wheels_are_wet();

// 1 when (x, z) lies on a runway of the local airport (msc.loc_apt_wrl),
// water runways left out; the outputs name the airport, runway, geometry
// entry and cross-section pol (the point lies between pol - 1 and pol).
int find_rwy_pol(int* apt, int* rwy, int* geo, int* pol, float x, float z);
