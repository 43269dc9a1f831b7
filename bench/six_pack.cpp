// The trainer's six-pack (airspeed with its generated scale and limit
// arcs, horizon, altimeter with baro strips, turn coordinator, DG, VVI) at
// its layout places and scale through the panel pass, against a plain loop
// drawing the same quads, strips and arcs with the same binds and states,
// each placed in the plainest way. Goal: the pass at most 2 times the plain
// loop. Each case ends in glFinish. (That the drawers allocate nothing is a
// test of test_panel.) Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "offscreen_gl.h"
#include "panel_bench.h"

#include <cmath>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "panel/p_eng_asi.h"
#include "panel/p_inline.h"
#include "panel/p_standard_8.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int   W = 1024, H = 768;
constexpr float S = 0.85f;  // the row's scale
struct Slot {
  int   slot, type;
  float x, y;
};
constexpr Slot SIX[] = {{1, 499, 139, 485}, {2, 525, 249, 485}, {3, 533, 359, 485},
                        {4, 546, 469, 485}, {5, 556, 579, 485}, {6, 571, 689, 485}};

// Layer sizes as the art tool makes them: dials 128, the needle strips of
// 3, 6, 4 and 2 frames, the horizon card 128 x 360, the scale glyphs
// 128 x 48, the baro strips 56 x 800 under 60 x 24 windows.
struct LayerSize {
  int type, layer, w, h;
};
constexpr LayerSize SIZES[] = {
    {499, 1, 384, 128}, {499, 3, 128, 48},  {525, 0, 192, 384}, {525, 1, 768, 128}, {525, 2, 128, 128},
    {525, 3, 128, 128}, {533, 0, 56, 800},  {533, 1, 512, 128}, {533, 2, 60, 24},   {546, 1, 256, 128},
    {546, 2, 128, 128}, {556, 0, 128, 128}, {556, 1, 128, 128}, {556, 2, 128, 128}, {571, 1, 384, 128},
};

class SixWindow : public BenchWindow {
public:
  SixWindow() : BenchWindow(W, H) {
    bench_panel_state();
    ren.view_type_act = 1500;
    mnw.x2_pix = (float)W, mnw.y2_pix = (float)H;
    for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
    for (const Slot& s : SIX) {
      veh[0].ins_type[s.slot] = s.type, veh[0].ins_size[s.slot] = S;
      veh[0].ins_x[s.slot] = s.x, veh[0].ins_y[s.slot] = s.y;
    }
    for (const LayerSize& z : SIZES)
      for (const Slot& s : SIX)
        if (s.type == z.type) bench_load_pattern(647 + 300 * z.layer + s.slot, z.w, z.h, "six");
    // The instrument files as the art tool writes them.
    cus_dat_1[499] = cus_dat_2[499] = 0, cus_dat_3[499] = 50, cus_dat_4[499] = 38;
    cus_dat_1[546] = 40, cus_dat_2[546] = -40, cus_dat_3[546] = -30, cus_dat_4[546] = 30;
    t_bot_tape[9][0] = -20, t_top_tape[9][0] = 20, v_bot_tape[9][0] = -10, v_top_tape[9][0] = 10;
    const float alt[2][5] = {{0, 800, 960, 1060, -30}, {0, 800, 28.5f, 30.5f, 30}};
    for (int c = 0; c < 2; ++c)
      t_bot_tape[6][c] = alt[c][0], t_top_tape[6][c] = alt[c][1], v_bot_tape[6][c] = alt[c][2],
      v_top_tape[6][c] = alt[c][3], misc1_tape[6][c] = alt[c][4];
    // The trainer's limits and a climbing turn.
    veh[0].Vso_kts = 40, veh[0].Vs_kts = 48, veh[0].Vfe_kts = 85, veh[0].Vno_kts = 129, veh[0].Vne_kts = 160;
    veh[0].asi_is_kts = 1;
    for (int g = 0; g < 4; ++g)
      flt[0].gyr_force[g] = 1, flt[0].ind_phi_deg[g] = 30, flt[0].ind_the_deg[g] = 5, flt[0].ind_psi_mag[g] = 60;
    flt[0].ind_v_kts[0] = 100, flt[0].ind_h_ft[0] = 12345, flt[0].ind_vvi_fpm[0] = 500;
    nav.baro_setting_HG[0] = 29.92f;
    mnw.prd_FM = 0.02f;
  }
};

