// io_scn.cpp -- the life of one tile of the loaded scenery grid: the load
// cycle (IO_scene), clearing, finishing (bucket summaries, sphere
// hierarchy, visibility state) and the flat default tile of sea-level water.
// Runs: main thread only, during a region load.
// Reads: env (region), con, flt[0].y_agl_mtr, stg.store_geo_in_VRAM,
// scenery_packages, scn_path. Writes: the tile, ren (the terrain-query
// caches), the seam table (through handle_edge).

#include "scenery/io_scn.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_xdeg.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"
#include "scenery/io_dsf.h"
#include "scenery/io_env.h"

// ---------------------------------------------------------------------------
// [SECTION] The load cycle
// ---------------------------------------------------------------------------

// The tile's degree as its files name it: lat clamped to -90 .. 90, lon
// into -179 .. 180 by whole turns (-180 becomes 180, 181 becomes -179).
static void file_degree(int& lat, int& lon) {
  lat = lat < -90 ? -90 : lat > 90 ? 90 : lat;
  if (lon < -179 || lon > 180) {
    const int64_t r = ((int64_t)lon + 179) % 360;
    lon             = (int)((r + 360) % 360) - 179;
  }
}

// No file is read from 100,000 ft above the ground up.
static bool may_read_files() { return (double)flt[0].y_agl_mtr < (double)con.fttomtrs * 100000.0; }

void IO_scene(int mode, int lat, int lat_os, int lon, int lon_os) {
  char line[96];
  std::snprintf(line, sizeof line, "Will read scenery file lat=%2.0f, lon=%3.0f.", (double)lat, (double)lon);
  MACIBM_showinit(line);
  file_degree(lat, lon);
  if (mode == 1)
    __MACIBM_alert(0, "DSF-file saving not yet supported!", "", "", "", ALERT_INFORM2, "io_scn", 362);
  if (mode != 0) return;
  if (lon_os < 0 || lon_os >= XDEG_LON_TILES || lat_os < 0 || lat_os >= XDEG_LAT_TILES) return;
  xdeg_struct* tile = &xdeg[lon_os][lat_os];

  const bool may_read = may_read_files();
  clear_degree(tile);
  bool filled = false;
  if (may_read) {
    // Packages in priority order, each its DSF tile before its ENV tile,
    // then the program's own resources the same way.
    for (const std::string& pkg : scenery_packages) {
      if (read_DSF_file(lat, lat_os, lon, lon_os, pkg) || read_ENV_file(lat, lat_os, lon, lon_os, pkg)) {
        filled = true;
        break;
      }
    }
    if (!filled)
      filled = read_DSF_file(lat, lat_os, lon, lon_os, scn_path) || read_ENV_file(lat, lat_os, lon, lon_os, scn_path);
  }
  if (!filled) make_DEF_file(lat, lat_os, lon, lon_os);
  finish_degree(tile);
}

std::vector<TerrainImage> IO_scene_terrain_images(const IO_scene_tile* tiles, int count) {
  std::vector<TerrainImage> images;
  if (!may_read_files()) return images;
  std::set<std::string> seen_defs;
  for (int k = 0; k < count; k++) {
    int lat = tiles[k].lat, lon = tiles[k].lon;
    file_degree(lat, lon);
    // The packages in IO_scene's order; the first with a file is the one
    // read (a file that then fails to load costs only its decodes).
    bool found = false;
    for (const std::string& pkg : scenery_packages)
      if ((found = DSF_list_terrain_images(lat, lon, pkg, seen_defs, images))) break;
    if (!found) DSF_list_terrain_images(lat, lon, scn_path, seen_defs, images);
  }
  return images;
}

// ---------------------------------------------------------------------------
// [SECTION] Clearing and finishing a tile
// ---------------------------------------------------------------------------

void clear_degree(xdeg_struct* tile) {
  tile->road_def.Clear();
  tile->road_data.Clear();
  tile->sphere_hash.clear();
  // Each patch and object is freed once, here; the layers' own destructors
  // free none.
  for (xlay_struct& layer : tile->tex_layers) {
    // A group that no finished list holds yet (sized by the tile reader,
    // never filled) belongs to the layer alone; a held one goes with its
    // last list.
    if (layer.dl_group && layer.dl_group->ref_count == 0) xdl_destroy_group(layer.dl_group);
    layer.dl_group = nullptr;
    layer.scene_buckets.RemoveAllAndDestroy();
    layer.objct_buckets.RemoveAllAndDestroy();
  }
  tile->tex_layers.clear();
  TolvBuckets<ytest_patch_struct*, ytest_patch_bucket_traits>& yb = tile->ytest_buckets;
  yb.RemoveAllAndDestroy();
  yb.Reset((unsigned)yb.mItems.size(), yb.mMin, yb.mMax, yb.mMode);
  tile->vec_ins.clear();
  tile->vec_hwy_car.clear();

  // The caches point into the patches just freed.
  std::memset(ren.is_set, 0, sizeof(ren.is_set));
  std::memset(ren.is_wet, 0, sizeof(ren.is_wet));
  std::memset(ren.i_lat, 0, sizeof(ren.i_lat));
  std::memset(ren.i_lon, 0, sizeof(ren.i_lon));
  std::memset(ren.i_patch, 0, sizeof(ren.i_patch));
  std::memset(ren.i_pol, 0, sizeof(ren.i_pol));
  std::memset(ren.i_geo0, 0, sizeof(ren.i_geo0));
  std::memset(ren.i_geo1, 0, sizeof(ren.i_geo1));
  std::memset(ren.i_geo2, 0, sizeof(ren.i_geo2));
  std::memset(ren.apt_wrl, 0, sizeof(ren.apt_wrl));
  std::memset(ren.rwy_wrl, 0, sizeof(ren.rwy_wrl));
  std::memset(ren.rwy_geo, 0, sizeof(ren.rwy_geo));
  std::memset(ren.rwy_pol, 0, sizeof(ren.rwy_pol));
}

