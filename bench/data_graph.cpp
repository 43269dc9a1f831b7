// The data screen's graph tab over a full history (five graph groups, eight
// series each, 1800 samples: 90 s), against a plain loop that reads the
// same history and draws the same segments: the scan for each slot's scale
// over every sample, then for each series the segments inside the 5-s
// window as one line batch, each end point mapped as the screen maps it.
// The screen draws besides its frame, fields, time scale and legend, whose
// textured frames cover most of the window: on a software rasterizer they
// cost several times the curves, so a third run adds them to the plain
// loop (the tab over an empty history) for a baseline of equal pixels.
// Goal: the screen at most 2 times that third run, the baseline of equal
// work; the plain loop alone leaves the furniture out, so the screen's
// ratio to it is several times by design and says little of the curves.
// (That its frames allocate nothing is DataGraph.TabsAndReportAllocateNothing
// of test_shell.) Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "offscreen_gl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "screens/WINDOWS.h"
#include "screens/hl_dataout.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_tables.h"

namespace {

constexpr int W = 1024, H = 768;

class GraphWindow : public BenchWindow {
public:
  GraphWindow() : BenchWindow(W, H) {
    mnw.win_dx = W, mnw.win_dy = H, mnw.win_x = mnw.win_y = 0;
    mnw.x2_pix = (float)W, mnw.y2_pix = (float)H, mnw.xy_scale_now = 1.0f;
    mnw.menu_up = -1, mnw.prd_UI = 0.02f;
    mnw.mx = 500, mnw.my = 400;  // the cursor in the middle of the plot
    mnw.top_win  = 3;
    stg.datW_tab = 1;
    ren.current_alpha = 1.0f;
    init_palette();
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    // Five groups, each series a sine of its own period, 0.05 s apart.
    for (int g : {3, 15, 16, 17, 18}) mnw.Bgraf[g] = 1;
    cntr = GRF_SAMPLES - 1;
    for (int s = 0; s < GRF_SAMPLES; s++) {
      grf_time[s] = 0.05f * (float)s;
      for (int j = 0; j < GRF_SLOTS; j++)
        for (int k = 0; k < DAT_CELLS; k++) grf_data[j][k][s] = 10.0f * (float)(j + 1) * std::sin(0.01f * (float)(s * (k + 1)));
    }
    DAT_screen_test_reset();
    DAT_graph_view().left_time = 40.0f;
  }
};

// The plain loop: the same scan and segments, one batch a series.
void plain_graph() {
  const float x_lo = 10.0f, x_hi = W - 10.0f, y_lo = 152.0f, y_hi = H - 62.0f;
  const float half = ((y_hi - 5.0f) - (y_lo + 5.0f)) / 2.0f, base = y_lo + 5.0f;
  const dat_graph_view& v = DAT_graph_view();
  float scale[GRF_SLOTS];
  for (int j = 0; j < GRF_SLOTS; j++) {
    scale[j] = 1.0f;
    for (int k = 0; k < DAT_CELLS; k++)
      for (int s = 0; s < GRF_SAMPLES; s++) {
        const float d = grf_data[j][k][s];
        if (std::fabs(d + 999.0f) > 0.01f) scale[j] = std::max(scale[j], std::fabs(d));
      }
  }
  const float t_lo = v.left_time, t_hi = v.left_time + v.d_t;
  OGL_setstate(1, 0, 3, 4, 9, 11);
  for (int j = 0; j < GRF_SLOTS; j++)
    for (int k = 0; k < DAT_CELLS; k++) {
      OGL_setcolorINDEX(DAT_GRAPH_COLOUR[k], 1.0f);
      glBegin(GL_LINES);
      for (int s = 0; s + 1 < GRF_SAMPLES; s++) {
        const float t1 = grf_time[s], t2 = grf_time[s + 1];
        if (t1 < t_lo || t2 > t_hi) continue;
        glVertex2f(x_lo + (t1 - t_lo) / v.d_t * (x_hi - x_lo) + 0.5f,
                   (grf_data[j][k][s] / scale[j] + 1.0f) * half + base + 0.5f);
        glVertex2f(x_lo + (t2 - t_lo) / v.d_t * (x_hi - x_lo) + 0.5f,
                   (grf_data[j][k][s + 1] / scale[j] + 1.0f) * half + base + 0.5f);
      }
      glEnd();
    }
}

// The history as filled, and an empty one (gaps only): the tab over the
// empty history draws its frames, fields, time scale and legend names
// without a curve.
float s_full[GRF_SLOTS][DAT_CELLS][GRF_SAMPLES], s_empty[GRF_SLOTS][DAT_CELLS][GRF_SAMPLES];
constexpr size_t kHistoryBytes = sizeof grf_data;

void frames_then_plain() {
  std::memcpy(grf_data, s_empty, kHistoryBytes);
  manage_dat();
  std::memcpy(grf_data, s_full, kHistoryBytes);
  plain_graph();
}

// Arg 0: the plain loop alone; 1: the tab; 2: the plain loop plus the tab's
// furniture (the tab over the empty history; with two copies of the
// history, 0.3 MB each), the same pixels as the tab but for the legend's
// values and check boxes.
void BM_DataGraphTab(benchmark::State& state) {
  GraphWindow w;
  if (!w.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  std::memcpy(s_full, grf_data, kHistoryBytes);
  std::fill(&s_empty[0][0][0], &s_empty[0][0][0] + GRF_SLOTS * DAT_CELLS * GRF_SAMPLES, DAT_EMPTY_SLOT);
  if (state.range(0) == 2) {
    for (auto _ : state) {
      glClear(GL_COLOR_BUFFER_BIT);
      frames_then_plain();
      glFinish();
    }
    state.SetLabel("plain loop + the tab's furniture");
    return;
  }
  bench_plain_against_real(state, plain_graph, manage_dat, "the graph tab");
}
BENCHMARK(BM_DataGraphTab)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
