// The DSF tile loader: paths, failures, properties, the passes, the
// definition callbacks without images, finishing with recording stand-ins,
// and scenery-local coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "DSFWriter.h"
#include "core/0_math_utils.h"
#include "dsf_fixture_package.h"
#include "platform/sys_platform.h"
#include "scenery/FacadeObj.h"
#include "library_writer.h"
#include "core/hl_types_ren.h"
#include "core/terrain_query.h"
#include "scenery/io_dsf.h"
#include "scenery/io_locate.h"
#include "shell/texman.h"
#include "support/log_capture.h"

namespace {

std::string bad_cookie_tile() { return std::string("NOTADSF!") + std::string(28, '\0'); }

// A tile of properties and definitions only.
DSFW_Tile defs_tile(std::vector<std::string> terrain, std::vector<std::string> objects = {},
                    std::vector<std::string> polygons = {}, std::vector<std::string> networks = {}) {
  DSFW_Tile t;
  t.properties = {{"sim/west", "8"}, {"sim/south", "47"}, {"sim/east", "9"}, {"sim/north", "48"}};
  t.terrain    = std::move(terrain);
  t.objects    = std::move(objects);
  t.polygons   = std::move(polygons);
  t.networks   = std::move(networks);
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// Paths and failures
// ---------------------------------------------------------------------------

TEST_F(DSFPackage, TilePathsByLatLonAndPlanet) {
  struct Case {
    int         planet, lat, lon;
    const char* rel;
  } cases[] = {
      {0, -1, -123, "Earth nav data/-10-130/-01-123.dsf"},
      {0, 47, 8, "Earth nav data/+40+000/+47+008.dsf"},
      {1, 3, -4, "Mars nav data/+00-010/+03-004.dsf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rel);
    env.planet = c.planet;
    put(c.rel, bad_cookie_tile());
    xer_log.emplace();
    xdeg[0][0].tex_layers.emplace_back();
    EXPECT_EQ(read_DSF_file(c.lat, 0, c.lon, 0, package()), 0);
    EXPECT_EQ(log(), "DSF load failed, file=" + pkg_file(c.rel) + ", err=5 (dsf_ErrBadCookie).\n");
    EXPECT_TRUE(xdeg[0][0].tex_layers.empty());
    EXPECT_EQ(g_lat_file, c.lat);
    EXPECT_EQ(g_lon_file, c.lon);
  }
}

TEST_F(DSFPackage, MissingOrEmptyTileReturnsZeroSilently) {
  xdeg[0][0].tex_layers.emplace_back().plane_tex_ref = 77;
  EXPECT_EQ(read_DSF_file(47, 0, 8, 0, package()), 0);
  put("Earth nav data/+40+000/+47+008.dsf", "");
  EXPECT_EQ(read_DSF_file(47, 0, 8, 0, package()), 0);
  EXPECT_EQ(log(), "");
  ASSERT_EQ(xdeg[0][0].tex_layers.size(), 1u);
  EXPECT_EQ(xdeg[0][0].tex_layers.front().plane_tex_ref, 77);
}

TEST_F(DSFPackage, WriterTileLoadsAndEmptyLayersGo) {
  put("objects/a.obj", "A\n700\n\ntex\nend\n");
  put("roads.net", "A\n800\nROADS\n");
  DSFW_Tile t = defs_tile({"water", "terrain_VirtualOrtho10", "terrain_Water"}, {"objects/a.obj"}, {}, {"roads.net"});
  DSFW_Builder b(t);
  b.Object(0, 8.5, 47.5, 90);
  put_tile("Earth nav data/+40+000/+47+008.dsf", t);
  EXPECT_EQ(read_DSF_file(47, 0, 8, 0, package()), 1);
  EXPECT_EQ(log().find("DSF load failed"), std::string::npos) << log();
  // No patch counted a vertex: every terrain layer is removed; the object's
  // day image gets the one object layer, with its index over the tile.
  ASSERT_EQ(xdeg[0][0].tex_layers.size(), 1u);
  EXPECT_EQ(xdeg[0][0].tex_layers.front().plane_tex_ref, vec_mod.back().tex_ref_1);
  EXPECT_EQ(xdeg[0][0].tex_layers.front().objct_buckets.mItems.size(), 7u);
  // No road segments: no junction.
  EXPECT_TRUE(xdeg[0][0].road_data.building_junctions.empty());
  EXPECT_TRUE(xdeg[0][0].road_data.final_chains[0].empty());
  EXPECT_EQ(vec_mod_index.count("Custom Scenery/pkg/objects/a.obj"), 1u);
}

TEST_F(DSFPackage, FailureAfterDefinitionsLeavesAnEmptyTile) {
  put("roads.net", "A\n800\nROADS\n");
  DSFW_Tile t = defs_tile({"water"}, {}, {}, {"roads.net"});
  t.cmds.Raw(std::string(1, (char)40));  // a reserved command: code 11 in pass 0
  put_tile("Earth nav data/+40+000/+47+008.dsf", t);
  EXPECT_EQ(read_DSF_file(47, 0, 8, 0, package()), 0);
  EXPECT_NE(log().find("err=11 (dsf_ErrBadCommand)."), std::string::npos) << log();
  EXPECT_TRUE(xdeg[0][0].tex_layers.empty());
  EXPECT_TRUE(xdeg[0][0].road_data.building_junctions.empty());
}

TEST_F(DSFPackage, MissingDefinitionsAreFatalAfterTheResolverLines) {
  struct Case {
    DSFW_Tile   tile;
    const char* l1;
    int         line;
    std::string l4;
  } cases[] = {
      {defs_tile({"lib/missing.ter"}), "Unable to locate terrain definition", 339, "lib/missing.ter"},
      {defs_tile({"unknown token"}), "Unable to locate terrain definition", 339, "lib/terrain/rock_gray.ter"},
      {defs_tile({"grass.png"}), "Unable to locate terrain definition", 365, "grass.png"},
      {defs_tile({"WATER"}), "Unable to locate terrain definition", 365, "WATER"},
      {defs_tile({"grass.TER"}), "Unable to locate terrain definition", 365, "grass.TER"},
      {defs_tile({}, {"nothing.obj"}), "Unable to locate object definition", 410, "nothing.obj"},
      {defs_tile({}, {}, {"lost.fac"}), "Could not locate facade/forest/beach", 466, "lost.fac"},
      {defs_tile({}, {}, {}, {"lost.net"}), "Could not locate network defs", 523, "lost.net"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l1);
    put_tile("Earth nav data/+40+000/+47+008.dsf", c.tile);
    xer_log.emplace();
    try {
      read_DSF_file(47, 0, 8, 0, package());
      ADD_FAILURE() << "no alert";
    } catch (const TestAlert& a) {
      EXPECT_EQ(a.rec.l1, c.l1);
      EXPECT_EQ(a.rec.l2, "");
      EXPECT_EQ(a.rec.l3, "");
      EXPECT_EQ(a.rec.l4, c.l4);
      EXPECT_EQ(a.rec.kind, ALERT_FATAL);
      EXPECT_STREQ(a.rec.file, "io_dsf");
      EXPECT_EQ(a.rec.line, c.line);
      EXPECT_NE(log().find("Failed to find resource '" + c.l4 + "'"), std::string::npos) << log();
    }
    clear_degree(&xdeg[0][0]);
  }
}

TEST_F(DSFPackage, BrokenDefinitionFilesAreFatal) {
  put("bad.ter", "A\n800\nNOT_TERRAIN\n");
  put("bad.net", "A\n700\nROADS\n");
  put("bad.for", "A\n800\nFACADE\n");
  put("bad.fac", "I\n800\nFOREST\n");
  put("bad.bch", "\n");
  put("objects/x.obj", "A\n700\n\ntex\nend\n");
  struct Case {
    DSFW_Tile   tile;
    const char* l1;
    int         line;
    bool        path_in_l2;  // else the fourth line
    std::string rel;
  } cases[] = {
      {defs_tile({"bad.ter"}), "Unable to load terrain definition", 340, false, ""},
      {defs_tile({}, {}, {}, {"bad.net"}), "Could not load network def!", 525, false, "bad.net"},
      {defs_tile({}, {}, {"bad.for"}), "Could not load forest!", 487, true, "bad.for"},
      {defs_tile({}, {}, {"bad.fac"}), "Could not load facade!", 495, true, "bad.fac"},
      {defs_tile({}, {}, {"bad.bch"}), "Could not load beach!", 480, true, "bad.bch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l1);
    put_tile("Earth nav data/+40+000/+47+008.dsf", c.tile);
    try {
      read_DSF_file(47, 0, 8, 0, package());
      ADD_FAILURE() << "no alert";
    } catch (const TestAlert& a) {
      EXPECT_EQ(a.rec.l1, c.l1);
      EXPECT_STREQ(a.rec.file, "io_dsf");
      EXPECT_EQ(a.rec.line, c.line);
      if (c.path_in_l2) {
        EXPECT_EQ(a.rec.l2, pkg_file(c.rel));
        EXPECT_EQ(a.rec.l4, "");
      } else if (!c.rel.empty()) {
        EXPECT_EQ(a.rec.l4, pkg_file(c.rel));
      } else {
        EXPECT_EQ(a.rec.l4, "bad.ter");
      }
    }
    clear_degree(&xdeg[0][0]);
  }
  // A facade whose texture is not beside it.
  put("f/nowall.fac", "A\n800\nFACADE\nTEXTURE wall.png\n");
  put_tile("Earth nav data/+40+000/+47+008.dsf", defs_tile({}, {}, {"f/nowall.fac"}));
  try {
    read_DSF_file(47, 0, 8, 0, package());
    ADD_FAILURE() << "no alert";
  } catch (const TestAlert& a) {
    EXPECT_EQ(a.rec.l1, "Unable to locate facade texture");
    EXPECT_EQ(a.rec.l2, "");
    EXPECT_EQ(a.rec.l3, pkg_file("f/"));
    EXPECT_EQ(a.rec.l4, "wall.png");
    EXPECT_EQ(a.rec.line, 503);
    EXPECT_NE(log().find("Failed to find resource 'wall.png'"), std::string::npos) << log();
  }
  clear_degree(&xdeg[0][0]);
  // An object that does not load: its path relative to the program folder.
  build_obs_set_test_hook([](const std::string&, int, int) { return -1; });
  put_tile("Earth nav data/+40+000/+47+008.dsf", defs_tile({}, {"objects/x.obj"}));
  try {
    read_DSF_file(47, 0, 8, 0, package());
    ADD_FAILURE() << "no alert";
  } catch (const TestAlert& a) {
    EXPECT_EQ(a.rec.l1, "Unable to load object");
    EXPECT_EQ(a.rec.l4, "Custom Scenery/pkg/objects/x.obj");
    EXPECT_EQ(a.rec.line, 418);
  }
  build_obs_set_test_hook(nullptr);
}

// ---------------------------------------------------------------------------
// Load state, properties, passes
// ---------------------------------------------------------------------------

TEST(DSFLoadState, CleanResetsScalarsOnly) {
  DSF_LoadState s{};
  s.pass       = 3;
  s.do_flatten = false;
  s.west       = 8;
  s.obj_count = s.obj_pure_count = s.max_node_id = s.chain_counts[0][0] = 9;
  s.custom_package                                                      = "p";
  s.is_beach.push_back(1);
  DSF_CleanLoadState(&s);
  EXPECT_EQ(s.pass, 0);
  EXPECT_TRUE(s.do_flatten);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.minxyz[i], 9.9e9);
    EXPECT_EQ(s.maxxyz[i], -9.9e9);
  }
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(s.required_objs[i], -1);
    EXPECT_EQ(s.required_facs[i], -1);
  }
  EXPECT_EQ(s.obj_count + s.obj_pure_count + s.max_node_id + s.chain_counts[0][0], 0);
  EXPECT_EQ(s.west, 8);
  EXPECT_EQ(s.custom_package, "p");
  EXPECT_EQ(s.is_beach.size(), 1u);
}

TEST(DSFLoadState, Properties) {
  using Props = std::vector<std::pair<const char*, const char*>>;
  struct Case {
    const char* what;
    Props       props;
    int32_t     objs[7];
    int32_t     facs[7];
  } cases[] = {
      {"3/120 then 5/80",
       {{"sim/require_object", "3/120"}, {"sim/require_object", "5/80"}},
       {-1, -1, -1, 120, 120, 80, 80},
       {-1, -1, -1, -1, -1, -1, -1}},
      {"5/80 then 3/120",
       {{"sim/require_object", "5/80"}, {"sim/require_object", "3/120"}},
       {-1, -1, -1, 120, 120, 80, 80},
       {-1, -1, -1, -1, -1, -1, -1}},
      {"unreadable",
       {{"sim/require_facade", "9/4"},
        {"sim/require_facade", "4"},
        {"sim/require_facade", "a/b"},
        {"sim/require_facade", "2 /7"},
        {"sim/require_facade", "-1/3"},
        {"sim/require_facade", "99999999999/3"},
        {"sim/require_facade", "2/99999999999"}},
       {-1, -1, -1, -1, -1, -1, -1},
       {-1, -1, -1, -1, -1, -1, -1}},
      {"blank after the slash",
       {{"sim/require_facade", "2/ 7"}},
       {-1, -1, -1, -1, -1, -1, -1},
       {-1, -1, 7, 7, 7, 7, 7}},
      {"3/-1 then 3/5",
       {{"sim/require_facade", "3/-1"}, {"sim/require_facade", "3/5"}},
       {-1, -1, -1, -1, -1, -1, -1},
       {-1, -1, -1, 5, 5, 5, 5}},
      {"3/5 then 3/-1",
       {{"sim/require_facade", "3/5"}, {"sim/require_facade", "3/-1 tail"}},
       {-1, -1, -1, -1, -1, -1, -1},
       {-1, -1, -1, -1, -1, -1, -1}},
      {"sim/West ignored",
       {{"sim/West", "3"}, {"sim/require_Object", "0/1"}},
       {-1, -1, -1, -1, -1, -1, -1},
       {-1, -1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DSF_LoadState s{};
    DSF_CleanLoadState(&s);
    for (auto& [n, v] : c.props) DSF_AcceptProperty(n, v, &s);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(s.required_objs[i], c.objs[i]) << i;
      EXPECT_EQ(s.required_facs[i], c.facs[i]) << i;
    }
    EXPECT_EQ(s.west, 0);
  }
}

TEST(DSFLoadState, BoundsAndFlattening) {
  std::setlocale(LC_NUMERIC, "C");
  DSF_LoadState s{};
  DSF_CleanLoadState(&s);
  DSF_AcceptProperty("sim/west", "-123.5e0 x", &s);
  DSF_AcceptProperty("sim/east", "-122", &s);
  DSF_AcceptProperty("sim/south", "47.25", &s);
  DSF_AcceptProperty("sim/north", "N48", &s);
  EXPECT_EQ(s.west, -123.5);
  EXPECT_EQ(s.east, -122);
  EXPECT_EQ(s.south, 47.25);
  EXPECT_EQ(s.north, 0);
  DSF_AcceptProperty("sim/creation_agent", "Tolvik Scenery Creator 0.9", &s);
  DSF_AcceptProperty("ondrel/internal_revision", "0", &s);
  EXPECT_TRUE(s.do_flatten);
  for (const char* v : {"Tolvik Scenery Creator 0.9 ", "x"}) {
    DSF_CleanLoadState(&s);
    DSF_AcceptProperty("sim/creation_agent", v, &s);
    EXPECT_FALSE(s.do_flatten) << v;
  }
  for (const char* v : {"00", "1"}) {
    DSF_CleanLoadState(&s);
    DSF_AcceptProperty("ondrel/internal_revision", v, &s);
    EXPECT_FALSE(s.do_flatten) << v;
  }
  // Only pass 0 takes properties.
  DSF_CleanLoadState(&s);
  s.pass = 1;
  DSF_AcceptProperty("sim/require_object", "0/3", &s);
  DSF_AcceptProperty("sim/creation_agent", "x", &s);
  EXPECT_EQ(s.required_objs[0], -1);
  EXPECT_TRUE(s.do_flatten);
}

TEST_F(DSFPackage, NextPassSizesLayersAndTables) {
  xdeg_struct* d = &xdeg[0][0];
  // Terrain 0 base: layer A; terrain 0 border and terrain 1 base: layer B
  // (shared); terrain 1 border: layer C (no vertices); terrain 2: layer Z
  // (plane_tex_ref 0) on both entries.
  xlay_struct* A = UTIL_find_build_layer(d, 5, 0, 0, 0, 1, 1, 4, 0, 0, 1, 0, 0, 0, 0, nullptr, 1);
  xlay_struct* B = UTIL_find_build_layer(d, 6, 0, 0, 9, 1, 1, 4, 0, 1, 0, 1, 0, 1, 0, nullptr, 1);
  xlay_struct* C = UTIL_find_build_layer(d, 7, 0, 0, 0, 1, 1, 4, 0, 1, 0, 0, 0, 0, 0, nullptr, 1);
  xlay_struct* Z = UTIL_find_build_layer(d, 0, 0, 0, 0, 1, 1, 4, 0, 0, 1, 0, 0, 0, 0, nullptr, 1);
  EXPECT_EQ(UTIL_find_build_layer(d, 6, 0, 0, 9, 1, 1, 4, 0, 1, 0, 1, 0, 1, 0, nullptr, 0), B);
  int          made   = 5;
  xlay_struct* unused = UTIL_find_build_layer(d, 6, 0, 0, 9, 1, 1, 4, 1, 1, 0, 1, 0, 1, 0, &made, 0);
  EXPECT_EQ(unused, &d->tex_layers.back());  // two_sided differs: a new layer,
                                             // reached by no entry
  EXPECT_EQ(made, 1);

  DSF_LoadState s{};
  s.degree = d;
  DSF_CleanLoadState(&s);
  s.shared_layer_mapping = {A, B, B, C, Z, Z};
  s.layer_sizes_g        = {10, 4, 6, 0, 50, 50};
  s.layer_sizes_i        = {3, 1, 2, 0, 9, 9};
  s.patch_sizes_i        = {1, 2, 3};
  s.obj_count            = 4;
  s.obj_pure_count       = 9;
  EXPECT_TRUE(DSF_NextPass(0, &s));
  EXPECT_EQ(s.pass, 1);
  EXPECT_EQ(s.object_instances.size(), 4u);
  EXPECT_EQ(s.obj_count, 0);
  EXPECT_EQ(s.obj_pure_count, 0);
  EXPECT_GE(s.scene_patches.capacity(), 3u);
  ASSERT_EQ(d->tex_layers.size(), 2u);
  EXPECT_EQ(&d->tex_layers.front(), A);
  EXPECT_EQ(&d->tex_layers.back(), B);
  // A: projected, no border: 24 bytes; B: 24 + 8 (coordinates) + 8 (border)
  // + 4 (composite bit 0) = 44 bytes, 10 vertices from two entries.
  EXPECT_EQ(DSF_layer_vertex_bytes(*A), 24);
  EXPECT_EQ(DSF_layer_vertex_bytes(*B), 44);
  // Vertex room for a third of the vertices named, index room for all.
  EXPECT_GE(A->dl_group->geo_buffer->capacity(), 240u / 3);
  EXPECT_GE(A->dl_group->ind_buffer->capacity(), 36u);
  EXPECT_GE(B->dl_group->geo_buffer->capacity(), 440u / 3);
  EXPECT_GE(B->dl_group->ind_buffer->capacity(), 36u);
  EXPECT_EQ(s.terrain_to_layer, (std::vector<xlay_struct*>{A, B, nullptr}));
  EXPECT_EQ(s.terrain_to_border, (std::vector<xlay_struct*>{B, nullptr, nullptr}));
  EXPECT_TRUE(DSF_NextPass(1, &s));
  s.max_node_id        = 3;
  s.chain_counts[0][0] = 2;
  EXPECT_TRUE(DSF_NextPass(2, &s));
  // Junctions come with the segments that name them: none yet.
  EXPECT_TRUE(d->road_data.building_junctions.empty());
  EXPECT_EQ(d->road_data.final_chains[0].size(), 2u);
  EXPECT_EQ(s.chain_counts[0][0], 0);
  EXPECT_TRUE(DSF_NextPass(3, &s));
  EXPECT_EQ(s.pass, 4);
}

TEST_F(DSFPackage, NextPassRefusesSizesBeyond32Bits) {
  xdeg_struct*  d = &xdeg[0][0];
  xlay_struct*  A = UTIL_find_build_layer(d, 5, 0, 0, 0, 1, 1, 4, 0, 0, 0, 0, 0, 0, 0, nullptr, 1);
  DSF_LoadState s{};
  s.degree = d;
  DSF_CleanLoadState(&s);
  // 32 bytes per vertex: 67,108,864 vertices are 2^31 bytes.
  s.shared_layer_mapping = {A, A};
  s.layer_sizes_g        = {33554432, 33554432};
  s.layer_sizes_i        = {1, 1};
  EXPECT_FALSE(DSF_NextPass(0, &s));
  EXPECT_EQ(A->dl_group, nullptr);
  EXPECT_NE(log().find("more than 2147483647 bytes"), std::string::npos);
  s.layer_sizes_g = {33554431, 33554432};
  s.pass          = 0;
  EXPECT_TRUE(DSF_NextPass(0, &s));
  xdl_destroy_group(A->dl_group);
  A->dl_group = nullptr;

  DSF_LoadState r{};
  r.degree = d;
  DSF_CleanLoadState(&r);
  r.pass        = 2;
  // Junctions are keyed by id: the largest id allocates nothing by itself.
  r.max_node_id = 2147483647;
  const int64_t before = test_alloc_count();
  EXPECT_TRUE(DSF_NextPass(2, &r));
  EXPECT_TRUE(d->road_data.building_junctions.empty());
  if (before >= 0) EXPECT_LE(test_alloc_count() - before, 2);
}

TEST(DSFLoadState, BumpSurfaceWord) {
  terrain_info_struct t{};
  t.bump_freq1 = 2, t.bump_amp1 = 0.5f, t.bump_freq2 = 8, t.bump_amp2 = 0.1f;
  EXPECT_EQ(DSF_bump_surface(t), 0x02800819u);
  t.bump_freq1 = 1, t.bump_amp1 = 0.025f, t.bump_freq2 = 4, t.bump_amp2 = 0.025f;
  EXPECT_EQ(DSF_bump_surface(t), 0x01060406u);
  t.bump_freq1 = INFINITY, t.bump_amp1 = NAN, t.bump_freq2 = 1e30f, t.bump_amp2 = -1e30f;
  EXPECT_EQ(DSF_bump_surface(t),
            0x0000FF00u);  // saturated to 0x7FFFFFFF and 0x80000000
  t.bump_freq1 = 257.9f, t.bump_amp1 = -1.0f / 256, t.bump_freq2 = 0, t.bump_amp2 = 0;
  EXPECT_EQ(DSF_bump_surface(t), 0x01FF0000u);
}

TEST_F(DSFPackage, WaterAndOrthoLayersAreShared) {
  DSF_LoadState s{};
  s.degree = &xdeg[0][0];
  DSF_CleanLoadState(&s);
  for (const char* n : {"water", "terrain_Water", "terrain_VirtualOrtho10", "terrain_VirtualOrtho00"})
    DSF_AcceptTerrainDef(n, &s);
  ASSERT_EQ(s.shared_layer_mapping.size(), 8u);
  EXPECT_EQ(s.layer_sizes_g, std::vector<int32_t>(8, 0));
  EXPECT_EQ(s.layer_sizes_i, std::vector<int32_t>(8, 0));
  auto& m = s.shared_layer_mapping;
  EXPECT_EQ(m[0], m[2]);
  EXPECT_EQ(m[1], m[3]);
  EXPECT_NE(m[0], m[1]);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(m[i], m[4]);
  EXPECT_EQ(xdeg[0][0].tex_layers.size(), 3u);
  EXPECT_EQ(m[0]->plane_tex_ref, 128);
  EXPECT_EQ(m[0]->alpha_blnd_mode, 7);
  EXPECT_EQ(m[1]->poly_offset, 1);
  EXPECT_EQ(m[4]->poly_offset, -1);
  EXPECT_EQ(m[4]->plane_tex_ref, 0);
  EXPECT_EQ(m[4]->on_sectional, 0);
  for (xlay_struct* l : m) EXPECT_EQ(l->layer_surface, 0xFFFFFFFFu);
  // Any other pass changes nothing.
  s.pass = 1;
  DSF_AcceptTerrainDef("water", &s);
  DSF_AcceptObjectDef("x.obj", &s);
  DSF_AcceptPolygonDef("x.fac", &s);
  DSF_AcceptNetworkDef("x.net", &s);
  EXPECT_EQ(s.shared_layer_mapping.size(), 8u);
  EXPECT_TRUE(s.DSF_to_SIM.empty());
  EXPECT_TRUE(s.is_beach.empty());
}

TEST_F(DSFPackage, ObjectVariantsAndTextureRefs) {
  // Two object definitions; the second's two variants resolve to one file.
  static std::vector<std::string> asked;
  asked.clear();
  build_obs_set_test_hook([](const std::string& p, int max_res, int force) {
    asked.push_back(p + " " + std::to_string(max_res) + std::to_string(force));
    if (vec_mod_index.count(p)) return vec_mod_index[p];
    vec_mod_struct m;
    m.tex_ref_1 = (int32_t)(10 + vec_mod.size() % 2);
    m.tex_ref_2 = (int32_t)vec_mod.size();
    vec_mod.push_back(m);
    return vec_mod_index[p] = (int)vec_mod.size() - 1;
  });
  vec_mod.clear();
  vec_mod_index.clear();
  put("a.obj", "A\n700\n\ntex\nend\n");
  put("b.obj", "A\n700\n\ntex\nend\n");
  put("c.obj", "A\n700\n\ntex\nend\n");
  DSF_LoadState s{};
  s.degree = &xdeg[0][0];
  DSF_CleanLoadState(&s);
  s.custom_package = package();
  DSF_AcceptObjectDef("a.obj", &s);
  DSF_AcceptObjectDef("b.obj", &s);
  DSF_AcceptObjectDef("a.obj", &s);
  DSF_AcceptObjectDef("c.obj", &s);
  build_obs_set_test_hook(nullptr);
  EXPECT_EQ(s.DSF_to_SIM, (std::vector<std::vector<int32_t>>{{0}, {1}, {0}, {2}}));
  EXPECT_EQ(asked[0], "Custom Scenery/pkg/a.obj 00");
  // Models 0 and 2 share day slot 10; the later (2) wins.
  EXPECT_EQ(s.tex_refs, (std::map<int32_t, int32_t>{{10, 2}, {11, 1}}));
}

TEST_F(DSFPackage, LibraryObjectOfOneFileTwice) {
  put("objects/t.obj", "A\n700\n\ntex\nend\n");
  put("library.txt", LIBW_Text({{"lib/tree.obj", "objects/t.obj"}, {"lib/tree.obj", "objects/t.obj"}}));
  DSF_ScanSceneryFolder();
  ASSERT_EQ(scenery_packages.size(), 1u);
  const size_t  before = vec_mod.size();
  DSF_LoadState s{};
  s.degree = &xdeg[0][0];
  DSF_CleanLoadState(&s);
  s.custom_package = scenery_packages[0];
  DSF_AcceptObjectDef("lib/tree.obj", &s);
  ASSERT_EQ(s.DSF_to_SIM.size(), 1u);
  ASSERT_EQ(s.DSF_to_SIM[0].size(), 2u);
  EXPECT_EQ(s.DSF_to_SIM[0][0], s.DSF_to_SIM[0][1]);
  EXPECT_EQ(vec_mod.size(), before + 1);  // loaded once
  scenery_packages.clear();
  dsf_library.clear();
}

// ---------------------------------------------------------------------------
// Finishing with recording stand-ins
// ---------------------------------------------------------------------------

class DSFFinish : public DSFPackage {
protected:
  std::vector<tman_class::ref_dat_struct> saved_slots;
  DSF_LoadState                           s{};
  void                                    SetUp() override {
    DSFPackage::SetUp();
    saved_slots = tman.ref_dat;
    tman.ref_dat.resize(64);
    for (auto& r : tman.ref_dat) r.tex_mode = 0;
    tman.ref_dat[21].tex_mode = 0x1908;  // RGBA
    s.degree                  = &xdeg[0][0];
    DSF_CleanLoadState(&s);
    env.lat_sou = 47;
    env.lon_wes = 8;
  }
  void TearDown() override {
    tman.ref_dat = saved_slots;
    DSFPackage::TearDown();
  }
  void add_polygon(int32_t type, int16_t param, int depth) {
    DSF_PolygonInfo& p = s.polygons.emplace_back();
    p.type             = type;
    p.param            = param;
    p.needs_y          = depth < 3;
    p.windings         = {{{48, 9.5, 10}, {48.001, 9.5, 10}, {48.001, 9.501, 10}}};
    if (depth >= 4) p.normals = {{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}};
    if (depth >= 6) p.subtypes = {{0, 0, 0}};
  }
  // Polygon definitions: 0 beach, 1 forest, 2 facade of three variants, 3
  // facade (two-sided) with the same day slot 20 as variant 0 of 2.
  void definitions() {
    s.is_beach  = {1, 0, 0, 0};
    s.is_forest = {0, 1, 0, 0};
    s.beach_defs.resize(4);
    s.forest_defs.resize(4);
    s.facade_defs.resize(4);
    // The beach: one tile 20 m long reaching 5 m to each side; the forest:
    // one tree kind every 20 m.
    BeachDef_t& beach = s.beach_defs[0].emplace_back();
    beach.tex_id      = 21;
    beach.tiles.insert({0, BeachTile_t{0, 1, 0, 0.5f, 1}});
    beach.tile_widths[0] = 20, beach.tile_landside[0] = 5, beach.tile_seaside[0] = 5;
    forest_info_struct& forest = s.forest_defs[1].emplace_back();
    forest.tex_ref             = 22;
    forest.x_spacing_m = forest.z_spacing_m = 20;
    forest.layers.push_back({{tree_info_struct{0, 0.5f, 1, 0, 1, 1, 8, 12}}, {100}});
    for (int v = 0; v < 3; ++v) s.facade_defs[2].emplace_back().texture = "f" + std::to_string(v);
    s.facade_defs[3].emplace_back().texture = "two";
    s.facade_defs[3][0].two_sided           = true;
    s.facade_forest_tex_refs                = {{21}, {22}, {20, 24, 25}, {20}};
    s.facade_forest_lit_refs                = {{0}, {0}, {23, 0, 0}, {0}};
  }
};

TEST_F(DSFFinish, ObjectVariantsOneDrawPerChoice) {
  s.DSF_to_SIM       = {{7}, {4, 5, 6}};
  s.object_instances = {{0, {}, 0, 0}, {1, {}, 0, 0}, {1, {}, 0, 0}, {2, {}, 0, 0}, {-3, {}, 0, 0}};
  // r = 10922 -> 10922 * 3 / 32768 = 0.99 -> 0; r = 10923 -> 1.00003 -> 1.
  SYS_test_rand_script({10922, 10923, 32767});
  vec_mod.clear();
  int road_counts[1][1] = {{1}};  // one slot no segment fills
  s.degree->road_data.Preallocate(0, road_counts);
  DSF_FinishTile(s, 47, 8, "tile");
  EXPECT_EQ(s.object_instances[0].M_DSF, 7);
  EXPECT_EQ(s.object_instances[1].M_DSF, 4);
  EXPECT_EQ(s.object_instances[2].M_DSF, 5);
  EXPECT_EQ(s.object_instances[3].M_DSF, -1);
  EXPECT_EQ(s.object_instances[4].M_DSF, -1);
  EXPECT_EQ(SYS_rand(), 32767);  // the third value was not drawn
  // No model is loaded (vec_mod is empty): the bucketing drops the three
  // chosen ones.
  EXPECT_EQ(log(),
            "bucket_roads_and_objects: lat=47, lon=8 dropped 3 placement(s) without a loaded model, a finite "
            "position or a layer\n"
            "DSF load: tile skipped 2 object(s) and 0 polygon(s) naming "
            "no definition\n");
  // The road chains were processed: the slot no segment filled is cut.
  EXPECT_TRUE(xdeg[0][0].road_data.final_chains[0].empty());
  EXPECT_EQ(xdeg[0][0].ytest_buckets.mItems.size(), 7u);
}

TEST_F(DSFFinish, PolygonsPickLayersAndBuild) {
  definitions();
  add_polygon(0, 0, 6);       // beach, open
  add_polygon(0, 1, 6);       // beach, closed
  add_polygon(0, 1, 5);       // beach without subtypes: skipped
  add_polygon(1, 511, 2);     // forest density 1
  add_polygon(1, 256, 2);     // forest density 0
  add_polygon(2, 40, 3);      // facade, variant by r
  add_polygon(3, -1, 3);      // two-sided facade on slot 20: shares the layer
  add_polygon(9, 0, 3);       // no such definition: skipped
  // Variant 0 of definition 2 is a building: one wall kind of one panel
  // and one 5 m floor repeated, and a roof; "two" has no level and builds
  // nothing.
  FacadeWall_t wall;
  wall.max_width = 1e6, wall.x_scale = 10, wall.y_scale = 5;
  wall.s_panels = {{0, 1}}, wall.center = 1;
  wall.t_floors = {{0, 1}}, wall.middle = 1;
  FacadeLOD_t& level = s.facade_defs[2][0].lods.emplace_back();
  level.lod_far      = 2000;
  level.walls        = {wall};
  level.roof_s = level.roof_t = {0, 1, 1};
  s.facade_defs[2][0].is_ring = true;
  // Every draw 0: each forest candidate becomes a tree of the smallest
  // height where the density is above 0; variant 0 of definition 2 (slot
  // 20, lit 23).
  // The Earth's radius, so that the polygons have a size in metres.
  const float saved_ratio = stg.forest_ratio, saved_rad = con.planet_rad;
  stg.forest_ratio        = 1;
  con.planet_rad          = 6378145.0f;
  SYS_test_rand_script(std::vector<int>(4096, 0));
  DSF_FinishTile(s, 47, 8, "tile");
  // The facade layer holds what the builder makes of the converted
  // footprint at 40 m: 8 floors of 5 m, a triangle roof.
  EXPECT_EQ(FindFloorsForHeight(s.facade_defs[2][0], 40), 8);
  // Indices as the display lists count them: 3 per triangle, 4 per quad.
  struct Count {
    int         tri = 0, quad = 0;
    static void take(int kind, int count, float*, float*, float, float, void* ref) {
      Count& c = *(Count*)ref;
      if (kind == 3) c.quad += count;
      if (kind == 0) c.tri += count;
      if (kind == 1 || kind == 2) c.tri += 3 * (count - 2);
    }
  } want;
  BuildFacadeObj(s.facade_defs[2][0], s.polygons[5].windings[0], 8, Vector3{0, 1, 0}, Count::take, &want);
  // The beaches and forests the builders make of the converted polygons:
  // the two beaches, open and closed (the one without codes is skipped);
  // the forest of density 1 (its twin of density 0 plants nothing).
  Count beaches, forests;
  for (int p : {0, 1})
    BuildBeach(s.beach_defs[0][0], s.polygons[p].windings[0], s.polygons[p].normals[0], s.polygons[p].subtypes[0],
               p == 1, Count::take, &beaches);
  SYS_test_rand_script(std::vector<int>(4096, 0));
  for (int p : {3, 4})
    extrude_forest(s.forest_defs[1][0], s.polygons[p].windings, p == 3 ? 1.0f : 0.0f, Count::take, &forests);
  stg.forest_ratio = saved_ratio;
  con.planet_rad   = saved_rad;
  EXPECT_GT(beaches.quad, 2 * 4);
  EXPECT_GT(forests.quad, 12);
  EXPECT_EQ(want.tri, 3);  // the roof
  EXPECT_GT(want.quad, 3 * 4);
  EXPECT_NE(log().find("skipped 0 object(s) and 2 polygon(s)"), std::string::npos) << log();
  // Layers: beach (21, alpha: 7), forest (22: 4, two-sided), facade (20, lit
  // 23, two-sided after the second).
  ASSERT_EQ(xdeg[0][0].tex_layers.size(), 3u);
  auto layer_counts = [](const xlay_struct& l) {
    Count c;
    for (auto& lvl : l.scene_buckets.mItems)
      for (auto& [id, items] : lvl)
        for (scene_patch_struct* p : items) {
          c.tri += p->patch_DL ? p->patch_DL->tri_count : 0;
          c.quad += p->patch_DL ? p->patch_DL->quad_count : 0;
        }
    return c;
  };
  auto it = xdeg[0][0].tex_layers.begin();
  EXPECT_EQ(it->plane_tex_ref, 21);
  EXPECT_EQ(it->alpha_blnd_mode, 7);
  EXPECT_EQ(it->poly_offset, 3);
  EXPECT_EQ(it->on_sectional, 1);
  EXPECT_EQ(layer_counts(*it).quad, beaches.quad);
  ++it;
  EXPECT_EQ(it->plane_tex_ref, 22);
  EXPECT_EQ(it->alpha_blnd_mode, 4);
  EXPECT_EQ(it->two_sided, 1);
  EXPECT_EQ(layer_counts(*it).quad, forests.quad);
  ++it;
  EXPECT_EQ(it->plane_tex_ref, 20);
  EXPECT_EQ(it->night_tex_ref, 23);
  EXPECT_EQ(it->has_night_lite, 1);
  EXPECT_EQ(it->two_sided, 1);
  EXPECT_EQ(layer_counts(*it).tri, want.tri);
  EXPECT_EQ(layer_counts(*it).quad, want.quad);
  for (const xlay_struct& l : xdeg[0][0].tex_layers) {
    EXPECT_NE(l.dl_group, nullptr);
    EXPECT_EQ(l.scene_buckets.mItems.size(), 7u);
  }
  // Points became local metres, rounded to float.
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, 48, 9.5, 10);
  EXPECT_EQ(s.polygons[5].windings[0][0].x, (double)(float)x);
  EXPECT_EQ(s.polygons[5].windings[0][0].y, (double)(float)y);
}

TEST(FacadeRecords, DefaultIsEmpty) {
  FacadeObj_t f;
  EXPECT_TRUE(f.texture.empty());
  EXPECT_TRUE(f.texture_lit.empty());
  EXPECT_FALSE(f.is_ring);
  EXPECT_FALSE(f.two_sided);
  EXPECT_TRUE(f.lods.empty());
  FacadeWall_t w;
  w.s_panels = {{0, 0.25f}, {0.25f, 0.75f}, {0.75f, 1}};
  w.left = w.center = w.right = 1;
  FacadeLOD_t lod;
  lod.walls.push_back(w);
  f.lods.push_back(lod);
  const FacadeObj_t copy = f;
  EXPECT_EQ(copy.lods[0].walls[0].s_panels[2].first, 0.75f);
}

// ---------------------------------------------------------------------------
// Scenery-local coordinates
// ---------------------------------------------------------------------------

TEST(SceneryCoordinates, CasesAndTheDoubleTwin) {
  const float   saved_lat = env.lat_sou, saved_lon = env.lon_wes, saved_rad = con.planet_rad;
  const int32_t saved_planet = env.planet;
  struct Case {
    int    planet;
    float  lat_sou, lon_wes;
    double lat, lon, ele;
    // Expected signs or values: 'x' 0 exactly zero, +1 positive, -1 negative.
    int sx, sy, sz;
  } cases[] = {
      {0, 47, 8, 48, 9.5, 0, 0, 0, 0},      // centre
      {0, 47, 8, 48, 9.5, 100, 0, 1, 0},    // centre, 100 m up
      {0, 47, 8, 48.5, 9.5, 0, 0, -1, -1},  // due north
      {0, 47, 8, 48, 10, 0, 1, -1, -1},     // due east, north hemisphere: z negative
      {0, -49, 8, -48, 10, 0, 1, -1, 1},    // due east, south hemisphere: z positive
      {1, 10, 20, 13, 24.5, 0, 0, 0, 0},    // Mars centre
      {1, 10, 20, 13, 25, 0, 1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon << " " << c.ele);
    env.planet     = c.planet;
    env.lat_sou    = c.lat_sou;
    env.lon_wes    = c.lon_wes;
    con.planet_rad = c.planet ? 3396200.0f : 6378145.0f;
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, c.lat, c.lon, c.ele);
    double dx, dy, dz;
    xdob_xyz_with_latlonel(&dx, &dy, &dz, c.lat, c.lon, c.ele);
    EXPECT_EQ(x, (float)dx);
    EXPECT_EQ(y, (float)dy);
    EXPECT_EQ(z, (float)dz);
    auto sign_ok = [](float v, int s, float tol) { return s == 0 ? std::fabs(v) <= tol : (s > 0 ? v > 0 : v < 0); };
    EXPECT_TRUE(sign_ok(x, c.sx, 1e-3f)) << x;
    if (c.sy == 1 && c.ele == 100)
      EXPECT_NEAR(y, 100, 1e-3);
    else
      EXPECT_TRUE(sign_ok(y, c.sy, 1e-3f)) << y;
    EXPECT_TRUE(sign_ok(z, c.sz, 1e-3f)) << z;
  }
  // Due north by 0.5 degree on Earth: z = -R sin(0.5 deg), y = -R (1 - cos(0.5
  // deg)).
  env.planet = 0, env.lat_sou = 47, env.lon_wes = 8, con.planet_rad = 6378145.0f;
  float x, y, z;
  xyz_with_latlonel(&x, &y, &z, 48.5, 9.5, 0);
  const double k = 3.14159265358979 / 180;
  EXPECT_NEAR(z, -6378145.0 * std::sin(0.5 * k), 0.01);
  EXPECT_NEAR(y, -6378145.0 * (1 - std::cos(0.5 * k)), 0.01);
  // Across 180 degrees: centre on the meridian.
  env.lat_sou = -1, env.lon_wes = 178.5f;
  float xw, yw, zw, xe, ye, ze;
  xyz_with_latlonel(&xw, &yw, &zw, 0, 179.9, 0);
  xyz_with_latlonel(&xe, &ye, &ze, 0, -179.9, 0);
  EXPECT_NEAR(xw, -xe, 0.01);
  EXPECT_LT(xw, 0);
  EXPECT_NEAR(yw, ye, 0.01);
  EXPECT_NEAR(zw, ze, 0.01);
  // Poles: longitude changes nothing.
  env.lat_sou = 88, env.lon_wes = 0;
  float px, py, pz, qx, qy, qz;
  xyz_with_latlonel(&px, &py, &pz, 90, 0, 0);
  xyz_with_latlonel(&qx, &qy, &qz, 90, 120, 0);
  EXPECT_LT(std::fabs(px), 1e-6);
  EXPECT_LT(std::fabs(qx), 1e-6);
  EXPECT_EQ(py, qy);
  EXPECT_EQ(pz, qz);
  env.planet     = saved_planet;
  env.lat_sou    = saved_lat;
  env.lon_wes    = saved_lon;
  con.planet_rad = saved_rad;
}

