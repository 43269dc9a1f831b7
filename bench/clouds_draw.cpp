// clouds_draw.cpp -- one frame's cloud work at 1024 x 768: a colouring
// stage (with its shadow pass and copy) and the drawing of the sheets and
// puffs, against the same information made in the plainest way:
//   flat    the same puff quads (position, texture cell, colour with the
//           distance alpha) drawn from one flat array in one begin/end run,
//           plus the stage's colours (the same hundredth of the puffs, the
//           same formula from a fixed shadow value) and the same shadow
//           pass (start picture, the stage's quads, the copy)
//   clouds  clou.cloud_reset_col(1, 0) and clou.cloud_plot()
// A broken layer (type 5) at 1500 m from seed 40, default puff ratios, the
// viewer 300 m up looking north 20 degrees up, 40 km visibility. Each
// iteration clears and ends in glFinish. Goal: clouds at most 1.5 x flat.
// Also the time of one field rebuild (cloud_reset_geo) for reading.
// Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "offscreen_gl.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "render/HLCamera.h"
#include "render/clouds.h"
#include "render/clouds_draw.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int   W = 1024, H = 768;
constexpr float DX = 17362.5f;  // one bucket: 46,300 m x 2 / 8 x 1.5

void load_solid(int slot, int n, bool rgba) {
  scratch_dx = scratch_dy = n;
  std::memset(scratch_array, 255, (size_t)n * n * (rgba ? 4 : 3));
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, rgba ? TEX_FORMAT_RGBA : TEX_FORMAT_RGB, "scratch_array-bench");
}

class CloudWindow : public BenchWindow {
public:
  CloudWindow() : BenchWindow(W, H) {
    mnw.tex_res   = 5;
    con.planet_rad = 6378145.0f;
    OGL_probe_capabilities();
    mnw.xy_scale_now = mnw.xy_scale_coc = 1.0f;
    set_pix_specs(0);
    for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 1, 1, 1);
    OGL_assigncolor(67, 0, 0, 0);
    OGL_assigncolor(11, 0, 0, 0);
    ren.current_alpha = 1;
    ren.FOV           = 60;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
    atm.vis_sky = 40000;
    // The field as its first update sets it up, built from the weather.
    init_randrat();
    CLOU_reset_all();
    clou.cld_buc_dx = clou.cld_buc_dz = DX;
    clou.all_bucs_dx = clou.all_bucs_dz = 8 * DX;
    clou.cld_buc_dh = clou.all_bucs_dh = 12192.0f;
    clou.cld_shadow_text_dxy = 512;
    ren.sel_cld_num_rat = ren.sel_cld_rad_rat = 1;
    atm.cld_type[0] = 5;
    atm.base_h_MSL[0] = 1500, atm.tops_h_MSL[0] = 4000;
    atm.weather_seed = 40;
    SYS_test_rand_reset();  // the same puffs in every case
    clou.cloud_reset_geo();
    load_solid(303, 64, true);
    load_solid(347, 512, false);
    load_solid(348, 512, false);
    // Noon: the light 70 degrees up in the south.
    ren.sin_azi_any = 0, ren.cos_azi_any = 1;
    ren.cos_dec_any = std::sin(70 * con.degtorad), ren.sin_dec_any = std::cos(70 * con.degtorad);
    for (int c = 0; c < 3; c++) skyc.cld_lgt[c] = 1, skyc.cld_drk[c] = 0.5f;
    ren.shadow_build_tex = 347, ren.shadow_final_tex = 348, ren.shadow_alpha = 0.5f;
    clou.cloud_reset_col(1, 1);
  }
  ~CloudWindow() {
    CLOU_reset_all();
  }
};

