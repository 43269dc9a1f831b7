// The textures of an ENV tile's grid on an offscreen context: tiles from the
// ENV writer read through the load's steps, the land-use images made on the
// spot. Checks each quad's layers, border masks and mask cells, the diagonal
// rules, custom textures, the colour coordinates and the list of terrain
// types, and the fatal end for a missing land-use image.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ENVWriter.h"
#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "scenery/INITNAV.h"
#include "scenery/fin_scn.h"
#include "scenery/io_env.h"
#include "scenery/io_scn.h"
#include "shell/hl_xdl.h"
#include "shell/texman_test_support.h"
#include "support/gl_read_back.h"

namespace {

// Land uses of the writer's table and their ranks (entry numbers).
constexpr int LU_A = 5;                 // field_corn (rank 5)
constexpr int LU_B = 9;                 // field_irrigated (rank 9)
constexpr int LU_C = 30;                // town_grid (rank 30)
constexpr int LU_WIDE = 20;             // rock_granite, drawn from a 512 x 256 image
constexpr int LU_UNKNOWN = 70;          // no entry in the table

const char* lu_name(int code) {
  for (const ENVW_LandUse& e : ENVW_LandUses())
    if (e.code == code) return e.name;
  return nullptr;
}

Px solid_green(int, int) { return {40, 160, 60, 255}; }
Px half_alpha(int x, int) { return {255, 255, 255, x < 4 ? 255 : 0}; }

class ENVTextures : public TexmanGL {
protected:
  void SetUp() override {
    TexmanGL::SetUp();
    set_resource_paths(dir.path().c_str());
    bmp_path = app_path + "Resources:bitmaps:";
    set_unit_factors();
    set_planet_specs(0);
    init_randrat();
    env.lat_sou = 46, env.lon_wes = 7;
    handle_edge(0, 0, nullptr, nullptr, 0);
    landuse_path.clear(), landuse_rank.clear(), land_use_inited = 0;
    dir.write("Resources/bitmaps/terrain/land_use.txt", ENVW_LandUseText());
    ENV_read_land_use();
    for (int lu : {LU_A, LU_B, LU_C}) images(lu, 8, 8);
    images(LU_WIDE, 512, 256);
    old_cus_texes.clear();
    package = dir.path() + "Custom Scenery/Pkg/";
  }
  void TearDown() override {
    ENV_textures_done();
    clear_degree(&xdeg[0][0]);
    clear_degree(&xdeg[1][1]);
    handle_edge(0, 0, nullptr, nullptr, 0);
    set_planet_specs(0), env.planet = 0;
    landuse_path.clear(), landuse_rank.clear(), land_use_inited = 0;
    old_cus_texes.clear();
    unload_test_textures();
    TexmanGL::TearDown();
  }
  // The colour image and border-mask atlas of a land use.
  void images(int lu, int w, int h) {
    const std::string base = std::string("terrain/") + lu_name(lu) + "0_000";
    write_test_png(image_file(base + ".png"), w, h, PNG_COLOR_TYPE_RGB, solid_green);
    write_test_png(image_file(base + "_C.png"), 8, 2, PNG_COLOR_TYPE_GRAY_ALPHA, half_alpha);
  }
  // Slots of a land use's images as the texture manager caches them.
  int32_t tex_of(int lu) {
    return tman.load_texture(0, TEX_LOAD_TEXTURE, 3050, ENV_FILTER_TERRAIN, landuse_path[lu] + ".png");
  }
  int32_t bor_of(int lu) {
    return tman.load_texture(0, TEX_LOAD_TEXTURE, 3050, ENV_FILTER_BORDER, landuse_path[lu] + "_C.png");
  }

  // A flat Earth tile at (46, 7) of one land use.
  static ENVW_Tile tile(int land_use, int planet = 0) {
    ENVW_Tile t;
    t.lat = 46, t.lon = 7, t.planet = planet;
    ENVW_FlatGrid(t, 500.0, land_use);
    return t;
  }
  static void set(ENVW_Tile& t, int i, int j, int land_use, int body = 0) {
    // The body code is 100 K + 10 M + P: P alone gives 0 .. 9.
    ENVW_At(t, i, j).texture = ENVW_TexCode(land_use, 0, 0, 0, body);
  }
  // The load's steps up to and with the textures, from the file's bytes.
  // 'before_transitions', when given, runs between the vertex textures and
  // the transitions.
  void load(const ENVW_Tile& t, const std::function<void()>& before_transitions = nullptr) {
    bytes = ENVW_Write(t);
    ENV_Load ld;
    ld.buf = (const unsigned char*)bytes.data();
    ld.pos = ENV_HEADER_BYTES, ld.end = (int)bytes.size();
    ld.version = t.version, ld.lat_sou = t.lat, ld.lon_wes = t.lon;
    ld.lat_index = lat_index, ld.lon_index = lon_index;
    ld.path    = "test.env";
    rev_inf_bin = 0;  // the writer's 'i' tiles on a little-endian machine
    ENV_textures_done();
    ENV_read_grid(ld);
    ENV_copy_top_land_use();
    ENV_unfold_grid();
    if (t.planet == 0) {
      ENV_water_codes();
      ENV_decode_sections(ld.buf, ld.pos, ld.end, ld.version, (float)t.lat, (float)t.lon, sections);
    }
    ENV_grid_normals(lat_index, lon_index);
    if (!before_transitions) return ENV_grid_textures(sections, package);
    if (t.planet == 0) ENV_custom_textures(sections, package);
    ENV_vertex_textures();
    before_transitions();
    ENV_transitions();
    ENV_texture_coords();
  }

