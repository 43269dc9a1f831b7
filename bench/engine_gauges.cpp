// The airliner's engine block (four ECAM N1 dials, four EGT pies, four
// fuel-flow bars, four N2 read-outs and the twelve lamps of its warning row)
// at its layout places and scale through the panel pass, against a plain
// loop drawing the same primitives with the same binds and states: what the
// pass sends down the GL is caught once in feedback mode, each layer bind
// marked in it, and the plain loop binds each layer and draws its vertices
// as they stand. Goal: the pass at most 2 times the plain loop. Each case
// ends in glFinish. (That the drawers allocate nothing is a test of
// test_panel.) Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "feedback_prims.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <GL/gl.h>

#include <vector>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "panel/p_eng_asi.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int   W = 1024, H = 768;
constexpr float S = 0.4f;  // the airliner's engine row
struct Slot {
  int   slot, type;
  float x, y;
};
// tools/aircraft/panel_layout.txt, slots 79 to 94 and 105 to 116.
constexpr Slot BLOCK[] = {
    {79, 330, 118, 32},  {80, 330, 162, 32},  {81, 330, 206, 32},  {82, 330, 250, 32},  {83, 348, 294, 32},
    {84, 348, 338, 32},  {85, 348, 382, 32},  {86, 348, 426, 32},  {87, 357, 470, 32},  {88, 357, 514, 32},
    {89, 357, 558, 32},  {90, 357, 602, 32},  {91, 287, 646, 32},  {92, 287, 690, 32},  {93, 287, 734, 32},
    {94, 287, 778, 32},  {105, 377, 28, 98}, {106, 378, 64, 98}, {107, 379, 100, 98}, {108, 387, 136, 98},
    {109, 388, 172, 98}, {110, 389, 208, 98}, {111, 389, 244, 98}, {112, 390, 280, 98}, {113, 391, 320, 98},
    {114, 392, 356, 98}, {115, 393, 392, 98}, {116, 394, 428, 98}};

// Layer sizes as the art tool makes them: ECAM dials of 104 with a
// three-drum strip and window, pies with their three-band fill, bars of
// 10 x 100 under a 16 x 88 frame with four bands of 12 x 18 digits, the
// scale glyphs 192 x 72, the read-outs' three bands, lamps of two frames.
struct LayerSize {
  int type, layer, w, h;
};
constexpr LayerSize SIZES[] = {
    {330, 0, 42, 280}, {330, 1, 104, 104}, {330, 2, 48, 26}, {330, 3, 192, 72}, {348, 1, 8, 30},
    {348, 3, 192, 72}, {357, 0, 10, 100},  {357, 1, 16, 88}, {357, 2, 192, 72}, {357, 3, 192, 72},
    {287, 3, 192, 54}, {377, 0, 144, 32},  {378, 0, 144, 32}, {379, 0, 144, 32}, {387, 0, 144, 32},
    {388, 0, 144, 32}, {389, 0, 144, 32},  {390, 0, 144, 32}, {391, 0, 144, 32}, {392, 0, 144, 32},
    {393, 0, 144, 32}, {394, 0, 144, 32}};

