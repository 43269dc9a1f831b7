// hl_least_render.cpp -- the stand-ins of the rendering engine until its
// passes land: passes that draw nothing.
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

static void (*s_trace)(const char*) = nullptr;
void LEAST_trace_bind(void (*note)(const char*)) { s_trace = note; }
void LEAST_trace(const char* name) {
  if (s_trace) s_trace(name);
}

void OGL_manage_planet() { LEAST_trace("OGL_manage_planet"); }
void show_ren_stats() {}

// The weather radar picture lands with the radar; until then there is none.
void clou_class::radar_update() {}
void clou_class::radar_plot(float, float, float, float, float, float, float, float, int32_t, float, float) {}
