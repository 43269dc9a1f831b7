// FLTCALC.h -- the flight model of the user's aircraft: one sub-step of the
// force and moment build-up with its integration, ground effect, the wing
// elements, downwash, the element force from the airfoil tables, the
// control-surface effect, bodies, gear and chute drag, and the force report.
// Runs: main thread, twice per frame from the user's aircraft step.
// Reads: veh[0], flt[0], con, mnw, stg, msc, wind.  Writes: flt[0] (forces,
// moments, accelerations, rates, velocities, per-wing and per-gear state),
// fms, the flight-model log cyc while mnw.cyc_out is set.
//
// Axes: x right, y up, z aft, about the centre of gravity. Forces: axial
// positive aft, side positive right, normal positive up; moments L roll
// (positive right), M pitch (positive nose up), N yaw (positive nose right).
#pragma once

#include <cstdint>

#include "flightmodel/hl_inline.h"

// ---------------------------------------------------------------------------
// [SECTION] State kept between sub-steps
// ---------------------------------------------------------------------------
// fm_state_struct: what the sub-steps of the user's aircraft keep from one
// call to the next. Zero at start-up and again after each run's shut-down,
// not reset when another aircraft is loaded (only aircraft 0 is flown
// through it). Written only by set_vel_flight and the force sources it
// calls.
constexpr int FM_DOWNWASH_SLOTS = 95;
constexpr int FM_WING_SLOTS     = 56;  // flt[0].wing, blade sets and lifting surfaces

struct fm_state_struct {
  float   o_A, o_B;                                       // alpha, beta of the previous sub-step, degrees (predictor)
  float   o_P, o_Q, o_R;                                  // Prad, Qrad, Rrad of the previous sub-step, rad/s
  float   A_use, B_use, P_use, Q_use, R_use;              // predicted values, read only by the cycle dump
  float   btime1, btime2, btime3;                         // phases of the tow-wake bumps
  float   running_Rdot;                                   // filtered yaw acceleration of the low-speed yaw hold
  float   braking_red;                                    // contact: brake reduction
  float   wheel_rotation[10];                             // contact: wheel turn per gear
  int32_t down[10];                                       // contact: gear on the ground
  // Contact, what meets the ground this sub-step: a lowered wheel touches
  // (down and locked, or fixed gear); a tip of the wings (slots 8 to 15)
  // lies below the surface; the rest of the airframe does (a body
  // underside, the tip of a tail or other surface, or a wheel that is not
  // down touching from its well). Below the surface counts whether the
  // point's spring pushes or not: a part without one sinks in. Only the
  // ground branch sets them; on water all three stay 0.
  int32_t wheels_down, wing_down, airframe_down;
  float   time_last_play, anchor_x, anchor_z;             // contact and water state
  float   ramp_up, prev_len;                              // winch ramp, slung-load line length, m
  float   dx_acf_old, dy_acf_old, dz_acf_old, t_acf_old;  // catapult
  float   downwash_from[FM_DOWNWASH_SLOTS];               // per wing slot, the downwash it shed this sub-step
                                                          // (zeroed before the element loop, read after it)
  // The braked wheel at rest (contact), per gear: the most the brake holds
  // this sub-step (N, 0 with the brake off), the tyre's peak (static)
  // friction coefficient on the surface under the aircraft before the
  // weather, the tyre's state (0 free, 1 holding, 2 let go and sliding),
  // and how far it has been pushed forward along itself since it took
  // hold (m).
  float   brake_hold_n[10];
  float   brake_hold_co[10];
  int32_t holding[10];
  float   hold_fwd_m[10];
  // Per wing slot: its force_XYZ is all 0 since the last sub-step's clear
  // and nothing has written it since (the element loop, the blade stations
  // and apply_thrust set it back to 0). All 0 after a reset, so the first
  // sub-step clears every slot; a record written by anything else is
  // cleared only after such a reset.
  int32_t forces_zero[FM_WING_SLOTS];
};
extern fm_state_struct fms;

