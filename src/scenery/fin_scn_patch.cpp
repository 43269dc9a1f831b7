// fin_scn_patch.cpp -- patch display lists, the bucket summaries of a tile's
// layers and the mesh receiver (see fin_scn.h).
// Runs: main thread only.

#include "scenery/fin_scn.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "scenery/IO_OBJ.h"

namespace {

constexpr const char* kFinPatchSrc = "fin_scn";

// Points of a primitive that make whole triangles, quads or lines; 0 when
// it makes none (a one-point strip) or is of a kind no list takes.
int32_t usable_points(int32_t code, size_t size) {
  const int64_t n = (int64_t)size;
  int64_t       u = 0;
  switch (code) {
    case 3: u = n >= 2 ? n : 0; break;
    case 4: u = n - n % 3; break;
    case 5:
    case 6: u = n >= 3 ? n : 0; break;
    case 7: u = n - n % 4; break;
    case 8: u = n >= 4 ? n - n % 2 : 0; break;
    default: u = 0; break;
  }
  return (int32_t)std::min<int64_t>(u, std::numeric_limits<int32_t>::max());
}

// Whole metres of a far distance, clamped in floating point before the cast.
int32_t whole_metres(float v) {
  if (!(v > 0)) return 0;
  if (v >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
  return (int32_t)v;
}

void grow_sphere(xdeg_struct* deg, uint32_t id, const Sphere3& s) {
  auto it = deg->sphere_hash.find(id);
  if (it == deg->sphere_hash.end())
    deg->sphere_hash.emplace(id, s);
  else
    ExtendBoundingSphereToSphere(s, it->second);
}

// Cell index along one axis, clamped; a NaN position or an empty grid
// gives 0.
int cell_of(float v, float lo, float hi, int divs) {
  const double f = (double)divs * ((double)v - lo) / ((double)hi - lo);
  if (!(f > 0)) return 0;  // also NaN
  if (f >= (double)divs) return divs - 1;
  return (int)f;
}

// Room in v for n more points, grown as insert would grow it but to at
// least min_points points, into a kept large array when one fits (see
// scene_storage_grow).
template <class T>
void room_for(std::vector<T>& v, size_t n, size_t min_points) {
  if (v.capacity() - v.size() >= n) return;
  const size_t grown = v.size() + std::max({v.size(), n, min_points});
  if (grown * sizeof(T) >= SCENE_KEEP_MIN_BYTES &&
      (scene_storage_grow(v, grown) || scene_storage_grow(v, v.size() + n)))
    return;
  v.reserve(grown);
}

}  // namespace

void UTIL_patch_unit_masks(bool projected, bool border, bool night, bool composite, uint8_t* tex1_map,
                           uint8_t* tex2_map) {
  // Units in the pass's order: base, composite, mask, night.
  const int base_units = composite ? 2 : 1;
  const int mask_unit  = (border || composite) ? base_units : -1;
  const int night_unit = night ? base_units + (mask_unit >= 0 ? 1 : 0) : -1;
  uint8_t   m1 = 0, m2 = 0;
  if (!projected) {
    m1 = composite ? 3 : 1;
    if (night_unit >= 0) m1 |= (uint8_t)(1u << night_unit);
    if (border) m2 = (uint8_t)(1u << mask_unit);
  } else if (border) {
    m1 = (uint8_t)(1u << mask_unit);
  }
  *tex1_map = m1;
  *tex2_map = m2;
}

namespace {
// What a patch's list holds, as UTIL_build_DL gives it to xdl_allocate: the
// counts of its usable primitives and the parts its first primitive has.
struct PatchListCounts {
  int32_t vertices = 0, triangles = 0, quads = 0, lines = 0;
  bool    has_nrm = false, has_level = false, has_tex1 = false, has_tex2 = false;
};
PatchListCounts patch_list_counts(const scene_patch_struct_temp& t) {
  int64_t vertices = 0, triangles = 0, quads = 0, lines = 0;
  for (const scene_pol_struct& p : t.scene_pol) {
    const int32_t n = usable_points(p.pol_type, p.geo.size());
    if (n == 0) continue;
    vertices += n;
    switch (p.pol_type) {
      case 4: triangles += n / 3; break;
      case 5:
      case 6: triangles += n - 2; break;
      case 7: quads += n / 4; break;
      case 8: quads += (n - 2) / 2; break;
      case 3: lines += n - 1; break;
    }
  }
  const scene_pol_struct* first = t.scene_pol.empty() ? nullptr : &t.scene_pol[0];
  const int64_t           cap   = std::numeric_limits<int32_t>::max();
  PatchListCounts         c;
  c.vertices  = (int32_t)std::min(vertices, cap);
  c.triangles = (int32_t)std::min(triangles, cap);
  c.quads     = (int32_t)std::min(quads, cap);
  c.lines     = (int32_t)std::min(lines, cap);
  c.has_nrm   = first && !first->nrm.empty();
  c.has_level = first && !first->level.empty();
  c.has_tex1  = first && (!first->color.empty() || !first->alpha.empty());
  c.has_tex2  = first && !first->color.empty() && !first->alpha.empty();
  return c;
}
}  // namespace

void UTIL_build_DL(xlay_struct* our_layer, scene_patch_struct* patch) {
  UTIL_build_DL_keep_temp(our_layer, patch);
  scene_patch_temp_free(patch->temp);
  patch->temp = nullptr;
}

void UTIL_build_DL_keep_temp(xlay_struct* our_layer, scene_patch_struct* patch) {
  scene_patch_struct_temp* t = patch->temp;
  patch->center_x            = (t->min_x + t->max_x) * 0.5f;
  patch->center_y            = (t->min_y + t->max_y) * 0.5f;
  patch->center_z            = (t->min_z + t->max_z) * 0.5f;
  const float hx = (t->max_x - t->min_x) * 0.5f, hy = (t->max_y - t->min_y) * 0.5f, hz = (t->max_z - t->min_z) * 0.5f;
  patch->radius  = std::sqrt(hx * hx + hy * hy + hz * hz);
  if (t->pre_dl) {
    patch->patch_DL = t->pre_dl;
    return;
  }
  int index = 0;
  if (our_layer->project_texes) index += 2;
  if (our_layer->composite_texes) index += 8;
  if (our_layer->has_border_mask) index += 4;
  if (our_layer->has_night_lite) index += 1;
  const bool any = !t->scene_pol.empty();
  if (any && t->scene_pol[0].nrm.empty()) index = 16;
  // A patch without normals (index 16) reads no coordinates at all.
  uint8_t map1 = 0, map2 = 0;
  if (index != 16)
    UTIL_patch_unit_masks(our_layer->project_texes != 0, our_layer->has_border_mask != 0,
                          our_layer->has_night_lite != 0, (our_layer->composite_texes & 1) != 0, &map1, &map2);
  if (!(index & 8) && any && !t->scene_pol[0].level.empty())
    __MACIBM_alert(0, "ERROR!  Alpha data attached to water!!", "", "", "", ALERT_FATAL, kFinPatchSrc, 230);

  const PatchListCounts c = patch_list_counts(*t);
  const bool has_nrm = c.has_nrm, has_level = c.has_level, has_tex1 = c.has_tex1, has_tex2 = c.has_tex2;
  xdl* list = xdl_allocate(our_layer->dl_group, c.vertices, c.triangles, c.quads, c.lines, has_nrm, has_level,
                           has_tex1, has_tex2, map1, map2);

  // A later primitive lacking an array the first has gets the neutral value.
  std::vector<d3_struct> up;
  std::vector<d2_struct> zero;
  std::vector<uint8_t>   opaque;
  auto add = [&](const scene_pol_struct& p) {
    const int32_t n = usable_points(p.pol_type, p.geo.size());
    if (n == 0) return;
    const d3_struct* nrm = nullptr;
    const uint8_t*   lev = nullptr;
    const d2_struct *t1 = nullptr, *t2 = nullptr;
    if (has_nrm) {
      if (p.nrm.size() >= (size_t)n) nrm = p.nrm.data();
      else {
        up.assign((size_t)n, d3_struct{{0, 1, 0}});
        nrm = up.data();
      }
    }
    if (has_level) {
      if (p.level.size() >= (size_t)n) lev = p.level.data();
      else {
        opaque.assign((size_t)n, 255);
        lev = opaque.data();
      }
    }
    const std::vector<d2_struct>* a1 = !p.color.empty() ? &p.color : (!p.alpha.empty() ? &p.alpha : nullptr);
    const std::vector<d2_struct>* a2 = (!p.color.empty() && !p.alpha.empty()) ? &p.alpha : nullptr;
    // Zero coordinates only for a primitive that lacks a pair the list has.
    const bool own1 = a1 && a1->size() >= (size_t)n, own2 = a2 && a2->size() >= (size_t)n;
    if ((has_tex1 && !own1) || (has_tex2 && !own2)) zero.assign((size_t)n, d2_struct{{0, 0}});
    if (has_tex1) t1 = own1 ? a1->data() : zero.data();
    if (has_tex2) t2 = own2 ? a2->data() : zero.data();
    xdl_add_command(list, p.pol_type, n, p.geo.data(), nrm, lev, t1, t2);
  };
  for (const scene_pol_struct& p : t->scene_pol)
    if (p.pol_type >= 4 && p.pol_type <= 6) add(p);
  for (const scene_pol_struct& p : t->scene_pol)
    if (p.pol_type == 7 || p.pol_type == 8) add(p);
  for (const scene_pol_struct& p : t->scene_pol)
    if (p.pol_type == 3) add(p);
  xdl_finish(list);
  patch->patch_DL = list;
}

void UTIL_compute_patch_bucketsize(uint32_t id, xlay_struct* our_layer, xdeg_struct* our_degree) {
  std::vector<scene_patch_struct*> in;
  our_layer->scene_buckets.GetOneBucket(id, in);
  if (in.empty()) return;
  our_layer->scene_buckets_max_layer = std::max<int32_t>(our_layer->scene_buckets_max_layer, (int32_t)(id >> 24));
  for (scene_patch_struct* p : in) {
    if (our_layer->scene_buckets_max_lod != -1) {
      if (p->dis_far_sqr == -1.0f)
        our_layer->scene_buckets_max_lod = -1;
      else
        our_layer->scene_buckets_max_lod =
            whole_metres(std::max((float)our_layer->scene_buckets_max_lod, std::sqrt(p->dis_far_sqr)));
    }
    const double r = p->radius;
    grow_sphere(our_degree, id, Sphere3{Point3{p->center_x, p->center_y, p->center_z}, r * r});
  }
}

void UTIL_compute_instance_bucketsize(uint32_t id, xlay_struct* our_layer, xdeg_struct* our_degree) {
  std::vector<scene_objct_struct*> in;
  our_layer->objct_buckets.GetOneBucket(id, in);
  if (in.empty()) return;
  our_layer->objct_buckets_max_layer = std::max<int32_t>(our_layer->objct_buckets_max_layer, (int32_t)(id >> 24));
  for (scene_objct_struct* o : in) {
    // An object without a model is drawn nowhere: its far distance counts
    // as 0.
    if (o->M_SIM < 0 || (size_t)o->M_SIM >= vec_mod.size()) {
      grow_sphere(our_degree, id, Sphere3{Point3{o->xyz[0], o->xyz[1], o->xyz[2]}, 0.0});
      continue;
    }
    const vec_mod_struct& m = vec_mod[(size_t)o->M_SIM];
    // The walk over the buckets passes only those within the layer's
    // largest far distance: each model's farthest level widens it, one
    // without a range lifts the limit. Left at 0, it dropped every object
    // whose bucket lay farther than the bucket's own size from the camera.
    for (const vec_lod_struct& lod : m.vec_lod) {
      if (our_layer->objct_buckets_max_lod == -1) break;
      if (lod.dis_far_sqr == -1.0f)
        our_layer->objct_buckets_max_lod = -1;
      else
        our_layer->objct_buckets_max_lod =
            whole_metres(std::max((float)our_layer->objct_buckets_max_lod, std::sqrt(lod.dis_far_sqr)));
    }
    const double          r = m.cull_radius;
    grow_sphere(our_degree, id,
                Sphere3{Point3{(double)o->xyz[0] + m.cull_center_xyz[0], (double)o->xyz[1] + m.cull_center_xyz[1],
                               (double)o->xyz[2] + m.cull_center_xyz[2]},
                        r * r});
  }
}

void SetupExtrusionHelper(int x_divs, int z_divs, float x_min, float z_min, float x_max, float z_max,
                          extrude_helper* helper) {
  helper->x_divs = x_divs;
  helper->z_divs = z_divs;
  helper->x_min  = x_min;
  helper->z_min  = z_min;
  helper->x_max  = x_max;
  helper->z_max  = z_max;
  helper->patches.resize((size_t)std::max(x_divs, 0) * (size_t)std::max(z_divs, 0));
  helper->current_patch    = nullptr;
  helper->current_bucket   = nullptr;
  helper->current_lod_near = -1;
  helper->current_lod_far  = -1;
}

void ExtrudeToPatch(int kind, int count, float* xyz, float* sts, float near_lod, float far_lod, void* ref) {
  extrude_helper* h = (extrude_helper*)ref;
  if (kind == 6 || kind == 7) {
    h->current_patch  = nullptr;
    h->current_bucket = nullptr;
    return;
  }
  static const int32_t kCode[6] = {4, 5, 6, 7, 8, 3};
  static const bool    kJoin[6] = {true, false, false, true, false, false};
  if (kind < 0 || kind > 5 || count <= 0 || !xyz || h->patches.empty()) return;

  scene_patch_struct* patch = nullptr;
  if (h->current_patch && near_lod == h->current_lod_near && far_lod == h->current_lod_far) {
    patch = h->current_patch;
  } else {
    const float near2 = near_lod > 0 ? near_lod * near_lod : near_lod;
    const float far2  = far_lod > 0 ? far_lod * far_lod : far_lod;
    if (!h->current_bucket) {
      const int xi      = cell_of(xyz[0], h->x_min, h->x_max, h->x_divs);
      const int zi      = cell_of(xyz[2], h->z_min, h->z_max, h->z_divs);
      h->current_bucket = &h->patches[(size_t)zi * (size_t)h->x_divs + (size_t)xi];
    }
    for (scene_patch_struct* p : *h->current_bucket)
      if (p->dis_near_sqr == near2 && p->dis_far_sqr == far2) {
        patch = p;
        break;
      }
    if (!patch) {
      patch               = new scene_patch_struct{};
      patch->dis_near_sqr = near2;
      patch->dis_far_sqr  = far2;
      patch->temp         = new scene_patch_struct_temp{};
      patch->temp->min_x = patch->temp->min_y = patch->temp->min_z = 9.9e9f;
      patch->temp->max_x = patch->temp->max_y = patch->temp->max_z = -9.9e9f;
      h->current_bucket->push_back(patch);
    }
    h->current_patch    = patch;
    h->current_lod_near = near_lod;
    h->current_lod_far  = far_lod;
  }

  const int32_t            code = kCode[kind];
  scene_patch_struct_temp* t    = patch->temp;
  if (!(kJoin[kind] && !t->scene_pol.empty() && t->scene_pol.back().pol_type == code)) {
    t->scene_pol.emplace_back();
    t->scene_pol.back().pol_type = code;
  }
  scene_pol_struct& pol = t->scene_pol.back();
  // The caller's arrays are packed floats, three (two) per point: the same
  // layout as d3_struct (d2_struct), copied as they stand.
  static_assert(sizeof(d3_struct) == 3 * sizeof(float) && sizeof(d2_struct) == 2 * sizeof(float));
  const d3_struct* src = reinterpret_cast<const d3_struct*>(xyz);
  const size_t     n   = (size_t)count;
  // Triangles and quads gather many calls in one primitive: start them at
  // 32 points rather than doubling up from a few. Other kinds take one call.
  const size_t min_points = kJoin[kind] ? 32 : 0;
  room_for(pol.geo, n, min_points);
  pol.geo.insert(pol.geo.end(), src, src + n);
  if (code != 3) {
    room_for(pol.nrm, n, min_points);
    pol.nrm.insert(pol.nrm.end(), n, d3_struct{{0, 1, 0}});
  }
  if (sts) {
    const d2_struct* st = reinterpret_cast<const d2_struct*>(sts);
    room_for(pol.color, n, min_points);
    pol.color.insert(pol.color.end(), st, st + n);
  }
  // The box, in registers.
  float lx = t->min_x, ly = t->min_y, lz = t->min_z, hx = t->max_x, hy = t->max_y, hz = t->max_z;
  for (int i = 0; i < count; ++i) {
    const float x = xyz[3 * i], y = xyz[3 * i + 1], z = xyz[3 * i + 2];
    lx = std::min(lx, x), ly = std::min(ly, y), lz = std::min(lz, z);
    hx = std::max(hx, x), hy = std::max(hy, y), hz = std::max(hz, z);
  }
  t->min_x = lx;
  t->min_y = ly;
  t->min_z = lz;
  t->max_x = hx;
  t->max_y = hy;
  t->max_z = hz;
}

void BucketExtrusion(xlay_struct* layer, extrude_helper* helper) {
  // Room for every list first: grown list by list, the stores moved each
  // time they doubled, and every move wrote its copy into fresh pages, each
  // a page fault that zeroes it (half a CPU-second of a start's region
  // load; the vertex records before the merge are an upper bound, what is
  // not written is not touched).
  int64_t geo_bytes = 0, ind_bytes = 0;
  for (const std::vector<scene_patch_struct*>& cell : helper->patches)
    for (const scene_patch_struct* p : cell) {
      if (!p->temp || p->temp->pre_dl) continue;
      const PatchListCounts c = patch_list_counts(*p->temp);
      geo_bytes += xdl_list_geo_bytes(c.vertices, c.has_nrm, c.has_level, c.has_tex1, c.has_tex2);
      ind_bytes += xdl_list_ind_bytes(c.triangles, c.quads, c.lines);
    }
  if (layer->dl_group) xdl_reserve_more(layer->dl_group, geo_bytes, ind_bytes);
  for (int xi = 0; xi < helper->x_divs; ++xi)
    for (int zi = 0; zi < helper->z_divs; ++zi)
      for (scene_patch_struct* p : helper->patches[(size_t)zi * (size_t)helper->x_divs + (size_t)xi]) {
        UTIL_build_DL(layer, p);
        layer->scene_buckets.Insert(p);
      }
}
