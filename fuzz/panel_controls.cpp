// The tape and drum primitives over arbitrary specification tables, values
// and steps: the tables come from the aircraft's instrument files and the
// values from the shared records, which plug-ins, situation files and
// packets write, so any float (not-a-number, infinite, huge, negative,
// denormal) and any count or type may arrive. Each call must end, and clean.
// Input: commands until the input ends, each an operation byte and its
// values: 0 a tape or scroll table entry (row byte, column byte, four
// floats), 1 the solid horizontal tape (type int32, x, y, value floats), 2
// the solid vertical tape (type byte of the seven, x, y, value floats,
// column int32), 3 the drums (type int32, x, y, value floats, count int32),
// 4 the clear tape (type int32, then num_pos, tick_pos, centre,
// half_length, value, step, px_per_unit floats, digits, big_every,
// num_every, orient, rows int32s), 5 a knob wrap (one float). One
// offscreen context is made at start; the layers have no images, so the
// quads carry texture coordinates of zero-sized textures.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "fuzz_support.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "platform/sys_window.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  try {
    while (r.b(&op)) {
      switch (op % 6) {
        case 0: {
          uint8_t row = 0, col = 0;
          float   v[4];
          if (!r.b(&row) || !r.b(&col) || !r.f(&v[0]) || !r.f(&v[1]) || !r.f(&v[2]) || !r.f(&v[3])) return 0;
          const int tr = row % TAPE_ROWS, tc = col % 2, sr = row % SCROLL_ROWS, sc = col % SCROLL_RECORDS;
          v_bot_tape[tr][tc] = v[0], v_top_tape[tr][tc] = v[1], t_bot_tape[tr][tc] = v[2], t_top_tape[tr][tc] = v[3];
          s_lft_scroll[sr][sc] = v[0], s_rgt_scroll[sr][sc] = v[1], t_bot_scroll[sr][sc] = v[2], t_top_scroll[sr][sc] = v[3];
          break;
        }
        case 1: {
          int32_t type = 0;
          float   x = 0, y = 0, value = 0;
          if (!r.i(&type) || !r.f(&x) || !r.f(&y) || !r.f(&value)) return 0;
          ins_type = type;
          plot_solid_tape_horz(x, y, value, 0, 1, 0);
          break;
        }
        case 2: {
          static const int TYPES[7] = {518, 512, 615, 514, 544, 580, 533};
          uint8_t          k = 0;
          float            x = 0, y = 0, value = 0;
          int32_t          column = 0;
          if (!r.b(&k) || !r.f(&x) || !r.f(&y) || !r.f(&value) || !r.i(&column)) return 0;
          ins_type = TYPES[k % 7];
          nav.radalt_bug_ft = value * 0.5f;
          plot_solid_tape_vert(x, y, value, column, 2);
          break;
        }
        case 3: {
          int32_t type = 0, count = 0;
          float   x = 0, y = 0, value = 0;
          if (!r.i(&type) || !r.f(&x) || !r.f(&y) || !r.f(&value) || !r.i(&count)) return 0;
          ins_type = type;
          plot_solid_0_10_vert(x, y, value, count, -1, 1, 0);
          break;
        }
        case 4: {
          int32_t type = 0, digits = 0, big = 0, num = 0, orient = 0, rows = 0;
          float   f[7];
          if (!r.i(&type)) return 0;
          for (float& v : f)
            if (!r.f(&v)) return 0;
          if (!r.i(&digits) || !r.i(&big) || !r.i(&num) || !r.i(&orient) || !r.i(&rows)) return 0;
          ins_type = type;
          plot_clear_tape(f[0], f[1], f[2], f[3], f[4], digits, f[5], big, num, f[6], orient, rows);
          break;
        }
        default: {
          float a = 0;
          if (!r.f(&a)) return 0;
          const float w = PANEL_wrap_360(a);
          if (!(w >= 0.0f && w <= 360.0f)) std::abort();
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
    // A type without a tape row is refused with its alert.
  }
  return 0;
}
