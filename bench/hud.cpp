// The head-up display. BM_HudFrame: one frame of its twenty elements
// (glass, attitude element, tapes, HSIs, read-outs, indicators) in view
// 1525 with the art's layer sizes, in a flying state, against a plain loop
// emitting the same polygons: what the drawers sent, captured once through
// OpenGL's feedback mode, replayed with one state switch, bind and colour
// per polygon pair. BM_HudBoxes: the guidance boxes over 300 land airports
// of 3 runways around the viewer, against a plain loop that tests the same
// two ends of every runway against the same area and draws the same
// segments in one batch. Each run ends in glFinish. Goals: the elements at
// most 2 times their plain loop, the boxes at most 1.5 times theirs. (That
// neither allocates is a test of test_avionics: counting allocations here
// would take this benchmark out of bench_all.) Run with
// SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "feedback_prims.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "avionics/p_hud.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "flightmodel/wind.h"
#include "nav/io_apt_nav.h"
#include "panel/p_tapes.h"
#include "render/zoom.h"
#include "scenery/fin_scn.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768;
constexpr int HUD_SLOTS = 20;  // types 479 to 498 in slots 0 to 19

// Layer sizes as the art tool makes them (tools/panel_art/hud.cpp and the
// navigation art's HSIs and trend).
struct LayerSize {
  int type, layer, w, h;
};
constexpr LayerSize SIZES[] = {
    {479, 0, 440, 260}, {480, 0, 560, 240}, {480, 1, 288, 32},  {480, 2, 400, 200}, {480, 3, 96, 20},
    {481, 0, 24, 168},  {481, 1, 80, 16},   {481, 2, 80, 200},  {481, 3, 64, 24},   {482, 0, 32, 168},
    {482, 1, 96, 16},   {482, 2, 80, 200},  {482, 3, 64, 48},   {483, 0, 144, 144}, {483, 1, 144, 144},
    {483, 2, 144, 144}, {483, 3, 96, 30},   {484, 0, 860, 24},  {484, 1, 48, 32},   {484, 2, 200, 32},
    {485, 0, 100, 12},  {485, 1, 4, 14},    {486, 0, 12, 100},  {486, 1, 14, 4},    {487, 0, 64, 16},
    {488, 0, 80, 24},   {488, 3, 96, 40},   {489, 0, 80, 24},   {489, 3, 96, 50},   {490, 0, 160, 24},
    {490, 3, 96, 40},   {491, 0, 80, 24},   {491, 3, 96, 40},   {492, 0, 80, 24},   {492, 3, 96, 40},
    {493, 0, 80, 24},   {493, 1, 16, 24},   {493, 3, 96, 20},   {494, 0, 80, 24},   {494, 3, 96, 40},
    {495, 0, 32, 20},   {496, 0, 32, 20},   {497, 0, 32, 20},   {498, 0, 200, 14},
};

