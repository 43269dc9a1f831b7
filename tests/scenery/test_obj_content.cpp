// The generated object models, read from the app folder on an offscreen
// OpenGL context: the NAVAID library paths resolve and load, and every
// object loads with its images and shows what its table row says.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "obj_content.h"
#include "obj_folder_support.h"
#include "scenery/IO_OBJ.h"
#include "obj_winding_support.h"
#include "scenery/io_locate.h"
#include "shell/texman_test_support.h"
#include "support/log_capture.h"

namespace {

class ObjContent : public TexmanGL {
protected:
  void SetUp() override {
    TexmanGL::SetUp();
    scenery_packages.clear();
    dsf_library.clear();
    vec_mod.clear();
    vec_mod_index.clear();
    obj_reset_statics();
    ren.FOV       = 60;
    mnw.x_res_now = 1024;
    xer_log.emplace();
  }
  void TearDown() override {
    vec_mod.clear();
    vec_mod_index.clear();
    scenery_packages.clear();
    dsf_library.clear();
    unload_test_textures();
    xer_log.reset();
    TexmanGL::TearDown();
  }

  // A program folder whose packages are the generated ones, the built-in
  // package's library holding the NAVAID lines; false when the app folder
  // is not built.
  bool install() {
    if (!link_generated_objects(dir)) return false;
    std::string lib = "I\r\n800\r\nLIBRARY\r\n";
    for (const std::string& l : OBJC_library_lines()) lib += l + "\r\n";
    dir.write("Resources/default scenery/Tolvik Library/library.txt", lib);
    set_resource_paths(dir.path().c_str());
    DSF_ScanSceneryFolder();
    return true;
  }

  std::optional<LogCapture> xer_log;  // "Error.out", in memory
};

bool has_code(int code) {
  for (const auto& lod : obj_last_read_records)
    for (const vec_act_struct& r : lod)
      if (r.act == code) return true;
  return false;
}

}  // namespace

TEST_F(ObjContent, GeneratedObjectsLoadFromTheAppFolder) {
  if (!install()) TEST_SKIP_OR_FAIL_IN_CI("no generated app folder (build app_content)");

  int navaids = 0;
  for (const OBJC_Object& o : OBJC_objects()) {
    SCOPED_TRACE(o.name);
    const int M = o.library.empty() ? build_obs(o.path(), 0, 0) : build_obs_lib(o.library);
    ASSERT_GE(M, 0);
    if (!o.library.empty()) {
      ++navaids;
      EXPECT_EQ(vec_mod[(size_t)M].path, o.path());
    }
    const vec_mod_struct& m = vec_mod[(size_t)M];
    EXPECT_GE(m.tex_ref_1, TEX_DYNAMIC);  // its own image, not the blank one
    EXPECT_EQ(m.tex_ref_2 != 0, (o.flags & OBJC_NIGHT) != 0);
    EXPECT_EQ(m.vec_lod.size(), (o.flags & OBJC_LODS) ? 2u : 1u);
    // The cull sphere is level 0's box: centre and whole diagonal.
    const float diag = std::sqrt(o.size(0) * o.size(0) + o.size(1) * o.size(1) + o.size(2) * o.size(2));
    EXPECT_NEAR(m.cull_radius, diag, 1e-3f * diag);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.cull_center_xyz[k], (o.min_xyz[k] + o.max_xyz[k]) / 2, 1e-3f);
    EXPECT_EQ(has_code(1), (o.flags & OBJC_LIGHTS) != 0);
    EXPECT_EQ(has_code(22) || has_code(23), (o.flags & OBJC_SMOKE) != 0);
    EXPECT_EQ(has_code(7), (o.flags & OBJC_HARD) != 0);
    EXPECT_EQ(has_code(6), (o.flags & OBJC_MOVIE) != 0);
    EXPECT_EQ(has_code(2), (o.flags & OBJC_LINES) != 0);
  }
  EXPECT_EQ(navaids, 8);
  const std::string log = xer_log->text();
  EXPECT_EQ(log.find("Failed to find resource"), std::string::npos) << log;
}

// Every face of every generated object, as the reader records it, runs
// clockwise seen from outside: the side the program draws.
TEST_F(ObjContent, GeneratedObjectsAreWoundClockwiseFromOutside) {
  if (!install()) TEST_SKIP_OR_FAIL_IN_CI("no generated app folder (build app_content)");
  for (const OBJC_Object& o : OBJC_objects()) {
    SCOPED_TRACE(o.name);
    ASSERT_GE(build_obs(o.path(), 0, 0), 0);
    for (size_t L = 0; L < obj_last_read_records.size(); ++L) {
      SCOPED_TRACE(L);
      ASSERT_GT(obj_faces(obj_last_read_records[L]).size(), 0u);
      std::string first;
      EXPECT_EQ(obj_faces_wound_inward(obj_last_read_records[L], &first), 0) << first;
    }
  }
}

TEST(ObjContentTable, RowsAndLibraryLines) {
  const auto& all = OBJC_objects();
  ASSERT_EQ(all.size(), 15u);
  for (const OBJC_Object& o : all) {
    SCOPED_TRACE(o.name);
    EXPECT_FALSE(OBJC_text(o).empty());
    for (int k = 0; k < 3; ++k) EXPECT_GT(o.size(k), 0.0f);
  }
  EXPECT_EQ(OBJC_library_lines().front(), "EXPORT lib/airport/NAVAIDS/NDB_1.obj navaids/NDB_1.obj");
  EXPECT_EQ(OBJC_library_lines().size(), 8u);
  EXPECT_EQ(OBJC_find("KSBD_example.obj")->path(),
            "Custom Scenery/Tolvik Default Demo Area/custom objects/KSBD_example.obj");
  // The hangar's roof is 14 m up: what the aircraft stands on.
  EXPECT_EQ(OBJC_find("hangar.obj")->max_xyz[1], 14.0f);
  EXPECT_EQ(OBJC_find("nothing.obj"), nullptr);
  // Deterministic: the same text and pixels twice.
  EXPECT_EQ(OBJC_text(all[3]), OBJC_text(all[3]));
  EXPECT_EQ(OBJC_image_pixels(OBJC_images()[1]), OBJC_image_pixels(OBJC_images()[1]));
}
