// sys_tess.cpp -- the polygon tessellator through the system's GLU.
// Runs: main thread only; a tessellator object lives for one outline.

#include "platform/sys_tess.h"

#include <GL/glu.h>

static_assert(SYS_TESS_TRIANGLES == GL_TRIANGLES && SYS_TESS_TRIANGLE_STRIP == GL_TRIANGLE_STRIP &&
                  SYS_TESS_TRIANGLE_FAN == GL_TRIANGLE_FAN && SYS_TESS_QUADS == GL_QUADS &&
                  SYS_TESS_QUAD_STRIP == GL_QUAD_STRIP,
              "the kinds are the drawing interface's own numbers");

void SYS_tess_polygon(const double* xyz, float* const* data, int count, SysTessBegin_f begin, SysTessVertex_f vertex,
                      SysTessEnd_f end) {
  GLUtesselator* tess = gluNewTess();
  if (!tess) return;  // out of memory: the outline is left without a surface
  gluTessCallback(tess, GLU_TESS_BEGIN, (_GLUfuncptr)begin);
  gluTessCallback(tess, GLU_TESS_END, (_GLUfuncptr)end);
  gluTessCallback(tess, GLU_TESS_VERTEX, (_GLUfuncptr)vertex);
  gluBeginPolygon(tess);
  for (int i = 0; i < count; ++i) {
    // The tessellator reads the location through a non-const pointer but
    // never writes it; each point keeps its own three doubles until the end.
    gluTessVertex(tess, const_cast<double*>(xyz + 3 * i), data[i]);
  }
  gluEndPolygon(tess);
  gluDeleteTess(tess);
}
