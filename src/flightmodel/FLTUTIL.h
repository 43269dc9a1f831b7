// FLTUTIL.h -- small flight-model helpers: the tip-rocket predicate, the
// supply of the electrical buses and the clamped interpolation.
// Runs: main thread. Reads veh, flt, stg; writes nothing.
#pragma once

// 1 when engine e (0 to 7) of aircraft slot p is a rotor-tip rocket (kind 7).
int en_is_tip(int p, int e);

// The supply of electrical bus 0 or 1 of the user's aircraft, 0 to 1: over
// the engines (at least one), the batteries' volts while the battery switch
// is on, else N1 / 15 of each turbine (kinds 2, 4, 5, 8) whose generator is
// on. Bus 0 has nothing while electrics 1 (failure 372) have failed, bus 1
// while both electrics (372 and 373) have. Callers count above 0.1 as
// powered.
float tot_volt_avail(int bus);

// Linear interpolation through (x1, y1) and (x2, y2) at x, kept between y1
// and y2, so an x beyond either end gives that end's y; the mean of y1 and y2
// when x1 equals x2. A NaN anywhere comes back as NaN. Safe on a worker: a
// pure function.
float interp(float x1, float y1, float x2, float y2, float x);
