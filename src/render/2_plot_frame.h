// 2_plot_frame.h -- one rendered frame. Until the renderer lands the call
// takes its least form (hl_least_render.cpp).
// Runs: main thread, with the window's context current.
#pragma once

// Draws the whole frame while flying.
void WORLD_scene_all_cases();
