// FLTCALC_report.cpp -- the flight model explains itself: the dump of one
// sub-step's force build-up (header, running totals after each source, grand
// totals), the overall coefficients over the reference wing, and the
// stability-derivative report after a 1-degree offset.
// Runs: main thread, inside each sub-step (the dump only while mnw.cyc_out
// is set). Reads veh[0], flt[0], fms, con, mnw.  Writes flt[0] (path-axis
// forces and overall coefficients), msc.stab_ptch_test and stab_hdng_test,
// cyc.

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_veh.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTCALC_local.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"

// ===========================================================================
// [SECTION] Running totals
// ===========================================================================
static void forcerep(const char* title, int rule, const char* label, float faxil, float fside, float fnrml) {
  // The moments come from flt[0] and not from the arguments, so the aerodynamic and the propulsive
  // report both show the same L, M and N; only the three forces differ between them.
  const flt_struct& f = flt[0];
  fm_rule(cyc, 100);
  cyc << "\n\xA5\xA5\xA5" << title;
  // rule fills the title line to 100 characters: 3 bullets + 71 letters of the aerodynamic title +
  // 26 = 100. A title changed in length needs its rule changed by as much.
  fm_rule(cyc, rule);
  cyc << "\n";
  fm_rule(cyc, 100);
  cyc << "\n" << label << "\n\tf_axil=";
  fm_num(cyc, faxil, 10, 2);
  cyc << " N, pos aft,    L=";
  fm_num(cyc, f.L, 10, 2);
  cyc << " N-m, pos right.\n\tf_side=";
  fm_num(cyc, fside, 10, 2);
  cyc << " N, pos right,  M=";
  fm_num(cyc, f.M, 10, 2);
  cyc << " N-m, pos up.\n\tf_nrml=";
  fm_num(cyc, fnrml, 10, 2);
  cyc << " N, pos up,     N=";
  fm_num(cyc, f.N, 10, 2);
  cyc << " N-m, pos right.\n";
  fm_rule(cyc, 100);
  cyc << "\n\n";
}

// Does not look at mnw.cyc_out itself: the caller tests it, as wing_element_forces does before its
// call after each element. The totals include whatever has been added up to that moment.
void aero_forcerep(const char* label) {
  const flt_struct& f = flt[0];
  forcerep("RUNNING AERODYNAMIC FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM", 26, label, f.faxil_aero_acf,
           f.fside_aero_acf, f.fnrml_aero_acf);
}

void prop_forcerep(const char* label) {
  const flt_struct& f = flt[0];
  forcerep("RUNNING PROPULSIVE FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM", 27, label, f.faxil_prop_acf,
           f.fside_prop_acf, f.fnrml_prop_acf);
}

// ===========================================================================
// [SECTION] Header and grand totals
// ===========================================================================
// Lines of one number each: text, value (width, decimals), rest.
struct dump_line {
  // The texts are borrowed pointers, not copies; the tables here fill them with string literals. A
  // line ends only where rest holds a "\n", so the entry after "density ratio=" has an empty text
  // and carries on the same line.
  const char* text;
  float       value;
  int         width, decimals;
  const char* rest;
};

// The array is taken by reference so that N is deduced from the table: a row can be added or
// removed without a count to keep in step.
template <size_t N>
static void dump_lines(const dump_line (&lines)[N]) {
  for (const dump_line& l : lines) {
    cyc << l.text;
    fm_num(cyc, l.value, l.width, l.decimals);
    cyc << l.rest;
  }
}