// ---------------------------------------------------------------------------
// [SECTION] The sub-step
// ---------------------------------------------------------------------------
// One sub-step of the user's aircraft: builds every force and moment from
// veh[0] and flt[0], turns them into accelerations and advances P, Q, R and
// vx, vy, vz by mnw.prd_FM (already halved by the caller). iter 0 is the
// first sub-step of a frame (engines burn fuel only then), 1 the second.
// Position, attitude, alpha, beta, airspeed and Mach are the caller's.
// A source whose totals come out NaN or infinite is taken as 0 (logged on
// "Error.out" with its name); mass and inertias below a small positive floor
// are taken at the floor, so the state stays finite.
void set_vel_flight(int iter);

// Adds a point mass dm (kg, may be negative) at arm (x, y, z) to m_total and
// the three inertias of flt[0], and the moment the offset mass makes under
// the load factors of the previous sub-step. With the cycle dump on it
// writes one line and the new L, M, N.
void inc_mass_mi(float x, float y, float z, float dm, const char* comment);

// A force (Fside, Fnrml, Faxil) at arm (x, y, z) adds its moment to
// flt[0].L, M, N: L += Fside y - Fnrml x; M += Faxil y - Fnrml z;
// N += Faxil x - Fside z. Every force source uses it.
void add_moment_at(float fside, float fnrml, float faxil, float x, float y, float z);

// An aerodynamic force given as drag D (along the relative wind, positive
// aft), side force S and lift Lf, at arm (x, y, z): turned into aircraft axes
// with the aircraft's alpha and beta (flt[0].sin_alph ...), added into the
// aerodynamic totals and, by add_moment_at, into L, M, N.
void add_wind_axis_force(float D, float S, float Lf, float x, float y, float z);

// ---------------------------------------------------------------------------
// [SECTION] Lines, arresting wire and catapult (FLTCALC_lines.cpp)
// ---------------------------------------------------------------------------
// The line from (x1, y1, z1) to (x2, y2, z2), world metres: its vector
// (dx, dy, dz) = end 2 - end 1, its length, and its angle above the user's
// aircraft's longitudinal axis in degrees (atan2 of the up component over
// the forward one, in aircraft axes).
void line_getlenang(float x1, float x2, float y1, float y2, float z1, float z2, float* dx, float* dy, float* dz,
                    float* len, float* ang);
// The pull ten (N) along the world vector (dx, dy, dz) of a line of length
// len (taken as at least 1 m) turned into aircraft axes (fxt side, fyt
// normal, fzt axial) and added to the propulsive totals of flt[0], with
// its moment at arm (x, y, z).
void line_getforces(float ten, float len, float x, float y, float z, float dx, float dy, float dz, float* fxt,
                    float* fyt, float* fzt);
// Step 9: the tow rope or winch cable while a tow or winch launch waits or
// runs (the winch may let go: steep cable, weak link), and the slung load
// while one hangs (its velocity env.jet_vel advanced by mnw.prd_FM).
void tow_winch_and_sling();
// Step 14: the arresting wire while stg.wired, the catapult while it waits
// or runs (it ends itself as the stroke time passes).
void wire_and_catapult();
// Step 19: random roll, pitch and yaw accelerations while the towed
// aircraft flies within 4 degrees of the tow plane's wake.
void tow_wake_bumps();

// ---------------------------------------------------------------------------
// [SECTION] Ground effect, downwash and lift centroids
// ---------------------------------------------------------------------------
// Height in metres above the ground under the centre of gravity (taken as
// level) of wing slot en's reference point: the middle of the span of a
// lifting surface (8 to 55) of less than 45 degrees dihedral, the hub of a
// rotor disc (0 to 7) tilted more than 45 degrees up and less than 45
// sideways. Exactly 0 for any other slot (and for en outside 0..55); may be
// negative. With the cycle dump on it writes one line per slot that counts.
float ret_ge_hgt_mtrs(int en);

// Step 4: CL_grndeffect, CD_grndeffect, wash_grndeffect of every wing slot,
// 1 out of ground effect (height 0 or less, pylons 40 to 55, absent slots).
// 'wings' (here and in the steps below that take it) is wings_present(0):
// the sub-step works it out once for all of them.
void ground_effect_ratios(uint64_t wings = wings_present(0));