  std::string  bytes, package;
  ENV_Sections sections;
  int          lat_index = 0, lon_index = 0;  // the tile's place in the region (seams with tiles west and south)
};

// The mask whose cell layer k of quad (i, j) shows, found from its corners'
// (s, t); 0 when none matches.
int mask_of(int i, int j, int k) {
  for (int m = 1; m <= ENV_BORDER_MASKS; ++m)
    if (std::equal(&st_of_border_texes[m][0][0], &st_of_border_texes[m][0][0] + 8, &alpha_st7[i][j][k][0][0]))
      return m;
  return 0;
}

// Every item of a tile's index.
template <class Buckets>
auto all_items(const Buckets& b) {
  std::vector<std::remove_cv_t<std::remove_reference_t<decltype(b.mItems[0].begin()->second[0])>>> out;
  for (const auto& level : b.mItems)
    for (const auto& [cell, items] : level) out.insert(out.end(), items.begin(), items.end());
  return out;
}

}  // namespace

TEST(ENVMasks, EveryCornerPattern) {
  // Masks by their corners: the table's corner column, read independently.
  struct Case {
    bool sw, nw, ne, se;
    int  mask;
  } cases[] = {
      {1, 0, 0, 1, 1},  {1, 1, 0, 0, 2},  {0, 1, 1, 0, 3},  {0, 0, 1, 1, 4},  {0, 0, 1, 0, 5},
      {0, 0, 0, 1, 6},  {1, 0, 0, 0, 7},  {0, 1, 0, 0, 8},  {1, 1, 0, 1, 9},  {1, 1, 1, 0, 10},
      {0, 1, 1, 1, 11}, {1, 0, 1, 1, 12}, {0, 1, 0, 1, 13}, {1, 0, 1, 0, 14}, {0, 0, 0, 0, 0},
      {1, 1, 1, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ENV_corner_mask(c.sw, c.nw, c.ne, c.se), c.mask) << c.sw << c.nw << c.ne << c.se;
  // Each cell is one eighth wide and half high, corners in SW NW NE SE order.
  for (int m = 1; m <= ENV_BORDER_MASKS; ++m) {
    const auto& st = st_of_border_texes[m];
    EXPECT_FLOAT_EQ(st[2][0] - st[0][0], 0.125f) << m;
    EXPECT_FLOAT_EQ(st[1][1] - st[0][1], 0.5f) << m;
    EXPECT_EQ(st[0][0], st[1][0]) << m;
    EXPECT_EQ(st[0][1], st[3][1]) << m;
  }
}

TEST_F(ENVTextures, TransitionsByCornersAndBody) {
  // Quad (40, 60): corners SW [40][60], NW [40][61], NE [41][61], SE [41][60].
  // 'water' puts land use 15 on that many of the five window vertices west
  // and south of the quad (the corners count too when they are water).
  constexpr int I = 40, J = 60;
  const int     W = ENV_LU_SEA;
  struct Case {
    int         sw, nw, ne, se, body, water;
    int         base, l1, m1, l2, m2;  // land uses of layers 0 .. 2 (-1 none), masks of 1 and 2
    const char* note;
  } cases[] = {
      {LU_A, LU_A, LU_A, LU_A, 0, 0, LU_A, -1, 0, -1, 0, "one texture: no overlay"},
      {LU_A, LU_A, LU_B, LU_B, 0, 0, LU_A, LU_B, 4, -1, 0, "B east: mask 4"},
      {LU_B, LU_B, LU_A, LU_A, 0, 0, LU_A, LU_B, 2, -1, 0, "the lower rank is the base wherever it lies"},
      {LU_A, LU_B, LU_A, LU_B, 3, 0, LU_A, LU_B, 13, LU_B, 6, "diagonal split, then the base's diagonal"},
      {LU_A, LU_B, LU_A, LU_B, 2, 0, LU_A, LU_B, 13, -1, 0, "body 2 keeps mask 13"},
      {LU_B, LU_A, LU_B, LU_A, 3, 0, LU_A, LU_B, 14, LU_B, 5, "mask 14 split, then the base's diagonal"},
      {LU_B, LU_A, LU_B, LU_A, 1, 0, LU_A, LU_B, 14, -1, 0, "body 1 keeps mask 14"},
      {LU_B, LU_A, LU_B, LU_A, 2, 0, LU_A, LU_B, 7, LU_B, 5, "body 2 splits 14, base rule barred"},
      {LU_A, LU_B, LU_C, LU_A, 3, 0, LU_A, LU_B, 8, LU_C, 5, "three textures, single corners"},
      {W, LU_C, W, LU_C, 4, 4, ENV_LU_SEA, LU_C, 13, -1, 0, "body 4, water share 6/9 keeps"},
      {W, LU_C, W, LU_C, 4, 2, ENV_LU_SEA, LU_C, 13, LU_C, 6, "body 4, water share 4/9 splits"},
  };
  const int window[5][2] = {{I - 1, J - 1}, {I, J - 1}, {I + 1, J - 1}, {I - 1, J}, {I - 1, J + 1}};
  auto      slot = [&](int lu) { return lu < 0 ? 0 : lu == ENV_LU_SEA ? ENV_WATER_SLOT : tex_of(lu); };
  for (const Case& c : cases) {
    ENVW_Tile t = tile(LU_C);
    for (int k = 0; k < 5; ++k) set(t, window[k][0], window[k][1], k < c.water ? W : LU_C);
    set(t, I, J, c.sw, c.body), set(t, I, J + 1, c.nw), set(t, I + 1, J + 1, c.ne), set(t, I + 1, J, c.se);
    load(t);
    EXPECT_EQ(plane_tex_ref7[I][J][0], slot(c.base)) << c.note;
    EXPECT_EQ(plane_tex_ref7[I][J][1], slot(c.l1)) << c.note;
    EXPECT_EQ(plane_tex_ref7[I][J][2], slot(c.l2)) << c.note;
    EXPECT_EQ(plane_tex_ref7[I][J][3], 0) << c.note;
    EXPECT_EQ(plane_bor_ref7[I][J][0], 0) << c.note;
    EXPECT_EQ(plane_bor_ref7[I][J][1], c.l1 < 0 ? 0 : bor_of(c.l1)) << c.note;
    if (c.l1 >= 0) EXPECT_EQ(mask_of(I, J, 1), c.m1) << c.note;
    if (c.l2 >= 0) EXPECT_EQ(mask_of(I, J, 2), c.m2) << c.note;
  }
  // B east of A: B's border atlas, its cell s 0.625 .. 0.75, t 0.5 .. 1.
  ENVW_Tile t = tile(LU_A);
  set(t, I + 1, J, LU_B), set(t, I + 1, J + 1, LU_B);
  load(t);
  EXPECT_FLOAT_EQ(alpha_st7[I][J][1][0][0], 0.625f);
  EXPECT_FLOAT_EQ(alpha_st7[I][J][1][0][1], 0.5f);
  EXPECT_FLOAT_EQ(alpha_st7[I][J][1][2][0], 0.75f);
  EXPECT_FLOAT_EQ(alpha_st7[I][J][1][2][1], 1.0f);
}

TEST_F(ENVTextures, RepeatedCornersGiveTheSameLayersInOneTileAndAfterIt) {
  // Mixed quads with the same corners are answered once a pass: each case
  // stands twice in one tile (rows 60 and 120), the two water cases share
  // their corners and body code and differ only in the water round them,
  // and bodies 2 and 3 share corners; each placement must be what the case
  // gives alone.
  const int W = ENV_LU_SEA;
  struct Case {
    int sw, nw, ne, se, body, water;
    int base, l1, m1, l2, m2;  // land uses of layers 0 .. 2 (-1 none), masks of 1 and 2
  } cases[] = {
      {LU_A, LU_B, LU_A, LU_B, 3, 0, LU_A, LU_B, 13, LU_B, 6},
      {LU_A, LU_B, LU_A, LU_B, 2, 0, LU_A, LU_B, 13, -1, 0},
      {LU_B, LU_A, LU_B, LU_A, 2, 0, LU_A, LU_B, 7, LU_B, 5},
      {LU_B, LU_A, LU_B, LU_A, 1, 0, LU_A, LU_B, 14, -1, 0},
      {W, LU_C, W, LU_C, 4, 4, ENV_LU_SEA, LU_C, 13, -1, 0},
      {W, LU_C, W, LU_C, 4, 2, ENV_LU_SEA, LU_C, 13, LU_C, 6},
      {W, LU_C, W, LU_C, 4, 4, ENV_LU_SEA, LU_C, 13, -1, 0},
      {LU_A, LU_B, LU_C, LU_A, 3, 0, LU_A, LU_B, 8, LU_C, 5},
  };
  const int rows[2] = {60, 120};
  auto      at      = [](int k) { return 8 + 4 * k; };
  auto      slot    = [&](int lu) { return lu < 0 ? 0 : lu == ENV_LU_SEA ? ENV_WATER_SLOT : tex_of(lu); };
  ENVW_Tile t       = tile(LU_C);
  for (int k = 0; k < (int)std::size(cases); ++k)
    for (int J : rows) {
      const Case& c = cases[k];
      const int   I = at(k);
      const int   window[5][2] = {{I - 1, J - 1}, {I, J - 1}, {I + 1, J - 1}, {I - 1, J}, {I - 1, J + 1}};
      for (int w = 0; w < 5; ++w) set(t, window[w][0], window[w][1], w < c.water ? W : LU_C);
      set(t, I, J, c.sw, c.body), set(t, I, J + 1, c.nw), set(t, I + 1, J + 1, c.ne), set(t, I + 1, J, c.se);
    }
  load(t);
  for (int k = 0; k < (int)std::size(cases); ++k)
    for (int J : rows) {
      const Case& c = cases[k];
      const int   I = at(k);
      SCOPED_TRACE("case " + std::to_string(k) + " row " + std::to_string(J));
      EXPECT_EQ(plane_tex_ref7[I][J][0], slot(c.base));
      EXPECT_EQ(plane_tex_ref7[I][J][1], slot(c.l1));
      EXPECT_EQ(plane_tex_ref7[I][J][2], slot(c.l2));
      EXPECT_EQ(plane_tex_ref7[I][J][3], 0);
      EXPECT_EQ(plane_bor_ref7[I][J][1], bor_of(c.l1));
      EXPECT_EQ(plane_bor_ref7[I][J][2], c.l2 < 0 ? 0 : bor_of(c.l2));
      EXPECT_EQ(mask_of(I, J, 1), c.m1);
      if (c.l2 >= 0) EXPECT_EQ(mask_of(I, J, 2), c.m2);
    }

  // The ranks are each tile's own: the same tile with B ranked below A
  // turns case 1 over: B the base, A on SW and NE (mask 14), which body 2
  // splits into SW and NE.
  load(t, [&] { texref_rank[tex_of(LU_B)] = texref_rank[tex_of(LU_A)] - 1; });
  for (int J : rows) {
    SCOPED_TRACE("ranks turned, row " + std::to_string(J));
    EXPECT_EQ(plane_tex_ref7[at(1)][J][0], tex_of(LU_B));
    EXPECT_EQ(plane_tex_ref7[at(1)][J][1], tex_of(LU_A));
    EXPECT_EQ(mask_of(at(1), J, 1), 7);
    EXPECT_EQ(plane_tex_ref7[at(1)][J][2], tex_of(LU_A));
    EXPECT_EQ(mask_of(at(1), J, 2), 5);
  }
}

TEST_F(ENVTextures, EqualRanksMakeOneLayer) {
  // Slots of equal rank are one key: the first in corner order (NW's B)
  // takes the layer, NE's C none.
  constexpr int I = 12, J = 30;
  ENVW_Tile     t = tile(LU_A);
  set(t, I, J + 1, LU_B), set(t, I + 1, J + 1, LU_C);
  load(t, [&] { texref_rank[tex_of(LU_C)] = texref_rank[tex_of(LU_B)]; });
  EXPECT_EQ(plane_tex_ref7[I][J][0], tex_of(LU_A));
  EXPECT_EQ(plane_tex_ref7[I][J][1], tex_of(LU_B));
  EXPECT_EQ(mask_of(I, J, 1), 8);
  EXPECT_EQ(plane_tex_ref7[I][J][2], 0);
}

TEST_F(ENVTextures, UnknownLandUseIsWater) {
  ENVW_Tile t = tile(LU_A);
  set(t, 3, 4, LU_UNKNOWN);
  load(t);
  EXPECT_EQ(land_use7[3][4], ENV_LU_SEA);
  // The field (rank 5) is the base, water (land use 15's rank) over it.
  const int quads[2][2] = {{3, 4}, {2, 3}};
  for (const auto& q : quads) {
    EXPECT_EQ(plane_tex_ref7[q[0]][q[1]][0], tex_of(LU_A)) << q[0] << "," << q[1];
    EXPECT_EQ(plane_tex_ref7[q[0]][q[1]][1], ENV_WATER_SLOT) << q[0] << "," << q[1];
  }
  EXPECT_EQ(mask_of(3, 4, 1), 7) << "water at SW";
  EXPECT_EQ(mask_of(2, 3, 1), 5) << "water at NE";
}

TEST_F(ENVTextures, RowsSpanASquareOfTheImage) {
  // 512 x 256: sc 0.5; each row starts at its own random offset 0 .. 10.
  ENVW_Tile t = tile(LU_WIDE);
  load(t);
  for (int j : {0, 1, 77, 199}) {
    const int   r = (int)(randrat[j] * 11);
    const int   i = 33;
    const float g = (float)(i + r);
    ASSERT_LE(r, 10);
    const float want[4][2] = {{g * 0.5f, 0}, {g * 0.5f, 1}, {(g + 1) * 0.5f, 1}, {(g + 1) * 0.5f, 0}};
    for (int c = 0; c < 4; ++c) {
      EXPECT_FLOAT_EQ(color_st7[i][j][0][c][0], want[c][0]) << j << " corner " << c;
      EXPECT_FLOAT_EQ(color_st7[i][j][0][c][1], want[c][1]) << j << " corner " << c;
    }
  }
}

TEST_F(ENVTextures, CustomTexturesOverWater) {
  // A 2 x 2 town image over quads (50..51, 50..51), upright (rotation 4),
  // and entry 1 naming an image that does not exist, at (60, 60).
  write_test_png(package + "custom terrain textures/town.png", 8, 8, PNG_COLOR_TYPE_RGB, solid_green);
  ENVW_Tile t = tile(LU_A);
  t.tex_names = {"town", "nothere", "UnTitled"};
  for (int K = 0; K < 2; ++K)
    for (int M = 0; M < 2; ++M) ENVW_At(t, 50 + K, 50 + M).texture = ENVW_TexCode(1000, 4, K, M, 1);
  ENVW_At(t, 60, 60).texture = ENVW_TexCode(1001, 4, 0, 0, 0);
  load(t);
  ASSERT_EQ(old_cus_texes.size(), 1u);
  const int town = old_cus_texes[0];
  EXPECT_EQ(plane_tex_ref7[51][50][0], ENV_WATER_SLOT);
  EXPECT_EQ(plane_tex_ref7[51][50][1], town);
  EXPECT_EQ(plane_bor_ref7[51][50][1], 0);
  // Tile K 1, M 0 of 2 x 2 upright: s 0.5 .. 1, t 0 .. 0.5.
  const float want[4][2] = {{0.5f, 0}, {0.5f, 0.5f}, {1, 0.5f}, {1, 0}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_FLOAT_EQ(color_st7[51][50][1][c][0], want[c][0]) << c;
    EXPECT_FLOAT_EQ(color_st7[51][50][1][c][1], want[c][1]) << c;
  }
  EXPECT_EQ(plane_tex_ref7[60][60][0], ENV_WATER_SLOT) << "missing image: the water layer alone";
  EXPECT_EQ(plane_tex_ref7[60][60][1], 0);
  // Quads touching a custom corner get no overlay.
  EXPECT_EQ(plane_tex_ref7[49][49][1], 0);
  const std::vector<terrain_type> list = ENV_terrain_types();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back().plane_tex_ref7, town);
  EXPECT_EQ(list.back().use_alpha_blend, 1);
}

