// The cloud field's build: the density grid from the weather (coverage,
// base level, edge fade, growth), the puffs with their random draws, the
// puff ratios' limits, the change test of the update, the layer images and
// the shadow textures, a missing layer image, and the index helpers.
// Expected values are hand arithmetic on fixtures that make the noise a
// constant: with every lattice value c, each octave adds a x (2c - 1), and
// the four amplitudes 0.8^3..0.8^6 sum to 1.511424.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "render/clouds.h"
#include "shell/shell_test_support.h"
#include "shell/texman.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace {

constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();
constexpr float INF_F = std::numeric_limits<float>::infinity();
constexpr float OCTAVE_SUM = 1.511424f;  // 0.512 + 0.4096 + 0.32768 + 0.262144

float rho(int i, int j, int k) { return clou_class::parcel_rho[i][j][k]; }

// The lattice value c for a layer of type 4 without rain or storm whose
// base-level density is d in the middle of the field: 0.3 x 1.511424 x
// (2c - 1) + 0.1 = d.
float lattice_for_type4(float d) { return ((d - 0.1f) / (0.3f * OCTAVE_SUM) + 1.0f) / 2.0f; }

class CloudField : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    CLOU_reset_all();
    saved_.assign(randrat, randrat + RANDRAT_COUNT);
    SYS_test_rand_script({});
    SYS_test_rand_reset();
    ren.sel_cld_num_rat = ren.sel_cld_rad_rat = 1.0f;
    // The field as the first update lays it out: three times 46,300 m across
    // in 8 buckets, 40,000 ft (12,192 m) high.
    clou.cld_buc_dx = clou.cld_buc_dz = 17362.5f;
    clou.all_bucs_dx = clou.all_bucs_dz = 138900.0f;
    clou.cld_buc_dh = clou.all_bucs_dh = 12192.0f;
  }
  void TearDown() override {
    std::copy(saved_.begin(), saved_.end(), randrat);
    SYS_test_rand_script({});
    SYS_test_rand_reset();
    CLOU_reset_all();
    test_reset_records();
  }
  static void lattice(float c) { std::fill(randrat, randrat + RANDRAT_COUNT, c); }
  static void one_layer(int type, float base_m) {
    atm.cld_type[0]   = type;
    atm.cld_type[1]   = 0;
    atm.base_h_MSL[0] = base_m;
  }
  static int puffs_total() {
    int n = 0;
    for (auto& col : puff_buck)
      for (const puff_buck_struct& b : col) n += b.puff_number;
    return n;
  }

private:
  std::vector<float> saved_;
};

// [Grid] ------------------------------------------------------------------------

TEST_F(CloudField, CoverageByTypeRainAndStorm) {
  // Base 1000 m plus the 1000 m puff radius: level trunc(2000 / 12192 x 63) = 10.
  const struct {
    int         type;
    float       rain, storm, c;
    float       at_jb, above;  // cell (128, 10, 128) and (128, 11, 128)
    const char* note;
  } cases[] = {
      {4, 0, 0, 0.5f, 0.1f, 0.08f, "no noise: X = 0.1, passes on 80 %"},
      {4, 1, 1, 0.5f, 0.12f, 0.096f, "X = 0.1 + 0.02 rain"},
      {5, 0.5f, 0.5f, 0.75f, 0.6701056f, 0.53608448f, "0.675 x 0.755712 + 0.16"},
      {6, 0.5f, 0, 0.75f, 0.5644992f, 0.45159936f, "0.35 x 0.755712 + 0.3"},
      {4, 0, 0.5f, 0.25f, 0.0f, 0.0f, "0.1 - 0.5 x 0.755712 < 0: clear, and nothing grows"},
      {6, 1, 1, 1.0f, 1.0f, 1.0f, "1.609 grows by 0.99 before the clamp"},
  };
  for (const auto& c : cases) {
    lattice(c.c);
    one_layer(c.type, 1000.0f);
    atm.rain_set = c.rain;
    atm.tstm_set = c.storm;
    clou.cloud_reset_geo();
    EXPECT_NEAR(rho(128, 10, 128), c.at_jb, 2e-6) << c.note;
    EXPECT_NEAR(rho(128, 11, 128), c.above, 2e-6) << c.note;
    EXPECT_EQ(rho(128, 9, 128), 0.0f) << c.note;
  }
}

