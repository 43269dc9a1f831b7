// 2_math_frame.h -- the standard atmosphere of Earth and Mars. The cloud
// grid's index helpers, declared with clou_class (render/clouds.h), are
// defined beside it in 2_math_frame.cpp.
// Runs: main thread (at aircraft load and in the world step). Reads con and
// env.planet; only set_local_atmosphere writes (con's local atmosphere).
#pragma once

// Standard air density in kg/m^3 at 'h_mtrs' metres for planet 0 (Earth) or
// 1 (Mars; any other planet counts as Earth), interpolated linearly in the
// planet's table. A height exactly on a table altitude takes the segment
// below it; below the first altitude the first density holds, above the last
// the last (0). Safe on a worker: reads only the conversion factors of con.
float find_standard_rho(int planet, float h_mtrs);

// Temperature in degrees C at 'h_mtrs' metres on env.planet, shifted by the
// day's sea-level temperature (con.sl_T_cel against the standard day's).
// Earth: 15 C at 0 m falling to -56.5 at 11019 m (the line continues below
// 0 m), -56.5 to 25100 m, rising to -2.5 at 47350 m, -2.5 to 53445 m,
// falling to -92.5 at 80772 m, -92.5 above. Mars: -60.15 to 5000 m, falling
// to -131.15 at 40000 m, -131.15 above. Any other planet: 0.
float find_temp_cel(float h_mtrs);

// The day's sea-level air density over the standard day's, for env.planet:
// (sl_P_pas / P_std) / ((sl_T_cel + 273.15) / T_std), each quotient rounded
// to single precision before the division. 1 for any other planet.
float find_current_rho_rat();

// The local atmosphere of the user's aircraft at elevation 'ele_mtrs' above
// sea level and local height 'y_mtrs' (the world step's, once per frame):
// con.lcl_g, lcl_T_cel, lcl_r_met (standard density times the day's ratio),
// lcl_P_pas, lcl_sig (density over 1.225) and lcl_a (speed of sound).
void set_local_atmosphere(double ele_mtrs, double y_mtrs);