TEST(ENVRotations, CustomTileCorners) {
  // Tile K 1, M 0 of a 3 x 3 cut (P 2, sc 1/3): SW, NW, NE, SE by rotation.
  struct Case {
    int   rotation;
    float st[4][2];
  } cases[] = {
      {4, {{1, 0}, {1, 1}, {2, 1}, {2, 0}}},
      {3, {{3, 1}, {2, 1}, {2, 2}, {3, 2}}},
      {2, {{2, 3}, {2, 2}, {1, 2}, {1, 3}}},
      {1, {{0, 2}, {1, 2}, {1, 1}, {0, 1}}},
  };
  for (const Case& c : cases) {
    ENV_TexCode t{};
    t.col = 1, t.row = 0, t.tiles = 2, t.rotation = c.rotation;
    ENV_custom_tile_st(7, 8, t);
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(color_st7[7][8][0][k][0], c.st[k][0] / 3.0f) << c.rotation << " corner " << k;
      EXPECT_FLOAT_EQ(color_st7[7][8][0][k][1], c.st[k][1] / 3.0f) << c.rotation << " corner " << k;
    }
  }
  // Rotation 0 writes nothing.
  color_st7[7][8][0][0][0] = -5.0f;
  ENV_TexCode none{};
  ENV_custom_tile_st(7, 8, none);
  EXPECT_EQ(color_st7[7][8][0][0][0], -5.0f);
}

