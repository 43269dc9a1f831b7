// io_env_roads.cpp -- the objects and linear features of an Earth ENV tile:
// placement records for the bucketing step, and roads and power lines added
// to the tile's road graph with shape points that follow the terrain.
// Runs: main thread, inside read_ENV_file after the grid (it reads the grid
// and its height lookup). Reads: the working grid, the decoded sections,
// vec_mod. Writes: the tile's road_data, the point state below (kept across
// tiles), vec_mod (models loaded on first use).

#include <algorithm>
#include <cmath>

#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "flightmodel/WPN.h"
#include "platform/sys_platform.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "scenery/io_locate.h"
#include "scenery/io_dsf.h"
#include "scenery/io_env.h"
#include "scenery/road_extrude.h"
#include "shell/texman.h"

// The alerts' source lines are part of what the user reports: fixed.
constexpr int ENV_LINE_OBJ_OUTSIDE  = 660;
constexpr int ENV_LINE_LINE_OUTSIDE = 332;

const int   kRoadTranslations[ENV_LINE_SECTIONS_MAX] = {0, 1, 2, 3, -1, -1};
const float powerline_sep                            = 500.0f;

// The current and previous point of the linear features; the cells are
// find_local_y's cache. Kept across tiles (only the cache is read before
// being set within a chain).
float    x_new, y_new, z_new, x_old, y_old, z_old;
int32_t  i_new, j_new, i_old, j_old;
int32_t  last_node_id;
float    last_xyz[3];

static int roads_planet() { return env.planet == 1 ? 1 : 0; }

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------

const char* ENV_object_path(int type, float heading) {
  switch (type) {
    case ENV_OBJ_BUILDING:
      // Taller buildings by heading band: the file's way of naming the size.
      if (heading >= 300.0f) return "lib/legacy/big_building4.obj";
      if (heading >= 250.0f) return "lib/legacy/big_building3.obj";
      if (heading >= 200.0f) return "lib/legacy/big_building2.obj";
      if (heading >= 150.0f) return "lib/legacy/big_building1.obj";
      if (heading < 150.0f) return "lib/legacy/small_building.obj";
      return "";  // NaN
    case ENV_OBJ_RADIO_TOWER: return "lib/legacy/radio_tower.obj";
    case ENV_OBJ_SMOKESTACK:
    case ENV_OBJ_COOLING: return "lib/legacy/smoke_stack.obj";
    default: return "";
  }
}

void ENV_place_objects(const ENV_Sections& s, int lat_sou, int lon_wes, const std::string& package,
                       const std::string& path, std::vector<io_objct_struct>& out, std::map<int, int>& tex_pairs) {
  const float S = (float)lat_sou, W = (float)lon_wes;
  for (const ENV_Object& o : s.objects) {
    const float h = o.psi + z_north_os(o.lat, o.lon);
    // Inside as a box, so that a NaN position is outside too.
    if (!flt_box(o.lon, o.lat, W, S, W + 1.0f, S + 1.0f))
      __MACIBM_alert(0, "Found an object outside of the ENV file!", "This is not acceptable!", "The file is", path,
                     ALERT_FATAL, "io_env", ENV_LINE_OBJ_OUTSIDE);
    int model = -1;
    if (o.type == ENV_OBJ_CUSTOM) {
      std::string p = package + "custom objects:" + o.name + ".obj";
      // The package lies inside the program's folder: relative to it.
      p.erase(0, std::min(p.size(), app_path.size()));
      model = build_obs(p, 0, 0);
    } else {
      const std::string lib = ENV_object_path(o.type, h);
      if (!lib.empty()) model = build_obs_lib(lib);
    }
    if (model < 0) continue;
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, o.lat, o.lon, 0.0);
    tex_pairs[vec_mod[(size_t)model].tex_ref_1] = vec_mod[(size_t)model].tex_ref_2;
    out.push_back(io_objct_struct{model, {(float)x, 0.0f, (float)z}, h, 1});
  }
}

// ---------------------------------------------------------------------------
// Linear features
// ---------------------------------------------------------------------------

