// 2_math_frame.cpp -- the standard atmosphere of Earth and Mars, and where
// a point falls in the cloud field's parcel grid.
// Runs: main thread, at aircraft load (boost limits) and in the world step;
// lightning asks the grid once per half second. Reads: con (factors,
// sea-level day), env.planet, clou (origin, extent, densities). Writes: con
// (the local atmosphere, set_local_atmosphere only).

#include "flightmodel/2_math_frame.h"

#include <cmath>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "render/clouds.h"

// Earth: the U.S. Standard Atmosphere density, in feet and slugs per cubic
// foot, thinned out above 200 000 ft to an airless 395 000 ft.
static constexpr int   EARTH_PTS               = 31;
static constexpr float earth_h_ft[EARTH_PTS]   = {0,      10000,  20000,  30000,  40000,  50000,  60000,  70000,
                                                  80000,  90000,  100000, 110000, 120000, 130000, 140000, 150000,
                                                  160000, 170000, 180000, 190000, 200000, 206000, 212000, 221000,
                                                  232500, 253000, 259000, 268000, 280000, 300000, 395000};
static constexpr float earth_rho_en[EARTH_PTS] = {
    0.0023769f, 0.001756f,  0.001267f,  0.0008907f, 0.0005873f, 0.0003639f, 0.0002256f, 0.0001399f,
    8.594e-05f, 5.253e-05f, 3.211e-05f, 2.001e-05f, 1.27e-05f,  8.19e-06f,  5.364e-06f, 3.564e-06f,
    2.433e-06f, 1.693e-06f, 1.2e-06f,   8.589e-07f, 6.061e-07f, 5e-07f,     4e-07f,     3e-07f,
    2e-07f,     1e-07f,     8e-08f,     6e-08f,     4e-08f,     2e-08f,     0.0f};

// Mars: metres and kg/m^3, an airless planet from 55 km.
static constexpr int   MARS_PTS           = 13;
static constexpr float mars_h_m[MARS_PTS] = {-25000, 0,     5000,  10000, 15000, 20000, 25000,
                                             30000,  35000, 40000, 45000, 50000, 55000};
static constexpr float mars_rho[MARS_PTS] = {0.074f,     0.01505f,   0.009861f,  0.006319f,  0.004034f,
                                             0.002588f,  0.001603f,  0.0009217f, 0.0005215f, 0.0002699f,
                                             0.0001001f, 0.0000402f, 0.0f};

// The first segment holding h, walked upwards, so a node takes the segment
// below it; the ends hold outside the table (a NaN height gets the first).
static float table_lookup(const float* x, const float* y, int n, float h) {
  if (!(h >= x[0])) return y[0];
  for (int i = 0; i + 1 < n; i++) {
    const float x0 = x[i], x1 = x[i + 1];
    if (x0 <= h && h <= x1) {
      if (x1 == x0) return 0.5f * (y[i] + y[i + 1]);
      return y[i] + (y[i + 1] - y[i]) * (h - x0) / (x1 - x0);
    }
  }
  return y[n - 1];
}

float find_standard_rho(int planet, float h_mtrs) {
  if (planet == 1) return table_lookup(mars_h_m, mars_rho, MARS_PTS, h_mtrs);
  // The Earth table is converted on every call: the factors may not be set
  // yet when the first caller runs, and the table is small.
  float h[EARTH_PTS], rho[EARTH_PTS];
  for (int i = 0; i < EARTH_PTS; i++) {
    h[i]   = earth_h_ft[i] * con.fttomtrs;
    rho[i] = earth_rho_en[i] * con.endtomed;
  }
  return table_lookup(h, rho, EARTH_PTS, h_mtrs);
}

