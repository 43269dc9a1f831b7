// io_env_layers.cpp -- the last terrain step of an ENV tile: one texture
// layer per terrain type, its quads cut into patches with display lists, the
// ground-height test patches, and the tile's east and north edge records.
// Runs: main thread (it makes OpenGL buffers), inside read_ENV_file after the
// textures. Reads: the working grid and its texture arrays. Writes: the
// tile's xdeg_struct (layers, patch and test-patch indexes), the seam table.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "scenery/fin_scn.h"
#include "scenery/io_env.h"
#include "shell/hl_xdl.h"
#include "shell/texman.h"

// Blending codes of a layer (OGL_setstate's).
constexpr int ENV_BLEND_NONE  = 4;
constexpr int ENV_BLEND_ALPHA = 7;

static int layers_planet() { return env.planet == 1 ? 1 : 0; }

xdeg_extent ENV_tile_extent() {
  const int pl = layers_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  float     lo_x = 9.9e9f, lo_z = 9.9e9f, hi_x = -9.9e9f, hi_z = -9.9e9f;
  for (int i = 0; i <= imax; ++i)
    for (int j = 0; j <= jmax; ++j) {
      // The four 10 x 10 corner blocks bound a tile whose edges are straight.
      if (!((i <= 9 || i >= imax - 9) && (j <= 9 || j >= jmax - 9))) continue;
      const float* v = plane_xyz7[i][j];
      lo_x = std::min(lo_x, v[0]), hi_x = std::max(hi_x, v[0]);
      lo_z = std::min(lo_z, v[2]), hi_z = std::max(hi_z, v[2]);
    }
  return xdeg_extent{{(double)lo_x - 100.0, (double)lo_z - 100.0}, {(double)hi_x + 100.0, (double)hi_z + 100.0}};
}

// The seams with neighbours loaded before: the west and south edge
// vertices were moved onto the neighbour's recorded ones (ENV_read_grid),
// but a neighbour with a finer edge (a mesh tile with several vertices to
// one of our quads) has corners between ours. Those corners are taken into
// the edge quads' triangles, as a fan from the quad's far corner, so that
// the two tiles share every edge vertex and no crack opens between them.
namespace {

struct seam_point {
  d3_struct geo, nrm;  // the neighbour's vertex
  float     f;         // 0 .. 1 along the quad's edge, from its south-west corner
};

struct seam_points {
  std::vector<std::vector<seam_point>> south;  // per column i of row 0: between [i][0] and [i+1][0]
  std::vector<std::vector<seam_point>> west;   // per row j of column 0: between [0][j] and [0][j+1]
};

// The neighbour's edge vertices (each once) strictly between two of ours
// along 'axis' (0 x, 2 z), into 'out' per edge segment in order along the
// edge. 'edge(n)' is our n-th edge vertex, n = 0 .. count; the axis runs
// either way along the edge.
template <class Edge>
void gather_seam(const std::vector<d3_struct>& geo, const std::vector<d3_struct>& nrm, int axis, int count, Edge edge,
                 std::vector<std::vector<seam_point>>& out) {
  out.assign((size_t)count, {});
  if (geo.empty() || geo.size() != nrm.size()) return;
  const float sign = edge(count)[axis] >= edge(0)[axis] ? 1.0f : -1.0f;  // along the edge: growing
  constexpr float kSame = 0.01f;  // m: a corner of ours (they were moved onto the neighbour's)
  for (size_t k = 0; k < geo.size(); ++k) {
    const float v = geo[k].xyz[axis] * sign;
    if (!(v > edge(0)[axis] * sign + kSame && v < edge(count)[axis] * sign - kSame)) continue;
    // The segment holding it: the last of our vertices at or before it.
    int lo = 0, hi = count;
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      if (edge(mid)[axis] * sign <= v) lo = mid;
      else hi = mid;
    }
    const float a = edge(lo)[axis] * sign, b = edge(lo + 1)[axis] * sign;
    if (v <= a + kSame || v >= b - kSame) continue;
    std::vector<seam_point>& seg = out[(size_t)lo];
    bool                     dup = false;
    for (const seam_point& s : seg) dup = dup || std::fabs(s.geo.xyz[axis] * sign - v) < kSame;
    if (!dup) seg.push_back(seam_point{geo[k], nrm[k], (v - a) / (b - a)});
  }
  for (std::vector<seam_point>& seg : out)
    std::sort(seg.begin(), seg.end(), [](const seam_point& x, const seam_point& y) { return x.f < y.f; });
}

