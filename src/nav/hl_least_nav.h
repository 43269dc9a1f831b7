// hl_least_nav.h -- what the shell calls of the navigation data and the map
// screens, in their least form until they land (the air traffic control's
// calls are declared in their home, DO_ATC.h).
// Runs: main thread.
#pragma once

#include <cstdint>
#include <string>

// One airport as the stand-in airport load takes it: one runway, centred on
// (lat, lon), and nothing else.
struct least_apt_record {
  std::string id;        // identifier, at most four characters kept
  double      lat;       // degrees, the runway's centre
  double      lon;       // degrees
  float       ele_mtrs;  // field elevation, m
  std::string rwy_num;   // designator as stored, at most three characters ("06x")
  float       len_mtrs;  // runway length, m
  float       wid_mtrs;  // runway width, m
  float       psi_true;  // degrees true, heading of the runway's first end
  uint8_t     surf_tex = 113;  // surface texture slot of the runway: 113 asphalt
};

// The program's start airport as such a record (nav/ksbd.h).
least_apt_record least_ksbd_record();

// A stand-in for the planet load over one airport, for the flight start's
// tests (the program reads the planet's data): vec_apt holds the one airport of 'rec' (type 1,
// its runway at the centre, one start location 120 m to the runway's right
// facing along it), the region's local airport list holds it (apt_lcl_max
// 0), msc.loc_apt_wrl names it when msc.apt_id_str_NOW does, flt[0] stands
// on its runway's centre, and the region whose south-west corner lies 1 and
// 1.5 degrees (Mars 3 and 4.5) from there, rounded, is flat land at the
// airport's elevation with the runway's cross-sections laid on it.
void read_planet_nav_from(const least_apt_record& rec);
// The map window (manage_map, set_placement_specs, plot_icon) is nav/1_map.h.