// ---------------------------------------------------------------------------
// Terrain patches
// ---------------------------------------------------------------------------
TEST_F(DSFPackage, WaterPatchesOfEveryDepthBuildAndAnswerHeights) {
  for (int planes = 5; planes <= 10; ++planes) {
    SCOPED_TRACE(planes);
    DSFW_Tile    t = defs_tile({"water"});
    DSFW_Builder b(t);
    std::vector<double> pts;
    const double        corners[4][2] = {{8.1, 47.1}, {8.2, 47.1}, {8.2, 47.2}, {8.1, 47.2}};
    for (const auto& c : corners) {
      const double v[10] = {c[0], c[1], 10, 0, 0, 0.5, 0.5, 0.5, 0.5, 0.5};
      pts.insert(pts.end(), v, v + planes);
    }
    // Two flagged triangles, and an unflagged patch of one triangle.
    b.Patch(0, 1, 0, -1, planes, pts, {0, 1, 2, 0, 2, 3});
    b.Patch(0, 0, 0, 2000, planes, pts, {0, 1, 2});
    put_tile("Earth nav data/+40+000/+47+008.dsf", t);
    clear_degree(&xdeg[0][0]);
    ASSERT_EQ(read_DSF_file(47, 0, 8, 0, package()), 1);
    EXPECT_EQ(log().find("DSF load failed"), std::string::npos) << log();
    ASSERT_EQ(xdeg[0][0].tex_layers.size(), 1u);
    const xlay_struct& w = xdeg[0][0].tex_layers.front();
    EXPECT_EQ(w.plane_tex_ref, 128);
    EXPECT_EQ(w.scene_buckets.mTotal, 2);
    EXPECT_EQ(xdeg[0][0].ytest_buckets.mTotal, 1);
    size_t tris = 0;
    for (const auto& level : w.scene_buckets.mItems)
      for (const auto& [id, items] : level)
        for (scene_patch_struct* p : items) {
          ASSERT_NE(p->patch_DL, nullptr);
          tris += (size_t)p->patch_DL->tri_count / 3;
          EXPECT_TRUE(p->patch_DL->flags & XDL_COLOR);  // water carries its level byte
        }
    EXPECT_EQ(tris, 3u);
  }
}

