// The host callbacks plug-ins call through the manager's table, with any
// numbers and texts a plug-in may pass: menus made, filled, retitled and
// destroyed (any menu and item index, texts of any length), the folder and
// preferences paths of any length, public command and button numbers,
// fonts and textures by any id, and an aircraft drawn with any slot,
// placement and appearance record (any structSize, NaN and huge angles).
//
// Input: a sequence of calls, each an operation byte and the bytes it takes
// (FuzzBytes). Drawing goes to OpenGL in feedback mode (nothing reaches the
// window). Checked on each input:
// - no fatal alert (a plug-in never ends the program): a thrown FuzzAlert
//   traps;
// - no read or write outside a buffer or a record (the sanitizers);
// - a path written into a 512-byte buffer ends inside it; the aircraft's
//   records after a drawing hold their values from before it, but the
//   propeller angles, which stay within 0 to 360.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "aircraft/INITPLN.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/hl_math_fun.h"
#include "fuzz_support.h"
#include "pluginhost/TolvCallbacks.h"
#include "shell/MENUS.h"

namespace {

bool plc_have_gl = false;

std::string plc_text(FuzzBytes& in) {
  uint8_t n = 0;
  if (!in.b(&n)) return std::string();
  const size_t len = n < 200 ? n : static_cast<size_t>(n) * 4;  // up to 1020 characters
  std::string  s(len, 'x');
  for (size_t i = 0; i < len && in.n; i++) in.b(reinterpret_cast<uint8_t*>(&s[i]));
  for (char& c : s)
    if (c == 0) c = 'z';
  return s;
}

int32_t plc_int(FuzzBytes& in) {
  int32_t v = 0;
  in.i(&v);
  return v;
}

void plc_draw(FuzzBytes& in) {
  static std::vector<GLfloat> feedback(1 << 16);
  const int32_t p = plc_int(in) % 12;
  float v[6] = {};
  for (float& f : v) in.f(&f);
  uint8_t full = 0, mode = 0;
  in.b(&full);
  in.b(&mode);
  VREKPlaneDrawState_t s{};
  in.take(&s, sizeof s);
  const bool in_slot = p >= 0 && p < 10;
  flt_struct before_f;
  if (in_slot) before_f = flt[p];
  if (plc_have_gl) {
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
  }
  TolvDrawPlane(p, v[0], v[1], v[2], v[3], v[4], v[5], full & 1, mode & 1 ? nullptr : &s);
  if (plc_have_gl) glRenderMode(GL_RENDER);
  if (!in_slot) return;
  const flt_struct& f = flt[p];
  if (std::memcmp(&f.dob_x, &before_f.dob_x, sizeof f.dob_x) != 0) __builtin_trap();
  if (std::memcmp(&f.the, &before_f.the, sizeof f.the) != 0) __builtin_trap();
  if (f.nav_lite != before_f.nav_lite || f.tax_lite != before_f.tax_lite) __builtin_trap();
  for (int e = 0; e < 8; e++) {
    if (std::memcmp(&f.engn[e].thro_ref, &before_f.engn[e].thro_ref, sizeof(float)) != 0) __builtin_trap();
    const float a = f.engn[e].prop_ang_deg;
    if (!(a >= 0.0f && a <= 360.0f)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plc_have_gl = fuzz_offscreen_window();
  for (int p = 0; p < 10; p++) {
    clear_acf(p);
    clear_flt(p);
  }
  // No key is assigned to a command: a command runs no simulator action
  // (the fuzzing is of the callbacks' numbers, not of every key's command).
  std::memset(mnw.key, 0, sizeof mnw.key);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in{data, size};
  MACIBM_clear_menus(1);
  try {
    uint8_t op = 0;
    while (in.b(&op)) {
      switch (op % 12) {
        case 0: TolvCreateMenu(plc_int(in) % 1600, plc_int(in) % 400, plc_text(in).c_str()); break;
        case 1: TolvAppendMenu(1220 + plc_int(in) % 320, plc_int(in) % 400, plc_text(in).c_str(), plc_int(in)); break;
        case 2: TolvSetMenuTitle(plc_int(in), plc_int(in), plc_text(in).c_str(), 0); break;
        case 3: TolvDestroyMenu(plc_int(in)); break;
        case 4:
        case 5: {
          (op % 12 == 4 ? app_path : gen_path) = plc_text(in);
          char buf[512 + 16];
          std::memset(buf, 0x55, sizeof buf);
          (op % 12 == 4 ? TolvGetSystemPath : TolvGetPrefsPath)(buf);
          if (!std::memchr(buf, 0, 512)) __builtin_trap();
          break;
        }
        case 6: TolvCommandKeyStroke(plc_int(in)); break;
        case 7: {
          int32_t list[9] = {};
          for (int i = 0; i < 8; i++) list[i] = plc_int(in) % 100;
          uint8_t flags = 0;
          in.b(&flags);
          TolvCommandButtonPress(list, flags & 1, flags & 2);
          break;
        }
        case 8: {
          int32_t w = -1, h = -1, d = -1;
          TolvGetFontDimensions(plc_int(in), &w, &h, &d);
          if (w < 0 || h < 0 || d < 0) __builtin_trap();
          TolvGetTexture(plc_int(in));
          break;
        }
        case 9: {
          if (!plc_have_gl) break;
          float   rgb[3] = {1, 0, 1};
          int32_t wrap   = plc_int(in);
          const int32_t font = plc_int(in) % 20;
          const std::string t = plc_text(in);
          glRenderMode(GL_FEEDBACK);
          TolvDrawString(rgb, plc_int(in) % 2000, plc_int(in) % 2000, t.c_str(), font & 1 ? &wrap : nullptr, font);
          double value = 0;
          in.take(&value, sizeof value);
          TolvDrawNumber(rgb, 10, 10, value, plc_int(in) % 12, plc_int(in) % 12, 1, font);
          glRenderMode(GL_RENDER);
          break;
        }
        case 10: plc_draw(in); break;
        default: {
          int32_t ids[8];
          TolvGenerateTextureIDs(ids, plc_int(in) % 9);
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
    __builtin_trap();
  }
  return 0;
}
