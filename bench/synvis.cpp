// synvis.cpp -- one synthetic-vision slot (type 227, scale 1, at the
// window's centre) in the default start (the demo region from KSBD's
// runway, 1024 x 768, view 1500 at noon), against the terrain pass alone in
// its terrain-and-airports-only mode over the same view.
//   A         HITS_render: the perspective over the slot, the sky drum, the
//             covered box, fog and light, the terrain pass (terrain and
//             airports only), the return to the panel, the frame
//   baseline  the same viewport, camera, fog and light, then
//             OGL_terrain_grid(0, 1) and the return to the panel: the pass
//             the slot cannot do without
// Goal: A at most 1.3 x the baseline (the same run). Each iteration ends in
// glFinish. Run with SDL_VIDEODRIVER=offscreen.
// Measured (five repetitions, a shared 8-core machine at a load of 27):
// A 35.7 ms wall, 23.4 ms CPU; the baseline 32.0 ms wall, 23.6 ms CPU: 1.12
// by the wall clock. The drum, the state switches and the frame cost about
// nothing beside the pass; the pass's time is the driver's rasterising.

#include <benchmark/benchmark.h>

#include <cmath>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "panel/hl_least_panel.h"
#include "panel/p_synvis.h"
#include "program_start.h"
#include "render/1_terrain.h"
#include "render/HLCamera.h"
#include "shell/EVENT.h"
#include "shell/HL_GRAPH.h"

namespace {

BenchProgram* synv_program() {
  static BenchProgram* p = [] {
    auto* b = new BenchProgram("synvis");
    if (!b->ok()) return b;
    bench_forward_view_at_noon();
    BenchQuiet q;
    for (int i = 0; i < 4; ++i) MACIBM_event_proc();
    return b;
  }();
  return p;
}

// The slot: type 227 at the window's centre, powered.
void synv_slot() {
  ins_index = 0, ins_type = 227, ins_size = 1.0f, ins_avio = 1;
  mnw.win_x = 512.0f, mnw.win_y = 384.0f;
  ren.ins_brt = 1.0f;
}

void SynVisSlot(benchmark::State& state) {
  if (!synv_program()->ok()) return state.SkipWithError("the program did not start");
  synv_slot();
  for (auto _ : state) {
    HITS_render();
    glFinish();
  }
  mnw.win_x = mnw.win_y = 0.0f;
}
BENCHMARK(SynVisSlot)->Unit(benchmark::kMillisecond);

void TerrainOnlyBaseline(benchmark::State& state) {
  if (!synv_program()->ok()) return state.SkipWithError("the program did not start");
  synv_slot();
  const float R = 7.0f * con.nmtomtrs;
  const GLfloat fog[4] = {0.7f, 0.8f, 1.0f, 1.0f}, light[4] = {1, 1, 1, 1}, pos[4] = {0.433f, 0.75f, 0.5f, 0};
  for (auto _ : state) {
    OGL_viewport(3, -1, -1, 1, 1, 512 - 83, 384 - 83, 512 + 83, 384 + 83, 1.0f, 2.0f * R, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(512 - 83, 384 - 83, 166, 166);
    glClear(GL_DEPTH_BUFFER_BIT);
    xcam.Rotate(flt[0].phi, 0, 0, 1);
    xcam.Rotate(flt[0].the, -1, 0, 0);
    xcam.Rotate(flt[0].psi, 0, 1, 0);
    xcam.Translate(-ren.view_xyz[0], -ren.view_xyz[1], -ren.view_xyz[2]);
    glLoadMatrixd(xcam.mModelView);
    OGL_setstate(0, 1, 2, 4, 8, 10);
    glFogfv(GL_FOG_COLOR, fog);
    glFogf(GL_FOG_START, 0.5f * R);
    glFogf(GL_FOG_END, R);
    glLightfv(GL_LIGHT0, GL_AMBIENT, light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
    OGL_terrain_grid(0, 1);
    glDisable(GL_SCISSOR_TEST);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    glFinish();
  }
  mnw.win_x = mnw.win_y = 0.0f;
}
BENCHMARK(TerrainOnlyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