seam_points find_seams(int lat_index, int lon_index, int imax, int jmax) {
  seam_points s;
  if (lat_index > 0) {
    const edge_struct& e = handle_edge_record(lon_index, lat_index - 1);
    gather_seam(e.top_edge_geo, e.top_edge_nrm, 0, imax, [](int n) { return plane_xyz7[n][0]; }, s.south);
  }
  if (lon_index > 0) {
    const edge_struct& e = handle_edge_record(lon_index - 1, lat_index);
    gather_seam(e.rgt_edge_geo, e.rgt_edge_nrm, 2, jmax, [](int n) { return plane_xyz7[0][n]; }, s.west);
  }
  return s;
}

// A patch's quads of one layer as their four corners (SW, NW, NE, SE), and
// the six points of their two triangles (the test polygon's), in quad
// order. Kept from patch to patch and from tile to tile, so that the quad
// loop writes into memory the cache holds; grown, never shrunk.
struct corner_store {
  std::vector<d3_struct> geo, nrm, tri;
  std::vector<d2_struct> col, alp;
  size_t                 quads = 0;  // written in the patch being built

  void ready(size_t room, bool tests) {
    if (geo.size() < 4 * room) geo.resize(4 * room), nrm.resize(4 * room), col.resize(4 * room), alp.resize(4 * room);
    if (tests && tri.size() < 6 * room) tri.resize(6 * room);
    quads = 0;
  }
};

// One layer's patch being built.
struct patch_build {
  scene_patch_struct*      patch;
  scene_patch_struct_temp* t;
  scene_pol_struct*        pol;
  ytest_patch_struct*      y;
  std::vector<d3_struct>*  test;  // the test polygon (plain layers, else null), made at the patch's end
  // Null: pol holds every triangle's points and the test polygon is their
  // copy. Else (no seam cuts the patch) the quads go here, pol stays empty
  // and the display list is made from the corners.
  corner_store* corners;
};

// Appends one corner: grid corner c of quad (i, j), layer k, or (seam) a
// neighbour's vertex at fraction f along the edge from corner a to corner b.
struct corner_writer {
  int i, j, k, lat_index, lon_index, imax, jmax;

