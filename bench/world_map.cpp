// The world map screen's frame (screen 17: the globe, the airports, the
// flight path, the aircraft, the cross, the texts and placement fields):
//   WorldMapFrame/0  the frame with no airport and an empty path ring
//   WorldMapFrame/1  the same frame with the generated planet's airports
//                    (the build's app folder) and all 6000 path entries
//                    recorded. Goal: at most 2x /0.
// The globe's 360 strips of 181 vertex pairs are the frame's own cost; the
// airports and the path are one point each, in one primitive per colour.
// Each iteration clears the frame first and ends in glFinish. Run with
// SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "bench_app_dir.h"
#include "offscreen_gl.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_net.h"
#include "nav/io_apt_nav.h"
#include "render/zoom.h"
#include "screens/WINDOWS.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/hl_tables.h"
#include "shell/texman.h"

namespace {

constexpr int kWinW = 1024, kWinH = 768;

class WorldMapWindow : public BenchWindow {
public:
  WorldMapWindow() : BenchWindow(kWinW, kWinH) {
    if (!ok()) return;
    OGL_probe_capabilities();
    mnw.xy_scale_now = 1.0f;
    mnw.tex_res      = 5;
    set_pix_specs(0);
    for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 1.0f, 1.0f, 1.0f);
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
    ren.current_alpha = 1.0f;
    app_path          = std::string(KAVREL_BENCH_APP_DIR) + "/";
    bmp_path          = app_path + "Resources:bitmaps:";
  }
};

// A path ring of 6000 entries round the demo region, every one recorded.
void fill_path(bool full) {
  for (int i = 0; i < PAT_SNAPS; i++) {
    snap_struct& s                 = pat.snap[i];
    s.byt_dat[SNAP_BYT_VALID]      = full ? 1 : 0;
    const double a                 = 2.0 * M_PI * i / PAT_SNAPS;
    s.lat_lon_ele[0]               = 34.0 + 2.0 * std::sin(a);
    s.lat_lon_ele[1]               = -117.0 + 2.0 * std::cos(a);
    s.lat_lon_ele[2]               = 1000.0 + 10.0 * i;
  }
}

void WorldMapFrame(benchmark::State& state) {
  WorldMapWindow win;
  if (!win.ok()) return state.SkipWithError("no window");
  const std::string app = std::string(KAVREL_BENCH_APP_DIR) + "/";
  if (!std::filesystem::exists(app + "Resources/Earth nav data/apt.dat"))
    return state.SkipWithError("no generated planet data");
  set_unit_factors();
  init_lookup_tables();
  set_planet_specs(0);
  env.planet = 0;
  ear_path   = app + "Resources:Earth nav data:";
  tman.load_texture(1, TEX_LOAD_TEXTURE, 305, TEX_FORMAT_RGB, "earth1.png");
  tman.load_texture(1, TEX_LOAD_TEXTURE, 306, TEX_FORMAT_RGB, "earth2.png");
  tman.load_texture(1, TEX_LOAD_TEXTURE, 329, TEX_FORMAT_RGBA, "interface.png");
  const bool full = state.range(0) == 1;
  if (full) IO_apt(0, "");
  else vec_apt.clear();
  fill_path(full);
  mnw.top_win = 17;
  mnw.win_x = 2, mnw.win_y = 9, mnw.win_dx = 1020, mnw.win_dy = 750;
  mnw.mx = 400, mnw.my = 300, mnw.mouse_clicked = 0;
  mnw.prd_UI = 0.02f;
  flt[0].dob_lat = 34.1, flt[0].dob_lon = -117.2, flt[0].dob_ele = 300.0;
  WRL_test_set_angles(27.0f, 34.0f);
  zoom.Pmap3_psi_rad = 27.0f * con.degtorad;
  zoom.Pmap3_the_rad = -34.0f * con.degtorad;
  // The first frames upload the textures and build the driver's state.
  for (int k = 0; k < 3; k++) manage_wrl(), glFinish();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    manage_wrl();
    glFinish();
  }
  state.counters["airports"] = (double)vec_apt.size();
  state.SetLabel(full ? "airports and a full path" : "neither");
  vec_apt.clear();
  fill_path(false);
}
BENCHMARK(WorldMapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
