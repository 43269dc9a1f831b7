// skycons.h -- sky, fog and light colours.
// Runs: main thread. Placeholder: holds the fields that have values before
// the entry point; the rendering engine fills the class.
#pragma once

#include <cstdint>

class skyc_class {
public:
  float   lite_rat_on_priv      = 0.0f;  // how far the lights are on, ratio
  int32_t car_lites_on_priv     = 0;     // car lights on
  int32_t plane_lites_on_priv   = 0;     // aircraft lights on
  int32_t runway_lites_on_priv  = 0;     // runway lights on
  int32_t cockpit_lites_on_priv = 0;     // cockpit lighting on

  int cockpit_lites_on() const { return cockpit_lites_on_priv; }  // non-zero while the cockpit lighting is on
  // Whether the lights of 'code' are on: randrat[code mod 10000] below
  // lite_rat_on_priv, so that lights come on one by one as it gets dark.
  bool any_lites_on(int code) const;
  // Reads the sky and light colours of the current planet.
  void conditions_init();
};