void finish_degree(xdeg_struct* tile) {
  // Geometry goes to buffer objects once per layer; a group without lists
  // is destroyed and the layer keeps its place without one.
  for (xlay_struct& layer : tile->tex_layers)
    if (layer.dl_group) layer.dl_group = xdl_finalize_group(layer.dl_group, stg.store_geo_in_VRAM);

  // Bucket summaries, deepest level first, into the layers and sphere_hash.
  tile->sphere_hash.clear();
  for (xlay_struct& layer : tile->tex_layers) {
    layer.scene_buckets_max_layer = 0;
    layer.scene_buckets_max_lod   = 0;
    for (size_t L = layer.scene_buckets.mItems.size(); L-- > 0;)
      for (const auto& cell : layer.scene_buckets.mItems[L])
        UTIL_compute_patch_bucketsize(((uint32_t)L << 24) | cell.first, &layer, tile);
    layer.objct_buckets_max_layer = 0;
    layer.objct_buckets_max_lod   = 0;
    for (size_t L = layer.objct_buckets.mItems.size(); L-- > 0;)
      for (const auto& cell : layer.objct_buckets.mItems[L])
        UTIL_compute_instance_bucketsize(((uint32_t)L << 24) | cell.first, &layer, tile);
  }

  // The sphere hierarchy: each cell of levels 5 to 0 bounds its four
  // children, the deeper level done first so every parent sees them whole.
  for (int L = XDEG_LEVELS - 2; L >= 0; L--) {
    const uint32_t side = 1u << L;
    for (uint32_t n = side * side; n-- > 0;) {
      const uint32_t id = ((uint32_t)L << 24) | n;
      Sphere3        grow = tile->sphere_hash[id];
      for (uint32_t k = 0; k < 4; k++) {
        const auto child = tile->sphere_hash.find(TolvBucket_GetChild(id, k));
        if (child != tile->sphere_hash.end()) ExtendBoundingSphereToSphere(child->second, grow);
      }
      tile->sphere_hash[id] = grow;
    }
  }
  tile->visibles.Reset(XDEG_LEVELS);
}

// ---------------------------------------------------------------------------
// [SECTION] The default tile
// ---------------------------------------------------------------------------

namespace {

constexpr int DEF_COLS = 32;  // cells along longitude
constexpr int DEF_ROWS = 40;  // cells along latitude
constexpr int DEF_PATCH = 4;  // cells per patch side

struct def_point {
  d3_struct pos;
  d3_struct nrm;
};

}  // namespace

