// io_apt_nav.h -- the navigation database (airports, navigation aids, fixes
// and airways) and the planet switch.
// Runs: main thread only.
#pragma once

// Element types of the global navigation vectors; the navigation data
// readers fill them.
struct vec_apt_struct {};  // one airport with its runways, start locations and windsocks
struct vec_nav_struct {};  // one radio navigation aid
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
