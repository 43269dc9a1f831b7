// planet_land.h -- the one procedural land rule of each planet, from which
// the generated planet data (airports, navaids, fixes, the globe images)
// and the demo region's terrain are all drawn, so that they agree.
// Pure functions of their arguments and of the airports registered with
// set_airports: any thread, once the airports are set.
#pragma once

#include <utility>
#include <vector>

namespace planet_land {

// The Earth's airports (latitude, longitude in degrees), which the land rule
// keeps dry: within AIRPORT_DRY_KM of each the ground stands at least a few
// metres above the sea, fading back to the noise by twice that distance (the
// water moves, the airport stays). Call before any height is asked, on one
// thread; a later call replaces the list.
void set_airports(const std::vector<std::pair<double, double>>& lat_lon_deg);
inline constexpr double AIRPORT_DRY_KM = 5.0;

// Height of the ground in metres above the planet's datum at a point
// (degrees; longitude taken round the globe). planet 0 Earth, 1 Mars.
// Earth: below 0 is sea. The start airport (KSBD) and every airport given to
// set_airports always stand on land.
double height_m(int planet, double lat_deg, double lon_deg);

// True where the ground is dry land (Earth: height above 0; Mars: always).
bool is_land(int planet, double lat_deg, double lon_deg);

// The colour of the globe image at a point, 8-bit RGB.
void globe_rgb(int planet, double lat_deg, double lon_deg, unsigned char rgb[3]);
// The same colour from a height height_m gave (or one interpolated between
// its values) at a latitude: globe_rgb is height_rgb of height_m.
void height_rgb(int planet, double lat_deg, double h_m, unsigned char rgb[3]);

}  // namespace planet_land
