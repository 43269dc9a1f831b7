// One frame of the navigation instruments (the airliner's glass HSIs 568
// and 569 and RMI 608, the trainer's HSI 563 and VOR 583, and an airspeed
// trend) in a flying state, against a plain loop emitting the same
// polygons: what the drawers sent, captured once through OpenGL's feedback
// mode, replayed with one state switch, bind and colour per polygon pair
// (the drawers bind once per overlay, digit group and label, so the loop
// binds at least as often). Each run ends in glFinish. Goal: the drawers at
// most 2 times the plain loop. (That they allocate nothing is a test of
// test_panel, EveryTypeDrawsWithoutAllocating: counting allocations here
// would take this benchmark out of bench_all.) Run with
// SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "feedback_prims.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <vector>

#include "avionics/p_glass_hsi.h"
#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "panel/p_hsi.h"
#include "panel/p_tapes.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768;
struct Slot {
  int   slot, type;
  float x, y, scale;
};
constexpr Slot SLOTS[] = {{0, 568, 680, 504, 0.7f}, {1, 569, 785, 504, 0.7f}, {2, 608, 890, 504, 0.7f},
                          {3, 563, 808, 300, 1.0f}, {4, 583, 937, 300, 1.0f}, {5, 247, 500, 300, 1.0f}};

// Layer sizes as the art tool makes them (tools/panel_art/hsi_vor_rmi.cpp).
struct LayerSize {
  int type, layer, w, h;
};
constexpr LayerSize SIZES[] = {
    {568, 0, 288, 144}, {568, 1, 324, 256}, {568, 2, 288, 144}, {568, 3, 96, 80},
    {569, 0, 144, 144}, {569, 1, 208, 256}, {569, 2, 144, 144}, {569, 3, 96, 180},
    {608, 0, 128, 128}, {608, 1, 256, 128}, {608, 2, 128, 128},
    {563, 0, 128, 128}, {563, 1, 768, 128}, {563, 2, 128, 128},
    {583, 0, 128, 128}, {583, 1, 960, 160}, {583, 2, 128, 128},
    {247, 0, 64, 16},
};

class NavWindow : public BenchWindow {
public:
  NavWindow() : BenchWindow(W, H) {
    bench_panel_state();
    mnw.mx = mnw.my = -1000.0f;
    mnw.x2_pix = (float)W, mnw.y2_pix = (float)H;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    for (const LayerSize& z : SIZES)
      for (const Slot& s : SLOTS)
        if (s.type == z.type) bench_load_pattern(647 + 300 * z.layer + s.slot, z.w, z.h, "nav");
    // The instrument files as the art tool writes them.
    for (int t = 563; t <= 569; ++t) {
      cus_dat_1[t] = 0, cus_dat_2[t] = 0, cus_dat_3[t] = 0, cus_dat_4[t] = t >= 566 ? -40.0f : -16.0f;
      cus_dat_5[t] = t >= 566 ? 70.0f : 46.0f, cus_dat_6[t] = 0, cus_dat_7[t] = 12, cus_dat_8[t] = 8;
    }
    cus_dat_1[583] = cus_dat_2[583] = 12;
    // Heading 060, course 090, NAV 1 on a localiser with its glideslope,
    // both pointers on, DME everywhere, a climbing trend.
    for (int r = 0; r < NAV_RECEIVERS; ++r) {
      nav.nav_power[r] = 1, nav.has_dme[r] = 1, nav.dme_dist_nm[r] = 12.3f, nav.dme_speed[r] = 140;
      nav.OBS_mag[r][0] = 90, nav.ntf[r][0] = 1, nav.nav_type[r] = STATION_VOR;
    }
    nav.Nfreq[0] = 11030, nav.nav_type[0] = STATION_LOC_GS, nav.hdef_dots[0][0] = 1.5f, nav.vdef_dots[0][0] = -1;
    nav.rel_crs[0] = 30, nav.rel_crs[1] = -90, nav.rel_crs[2] = 45;
    nav.EFIS_1_sel[0] = 2, nav.EFIS_2_sel[0] = 2, nav.hdg_hold_mag[0] = 120;
    for (int g = 0; g < 4; ++g) flt[0].ind_psi_mag[g] = 60;
    flt[0].psi_mag_act = 60, flt[0].V_msc = 60, flt[0].AV_msc = 60, flt[0].h_path = 65;
    mnw.prd_FM = 0.02f;
  }
  // The instrument context of slot s as the pass sets it.
  static void context(const Slot& s) {
    set_instrument_context(s.slot, s.type, s.scale);
    ins_avio = ins_esys = 1;
    mnw.win_x = s.x, mnw.win_y = s.y;
  }
  static void draw(const Slot& s) {
    context(s);
    if (s.type >= 557 && s.type <= 569)
      update_HSI();
    else if (s.type == 583)
      update_VOR();
    else if (s.type == 247) {
      // A steady climb of 10 kt/s, so that the vector shows.
      mnw.totl_time += 0.02f;
      flt[0].ind_v_kts[0] += 0.2f;
      update_glass_ASI_trend();
    } else
      update_RMI_ADF();
  }
  static void frame() {
    for (const Slot& s : SLOTS) draw(s);
    mnw.win_x = mnw.win_y = 0.0f;
  }
};

// The polygons of one frame, in drawing order, each with a layer of its
// slot to bind.
std::vector<PanelPoly> capture() {
  // Settle the trend's filter first.
  for (int i = 0; i < 200; ++i) NavWindow::frame();
  return bench_capture_panel_polys(SLOTS, 1, [](const Slot& s) { NavWindow::draw(s); });
}

void BM_NavInstruments(benchmark::State& state) {
  bench_panel_replay_against_real<NavWindow>(state, capture, "navigation instruments");
}
BENCHMARK(BM_NavInstruments)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
