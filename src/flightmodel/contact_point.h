// contact_point.h -- the force of the ground or the water on one point of
// the user's aircraft: a spring and damper along the surface normal with
// friction and a tyre model on land, buoyancy, planing and drag on water.
// Runs: main thread, inside the flight-model sub-step (the contact step
// calls these once per point on both sub-steps).
// Reads: veh[0], flt[0], env (the terrain query's answers), atm, con, mnw,
// stg, randrat. Writes: flt[0] (gear totals, L, M, N, per-gear tyre state,
// tyre failures), puff, soun (touchdown thumps), cyc (with mnw.cyc_out).
#pragma once

#include <string>

// One contact point against the ground. w is the aircraft slot (0); en the
// gear slot 0-9 for a wheel (is_tire 1), else the wing or body slot the
// point belongs to. The groups give, per axis, the centre of gravity in
// local world coordinates and its world velocity, the point's arm and own
// velocity in aircraft axes, and the point's coefficients: rolling, static
// and kinetic friction, spring (N/m) and damping (N s/m). tire_steer
// (degrees) is read, and written when the wheel castors. Adds the point's
// force and moments into the gear totals of flt[w] and returns 1 when the
// point touches (a nose wheel held by the catapult always touches): the
// spring or the damper pushes. A point without a spring or damper never
// touches; 'depth', when given, takes how far the point lies below the
// surface (m, negative above it) whether it touches or not; a point above
// the reach of the surface's bumps measures to the surface without them. For a
// wheel it also advances the spin, rotation, skid ratio and flat-spot wear
// of flt[w].gear[en] (in the air only the applied torque tire_TRQ turns it).
int handle_contact_point(int w, int en, int is_tire,                                                    //
                         float x_glo_ctr, float vx_glo_ctr, float x_veh, float vx_veh, float fco_roll,  //
                         float y_glo_ctr, float vy_glo_ctr, float y_veh, float vy_veh, float fco_stat,  //
                         float spr_con, float* tire_steer,                                              //
                         float z_glo_ctr, float vz_glo_ctr, float z_veh, float vz_veh, float fco_kine,  //
                         float spr_dmp, int castors, float* depth = nullptr);

// 1 when the steerable wheels of the user's aircraft castor freely: with a
// tail-wheel lock, while the lock is less than half engaged; otherwise when
// the design gives no steering angle or the user's steering setting is off.
int nw_castoring(int p);

// The running gear totals and moments under 'from_str', into the
// flight-model log; called only while mnw.cyc_out is set.
void gear_forcerep(const std::string& from_str);

// The water force on one bottom point of body en (56-94) of the user's
// aircraft: station s (s + 1 must exist) and point r around it (r - 1 and
// r + 1 must exist; the call does nothing and returns 0 otherwise), at arm
// (x_acf, y_acf, z_acf). 'stepped' is the caller's flag for one line of
// points, 0 before its first station; the call sets it once the bottom
// steps up. Returns 1 when the point is at or under the (wavy) surface.
int handle_float_point(int en, int s, int r, float x_acf, float y_acf, float z_acf, int* stepped);

// The per-gear friction gains back to 2 and the stored sliding speeds to 0:
// the shut-down and the tests.
void CONTACT_test_reset();
