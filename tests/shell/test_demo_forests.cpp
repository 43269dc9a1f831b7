// Our forests and beaches in the running program: one start in a copy of
// the app folder with the demo tiles, on an offscreen window, in this
// process, by day in clear air. The first region reads every forest and
// beach definition ("Error.out" names none it could not load, and no
// forest left out); the forest layers are two-sided and blend their trees'
// alpha (mode 6), the beach layers draw with polygon offset 3. Pictures
// for a person: the wooded ridge nearest the start at the forest setting
// 0.6 and again, the region read again, at 0 (the pixels inside the
// stand's projected box differ), the lake's shore and the sea coast.
// ctest: one process per test (the test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "DSFEmptyCallbacks.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "demo_area_start.h"
#include "demo_region.h"
#include "platform/sys_window.h"
#include "render/HLCamera.h"
#include "scenery/DSFLib.h"
#include "scenery/INITNAV.h"
#include "shell/texman.h"

namespace demo_forests_test {

using Picture = std::vector<uint8_t>;  // 1024 x 768 RGBA, rows bottom first

// The polygons of one tile file: definition name, parameter and rings of
// (lon, lat) pairs (the first two planes of every point).
struct TilePolygon {
  std::string                      def;
  uint16_t                         param;
  std::vector<std::vector<double>> rings;
};
struct TilePolygons {
  std::vector<std::string> names;
  std::vector<TilePolygon> polys;
  int                      depth = 0;
};
std::vector<TilePolygon> read_polygons(const std::string& file) {
  const std::string bytes = test_read_file(file);
  TilePolygons      r;
  DSFCallbacks_t    cb     = DSF_EmptyCallbacks();
  cb.AcceptPolygonDef_f    = [](const char* n, void* p) { static_cast<TilePolygons*>(p)->names.push_back(n); };
  cb.BeginPolygon_f        = [](uint32_t t, uint16_t param, int d, void* p) {
    TilePolygons& r = *static_cast<TilePolygons*>(p);
    r.depth         = d;
    r.polys.push_back({r.names.at(t), param, {}});
  };
  cb.BeginPolygonWinding_f = [](void* p) { static_cast<TilePolygons*>(p)->polys.back().rings.emplace_back(); };
  cb.AddPolygonPoint_f     = [](const double* c, void* p) {
    TilePolygons& r = *static_cast<TilePolygons*>(p);
    r.polys.back().rings.back().insert(r.polys.back().rings.back().end(), {c[0], c[1]});
  };
  EXPECT_EQ(DSFReadMem(bytes.data(), bytes.data() + bytes.size(), &cb, nullptr, &r), 0) << file;
  return r.polys;
}

// A point of the tile in the local frame, on the loaded ground.
struct Local {
  double x, y, z;
};
Local on_ground(double lon, double lat) {
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, 0);
  return {x, return_terrain_y((float)x, (float)z, TERRAIN_SLOT_SCENERY), z};
}


// The camera 'up_m' over the ground at (x, z), looking at 'target'.
void look_at(double x, double z, float up_m, const Local& target) {
  const double y  = return_terrain_y((float)x, (float)z, TERRAIN_SLOT_SCENERY) + up_m;
  const double dx = target.x - x, dz = target.z - z, d = std::hypot(dx, dz);
  const float  psi   = (float)(std::atan2(dx, -dz) * con.radtodeg);
  const float  pitch = (float)(std::atan2(y - target.y, d) * con.radtodeg);
  demo_place_still(x, y, z, psi, pitch);
}

// Counts of the loaded tiles' layers of one image (by its file name).
struct Layers {
  int layers = 0, quads = 0, two_sided = 0, blend6 = 0, offset3 = 0;
};
Layers layers_of(const char* image) {
  Layers out;
  for (auto& column : xdeg)
    for (xdeg_struct& tile : column)
      for (xlay_struct& l : tile.tex_layers) {
        if (l.plane_tex_ref <= 0 || (size_t)l.plane_tex_ref >= tman.ref_dat.size()) continue;
        const std::string& path = tman.ref_dat[(size_t)l.plane_tex_ref].hard_path;
        if (path.size() < std::strlen(image) || path.compare(path.size() - std::strlen(image), std::string::npos, image))
          continue;
        ++out.layers;
        out.two_sided += l.two_sided == 1;
        out.blend6 += l.alpha_blnd_mode == 6;
        out.offset3 += l.poly_offset == 3;
        for (auto& lvl : l.scene_buckets.mItems)
          for (auto& [id, items] : lvl)
            for (scene_patch_struct* p : items) out.quads += p->patch_DL ? p->patch_DL->quad_count / 4 : 0;
      }
  return out;
}

}  // namespace demo_forests_test

