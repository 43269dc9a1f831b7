// puffs.h -- smoke, dust and spray puffs.
// Runs: main thread. Placeholder: the global instance puff takes its place
// among the global instances; the least renderer starts no puff (it only
// lets tests see what was asked), and the rendering engine fills the class.
#pragma once

class puff_class {
public:
  // Starts one puff at local (x, y, z) moving at (vx, vy, vz) m/s, of size
  // size1 m, palette colour color1 (16 tyre smoke, 23 spray) and opacity
  // alpha1; it reuses a free puff or appends one.
  void spawn_puff(float x, float y, float z, float vx, float vy, float vz, float size1, int color1, float alpha1);
};
