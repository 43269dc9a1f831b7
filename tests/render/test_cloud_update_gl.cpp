// The cloud update with a context: the change test (what each change of the
// weather, the ratios, the colours and the shadow choice rebuilds), the
// seven layer images the seed picks with their formats, the field's layout
// and shadow textures on the first update, and the fatal end when a layer
// image is missing. The layer images are small stand-ins written into a
// fresh folder laid out as the installation's.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "render/clouds.h"
#include "render/clouds_draw.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/shell_test_support.h"
#include "shell/texman.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace {

const struct {
  const char* family;
  int         count;
} kFamilies[] = {{"cld_hi_cirrus", 4}, {"cld_cirrus", 12}, {"cld_stratus", 3}, {"cld_ocast", 4}};

const char CLOUD_FOLDER[] = "Resources/bitmaps/world/clouds/";

// The 23 layer images, 4 x 4 each, under 'dir' as the installation has them.
bool write_layer_images(const std::string& dir) {
  std::filesystem::create_directories(dir + CLOUD_FOLDER);
  const std::vector<uint8_t> px(4 * 4 * 4, 200);
  for (const auto& f : kFamilies)
    for (int n = 1; n <= f.count; n++)
      if (!test_write_png(dir + CLOUD_FOLDER + f.family + "_" + std::to_string(n) + ".png", 4, 4, px.data()))
        return false;
  return true;
}

GLint tex_int(GLuint name, GLenum pname) {
  GLint v = 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexParameteriv(GL_TEXTURE_2D, pname, &v);
  return v;
}

bool slot_loaded(int slot) { return slot < (int)tman.ref_dat.size() && tman.ref_dat[slot].tex_mode != 0; }

class CloudUpdateGL : public OffscreenGL {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    saved_.assign(randrat, randrat + RANDRAT_COUNT);
    SYS_test_rand_reset();
    init_randrat();
    ASSERT_TRUE(write_layer_images(dir_.path()));
    app_path = dir_.path();
    bmp_path = app_path + "Resources:bitmaps:";
    ASSERT_NO_FATAL_FAILURE(open_window(1024, 768));
    probe_gl();
    test_reset_textures();
    mnw.tex_res = 5;
    CLOU_test_reset_draw();
    baseline();
  }
  void TearDown() override {
    CLOU_test_reset_draw();
    close_gl();
    app_path.clear();
    bmp_path.clear();
    std::copy(saved_.begin(), saved_.end(), randrat);
    SYS_test_rand_reset();
    test_reset_records();
  }
  // A broken layer at 1000 m over clear air, some rain, seed 10.
  static void baseline() {
    atm.cld_type[0] = 5, atm.cld_type[1] = 0;
    atm.base_h_MSL[0] = 1000, atm.base_h_MSL[1] = 6000;
    atm.rain_set = 0.3f, atm.tstm_set = 0.0f;
    atm.weather_seed    = 10;
    ren.sel_cld_num_rat = ren.sel_cld_rad_rat = 1.0f;
    for (int c = 0; c < 3; c++) skyc.cld_drk[c] = 0.3f, skyc.cld_lgt[c] = 0.9f;
    ren.shadow_alpha     = 0.5f;
    ren.shadow_build_tex = 0;
  }

  TestTempDir                      dir_;

private:
  std::vector<float> saved_;
};

// The first update lays the field out and makes the four square shadow
// textures, 512 texels a side scaled by the texture resolution.
TEST_F(CloudUpdateGL, FirstUpdateLaysOutTheFieldAndItsShadowTextures) {
  const struct {
    int tex_res, edge;
  } cases[] = {{5, 512}, {4, 256}, {0, 16}};
  for (const auto& c : cases) {
    CLOU_reset_all();
    test_reset_textures();
    mnw.tex_res = c.tex_res;
    clou.cloud_update();
    EXPECT_EQ(clou.cld_shadow_text_dxy, c.edge);
    EXPECT_EQ(clou.cld_buc_dx, 17362.5f) << "46,300 x 2 / 8 x 1.5";
    EXPECT_EQ(clou.cld_buc_dz, 17362.5f);
    EXPECT_EQ(clou.all_bucs_dx, 138900.0f);
    EXPECT_EQ(clou.all_bucs_dz, 138900.0f);
    EXPECT_NEAR(clou.cld_buc_dh, 12192.0f, 1e-3) << "40,000 ft";
    EXPECT_EQ(clou.all_bucs_dh, clou.cld_buc_dh);
    EXPECT_NEAR(clou.parcel_dx, 542.578125f, 1e-3);
    EXPECT_NEAR(clou.parcel_dh, 190.5f, 1e-3);
    EXPECT_EQ(clou.max_puf_num, 3000);
    EXPECT_EQ(clou.act_puf_rad, 1000.0f);
    const struct {
      int         slot;
      const char* name;
    } slots[] = {{347, "scratch_array-t_cum_shad_build"},
                 {348, "scratch_array-t_cum_shad_final"},
                 {349, "scratch_array-t_cir_shad_final"},
                 {350, "scratch_array-t_cir_shad_final"}};
    for (const auto& s : slots) {
      ASSERT_TRUE(slot_loaded(s.slot)) << s.slot;
      EXPECT_EQ(tman.get_path(s.slot), s.name);
      EXPECT_EQ(tman.tex_dx_tot(s.slot), (float)c.edge) << s.slot;
      EXPECT_EQ(tman.tex_dy_tot(s.slot), (float)c.edge) << s.slot;
      EXPECT_EQ(tman.ref_dat[s.slot].tex_mode, GL_RGB) << s.slot;
      EXPECT_EQ(tex_int(s.slot, GL_TEXTURE_WRAP_S), GL_REPEAT) << s.slot;
    }
  }
}

