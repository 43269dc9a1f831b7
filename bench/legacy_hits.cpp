// The legacy HITS display's runway overlay over a full local airport list: 300 airports of four
// runways each (strips of three cross-sections) spread over 60 nm around the viewer, seen
// through a perspective camera of the view; against a plain loop sending the same lines (caught
// once in feedback mode through a top-down orthographic camera and turned back into world
// positions) with their colours, in one batch with the same drawing state. Goal: the overlay at
// most 2 times the plain loop, and no allocation in its frames (the "allocations" counter). Each
// case ends in glFinish. Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "legacy_panel/OLD_hits.h"
#include "nav/io_apt_nav.h"
#include "render/HLCamera.h"
#include "scenery/fin_scn.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int    LHB_W = 1024, LHB_H = 768;
constexpr int    LHB_AIRPORTS = 300, LHB_RUNWAYS = 4;  // a full local list (300 slots)
constexpr double LHB_HALF_M   = 60000.0;               // the orthographic capture's half width, m
constexpr double LHB_DEPTH_M  = 10000.0;               // and its depth either side, m

// 300 airports on a 20 x 15 grid 3 nm apart about the viewer at the origin, four runways each
// (headings 0, 45, 90, 135), each strip 2000 m long in three cross-sections.
void lhb_region() {
  const float N = con.nmtomtrs;
  vec_apt.clear();
  vec_rwy_geo.clear();
  for (int a = 0; a < LHB_AIRPORTS; ++a) {
    vec_apt_struct apt{};
    const float    ax = (float)(a % 20 - 10) * 3.0f * N, az = (float)(a / 20 - 7) * 3.0f * N;
    for (int r = 0; r < LHB_RUNWAYS; ++r) {
      const float        psi = 45.0f * (float)r;
      const float        s = std::sin(psi * con.degtorad), c = std::cos(psi * con.degtorad);
      vec_rwy_geo_struct g;
      for (int k = 0; k < 3; ++k) {
        const float        d = -1000.0f + 1000.0f * (float)k;
        vec_rwy_pol_struct p{};
        const float        mx = ax + d * s, mz = az - d * c;
        p.xyz[0][0] = mx - 22.5f * c, p.xyz[0][1] = 300.0f, p.xyz[0][2] = mz - 22.5f * s;
        p.xyz[1][0] = mx + 22.5f * c, p.xyz[1][1] = 300.0f, p.xyz[1][2] = mz + 22.5f * s;
        g.vec_rwy_pol.push_back(p);
      }
      vec_rwy_geo.push_back(g);
      vec_rwy_struct rec{};
      rec.geo_ind  = (int32_t)vec_rwy_geo.size() - 1;
      rec.psi_true = psi;
      std::memcpy(rec.num_str, "09 ", 3);
      apt.rwy.push_back(rec);
    }
    vec_apt.push_back(apt);
    apt_lcl_to_wrl[a] = a;
  }
  apt_lcl_max = LHB_AIRPORTS - 1;
}

// The view: 2000 ft over the origin heading 030, level, 45 degrees across.
void lhb_view_camera() {
  const float t = std::tan(22.5f * con.degtorad);
  OGL_viewport(3, -t, -t, t, t, 0, 0, (float)LHB_W, (float)LHB_H, 1.0f, 100000.0f, 1.0f);
  xcam.Rotate(30.0, 0, 1, 0);
  xcam.Translate(0, -600.0, 0);
  glLoadMatrixd(xcam.mModelView);
}

class LegacyHitsWindow : public BenchWindow {
public:
  LegacyHitsWindow() : BenchWindow(LHB_W, LHB_H) {
    bench_panel_state();
    mnw.x2_pix = (float)LHB_W, mnw.y2_pix = (float)LHB_H;
    mnw.x_res_now = LHB_W, mnw.y_res_now = LHB_H;
    ren.view_xyz[0] = 0, ren.view_xyz[1] = 600, ren.view_xyz[2] = 0;
    ren.final_psi = 30.0f, ren.hud_brt = 1.0f;
    ren.view_type_act = 1516;  // outside: no glass clip
    lhb_region();
  }
};

// One line of the overlay in world positions with its colour.
struct LhbLine {
  float rgba[4];
  float a[3], b[3];
};

// The overlay's lines, caught through a top-down orthographic camera wide and deep enough that
// none is cut, and turned back into world positions.
std::vector<LhbLine> lhb_capture() {
  xcam.SetupOrtho(-LHB_HALF_M, LHB_HALF_M, -LHB_HALF_M, LHB_HALF_M, -LHB_DEPTH_M, LHB_DEPTH_M);
  xcam.Identity();
  xcam.Rotate(90.0, 1, 0, 0);  // eye (x, -z, y)
  glViewport(0, 0, LHB_W, LHB_H);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(xcam.mPerspective);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(xcam.mModelView);
  std::vector<GLfloat> buf(1 << 22);
  glFeedbackBuffer((GLsizei)buf.size(), GL_3D_COLOR, buf.data());
  glRenderMode(GL_FEEDBACK);
  OLD_plot_cool_hud(1);
  const int n = glRenderMode(GL_RENDER);
  std::vector<LhbLine> out;
  auto world = [](const GLfloat* v, float* p) {
    const double nx = v[0] / LHB_W * 2 - 1, ny = v[1] / LHB_H * 2 - 1, nz = v[2] * 2 - 1;
    p[0] = (float)(nx * LHB_HALF_M);
    p[2] = (float)(-ny * LHB_HALF_M);
    p[1] = (float)(-nz * LHB_DEPTH_M);  // eye z is the height; the depth runs against it
  };
  for (int i = 0; i < n;) {
    const int token = (int)buf[(size_t)i++];
    if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      LhbLine l;
      std::memcpy(l.rgba, &buf[(size_t)i + 3], sizeof l.rgba);
      world(&buf[(size_t)i], l.a);
      world(&buf[(size_t)i + 7], l.b);
      out.push_back(l);
      i += 14;
    } else if (token == GL_PASS_THROUGH_TOKEN || token == GL_POINT_TOKEN) {
      i += token == GL_POINT_TOKEN ? 7 : 1;
    } else {
      break;
    }
  }
  return out;
}

void lhb_plain(const std::vector<LhbLine>& lines) {
  OGL_setstate(1, 0, 3, 5, 9, 11);
  glBegin(GL_LINES);
  for (const LhbLine& l : lines) {
    glColor4fv(l.rgba);
    glVertex3fv(l.a);
    glVertex3fv(l.b);
  }
  glEnd();
}

void BM_LegacyHitsRunways(benchmark::State& state) {
  LegacyHitsWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const bool                 plain = state.range(0) == 0;
  const std::vector<LhbLine> lines = lhb_capture();
  lhb_view_camera();
  for (int i = 0; i < 5; ++i) OLD_plot_cool_hud(1);  // the driver's first states
  glFinish();
  const long allocs0 = bench_allocs();
  for (int i = 0; i < 100; ++i) OLD_plot_cool_hud(1);
  const long allocs = bench_allocs() - allocs0;
  glFinish();
  bench_plain_against_real(state, [&lines] { lhb_plain(lines); }, [] { OLD_plot_cool_hud(1); },
                           "runway overlay");
  if (!plain) state.counters["allocations"] = (double)allocs;
  state.counters["lines"] = (double)lines.size();
}
BENCHMARK(BM_LegacyHitsRunways)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
