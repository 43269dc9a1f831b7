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

// Arrays freed by scene_patch_temp_free, waiting for reuse: all empty,
// holding capacity only, the most recently freed at the back. Over
// SCENE_KEEP_BYTES the oldest go first (from the fuller shelf), so that
// what the last tile needed is what stays. Never destroyed, so that a patch
// freed while the process ends still finds it.
template <class T>
struct shelf {
  std::deque<std::vector<T>> items;
  size_t                     bytes = 0;
};

struct kept_storage {
  shelf<d3_struct> d3;  // geo and nrm arrays
  shelf<d2_struct> d2;  // color and alpha arrays
  size_t total() const { return d3.bytes + d2.bytes; }
};

kept_storage& kept() {
  static kept_storage* k = new kept_storage;
  return *k;
}

template <class T>
size_t bytes_of(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

template <class T>
void evict_oldest(shelf<T>& s) {
  s.bytes -= bytes_of(s.items.front());
  s.items.pop_front();
}

template <class T>
void keep(kept_storage& k, shelf<T>& s, std::vector<T>& v) {
  const size_t b = bytes_of(v);
  if (b < SCENE_KEEP_MIN_BYTES || b > SCENE_KEEP_BYTES) return;  // freed with its record
  while (k.total() + b > SCENE_KEEP_BYTES) {
    if (k.d3.bytes >= k.d2.bytes)
      evict_oldest(k.d3);
    else
      evict_oldest(k.d2);
  }
  v.clear();
  s.items.push_back(std::move(v));
  s.bytes += b;
}

// The most recently kept array holding 'need' points moves under v's points.
template <class T>
bool grow(shelf<T>& s, std::vector<T>& v, size_t need) {
  if (need < SCENE_KEEP_MIN_BYTES / sizeof(T) || need <= v.capacity()) return false;
  for (size_t i = s.items.size(); i-- > 0;) {
    std::vector<T>& c = s.items[i];
    if (c.capacity() < need) continue;
    s.bytes -= bytes_of(c);
    c.insert(c.end(), v.begin(), v.end());
    v.swap(c);
    s.items.erase(s.items.begin() + (std::ptrdiff_t)i);  // takes v's old block with it
    return true;
  }
  return false;
}

}  // namespace

void scene_patch_temp_free(scene_patch_struct_temp* t) {
  if (!t) return;
  kept_storage& k = kept();
  for (scene_pol_struct& p : t->scene_pol) {
    keep(k, k.d3, p.geo);
    keep(k, k.d3, p.nrm);
    keep(k, k.d2, p.color);
    keep(k, k.d2, p.alpha);
  }
  delete t;
}

bool scene_storage_grow(std::vector<d3_struct>& v, size_t need) { return grow(kept().d3, v, need); }
bool scene_storage_grow(std::vector<d2_struct>& v, size_t need) { return grow(kept().d2, v, need); }

size_t scene_storage_kept_bytes() { return kept().total(); }

void scene_storage_release() {
  kept_storage& k = kept();
  k.d3 = {};
  k.d2 = {};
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
