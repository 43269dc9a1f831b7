// ksbd_airport.h -- the start airport built by hand for the runway drawing
// tests and benchmarks: KSBD's runway record as the generated airport file
// gives it, and the region around it laid as flat land with KSBD the only
// airport of the local list.
// Reads: the published facts of nav/ksbd.h. Writes: env's region corner,
// the flat ground, vec_apt, vec_rwy_geo, apt_lcl_to_wrl[0], apt_lcl_max.
#pragma once

#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "scenery/hl_least_scenery.h"

// Runway 06/24 of KSBD: its lights and approach code, the decision height
// with the glide slope, concrete, precision markings.
inline vec_rwy_struct ksbd_runway_record() {
  vec_rwy_struct r{};
  r.i_code   = ksbd::rwy_i_code;
  r.lat      = (float)ksbd::lat;
  r.lon      = (float)ksbd::lon;
  r.psi_true = (float)ksbd::rwy_psi;
  r.len      = ksbd::rwy_len_ft * 0.3048f;
  r.width    = ksbd::rwy_wid_ft * 0.3048f;
  r.slope    = (float)ksbd::rwy_slope;
  std::memcpy(r.num_str, ksbd::rwy_num, 3);
  r.surf_tex = 'q';
  r.markings = 3;
  return r;
}

// The region whose south-west corner is 33 N, 119 W, flat land at KSBD's
// elevation, and KSBD with the one runway 'rwy' alone in the airport list
// and the local list; no runway geometry yet (finish_region builds it).
inline void ksbd_lay_alone(const vec_rwy_struct& rwy) {
  const float ele = ksbd::elev_ft * 0.3048f;
  double      cx, cy, cz;
  env.lat_sou = 33, env.lon_wes = -119;
  xdob_xyz_with_latlonel(&cx, &cy, &cz, ksbd::lat, ksbd::lon, ele);
  flat_ground_lay(33, -119, (float)cy, 0);
  vec_apt.clear();
  vec_apt_struct a{};
  std::strcpy(a.apt_id, ksbd::id);
  a.ele_mtrs = ele;
  a.rwy      = {rwy};
  vec_apt.push_back(a);
  apt_lcl_to_wrl[0] = 0;
  apt_lcl_max       = 0;
  vec_rwy_geo.clear();
}
