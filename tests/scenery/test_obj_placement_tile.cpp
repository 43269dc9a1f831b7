// A whole tile of object placements read on an offscreen OpenGL context:
// about 50,000 placements of three object definitions (two day images, one
// with a night image) thinned at three density settings and filed in their
// day images' layers.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "DSFWriter.h"
#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_xdeg.h"
#include "nav/io_apt_nav.h"
#include "obj_writer.h"
#include "scenery/IO_OBJ.h"
#include "scenery/io_dsf.h"
#include "scenery/io_locate.h"
#include "scenery/io_scn.h"
#include "shell/texman_test_support.h"
#include "support/log_capture.h"

namespace {

constexpr int kPlacements = 50000;

Px day(int, int) { return {180, 160, 120, 255}; }

struct Placement {
  unsigned def;
  double   lon, lat, psi;
};

// The suite's program folder: the package with its objects, images and the
// tile, written once for every test of the suite.
class PlacementTile : public TexmanGL {
protected:
  static std::unique_ptr<TestTempDir> folder;
  static std::vector<Placement>       placed;

  static void SetUpTestSuite() {
    folder                = std::make_unique<TestTempDir>();
    const std::string pkg = folder->path() + "Custom Scenery/pkg/";
    OBJW_Object700    o;
    o.statements = OBJW_Box(0, 0, 10, 8, 12);
    for (const char* n : {"a", "b", "c"}) {
      o.texture = n[0] == 'b' ? "b" : "a";  // c shares a's image
      folder->write(std::string("Custom Scenery/pkg/objects/") + n + ".obj", OBJW_Text(o));
    }
    for (const char* img : {"objects/a.png", "objects/b.png", "objects/b_LIT.png"})
      write_test_png(pkg + img, 4, 4, PNG_COLOR_TYPE_RGB, day);
    DSFW_Tile t;
    t.properties = {
        {"sim/west", "8"}, {"sim/south", "47"}, {"sim/east", "9"}, {"sim/north", "48"}, {"sim/require_object", "1/2"}};
    t.objects = {"objects/a.obj", "objects/b.obj", "objects/c.obj"};
    DSFW_Builder b(t);
    uint32_t     h = 12345;
    for (int i = 0; i < kPlacements; ++i) {
      h              = h * 1103515245u + 12345u;
      const double u = (double)((h >> 8) & 0xFFFF) / 65536.0;
      h              = h * 1103515245u + 12345u;
      const double v = (double)((h >> 8) & 0xFFFF) / 65536.0;
      Placement    p{(unsigned)(i % 7 == 0 ? 2 : i % 2), 8.0 + u, 47.0 + v, (double)(i % 360)};
      placed.push_back(p);
      b.Object(p.def, p.lon, p.lat, p.psi);
    }
    folder->write("Custom Scenery/pkg/Earth nav data/+40+000/+47+008.dsf", DSFW_Write(t));
  }
  static void TearDownTestSuite() {
    folder.reset();
    placed.clear();
  }

  float saved_randrat[RANDRAT_COUNT];

  void SetUp() override {
    TexmanGL::SetUp();
    std::copy(randrat, randrat + RANDRAT_COUNT, saved_randrat);
    for (int i = 0; i < RANDRAT_COUNT; ++i) randrat[i] = (float)((i * 7919) % 10000) / 10000.0f * 0.9999f;
    set_resource_paths(folder->path().c_str());
    bmp_path = app_path + "Resources:bitmaps:";
    scenery_packages.clear();
    dsf_library.clear();
    vec_mod.clear();
    vec_mod_index.clear();
    vec_nav.clear();
    obj_reset_statics();
    env.planet  = 0;
    env.lat_sou = 47;
    env.lon_wes = 8;
    clear_degree(&xdeg[0][0]);
    xer_log.emplace();
  }
  void TearDown() override {
    clear_degree(&xdeg[0][0]);
    vec_mod.clear();
    vec_mod_index.clear();
    unload_test_textures();
    xer_log.reset();
    std::copy(saved_randrat, saved_randrat + RANDRAT_COUNT, randrat);
    stg.draw_objs_06 = 1;
    TexmanGL::TearDown();
  }

  std::optional<LogCapture> xer_log;  // "Error.out", in memory
};

std::unique_ptr<TestTempDir> PlacementTile::folder;
std::vector<Placement>       PlacementTile::placed;

}  // namespace

TEST_F(PlacementTile, ThinnedPlacementsFiledInTheirDayImagesLayers) {
  for (int setting : {0, 1, 6}) {
    SCOPED_TRACE(setting);
    clear_degree(&xdeg[0][0]);
    stg.draw_objs_06 = setting;
    ASSERT_EQ(read_DSF_file(47, 0, 8, 0, folder->path() + "Custom Scenery:pkg:"), 1);
    // What the thinning keeps, worked out from the table: "1/2" requires
    // definitions 2 and up at setting 1 only.
    int    want[3]  = {0, 0, 0};
    double sum_x[2] = {0, 0}, sum_z[2] = {0, 0};
    for (int n = 1; n <= kPlacements; ++n) {
      const Placement& p    = placed[(size_t)n - 1];
      const bool       keep = (setting == 1 && p.def >= 2) || 36.0 * randrat[n % 10000] < setting * setting;
      if (!keep) continue;
      ++want[p.def];
      double x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, p.lat, p.lon, 0);
      sum_x[p.def == 1] += x;
      sum_z[p.def == 1] += z;
    }
    if (setting == 0) {
      EXPECT_EQ(want[0] + want[1] + want[2], 0);
    } else if (setting == 6) {
      EXPECT_EQ(want[0] + want[1] + want[2], kPlacements);
    }
    // One object layer per day image: a (objects a and c) and b with its night
    // image.
    int    got[3] = {0, 0, 0}, layers = 0;
    double got_x[2] = {0, 0}, got_z[2] = {0, 0};
    for (const xlay_struct& l : xdeg[0][0].tex_layers) {
      ++layers;
      const bool is_b = tman.get_path(l.plane_tex_ref).find("b.png") != std::string::npos;
      EXPECT_EQ(l.night_tex_ref != 0, is_b);
      EXPECT_EQ(l.has_night_lite, is_b ? 1 : 0);
      for (const auto& cells : l.objct_buckets.mItems)
        for (const auto& [id, items] : cells)
          for (const scene_objct_struct* o : items) {
            const int def = vec_mod[(size_t)o->M_SIM].path.find("/b.obj") != std::string::npos   ? 1
                            : vec_mod[(size_t)o->M_SIM].path.find("/c.obj") != std::string::npos ? 2
                                                                                                 : 0;
            EXPECT_EQ(def == 1, is_b);
            ++got[def];
            got_x[is_b] += o->xyz[0];
            got_z[is_b] += o->xyz[2];
          }
    }
    EXPECT_EQ(layers, 2);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(got[k], want[k]) << "definition " << k;
    // Positions: the tile stores 16-bit coordinates over one degree (about
    // 1.7 m a step); the mean of each layer's positions stays within a metre.
    for (int k = 0; k < 2; ++k) {
      const int count = k ? want[1] : want[0] + want[2];
      if (!count) continue;
      EXPECT_NEAR(got_x[k] / count, sum_x[k] / count, 1.0);
      EXPECT_NEAR(got_z[k] / count, sum_z[k] / count, 1.0);
    }
  }
  EXPECT_EQ(xer_log->text().find("Failed to find resource"), std::string::npos);
}
