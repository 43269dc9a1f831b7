// The small helpers take values read from scenery and navigation files: tile
// corners, runway lighting codes, numbers to print, typed identifiers.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/hl_math_fun.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t v[3] = {0, 0, 0};
  std::memcpy(v, data, size < sizeof v ? size : sizeof v);

  char name[ENV_TILE_NAME_CHARS];
  return_latlon_str_ENV(v[0], v[1], name);
  if (std::strlen(name) != 19 || name[7] != '\\') __builtin_trap();

  int32_t h[2], t[2], u[2];
  code_to_lgts(h, t, u, v[2]);
  for (int k = 0; k < 2; k++)
    if (h[k] < 0 || h[k] > 3 || t[k] < 0 || t[k] > 5 || u[k] < 0 || u[k] > 7) __builtin_trap();

  float f;
  std::memcpy(&f, &v[2], sizeof f);
  const int dec = dec_needed(f);
  if (dec < 0 || dec > 4) __builtin_trap();

  for (size_t i = 0; i < size; i++) {
    char c = (char)data[i];
    if (code_to_char(char_to_code(c)) != c && char_to_code(c) != 1) __builtin_trap();
    xchr_to_upper(&c);
    xchr_to_lower(&c);
  }
  return 0;
}
