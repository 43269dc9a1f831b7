// puffs.h -- smoke, dust and spray puffs.
// Runs: main thread. Placeholder: the global instance puff takes its place
// among the global instances; the least renderer starts no puff (it only
// lets tests see what was asked), and the rendering engine fills the class.
#pragma once

#include <cstdint>
#include <vector>

// One puff. Only what a region move touches so far; the rendering engine
// adds the rest of the record.
struct vec_puf_struct {
  uint8_t in_play;        // 1 while the puff is alive
  float   s_x, s_y, s_z;  // m, local position
  float   s_miny;         // m, the local height it may not sink below
};

class puff_class {
public:
  std::vector<vec_puf_struct> vec_puf;  // every puff, alive or free for reuse

  // Moves every puff in play into a new region's frame with the
  // frame-change quaternion q (rot_quat's axes) about the planet's centre;
  // s_miny follows the change of s_y. Velocities are not turned. Safe on a
  // worker (the region move's task): it touches only vec_puf.
  void shift_puffs(const float q[4]);

  // Starts one puff at local (x, y, z) moving at (vx, vy, vz) m/s, of size
  // size1 m, palette colour color1 (16 tyre smoke, 23 spray) and opacity
  // alpha1; it reuses a free puff or appends one.
  void spawn_puff(float x, float y, float z, float vx, float vy, float vz, float size1, int color1, float alpha1);
};
