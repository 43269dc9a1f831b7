// wind.h -- the wind layers and turbulence.
// Runs: main thread. Placeholder: holds the fields that have values before
// the entry point; the flight model fills the class.
#pragma once

class wind_class {
public:
  float totl_os_x = 0.0f;  // accumulated turbulence offset along x
  float totl_os_y = 0.0f;  // accumulated turbulence offset along y
  float totl_os_z = 0.0f;  // accumulated turbulence offset along z
  float totl_os_t = 0.0f;  // accumulated turbulence time
};