// Writes without testing mnw.cyc_out, so the caller decides whether there is a dump. It only reads
// the state, and must run once the predicted values in fms are set, since it prints them last.
void cycle_dump_header() {
  const veh_struct& v = veh[0];
  const flt_struct& f = flt[0];
  cyc << "\n";
  fm_rule(cyc, 100);
  cyc << "\n";
  fm_rule(cyc, 100);
  // The literal is split after the bullets because a hex escape takes in every hex digit that
  // follows: joined to "AT TIME=", the last \xA5 would swallow the A. The line's width is 3 + 8 +
  // 8 + 81 = 100 while the time fits in 8 characters.
  cyc << "\n\xA5\xA5\xA5"
      << "AT TIME=";
  fm_num(cyc, mnw.totl_time, 8, 2);
  fm_rule(cyc, 81);
  cyc << "\n";
  fm_rule(cyc, 100);
  cyc << "\n";
  fm_rule(cyc, 100);
  cyc << "\n";
  const float r2d = con.radtodeg;
  // clang-format off
  const dump_line state[] = {
      {"h       =", (float)f.dob_y, 7, 2, " meters.\n"},
      {"rho\t  =", con.lcl_r_met, 7, 4, " kg/cubic meter, density ratio="},
      {"", con.lcl_sig, 7, 4, ".\n"},
      {"vx      =", f.vx, 7, 2, "\n"},
      {"vy      =", f.vy, 7, 2, "\n"},
      {"vz      =", f.vz, 7, 2, "\n"},
      {"mach-1  =", con.lcl_a, 7, 2, " m/s\n"},
      {"airspeed=", f.AV_msc, 7, 2, " m/s\n"},
      {"mach    =", f.Mach, 7, 4, ".\n\n"},
      {"flight control ptch=", f.FC_ptch, 7, 4, " ratio.\n"},
      {"flight control hdng=", f.FC_hdng, 7, 4, " ratio.\n"},
      {"flight control roll=", f.FC_roll, 7, 4, " ratio.\n\n"},
      {"psi=", f.psi, 7, 2, " deg.\n"},
      {"the=", f.the, 7, 2, " deg.\n"},
      {"phi=", f.phi, 7, 2, " deg.\n\n"},
      {"alpha=", f.alpha, 7, 2, " deg. (pos nose up)\n"},
      {"beta =", f.beta, 7, 2, " deg. (pos nose right)\n\n"},
      {"P=", f.P, 7, 2, " deg/second.\n"},
      {"Q=", f.Q, 7, 2, " deg/second.\n"},
      {"R=", f.R, 7, 2, " deg/second.\n\n"},
      {"y-value of terrain under aircraft      =", f.terrain_y_cg, 7, 2, " m.\n"},
      {"resting height of aircraft above ground=", v.h_eqlbm, 7, 2, " m.\n\n"},
  };
  // clang-format on
  dump_lines(state);
  // The clamp keeps e below VEH_ENGN whatever count the aircraft carries; a count of zero or less
  // prints no engine lines.
  const int nt = intlim(v.num_thrustpoints, 0, VEH_ENGN);
  for (int e = 0; e < nt; e++) {
    cyc << "current vertcant[" << e << "]=";
    fm_num(cyc, f.engn[e].vert_disc_cyclic, 7, 2);
    cyc << " deg.\ncurrent sidecant[" << e << "]=";
    fm_num(cyc, f.engn[e].side_disc_cyclic, 7, 2);
    cyc << " deg.\n";
  }
  // f.P, f.Q and f.R above are printed as they stand, in degrees, but the predicted rates are held
  // in radians per second and need r2d to match them.
  const dump_line predicted[] = {
      {"alpha_use (after prediction)=", fms.A_use, 7, 2, " deg.\n"},
      {"beta_use  (after prediction)=", fms.B_use, 7, 2, " deg.\n\n"},
      {"P_use (after prediction)=", fms.P_use * r2d, 7, 2, " deg/second.\n"},
      {"Q_use (after prediction)=", fms.Q_use * r2d, 7, 2, " deg/second.\n"},
      {"R_use (after prediction)=", fms.R_use * r2d, 7, 2, " deg/second.\n"},
  };
  dump_lines(predicted);
  cyc.flush();
}

// "\n", three bullets, the title, a rule to the width, "\n".
static void grand_title(const char* title, int rule) {
  // The same sum as in forcerep: for the propulsive title 3 bullets + 72 letters + 25 = 100
  // characters.
  cyc << "\n\xA5\xA5\xA5" << title;
  fm_rule(cyc, rule);
  cyc << "\n";
}