// [SECTION] The plain loop

void bind(int ref, int colour) {
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ref, 0, 0);
  OGL_setcolorINDEX(colour, 1.0f);
}
// A quad of w x h image pixels (times S) centred at (x, y), turned
// clockwise by 'deg', showing frame f of n of the whole texture.
void quad(float x, float y, float w, float h, float deg, int f, int n) {
  glPushMatrix();
  glTranslatef(x, y, 0);
  glRotatef(-deg, 0, 0, 1);
  const float hw = w * S / n / 2, hh = h * S / 2, s0 = (float)f / n, s1 = (f + 1.0f) / n;
  glBegin(GL_QUADS);
  glTexCoord2f(s0, 0), glVertex2f(-hw, -hh);
  glTexCoord2f(s0, 1), glVertex2f(-hw, hh);
  glTexCoord2f(s1, 1), glVertex2f(hw, hh);
  glTexCoord2f(s1, 0), glVertex2f(hw, -hh);
  glEnd();
  glPopMatrix();
}
float dial_angle(float kts) { return (kts - 20) / 160 * 330; }

void plain() {
  const Slot &asi = SIX[0], &ah = SIX[1], &alt = SIX[2], &tc = SIX[3], &dg = SIX[4], &vs = SIX[5];
  // Airspeed: four arcs and a line as quad strips, 33 ticks and 9 labels
  // from the glyph strip, the needle.
  OGL_setstate(1, 0, 3, 5, 9, 11);
  const float R1 = 50 * S, R2 = 38 * S;
  const float arcs[5][3] = {{129, 160, 0}, {48, 129, 0}, {40, 85, 0}, {160, 160, 1}, {0, 0, 2}};
  for (const auto& a : arcs) {
    if (a[2] == 2) continue;
    const bool  line = a[2] == 1;
    const float a0   = std::round(dial_angle(a[0]) * 0.1745329f) * 0.1f - (line ? 0.06f : 0);
    const float a1   = std::round(dial_angle(a[1]) * 0.1745329f) * 0.1f + (line ? 0.06f : 0);
    OGL_setcolorINDEX(line ? 1 : 10, 1.0f);
    glBegin(GL_QUAD_STRIP);
    for (float r = a0; r <= a1 + 1e-4f; r += 0.1f) {
      glVertex2f(asi.x + 0.94f * R1 * std::sin(r), asi.y + 0.94f * R1 * std::cos(r));
      glVertex2f(asi.x + (line ? 1.06f : 1.0f) * R1 * std::sin(r), asi.y + (line ? 1.06f : 1.0f) * R1 * std::cos(r));
    }
    glEnd();
  }
  bind(1547 + asi.slot, 0);
  const float cw = 8 * S, ch = 12 * S;
  for (int v = 20; v <= 180; v += 5) {
    const float a = dial_angle((float)v), r = a * 0.01745329f;
    glPushMatrix();
    glTranslatef(std::round(asi.x + R1 * std::sin(r)), std::round(asi.y + R1 * std::cos(r)), 0);
    glRotatef(-a, 0, 0, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(15 / 16.0f, 0), glVertex2f(-cw / 2, -6 * S);
    glTexCoord2f(15 / 16.0f, 0.25f), glVertex2f(-cw / 2, -6 * S + ch);
    glTexCoord2f(1, 0.25f), glVertex2f(cw / 2, -6 * S + ch);
    glTexCoord2f(1, 0), glVertex2f(cw / 2, -6 * S);
    glEnd();
    glPopMatrix();
    if (v % 20 != 0) continue;
    const int   n = v >= 100 ? 3 : 2;
    const float nx = std::round(asi.x + R2 * std::sin(r)), ny = std::round(asi.y + R2 * std::cos(r));
    glBegin(GL_QUADS);
    for (int k = 0; k < n; ++k) {
      const int   d = k == n - 1 ? v % 10 : k == n - 2 ? v / 10 % 10 : v / 100;
      const float x = nx - 0.5f * n * cw + k * cw;
      glTexCoord2f(d / 16.0f, 0), glVertex2f(x, ny - 6 * S);
      glTexCoord2f(d / 16.0f, 0.25f), glVertex2f(x, ny - 6 * S + ch);
      glTexCoord2f((d + 1) / 16.0f, 0.25f), glVertex2f(x + cw, ny - 6 * S + ch);
      glTexCoord2f((d + 1) / 16.0f, 0), glVertex2f(x + cw, ny - 6 * S);
    }
    glEnd();
  }
  bind(947 + asi.slot, 0);
  quad(asi.x, asi.y, 384, 128, dial_angle(100), 0, 3);
  // Horizon: clipped card and roll scale, symbol, flag, then the bezel.
  OGL_scissors(ah.x - 63 * S, ah.y - 63 * S, 126 * S, 126 * S);
  const float k = 2 * S * 5, b = 30 * 0.01745329f;
  bind(647 + ah.slot, 0);
  quad(ah.x + std::sin(b) * k, ah.y - std::cos(b) * k, 192, 384, -30, 0, 1);
  bind(1247 + ah.slot, 0);
  quad(ah.x, ah.y, 128, 128, -30, 0, 1);
  bind(947 + ah.slot, 0);
  quad(std::round(ah.x), std::round(ah.y), 768, 128, 0, 0, 6);
  bind(947 + ah.slot, 0);
  quad(ah.x, ah.y - 31.5f * S, 768, 128, -45, 5, 6);
  OGL_scissors_end();
  bind(1547 + ah.slot, 0);
  quad(std::round(ah.x), std::round(ah.y), 128, 128, 0, 0, 1);
  // Altimeter: two baro strips and their windows, three pointers.
  for (int c = 0; c < 2; ++c) {
    const float x = alt.x + (c ? 30 : -30) * S, row = c ? (29.92f - 28.5f) * 400 : (1013.2f - 960) * 8;
    bind(647 + alt.slot, 0);
    glBegin(GL_QUADS);
    const float s0 = c * 0.5f * 56 / 64, s1 = s0 + 0.5f * 56 / 64, t0 = (row - 12) / 1024, t1 = (row + 12) / 1024;
    glTexCoord2f(s0, t0), glVertex2f(x - 14 * S, alt.y - 12 * S);
    glTexCoord2f(s0, t1), glVertex2f(x - 14 * S, alt.y + 12 * S);
    glTexCoord2f(s1, t1), glVertex2f(x + 14 * S, alt.y + 12 * S);
    glTexCoord2f(s1, t0), glVertex2f(x + 14 * S, alt.y - 12 * S);
    glEnd();
    bind(1247 + alt.slot, 0);
    quad(std::round(x), std::round(alt.y), 60, 24, 0, c, 2);
  }
  for (int p = 2; p >= 0; --p) {
    bind(947 + alt.slot, 0);
    quad(alt.x, alt.y, 512, 128, 4444.2f / (p == 0 ? 1 : p == 1 ? 10 : 100), p, 4);
  }
  in_ins_box(-60, -65, -40, -45);
  // Turn coordinator: ball, symbol, tube.
  bind(947 + tc.slot, 0);
  quad(tc.x, tc.y - 40 * S, 256, 128, 0, 1, 2);
  bind(947 + tc.slot, 0);
  quad(tc.x, tc.y, 256, 128, 90, 0, 2);
  bind(1247 + tc.slot, 0);
  quad(std::round(tc.x), std::round(tc.y), 128, 128, 0, 0, 1);
  // DG: card, bug, bezel; two knob boxes.
  bind(647 + dg.slot, 0);
  quad(dg.x, dg.y, 128, 128, -60, 0, 1);
  bind(947 + dg.slot, 0);
  quad(dg.x, dg.y, 128, 128, 0, 0, 1);
  bind(1247 + dg.slot, 0);
  quad(std::round(dg.x), std::round(dg.y), 128, 128, 0, 0, 1);
  in_ins_box(-59, -64, -39, -44);
  in_ins_box(39, -64, 59, -44);
  // VVI: needle, bug, hub.
  for (int f : {0, 2, 1}) {
    bind(947 + vs.slot, 0);
    quad(vs.x, vs.y, 384, 128, f == 0 ? -50 : -90, f, 3);
  }
}

void BM_SixPack(benchmark::State& state) {
  SixWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  bench_plain_against_real(state, plain, [] { APP_update_panel(); }, "panel pass");
}
BENCHMARK(BM_SixPack)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
