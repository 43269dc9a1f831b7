// The map's symbol queue for the demo region against projecting the same
// points with the camera alone: the generated planet's airports, navaids,
// fixes and airways of the app folder (KAVREL_APP_DIR, or build/app beside
// this benchmark), the region 33 to 35 N, 119 to 116 W around KSBD marked
// as the region load marks it (local lists, in_reg), the 2-D map's camera at
// zoom 6 over its centre, on an offscreen 1024 x 768 context.
//   SymbolQueue       map_build_queue(true) on chart tab 0
//   ProjectBaseline   the same points (positions converted beforehand) each
//                     through xcam_class::mtr_to_pix into a reserved array
// Counter: heap allocations during the timed loop (0 after the first).

#include <benchmark/benchmark.h>

#include "alloc_count.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "app_copy.h"
#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "nav/1_map.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_window.h"
#include "render/HLCamera.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_tables.h"

namespace {

constexpr int kW = 1024, kH = 768;

bool in_box(float lat, float lon) { return lat >= 33 && lat < 35 && lon >= -119 && lon < -116; }

struct Setup {
  bool                ok = false;
  std::vector<double> points;  // x, y, z of every queued point, local metres
  Setup() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string app = bench_app_folder();
    if (!std::filesystem::exists(app + "Resources/Earth nav data/apt.dat")) return;
    if (!SYS_register_window_class("Kavrel", SYS_def_window_proc) || !SYS_create_window("Kavrel", kW, kH, 32)) return;
    SYS_gl_load_entries();
    OGL_probe_capabilities();
    set_unit_factors();
    set_planet_specs(0);
    init_palette();
    env.planet = 0;
    ear_path   = app + "Resources:Earth nav data:";
    IO_apt(0, "");
    IO_nav(0);
    IO_fix(0);
    IO_awy(0);
    env.lat_sou = 33, env.lon_wes = -119;
    double x1, y1, z1, x2, y2, z2;
    xdob_xyz_with_latlonel(&x1, &y1, &z1, 33, -119, 0);
    xdob_xyz_with_latlonel(&x2, &y2, &z2, 35, -116, 0);
    env.reg_x1_mtr = (float)x1, env.reg_z1_mtr = (float)z2, env.reg_x2_mtr = (float)x2, env.reg_z2_mtr = (float)z1;
    // The region's lists as the region load makes them.
    apt_lcl_max = fix_lcl_max = loa_lcl_max = hia_lcl_max = -1;
    for (size_t i = 0; i < vec_apt.size() && apt_lcl_max + 1 < APT_LCL_SLOTS; i++)
      if (!vec_apt[i].rwy.empty() && in_box(vec_apt[i].rwy[0].lat, vec_apt[i].rwy[0].lon))
        apt_lcl_to_wrl[++apt_lcl_max] = (int)i;
    for (auto& n : vec_nav) n.in_reg = in_box(n.lat, n.lon);
    for (size_t i = 0; i < vec_fix.size() && fix_lcl_max + 1 < 1200; i++)
      if (in_box(vec_fix[i].lat, vec_fix[i].lon)) fix_lcl_to_wrl[++fix_lcl_max] = (int)i;
    for (size_t i = 0; i < vec_loa.size() && loa_lcl_max + 1 < 400; i++)
      if (in_box(vec_loa[i].lat[0], vec_loa[i].lon[0])) loa_lcl_to_wrl[++loa_lcl_max] = (int)i;
    stg.mapW_tab = 0, stg.num_acf = 1, stg.draw_boats = 0;
    mnw.win_dx = kW, mnw.win_dy = kH, mnw.xy_scale_now = 1, mnw.x2_pix = kW, mnw.y2_pix = kH;
    mnw.x_res_now = kW, mnw.y_res_now = kH;
    zoom.Pmap_zoom = 6, zoom.Pmap_osx_mtr = 0, zoom.Pmap_osz_mtr = 0;
    zoom.Pmap_x1_pix = 15, zoom.Pmap_y1_pix = 15, zoom.Pmap_x2_pix = kW - 119, zoom.Pmap_y2_pix = kH - 67;
    zoom.Pmap_dx_pix = zoom.Pmap_x2_pix - 15, zoom.Pmap_dy_pix = zoom.Pmap_y2_pix - 15;
    // The map's camera, as plot_2d_map sets it up.
    float mx, mz;
    plot_2d_map(&mx, &mz);
    const float H = (env.reg_z2_mtr - env.reg_z1_mtr) / 6.0f * 1.0f / (30.0f / 90.0f) * 0.75f;
    const float far_clip = std::sqrt(3.0f) * H + 1000.0f;
    OGL_viewport(3, -1.0f / 3, -1.0f / 3, 1.0f / 3, 1.0f / 3, 15, 15, kW - 119, kH - 67, far_clip * 0.0001f, far_clip, 1);
    xcam.Rotate(-90, -1, 0, 0);
    xcam.Translate(0, -H, 0);
    map_build_queue(true);
    // The same points in the queue's order, converted once.
    auto add = [&](double lat, double lon, double ele) {
      double x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, ele);
      points.insert(points.end(), {x, y, z});
    };
    points.insert(points.end(), {0, 0, 0, 0, 0, 0});  // the cloud grid's corners
    for (int l = 0; l <= apt_lcl_max; l++) {
      const vec_apt_struct& a = vec_apt[(size_t)apt_lcl_to_wrl[l]];
      add(a.rwy[0].lat, a.rwy[0].lon, a.ele_mtrs);
    }
    for (int l = 0; l <= loa_lcl_max; l++) {
      const vec_awy_struct& w = vec_loa[(size_t)loa_lcl_to_wrl[l]];
      add(w.lat[0], w.lon[0], 0), add(w.lat[1], w.lon[1], 0);
    }
    for (int l = 0; l <= fix_lcl_max; l++) add(vec_fix[(size_t)fix_lcl_to_wrl[l]].lat, vec_fix[(size_t)fix_lcl_to_wrl[l]].lon, 0);
    for (const auto& n : vec_nav)
      if (n.in_reg && map_navaid_has_symbol(n.type)) add(n.lat, n.lon, n.ele_mtrs);
    points.insert(points.end(), {0, 0, 0});  // the user's aircraft
    ok = true;
  }
};
Setup& setup() {
  static Setup s;
  return s;
}

void SymbolQueue(benchmark::State& state) {
  if (!setup().ok) return state.SkipWithError("no generated planet data or no offscreen window");
  map_build_queue(true);  // the first frame sizes the queue
  const long allocs0 = bench_allocs();
  for (auto _ : state) {
    map_build_queue(true);
    benchmark::DoNotOptimize(plot_2d.data());
  }
  state.counters["symbols"]     = (double)plot_2d.size();
  state.counters["navaids"]     = (double)vec_nav.size();
  state.counters["allocations"] = (double)(bench_allocs() - allocs0);
}
BENCHMARK(SymbolQueue)->Unit(benchmark::kMicrosecond);

void ProjectBaseline(benchmark::State& state) {
  if (!setup().ok) return state.SkipWithError("no generated planet data or no offscreen window");
  const std::vector<double>& p = setup().points;
  std::vector<double>        out(p.size());
  for (auto _ : state) {
    for (size_t i = 0; i + 2 < p.size(); i += 3) xcam.mtr_to_pix(&p[i], &out[i]);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["symbols"] = (double)(p.size() / 3);
}
BENCHMARK(ProjectBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
