// region_test_support.h -- the fixture of the region cycle's tests: an empty
// program folder (no tile anywhere), the planet's constants, fresh region
// menus and records, and helpers to read back the loaded tiles.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/HL_THREAD.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "flightmodel/WPN.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "pluginhost/TolvPluginSeams.h"
#include "render/clouds.h"
#include "render/puffs.h"
#include "render/zoom.h"
#include "scenery/INITNAV.h"
#include "scenery/hl_least_scenery.h"
#include "scenery/io_scn.h"
#include "shell/MENUS.h"
#include "support/test_support.h"

// Runs each test against an empty temporary program folder and freshly reset global state. SetUp
// saves the resource path and package list, moves the program to the temporary folder and clears
// the menus, navigation lists and scenery records; TearDown clears them again and puts the saved
// values back. A test sets the corner, has its tiles loaded, then collects their ground triangles
// with tile_vertices and turns local points into degrees with geo_of.
class Region : public ::testing::Test {
protected:
  TestTempDir              app;
  std::string              saved_app;
  std::vector<std::string> saved_packages;

  void SetUp() override {
    saved_app      = app_path;
    saved_packages = scenery_packages;
    // Comes before the unit factors, paths and planet are set, so that nothing it resets can undo
    // them.
    test_reset_records();
    set_unit_factors();
    set_resource_paths(app.path().c_str());
    scenery_packages.clear();
    env.planet = 0;
    set_planet_specs(0);
    MACIBM_clear_menus(1);
    clear_nav();
    vec_bro.clear();
    puff.vec_puf.clear();
    zoom = zoom_class{};
    clou = clou_class{};
    old_cus_texes.clear();
    INITNAV_test_set_hooks({});
    SYS_test_rand_reset();
    TolvP_test_record_events(true);
  }
  void TearDown() override {
    INITNAV_test_set_hooks({});
    // SetUp leaves the timeout scale and path recording alone; they are put back here because
    // TearDown also runs after a failed assertion has cut a test short.
    SYS_test_set_timeout_scale(1.0f);
    SYS_test_record_paths(false);
    TolvP_test_record_events(false);
    flat_ground_clear();
    handle_edge(0, 0, nullptr, nullptr, 0);
    clear_nav();
    vec_bro.clear();
    puff.vec_puf.clear();
    menu.clear();
    scenery_packages = saved_packages;
    set_resource_paths(saved_app.c_str());
    test_reset_records();
    SYS_test_rand_reset();
  }

  static void clear_nav() {
    vec_apt.clear();
    vec_nav.clear();
    vec_fix.clear();
    vec_loa.clear();
    vec_hia.clear();
    apt_hash.clear();
    // These hold the highest local index, not a count: one airport gives 0, so empty is -1.
    apt_lcl_max = vor_lcl_max = ndb_lcl_max = fix_lcl_max = loa_lcl_max = hia_lcl_max = -1;
  }

  // Sets the corner without loading.
  static void corner(float lat_sou, float lon_wes) {
    env.lat_sou = lat_sou;
    env.lon_wes = lon_wes;
  }

  // Latitude, longitude and elevation of a local point.
  struct Geo {
    double lat, lon, ele;
  };
  static Geo geo_of(double x, double y, double z) {
    Geo g;
    xdob_latlonel_with_xyz(&g.lat, &g.lon, &g.ele, x, y, z);
    return g;
  }

  // Every ground-height triangle corner of a tile.
  static std::vector<d3_struct> tile_vertices(const xdeg_struct& t) {
    // Nothing is merged: two triangles sharing an edge give 6 entries for 4 points. A tile without
    // patches gives an empty list.
    std::vector<d3_struct> out;
    for (const auto& level : t.ytest_buckets.mItems)
      for (const auto& cell : level)
        for (const ytest_patch_struct* p : cell.second)
          for (const ytest_pol_struct& pol : p->ytest_pol)
            for (size_t k = 0; k < pol.corners(); ++k) out.push_back(pol.corner(k));
    return out;
  }
};
