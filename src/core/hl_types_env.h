// hl_types_env.h -- the world around the user's aircraft: environment,
// weather and the constants record.
// Runs: main thread. Placeholder: holds only the fields the small helpers
// read, until the full records take its place.
#pragma once

#include <cstdint>

struct env_struct {
  int32_t planet;   // 0 Earth, 1 Mars
  float   lat_sou;  // latitude of the south edge of the loaded region, degrees
  float   lon_wes;  // longitude of the west edge of the loaded region, degrees
};

struct atm_struct {
  float wind_tbl;              // spread of the random changes of the three set wind layers, ratio 0 to 1
  float set_wind_spd_kts[3];   // wind speed of each layer, knots
  float set_wind_dir_mag[3];   // wind direction of each layer, degrees magnetic
  float set_shear_spd_kts[3];  // gust (shear) speed of each layer, knots
  float set_shear_dir[3];      // shear direction of each layer, degrees
  float set_turb_inc[3];       // turbulence of each layer
};

struct con_struct {
  float degtorad;  // degrees to radians
};

extern env_struct env;
extern atm_struct atm;
extern con_struct con;