// Nothing is worked out here: the values are those flt[0] holds at the call, so it belongs after
// the forces have been turned into accelerations and velocities, or the last blocks would show
// older figures.
void grand_totals_dump() {
  const flt_struct& f = flt[0];
  cyc << "\n";
  fm_rule(cyc, 100);
  cyc << "\n\xA5\xA5\xA5"
      << "GRAND TOTALS AT END OF FORCE AND MOMENT BUILD-UP";
  fm_rule(cyc, 49);
  cyc << "\n";
  fm_rule(cyc, 100);
  cyc << "\n\n";

  grand_title("FINAL PROPULSIVE (ENGINE) FORCES, ALONG AIRCRAFT AXIS (pos aft/right/up)", 25);
  const dump_line prop[] = {
      {"f_axial   =", f.faxil_prop_acf, 10, 2, " N.\n"},
      {"f_side    =", f.fside_prop_acf, 10, 2, " N.\n"},
      {"f_normal  =", f.fnrml_prop_acf, 10, 2, " N.\n\n"},
  };
  dump_lines(prop);

  grand_title("FINAL GEAR FORCES, ALONG AIRCRAFT AXIS (pos aft/right/up)", 40);
  const dump_line gear[] = {
      {"f_axial   =", f.faxil_gear_acf, 10, 2, " N.\n"},
      {"f_side    =", f.fside_gear_acf, 10, 2, " N.\n"},
      {"f_vertical=", f.fnrml_gear_acf, 10, 2, " N.\n\n"},
  };
  dump_lines(gear);

  grand_title("FINAL AERODYNAMIC FORCES, ALONG AIRCRAFT AXIS (pos aft/right/up)", 33);
  const dump_line aero[] = {
      {"f_axial   =", f.faxil_aero_acf, 10, 2, " N.\n"},
      {"f_side    =", f.fside_aero_acf, 10, 2, " N.\n"},
      {"f_normal  =", f.fnrml_aero_acf, 10, 2, " N.\n\n"},
  };
  dump_lines(aero);

  grand_title("FINAL MOMENTS BEFORE ASSYMETRIC LOADING EFFECTS", 50);
  const dump_line moments[] = {
      {"L         =", f.L, 10, 2, " N-m, pos right.\n"},
      {"M         =", f.M, 10, 2, " N-m, pos up.\n"},
      {"N         =", f.N, 10, 2, " N-m, pos right.\n\n"},
  };
  dump_lines(moments);

  grand_title("MASSES TO GET FROM FORCES TO ACCELERATIONS", 55);
  const char* const per_mi = " kg-m-m... M/mi=accel in RADIANS per sec.\n";
  cyc << "mass      =";
  fm_num(cyc, f.m_total, 10, 2);
  cyc << " kg (ice accretion will change mass and MI if present! Ice accretion mass ratio is ";
  // Width 0 leaves out the padding, as this number stands in the middle of a sentence and not in a
  // column.
  fm_num(cyc, f.frame_ice, 0, 2);
  cyc << " now)\n";
  // With x right, y up and z aft, roll turns about z, pitch about x and yaw about y, hence Jzz,
  // Jxx and Jyy in this order.
  const dump_line masses[] = {
      {"roll  MI  =", f.Jzz_total, 10, 2, per_mi},
      {"pitch MI  =", f.Jxx_total, 10, 2, per_mi},
      {"yaw\tMI  =", f.Jyy_total, 10, 2, per_mi},
  };
  dump_lines(masses);
  cyc << "\n";

  grand_title("FINAL TOTAL LINEAR ACCELS, ALONG GLOBAL AXIS (pos south/east/up)", 33);
  const dump_line accels[] = {
      {"a_x=", f.ax, 7, 2, " m/ss.\n"},
      {"a_y=", f.ay, 7, 2, " m/ss.\n"},
      {"a_z=", f.az, 7, 2, " m/ss.\n\n"},
  };
  dump_lines(accels);

  grand_title("FINAL TOTAL ANGULAR ACCELS, ABOUT AIRCRAFT AXIS (pos right/up/right)", 29);
  const dump_line ang[] = {
      {"Pdot (roll) =", f.Pdot, 7, 2, " deg/ss.\n"},
      {"Qdot (pitch)=", f.Qdot, 7, 2, " deg/ss.\n"},
      {"Rdot (yaw)  =", f.Rdot, 7, 2, " deg/ss.\n\n"},
  };
  dump_lines(ang);

  grand_title("FINAL TOTAL LINEAR VELOCITIES, ALONG GLOBAL AXIS (pos south/east/up)", 29);
  const dump_line vel[] = {
      {"v_x=", f.vx, 7, 2, " m/s.\n"},
      {"v_y=", f.vy, 7, 2, " m/s.\n"},
      {"v_z=", f.vz, 7, 2, " m/s.\n\n"},
  };
  dump_lines(vel);
  cyc.flush();
}

