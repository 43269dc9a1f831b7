// The legacy orbiter panel (the primary display with its horizon, HSI and five tapes, the
// horizontal display on the approach to a runway 20 nm ahead, and the vertical display on an entry
// page and an altitude page) through its drawers at their places, against a plain loop sending the
// same polygons and lines (caught once in feedback) with a state switch, bind and colour per run
// of one kind. Goal: the drawers at most 2 times the plain loop. Each case ends in glFinish. (That
// the drawers allocate nothing is a test of test_legacy_panel,
// LegacyOrbiter.EveryDisplayDrawsWithoutAllocating.) Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "offscreen_gl.h"
#include "legacy_bench.h"

#include <cmath>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "legacy_panel/OLD_orbiter.h"
#include "legacy_panel/OLD_prims.h"
#include "nav/io_apt_nav.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int LO_W = 1024, LO_H = 768;

class LegacyOrbiterWindow : public BenchWindow {
public:
  LegacyOrbiterWindow() : BenchWindow(LO_W, LO_H) {
    bench_panel_state();
    mnw.x2_pix = (float)LO_W, mnw.y2_pix = (float)LO_H;
    bench_load_pattern(OLD_SLOT_NEAR, 512, 512, "legacy-near");
    bench_load_pattern(OLD_SLOT_LIN, 512, 512, "legacy-linear");
    bench_load_pattern(OLD_SLOT_HSI, 128, 128, "legacy-hsi");
    // A runway laid north in the region, the aircraft 20 nm south of it, heading north.
    env.lat_sou = 34.0f, env.lon_wes = -118.0f;
    vec_apt.assign(1, vec_apt_struct{});
    vec_apt[0].rwy.emplace_back();
    vec_apt[0].rwy[0].lat = 34.5f, vec_apt[0].rwy[0].lon = -117.5f, vec_apt[0].rwy[0].len = 3000.0f;
    nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, 34.5, -117.5, 0);
    flt[0].dob_x = x, flt[0].dob_z = z + 20 * con.nmtomtrs, flt[0].dob_y = 9000;
    flt[0].cos_psi = 1, flt[0].vz = -200, flt[0].V_msc = 200, flt[0].alpha = 12, flt[0].g_axil = -0.3f;
    flt[0].ind_v_kts[0] = 300, flt[0].ind_h_ft[0] = 30000, flt[0].ind_vvi_fpm[0] = -9000, flt[0].Mach = 0.8f;
    for (int g = 0; g < 4; ++g) flt[0].ind_the_deg[g] = -10, flt[0].ind_phi_deg[g] = 20, flt[0].ind_psi_mag[g] = 0;
    nav.act_crs_mag[NAV_GPS] = 100;
    mnw.prd_FM = 0.02f, mnw.totl_time = 100;
  }
  static void frame() {
    const struct {
      int   type;
      float x, y, dis;
    } slots[] = {{230, 150, 400, 0}, {231, 440, 400, 0}, {232, 740, 560, 300}, {232, 740, 240, 30}};
    for (const auto& s : slots) {
      set_instrument_context(1, s.type, 1.0f);
      ins_esys = ins_avio = ins_ac = 1, ins_copi01 = ins_emer01 = 0;
      mnw.win_x = s.x, mnw.win_y = s.y;
      if (s.type == 230) OLD_update_orb_prim();
      else if (s.type == 231) OLD_update_orb_horz();
      else OLD_dis_nm = s.dis, OLD_update_orb_vert();
    }
    mnw.win_x = mnw.win_y = 0;
  }
};

void BM_LegacyOrbiterPanel(benchmark::State& state) {
  bench_legacy_replay_against_real<LegacyOrbiterWindow>(state, "legacy orbiter panel");
}
BENCHMARK(BM_LegacyOrbiterPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
