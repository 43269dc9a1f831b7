// Object models: reading and building, drawing, and bucketing placements,
// each against a bare loop doing the least the same work needs. Runs on an
// offscreen OpenGL context (made once; the video driver is set here).
//   ReadBuildObjects      build_obs over every generated object (tools/obj
//                         obj_content), lists compiled, no images present
//   WordLoopBaseline      the same files read word by word with a plain stream
//   PlotInloop            10,000 plot_obj_inloop draws of a model without
//                         per-draw records
//   CallListBaseline      10,000 bare push, transform, glCallList, pop
//   BucketPlacements      bucket_roads_and_objects over 100,000 placements of
//                         four models on flat ground
//   YInsertBaseline       100,000 return_terrain_y plus TolvBuckets::Insert
// KAVREL_BENCH_NO_GL=1 makes no context: the reader alone, lists not built.

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "nav/io_apt_nav.h"
#include "obj_content.h"
#include "platform/sys_window.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"
#include "scenery/io_dsf.h"
#include "scenery/io_locate.h"
#include "scenery/io_scn.h"
#include "scenery/road_extrude.h"
#include "shell/HL_GRAPH.h"

namespace {

struct Setup {
  std::string              dir;
  std::vector<std::string> rel;  // object paths below dir
  Setup() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("KAVREL_BENCH_NO_GL") && SYS_register_window_class("Kavrel", SYS_def_window_proc) &&
        SYS_create_window("Kavrel", 64, 64, 32)) {
      SYS_gl_load_entries();
      GLint units = 0;
      glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
      ren.num_tex_units = units;
    }
    dir = std::filesystem::temp_directory_path().string() + "/kavrel_bench_objects_" + std::to_string(getpid()) + "/";
    for (const OBJC_Object& o : OBJC_objects()) {
      std::filesystem::create_directories(dir + o.folder);
      std::ofstream(dir + o.path(), std::ios::binary) << OBJC_text(o);
      rel.push_back(o.path());
    }
    // The images beside them, as the generator writes them (the first
    // read loads them; later ones find their slots by path).
    for (const OBJC_Image& im : OBJC_images()) {
      png_image img{};
      img.version                   = PNG_IMAGE_VERSION;
      img.width                     = (png_uint_32)im.side;
      img.height                    = (png_uint_32)im.side;
      img.format                    = PNG_FORMAT_RGB;
      const std::vector<uint8_t> px = OBJC_image_pixels(im);
      png_image_write_to_file(&img, (dir + im.path).c_str(), 0, px.data(), im.side * 3, nullptr);
    }
    set_resource_paths(dir.c_str());
    set_unit_factors();
    set_planet_specs(0);
    ren.FOV           = 60;
    mnw.x_res_now     = 1024;
    ren.current_alpha = 1;
  }
  ~Setup() { std::filesystem::remove_all(dir); }
};
Setup& setup() {
  static Setup s;
  return s;
}

void clear_models() {
  for (const vec_mod_struct& m : vec_mod)
    for (const vec_lod_struct& l : m.vec_lod) {
      if (l.dl_day) glDeleteLists((GLuint)l.dl_day, 1);
      if (l.dl_nit) glDeleteLists((GLuint)l.dl_nit, 1);
    }
  vec_mod.clear();
  vec_mod_index.clear();
  obj_reset_statics();
}

void ReadBuildObjects(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    for (const std::string& r : s.rel) benchmark::DoNotOptimize(build_obs(r, 0, 1));
    state.PauseTiming();
    clear_models();
    state.ResumeTiming();
  }
}
BENCHMARK(ReadBuildObjects)->Unit(benchmark::kMicrosecond);

void WordLoopBaseline(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    size_t words = 0;
    for (const std::string& r : s.rel) {
      std::ifstream in(s.dir + r, std::ios::binary);
      std::string   w;
      while (in >> w) ++words;
    }
    benchmark::DoNotOptimize(words);
  }
}
BENCHMARK(WordLoopBaseline)->Unit(benchmark::kMicrosecond);