  void grid(patch_build& b, int c) const {
    static const int kDi[ENV_CORNERS] = {0, 0, 1, 1}, kDj[ENV_CORNERS] = {0, 1, 1, 0};
    const int    vi = i + kDi[c], vj = j + kDj[c];
    const float *p = plane_xyz7[vi][vj], *q = plane_nrm7[vi][vj];
    const d3_struct g{{p[0], p[1], p[2]}}, m{{q[0], q[1], q[2]}};
    put(b, g, m, color_st7[i][j][k][c], alpha_st7[i][j][k][c]);
    if (vi == imax || vj == jmax) {
      d3_struct eg = g, em = m;
      if (vi == imax) handle_edge(lon_index, lat_index, &eg, &em, 1);
      if (vj == jmax) handle_edge(lon_index, lat_index, &eg, &em, 2);
    }
  }
  void seam(patch_build& b, const seam_point& s, int ca, int cb) const {
    const float* c0 = color_st7[i][j][k][ca];
    const float* c1 = color_st7[i][j][k][cb];
    const float* a0 = alpha_st7[i][j][k][ca];
    const float* a1 = alpha_st7[i][j][k][cb];
    const float  cs[2] = {c0[0] + (c1[0] - c0[0]) * s.f, c0[1] + (c1[1] - c0[1]) * s.f};
    const float  as[2] = {a0[0] + (a1[0] - a0[0]) * s.f, a0[1] + (a1[1] - a0[1]) * s.f};
    put(b, s.geo, s.nrm, cs, as);
  }
  static void put(patch_build& b, const d3_struct& g, const d3_struct& m, const float* cs, const float* as) {
    scene_pol_struct& pol = *b.pol;
    pol.geo.push_back(g), pol.nrm.push_back(m);
    pol.color.push_back(d2_struct{{cs[0], cs[1]}}), pol.alpha.push_back(d2_struct{{as[0], as[1]}});
    scene_patch_struct_temp* t = b.t;
    t->min_x = std::min(t->min_x, g.xyz[0]), t->max_x = std::max(t->max_x, g.xyz[0]);
    t->min_y = std::min(t->min_y, g.xyz[1]), t->max_y = std::max(t->max_y, g.xyz[1]);
    t->min_z = std::min(t->min_z, g.xyz[2]), t->max_z = std::max(t->max_z, g.xyz[2]);
  }
  // The quad's two triangles when no seam cuts them: into the patch's
  // corner store when it has one, its four corners and the six points;
  // else what six grid() calls in the order SW, NW, NE, SW, NE, SE append,
  // each corner read once and the six records appended as one run.
  void quad(patch_build& b) const;
};

// Corners SW 0, NW 1, NE 2, SE 3.
constexpr int SW = 0, NW = 1, NE = 2, SE = 3;

void corner_writer::quad(patch_build& b) const {
  static constexpr int kDi[ENV_CORNERS] = {0, 0, 1, 1}, kDj[ENV_CORNERS] = {0, 1, 1, 0};
  static constexpr int kOrder[6]        = {SW, NW, NE, SW, NE, SE};
  const float*         g[ENV_CORNERS];
  const float*         m[ENV_CORNERS];
  for (int c = 0; c < ENV_CORNERS; ++c) {
    g[c] = plane_xyz7[i + kDi[c]][j + kDj[c]];
    m[c] = plane_nrm7[i + kDi[c]][j + kDj[c]];
  }
  const float(*cs)[2] = color_st7[i][j][k];
  const float(*as)[2] = alpha_st7[i][j][k];
  if (corner_store* const s = b.corners) {
    const size_t at = 4 * s->quads;
    for (int c = 0; c < ENV_CORNERS; ++c) {
      for (int a = 0; a < 3; ++a) s->geo[at + c].xyz[a] = g[c][a], s->nrm[at + c].xyz[a] = m[c][a];
      for (int a = 0; a < 2; ++a) s->col[at + c].st[a] = cs[c][a], s->alp[at + c].st[a] = as[c][a];
    }
    if (b.test)
      for (int n = 0; n < 6; ++n)
        for (int a = 0; a < 3; ++a) s->tri[6 * s->quads + n].xyz[a] = g[kOrder[n]][a];
    ++s->quads;
  } else {
    // Made on the stack and appended into the room reserved for the patch:
    // each record is written once.
    d3_struct geo[6], nrm[6];
    d2_struct col[6], alp[6];
    for (int n = 0; n < 6; ++n) {
      const int c = kOrder[n];
      for (int a = 0; a < 3; ++a) geo[n].xyz[a] = g[c][a], nrm[n].xyz[a] = m[c][a];
      for (int a = 0; a < 2; ++a) col[n].st[a] = cs[c][a], alp[n].st[a] = as[c][a];
    }
    scene_pol_struct& pol = *b.pol;
    pol.geo.insert(pol.geo.end(), geo, geo + 6), pol.nrm.insert(pol.nrm.end(), nrm, nrm + 6);
    pol.color.insert(pol.color.end(), col, col + 6), pol.alpha.insert(pol.alpha.end(), alp, alp + 6);
  }
  // The box over the four corners: the two repeated ones change nothing.
  scene_patch_struct_temp* t = b.t;
  for (const float* v : g) {
    t->min_x = std::min(t->min_x, v[0]), t->max_x = std::max(t->max_x, v[0]);
    t->min_y = std::min(t->min_y, v[1]), t->max_y = std::max(t->max_y, v[1]);
    t->min_z = std::min(t->min_z, v[2]), t->max_z = std::max(t->max_z, v[2]);
  }
  // East and north edge corners recorded for the neighbours, once a corner
  // appended, in the same order.
  if (i + 1 == imax || j + 1 == jmax)
    for (const int c : kOrder) {
      const int vi = i + kDi[c], vj = j + kDj[c];
      if (vi != imax && vj != jmax) continue;
      d3_struct eg{{g[c][0], g[c][1], g[c][2]}}, em{{m[c][0], m[c][1], m[c][2]}};
      if (vi == imax) handle_edge(lon_index, lat_index, &eg, &em, 1);
      if (vj == jmax) handle_edge(lon_index, lat_index, &eg, &em, 2);
    }
}

