// 3_init.h -- the rendering engine's start-up: scenery packages, defaults,
// main preferences, the base drawing state, the built-in images and the
// built-in airport objects; and the sea-slot choice the terrain pass makes.
// Runs: main thread, with the window's context current.
#pragma once

#include <cstdint>

// The whole start-up step "Will init graphics world.", once per run. Every
// failure inside is a fatal alert: it returns with all stages done or not
// at all.
void init_world_rendering();

// Its stages, in the order it calls them (tests run them one by one).
// - Rendering, joystick, movie and network defaults; the main preferences,
//   read after them, win for every field they hold.
void WORLD_init_defaults();
// - Fog, lighting, blending, alpha and depth test off, depth writes off, one
//   texture unit on, white: the state the built-in images are loaded in.
void WORLD_init_drawing_state();
// - The 302 rows of hl_world_tex_table.h, in order, into their fixed slots.
//   Takes the images decoded ahead, if WORLD_decode_builtin_textures_ahead
//   ran, and frees what it did not take.
void WORLD_load_builtin_textures();
// Queues the decodes of those 302 images on the worker pool (texman.h,
// "Decoding ahead"): called in start-up once the pool runs and the first
// progress screen is up, so that they are decoded while the sound, the
// plug-ins and the rest of start-up come first. Reads only files.
void WORLD_decode_builtin_textures_ahead();
// - The 297 airport objects through the scenery library: beacons, buoy,
//   windsock, distance-remaining signs, the 36 x 8 runway sign table.
void WORLD_load_builtin_objects();

// ---------------------------------------------------------------------------
// Sea slot
// ---------------------------------------------------------------------------

// The texture slot the water layers bind this frame: a frame of the sea
// images, 128 to 239. 128 until the first update.
extern int32_t water_tex_ref;

// Moves the water animation on and picks the sea state from the lowest wind
// layer and the wave height. Does nothing unless mnw.real_time has moved on
// by more than 0.0001 s since the last update (the first call always runs),
// so every pass of one frame may call it. Writes water_tex_ref and
// ren.debug_water_high / debug_water_low.
void WATER_update_sea_slot();
// Back to the program's start: phase 0, no update yet, slot 128.
void WATER_reset_sea_slot();
