// terrain_pass.cpp -- the terrain pass of the default start (the demo region
// from KSBD's runway, 1024 x 768, view 1500 at noon) against drawing the
// same visible patches and objects from a list made beforehand.
//   A         OGL_terrain_grid(0, 0) on the frame's camera: culling three
//             times per tile, the bucket walk, distance bands, sphere tests,
//             layer state, patches, objects, airports, ships
//   baseline  per layer in the same order the same state (layer switch and
//             texture units), then the patches and objects the pass drew,
//             taken from a list; the airports and ships as in A
//   index buffer  the baseline with each list group's indices put into an
//             element buffer object once, before timing, and the patches
//             drawn from it (the same records and state; the drawer keeps
//             its indices in memory, which the driver copies on each draw):
//             what moving the indices into buffer objects would save.
//             Its counter index_kb is the indices read per pass.
// Goal: A at most 1.25 x the baseline. Each iteration ends in glFinish.
// The camera is the one the frame set for its terrain pass, kept at the
// frame's drawing phase 2. Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_xdeg.h"
#include "models/SCN_SHIPS.h"
#include "nav/1_airports.h"
#include "pluginhost/TolvPluginSeams.h"
#include "program_start.h"
#include "render/1_terrain.h"
#include "render/3_init.h"
#include "render/HLCamera.h"
#include "render/skycons.h"
#include "scenery/IO_OBJ.h"
#include "shell/EVENT.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_xdl.h"
#include "shell/texman.h"