int make_DEF_file(int lat, int lat_os, int lon, int lon_os) {
  xdeg_struct& tile = xdeg[lon_os][lat_os];
  const int    P    = env.planet == 1 ? 1 : 0;
  const float  clon = env.lon_wes + lon_secs_os[P], clat = env.lat_sou + lat_secs_os[P];

  // Extent: the corners and edge middles at sea level, 100 m around.
  double lo_x = 9.9e20, hi_x = -9.9e20, lo_z = 9.9e20, hi_z = -9.9e20;
  for (const double plat : {(double)lat, (double)lat + 1.0})
    for (const double plon : {(double)lon, (double)lon + 0.5, (double)lon + 1.0}) {
      double x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, plat, plon, 0.0);
      lo_x = std::fmin(lo_x, x), hi_x = std::fmax(hi_x, x);
      lo_z = std::fmin(lo_z, z), hi_z = std::fmax(hi_z, z);
    }
  const xdeg_extent ext{{(double)(float)(lo_x - 100.0), (double)(float)(lo_z - 100.0)},
                        {(double)(float)(hi_x + 100.0), (double)(float)(hi_z + 100.0)}};

  // The one layer, drawn as water.
  tile.tex_layers.emplace_back();
  xlay_struct& layer    = tile.tex_layers.back();
  layer.plane_tex_ref   = 128;
  layer.on_sectional    = 1;
  layer.before_airports = 1;
  layer.alpha_blnd_mode = 4;
  layer.project_texes   = 1;
  layer.dl_group        = xdl_allocate_group(0, 0);
  XDEG_reset_patches(layer, ext);
  XDEG_reset_ytest(tile, ext);

  // The grid: single-precision latitudes and longitudes held to the tile,
  // so the last column and row lie exactly on its east and north edges.
  static def_point grid[DEF_COLS + 1][DEF_ROWS + 1];
  const float      flon = (float)lon, flat = (float)lat;
  for (int i = 0; i <= DEF_COLS; i++)
    for (int j = 0; j <= DEF_ROWS; j++) {
      float plon = flon + (float)i * (1.0f / DEF_COLS), plat = flat + (float)j * (1.0f / DEF_ROWS);
      plon       = plon < flon ? flon : plon > flon + 1.0f ? flon + 1.0f : plon;
      plat       = plat < flat ? flat : plat > flat + 1.0f ? flat + 1.0f : plat;
      double x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, plat, plon, 0.0);
      def_point& g = grid[i][j];
      g.pos        = {{(float)x, (float)y, (float)z}};
      // Normals lean away from the region's centre, as the sphere does.
      const float nx = std::sin((plon - clon) * con.degtorad), nz = -std::sin((plat - clat) * con.degtorad);
      g.nrm          = {{nx, std::sqrt(1.0f - nx * nx - nz * nz), nz}};
    }

  for (int a = 0; a < DEF_COLS; a += DEF_PATCH)
    for (int b = 0; b < DEF_ROWS; b += DEF_PATCH) {
      auto* patch         = new scene_patch_struct{};
      patch->dis_near_sqr = -1.0f;
      patch->dis_far_sqr  = -1.0f;
      patch->temp         = new scene_patch_struct_temp{};
      scene_patch_struct_temp& t = *patch->temp;
      t.min_x = t.min_y = t.min_z = 9.9e9f;
      t.max_x = t.max_y = t.max_z = -9.9e9f;
      t.pre_dl                    = nullptr;
      t.scene_pol.reserve(2 * DEF_PATCH * DEF_PATCH);
      auto* ytest          = new ytest_patch_struct{};
      ytest->patch_surface = SURFACE_WATER;
      ytest->ytest_pol.reserve(2 * DEF_PATCH * DEF_PATCH);

      for (int c = 0; c < DEF_PATCH; c++)
        for (int d = 0; d < DEF_PATCH; d++) {
          const int i = a + c, j = b + d;
          const int tri[2][3][2] = {{{i, j}, {i, j + 1}, {i + 1, j + 1}}, {{i, j}, {i + 1, j + 1}, {i + 1, j}}};
          for (const auto& corners : tri) {
            scene_pol_struct pol{};
            pol.pol_type = 4;
            pol.geo.resize(3);
            pol.nrm.resize(3);
            ytest_pol_struct ypol;
            ypol.geo.resize(3);
            for (int v = 0; v < 3; v++) {
              const int  gi = corners[v][0], gj = corners[v][1];
              d3_struct  pos = grid[gi][gj].pos;
              d3_struct  nrm = grid[gi][gj].nrm;
              // Seams: record the east and north edges; match the west and
              // south ones onto the neighbour's records (position only).
              if (gi == DEF_COLS) handle_edge(lon_os, lat_os, &pos, &nrm, 1);
              if (gj == DEF_ROWS) handle_edge(lon_os, lat_os, &pos, &nrm, 2);
              if (gi == 0 && lon_os > 0) {
                d3_struct ignored = nrm;
                handle_edge(lon_os, lat_os, &pos, &ignored, 3);
              }
              if (gj == 0 && lat_os > 0) {
                d3_struct ignored = nrm;
                handle_edge(lon_os, lat_os, &pos, &ignored, 4);
              }
              pol.geo[(size_t)v]  = pos;
              pol.nrm[(size_t)v]  = nrm;
              ypol.geo[(size_t)v] = pos;
              t.min_x = std::fmin(t.min_x, pos.xyz[0]), t.max_x = std::fmax(t.max_x, pos.xyz[0]);
              t.min_y = std::fmin(t.min_y, pos.xyz[1]), t.max_y = std::fmax(t.max_y, pos.xyz[1]);
              t.min_z = std::fmin(t.min_z, pos.xyz[2]), t.max_z = std::fmax(t.max_z, pos.xyz[2]);
            }
            t.scene_pol.push_back(std::move(pol));
            ytest->ytest_pol.push_back(std::move(ypol));
          }
        }

      ytest->min_x = t.min_x, ytest->min_y = t.min_y, ytest->min_z = t.min_z;
      ytest->max_x = t.max_x, ytest->max_y = t.max_y, ytest->max_z = t.max_z;
      tile.ytest_buckets.Insert(ytest);
      UTIL_build_DL(&layer, patch);
      layer.scene_buckets.Insert(patch);
    }
  return 1;
}