// Step 11: the downwash each surface 8 to 39 gets from those ahead of it for
// the next sub-step (none from Mach 1), and the weight Q_centroid_loc of each
// station of every present slot from where along the span its dynamic
// pressure acts (1 at or inside mid-span, 0 at the tip; 1 for a slot
// without element area).
void downwash_and_centroids(uint64_t wings = wings_present(0));

// ---------------------------------------------------------------------------
// [SECTION] Bodies, gear, speed brakes and chute
// ---------------------------------------------------------------------------
// Lift, side force and drag (N, wind axes) of a body of frontal, side and
// top area s_frn, s_sid, s_top (m^2) and zero-lift drag coefficient cd_0 (on
// the frontal area) in air of speed v_msc (m/s), at angle of attack
// alph_rad, sideslip beta_rad and total angle angl_rad to the wind, in the
// local atmosphere of con. Subsonic model: lift-type below 10 degrees angle
// of attack, cross-flow from 30, compressibility held at its Mach 0.8 value
// with a rise beyond. Zero speed gives zero forces. Safe on a worker.
void get_body_coeffs(float s_frn, float s_sid, float s_top, float cd_0, float v_msc, float alph_rad, float* sublift,
                     float beta_rad, float* subside, float angl_rad, float* subdrag);

// Step 12: every present body 56 to 94 (subsonic model, or surface panels
// from the speed of sound, Mach taken at least 1.5; jet and rocket nacelles
// without drag), the extended gear, the fuselage speed brakes and the drag
// chute, into the aerodynamic totals; advances the chute's deployment and
// line direction (stg) by mnw.prd_FM. 'bodies' is bodies_present(0).
void body_gear_brake_chute_drag(uint64_t bodies = bodies_present(0));

// ---------------------------------------------------------------------------
// [SECTION] Force report and stability test
// ---------------------------------------------------------------------------
// The running-totals block of the aerodynamic (or propulsive) totals and
// L, M, N under 'label'; called only while mnw.cyc_out is set.
void aero_forcerep(const char* label);
void prop_forcerep(const char* label);

// The header of the flight-model dump (state, attitude, rates, disc tilts,
// predicted values) and its grand totals (forces by set, moments, masses,
// accelerations, velocities); called only while mnw.cyc_out is set.
void cycle_dump_header();
void grand_totals_dump();

// The lift, side force and drag along the flight path, and the overall
// coefficients over the reference wing (surfaces 8 to 39 of less than 45
// degrees dihedral): cl_overall, cd_overall, l_o_d, C_m, C_n of flt[0]. A
// coefficient whose reference or dynamic pressure is 0 is 0 (at rest, or
// with fins only), as is l_o_d without drag.
void set_overall_coefficients(uint64_t wings = wings_present(0));

// With msc.stab_ptch_test or msc.stab_hdng_test at 1 (the attitude has been
// offset by 1 degree), writes the pitch and/or yaw stability derivative to
// cyc, whether or not the dump is on, and sets both requests to 0. A request
// of 2 (not yet offset) waits.
void stability_report();

// ---------------------------------------------------------------------------
// [SECTION] Wing elements
// ---------------------------------------------------------------------------
// flt[0].blown_flap_engage_rat from the flap handle: (handle - m) / (1 - m)
// within 0..1, m = veh[0].blown_flap_min_engag; 0.5 when m is exactly 1.
void set_blown_flap_rat();

// Every element of every present wing slot 8 to 55: local airflow (motion,
// rotation, sweep, incidence, downwash of the previous sub-step, propeller
// slipstream, blown flaps), control increments, element force, into the
// aerodynamic totals; fills v_el, alpha_el, del_dir, force_XYZ,
// nrml_force_path, axil_force_path and fms.downwash_from.
void wing_element_forces(uint64_t wings = wings_present(0));

