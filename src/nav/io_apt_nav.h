// io_apt_nav.h -- the navigation database (airports, navigation aids, fixes
// and airways) and the planet switch.
// Runs: main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One runway row of an airport (runway, taxiway or helipad), as far as the
// terrain queries read it.
struct vec_rwy_struct {
  char    num_str[3];  // designator; a first character 'x' marks a row that is no landing runway
  uint8_t surf_tex;    // surface code from the airport file; 128 a water runway
  float   roughness;   // surface roughness, scales the surface bumps
  int32_t geo_ind;     // index of its drawable geometry in vec_rwy_geo
  float   lat;         // degrees, the runway's first end
  float   lon;         // degrees
};

// Element types of the global navigation vectors; the navigation data
// readers fill them. The airport and the navaid as far as the terrain
// queries, the starts, the screen titles and the name lists read them.
// One start location (ramp) of an airport.
struct vec_sta_struct {
  float lat;  // degrees
  float lon;  // degrees
};
struct vec_apt_struct {
  char                        apt_id[5];  // identifier, zero-terminated
  std::string                 apt_name;   // the airport's name
  float                       ele_mtrs;   // elevation, metres
  std::vector<vec_rwy_struct> rwy;  // runway rows in file order; runway 0 gives the airport's position
  std::vector<vec_sta_struct> sta;  // start locations in file order
};
// One radio navigation aid.
struct vec_nav_struct {
  float       lat;        // degrees
  float       lon;        // degrees
  float       ele_mtrs;   // elevation, metres
  char        nav_id[5];  // identifier, zero-terminated
  std::string nav_name;   // the station's name
};
struct vec_fix_struct {};  // one fix
struct vec_awy_struct {};  // one airway segment

// Sets the physical constants of a planet in con and the standard altimeter
// setting in both entries of nav.baro_setting_HG: 0 Earth, 1 Mars. Any other
// value sets no planet constant. In every case con.planet_deg_mtrs is then
// recomputed from the con.planet_rad present, so con.nmtomtrs must be set
// (set_unit_factors) first. Reports nothing; does not change env.planet.
// Called by the start-up defaults (0), the planet menu commands and the
// environment screen's "Set to Earth Standard" / "Set to Mars Standard".
void set_planet_specs(int planet);
