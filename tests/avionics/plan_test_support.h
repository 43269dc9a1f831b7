// plan_test_support.h -- what the flight-plan, flight-management and GPS
// tests share: a small navigation database around KSBD taken from the rows
// of our generated planet data, and entry setters.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "avionics/p_radios.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "support/test_support.h"

namespace plan_test {

// Rows of tools' generated "Earth nav data" (apt.dat, nav.dat, fix.dat) as
// the planet build writes them for the start airport KSBD and its region;
// the second MQX, the SEA VOR and the runway-less airport are ours, for the
// nearest-of-two, golden-line and no-runway cases.
inline void load_route_database() {
  vec_apt.clear();
  vec_nav.clear();
  vec_fix.clear();
  vec_apt_struct ksbd{};
  std::strcpy(ksbd.apt_id, "KSBD");
  ksbd.apt_type = 1;
  ksbd.apt_name = "San Bernardino Intl";  // apt.dat row "1  1159 1 0 KSBD ..."
  vec_rwy_struct r{};
  r.lat = 34.095400f, r.lon = -117.234501f;  // its runway row "10   34.095400  -117.234501 06x"
  ksbd.rwy.push_back(r);
  vec_apt.push_back(ksbd);
  vec_apt_struct bare{};
  std::strcpy(bare.apt_id, "XNRW");
  bare.apt_type = 1;
  bare.apt_name = "No Runway Field";
  vec_apt.push_back(bare);

  auto navaid = [](int type, float lat, float lon, const char* id, const char* name) {
    vec_nav_struct n{};
    n.type = type, n.lat = lat, n.lon = lon;
    std::strcpy(n.nav_id, id);
    std::strcpy(n.nav_name, name);
    vec_nav.push_back(n);
  };
  navaid(2, 34.20f, -117.10f, "SBN", "San Bernardino NDB");
  navaid(3, 47.0f, 8.0f, "MQX", "Far Istor");                     // index 1
  navaid(3, 34.483087f, -116.522520f, "MQX", "Istor VORTAC");     // nav.dat "3   34.483087  -116.522520 ... MQX Istor VORTAC"
  navaid(3, 47.435333f, -122.309708f, "SEA", "Seattle VORTAC");   // index 3

  vec_fix_struct f{};
  f.lat = 34.154715f, f.lon = -117.489168f;  // fix.dat "  34.154715  -117.489168 ZPSHC"
  std::strcpy(f.fix_name, "ZPSHC");
  vec_fix.push_back(f);
  f.lat = 34.870601f, f.lon = -116.912471f;  // fix.dat "  34.870601  -116.912471 VIISB"
  std::strcpy(f.fix_name, "VIISB");
  vec_fix.push_back(f);
}

inline void clear_database() {
  vec_apt.clear();
  vec_nav.clear();
  vec_fix.clear();
}

// Entry i as the unit or a file leaves it.
inline void set_entry(int i, int type, const char* id, const char* alt, float lat, float lon, int index = 0) {
  clear_an_entry(i);
  nav.fms_type[i] = type;
  std::memcpy(nav.fms_idstr[i], id, strnlen(id, FMS_IDSTR_CHARS - 1));
  std::memcpy(nav.fms_altstr[i], alt, strnlen(alt, FMS_ALTSTR_CHARS - 1));
  nav.fms_lat[i]   = lat;
  nav.fms_lon[i]   = lon;
  nav.fms_index[i] = index;
}

// The route KSBD, fix ZPSHC, VOR MQX, a lat/lon point, fix VIISB.
inline void set_route() {
  set_entry(0, 1, "KSBD", "0", 34.095400f, -117.234501f, 0);
  set_entry(1, 11, "ZPSHC", "6000", 34.154715f, -117.489168f, 0);
  set_entry(2, 3, "MQX", "9000", 34.483087f, -116.522520f, 2);
  set_entry(3, 29, "+34.90 -117.00", "12000", 34.90f, -117.00f, 0);
  set_entry(4, 11, "VIISB", "8000", 34.870601f, -116.912471f, 1);
}

}  // namespace plan_test
