// clear_weather.h -- the clear day the test flights are flown in, set by the
// test itself rather than left to the start-up defaults (two flat cloud
// layers, light random winds and turbulence): no cloud, no rain or storms,
// still air, 40 nm visibility, the weather held where it is set.
// Runs: main thread of the test. Writes: atm.
#pragma once

#include <cmath>
#include <string>

#include "core/hl_types.h"

constexpr float CLEAR_VIS_NM = 40.0f;  // nm, the reported visibility set
constexpr float CLEAR_VIS_MIN_NM = 20.0f;  // nm, the least a clear day allows (a flight start may set its own)

inline void set_clear_weather() {
  for (int l = 0; l < ATM_CLD_LAYERS; l++) atm.cld_type[l] = 0;
  atm.vis_rep     = CLEAR_VIS_NM * con.nmtomtrs;
  atm.rain_set    = 0.0f;
  atm.tstm_set    = 0.0f;
  atm.wind_tbl    = 0.0f;
  atm.burst_prob  = 0.0f;
  atm.rate_change = 0.0f;
  atm.use_rwx     = 0;
  for (int l = 0; l < ATM_WIND_LAYERS; l++) {
    atm.set_wind_spd_kts[l]  = 0.0f;
    atm.set_shear_spd_kts[l] = 0.0f;
    atm.set_turb_inc[l]      = 0.0f;
  }
  atm.therm_prt = 0.0f;
}

// "" when atm holds the clear day of set_clear_weather (the visibility at
// least CLEAR_VIS_MIN_NM); else the first value that does not, with its value.
inline std::string clear_weather_fault() {
  auto bad = [](const char* name, double v) { return std::string(name) + " " + std::to_string(v); };
  for (int l = 0; l < ATM_CLD_LAYERS; l++)
    if (atm.cld_type[l] != 0) return bad("cld_type", atm.cld_type[l]);
  if (!(atm.vis_rep >= CLEAR_VIS_MIN_NM * con.nmtomtrs)) return bad("vis_rep", atm.vis_rep);
  if (atm.rain_set != 0.0f) return bad("rain_set", atm.rain_set);
  if (atm.tstm_set != 0.0f) return bad("tstm_set", atm.tstm_set);
  if (atm.wind_tbl != 0.0f) return bad("wind_tbl", atm.wind_tbl);
  if (atm.burst_prob != 0.0f) return bad("burst_prob", atm.burst_prob);
  if (atm.use_rwx != 0) return bad("use_rwx", atm.use_rwx);
  for (int l = 0; l < ATM_WIND_LAYERS; l++) {
    if (atm.set_wind_spd_kts[l] != 0.0f) return bad("set_wind_spd_kts", atm.set_wind_spd_kts[l]);
    if (atm.set_shear_spd_kts[l] != 0.0f) return bad("set_shear_spd_kts", atm.set_shear_spd_kts[l]);
    if (atm.set_turb_inc[l] != 0.0f) return bad("set_turb_inc", atm.set_turb_inc[l]);
  }
  if (atm.therm_prt != 0.0f) return bad("therm_prt", atm.therm_prt);
  return "";
}
