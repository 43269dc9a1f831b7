// hl_least_render.cpp -- the least renderer: the world frame is a plain sky
// over the whole window. Replaced when the rendering engine lands.
// Runs: main thread, context current. Reads mnw. Writes plot_init_lights.

#include "render/hl_least_render.h"

#include <cmath>

#include "core/INITGEN.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types_env.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_net.h"
#include "render/2_plot_frame.h"
#include "render/clouds.h"
#include "render/lightning-stars.h"
#include "render/puffs.h"
#include "render/skycons.h"
#include "render/zoom.h"

void WORLD_scene_all_cases() {
  // The world is drawn: the start-up progress screen stays hidden from now on.
  plot_init_lights = 0;
  glViewport(0, 0, mnw.x_res_now, mnw.y_res_now);
  glClearColor(LEAST_SKY_RGB[0], LEAST_SKY_RGB[1], LEAST_SKY_RGB[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WORLD_scene_per_dome() {
  if (!net.getting_terrain) env.surf_tex = 0;
  env.over_obs_last = env.over_obs_this;
  env.over_obs_this = 0;
}

bool skyc_class::any_lites_on(int code) const {
  return randrat[(unsigned)code % (unsigned)RANDRAT_COUNT] < lite_rat_on_priv;
}

void clou_class::cloud_update() {}
// No stars and no colour tables yet: the planet load calls these.
void star_class::star_build() {}
void skyc_class::conditions_init() {}

// The least view switch: the view code is taken, nothing moves.
void zoom_class::poke_view(int view) {
  ren.view_type_act = view;
  ren.mouse_look    = 0;
  ren.joy_look      = 0;
}
void zoom_class::poke_zoom(int) {}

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

void axis_shift_to_quat(float dlat, float dlon, float* q) {
  const int   pl = env.planet == 1 ? 1 : 0;
  const float A  = (env.lat_sou + lat_secs_os[pl]) * con.degtorad;
  const float hl = 0.5f * dlat * con.degtorad, hn = 0.5f * dlon * con.degtorad;
  q[0]           = std::cos(hn) * std::cos(hl);
  q[1]           = -std::sin(hn) * std::cos(A - hl);
  q[2]           = std::cos(hn) * std::sin(hl);
  q[3]           = std::sin(hn) * std::sin(A - hl);
}
