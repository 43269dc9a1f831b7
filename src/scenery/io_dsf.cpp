// io_dsf.cpp -- the DSF tile loader: the load state, the definition,
// property, network and pass callbacks, read_DSF_file with its finishing
// steps, and scenery-local coordinates.
// Runs: main thread only. Reads: env, con, app_path, stg. Writes: xdeg (one tile
// per call), vec_mod and the texture manager (through the definitions), xer
// (one line per failed or mended tile), the tile context globals.
//
// [SECTION] Coordinates  [SECTION] Layers  [SECTION] Load state
// [SECTION] Definitions  [SECTION] Properties and passes  [SECTION] Tile

#include "scenery/io_dsf.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <list>
#include <locale>
#include <sstream>

#include "core/load_close.h"
#include "core/0_math_utils.h"
#include "core/0_math_trig.h"
#include "core/IO_UTILS.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "core/mem_map.h"
#include "core/terrain_query.h"
#include "platform/sys_platform.h"
#include "scenery/DSFLib.h"
#include "scenery/IO_OBJ.h"
#include "scenery/io_locate.h"
#include "core/hl_alert.h"
#include "shell/texman.h"

static const char* const kDsfSrc = "io_dsf";

int32_t g_lat_file = 0, g_lon_file = 0, g_lat_os = 0, g_lon_os = 0;

// ---------------------------------------------------------------------------
// [SECTION] Coordinates
// ---------------------------------------------------------------------------

void xyz_with_latlonel(float* x, float* y, float* z, double lat, double lon, double ele) {
  double dx, dy, dz;
  xdob_xyz_with_latlonel(&dx, &dy, &dz, lat, lon, ele);
  *x = (float)dx;
  *y = (float)dy;
  *z = (float)dz;
}

// ---------------------------------------------------------------------------
// [SECTION] Layers
// ---------------------------------------------------------------------------

xlay_struct* UTIL_find_build_layer(xdeg_struct* ioDegree, int plane_tex_ref, int compo_tex_ref, int night_tex_ref,
                                   int plane_bor_ref, uint8_t on_sectional, uint8_t before_airports,
                                   int alpha_blnd_mode, uint8_t two_sided, int poly_offset, uint8_t project_texes,
                                   uint8_t composite_texes, uint8_t has_night_lite, uint8_t has_border_mask,
                                   uint8_t zap_base_alpha, int* out_made_new, int force_new) {
  if (out_made_new) *out_made_new = 0;
  if (!force_new) {
    for (xlay_struct& l : ioDegree->tex_layers)
      if (l.plane_tex_ref == plane_tex_ref && l.compo_tex_ref == compo_tex_ref && l.night_tex_ref == night_tex_ref &&
          l.plane_bor_ref == plane_bor_ref && l.on_sectional == on_sectional &&
          l.before_airports == before_airports && l.alpha_blnd_mode == alpha_blnd_mode && l.two_sided == two_sided &&
          l.poly_offset == poly_offset && l.project_texes == project_texes && l.composite_texes == composite_texes &&
          l.has_night_lite == has_night_lite && l.has_border_mask == has_border_mask &&
          l.zap_base_alpha == zap_base_alpha)
        return &l;
  }
  xlay_struct& l    = ioDegree->tex_layers.emplace_back();
  l.plane_tex_ref   = plane_tex_ref;
  l.compo_tex_ref   = compo_tex_ref;
  l.night_tex_ref   = night_tex_ref;
  l.plane_bor_ref   = plane_bor_ref;
  l.on_sectional    = on_sectional;
  l.before_airports = before_airports;
  l.alpha_blnd_mode = alpha_blnd_mode;
  l.two_sided       = two_sided;
  l.poly_offset     = poly_offset;
  l.project_texes   = project_texes;
  l.composite_texes = composite_texes;
  l.has_night_lite  = has_night_lite;
  l.has_border_mask = has_border_mask;
  l.zap_base_alpha  = zap_base_alpha;
  if (out_made_new) *out_made_new = 1;
  return &l;
}

namespace {
void terrain_format(const xlay_struct* l, int& colour, int& tex1, int& tex2, uint8_t& m1, uint8_t& m2);
}

// The record size of the layout the patches' lists are made with (a water
// layer's records carry their alpha as a composite layer's do).
int DSF_layer_vertex_bytes(const xlay_struct& layer) {
  int     colour, tex1, tex2;
  uint8_t m1, m2;
  terrain_format(&layer, colour, tex1, tex2, m1, m2);
  return vertex_size_table[XDL_NORMAL | (colour ? XDL_COLOR : 0) | (tex1 ? XDL_TEX1 : 0) | (tex2 ? XDL_TEX2 : 0)];
}

// ---------------------------------------------------------------------------
// [SECTION] Load state
// ---------------------------------------------------------------------------

