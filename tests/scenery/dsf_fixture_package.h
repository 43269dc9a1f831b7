// dsf_fixture_package.h -- a temporary program folder holding one scenery
// package ("Custom Scenery/pkg/") with its own "Error.out", into which a test
// writes definitions, images and writer-made tiles; shared by the scenery
// tests of the tile loader.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DSFWriter.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "platform/sys_test_seams.h"
#include "scenery/IO_OBJ.h"
#include "scenery/hl_least_scenery.h"
#include "scenery/io_locate.h"
#include "scenery/io_scn.h"
#include "support/log_capture.h"
#include "support/test_support.h"

class DSFPackage : public ::testing::Test {
protected:
  TestTempDir                              app;
  std::optional<LogCapture>                xer_log;  // "Error.out"
  std::string                              saved_app;
  int32_t                                  saved_planet = 0;
  std::vector<vec_mod_struct>              saved_mod;
  std::unordered_map<std::string, int32_t> saved_mod_index;

  void SetUp() override {
    saved_app       = app_path;
    saved_planet    = env.planet;
    saved_mod       = vec_mod;
    saved_mod_index = vec_mod_index;
    set_resource_paths(app.path().c_str());
    env.planet = 0;
    xer_log.emplace();
    clear_degree(&xdeg[0][0]);
    SYS_test_rand_reset();
    // No library from an earlier scan: names resolve in the package alone.
    scenery_packages.clear();
    dsf_library.clear();
  }
  void TearDown() override {
    clear_degree(&xdeg[0][0]);
    xer_log.reset();
    env.planet    = saved_planet;
    vec_mod       = saved_mod;
    vec_mod_index = saved_mod_index;
    set_resource_paths(saved_app.c_str());
    SYS_test_rand_reset();
  }

  // The package folder as the loader is given it (':' separators).
  std::string package() const { return app.path() + "Custom Scenery:pkg:"; }
  // A file of the package, 'rel' with '/'.
  void put(const std::string& rel, const std::string& bytes) const { app.write("Custom Scenery/pkg/" + rel, bytes); }
  std::string pkg_file(const std::string& rel) const { return app.path() + "Custom Scenery/pkg/" + rel; }
  void        put_tile(const std::string& rel, const DSFW_Tile& t) const { put(rel, DSFW_Write(t)); }

  // The log so far, CR LF turned back into LF.
  std::string log() { return xer_log->text_lf(); }
};
