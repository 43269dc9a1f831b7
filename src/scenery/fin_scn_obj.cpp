// fin_scn_obj.cpp -- finishing a tile's roads and objects: road layers with
// their extruded patches, an object on every navigation aid of the tile,
// one object layer per day texture, and every placement filed in its
// layer's object index.
// Runs: main thread only, once per tile from the tile readers, after the
// terrain and the ground-height patches are in place.
// Reads: vec_nav, vec_mod, the loaded terrain (return_terrain_y slot 26).
// Writes: the tile's layers and indexes, vec_mod (NAVAID objects), xer.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <list>

#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "nav/io_apt_nav.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "scenery/road_extrude.h"
#include "shell/hl_xdl.h"
#include "shell/texman.h"

// Turns the road definitions and navigation aids of one tile into filled layers. Road extrusion
// and the navigation-aid pass both append to two shared collections: the list of placements and
// the map from a model's day texture to its night texture. Only when both have run are the object
// layers found or built from that map, and only then is each placement looked up by its day
// texture and filed. The order matters, because a texture recorded after the layer step would have
// no layer and its placements would be dropped.
static const char* const kFinObjSrc = "fin_scn";

constexpr int kPowerLineSlot = 354;  // the road texture whose layer takes projected coordinates
constexpr int kTerrainSlot   = 26;   // return_terrain_y's slot for scenery placements

// Slot numbers come from models and road definitions; one the texture
// manager never made reads as opaque.
static bool slot_has_alpha(int slot) { return slot > 0 && (size_t)slot < tman.ref_dat.size() && tman.has_alpha(slot); }

// The whole degrees are widened to double because the formats use %2.0f and %3.0f; a format passed
// here must take exactly two floating-point values.
static void show_progress(const char* format, int lat_file, int lon_file) {
  char line[128];
  std::snprintf(line, sizeof line, format, (double)lat_file, (double)lon_file);
  MACIBM_showinit(line);
}

// The index only varies the NDB model: 7 % 3 is 1, giving NDB_2. The unsigned cast keeps a
// negative index inside the table. An unknown type gives nullptr, which place_navaids treats as
// fatal.
const char* NAVAID_object_path(int type, int index) {
  static const char* const kNDB[3] = {"lib/airport/NAVAIDS/NDB_1.obj", "lib/airport/NAVAIDS/NDB_2.obj",
                                      "lib/airport/NAVAIDS/NDB_3.obj"};
  switch (type) {
    case 2:
      return kNDB[(unsigned)index % 3u];
    case 3:
      return "lib/airport/NAVAIDS/VOR.obj";
    case 4:
    case 5:
      return "lib/airport/NAVAIDS/ILS.obj";
    case 6:
      return "lib/airport/NAVAIDS/glideslope.obj";
    case 7:
    case 12:
    case 13:
      return "lib/airport/NAVAIDS/Marker1.obj";
    case 8:
    case 9:
      return "lib/airport/NAVAIDS/Marker2.obj";
    default:
      return nullptr;
  }
}

// Only type 6 is moved, to a mast beside the course; other types keep their own position.
void NAVAID_object_latlon(const vec_nav_struct& n, double* lat, double* lon) {
  *lat = n.lat, *lon = n.lon;
  // The bound also keeps llround's argument within the range of its result, since converting a
  // larger or non-finite value is not defined.
  if (n.type != 6 || !std::isfinite(n.psi_true) || std::fabs(n.psi_true) > 1.0e9f) return;
  // The course is the last three whole digits of the packed value.
  const double course = (double)(std::llround((double)n.psi_true) % 1000);
  // Ninety degrees left of the course: a packed 300123 gives course 123 and a bearing of 33
  // degrees, so the cosine moves the mast north and the sine east.
  const double left   = (course - 90.0) * 3.14159265358979323846 / 180.0;
  const double m_deg  = 111120.0;  // metres in a degree of latitude
  // The floor of 0.05 takes over beyond about 87 degrees of latitude, where the division would
  // otherwise blow up the longitude step.
  const double coslat = std::max(0.05, std::cos(n.lat * 3.14159265358979323846 / 180.0));
  *lat += GLIDE_SLOPE_MAST_SIDE_M * std::cos(left) / m_deg;
  *lon += GLIDE_SLOPE_MAST_SIDE_M * std::sin(left) / (m_deg * coslat);
}