void DSF_CleanLoadState(DSF_LoadState* s) {
  s->do_flatten = true;
  s->pass       = 0;
  for (int i = 0; i < 3; ++i) {
    s->minxyz[i] = 9.9e9;
    s->maxxyz[i] = -9.9e9;
  }
  s->obj_count          = 0;
  s->bad_terrain_patches = 0;
  s->bad_polygon_defs    = 0;
  s->obj_pure_count     = 0;
  s->max_node_id        = 0;
  s->chain_counts[0][0] = 0;
  s->seg_open           = false;
  for (int i = 0; i < 7; ++i) {
    s->required_objs[i] = -1;
    s->required_facs[i] = -1;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Definitions
// ---------------------------------------------------------------------------

[[noreturn]] static void dsf_fatal(const std::string& l1, const std::string& l2, const std::string& l3,
                                   const std::string& l4, int line) {
  __MACIBM_alert(0, l1, l2, l3, l4, ALERT_FATAL, kDsfSrc, line);
  std::abort();  // a fatal alert never returns; a test hook throws
}

static bool ends_with(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}
static bool ends_with_nocase(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower((unsigned char)s[s.size() - n + i]) != std::tolower((unsigned char)tail[i])) return false;
  return true;
}

// One bump value to its byte: toward zero, then its low 8 bits. Not finite
// gives 0; values beyond the integer range saturate first.
static uint32_t bump_byte(double v) {
  if (!std::isfinite(v)) return 0;
  if (v >= 2147483647.0) v = 2147483647.0;
  if (v <= -2147483648.0) v = -2147483648.0;
  return (uint32_t)(int32_t)v & 0xFFu;
}

uint32_t DSF_bump_surface(const terrain_info_struct& t) {
  return bump_byte(t.bump_freq1) << 24 | bump_byte((double)t.bump_amp1 * 256.0) << 16 | bump_byte(t.bump_freq2) << 8 |
         bump_byte((double)t.bump_amp2 * 256.0);
}

static constexpr uint32_t kImageSurface = 0x01060406u;

// The region's terrain definitions (see DSF_TerrainDefBatch): by package,
// then the name as the tile gives it. Null outside a batch.
static int batch_depth = 0;
static std::map<std::string, std::map<std::string, terrain_info_struct>>* batch_defs = nullptr;

DSF_TerrainDefBatch::DSF_TerrainDefBatch() {
  if (batch_depth++ == 0) {
    batch_defs = new std::map<std::string, std::map<std::string, terrain_info_struct>>();
    io_definition_files_hold(true);
  }
}

DSF_TerrainDefBatch::~DSF_TerrainDefBatch() {
  if (--batch_depth == 0) {
    delete batch_defs;
    batch_defs = nullptr;
    io_definition_files_hold(false);
  }
}

// The definition 'name' (a .ter file) of 'package', located and read, or
// taken from the batch that read it earlier. Not found or not readable:
// fatal, as on every read.
static terrain_info_struct terrain_def(const std::string& name, const std::string& package) {
  std::map<std::string, terrain_info_struct>* defs = batch_defs ? &(*batch_defs)[package] : nullptr;
  if (defs) {
    const auto found = defs->find(name);
    if (found != defs->end()) return found->second;
  }
  std::string path;
  DSF_LocateResourcePrimary(2, name, package, true, path);
  if (path.empty()) dsf_fatal("Unable to locate terrain definition", "", "", name, 339);
  terrain_info_struct t;
  if (!io_read_terrain(path, t)) dsf_fatal("Unable to load terrain definition", "", "", name, 340);
  if (defs) defs->emplace(name, t);  // only a record read whole is kept
  return t;
}

void DSF_AcceptTerrainDef(const char* hard_path, void* inRef) {
  DSF_LoadState* s = (DSF_LoadState*)inRef;
  if (s->pass != 0) return;
  std::string name = hard_path;
  if (name == "unknown token") name = "lib/terrain/rock_gray.ter";
  s->layer_sizes_i.push_back(0);
  s->layer_sizes_i.push_back(0);
  s->layer_sizes_g.push_back(0);
  s->layer_sizes_g.push_back(0);

  xdeg_struct* d = s->degree;
  xlay_struct *base, *border;
  if (name == "water" || name == "terrain_Water") {
    base                  = UTIL_find_build_layer(d, 128, 0, 0, 0, 1, 1, 7, 0, 0, 1, 0, 0, 0, 0, nullptr, 0);
    base->layer_surface   = SURFACE_WATER;
    border                = UTIL_find_build_layer(d, 128, 0, 0, 0, 1, 1, 7, 0, 1, 1, 0, 0, 0, 0, nullptr, 0);
    border->layer_surface = SURFACE_WATER;
  } else if (name == "terrain_VirtualOrtho00" || name == "terrain_VirtualOrtho01" ||
             name == "terrain_VirtualOrtho10" || name == "terrain_VirtualOrtho11") {
    base                  = UTIL_find_build_layer(d, 0, 0, 0, 0, 0, 1, 4, 0, -1, 1, 0, 0, 0, 0, nullptr, 0);
    base->layer_surface   = SURFACE_WATER;
    border                = UTIL_find_build_layer(d, 0, 0, 0, 0, 0, 1, 4, 0, -1, 1, 0, 0, 0, 0, nullptr, 0);
    border->layer_surface = SURFACE_WATER;
  } else if (ends_with(name, ".ter")) {
    const terrain_info_struct t = terrain_def(name, s->custom_package);
    const bool     alpha   = tman.has_alpha(t.plane_tex_ref);
    const int      a1      = (t.zap_alpha == 0 && alpha) ? 7 : 4;
    const int      a2      = (t.plane_bor_ref != 0 || alpha) ? 7 : 4;
    const uint8_t  proj    = (uint8_t)t.projected;
    const uint8_t  comp    = (uint8_t)t.composite_mode;
    const uint8_t  lit     = t.night_tex_ref != 0;
    const uint8_t  zap     = (uint8_t)t.zap_alpha;
    const uint32_t surface = t.is_water ? SURFACE_WATER : DSF_bump_surface(t);
    base   = UTIL_find_build_layer(d, t.plane_tex_ref, t.compo_tex_ref, t.night_tex_ref, 0, 1, 1, a1, 0, 0, proj,
                                   (uint8_t)(comp & ~8u), lit, 0, zap, nullptr, 1);
    border = UTIL_find_build_layer(d, t.plane_tex_ref, t.compo_tex_ref, t.night_tex_ref, t.plane_bor_ref, 0, 1, a2, 0,
                                   1, proj, comp, lit, t.plane_bor_ref != 0, zap, nullptr, 1);
    for (xlay_struct* l : {base, border}) {
      l->cus_proj      = t.plane_projection;
      l->com_proj      = t.compo_projection;
      l->layer_surface = surface;
    }
  } else {
    std::string path;
    DSF_LocateResourcePrimary(1, name, s->custom_package, true, path);
    if (path.empty()) dsf_fatal("Unable to locate terrain definition", "", "", name, 365);
    const int32_t tex_ref =
        tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_AUTO | TEX_MIPMAP | TEX_CLAMP, path);
    if (tex_ref == 0) dsf_fatal("Could not load the texture!", "", "", name, 367);
    int32_t lit_ref = 0;
    if (name.size() >= 4) {
      std::string lit_name = name.substr(0, name.size() - 4) + "_LIT.png";
      std::string lit_path;
      DSF_LocateResourcePrimary(1, lit_name, s->custom_package, false, lit_path);
      if (!lit_path.empty())
        lit_ref =
            tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_AUTO | TEX_MIPMAP | TEX_CLAMP, lit_path);
    }
    const int a3 = tman.has_alpha(tex_ref) ? 7 : 4;
    base   = UTIL_find_build_layer(d, tex_ref, 0, lit_ref, 0, 1, 1, a3, 0, 0, 0, 0, lit_ref != 0, 0, 0, nullptr, 1);
    border = UTIL_find_build_layer(d, tex_ref, 0, lit_ref, 0, 1, 1, a3, 0, 1, 0, 0, lit_ref != 0, 0, 0, nullptr, 1);
    base->layer_surface   = kImageSurface;
    border->layer_surface = kImageSurface;
  }
  s->shared_layer_mapping.push_back(base);
  s->shared_layer_mapping.push_back(border);
}

