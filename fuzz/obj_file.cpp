// The object reader over arbitrary file bytes, of either version (the
// seeds hold both), written into a temporary program folder made once at
// start and loaded as a new model each run. No image exists there, so no
// texture is loaded, and the display lists are not compiled by the reader
// yet: the target needs no GL context. Fatal alerts throw FuzzAlert. The
// model list is emptied after each run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "core/IO_UTILS.h"
#include "fuzz_support.h"
#include "scenery/IO_OBJ.h"

namespace {
std::string g_app;  // the temporary program folder, with its final '/'
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  char tmpl[] = "/tmp/kavrel_fuzz_obj_file_XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  g_app = std::string(tmpl) + "/";
  set_resource_paths(g_app.c_str());
  con.degtorad  = 0.017453292f;
  ren.FOV       = 60;
  mnw.x_res_now = 1024;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream f(g_app + "o.obj", std::ios::binary);
    f.write((const char*)data, (std::streamsize)size);
  }
  try {
    build_obs("o.obj", 0, 1);
  } catch (const FuzzAlert&) {
  }
  vec_mod.clear();
  vec_mod_index.clear();
  obj_reset_statics();
  return 0;
}
