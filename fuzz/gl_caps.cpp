// The capability probe reads the driver's version and extension strings:
// any text, of any length (today's lists are far longer than their field).
// Input: the version, a zero byte, the extension list.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "shell/HL_GRAPH.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = (const char*)data;
  const void* nul  = memchr(data, 0, size);
  const size_t vlen = nul ? (size_t)((const uint8_t*)nul - data) : size;
  const std::string version(text, vlen);
  const std::string extensions = nul ? std::string(text + vlen + 1, size - vlen - 1) : std::string();

  const OGL_found f = OGL_find_caps(version.c_str(), extensions.c_str());
  OGL_set_avail(f);
  const int flags[] = {f.opengl_12, f.opengl_13, f.clamp_SGI, f.clamp_ARB, f.comb_ARB, f.mul_tex, f.env_add,
                       f.dis_fog,   f.vbo,       f.var,       f.vshader,   f.fshader};
  for (int v : flags)
    if (v != 0 && v != 1) __builtin_trap();
  // 1.3 and later is also 1.2 and later.
  if (f.opengl_13 && !f.opengl_12) __builtin_trap();
  if (add_env_avail && !f.mul_tex) __builtin_trap();
  return 0;
}