namespace {

// Drives the patch callbacks of one patch through both passes on a layer of
// its own: 'prims' of (kind, longitudes), depth 5 at latitude 47.5.
struct PatchRun {
  DSF_LoadState s{};
  xlay_struct   layer;
  PatchRun() {
    DSF_CleanLoadState(&s);
    layer.plane_tex_ref = 5;
    layer.dl_group      = xdl_allocate_group(0, 0);
    s.layer_sizes_i.assign(2, 0);
    s.layer_sizes_g.assign(2, 0);
    s.minxyz[0] = s.minxyz[1] = s.minxyz[2] = 9.9e9;
    s.maxxyz[0] = s.maxxyz[1] = s.maxxyz[2] = -9.9e9;
  }
  ~PatchRun() {
    // The group goes with its last finished list, or alone when none holds it.
    const bool held = layer.dl_group->ref_count > 0;
    for (auto& p : s.scene_patches) {
      xdl_destroy(p.scene_patch->temp->pre_dl);
      delete p.scene_patch->temp;
      delete p.scene_patch;
    }
    for (auto& y : s.ytest_patches) delete y.ytest_patch;
    if (!held) xdl_destroy_group(layer.dl_group);
  }
  void run(unsigned terrain, const std::vector<std::pair<int, std::vector<double>>>& prims) {
    std::vector<std::pair<int, std::vector<std::pair<double, double>>>> at;
    for (const auto& [kind, lons] : prims) {
      at.push_back({kind, {}});
      for (double lon : lons) at.back().second.push_back({lon, 47.5});
    }
    run_at(terrain, at);
  }
  // Primitives of (lon, lat) points at 100 m.
  void run_at(unsigned terrain, const std::vector<std::pair<int, std::vector<std::pair<double, double>>>>& prims) {
    for (int pass = 0; pass < 2; ++pass) {
      s.pass      = pass;
      s.patch_ctr = 0;
      if (pass == 1) s.terrain_to_layer = {&layer};
      DSF_BeginPatch(terrain, 0, -1, 1, 5, &s);
      for (const auto& [kind, points] : prims) {
        DSF_BeginPrimitive(kind, &s);
        for (const auto& [lon, lat] : points) {
          const double c[5] = {lon, lat, 100, 0, 0};
          DSF_AddPatchVertex(c, &s);
        }
        DSF_EndPrimitive(&s);
      }
      DSF_EndPatch(&s);
    }
  }
};

d3_struct at_lon(double lon) {
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, 47.5, lon, 100);
  return d3_struct{{(float)x, (float)y, (float)z}};
}

}  // namespace