void view() {
  const float x = 4.5f * DX, y = 300, z = -4.5f * DX, psi = 0, the = 20;
  ren.view_xyz[0] = x, ren.view_xyz[1] = y, ren.view_xyz[2] = z;
  ren.view_ele_msl = y, ren.final_psi = psi, ren.final_the = the;
  const float e = std::tan(0.5f * ren.FOV * con.degtorad);
  mnw.x1_rat = -e, mnw.x2_rat = e, mnw.y1_rat = -e * H / W, mnw.y2_rat = e * H / W;
  OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix, 10.0f,
               400000.0f, 1.0f);
  xcam.Rotate(the, -1, 0, 0);
  xcam.Rotate(psi, 0, 1, 0);
  xcam.Translate(-x, -y, -z);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(xcam.mModelView);
  glClearColor(0.45f, 0.6f, 0.8f, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// One flat vertex: position in the local frame, texture, colour.
struct flat_vtx {
  float x, y, z, s, t, r, g, b, a;
};

// The quads cloud_plot draws in this view, in one flat array (the buckets
// of the window, the puffs inside the visibility), and one hundredth of
// the puffs for the colour stage.
void flat_arrays(std::vector<flat_vtx>* quads, std::vector<puff_struct*>* stage) {
  const float V = atm.vis_sky, xv = ren.view_xyz[0], yv = ren.view_xyz[1], zv = ren.view_xyz[2];
  int         i_w, i_e, k_n, k_s;
  CLOU_window(xv, zv, V, CLOU_octant(ren.final_psi), 0, 0, DX, DX, &i_w, &i_e, &k_n, &k_s);
  const double d2r = con.degtorad;
  const float  sp = std::sin(ren.final_psi * d2r), cp = std::cos(ren.final_psi * d2r);
  const float  st = std::sin(ren.final_the * d2r), ct = std::cos(ren.final_the * d2r);
  const float  U[4] = {-1, -1, 1, 1}, Wv[4] = {-1, 1, 1, -1};
  for (int i = i_w; i <= i_e; i++)
    for (int k = k_s; k <= k_n; k++) {
      const float xb = i * DX, zb = -k * DX;
      for (puff_struct& p : puff_buck[((i % 8) + 8) % 8][((k % 8) + 8) % 8].puff) {
        const float px = p.xyzr[0] + xb, py = p.xyzr[1], pz = p.xyzr[2] + zb, r = p.xyzr[3];
        const float d2 = (xv - px) * (xv - px) + (yv - py) * (yv - py) + (zv - pz) * (zv - pz);
        if (!(d2 < V * V)) continue;
        for (int q = 0; q < 4; q++) {
          const float X = cp * U[q] - sp * st * Wv[q], Y = ct * Wv[q], Z = sp * U[q] + cp * st * Wv[q];
          quads->push_back({px + r * X, py + r * Y, pz + r * Z, (p.s_index + (U[q] > 0)) / 4.0f,
                            (p.t_index + (Wv[q] > 0)) / 4.0f, p.rgba[0], p.rgba[1], p.rgba[2], 1 - d2 / (V * V)});
        }
      }
    }
  for (auto& col : puff_buck)
    for (puff_buck_struct& b : col)
      for (size_t n = 0; n < b.puff.size(); n += 100) stage->push_back(&b.puff[n]);
}

void BM_CloudFrame(benchmark::State& state) {
  CloudWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const bool flat = state.range(0) == 0;
  view();
  clou.cloud_plot();  // the first drawing orders every bucket
  std::vector<flat_vtx>     quads;
  std::vector<puff_struct*> stage;
  flat_arrays(&quads, &stage);
  const float kx = 512 / (8 * DX);
  for (auto _ : state) {
    if (flat) {
      // The stage's colours from a fixed shadow value.
      const float s = 200;
      for (puff_struct* p : stage)
        for (int c = 0; c < 3; c++)
          p->rgba[c] = skyc.cld_lgt[c] + (s - 255) * (skyc.cld_lgt[c] - skyc.cld_drk[c]) / 255;
      // The shadow pass: white, the work texture, the stage's quads, the copy.
      glViewport(0, 0, 512, 512);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(0, 512, 0, 512, 0, 2048);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      OGL_setstate(1, 1, 3, 4, 9, 11);
      tman.bind_ref(347, 0, 0);
      glBegin(GL_QUADS);
      glTexCoord2f(0, 0), glVertex2f(0, 0), glTexCoord2f(0, 1), glVertex2f(0, 512);
      glTexCoord2f(1, 1), glVertex2f(512, 512), glTexCoord2f(1, 0), glVertex2f(512, 0);
      glEnd();
      OGL_setstate(1, 1, 3, 5, 9, 11);
      OGL_setcolorINDEX(67, 1);
      tman.bind_ref(303, 0, 0);
      glBegin(GL_QUADS);
      for (const puff_struct* p : stage) {
        const float cx = p->xyzr[0] * kx, cy = -p->xyzr[2] * kx, rp = p->xyzr[3] * kx;
        glTexCoord2f(0, 0), glVertex2f(cx - rp, cy - rp), glTexCoord2f(0, 0.25f), glVertex2f(cx - rp, cy + rp);
        glTexCoord2f(0.25f, 0.25f), glVertex2f(cx + rp, cy + rp), glTexCoord2f(0.25f, 0), glVertex2f(cx + rp, cy - rp);
      }
      glEnd();
      tman.bind_ref(347, 0, 0);
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 512, 512);
      view();
      OGL_setstate(1, 1, 3, 5, 8, 11);
      tman.bind_ref(303, 0, 0);
      glBegin(GL_QUADS);
      for (const flat_vtx& v : quads) {
        glTexCoord2f(v.s, v.t);
        glColor4f(v.r, v.g, v.b, v.a);
        glVertex3f(v.x, v.y, v.z);
      }
      glEnd();
    } else {
      clou.cloud_reset_col(1, 0);
      view();
      clou.cloud_plot();
    }
    glFinish();
  }
  state.counters["quads"] = (double)quads.size() / 4;
  state.SetLabel(flat ? "flat array" : "clouds");
}
BENCHMARK(BM_CloudFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One rebuild of the grid and the puffs from the weather (for reading).
void BM_CloudResetGeo(benchmark::State& state) {
  CloudWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  for (auto _ : state) clou.cloud_reset_geo();
}
BENCHMARK(BM_CloudResetGeo)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