// Callback for ExtrudeArea. The two void pointers are cast unchecked, so the caller must pass the
// placement list first and the texture map second. If two models share a day texture, the later
// one's night texture replaces the earlier.
void ReceiveObjFunc(double x, double y, double z, double r, bool calc_y, int obj, void* inRef, void* inRef2) {
  std::vector<io_objct_struct>& objects  = *(std::vector<io_objct_struct>*)inRef;
  std::map<int, int>&           tex_refs = *(std::map<int, int>*)inRef2;
  io_objct_struct&              o        = objects.emplace_back();
  o.M_DSF                                = obj;
  o.xyz[0]                               = (float)x;
  o.xyz[1]                               = (float)y;
  o.xyz[2]                               = (float)z;
  o.psi                                  = (float)r;
  // With 1, the final loop takes the height from the terrain and ignores y.
  o.calc_y                               = calc_y ? 1 : 0;
  // A model outside the table has no textures to record; bucketing drops it.
  if (obj >= 0 && (size_t)obj < vec_mod.size())
    tex_refs[vec_mod[(size_t)obj].tex_ref_1] = vec_mod[(size_t)obj].tex_ref_2;
}

// Road layers and their patches.
static void bucket_roads(xdeg_struct* degree, float min_x, float max_x, float min_z, float max_z,
                         std::vector<io_objct_struct>& object_instances, std::map<int, int>& tex_refs,
                         RoadDef_t& inDef) {
  // Without road textures ExtrudeArea never runs, so the roads add no objects either.
  if (inDef.texes.empty()) return;
  const Point2              bmin{min_x, min_z}, bmax{max_x, max_z};
  std::vector<xlay_struct*> layers;
  for (size_t l = 0; l < inDef.texes.size(); ++l) {
    const int    tex    = inDef.texes[l];
    // The lit and offset lists may be shorter than the texture list; a missing entry counts as 0.
    const int    lit    = l < inDef.texes_lit.size() ? inDef.texes_lit[l] : 0;
    const int    offset = l < inDef.offsets.size() ? inDef.offsets[l] : 0;
    int          made   = 0;
    xlay_struct* layer  = UTIL_find_build_layer(degree, tex, 0, lit, 0, 1, 0, slot_has_alpha(tex) ? 7 : 4, 1, offset,
                                               tex == kPowerLineSlot ? 1 : 0, 0, lit != 0 ? 1 : 0, 0, 0, &made, 0);
    if (made) layer->dl_group = xdl_allocate_group(0, 0);
    // Set up only while empty, so a layer that already has patches filed keeps them.
    if (layer->scene_buckets.mItems.empty()) layer->scene_buckets.Reset(XDEG_LEVELS, bmin, bmax, XDEG_PATCH_MODE);
    // Entry l must stay the layer of texture l, because the extrusion loop uses the same index for
    // both.
    layers.push_back(layer);
  }
  for (size_t l = 0; l < layers.size(); ++l) {
    // A fresh helper for each texture keeps one layer's patches out of the next.
    extrude_helper helper;
    SetupExtrusionHelper(64, 64, min_x, min_z, max_x, max_z, &helper);
    degree->road_data.ExtrudeArea((int)l, inDef, 0, 0, ExtrudeToPatch, ReceiveObjFunc, &helper, &object_instances,
                                  &tex_refs);
    // Builds the display lists in the layer's group and inserts the patches into its index, so
    // both must have been set up in the first loop.
    BucketExtrusion(layers[l], &helper);
  }
}

// An object on every navigation aid strictly inside the tile.
static void place_navaids(int lat_file, int lon_file, std::vector<io_objct_struct>& object_instances,
                          std::map<int, int>& tex_refs) {
  // The first four entries of vec_nav get no object.
  for (size_t i = 4; i < vec_nav.size(); ++i) {
    const vec_nav_struct& n = vec_nav[i];
    // An aid exactly on a whole degree gets no object from the tile on either side. The test uses
    // the aid's own position, before a glideslope mast is moved.
    if (!(n.lat > lat_file && n.lat < lat_file + 1 && n.lon > lon_file && n.lon < lon_file + 1)) continue;
    double lat, lon, x, y, z;
    NAVAID_object_latlon(n, &lat, &lon);
    // Only x and z are used; the placement asks for the terrain height instead of y.
    xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, n.ele_mtrs);
    const char* path = NAVAID_object_path(n.type, (int)i);
    if (!path) {
      __MACIBM_alert(0, "I got a NAVAID type that I can not find an object for!", "", "", "", ALERT_FATAL, kFinObjSrc,
                     __LINE__);
      std::abort();
    }
    // Type 6 packs more than a heading into psi_true, so it is not passed on as a rotation.
    const float psi = (n.type == 4 || n.type == 5) ? n.psi_true : 0.0f;
    const int   M   = build_obs_lib(path);
    if (M == -1) {
      __MACIBM_alert(0, "Unable to load object", "", "", path, ALERT_FATAL, kFinObjSrc, __LINE__);
      std::abort();
    }
    // Without this entry the model's day texture might get no layer, and the placement would be
    // dropped.
    tex_refs[vec_mod[(size_t)M].tex_ref_1] = vec_mod[(size_t)M].tex_ref_2;
    object_instances.push_back(io_objct_struct{M, {(float)x, 0.0f, (float)z}, psi, 1});
  }
}