TEST_F(ENVTextures, TerrainTypesPlainThenBorderedWaterAlways) {
  // A dry tile of A with a block of B: water first (rank -1), then the
  // plain textures by rank, then B with its border mask.
  ENVW_Tile t = tile(LU_A);
  for (int i = 70; i < 80; ++i)
    for (int j = 70; j < 80; ++j) set(t, i, j, LU_B);
  load(t);
  const std::vector<terrain_type> list = ENV_terrain_types();
  struct Want {
    int tex, bor;
  } want[] = {{ENV_WATER_SLOT, 0}, {tex_of(LU_A), 0}, {tex_of(LU_B), 0}, {tex_of(LU_B), bor_of(LU_B)}};
  ASSERT_EQ(list.size(), std::size(want));
  for (size_t k = 0; k < list.size(); ++k) {
    EXPECT_EQ(list[k].plane_tex_ref7, want[k].tex) << k;
    EXPECT_EQ(list[k].plane_bor_ref7, want[k].bor) << k;
    EXPECT_EQ(list[k].use_alpha_blend, 0) << k;
  }
  // A wet tile lists water only once, at its own rank.
  ENVW_Tile wet = tile(ENV_LU_LAKE);
  load(wet);
  const std::vector<terrain_type> wl = ENV_terrain_types();
  ASSERT_EQ(wl.size(), 1u);
  EXPECT_EQ(wl[0].plane_tex_ref7, ENV_WATER_SLOT);
}

