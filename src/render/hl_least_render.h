// hl_least_render.h -- what the least rendering engine adds of its own until
// the renderer lands. Its calls are declared in their homes (3_init.h,
// 2_plot_frame.h) and defined in their least form in hl_least_render.cpp.
// Runs: main thread, with the window's context current.
#pragma once

#include <vector>

// The colour the least world frame is cleared to: a plain sky.
constexpr float LEAST_SKY_RGB[3] = {0.45f, 0.60f, 0.80f};

// Tests only: while recording is on, every puff_class::spawn_puff call is
// kept as it was made (the least renderer draws no puff).
struct PuffCall {
  float x, y, z, vx, vy, vz, size;
  int   color;
  float alpha;
};
void                         PUFF_test_record(bool on);  // on also forgets the calls kept so far
const std::vector<PuffCall>& PUFF_test_calls();

// The turn between the region's local frame and the tangent frame of a point
// dlat, dlon (degrees) from the region's centre, as a quaternion (scalar
// first; north, east, down), for rot_quat.
void axis_shift_to_quat(float dlat, float dlon, float* q);
