// pln_build_geo.h -- the drawable geometry of wings and blades, built from
// their planform; for now the chord ratio of their control surfaces, which
// the flight model reads as well.
// Runs: main thread. Reads veh; writes nothing.
#pragma once

// The chord of control surface 'control' of wing slot en of aircraft p at
// span position el (in elements from the root, a fraction inside an element)
// as a fraction of the wing's local chord there. Codes: 1, 2 ailerons,
// 3, 4 spoilers, 5 yaw brake, 6 and 24 elevators, 7, 8 rudders, 9, 10 flaps,
// 12 speed brake; any other code gives 0. The surface's own chord runs
// linearly between its root end (its _elR element, _cratR of the wing chord
// there) and its tip end (_elT, _cratT), extrapolated outside them; the mean
// of the two end chords when both ends are the same element. A wing without
// chord at el gives 0.
float control_crat(int p, int en, float el, int control);
