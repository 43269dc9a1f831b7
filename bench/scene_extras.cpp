// The flight path and the rain, each against the plainest loop that does the
// same work, at 1024 x 768 with every iteration cleared and ended in
// glFinish:
// - plot_flight_path_3d over a full ring (5999 entries in use), with its
//   curtain and 100 event spans, against converting the same positions (two
//   a entry) and emitting the same line, curtain and tube vertices from a
//   plain walk over the ring. Goal: at most 2x.
// - OGL_rain in the usual 2 x 2 x 2 cubes against testing the same 16,000
//   points, already placed in a flat array, and emitting those ahead. Goal:
//   at most 1.5x.
// Both report the allocations per iteration of their timed loop: no more
// than the plain loop's (the GL driver's own) is the goal. Built alone, as
// bench_scene_extras, since it counts allocations. Run with
// SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "offscreen_gl.h"

#include <cmath>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "flightmodel/wind.h"
#include "nav/io_apt_nav.h"
#include "render/0_plot_utils.h"
#include "render/HLCamera.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"

namespace {

constexpr int W = 1024, H = 768;
constexpr int kEvents = 100;

class ExtrasWindow : public BenchWindow {
public:
  ExtrasWindow() : BenchWindow(W, H) {
    OGL_probe_capabilities();
    mnw.xy_scale_now = mnw.xy_scale_coc = 1.0f;
    set_pix_specs(0);
    set_planet_specs(0);
    env.planet = 0, env.lat_sou = 34, env.lon_wes = -120;
    for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 0.5f, 0.5f, 0.5f);
    OGL_assigncolor(75, 1, 0, 0);
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
    ren.current_alpha = 1.0f;
    ren.FOV           = 60;
    const float e     = std::tan(0.5f * ren.FOV * (float)(M_PI / 180.0));
    mnw.x1_rat = -e, mnw.x2_rat = e, mnw.y1_rat = -e * H / W, mnw.y2_rat = e * H / W;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 20000);
    glFogf(GL_FOG_END, 40000);
  }
};

// The eye 3 km south of the region's centre, 1 km up, looking north and
// down at the ring.
void path_view() {
  OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix, 1.0f,
               50000.0f, 1.0f);
  xcam.Rotate(20, 1, 0, 0);
  xcam.Translate(0, -1000, -3000);
  glLoadMatrixd(xcam.mModelView);
}

// A full ring: 5999 entries in use on a circle of 2 km at 500 to 800 m,
// 0.2 s apart, the newest at 5998 and 5999 empty; 100 events of 6 s spread
// over the 20 minutes.
void fill_ring() {
  for (int i = 0; i < PAT_SNAPS; i++) {
    snap_struct& s = pat.snap[i];
    const bool   on = i != PAT_SNAPS - 1;
    const float  a = (float)i / PAT_SNAPS * 6.2831853f;
    double       lat, lon, ele;  // the record is packed to 4 bytes: no double pointer into it
    xdob_latlonel_with_xyz(&lat, &lon, &ele, 2000 * std::sin(a), 650 + 150 * std::sin(7 * a), -2000 * std::cos(a));
    s.lat_lon_ele[0] = lat, s.lat_lon_ele[1] = lon, s.lat_lon_ele[2] = ele;
    s.lcl_tot_time[1]          = 0.2f * (float)i;
    s.byt_dat[SNAP_BYT_VALID] = on ? 1 : 0;
  }
  pat.cntr_record = PAT_SNAPS - 2;
  pat.evnt.clear();
  for (int e = 0; e < kEvents; e++) pat.evnt.push_back({12.0f * e, 12.0f * e + 6.0f});
  ren.show_path = 3;
  mnw.top_win   = 0;
  ren.final_psi = 0;
}

