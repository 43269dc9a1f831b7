// hl_least_render.h -- what the least rendering engine adds of its own until
// the renderer lands. Its calls are declared in their homes (3_init.h,
// 2_plot_frame.h) and defined in their least form in hl_least_render.cpp.
// Runs: main thread, with the window's context current.
#pragma once

// The colour the least world frame is cleared to: a plain sky.
constexpr float LEAST_SKY_RGB[3] = {0.45f, 0.60f, 0.80f};