namespace {

// The frame's camera at its terrain pass.
xcam_class s_cam;
double     s_proj[16], s_view[16];
bool       s_caught = false;

int catch_camera(int phase) {
  if (phase != 2) return 1;
  s_cam = xcam;
  glGetDoublev(GL_PROJECTION_MATRIX, s_proj);
  glGetDoublev(GL_MODELVIEW_MATRIX, s_view);
  s_caught = true;
  return 0;  // the frame's own pass is not drawn
}

void put_camera() {
  xcam = s_cam;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(s_proj);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(s_view);
}

// What the pass draws, per layer in drawing order.
struct ListedObject {
  int   M, lod;
  float x, y, z, psi, the, phi;
};
struct ListedLayer {
  xlay_struct*              layer;
  int                       group;  // 0, 1 terrain; 2 objects
  std::vector<const xdl*>   patches;
  std::vector<ListedObject> objects;
};
std::vector<ListedLayer> s_list;

// The plain recursive form of the walk: visible, within the limit, down to
// the layer's deepest level.
template <class F>
void visit(const TolvCull<camera_cull_traits>& v, uint32_t id, unsigned L, int lod, float radius, F f) {
  const unsigned l = TolvBucket_GetLevel(id), i = TolvBucket_GetIndex(id);
  if (!v.mVisible[l][i]) return;
  const float d = v.mDistances[l][i];
  if (lod != -1 && (lod + radius) * (lod + radius) < d) return;
  f(id, d);
  if (l < L)
    for (unsigned k = 0; k < 4; ++k) visit(v, TolvBucket_GetChild(id, k), L, lod, radius * 0.5f, f);
}

void make_list() {
  s_list.clear();
  const int   planet = env.planet == 1 ? 1 : 0;
  const float bias2  = stg.LOD_bias_rat * stg.LOD_bias_rat;
  for (int group = 0; group < 3; ++group)
    for (int lat = 0; lat < lat_secs[planet]; ++lat)
      for (int lon = 0; lon < lon_secs[planet]; ++lon) {
        xdeg_struct& t = xdeg[lon][lat];
        if (t.visibles.Cull(&xcam, &t) <= 0) continue;
        const float R = (float)std::sqrt(t.sphere_hash[0].radius_squared);
        for (xlay_struct& l : t.tex_layers) {
          ListedLayer out{&l, group, {}, {}};
          const unsigned have = (unsigned)t.visibles.mVisible.size();
          if (group < 2) {
            if (l.scene_buckets.mTotal == 0 || (group == 0) != (l.before_airports != 0)) continue;
            const unsigned L = std::min((unsigned)l.scene_buckets_max_layer, have - 1);
            visit(t.visibles, 0, L, l.scene_buckets_max_lod, R, [&](uint32_t id, float dist) {
              const float d  = dist * bias2;
              const auto& m  = l.scene_buckets.mItems[TolvBucket_GetLevel(id)];
              const auto  it = m.find(TolvBucket_GetIndex(id));
              if (it == m.end()) return;
              for (const scene_patch_struct* p : it->second)
                if (p->dis_near_sqr <= d && (d < p->dis_far_sqr || p->dis_far_sqr == -1) && p->patch_DL &&
                    xcam.SphereInView(p->center_x, p->center_y, p->center_z, p->radius))
                  out.patches.push_back(p->patch_DL);
            });
          } else {
            if (l.objct_buckets.mTotal == 0) continue;
            const unsigned L = std::min((unsigned)l.objct_buckets_max_layer, have - 1);
            visit(t.visibles, 0, L, l.objct_buckets_max_lod, R, [&](uint32_t id, float) {
              const auto& m  = l.objct_buckets.mItems[TolvBucket_GetLevel(id)];
              const auto  it = m.find(TolvBucket_GetIndex(id));
              if (it == m.end()) return;
              for (const scene_objct_struct* o : it->second) {
                if (o->M_SIM < 0 || (size_t)o->M_SIM >= vec_mod.size()) continue;
                const vec_mod_struct& mo = vec_mod[(size_t)o->M_SIM];
                if (!xcam.SphereInView(o->xyz[0] + mo.cull_center_xyz[0], o->xyz[1] + mo.cull_center_xyz[1],
                                       o->xyz[2] + mo.cull_center_xyz[2], mo.cull_radius))
                  continue;
                const float dx = o->xyz[0] - ren.view_xyz[0], dy = o->xyz[1] - ren.view_xyz[1],
                            dz = o->xyz[2] - ren.view_xyz[2];
                const int lod = TERR_object_lod(mo, bias2 * (dx * dx + dy * dy + dz * dz));
                if (lod >= 0) out.objects.push_back({o->M_SIM, lod, o->xyz[0], o->xyz[1], o->xyz[2], o->psi, o->the, o->phi});
              }
            });
          }
          s_list.push_back(std::move(out));
        }
      }
}

// A patch drawn as the list drawer draws it, its indices read from an
// element buffer holding its group's indices.
std::map<const xdl_group*, uint32_t> s_index_buffers;
uint32_t index_buffer_of(const xdl_group* g) {
  auto it = s_index_buffers.find(g);
  if (it != s_index_buffers.end()) return it->second;
  GLuint id = 0;
  glGenBuffersARB(1, &id);
  OGL_bind_vbo_ind(id);
  glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, (GLsizeiptrARB)g->ind_buffer->size(), g->ind_buffer->data(),
                  GL_STATIC_DRAW_ARB);
  OGL_bind_vbo_ind(0);
  s_index_buffers[g] = id;
  return id;
}
void draw_from_index_buffer(const xdl* l) {
  xdl_point_arrays(l);
  OGL_bind_vbo_ind(index_buffer_of(l->group));
  auto off = [](int32_t o) { return (const void*)(uintptr_t)o; };
  if (l->tri_count) glDrawElements(GL_TRIANGLES, l->tri_count, GL_UNSIGNED_INT, off(l->tri_substart));
  if (l->quad_count) glDrawElements(GL_QUADS, l->quad_count, GL_UNSIGNED_INT, off(l->quad_substart));
  if (l->line_count) glDrawElements(GL_LINES, l->line_count, GL_UNSIGNED_INT, off(l->line_substart));
  OGL_bind_vbo_ind(0);
}