TEST_F(ENVTextures, MissingLandUseImageIsFatal) {
  struct Case {
    const char* missing;
    int         line;
  } cases[] = {{".png", 902}, {"_C.png", 903}};
  for (const Case& c : cases) {
    images(LU_C, 8, 8);
    unload_test_textures();
    tex_hash.clear();
    std::filesystem::remove(image_file(std::string("terrain/") + lu_name(LU_C) + "0_000" + c.missing));
    ENVW_Tile t = tile(LU_C);
    const AlertRecord a = expect_fatal_alert([&] { load(t); });
    EXPECT_EQ(a.line, c.line) << c.missing;
    EXPECT_EQ(a.l1, "Could not load the terrain tex!") << c.missing;
    EXPECT_NE(a.l4.find(lu_name(LU_C)), std::string::npos) << a.l4;
  }
}

// The app folder's border masks as the program loads them (alpha only: a
// pixel's grey): in every mask's cell the texels an eighth of the cell in
// from each corner are opaque where the corner holds the overlay and clear
// where it does not. Three land uses of different classes and sizes.
TEST_F(ENVTextures, AppFolderMasksAreClearAtTheCornersWithoutTheOverlay) {
  const std::string app_dir = test_app_folder();
  if (app_dir.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  for (int lu : {LU_A, LU_C, LU_WIDE}) {
    const std::string name = std::string("terrain/") + lu_name(lu) + "0_000_C.png";
    std::filesystem::copy_file(app_dir + "Resources/bitmaps/" + name, image_file(name),
                               std::filesystem::copy_options::overwrite_existing);
    const int32_t slot = bor_of(lu);
    ASSERT_GT(slot, 0) << name;
    tman.bind_ref(slot, 0, 0);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    ASSERT_EQ(w, 4 * h) << name;  // 8 x 2 square cells
    std::vector<uint8_t> a((size_t)w * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    test_gl_get_tex_image(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, a.data());
    tman.reset_bind();
    for (int corners = 1; corners < 15; ++corners) {
      const bool in[4] = {(corners & 1) != 0, (corners & 2) != 0, (corners & 4) != 0, (corners & 8) != 0};
      const int  m     = ENV_corner_mask(in[0], in[1], in[2], in[3]);
      const auto& st   = st_of_border_texes[m];
      const float s0 = st[0][0], t0 = st[0][1], ds = 0.125f, dt = 0.5f;
      const float du[4] = {0.125f, 0.125f, 0.875f, 0.875f}, dv[4] = {0.125f, 0.875f, 0.875f, 0.125f};  // SW NW NE SE
      for (int c = 0; c < 4; ++c) {
        const int     x = (int)((s0 + du[c] * ds) * w), y = (int)((t0 + dv[c] * dt) * h);  // row 0 at t 0
        const uint8_t v = a[(size_t)y * w + x];
        if (in[c]) {
          EXPECT_GT(v, 200) << name << " mask " << m << " corner " << c;
        } else {
          EXPECT_LT(v, 50) << name << " mask " << m << " corner " << c;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Layers and patches
// ---------------------------------------------------------------------------

TEST_F(ENVTextures, OneLandUseMakesAHundredPatches) {
  load(tile(LU_A));
  xdeg_struct* d = &xdeg[0][0];
  ENV_build_layers(d, ENV_terrain_types(), 0, 0);
  // Water's layer (no quad uses it: no patch) and A's.
  ASSERT_EQ(d->tex_layers.size(), 2u);
  const xlay_struct& water = d->tex_layers.front();
  const xlay_struct& a     = d->tex_layers.back();
  EXPECT_EQ(water.plane_tex_ref, ENV_WATER_SLOT);
  EXPECT_EQ(water.project_texes, 1);
  EXPECT_TRUE(all_items(water.scene_buckets).empty());
  EXPECT_EQ(a.plane_tex_ref, tex_of(LU_A));
  const auto patches = all_items(a.scene_buckets);
  EXPECT_EQ(patches.size(), 100u);
  // Each list draws its 15 x 20 quads as 600 triangles, no quad or line,
  // over at most the patch's 16 x 21 corners once for each quad touching
  // them (records equal to one the list holds are shared).
  for (const scene_patch_struct* p : patches) {
    EXPECT_EQ(p->temp, nullptr);
    ASSERT_NE(p->patch_DL, nullptr);
    EXPECT_EQ(p->patch_DL->tri_count, 3 * 600);
    EXPECT_EQ(p->patch_DL->quad_count, 0);
    EXPECT_EQ(p->patch_DL->line_count, 0);
    const int32_t records =
        (p->patch_DL->geo_substop - p->patch_DL->geo_substart) / vertex_size_table[p->patch_DL->flags & 15];
    EXPECT_GE(records, 16 * 21);
    EXPECT_LE(records, 4 * 300);
  }
  // 15 x 20 quads of two triangles in each test patch, every one land.
  const auto tests = all_items(d->ytest_buckets);
  ASSERT_EQ(tests.size(), 100u);
  for (const ytest_patch_struct* y : tests) {
    ASSERT_EQ(y->ytest_pol.size(), 1u);  // one polygon, its corners three a triangle
    EXPECT_EQ(y->ytest_pol[0].geo.size(), 600u * 3);
    EXPECT_EQ(y->patch_surface, ENV_SURFACE_LAND);
  }
  // East and north edges recorded (three triangle corners per edge quad),
  // from column 150 and row 200 only.
  const edge_struct& e = handle_edge_record(0, 0);
  EXPECT_EQ(e.rgt_edge_geo.size(), 200u * 3);
  EXPECT_EQ(e.top_edge_geo.size(), 150u * 3);
  auto on_grid = [](const d3_struct& g, int i0, int i1, int j0, int j1) {
    for (int i = i0; i <= i1; ++i)
      for (int j = j0; j <= j1; ++j)
        if (std::equal(g.xyz, g.xyz + 3, plane_xyz7[i][j])) return true;
    return false;
  };
  for (const d3_struct& g : e.rgt_edge_geo) EXPECT_TRUE(on_grid(g, 150, 150, 0, 200)) << g.xyz[0] << "," << g.xyz[2];
  for (const d3_struct& g : e.top_edge_geo) EXPECT_TRUE(on_grid(g, 0, 150, 200, 200)) << g.xyz[0] << "," << g.xyz[2];
}

TEST_F(ENVTextures, SeamsTakeAFinerNeighboursEdgeVertices) {
  // Neighbours loaded before, south and west, whose edges have three
  // vertices to one of our quads: every third one a corner of ours (500 m,
  // as our flat tile), the two between 20 m higher. A tile that kept its
  // own straight edge would leave a crack under each of them.
  struct Edge {
    const char*            note;
    std::vector<d3_struct> pts;  // along the edge from the tile's corner
  } edges[2] = {{"south", {}}, {"west", {}}};
  for (int n = 0; n <= 450; ++n) {
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, 46.0, 7.0 + n / 450.0, n % 3 ? 520.0 : 500.0);
    edges[0].pts.push_back(d3_struct{{(float)x, (float)y, (float)z}});
  }
  for (int n = 0; n <= 600; ++n) {
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, 46.0 + n / 600.0, 7.0, n % 3 ? 520.0 : 500.0);
    edges[1].pts.push_back(d3_struct{{(float)x, (float)y, (float)z}});
  }
  d3_struct up{{0, 1, 0}};
  for (d3_struct g : edges[0].pts) handle_edge(1, 0, &g, &up, 2);  // the north edge of the tile south of ours
  for (d3_struct g : edges[1].pts) handle_edge(0, 1, &g, &up, 1);  // the east edge of the tile west of ours
  lat_index = lon_index = 1;
  load(tile(LU_A));
  xdeg_struct* d = &xdeg[1][1];
  ENV_build_layers(d, ENV_terrain_types(), 1, 1);

  // The triangles of the height patches; each edge quad's seam triangle is
  // a fan of three.
  std::vector<d3_struct> corners;
  for (const ytest_patch_struct* y : all_items(d->ytest_buckets))
    for (const ytest_pol_struct& pol : y->ytest_pol) corners.insert(corners.end(), pol.geo.begin(), pol.geo.end());
  EXPECT_EQ(corners.size(), 3u * (60000 + 2 * 150 + 2 * 200));
  // The sides of our triangles that lie along each seam are exactly the
  // neighbour's: from each of its vertices to the next, none skipped.
  for (const Edge& e : edges) {
    std::map<std::array<float, 3>, int> index;
    for (size_t n = 0; n < e.pts.size(); ++n) index.emplace(std::array<float, 3>{e.pts[n].xyz[0], e.pts[n].xyz[1], e.pts[n].xyz[2]}, (int)n);
    auto find = [&](const d3_struct& g) {
      const auto it = index.find(std::array<float, 3>{g.xyz[0], g.xyz[1], g.xyz[2]});
      return it == index.end() ? -1 : it->second;
    };
    std::vector<int> sides(e.pts.size(), 0);  // sides from vertex n to n + 1
    int              others = 0;
    for (size_t t = 0; t + 2 < corners.size(); t += 3)
      for (int c = 0; c < 3; ++c) {
        const int a = find(corners[t + c]), b = find(corners[t + (c + 1) % 3]);
        if (a < 0 || b < 0) continue;
        if (std::abs(a - b) == 1) sides[(size_t)std::min(a, b)]++;
        else others++;
      }
    for (size_t n = 0; n + 1 < e.pts.size(); ++n) EXPECT_EQ(sides[n], 1) << e.note << " side " << n;
    EXPECT_EQ(others, 0) << e.note;
  }
}

TEST_F(ENVTextures, LayerFieldsAndWhatFeedsHeights) {
  // A with a 10 x 10 block of B (vertices 70 .. 79): B is plain inside
  // quads 70 .. 78 (patches (4, 3) and (5, 3)) and an overlay around them.
  ENVW_Tile t = tile(LU_A);
  for (int i = 70; i < 80; ++i)
    for (int j = 70; j < 80; ++j) set(t, i, j, LU_B);
  load(t);
  xdeg_struct* d = &xdeg[0][0];
  ENV_build_layers(d, ENV_terrain_types(), 0, 0);
  struct Want {
    int         tex, bor, blend, offset, border, project;
    size_t      patches;
    const char* note;
  } want[] = {
      {ENV_WATER_SLOT, 0, 4, 0, 0, 1, 0, "water, unused"},
      {tex_of(LU_A), 0, 4, 0, 0, 0, 100, "A plain"},
      {tex_of(LU_B), 0, 4, 0, 0, 0, 2, "B plain: empty patches absent"},
      {tex_of(LU_B), bor_of(LU_B), 7, 1, 1, 0, 2, "B over A"},
  };
  ASSERT_EQ(d->tex_layers.size(), std::size(want));
  auto l = d->tex_layers.begin();
  for (const Want& w : want) {
    EXPECT_EQ(l->plane_tex_ref, w.tex) << w.note;
    EXPECT_EQ(l->plane_bor_ref, w.bor) << w.note;
    EXPECT_EQ(l->alpha_blnd_mode, w.blend) << w.note;
    EXPECT_EQ(l->poly_offset, w.offset) << w.note;
    EXPECT_EQ(l->has_border_mask, w.border) << w.note;
    EXPECT_EQ(l->project_texes, w.project) << w.note;
    EXPECT_EQ(l->on_sectional, 1) << w.note;
    EXPECT_EQ(l->before_airports, 1) << w.note;
    EXPECT_EQ(all_items(l->scene_buckets).size(), w.patches) << w.note;
    ++l;
  }
  // Heights come from the plain layers only: A's 100 and B's 2.
  EXPECT_EQ(all_items(d->ytest_buckets).size(), 102u);
}

// Every layer draws two triangles for each quad slot holding its texture
// and border mask, in the patch holding the quad, and no other: on a tile
// whose slots change every few quads (three land uses and their overlays
// in a pattern), and on a custom tile, whose town texture is the type of
// two layers (plain and blended) that both take its quads.
TEST_F(ENVTextures, EachLayerDrawsEveryQuadSlotOfItsType) {
  write_test_png(package + "custom terrain textures/town.png", 8, 8, PNG_COLOR_TYPE_RGB, solid_green);
  struct Case {
    const char* note;
    bool        custom;
  };
  for (const Case& c : {Case{"patchy", false}, Case{"custom", true}}) {
    SCOPED_TRACE(c.note);
    ENVW_Tile t = tile(LU_A);
    if (c.custom) {
      t.tex_names = {"town"};
      for (int K = 0; K < 2; ++K)
        for (int M = 0; M < 2; ++M) ENVW_At(t, 50 + K, 50 + M).texture = ENVW_TexCode(1000, 4, K, M, 1);
    } else {
      const int uses[3] = {LU_A, LU_B, LU_C};
      for (int i = 0; i <= 150; ++i)
        for (int j = 0; j <= 200; ++j) set(t, i, j, uses[(i / 3 + j / 2 + i * j % 5) % 3]);
    }
    load(t);
    xdeg_struct* d = &xdeg[0][0];
    ENV_build_layers(d, ENV_terrain_types(), 0, 0);
    size_t                          same_type = 0;  // layers whose type an earlier layer has as well
    std::vector<const xlay_struct*> earlier;
    for (const xlay_struct& l : d->tex_layers) {
      const size_t n = earlier.size();
      for (const xlay_struct* e : earlier)
        same_type += e->plane_tex_ref == l.plane_tex_ref && e->plane_bor_ref == l.plane_bor_ref;
      earlier.push_back(&l);
      // The quad slots of the layer's type, by patch of 15 x 20 quads.
      std::map<int, int> want;
      for (int i = 0; i < 150; ++i)
        for (int j = 0; j < 200; ++j)
          for (int k = 0; k < ENV_LAYERS; ++k)
            if (plane_tex_ref7[i][j][k] == l.plane_tex_ref && plane_bor_ref7[i][j][k] == l.plane_bor_ref)
              ++want[i / 15 * 10 + j / 20];
      // Each patch's quads, found from its centre.
      std::map<int, int> got;
      for (const scene_patch_struct* p : all_items(l.scene_buckets)) {
        ASSERT_NE(p->patch_DL, nullptr);
        int at = -1;
        for (int a = 0; a < 10 && at < 0; ++a)
          for (int b = 0; b < 10 && at < 0; ++b) {
            const float* lo = plane_xyz7[a * 15][b * 20];
            const float* hi = plane_xyz7[a * 15 + 15][b * 20 + 20];
            if (p->center_x >= std::min(lo[0], hi[0]) && p->center_x <= std::max(lo[0], hi[0]) &&
                p->center_z >= std::min(lo[2], hi[2]) && p->center_z <= std::max(lo[2], hi[2]))
              at = a * 10 + b;
          }
        ASSERT_GE(at, 0) << "layer " << n;
        got[at] += p->patch_DL->tri_count / 6;  // six corners a quad
      }
      EXPECT_EQ(got, want) << "layer " << n << " texture " << l.plane_tex_ref << " mask " << l.plane_bor_ref;
    }
    if (c.custom) EXPECT_GE(same_type, 1u) << "the town's plain and blended layers";
    ENV_textures_done();
    clear_degree(d);
    handle_edge(0, 0, nullptr, nullptr, 0);
  }
}

TEST_F(ENVTextures, WetTileAndMarsPatches) {
  // Water everywhere: its test patches are wet.
  load(tile(ENV_LU_LAKE));
  ENV_build_layers(&xdeg[0][0], ENV_terrain_types(), 0, 0);
  const auto wet = all_items(xdeg[0][0].ytest_buckets);
  ASSERT_EQ(wet.size(), 100u);
  for (const ytest_patch_struct* y : wet) EXPECT_EQ(y->patch_surface, SURFACE_WATER);
  clear_degree(&xdeg[0][0]);
  handle_edge(0, 0, nullptr, nullptr, 0);
  ENV_textures_done();
  // Mars: 64 x 64 quads in 4 x 4 patches of 16 x 16.
  set_planet_specs(1), env.planet = 1;
  load(tile(LU_A, 1));
  ENV_build_layers(&xdeg[0][0], ENV_terrain_types(), 0, 0);
  const xlay_struct& a = xdeg[0][0].tex_layers.back();
  EXPECT_EQ(a.plane_tex_ref, tex_of(LU_A));
  EXPECT_EQ(all_items(a.scene_buckets).size(), 16u);
  const auto tests = all_items(xdeg[0][0].ytest_buckets);
  ASSERT_EQ(tests.size(), 16u);
  for (const ytest_patch_struct* y : tests) {
    ASSERT_EQ(y->ytest_pol.size(), 1u);
    EXPECT_EQ(y->ytest_pol[0].geo.size(), 16u * 16 * 2 * 3);
  }
}

TEST_F(ENVTextures, LayersAreTheSameAfterAnotherTile) {
  // The layer builder keeps its build arrays from tile to tile: a tile read
  // after a different one (other layers, other patch sizes) has the same
  // display lists, patch boxes and height patches as when read first.
  ENVW_Tile t = tile(LU_A);
  for (int i = 70; i < 80; ++i)
    for (int j = 70; j < 80; ++j) set(t, i, j, (i + j) % 3 ? LU_B : LU_C);
  ENVW_Tile other = tile(LU_C);
  for (int i = 0; i < 150; i += 7) set(other, i, (i * 3) % 200, LU_WIDE);
  auto summary = [&] {
    uint64_t h = 1469598103934665603ull;
    auto     put = [&](const void* p, size_t n) {
      for (size_t k = 0; k < n; ++k) h = (h ^ ((const unsigned char*)p)[k]) * 1099511628211ull;
    };
    for (const xlay_struct& l : xdeg[0][0].tex_layers) {
      put(&l.plane_tex_ref, sizeof l.plane_tex_ref), put(&l.plane_bor_ref, sizeof l.plane_bor_ref);
      put(l.dl_group->geo_buffer->data(), l.dl_group->geo_buffer->size());
      put(l.dl_group->ind_buffer->data(), l.dl_group->ind_buffer->size());
      float boxes = 0;  // the index keeps no order among its items: summed
      for (const scene_patch_struct* p : all_items(l.scene_buckets)) boxes += p->center_x + p->center_y + p->radius;
      put(&boxes, sizeof boxes);
    }
    size_t points = 0;
    for (const ytest_patch_struct* y : all_items(xdeg[0][0].ytest_buckets))
      for (const ytest_pol_struct& pol : y->ytest_pol) points += pol.geo.size();
    put(&points, sizeof points);
    return h;
  };
  auto read = [&](const ENVW_Tile& tile_) {
    clear_degree(&xdeg[0][0]);
    handle_edge(0, 0, nullptr, nullptr, 0);
    ENV_textures_done();
    load(tile_);
    ENV_build_layers(&xdeg[0][0], ENV_terrain_types(), 0, 0);
    return summary();
  };
  const uint64_t first = read(t);
  const uint64_t between = read(other);
  EXPECT_NE(between, first);
  EXPECT_EQ(read(t), first);
}