// The standard profiles, linear between their corners (heights in metres).
// Earth's corners are the 1976 standard's layer tops taken as geometric
// heights, so 11019 m is the tropopause.
float find_temp_cel(float h) {
  if (env.planet == 0) {
    float t;
    if (h < 11019.0f)
      t = 15.0f + (-56.5f - 15.0f) * h / 11019.0f;
    else if (h < 25100.0f)
      t = -56.5f;
    else if (h < 47350.0f)
      t = -56.5f + (-2.5f + 56.5f) * (h - 25100.0f) / (47350.0f - 25100.0f);
    else if (h < 53445.0f)
      t = -2.5f;
    else if (h < 80772.0f)
      t = -2.5f + (-92.5f + 2.5f) * (h - 53445.0f) / (80772.0f - 53445.0f);
    else
      t = -92.5f;
    return t + (con.sl_T_cel - 15.0f);
  }
  if (env.planet == 1) {
    float t;
    if (h < 5000.0f)
      t = -60.15f;
    else if (h < 40000.0f)
      t = -60.15f + (-131.15f + 60.15f) * (h - 5000.0f) / (40000.0f - 5000.0f);
    else
      t = -131.15f;
    return t + (con.sl_T_cel + 60.15f);
  }
  return 0.0f;
}

// Standard sea-level pressure (Pa) and temperature (K) of each planet.
static float day_rho_rat(int planet) {
  double p_std, t_std;
  if (planet == 0) {
    p_std = 101325.0;
    t_std = 288.15;
  } else if (planet == 1) {
    p_std = 920.0;
    t_std = 213.15;
  } else {
    return 1.0f;
  }
  const float baro_rat = (float)(con.sl_P_pas / p_std);
  const float temp_rat = (float)((con.sl_T_cel + 273.15) / t_std);
  return baro_rat / temp_rat;
}

float find_current_rho_rat() { return day_rho_rat(env.planet); }

void set_local_atmosphere(double ele_mtrs, double y_mtrs) {
  const double r  = con.planet_rad + y_mtrs;
  con.lcl_g       = r > 0.0 ? (float)(con.planet_mu / (r * r)) : con.g;
  con.lcl_T_cel   = find_temp_cel((float)ele_mtrs);
  con.lcl_r_met   = find_standard_rho(env.planet, (float)ele_mtrs) * day_rho_rat(env.planet);
  const float T_k = con.lcl_T_cel + 273.15f;
  con.lcl_P_pas   = con.lcl_r_met * con.R * T_k;
  con.lcl_sig     = con.lcl_r_met / 1.225f;
  con.lcl_a       = T_k > 0.0f ? std::sqrt(1.4f * con.R * T_k) : 0.0f;
}

// [Cloud grid] where a point falls in the cloud field

float clou_class::parcel_rho_ijk(int i, int j, int k) const {
  if (i < 0 || i >= CLOU_PARCELS_I || j < 0 || j >= CLOU_PARCELS_J || k < 0 || k >= CLOU_PARCELS_K) return 0.0f;
  return parcel_rho[i][j][k];
}

// The whole part of 'rat' x 255 wrapped into 0..255. Worked in double and
// wrapped before the conversion to int, so that no ratio, however far off
// the field, overflows the conversion.
static int wrap_parcel(double rat) {
  const double n = std::trunc(rat * 255.0);
  if (!std::isfinite(n)) return 0;
  double w = std::fmod(n, (double)CLOU_PARCELS_I);
  if (w < 0.0) w += CLOU_PARCELS_I;
  return clou_class::CLOU_intlim((int)w, 0, CLOU_PARCELS_I - 1);
}

int clou_class::ret_parcel_i(float x) const {
  if (all_bucs_dx == 0.0f) return 0;
  return wrap_parcel(((double)x - cld_buc00_origin_x) / all_bucs_dx);
}

int clou_class::ret_parcel_k(float z) const {
  if (all_bucs_dz == 0.0f) return 0;
  return wrap_parcel(((double)z - cld_buc00_origin_z) / -(double)all_bucs_dz);
}

int clou_class::ret_parcel_j(float y) const {
  if (all_bucs_dh == 0.0f) return 0;
  const double n = std::trunc((double)y / all_bucs_dh * 63.0);
  if (!(n > 0.0)) return 0;  // below the field, or not a number
  return n >= CLOU_PARCELS_J - 1 ? CLOU_PARCELS_J - 1 : (int)n;
}
