// The overlay's and the windshield's full-window quads at 1024 x 768, each
// after a clear of colour and depth and ending in glFinish, against the same
// clear with one plain untextured quad: sunglasses tint, night-vision static,
// fade, glare and ice. Goal: each at most twice the plain quad. The share
// of the overlay in a whole frame is in bench_frame_rate's pass times.
// BM_FullWindowQuad times each kind in its own run; on a loaded machine the
// runs see different loads. BM_QuadAgainstPlain and BM_WindshieldPass time
// the kind and its baselines in turn within each iteration and report the
// medians and their ratios as counters, so that a change of load falls on
// both sides of a ratio alike.
// Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "offscreen_gl.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "devices/sound_local.h"
#include "platform/sys_window.h"
#include "render/0_plot_utils.h"
#include "render/2_plot_frame.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768;

// A 64 x 64 image of a grey noise into 'slot' (the overlays' images are
// that size class; the content does not change the cost).
void load_noise(int slot) {
  scratch_dx = scratch_dy = 64;
  for (int i = 0; i < 64 * 64; i++)
    for (int c = 0; c < 4; c++) scratch_array[i * 4 + c] = (uint8_t)(c == 3 ? 200 : (i * 37 + c * 11) & 255);
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA, "scratch_array-noise-" + std::to_string(slot));
}

class QuadWindow : public BenchWindow {
public:
  QuadWindow() : BenchWindow(W, H) {
    con.planet_rad = 6378145.0f;
    OGL_probe_capabilities();
    mnw.xy_scale_now = mnw.xy_scale_coc = 1.0f;
    set_pix_specs(0);
    for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 1, 1, 1);
    ren.current_alpha = 1.0f;
    ren.wpn_to_track  = -1;
    ren.view_type_act = 1526;
    atm.vis_sky = atm.vis_ground = 40000.0f;
    mnw.prd_FM                   = 1.0f / 60.0f;
    mnw.has_joy                  = 1;
    stg.draw_gload               = 1;
    flt[0].dob_y                 = 300.0;
    for (int s : {324, 325, 327}) load_noise(s);
  }
};