// The two triangles of layer k of quad (i, j), (SW, NW, NE) and (SW, NE,
// SE); a triangle with a seam edge is a fan from NE over that edge's
// points. East and north edge vertices are recorded for the neighbours.
void emit_quad(const corner_writer& w, patch_build& b, const seam_points& seams) {
  const std::vector<seam_point>* west  = w.i == 0 && !seams.west.empty() ? &seams.west[(size_t)w.j] : nullptr;
  const std::vector<seam_point>* south = w.j == 0 && !seams.south.empty() ? &seams.south[(size_t)w.i] : nullptr;
  const bool west_cut = west && !west->empty(), south_cut = south && !south->empty();
  if (!west_cut && !south_cut) return w.quad(b);
  if (!west_cut) {
    w.grid(b, SW), w.grid(b, NW), w.grid(b, NE);
  } else {
    // SW, the points northward, NW: triangles (q, next q, NE).
    const size_t n = west->size();
    for (size_t m = 0; m <= n; ++m) {
      if (m == 0) w.grid(b, SW);
      else w.seam(b, (*west)[m - 1], SW, NW);
      if (m == n) w.grid(b, NW);
      else w.seam(b, (*west)[m], SW, NW);
      w.grid(b, NE);
    }
  }
  if (!south_cut) {
    w.grid(b, SW), w.grid(b, NE), w.grid(b, SE);
  } else {
    // SW, the points eastward, SE: triangles (p, NE, next p).
    const size_t n = south->size();
    for (size_t m = 0; m <= n; ++m) {
      if (m == 0) w.grid(b, SW);
      else w.seam(b, (*south)[m - 1], SW, SE);
      w.grid(b, NE);
      if (m == n) w.grid(b, SE);
      else w.seam(b, (*south)[m], SW, SE);
    }
  }
}

// Build records kept from patch to patch and from tile to tile, so that a
// load does not make and drop a record with a polygon of four arrays for
// each layer of each patch. Their number is bounded by the layers of one
// patch.
struct layer_spares {
  // Each with one polygon, its arrays emptied; owned here (freed at exit).
  std::vector<std::unique_ptr<scene_patch_struct_temp>> temps;

  // A record with its box empty and one polygon of triangles, no points;
  // the caller owns it until take().
  scene_patch_struct_temp* give() {
    scene_patch_struct_temp* t;
    if (!temps.empty()) {
      t = temps.back().release(), temps.pop_back();
    } else {
      t = new scene_patch_struct_temp{};
      t->scene_pol.emplace_back();
    }
    t->min_x = t->min_y = t->min_z = 9.9e9f;
    t->max_x = t->max_y = t->max_z = -9.9e9f;
    t->pre_dl                      = nullptr;
    t->scene_pol[0].pol_type       = 4;
    return t;
  }
  // Takes back a record given out, its display list made or not.
  void take(scene_patch_struct_temp* t) {
    scene_pol_struct& p = t->scene_pol[0];
    p.geo.clear(), p.nrm.clear(), p.color.clear(), p.alpha.clear(), p.level.clear();
    temps.emplace_back(t);
  }
};
layer_spares spares;

