// cockpit_sounds.h -- the tail of the user aircraft's step: the Morse
// identifier of the station on the audio panel, background radio chatter,
// the air-traffic-control pacing and the aural warnings with the marker
// lights.
// Runs: main thread, once a frame from PLANE_math_in_flight(0) while the
// avionics switch is on and bus 0 has power.
// Reads veh[0], flt[0], nav, stg, mnw, msc, stl, atc, fpl, env, con.
// Writes nav's marker lights and mute flags, flt[0].lo_rotor_warning, the
// sound slots through soun.SOUND_set, and mors.
#pragma once

#include "core/hl_types_nav.h"

constexpr int MORS_ELEMENTS = 20;  // four letters of at most four elements, and a pause each

// One identifier as a timed list of dots and dashes. One instance, mors,
// zero at program start; never cleared after.
class mors_class {
public:
  int   type_snd[MORS_ELEMENTS];  // 0 none or pause, 1 dot, 2 dash; 0 once played
  int   crt_n;                    // elements written so far while building
  float time_snd[MORS_ELEMENTS];  // s of mnw.real_time: when each element plays
  int   end_n;                    // index of the last element (the last pause)

  // Builds a new list from the receiver on the audio panel (not the GPS)
  // when the aircraft has marker-beacon equipment and 3 s have passed since
  // the last list's last pause; then plays every element whose time has
  // passed (sound 65 a dot, 66 a dash).
  void manage();
  ~mors_class() {}
};
extern mors_class mors;

// The Morse identifier, then chatter, ATC calls, ground-proximity voice,
// altitude callouts, marker lights and tones, stall and gear horns, low
// rotor, in that order.
void cockpit_sounds_and_atc();

// Tests only: the statics back to a first call (chatter timer, below-height
// flags, last marker lights and horns) and mors zeroed.
void COCKPIT_test_reset();