// Points where the segment from (x_old, z_old) to (x_new, z_new) crosses
// the edges of the terrain triangles of the cells between the two points'
// cells, keyed by squared distance from the start.
void ENV_terrain_crossings(ENV_ShapePoints& buf) {
  const int   pl = roads_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  const float dx = x_new - x_old, dz = z_new - z_old;
  for (int ci = std::min(i_old, i_new); ci <= std::max(i_old, i_new); ++ci)
    for (int cj = std::min(j_old, j_new); cj <= std::max(j_old, j_new); ++cj) {
      if (ci < 0 || cj < 0 || ci > imax || cj > jmax) continue;
      const int    ci1 = std::min(ci + 1, imax), cj1 = std::min(cj + 1, jmax);
      const float* A   = plane_xyz7[ci][cj];
      // West edge, diagonal, south edge: the edges of the drawn triangles.
      const float* Bs[3] = {plane_xyz7[ci][cj1], plane_xyz7[ci1][cj1], plane_xyz7[ci1][cj]};
      for (const float* B : Bs) {
        const float ex = B[0] - A[0], ey = B[1] - A[1], ez = B[2] - A[2];
        const float D  = dx * ez - dz * ex;
        if (D == 0.0f) continue;
        const float s = (dx * (z_old - A[2]) - dz * (x_old - A[0])) / D;
        const float t = (ex * (z_old - A[2]) - ez * (x_old - A[0])) / D;
        if (!(t > 0.0f && t < 1.0f && s >= 0.0f && s <= 1.0f)) continue;
        const shape_pt_holder p{{x_old + t * dx, A[1] + s * ey, z_old + t * dz}};
        const float k1 = (p.xyz[0] - x_old) * (p.xyz[0] - x_old) + (p.xyz[2] - z_old) * (p.xyz[2] - z_old);
        const float k2 = (p.xyz[0] - x_new) * (p.xyz[0] - x_new) + (p.xyz[2] - z_new) * (p.xyz[2] - z_new);
        if (k1 > 1.0f && k2 > 1.0f) buf.emplace(k1, p);
      }
    }
}

// Intermediate pylons every powerline_sep or so, on the terrain.
void ENV_powerline_points(ENV_ShapePoints& buf) {
  const float dx = x_new - x_old, dz = z_new - z_old;
  const float L  = std::sqrt(dx * dx + dz * dz);
  const int   n  = (int)std::round(L / powerline_sep);  // halves away from zero
  int         ci = i_old, cj = j_old;
  for (int k = 1; k < n; ++k) {
    float x = x_old + dx * (float)k / (float)n, z = z_old + dz * (float)k / (float)n;
    x = std::min(std::max(x, std::min(x_old, x_new)), std::max(x_old, x_new));
    z = std::min(std::max(z, std::min(z_old, z_new)), std::max(z_old, z_new));
    const float y  = find_local_y(x, z, ci, cj);
    const float k1 = (x - x_old) * (x - x_old) + (z - z_old) * (z - z_old);
    const float k2 = (x - x_new) * (x - x_new) + (z - z_new) * (z - z_new);
    if (k1 > 1.0f && k2 > 1.0f) buf.emplace(k1, shape_pt_holder{{x, y, z}});
  }
}

void ENV_linear_features(RoadData& roads, const ENV_Sections& s, int lat_sou, int lon_wes) {
  const int   pl = roads_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  const float S = (float)lat_sou, W = (float)lon_wes;
  std::map<int64_t, int32_t> junctions;  // point code -> id, from 1 over all sections
  ENV_ShapePoints            buf;
  for (int sec = 0; sec < s.line_count; ++sec) {
    const int type  = kRoadTranslations[sec];
    bool      first = true;
    for (const ENV_Point& p : s.lines[sec]) {
      if (!flt_box(p.lon, p.lat, W, S, W + 1.0f, S + 1.0f))
        __MACIBM_alert(0, "Lat lon out of range for linear segment!", "", "", "", ALERT_FATAL, "io_env",
                       ENV_LINE_LINE_OUTSIDE);
      // The height of the nearest grid vertex south-west of the point.
      const int ci = (int)std::min(std::max((p.lon - W) * (float)imax, 0.0f), (float)imax);
      const int cj = (int)std::min(std::max((p.lat - S) * (float)jmax, 0.0f), (float)jmax);
      double    x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, p.lat, p.lon, plane_xyz7[ci][cj][1]);
      x_new = (float)x, y_new = (float)y, z_new = (float)z;
      const int32_t id = junctions.emplace(p.code, (int32_t)junctions.size() + 1).first->second;
      RoadChain_t*  chain = nullptr;
      if (type != -1) {
        const float yy = find_local_y(x_new, z_new, i_new, j_new);
        const float at[3] = {x_new, yy, z_new};
        if (!first && id != last_node_id)
          chain = roads.AddSimpleSegment(type, (uint32_t)last_node_id, (uint32_t)id, last_xyz, at, true);
        last_node_id = id;
        last_xyz[0] = at[0], last_xyz[1] = at[1], last_xyz[2] = at[2];
      }
      if (chain && chain->shape_points.empty()) {
        buf.clear();
        if (sec == ENV_LINE_POWER) ENV_powerline_points(buf);
        else ENV_terrain_crossings(buf);
        for (const auto& [key, pt] : buf) roads.AddShapePoint(chain, 1, pt.xyz);
      }
      x_old = x_new, y_old = y_new, z_old = z_new;
      i_old = i_new, j_old = j_new;
      first = p.last;
    }
  }
}