// ===========================================================================
// [SECTION] Overall coefficients
// ===========================================================================
fm_ref_wing fm_reference_wing(uint64_t wings) {
  const veh_struct& v = veh[0];
  const flt_struct& f = flt[0];
  // Zeroed first, as the loop adds to the area and chord and takes a maximum for the span.
  // Example: two unswept, flat wings, chords 2 m and 1 m, length 5 m, part_x 1 and -1, give Sref =
  // 7.5 + 7.5 = 15, Cref = (1.5 + 1.5) / 2 = 1.5 and Bref = the larger of 12 and 8.
  fm_ref_wing       r = {};
  // Wings and horizontal stabilisers, not fins.
  for (int w = 8; w <= 39; w++) {
    if (!((wings >> w) & 1u)) continue;
    const veh_wing_struct& vw = v.wing[w];
    // Written as a negated "less than" so that a NaN dihedral is skipped too. Exactly 45 degrees
    // is left out, and so is a steep downward angle such as -50.
    if (!(flt_abs(vw.dihednow) < 45.0f)) continue;
    const flt_wing_struct& fw = f.wing[w];
    r.n++;
    // Span out to the tip's lateral position.
    r.Bref = fltmax2(r.Bref, 2.0f * (v.part[w].part_x + vw.semilen_SEG * fw.cos_act_sweep * fw.cos_act_dihed));
    // Each slot counts the same in the mean chord, whatever its area: a small stabiliser weighs as
    // much as a large wing.
    r.Cref += (vw.Croot + vw.Ctip) * 0.5f;
    r.Sref += vw.semilen_SEG * (vw.Croot + vw.Ctip) * 0.5f * fw.cos_act_sweep;
  }
  // Without any surface the division would be 0 / 0; skipping it leaves all the references 0,
  // which coeff then turns into coefficients of 0.
  if (r.n > 0) r.Cref /= (float)r.n;
  return r;
}

// A coefficient over a reference that is 0 (at rest, or no reference wing)
// has no value: 0, since flt goes out to plug-ins and the network.
static float coeff(float num, float den) {
  // The division comes before the test: with IEEE floats a zero den merely gives an infinity or a
  // NaN, which the next line replaces. isfinite also catches a NaN in num and a den so small that
  // the quotient overflows.
  const float c = num / den;
  return den != 0.0f && std::isfinite(c) ? c : 0.0f;
}

// Call after the aerodynamic totals, M and N are complete for the sub-step. The path-axis forces
// must be set first, since the lift, drag and lift-to-drag ratios below read them back from
// flt[0].
void set_overall_coefficients(uint64_t wings) {
  flt_struct&       f = flt[0];
  const fm_ref_wing r = fm_reference_wing(wings);

  // Turns the aircraft-axis forces by alpha. Example without side force: normal 1000 N and axial
  // 50 N at 10 degrees give lift 984.8 - 8.7 = 976.1 N and drag 173.6 + 49.2 = 222.9 N, so l_o_d
  // is about 4.38.
  f.lift_path_axis = f.fnrml_aero_acf * f.cos_alph - f.faxil_aero_acf * f.sin_alph;
  f.side_path_axis = f.fside_aero_acf * f.cos_beta - f.faxil_aero_acf * f.sin_beta;
  f.drag_path_axis = f.fnrml_aero_acf * f.sin_alph + f.faxil_aero_acf * f.cos_alph + f.fside_aero_acf * f.sin_beta;

  f.C_m        = coeff(f.M, r.Sref * r.Cref * f.Qstatic);
  f.C_n        = coeff(f.N, r.Sref * r.Bref * f.Qstatic);
  f.cl_overall = coeff(f.lift_path_axis, r.Sref * f.Qstatic);
  f.cd_overall = coeff(f.drag_path_axis, r.Sref * f.Qstatic);
  // Needs no reference area or dynamic pressure, so it can have a value even when the coefficients
  // above are 0; zero drag gives 0.
  f.l_o_d      = coeff(f.lift_path_axis, f.drag_path_axis);
}