TEST_F(DSFPackage, PatchTrianglesInStripAndFanOrder) {
  PatchRun r;
  // Strip ABCDE, a fan of 4, a one-point strip (dropped) and 4 points of a
  // triangle list (trimmed to 3).
  r.run(0, {{1, {8.1, 8.2, 8.3, 8.4, 8.5}}, {2, {8.6, 8.7, 8.8, 8.9}}, {1, {8.95}}, {0, {8.1, 8.2, 8.3, 8.4}}});
  ASSERT_EQ(r.s.patch_sizes_i, (std::vector<int32_t>{3 + 2 + 1}));
  ASSERT_EQ(r.s.patch_sizes_g, (std::vector<int32_t>{5 + 4 + 3}));
  EXPECT_EQ(r.s.layer_sizes_i[0], 6);
  ASSERT_EQ(r.s.ytest_patches.size(), 1u);
  const ytest_pol_struct& g = r.s.ytest_patches[0].ytest_patch->ytest_pol[0];
  const double want[] = {8.1, 8.2, 8.3, 8.2, 8.4, 8.3, 8.3, 8.4, 8.5,  // (A,B,C), (B,D,C), (C,D,E)
                         8.6, 8.7, 8.8, 8.6, 8.8, 8.9, 8.1, 8.2, 8.3};
  ASSERT_EQ(g.corners(), std::size(want));
  for (size_t i = 0; i < g.corners(); ++i) EXPECT_EQ(g.corner(i).xyz[0], at_lon(want[i]).xyz[0]) << i;
  // Each distinct corner is kept once: the list's A to E and the fan's four
  // (the triangle list's A, B, C are the strip's, vertex for vertex).
  EXPECT_EQ(g.geo.size(), 9u);
  ASSERT_NE(g.index_bytes(), nullptr);
  for (size_t k = 0; k < g.index_count(); ++k) EXPECT_LT(ytest_pol_struct::index_at(g.index_bytes(), k), g.geo.size());
  // The list was filled exactly (else finishing it would have been fatal).
  EXPECT_EQ(r.s.scene_patches[0].scene_patch->temp->pre_dl->tri_count, 18);
  float lo = 9.9e9f;
  for (double lon : {8.1, 8.2, 8.3, 8.4, 8.5, 8.6, 8.7, 8.8, 8.9, 8.95}) lo = std::min(lo, at_lon(lon).xyz[0]);
  EXPECT_EQ((float)r.s.minxyz[0], lo - 100.0f);
}

