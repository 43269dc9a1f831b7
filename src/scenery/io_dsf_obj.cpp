// io_dsf_obj.cpp -- the DSF tile loader's object placement callback: thins
// the placements by the object-density setting and fills the load state's
// placement list in the filling pass.
// Runs: main thread only, inside read_DSF_file (passes 0 and 1).
// Reads: stg.draw_objs_06, randrat, env (the local frame). Writes: the load
// state's counters and object_instances.

#include <algorithm>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_stg.h"
#include "scenery/io_dsf.h"

static bool object_accepted(int32_t required_from, int density, int32_t pure_count, unsigned int object) {
  if (required_from != -1 && (int64_t)object >= (int64_t)required_from) return true;
  // trunc(36 r) + 1 <= level^2: the same tile keeps the same objects, since
  // the value is read by the running count, not drawn.
  const double r = (double)randrat[(uint32_t)pure_count % 10000u];
  return (int)(36.0 * r) + 1 <= density * density;
}

static_assert(RANDRAT_COUNT == 10000, "thinning reads the table by count mod 10000");

void DSF_AddObject(unsigned int object, const double* coords, double rotation, void* ref) {
  DSF_LoadState* s = (DSF_LoadState*)ref;
  ++s->obj_pure_count;
  // The preference file can hold any number here: clamp before indexing.
  const int level = std::clamp((int)stg.draw_objs_06, 0, 6);
  if (!object_accepted(s->required_objs[level], level, s->obj_pure_count, object)) return;
  if (s->pass == 0) ++s->obj_count;
  if (s->pass != 1) return;
  // Pass 1 can accept no more than pass 0 counted; the bound keeps a
  // changed setting between the passes from writing past the list.
  if (s->obj_count < 0 || (size_t)s->obj_count >= s->object_instances.size()) return;
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, coords[1], coords[0], 0);
  io_objct_struct& o = s->object_instances[(size_t)s->obj_count];
  o.M_DSF            = (int32_t)object;
  o.xyz[0]           = (float)x;
  o.xyz[2]           = (float)z;
  o.calc_y           = 1;
  o.psi              = (float)rotation;
  ++s->obj_count;
}
