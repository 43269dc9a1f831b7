// hl_types_xdeg.cpp -- freeing the items of a tile's bucket indexes, the
// storage kept between patch build records, the bounds of placed objects,
// and the tile's destructor.
// Runs: main thread only, when tiles are loaded and cleared, and at exit.
// Reads: vec_mod (object cull spheres).

#include "core/hl_types_xdeg.h"

#include <deque>

#include "core/hl_types.h"
#include "scenery/IO_OBJ.h"
#include "core/hl_alert.h"

namespace {

// Records and arrays freed by scene_patch_temp_free, waiting for reuse: all
// empty, holding capacity only, the most recently freed at the back. Over
// SCENE_KEEP_BYTES the oldest go first (from the fullest shelf), so that
// what the last tile needed is what stays. Never destroyed, so that a patch
// freed while the process ends still finds it.
template <class T>
struct shelf {
  std::deque<T> items;
  size_t        bytes = 0;
};

struct kept_storage {
  shelf<std::vector<d3_struct>>   d3;     // geo and nrm arrays
  shelf<std::vector<d2_struct>>   d2;     // color and alpha arrays
  shelf<scene_patch_struct_temp*> temps;  // records with an empty scene_pol
  size_t total() const { return d3.bytes + d2.bytes + temps.bytes; }
};

kept_storage& kept() {
  static kept_storage* k = new kept_storage;
  return *k;
}

template <class T>
size_t bytes_of(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}
size_t bytes_of(const scene_patch_struct_temp* t) { return sizeof(*t) + bytes_of(t->scene_pol); }

void drop(std::vector<d3_struct>&) {}
void drop(std::vector<d2_struct>&) {}
void drop(scene_patch_struct_temp* t) { delete t; }

template <class T>
void evict_oldest(shelf<T>& s) {
  s.bytes -= bytes_of(s.items.front());
  drop(s.items.front());
  s.items.pop_front();
}

// Room for b more bytes, the oldest of the fullest shelf going first; false
// when b alone is over the limit.
bool make_room(kept_storage& k, size_t b) {
  if (b > SCENE_KEEP_BYTES) return false;
  while (k.total() + b > SCENE_KEEP_BYTES) {
    if (k.d3.bytes >= k.d2.bytes && k.d3.bytes >= k.temps.bytes)
      evict_oldest(k.d3);
    else if (k.d2.bytes >= k.temps.bytes)
      evict_oldest(k.d2);
    else
      evict_oldest(k.temps);
  }
  return true;
}

template <class T>
void keep(kept_storage& k, shelf<std::vector<T>>& s, std::vector<T>& v) {
  const size_t b = bytes_of(v);
  if (b == 0 || !make_room(k, b)) return;  // freed with its record
  v.clear();
  s.items.push_back(std::move(v));
  s.bytes += b;
}

template <class T>
void take(shelf<std::vector<T>>& s, std::vector<T>& v) {
  if (s.items.empty() || !v.empty()) return;
  s.bytes -= bytes_of(s.items.back());
  v.swap(s.items.back());
  s.items.pop_back();
}

}  // namespace

scene_patch_struct_temp* scene_patch_temp_new() {
  kept_storage& k = kept();
  if (k.temps.items.empty()) return new scene_patch_struct_temp{};
  scene_patch_struct_temp* t = k.temps.items.back();
  k.temps.items.pop_back();
  k.temps.bytes -= bytes_of(t);
  t->min_x = t->min_y = t->min_z = 0.0f;
  t->max_x = t->max_y = t->max_z = 0.0f;
  t->pre_dl                      = nullptr;
  return t;
}

void scene_patch_temp_free(scene_patch_struct_temp* t) {
  if (!t) return;
  kept_storage& k = kept();
  for (scene_pol_struct& p : t->scene_pol) {
    keep(k, k.d3, p.geo);
    keep(k, k.d3, p.nrm);
    keep(k, k.d2, p.color);
    keep(k, k.d2, p.alpha);
  }
  t->scene_pol.clear();
  const size_t b = bytes_of(t);
  if (!make_room(k, b)) {
    delete t;
    return;
  }
  k.temps.items.push_back(t);
  k.temps.bytes += b;
}

void scene_pol_take_storage(scene_pol_struct& pol, bool nrm, bool color) {
  kept_storage& k = kept();
  take(k.d3, pol.geo);
  if (nrm) take(k.d3, pol.nrm);
  if (color) take(k.d2, pol.color);
}

size_t scene_storage_kept_bytes() { return kept().total(); }

void scene_storage_release() {
  kept_storage& k = kept();
  for (scene_patch_struct_temp* t : k.temps.items) delete t;
  k.temps = {};
  k.d3    = {};
  k.d2    = {};
}

void scene_patch_bucket_traits::DestroyObject(scene_patch_struct* p) {
  if (!p) return;
  // A patch of a tile whose loading stopped half way still carries its build
  // record (and perhaps the display list it was filling) and no finished list.
  if (p->temp) {
    if (p->temp->pre_dl != p->patch_DL) xdl_destroy(p->temp->pre_dl);
    scene_patch_temp_free(p->temp);
    p->temp = nullptr;
  } else if (!p->patch_DL) {
    __MACIBM_alert(0, "I am trying to destroy a patch that has no DL!", "This is annoying!", "", "", ALERT_FATAL,
                   "hl_types", 313);
  }
  xdl_destroy(p->patch_DL);
  p->patch_DL = nullptr;
  delete p;
}

void scene_objct_bucket_traits::GetObjectBounds(scene_objct_struct* o, Point2& min, Point2& max) {
  float cx = o->xyz[0], cz = o->xyz[2], r = 0.0f;
  if (o->M_SIM >= 0 && (size_t)o->M_SIM < vec_mod.size()) {
    const vec_mod_struct& m = vec_mod[(size_t)o->M_SIM];
    cx += m.cull_center_xyz[0];
    cz += m.cull_center_xyz[2];
    r = m.cull_radius;
  }
  min.x = (double)(cx - r);
  min.y = (double)(cz - r);
  max.x = (double)(cx + r);
  max.y = (double)(cz + r);
}

xdeg_struct::~xdeg_struct() { ytest_buckets.RemoveAllAndDestroy(); }
