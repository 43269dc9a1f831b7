// INITPLN_e.h -- the span efficiency of a lifting surface from its planform,
// for the finite-wing build-up of the aircraft load.
// Runs: at aircraft load, main thread. Reads and writes no global record.
#pragma once

// The span efficiency (Oswald factor) for aspect ratio 'aspec', washout
// 'washo' (root incidence minus tip incidence, degrees), quarter-chord sweep
// 'sweep' (degrees) and taper ratio 'taper' (tip chord over root chord),
// interpolated linearly in a fixed table over 1 to 60, 0 to 5, -40 to 70 and
// 0 to 1. An input beyond its axis counts as the nearest end; a NaN input
// falls in the axis's first interval.
float ret_e(float aspec, float washo, float sweep, float taper);
