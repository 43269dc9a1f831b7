// FLTUTIL.h -- small flight-model helpers: the tip-rocket predicate and the
// supply of the electrical buses.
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
