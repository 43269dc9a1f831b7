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

// The flight path, rain and persons land with their own drawing.
void plot_flight_path_3d() { LEAST_trace("plot_flight_path_3d"); }
void OGL_rain() { LEAST_trace("OGL_rain"); }
void OGL_person(float, float, float, float, int) { LEAST_trace("OGL_person"); }
