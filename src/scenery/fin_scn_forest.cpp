// fin_scn_forest.cpp -- forest definitions (".for", "FOREST" 800) and the
// trees planted over a forest polygon: a grid walked by the scanline
// rasterizer, one random candidate per tree layer at each grid point, each
// tree three crossed quads standing on the terrain.
// Runs: main thread, while a DSF tile loads (its definitions, then its
// polygons). Reads: stg.forest_ratio, the loaded terrain (return_terrain_y).
// Writes: the record it is given, tman (the forest's image).

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/PolyRasterUtils.h"
#include "core/hl_alert.h"
#include "core/hl_types_stg.h"
#include "core/mem_map.h"
#include "core/terrain_query.h"
#include "platform/sys_platform.h"
#include "scenery/fin_scn.h"
#include "shell/texman.h"

// ---------------------------------------------------------------------------
// [SECTION] Reading a definition
// ---------------------------------------------------------------------------

// Forest images: automatic format, mipmapped, half the resolution reduction
// (trees are seen close, and their cut-outs blur first).
constexpr int32_t FOREST_TEX_FILTER = TEX_FORMAT_AUTO | TEX_MIPMAP | TEX_HALF_REDUCE;
static_assert(FOREST_TEX_FILTER == 23, "forest images load with the filter word 23");

namespace {

// The keywords, tried in this order at every statement.
enum ForestKeyword { FOR_KW_TEXTURE, FOR_KW_LOD, FOR_KW_SCALE_X, FOR_KW_SCALE_Y, FOR_KW_SPACING, FOR_KW_RANDOM, FOR_KW_TREE, FOR_KW_COUNT };
constexpr std::string_view forest_keywords[] = {"TEXTURE", "LOD", "SCALE_X", "SCALE_Y", "SPACING", "RANDOM", "TREE"};
static_assert(std::size(forest_keywords) == FOR_KW_COUNT);

void forest_defaults(forest_info_struct& f) {
  f.max_lod = 20000.0f;
  f.layers.clear();
  f.tex_ref     = 0;
  f.z_spacing_m = f.x_spacing_m = 100.0f;
  f.z_random_m = f.x_random_m = 0.0f;
}

}  // namespace

bool io_read_forest_text(TolvMappedFile* file, const std::string& folder, forest_info_struct& forest,
                         const terrain_image_io& io) {
  forest_defaults(forest);
  float                  x_scale = 1.0f, y_scale = 1.0f;
  std::string            tex_name, tex_path;
  std::map<int32_t, int> layer_of;  // layer number -> position in forest.layers

  const unsigned char* text       = file->mBegin;
  int                  c_use      = 0;
  int                  c_max      = 0;
  static const int     versions[] = {800, 0};
  if (!MAP_check_file_text_typed(file, text, &c_use, &c_max, versions, "FOREST", nullptr)) return false;

  while (!TXT_MAP_at_end(text, c_use, c_max)) {
    int kw = 0;
    while (kw < FOR_KW_COUNT && !TXT_MAP_keyword(text, &c_use, c_max, forest_keywords[kw])) ++kw;
    switch (kw) {
      case FOR_KW_TEXTURE:
        tex_name.assign(TXT_MAP_wrd_view(text, &c_use, c_max));
        tex_path.clear();
        io.resolve(folder, tex_name, tex_path);
        if (tex_path.empty())
          __MACIBM_alert(0, "Error, could not locate image for forest", "", folder, tex_name, ALERT_FATAL, "fin_scn",
                         2038);
        forest.tex_ref = io.load(FOREST_TEX_FILTER, tex_path);
        if (forest.tex_ref == 0)
          __MACIBM_alert(0, "Error, could not load image for forest", folder, tex_name, tex_path, ALERT_FATAL,
                         "fin_scn", 2040);
        break;
      case FOR_KW_LOD: forest.max_lod = TXT_MAP_flt_scan(text, &c_use, c_max); break;
      case FOR_KW_SCALE_X: x_scale = TXT_MAP_flt_scan(text, &c_use, c_max); break;
      case FOR_KW_SCALE_Y: y_scale = TXT_MAP_flt_scan(text, &c_use, c_max); break;
      case FOR_KW_SPACING:
        forest.x_spacing_m = TXT_MAP_flt_scan(text, &c_use, c_max);
        forest.z_spacing_m = TXT_MAP_flt_scan(text, &c_use, c_max);
        break;
      case FOR_KW_RANDOM:
        forest.x_random_m = TXT_MAP_flt_scan(text, &c_use, c_max);
        forest.z_random_m = TXT_MAP_flt_scan(text, &c_use, c_max);
        break;
      case FOR_KW_TREE: {
        const float   s     = TXT_MAP_flt_scan(text, &c_use, c_max);
        const float   t     = TXT_MAP_flt_scan(text, &c_use, c_max);
        const float   w     = TXT_MAP_flt_scan(text, &c_use, c_max);
        const float   h     = TXT_MAP_flt_scan(text, &c_use, c_max);
        const float   o     = TXT_MAP_flt_scan(text, &c_use, c_max);
        const float   share = TXT_MAP_flt_scan(text, &c_use, c_max);
        const float   lo    = TXT_MAP_flt_scan(text, &c_use, c_max);
        const float   hi    = TXT_MAP_flt_scan(text, &c_use, c_max);
        const int32_t layer = TXT_MAP_int_scan(text, &c_use, c_max);
        tree_info_struct tree;
        tree.s1         = s / x_scale;
        tree.t1         = t / y_scale;
        tree.min_height = lo;
        tree.max_height = hi;
        const float w_tex = w / x_scale, h_tex = h / y_scale;
        tree.a  = w_tex / h_tex;
        tree.sc = (o / x_scale) / w_tex;
        tree.s2 = tree.s1 + w_tex;
        tree.t2 = tree.t1 + h_tex;
        // The rest of the line and its break: when the layer number ended
        // the line, the break the scanner passed is the one taken, so the
        // next line is read.
        if (c_use - 1 < c_max && (text[c_use - 1] == '\r' || text[c_use - 1] == '\n')) --c_use;
        TXT_MAP_skip_line(text, &c_use, c_max);
        auto [at, made] = layer_of.try_emplace(layer, (int)forest.layers.size());
        if (made) forest.layers.emplace_back();
        tree_layer_struct& l = forest.layers[at->second];
        l.trees.push_back(tree);
        l.percent.push_back(share);
        break;
      }
      default:
        // Anything else: the rest of the line and the run of line ends.
        TXT_MAP_skip_line(text, &c_use, c_max);
        break;
    }
  }
  return true;
}