// The plain loop: the same conversions, then the line, the curtain and the
// tubes from a walk over the ring in storage order (the ring is not round).
struct PlainPath {
  std::vector<float> top, foot;  // three a entry
  void               run() {
    top.resize(PAT_SNAPS * 3), foot.resize(PAT_SNAPS * 3);
    for (int i = 0; i < PAT_SNAPS; i++) {
      const snap_struct& s = pat.snap[i];
      if (!s.byt_dat[SNAP_BYT_VALID]) continue;
      double x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, s.lat_lon_ele[0], s.lat_lon_ele[1], s.lat_lon_ele[2]);
      top[i * 3] = (float)x, top[i * 3 + 1] = (float)y, top[i * 3 + 2] = (float)z;
      xdob_xyz_with_latlonel(&x, &y, &z, s.lat_lon_ele[0], s.lat_lon_ele[1], 0.0);
      foot[i * 3] = (float)x, foot[i * 3 + 1] = (float)y, foot[i * 3 + 2] = (float)z;
    }
    auto used = [](int i) { return pat.snap[i % PAT_SNAPS].byt_dat[SNAP_BYT_VALID] != 0; };
    OGL_setstate(0, 0, 3, 5, 8, 11);
    glShadeModel(GL_FLAT);
    float red[4], grey[4];
    OGL_colorINDEX_rgba(75, 0.5f, red), OGL_colorINDEX_rgba(74, 0.5f, grey);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < PAT_SNAPS - 1; i++) {
      glColor4fv(i % 3 == 0 ? red : grey);
      glVertex3fv(&top[i * 3]);
    }
    glEnd();
    glShadeModel(GL_SMOOTH);
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < PAT_SNAPS - 1; i++) {
      if (used(i + 1)) {
        const float dx = top[(i + 1) * 3] - top[i * 3], dz = top[(i + 1) * 3 + 2] - top[i * 3 + 2];
        float       a  = std::fabs(std::remainder(ren.final_psi - std::atan2(dx, -dz) * 57.29578f, 360.0f));
        if (a > 90) a = 180 - a;
        const float v = std::fmin(0.8f, std::fmax(0.1f, 0.8f - 0.7f * a / 90));
        OGL_setcolorINDEX(74, v * v);
      }
      glVertex3fv(&top[i * 3]);
      glVertex3fv(&foot[i * 3]);
    }
    glEnd();
    glColor4fv(red);
    for (int k = 0; k < PAT_SNAPS; k++) {
      if (!used(k) || !used(k + 1) || !used(k + 2)) continue;
      const float t0 = pat.snap[k].lcl_tot_time[1], t1 = pat.snap[(k + 1) % PAT_SNAPS].lcl_tot_time[1];
      bool        in = false;
      for (const evnt_struct& e : pat.evnt) in = in || (t0 >= e.time1 && t0 <= e.time2 && t1 >= e.time1 && t1 <= e.time2);
      if (!in) continue;
      float c[2][5][3];
      for (int end = 0; end < 2; end++) {
        const int m = (k + end) % PAT_SNAPS, n = (m + 1) % PAT_SNAPS;
        const float dx = top[n * 3] - top[m * 3], dy = top[n * 3 + 1] - top[m * 3 + 1], dz = top[n * 3 + 2] - top[m * 3 + 2];
        const float psi = std::atan2(dx, -dz), the = std::atan2(dy, std::sqrt(dx * dx + dz * dz));
        const float r[3] = {std::cos(psi), 0, std::sin(psi)};
        const float u[3] = {-std::sin(the) * std::sin(psi), std::cos(the), std::sin(the) * std::cos(psi)};
        const float ab[5][2] = {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}, {-5, -5}};
        for (int q = 0; q < 5; q++)
          for (int x = 0; x < 3; x++) c[end][q][x] = top[m * 3 + x] + ab[q][0] * r[x] + ab[q][1] * u[x];
      }
      glBegin(GL_QUAD_STRIP);
      for (int q = 0; q < 5; q++) glVertex3fv(c[0][q]), glVertex3fv(c[1][q]);
      glEnd();
    }
    glEnable(GL_CULL_FACE);
  }
};

// The allocations per iteration of a timed pair; the label set after the
// loop (one allocation for a long one) is spread over the iterations.
template <class Plain, class Real>
void timed_pair(benchmark::State& state, Plain plain, Real real, const char* real_label) {
  const long allocs0 = bench_allocs();
  bench_plain_against_real(state, plain, real, real_label);
  const long allocs = bench_allocs() - allocs0;
  state.counters["allocs_per_iter"] = state.iterations() ? (double)allocs / (double)state.iterations() : 0.0;
}

void FlightPath(benchmark::State& state) {
  ExtrasWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  fill_ring();
  path_view();
  PlainPath plain;
  plain.run();  // its arrays made before the timed loop
  timed_pair(state, [&] { plain.run(); }, [] { plot_flight_path_3d(); }, "plot_flight_path_3d");
  state.counters["entries"]     = PAT_SNAPS - 1;
}
BENCHMARK(FlightPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Looking 30 degrees east of north, 10 up: 2 x 2 x 2 cubes.
void rain_view() {
  ren.final_psi = 30, ren.final_the = 10, ren.final_phi = 0;
  ren.sin_final_psi = std::sin(30 * 0.017453292f), ren.cos_final_psi = std::cos(30 * 0.017453292f);
  ren.sin_final_the = std::sin(10 * 0.017453292f), ren.cos_final_the = std::cos(10 * 0.017453292f);
  atm.rain_rat_acf = 1, atm.snow_rat_acf = 0;
  mnw.prd_FM       = 0;  // the cloud stays where it is: both loops test the same points
  zoom.Pact_zoom   = 1;
}

void Rain(benchmark::State& state) {
  ExtrasWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  rain_view();
  OGL_rain();  // fills the cloud
  // The same 16,000 points, placed once: the cloud's own points in the
  // cubes the view chooses, less the drift.
  std::vector<float> pts;
  {
    float drift[3];
    RAIN_test_drift(drift);
    const float* cloud = RAIN_test_cloud();
    for (int cx = 0; cx <= 1; cx++)
      for (int cy = 0; cy <= 1; cy++)
        for (int cz = -1; cz <= 0; cz++)
          for (int n = 0; n < 2000; n++)
            pts.insert(pts.end(), {cloud[n * 3] + 20.0f * cx - drift[0], cloud[n * 3 + 1] + 20.0f * cy - drift[1],
                                   cloud[n * 3 + 2] + 20.0f * cz - drift[2]});
  }
  const float sp = ren.sin_final_psi, cp = ren.cos_final_psi, st = ren.sin_final_the, ct = ren.cos_final_the;
  auto plain = [&] {
    OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix,
                 0.04f, 40.0f, 1.0f);
    xcam.Rotate(ren.final_phi, 0, 0, 1);
    xcam.Rotate(ren.final_the, -1, 0, 0);
    xcam.Rotate(ren.final_psi, 0, 1, 0);
    glLoadMatrixd(xcam.mModelView);
    OGL_setstate(1, 0, 3, 5, 9, 11);
    glBegin(GL_POINTS);
    for (size_t i = 0; i < pts.size(); i += 3) {
      const float d = (pts[i + 2] * cp - pts[i] * sp) * ct - pts[i + 1] * st;
      if (!(d > -20 && d < 0)) continue;
      glColor4f(0.75f, 0.75f, 0.75f, 1 + d / 20);
      glVertex3fv(&pts[i]);
    }
    glEnd();
  };
  timed_pair(state, plain, [] { OGL_rain(); }, "OGL_rain");
  state.counters["points"]      = (double)(pts.size() / 3);
}
BENCHMARK(Rain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
