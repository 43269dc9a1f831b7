// indications.h -- the cockpit's air-data, turn and compass indications and
// the four attitude-and-heading gyros of the user's aircraft, one sub-step
// at a time.
// Runs: main thread, inside each half-step of update_with_fullsim2.
// Reads flt[0], veh[0], nav, con, env, stg, mnw. Writes flt[0]'s
// indications, gyro supply and spin, and the gyro drift.
#pragma once

// Inclinometer, airspeed, altimeter, vertical speed and turn indications of
// both sides with their pitot and static failures, the compass, and the
// drift of gyros 0 and 1 (one random draw each).
void update_indications();
// The supply of the four gyros (two vacuum sides, two buses with the
// inverters), then manage_gyro(0) to manage_gyro(3).
void update_gyros();
// Spin and indications of gyro g (0 to 3); while the flight's first frames
// last, new tumble errors are drawn first.
void manage_gyro(int g);

// Tests: forgets the pitot and static references and the tumble errors.
void SIM_test_reset_indications();
// Tests: the tumble errors of gyros 0 and 1 (pitch, roll), degrees.
void SIM_test_tumble_errors(float the_err[2], float phi_err[2]);
