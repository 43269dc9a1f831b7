// hl_least_render.h -- what the shell calls of the rendering engine, in its
// least form until the renderer lands (the start-up is declared in its home,
// 3_init.h).
// Runs: main thread, with the window's context current.
#pragma once

// Draws the whole frame while flying.
void WORLD_scene_all_cases();

// The colour the least world frame is cleared to: a plain sky.
constexpr float LEAST_SKY_RGB[3] = {0.45f, 0.60f, 0.80f};
