// 1_planet.h -- the planet seen from orbit: a low-resolution textured
// sphere of the whole planet and, on Earth, a patch of nine 10-degree tiles
// around the loaded region, drawn under everything else of the world.
// Runs: main thread, with the window's context current, once per 3-D
// projection. Reads: env (region corner, planet), stg.draw_planet,
// skyc.far_fog, atm.vis_ground, con. Writes: its two display lists, the
// nine tile textures (dynamic slots), the bind cache of tman.
#pragma once

#include <cstdint>

// Once per projection, after the sky and before the terrain, with the
// world's model-view, light 0 and fog of the frame set: rebuilds the
// sphere when the region corner moved (whole degrees), reloads the tiles
// and rebuilds the patch when the region entered another 10-degree block
// (a change of planet or of stg.draw_planet counts as both), and draws
// both when the fog reaches more than 5 nm beyond the ground visibility,
// or when something was rebuilt this call. Without depth test or writes:
// what is drawn later covers it.
void OGL_manage_planet();

// The sphere of slots 305 (west half) and 306 (east half), every 2
// degrees; rebuild non-zero compiles its list again first.
void lo_res_planet(int rebuild);
// The patch of block (lon_block, lat_block) (west edge lon_block - 180,
// south edge lat_block - 90; steps of 10), Earth with stg.draw_planet on
// only: reload non-zero unloads the nine tiles and loads them again,
// rebuild non-zero compiles its list again. A missing tile image leaves
// its place to the sphere.
void hi_res_planet(int lon_block, int lat_block, int reload, int rebuild);

// The file name of the tile whose south-west corner is at lat_index - 90,
// lon_index - 180 degrees ("earth orbit textures:+30-120.png"); 'out' holds
// at least PLANET_TILE_NAME bytes.
constexpr int PLANET_TILE_NAME = 40;
void PLANET_tile_name(int lat_index, int lon_index, char* out);

// The outward unit normal of a grid column at vertex a, from its eastward
// edge a -> e and its northward edge a -> n (east x north); (0, 1, 0) where
// the eastward edge vanishes, as in the pole rows (shorter than a millionth
// of the northward edge: the pole's vertices differ by rounding).
void PLANET_normal(const float* a, const float* e, const float* n, float out[3]);

// At the shut-down (and for tests): the lists and tiles belong to the
// run's context and are forgotten without a delete; the next call builds
// and loads everything again.
void PLANET_forget_run();

// Tests only: the tiles' slots, [column west to east][row south to north]
// (0: no tile), and the two lists' names (0: none yet).
void PLANET_test_state(int32_t tiles[3][3], uint32_t* lo_list, uint32_t* hi_list);
