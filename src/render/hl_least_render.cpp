// hl_least_render.cpp -- the stand-ins of the rendering engine until its
// passes land: passes that draw nothing; the least puffs.
// Runs: main thread, context current.

#include "render/hl_least_render.h"

#include <cmath>

#include "core/INITGEN.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_net.h"
#include "render/0_plot_utils.h"
#include "render/1_planet.h"
#include "render/2_plot_frame.h"
#include "render/clouds.h"
#include "render/lightning-stars.h"
#include "render/puffs.h"

static void (*s_trace)(const char*) = nullptr;
void LEAST_trace_bind(void (*note)(const char*)) { s_trace = note; }
void LEAST_trace(const char* name) {
  if (s_trace) s_trace(name);
}

void OGL_manage_planet() { LEAST_trace("OGL_manage_planet"); }
void show_ren_stats() {}

void clou_class::cloud_update() { LEAST_trace("cloud_update"); }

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

