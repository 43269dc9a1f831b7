// 1_airports_draw.cpp -- the airport layout drawn as flat quads: one airport's
// runway rectangles for the airport diagram.
// Runs: main thread, in a frame, with the caller's projection set.
// Reads: vec_apt, env (region frame), con, col_rgb, ren (alpha, night vision).

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "shell/HL_GRAPH.h"

void plot_apt_layout(int apt, int taxiways) {
  if (apt < 0 || (size_t)apt >= vec_apt.size()) return;
  // No fog, texture, lighting, blending, alpha test or depth.
  OGL_setstate(1, 0, 3, 4, 9, 11);  // fog 1 is off
  // Palette 43 follows the instrument lighting; 41 is an interface colour.
  OGL_setcolorINDEX(taxiways ? 41 : 43, 1.0f);
  const std::vector<vec_rwy_struct>& rows = vec_apt[(size_t)apt].rwy;
  glBegin(GL_QUADS);
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].num_str[0] == 'x' && !taxiways) continue;
    float c[4][3];
    build_rwy_layout(apt, (int)r, c);
    for (int k : {2, 3, 1, 0}) glVertex3fv(c[k]);
  }
  glEnd();
}
