// 2_plot_frame.h -- one rendered frame. Until the renderer lands the call
// takes its least form (hl_least_render.cpp).
// Runs: main thread, with the window's context current.
#pragma once

// Draws the whole frame while flying.
void WORLD_scene_all_cases();

// At the start of each projection drawn, before the scenery: clears
// env.surf_tex (unless this computer takes its terrain from another),
// copies env.over_obs_this to over_obs_last and clears over_obs_this, so a
// hard object face drawn in one projection is felt from the next.
void WORLD_scene_per_dome();
