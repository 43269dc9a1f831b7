// p_standard_8.h -- the standard flight instruments: attitude indicators with
// the flight director's cues, altimeters with their baro knobs, slip balls,
// turn needles and coordinators, directional gyros and vertical-speed
// indicators.
// Runs: main thread, inside the panel pass (the EFIS element drawer calls
// update_art_horiz for 236 and 237, update_VVI for 239).
#pragma once

// ---------------------------------------------------------------------------
// Drawers of the current slot (the instrument context says which type)
// ---------------------------------------------------------------------------

// Attitude indicators 520 to 532, 236 and 237. Another type is the fatal
// "Bad AH type!". The director smoothing and the OFF-flag swing are shared
// by every horizon drawn; each call advances them once.
void update_art_horiz();
// Altimeters 533 to 542 and their baro knobs (0.005 in a click, 0.05 in/s
// held, the setting held to 0..35 in). Another type is "Bad altimeter type!".
void update_altitude();
// Slip balls 548 to 550.
void update_slip();
// Turn needle 547.
void update_needle();
// Turn coordinator 546.
void update_turn();
// Directional gyros 554 to 556 (card, bug, drift and bug knobs) and the
// heading strip 665.
void update_DG();
// Vertical-speed indicators 571 to 580 and the EFIS element 239; the bug
// knob of 573 to 575 steps 100 fpm a click, 1000 fpm/s held, held to
// -9999..9900. Another type is "Bad VVI type!".
void update_VVI();

// ---------------------------------------------------------------------------
// Scales (pure: read only veh[0]'s calibration where said)
// ---------------------------------------------------------------------------

// The needle of the round vertical-speed dial 'type' (571 to 579) for a
// rate in fpm, degrees clockwise from the 9 o'clock rest, -Af..Af; 0 for
// another type or a rate that is not a number.
float VVI_round_angle(int type, float fpm);
// The needle of the EFIS element 239 for a rate in fpm: the aircraft's own
// calibration (entry 2) when set, else the built-in scale (-63..63).
float VVI_el_angle(float fpm);
// The angle of pointer 'which' (0 the 100-ft, 1 the 1000-ft, 2 the
// 10 000-ft) of an altimeter at 'h_ft': one turn per 1000, 10 000 and
// 100 000 ft, or the aircraft's own calibration (entry 3). Not wrapped.
float ALT_pointer_angle(int which, float h_ft);
// The middle strip row of 541's airspeed strip at a shown speed: 24 + 0.4
// speed held to 24..244.
float ALT_541_strip_row(float speed);
// The pitch scale of a horizon type, instrument pixels per degree of
// pitch; 0 when its tape row spans no value range (or is not finite) and
// for the globe.
float AH_pitch_scale(int type);

// Tests only: the smoothed director commands and the OFF-flag angles of the
// horizons (vacuum, electric), and their reset to the start of a run.
float AH_test_phi_fd();
float AH_test_the_fd();
float AH_test_flag_angle(int gyro);
void  AH_reset_state();
