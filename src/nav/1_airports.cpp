// 1_airports.cpp -- the airport layout: runway rectangles from the runway
// rows of the airport database.
// Runs: main thread, at region load (airport areas, runway pavement) and on
// the map screens. Reads vec_apt, env (region frame), con.
#include "nav/1_airports.h"

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"

void rwy_blast_ft(float packed, double* own_ft, double* far_ft) {
  *own_ft = 0.0;
  *far_ft = 0.0;
  if (!std::isfinite(packed)) return;
  // The fraction is read as the float holds it: 100.0625 is exact, 1000.05
  // comes out as 1000.04998... and its far end as 499 ft.
  const double whole = std::trunc((double)packed);
  *own_ft            = whole;
  *far_ft            = std::trunc(((double)packed - whole) * 10000.0);
}

void build_rwy_layout(int apt, int rwy, float corners[4][3]) {
  for (int k = 0; k < 4; ++k) corners[k][0] = corners[k][1] = corners[k][2] = 0.0f;
  if (apt < 0 || (size_t)apt >= vec_apt.size()) return;
  const vec_apt_struct& a = vec_apt[(size_t)apt];
  if (rwy < 0 || (size_t)rwy >= a.rwy.size()) return;
  const vec_rwy_struct& r = a.rwy[(size_t)rwy];

  // Centre, as floats: the runway's position at the airport's elevation.
  double dx = 0.0, dy = 0.0, dz = 0.0;
  xdob_xyz_with_latlonel(&dx, &dy, &dz, r.lat, r.lon, a.ele_mtrs);
  const float cx = (float)dx, cy = (float)dy, cz = (float)dz;

  // Heading in the region's grid: north is -z, forward (sin psi, -cos psi),
  // right (cos psi, sin psi).
  const float  psi_deg = r.psi_true + z_north_os(r.lat, r.lon);
  const double psi     = (double)psi_deg * (double)con.degtorad;
  const double c = std::cos(psi), s = std::sin(psi);

  double own_ft = 0.0, far_ft = 0.0;
  rwy_blast_ft(r.blast, &own_ft, &far_ft);
  const double w     = (double)r.width * 0.5;
  const double front = (double)r.len * 0.5 + own_ft * (double)con.fttomtrs;  // behind the centre, to the own end
  const double back  = (double)r.len * 0.5 + far_ft * (double)con.fttomtrs;  // ahead, to the far end

  // Across offset a, backward offset b for corners 0 to 3.
  const double off[4][2] = {{-w, front}, {w, front}, {-w, -back}, {w, -back}};
  for (int k = 0; k < 4; ++k) {
    const double ca = off[k][0], cb = off[k][1];
    corners[k][0]   = (float)((double)cx + ca * c - cb * s);
    corners[k][1]   = cy;
    corners[k][2]   = (float)((double)cz + ca * s + cb * c);
  }
}
