// hl_types_xdeg.cpp -- freeing the items of a tile's bucket indexes, the
// bounds of placed objects, and the tile's destructor.
// Runs: main thread only, when tiles are loaded and cleared, and at exit.
// Reads: vec_mod (object cull spheres).

#include "core/hl_types_xdeg.h"

#include "core/hl_types.h"
#include "scenery/IO_OBJ.h"
#include "core/hl_alert.h"

void scene_patch_bucket_traits::DestroyObject(scene_patch_struct* p) {
  if (!p) return;
  // A patch of a tile whose loading stopped half way still carries its build
  // record (and perhaps the display list it was filling) and no finished list.
  if (p->temp) {
    if (p->temp->pre_dl != p->patch_DL) xdl_destroy(p->temp->pre_dl);
    delete p->temp;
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