// ---------------------------------------------------------------------------
// [SECTION] Element force and airfoil coefficients (aircraft 0 only)
// ---------------------------------------------------------------------------
// Lift and drag (N) and pitching moment (N m) of element el, blade station
// bld (0 to 3) of wing slot en, from its v_el, alpha_el and del_dir: the
// section model below Mach 1 (Fco_subsonic), the double wedge from Mach 1
// (Fco_supersonic), turned by del_dir. modcl, modcd, modcm are the control
// increments (0 for blades). Returns the element's lift coefficient before
// the turn.
float F_el_force(float modcl, float modcd, float modcm, float* lift, float* drag, float* momt, int en, int el, int bld);

// Section coefficients below Mach 1: the four airfoil tables read once per
// distinct name, blended by Reynolds number and along the span, then ground
// effect, compressibility (Mach taken at most 0.85), induced drag, the
// finite-wing ratios, drag divergence above drag_div - 0.2 |cl|, the delta
// wing's moment and ice. cd is never negative.
void Fco_subsonic(float drag_div, float Mach, float modcl, float modcd, float modcm, float* cl, float* cd, float* cm,
                  int en, int el, int bld);

// Section coefficients from Mach 1 (Mach taken within 1.1..3.0): the thin
// double wedge of thickness trat by linear supersonic theory, plus 0.0046
// skin friction; cm = -0.24 cl; then the increments.
void Fco_supersonic(float trat, float Mach, float modcl, float modcd, float modcm, float* cl, float* cd, float* cm,
                    int en, int el, int bld);

// cl, cd, cm of table [RT][Re] of veh[0].afl[en] at alpha (degrees), read
// at the finite-wing and slat-reduced angle, and flt[0].wing[en].stalled.
// The row is always within the table: an angle that is not finite (a table
// of lift slope 0) reads the row at 0 degrees.
void subsonic_co_lookup(float alpha, float* cl, float* cd, float* cm, int en, int RT, int Re, int el, int bld);

// ---------------------------------------------------------------------------
// [SECTION] Control surfaces
// ---------------------------------------------------------------------------
// Control kinds of set_con_eff (the chord codes of control_crat).
enum {
  CON_AIL1 = 1,
  CON_AIL2 = 2,
  CON_SPO1 = 3,
  CON_SPO2 = 4,
  CON_YAWB = 5,
  CON_ELV1 = 6,
  CON_RUD1 = 7,
  CON_RUD2 = 8,
  CON_FLA1 = 9,
  CON_FLA2 = 10,
  CON_SBRK = 12,
  CON_ELV2 = 24,
};

// Adds to the four totals the angle-of-attack (degrees) and lift, drag and
// moment coefficient increments of control kind con_type deflected def
// degrees on element el of wing slot en. Nothing for def 0 or an unknown
// kind. is_end is 1 for the ailerons and the drag rudder (their effect
// scales with al_D_al0 squared). A flap whose design's last detent is 0
// degrees gives nothing unless it has come off.
void set_con_eff(int en, int el, int con_type, float def, float* al_inc_tot, float* cl_inc_tot, float* cd_inc_tot,
                 float* cm_inc_tot, int is_end);

// Flap effectiveness at def_deg: odd in the angle, through 0 at 0, 0.7 at
// 20, 0.8 at 45 and 1.0 from 90 degrees, linear in between.
float flap_cl_rat(float def_deg);

// ---------------------------------------------------------------------------
// [SECTION] Ground and water contact (FLTCALC_contact.cpp)
// ---------------------------------------------------------------------------
// Step 13: nose-wheel steering, then every gear, wing tip and body underside
// against the ground or, when the wheels are wet, the bottom points of every
// body against the water with the water rudder, the splash and the anchor;
// then the water scoop. Sets onground_any and onground_all, what meets the
// ground (fms.wheels_down, wing_down, airframe_down) and the brake
// torques tire_TRQ (cleared before, by the sub-step). Keeps its run-long
// state in fms.
void ground_and_water_contact(uint64_t wings = wings_present(0), uint64_t bodies = bodies_present(0));

// Step 19: below 1 m/s with more than half the weight on the gear, a slow
// and steady yaw dies out (Rrad, R and Rdot scaled down).
void low_speed_yaw_hold();
