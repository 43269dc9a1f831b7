// One frame of a glass primary display built of EFIS elements (speed and
// altitude tapes with their drums, horizon, vertical speed, rose, wind and
// speeds, Mach, heading, baro, decision height, flaps and gear) and the
// ECAM's fuel page, against a plain loop emitting the same quads and
// glyphs: what the drawers sent, captured once through OpenGL's feedback
// mode, replayed with one state switch, bind and colour per polygon pair
// (the drawers bind once per overlay, digit group and text, so the loop
// binds at least as often). Each run ends in glFinish. Goal: the drawers at
// most 2 times the plain loop. (That they allocate nothing is a test of
// test_panel, EfisEcam.PrimaryDisplayAndFuelPageAllocateNothing: counting
// allocations here would take this benchmark out of bench_all.) Run with
// SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "feedback_prims.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <vector>

#include "avionics/p_EFIS.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "flightmodel/wind.h"
#include "panel/p_tapes.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768;
struct Slot {
  int   slot, type;
  float x, y;
};
constexpr Slot SLOTS[] = {{10, 235, 250, 430}, {11, 236, 380, 430}, {12, 243, 510, 430}, {13, 238, 600, 430},
                          {14, 246, 380, 270}, {15, 250, 230, 280}, {16, 252, 250, 520}, {17, 253, 380, 520},
                          {18, 261, 510, 520}, {19, 262, 510, 540}, {20, 263, 640, 300}, {21, 264, 640, 360},
                          {22, 265, 820, 400}};

// Layer sizes as the art tool makes them (tools/panel_art/efis_ecam.cpp;
// the horizon, vertical speed and rose as six_pack.cpp and hsi_vor_rmi.cpp
// make theirs).
struct LayerSize {
  int type, layer, w, h;
};
constexpr LayerSize SIZES[] = {
    {235, 0, 24, 168},  {235, 1, 200, 14},  {235, 2, 48, 128},  {235, 3, 96, 40},   {236, 0, 192, 384},
    {236, 1, 128, 128}, {236, 2, 768, 128}, {236, 3, 128, 128}, {243, 0, 32, 168},  {243, 1, 360, 14},
    {243, 2, 64, 128},  {243, 3, 96, 60},   {238, 1, 384, 128}, {238, 2, 128, 128}, {238, 3, 128, 48},
    {246, 0, 144, 144}, {246, 1, 208, 256}, {246, 2, 144, 144}, {246, 3, 96, 180},  {250, 0, 76, 48},
    {250, 1, 16, 16},   {250, 3, 96, 90},   {252, 0, 44, 14},   {252, 3, 96, 50},   {253, 0, 40, 14},
    {253, 3, 96, 30},   {261, 0, 96, 14},   {261, 3, 96, 40},   {262, 0, 48, 14},   {262, 3, 96, 40},
    {263, 0, 24, 48},   {263, 1, 36, 12},   {263, 3, 96, 40},   {264, 0, 144, 14},  {265, 0, 16, 8},
    {265, 3, 318, 30},
};

class PfdWindow : public BenchWindow {
public:
  PfdWindow() : BenchWindow(W, H) {
    bench_panel_state();
    mnw.mx = mnw.my = -1000.0f;
    mnw.x2_pix = (float)W, mnw.y2_pix = (float)H;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    for (const LayerSize& z : SIZES)
      for (const Slot& s : SLOTS)
        if (s.type == z.type) bench_load_pattern(647 + 300 * z.layer + s.slot, z.w, z.h, "pfd");
    // The glass tapes' scales as the art tool writes them.
    const float speed[4] = {5, 20, 20, 1.5f}, alt[4] = {100, 500, 500, 0.1f};
    sma_tic_scroll[11] = speed[0], big_tic_scroll[11] = (int)speed[1], num_mod_scroll[11] = (int)speed[2];
    scale_scroll[11] = speed[3];
    sma_tic_scroll[10] = alt[0], big_tic_scroll[10] = (int)alt[1], num_mod_scroll[10] = (int)alt[2];
    scale_scroll[10] = alt[3];
    for (int row = 10; row <= 11; ++row)
      for (int d = 0; d < 4; ++d) s_lft_scroll[row][d] = 8.0f * d, s_rgt_scroll[row][d] = 8.0f * d + 8, t_top_scroll[row][d] = 168;
    // 250 kt, 10,000 ft, -1234 fpm, Mach 0.412, heading 060, 29.92, DH
    // 200, flaps moving, gear in transit; two tanks and two engines.
    flt[0].ind_v_kts[0] = 250, flt[0].ind_h_ft[0] = 10000, flt[0].ind_vvi_fpm[0] = -1234, flt[0].Mach = 0.412f;
    for (int g = 0; g < 4; ++g) flt[0].ind_psi_mag[g] = 60, flt[0].gyr_force[g] = 1;
    nav.baro_setting_HG[0] = 29.92f, nav.radalt_bug_ft = 200;
    flt[0].AV_msc = 128, flt[0].vz = -128, flt[0].V_msc = 128;
    wind.final_dir_true = 270, wind.final_spd_msc = 5;
    veh[0].flap_detents = 3, veh[0].fla1_dn[3] = 30, veh[0].asi_is_kts = 1;
    flt[0].handle_rat_act = 0.5f, flt[0].handle_rat_req = 1.0f, flt[0].fla1_rat = 0.5f;
    for (auto& g : veh[0].gear) g.dep_rat = 0.5f;
    flt[0].engn.assign(FLT_ENGN_COUNT, flt_engn_struct{});  // as a flight start sizes them
    veh[0].num_engines = 2, veh[0].num_tanks = 2;
    flt[0].m_fuel[0] = 4000, flt[0].m_fuel[1] = 3000, flt[0].m_total = 60000;
    flt[0].engn[0].FF_kgs = flt[0].engn[1].FF_kgs = 0.3f;
    nav.mode_ecam = 1;
    mnw.totl_time = 100.0f, mnw.prd_FM = 0.02f;
  }
  static void draw(const Slot& s) {
    set_instrument_context(s.slot, s.type, 1.0f);
    ins_avio = ins_esys = 1;
    mnw.win_x = s.x, mnw.win_y = s.y;
    if (s.type == 265)
      update_ECAM();
    else
      update_EFIS_element();
  }
  static void frame() {
    for (const Slot& s : SLOTS) draw(s);
    mnw.win_x = mnw.win_y = 0.0f;
  }
};

// The polygons of one frame, in drawing order, each with a layer of its
// slot to bind.
std::vector<PanelPoly> capture() {
  for (int i = 0; i < 20; ++i) PfdWindow::frame();
  return bench_capture_panel_polys(SLOTS, 3, [](const Slot& s) { PfdWindow::draw(s); });
}

void BM_EfisEcam(benchmark::State& state) {
  bench_panel_replay_against_real<PfdWindow>(state, capture, "glass display and fuel page");
}
BENCHMARK(BM_EfisEcam)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
