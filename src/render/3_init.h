// 3_init.h -- the rendering engine's start-up. Until it lands the call
// takes its least form (hl_least_render.cpp).
// Runs: main thread, with the window's context current.
#pragma once

// The renderer's start-up: scenery packages, main preferences, built-in
// textures and object libraries.
void init_world_rendering();