void DSF_AcceptObjectDef(const char* hard_path, void* inRef) {
  DSF_LoadState* s = (DSF_LoadState*)inRef;
  if (s->pass != 0) return;
  std::vector<std::string> paths;
  DSF_LocateResourcePrimaryMultiple(3, hard_path, s->custom_package, true, paths);
  if (paths.empty()) dsf_fatal("Unable to locate object definition", "", "", hard_path, 410);
  s->DSF_to_SIM.emplace_back();
  for (const std::string& full : paths) {
    // Every found path begins with the program's folder.
    const std::string rel = full.size() >= app_path.size() ? full.substr(app_path.size()) : std::string();
    const int         m   = build_obs(rel, 0, 0);
    if (m < 0 || m >= (int)vec_mod.size()) dsf_fatal("Unable to load object", "", "", rel, 418);
    s->tex_refs[vec_mod[m].tex_ref_1] = vec_mod[m].tex_ref_2;
    s->DSF_to_SIM.back().push_back(m);
  }
}

static int32_t load_facade_tex(const std::string& folder, const std::string& tex, const char* miss, int miss_line,
                               int load_line) {
  std::string path;
  DSF_LocateResourceSecondary(1, 5, folder, tex, true, path);
  if (path.empty()) dsf_fatal(miss, "", folder, tex, miss_line);
  const int32_t slot = tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_AUTO | TEX_MIPMAP, path);
  if (slot == 0) dsf_fatal("Unable to load polygon tex", "", "", path, load_line);
  return slot;
}

void DSF_AcceptPolygonDef(const char* hard_path, void* inRef) {
  DSF_LoadState* s = (DSF_LoadState*)inRef;
  if (s->pass != 0) return;
  s->facade_defs.emplace_back();
  s->forest_defs.emplace_back();
  s->beach_defs.emplace_back();
  s->facade_forest_tex_refs.emplace_back();
  s->facade_forest_lit_refs.emplace_back();
  const std::string name   = hard_path;
  const bool        forest = ends_with_nocase(name, ".for");
  const bool        beach  = ends_with_nocase(name, ".bch");
  s->is_forest.push_back(forest ? 1 : 0);
  s->is_beach.push_back(beach ? 1 : 0);
  std::vector<std::string> paths;
  DSF_LocateResourcePrimaryMultiple(beach ? 7 : forest ? 6 : 5, name, s->custom_package, true, paths);
  if (paths.empty()) dsf_fatal("Could not locate facade/forest/beach", "", "", name, 466);
  for (const std::string& path : paths) {
    if (beach) {
      BeachDef_t& b = s->beach_defs.back().emplace_back();
      if (!LoadBeachDef(path.c_str(), b)) dsf_fatal("Could not load beach!", path, "", "", 480);
      s->facade_forest_tex_refs.back().push_back(b.tex_id);
      s->facade_forest_lit_refs.back().push_back(0);
    } else if (forest) {
      forest_info_struct& f = s->forest_defs.back().emplace_back();
      if (!io_read_forest(path, f)) dsf_fatal("Could not load forest!", path, "", "", 487);
      s->facade_forest_tex_refs.back().push_back(f.tex_ref);
      s->facade_forest_lit_refs.back().push_back(0);
    } else {
      FacadeObj_t& f = s->facade_defs.back().emplace_back();
      if (!ReadFacadeObjFile(path.c_str(), f)) dsf_fatal("Could not load facade!", path, "", "", 495);
      std::string folder = path;
      strip_to_path(folder);
      s->facade_forest_tex_refs.back().push_back(
          load_facade_tex(folder, f.texture, "Unable to locate facade texture", 503, 505));
      s->facade_forest_lit_refs.back().push_back(
          f.texture_lit.empty()
              ? 0
              : load_facade_tex(folder, f.texture_lit, "Unable to locate facade lit texture", 509, 511));
    }
  }
}

void DSF_AcceptNetworkDef(const char* hard_path, void* inRef) {
  DSF_LoadState* s = (DSF_LoadState*)inRef;
  if (s->pass != 0) return;
  std::string path;
  DSF_LocateResourcePrimary(4, hard_path, s->custom_package, true, path);
  if (path.empty()) dsf_fatal("Could not locate network defs", "", "", hard_path, 523);
  if (!s->degree->road_def.ReadFromDef(path.c_str())) dsf_fatal("Could not load network def!", "", "", path, 525);
}

// ---------------------------------------------------------------------------
// [SECTION] Properties and passes
// ---------------------------------------------------------------------------

// The leading decimal number of a bound, in the "C" locale; none gives 0.
static double leading_number(const char* v) {
  std::istringstream in(v);
  in.imbue(std::locale::classic());
  double d = 0;
  if (!(in >> d)) return 0;
  return d;
}

// "%d/%d": blanks before each integer, the slash right after the first, text
// after the second ignored. False when both are not read or one does not
// fit an int.
static bool read_level_index(const char* v, long& level, long& index) {
  auto read_int = [](const char*& p, long& out) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    if (*q < '0' || *q > '9') return false;
    long long  acc = 0;
    const bool neg = *p == '-';
    for (; *q >= '0' && *q <= '9'; ++q) {
      acc = acc * 10 + (*q - '0');
      if (acc > (long long)std::numeric_limits<int32_t>::max() + 1) return false;
    }
    acc = neg ? -acc : acc;
    if (acc > std::numeric_limits<int32_t>::max() || acc < std::numeric_limits<int32_t>::min()) return false;
    out = (long)acc;
    p   = q;
    return true;
  };
  const char* p = v;
  if (!read_int(p, level)) return false;
  if (*p != '/') return false;
  ++p;
  return read_int(p, index);
}

static void apply_require(int32_t* table, const char* value) {
  long level, index;
  if (!read_level_index(value, level, index)) return;
  if (level < 0 || level > 6) return;  // no such density level
  for (long l = level; l <= 6; ++l)
    if (table[l] == -1 || table[l] > index) table[l] = (int32_t)index;
}

