// One frame of the glass primary flight display (233) in a flying state
// with all three navigation sources shown, against a plain loop emitting the
// same polygons: what the drawer sent (the horizon, sprites, face, the
// turn-rate strip and every text's glyphs), captured once through OpenGL's
// feedback mode, replayed with one state switch, bind and colour per
// polygon pair. Each run ends in glFinish. Goal: the display at most 2 times
// the plain loop. (That a frame allocates nothing is a test of
// test_avionics, GlassPfd.FramesAllocateNothing: counting allocations here
// would take this benchmark out of bench_all.) Run with
// SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "feedback_prims.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <vector>

#include "avionics/p_avidyne.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/wind.h"
#include "panel/hl_least_panel.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768;
struct Slot {
  int   slot, type;
  float x, y, scale;
};
constexpr Slot SLOTS[] = {{0, 233, 512, 384, 1.0f}};

// Layer sizes as the art tool makes them (tools/panel_art/glass_pfd.cpp):
// the horizon, 32 sprites across 1024 texels, the face at u = 1.25 and the
// six-band text image.
struct LayerSize {
  int layer, w, h;
};
constexpr LayerSize SIZES[] = {{0, 1024, 1024}, {1, 1024, 32}, {2, 392, 400}, {3, 318, 60}};

class PfdWindow : public BenchWindow {
public:
  PfdWindow() : BenchWindow(W, H) {
    bench_panel_state();
    mnw.mx = mnw.my = -1000.0f;
    mnw.x2_pix = (float)W, mnw.y2_pix = (float)H;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    for (const LayerSize& z : SIZES) bench_load_pattern(647 + 300 * z.layer + SLOTS[0].slot, z.w, z.h, "pfd");
    // Climbing right turn on the ILS, NAV-2 on a VOR as the bearing
    // pointer, the GPS as the third source; arc view, wind from the west.
    flt[0].ind_the_deg[2] = 5, flt[0].ind_phi_deg[2] = 20, flt[0].ind_psi_mag[2] = 60;
    flt[0].ind_vvi_fpm[0] = 2500, flt[0].ind_TR_roll_deg[0] = 3, flt[0].ind_slip_deg = 1;
    flt[0].AV_msc = 55, flt[0].vx = 40, flt[0].vz = -30, flt[0].V_msc = 50, flt[0].h_path = 62, flt[0].psi = 60;
    wind.final_dir_true = 270, wind.final_spd_msc = 8;
    nav.avi_src[0] = AVI_SRC_NAV1, nav.avi_src[1] = AVI_SRC_NAV2, nav.avi_src[2] = AVI_SRC_GPS1;
    nav.avi_hsi_mode = 1, nav.avi_map_range_sel = 2, nav.avi_lft_hil = 0, nav.avi_rgt_hil = 1;
    nav.nav_type[0] = AVI_NAVAID_ILS, nav.nav_type[1] = AVI_NAVAID_VOR, nav.nav_type[NAV_GPS] = AVI_NAVAID_GPS;
    nav.Nfreq[0] = 11030, nav.Nfreq[1] = 11380, nav.OBS_mag[0][0] = 90, nav.ntf[0][0] = 1;
    nav.hdef_dots[0][0] = 1, nav.vdef_dots[0][0] = -0.5f, nav.rel_crs[1] = 45, nav.act_crs_mag[1] = 105;
    nav.dme_dist_nm[NAV_GPS] = 12.3f, nav.dme_time[NAV_GPS] = 7.5f;
    nav.hdg_hold_mag[0] = 90, nav.alt_hold_ft_dial = 3000, nav.vvi_hold_fpm = 500, nav.baro_setting_HG[0] = 29.92f;
    net.getting_avidyne = 1;  // the highlights stay as set
    ren.ins_brt         = 1.0f;
    mnw.prd_FM          = 0.02f;
  }
  static void draw(const Slot& s) {
    set_instrument_context(s.slot, s.type, s.scale);
    ins_avio = ins_esys = 1;
    mnw.win_x = s.x, mnw.win_y = s.y;
    update_avidyne_PFD();
  }
  static void frame() {
    for (const Slot& s : SLOTS) draw(s);
    mnw.win_x = mnw.win_y = 0.0f;
  }
};

std::vector<PanelPoly> capture() {
  return bench_capture_panel_polys(SLOTS, 1, [](const Slot& s) { PfdWindow::draw(s); });
}

void BM_GlassPfd(benchmark::State& state) {
  bench_panel_replay_against_real<PfdWindow>(state, capture, "glass primary flight display");
}
BENCHMARK(BM_GlassPfd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
