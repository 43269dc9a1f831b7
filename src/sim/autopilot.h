// autopilot.h -- the single-lever throttle, the Mach-to-airspeed helper and
// the last stage of the autopilot: stability augmentation, trims and the
// flight-control positions the flight model and the drawing read.
// Runs: main thread, inside the frame. Reads veh, flt, mnw, net, stg, con;
// writes flt[p] (FC_*, trims) and mnw.AS_*.
#pragma once

// The autopilot of aircraft p, once a frame after the control step. Until
// the autopilot lands its least form (hl_least_sim.cpp) filters the speed,
// fades the angles, takes the rates and the gain schedule, and runs
// ap_stability_trims_surfaces with no servo commands.
void update_autopilot(int p);

// One lever position (0 to 1) of an aircraft whose engine speed follows the
// throttle: the throttle value and the prop-lever value (both 0 to 1). The
// outputs may alias the lever.
void auto_set_thro_prop(float lever, float* throttle_out, float* prop_out);

// Indicated airspeed in knots of Mach 'mach' in the local air.
float kias_with_mach(float mach);

// What the autopilot's laws hand the surface stage each call: the filtered
// speed, the faded angles of attack and sideslip and the rates, the
// stability gain 1/q, and the three servo commands (fractions of full
// deflection). 'vert_engaged': the servos fly a vertical law (the pitch servo
// then runs the trim).
struct ap_surface_input {
  float v_act_kts    = 0.0f;
  float alpha_f      = 0.0f;  // alpha faded below 10 kt, degrees
  float beta_f       = 0.0f;
  float alpha_f_rate = 0.0f;  // degrees/s
  float g_nrml_rate  = 0.0f;  // g/s
  float stab_gain    = 1.0f;  // 1/q
  float servo_ptch   = 0.0f;
  float servo_roll   = 0.0f;
  float servo_hdng   = 0.0f;
  int   vert_engaged = 0;
};

// Stability terms (mnw.AS_*), trims and the positions FC_ptch, FC_roll,
// FC_hdng of aircraft p for a step of mnw.prd_FM. The network's augmentation
// or surface positions (net.getting_astab, getting_flightcons) skip their
// stage; the trims are always kept in their limits.
void ap_stability_trims_surfaces(int p, const ap_surface_input& in);
