// mag_var_lookup.cpp -- the magnetic variation at a point, from the grid of
// mag_var_table.cpp.
// Runs: anywhere (reads constant data only).

#include <algorithm>
#include <cmath>

#include "sim/mag_var_table.h"

namespace {
int magvar_round_half_away(double v) { return (int)(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }
}  // namespace

float MAG_VAR_at(float lat, float lon) {
  if (!std::isfinite(lat) || !std::isfinite(lon)) return NAN;
  const int   lat0 = std::clamp(5 * magvar_round_half_away(lat / 5.0 - 0.5), -90, 85);
  const int   lon0 = std::clamp(5 * magvar_round_half_away(lon / 5.0 - 0.5), -180, 175);
  const int   r    = std::clamp((lat0 + 90) / 5, 0, 35);
  const int   c    = std::clamp((lon0 + 180) / 5, 0, 71);
  const float fy = (lat - lat0) / 5.0f, fx = (lon - lon0) / 5.0f;
  const float a = raw_mag_var[r][c] + (raw_mag_var[r + 1][c] - raw_mag_var[r][c]) * fy;
  const float b = raw_mag_var[r][c + 1] + (raw_mag_var[r + 1][c + 1] - raw_mag_var[r][c + 1]) * fy;
  return a + (b - a) * fx;
}