// A model of one level with faces only (no lights, screens, smoke or hard quads).
int plain_model() {
  setup();
  clear_models();
  return build_obs(OBJC_find("office.obj")->path(), 0, 1);
}

void PlotInloop(benchmark::State& state) {
  const int M = plain_model();
  OGL_setstate(0, 1, 2, 7, 8, 10);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) plot_obj_inloop(M, 0, (float)(i % 100), 0, (float)(i / 100), 30, 0, 0, 0);
    glFinish();
  }
  clear_models();
}
BENCHMARK(PlotInloop)->Unit(benchmark::kMicrosecond);

void CallListBaseline(benchmark::State& state) {
  const int    M    = plain_model();
  const GLuint list = (GLuint)vec_mod[(size_t)M].vec_lod[0].dl_day;
  OGL_setstate(0, 1, 2, 7, 8, 10);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      glPushMatrix();
      glTranslatef((float)(i % 100), 0, (float)(i / 100));
      glRotatef(30, 0, -1, 0);
      glCallList(list);
      glPopMatrix();
    }
    glFinish();
  }
  clear_models();
}
BENCHMARK(CallListBaseline)->Unit(benchmark::kMicrosecond);

// 100,000 placements of four models (two day images) over +-40 km.
std::vector<io_objct_struct> placements() {
  std::vector<io_objct_struct> out;
  uint32_t                     h = 7;
  for (int i = 0; i < 100000; ++i) {
    h             = h * 1103515245u + 12345u;
    const float x = (float)((h >> 8) % 80000) - 40000.0f;
    h             = h * 1103515245u + 12345u;
    const float z = (float)((h >> 8) % 80000) - 40000.0f;
    out.push_back(io_objct_struct{i % 4, {x, 0, z}, (float)(i % 360), 1});
  }
  return out;
}
void ground() {
  setup();
  vec_mod.clear();
  for (int i = 0; i < 4; ++i) vec_mod.push_back(vec_mod_make(20 + i % 2, 0, 0, 5, 0, 30));
  vec_nav.clear();
  flat_ground_lay(47, 8, 10.0f, 0);
}

void BucketPlacements(benchmark::State& state) {
  ground();
  const std::vector<io_objct_struct> base = placements();
  for (auto _ : state) {
    state.PauseTiming();
    clear_degree(&xdeg[1][0]);
    std::vector<io_objct_struct> objs = base;
    std::map<int, int>           refs = {{20, 0}, {21, 0}};
    RoadDef_t                    roads;
    state.ResumeTiming();
    bucket_roads_and_objects(&xdeg[1][0], 47, -50000, 50000, 8, -50000, 50000, objs, refs, roads, nullptr, nullptr);
  }
  clear_degree(&xdeg[1][0]);
  flat_ground_clear();
  vec_mod.clear();
}
BENCHMARK(BucketPlacements)->Unit(benchmark::kMillisecond);

void YInsertBaseline(benchmark::State& state) {
  ground();
  const std::vector<io_objct_struct> base = placements();
  for (auto _ : state) {
    state.PauseTiming();
    TolvBuckets<scene_objct_struct*, scene_objct_bucket_traits> b[2];
    for (auto& k : b) k.Reset(XDEG_LEVELS, Point2{-50000, -50000}, Point2{50000, 50000}, XDEG_OBJCT_MODE);
    std::vector<scene_objct_struct*> made;
    made.reserve(base.size());
    state.ResumeTiming();
    for (const io_objct_struct& o : base) {
      scene_objct_struct* s = new scene_objct_struct{o.M_DSF, {o.xyz[0], 0, o.xyz[2]}, o.psi, 0, 0};
      s->xyz[1]             = return_terrain_y(o.xyz[0], o.xyz[2], 26);
      b[o.M_DSF & 1].Insert(s);
      made.push_back(s);
    }
    state.PauseTiming();
    for (scene_objct_struct* s : made) delete s;
    state.ResumeTiming();
  }
  flat_ground_clear();
  vec_mod.clear();
}
BENCHMARK(YInsertBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
