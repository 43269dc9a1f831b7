// build_geo_support.h -- fixture designs for the model build: records set up as the load sequence
// leaves them (metres, sines and cosines of the wings' sweep and dihedral filled), small enough
// that every expected point is one line of hand arithmetic. Shared by the model tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "aircraft/acf_test_support.h"
#include "core/hl_types.h"
#include "models/pln_build_geo.h"

namespace geo_test {

constexpr int   FAIL_WING_0 = 544;  // failure id of wing slot w is 544 + w (8 to 39)
constexpr float SENTINEL    = 777.0f;

// Every record the build reads, fresh: slot p cleared, the flight record cleared, full texture
// resolution, and every point, normal and paint coordinate of slot p at the sentinel.
inline void reset_build_records(int p = 0) {
  acf_test::reset_aircraft_records();
  mnw.tex_res = 5;
  for (veh_part_struct& b : veh[p].part) {
    for (auto& s : b.geo_xyz)
      for (auto& r : s)
        for (float& f : r) f = SENTINEL;
    for (auto& s : b.nrm_xyz)
      for (auto& r : s)
        for (float& f : r) f = SENTINEL;
    for (auto& s : b.st)
      for (auto& r : s)
        for (float& f : r) f = SENTINEL;
  }
}

// A flat (zero thickness unless given) unswept rectangular wing in slot w of aircraft p: root at
// x_root, chord 'chord', 'els' elements of 2 m, the airfoil 't_rat' thick, no dihedral, no
// incidence, its paint rectangles the whole image.
inline void rect_wing(int p, int w, float x_root, float chord, int els, float t_rat = 0.12f) {
  veh_wing_struct& wg = veh[p].wing[(size_t)w];
  veh_part_struct& b  = veh[p].part[(size_t)w];
  wg.lat_sign         = (w % 2 == 0 && w < 18) ? -1.0f : 1.0f;
  wg.is_left          = wg.lat_sign < 0 ? 1 : 0;
  wg.els              = els;
  wg.Croot = wg.Ctip  = chord;
  wg.element_len      = 2.0f;
  wg.semilen_SEG      = 2.0f * (float)els;
  veh[p].afl[(size_t)w].t_rat[0] = veh[p].afl[(size_t)w].t_rat[1] = t_rat;
  b.part_eq  = 1;
  b.part_x   = x_root;
  b.part_y   = 0.0f;
  b.part_z   = 0.0f;
  b.s_dim    = 2 * els;
  b.r_dim    = 14;
  b.top_s1 = b.bot_s1 = b.top_t1 = b.bot_t1 = 0.0f;
  b.top_s2 = b.bot_s2 = b.top_t2 = b.bot_t2 = 1.0f;
  flt_wing_struct& fw = flt[p].wing[(size_t)w];
  fw.sin_act_dihed = fw.sin_act_sweep = 0.0f;
  fw.cos_act_dihed = fw.cos_act_sweep = 1.0f;
}

// A body of 'n' stations from the given rings: every station i takes ring(i, r) for its points
// (x, y, z relative to the part).
template <class Ring>
void body(int p, int en, int n, int r_dim, Ring&& ring) {
  veh_part_struct& b = veh[p].part[(size_t)en];
  b.part_eq          = 1;
  b.s_dim            = n;
  b.r_dim            = r_dim;
  b.top_s1 = b.bot_s1 = b.top_t1 = b.bot_t1 = 0.0f;
  b.top_s2 = b.bot_s2 = b.top_t2 = b.bot_t2 = 1.0f;
  for (int i = 0; i < n; ++i)
    for (int r = 0; r < r_dim; ++r) ring(i, r, b.geo_xyz[i][r]);
}

// A round body along z from z0 to z1 of radius rad, 'n' stations, 'r_dim' points: the first half
// from the top down the +x side, the second back up the -x side. Tapered to a point at station 0
// when 'pointed'.
inline void round_body(int p, int en, int n, int r_dim, float z0, float z1, float rad, bool pointed = false) {
  body(p, en, n, r_dim, [&](int i, int r, float* g) {
    const int   h  = r_dim / 2;
    const int   k  = r < h ? r : r_dim - 1 - r;
    const float th = 3.14159265f * (float)k / (float)(h - 1);
    const float rr = (pointed && i == 0) ? 0.0f : rad;
    g[0]           = (r < h ? 1.0f : -1.0f) * rr * std::sin(th);
    g[1]           = rr * std::cos(th);
    g[2]           = z0 + (z1 - z0) * (float)i / (float)(n - 1);
  });
}

// Alpha of column i, row j of the shadow image left in scratch_array.
inline int shadow_alpha(int i, int j) {
  const int d = shadow_pix_dim();
  return scratch_array[4 * (j * d + i) + 3];
}

}  // namespace geo_test
