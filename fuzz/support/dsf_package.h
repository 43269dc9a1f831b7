// dsf_package.h -- the scenery package the DSF loading targets read their
// tiles from, written once at start into a temporary program folder: an
// object, a road network, two terrains (one wet), a forest, a beach and a
// facade whose texture is missing. No image lies in it and terrain images
// are "loaded" into slot 1 without a context.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "core/hl_types_env.h"
#include "scenery/fin_scn.h"
#include "shell/texman.h"

// Writes the package "Custom Scenery/pkg/" below a new temporary program
// folder named after 'target', with 'object_text' as its object, makes that
// folder the program's and returns it (with its final '/').
static inline std::string fuzz_dsf_package(const char* target, const char* object_text) {
  const std::string app = fuzz_temp_folder(target);
  auto put = [&](const std::string& rel, const std::string& bytes) {
    const std::filesystem::path p = app + "Custom Scenery/pkg/" + rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  };
  set_resource_paths(app.c_str());
  env.planet = 0;
  put("objects/a.obj", object_text);
  put("roads.net", "A\n800\nROADS\n");
  put("t.ter", "A\n800\nTERRAIN\nBASE_TEX t.png\nBUMPY 2 0.5 8 0.1\n");
  put("w.ter", "A\n800\nTERRAIN\nBASE_TEX w.png\nWET\n");
  static const terrain_image_io images{
      [](const std::string& folder, const std::string& name, std::string& out) { out = folder + name; },
      [](int32_t, const std::string&) -> int32_t { return 1; }};
  terrain_image_io_set(&images);
  put("trees.for", "A\n800\nFOREST\n");
  put("sand.bch", "A\n800\nBEACH\n");
  put("f.fac", "A\n800\nFACADE\nTEXTURE missing.png\n");
  // Slot 0 (no texture) is asked whether it has alpha.
  tman.ref_dat.resize(4);
  return app;
}
