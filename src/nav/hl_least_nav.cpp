// hl_least_nav.cpp -- a stand-in airport load: one airport on flat land, for the flight start's
// tests. The flight-plan conversation says nothing.
// Runs: main thread. read_planet_nav_from writes vec_apt, apt_hash,
// apt_lcl_to_wrl, apt_lcl_max, msc.loc_apt_wrl, flt[0]'s latitude and
// longitude, env's region and the flat ground (xdeg, vec_rwy_geo).

#include "nav/hl_least_nav.h"

#include <cmath>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_msc.h"
#include "nav/DO_ATC.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"

namespace {

// Nearest whole number, halves away from zero.
int round_half_away(float v) { return (int)(v < 0 ? std::ceil(v - 0.5f) : std::floor(v + 0.5f)); }

}  // namespace

least_apt_record least_ksbd_record() {
  return {ksbd::id,
          ksbd::lat,
          ksbd::lon,
          ksbd::elev_ft * 0.3048f,
          ksbd::rwy_num,
          ksbd::rwy_len_ft * 0.3048f,
          ksbd::rwy_wid_ft * 0.3048f,
          (float)ksbd::rwy_psi};
}

void read_planet_nav_from(const least_apt_record& rec) {
  vec_apt.clear();
  vec_apt_struct apt{};
  apt.apt_type = 1;
  TEXT_copy(apt.apt_id, rec.id);
  apt.apt_name = rec.id;
  apt.ele_mtrs = rec.ele_mtrs;
  vec_rwy_struct rwy{};
  rwy.lat      = (float)rec.lat;
  rwy.lon      = (float)rec.lon;
  rwy.psi_true = rec.psi_true;
  rwy.len      = rec.len_mtrs;
  rwy.width    = rec.wid_mtrs;
  rwy.surf_tex = rec.surf_tex;
  for (size_t i = 0; i < sizeof rwy.num_str && i < rec.rwy_num.size(); i++) rwy.num_str[i] = rec.rwy_num[i];
  apt.rwy.push_back(rwy);

  // The region around the runway, as the real load places it.
  const int pl     = env.planet == 1 ? 1 : 0;
  const int lat_so = round_half_away((float)rec.lat - lat_secs_os[pl]);
  const int lon_we = round_half_away((float)rec.lon - lon_secs_os[pl]);
  env.lat_sou      = (float)lat_so;
  env.lon_wes      = (float)lon_we;
  double cx, cy, cz;
  xdob_xyz_with_latlonel(&cx, &cy, &cz, rwy.lat, rwy.lon, rec.ele_mtrs);
  flat_ground_lay(lat_so, lon_we, (float)cy, 0);

  // The runway along its true heading turned to the local grid; its first end
  // is the one its heading leaves from.
  const float h  = (rec.psi_true + z_north_os(rwy.lat, rwy.lon)) * con.degtorad;
  const float sx = std::sin(h), sz = -std::cos(h), half = 0.5f * rec.len_mtrs;
  apt.rwy[0].geo_ind = flat_ground_add_runway((float)cx - sx * half, (float)cz - sz * half, (float)cx + sx * half,
                                              (float)cz + sz * half, rec.wid_mtrs, (float)cy);

  // The start location beside the runway, to its right, facing along it.
  const double   side = 0.5 * rec.wid_mtrs + 120.0;
  vec_sta_struct sta{};
  double         slat, slon, sele;
  xdob_latlonel_with_xyz(&slat, &slon, &sele, cx - sz * side, cy, cz + sx * side);
  sta.lat      = (float)slat;
  sta.lon      = (float)slon;
  sta.psi      = rec.psi_true;
  sta.sta_name = "Ramp";
  apt.sta.push_back(sta);
  vec_apt.push_back(apt);
  // The identifier's first four bytes, little-endian, as the airport reader keys it.
  apt_hash.clear();
  apt_hash[(int32_t)((uint32_t)(uint8_t)apt.apt_id[0] | (uint32_t)(uint8_t)apt.apt_id[1] << 8 |
                     (uint32_t)(uint8_t)apt.apt_id[2] << 16 | (uint32_t)(uint8_t)apt.apt_id[3] << 24)] = 0;

  apt_lcl_to_wrl[0] = 0;
  apt_lcl_max       = 0;
  if (std::strncmp(vec_apt[0].apt_id, msc.apt_id_str_NOW, 4) == 0) msc.loc_apt_wrl = 0;
  flt[0].dob_lat = vec_apt[0].rwy[0].lat;
  flt[0].dob_lon = vec_apt[0].rwy[0].lon;
}