// The list drawn with the pass's own state calls; the patches by the list
// drawer, or from element buffers.
void draw_list(bool index_buffers = false) {
  ren.num_patches = ren.num_objects = 0;
  WATER_update_sea_slot();
  for (int group = 0; group < 3; ++group) {
    if (group == 0 && ren.plot_lan_litemap) turn_lite_on();
    else if (group < 2) turn_lite_off(0, 0);
    for (ListedLayer& ll : s_list) {
      if (ll.group != group) continue;
      xlay_struct& l = *ll.layer;
      if (group == 2) {
        set_water_land_color_state(0, 0, 1 + l.use_night_lite, (char)l.alpha_blnd_mode, 10);
        tman.bind_ref(l.plane_tex_ref, 0, 0);
        if (l.use_night_lite) tman.bind_ref(l.night_tex_ref, 1, 1);
        for (const ListedObject& o : ll.objects) {
          plot_obj_inloop(o.M, o.lod, o.x, o.y, o.z, o.psi, o.the, o.phi, l.use_night_lite);
          ren.num_objects += 1;
        }
        continue;
      }
      terr_layer_plan plan;
      TERR_plan_layer(l, 0, 0, &plan);
      set_water_land_color_state(plan.is_water, 0, plan.tex_units, (char)l.alpha_blnd_mode, l.poly_offset > 0 ? 11 : 10);
      if (l.alpha_blnd_mode == 6) glAlphaFunc(GL_GREATER, 0.5f);
      if (plan.alpha_ref >= 0) glAlphaFunc(GL_GREATER, plan.alpha_ref);
      for (int b = 0; b < plan.num_binds; ++b) {
        tman.bind_ref(plan.binds[b].slot, plan.binds[b].unit, plan.binds[b].preset);
        if (plan.binds[b].gen_kind != TERR_NO_GEN) set_proj_tex(plan.binds[b].gen_kind, plan.binds[b].unit, plan.binds[b].proj);
      }
      if (l.poly_offset) OGL_poly_offset(l.poly_offset);
      if (l.two_sided) glDisable(GL_CULL_FACE);
      for (const xdl* d : ll.patches) index_buffers ? draw_from_index_buffer(d) : xdl_draw(d);
      ren.num_patches += (int)ll.patches.size();
      if (l.two_sided) glEnable(GL_CULL_FACE);
      if (l.poly_offset) OGL_poly_offset(0);
      glAlphaFunc(GL_GREATER, 0.0f);
      for (int u = 0; u < 4; ++u) set_proj_tex(-1, u, nullptr);
    }
    if (group == 0) {
      if (ren.plot_lan_litemap) turn_lite_off(0, 0);
      plot_airports(0, 0);
    }
  }
  manage_ships();
  OGL_bind_vbo(0);
  OGL_setclientstate(0, 0, 0, 0);
}

BenchProgram* program() {
  static BenchProgram* p = [] {
    auto* b = new BenchProgram("terrain_pass");
    if (!b->ok()) return b;
    bench_forward_view_at_noon();
    BenchQuiet q;
    for (int i = 0; i < 3; ++i) MACIBM_event_proc();
    TolvP_test_bind_drawing_hook(catch_camera);
    MACIBM_event_proc();
    TolvP_test_bind_drawing_hook(nullptr);
    return b;
  }();
  return p;
}

void TerrainPass(benchmark::State& state) {
  if (!program()->ok() || !s_caught) {
    state.SkipWithError("the program did not start");
    return;
  }
  put_camera();
  for (auto _ : state) {
    OGL_terrain_grid(0, 0);
    glFinish();
  }
  state.counters["patches"] = ren.num_patches;
  state.counters["objects"] = ren.num_objects;
}
BENCHMARK(TerrainPass)->Unit(benchmark::kMillisecond);

void ListedPatchesBaseline(benchmark::State& state) {
  if (!program()->ok() || !s_caught) {
    state.SkipWithError("the program did not start");
    return;
  }
  put_camera();
  make_list();
  for (auto _ : state) {
    draw_list();
    glFinish();
  }
  state.counters["patches"] = ren.num_patches;
  state.counters["objects"] = ren.num_objects;
}
BENCHMARK(ListedPatchesBaseline)->Unit(benchmark::kMillisecond);

void ListedPatchesIndexBuffer(benchmark::State& state) {
  if (!program()->ok() || !s_caught) {
    state.SkipWithError("the program did not start");
    return;
  }
  put_camera();
  make_list();
  if (!vbo_avail) {
    state.SkipWithError("no buffer objects");
    return;
  }
  double index_bytes = 0;
  for (const ListedLayer& ll : s_list)
    for (const xdl* d : ll.patches) {
      index_buffer_of(d->group);
      index_bytes += 4.0 * (d->tri_count + d->quad_count + d->line_count);
    }
  for (auto _ : state) {
    draw_list(true);
    glFinish();
  }
  state.counters["patches"]  = ren.num_patches;
  state.counters["objects"]  = ren.num_objects;
  state.counters["index_kb"] = index_bytes / 1024.0;
}
BENCHMARK(ListedPatchesIndexBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
