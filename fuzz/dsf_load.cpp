// The DSF tile loader over arbitrary tile bytes, in a scenery package that
// the target writes once at start into a temporary program folder: an
// object, a road network, a terrain, a forest, a beach and a facade whose
// texture is missing. The package holds no image, so no texture is ever
// loaded (there is no GL context here); every name the package lacks ends in
// a fatal alert, which throws FuzzAlert. The tile is cleared after each run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "fuzz_support.h"
#include "scenery/io_dsf.h"
#include "scenery/io_scn.h"
#include "shell/texman.h"

namespace {

std::string g_app;  // the temporary program folder, with its final '/'

void put(const std::string& rel, const std::string& bytes) {
  const std::filesystem::path p = g_app + "Custom Scenery/pkg/" + rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  char tmpl[] = "/tmp/kavrel_fuzz_dsf_load_XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  g_app = std::string(tmpl) + "/";
  set_resource_paths(g_app.c_str());
  env.planet = 0;
  put("objects/a.obj", "A\n800\nOBJ\n");
  put("roads.net", "A\n800\nROADS\n");
  put("t.ter", "A\n800\nTERRAIN\nBUMPY 2 0.5 8 0.1\n");
  put("w.ter", "A\n800\nTERRAIN\nIS_WATER\n");
  put("trees.for", "A\n800\nFOREST\n");
  put("sand.bch", "A\n800\nBEACH\n");
  put("f.fac", "A\n800\nFACADE\nTEXTURE missing.png\n");
  // Slot 0 (no texture) is asked whether it has alpha.
  tman.ref_dat.resize(4);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream f(g_app + "Custom Scenery/pkg/Earth nav data/+40+000/+47+008.dsf", std::ios::binary);
    if (!f && (std::filesystem::create_directories(g_app + "Custom Scenery/pkg/Earth nav data/+40+000"), true))
      f.open(g_app + "Custom Scenery/pkg/Earth nav data/+40+000/+47+008.dsf", std::ios::binary);
    f.write((const char*)data, (std::streamsize)size);
  }
  try {
    read_DSF_file(47, 0, 8, 0, g_app + "Custom Scenery:pkg:");
  } catch (const FuzzAlert&) {
  }
  clear_degree(&xdeg[0][0]);
  return 0;
}
