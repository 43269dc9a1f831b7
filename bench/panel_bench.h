// panel_bench.h -- what the panel's drawing benchmarks share: the 2-D state
// the instrument drawers start from, one instrument's context as the panel
// pass sets it (set_instrument_context), and a patterned image in a texture
// slot.
// Reads: the texture manager's image sizes. Writes: the frame, colour,
// aircraft and instrument-context records, scratch_array, texture slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "feedback_prims.h"
#include "offscreen_gl.h"

#include "core/hl_types.h"
#include "core/hl_types_veh.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

// set_instrument_context: a slot's context as the panel pass sets it.
#include "../tests/support/instrument_context.h"

// The GL probed, pixels one to one, every colour white at full alpha, no
// menu up and a clean user's aircraft.
inline void bench_panel_state() {
  OGL_probe_capabilities();
  mnw.xy_scale_now = mnw.xy_scale_coc = 1.0f;
  set_pix_specs(0);
  for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 1, 1, 1);
  ren.current_alpha = 1.0f;
  mnw.menu_up       = -1;
  clear_acf(0);
}

// A w x h image of a fixed byte pattern in texture slot 'slot', named
// "scratch_array-<tag>-<slot>": the pattern fills the padded (power-of-two)
// rows the texture manager uploads.
inline void bench_load_pattern(int slot, int w, int h, const char* tag) {
  scratch_dx = w;
  scratch_dy = h;
  size_t tot_w = 1, tot_h = 1;
  while (tot_w < (size_t)w) tot_w *= 2;
  while (tot_h < (size_t)h) tot_h *= 2;
  const size_t n = tot_w * tot_h * 4 < TEX_SCRATCH_SIZE ? tot_w * tot_h * 4 : TEX_SCRATCH_SIZE;
  for (size_t i = 0; i < n; ++i) scratch_array[i] = (uint8_t)(i * 37 & 255);
  tex_scratch_written(n);
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA,
                    std::string("scratch_array-") + tag + "-" + std::to_string(slot));
}

// One polygon a panel drawer sent (bench_feedback_prims), with the texture
// slot to bind for it.
struct PanelPoly {
  int          ref;
  FeedbackPrim prim;
};
// The plain loop of the panel benchmarks that replay what the drawers sent:
// each polygon in order, with one state switch, bind and colour per polygon
// pair (the drawers bind once per overlay, digit group and text, so the
// loop binds at least as often).
inline void bench_replay_panel_polys(const std::vector<PanelPoly>& polys) {
  int triangles = 0;
  for (const PanelPoly& q : polys) {
    const FeedbackPrim& p = q.prim;
    if (p.count == 4 || triangles++ % 2 == 0) {
      OGL_setstate(1, 1, 3, 5, 9, 11);
      tman.bind_ref(q.ref, 0, 0);
      OGL_setcolorINDEX(43, 1.0f);
    }
    glBegin(GL_POLYGON);
    for (int j = 0; j < p.count; ++j) glTexCoord2f(p.v[j].s, p.v[j].t), glVertex2f(p.v[j].x, p.v[j].y);
    glEnd();
  }
}

// The polygons one pass of draw(s) sends for each of 'slots' (records with
// a .slot), in drawing order, each with the texture slot of layer 'layer'
// of its panel slot to bind (647 + 300 x layer + slot).
template <class Slots, class Draw>
std::vector<PanelPoly> bench_capture_panel_polys(const Slots& slots, int layer, Draw draw) {
  std::vector<PanelPoly> polys;
  for (const auto& s : slots) {
    std::vector<FeedbackPrim> prims;
    bench_feedback_prims(1 << 20, [&] { draw(s); }, &prims);
    for (const FeedbackPrim& p : prims)
      if (p.count >= 3) polys.push_back({647 + 300 * layer + s.slot, p});
  }
  return polys;
}

// The body of a panel benchmark with the arguments 0 and 1: in Window's
// offscreen window, 0 replays the polygons capture() returns with the plain
// loop above, 1 draws Window::frame, the drawers themselves ('what').
template <class Window, class Capture>
void bench_panel_replay_against_real(benchmark::State& state, Capture capture, const char* what) {
  Window win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const bool                   plain = state.range(0) == 0;
  const std::vector<PanelPoly> polys = plain ? capture() : std::vector<PanelPoly>{};
  const auto                   replay = [&polys] { bench_replay_panel_polys(polys); };
  bench_plain_against_real(state, replay, Window::frame, what);
  if (plain) state.counters["polygons"] = (double)polys.size();
}
