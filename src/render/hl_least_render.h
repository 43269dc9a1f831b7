// hl_least_render.h -- what the shell calls of the rendering engine, in its
// least form until the renderer lands.
// Runs: main thread, with the window's context current.
#pragma once

#include <vector>

// The renderer's start-up: scenery packages, main preferences, built-in
// textures and object libraries.
void init_world_rendering();
// Draws the whole frame while flying.
void WORLD_scene_all_cases();

// The cockpit image (0 to 8) the current view shows: the side and rear views
// 1505 to 1511 their own images 1 to 7 when the aircraft has them, every
// other view the forward image 0.
int return_cockpit_array();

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
