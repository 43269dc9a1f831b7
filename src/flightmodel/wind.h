// wind.h -- the wind layers and turbulence: the wind at the user's aircraft
// and the motion of the air at any point.
// Runs: main thread. per_cycle once per frame from the world step, before
// the local atmosphere; the flight model asks ret_wind_acf for every element.
// Reads: atm, flt[0], env, ren, mnw, veh[0], stg, randrat, lookup_sin/cos.
// Writes: wind, clou (the cloud field's origin drifts), soun (wind-shear alert).
#pragma once

// wind_class: one global instance, wind, built before the entry point with
// the values below and put back to them by the shut-down (SIM_forget_run).
// Speeds m/s, directions degrees, world axes y up; a wind from true
// direction d moves the air along (-sin d, 0, cos d).
class wind_class {
public:
  float totl_os_x = 0.0f;  // m, offset of the turbulence field: air-mass travel plus a slow wander
  float totl_os_y = 0.0f;
  float totl_os_z = 0.0f;
  float totl_os_t = 0.0f;  // s, phase of the turbulence field (flight-model time accumulated)

  float base_wndspd_kts = 0.0f;  // wind speed of the layers at the aircraft's altitude
  float base_wnddir_mag = 0.0f;  // direction the wind comes from there, degrees magnetic
  float base_shrspd_kts = 0.0f;  // gust (shear) speed amplitude there
  float base_shrdir_deg = 0.0f;  // gust direction swing amplitude there
  float base_trblnc_lev = 0.0f;  // turbulence level there
  float final_X_msc     = 0.0f;  // wind velocity at the aircraft, world axes
  float final_Y_msc     = 0.0f;
  float final_Z_msc     = 0.0f;
  float final_dir_true  = 0.0f;  // direction the horizontal wind comes from, 0 to 360 true
  float final_spd_msc   = 0.0f;  // horizontal wind speed, 0 to 999
  float final_trb_rat   = 0.0f;  // turbulence amplitude factor of ret_wind_wrl

  // Once per frame: blends the layers to the aircraft's altitude, adds
  // gusts, microbursts, thermals and ridge lift, moves the turbulence field
  // with the air mass and drifts the cloud field with the wind at cloud
  // height.
  void per_cycle();

  // The five layer values at h metres above sea level: layer 0's at or
  // below it, layer 2's above it, linear between (directions as plain
  // numbers). Reads only atm.
  void ret_wind_stats(float h, float* wndspd_kts, float* wnddir_mag, float* shrspd_kts, float* shrdir_deg,
                      float* trblnc_lev);

  // Wind velocity at a world point: the final wind plus a frozen field of
  // sinusoids of 60 m wave length that moves with the turbulence offsets, so
  // that neighbouring points feel different gusts.
  void ret_wind_wrl(float x, float y, float z, float* wind_x_wrl, float* wind_y_wrl, float* wind_z_wrl);

  // Velocity of the air relative to the user's aircraft at the point
  // (x_acf, y_acf, z_acf) in aircraft axes, returned in aircraft axes.
  // Allocates nothing: it runs for every wing and blade element.
  void ret_wind_acf(float x_acf, float y_acf, float z_acf, float* wind_x_acf, float* wind_y_acf, float* wind_z_acf);
};

// Puts the state per_cycle keeps between frames (gusts, bursts, offsets,
// ridge lift) back to its start, all 0: the shut-down and the tests.
void WIND_test_reset();
