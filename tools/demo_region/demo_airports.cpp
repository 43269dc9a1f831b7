// demo_airports.cpp -- the demo area's airports, read from the generated
// "apt.dat" files with the program's own reader, their runway rectangles
// from the program's own layout function.

#include <algorithm>
#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "demo_region.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "planet_land.h"

namespace demo {

bool load_airports(const std::string& app, World& w, std::string* error) {
  set_unit_factors();
  env.planet = 0;
  set_planet_specs(0);
  const std::string planet  = app + "/Resources/Earth nav data/apt.dat";
  const std::string package = app + "/Custom Scenery/Tolvik Default Demo Area/Earth nav data/apt.dat";
  if (IO_apt(0, planet) != 1) {
    if (error) *error = "cannot read " + planet;
    return false;
  }
  std::vector<vec_apt_struct> all = vec_apt;
  // The land rule keeps the ground under the planet's airports dry, as the
  // planet data generator asked it to (the same runway centres, but for
  // seaplane bases', read back from the file it wrote).
  std::vector<std::pair<double, double>> dry;
  for (const vec_apt_struct& a : all)
    if (a.apt_type != 16)
      for (const vec_rwy_struct& r : a.rwy) dry.push_back({r.lat, r.lon});
  planet_land::set_airports(dry);
  if (IO_apt(0, package) != 1) {
    if (error) *error = "cannot read " + package;
    return false;
  }
  // The package's airports replace the planet's of the same identifier.
  for (const vec_apt_struct& p : vec_apt) {
    auto same = std::find_if(all.begin(), all.end(), [&](const vec_apt_struct& a) { return std::string(a.apt_id) == p.apt_id; });
    if (same != all.end())
      *same = p;
    else
      all.push_back(p);
  }
  vec_apt = all;

  w.airports.clear();
  std::vector<std::pair<double, double>> seaplane_bases;
  w.lakes.clear();
  const double kmlat = 110.95, kmlon = 111.32 * std::cos(ksbd::lat * 3.14159265358979323846 / 180.0);
  for (size_t i = 0; i < vec_apt.size(); ++i) {
    const vec_apt_struct& a = vec_apt[i];
    if (a.rwy.empty()) continue;
    const double lat = a.rwy[0].lat, lon = a.rwy[0].lon;
    if (!(lat >= w.lat_s && lat < w.lat_n && lon >= w.lon_w && lon < w.lon_e)) continue;
    if (a.apt_type == 16) {
      // A seaplane base: open water round it (its level once the floor is fitted).
      seaplane_bases.push_back({lat, lon});
      continue;
    }
    if (a.apt_type == 17 || a.apt_type == 20) continue;
    Airport ap;
    ap.id = a.apt_id, ap.type = a.apt_type, ap.ele_m = a.ele_mtrs, ap.lat = lat, ap.lon = lon;
    // The runways' corners in a region round the airport, back to degrees.
    env.lat_sou = (float)(std::floor(lat) - 1.0);
    env.lon_wes = (float)(std::floor(lon) - 1.0);
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (size_t r = 0; r < a.rwy.size(); ++r) {
      float c[4][3];
      build_rwy_layout((int)i, (int)r, c);
      double cx[4], cy[4];
      for (int k = 0; k < 4; ++k) {
        double plat, plon, pele;
        xdob_latlonel_with_xyz(&plat, &plon, &pele, c[k][0], c[k][1], c[k][2]);
        cx[k] = (plon - ksbd::lon) * kmlon, cy[k] = (plat - ksbd::lat) * kmlat;
        x0 = std::min(x0, cx[k]), x1 = std::max(x1, cx[k]), y0 = std::min(y0, cy[k]), y1 = std::max(y1, cy[k]);
      }
      ap.runways.push_back({0.5 * (cx[0] + cx[1]), 0.5 * (cy[0] + cy[1]), 0.5 * (cx[2] + cx[3]), 0.5 * (cy[2] + cy[3]),
                            0.5 * std::hypot(cx[1] - cx[0], cy[1] - cy[0])});
    }
    if (!(x0 <= x1 && y0 <= y1)) continue;
    // The region load flattens 1000 m round the runways in its own frame;
    // a little more here covers the turn between the two frames.
    ap.x0 = x0 - 1.2, ap.x1 = x1 + 1.2, ap.y0 = y0 - 1.2, ap.y1 = y1 + 1.2;
    w.airports.push_back(ap);
  }
  std::stable_sort(w.airports.begin(), w.airports.end(), [](const Airport& a, const Airport& b) { return a.ele_m < b.ele_m; });
  index_airports(w);
  fit_floor(w);
  for (const auto& [lat, lon] : seaplane_bases) {
    Lake l;
    l.x = (lon - ksbd::lon) * kmlon, l.y = (lat - ksbd::lat) * kmlat, l.r = 1.0;
    l.level = std::max(1.0, land_height(w, lat, lon) - 3.0);
    w.lakes.push_back(l);
  }

  // The basin's lake, south-east of KSBD, its level below the lowest ground
  // round it.
  Lake lake;
  const double llat = 33.975, llon = -117.08;
  lake.x = (llon - ksbd::lon) * kmlon, lake.y = (llat - ksbd::lat) * kmlat, lake.r = 2.5;
  double lowest = 1e9;
  for (int k = 0; k < 64; ++k) {
    const double t = k * 2.0 * 3.14159265358979323846 / 64.0;
    for (double rr = lake.r; rr <= lake.r + 1.5; rr += 0.25)
      lowest = std::min(lowest, land_height(w, llat + rr * std::sin(t) / kmlat, llon + rr * std::cos(t) / kmlon));
  }
  lake.level = std::floor(lowest - 8.0);
  w.lakes.insert(w.lakes.begin(), lake);
  return true;
}

}  // namespace demo
