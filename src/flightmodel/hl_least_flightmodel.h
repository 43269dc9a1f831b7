// hl_least_flightmodel.h -- what the propulsion needs of the ground-effect
// model before that model is in: the height of a rotor disc or lifting
// surface above the ground.
// Runs: main thread. Reads veh[0], flt[0]; writes nothing.
#pragma once

// Height (m) above the ground under the centre of gravity of the reference
// point of wing slot en (0 to 55): a propeller slot's disc centre when the
// disc lies closer to horizontal (vert_disc_cyclic above 45 degrees, side
// tilt below 45), a lifting surface's mid-span point when its dihedral is
// below 45 degrees. Exactly 0 for any other slot (no ground effect).
float ret_ge_hgt_mtrs(int en);
