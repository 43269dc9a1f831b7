// The airport pass with its lists ready against calling the same lists
// directly with the same states and drawing the same lights as one plain
// batch of points: KSBD's runway 06/24 built by the region finish over flat
// land, seen from 2 km out on final at night, 1024 x 768, on an offscreen
// context (made once; the video driver is set here).
//   AirportPass           plot_airports(0, 0), lists compiled before the loop
//   DirectListsBaseline   per airport: the five lists' states, glCallList of
//                         each, then every light of the shown end as a point
// Counters: lists compiled and heap allocations during the timed loop
// (both must stay 0).

#include <benchmark/benchmark.h>

#include "alloc_count.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "models/SCN_START.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "../tests/support/ksbd_airport.h"
#include "platform/sys_window.h"
#include "render/skycons.h"
#include "scenery/INITNAV.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_tables.h"
#include "shell/texman.h"

namespace {

constexpr int kW = 1024, kH = 768;

struct Setup {
  bool gl = false;
  Setup() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!SYS_register_window_class("Kavrel", SYS_def_window_proc) || !SYS_create_window("Kavrel", kW, kH, 32)) return;
    SYS_gl_load_entries();
    gl = true;
    OGL_probe_capabilities();
    set_unit_factors();
    set_planet_specs(0);
    init_randrat();
    init_palette();
    build_DLs();
    // KSBD over flat land, the airport alone in the region's list.
    const vec_rwy_struct r = ksbd_runway_record();
    ksbd_lay_alone(r);
    scn.apt_is_vis[0] = 1;
    msc.loc_apt_wrl   = 0;
    finish_region();
    // Night, lights on, points; the camera 2 km out on final, 3 degrees up.
    ren.current_alpha         = 1;
    ren.apt_lite_rat          = 1;
    ren.FOV                   = 45;
    skyc.runway_lites_on_priv = 1;
    stg.draw_texlites         = 0;
    const vec_rwy_pol_struct& s0 = vec_rwy_geo[0].vec_rwy_pol.front();
    const float k = con.degtorad, fx = std::sin(r.psi_true * k), fz = -std::cos(r.psi_true * k);
    const float tx = 0.5f * (s0.xyz[0][0] + s0.xyz[1][0]), tz = 0.5f * (s0.xyz[0][2] + s0.xyz[1][2]);
    ren.view_xyz[0] = tx - 2000 * fx, ren.view_xyz[2] = tz - 2000 * fz;
    ren.view_xyz[1] = s0.xyz[0][1] + 2000 * std::tan(3 * k);
    ren.final_psi = r.psi_true, ren.final_the = -3;
    ren.sin_final_psi = std::sin(r.psi_true * k), ren.cos_final_psi = std::cos(r.psi_true * k);
    ren.sin_final_the = std::sin(-3 * k), ren.cos_final_the = std::cos(-3 * k);
    glViewport(0, 0, kW, kH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float top = std::tan(22.5f * k) * 0.75f;
    glFrustum(-top * kW / kH, top * kW / kH, -top, top, 1, 20000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(3, 1, 0, 0);
    glRotatef(r.psi_true, 0, 1, 0);
    glTranslatef(-ren.view_xyz[0], -ren.view_xyz[1], -ren.view_xyz[2]);
    plot_airports(0, 0);  // compiles the lists
    glFinish();
  }
};
Setup& setup() {
  static Setup s;
  return s;
}

void report(benchmark::State& state, long lists0, long allocs0) {
  state.counters["lists_compiled"] = (double)(OGL_lists_compiled() - lists0);
  state.counters["allocations"]    = (double)(bench_allocs() - allocs0);
}

void AirportPass(benchmark::State& state) {
  if (!setup().gl) return state.SkipWithError("no offscreen window");
  const long lists0 = OGL_lists_compiled(), allocs0 = bench_allocs();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    plot_airports(0, 0);
    glFinish();
  }
  report(state, lists0, allocs0);
}
BENCHMARK(AirportPass)->Unit(benchmark::kMicrosecond);

void DirectListsBaseline(benchmark::State& state) {
  if (!setup().gl) return state.SkipWithError("no offscreen window");
  const long lists0 = OGL_lists_compiled(), allocs0 = bench_allocs();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_poly_offset(2);
    for (int i = 0; i <= apt_lcl_max; i++) {
      tman.bind_ref(3049, 0, 0);
      OGL_setstate(0, 1, 2, 5, 8, 11);
      glCallList((GLuint)ren.DL_apt_shoulder[i]);
      OGL_setstate(0, 1, 2, 4, 8, 11);
      glCallList((GLuint)ren.DL_apt_taxiways[i]);
      tman.bind_ref(127, 1, 0);
      OGL_setstate(0, 2, 2, 4, 8, 11);
      glCallList((GLuint)ren.DL_apt_runways[i]);
      OGL_setstate(0, 1, 2, 4, 8, 10);
      glCallList((GLuint)ren.DL_apt_signs[i]);
      tman.reset_bind();
    }
    OGL_poly_offset(0);
    // The lights of end 0 (the end faced) and the undirected ones.
    OGL_setstate(0, 0, 3, 5, 8, 11);
    glBegin(GL_POINTS);
    for (const vec_rwy_geo_struct& g : vec_rwy_geo)
      for (const vec_apt_lit_struct& l : g.vec_apt_lit) {
        if (l.color >= 2000) continue;
        const int c = l.color % 1000;
        if (c < COL_RGB_COUNT) glColor4f(col_rgb[c][0], col_rgb[c][1], col_rgb[c][2], 1);
        glVertex3fv(l.xyz);
      }
    glEnd();
    glFinish();
  }
  report(state, lists0, allocs0);
}
BENCHMARK(DirectListsBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
