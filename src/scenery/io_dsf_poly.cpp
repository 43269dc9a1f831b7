// io_dsf_poly.cpp -- the DSF tile loader's polygon callbacks: collects the
// tile's facade, forest and beach polygons in the filling pass, thinning the
// facades by the object-density setting.
// Runs: main thread only, inside read_DSF_file (pass 1; other passes leave
// the state alone). Reads: stg.draw_objs_06, the shared random sequence.
// Writes: the load state's polygons, its cursors and bad_polygon_defs.

#include <algorithm>
#include <cmath>

#include "core/hl_types.h"
#include "core/hl_types_stg.h"
#include "platform/sys_platform.h"
#include "scenery/io_dsf.h"

// Whether the facade of definition 'def' stays at density 'level' (0..6):
// required from the tile's require rule, else kept for about level sixths
// of the facades by one draw of the shared sequence.
static bool facade_retained(const DSF_LoadState& s, int level, unsigned int def) {
  const int32_t required_from = s.required_facs[level];
  // Compared unsigned, as the definition index is: a negative rule other
  // than -1 requires nothing.
  if (required_from != -1 && (uint32_t)required_from <= def) return true;
  const int r = (int)(6 * (int64_t)SYS_rand() / 32768) + 1;  // 1..6
  return r <= level;
}

void DSF_BeginPolygon(unsigned int polygon, unsigned short param, int depth, void* ref) {
  DSF_LoadState* s = (DSF_LoadState*)ref;
  if (s->pass != 1) return;
  // A polygon still open ends here, and goes if it has no winding.
  DSF_EndPolygon(ref);
  // No cursor outlives a dropped polygon.
  s->cur_poly_info         = nullptr;
  s->cur_poly_winding      = nullptr;
  s->cur_poly_nrml_winding = nullptr;
  s->cur_poly_subtype      = nullptr;

  // A polygon naming a definition the tile never listed (before any, or
  // past the last) has no kind: it is dropped and counted for the tile's
  // one log line.
  if ((size_t)polygon >= s->is_forest.size() || (size_t)polygon >= s->is_beach.size()) {
    ++s->bad_polygon_defs;
    return;
  }
  if (!s->is_beach[polygon] && !s->is_forest[polygon]) {
    // The preference file can hold any number here: clamp before indexing.
    const int level = std::clamp((int)stg.draw_objs_06, 0, 6);
    if (!facade_retained(*s, level, polygon)) return;
  }

  DSF_PolygonInfo& info = s->polygons.emplace_back();
  info.type             = (int32_t)polygon;
  info.param            = (int16_t)param;  // bit for bit: 65535 is -1
  info.needs_y          = depth < 3;
  s->cur_poly_info      = &info;
  s->cur_poly_depth     = depth;
}

void DSF_BeginPolygonWinding(void* ref) {
  DSF_LoadState* s = (DSF_LoadState*)ref;
  if (s->pass != 1 || !s->cur_poly_info) return;
  // Every cursor is taken again after its append: an append may move the
  // list's earlier elements.
  DSF_PolygonInfo& info    = *s->cur_poly_info;
  s->cur_poly_winding      = &info.windings.emplace_back();
  s->cur_poly_nrml_winding = nullptr;
  if (s->cur_poly_depth > 3) s->cur_poly_nrml_winding = &info.normals.emplace_back();
  if (s->cur_poly_depth > 5) s->cur_poly_subtype = &info.subtypes.emplace_back();
}

void DSF_AddPolygonPoint(const double* c, void* ref) {
  DSF_LoadState* s = (DSF_LoadState*)ref;
  if (s->pass != 1 || !s->cur_poly_winding) return;
  const int n = s->cur_poly_depth;
  s->cur_poly_winding->push_back(Point3{c[1], c[0], n >= 3 ? c[2] : 0.0});
  if (n >= 4 && s->cur_poly_nrml_winding) {
    // A depth of 4 carries no z component: it reads as 0.0.
    const double nz = n >= 5 ? c[4] : 0.0;
    // The vertical component rebuilt for unit length, in single precision
    // as the normals are drawn; below the horizon (h < 0, or not a number)
    // it points down.
    const float a = (float)c[3], b = (float)nz;
    const float h = (float)(1.0 - (double)a * a - (double)b * b);
    const float v = h >= 0.0f ? (float)std::sqrt((double)h) : -(float)std::sqrt(std::fabs((double)h));
    s->cur_poly_nrml_winding->push_back(Point3{c[3], (double)v, nz});
  }
  if (n >= 6 && s->cur_poly_subtype) {
    // Toward zero, saturating: a subtype past the int range (or not a
    // number) must not be undefined behaviour.
    const double  t  = c[5];
    const int32_t st = std::isnan(t)             ? 0
                       : t >= 2147483647.0       ? INT32_MAX
                       : t <= -2147483648.0      ? INT32_MIN
                                                 : (int32_t)t;
    s->cur_poly_subtype->push_back(st);
  }
}

void DSF_EndPolygonWinding(void*) {}

void DSF_EndPolygon(void* ref) {
  DSF_LoadState* s = (DSF_LoadState*)ref;
  if (s->pass != 1) return;
  // A retained polygon without a winding is taken out again: the finishing
  // step reads windings[0] of every polygon.
  if (s->cur_poly_info && s->cur_poly_info->windings.empty() && !s->polygons.empty() &&
      &s->polygons.back() == s->cur_poly_info)
    s->polygons.pop_back();
  s->cur_poly_info = nullptr;
}