// The ground test reads a tile patch's triangles from its list's index run,
// which lives in the group's index store: a store moved by a later list's
// room must still answer with the same triangle, corner for corner.
TEST_F(DSFPackage, GroundTestFollowsItsListsIndexStoreWhenItMoves) {
  PatchRun r;
  // Two triangles of one list over a square, south-west corner first, each
  // wound clockwise seen from above: (SW, NW, NE) and (SW, NE, SE).
  const std::pair<double, double> sw{8.0, 47.0}, nw{8.0, 47.1}, ne{8.1, 47.1}, se{8.1, 47.0};
  r.run_at(0, {{0, {sw, nw, ne, sw, ne, se}}});
  ASSERT_EQ(r.s.ytest_patches.size(), 1u);
  ytest_patch_struct* y   = r.s.ytest_patches[0].ytest_patch;
  ytest_pol_struct&   pol = y->ytest_pol[0];
  ASSERT_EQ(pol.corners(), 6u);
  ASSERT_EQ(pol.geo.size(), 4u) << "SW and NE are kept once";
  const auto xyz = [](std::pair<double, double> p) {
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, p.second, p.first, 100);
    return d3_struct{{(float)x, (float)y, (float)z}};
  };
  // Points well inside each triangle: the one a quarter of the way from SE
  // to NW on the SE side lies in the second, its mirror in the first.
  const d3_struct a = xyz(sw), c = xyz(ne);
  const float     px = 0.75f * a.xyz[0] + 0.25f * c.xyz[0], pz = 0.25f * a.xyz[2] + 0.75f * c.xyz[2];  // near NW
  const float     qx = 0.25f * a.xyz[0] + 0.75f * c.xyz[0], qz = 0.75f * a.xyz[2] + 0.25f * c.xyz[2];  // near SE
  struct Case {
    float       x, z;
    d3_struct   third;  // the triangle's corner off the SW-NE diagonal
    const char* note;
  };
  const Case cases[] = {{px, pz, xyz(nw), "first triangle"}, {qx, qz, xyz(se), "second triangle"}};
  const uint8_t* const before = pol.index_bytes();
  for (int moved = 0; moved < 2; ++moved) {
    if (moved) {
      // Room for a large list to come moves the store.
      xdl_reserve_more(r.layer.dl_group, 0, 1 << 20);
      ASSERT_NE(pol.index_bytes(), before) << "the store did not move: the case tests nothing";
    }
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.note) + (moved ? ", store moved" : ""));
      ASSERT_EQ(find_in_pol(0, 0, y, &pol, k.x, k.z, TERRAIN_SLOT_SCENERY), 1);
      const d3_struct* g[3] = {ren.i_geo0[TERRAIN_SLOT_SCENERY], ren.i_geo1[TERRAIN_SLOT_SCENERY],
                               ren.i_geo2[TERRAIN_SLOT_SCENERY]};
      EXPECT_EQ(g[0]->xyz[0], a.xyz[0]);
      EXPECT_EQ(g[0]->xyz[2], a.xyz[2]);
      const d3_struct& third = k.note[0] == 'f' ? *g[1] : *g[2];
      const d3_struct& diag  = k.note[0] == 'f' ? *g[2] : *g[1];
      EXPECT_EQ(third.xyz[0], k.third.xyz[0]);
      EXPECT_EQ(third.xyz[2], k.third.xyz[2]);
      EXPECT_EQ(diag.xyz[0], c.xyz[0]);
      EXPECT_EQ(diag.xyz[2], c.xyz[2]);
    }
  }
}

