// puffs.h -- smoke, dust, spray and contrail puffs: short-lived textured
// squares any subsystem starts with one call, which then drift with the
// wind, slow, grow, thin out, bounce on the ground or rise, and die faded.
// Runs: main thread (spawn_puff, plot_puffs); shift_puffs on the region
// move's worker while the main thread waits.
// Reads: flt[0] (terrain_y_cg), wind, atm, env, mnw (prd_FM), ren, xcam,
// col_rgb, lookup_sin/cos. Writes: vec_puf, scn.fire_on (code 15).
#pragma once

#include <cstdint>
#include <vector>

// One puff. Written by spawn_puff, moved by plot_puffs and shift_puffs;
// a dead puff (in_play 0) stays in place as a free entry for the next one.
struct vec_puf_struct {
  int8_t  in_play;          // 1 while the puff lives; 0 marks a free entry
  float   s_x, s_y, s_z;    // m, local position
  float   s_vx, s_vy, s_vz; // m/s, own velocity relative to the air (the wind is added as it moves)
  float   s_miny;           // m, local floor height it bounces on
  float   s_size;           // m, half the side of the drawn square; above 0
  float   s_dsize;          // m of s_size gained per m travelled through the air
  int32_t s_color;          // palette index, also the behaviour (codes 15-28, plot_puffs)
  float   s_alpha;          // opacity; may exceed 1 (drawn as 1)
  float   s_rot;            // degrees, spin added to the viewer's roll when drawn
};
static_assert(sizeof(vec_puf_struct) == 52, "vec_puf_struct: int8 padded to 4, twelve 4-byte fields");

// The puffs' texture slot (world start-up loads "world:clouds:puff_smoke.png").
constexpr int32_t PUFF_TEX_SLOT = 304;
// Entries reserved at start so the usual number of puffs never reallocates
// while flying: an airliner's four engines at one puff per 0.025 s, living
// a few tens of seconds, stay within it.
constexpr size_t PUFF_RESERVE = 4096;

class puff_class {
public:
  // Every puff, alive or free, in order of first use; emptied (its storage
  // kept) only by the shut-down.
  std::vector<vec_puf_struct> vec_puf;

  puff_class() { vec_puf.reserve(PUFF_RESERVE); }

  // Starts one puff at local (x, y, z) m moving at (vx, vy, vz) m/s, of
  // half-side size1 m, palette code color1 and opacity alpha1, in the first
  // free entry (appending when none is free). Eight rand draws in a fixed
  // order scatter its speed, size, growth, opacity and spin. A size of 0 or
  // less, or any non-finite argument (network objects pass sizes from
  // packets), starts nothing.
  void spawn_puff(float x, float y, float z, float vx, float vy, float vz, float size1, int color1, float alpha1);

  // Moves every puff by one step of mnw.prd_FM and draws the visible ones in
  // one GL_QUADS batch on slot 304. Call with the 3-D projection and
  // model-view in place and xcam set for the pass; once per projection, so
  // several projections advance the puffs several steps. Allocates nothing.
  void plot_puffs();

  // Moves every puff in play into a new region's frame with the
  // frame-change quaternion q (rot_quat's axes) about the planet's centre;
  // s_miny follows the change of s_y. Velocities are not turned.
  // Safe on a worker (the region move's task): it touches only vec_puf.
  void shift_puffs(const float q[4]);
};

// Tests only: while recording is on, every spawn_puff call is kept as it was
// made, before its arguments are looked at.
struct PuffCall {
  float x, y, z, vx, vy, vz, size;
  int   color;
  float alpha;
};
void                         PUFF_test_record(bool on);  // on also forgets the calls kept so far
const std::vector<PuffCall>& PUFF_test_calls();
