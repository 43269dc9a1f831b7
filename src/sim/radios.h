// radios.h -- the user's radios in the in-flight world step: marker
// beacons, station reception of NAV 1, NAV 2, the ADFs and the DME radio,
// the GPS direct-to leg, the bearings and needle deflections, and the DME
// read-outs.
// Runs: main thread, once a frame while flying, in this order:
// update_radio_reception, update_gps_leg, update_nav_indications,
// update_dme_readouts.
// Reads flt[0], veh[0], vec_nav, nav_hash, vec_fix, vec_apt, env, con, mnw,
// stg, net. Writes nav (the radio slots, marker flags), stl.nav_name and
// this module's globals below; the glide-slope alert plays sound 50.
#pragma once

#include "core/hl_types_nav.h"

// Per radio slot (index as nav), rebuilt every frame from the reset: the
// squared distance of the station accepted so far this frame (squared
// degrees, 999 when none) and how weak its signal is (0 strong to 1 at the
// edge of its range), for the bearing, glide-slope and DME pairs; and
// whether a localizer course was taken this frame.
extern float sqr_minrange_hdef[NAV_RECEIVERS];
extern float sqr_minrange_vdef[NAV_RECEIVERS];
extern float sqr_minrange_dme[NAV_RECEIVERS];
extern float sig_wander_hdef[NAV_RECEIVERS];
extern float sig_wander_vdef[NAV_RECEIVERS];
extern float sig_wander_dme[NAV_RECEIVERS];
extern int   got_any_course[NAV_RECEIVERS];

// Marker flags (cleared on the ground), the reset of every slot not fed
// from the network, the receivers whose failure (17 to 20, 22) is not
// failed, then update_FMS(0) when the aircraft carries a flight-management
// unit.
void update_radio_reception();
// The NAV receiver of slot n (0, 1 or 5): VOR, localizer, glide slope and
// DME on nav.Nfreq[n]. Any other n does nothing.
void handle_nav(int n);
// The ADF receiver of slot n (2 or 3): beacons on nav.Nfreq[n]. Any other n
// does nothing.
void handle_adf(int n);

// The GPS direct-to leg (GPS slot 4): destination by nav.gps_type,
// distance, bearing, the leg and its cross-track deviation. Nothing while the
// GPS comes from the network or failure 21 is failed.
void update_gps_leg();

// Bearings with their wander, relative bearings, ADF tilt, course and
// glide-slope deflections with the approach alert (only with the avionics
// powered), then the decay of unpowered deflections.
void update_nav_indications();
// The needle wander noise of radio offset o at mnw.totl_time: -1 to 1,
// smooth over about a second; any time (huge, negative, not finite) gives
// a value in range.
float nav_wander_noise(int o);

// Distance, ground speed and time to the DME of every slot but the GPS.
void update_dme_readouts();

// Tests only: the statics back to a first call (previous DME distances,
// the GPS leg, the approach state). WORLD_test_reset calls it too.
void RADIO_test_reset();
// Tests only: the approach state of the glide-slope alert.
int RADIO_test_in_the_pipe();
