// integ_puffs.h -- the puffs an aircraft makes: exhaust smoke and
// contrails from its engines, spray from its thrust points over wet ground,
// smoke from the user's take-off rockets and spray from a water bomber's
// dump.
// Runs: main thread, once per aircraft in each frame (PLANE_math_in_flight).
#pragma once

// Puff kinds this step starts (spawn_puff's colour code, which plot_puffs
// reads as the puff's behaviour).
constexpr int PUFF_WATER_DUMP   = 15;  // dumped water
constexpr int PUFF_JATO         = 17;  // take-off rocket smoke
constexpr int PUFF_SPRAY        = 19;  // thrust-point spray off wet ground
constexpr int PUFF_EXHAUST      = 20;  // exhaust smoke
constexpr int PUFF_DENSE        = 21;  // dense smoke: rocket exhaust, smoke system or engine fire
constexpr int PUFF_CONTRAIL     = 22;  // condensation trail
constexpr int PUFF_SPRAY_REV    = 24;  // spray of a thrust point in reverse
constexpr int PUFF_REVERSE_STEP = 5;   // an engine in reverse turns 20, 21, 22 into 25, 26, 27

// Exhaust smoke, contrails, ground spray, JATO smoke and water-dump spray
// of aircraft p (0 the user), once every 0.025 s (mnw.puff40); any other
// call, or a p outside the aircraft slots, emits nothing. Engine and
// thrust-point counts are taken within the design record's engine slots.
void aircraft_puffs(int p);