class HudWindow : public BenchWindow {
public:
  HudWindow() : BenchWindow(W, H) {
    bench_panel_state();
    mnw.x2_pix = (float)W, mnw.y2_pix = (float)H;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    for (int s = 0; s < HUD_SLOTS; ++s) {
      veh[0].ins_type[s] = 479 + s, veh[0].ins_size[s] = 1.0f;
      veh[0].ins_x[s] = 512.0f + (s % 5 - 2) * 120.0f, veh[0].ins_y[s] = 384.0f + (s / 5 - 2) * 80.0f;
    }
    veh[0].ins_x[0] = veh[0].ins_x[1] = 512.0f, veh[0].ins_y[0] = veh[0].ins_y[1] = 384.0f;
    for (const LayerSize& z : SIZES) bench_load_pattern(647 + 300 * z.layer + (z.type - 479), z.w, z.h, "hud");
    veh[0].HUD_ctr_x = 512.0f;
    for (float& y : veh[0].HUD_ctr_y) y = 384.0f;
    veh[0].HUD_del_x = 220.0f, veh[0].HUD_del_y = 130.0f, veh[0].has_HOOPS_HUD = 1, veh[0].asi_is_kts = 1;
    veh[0].stall_warn_aoa = 12.0f;
    // The tape scales as the art tool writes them.
    sma_tic_scroll[12] = 100, big_tic_scroll[12] = 500, num_mod_scroll[12] = 500, scale_scroll[12] = 0.2f;
    sma_tic_scroll[13] = 10, big_tic_scroll[13] = 20, num_mod_scroll[13] = 20, scale_scroll[13] = 2;
    for (int row : {12, 13})
      for (int k = 0; k < 4; ++k)
        s_lft_scroll[row][k] = 8.0f * k, s_rgt_scroll[row][k] = 8.0f * k + 8, t_bot_scroll[row][k] = 0,
        t_top_scroll[row][k] = 168;
    cus_dat_2[480] = -86.0f, cus_dat_2[483] = -40.0f, cus_dat_8[483] = 12.0f;
    // Climbing through 1,500 ft at 140 kt, banked 10 degrees, heading 095,
    // on an ILS with the outer marker lit, a wind of 20 kt.
    flt[0].ind_v_kts[0] = 140, flt[0].ind_h_ft[0] = 1500, flt[0].ind_vvi_fpm[0] = -700, flt[0].Mach = 0.21f;
    for (int g = 0; g < 4; ++g) flt[0].ind_the_deg[g] = 3, flt[0].ind_phi_deg[g] = 10, flt[0].ind_psi_mag[g] = 95;
    flt[0].sin_phi = std::sin(0.1745f), flt[0].cos_phi = std::cos(0.1745f);
    flt[0].AV_msc = flt[0].V_msc = 72, flt[0].vz_acf_axis = -72, flt[0].vy_acf_axis = -3, flt[0].vx = 72;
    flt[0].y_agl_mtr = 450, flt[0].ind_slip_deg = 1, flt[0].alpha = 4, flt[0].psi = 95;
    nav.nav_type[0] = 4, nav.hdef_dots[0][0] = 1, nav.vdef_dots[0][0] = -0.5f, nav.OM_lit = 1;
    nav.baro_setting_HG[0] = 29.92f, nav.radalt_bug_ft = 200, nav.OBS_mag[0][0] = 90, nav.ntf[0][0] = 1;
    wind.final_spd_msc = 10, wind.final_dir_true = 270;
    ren.FOV = 90, ren.hud_brt = 1, ren.current_alpha = 1, ren.view_type_act = 1525, ren.wpn_to_track = -1;
    stg.HUD_on = 1, mnw.prd_FM = 0.02f;
  }
  static void frame() {
    mnw.totl_time += 0.02f;
    for (int s = 0; s < HUD_SLOTS; ++s) HUD_reg_plot(s);
    mnw.win_x = mnw.win_y = 0.0f;
  }
};

std::vector<PanelPoly> capture_elements() {
  for (int i = 0; i < 50; ++i) HudWindow::frame();  // the trend's filter settles
  std::vector<PanelPoly> polys;
  for (int s = 0; s < HUD_SLOTS; ++s) {
    std::vector<FeedbackPrim> prims;
    bench_feedback_prims(1 << 20, [s] { HUD_reg_plot(s); }, &prims);
    for (const FeedbackPrim& p : prims)
      if (p.count >= 3) polys.push_back({647 + 300 + s, p});
  }
  return polys;
}

