// 1_airports_draw.cpp -- the airport layout drawn as flat quads: one airport's
// runway rectangles, and the airport diagram that frames them from above.
// Runs: main thread, in a frame, with the caller's projection set.
// Reads: vec_apt, env (region frame), con, col_rgb, ren (alpha, night vision).

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "render/HLCamera.h"
#include "render/zoom.h"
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

// ---------------------------------------------------------------------------
// The airport diagram
// ---------------------------------------------------------------------------
// The frustum is +-1/3 at unit distance: a camera at height h sees a half
// width of h / 3, so a span S fits at h = 1.5 S.

namespace {

// A row is taken unless it is a taxiway ("x...") and only runways are asked for.
bool row_taken(const vec_rwy_struct& r, int all_records) { return all_records || r.num_str[0] != 'x'; }

// Nearest whole degree, halves away from zero.
float whole_degree(float deg) { return std::round(deg); }

}  // namespace

void plot_2D_apt(float x1, float y1, float x2, float y2, int apt, int all_records) {
  if (apt < 0 || (size_t)apt >= vec_apt.size()) return;
  const vec_apt_struct& a = vec_apt[(size_t)apt];
  if (a.rwy.empty()) return;

  // 1. Borrow the region corner and viewer.
  const float saved_lat = env.lat_sou, saved_lon = env.lon_wes;
  float       saved_view[3];
  std::memcpy(saved_view, ren.view_xyz, sizeof saved_view);

  // 2. The local frame near the airport.
  env.lat_sou = whole_degree(a.rwy[0].lat);
  env.lon_wes = whole_degree(a.rwy[0].lon);

  // 3. Bounds of the rows taken.
  float min_x = 9.9e9f, min_z = 9.9e9f, max_x = -9.9e9f, max_z = -9.9e9f;
  int   taken = 0;
  for (size_t r = 0; r < a.rwy.size(); ++r) {
    if (!row_taken(a.rwy[r], all_records)) continue;
    float c[4][3];
    build_rwy_layout(apt, (int)r, c);
    for (const float* p : c) {
      min_x = std::min(min_x, p[0]);
      max_x = std::max(max_x, p[0]);
      min_z = std::min(min_z, p[2]);
      max_z = std::max(max_z, p[2]);
    }
    taken++;
  }
  const bool framed = taken > 0 && std::isfinite(min_x) && std::isfinite(max_x) && std::isfinite(min_z) &&
                      std::isfinite(max_z) && x2 > x1 && y2 > y1;
  if (framed) {
    // 4. The ground under the first row.
    double gx, gy, gz;
    xdob_xyz_with_latlonel(&gx, &gy, &gz, a.rwy[0].lat, a.rwy[0].lon, a.ele_mtrs);

    // 5. The map viewport and the middle of the rows.
    zoom.Pmap_x1_pix  = x1;
    zoom.Pmap_y1_pix  = y1;
    zoom.Pmap_x2_pix  = x2;
    zoom.Pmap_y2_pix  = y2;
    zoom.Pmap_xc_pix  = 0.5f * (x1 + x2);
    zoom.Pmap_yc_pix  = 0.5f * (y1 + y2);
    zoom.Pmap_dx_pix  = x2 - x1;
    zoom.Pmap_dy_pix  = y2 - y1;
    zoom.Pmap_osx_mtr = 0.5f * (min_x + max_x);
    zoom.Pmap_osz_mtr = 0.5f * (min_z + max_z);

    // 6. Fit: the wider of the two extents against the rectangle's shape. A
    // single row end-on has no extent across it: 1 m keeps the ratio finite.
    const float span_x = std::max(max_x - min_x, 1.0f);
    const float span_z = std::max(max_z - min_z, 1.0f);
    const float aspect = (x2 - x1) / (y2 - y1);
    const float m      = std::max(1.0f, (span_x / span_z) / aspect);
    const float h      = 1.5f * m * span_z;

    // 7. Clip planes. The camera stands h above the ground (not h above sea
    // level), so the fit holds at any airport elevation.
    const double cam_y   = gy + h;
    const float  d       = std::sqrt(3.0f) * h;
    const float  far_cl  = d + 1000.0f;
    const float  near_cl = far_cl * 0.0001f;
    ren.view_xyz[0]      = zoom.Pmap_osx_mtr;
    ren.view_xyz[1]      = (float)cam_y;
    ren.view_xyz[2]      = zoom.Pmap_osz_mtr;

    // 8. Projection; 9. camera looking straight down.
    OGL_viewport(3, -1.0f / 3.0f, -1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f, mnw.win_x + x1, mnw.win_y + y1,
                 mnw.win_x + x2, mnw.win_y + y2, near_cl, far_cl, 1.0f);
    xcam.Rotate(-90.0, -1.0, 0.0, 0.0);
    xcam.Translate(-zoom.Pmap_osx_mtr, -cam_y, -zoom.Pmap_osz_mtr);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(xcam.mModelView);

    // 10. The rows; 11. back to the interface.
    plot_apt_layout(apt, all_records);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  }

  // 12. Hand the corner and viewer back.
  env.lat_sou = saved_lat;
  env.lon_wes = saved_lon;
  std::memcpy(ren.view_xyz, saved_view, sizeof saved_view);
}