TEST(DemoForests, StandsAndBeachesInTheRunningProgram) {
  using namespace demo_forests_test;
  AppFolder app(AppFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok());
  // The field of view a user's file holds: a stored 0 leaves the world undrawn.
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app, false, nullptr, 0, [] {
    set_unit_factors();
    set_clear_weather();
    ren.FOV = 45.0f;
  }));
  start_with_demo_tiles(app);
  const std::string err = test_read_file(app.file("Error.out"));
  EXPECT_EQ(err.find("Could not load forest!"), std::string::npos) << err;
  EXPECT_EQ(err.find("Could not load beach!"), std::string::npos) << err;
  EXPECT_EQ(err.find("forest polygon(s)"), std::string::npos) << err;
  EXPECT_EQ(stg.forest_ratio, 0.6f);

  // The layers: every tile with stands has its forest layer (the three
  // forests share one atlas), two-sided with the trees' alpha; the beaches
  // offset over the ground.
  const Layers forests = layers_of("trees.png"), beaches = layers_of("coast.png");
  EXPECT_GE(forests.layers, 3);
  EXPECT_EQ(forests.two_sided, forests.layers);
  EXPECT_EQ(forests.blend6, forests.layers);
  EXPECT_GT(forests.quads, 3 * 10000) << "three quads a tree";
  EXPECT_GE(beaches.layers, 2);
  EXPECT_EQ(beaches.offset3, beaches.layers);
  EXPECT_GT(beaches.quads, 1000);

  // The wooded stand nearest the start in KSBD's tile.
  const double                   sx = flt[0].dob_x, sz = flt[0].dob_z;
  const std::vector<TilePolygon> ksbd_polys = read_polygons(app.file(demo::tile_path(34, -118)));
  double                         best       = 1e30;
  Local                          centre{};
  for (const TilePolygon& p : ksbd_polys) {
    if (p.def != "lib/forests/conifer.for" && p.def != "lib/forests/broadleaf.for") continue;
    std::vector<std::vector<double>> box;
    Local                            c{0, 0, 0};
    const std::vector<double>&       ring = p.rings[0];
    for (size_t k = 0; k + 1 < ring.size(); k += 2) {
      const Local g = on_ground(ring[k], ring[k + 1]);
      box.push_back({g.x, g.y, g.z});
      box.push_back({g.x, g.y + 12.0, g.z});
      c.x += g.x, c.y += g.y, c.z += g.z;
    }
    const double n = (double)(ring.size() / 2);
    c.x /= n, c.y /= n, c.z /= n;
    const double d = std::hypot(c.x - sx, c.z - sz);
    if (d < best) best = d, centre = c, demo_box().corners = box;
  }
  ASSERT_LT(best, 1e29) << "no wooded stand in KSBD's tile";

  // From 700 m off the stand, on the side toward the start, 80 m up.
  const double away = 700.0 / std::max(best, 700.0);
  const double cx = centre.x + (sx - centre.x) * away, cz = centre.z + (sz - centre.z) * away;
  mnw.paused = 1;
  look_at(cx, cz, 80.0f, centre);
  MACIBM_event_proc();  // the airport's pass and the layers settle on the first drawn frame
  const Picture with = demo_shoot("demo_forest_ridge_0.6.png", demo_box_hook);
  const int     x0 = demo_box().x0, y0 = demo_box().y0, x1 = demo_box().x1, y1 = demo_box().y1;
  // Close to the trees: 250 m from the stand's middle, 15 m up.
  const double near = 250.0 / std::max(best, 250.0);
  look_at(centre.x + (sx - centre.x) * near, centre.z + (sz - centre.z) * near, 15.0f, centre);
  demo_shoot("demo_forest_near_0.6.png", nullptr);

  // The forest setting 0: the region read again without trees.
  stg.forest_ratio = 0.0f;
  load_region(1);
  EXPECT_EQ(layers_of("trees.png").quads, 0);
  look_at(cx, cz, 80.0f, centre);
  const Picture without = demo_shoot("demo_forest_ridge_0.png", demo_box_hook);
  stg.forest_ratio      = 0.6f;

  // The box as far as the picture shows it (the stand may reach past
  // the picture's sides).
  const int bx0 = std::max(x0, 0), by0 = std::max(y0, 0), bx1 = std::min(x1, 1023), by1 = std::min(y1, 767);
  ASSERT_GT((bx1 - bx0) * (by1 - by0), 400) << "the stand's box is " << x0 << ".." << x1 << " x " << y0 << ".." << y1;
  int inside = 0, changed = 0;
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x) {
      const size_t k = ((size_t)y * 1024 + x) * 4;
      ++inside;
      changed += std::abs(with[k] - without[k]) + std::abs(with[k + 1] - without[k + 1]) +
                     std::abs(with[k + 2] - without[k + 2]) > 24;
    }
  // The box holds the ground before the stand too: about a tenth of it
  // are trees (11 % when first measured).
  EXPECT_GE(changed * 20, inside) << changed << " of " << inside << " pixels in the stand's box";
  std::printf("stand %.0f m from the start, box %d..%d x %d..%d: %d of %d pixels changed\n", best, bx0, bx1, by0, by1,
              changed, inside);

  // The shores: the lake's ring in KSBD's tile, then the sea coast's line
  // in the tile south-west of it, each from beside a point of it.
  for (const auto& [lat, lon, closed, png] : {std::tuple{34, -118, true, "demo_beach_lake.png"},
                                              std::tuple{33, -119, false, "demo_beach_coast.png"}}) {
    const std::vector<TilePolygon> polys = read_polygons(app.file(demo::tile_path(lat, lon)));
    const TilePolygon*             shore = nullptr;
    for (const TilePolygon& p : polys)
      if (p.def == "lib/beaches/coast.bch" && (p.param != 0) == closed) shore = &p;
    ASSERT_NE(shore, nullptr) << png;
    const std::vector<double>& r = shore->rings[0];
    const size_t               k = (r.size() / 4) * 2;  // a point a quarter of the way round
    const Local                a = on_ground(r[k], r[k + 1]), b = on_ground(r[k + 2], r[k + 3]);
    const double               dx = b.x - a.x, dz = b.z - a.z, len = std::hypot(dx, dz);
    ASSERT_GT(len, 0.0);
    // The land lies right of travel: seen from above with z south, (-dz, dx).
    const double rx = -dz / len, rz = dx / len;
    const Local  mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    // 40 m inland, 8 m up, looking along the shore 120 m ahead: the strip
    // recedes with the water on its left.
    const Local far{mid.x + dx / len * 120.0, mid.y, mid.z + dz / len * 120.0};
    look_at(mid.x + rx * 40.0, mid.z + rz * 40.0, 8.0f, far);
    demo_shoot(png, nullptr);
  }
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
}
