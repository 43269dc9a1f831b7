// sys_tess.h -- the system's polygon tessellator: cuts one flat outline into
// triangle lists, strips and fans and hands them out vertex by vertex.
// Runs: main thread only (the callbacks are plain functions that the caller
// pairs with state of its own). Needs no window or drawing context.
#pragma once

// Primitive kinds the begin callback receives, as the drawing interface
// numbers them (the tessellator reports only the first three).
enum : unsigned int {
  SYS_TESS_TRIANGLES      = 4,
  SYS_TESS_TRIANGLE_STRIP = 5,
  SYS_TESS_TRIANGLE_FAN   = 6,
  SYS_TESS_QUADS          = 7,
  SYS_TESS_QUAD_STRIP     = 8,
};

using SysTessBegin_f  = void (*)(unsigned int kind);  // a SYS_TESS_ kind
using SysTessVertex_f = void (*)(float* vertex);      // the data pointer given with the point
using SysTessEnd_f    = void (*)();

// Tessellates one outline of 'count' points: xyz holds them as three
// doubles each, in order; data[i] is what the vertex callback receives for
// point i (it must stay valid until the call returns). Only the begin,
// vertex and end callbacks are installed: no combine, edge-flag or error
// callback, and the default winding rule, so an outline that crosses itself
// may yield fewer triangles than it covers and reports nothing. Zero or
// more primitives reach the callbacks before it returns; never nested.
void SYS_tess_polygon(const double* xyz, float* const* data, int count, SysTessBegin_f begin, SysTessVertex_f vertex,
                      SysTessEnd_f end);