void BM_HudFrame(benchmark::State& state) {
  bench_panel_replay_against_real<HudWindow>(state, capture_elements, "head-up display");
}
BENCHMARK(BM_HudFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 300 land airports of 3 runways, 2 km long, on a grid 4 km apart about
// the viewer; the viewer looks north (octant 1) from 300 m up.
void hud_boxes_region() {
  constexpr int APTS = 300;
  vec_apt.assign(APTS, vec_apt_struct{});
  vec_rwy_geo.assign(APTS * 3, vec_rwy_geo_struct{});
  for (int a = 0; a < APTS; ++a) {
    vec_apt[(size_t)a].apt_type = 1;
    vec_apt[(size_t)a].rwy.assign(3, vec_rwy_struct{});
    const float ax = 4000.0f * (a % 20 - 10), az = 4000.0f * (a / 20 - 7);
    for (int r = 0; r < 3; ++r) {
      vec_rwy_struct& w = vec_apt[(size_t)a].rwy[(size_t)r];
      w.geo_ind = a * 3 + r, w.psi_true = 60.0f * r, w.num_str[0] = '0' + (char)r;
      const float h = w.psi_true * 0.0174533f, dx = std::sin(h), dz = -std::cos(h), nx = std::cos(h) * 22.5f,
                  nz = std::sin(h) * 22.5f;
      vec_rwy_pol_struct F{}, E{};
      const float f[2][3] = {{ax - nx, 0, az - nz}, {ax + nx, 0, az + nz}};
      const float e[2][3] = {{ax - nx + 2000 * dx, 0, az - nz + 2000 * dz}, {ax + nx + 2000 * dx, 0, az + nz + 2000 * dz}};
      std::memcpy(F.xyz, f, sizeof f), std::memcpy(E.xyz, e, sizeof e);
      vec_rwy_geo[(size_t)w.geo_ind].vec_rwy_pol = {F, E};
    }
    apt_lcl_to_wrl[a] = a;
  }
  apt_lcl_max       = APTS - 1;
  ren.view_xyz[0]   = 0, ren.view_xyz[1] = 300, ren.view_xyz[2] = 0, ren.final_psi = 10;
  ren.view_type_act = 1525;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -0.75, 0.75, 1, 100000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(10, 1, 0, 0);
  glTranslatef(0, -300, 0);
}

void BM_HudBoxes(benchmark::State& state) {
  HudWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  hud_boxes_region();
  // The plain loop's segments: what the drawer emits, in world space,
  // captured once as the drawer's own vertices through a display-free
  // recount: the same area test, then the same lines from a flat list.
  struct Seg {
    float a[3], b[3], g, alpha;
  };
  std::vector<Seg> segs;
  std::vector<int> first(vec_apt.size() * 3 + 1, 0);
  {
    const float nm = 1852.0f;
    for (size_t a = 0; a < vec_apt.size(); ++a)
      for (size_t r = 0; r < 3; ++r) {
        first[a * 3 + r] = (int)segs.size();
        const vec_rwy_struct&                  w   = vec_apt[a].rwy[r];
        const std::vector<vec_rwy_pol_struct>& pol = vec_rwy_geo[(size_t)w.geo_ind].vec_rwy_pol;
        const vec_rwy_pol_struct &F = pol.front(), &E = pol.back();
        const float* ring[5] = {E.xyz[0], E.xyz[1], F.xyz[1], F.xyz[0], E.xyz[0]};
        for (int j = 0; j < 4; ++j) {
          Seg s{};
          std::memcpy(s.a, ring[j], 12), std::memcpy(s.b, ring[j + 1], 12), s.g = 1, s.alpha = 1;
          segs.push_back(s);
        }
        for (int end = 0; end < 2; ++end) {
          const vec_rwy_pol_struct& S = end ? E : F;
          const float cx = (S.xyz[0][0] + S.xyz[1][0]) / 2, cy = (S.xyz[0][1] + S.xyz[1][1]) / 2,
                      cz = (S.xyz[0][2] + S.xyz[1][2]) / 2;
          if (!(std::sqrt(cx * cx + cz * cz) < 12 * nm)) continue;
          const float h = (w.psi_true + (end ? 180.0f : 0.0f)) * 0.0174533f, sh = std::sin(h), ch = std::cos(h);
          for (int b = 0; b < 15; ++b) {
            const float d = (0.1f + 0.2f * b) * nm, bw = std::fmax(0.01f * d, 10.0f);
            const float x = cx - d * sh, y = cy + 0.05f * d, z = cz + d * ch, al = 1 - d / nm / 3;
            const float x1 = x - 2 * bw * ch, z1 = z - 2 * bw * sh, x2 = x + 2 * bw * ch, z2 = z + 2 * bw * sh;
            segs.push_back({{x1, y + bw, z1}, {x1, y - bw, z1}, 0.75f, al});
            segs.push_back({{x2, y + bw, z2}, {x2, y - bw, z2}, 0.75f, al});
            segs.push_back({{x1, y - bw, z1}, {x2, y - bw, z2}, 0.75f, al});
          }
        }
      }
    first.back() = (int)segs.size();
  }
  const float nm24 = 24 * 1852.0f;
  const auto  plain = [&] {
    OGL_setstate(1, 0, 3, 5, 9, 11);
    const float xv = ren.view_xyz[0], zv = ren.view_xyz[2];
    glBegin(GL_LINES);
    for (size_t k = 0; k + 1 < first.size(); ++k) {
      const vec_rwy_struct& w = vec_apt[k / 3].rwy[k % 3];
      const std::vector<vec_rwy_pol_struct>& pol = vec_rwy_geo[(size_t)w.geo_ind].vec_rwy_pol;
      const float* p = pol.front().xyz[0];
      const float* q = pol.back().xyz[1];
      const bool in_p = p[0] >= xv - nm24 && p[0] <= xv + nm24 && p[2] >= zv - nm24 && p[2] <= zv;
      const bool in_q = q[0] >= xv - nm24 && q[0] <= xv + nm24 && q[2] >= zv - nm24 && q[2] <= zv;
      if (!in_p && !in_q) continue;
      for (int i = first[k]; i < first[k + 1]; ++i) {
        const Seg& s = segs[(size_t)i];
        glColor4f(0, s.g, 0, s.alpha);
        glVertex3fv(s.a), glVertex3fv(s.b);
      }
    }
    glEnd();
  };
  bench_plain_against_real(state, plain, HUD_HOOPS_plot, "guidance boxes");
  vec_apt.clear();
  vec_rwy_geo.clear();
  apt_lcl_max = -1;
}
BENCHMARK(BM_HudBoxes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
