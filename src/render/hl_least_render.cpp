// hl_least_render.cpp -- the stand-ins of the rendering engine until its
// passes land: the view at the aircraft, passes that draw nothing; the least
// view switch and puffs.
// Runs: main thread, context current. Reads flt[0], ren.FOV. Writes ren
// (view), mnw (frustum edges).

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
#include "core/terrain_query.h"
#include "core/0_math_utils.h"
#include "render/clouds.h"
#include "render/lightning-stars.h"
#include "render/puffs.h"
#include "render/zoom.h"

static void (*s_trace)(const char*) = nullptr;
void LEAST_trace_bind(void (*note)(const char*)) { s_trace = note; }
void LEAST_trace(const char* name) {
  if (s_trace) s_trace(name);
}

// The least view placement: the eye at the user's aircraft with its angles,
// zoom 1, a symmetric frustum of the field of view.
void zoom_class::update_per_frame() {
  LEAST_trace("update_per_frame");
  ren.view_xyz[0] = (float)flt[0].dob_x;
  ren.view_xyz[1] = (float)flt[0].dob_y;
  ren.view_xyz[2] = (float)flt[0].dob_z;
  ren.final_phi   = flt[0].phi;
  ren.final_the   = flt[0].the;
  ren.final_psi   = flt[0].psi;
  ren.sin_final_phi = std::sin(ren.final_phi * con.degtorad);
  ren.cos_final_phi = std::cos(ren.final_phi * con.degtorad);
  ren.sin_final_the = std::sin(ren.final_the * con.degtorad);
  ren.cos_final_the = std::cos(ren.final_the * con.degtorad);
  ren.sin_final_psi = std::sin(ren.final_psi * con.degtorad);
  ren.cos_final_psi = std::cos(ren.final_psi * con.degtorad);
  double lat, lon, ele, ground;
  xdob_latlonel_with_xyz(&lat, &lon, &ele, flt[0].dob_x, flt[0].dob_y, flt[0].dob_z);
  const float ty = return_terrain_y(ren.view_xyz[0], ren.view_xyz[2], 10);
  xdob_latlonel_with_xyz(&lat, &lon, &ground, flt[0].dob_x, ty, flt[0].dob_z);
  ren.view_ele_msl = (float)ele;
  ren.view_ele_agl = (float)(ele - ground);
  Pact_zoom        = 1.0f;
  const float e    = std::tan(0.5f * ren.FOV * con.degtorad);
  mnw.x1_rat       = -e;
  mnw.x2_rat       = e;
  mnw.y1_rat       = -e;
  mnw.y2_rat       = e;
}

void OGL_manage_planet() { LEAST_trace("OGL_manage_planet"); }
void OGL_terrain_grid(int, int) { LEAST_trace("OGL_terrain_grid"); }
void OGL_windshield_effects(float, float) { LEAST_trace("OGL_windshield_effects"); }
void WORLD_scene_2d_overlay() { LEAST_trace("WORLD_scene_2d_overlay"); }

void clou_class::cloud_update() { LEAST_trace("cloud_update"); }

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

