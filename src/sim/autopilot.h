// autopilot.h -- the flight-control computer of the user's aircraft: mode
// entry and captures, the director and servo laws, the autothrottle, the
// stability augmentation, trims and surface positions, and the automation
// of brakes, levers and propellers; the single-lever throttle and the
// Mach-to-airspeed helper.
// Runs: main thread, inside the frame. Reads veh, flt, mnw, net, stg, con,
// nav; writes nav (modes, targets, bars), flt[p] (FC_*, trims, levers,
// propellers) and mnw.AS_*, stg (brakes).
#pragma once

// The autopilot of aircraft p (the user's, slot 0), once a frame, last in
// the control step. In order: navigation source and side, console default
// modes, modes entered since the last call (target syncs, throttle nudges,
// cancellations), captures and losses, the knots/Mach changeover, the
// director and servo laws with the autothrottle, the surface stage
// (ap_stability_trims_surfaces), then touchdown, brake, linkage, engine and
// propeller automation and the throttle jams (ap_levers_and_props).
void update_autopilot(int p);

// The altitude alerter the panel's autopilot instruments call while drawing:
// sounds the alert tone when closing through 1000 ft and through 50 ft of
// the selected altitude in modes 15 and 16; 1 for 2 s after each tone.
int alt_BEEP();

// Step 8 of update_autopilot: touchdown automation and auto-brakes, steering
// by differential braking, linkages, per-engine flags, the helicopter
// governor, the propeller governor and last the throttle jams.
void ap_levers_and_props(int p);

// Tests and the flight reset: every autopilot static back to its start
// value (previous modes 0, integrators 0, alerter at -9999, idle flag 1).
void AP_test_reset();
// The statics of ap_levers_and_props alone (AP_test_reset calls it).
void ap_levers_test_reset();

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
