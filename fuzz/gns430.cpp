// The GPS/NAV/COM panel unit over arbitrary radio records, airport, navaid
// and fix tables, local lists and mouse: the records come from plug-ins,
// situation files, packets and the navigation files, so identifiers may
// lack their terminator, indices point anywhere, frequencies and positions
// take any value (not finite, huge) and airports may have no runway. Each
// frame must end, and clean.
// Input: commands until the input ends, each an operation byte and its
// values: 0 the unit's radio fields (destination index, four frequencies
// int32, deviation, distance and course floats), 1 eight identifier bytes
// at an offset of the GPS identifier (a flag byte fills all 500 without a
// terminator), 2 an airport (kind byte, five identifier bytes, elevation
// float, six frequencies uint16, a runway count byte 0 to 3, each runway's
// latitude, longitude, length and width floats and three number bytes),
// 3 a navaid or fix (kind byte, latitude and longitude floats, six
// identifier bytes), 4 a local list entry (list byte, slot uint16, value
// int32) or its last index, 5 a frame (mouse offset floats, click, hold,
// power, unit, cockpit-texture, pulse bytes, clock, scale, position,
// heading, speed, track, variation and altitude floats).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "avionics/p_gns430.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "fuzz_support.h"
#include "nav/io_apt_nav.h"
#include "panel/hl_least_panel.h"
#include "panel/p_update.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  return 0;
}