// ---------------------------------------------------------------------------
// Finishing
// ---------------------------------------------------------------------------

// The legacy network definition last read, for the tiles after it: every
// ENV tile reads the same file, and a read locates and maps it and locates
// its images and objects again. Emptied before each read, so that a read
// ended by a fatal alert leaves nothing to copy.
namespace {
struct LegacyNetCache {
  bool        valid = false;
  std::string path;
  int64_t     size = 0, stamp = 0;
  RoadDef_t   def;
  // What the read loaded: each slot with its image's path and change count,
  // each model with its path. A slot emptied or refilled, or a model list
  // forgotten, since then would give another definition.
  struct Slot {
    int32_t     slot;
    uint32_t    changes;
    std::string image;
  };
  std::vector<Slot>                            slots;
  std::vector<std::pair<int32_t, std::string>> models;
  int                                          file_reads = 0;
};
LegacyNetCache legacy_net;

bool legacy_net_still_loaded(const LegacyNetCache& c) {
  for (const LegacyNetCache::Slot& s : c.slots)
    if ((size_t)s.slot >= tman.ref_dat.size() || tman.changes(s.slot) != s.changes ||
        tman.ref_dat[(size_t)s.slot].hard_path != s.image)
      return false;
  for (const auto& [model, path] : c.models)
    if ((size_t)model >= vec_mod.size() || vec_mod[(size_t)model].path != path) return false;
  return true;
}

void legacy_net_remember(LegacyNetCache& c, const RoadDef_t& def) {
  c.def = def;
  c.slots.clear();
  c.models.clear();
  // Only the slots the file's image lines loaded: the wire layer's slot
  // after them is the program's own.
  auto slot = [&](int32_t s) {
    if (s > 0 && (size_t)s < tman.ref_dat.size())
      c.slots.push_back({s, tman.changes(s), tman.ref_dat[(size_t)s].hard_path});
  };
  for (size_t k = 0; k < def.texes.size() && k < def.texes_str.size(); ++k) slot(def.texes[k]);
  for (size_t k = 0; k < def.texes_lit.size() && k < def.texes_lit_str.size(); ++k) slot(def.texes_lit[k]);
  for (const auto& [id, type] : def.road_types)
    for (const RoadDef_t::ObjSpec& o : type.objects)
      if (o.model_index >= 0 && (size_t)o.model_index < vec_mod.size())
        c.models.emplace_back(o.model_index, vec_mod[(size_t)o.model_index].path);
}
}  // namespace

int ENV_legacy_net_file_reads() { return legacy_net.file_reads; }

bool ENV_read_legacy_net(RoadDef_t& def, const std::string& path) {
  int64_t size = 0, stamp = 0;
  const bool known = SYS_file_stamp(SYS_map_path(path.c_str()).c_str(), &size, &stamp) && stamp != 0;
  LegacyNetCache& c = legacy_net;
  if (known && c.valid && c.path == path && c.size == size && c.stamp == stamp && legacy_net_still_loaded(c)) {
    def = c.def;
    return true;
  }
  c.valid = false;
  ++c.file_reads;
  if (!def.ReadFromDef(path.c_str())) return false;
  if (known) {
    legacy_net_remember(c, def);
    c.path = path, c.size = size, c.stamp = stamp, c.valid = true;
  }
  return true;
}

constexpr int ENV_LINE_NO_NET  = 1334;
constexpr int ENV_LINE_BAD_NET = 1336;
constexpr int ENV_RES_ROADS    = 4;  // resource type of a road network definition

void ENV_finish_roads(xdeg_struct* d, int lat_sou, int lon_wes, const xdeg_extent& e,
                      std::vector<io_objct_struct>& objects, std::map<int, int>& tex_pairs) {
  // Every ENV tile (Mars too) draws its roads with the legacy network.
  static const char* const kNet = "lib/legacy/roads.net";
  std::string              net;
  DSF_LocateResourcePrimary(ENV_RES_ROADS, kNet, "", true, net);
  if (net.empty())
    __MACIBM_alert(0, "Could not locate network defs", "", "", kNet, ALERT_FATAL, "io_env", ENV_LINE_NO_NET);
  if (!ENV_read_legacy_net(d->road_def, net))
    __MACIBM_alert(0, "Could not load network def!", "", "", net, ALERT_FATAL, "io_env", ENV_LINE_BAD_NET);
  const float x0 = (float)e.min.x, x1 = (float)e.max.x, z0 = (float)e.min.y, z1 = (float)e.max.y;
  d->road_data.ProcessChains(true, x0, x1, z0, z1);
  bucket_roads_and_objects(d, lat_sou, x0, x1, lon_wes, z0, z1, objects, tex_pairs, d->road_def, nullptr, nullptr);
}