constexpr uint32_t kNoType  = ~uint32_t{0};
constexpr size_t   kNoLayer = ~size_t{0};

// A layer's type as one key: texture << 16 | border mask (0: no texture).
inline uint32_t layer_key(uint32_t tex, uint32_t bor) { return tex << 16 | bor; }
// A quad's slot k as such a key.
inline uint32_t quad_slot_key(int i, int j, int k) {
  return layer_key(plane_tex_ref7[i][j][k], plane_bor_ref7[i][j][k]);
}
// The patch pass compares a quad's four slots at once, as 8 bytes.
static_assert(sizeof plane_tex_ref7[0][0] == 8 && sizeof plane_bor_ref7[0][0] == 8, "four 16-bit slots a quad");

// The distinct keys of a tile's layers, numbered in the list's order, and a
// table that finds a key's number in about one probe: in a patchy tile a
// slot's key changes every two or three quads, and each change would
// otherwise search a list of tens of types.
struct layer_types {
  std::vector<uint32_t> keys;    // number -> key
  std::vector<uint32_t> slots;   // open addressing: key, or 0 for free
  std::vector<uint32_t> number;  // per slot
  uint32_t              mask = 0;

  uint32_t slot_of(uint32_t key) const {
    uint32_t at = (key * 0x9E3779B1u) >> 7 & mask;
    while (slots[at] != 0 && slots[at] != key) at = (at + 1) & mask;
    return at;
  }
  // The key's number, kNoType when no layer has it.
  uint32_t of(uint32_t key) const {
    const uint32_t at = slot_of(key);
    return slots[at] == key ? number[at] : kNoType;
  }
  void number_all(const std::vector<terrain_type>& list) {
    keys.clear();
    size_t size = 64;
    while (size < 4 * list.size()) size *= 2;
    slots.assign(size, 0), number.assign(size, 0);
    mask = (uint32_t)size - 1;
    for (const terrain_type& type : list) {
      if (type.plane_tex_ref7 == 0) continue;
      const uint32_t key = layer_key((uint32_t)type.plane_tex_ref7, (uint32_t)type.plane_bor_ref7);
      const uint32_t at  = slot_of(key);
      if (slots[at] == key) continue;
      slots[at] = key, number[at] = (uint32_t)keys.size();
      keys.push_back(key);
    }
  }
};

// The open layers' corner stores, by their place among a patch's open layers.
std::vector<corner_store> corner_pool;

// Scratch of the patch pass, kept from tile to tile.
layer_types           scratch_types;
std::vector<uint32_t> scratch_counts, scratch_totals;
std::vector<size_t>   scratch_first_open;

}  // namespace

void ENV_release_layer_scratch() {
  scratch_types      = {};
  scratch_counts     = {};
  scratch_totals     = {};
  scratch_first_open = {};
  corner_pool        = {};
}