namespace {

constexpr size_t GNS_FUZZ_TABLE_MAX = 64;  // records per table, enough for every index case
constexpr int    GNS_FUZZ_FRAMES    = 48;  // frames per input

void gns_fuzz_reset() {
  vec_apt.clear();
  vec_nav.clear();
  vec_fix.clear();
  apt_lcl_max = ndb_lcl_max = vor_lcl_max = fix_lcl_max = -1;
  GNS_reset_units();
  std::memset(nav.nav_id[NAV_GPS], 0, sizeof nav.nav_id[NAV_GPS]);
  nav.gps_apt_index = 0;
  if (con.planet_deg_mtrs == 0.0f) con.planet_deg_mtrs = 111120.0f;
}

bool gns_fuzz_airport(FuzzBytes& r) {
  uint8_t kind = 0, count = 0;
  char    id[5];
  float   ele = 0;
  if (!r.b(&kind) || !r.take(id, 5) || !r.f(&ele)) return false;
  vec_apt_struct a{};
  a.apt_type = kind;
  std::memcpy(a.apt_id, id, 5);  // possibly without a terminator
  a.ele_mtrs = ele;
  a.apt_name.assign(id, 5);
  uint16_t* freq[6] = {&a.int_AWOS, &a.int_unicom, &a.int_clearance, &a.int_ground, &a.int_tower, &a.int_approach};
  for (uint16_t* f : freq)
    if (!r.take(f, 2)) return false;
  a.str_tower.assign(40, 'T');
  if (!r.b(&count)) return false;
  for (int k = 0; k < count % 4; ++k) {
    vec_rwy_struct w{};
    if (!r.f(&w.lat) || !r.f(&w.lon) || !r.f(&w.len) || !r.f(&w.width) || !r.take(w.num_str, 3)) return false;
    a.rwy.push_back(w);
  }
  if (vec_apt.size() < GNS_FUZZ_TABLE_MAX) vec_apt.push_back(a);
  return true;
}

bool gns_fuzz_navaid(FuzzBytes& r) {
  uint8_t kind = 0;
  float   lat = 0, lon = 0;
  char    id[6];
  if (!r.b(&kind) || !r.f(&lat) || !r.f(&lon) || !r.take(id, 6)) return false;
  if (kind % 2) {
    vec_fix_struct f{};
    f.lat = lat, f.lon = lon;
    std::memcpy(f.fix_name, id, 6);
    if (vec_fix.size() < GNS_FUZZ_TABLE_MAX) vec_fix.push_back(f);
  } else {
    vec_nav_struct v{};
    v.type = kind % 4 == 0 ? 2 : 3;
    v.lat = lat, v.lon = lon;
    std::memcpy(v.nav_id, id, 6);
    if (vec_nav.size() < GNS_FUZZ_TABLE_MAX) vec_nav.push_back(v);
  }
  return true;
}

bool gns_fuzz_list(FuzzBytes& r) {
  uint8_t  which = 0;
  uint16_t slot  = 0;
  int32_t  value = 0;
  if (!r.b(&which) || !r.take(&slot, 2) || !r.i(&value)) return false;
  int32_t* lists[4] = {apt_lcl_to_wrl, ndb_lcl_to_wrl, vor_lcl_to_wrl, fix_lcl_to_wrl};
  int32_t* maxes[4] = {&apt_lcl_max, &ndb_lcl_max, &vor_lcl_max, &fix_lcl_max};
  const int sizes[4] = {APT_LCL_SLOTS, 300, 300, 1200};
  const int k        = which % 4;
  if (which & 4)
    *maxes[k] = value;  // any last index, even past the slots
  else
    lists[k][slot % sizes[k]] = value;
  return true;
}

bool gns_fuzz_frame(FuzzBytes& r) {
  float   f[13];
  uint8_t b[6];
  for (uint8_t& v : b)
    if (!r.b(&v)) return false;
  for (float& v : f)
    if (!r.f(&v)) return false;
  ins_size = f[3] >= 0.25f && f[3] <= 4.0f ? f[3] : 1.0f;  // the panel's scales
  mnw.win_x = mnw.win_y = 32.0f;
  mnw.mx = 32.0f + f[0], mnw.my = 32.0f + f[1];
  mnw.mouse_clicked = b[0] & 1, mnw.now_dragging = b[1] & 1;
  ins_avio          = b[2] & 1;
  is_3dc            = b[4] & 1;
  mnw.puff1         = b[5] & 1;
  mnw.totl_time     = f[2];
  flt[0].dat_lat = f[4], flt[0].dat_lon = f[5], flt[0].psi = f[6];
  flt[0].dob_lat = f[4], flt[0].dob_lon = f[5];
  flt[0].V_msc = f[7], flt[0].h_path = f[8], env.mag_var = f[9];
  flt[0].ind_h_ft[0] = flt[0].ind_h_ft[1] = f[10];
  ins_emer01 = b[3] >> 7;
  update_430(b[3] & 3);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  gns_fuzz_reset();
  uint8_t op = 0;
  int     frames = 0;
  try {
    while (r.b(&op) && frames < GNS_FUZZ_FRAMES) {
      switch (op % 6) {
        case 0: {
          int32_t u = 0, v[5];
          float   g[3];
          if (!r.i(&u)) return 0;
          for (int32_t& x : v)
            if (!r.i(&x)) return 0;
          for (float& x : g)
            if (!r.f(&x)) return 0;
          const int unit = u & 1;
          nav.gps_apt_index = v[0];
          nav.Cfreq[unit] = v[1], nav.CfreqSTDBY[unit] = v[2], nav.Nfreq[unit] = v[3], nav.NfreqSTDBY[unit] = v[4];
          nav.hdef_dots[NAV_GPS][0] = g[0], nav.dme_dist_nm[NAV_GPS] = g[1], nav.act_crs_mag[NAV_GPS] = g[2];
          break;
        }
        case 1: {
          uint16_t at = 0;
          uint8_t  fill = 0;
          char     bytes[8];
          if (!r.take(&at, 2) || !r.b(&fill) || !r.take(bytes, 8)) return 0;
          char* id = nav.nav_id[NAV_GPS];
          if (fill & 1) std::memset(id, 'A' + fill % 26, NAV_ID_CHARS);  // no terminator anywhere
          const size_t o = at % (NAV_ID_CHARS - 8);
          std::memcpy(id + o, bytes, 8);
          break;
        }
        case 2:
          if (!gns_fuzz_airport(r)) return 0;
          break;
        case 3:
          if (!gns_fuzz_navaid(r)) return 0;
          break;
        case 4:
          if (!gns_fuzz_list(r)) return 0;
          break;
        default:
          if (!gns_fuzz_frame(r)) return 0;
          ++frames;
          break;
      }
    }
  } catch (const FuzzAlert&) {
    // No alert is expected; one would end the input here.
  }
  return 0;
}
