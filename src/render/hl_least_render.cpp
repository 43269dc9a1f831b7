// hl_least_render.cpp -- the stand-ins of the rendering engine until its
// passes land: a clear-noon sky, passes that draw nothing, the least puffs.
// Runs: main thread, context current. Reads atm, ren.final_psi. Writes skyc,
// the manual-lighting factors, slot 353.

#include "render/hl_least_render.h"

#include <cmath>

#include "core/INITGEN.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types_env.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_net.h"
#include "render/0_plot_utils.h"
#include "render/1_planet.h"
#include "render/1_terrain.h"
#include "render/2_plot_frame.h"
#include "render/hl_world_tex_table.h"
#include "core/terrain_query.h"
#include "core/0_math_utils.h"
#include "shell/texman.h"
#include "render/clouds.h"
#include "render/lightning-stars.h"
#include "render/puffs.h"
#include "render/skycons.h"
#include "render/zoom.h"

static void (*s_trace)(const char*) = nullptr;
void LEAST_trace_bind(void (*note)(const char*)) { s_trace = note; }
void LEAST_trace(const char* name) {
  if (s_trace) s_trace(name);
}

// The least sky: a clear noon. The colours are plain day-sky values of this
// stand-in (a pale horizon under a deeper zenith, white light), not a model
// of the atmosphere; the sun stands 60 degrees high in the south.
static const float LEAST_HORIZON_RGB[3] = {0.78f, 0.85f, 0.93f};
static const float LEAST_ZENITH_RGB[3]  = {0.26f, 0.46f, 0.80f};

// The 64 x 16 sky texture: rows bottom (horizon) first, a straight blend.
static void least_sky_texture() {
  if ((int)tman.ref_dat.size() > 353 && tman.tex_vram(353) != 0) return;  // built, or a test's own
  scratch_dx = 64;
  scratch_dy = 16;
  for (int row = 0; row < 16; row++)
    for (int col = 0; col < 64; col++)
      for (int c = 0; c < 3; c++) {
        const float f = row / 15.0f;
        scratch_array[(row * 64 + col) * 3 + c] =
            (uint8_t)(255.0f * (LEAST_HORIZON_RGB[c] * (1.0f - f) + LEAST_ZENITH_RGB[c] * f) + 0.5f);
      }
  static const std::string name = "scratch_array-sky";
  tman.load_texture(1, -100, 353, 0, name);
}

void skyc_class::conditions_update() {
  LEAST_trace("conditions_update");
  near_dis = 1.0f;
  far_dis  = atm.vis_sky > 0.0f ? atm.vis_sky : 20000.0f;
  near_fog = 0.0f;
  far_fog  = far_dis;
  for (int c = 0; c < 3; c++) {
    fog_col[c] = LEAST_HORIZON_RGB[c];
    lgt_amb[c] = 0.45f;
    lgt_dir[c] = 0.80f;
    sun_col[c] = 1.0f;
    mon_col[c] = 0.9f;
    cld_drk[c] = 0.6f;
    cld_lgt[c] = 1.0f;
  }
  fog_col[3] = 1.0f;
  for (int i = 0; i < 3; i += 2) {
    lgt_the_sun_mon_any[i] = 60.0f;
    lgt_psi_sun_mon_any[i] = 180.0f;
  }
  lgt_the_sun_mon_any[1] = -30.0f;
  lgt_psi_sun_mon_any[1] = 0.0f;
  moon_tex               = wtex_moon_slot(12);
  del_psi_from_sun       = fltwrap(ren.final_psi - lgt_psi_sun_mon_any[0], -180.0f, 180.0f);
  view_sig_earth_rat     = 1.0f;
  sig_rat_bot            = 1.0f;
  ren.stars_are_vis      = 0;
  r_manual_lighting      = 0.5f * (lgt_amb[0] + lgt_dir[0]);
  g_manual_lighting      = 0.5f * (lgt_amb[1] + lgt_dir[1]);
  b_manual_lighting      = 0.5f * (lgt_amb[2] + lgt_dir[2]);
  least_sky_texture();
}

void star_class::star_plot(float, float) { LEAST_trace("star_plot"); }
void OGL_manage_planet() { LEAST_trace("OGL_manage_planet"); }
void OGL_terrain_grid(int, int) { LEAST_trace("OGL_terrain_grid"); }
void show_ren_stats() {}

bool skyc_class::any_lites_on(int code) const {
  return randrat[(unsigned)code % (unsigned)RANDRAT_COUNT] < lite_rat_on_priv;
}

void clou_class::cloud_update() { LEAST_trace("cloud_update"); }
// No stars and no colour tables yet: the planet load calls these.
void star_class::star_build() {}
void skyc_class::conditions_init() {}

// The least puff system: nothing is drawn; tests may record the requests.
void puff_class::shift_puffs(const float q[4]) {
  for (puff_struct& p : vec_puf) {
    if (!p.in_play) continue;
    const float y0 = p.s_y;
    float       y  = p.s_y + con.planet_rad;
    rot_quat(q, p.s_x, y, p.s_z, &p.s_x, &y, &p.s_z);
    p.s_y = y - con.planet_rad;
    p.s_miny += p.s_y - y0;
  }
}

static bool                  s_puff_record = false;
static std::vector<PuffCall> s_puff_calls;

void PUFF_test_record(bool on) {
  s_puff_record = on;
  s_puff_calls.clear();
}
const std::vector<PuffCall>& PUFF_test_calls() { return s_puff_calls; }

void puff_class::spawn_puff(float x, float y, float z, float vx, float vy, float vz, float size1, int color1,
                            float alpha1) {
  if (s_puff_record) s_puff_calls.push_back({x, y, z, vx, vy, vz, size1, color1, alpha1});
}