void ENV_build_layers(xdeg_struct* d, const std::vector<terrain_type>& list, int lat_index, int lon_index) {
  const int         pl = layers_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  const int         pi = pl ? 16 : 15, pj = pl ? 16 : 20;  // quads per patch, east and north
  const xdeg_extent e  = ENV_tile_extent();
  XDEG_reset_ytest(*d, e);
  const seam_points seams = find_seams(lat_index, lon_index, imax, jmax);

  // The terrain types each patch holds and their quads, found in one pass:
  // a patch builds only the layers it carries (a tile has tens of layers,
  // most of them overlays along a few borders), and each layer's display
  // lists' stores are sized once for all its quads. Types are numbered by
  // their first layer in the list; a slot whose type no layer draws counts
  // nowhere.
  const int     np = (imax + pi - 1) / pi, nq = (jmax + pj - 1) / pj;
  layer_types&  types = scratch_types;
  types.number_all(list);
  const size_t nt = types.keys.size();
  std::vector<uint32_t>& counts = scratch_counts;  // [patch][type]: layers of the patch's quads that carry it
  counts.assign((size_t)np * nq * nt, 0);
  // Neighbouring quads often repeat all four slots: a run of quads whose
  // textures and border masks are equal slot for slot is counted at its
  // end, and the types are looked up only where a run starts.
  for (int p = 0; p < np; ++p)
    for (int q = 0; q < nq; ++q) {
      uint32_t* const c       = &counts[((size_t)p * nq + q) * nt];
      uint64_t        run_tex = 0, run_bor = 0;  // the run's four textures and border masks, 16 bits a slot
      uint32_t        run = 0;                   // quads in the run
      uint32_t        run_type[ENV_LAYERS];      // each slot's type, kNoType without
      auto            end_run = [&] {
        for (const uint32_t t : run_type)
          if (t != kNoType) c[t] += run;
      };
      for (int i = p * pi; i < p * pi + pi && i < imax; ++i)
        for (int j = q * pj; j < q * pj + pj && j < jmax; ++j) {
          uint64_t tex, bor;
          std::memcpy(&tex, plane_tex_ref7[i][j], sizeof tex);
          std::memcpy(&bor, plane_bor_ref7[i][j], sizeof bor);
          if (run && tex == run_tex && bor == run_bor) {
            ++run;
            continue;
          }
          if (run) end_run();
          run_tex = tex, run_bor = bor, run = 1;
          for (int k = 0; k < ENV_LAYERS; ++k)  // no texture: no layer draws the slot
            run_type[k] = plane_tex_ref7[i][j][k] == 0 ? kNoType : types.of(quad_slot_key(i, j, k));
        }
      if (run) end_run();
    }
  std::vector<uint32_t>& totals = scratch_totals;  // [type]: layers of all quads that carry it
  totals.assign(nt, 0);
  for (size_t at = 0; at < counts.size(); ++at) totals[at % nt] += counts[at];
  // 1. The layers, in the list's order.
  std::vector<xlay_struct*> layers;
  std::vector<uint32_t>     layer_type;
  for (const terrain_type& type : list) {
    const int T = type.plane_tex_ref7, B = type.plane_bor_ref7;
    if (T == 0) continue;
    xlay_struct& l    = d->tex_layers.emplace_back();
    l.plane_tex_ref   = T;
    l.compo_tex_ref   = 0;
    l.night_tex_ref   = 0;
    l.plane_bor_ref   = B;
    l.on_sectional    = 1;
    l.before_airports = 1;
    l.use_night_lite  = 0;
    l.alpha_blnd_mode = (B != 0 || (T < (int)tman.ref_dat.size() && tman.has_alpha(T))) ? ENV_BLEND_ALPHA : ENV_BLEND_NONE;
    l.two_sided       = 0;
    l.poly_offset     = B != 0;
    l.project_texes   = T == ENV_WATER_SLOT;
    l.composite_texes = 0;
    l.has_night_lite  = 0;
    l.has_border_mask = B != 0;
    l.zap_base_alpha  = 0;
    const uint32_t number = types.of(layer_key((uint32_t)T, (uint32_t)B));
    const uint32_t all    = totals[number];
    // A layer's records carry a normal and both coordinate pairs; its lists
    // name six vertices a quad, two triangles (fewer records are kept: equal
    // ones merge).
    l.dl_group = xdl_allocate_group((int32_t)xdl_list_geo_bytes((int32_t)(6 * all), 1, 0, 1, 1),
                                    (int32_t)xdl_list_ind_bytes((int32_t)(2 * all), 0, 0));
    XDEG_reset_patches(l, e);
    layers.push_back(&l), layer_type.push_back(number);
  }

  // 2. Patch by patch, every layer's part of it: the patch's grid is read
  // while it is in the cache (a layer at a time, the whole grid passed
  // through the cache again for each one). Each layer's lists are still
  // built in patch order; the patches go into the indexes afterwards, layer
  // by layer, in the order a layer at a time would give.
  struct built {
    scene_patch_struct* patch;  // null: nothing drawn
    ytest_patch_struct* test;   // null: no test patch
  };
  layer_spares& spare = spares;
  std::vector<std::vector<built>> out(layers.size());
  std::vector<patch_build>        open;
  std::vector<size_t>             open_layer;
  std::vector<size_t>&            first_open = scratch_first_open;  // [type]: its first open layer, or kNoLayer
  std::vector<size_t>             open_next;  // the next open layer of the same type, or kNoLayer
  if (corner_pool.size() < layers.size()) corner_pool.resize(layers.size());  // at most every layer open
  for (int p = 0; p * pi < imax; ++p)
    for (int q = 0; q * pj < jmax; ++q) {
      const uint32_t* const c = &counts[((size_t)p * nq + q) * nt];
      const int i_end = std::min(p * pi + pi, imax), j_end = std::min(q * pj + pj, jmax);
      // Seam points lie only along the tile's west and south edges.
      bool cut = false;
      if (p == 0 && !seams.west.empty())
        for (int j = q * pj; j < j_end; ++j) cut = cut || !seams.west[(size_t)j].empty();
      if (q == 0 && !seams.south.empty())
        for (int i = p * pi; i < i_end; ++i) cut = cut || !seams.south[(size_t)i].empty();
      open.clear(), open_layer.clear();
      for (size_t n = 0; n < layers.size(); ++n) {
        const size_t quads = c[layer_type[n]];
        if (quads == 0) continue;  // nothing to emit
        patch_build b;
        b.patch               = new scene_patch_struct{};
        b.patch->dis_near_sqr = b.patch->dis_far_sqr = -1.0f;
        b.t = b.patch->temp = spare.give();
        // Only plain layers answer the height queries: only they build a
        // test patch.
        const bool tests = layers[n]->plane_bor_ref == 0;
        b.y              = nullptr;
        if (tests) {
          b.y                = new ytest_patch_struct{};
          b.y->patch_surface = layers[n]->plane_tex_ref == ENV_WATER_SLOT ? SURFACE_WATER : ENV_SURFACE_LAND;
        }
        // The patch's triangles make one list (the display list is the
        // same as of one primitive a triangle: its records and indices come
        // in the same order); so does the test patch: one polygon whose
        // corners are taken three at a time, as the height query reads them
        // (the same triangles in the same order as a polygon a triangle,
        // whose 600 small arrays a patch cost a quarter of the load).
        b.pol     = &b.t->scene_pol[0];
        b.test    = tests ? &b.y->ytest_pol.emplace_back().geo : nullptr;
        b.corners = nullptr;
        if (!cut) {
          b.corners = &corner_pool[open.size()];
          b.corners->ready(quads, tests);
        } else {
          b.pol->geo.reserve(6 * quads), b.pol->nrm.reserve(6 * quads);
          b.pol->color.reserve(6 * quads), b.pol->alpha.reserve(6 * quads);
        }
        open.push_back(b), open_layer.push_back(n);
      }
      // The open layers of each type, in their order: each type's first, and
      // each layer's next of the same type, found once a patch. A quad's slot
      // looks its type up only where it changes from the quad before (two
      // layers of the same type each take the quad).
      first_open.assign(nt, kNoLayer);
      open_next.assign(open.size(), kNoLayer);
      for (size_t o = open.size(); o-- > 0;) {
        const uint32_t t = layer_type[open_layer[o]];
        open_next[o] = first_open[t], first_open[t] = o;
      }
      uint32_t slot_key[ENV_LAYERS];
      size_t   slot_first[ENV_LAYERS];
      for (int k = 0; k < ENV_LAYERS; ++k) slot_key[k] = 0, slot_first[k] = kNoLayer;  // key 0: no texture
      for (int i = p * pi; i < i_end; ++i)
        for (int j = q * pj; j < j_end; ++j) {
          // The coordinate tables are far larger than the cache and a
          // patch reads them in short runs: ask for the quad a few ahead
          // (on the next row past the patch's edge) while this one is
          // written.
          {
            constexpr int kAhead = 4;
            const int     aj = j + kAhead < j_end ? j + kAhead : q * pj + (j + kAhead - j_end);
            const int     ai = j + kAhead < j_end ? i : i + 1;
            if (ai < i_end && aj < j_end) {
              __builtin_prefetch(color_st7[ai][aj]), __builtin_prefetch(alpha_st7[ai][aj]);
              __builtin_prefetch(&color_st7[ai][aj][2]), __builtin_prefetch(&alpha_st7[ai][aj][2]);
              __builtin_prefetch(plane_xyz7[ai + 1][aj + 1]), __builtin_prefetch(plane_nrm7[ai + 1][aj + 1]);
            }
          }
          for (int k = 0; k < ENV_LAYERS; ++k) {
            if (plane_tex_ref7[i][j][k] == 0) continue;
            const uint32_t key = quad_slot_key(i, j, k);
            if (key != slot_key[k]) {
              const uint32_t t = types.of(key);
              slot_key[k] = key, slot_first[k] = t == kNoType ? kNoLayer : first_open[t];
            }
            const corner_writer w{i, j, k, lat_index, lon_index, imax, jmax};
            for (size_t o = slot_first[k]; o != kNoLayer; o = open_next[o]) emit_quad(w, open[o], seams);
          }
        }
      for (size_t o = 0; o < open.size(); ++o) {
        patch_build&  b = open[o];
        xlay_struct&  l = *layers[open_layer[o]];
        // Only plain layers answer the height queries (below): only they
        // take the copy.
        const corner_store* const s = b.corners;
        if (b.test) {
          if (s) b.test->assign(s->tri.begin(), s->tri.begin() + (ptrdiff_t)(6 * s->quads));
          else *b.test = b.pol->geo;
        }
        built r{nullptr, nullptr};
        if (b.y) {
          if (!b.test->empty()) {
            b.y->min_x = b.t->min_x, b.y->min_y = b.t->min_y, b.y->min_z = b.t->min_z;
            b.y->max_x = b.t->max_x, b.y->max_y = b.t->max_y, b.y->max_z = b.t->max_z;
            r.test = b.y;
          } else {
            delete b.y;
          }
        }
        const bool drawn = s ? s->quads != 0 : !b.pol->geo.empty();
        if (drawn && s) {
          // The list UTIL_build_DL makes of the quads' triangles (a normal
          // and both coordinate pairs a record), made from their corners.
          const int32_t n    = (int32_t)s->quads;
          uint8_t       map1 = 0, map2 = 0;
          UTIL_patch_unit_masks(l.project_texes != 0, l.has_border_mask != 0, l.has_night_lite != 0,
                                (l.composite_texes & 1) != 0, &map1, &map2);
          xdl* list = xdl_allocate(l.dl_group, 6 * n, 2 * n, 0, 0, 1, 0, 1, 1, map1, map2);
          xdl_add_quad_pairs(list, n, s->geo.data(), s->nrm.data(), nullptr, s->col.data(), s->alp.data());
          xdl_finish(list);
          b.t->pre_dl = list;
        }
        if (drawn) UTIL_build_DL_keep_temp(&l, b.patch);
        spare.take(b.t);
        b.patch->temp = nullptr;
        if (drawn) r.patch = b.patch;
        else delete b.patch;
        out[open_layer[o]].push_back(r);
      }
    }
  // 3. Into the indexes, layer by layer.
  for (size_t n = 0; n < layers.size(); ++n)
    for (const built& r : out[n]) {
      if (r.test) d->ytest_buckets.Insert(r.test);
      if (r.patch) layers[n]->scene_buckets.Insert(r.patch);
    }
}
