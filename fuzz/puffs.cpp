// The smoke puffs over arbitrary starts, steps and region moves: network
// objects pass smoke sizes from packets and object files pass their smoke
// command's size, so any float (not-a-number, infinite, huge, negative,
// denormal) and any colour code may arrive; the step period, the wind, the
// view and the quaternion of a region move are fuzzed beside them.
// Input: the step period, wind x, y, z, the calm wind's direction, the
// floor, the view's roll (floats); then commands until the input ends, each
// an operation byte and its floats: 0 start (x, y, z, vx, vy, vz, size,
// alpha floats and an int32 code), 1 step and draw, 2 region move (four
// floats). After each command the table holds no more entries than the
// starts it should have kept (finite arguments, size above 0): a refused
// start takes no entry. One offscreen context is made at start.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "flightmodel/wind.h"
#include "fuzz_support.h"
#include "platform/sys_window.h"
#include "render/HLCamera.h"
#include "render/puffs.h"

namespace {
using PuffReader = FuzzBytes;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_offscreen_window();
  ren.current_alpha = 1;
  ren.num_tex_units = 1;
  ren.cos_final_psi = ren.cos_final_the = 1;
  con.planet_rad    = 6378145.0f;
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  for (int a = 0; a <= 360; ++a) lookup_sin[a] = (float)std::sin(a * M_PI / 180), lookup_cos[a] = (float)std::cos(a * M_PI / 180);
  xcam.Identity();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PuffReader r{data, size};
  float  dt = 0, dir = 0, floor_y = 0, roll = 0;
  if (!r.f(&dt) || !r.f(&wind.final_X_msc) || !r.f(&wind.final_Y_msc) || !r.f(&wind.final_Z_msc) || !r.f(&dir) ||
      !r.f(&floor_y) || !r.f(&roll))
    return 0;
  mnw.prd_FM              = dt;
  atm.set_wind_dir_mag[0] = dir;
  flt[0].terrain_y_cg     = floor_y;
  ren.final_phi           = roll;
  puff.vec_puf.clear();
  size_t  started = 0;
  uint8_t op      = 0;
  while (r.b(&op)) {
    switch (op % 3) {
      case 0: {
        float   a[8];
        int32_t code = 0;
        bool    ok   = true;
        for (float& v : a) ok = ok && r.f(&v);
        if (!ok || !r.i(&code)) return 0;
        const bool sane = std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]) && std::isfinite(a[3]) &&
                          std::isfinite(a[4]) && std::isfinite(a[5]) && std::isfinite(a[6]) && a[6] > 0 &&
                          std::isfinite(a[7]);
        puff.spawn_puff(a[0], a[1], a[2], a[3], a[4], a[5], a[6], code, a[7]);
        started += sane;
        break;
      }
      case 1: puff.plot_puffs(); break;
      default: {
        float q[4];
        for (float& v : q)
          if (!r.f(&v)) return 0;
        puff.shift_puffs(q);
        break;
      }
    }
    if (puff.vec_puf.size() > started) __builtin_trap();
  }
  return 0;
}