TEST_F(CloudField, BaseLevelFromBaseAndPuffRadius) {
  lattice(0.5f);  // density 0.1 on the base level alone
  const struct {
    float       base_m, rad_rat;
    int         jb;
    const char* note;
  } cases[] = {
      {1000, 1, 10, "2000 / 12192 x 63 = 10.3"},
      {0, 1, 5, "the puff radius alone: 5.2"},
      {0, 2, 10, "a 2000 m radius"},
      {-5000, 1, 0, "below sea level: 0"},
      {11192, 1, 63, "12,192 m minus the radius: 63"},
      {20000, 1, 63, "above the field: 63"},
      {NAN_F, 1, 0, "a base that is not a number: 0"},
      {INF_F, 1, 63, "infinite base: the top"},
  };
  for (const auto& c : cases) {
    one_layer(4, c.base_m);
    ren.sel_cld_rad_rat = c.rad_rat;
    clou.cloud_reset_geo();
    EXPECT_NEAR(rho(128, c.jb, 128), 0.1f, 1e-6) << c.note;
    if (c.jb > 0) {
      EXPECT_EQ(rho(128, c.jb - 1, 128), 0.0f) << c.note;
    }
    if (c.jb < 63) {
      EXPECT_NEAR(rho(128, c.jb + 1, 128), 0.08f, 1e-6) << c.note;
    }
  }
}

