// stability_probe.h -- the static and rotary stability derivatives of the
// user's aircraft, by central differences on the flight-model sub-step at a
// frozen flight state, for the whole aircraft and split by surface (wing,
// horizontal tail, fin, and the rest: fuselage, propeller, the sections'
// own pitching moments).
// Runs: main thread of the test. Reads and restores flt[0], fms, prs; calls
// set_vel_flight with a vanishing period.
#pragma once

#include <array>

namespace fidelity {

// The parts the derivatives are split into.
enum Part { WHOLE = 0, WING, HTAIL, FIN, REST, PARTS };
extern const char* const kPartNames[PARTS];

// Per radian (rates: per unit of the non-dimensional rate p b / 2V, q c /
// 2V, r b / 2V); main-wing reference area, span and mean chord.
struct Derivatives {
  std::array<float, PARTS> CL_a{}, Cm_a{}, Cn_b{}, Cl_b{}, Cm_q{}, Cl_p{}, Cn_r{};
  float S_m2 = 0, b_m = 0, c_m = 0;  // the reference
  float kias = 0, alpha_deg = 0;     // the state they were taken at
};

// The derivatives at the user's aircraft's present state (the state is put
// back afterwards). The downwash settles over a few sub-steps at each
// offset, so Cm_a is the settled one.
Derivatives measure_derivatives();

}  // namespace fidelity