TEST_F(DSFPackage, PatchNamingNoTerrainCountsIntoNoLayer) {
  PatchRun r;
  r.run(7, {{0, {8.1, 8.2, 8.3}}});
  EXPECT_EQ(r.s.layer_sizes_i, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(r.s.patch_sizes_i, (std::vector<int32_t>{1}));
  EXPECT_TRUE(r.s.scene_patches.empty());
  EXPECT_EQ(r.s.patch_ctr, 1);  // skipped, but the next patch finds its own counts
}

TEST_F(DSFPackage, TileWithPatchesNamingNoTerrainLogsOnce) {
  DSFW_Tile    t = defs_tile({"water"});
  DSFW_Builder b(t);
  const std::vector<double> pts{8.1, 47.1, 10, 0, 0, 8.2, 47.1, 10, 0, 0, 8.2, 47.2, 10, 0, 0};
  b.Patch(0, 0, 0, -1, 5, pts, {0, 1, 2});
  b.Patch(3, 0, 0, -1, 5, pts, {0, 1, 2});
  b.Patch(4, 2, 0, -1, 5, pts, {0, 1, 2});
  put_tile("Earth nav data/+40+000/+47+008.dsf", t);
  ASSERT_EQ(read_DSF_file(47, 0, 8, 0, package()), 1);
  EXPECT_NE(log().find("skipped 2 terrain patch(es) naming no definition"), std::string::npos) << log();
  ASSERT_EQ(xdeg[0][0].tex_layers.size(), 1u);
  EXPECT_EQ(xdeg[0][0].tex_layers.front().scene_buckets.mTotal, 1);
}