// The seed picks image trunc(randrat[seed + n] x K) + 1 of each family;
// all seven reload on a seed change, with their formats.
TEST_F(CloudUpdateGL, SeedChangeReloadsAllSevenLayerImages) {
  clou.cloud_update();
  const float picks[7] = {0.0f, 0.9999f, 0.5f, 0.25f, 0.34f, 0.99f, 0.75f};
  for (int n = 1; n <= 7; n++) randrat[20 + n] = picks[n - 1];
  const char* want[7] = {"cld_hi_cirrus_1", "cld_hi_cirrus_4", "cld_cirrus_7", "cld_cirrus_4",
                         "cld_stratus_2",   "cld_stratus_3",   "cld_ocast_4"};
  for (int s = 296; s <= 302; s++) tman.unload_texture(s);
  atm.cld_type[0] = atm.cld_type[1] = 0;  // whatever types are in use
  atm.weather_seed = 20;
  clou.cloud_update();
  for (int n = 1; n <= 7; n++) {
    const int slot = 295 + n;
    ASSERT_TRUE(slot_loaded(slot)) << slot;
    EXPECT_EQ(tman.get_path(slot), std::string("world:clouds:") + want[n - 1] + ".png");
    EXPECT_EQ(tman.ref_dat[slot].tex_mode, n == 7 ? GL_RGB : GL_RGBA) << slot;
    EXPECT_EQ(tex_int(slot, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR) << slot;
    EXPECT_EQ(tex_int(slot, GL_TEXTURE_WRAP_S), GL_REPEAT) << slot;
    EXPECT_EQ(tex_int(slot, GL_TEXTURE_WRAP_T), GL_REPEAT) << slot;
  }
  // The seed is read as a byte without sign: -56 is seed 200.
  for (int n = 1; n <= 7; n++) randrat[200 + n] = 0.0f;
  atm.weather_seed = (int8_t)-56;
  clou.cloud_update();
  EXPECT_EQ(tman.get_path(298), "world:clouds:cld_cirrus_1.png");
}

// Each change, from a built field, and what it rebuilds: the geometry
// (grid and puffs: the drifted origin goes back to 0) and the seven layer
// images (unloaded before, loaded after).
TEST_F(CloudUpdateGL, ChangeTestRebuildsOnlyWhatChanged) {
  // With the broken layer every update colours one stage; a full recolour
  // first puts the stages back, so that the update's stage is 0.
  const struct {
    std::function<void()> change;
    bool                  geo, images, full;
    const char*           note;
  } cases[] = {
      {[] {}, false, false, false, "nothing"},
      {[] { ren.sel_cld_num_rat = 1.0009f; }, false, false, false, "number ratio within 0.001"},
      {[] { ren.sel_cld_num_rat = 1.0011f; }, true, false, true, "number ratio past 0.001"},
      {[] { ren.sel_cld_rad_rat = 0.9989f; }, true, false, true, "radius ratio past 0.001"},
      {[] { atm.cld_type[0] = 4; }, true, false, true, "type of layer 0"},
      {[] { atm.cld_type[1] = 1; }, true, false, true, "a flat layer 1"},
      {[] { atm.base_h_MSL[0] = 1100; }, false, false, false, "base up 100 m"},
      {[] { atm.base_h_MSL[0] = 900; }, false, false, false, "base down 100 m"},
      {[] { atm.base_h_MSL[0] = 1100.5f; }, true, false, true, "base up 100.5 m"},
      {[] { atm.base_h_MSL[1] = 5899; }, true, false, true, "base of layer 1 down 101 m"},
      {[] { atm.rain_set = 0.39f; }, false, false, false, "rain within 0.1"},
      {[] { atm.rain_set = 0.41f; }, true, false, true, "rain past 0.1"},
      {[] { atm.tstm_set = 0.1f; }, false, false, false, "storm by 0.1"},
      {[] { atm.tstm_set = 0.11f; }, true, false, true, "storm past 0.1"},
      {[] { atm.weather_seed = 11; }, true, true, true, "seed only"},
      {[] { skyc.cld_lgt[1] = 0.81f; }, false, false, false, "a colour within 0.1"},
      {[] { skyc.cld_lgt[1] = 0.5f; }, false, false, true, "colours only: recolour, no rebuild"},
      {[] { ren.shadow_alpha = 0.9f; }, false, false, false, "shadow opacity only: one stage"},
      {[] { ren.shadow_build_tex = 347; }, false, false, true, "shadow source only: recolour"},
  };
  for (const auto& c : cases) {
    baseline();
    clou.cloud_update();
    clou.cloud_update();  // a stage past 0, whatever the resync did
    clou.cld_buc00_origin_x = 777.0f;
    for (int s = 296; s <= 302; s++) tman.unload_texture(s);
    const int stage = CLOU_test_stage();
    c.change();
    clou.cloud_update();
    EXPECT_EQ(clou.cld_buc00_origin_x, c.geo ? 0.0f : 777.0f) << c.note;
    EXPECT_EQ(CLOU_test_stage(), c.full ? 0 : (stage + 1) % 100) << c.note;
    for (int s = 296; s <= 302; s++) EXPECT_EQ(slot_loaded(s), c.images) << c.note << ", slot " << s;
    // Back to the baseline: the images come back with the seed.
    baseline();
    clou.cloud_update();
    if (c.images) continue;
    atm.weather_seed = 12;
    clou.cloud_update();
  }
}

// Without a puff layer an update colours nothing unless something changed:
// the shadow opacity alone runs one stage, the colours a full recolour.
TEST_F(CloudUpdateGL, FlatLayerRecoloursOnlyOnAChange) {
  atm.cld_type[0] = 2;
  clou.cloud_update();
  const int stage = CLOU_test_stage();
  clou.cloud_update();
  EXPECT_EQ(CLOU_test_stage(), stage) << "nothing changed, no puffs: nothing runs";
  ren.shadow_alpha = 0.2f;
  clou.cloud_update();
  EXPECT_EQ(CLOU_test_stage(), (stage + 1) % 100) << "opacity: one stage";
  skyc.cld_drk[2] = 0.6f;
  clou.cloud_update();
  EXPECT_EQ(CLOU_test_stage(), -1) << "colours: the full recolour, no stage after it";
}

// The snapshot is stored before the rebuild, so an update with the same
// inputs right after a rebuild does nothing, and puffs stay as placed.
TEST_F(CloudUpdateGL, SecondUpdateWithTheSameWeatherKeepsThePuffs) {
  clou.cloud_update();
  int total = 0;
  for (auto& col : puff_buck)
    for (const puff_buck_struct& b : col) total += b.puff_number;
  ASSERT_GT(total, 0) << "a broken layer has puffs";
  const float x0 = puff_buck[3][3].puff.empty() ? -1.0f : puff_buck[3][3].puff[0].xyzr[0];
  clou.cloud_update();
  EXPECT_EQ(puff_buck[3][3].puff.empty() ? -1.0f : puff_buck[3][3].puff[0].xyzr[0], x0);
}

// Odd inputs, as a hand-edited preference file or a peer's packet may bring
// them: types -1 to 7, bases of 0, NaN and 1e9, visibilities alike, ratios
// from 0 to 1e9, every seed. Run under the sanitizers; every density stays
// within 0..1 and every puff within its bucket and the atlas.
TEST_F(CloudUpdateGL, SweepOfOddInputsKeepsTheFieldSound) {
  const float NaN      = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {0.0f, NaN, 1e9f, -1e9f, 1500.0f};
  const float ratios[] = {0.0f, 1.0f, 1e9f, NaN, 0.01f, -3.0f};
  int         step     = 0;
  for (int seed = 0; seed < 256; seed += 5, step++) {
    atm.weather_seed = (int8_t)seed;
    atm.cld_type[0]  = -1 + step % 9;
    atm.cld_type[1]  = 7 - (step / 2) % 9;
    atm.base_h_MSL[0] = values[step % 5];
    atm.base_h_MSL[1] = values[(step / 5) % 5];
    atm.vis_sky       = values[(step + 2) % 5];
    atm.rain_set      = values[(step + 1) % 5];
    atm.tstm_set      = values[(step + 3) % 5];
    ren.sel_cld_num_rat = ratios[step % 6] > 2.0f ? 2.0f : ratios[step % 6];  // 1e9 below, once
    ren.sel_cld_rad_rat = ratios[(step + 1) % 6];
    clou.cloud_update();
    for (int bx = 0; bx < CLOU_BUCKETS; bx++)
      for (int bz = 0; bz < CLOU_BUCKETS; bz++) {
        const puff_buck_struct& b = puff_buck[bx][bz];
        ASSERT_EQ((size_t)b.puff_number, b.puff.size());
        ASSERT_EQ(b.view_index.size(), b.puff.size());
        for (const puff_struct& p : b.puff) {
          ASSERT_LE(p.s_index, 3);
          ASSERT_LE(p.t_index, 3);
          ASSERT_TRUE(p.xyzr[0] >= 0.0f && p.xyzr[0] <= clou.cld_buc_dx) << p.xyzr[0];
          ASSERT_TRUE(std::isfinite(p.xyzr[3])) << seed;
        }
      }
    if (step % 8) continue;
    // The first cell outside 0..1, found before asserting: an assertion per
    // cell of the 16 MiB grid cost seconds in the unoptimised test code of
    // the sanitizer build.
    const float* d     = &clou_class::parcel_rho[0][0][0];
    const size_t cells = sizeof clou_class::parcel_rho / sizeof(float);
    size_t       n     = 0;
    while (n < cells && d[n] >= 0.0f && d[n] <= 1.0f) n++;
    ASSERT_EQ(n, cells) << "seed " << seed << ", cell " << n << " holds " << (n < cells ? d[n] : 0.0f);
  }
  // The largest ratio once: 9.99 x 3000 attempts in each bucket.
  atm.cld_type[0] = 5, atm.base_h_MSL[0] = 1500, atm.rain_set = 0.5f, atm.tstm_set = 0.5f;
  ren.sel_cld_num_rat = 1e9f;
  clou.cloud_update();
  EXPECT_EQ(clou.max_puf_num, 29970);
  for (auto& col : puff_buck)
    for (const puff_buck_struct& b : col) EXPECT_LE(b.puff_number, 29970);
}

// [Missing image] -----------------------------------------------------------

// A folder shared by the death test and its child: the parent makes it and
// names it in the environment; the child finds it there.
std::string shared_folder(std::optional<TestTempDir>& holder) {
  if (const char* d = getenv("KAVREL_CLOUD_TEST_DIR")) return d;
  holder.emplace();
  setenv("KAVREL_CLOUD_TEST_DIR", holder->path().c_str(), 1);
  return holder->path();
}

// Without the cirrus image that the start-up seed picks for layer 0, the
// first update ends the program with the texture alert naming it, whatever
// the cloud types.
TEST(CloudFieldDeath, MissingCirrusImageEndsTheFirstUpdate) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::optional<TestTempDir> holder;
  const std::string          dir = shared_folder(holder);
  // The program's table, as start-up fills it; seed 0: randrat[3] picks
  // layer 0's cirrus image.
  SYS_test_rand_reset();
  init_randrat();
  const std::string name = "cld_cirrus_" + std::to_string((int)(randrat[3] * 12.0f) + 1) + ".png";
  if (holder) {  // the parent lays the folder out; the child only reads it
    ASSERT_TRUE(write_layer_images(dir));
    std::filesystem::remove(dir + CLOUD_FOLDER + name);
  }
  const int types[][2] = {{0, 0}, {5, 6}};
  for (const auto& t : types) {
    EXPECT_EXIT(
        {
          if (chdir(dir.c_str()) != 0) std::exit(3);
          test_reset_records();
          set_unit_factors();
          SYS_test_rand_reset();
          init_randrat();
          app_path = dir;
          bmp_path = app_path + "Resources:bitmaps:";
          atm.cld_type[0] = t[0];
          atm.cld_type[1] = t[1];
          ren.sel_cld_num_rat = ren.sel_cld_rad_rat = 1.0f;
          RealAlerts      real;
          OffscreenWindow win;
          g_OGL_inited = 0;  // the alert as a message, not drawn
          clou.cloud_update();
          std::exit(2);
        },
        ::testing::ExitedWithCode(1), "");
    const std::string log = test_read_file(dir + "Error.out");
    EXPECT_NE(log.find("file: texman, line: 934\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Resources:bitmaps:world:clouds:" + name), std::string::npos) << log;
    std::filesystem::remove(dir + "Error.out");
  }
  unsetenv("KAVREL_CLOUD_TEST_DIR");
}

}  // namespace