void clear() {
  glClearColor(0.45f, 0.6f, 0.8f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

enum Kind { PLAIN, TINT, STATIC, FADE, GLARE, ICE };
const char* const kKindNames[] = {"plain", "tint", "static", "fade", "glare", "ice"};

// The records that call up a kind's overlay.
void set_overlay_kind(Kind kind) {
  ren.sunglasses_on   = kind == TINT;
  ren.night_vision_on = kind == STATIC;
  flt[0].g_nrml       = kind == FADE ? 12.0f : 1.0f;
  ren.glare_rat       = kind == GLARE ? 0.5f : 0.0f;
}
// The clear, then the kind's drawing (its records set before): the plain
// quad, the 2-D overlay pass or the windshield's effects.
void draw_overlay_kind(Kind kind) {
  clear();
  switch (kind) {
    case PLAIN: OGL_fillrect(0, 0.5f, 0, 0, W, H); break;
    case TINT:
    case STATIC:
    case FADE: WORLD_scene_2d_overlay(); break;
    case GLARE: OGL_windshield_effects(0, 0); break;
    case ICE: OGL_windshield_effects(0, 0.5f); break;
  }
}

void BM_FullWindowQuad(benchmark::State& state) {
  QuadWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const Kind k = (Kind)state.range(0);
  set_overlay_kind(k);
  for (auto _ : state) {
    draw_overlay_kind(k);
    glFinish();
  }
  state.SetLabel(kKindNames[k]);
}
BENCHMARK(BM_FullWindowQuad)->DenseRange(PLAIN, ICE)->Unit(benchmark::kMicrosecond);

// Microseconds of one drawing, to its glFinish.
template <class Draw>
double finished_us(Draw draw) {
  const auto t0 = std::chrono::steady_clock::now();
  draw();
  glFinish();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// One kind against the plain quad and against the clear alone, the three in
// turn (their order rotating) within each iteration. Counters: the medians,
// "frame_ratio" (clear and kind against clear and plain quad, the figure
// BM_FullWindowQuad shows) and "quad_ratio" (the kind's own cost over the
// plain quad's, the clear taken off both).
void BM_QuadAgainstPlain(benchmark::State& state) {
  QuadWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const Kind k = (Kind)state.range(0);
  auto draw = [](Kind kind) {
    set_overlay_kind(kind);
    draw_overlay_kind(kind);
  };
  std::vector<double> t_clear, t_plain, t_kind;
  int                 turn = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3; i++) {
      switch ((turn + i) % 3) {
        case 0: t_clear.push_back(finished_us(clear)); break;
        case 1: t_plain.push_back(finished_us([&] { draw(PLAIN); })); break;
        case 2: t_kind.push_back(finished_us([&] { draw(k); })); break;
      }
    }
    turn++;
  }
  set_overlay_kind(PLAIN);
  const double c = median(t_clear), p = median(t_plain), q = median(t_kind);
  state.counters["clear_us"]    = c;
  state.counters["plain_us"]    = p;
  state.counters["kind_us"]     = q;
  state.counters["frame_ratio"] = q / p;
  state.counters["quad_ratio"]  = p > c ? (q - c) / (p - c) : 0.0;
  state.SetLabel(kKindNames[k]);
}
BENCHMARK(BM_QuadAgainstPlain)->DenseRange(TINT, ICE)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The whole windshield pass with everything on it: 50 hail marks, the
// glare, ice and the yaw string; against its quads drawn plain (the marks'
// squares, unturned, and two full-window quads, untextured) and against the
// clear alone, in turn as above.
void BM_WindshieldPass(benchmark::State& state) {
  QuadWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  // Fifty strikes: a hail far above the strike rate at 150 kt, the impact
  // sound kept by the recorder instead of played.
  SOUND_test_record(true);
  OGL_windshield_reset();
  flt[0].ind_v_kts[0] = 150.0f;
  for (int i = 0; i < 60; i++) OGL_windshield_effects(1.0e6f, 0.0f);
  if (OGL_windshield_marks() != 50) {
    state.SkipWithError("the hail did not leave 50 marks");
    return;
  }
  // The yaw string: the flat forward panel, moving.
  ren.view_type_act  = 1500;
  flt[0].V_msc       = 50.0f;
  flt[0].cos_beta    = 1.0f;
  veh[0].yawstring_x = 512.0f;
  veh[0].yawstring_y = 300.0f;
  ren.glare_rat      = 0.5f;
  std::vector<float> marks(4 * 50);
  for (int i = 0; i < 50; i++) OGL_windshield_mark(i, &marks[4 * i]);
  auto plain = [&] {
    clear();
    for (int i = 0; i < 50; i++) {
      const float x = marks[4 * i], y = marks[4 * i + 1], s = marks[4 * i + 2];
      OGL_fillrect(0, 1.0f, x - s, y - s, 2 * s, 2 * s);
    }
    OGL_fillrect(0, 0.5f, 0, 0, W, H);
    OGL_fillrect(0, 0.7f, 0, 0, W, H);
  };
  auto pass = [&] {
    clear();
    OGL_windshield_effects(0.0f, 0.5f);
  };
  std::vector<double> t_clear, t_plain, t_pass;
  int                 turn = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3; i++) {
      switch ((turn + i) % 3) {
        case 0: t_clear.push_back(finished_us(clear)); break;
        case 1: t_plain.push_back(finished_us(plain)); break;
        case 2: t_pass.push_back(finished_us(pass)); break;
      }
    }
    turn++;
  }
  const double c = median(t_clear), p = median(t_plain), q = median(t_pass);
  state.counters["clear_us"]    = c;
  state.counters["plain_us"]    = p;
  state.counters["pass_us"]     = q;
  state.counters["frame_ratio"] = q / p;
  state.counters["quad_ratio"]  = p > c ? (q - c) / (p - c) : 0.0;
  SOUND_test_record(false);
  OGL_windshield_reset();
  ren.glare_rat     = 0.0f;
  ren.view_type_act = 1526;
}
BENCHMARK(BM_WindshieldPass)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