class EngineWindow : public BenchWindow {
public:
  EngineWindow() : BenchWindow(W, H) {
    bench_panel_state();
    clear_flt(0);
    ren.view_type_act = 1500;
    mnw.x2_pix = (float)W, mnw.y2_pix = (float)H;
    for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
    for (const Slot& s : BLOCK) {
      veh[0].ins_type[s.slot] = s.type, veh[0].ins_size[s.slot] = S;
      veh[0].ins_x[s.slot] = s.x, veh[0].ins_y[s.slot] = s.y;
    }
    for (const LayerSize& z : SIZES)
      for (const Slot& s : BLOCK)
        if (s.type == z.type) bench_load_pattern(647 + 300 * z.layer + s.slot, z.w, z.h, "eng");
    // The instrument files as the art tool writes them.
    cus_dat_3[330] = 36, cus_dat_4[330] = 22, cus_dat_3[348] = 20, cus_dat_4[348] = 38;
    // Four jets at cruise, the buses powered, half the lamps lit.
    veh_struct& a = veh[0];
    a.num_engines = a.num_thrustpoints = 4;
    for (int e = 0; e < 8; ++e) a.engn[e].engn_type = ENGN_JET_HI_BYPASS, a.SFC_max[e] = 1e-5f;
    a.thrust_max = 200000, a.max_EGT = 1000;
    for (int e = 0; e < 4; ++e) {
      flt_engn_struct& f = flt[0].engn[e];
      f.N1 = 85 + e, f.N2 = 90 + e, f.EGT = 600 + 10 * e, f.FF_kgs = 0.8f;
    }
    flt[0].engn[0].bat_volt = 1;
    stg.battery = stg.avionics = stg.inverter[0] = 1;
    for (int c = 0; c < 19; ++c) stg.ann_code[c] = c % 2 ? 0x5 : 0;
    mnw.totl_time = 100, mnw.prd_FM = 0.02f;
  }
};

// [SECTION] The plain loop

// One run of vertices after a layer bind: the slot and layer bound, the
// primitives' corners as the window got them.
struct Run {
  int                         ref;
  std::vector<FeedbackVertex> tris, quads;
};
std::vector<Run> g_runs;

// Each bind marks the feedback with its texture slot (ins_ref's sum).
void mark_bind(int layer) {
  const int start[4] = {ins_over_0_start, ins_over_1_start, ins_over_2_start, ins_over_3_start};
  glPassThrough((GLfloat)(layer >= 0 && layer < 4 ? start[layer] + ins_index : 0));
}

void capture() {
  g_runs.clear();
  std::vector<GLfloat> buf(1 << 20);
  glFeedbackBuffer((GLsizei)buf.size(), GL_3D_COLOR_TEXTURE, buf.data());
  glRenderMode(GL_FEEDBACK);
  PANEL_test_ins_ref_note(mark_bind);
  APP_update_panel();
  PANEL_test_ins_ref_note(nullptr);
  const int n = glRenderMode(GL_RENDER);
  // GL_3D_COLOR_TEXTURE: x y z, r g b a, s t r q per vertex.
  constexpr int F = 11;
  for (int i = 0; i < n;) {
    const int token = (int)buf[i++];
    if (token == GL_PASS_THROUGH_TOKEN) {
      g_runs.push_back({(int)buf[i++], {}, {}});
      continue;
    }
    const int k = token == GL_POLYGON_TOKEN ? (int)buf[i++] : (token == GL_POINT_TOKEN ? 1 : 2);
    if (g_runs.empty()) g_runs.push_back({0, {}, {}});
    std::vector<FeedbackVertex>* to = k == 3 ? &g_runs.back().tris : k == 4 ? &g_runs.back().quads : nullptr;
    for (int j = 0; j < k; ++j, i += F)
      if (to) to->push_back({buf[i], buf[i + 1], buf[i + 7], buf[i + 8]});
  }
}

void plain() {
  for (const Run& r : g_runs) {
    OGL_setstate(1, 1, 3, 5, 9, 11);
    tman.bind_ref(r.ref, 0, 0);
    OGL_setcolorINDEX(43, 1.0f);
    glBegin(GL_TRIANGLES);
    for (const FeedbackVertex& v : r.tris) glTexCoord2f(v.s, v.t), glVertex2f(v.x, v.y);
    glEnd();
    glBegin(GL_QUADS);
    for (const FeedbackVertex& v : r.quads) glTexCoord2f(v.s, v.t), glVertex2f(v.x, v.y);
    glEnd();
  }
}

void BM_EngineGauges(benchmark::State& state) {
  EngineWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  if (state.range(0) == 0) capture();
  bench_plain_against_real(state, plain, [] { APP_update_panel(); }, "panel pass");
  if (state.range(0) == 0) state.counters["binds"] = (double)g_runs.size();
}
BENCHMARK(BM_EngineGauges)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
