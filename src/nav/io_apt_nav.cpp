// io_apt_nav.cpp -- the planet switch.
// Runs: main thread, at start-up, on a planet change and from the
// environment screen.
// Reads: con.nmtomtrs.  Writes: con (planet constants), nav.baro_setting_HG.

#include "nav/io_apt_nav.h"

#include <iterator>

#include "core/hl_types_env.h"
#include "core/hl_types_nav.h"

namespace {

// The standard of each planet, stored in single precision.
struct planet_consts {
  float mu;           // m^3/s^2
  float rad;          // m
  float mu_air;       // kg/(m s)
  float rho_water;    // kg/m^3
  float sl_T_cel;     // degrees C
  float sl_P_pas;     // Pa
  float sl_r_met;     // kg/m^3
  float baro_HG;      // inHg, standard altimeter setting
};

const planet_consts k_planet_consts[] = {
    // Earth: the standard atmosphere at sea level.
    {3.986012e14f, 6378145.0f, 1.7894e-5f, 1000.0f, 15.0f, 101325.0f, 1.225f, 29.92f},
    // Mars. Its altimeter standard is 0.3676 inHg, the value the program
    // has always set, although 920 Pa converts to 0.2717.
    {4.2845e13f, 3396200.0f, 1.7894e-5f, 1000.0f, -60.0f, 920.0f, 0.01505f, 0.3676f},
};

// Indexed by planet: 0 Earth, 1 Mars.
static_assert(std::size(k_planet_consts) == 2);

// One degree of the Earth counts as exactly 60 nautical miles; another
// planet scales that by its radius against this one.
constexpr double EARTH_RAD_MTRS = 6378145.0;

}  // namespace

void set_planet_specs(int planet) {
  if (planet >= 0 && planet < (int)std::size(k_planet_consts)) {
    const planet_consts& p  = k_planet_consts[planet];
    con.planet_mu          = p.mu;
    con.planet_rad         = p.rad;
    con.planet_mu_air      = p.mu_air;
    con.planet_rho_water   = p.rho_water;
    con.sl_T_cel           = p.sl_T_cel;
    con.sl_P_pas           = p.sl_P_pas;
    con.sl_r_met           = p.sl_r_met;
    nav.baro_setting_HG[0] = p.baro_HG;
    nav.baro_setting_HG[1] = p.baro_HG;
  }
  // In double, stored as float: 111 120 m on Earth.
  con.planet_deg_mtrs = (float)((double)con.planet_rad * (double)con.nmtomtrs * 60.0 / EARTH_RAD_MTRS);
}
