// The objects other programs place over the network, drawn each terrain
// pass: plot_objects over 200 slots all loaded with one generated model
// and moving, against the same 200 plot_obj draws at the same positions
// and attitudes in a plain loop (the work plot_objects cannot skip). Runs
// on an offscreen OpenGL context (made once; the video driver is set here).
//   PlotObjects200       plot_objects: 200 slots dead-reckoned and drawn
//   PlotObjBaseline200   200 plot_obj calls with the slots' own state
// The counter "heap" counts the allocations of all timed calls (0 expected).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "alloc_count.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "devices/HL_NET.h"
#include "nav/io_apt_nav.h"
#include "obj_content.h"
#include "platform/sys_window.h"
#include "scenery/IO_OBJ.h"
#include "shell/HL_GRAPH.h"

namespace {

struct NetObjSetup {
  std::string dir;
  int         M = -1;
  NetObjSetup() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SYS_register_window_class("Kavrel", SYS_def_window_proc) && SYS_create_window("Kavrel", 64, 64, 32)) {
      SYS_gl_load_entries();
      GLint units = 0;
      glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
      ren.num_tex_units = units;
    }
    dir = std::filesystem::temp_directory_path().string() + "/kavrel_bench_net_objects_" + std::to_string(getpid()) + "/";
    const OBJC_Object* o = OBJC_find("office.obj");
    std::filesystem::create_directories(dir + o->folder);
    std::ofstream(dir + o->path(), std::ios::binary) << OBJC_text(*o);
    set_resource_paths(dir.c_str());
    set_unit_factors();
    set_planet_specs(0);
    ren.FOV           = 60;
    mnw.x_res_now     = 1024;
    ren.current_alpha = 1;
    // Model index 0 stands for "nothing loaded" in an object slot (in the
    // program the scenery's first object takes it): the model is loaded
    // twice and the slots take the second.
    build_obs(o->path(), 0, 1);
    M = build_obs(o->path(), 0, 1);
    // 200 slots on a 20 x 10 grid 30 m apart, each moving and turning.
    NET_objects_clear();
    for (int i = 0; i < NET_OBJECTS; i++) {
      obj7_struct& s = arr_obj7[i];
      s.inited       = 1;
      s.M            = M;
      s.x            = 30.0f * (float)(i % 20);
      s.z            = -30.0f * (float)(i / 20);
      s.vx           = 1.0f;  // m/s: a walk, so that every slot stays within its drawing range
      s.R            = 3.0f;
      s.q[0]         = 1.0f;
    }
    mnw.prd_FM = 0.02f;
    mnw.paused = 0;
    mnw.puff10 = 0;
  }
  ~NetObjSetup() { std::filesystem::remove_all(dir); }
};
NetObjSetup& net_obj_setup() {
  static NetObjSetup s;
  return s;
}

void PlotObjects200(benchmark::State& state) {
  net_obj_setup();
  OGL_setstate(0, 1, 2, 7, 8, 10);
  const long before = bench_allocs();
  for (auto _ : state) {
    plot_objects();
    glFinish();
  }
  state.counters["heap"] = (double)(bench_allocs() - before);
}
BENCHMARK(PlotObjects200)->Unit(benchmark::kMicrosecond);

void PlotObjBaseline200(benchmark::State& state) {
  net_obj_setup();
  OGL_setstate(0, 1, 2, 7, 8, 10);
  for (auto _ : state) {
    for (const obj7_struct& s : arr_obj7) plot_obj(s.M, 0, s.x, s.y, s.z, s.psi, s.the, s.phi, 0, 1);
    glFinish();
  }
}
BENCHMARK(PlotObjBaseline200)->Unit(benchmark::kMicrosecond);

}  // namespace
