// io_scn.cpp -- clearing one tile of the loaded scenery grid.
// Runs: main thread only, before a tile is reloaded and when the region moves.
// Writes: the tile, ren (the terrain-query caches).

#include "scenery/io_scn.h"

#include <cstring>

#include "core/hl_types.h"
#include "core/hl_types_xdeg.h"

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
