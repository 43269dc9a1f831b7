// The text layout places glyphs for texts that come from language files,
// menus, plug-ins and the network, and the number field takes any value the
// simulation produces (NaN and infinities included). Neither may read past
// the text, overflow an integer or convert an out-of-range float.
//
// Input: font (byte), wrap (byte, 255 = none), digits (byte), decimals
// (signed byte), value (4 bytes, any float), then the text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "shell/HL_GRAPH.h"

namespace {

struct Count {
  int  glyphs = 0;
  int  font   = 100;
  bool number = false;
};

void check(void* ctx, int glyph, float x, float y) {
  Count& c = *(Count*)ctx;
  c.glyphs++;
  if (c.font != FONT_KOREA || c.number) {
    if (glyph < 0 || glyph >= FONT_GLYPHS) __builtin_trap();
  } else if (glyph < 0 || glyph > 254 * 127 + 254) {
    __builtin_trap();
  }
  if (!std::isfinite(x) || !std::isfinite(y)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const int   font     = 100 + data[0] % 4;
  const float wrap     = data[1] == 255 ? 9999.0f : (float)data[1];
  const int   digits   = data[2] % 24;
  const int   decimals = (int8_t)data[3];
  float       value;
  std::memcpy(&value, data + 4, sizeof value);
  const std::string text((const char*)data + 8, size - 8);
  mnw.win_x = (float)(data[1] % 7) - 3.5f;
  mnw.win_y = 0.0f;

  const int advance = font == 101 ? 6 : font == 102 ? 10 : font == 103 ? 15 : 0;
  Count     c;
  c.font = font;
  OGL_layout_string(10.5f, 20.5f, text, wrap, font, advance, check, &c);
  if (c.glyphs > (int)text.size()) __builtin_trap();

  float width = 0;
  for (const char& ch : text) width += chr_dx(ch);
  if (width < 0 || width > 9.0f * (float)text.size()) __builtin_trap();

  Count n;
  n.number = true;
  OGL_layout_number(0.0f, 0.0f, value, digits, decimals, font == 102 ? 10 : 6, check, &n);
  // At most a sign, a point, three separators and eleven digits.
  if (n.glyphs > 16) __builtin_trap();
  return 0;
}
