// The legacy panel primitives over arbitrary arguments and records: texts
// of any bytes in any font number (the plug-in text calls hand them on
// as plug-ins give them), numbers of any value, digit count and decimals,
// tapes, needles, cards, control images and levers with any floats (not a
// number, infinite, huge, negative) and any instrument type and state.
// Each call must end, and clean; a number that is no font ends in the
// fatal alert, which the fuzz support throws.
// Input: commands until the input ends, each an operation byte and its
// values: 0 a float field (field byte, float), 1 an integer field (field
// byte, int32), 2 a text (font byte, wrap float, length byte, the bytes),
// 3 a number (font byte, value float, digits, decimals, sign int32), 4 a
// solid tape (kind int32, x, y, value), 5 a drum counter (x, y, value,
// drums int32), 6 a see-through tape (its 14 arguments), 7 a needle
// (x, y, angle, kind int32), 8 an airspeed angle (speed), 9 a card (angle,
// kind, lit int32), 10 a control image (x, y, state int32), 11 a lever
// (va, vb, value, ya, yb, half width, follow int32).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "fuzz_support.h"
#include "legacy_panel/OLD_prims.h"
#include "render/skycons.h"

namespace {
// The font numbers and a few that are none.
constexpr int LEGACY_FONTS[] = {100, 101, 103, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 102, 104, 0, -1};
constexpr int N_LEGACY_FONTS = sizeof(LEGACY_FONTS) / sizeof(LEGACY_FONTS[0]);
int legacy_font(uint8_t k) { return LEGACY_FONTS[k % N_LEGACY_FONTS]; }

float* legacy_float_field(uint8_t k) {
  switch (k % 7) {
    case 0: return &ins_size;
    case 1: return &mnw.win_x;
    case 2: return &mnw.win_y;
    case 3: return &mnw.mx;
    case 4: return &mnw.my;
    case 5: return &flt[0].y_agl_mtr;
    default: return &ren.current_alpha;
  }
}
int32_t* legacy_int_field(uint8_t k) {
  switch (k % 7) {
    case 0: return &ins_type;
    case 1: return &skyc.cockpit_lites_on_priv;
    case 2: return &ren.trans_panel;
    case 3: return &ren.night_vision_on;
    case 4: return &msc.show_hotspots;
    case 5: return &mnw.now_dragging;
    default: return &mnw.menu_up;
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  ins_type = -1, ins_size = 1;
  try {
    while (r.b(&op)) {
      switch (op % 12) {
        case 0:
          if (!r.set_float(legacy_float_field)) return 0;
          break;
        case 1:
          if (!r.set_int(legacy_int_field)) return 0;
          break;
        case 2: {
          uint8_t font = 0, len = 0;
          float   wrap = 0;
          char    text[257];
          if (!r.b(&font) || !r.f(&wrap) || !r.b(&len) || !r.take(text, len)) return 0;
          text[len] = 0;
          OLD_OGL_string(91, 3, 4, text, wrap, legacy_font(font));
          break;
        }
        case 3: {
          uint8_t font = 0;
          float   v = 0;
          int32_t digits = 0, decimals = 0, sign = 0;
          if (!r.b(&font) || !r.f(&v) || !r.i(&digits) || !r.i(&decimals) || !r.i(&sign)) return 0;
          OLD_OGL_number(91, 3, 4, v, digits, decimals, sign, legacy_font(font));
          break;
        }
        case 4: {
          int32_t kind = 0;
          float   x = 0, y = 0, v = 0;
          if (!r.i(&kind) || !r.f(&x) || !r.f(&y) || !r.f(&v)) return 0;
          OLD_plot_solid_tape(kind, x, y, v);
          break;
        }
        case 5: {
          int32_t drums = 0;
          float   x = 0, y = 0, v = 0;
          if (!r.f(&x) || !r.f(&y) || !r.f(&v) || !r.i(&drums)) return 0;
          OLD_plot_solid_tape_group(x, y, v, drums);
          break;
        }
        case 6: {
          int32_t text_col = 0, line_col = 0, every = 0, layout = 0, shade = 0;
          uint8_t font = 0;
          float   f[8];
          if (!r.i(&text_col) || !r.i(&line_col) || !r.i(&every) || !r.i(&layout) || !r.i(&shade) || !r.b(&font))
            return 0;
          for (float& v : f)
            if (!r.f(&v)) return 0;
          OLD_plot_clear_tape(text_col & 127, line_col % 93 - 1, f[0], f[1], f[2], f[3], f[4], f[5], f[6], every, f[7],
                              layout, shade, legacy_font(font));
          break;
        }
        case 7: {
          int32_t kind = 0;
          float   x = 0, y = 0, a = 0;
          if (!r.f(&x) || !r.f(&y) || !r.f(&a) || !r.i(&kind)) return 0;
          OLD_plot_INS_needle(x, y, a, kind);
          break;
        }
        case 8: {
          float v = 0;
          if (!r.f(&v)) return 0;
          const float a = OLD_a_of_v(v);
          if (!(a >= 0 && a <= 360)) __builtin_trap();
          break;
        }
        case 9: {
          float   a = 0;
          int32_t kind = 0, lit = 0;
          if (!r.f(&a) || !r.i(&kind) || !r.i(&lit)) return 0;
          OLD_plot_DG(a, kind, lit);
          break;
        }
        case 10: {
          float   x = 0, y = 0;
          int32_t state = 0;
          if (!r.f(&x) || !r.f(&y) || !r.i(&state)) return 0;
          OLD_plot_INS_handle(x, y, state);
          break;
        }
        default: {
          float   f[6];
          int32_t follow = 0;
          for (float& v : f)
            if (!r.f(&v)) return 0;
          if (!r.i(&follow)) return 0;
          float value = f[2];
          OLD_plot_econ(f[0], f[1], &value, f[3], f[4], f[5], follow);
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
    glEnd();  // the alert came inside a text's quad block
  }
  return 0;
}