bool io_read_forest(const std::string& inPath, forest_info_struct& forest) {
  forest_defaults(forest);
  std::string file   = inPath;
  std::string folder = inPath;
  set_dir_chars(file);
  set_dir_chars(folder);
  strip_to_path(folder);

  // A forest definition is a few dozen lines: 1 MiB is far more than any
  // holds, and a larger file is refused from its size before it is mapped.
  constexpr size_t FOR_FILE_MAX_BYTES = 1u << 20;
  TolvMappedFile   mapped(nullptr, nullptr);  // released on every way out
  unsigned char*   text = io_map_definition(&mapped, file.c_str(), FOR_FILE_MAX_BYTES);
  if (mapped.too_large())
    IO_log_too_large("io_read_forest", file, (long long)mapped.too_large(), (long long)FOR_FILE_MAX_BYTES);
  if (!text) return false;
  return io_read_forest_text(&mapped, folder, forest, terrain_image_io_current());
}

// ---------------------------------------------------------------------------
// [SECTION] Planting
// ---------------------------------------------------------------------------

static int s_forests_left_out = 0;  // since the last extrude_forest_take_left_out

int extrude_forest_take_left_out() {
  const int n        = s_forests_left_out;
  s_forests_left_out = 0;
  return n;
}

namespace {

// Whether 'step' still moves a value of magnitude up to 'reach': a step
// lost in the rounding of a far coordinate would never end its row.
bool forest_step_moves(double reach, double step) { return reach + step > reach; }

constexpr double FOREST_RAND_DIVISOR = 32767.0;

// One tree of 'tree' with its trunk at (X, Z) on ground G: the 12 vertices
// of three crossed quads (the first along x, the others turned by 120 and
// 240 degrees, 0.5 and 0.8 standing for cos and sin of 60 degrees). False
// when a value is not finite (zero scales or sizes in the definition).
bool forest_build_tree(const tree_info_struct& tree, float X, float Z, float G, float H, float* xyz, float* st) {
  const float  W  = H * tree.a;
  const float  L  = W * tree.sc;
  const float  R  = W - L;
  const float  Yb = G;
  const float  Yt = (float)((double)H + (double)G);
  const double hl = 0.5 * L, hr = 0.5 * R, dl = 0.8 * L, dr = 0.8 * R;
  const float  v[12][3] = {
      {X - L, Yb, Z},
      {X - L, Yt, Z},
      {X + R, Yt, Z},
      {X + R, Yb, Z},
      {(float)(X + hl), Yb, (float)(Z - dl)},
      {(float)(X + hl), Yt, (float)(Z - dl)},
      {(float)(X - hr), Yt, (float)(Z + dr)},
      {(float)(X - hr), Yb, (float)(Z + dr)},
      {(float)(X + hl), Yb, (float)(Z + dl)},
      {(float)(X + hl), Yt, (float)(Z + dl)},
      {(float)(X - hr), Yt, (float)(Z - dr)},
      {(float)(X - hr), Yb, (float)(Z - dr)},
  };
  // Each quad: bottom left, top left, top right, bottom right of the image.
  const float s[4] = {tree.s1, tree.s1, tree.s2, tree.s2};
  const float t[4] = {tree.t1, tree.t2, tree.t2, tree.t1};
  bool        ok   = true;
  for (int i = 0; i < 12; ++i) {
    for (int k = 0; k < 3; ++k) {
      xyz[3 * i + k] = v[i][k];
      ok &= std::isfinite(v[i][k]);
    }
    st[2 * i]     = s[i % 4];
    st[2 * i + 1] = t[i % 4];
  }
  for (int i = 0; i < 4; ++i) ok &= std::isfinite(s[i]) && std::isfinite(t[i]);
  return ok;
}

}  // namespace

