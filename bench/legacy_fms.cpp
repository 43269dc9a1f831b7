// One frame of the legacy flight-management unit (type 207) and GPS receiver (204) on a five-entry
// route: the unit's page and info line, its 57 key tests, the GPS's eight boxes, its texts and
// read-outs, through OLD_update_FMS and OLD_update_GPS, against a plain loop sending the same
// polygons (caught once in feedback) with a state switch, bind and colour per run of one sheet.
// Goal: the two drawers at most 3 times the plain loop, and no allocation in their frames (the
// "allocations" counter). Each case ends in glFinish. Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <cstring>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "legacy_panel/OLD_gps_fms.h"
#include "legacy_panel/OLD_prims.h"
#include "nav/io_apt_nav.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int LF_W = 1024, LF_H = 768;

class LegacyFmsWindow : public BenchWindow {
public:
  LegacyFmsWindow() : BenchWindow(LF_W, LF_H) {
    bench_panel_state();
    mnw.x2_pix = (float)LF_W, mnw.y2_pix = (float)LF_H;
    bench_load_pattern(OLD_SLOT_NEAR, 512, 512, "legacy-near");
    set_unit_factors();
    // The KSBD route: the airport, two fixes and a VOR of the region's nav data.
    vec_apt.clear(), vec_nav.clear(), vec_fix.clear();
    vec_apt_struct a{};
    std::strcpy(a.apt_id, "KSBD");
    a.apt_name = "San Bernardino Intl";
    vec_apt.push_back(a);
    const struct {
      int         type;
      const char* id;
      float       lat, lon;
    } route[] = {{1, "KSBD", 34.0954f, -117.2345f},
                 {11, "ZPSHC", 34.154715f, -117.489168f},
                 {3, "MQX", 34.483087f, -116.522520f},
                 {11, "VIISB", 34.870601f, -116.912471f}};
    for (int i = 0; i < 4; ++i) {
      nav.fms_type[i] = route[i].type;
      std::strcpy(nav.fms_idstr[i], route[i].id);
      std::strcpy(nav.fms_altstr[i], "8500");
      nav.fms_lat[i] = route[i].lat, nav.fms_lon[i] = route[i].lon;
    }
    nav.fms_next_index = nav.fms_disp_index = 1;
    nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
    nav.dme_dist_nm[NAV_GPS] = 30, flt[0].V_msc = 60;
    flt[0].dob_lat = 34.0954, flt[0].dob_lon = -117.2345;
    mnw.mx = mnw.my = 0, mnw.menu_up = -1;
    ins_size = 1.0f, ins_avio = 1;
  }
  static void frame() {
    mnw.win_x = 300, mnw.win_y = 400, ins_type = 204;
    OLD_update_GPS(0);
    mnw.win_x = 600, ins_type = 207;
    OLD_update_FMS();
    mnw.win_x = mnw.win_y = 0;
  }
};

struct LfPoly {
  bool         textured;
  FeedbackPrim prim;
};
std::vector<LfPoly> lf_capture() {
  std::vector<FeedbackPrim> prims;
  bench_feedback_prims(1 << 20, LegacyFmsWindow::frame, &prims);
  std::vector<LfPoly> out;
  for (const FeedbackPrim& p : prims)
    if (p.count >= 3) out.push_back({p.v[0].s != 0 || p.v[0].t != 0, p});
  return out;
}

void lf_replay(const std::vector<LfPoly>& polys) {
  int kind = -1;
  for (const LfPoly& q : polys) {
    if ((int)q.textured != kind) {
      kind = q.textured;
      OGL_setstate(1, kind, 0, kind ? 5 : 4, 0, 0);
      if (kind) tman.bind_ref(OLD_SLOT_NEAR, 0, 0);
      OGL_setcolorINDEX(kind ? 44 : 10, 1.0f);
    }
    glBegin(GL_POLYGON);
    for (int j = 0; j < q.prim.count; ++j) glTexCoord2f(q.prim.v[j].s, q.prim.v[j].t), glVertex2f(q.prim.v[j].x, q.prim.v[j].y);
    glEnd();
  }
}

void BM_LegacyFmsAndGps(benchmark::State& state) {
  LegacyFmsWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const bool                plain = state.range(0) == 0;
  const std::vector<LfPoly> polys = lf_capture();
  for (int i = 0; i < 5; ++i) LegacyFmsWindow::frame();
  glFinish();
  const long allocs0 = bench_allocs();
  for (int i = 0; i < 100; ++i) LegacyFmsWindow::frame();
  const long allocs = bench_allocs() - allocs0;
  glFinish();
  bench_plain_against_real(state, [&polys] { lf_replay(polys); }, LegacyFmsWindow::frame, "legacy FMS and GPS");
  if (!plain) state.counters["allocations"] = (double)allocs;
  state.counters["polygons"] = (double)polys.size();
}
BENCHMARK(BM_LegacyFmsAndGps)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
