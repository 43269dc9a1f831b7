// hl_env.cpp -- screen 21, the planet's constants: gravitational parameter,
// radius, the air's viscosity, water's density and the sea-level
// temperature, pressure and air density, with buttons that put back Earth's
// or Mars's standard values.
// Runs: manage_env every frame while screen 21 is up (the application frame).
// Reads: con.  Writes: con (the fields shown, lcl_g, and everything
// set_planet_specs sets).

#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "screens/WINDOWS.h"
#include "shell/HL_BTN.h"

namespace env_screen {

// The radius is shown in km and the gravitational parameter in units of
// 10^14 m^3/s^2 (Earth's is 3.986).
constexpr float MU_UNIT  = 1.0e14f;
constexpr float RAD_UNIT = 1000.0f;
// G and the local frame divide by the radius: a planet smaller than 1 km
// is no planet, and the field keeps the radius it had.
constexpr float LEAST_RADIUS_M = 1000.0f;

}  // namespace env_screen

void manage_env() {
  using namespace env_screen;
  BTN_fillwin(1, 19);
  float next_x, next_y;
  BTN_subwin(0.0f, 13, -1.0f, -1.0f, -1.0f, -1.0f, "", &next_x, &next_y);

  // G follows the parameter and the radius; the field below shows it, and
  // an edit there lasts until the next frame only.
  con.lcl_g = con.planet_mu / (con.planet_rad * con.planet_rad);
  if (BTN_action(300.0f, 365.0f, 0, 0, "Set to Earth Standard")) set_planet_specs(0);
  if (BTN_action(300.0f, 315.0f, 0, 0, "Set to Mars Standard")) set_planet_specs(1);
  BTN_flt_range(250.0f, 265.0f, &con.lcl_g, 8, 4, 0.0f, 9999.9999f,
                "G|(m/s, controlled by planet mu and radius)");

  float       mu_shown  = con.planet_mu / MU_UNIT;
  float       rad_shown = con.planet_rad / RAD_UNIT;
  const float mu_was    = mu_shown;
  const float rad_was   = rad_shown;
  BTN_flt_range(100.0f, 365.0f, &mu_shown, 6, 5, 0.0f, 9.99999f, "planet mu|(x10^14)");
  BTN_flt_range(100.0f, 315.0f, &rad_shown, 6, 0, 0.0f, 999999.0f, "planet radius|(km)");
  BTN_flt_range(100.0f, 265.0f, &con.planet_mu_air, 8, 7, 0.0f, 9.9999999f, "viscosity of air");
  BTN_flt_range(100.0f, 215.0f, &con.planet_rho_water, 4, 0, 0.0f, 9999.0f, "density of water|(kg/mmm)");
  BTN_flt_range(100.0f, 165.0f, &con.sl_T_cel, 4, 0, -9999.0f, 9999.0f, "temperature at sea level|(deg C)");
  BTN_flt_range(100.0f, 115.0f, &con.sl_P_pas, 8, 0, 0.0f, 99999999.0f, "pressure at sea level|(pascals)");
  BTN_flt_range(100.0f, 65.0f, &con.sl_r_met, 8, 4, 0.0f, 9999.9999f, "density of air at sea level|(kg/mmm)");

  // Only a value the field changed (an edit or its clamp) is written back:
  // a stored one keeps its last bits, which the unit change would round.
  if (mu_shown != mu_was) con.planet_mu = mu_shown * MU_UNIT;
  if (rad_shown != rad_was) {
    if (rad_shown * RAD_UNIT >= LEAST_RADIUS_M) con.planet_rad = rad_shown * RAD_UNIT;
  }
}
