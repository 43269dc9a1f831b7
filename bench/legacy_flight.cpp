// A legacy panel of every flight-instrument kind (electronic and mechanical horizons with both
// directors, airspeed, Mach and EFIS tapes, dial and drum altimeters, EFIS altitude, scale and
// tape VVIs, the three radio altimeters, a variometer, a DG, HSIs mechanical and glass, the heading
// tape and half-circle elements, a VOR with its knob, the knob slots) through its drawers at
// their places, against a plain loop sending the same polygons and lines (caught once in
// feedback) with a state switch, bind and colour per run of one kind. Goal: the drawers at most
// 2 times the plain loop. Each case ends in glFinish. (That the drawers allocate nothing is a
// test of test_legacy_panel, LegacyFlight.EveryTypeDrawsWithoutAllocating.) Run with
// SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "offscreen_gl.h"
#include "legacy_bench.h"

#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "legacy_panel/OLD_flight.h"
#include "legacy_panel/OLD_prims.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int LF_W = 1024, LF_H = 768;
struct LfSlot {
  int   type;
  float x, y;
};
// Four rows of instruments 150 pixels apart, the knobs under them.
constexpr LfSlot LF_SLOTS[] = {
    {520, 100, 650}, {523, 250, 650}, {237, 400, 650}, {534, 550, 650}, {536, 700, 650}, {543, 850, 650},
    {235, 100, 480}, {512, 180, 480}, {514, 260, 480}, {243, 340, 480}, {542, 420, 480}, {580, 500, 480},
    {544, 580, 480}, {545, 660, 480}, {240, 740, 480}, {616, 850, 480}, {571, 100, 310}, {575, 250, 310},
    {554, 400, 310}, {557, 550, 310}, {566, 700, 310}, {583, 850, 310}, {244, 100, 140}, {245, 250, 140},
    {246, 400, 140}, {106, 550, 140}, {129, 600, 140}, {121, 650, 140},
};

void lf_draw(int type) {
  if (type == 129) OLD_update_heading_bug();
  else if (type < 131) OLD_update_rhe();
  else if (type == 235 || type == 512 || type == 514) OLD_update_airspeed();
  else if (type == 237 || (type >= 520 && type <= 531)) OLD_update_arthoriz();
  else if (type == 243 || (type >= 533 && type <= 542)) OLD_update_altitude();
  else if (type >= 543 && type <= 545) OLD_update_radalt();
  else if (type == 240 || (type >= 570 && type <= 580)) OLD_update_VVI();
  else if (type == 616) OLD_update_totenergy();
  else if (type == 583) OLD_update_VOR_GS(0);
  else OLD_update_DG_HSI();
}

class LegacyFlightWindow : public BenchWindow {
public:
  LegacyFlightWindow() : BenchWindow(LF_W, LF_H) {
    bench_panel_state();
    mnw.x2_pix = (float)LF_W, mnw.y2_pix = (float)LF_H;
    bench_load_pattern(OLD_SLOT_NEAR, 512, 512, "legacy-near");
    bench_load_pattern(OLD_SLOT_LIN, 512, 512, "legacy-linear");
    bench_load_pattern(OLD_SLOT_BLEND, 128, 128, "legacy-blend");
    // A climbing turn on a localizer, the director on, both directors drawn.
    veh[0].has_SC_fd = veh[0].has_DC_fd = 1;
    veh[0].Vso_kts = 48, veh[0].Vs_kts = 55, veh[0].Vno_kts = 128, veh[0].Vne_kts = 160;
    for (int g = 0; g < 4; ++g)
      flt[0].gyr_force[g] = 1, flt[0].ind_phi_deg[g] = 30, flt[0].ind_the_deg[g] = 10, flt[0].ind_psi_mag[g] = 60;
    flt[0].ind_v_kts[0] = 120, flt[0].ind_h_ft[0] = 12345, flt[0].ind_vvi_fpm[0] = 3500, flt[0].Mach = 0.3f;
    flt[0].y_agl_mtr = 45, flt[0].V_msc = 60;
    nav.baro_setting_HG[0] = 29.92f, nav.radalt_bug_ft = 200, nav.hdg_hold_mag[0] = 150;
    nav.OBS_mag[0][0] = 90, nav.hdef_dots[0][0] = 1, nav.vdef_dots[0][0] = -0.5f, nav.ntf[0][0] = 1;
    nav.nav_type[0] = 4, nav.has_dme[0] = 1, nav.dme_dist_nm[0] = 12.3f;
    nav.mode_fdir = AP_FDIR_DIRECTOR, nav.mode_hdng = AP_HDG_SELECT, nav.mode_alt_ = AP_ALT_HOLD;
    nav.fd_roll = 20, nav.fd_ptch = 5;
    stg.tot_ener_audio = 0;
    mnw.prd_FM = 0.02f;
  }
  static void frame() {
    for (const LfSlot& s : LF_SLOTS) {
      set_instrument_context(1, s.type, 1.0f);
      ins_esys = ins_avio = ins_ac = 1, ins_copi01 = ins_emer01 = 0;
      mnw.win_x = s.x, mnw.win_y = s.y;
      lf_draw(s.type);
    }
    mnw.win_x = mnw.win_y = 0;
  }
};

void BM_LegacyFlightPanel(benchmark::State& state) {
  bench_legacy_replay_against_real<LegacyFlightWindow>(state, "legacy flight panel");
}
BENCHMARK(BM_LegacyFlightPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
