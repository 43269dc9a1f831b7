// hl_least_render.h -- what the least rendering engine adds of its own until
// the renderer lands. Its stand-ins are declared in their homes (skycons.h,
// 1_terrain.h, ...) and defined in hl_least_render.cpp; the view placement,
// the windshield effects and the overlay report their calls through
// LEAST_trace as they do.
// Runs: main thread, with the window's context current.
#pragma once

#include <vector>

// Tests only: while a recorder is bound, each stand-in of the frame's
// passes reports its name to it as it is called (null unbinds).
void LEAST_trace_bind(void (*note)(const char* name));
void LEAST_trace(const char* name);