// ===========================================================================
// [SECTION] Stability-derivative report
// ===========================================================================
void stability_report() {
  // Only the value 1 asks for a report. Both tests may be asked for at once, and then share one
  // block of text.
  const bool pitch = msc.stab_ptch_test == 1, yaw = msc.stab_hdng_test == 1;
  if (!pitch && !yaw) return;
  const flt_struct& f = flt[0];
  // Uses the default wing mask, whereas f.C_m and f.C_n come from the mask given to
  // set_overall_coefficients; the printed references explain those coefficients when both masks
  // are the same.
  const fm_ref_wing r = fm_reference_wing();
  const char* const why =
      "(total wing area of the craft, based on all flying surfaces with a dihedral of less than 45 degrees, meaning "
      "wings and horizontal stabs but not vertical stabs)\n";

  cyc << "\n";
  fm_rule(cyc, 100);
  cyc << "\n";
  for (int axis = 0; axis < 2; axis++) {
    if (!(axis == 0 ? pitch : yaw)) continue;
    cyc << (axis == 0 ? "OK I have offset the  pitch  by exactly 1 degree  up  (at "
                      : "OK I have offset the heading by exactly 1 degree left (at ");
    fm_num(cyc, f.AV_sig_kts, 7, 2);
    cyc << " KIAS, CG=";
    fm_num(cyc, f.cgz_ref_to_default, 7, 2);
    cyc << " m from ref, pos aft) to find the stability derivative!\n";
  }
  cyc << "\n";
  if (pitch) cyc << "Pitch stability derivative is: Cm =  M / (Sref * Cref * Q).\n";
  if (yaw) cyc << " Yaw  stability derivative is: Cn =  N / (Sref * Bref * Q).\n";
  cyc << "\n";
  if (pitch) {
    cyc << "\tM   =";
    fm_num(cyc, f.M, 10, 2);
    cyc << " N*m.     (pitch-moment when offset by 1 degree)\n";
  }
  if (yaw) {
    cyc << "\tN   =";
    fm_num(cyc, f.N, 10, 2);
    cyc << " N*m.     (yaw-moment when offset by 1 degree)\n";
  }
  cyc << "\tSref=";
  fm_num(cyc, r.Sref, 10, 2);
  cyc << " m*m.     " << why;
  if (pitch) {
    cyc << "\tCref=";
    fm_num(cyc, r.Cref, 10, 2);
    cyc << " m.       (average chord\tof the craft, based on all flying surfaces with a dihedral of less than 45 "
           "degrees, meaning wings and horizontal stabs but not vertical stabs)\n";
  }
  if (yaw) {
    cyc << "\tBref=";
    fm_num(cyc, r.Bref, 10, 2);
    cyc << " m.       (wingspan of the craft, checking all flying surfaces with a dihedral of less than 45 degrees, "
           "meaning wings and horizontal stabs but not vertical stabs)\n";
  }
  cyc << "\tQ   =";
  fm_num(cyc, f.Qstatic, 10, 2);
  cyc << " N/(m*m). (dynamic pressure at current flight condition)\n";
  for (int axis = 0; axis < 2; axis++) {
    if (!(axis == 0 ? pitch : yaw)) continue;
    // Read and not recomputed, so set_overall_coefficients must already have run with the offset
    // in place. As the offset is 1 degree, the coefficient is taken directly as the slope per
    // degree: -0.02 prints as -0.02000 /degree and, times 57.2958, as -1.14592 /radian.
    const float c = axis == 0 ? f.C_m : f.C_n;
    cyc << (axis == 0 ? "so Cm =" : "so Cn =");
    fm_num(cyc, c, 10, 5);
    cyc << ".         (stability derivative from the equation above, /degree, or ";
    fm_num(cyc, c * con.radtodeg, 10, 5);
    cyc << "/radian).\n";
  }
  fm_rule(cyc, 100);
  cyc << "\n\n";
  cyc.flush();
  // Clearing the requests makes the report appear once instead of in every sub-step. Both are
  // cleared even if only one was 1, whereas the early return above leaves them as they were.
  msc.stab_ptch_test = 0;
  msc.stab_hdng_test = 0;
}
