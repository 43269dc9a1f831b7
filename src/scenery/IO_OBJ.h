// IO_OBJ.h -- object models of the loaded scenery: the model record as far
// as the bucket index of placed objects reads it.
// Runs: main thread only. The object reader fills vec_mod (the global list,
// one entry per loaded model path, never shrunk).
#pragma once

#include <cstdint>

struct vec_mod_struct {
  int32_t tex_ref_1;           // day texture slot
  int32_t tex_ref_2;           // night texture slot, 0 none
  float   cull_center_xyz[3];  // m, centre of the model's cull sphere, model frame
  float   cull_radius;         // m
};