void DSF_AcceptProperty(const char* inProp, const char* inValue, void* inRef) {
  DSF_LoadState* s = (DSF_LoadState*)inRef;
  if (s->pass != 0) return;
  if (!std::strcmp(inProp, "sim/west"))
    s->west = leading_number(inValue);
  else if (!std::strcmp(inProp, "sim/east"))
    s->east = leading_number(inValue);
  else if (!std::strcmp(inProp, "sim/south"))
    s->south = leading_number(inValue);
  else if (!std::strcmp(inProp, "sim/north"))
    s->north = leading_number(inValue);
  else if (!std::strcmp(inProp, "sim/creation_agent")) {
    if (std::strcmp(inValue, "Tolvik Scenery Creator 0.9") != 0) s->do_flatten = false;
  } else if (!std::strcmp(inProp, "ondrel/internal_revision")) {
    if (std::strcmp(inValue, "0") != 0) s->do_flatten = false;
  } else if (!std::strcmp(inProp, "sim/require_object"))
    apply_require(s->required_objs, inValue);
  else if (!std::strcmp(inProp, "sim/require_facade"))
    apply_require(s->required_facs, inValue);
}

bool DSF_NextPass(int, void* inRef) {
  LOAD_check_close();  // a tile takes a second or more on a busy machine
  DSF_LoadState*    s    = (DSF_LoadState*)inRef;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (s->pass == 0) {
    s->object_instances.resize((size_t)std::max(0, s->obj_count));
    s->obj_count      = 0;
    s->obj_pure_count = 0;
    s->patch_ctr      = 0;
    s->scene_patches.reserve(s->patch_sizes_i.size());

    struct totals {
      int64_t g = 0, i = 0;
    };
    std::map<xlay_struct*, totals> sums;
    const size_t                   T = s->shared_layer_mapping.size() / 2;
    for (size_t e = 0; e < 2 * T; ++e) {
      xlay_struct* l = s->shared_layer_mapping[e];
      if (!l || s->layer_sizes_g[e] <= 0 || l->plane_tex_ref == 0) continue;
      sums[l].g += s->layer_sizes_g[e];
      sums[l].i += s->layer_sizes_i[e];
    }
    // Check every size before anything is allocated or removed.
    for (auto& [l, t] : sums)
      if (t.g * DSF_layer_vertex_bytes(*l) > kMax || t.i * 12 > kMax) {
        xer << "DSF load: a terrain layer needs more than 2147483647 bytes of "
               "vertices or indices\n";
        s->pass++;
        return false;
      }
    std::vector<xlay_struct*> removed;
    std::list<xlay_struct>&   layers = s->degree->tex_layers;
    for (auto it = layers.begin(); it != layers.end();) {
      auto f = sums.find(&*it);
      if (f == sums.end() || f->second.g == 0) {
        removed.push_back(&*it);
        it->scene_buckets.RemoveAllAndDestroy();
        it->objct_buckets.RemoveAllAndDestroy();
        if (it->dl_group) xdl_destroy_group(it->dl_group);
        it = layers.erase(it);
      } else {
        // Room for a third of the vertices the patches name: the lists keep
        // one record per distinct vertex, and a terrain mesh names each about
        // four times (the demo region: 3.8 million named, 0.86 million
        // distinct). A layer whose lists keep more grows its store. Room that
        // the lists do not write lies between the stores, and the blocks
        // allocated there after the upload touch its pages afresh: room for
        // every named vertex raises a start's peak memory by 13 MB.
        it->dl_group = xdl_allocate_group((int32_t)(DSF_layer_vertex_bytes(*it) * f->second.g / 3),
                                          (int32_t)(12 * f->second.i));
        ++it;
      }
    }
    auto live = [&](xlay_struct* l) -> xlay_struct* {
      return std::find(removed.begin(), removed.end(), l) == removed.end() ? l : nullptr;
    };
    for (size_t t = 0; t < T; ++t) {
      s->terrain_to_layer.push_back(live(s->shared_layer_mapping[2 * t]));
      s->terrain_to_border.push_back(live(s->shared_layer_mapping[2 * t + 1]));
    }
  } else if (s->pass == 2) {
    // Junctions are keyed by id, so any id fits; the counts set the slots.
    s->degree->road_data.Preallocate(s->max_node_id, s->chain_counts);
    s->chain_counts[0][0] = 0;
    s->seg_open           = false;  // a segment left open in pass 2 is not one of pass 3
  }
  s->pass++;
  return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Tile
// ---------------------------------------------------------------------------

static const DSFCallbacks_t kLoadCallbacks = {
    DSF_NextPass,       DSF_AcceptTerrainDef,    DSF_AcceptObjectDef, DSF_AcceptPolygonDef,     DSF_AcceptNetworkDef,
    DSF_AcceptProperty, DSF_BeginPatch,          DSF_BeginPrimitive,  DSF_AddPatchVertex,       DSF_EndPrimitive,
    DSF_EndPatch,       DSF_AddObject,           DSF_BeginSegment,    DSF_AddSegmentShapePoint, DSF_EndSegment,
    DSF_BeginPolygon,   DSF_BeginPolygonWinding, DSF_AddPolygonPoint, DSF_EndPolygonWinding,    DSF_EndPolygon};

// A failed parse: everything the tile had built goes, so the next source
// starts from an empty tile. Patches are not yet in any index; each is freed
// once.
static void drop_failed_tile(DSF_LoadState& s) {
  // Groups first: a patch's list may free its group with itself.
  for (xlay_struct& l : s.degree->tex_layers) {
    if (l.dl_group && l.dl_group->ref_count == 0) xdl_destroy_group(l.dl_group);
    l.dl_group = nullptr;
  }
  std::vector<scene_patch_struct*> scene;
  for (const scene_DSF_PatchInfo& p : s.scene_patches)
    if (p.scene_patch) scene.push_back(p.scene_patch);
  std::sort(scene.begin(), scene.end());
  scene.erase(std::unique(scene.begin(), scene.end()), scene.end());
  for (scene_patch_struct* p : scene) scene_patch_bucket_traits::DestroyObject(p);
  std::vector<ytest_patch_struct*> ytest;
  for (const ytest_DSF_PatchInfo& p : s.ytest_patches)
    if (p.ytest_patch) ytest.push_back(p.ytest_patch);
  std::sort(ytest.begin(), ytest.end());
  ytest.erase(std::unique(ytest.begin(), ytest.end()), ytest.end());
  for (ytest_patch_struct* p : ytest) delete p;
  s.scene_patches.clear();
  s.ytest_patches.clear();
  xdeg_struct* d = s.degree;
  for (xlay_struct& l : d->tex_layers) {
    l.scene_buckets.RemoveAllAndDestroy();
    l.objct_buckets.RemoveAllAndDestroy();
  }
  d->tex_layers.clear();
  d->road_def.Clear();
  d->road_data.Clear();
  s.custom_package.clear();
}

// ⌊r × n / 32768⌋ with the shared sequence; a single entry draws nothing.
static size_t pick_variant(size_t n) {
  if (n <= 1) return 0;
  return (size_t)((int64_t)SYS_rand() * (int64_t)n / 32768);
}

static void finish_polygons(DSF_LoadState& s, int& skipped) {
  xdeg_struct*                           d = s.degree;
  std::map<int32_t, xlay_struct*>        kind_map[3];  // beach, forest, facade
  std::map<xlay_struct*, extrude_helper> grids;
  const float  x0 = (float)s.minxyz[0], z0 = (float)s.minxyz[2], x1 = (float)s.maxxyz[0], z1 = (float)s.maxxyz[2];
  const Point2 bmin{s.minxyz[0], s.minxyz[2]}, bmax{s.maxxyz[0], s.maxxyz[2]};
  for (DSF_PolygonInfo& poly : s.polygons) {
    const int32_t t = poly.type;
    if (t < 0 || (size_t)t >= s.facade_forest_tex_refs.size() || s.facade_forest_tex_refs[t].empty() ||
        poly.windings.empty()) {
      ++skipped;
      continue;
    }
    const size_t  v    = pick_variant(s.facade_forest_tex_refs[t].size());
    const int32_t tex  = s.facade_forest_tex_refs[t][v];
    const int32_t lit  = s.facade_forest_lit_refs[t][v];
    const int     kind = s.is_beach[t] ? 0 : s.is_forest[t] ? 1 : 2;
    if (kind == 0 && (poly.normals.empty() || poly.subtypes.empty())) {
      ++skipped;  // a beach needs normals and subtypes (depth 6 and more)
      continue;
    }
    const bool   two_sided = kind == 2 && s.facade_defs[t][v].two_sided;
    xlay_struct* layer;
    auto         found = kind_map[kind].find(tex);
    if (found != kind_map[kind].end()) {
      layer = found->second;
      if (two_sided) layer->two_sided = 1;
    } else {
      const bool alpha = tman.has_alpha(tex);
      int        made  = 0;
      if (kind == 0)
        layer = UTIL_find_build_layer(d, tex, 0, lit, 0, 1, 1, alpha ? 7 : 4, 0, 3, 0, 0, lit != 0, 0, 0, &made, 0);
      else if (kind == 1)
        layer = UTIL_find_build_layer(d, tex, 0, lit, 0, 0, 0, alpha ? 6 : 4, 1, 0, 0, 0, lit != 0, 0, 0, &made, 0);
      else
        layer = UTIL_find_build_layer(d, tex, 0, lit, 0, 0, 0, alpha ? 7 : 4, two_sided, 0, 0, 0, lit != 0, 0, 0,
                                      &made, 0);
      if (made) layer->dl_group = xdl_allocate_group(0, 0);
      if (layer->scene_buckets.mItems.empty()) layer->scene_buckets.Reset(XDEG_LEVELS, bmin, bmax, 0);
      SetupExtrusionHelper(64, 64, x0, z0, x1, z1, &grids[layer]);
      kind_map[kind][tex] = layer;
    }
    for (Polygon3& w : poly.windings)
      for (Point3& p : w) {
        double x, y, z;
        if (poly.needs_y) {
          xdob_xyz_with_latlonel(&x, &y, &z, p.x, p.y, 0);
          y = return_terrain_y((float)x, (float)z, 26);
        } else {
          xdob_xyz_with_latlonel(&x, &y, &z, p.x, p.y, p.z);
        }
        p = {(double)(float)x, (double)(float)y, (double)(float)z};
      }
    extrude_helper* eh = &grids[layer];
    if (kind == 0) {
      BuildBeach(s.beach_defs[t][v], poly.windings[0], poly.normals[0], poly.subtypes[0], poly.param != 0,
                 ExtrudeToPatch, eh);
    } else if (kind == 1) {
      extrude_forest(s.forest_defs[t][v], poly.windings, (float)((uint16_t)poly.param & 0xFF) / 255.0f,
                     ExtrudeToPatch, eh);
    } else {
      const FacadeObj_t& f      = s.facade_defs[t][v];
      const int          floors = FindFloorsForHeight(f, (float)poly.param);
      BuildFacadeObj(f, poly.windings[0], floors, Vector3{0, 1, 0}, ExtrudeToPatch, eh);
    }
  }
  for (auto& [layer, grid] : grids) BucketExtrusion(layer, &grid);
}

void DSF_FinishTile(DSF_LoadState& s, int lat, int lon, const std::string& path) {
  xdeg_struct* d = s.degree;
  const Point2 bmin{s.minxyz[0], s.minxyz[2]}, bmax{s.maxxyz[0], s.maxxyz[2]};
  for (xlay_struct& l : d->tex_layers) l.scene_buckets.Reset(XDEG_LEVELS, bmin, bmax, 0);
  d->ytest_buckets.Reset(XDEG_LEVELS, bmin, bmax, 1);
  for (const scene_DSF_PatchInfo& p : s.scene_patches) {
    UTIL_build_DL(p.layer, p.scene_patch);
    p.layer->scene_buckets.Insert(p.scene_patch);
  }
  for (const ytest_DSF_PatchInfo& p : s.ytest_patches) d->ytest_buckets.Insert(p.ytest_patch);
  d->road_data.ProcessChainsPreallocated();

  int bad_objects = 0;
  for (io_objct_struct& o : s.object_instances) {
    if (o.M_DSF < 0 || (size_t)o.M_DSF >= s.DSF_to_SIM.size() || s.DSF_to_SIM[o.M_DSF].empty()) {
      o.M_DSF = -1;
      ++bad_objects;
      continue;
    }
    const std::vector<int32_t>& variants = s.DSF_to_SIM[o.M_DSF];
    o.M_DSF                              = variants[pick_variant(variants.size())];
  }
  bucket_roads_and_objects(d, lat, (float)s.minxyz[0], (float)s.maxxyz[0], lon, (float)s.minxyz[2],
                           (float)s.maxxyz[2], s.object_instances, s.tex_refs, d->road_def, nullptr, &s);
  int bad_polygons = s.bad_polygon_defs;
  extrude_forest_take_left_out();  // count this tile's forests alone
  finish_polygons(s, bad_polygons);
  if (const int forests_left_out = extrude_forest_take_left_out())
    xer << "DSF load: " << path << " left out " << forests_left_out
        << " forest polygon(s) whose spacing is not above 0 or whose grid is too large\n";
  if (s.bad_terrain_patches)
    xer << "DSF load: " << path << " skipped " << s.bad_terrain_patches
        << " terrain patch(es) naming no definition\n";
  if (bad_objects || bad_polygons)
    xer << "DSF load: " << path << " skipped " << bad_objects << " object(s) and " << bad_polygons
        << " polygon(s) naming no definition\n";
}

// The tile's file in 'package', converted.
static std::string dsf_tile_path(int lat, int lon, const std::string& package) {
  char name[20];
  return_latlon_str_ENV(lat, lon, name);
  std::string path = package + (env.planet == 0 ? "Earth nav data:" : "Mars nav data:") + name;
  set_dir_chars(path);
  return path;
}

// A generous margin over any tile a scenery tool writes (the demo tiles
// run to a few MB): a larger file is refused from its size before it is
// mapped, and the tile is built flat as for a tile that failed to load.
constexpr size_t DSF_FILE_MAX_BYTES = 512u << 20;

namespace {
struct TerrainListing {
  const std::string*         package;
  std::set<std::string>*     seen;
  std::vector<TerrainImage>* out;
};
}  // namespace

// One terrain definition's images, as DSF_AcceptTerrainDef loads them.
static void list_terrain_def(const char* hard_path, void* ref) {
  TerrainListing& l    = *(TerrainListing*)ref;
  std::string     name = hard_path;
  if (name == "unknown token") name = "lib/terrain/rock_gray.ter";
  if (name == "water" || name == "terrain_Water" || name == "terrain_VirtualOrtho00" ||
      name == "terrain_VirtualOrtho01" || name == "terrain_VirtualOrtho10" || name == "terrain_VirtualOrtho11")
    return;
  std::string path;
  if (ends_with(name, ".ter")) {
    if (!l.seen->insert(*l.package + '\0' + name).second) return;
    if (DSF_LocateResourcePrimaryAhead(2, name, *l.package, path)) io_list_terrain_images(path, *l.out);
    return;
  }
  if (DSF_LocateResourcePrimaryAhead(1, name, *l.package, path)) l.out->push_back({path, 15});
  if (name.size() >= 4 &&
      DSF_LocateResourcePrimaryAhead(1, name.substr(0, name.size() - 4) + "_LIT.png", *l.package, path))
    l.out->push_back({path, 15});
}

bool DSF_list_terrain_images(int lat, int lon, const std::string& package, std::set<std::string>& seen,
                             std::vector<TerrainImage>& out) {
  const std::string path  = dsf_tile_path(lat, lon, package);
  unsigned char*    begin = nullptr;
  TolvMappedFile    file(SYS_map_path(path.c_str()).c_str(), &begin, DSF_FILE_MAX_BYTES);
  if (!begin || file.size() == 0) return false;
  TerrainListing l{&package, &seen, &out};
  return DSFReadTerrainDefs(file.begin(), file.end(), list_terrain_def, &l) != 0;
}

int read_DSF_file(int lat, int lat_os, int lon, int lon_os, const std::string& package) {
  g_lat_file = lat;
  g_lat_os   = lat_os;
  g_lon_file = lon;
  g_lon_os   = lon_os;

  DSF_LoadState s{};
  s.degree = &xdeg[lon_os][lat_os];
  DSF_CleanLoadState(&s);

  std::string      path  = dsf_tile_path(lat, lon, package);
  unsigned char*   begin = nullptr;
  TolvMappedFile   file(SYS_map_path(path.c_str()).c_str(), &begin, DSF_FILE_MAX_BYTES);
  if (file.too_large()) IO_log_too_large("DSF load", path, (long long)file.too_large(), (long long)DSF_FILE_MAX_BYTES);
  if (!begin || file.size() == 0) return 0;

  DSF_CleanLoadState(&s);
  s.custom_package = package;
  const int err    = DSFReadMem((const char*)file.begin(), (const char*)file.end(), &kLoadCallbacks, kLoadPassesCounting, &s);
  if (err != 0) {
    const char* what = err > 0 && err < dsf_ErrCount ? dsfErrorMessages[err] : "?";
    xer << "DSF load failed, file=" << path << ", err=" << err << " (" << what << ").\n";
    drop_failed_tile(s);
    return 0;
  }
  DSF_FinishTile(s, lat, lon, path);
  return 1;
}

// ---------------------------------------------------------------------------
// [SECTION] Terrain patches: pass 0 counts, pass 1 builds
// ---------------------------------------------------------------------------

namespace {

// Vertices of a primitive that make whole triangles: lists trimmed to
// whole triangles, strips and fans under 3 vertices dropped (alike in both
// passes).
int64_t terrain_usable(int32_t mode, int64_t n) {
  if (mode == 4) return n - n % 3;
  return n >= 3 ? n : 0;
}
int64_t terrain_triangles(int32_t mode, int64_t n) { return mode == 4 ? n / 3 : (n >= 3 ? n - 2 : 0); }

void add_saturated(int32_t& to, int64_t v) {
  to = (int32_t)std::min<int64_t>((int64_t)to + v, std::numeric_limits<int32_t>::max());
}

// The vertex format and unit masks of a terrain patch, from its layer.
void terrain_format(const xlay_struct* l, int& colour, int& tex1, int& tex2, uint8_t& m1, uint8_t& m2) {
  const bool proj = l->project_texes != 0, border = l->has_border_mask != 0, night = l->has_night_lite != 0;
  const bool comp = (l->composite_texes & 1) != 0, water = l->plane_tex_ref == 128;
  colour          = comp || water;
  tex1            = !proj || border;
  tex2            = !proj && border;
  UTIL_patch_unit_masks(proj, border, night, comp, &m1, &m2);
}

// Appends one record to v, its three floats stored straight into place.
[[gnu::always_inline]] inline void put3(DSF_PrimitiveParts<d3_struct>& v, float a, float b, float c) {
  d3_struct& r = v.add();
  r.xyz[0]     = a;
  r.xyz[1]     = b;
  r.xyz[2]     = c;
}
[[gnu::always_inline]] inline void put2(DSF_PrimitiveParts<d2_struct>& v, float a, float b) {
  d2_struct& r = v.add();
  r.st[0]      = a;
  r.st[1]      = b;
}

// The byte of a level, clamped in floating point before the cast.
uint8_t level_byte(double v) {
  if (!(v > -2147483648.0)) return 0;
  if (v >= 2147483647.0) return 0xFF;
  return (uint8_t)((int64_t)v & 0xFF);
}

}  // namespace

void DSF_BeginPatch(unsigned int terrain, double near_d, double far_d, unsigned char flags, int depth, void* ref) {
  static uint32_t patches = 0;  // a close is looked for every 256 patches
  if (++patches % 256 == 0) LOAD_check_close();
  DSF_LoadState* s = (DSF_LoadState*)ref;
  if (s->pass == 0) {
    s->cur_patch_terrain_type = (int32_t)terrain;
    // A terrain index past the definitions counts into no layer.
    s->cur_patch_layer_num =
        terrain < s->layer_sizes_i.size() / 2 ? (int32_t)(2 * terrain + ((flags & 2) ? 1 : 0)) : -1;
    if (s->cur_patch_layer_num < 0) ++s->bad_terrain_patches;
    s->patch_sizes_i.push_back(0);
    s->patch_sizes_g.push_back(0);
    return;
  }
  if (s->pass != 1) return;
  const std::vector<xlay_struct*>& table = (flags & 2) ? s->terrain_to_border : s->terrain_to_layer;
  xlay_struct* layer = terrain < table.size() ? table[terrain] : nullptr;
  s->cur_patch_layer = layer;
  if (!layer || s->patch_ctr < 0 || (size_t)s->patch_ctr >= s->patch_sizes_i.size()) {
    s->scene_cur_patch = nullptr;
    s->ytest_cur_patch = nullptr;
    ++s->patch_ctr;
    return;
  }
  s->cur_patch_st_depth     = depth;
  s->cur_patch_terrain_type = (int32_t)terrain;
  auto* p                   = new scene_patch_struct{};
  p->temp                   = new scene_patch_struct_temp{};
  const float nf = (float)near_d, ff = (float)far_d;
  p->dis_near_sqr = near_d == -1 ? -1.0f : nf * nf;
  p->dis_far_sqr  = far_d == -1 ? -1.0f : ff * ff;
  p->temp->min_x = p->temp->min_y = p->temp->min_z = 9.9e9f;
  p->temp->max_x = p->temp->max_y = p->temp->max_z = -9.9e9f;
  int     colour, tex1, tex2;
  uint8_t m1, m2;
  terrain_format(layer, colour, tex1, tex2, m1, m2);
  p->temp->pre_dl    = xdl_allocate(layer->dl_group, s->patch_sizes_g[(size_t)s->patch_ctr],
                                    s->patch_sizes_i[(size_t)s->patch_ctr], 0, 0, 1, colour, tex1, tex2, m1, m2);
  s->scene_cur_patch = p;
  s->scene_patches.push_back(scene_DSF_PatchInfo{p, layer});
  if (flags & 1) {
    auto* y          = new ytest_patch_struct{};
    y->patch_surface = layer->layer_surface;
    y->ytest_pol.emplace_back();  // filled from the patch's list when it ends
    s->ytest_cur_patch = y;
    s->ytest_patches.push_back(ytest_DSF_PatchInfo{y});
  } else {
    s->ytest_cur_patch = nullptr;
  }
  ++s->patch_ctr;
}

void DSF_BeginPrimitive(int kind, void* ref) {
  DSF_LoadState* s = (DSF_LoadState*)ref;
  if (s->pass != 0 && s->pass != 1) return;
  s->cur_pol_type = kind == 1 ? 5 : (kind == 2 ? 6 : 4);
  if (s->pass == 0) s->prim_vert_count = 0;
  else if (s->scene_cur_patch) {
    s->cur_geo.clear();
    s->cur_nrm.clear();
    s->cur_st1.clear();
    s->cur_st2.clear();
    s->cur_lev.clear();
  }
}

void DSF_AddPatchVertex(const double* c, void* ref) {
  DSF_LoadState* s = (DSF_LoadState*)ref;
  if (s->pass == 0) {  // counts only: c is null (kLoadPassesCounting)
    if (s->prim_vert_count < std::numeric_limits<int32_t>::max()) ++s->prim_vert_count;
    return;
  }
  if (s->pass != 1 || !s->scene_cur_patch) return;
  const int depth = s->cur_patch_st_depth;
  // Coordinates past the patch's depth read as 0.
  auto at = [&](int i) { return i < depth ? c[i] : 0.0; };
  // A tile's vertices lie on a few rows and columns: their sines and cosines
  // come from a table kept across tiles (same results as computed afresh).
  static xdob_trig_table trig;
  double x, y, z;
  xdob_xyz_with_latlonel(trig, &x, &y, &z, at(1), at(0), at(2));
  const d3_struct pos{{(float)x, (float)y, (float)z}};
  const float     nx = (float)at(3), nz = (float)at(4);
  const float     sq = (float)(1.0f - nx * nx - nz * nz);
  const d3_struct nrm{{nx, sq >= 0 ? std::sqrt(sq) : -std::sqrt(-sq), nz}};
  if (depth == 7 || depth == 8) put2(s->cur_st1, (float)at(5), (float)at(6));
  if (depth >= 9) {
    put2(s->cur_st1, (float)at(5), (float)at(6));
    put2(s->cur_st2, (float)at(7), (float)at(8));
  }
  const xlay_struct* l = s->cur_patch_layer;
  const bool         water = l->plane_tex_ref == 128;
  if ((l->composite_texes & 1) || water) {
    int alpha_at = depth == 6 ? 5 : depth == 8 ? 7 : depth >= 10 ? 9 : -1;
    if (alpha_at >= 0)
      s->cur_lev.push_back(level_byte(water ? 250.0 * c[alpha_at] + 5 : 255.0 * c[alpha_at]));
    else if (water)
      s->cur_lev.push_back(255);
    else {
      const double prod = std::fabs(at(0) * at(1) * at(2));
      const int64_t h   = prod < 9.0e18 ? (int64_t)prod : 0;  // NaN and huge read as 0
      s->cur_lev.push_back(level_byte(randrat[(size_t)(h % 10000)] * 256.0));
    }
  }
  // Seams: record this tile's east and north edges; move west and south
  // edge vertices onto the neighbour's, which loaded first (rows from the
  // south, columns from the west). Exact comparisons: edge vertices sit on
  // the whole degree.
  // An edge vertex is moved through a copy: the others' parts stay in
  // registers up to their stores (written out for the call and read back
  // whole, they cost a stalled load each).
  float      px = pos.xyz[0], py = pos.xyz[1], pz = pos.xyz[2];
  float      qx = nrm.xyz[0], qy = nrm.xyz[1], qz = nrm.xyz[2];
  const int  planet = env.planet == 1 ? 1 : 0;
  const bool east   = g_lon_os < lon_secs[planet] - 1 && at(0) == (double)g_lon_file + 1;
  const bool north  = g_lat_os < lat_secs[planet] - 1 && at(1) == (double)g_lat_file + 1;
  const bool west   = g_lon_os > 0 && at(0) == (double)g_lon_file;
  const bool south  = g_lat_os > 0 && at(1) == (double)g_lat_file;
  if (east || north || west || south) {
    d3_struct ep = pos, en = nrm;
    if (east) handle_edge(g_lon_os, g_lat_os, &ep, &en, 1);
    if (north) handle_edge(g_lon_os, g_lat_os, &ep, &en, 2);
    if (west) handle_edge(g_lon_os, g_lat_os, &ep, &en, 3);
    if (south) handle_edge(g_lon_os, g_lat_os, &ep, &en, 4);
    px = ep.xyz[0], py = ep.xyz[1], pz = ep.xyz[2];
    qx = en.xyz[0], qy = en.xyz[1], qz = en.xyz[2];
  }
  // Stored a float at a time: a whole record built first would be written
  // out and read back as 8 and 4 bytes, a stalled load each.
  put3(s->cur_geo, px, py, pz);
  put3(s->cur_nrm, qx, qy, qz);
  scene_patch_struct_temp* t = s->scene_cur_patch->temp;
  t->min_x = std::min(t->min_x, px);
  t->min_y = std::min(t->min_y, py);
  t->min_z = std::min(t->min_z, pz);
  t->max_x = std::max(t->max_x, px);
  t->max_y = std::max(t->max_y, py);
  t->max_z = std::max(t->max_z, pz);
}

void DSF_EndPrimitive(void* ref) {
  DSF_LoadState* s = (DSF_LoadState*)ref;
  if (s->pass == 0) {
    const int64_t n   = terrain_usable(s->cur_pol_type, s->prim_vert_count);
    const int64_t tri = terrain_triangles(s->cur_pol_type, n);
    if (!s->patch_sizes_i.empty()) {
      add_saturated(s->patch_sizes_i.back(), tri);
      add_saturated(s->patch_sizes_g.back(), n);
    }
    const int32_t e = s->cur_patch_layer_num;
    if (e >= 0 && (size_t)e < s->layer_sizes_i.size()) {
      add_saturated(s->layer_sizes_i[(size_t)e], tri);
      add_saturated(s->layer_sizes_g[(size_t)e], n);
    }
    return;
  }
  if (s->pass != 1 || !s->scene_cur_patch) return;
  const int64_t n = terrain_usable(s->cur_pol_type, (int64_t)s->cur_geo.size());
  if (n == 0) return;
  // Airport flattening: a vertex in the area of an airport above sea level
  // takes the airport's elevation at its own place, and points straight up.
  // The patch's box keeps the heights as read.
  if (stg.flat_airports && s->do_flatten) {
    for (int64_t i = 0; i < n; ++i) {
      d3_struct&  v = s->cur_geo[(size_t)i];
      const float e = handle_airport(&v, 1);
      if (!(e > 0.0f)) continue;
      double lat, lon, ele;
      xdob_latlonel_with_xyz(&lat, &lon, &ele, v.xyz[0], e, v.xyz[2]);
      float fx, fy, fz;
      xyz_with_latlonel(&fx, &fy, &fz, lat, lon, e);
      v.xyz[1]                 = fy;
      s->cur_nrm[(size_t)i]    = d3_struct{{0.0f, 1.0f, 0.0f}};
    }
  }
  // A part the format has but the depth does not carry reads as zeros.
  static std::vector<d2_struct> zeros;
  static std::vector<uint8_t>   opaque;
  if (zeros.size() < (size_t)n) zeros.resize((size_t)n, d2_struct{{0, 0}});
  if (opaque.size() < (size_t)n) opaque.resize((size_t)n, 255);
  const xdl* dl = s->scene_cur_patch->temp->pre_dl;
  auto       st = [&](const DSF_PrimitiveParts<d2_struct>& v, uint8_t flag) -> const d2_struct* {
    if (!(dl->flags & flag)) return nullptr;
    return v.size() >= (size_t)n ? v.data() : zeros.data();
  };
  const uint8_t* lev = (dl->flags & XDL_COLOR) ? (s->cur_lev.size() >= (size_t)n ? s->cur_lev.data() : opaque.data())
                                               : nullptr;
  xdl_add_command(s->scene_cur_patch->temp->pre_dl, s->cur_pol_type, (int32_t)n, s->cur_geo.data(),
                  s->cur_nrm.data(), lev, st(s->cur_st1, XDL_TEX1), st(s->cur_st2, XDL_TEX2));
}

void DSF_EndPatch(void* ref) {
  DSF_LoadState* s = (DSF_LoadState*)ref;
  if (s->pass != 1 || !s->scene_cur_patch) return;
  scene_patch_struct_temp* t = s->scene_cur_patch->temp;
  xdl_finish(t->pre_dl);
  if (ytest_patch_struct* y = s->ytest_cur_patch) {
    // The ground test's triangles are the list's, corner for corner: each
    // distinct vertex once and the triangles as the list's own indices,
    // strips and fans unrolled with the winding they are drawn with.
    ytest_pol_struct& pol = y->ytest_pol[0];
    xdl_list_triangles(t->pre_dl, &pol.geo, nullptr);
    if (t->pre_dl->tri_count > 0) pol.tris = t->pre_dl;
    y->min_x = t->min_x, y->min_y = t->min_y, y->min_z = t->min_z;
    y->max_x = t->max_x, y->max_y = t->max_y, y->max_z = t->max_z;
  }
  const float lo[3] = {t->min_x, t->min_y, t->min_z}, hi[3] = {t->max_x, t->max_y, t->max_z};
  for (int k = 0; k < 3; ++k) {
    s->minxyz[k] = (double)std::min((float)s->minxyz[k], lo[k] - 100.0f);
    s->maxxyz[k] = (double)std::max((float)s->maxxyz[k], hi[k] + 100.0f);
  }
}
