// INITPLN.h -- the aircraft load sequence and the load-time build-up of an aircraft design: units and reference centre of
// gravity, wing preparation and finite wings, propeller discs, masses and inertia, slats and
// centroid, downwash map, body areas; the build-up report of the user's aircraft.
// Runs: at aircraft load, main thread, in the order of acf_build_up.
// Reads: veh[p], flt[p].fail_stat, con, stl.text.  Writes: veh[p], flt[p] (wing sines, masses), cyc.
#pragma once

// ---------------------------------------------------------------------------
// The load sequence
// ---------------------------------------------------------------------------
// Makes aircraft slot p (0 to 9; 0 the user's) ready to fly from the file the caller wrote into
// veh[p].path: reads it (the default aircraft in its place when it cannot be read), builds the
// design up, reads the weapons, sets the initial loading and the drawn model, and for slot 0 also
// the cockpit images, instrument specifications and sounds, writing the build-up report to cyc;
// ends with the plug-in event of a loaded aircraft. Returns 1 when the requested file was read,
// 0 when the default aircraft was loaded in its place.
// - is_net non-zero: a network peer named the aircraft. Such a path must lie below the program's
//   folder as a plain relative name and the file must be there: otherwise nothing is touched, a
//   log line names the peer's slot and the path, and the result is 0.
// - No default aircraft either: the fatal alert.
int load_plane(int p, int is_net);

// 1 for a folder separator: '/', ':' and '\'.
int is_a_dir_char(char c);

// ---------------------------------------------------------------------------
// The load sequence's build-up
// ---------------------------------------------------------------------------
// Runs the steps below in their order for slot p, once per load of the design read into veh[p]:
// acf_convert_units, acf_prepare_wings, acf_finite_wings, acf_prop_discs, acf_masses,
// acf_slats_and_centroid, acf_downwash. The weapons and acf_initial_loading follow it. Slot 0 (the
// user's aircraft) writes its report to cyc as it goes.
void acf_build_up(int p);

// The report's header for slot 0: banner, the path, axis and control-sign conventions. Does
// nothing for other slots.
void acf_report_header(int p);

// ---------------------------------------------------------------------------
// Units and the reference centre of gravity
// ---------------------------------------------------------------------------
// Each converts a design position in feet, in place, to metres from the reference centre of
// gravity (0, cgY, cgZ) of slot p; lateral positions are only scaled.
void cg_ref_xyz(int p, float xyz[3]);
void cg_ref_x(float& x);
void cg_ref_y(int p, float& y);
void cg_ref_z(int p, float& z);

// Converts the whole design of slot p in place to SI about the reference centre of gravity (cgY
// and cgZ become 0, last), loading the airfoils of every present wing slot on the way, then sets
// the derived limits (centre-of-gravity range, reference speed, vectoring rate, EPR, tyre
// contact). Once per load: a second call would convert twice.
void acf_convert_units(int p);

// ---------------------------------------------------------------------------
// Wings and blades
// ---------------------------------------------------------------------------
// Element length, stall angle, current sweep and dihedral (with their sines and cosines in
// flt[p].wing) of every present wing slot. Before any element position is asked for.
void acf_prepare_wings(int p);
// The sines and cosines of every present lifting surface's current sweep and dihedral into
// flt[p].wing, from veh[p]. A flight start clears flt[p]: until the flight model's next step
// (none while paused) element positions would otherwise all fall on the wing roots.
// Nothing for a slot that holds no design.
void acf_wing_act_angles(int p);

// Joined span, sweeps, aspect and taper ratio, span efficiency and the finite-wing ratios of every
// present wing slot. A slot without elements keeps its file values.
void acf_finite_wings(int p);

// The position along 'X', 'Y' or 'Z' (m from the reference centre of gravity) of span station s
// of wing slot w: s counts elements from the root (0 the root, els the tip, el + 0.5 the centre
// of element el). Blade slots 0 to 7 measure from the hub along the swept blade ('X' the distance
// from the hub, 'Z' the sweep offset, 'Y' 0). Any other axis, or a slot without elements, gives
// the root (0 for a blade).
float get_el_base_loc(int p, int w, float s, char axis);

// Every element centre of blade slot w (0 to 7) at once, for the blade-element model's
// sub-step: x[el] and z[el] as get_el_base_loc(p, w, el + 0.5, 'X' / 'Z') gives them (the same
// terms added in the same order, so to the bit), the cosine and sine of each element's sweep,
// and tip_x, get_el_base_loc(p, w, els, 'X'). els is the slot's element count, 0 to 10.
struct blade_arms_struct {
  int   els;
  float x[10], z[10];                  // m from the hub
  float cos_sweep[10], sin_sweep[10];
  float tip_x;                         // m from the hub
};
void get_blade_arms(int p, int w, blade_arms_struct* out);

// ---------------------------------------------------------------------------
// Propellers, masses, centroid, downwash
// ---------------------------------------------------------------------------
// Boost limits from the critical altitudes; ring and disc areas, blade mass and rotor inertia of
// every propeller or rotor.
void acf_prop_discs(int p);

// Engine masses (together at most half the empty mass), shell inertia (flying surfaces at half
// weight, bodies by wetted area; every body's areas measured) and the inertia per unit mass, or
// the design's own radii of gyration. A body of the user's aircraft without frontal area ends the
// program.
void acf_masses(int p);

// Measures body en of slot p (part slot 0 to 94), or the body of weapon en (0 to 24) when is_wpn
// is non-zero, placed at (x, y, z): s_frn is raised to its largest section; s_sid, s_top,
// swet_tot and the three area-weighted second moments about the reference point are added to;
// x_aero, y_aero, z_aero become the centroid of its wetted surface (the offset itself when it has
// none). For a part of slot 0 it writes seven report lines and ends the program when s_frn stays
// below 0.0001 m^2. A weapon record that carries no body measures nothing.
void get_MI_S_body(int p, int en, int is_wpn, float x, float y, float z, float* s_frn, float* s_sid, float* s_top,
                   float* x_aero, float* y_aero, float* z_aero, float* swet_tot, float* Jxx_unitmass,
                   float* Jyy_unitmass, float* Jzz_unitmass);

// Slat effect of every wing, mean chords, the centroid of all main-wing elements and the static
// margin (reported for slot 0).
void acf_slats_and_centroid(int p);

// The downwash map of slot p (only ever sets entries of in_downwash); for slot 0 also each
// washer's downwash strength spec_wash and the report.
void acf_downwash(int p);

// Initial fuel per tank, shifted mass, jettisonable load and payload in flt[p]. After the weapons
// are read.
void acf_initial_loading(int p);
