// One frame of a legacy radio panel: every type of the legacy radio stack
// and bearing instruments (audio panels, the eighteen NAV/COM/ADF heads,
// the five DME heads, the four transponders, the twenty-one RMI/ADF
// indicators and the stormscope), one slot each, powered, every read-out
// and lamp showing, four strikes on the scope, the mouse away; against a
// plain loop sending the same polygons (caught once in feedback mode) with
// one state switch, bind and colour per polygon pair. Goal: the panel at
// most 2 times the plain loop, and no allocation in its frames (the
// "allocations" counter). Each case ends in glFinish. Run with
// SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "legacy_panel/OLD_prims.h"
#include "legacy_panel/OLD_radios.h"
#include "render/lightning-stars.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int LRB_W = 1024, LRB_H = 768;
constexpr int LRB_TYPES[] = {173, 174, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191,
                             192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 593, 594, 595, 596, 597,
                             598, 599, 600, 601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 611, 612, 613, 620};
constexpr int LRB_SLOTS = sizeof(LRB_TYPES) / sizeof(LRB_TYPES[0]);

class LegacyRadioWindow : public BenchWindow {
public:
  LegacyRadioWindow() : BenchWindow(LRB_W, LRB_H) {
    bench_panel_state();
    mnw.mx = mnw.my = -1000.0f;
    mnw.x2_pix = (float)LRB_W, mnw.y2_pix = (float)LRB_H;
    mnw.prd_FM = 0.02f;
    bench_load_pattern(OLD_SLOT_NEAR, 512, 512, "legacy-near");
    bench_load_pattern(OLD_SLOT_LIN, 512, 512, "legacy-linear");
    OLD_test_reset_radios();
    for (int i = 0; i < NAV_RECEIVERS; i++) {
      nav.Nfreq[i] = nav.NfreqSTDBY[i] = 11170;
      nav.Cfreq[i] = nav.CfreqSTDBY[i] = 12100;
      nav.has_dme[i] = 1, nav.dme_dist_nm[i] = 12.3f, nav.dme_speed[i] = 95.7f, nav.dme_time[i] = 7.9f;
      nav.nav_type[i] = 3, nav.rel_crs[i] = 30.0f * (float)i;
    }
    nav.Nfreq[2] = nav.NfreqSTDBY[2] = nav.Nfreq[3] = nav.NfreqSTDBY[3] = 210;
    nav.transponder = 1200, nav.DME_mode = 1, nav.DME_01 = 0;
    nav.audio_sel = 10, nav.marker_aud = 1;
    nav.RMI_L_adf[0] = 1, nav.RMI_R_adf[0] = 0, nav.RMI_sel[0] = 1;
    stg.tran_mode = 3, stg.tran_alpha = 1.0f;
    flt[0].ind_psi_mag[2] = 60.0f;
    // Four strikes recorded by one powered call each, 30 to 120 nm ahead.
    set_instrument_context(0, 620, 1.0f);
    ins_esys = 1;
    for (int k = 0; k < 4; ++k) {
      mnw.totl_time            = 10.0f * (float)k;
      ligt.strike_xyz[0][0][0] = 20000.0f * (float)k;
      ligt.strike_xyz[0][0][2] = -55000.0f - 50000.0f * (float)k;
      ligt.strike_stop_time    = mnw.totl_time + 0.5f;
      OLD_update_stormscope();
      mnw.totl_time += 1.0f;
      OLD_update_stormscope();
    }
  }
  static void context(int s) {
    set_instrument_context(s, LRB_TYPES[s], 1.0f);
    ins_esys = ins_avio = ins_ac = 1;
    ins_copi01 = ins_emer01 = 0;
    mnw.win_x = 70.0f + 145.0f * (float)(s % 7);
    mnw.win_y = 60.0f + 95.0f * (float)(s / 7);
  }
  static void draw(int s) {
    static const int radio[8][4] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0},
                                    {0, 1, 1, 0}, {1, 1, 1, 0}, {2, 0, 0, 1}, {3, 0, 0, 1}};
    context(s);
    const int t = LRB_TYPES[s];
    if (t == 173 || t == 174) OLD_update_rad_audiopanel();
    else if (t >= 177 && t <= 192) {
      const int* a = radio[(t - 177) / 2];
      OLD_update_navcomadf(a[0], a[1], a[2], a[3], (t - 177) % 2);
    } else if (t >= 193 && t <= 197) OLD_update_DME();
    else if (t == 198 || t == 199) OLD_update_navcomadf(0, 1, 1, 1, 1);
    else if (t >= 200 && t <= 203) OLD_update_xpndr(0);
    else if (t == 620) OLD_update_stormscope();
    else OLD_update_RMI_ADF();
  }
  static void frame() {
    for (int s = 0; s < LRB_SLOTS; ++s) draw(s);
    mnw.win_x = mnw.win_y = 0;
  }
};

std::vector<PanelPoly> lrb_capture() {
  std::vector<PanelPoly>    polys;
  std::vector<FeedbackPrim> prims;
  bench_feedback_prims(1 << 22, LegacyRadioWindow::frame, &prims);
  for (const FeedbackPrim& p : prims)
    if (p.count >= 3) polys.push_back({OLD_SLOT_NEAR, p});
  return polys;
}

void BM_LegacyRadios(benchmark::State& state) {
  LegacyRadioWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const bool                   plain = state.range(0) == 0;
  const std::vector<PanelPoly> polys = lrb_capture();
  for (int i = 0; i < 5; ++i) LegacyRadioWindow::frame();  // the driver's first states
  glFinish();
  // Counted over 100 frames of the panel alone (the timed loop's label
  // allocates on its own).
  const long allocs0 = bench_allocs();
  for (int i = 0; i < 100; ++i) LegacyRadioWindow::frame();
  const long allocs = bench_allocs() - allocs0;
  glFinish();
  bench_plain_against_real(state, [&polys] { bench_replay_panel_polys(polys); }, LegacyRadioWindow::frame,
                           "legacy radio panel");
  if (!plain) state.counters["allocations"] = (double)allocs;
  state.counters["polygons"] = (double)polys.size();
}
BENCHMARK(BM_LegacyRadios)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
