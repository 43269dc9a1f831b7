// wind.h -- the wind layers and turbulence.
// Runs: main thread. Placeholder: holds the fields that have values before
// the entry point, and the airflow the flight model asks for, so far that of
// still air.
#pragma once

class wind_class {
public:
  float totl_os_x = 0.0f;  // accumulated turbulence offset along x
  float totl_os_y = 0.0f;  // accumulated turbulence offset along y
  float totl_os_z = 0.0f;  // accumulated turbulence offset along z
  float totl_os_t = 0.0f;  // accumulated turbulence time

  // Velocity of the air relative to the user's aircraft at the point
  // (x_acf, y_acf, z_acf) in aircraft axes, returned in aircraft axes (m/s).
  // In still air it is the aircraft's own velocity (flt[0].vx, vy, vz),
  // reversed and turned by its attitude, the same at every point.
  void ret_wind_acf(float x_acf, float y_acf, float z_acf, float* wind_x_acf, float* wind_y_acf, float* wind_z_acf);
};
