// 2_math_frame.h -- the standard atmosphere of Earth and Mars.
// Runs: main thread (at aircraft load and in the world step). Reads con;
// writes nothing.
#pragma once

// Standard air density in kg/m^3 at 'h_mtrs' metres for planet 0 (Earth) or
// 1 (Mars; any other planet counts as Earth), interpolated linearly in the
// planet's table. A height exactly on a table altitude takes the segment
// below it; below the first altitude the first density holds, above the last
// the last (0). Safe on a worker: reads only the conversion factors of con.
float find_standard_rho(int planet, float h_mtrs);