TEST_F(CloudField, EdgeFadeOverTwentySixCells) {
  lattice(0.5f);
  one_layer(4, 1000.0f);  // 0.1 on level 10
  clou.cloud_reset_geo();
  const struct {
    int   n;
    float w;
  } cases[] = {{0, 0.0f},         {1, 1 / 25.6f},  {10, 10 / 25.6f}, {25, 25 / 25.6f}, {26, 1.0f},
               {128, 1.0f},       {230, 1.0f},     {231, 25 / 25.6f}, {250, 6 / 25.6f}, {255, 1 / 25.6f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(rho(c.n, 10, 128), 0.1f * c.w, 1e-7) << "i " << c.n;
    EXPECT_NEAR(rho(128, 10, c.n), 0.1f * c.w, 1e-7) << "k " << c.n;
  }
  EXPECT_NEAR(rho(10, 10, 250), 0.1f * (10 / 25.6f) * (6 / 25.6f), 1e-7) << "both fades multiply";
}

TEST_F(CloudField, EveryCellOnTheWestAndSouthEdgeIsClear) {
  init_randrat();  // the program's table from the generator's own sequence
  atm.cld_type[0] = 6, atm.cld_type[1] = 5;
  atm.base_h_MSL[0] = 800, atm.base_h_MSL[1] = 4000;
  atm.rain_set = atm.tstm_set = 1.0f;
  for (int seed : {0, 77, 255}) {
    atm.weather_seed = (int8_t)seed;
    clou.cloud_reset_geo();
    int nonzero = 0, inside = 0;
    for (int a = 0; a < 256; a++)
      for (int j = 0; j < 64; j++) {
        nonzero += rho(0, j, a) != 0.0f;
        nonzero += rho(a, j, 0) != 0.0f;
        inside += rho(a, j, 128) > 0.0f;
      }
    EXPECT_EQ(nonzero, 0) << "seed " << seed;
    EXPECT_GT(inside, 0) << "seed " << seed << ": the layers hold cloud";
  }
}

TEST_F(CloudField, GrowthKeepsEightyToNinetyNinePercentPerLevel) {
  // g = 0.8 up to 0.75, rising linearly to 0.99 at 0.9, held there.
  const struct {
    float d, up1, up2;
  } cases[] = {
      {0.1f, 0.08f, 0.064f},
      {0.5f, 0.4f, 0.32f},
      {0.75f, 0.6f, 0.48f},
      {0.825f, 0.738375f, 0.5907f},          // g 0.895, then 0.8
      {0.9f, 0.891f, 0.8719326f},            // g 0.99, then 0.8 + 0.141 x 19/15
      {0.95f, 0.9405f, 0.93109500f},         // held at 0.99 twice
  };
  for (const auto& c : cases) {
    lattice(lattice_for_type4(c.d));
    one_layer(4, 1000.0f);
    clou.cloud_reset_geo();
    EXPECT_NEAR(rho(128, 10, 128), c.d, 2e-6) << c.d;
    EXPECT_NEAR(rho(128, 11, 128), c.up1, 1e-5) << c.d;
    EXPECT_NEAR(rho(128, 12, 128), c.up2, 1e-5) << c.d;
  }
}

TEST_F(CloudField, SameLevelLayersAddUpThenFadeAgain) {
  lattice(0.5f);
  atm.cld_type[0] = atm.cld_type[1] = 4;
  atm.base_h_MSL[0] = 1000, atm.base_h_MSL[1] = 1050;  // both on level 10
  clou.cloud_reset_geo();
  // Layer 0 leaves 0.1 w; layer 1 adds no noise, then (0.3 x 0.1 w + 0.1) w.
  EXPECT_NEAR(rho(128, 10, 128), 0.13f, 1e-6);
  const float w = 10 / 25.6f;
  EXPECT_NEAR(rho(10, 10, 128), (0.3f * 0.1f * w + 0.1f) * w, 1e-7);
  EXPECT_NEAR(rho(128, 11, 128), 0.104f, 1e-6) << "0.13 passes on 80 %";
}

TEST_F(CloudField, EqualWeatherAndSeedGiveABitIdenticalGrid) {
  init_randrat();
  const auto weather = [](int seed, float rain) {
    atm.cld_type[0] = 5, atm.cld_type[1] = 4;
    atm.base_h_MSL[0] = 1200, atm.base_h_MSL[1] = 5200;
    atm.rain_set = rain, atm.tstm_set = 0.3f;
    atm.weather_seed = (int8_t)seed;
  };
  std::vector<float> first(sizeof clou_class::parcel_rho / sizeof(float));
  weather(200, 0.4f);
  clou.cloud_reset_geo();
  std::memcpy(first.data(), clou_class::parcel_rho, sizeof clou_class::parcel_rho);
  weather(201, 0.4f);
  clou.cloud_reset_geo();
  EXPECT_NE(std::memcmp(first.data(), clou_class::parcel_rho, sizeof clou_class::parcel_rho), 0) << "another seed";
  weather(200, 0.9f);
  clou.cloud_reset_geo();
  EXPECT_NE(std::memcmp(first.data(), clou_class::parcel_rho, sizeof clou_class::parcel_rho), 0) << "more rain";
  clou.cld_buc00_origin_x = 5000;  // drifted by the wind: the rebuild anchors it again
  weather(200, 0.4f);
  clou.cloud_reset_geo();
  EXPECT_EQ(std::memcmp(first.data(), clou_class::parcel_rho, sizeof clou_class::parcel_rho), 0);
  EXPECT_EQ(clou.cld_buc00_origin_x, 0.0f);
}

// A frozen reference run: FNV-1a hashes of the grid's bits and of every
// puff's fields after each of a row of rebuilds, as the plain cell-by-cell
// build gave them (the whole grid grown, then the whole grid clamped, the
// grid itself read at each placement attempt). The rebuild's faster passes
// must give the same field, bit for bit, and take the same draws from the
// generator, whose sequence runs on from one weather to the next.
TEST_F(CloudField, RebuildsMatchTheCellByCellBuildBitForBit) {
  init_randrat();
  atm.weather_seed = 42;
  const auto fnv = [](uint64_t h, const void* p, size_t n) {
    const uint64_t* w = static_cast<const uint64_t*>(p);
    for (size_t i = 0; i < n / 8; i++) h = (h ^ w[i]) * 1099511628211ull;
    return h;
  };
  const struct {
    int         t0, t1;
    float       base0, base1, rain, storm, num_rat;
    uint64_t    grid, puffs;
    const char* note;
  } cases[] = {
      {5, 0, 1500, 4500, 0.3f, 0.0f, 1.0f, 0xca3b0e56c76dcf1bull, 0xa320af56ed2fed94ull,
       "a broken layer"},
      {4, 5, 1500, 4500, 0.3f, 0.2f, 1.0f, 0x33c64c0d0e592e5ull, 0xc54eda8749abc2a3ull,
       "scattered under broken"},
      {6, 4, 300, 9000, 1.0f, 1.0f, 2.0f, 0x41246483ad7d2ffeull, 0x2eb0832e31cec12dull,
       "dense cloud from the ground"},
      {5, 6, 11500, 1500, 0.5f, 0.5f, 1.0f, 0x1571be1a7bb4a3cdull, 0xb508d876d8571bdaull,
       "a layer at the top level"},
      {4, 0, 1500, 4500, NAN_F, 0.0f, 1.0f, 0x7ab6a128b6a22325ull, 0xcbf29ce484222325ull,
       "rain not a number: clear air"},
      {0, 3, 1500, 4500, 0.0f, 0.0f, 1.0f, 0x7ab6a128b6a22325ull, 0xcbf29ce484222325ull,
       "a flat layer only"},
  };
  for (const auto& c : cases) {
    atm.cld_type[0] = c.t0, atm.cld_type[1] = c.t1;
    atm.base_h_MSL[0] = c.base0, atm.base_h_MSL[1] = c.base1;
    atm.rain_set = c.rain, atm.tstm_set = c.storm;
    ren.sel_cld_num_rat = c.num_rat;
    clou.cloud_reset_geo();
    const uint64_t grid  = fnv(14695981039346656037ull, clou_class::parcel_rho, sizeof clou_class::parcel_rho);
    uint64_t       puffs = 14695981039346656037ull;
    for (auto& col : puff_buck)
      for (const puff_buck_struct& b : col) {
        puffs = fnv(puffs, b.view_index.data(), b.view_index.size() * sizeof(int32_t) / 8 * 8);
        for (const puff_struct& p : b.puff) {
          const uint32_t atlas = p.s_index | p.t_index << 8;
          uint64_t       f[3];
          std::memcpy(f, p.xyzr, sizeof p.xyzr);
          std::memcpy(&f[2], &atlas, sizeof atlas);
          std::memcpy((char*)&f[2] + 4, &b.puff_number, sizeof b.puff_number);
          puffs = fnv(puffs, f, sizeof f);
        }
      }
    EXPECT_EQ(grid, c.grid) << c.note << std::hex << ": grid 0x" << grid;
    EXPECT_EQ(puffs, c.puffs) << c.note << std::hex << ": puffs 0x" << puffs;
  }
  EXPECT_EQ(SYS_rand(), 13209) << "the generator's next draw";
}

// [Puffs] ---------------------------------------------------------------------

// Bucket (0, 0) with 'attempts' tries: the draws x, height, z of each try,
// then column, row and radius of an accepted one. A draw of 32767 for z is
// the bucket's south edge (k 0); 16384 for the height is level 31.
TEST_F(CloudField, PuffDrawsInOrderAndTheTopRow) {
  struct Case {
    float            here, above;  // densities of (0, j, 0) and the level above
    int              type;         // layer 0's type (6 raises the threshold)
    int              h_draw;       // 16384: level 31; 32767: level 63
    std::vector<int> script;       // the draws after the first try's x, height, z
    int              puffs, s, t;
    float            r_m;
    const char*      note;
  };
  const Case cases[] = {
      {0.5f, 0.0f, 4, 16384, {32767, 32767, 0}, 1, 3, 3, 500, "top of a cloud: row 3; radius 0.5 x 1000"},
      {0.5f, 0.5f, 4, 16384, {16384, 16384, 32767}, 1, 2, 1, 1500, "inside: drawn row 1; 1.5 x 1000"},
      {0.5f, 0.08f, 4, 16384, {0, 0, 16384}, 1, 0, 0, 1000.0153f, "above at T: not below it, drawn row"},
      {0.08f, 0.5f, 4, 16384, {}, 0, 0, 0, 0, "at T: no puff"},
      {0.15f, 0.5f, 6, 16384, {}, 0, 0, 0, 0, "type 6: threshold 0.2"},
      {0.15f, 0.5f, 5, 16384, {0, 0, 0}, 1, 0, 0, 500, "type 5: threshold 0.08"},
      {0.5f, 0.0f, 4, 32767, {0, 16384, 0}, 1, 0, 1, 500, "level 63: the level above is itself"},
  };
  for (const Case& c : cases) {
    SetUp();
    const int j = c.h_draw == 32767 ? 63 : 31;
    clou_class::parcel_rho[0][j][0] = c.here;
    if (j < 63) clou_class::parcel_rho[0][j + 1][0] = c.above;
    atm.cld_type[0] = c.type;
    // One try per bucket, placed by hand; nothing else runs before it.
    clou.max_puf_num = 1;
    clou.act_puf_rad = 1000;
    std::vector<int> script = {0, c.h_draw, 32767};
    script.insert(script.end(), c.script.begin(), c.script.end());
    SYS_test_rand_script(script);
    clou.place_puffs();
    const puff_buck_struct& b = puff_buck[0][0];
    ASSERT_EQ(b.puff_number, c.puffs) << c.note;
    ASSERT_EQ((int)b.puff.size(), c.puffs) << c.note;
    if (c.puffs) {
      const puff_struct& p = b.puff[0];
      EXPECT_EQ(p.xyzr[0], 0.0f) << c.note;
      EXPECT_NEAR(p.xyzr[1], c.h_draw == 32767 ? 12192.0f : 6096.186f, 1e-2) << c.note;
      EXPECT_EQ(p.xyzr[2], 0.0f) << c.note;
      EXPECT_NEAR(p.xyzr[3], c.r_m, 1e-2) << c.note;
      EXPECT_EQ(p.s_index, c.s) << c.note;
      EXPECT_EQ(p.t_index, c.t) << c.note;
      EXPECT_EQ(p.rgba[0] + p.rgba[1] + p.rgba[2] + p.rgba[3], 0.0f) << c.note;
      EXPECT_EQ(b.view_index, std::vector<int32_t>{0}) << c.note;
      EXPECT_EQ(b.shad_index, std::vector<int32_t>{0}) << c.note;
    }
    EXPECT_EQ(b.p1, 0);
    EXPECT_EQ(b.p2, 0);
    EXPECT_EQ(puffs_total(), c.puffs) << c.note << ": no other bucket reaches the cell";
  }
}

TEST_F(CloudField, NoPuffsWhereEveryDensityIsAtMostTheThreshold) {
  lattice(lattice_for_type4(0.07f));  // thin cloud: 0.07 on the base level
  one_layer(4, 3000.0f);
  clou.cloud_reset_geo();
  const int jb = (int)((3000.0f + 1000.0f) / 12192.0f * 63.0f);
  EXPECT_NEAR(rho(128, jb, 128), 0.07f, 1e-6) << "the grid holds thin cloud";
  EXPECT_EQ(puffs_total(), 0);
  for (auto& col : puff_buck)
    for (const puff_buck_struct& b : col) EXPECT_TRUE(b.puff.empty() && b.view_index.empty() && b.shad_index.empty());

  // The same layer a little denser has puffs, at most max_puf_num a bucket,
  // their radii 0.5 to 1.5 of 1000 m; a rebuild to clear weather empties them.
  lattice(lattice_for_type4(0.3f));
  clou.cloud_reset_geo();
  EXPECT_GT(puffs_total(), 0);
  for (auto& col : puff_buck)
    for (const puff_buck_struct& b : col) {
      EXPECT_LE(b.puff_number, 3000);
      for (const puff_struct& p : b.puff) {
        EXPECT_GE(p.xyzr[3], 500.0f);
        EXPECT_LE(p.xyzr[3], 1500.0f);
        EXPECT_GE(p.xyzr[2], -17362.5f);
        EXPECT_LE(p.xyzr[2], 0.0f);
      }
    }
  one_layer(0, 3000.0f);
  clou.cloud_reset_geo();
  EXPECT_EQ(puffs_total(), 0);
}

// Without a puff layer nothing can be placed, and the generator, which the
// rest of the program shares, is not drawn from: clear and flat-layer
// weather leave its sequence as it was.
TEST_F(CloudField, NoPuffLayerDrawsNothingFromTheGenerator) {
  const int types[][2] = {{0, 0}, {1, 2}, {3, 0}, {-1, 7}, {4, 0}};
  for (const auto& t : types) {
    atm.cld_type[0] = t[0], atm.cld_type[1] = t[1];
    SYS_test_rand_script({4242});
    clou.cloud_reset_geo();
    const bool puffs = t[0] == 4;
    EXPECT_EQ(SYS_rand() == 4242, !puffs) << t[0] << ", " << t[1];
    SYS_test_rand_script({});
  }
}

// The puff ratios come unchecked from the preference file: above the
// settings' 9.99 they are 9.99, not a number the default 1.
TEST_F(CloudField, PuffRatiosHeldToTheSettingsRange) {
  const struct {
    float   num, rad;
    int32_t attempts;
    float   rad_m;
  } cases[] = {
      {1, 1, 3000, 1000},       {9.99f, 9.99f, 29970, 9990}, {1e9f, 1e9f, 29970, 9990},
      {1e5f, 50, 29970, 9990},  {NAN_F, INF_F, 3000, 1000},  {-INF_F, NAN_F, 3000, 1000},
      {0, 0, 0, 0},             {-1, -1, -3000, -1000},      {0.01f, 0.01f, 30, 10},
  };
  for (const auto& c : cases) {
    ren.sel_cld_num_rat = c.num;
    ren.sel_cld_rad_rat = c.rad;
    clou.cloud_reset_geo();
    EXPECT_EQ(clou.max_puf_num, c.attempts) << c.num;
    EXPECT_FLOAT_EQ(clou.act_puf_rad, c.rad_m) << c.rad;
  }
}

// [Index helpers] -----------------------------------------------------------

TEST_F(CloudField, IndexHelpersAtTheirLimits) {
  // One cell is 138,900 / 255 = 544.71 m wide; one level 12,192 / 63 = 193.52 m.
  const struct {
    float       x, z, h;
    int         i, k, j;
    const char* note;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, "origin, sea level"},
      {-300, 300, -5, 0, 0, 0, "less than a cell west and south; below sea level"},
      {-800, 800, 12193, 255, 255, 63, "one to two cells west and south; above the field"},
      {544, -544, 193, 0, 0, 0, "just inside the first cell"},
      {545, -545, 194, 1, 1, 1, "the second"},
      {138900, -138900, 12192, 255, 255, 63, "one field width: 255"},
      {139500, -139500, 1e9f, 0, 0, 63, "one width and a cell: wraps to 0"},
      {25500050, -25500050, -1e9f, 222, 222, 0, "183.59 widths: trunc(46814.35) mod 256"},
      {NAN_F, NAN_F, NAN_F, 0, 0, 0, "not a number"},
      {INF_F, -INF_F, INF_F, 0, 0, 63, "infinite"},
      {3.4e38f, -3.4e38f, -3.4e38f, -1, -1, 0, "the largest floats: some cell"},
      {-139000000, 139000000, 6096, 49, 49, 31, "1000.72 widths west: trunc(-255183.6) mod 256"},
  };
  for (const auto& c : cases) {
    const int i = clou.ret_parcel_i(c.x), k = clou.ret_parcel_k(c.z), j = clou.ret_parcel_j(c.h);
    if (c.i >= 0) {
      EXPECT_EQ(i, c.i) << c.note;
      EXPECT_EQ(k, c.k) << c.note;
    }
    EXPECT_EQ(j, c.j) << c.note;
    EXPECT_TRUE(i >= 0 && i <= 255 && k >= 0 && k <= 255) << c.note << ": " << i << ", " << k;
  }
  // Past 1004 widths west the sum with 256,000 goes negative; a true modulo
  // keeps the answer in the grid: -277,869,440 m (2000.5 widths as a float)
  // gives trunc(-510127.48) = -510127, and 81 = -510127 + 1993 x 256.
  EXPECT_EQ(clou.ret_parcel_i(-2000.5f * 138900.0f), 81);
  EXPECT_EQ(clou.ret_parcel_k(2000.5f * 138900.0f), 81);
  // The origin drifts with the wind: helpers count from it.
  clou.cld_buc00_origin_x = 1000, clou.cld_buc00_origin_z = -1000;
  EXPECT_EQ(clou.ret_parcel_i(1000 + 545), 1);
  EXPECT_EQ(clou.ret_parcel_k(-1000 - 545), 1);
  // No field yet: every point is cell 0.
  clou = clou_class{};
  EXPECT_EQ(clou.ret_parcel_i(5000), 0);
  EXPECT_EQ(clou.ret_parcel_k(5000), 0);
  EXPECT_EQ(clou.ret_parcel_j(5000), 0);
  EXPECT_EQ(clou_class::CLOU_intlim(-1, 0, 255), 0);
  EXPECT_EQ(clou_class::CLOU_intlim(256, 0, 255), 255);
  EXPECT_EQ(clou_class::CLOU_intlim(64, 0, 63), 63);
  EXPECT_EQ(clou_class::CLOU_intlim(17, 0, 63), 17);
}

}  // namespace
