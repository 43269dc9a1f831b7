// hl_least_render.cpp -- the frame's call trace: the passes that once stood
// in for the renderer report their names through it, and the passes that
// replaced them still do, so the frame's order stays testable.
// Runs: main thread, context current.

#include "render/hl_least_render.h"

static void (*s_trace)(const char*) = nullptr;
void LEAST_trace_bind(void (*note)(const char*)) { s_trace = note; }
void LEAST_trace(const char* name) {
  if (s_trace) s_trace(name);
}
