// The replay controls over arbitrary marks, recorded range, clock and mouse:
// the marks come from recorder files and the range from replay files, so
// any float (not-a-number, infinite, huge) and any label bytes may arrive.
// Input: lotime, hitime, totl_time, mouse x, mouse y (floats), a flag byte
// (bit 0 held, bit 1 pressed, bit 2 released), the mode byte, then marks as a float time, a
// length byte and that many label bytes, until the input ends. The clock
// written must stay finite whenever the range is finite, and the mode a
// button's. One offscreen context is made at start.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "fuzz_support.h"
#include "platform/sys_window.h"
#include "render/2_plot_frame.h"

namespace {
using ReplayReader = FuzzBytes;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_offscreen_window();
  mnw.x_res_now = 1024;
  mnw.y_res_now = 768;
  mnw.extra_sx  = 0;
  mnw.x_ctr     = 512;
  ren.current_alpha = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReplayReader  r{data, size};
  float   lo = 0, hi = 0, t = 0, mx = 0, my = 0;
  uint8_t flags = 0, mode = 0;
  if (!r.f(&lo) || !r.f(&hi) || !r.f(&t) || !r.f(&mx) || !r.f(&my) || !r.b(&flags) || !r.b(&mode)) return 0;
  pat.lotime        = lo;
  pat.hitime        = hi;
  mnw.totl_time     = t;
  mnw.mx            = mx;
  mnw.my            = my;
  mnw.now_dragging  = flags & 1;
  mnw.mouse_clicked = (flags >> 1) & 1;
  mnw.mouse_lifted  = (flags >> 2) & 1;
  mnw.replay_mode   = mode;
  pat.mark.clear();
  float   mt  = 0;
  uint8_t len = 0;
  while (r.f(&mt) && r.b(&len)) {
    const size_t k = len < r.n ? len : r.n;
    pat.mark.push_back({mt, std::string((const char*)r.p, k)});
    r.p += k, r.n -= k;
  }
  try {
    WORLD_replay_controls();
  } catch (const FuzzAlert&) {
  }
  if (std::isfinite(lo) && std::isfinite(hi) && std::isfinite(t) && !std::isfinite(mnw.totl_time)) __builtin_trap();
  if (mnw.replay_mode != mode && (mnw.replay_mode < 1 || mnw.replay_mode > 9)) __builtin_trap();
  pat.mark.clear();
  return 0;
}
