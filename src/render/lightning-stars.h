// lightning-stars.h -- lightning strikes and the star field.
// Runs: main thread. Placeholder: holds the fields that have values before
// the entry point; the rendering engine fills the classes.
#pragma once

class ligt_class {
public:
  float strike_distance_mtr = 0.0f;  // distance of the current strike, metres
  float strike_stop_time    = 0.0f;  // time the current strike ends, seconds
  float strike_alpha        = 0.0f;  // brightness of the current strike
};

class star_class {
public:
  // Builds the star field of the current planet.
  void star_build();
  // Draws the star field as points in the current model-view; colours scale
  // with 'brightness', the point size follows 'ratio'.
  void star_plot(float brightness, float ratio);
};
