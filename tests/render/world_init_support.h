// world_init_support.h -- what the world start-up tests share: an app folder
// in a temporary folder with an offscreen context (the texture tests'
// fixture), fixture images for the 302 built-in rows, a fixture scenery
// package exporting the 297 airport objects, and the expected object paths
// written out here independently of the start-up's own formatting.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "library_writer.h"
#include "obj_writer.h"
#include "render/3_init.h"
#include "render/hl_world_tex_table.h"
#include "scenery/IO_OBJ.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman_test_support.h"
#include "support/log_capture.h"

// The 297 library paths in load order: 9 singles, then 36 rows of 8 signs.
inline std::vector<std::string> expected_object_paths() {
  std::vector<std::string> v = {
      "lib/airport/landscape/beacon1.obj",       "lib/airport/landscape/beacon2.obj",
      "lib/airport/landscape/beacon3.obj",       "lib/airport/landscape/buoy.obj",
      "lib/airport/landscape/windsock_pole.obj", "lib/airport/landscape/windsock_sock.obj",
      "lib/airport/taxi_signs/dis_remain_1.obj", "lib/airport/taxi_signs/dis_remain_2.obj",
      "lib/airport/taxi_signs/dis_remain_3.obj",
  };
  for (int row = 0; row < 36; row++) {
    const int n = row == 0 ? 36 : row, r = (row + 18 - 1) % 36 + 1;
    char      N[8], R[8];
    std::snprintf(N, sizeof N, "%02d", n);
    std::snprintf(R, sizeof R, "%02d", r);
    const std::string p = "lib/airport/taxi_signs/", a = N, b = R;
    for (const std::string& s : {a, a + "L", a + "C", a + "R", a + "_" + b + "_hold", a + "L_" + b + "R_hold",
                                 a + "C_" + b + "C_hold", a + "R_" + b + "L_hold"})
      v.push_back(p + s + ".obj");
  }
  return v;
}

// A small version-700 object: one triangle with the texture 'tex'.
inline std::string fixture_object(const std::string& tex = "sign") {
  OBJW_Object700 o;
  o.texture = tex;
  o.statements.push_back({"tri", -1, {}, {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}}});
  return OBJW_Text(o);
}

// The texture tests' app folder and context, with the records reset, the
// scenery library and object list empty, the error log in the folder, and
// the sea animation at its start.
class WorldInit : public TexmanGL {
protected:
  void SetUp() override {
    test_reset_records();
    TexmanGL::SetUp();
    saved_app = app_path;
    set_resource_paths(dir.path().c_str());
    scenery_packages.clear();
    dsf_library.clear();
    vec_mod.clear();
    vec_mod_index.clear();
    obj_reset_statics();
    con.degtorad  = 0.017453292f;
    mnw.x_res_now = 1024;
    mnw.y_res_now = 768;
    num_units     = 1;
    xer_log.emplace();
    WATER_reset_sea_slot();
  }
  void TearDown() override {
    xer_log.reset();
    vec_mod.clear();
    vec_mod_index.clear();
    scenery_packages.clear();
    dsf_library.clear();
    TexmanGL::TearDown();
    set_resource_paths(saved_app.c_str());
  }

  std::string error_out() { return xer_log->text(); }

  // The 302 images as 8 x 8 PNGs, each a flat colour of its own: RGB files
  // for even rows, RGBA for odd ones (the format code, not the file, decides
  // the texture). Rows for which 'skip' answers true are left out.
  void write_world_images(const std::function<bool(const wtex_row&)>& skip = nullptr) {
    int i = 0;
    for (const wtex_row& r : WTEX_TABLE) {
      const int k = i++;
      if (skip && skip(r)) continue;
      std::string rel = r.path;
      for (char& c : rel)
        if (c == ':') c = '/';
      write_test_png(image_file(rel), 8, 8, k % 2 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                     [&](int, int) { return Px{r.slot % 256, k % 256, 77, 255}; });
    }
  }

  // A default-scenery package exporting every one of the 297 paths to one
  // shared object file, less those 'skip' answers true for.
  void write_object_package(const std::string& package = "Fixture Library",
                            const std::function<bool(const std::string&)>& skip = nullptr) {
    const std::string root = dir.path() + "Resources/default scenery/" + package + "/";
    std::filesystem::create_directories(root);
    std::vector<LIBW_Export> lines;
    for (const std::string& p : expected_object_paths())
      if (!skip || !skip(p)) lines.push_back({p, "objects/sign.obj"});
    ASSERT_TRUE(LIBW_Write(root + "library.txt", lines));
    dir.write("Resources/default scenery/" + package + "/objects/sign.obj", fixture_object());
  }

  // A package under 'folder' (relative to the program's folder, '/'
  // separated, ending in '/') with these library lines; every real path
  // named gets the fixture object unless it exists already.
  void write_package(const std::string& folder, const std::vector<LIBW_Export>& lines) {
    std::filesystem::create_directories(dir.path() + folder);
    ASSERT_TRUE(LIBW_Write(dir.path() + folder + "library.txt", lines));
    for (const LIBW_Export& l : lines)
      if (!std::filesystem::exists(dir.path() + folder + l.real_path)) dir.write(folder + l.real_path, fixture_object());
  }
  // The 297 paths, each exported to a file of its own under the same name,
  // less those 'skip' answers true for.
  static std::vector<LIBW_Export> own_files(const std::function<bool(const std::string&)>& skip = nullptr) {
    std::vector<LIBW_Export> v;
    for (const std::string& p : expected_object_paths())
      if (!skip || !skip(p)) v.push_back({p, p});
    return v;
  }

  std::string saved_app;
  std::optional<LogCapture> xer_log;  // "Error.out"
};