// Placements already in object_instances on entry are filed too, provided tex_refs holds their day
// textures.
void bucket_roads_and_objects(xdeg_struct* degree, int lat_file, float min_x, float max_x, int lon_file, float min_z,
                              float max_z, std::vector<io_objct_struct>& object_instances, std::map<int, int>& tex_refs,
                              RoadDef_t& inDef, void*, void*) {
  show_progress("Will bucket roads and objects lat=%2.0f, lon=%3.0f.", lat_file, lon_file);
  show_progress("Will bucket vectors lat=%2.0f, lon=%3.0f.", lat_file, lon_file);
  bucket_roads(degree, min_x, max_x, min_z, max_z, object_instances, tex_refs, inDef);

  show_progress("Will build NAVAIDs file lat=%2.0f, lon=%3.0f.", lat_file, lon_file);
  place_navaids(lat_file, lon_file, object_instances, tex_refs);

  show_progress("Will find tex layers file lat=%2.0f, lon=%3.0f.", lat_file, lon_file);
  const Point2                bmin{min_x, min_z}, bmax{max_x, max_z};
  std::map<int, xlay_struct*> day_layer;
  for (const auto& [d, n] : tex_refs) {
    // Day and night textures share one layer, so alpha in either decides for both.
    const bool   alpha = slot_has_alpha(d) || slot_has_alpha(n);
    int          made  = 0;
    xlay_struct* layer =
        UTIL_find_build_layer(degree, d, 0, n, 0, 0, 0, alpha ? 7 : 4, 0, 0, 0, 0, n != 0 ? 1 : 0, 0, 0, &made, 0);
    if (made) layer->dl_group = xdl_allocate_group(0, 0);
    if (layer->objct_buckets.mItems.empty()) layer->objct_buckets.Reset(XDEG_LEVELS, bmin, bmax, XDEG_OBJCT_MODE);
    // Keyed by day texture alone, matching the lookup by tex_ref_1 below.
    day_layer[d] = layer;
  }

  show_progress("Will bucket objects file lat=%2.0f, lon=%3.0f.", lat_file, lon_file);
  int dropped = 0;
  for (const io_objct_struct& o : object_instances) {
    // A model of -1 is skipped without being counted as dropped.
    if (o.M_DSF == -1) continue;
    // A non-finite y is rejected only when it would be used, not when the terrain supplies the
    // height.
    if (o.M_DSF < 0 || (size_t)o.M_DSF >= vec_mod.size() || !std::isfinite(o.xyz[0]) || !std::isfinite(o.xyz[2]) ||
        (!o.calc_y && !std::isfinite(o.xyz[1]))) {
      ++dropped;
      continue;
    }
    const auto it = day_layer.find(vec_mod[(size_t)o.M_DSF].tex_ref_1);
    if (it == day_layer.end()) {
      ++dropped;
      continue;
    }
    // Not freed here: the pointer is handed to the layer's index by Insert.
    scene_objct_struct* s = new scene_objct_struct;
    s->M_SIM              = o.M_DSF;
    s->xyz[0]             = o.xyz[0];
    s->xyz[2]             = o.xyz[2];
    s->xyz[1]             = o.calc_y ? return_terrain_y(o.xyz[0], o.xyz[2], kTerrainSlot) : o.xyz[1];
    s->psi                = o.psi;
    s->the                = 0;
    s->phi                = 0;
    it->second->objct_buckets.Insert(s);
  }
  // One log line for the tile, however many placements were dropped.
  if (dropped)
    xer << "bucket_roads_and_objects: lat=" << lat_file << ", lon=" << lon_file << " dropped " << dropped
        << " placement(s) without a loaded model, a finite position or a "
           "layer\n";

  show_progress("Did bucket roads and objects file lat=%2.0f, lon=%3.0f.", lat_file, lon_file);
}