void extrude_forest(const forest_info_struct& inForestInfo, const std::vector<Polygon3>& inWindings,
                    float inDensity, ExtrudeFunc_f inExtrudeFunc, void* inRef) {
  const forest_info_struct& f = inForestInfo;
  const float               d = inDensity * stg.forest_ratio;

  double x_min = 9.9e9, x_max = -9.9e9, z_min = 9.9e9, z_max = -9.9e9;
  for (const Polygon3& ring : inWindings)
    for (const Point3& p : ring) {
      if (p.x < x_min) x_min = p.x;
      if (p.x > x_max) x_max = p.x;
      if (p.z < z_min) z_min = p.z;
      if (p.z > z_max) z_max = p.z;
    }
  if (!(x_min <= x_max && z_min <= z_max)) return;  // no point at all

  // A step of 0 or less (or not a number) never advances the walk, and a
  // box of more grid points than any forest holds is a broken polygon or
  // definition: the forest is left out, and the tile says so once.
  const double xs = f.x_spacing_m, zs = f.z_spacing_m;
  const double grid_points = (std::floor((x_max - x_min) / xs) + 1.0) * (std::floor((z_max - z_min) / zs) + 1.0);
  const double x_reach = std::fmax(std::fabs(x_min), std::fabs(x_max)) + 1.0;
  const double z_reach = std::fmax(std::fabs(z_min), std::fabs(z_max));
  if (!(xs > 0.0 && zs > 0.0 && std::isfinite(xs) && std::isfinite(zs)) || !(grid_points <= FOREST_MAX_GRID_POINTS) ||
      !forest_step_moves(x_reach, xs) || !forest_step_moves(z_reach, zs)) {
    ++s_forests_left_out;
    return;
  }

  PolyRasterizer raster;
  for (const Polygon3& ring : inWindings) {
    const size_t n = ring.size();
    for (size_t j = 0; j < n; ++j) {
      const Point3& a = ring[j];
      const Point3& b = ring[(j + 1) % n];
      if (a.z == b.z) continue;
      if (a.z < b.z)
        raster.masters.push_back({a.x, a.z, b.x, b.z, 0.0});
      else
        raster.masters.push_back({b.x, b.z, a.x, a.z, 0.0});
    }
  }
  raster.SortMasters();
  raster.StartScanline(z_min);

  float xyz[12 * 3], sts[12 * 2];
  // The walk's draws, in the shared sequence, one lock for the forest.
  SysRandRun rnd;
  auto       finished = [&] { return raster.unused_master_index == (int)raster.masters.size() && raster.actives.empty(); };
  for (double z = z_min; z <= z_max && !finished();) {
    int x_lo, x_hi;
    while (raster.GetRange(x_lo, x_hi)) {
      for (double x = x_lo; x <= x_hi; x += xs) {
        for (const tree_layer_struct& layer : f.layers) {
          // Draws in this order: x shift, z shift, pick, density test, height.
          const float jx = (float)((float)rnd.next() * (2.0f * f.x_random_m) / FOREST_RAND_DIVISOR);
          const float X  = (float)((double)(-f.x_random_m + jx) + x);
          const float jz = (float)((float)rnd.next() * (2.0f * f.z_random_m) / FOREST_RAND_DIVISOR);
          const float Z  = (float)((double)(-f.z_random_m + jz) + z);
          inExtrudeFunc(6, 0, nullptr, nullptr, 0.0f, 0.0f, inRef);
          const float G    = return_terrain_y(X, Z, TERRAIN_SLOT_SCENERY);
          float       pick = (float)(rnd.next() * 100 / FOREST_RAND_DIVISOR);
          size_t      i    = 0;
          for (; i < layer.trees.size(); ++i) {
            pick -= layer.percent[i];
            if (pick <= 0.0f) break;
          }
          if (i == layer.trees.size()) continue;
          const float q = (float)(rnd.next() * 1 / FOREST_RAND_DIVISOR);
          if (!(q < d)) continue;
          const tree_info_struct& tree = layer.trees[i];
          const float H = tree.min_height +
                          (float)((float)rnd.next() * (tree.max_height - tree.min_height) / FOREST_RAND_DIVISOR);
          if (forest_build_tree(tree, X, Z, G, H, xyz, sts)) inExtrudeFunc(3, 12, xyz, sts, 0.0f, f.max_lod, inRef);
        }
        inExtrudeFunc(7, 0, nullptr, nullptr, 0.0f, 0.0f, inRef);
      }
    }
    z += zs;
    raster.AdvanceScanline(z);
  }
}
