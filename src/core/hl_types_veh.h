// hl_types_veh.h -- the aircraft design record veh_struct, its sub-records and the ten slots veh.
// Runs: written at aircraft load (file reader, load sequence, automatic design values) on the main
// thread; read in place by the flight model, systems, panels, drawing, sound and plug-in services.
// Reads: nothing.  Writes: nothing (declarations only; clear_acf and the body reader live elsewhere).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/sys_platform.h"

// [SECTION] Fixed counts
// Sizes of the record's arrays and sub-record sequences. Code indexes them up to these counts
// without checking once a slot has been cleared (clear_acf), so counts read from a file must be
// clamped before use (ACFB_clamp_counts).
constexpr int VEH_SLOTS    = 10;   // aircraft slots; slot 0 is the user's aircraft
constexpr int VEH_ENGN     = 8;    // engine records (thrust points)
constexpr int VEH_WING     = 56;   // wing slots: blades 0-7, lifting surfaces, pylons 40-55
constexpr int VEH_PART     = 95;   // body records; part slot w < 56 matches wing slot w
constexpr int VEH_GEAR     = 10;   // landing gear
constexpr int VEH_DOOR     = 20;   // gear doors
constexpr int VEH_SBRK     = 4;    // speed brakes
constexpr int VEH_WATT     = 24;   // weapon attachments
constexpr int VEH_AFL      = 56;   // airfoils, one per wing slot
constexpr int VEH_WPN      = 25;   // weapons; 0-23 belong to the attachments
constexpr int VEH_ELS      = 10;   // elements per wing
constexpr int VEH_INS      = 300;  // panel instrument slots
constexpr int VEH_CUS      = 50;   // custom gauge entries
constexpr int VEH_TANKS    = 3;    // fuel tanks
constexpr int VEH_DETENTS  = 10;   // entries of the flap detent tables
constexpr int VEH_SECTIONS = 20;   // cross-sections of a body (s_dim at most)
constexpr int VEH_SECT_PTS = 18;   // points around a cross-section (r_dim at most)

// [SECTION] Sub-records
// Each is stored in the aircraft file byte for byte in the layout below (little-endian, 4-byte
// alignment), so every field's offset is part of the file format; core/veh_layout_gen.h checks
// them all. Units: where a comment names a unit "in the file", the load sequence converts the
// field in place (to SI) right after reading. Positions are design coordinates in feet (x right,
// y up, z aft) and stay in feet; they are turned into metres about the reference centre of
// gravity on use. Angles are degrees, texts zero-terminated, flags non-zero when set.

// Engine kinds, the values of veh_engn_struct::engn_type. Compare with these names or with the
// predicates below; a kind outside 0 to 8 is none of them.
constexpr int ENGN_PISTON_CARB     = 0;  // carburetted piston
constexpr int ENGN_PISTON_INJ      = 1;  // fuel-injected piston
constexpr int ENGN_FREE_TURBINE    = 2;  // free-turbine turboprop or turboshaft
constexpr int ENGN_ELECTRIC        = 3;  // electric motor
constexpr int ENGN_JET_LO_BYPASS   = 4;  // low-bypass jet
constexpr int ENGN_JET_HI_BYPASS   = 5;  // high-bypass jet
constexpr int ENGN_ROCKET          = 6;  // rocket
constexpr int ENGN_TIP_ROCKET      = 7;  // rockets at the rotor-blade tips
constexpr int ENGN_FIXED_TURBOPROP = 8;  // fixed-shaft turboprop
constexpr int ENGN_KINDS           = 9;

constexpr bool ENGN_is_piston(int kind) { return kind == ENGN_PISTON_CARB || kind == ENGN_PISTON_INJ; }
constexpr bool ENGN_is_turboprop(int kind) { return kind == ENGN_FREE_TURBINE || kind == ENGN_FIXED_TURBOPROP; }
constexpr bool ENGN_is_jet(int kind) { return kind == ENGN_JET_LO_BYPASS || kind == ENGN_JET_HI_BYPASS; }
constexpr bool ENGN_is_rocket(int kind) { return kind == ENGN_ROCKET || kind == ENGN_TIP_ROCKET; }
// The engine turns a propeller or rotor through a shaft: pistons, turboprops, electric motors
// (a tip rocket turns its rotor, but by thrust at the blade tips, not through a shaft).
constexpr bool ENGN_turns_prop(int kind) {
  return ENGN_is_piston(kind) || ENGN_is_turboprop(kind) || kind == ENGN_ELECTRIC;
}

// One engine or thrust point (engn, 8). Element e matches flt.engn[e].
struct veh_engn_struct {
  int32_t engn_type;                    // engine kind, ENGN_PISTON_CARB to ENGN_FIXED_TURBOPROP
  int32_t prop_type;                    // propeller kind
  float   SFC_idle;                     // specific fuel consumption at idle, lb per hp per hour in the file
                                        // (converted at load)
  float   prop_dir;                     // propeller turning direction
  int32_t is_ducted;                    // the propeller is ducted
  float   num_blades;                   // number of blades
  int32_t prop_clutch_EQ;               // the propeller has a clutch
  float   prop_gear_rat;                // propeller gear ratio (engine rpm per propeller rpm)
  float   vert_init;                    // vertical cant of the thrust line, degrees
  float   side_init;                    // sideways cant of the thrust line, degrees
  float   min_pitch;                    // minimum blade pitch, degrees
  float   max_pitch;                    // maximum blade pitch, degrees
  float   des_rpm_prp;                  // propeller design rpm, rpm in the file (rad/s after load)
  float   des_kts_prp;                  // propeller design speed, knots
  float   des_kts_acf;                  // aircraft design speed for the propeller, knots
  float   engn_mass;                    // engine mass
  float   prop_mass;                    // propeller mass
  float   mi_prop_rpm;                  // propeller moment of inertia
  float   mi_engn_rpm;                  // engine moment of inertia
  float   discarea;                     // propeller disc area
  float   ringarea[10];                 // area of each of 10 rings of the disc
  float   bladesweep[10];               // blade sweep at each of 10 stations, degrees
};

// One wing slot (wing, 56): a lifting surface or the blade set of a propeller or rotor. Each is
// cut into els elements, root to tip; the per-element arrays hold VEH_ELS entries. A control
// surface family (ail1 ... sbrk) is given by the elements that carry it, its first and last
// element (_elR, _elT, set at load) and, in veh_struct, its chord ratios and travel.
struct veh_wing_struct {
  int32_t is_left;                      // 1 for a left-side wing
  float   lat_sign;                     // -1 for a left-side wing, +1 else
  int32_t manual_mac;                   // the chords are entered by hand (else computed)
  char    Rafl0[40];                    // airfoil name at the root, low Reynolds number (text)
  char    Rafl1[40];                    // airfoil name at the root, high Reynolds number (text)
  char    Tafl0[40];                    // airfoil name at the tip, low Reynolds number (text)
  char    Tafl1[40];                    // airfoil name at the tip, high Reynolds number (text)
  int32_t els;                          // number of elements the wing is cut into (up to 10)
  float   Croot;                        // root chord, ft in the file (m after load)
  float   Ctip;                         // tip chord, ft in the file
  float   semilen_SEG;                  // semi-length of this wing segment, ft in the file
  float   semilen_JND;                  // semi-length of the joined wing it belongs to, ft in the file
  float   average_mac;                  // mean aerodynamic chord
  float   element_len;                  // element length
  float   chord_piv;                    // chord position of the sweep pivot (ratio)
  float   dihed1;                       // dihedral, position 1, degrees
  float   dihed2;                       // dihedral, position 2 (variable dihedral), degrees
  float   dihednow;                     // present dihedral
  int32_t vardihed;                     // the dihedral varies
  float   sweep1;                       // sweep, position 1, degrees
  float   sweep2;                       // sweep, position 2 (variable sweep), degrees
  float   sweepnow;                     // present sweep
  int32_t varsweep;                     // the sweep varies
  float   inc2;                         // incidence, position 2 (variable incidence), degrees
  float   incnow;                       // present incidence
  int32_t varinc;                       // the incidence varies
  float   e;                            // span efficiency
  float   AR;                           // aspect ratio
  float   TR;                           // taper ratio
  float   al_D_al0;                     // finite-wing lift-slope split: ratio of the angle of attack at which airfoil
                                        // data is read to the actual angle (set at load)
  float   cl_D_cl0;                     // finite-wing lift-slope split: ratio of the finite-wing lift coefficient to
                                        // the airfoil's (set at load)
  float   cm_D_cm0;                     // ratio of the finite-wing pitching moment to the airfoil's (set at load)
  float   delta_fac;                    // delta-wing factor: fraction of the way from the 25 % to the 50 % chord by
                                        // which the aerodynamic centre moves aft (set at load)
  float   alpha_max;                    // stall angle of attack
  float   slat_effect;                  // slat effect: ratio by which full slats spread the airfoil data in angle of
                                        // attack ((slat_inc + alpha_max) / alpha_max, 1 without slats; set at load)
  float   spec_wash;                    // downwash this surface sheds, degrees per unit lift coefficient (set at load
                                        // for the user's aircraft)
  int8_t  rev_con;                      // the control surfaces act reversed
  uint8_t rev_con_pad[3];               // spare bytes in the file; kept so that they write back as read
  float   el_s[VEH_ELS];                // area of each element, ft² in the file (m² after load)
  float   mac[VEH_ELS];                 // chord of each of 10 elements
  float   incidence[VEH_ELS];           // incidence at each of 10 elements, degrees
  int32_t inc_ail1[VEH_ELS];            // incidence change of each element with aileron 1 (flags per element)
  int32_t inc_ail2[VEH_ELS];            // incidence change of each element with aileron 2
  int32_t inc_elv1[VEH_ELS];            // incidence change of each element with elevator 1
  int32_t inc_rud1[VEH_ELS];            // incidence change of each element with rudder 1
  int32_t inc_rud2[VEH_ELS];            // incidence change of each element with rudder 2
  int32_t inc_vect[VEH_ELS];            // incidence change of each element with the thrust vector
  int32_t inc_trim[VEH_ELS];            // incidence change of each element with pitch trim
  int32_t ail1[VEH_ELS];                // element carries aileron 1 (10 flags)
  float   ail1_elR;                     // aileron 1 first element (root side)
  float   ail1_elT;                     // aileron 1 last element (tip side)
  int32_t ail2[VEH_ELS];                // element carries aileron 2
  float   ail2_elR;                     // aileron 2 first element
  float   ail2_elT;                     // aileron 2 last element
  int32_t spo1[VEH_ELS];                // element carries spoiler 1
  float   spo1_elR;                     // spoiler 1 first element
  float   spo1_elT;                     // spoiler 1 last element
  int32_t spo2[VEH_ELS];                // element carries spoiler 2
  float   spo2_elR;                     // spoiler 2 first element
  float   spo2_elT;                     // spoiler 2 last element
  int32_t yawb[VEH_ELS];                // element carries the yaw brake
  float   yawb_elR;                     // yaw brake first element
  float   yawb_elT;                     // yaw brake last element
  int32_t elv1[VEH_ELS];                // element carries elevator 1
  float   elv1_elR;                     // elevator 1 first element
  float   elv1_elT;                     // elevator 1 last element
  int32_t rud1[VEH_ELS];                // element carries rudder 1
  float   rud1_elR;                     // rudder 1 first element
  float   rud1_elT;                     // rudder 1 last element
  int32_t rud2[VEH_ELS];                // element carries rudder 2
  float   rud2_elR;                     // rudder 2 first element
  float   rud2_elT;                     // rudder 2 last element
  int32_t fla1[VEH_ELS];                // element carries flap 1
  float   fla1_elR;                     // flap 1 first element
  float   fla1_elT;                     // flap 1 last element
  int32_t fla2[VEH_ELS];                // element carries flap 2
  float   fla2_elR;                     // flap 2 first element
  float   fla2_elT;                     // flap 2 last element
  int32_t slat[VEH_ELS];                // element carries a slat
  int32_t sbrk[VEH_ELS];                // element carries the speed brake
  float   sbrk_elR;                     // speed brake first element
  float   sbrk_elT;                     // speed brake last element
  float   ca_xyz[20][3];                // 20 points x, y, z of the wing outline, computed
                                        // when the 3-D geometry is built
  float   co_xyz[20][3];                // 20 further points x, y, z of the wing outline, computed when the 3-D
                                        // geometry is built
  int32_t inc_elv2[VEH_ELS];            // incidence change of each element with elevator 2
  int32_t elv2[VEH_ELS];                // element carries elevator 2
  float   elv2_elR;                     // elevator 2 first element
  float   elv2_elT;                     // elevator 2 last element
  float   overflow_dat[100];            // reserved for later fields (100 float32)
};

// One body (part, 95): fuselage, nacelle, float, fairing, pylon or weapon body; a shape of s_dim
// cross-sections of r_dim points each, indexed [section][point].
struct veh_part_struct {
  int32_t part_eq;                      // the part is present
  float   part_x;                       // position x, ft in the file
  float   part_psi;                     // heading of the part, degrees
  float   aero_x_os;                    // aerodynamic centre offset x
  float   area_frnt;                    // frontal area
  int32_t patt_prt;                     // part this part is attached to
  float   part_y;                       // position y, ft in the file
  float   part_the;                     // pitch of the part, degrees
  float   aero_y_os;                    // aerodynamic centre offset y
  float   area_side;                    // side area
  int32_t patt_con;                     // attachment connection kind
  float   part_z;                       // position z, ft in the file
  float   part_phi;                     // roll of the part, degrees
  float   aero_z_os;                    // aerodynamic centre offset z
  float   area_nrml;                    // top area
  float   patt_rat;                     // attachment ratio
  float   cd;                           // drag coefficient
  float   scon;                         // contact spring constant
  float   damp;                         // contact damping
  int32_t part_tex;                     // texture image of the part
  float   top_s1;                       // texture rectangle of the top half: s at the first corner
  float   bot_s1;                       // texture rectangle of the bottom half: s at the first corner
  float   top_t1;                       // top half: t at the first corner
  float   bot_t1;                       // bottom half: t at the first corner
  float   top_s2;                       // top half: s at the second corner
  float   bot_s2;                       // bottom half: s at the second corner
  float   top_t2;                       // top half: t at the second corner
  float   bot_t2;                       // bottom half: t at the second corner
  float   part_r;                       // radius of the body, ft in the file
  int32_t s_dim;                        // number of cross-sections in use (up to 20)
  int32_t r_dim;                        // number of points per cross-section in use (up to 18)
  float   geo_xyz[VEH_SECTIONS][VEH_SECT_PTS][3];  // [section][point] x, y, z of the body surface, ft in the file
  float   nrm_xyz[VEH_SECTIONS][VEH_SECT_PTS][3];  // [section][point] surface normal
  float   st[VEH_SECTIONS][VEH_SECT_PTS][2];  // [section][point] texture coordinates s, t (set
                                              // from the texture rectangles)
  uint8_t locked[VEH_SECTIONS][VEH_SECT_PTS];  // [section][point] the point is locked in the
                                               // design program (one byte each)
};

// One landing gear (gear, 10). Element i matches flt.gear[i].
struct veh_gear_struct {
  int32_t gear_type;                    // gear kind
  int32_t steers;                       // the gear steers
  float   scon;                         // spring constant of the strut, lb per ft in the file (N/m after load)
  float   damp;                         // damping of the strut (converted at load)
  float   leg_len;                      // leg length, ft in the file
  float   cyc_time;                     // retraction cycle time, s
  float   dep_rat;                      // deployment ratio (0 retracted, 1 extended)
  float   stat_def;                     // static deflection, ft in the file
  float   strut_comp;                   // strut compression
  float   tire_radius;                  // tyre radius, ft in the file
  float   tire_swidth;                  // tyre width, ft in the file
  float   tire_mi;                      // tyre moment of inertia
  float   gear_x;                       // attachment position x
  float   latE;                         // lateral angle of the leg when extended, degrees
  float   lonE;                         // longitudinal angle of the leg when extended, degrees
  float   axiE;                         // angle about the leg's axis when extended, degrees
  float   x_nodef;                      // undeflected position x
  float   gear_y;                       // attachment position y
  float   latR;                         // lateral angle when retracted, degrees
  float   lonR;                         // longitudinal angle when retracted, degrees
  float   axiR;                         // axial angle when retracted, degrees
  float   y_nodef;                      // undeflected position y
  float   gear_z;                       // attachment position z
  float   latN;                         // present lateral angle: retracted value plus dep_rat times (extended minus
                                        // retracted), set each frame
  float   lonN;                         // present longitudinal angle, the same way
  float   axiN;                         // present axial angle, the same way
  float   z_nodef;                      // undeflected position z
};

// One gear door (door, 20) or speed brake (sbrk, 4).
struct veh_door_struct {
  int32_t type;                         // door kind
  float   area;                         // area, ft² in the file (m² after load)
  float   xyz[3];                       // hinge position x, y, z
  float   geo[4][4][3];                 // 4 × 4 points x, y, z of the door surface, ft in the file
  float   nrm[4][4][3];                 // surface normals
  float   axi_rot;                      // rotation about the hinge axis, degrees
  float   inn_s1;                       // texture rectangle of the inner side: s at the first corner
  float   out_s1;                       // outer side: s at the first corner
  float   ext_ang;                      // angle when extended, degrees
  float   inn_t1;                       // inner side: t at the first corner
  float   out_t1;                       // outer side: t at the first corner
  float   ret_ang;                      // angle when retracted, degrees
  float   inn_s2;                       // inner side: s at the second corner
  float   out_s2;                       // outer side: s at the second corner
  float   ang_now;                      // present angle
  float   inn_t2;                       // inner side: t at the second corner
  float   out_t2;                       // outer side: t at the second corner
};

// One weapon attachment (watt, 24); in use when watt_name is not empty.
struct veh_watt_struct {
  char    watt_name[40];                // file name of the weapon hung here (text; empty = no weapon)
  int32_t watt_prt;                     // body part the weapon hangs from
  int32_t watt_con;                     // connection kind
  float   watt_x;                       // position x (ft)
  float   watt_psi;                     // heading, degrees
  float   watt_y;                       // position y (ft)
  float   watt_the;                     // pitch, degrees
  float   watt_z;                       // position z (ft)
  float   watt_phi;                     // roll, degrees
};

// The airfoil tables of one wing slot (afl, 56) and one weapon (wpn, 25) are read from their own
// files, never from the aircraft file. The aircraft-file reader brings their full records; until
// then they carry only their leading fields, enough for the slot reset to size the sequences.

// afl_struct: filled from airfoil files while the aircraft is loaded (aircraft/IO_AFL), cleared
// with the slot, read-only in flight. [RT] is the wing end (0 root, 1 tip), [Re] the Reynolds-number
// index of that end (0, 1); each table [RT][Re] comes from one file, and row i of cl, cd, cm holds
// the coefficient at the angle of attack AFL_alpha(i) (-180 to +180 degrees, 0.1-degree rows from
// -20 to +20). The twenty section-model coefficients from Llinrange on are shared by the four
// tables: every file read overwrites them, so they describe only the table being read (older files
// are generated from them right then).
constexpr int AFL_ROWS = 721;  // rows of each coefficient table

struct afl_struct {
  float re_num[2][2];       // Reynolds number each table is valid for, millions
  float t_rat[2];           // thickness over chord per wing end (the last file read for that end)
  float mach_div[2];        // drag-divergence Mach number per wing end (the last file read for that end)
  float clM[2][2];          // lift-curve slope in the linear range, per degree
  float clB[2][2];          // lift coefficient at zero angle of attack
  float almin[2][2];        // angle of attack of the negative stall, degrees
  float almax[2][2];        // angle of attack of the positive stall, degrees
  float cl[2][2][AFL_ROWS]; // lift coefficient per grid row
  float cd[2][2][AFL_ROWS]; // drag coefficient per grid row
  float cm[2][2][AFL_ROWS]; // pitching-moment coefficient per grid row
  float Llinrange;          // half-width of the linear lift range, degrees
  float Lpow;               // exponent of the lift curve between the linear range and the stall
  float Lstall;             // lift coefficient at the positive stall
  float Ldrop1;             // lift lost at once when the section stalls
  float Lpowstl;            // exponent of the lift curve beyond the stall
  float Ldrop2;             // further lift lost between the stall angle and 20 degrees
  float Dmin;               // minimum drag coefficient
  float DminCL;             // lift coefficient at the minimum drag
  float Dal10;              // drag coefficient at 10 degrees angle of attack
  float Dpow;               // exponent of the drag curve
  float Bloc;               // lift coefficient at the centre of the low-drag bucket
  float Bwidth;             // width of the drag bucket, in lift coefficient
  float Bdepth;             // depth of the drag bucket, in drag coefficient
  float Bpower;             // exponent of the drag bucket's flanks
  float cmal2;              // angle of attack of the moment curve's second point, degrees
  float cmal3;              // angle of attack of the moment curve's third point, degrees
  float cm1;                // moment coefficient at -20 degrees
  float cm2;                // moment coefficient at cmal2
  float cm3;                // moment coefficient at cmal3
  float cm4;                // moment coefficient at +20 degrees
};

// One weapon (wpn, 25): its design as the weapon file stores it (13,060 bytes after the file's
// 5-byte header, the whole record, run-time fields included) and its flight state once released.
// Slots 0 to 23 belong to the attachments of the same number. Cleared with the slot (clear_acf);
// written by the weapon reader at aircraft load and by the weight-and-weapons screen; the run-time
// fields by the weapon flight model. Units: "ft in the file" fields are converted by the reader
// (lengths to m relative to the weapon's centre of gravity, masses to kg, thrust to N).
struct wpn_struct {
  int32_t type;                         // weapon kind, 0 = no weapon
  int32_t free_flyer;                   // flies free once released (set after every read: 1 unless type 1 to 4)
  int32_t action_mode;                  // release state (0 after every read)
  float   impact_time;                  // run-time: time of impact
  float   next_bull_time;               // run-time: time of the next shot
  float   cgY;                          // centre of gravity y, ft in the file
  float   cgZ;                          // centre of gravity z, ft in the file
  float   las_range;                    // laser range, ft in the file
  float   conv_range;                   // gun convergence range, ft in the file
  float   bul_rounds_per_sec;           // rounds per second
  float   bul_rounds;                   // number of rounds
  float   bul_muzzle_speed;             // muzzle speed, ft/s in the file
  float   bul_area;                     // bullet cross-section, square inches in the file
  int32_t warhead_type;                 // warhead kind
  float   added_mass;                   // added mass, lb in the file
  float   total_weapon_mass_max;        // full mass of the weapon, lb in the file
  float   fuel_warhead_mass_max;        // full fuel and warhead mass, lb in the file
  float   total_weapon_mass_now;        // present mass (the full mass after a read)
  float   fuel_warhead_mass_now;        // present fuel and warhead mass (full after a read)
  float   mis_drag_chute_S;             // drag chute area, ft² in the file
  float   mis_fin_z[4];                 // position z of each fin set, ft in the file
  float   mis_fin_cr[4];                // root chord of each fin set, ft in the file
  float   mis_fin_ct[4];                // tip chord of each fin set, ft in the file
  float   mis_fin_semilen[4];           // semi-span of each fin set, ft in the file
  float   mis_fin_sweep[4];             // sweep of each fin set, degrees
  float   mis_fin_conrat[4];            // control chord ratio of each fin set
  float   mis_fin_steer[4];             // steering deflection of each fin set
  float   mis_fin_dihed[4][2];          // two dihedral angles of each fin set, degrees
  char    mis_afl[4][40];               // airfoil name of each fin set (text)
  float   mis_thrust[3];                // thrust of each rocket stage, lb in the file
  float   mis_duration[3];              // burn time of each rocket stage, s
  float   mis_cone_width;               // seeker cone width, degrees
  float   mis_crat_per_deg_bore;        // control ratio per degree off boresight
  float   mis_crat_per_degpersec_bore;  // control ratio per degree per second off boresight
  float   mis_crat_per_degpersec;       // control ratio per degree per second of turn
  float   gun_del_psi_deg_max;          // gun traverse limit in heading, degrees
  float   gun_del_the_deg_max;          // gun traverse limit in pitch, degrees
  float   psi_con;                      // run-time: gun heading command
  float   the_con;                      // run-time: gun pitch command
  float   phi_con;                      // run-time: roll command
  float   psi_acf;                      // run-time: heading relative to the aircraft
  float   the_acf;                      // run-time: pitch relative to the aircraft
  float   phi_acf;                      // run-time: roll relative to the aircraft
  float   psi_wrl;                      // run-time: heading in the world
  float   the_wrl;                      // run-time: pitch in the world
  float   phi_wrl;                      // run-time: roll in the world
  float   s_frn;                        // frontal area (computed after a read)
  float   s_sid;                        // side area (computed after a read)
  float   s_top;                        // top area (computed after a read)
  float   Jxx_unitmass;                 // radius of gyration squared about x (computed after a read)
  float   Jyy_unitmass;                 // radius of gyration squared about y (computed after a read)
  float   Jzz_unitmass;                 // radius of gyration squared about z (computed after a read)
  int32_t target_index;                 // run-time: target aircraft
  float   targ_lat;                     // run-time: target latitude
  float   targ_lon;                     // run-time: target longitude
  float   targ_h;                       // run-time: target height
  float   del_psi;                      // run-time: heading error to the target
  float   del_the;                      // run-time: pitch error to the target
  float   rudd_rat;                     // run-time: yaw control ratio
  float   elev_rat;                     // run-time: pitch control ratio
  float   V_msc;                        // run-time: speed
  float   AV_msc;                       // run-time: angular speed
  float   dist_targ;                    // run-time: distance to the target
  float   dist_point;                   // run-time: distance to the aim point
  float   time_point;                   // run-time: time to the aim point
  float   sin_the;                      // run-time: sine of pitch
  float   cos_the;                      // run-time: cosine of pitch
  float   sin_psi;                      // run-time: sine of heading
  float   cos_psi;                      // run-time: cosine of heading
  float   sin_phi;                      // run-time: sine of roll
  float   cos_phi;                      // run-time: cosine of roll
  float   fx_axis;                      // run-time: force along x
  float   fy_axis;                      // run-time: force along y
  float   fz_axis;                      // run-time: force along z
  float   vx;                           // run-time: velocity x
  float   vy;                           // run-time: velocity y
  float   vz;                           // run-time: velocity z
  float   x;                            // run-time: position x
  float   y;                            // run-time: position y
  float   z;                            // run-time: position z
  float   L;                            // run-time: moment about x
  float   M;                            // run-time: moment about y
  float   N;                            // run-time: moment about z
  float   Prad;                         // run-time: roll rate
  float   Qrad;                         // run-time: pitch rate
  float   Rrad;                         // run-time: yaw rate
  float   q[4];                         // run-time: attitude quaternion
  float   chute_vector_wrl[3];          // run-time: drag chute direction in the world
  veh_part_struct part;                 // the weapon's body; position and geometry ft in the file
  float   xflt_overflow[100];           // reserved for later fields (100 float32)
};

// [SECTION] The design record
// The stored part: every field from is_hm up to end_of_data, 157,144 bytes, which the aircraft file
// holds byte for byte right after its 5-byte header. Kept in a record of its own so that file I/O
// and the slot reset work on sizeof(veh_stored_struct) and never reach into the sequences that
// follow. Fields the comments mark "set at load" are stored like the others but replaced when the
// aircraft is loaded; name and path belong to the caller and survive a read.
struct veh_stored_struct {
  // Identity and limits
  int32_t is_hm;                        // 1 when the aircraft file lies in the "Heavy Metal"
                                        // aircraft folder (set again at load)
  int32_t is_ga;                        // 1 when the aircraft file lies in the "General Aviation" aircraft folder
                                        // (set again at load)
  int32_t old_cus_layers;               // the aircraft uses the legacy panel (set at geometry load when legacy custom
                                        // panel images are found)
  char    name[500];                    // file name of the aircraft file; replaced by the
                                        // caller's value after every read
  char    path[500];                    // full path of the aircraft file; replaced by the
                                        // caller's value after every read
  char    tailnum[40];                  // tail number (text)
  char    author[500];                  // author (text)
  char    descrip[500];                 // description (text)
  char    ICAO[40];                     // ICAO aircraft type designator (text)
  float   Vmca_kts;                     // minimum control speed with the critical engine out, knots (airspeed-
                                        // indicator marking)
  float   Vso_kts;                      // stall speed in landing configuration, knots
  float   Vs_kts;                       // stall speed clean, knots
  float   Vyse_kts;                     // best single-engine rate-of-climb speed, knots
  float   Vfe_kts;                      // maximum flap-extended speed, knots
  float   Vle_kts;                      // maximum gear-extended speed, knots
  float   Vno_kts;                      // maximum structural cruising speed, knots
  float   Vne_kts;                      // never-exceed speed, knots
  float   Mmo;                          // maximum operating Mach number
  float   Gneg;                         // negative load-factor limit, g
  float   Gpos;                         // positive load-factor limit, g

  // Lights, viewpoint, cockpit objects and head-up display
  int32_t has_lanlite1;                 // landing light 1 present (0/1)
  float   lanlite1_xyz[3];              // landing light 1 position x, y, z (design coordinates, ft)
  int32_t has_lanlite2;                 // landing light 2 present
  float   lanlite2_xyz[3];              // landing light 2 position (ft)
  int32_t has_taxilite;                 // taxi light present
  float   taxilite_xyz[3];              // taxi light position (ft)
  int32_t has_fuserb1;                  // fuselage rotating beacon 1 present
  float   fuserb1_xyz[3];               // beacon 1 position (ft)
  int32_t has_fuserb2;                  // fuselage rotating beacon 2 present
  float   fuserb2_xyz[3];               // beacon 2 position (ft)
  int32_t has_taillite;                 // tail light present
  float   taillite_xyz[3];              // tail light position (ft)
  int32_t has_refuel;                   // air-refuelling probe present
  float   refuel_xyz[3];                // refuelling probe position (ft)
  int32_t has_navlites;                 // navigation lights present
  float   pe_xyz[3];                    // pilot's eye point (ft)
  int32_t cockpit_M_inn;                // loaded cockpit object for inside views (index of the loaded object, -1
                                        // none); set after every read
  float   cockpit_xyz[3];               // cockpit object offset x, y, z
  float   lanliteC_xyz[3];              // centre of the landing-light beam for projected lighting (set at load from
                                        // the two landing lights)
  int32_t plot_OBJ7_cock[3];            // three flags: draw the 3-D cockpit object in the view groups 0, 1, 2 (as
                                        // classified by the view type)
  int32_t plot_outer_acf[3];            // three flags: draw the outside aircraft model in the view groups 0, 1, 2
  int32_t plot_inner_acf[3];            // three flags: draw the inner (cabin) parts of the
                                        // model in the view groups 0, 1, 2
  float   yawstring_x;                  // yaw string position on the windshield, panel x
  float   yawstring_y;                  // yaw string position on the windshield, panel y
  float   HUD_ctr_x;                    // head-up display centre, panel x
  float   HUD_ctr_y[9];                 // head-up display centre, panel y, one per cockpit image buffer 0 to 8
  float   HUD_del_x;                    // head-up display half-width, panel pixels
  float   HUD_del_y;                    // head-up display half-height, panel pixels
  float   big_panel_pix_default;        // default offset of a panel larger than the screen, panel pixels
  float   stall_warn_aoa;               // angle of attack at which the stall warning sounds, degrees
  int32_t lan_lite_steers;              // landing light turns with the nose-wheel steering
  float   lan_lite_power;               // landing light brightness
  float   lan_lite_width;               // landing light beam width
  float   lan_lite_psi_ref;             // landing light beam heading, degrees
  float   lan_lite_psi_off;             // landing light heading offset (set by the user's light keys)
  float   lan_lite_the_ref;             // landing light beam pitch, degrees
  float   lan_lite_the_off;             // landing light pitch offset (set by the user's light keys)
  float   tow_hook_Y;                   // tow hook position y (ft)
  float   tow_hook_Z;                   // tow hook position z (ft)
  float   win_hook_Y;                   // winch-launch hook position y (ft)
  float   win_hook_Z;                   // winch-launch hook position z (ft)
  int32_t has_HOOPS_HUD;                // shows the hoop (flight-path tunnel) head-up display
  int32_t asi_is_kts;                   // airspeed instruments read knots
  int32_t cockpit_type;                 // kind of panel; selects the panel folder
  int32_t warn1_EQ;                     // aural warning system 1 fitted (either flag, with the user's warning setting
                                        // on, enables the spoken warnings)
  int32_t warn2_EQ;                     // aural warning system 2 fitted (see warn1_EQ)
  int32_t is_glossy;                    // the model is drawn with specular shine

  // Custom gauge ranges and read-outs (50 entries; each gauge quantity uses its own fixed entry)
  int32_t cus_rnd_use[VEH_CUS];         // per entry: use the custom range for the dial
  float   cus_rnd_lo_val[VEH_CUS];      // per entry: value at the low end of the dial
  float   cus_rnd_hi_val[VEH_CUS];      // per entry: value at the high end of the dial
  float   cus_rnd_lo_ang[VEH_CUS];      // per entry: needle angle at the low value, degrees
  float   cus_rnd_hi_ang[VEH_CUS];      // per entry: needle angle at the high value, degrees
  int32_t cus_rnd_mirror[VEH_CUS];      // per entry: the dial is mirrored
  int32_t cus_non_lin[VEH_CUS];         // per entry: the scale is non-linear
  float   cus_doub_val[VEH_CUS];        // per entry: value at mid-scale of a non-linear dial
  int32_t cus_rnd_label[VEH_CUS];       // per entry: label choice of the dial
  int32_t cus_dig_use[VEH_CUS];         // per entry: use a custom digital read-out
  float   cus_dig_offset[VEH_CUS];      // per entry: read-out offset
  float   cus_dig_scale[VEH_CUS];       // per entry: read-out scale
  int32_t cus_dig_dig[VEH_CUS];         // per entry: number of digits
  int32_t cus_dig_dec[VEH_CUS];         // per entry: number of decimals

  // Panel layout (300 instrument slots)
  int32_t ins_type[VEH_INS];            // instrument type per slot (-1 empty slot)
  float   ins_size[VEH_INS];            // instrument scale per slot
  float   ins_x[VEH_INS];               // slot centre, panel pixels x
  float   ins_y[VEH_INS];               // slot centre, panel pixels y

  // Engines and propellers (common to all engines)
  int32_t num_engines;                  // number of engines (0 to 8)
  int32_t num_thrustpoints;             // number of thrust points (engine records in use)
  float   throt_max_FWD;                // maximum forward throttle ratio
  float   throt_max_REV;                // maximum reverse throttle ratio
  float   idle_rat[2];                  // idle ratio: [0] low idle, [1] high idle
  int32_t linked_prop_EQ;               // the propellers are linked
  int32_t drive_by_wire_EQ;             // drive-by-wire throttle
  int32_t beta_prop_EQ;                 // propellers have a beta range
  int32_t rev_thrust_EQ;                // reverse thrust available
  int32_t auto_feather_EQ;              // automatic feathering
  int32_t feather_with_prop_EQ;         // feathering by the propeller lever
  int32_t auto_rpm_EQ;                  // automatic propeller speed
  float   feathered_pitch;              // blade pitch when feathered, degrees
  float   reversed_pitch;               // blade pitch in reverse, degrees
  float   rotor_mi_rat;                 // rotor moment-of-inertia ratio
  float   tip_weight;                   // rotor tip weight, lb in the file (kg after load)
  float   tip_mach_des_100;             // design tip Mach number at 100 % rotor speed
  float   tip_mach_des_50;              // design tip Mach number at 50 % rotor speed
  float   power_max;                    // maximum engine power, hp in the file (W after load)
  float   crit_alt_prop;                // critical altitude of the piston engine, ft in the file (m after load)
  float   trans_loss;                   // transmission loss ratio
  float   MP_max;                       // maximum manifold pressure
  float   trq_max_eng;                  // maximum engine torque (set at load from power and redline)
  float   max_boost_pas_prop;           // maximum boost pressure of the piston engine, Pa
  float   RSC_idlespeed_ENGN;           // engine idle speed, rpm in the file (rad/s after load)
  float   RSC_redline_ENGN;             // engine redline, rpm in the file
  float   RSC_idlespeed_PROP;           // propeller idle speed (set at load from the engine value and the gear ratio)
  float   RSC_redline_PROP;             // propeller redline (set at load)
  float   RSC_mingreen_ENGN;            // engine green arc low end, rpm in the file
  float   RSC_maxgreen_ENGN;            // engine green arc high end, rpm in the file
  float   RSC_mingreen_PROP;            // propeller green arc low end (set at load)
  float   RSC_maxgreen_PROP;            // propeller green arc high end (set at load)
  float   auto_omega_idle;              // automatic-rpm idle speed, rpm in the file
  float   auto_omega_open;              // automatic-rpm speed at full throttle, rpm in the file
  float   auto_omega_fire;              // automatic-rpm speed at which the engine fires, rpm in the file
  float   thrust_max;                   // maximum jet thrust, lb in the file (N after load)
  float   burner_inc;                   // afterburner thrust increment, lb in the file
  float   max_mach_eff;                 // Mach number of maximum jet efficiency
  float   crit_alt_jet;                 // critical altitude of the jet, ft in the file
  float   face_jet;                     // jet inlet face area, ft² in the file (m² after load)
  float   dummy_was_lift_fan_rat;       // no meaning (kept for layout)
  float   EPR_max;                      // maximum engine pressure ratio (set at load from the
                                        // jet thrust and inlet area)
  float   max_boost_pas_jet;            // maximum boost pressure of the jet, Pa
  float   rock_max_sl;                  // rocket thrust at sea level, lb in the file
  float   rock_max_opt;                 // rocket thrust at its optimum altitude, lb in the file
  float   rock_max_vac;                 // rocket thrust in vacuum, lb in the file
  float   rock_h_opt;                   // rocket optimum altitude, ft in the file
  float   face_rocket;                  // rocket face area, ft² in the file (m² after load)
  float   fuel_intro_time_prop;         // fuel introduction time at start, piston engine, s
  float   throt_time_prop;              // throttle travel time, piston engine, s
  float   inertia_rat_prop;             // engine inertia ratio
  float   fuel_intro_time_jet;          // fuel introduction time at start, jet, s
  float   throt_time_jet;               // throttle travel time, jet, s
  float   spool_time_jet;               // spool-up time, jet, s
  float   max_ITT;                      // maximum interstage turbine temperature (gauge limit)
  float   max_EGT;                      // maximum exhaust gas temperature (gauge limit)
  float   max_CHT;                      // maximum cylinder head temperature (gauge limit)
  float   max_OILP;                     // maximum oil pressure (gauge limit)
  float   max_OILT;                     // maximum oil temperature (gauge limit)
  float   max_FUELP;                    // maximum fuel pressure (gauge limit)
  float   snd_kias;                     // sound reference: indicated airspeed, knots
  float   snd_rpm_prp;                  // sound reference: propeller rpm
  float   snd_rpm_eng;                  // sound reference: engine rpm
  float   snd_N1;                       // sound reference: N1, percent
  float   exhaust_os_xyz[3];            // exhaust puff offset x, y, z, ft in the file
  float   exhaust_rat;                  // exhaust puff strength ratio
  float   starter_rat;                  // starter power ratio
  float   battery_rat;                  // battery capacity ratio
  int32_t hydraulic_sys;                // hydraulic system kind
  int32_t stickshaker;                  // stick shaker present (carried, no effect)
  float   manual_reversion_rat;         // control authority ratio on manual reversion
  float   max_press_diff;               // maximum cabin pressure differential, psi in the file

  // Control surfaces: deflection limits and control-ratio spans
  float   ail1_up;                      // aileron 1 up deflection, degrees
  float   ail1_dn;                      // aileron 1 down deflection, degrees
  float   ail1_cratR;                   // aileron 1 chord ratio at the root
  float   ail1_cratT;                   // aileron 1 chord ratio at the tip
  float   ail2_up;                      // aileron 2 up deflection, degrees
  float   ail2_dn;                      // aileron 2 down deflection, degrees
  float   ail2_cratR;                   // aileron 2 chord ratio at the root
  float   ail2_cratT;                   // aileron 2 chord ratio at the tip
  float   spo1_up;                      // spoiler 1 deflection, degrees
  float   spo1_cratR;                   // spoiler 1 chord ratio at the root
  float   spo1_cratT;                   // spoiler 1 chord ratio at the tip
  float   roll_to_eng_spo1;             // roll input at which spoiler 1 engages
  float   spo2_up;                      // spoiler 2 deflection, degrees
  float   spo2_cratR;                   // spoiler 2 chord ratio at the root
  float   spo2_cratT;                   // spoiler 2 chord ratio at the tip
  float   roll_to_eng_spo2;             // roll input at which spoiler 2 engages
  float   yawb_ud;                      // yaw brake deflection (up and down), degrees
  float   yawb_cratR;                   // yaw brake chord ratio at the root
  float   yawb_cratT;                   // yaw brake chord ratio at the tip
  float   elv1_up;                      // elevator 1 up deflection, degrees
  float   elv1_dn;                      // elevator 1 down deflection, degrees
  float   elv1_cratR;                   // elevator 1 chord ratio at the root
  float   elv1_cratT;                   // elevator 1 chord ratio at the tip
  float   rud1_lft;                     // rudder 1 left deflection, degrees
  float   rud1_cratR;                   // rudder 1 chord ratio at the root
  float   rud1_cratT;                   // rudder 1 chord ratio at the tip
  float   rud2_lft;                     // rudder 2 left deflection, degrees
  float   rud2_cratR;                   // rudder 2 chord ratio at the root
  float   rud2_cratT;                   // rudder 2 chord ratio at the tip
  float   fla1_cratR;                   // flap 1 chord ratio at the root
  float   fla1_cratT;                   // flap 1 chord ratio at the tip
  float   fla2_cratR;                   // flap 2 chord ratio at the root
  float   fla2_cratT;                   // flap 2 chord ratio at the tip
  float   sbrk_cratR;                   // speed brake chord ratio at the root
  float   sbrk_cratT;                   // speed brake chord ratio at the tip
  int32_t con_smooth;                   // control-effect setting 0 to 3: multiplier 0.7, 0.85, 1.0 or 1.5 on every
                                        // control surface's effect
  float   sbrk_up;                      // speed brake deflection, degrees

  // Trim
  float   takeoff_trim;                 // take-off trim setting
  float   hstb_trim_up;                 // stabilizer trim up travel, degrees
  float   hstb_trim_dn;                 // stabilizer trim down travel, degrees
  float   min_trim_elev;                // elevator trim lower limit (ratio of travel)
  float   max_trim_elev;                // elevator trim upper limit
  float   elev_trim_speedrat;           // elevator trim rate
  float   elev_tab;                     // elevator trim tab ratio
  float   min_trim_ailn;                // aileron trim lower limit
  float   max_trim_ailn;                // aileron trim upper limit
  float   ailn_trim_speedrat;           // aileron trim rate
  float   ailn_tab;                     // aileron trim tab ratio
  float   min_trim_rudd;                // rudder trim lower limit
  float   max_trim_rudd;                // rudder trim upper limit
  float   rudd_trim_speedrat;           // rudder trim rate
  float   rudd_tab;                     // rudder trim tab ratio

  // Flaps, slats and blown flaps
  int32_t flap_detents;                 // number of flap detents
  float   flap_deftime;                 // flap travel time, s
  int32_t slat_type;                    // slat kind
  float   slat_inc;                     // gain in stall angle of attack at full slat extension, degrees
  float   slat_dn[VEH_DETENTS];         // slat extension per flap detent, 10 values
  int32_t fla1_type;                    // flap 1 kind
  float   fla1_cl;                      // flap 1 lift coefficient increment at full deflection
  float   fla1_cd;                      // flap 1 drag coefficient increment
  float   fla1_cm;                      // flap 1 moment coefficient increment
  float   fla1_dn[VEH_DETENTS];         // flap 1 deflection per detent, degrees, 10 values
  int32_t fla2_type;                    // flap 2 kind
  float   fla2_cl;                      // flap 2 lift coefficient increment
  float   fla2_cd;                      // flap 2 drag coefficient increment
  float   fla2_cm;                      // flap 2 moment coefficient increment
  float   fla2_dn[VEH_DETENTS];         // flap 2 deflection per detent, degrees, 10 values
  float   blown_flap_add_speed;         // blown-flap speed increment, knots in the file (m/s after load)
  float   blown_flap_throt_red;         // blown-flap throttle reduction
  float   blown_flap_min_engag;         // blown-flap minimum engagement ratio
  int32_t blow_all_controls;            // engine wash blows all control surfaces

  // Equipment of the flight controls
  int32_t flap_EQ;                      // flaps present
  int32_t slat_EQ;                      // slats present
  int32_t sbrk_EQ;                      // speed brakes present
  int32_t vardihed_EQ;                  // variable dihedral present
  int32_t varsweep_EQ;                  // variable sweep present
  int32_t varinc_EQ;                    // variable incidence present
  int32_t tailrotor_EQ;                 // tail rotor present
  int32_t collective_EQ;                // collective pitch control present
  int32_t collective_en;                // collective pitch control enabled
  int32_t flying_stab_EQ;               // all-moving (flying) stabilizer

  // Downwash map
  // Indexed [washee][washer][element]: 1 when that element of the washee wing slot lies in the
  // washer's downwash; the load sets entries to 1 and keeps the file's other entries.
  int32_t in_downwash[VEH_WING][VEH_WING][VEH_ELS];

  // Landing gear and water handling
  int32_t gear_retract;                 // gear retracts
  float   gear_door_size;               // gear door size (carried from legacy files)
  float   nw_steerdeg1;                 // nose-wheel steering angle limit 1, degrees
  float   nw_steerdeg2;                 // nose-wheel steering angle limit 2, degrees
  float   nw_cutoff_omega;              // nose-wheel steering cut-off speed (converted at load)
  float   nw_side_k;                    // nose-wheel side force constant, lb in the file (N after load)
  float   roll_co;                      // rolling friction coefficient
  float   brake_co;                     // braking friction coefficient
  float   wheel_tire_s1[2];             // tyre texture rectangle: s at the first corner, one
                                        // value each for the two tyre images
  float   wheel_tire_t1[2];             // tyre texture rectangle: t at the first corner
  float   wheel_tire_s2[2];             // tyre texture rectangle: s at the second corner
  float   wheel_tire_t2[2];             // tyre texture rectangle: t at the second corner
  float   water_rud_Z;                  // water rudder position z (ft)
  float   water_rud_area;               // water rudder area, ft² in the file
  float   water_rud_maxdef;             // water rudder maximum deflection, degrees
  float   anchor_xyz[3];                // anchor point x, y, z (ft)

  // Weight and balance
  float   cgY;                          // reference centre of gravity y (ft)
  float   cgZ;                          // reference centre of gravity z (ft)
  float   cgZ_fwd;                      // forward centre-of-gravity limit z (ft)
  float   cgZ_aft;                      // aft centre-of-gravity limit z (ft)
  float   m_empty;                      // empty mass, lb in the file (kg after load)
  float   m_fuel_tot;                   // total fuel mass, lb in the file
  float   m_jettison;                   // jettisonable load mass, lb in the file
  float   m_max;                        // maximum mass, lb in the file
  float   m_displaced;                  // displaced water mass of the hull, lb in the file
  float   Jxx_unitmass;                 // radius of gyration about x, ft in the file (squared and in m² after load)
  float   Jyy_unitmass;                 // radius of gyration about y, ft in the file
  float   Jzz_unitmass;                 // radius of gyration about z, ft in the file
  int32_t num_tanks;                    // number of fuel tanks (0 to 3)
  float   tank_rat[VEH_TANKS];          // share of the fuel in each of 3 tanks
  float   tank_xyz[VEH_TANKS][3];       // position of each of 3 tanks x, y, z (ft)
  float   jett_len;                     // jettison load sling length, ft in the file
  float   jett_xyz[3];                  // jettison load position x, y, z (ft)
  int32_t jett_is_slung;                // the jettison load hangs from a sling
  int32_t jett_is_water;                // the jettison load is water (water bomber)
  int32_t jett_is_acf;                  // the jettison load is an aircraft
  int32_t manual_rad_gyr;               // radii of gyration are entered by hand (else computed)
  float   disp_rat;                     // lower end of the range of the control ratio disp_rat of the flight state,
                                        // which a joystick axis drives (its start value is 1 minus this)
  float   m_displaced_Y;                // centre of the displaced water y (ft)

  // Thrust vectoring, rotors and helicopter controls
  int32_t vect_EQ;                      // thrust vectoring present
  int32_t auto_rpm_with_tvec;           // automatic rpm follows the thrust vector
  int32_t hide_prop_at_90_vect;         // propeller hidden when the thrust vector is at 90 degrees
  float   vect_min_nace;                // nacelle vector angle minimum, degrees
  float   vect_max_nace;                // nacelle vector angle maximum, degrees
  float   vect_min_disc;                // disc vector angle minimum, degrees
  float   vect_max_disc;                // disc vector angle maximum, degrees
  float   cyclic_def_elev;              // cyclic deflection in pitch, degrees
  float   cyclic_def_ailn;              // cyclic deflection in roll, degrees
  float   disc_tilt_elev;               // rotor disc tilt with pitch cyclic, degrees
  float   disc_tilt_ailn;               // rotor disc tilt with roll cyclic, degrees
  float   vectarmY;                     // thrust-vector pivot arm y, ft in the file
  float   vectarmZ;                     // thrust-vector pivot arm z, ft in the file
  float   flap_arm;                     // rotor flapping hinge offset, ft in the file
  float   delta3;                       // rotor delta-3 angle, degrees
  float   vect_rate;                    // thrust-vector travel rate
  float   stab_delinc_to_Vne;           // stabilizer incidence change up to Vne, degrees
  float   tail_with_coll;               // tail rotor pitch with collective
  float   puff_LMN[3];                  // reaction-control moments about x, y, z, ft·lb in the file (N·m after load)
  float   puff_xyz[3];                  // reaction-control forces along x, y, z, lb in the file (N after load)
  float   diff_coll_with_roll;          // differential collective with roll input
  float   diff_coll_with_hdng;          // differential collective with yaw input
  float   diff_coll_with_ptch;          // differential collective with pitch input
  float   diff_cycl_with_hdng_lon;      // differential longitudinal cyclic with yaw input
  float   diff_cycl_with_hdng_lat;      // differential lateral cyclic with yaw input
  float   rotor_trim_max_fwd;           // rotor trim forward limit
  float   rotor_trim_max_aft;           // rotor trim aft limit
  float   m_shift;                      // shifting mass, lb in the file
  float   m_shift_dx;                   // shifting-mass travel x, ft in the file
  float   m_shift_dz;                   // shifting-mass travel z, ft in the file
  float   wing_tilt_ptch;               // wing tilt with pitch input, degrees
  float   wing_tilt_roll;               // wing tilt with roll input, degrees

  // JATO rockets
  float   jato_Y;                       // JATO position y (ft)
  float   jato_Z;                       // JATO position z (ft)
  float   jato_theta;                   // JATO thrust pitch angle, degrees
  float   jato_thrust;                  // JATO thrust, lb in the file (N after load)
  float   jato_dur;                     // JATO burn duration, s
  float   jato_sfc;                     // JATO specific fuel consumption

  // Control mixing and thrust-vector control
  float   stab_roll;                    // roll stability augmentation
  float   rudd_with_ailn_rat;           // rudder-aileron interconnect ratio
  float   stab_hdng;                    // yaw stability augmentation
  float   elev_with_flap_rat;           // elevator-flap interconnect ratio
  float   ail1_pitch;                   // aileron 1 acts in pitch (ratio)
  float   ail1_vmax;                    // speed limit of aileron 1's action
  float   ail2_pitch;                   // aileron 2 acts in pitch
  float   ail2_vmax;                    // speed limit of aileron 2's action
  float   ail1_flaps;                   // aileron 1 droops with flaps (ratio)
  float   spo1_vmax;                    // speed limit of spoiler 1's action
  float   ail2_flaps;                   // aileron 2 droops with flaps
  float   spo2_vmax;                    // speed limit of spoiler 2's action
  float   tvec_ptch;                    // thrust-vector deflection with pitch input, degrees
  float   diff_thro_ptch;               // differential throttle with pitch input
  float   tvec_roll;                    // thrust-vector deflection with roll input
  float   diff_thro_roll;               // differential throttle with roll input
  float   tvec_hdng;                    // thrust-vector deflection with yaw input
  float   diff_thro_hdng;               // differential throttle with yaw input
  int32_t phase_ptch_tvect_in_at_90;    // pitch thrust-vectoring phases in at 90 degrees of vector
  int32_t phase_ptch_tvect_in_at_00;    // pitch thrust-vectoring phases in at 0 degrees of vector
  int32_t phase_roll_tvect_in_at_90;    // roll thrust-vectoring phases in at 90 degrees
  int32_t phase_roll_tvect_in_at_00;    // roll thrust-vectoring phases in at 0 degrees
  int32_t phase_hdng_tvect_in_at_90;    // yaw thrust-vectoring phases in at 90 degrees
  int32_t phase_hdng_tvect_in_at_00;    // yaw thrust-vectoring phases in at 0 degrees
  float   flap1_roll;                   // flap 1 acts in roll (ratio)
  float   flap1_ptch;                   // flap 1 acts in pitch (ratio)

  // Automatic functions
  int32_t sbrk_on_td_EQ;                // speed brakes deploy at touchdown
  int32_t fbrk_on_td_EQ;                // brakes apply at touchdown
  int32_t revt_on_td_EQ;                // reversers deploy at touchdown
  int32_t sweep_with_flaps_EQ;          // sweep follows the flaps
  int32_t sweep_with_vect_EQ;           // sweep follows the thrust vector
  int32_t flaps_with_gear_EQ;           // flaps follow the gear
  int32_t flaps_with_vec_EQ;            // flaps follow the thrust vector
  int32_t slat_with_stall_EQ;           // slats deploy near the stall
  int32_t auto_trim_EQ;                 // automatic trim
  int32_t anti_ice_EQ;                  // anti-ice present
  int32_t arresting_EQ;                 // arresting gear (hook) present
  int32_t warn_gear_EQ;                 // gear warning present
  int32_t warn_lorot_EQ;                // low-rotor warning present
  float   chute_area;                   // drag chute area, ft² in the file (m² after load)
  float   chute_Y;                      // drag chute attachment y (ft)
  float   chute_Z;                      // drag chute attachment z (ft)

  // Artificial stability (low-speed and high-speed sets)
  int32_t lo_speed_is_position;         // low-speed stability holds position rather than rate
  float   ASlo_the_V;                   // low-speed pitch stability up to this speed
  float   ASlo_psi_V;                   // low-speed yaw stability up to this speed
  float   ASlo_phi_V;                   // low-speed roll stability up to this speed
  float   AShi_the_V;                   // high-speed pitch stability from this speed
  float   AShi_psi_V;                   // high-speed yaw stability from this speed
  float   AShi_phi_V;                   // high-speed roll stability from this speed
  float   ASlo_max_thedot;              // low speed: maximum pitch rate
  float   ASlo_thedot_k;                // low speed: pitch-rate gain
  float   ASlo_max_psidot;              // low speed: maximum yaw rate
  float   ASlo_psidot_k;                // low speed: yaw-rate gain
  float   ASlo_max_phidot;              // low speed: maximum roll rate
  float   ASlo_phidot_k;                // low speed: roll-rate gain
  float   AShi_max_G;                   // high speed: maximum load factor
  float   AShi_G_k;                     // high speed: load-factor gain
  float   AShi_Gdot_k;                  // high speed: load-factor rate gain
  float   AShi_max_alpha;               // high speed: maximum angle of attack
  float   AShi_alpha_k;                 // high speed: angle-of-attack gain
  float   AShi_alphadot_k;              // high speed: angle-of-attack rate gain
  float   AShi_max_beta;                // high speed: maximum sideslip
  float   AShi_beta_k;                  // high speed: sideslip gain
  float   AShi_betadot_k;               // high speed: sideslip rate gain
  float   AShi_max_phidot;              // high speed: maximum roll rate
  float   AShi_phidot_k;                // high speed: roll-rate gain
  float   ASlo_max_the;                 // low speed: maximum pitch angle
  float   ASlo_the_k;                   // low speed: pitch-angle gain
  float   ASlo_max_phi;                 // low speed: maximum bank angle
  float   ASlo_phi_k;                   // low speed: bank-angle gain

  // Autopilot tuning
  int32_t custom_autopilot;             // the autopilot uses the values below (else automatic values)
  float   ott_asi_ratio;                // airspeed hold: response ratio
  float   ott_asi_sec_into_future;      // airspeed hold: look-ahead, s
  float   ott_asi_kts_off_for_full_def; // airspeed hold: error for full deflection, knots
  float   ott_phi_ratio;                // bank hold: response ratio
  float   ott_phi_sec_into_future;      // bank hold: look-ahead, s
  float   ott_phi_deg_off_for_full_def; // bank hold: error for full deflection, degrees
  float   ott_phi_sec_to_tune;          // bank hold: tuning time, s
  float   ott_def_sec_into_future;      // course deviation: look-ahead, s
  float   ott_def_per_dot_off;          // course deviation: correction per dot
  float   ott_def_sec_to_tune;          // course deviation: tuning time, s
  float   ott_the_ratio;                // pitch hold: response ratio
  float   ott_the_sec_into_future;      // pitch hold: look-ahead, s
  float   ott_the_deg_off_for_full_def; // pitch hold: error for full deflection, degrees
  float   ott_the_sec_to_tune;          // pitch hold: tuning time, s
  float   ott_the_deg_per_kt;           // pitch hold: degrees per knot of speed error

  // Size, equilibrium and lever positions
  float   size_x;                       // aircraft span for drawing and views
  float   size_z;                       // aircraft length for drawing and views
  float   size_tot;                     // overall size for drawing, views and contact tests
  float   h_eqlbm;                      // height of the reference point above the ground at rest, ft in the file
  float   the_eqlbm;                    // pitch attitude at rest on the ground, degrees
  float   thro_x_ctr;                   // throttle quadrant lever position, panel x
  float   prop_x_ctr;                   // propeller lever position, panel x
  float   mixt_x_ctr;                   // mixture lever position, panel x
  float   heat_x_ctr;                   // carburettor heat lever position, panel x
  float   cowl_x_ctr;                   // cowl flap lever position, panel x
  float   V_ref_ms;                     // reference speed (set at load)
  float   average_mac_acf;              // mean aerodynamic chord of the aircraft (set at load)
  float   tire_s_contact;               // tyre contact offset (set at load)

  // Systems equipment and avionics
  int32_t beacon_EQ;                    // marker-beacon receiver present
  int32_t skid_EQ;                      // skids instead of wheels
  int32_t gear_EQ;                      // landing gear present
  int32_t gear_steer_EN;                // nose-wheel steering enabled
  int32_t generator_EQ;                 // generators present
  int32_t inverter_EQ;                  // inverter present
  int32_t fuelpump_EQ;                  // fuel pumps present
  int32_t battery_EQ;                   // battery present
  int32_t avionics_EQ;                  // avionics master switch present
  int32_t auto_fea_EQ;                  // auto-feather switch present
  int32_t has_hsi;                      // horizontal situation indicator present
  int32_t has_radalt;                   // radio altimeter present
  int32_t has_radar;                    // radar present
  int32_t has_SC_fd;                    // single-cue flight director
  int32_t has_DC_fd;                    // double-cue flight director
  int32_t has_stallwarn;                // stall warning present
  int32_t has_press_controls;           // pressurization controls present
  int32_t has_igniter;                  // igniters present
  int32_t has_idlespeed;                // idle-speed selector present
  int32_t has_FADEC_switch;             // FADEC switch present
  int32_t has_clutch_switch;            // rotor clutch switch present
  int32_t has_pre_rotate;               // rotor pre-rotation present
  int32_t has_mixture;                  // mixture control present
  int32_t has_kts_mac;                  // autopilot speed in knots or Mach selectable
  int32_t has_asi_set;                  // autopilot airspeed setting present
  int32_t has_hdg_set;                  // heading selector present
  int32_t has_vvi_set;                  // vertical-speed setting present
  int32_t has_alt_set;                  // altitude setting present
  int32_t has_litemap_tex_1;            // lit texture of the first paint image present
  int32_t has_litemap_tex_2;            // lit texture of the second paint image present
  int32_t plot_OBJ7_cock_exact_fwd;     // the 3-D cockpit object is drawn also while the forward view looks exactly
                                        // ahead (else that view shows the flat panel)
  int32_t cockpit_M_out;                // loaded cockpit object for outside views (index, -1
                                        // none); set after every read
  int32_t has_FMS;                      // flight-management unit present
  int32_t has_APU_switch;               // auxiliary power unit present
  float   SFC_max[VEH_ENGN];            // specific fuel consumption at maximum power per
                                        // engine, 8 values (converted at load)
  int32_t hydraulic_eng;                // engine that drives the hydraulic pump
  int32_t hydraulic_eng_sel;            // hydraulic engine selector present
  uint8_t ins_specs[VEH_INS];           // per panel slot: 0 pilot side, 1 pilot side on the emergency bus, 2 copilot
                                        // side, 3 copilot side on the emergency bus
  float   alta_x_ctr;                   // alternate-air lever position, panel x
  int32_t has_full_bleed_air;           // full bleed-air system present
  float   dump_altitude;                // altitude at which the pressurization dumps

  // Later additions
  float   flap2_roll;                   // flap 2 acts in roll (ratio)
  float   flap2_ptch;                   // flap 2 acts in pitch (ratio)
  int32_t flap1_ptch_above_50;          // flap 1 pitch action only above 50 %
  int32_t flap2_ptch_above_50;          // flap 2 pitch action only above 50 %
  int32_t flap1_roll_above_50;          // flap 1 roll action only above 50 %
  int32_t flap2_roll_above_50;          // flap 2 roll action only above 50 %
  int32_t flap_with_stall_EQ;           // flaps deploy near the stall
  int32_t has_ignition;                 // ignition switches present
  int32_t spare_int1;                   // reserved: read and written with the record, never interpreted
  float   gear_pumps;                   // gear pump setting
  float   flap_pumps;                   // flap pump setting
  int32_t has_tail_lock;                // tail-wheel lock present
  int32_t start_on_water;               // the aircraft starts on water
  float   rud1_rgt;                     // rudder 1 right deflection, degrees
  float   rud2_rgt;                     // rudder 2 right deflection, degrees
  int32_t rgt_ruds_assigned;            // the right rudder deflections are set separately
  float   elv2_up;                      // elevator 2 up deflection, degrees
  float   elv2_dn;                      // elevator 2 down deflection, degrees
  float   elv2_cratR;                   // elevator 2 chord ratio at the root
  float   elv2_cratT;                   // elevator 2 chord ratio at the tip
  float   cgZ_ref_ft;                   // the reference centre of gravity z in ft (copied at load
                                        // from cgZ before cgZ is converted)
  float   total_S;                      // total wing area (set at load)
  float   total_elements;               // total number of wing elements (set at load)
  int32_t spare_int2;                   // reserved: read and written with the record, never interpreted
  float   elev_def_time;                // elevator travel time, s
  float   ailn_def_time;                // aileron travel time, s
  float   rudd_def_time;                // rudder travel time, s
  int32_t custom_FADEC;                 // the FADEC uses the values below
  float   fadec_del;                    // FADEC proportional gain
  float   fadec_dot;                    // FADEC rate gain
  float   fadec_jrk;                    // FADEC acceleration gain
  float   pitch_cyc_with_v1_kts;        // pitch cyclic trim with speed: first speed, knots
  float   pitch_cyc_with_v2_kts;        // pitch cyclic trim with speed: second speed, knots
  float   pitch_cyc_with_v2_deg;        // pitch cyclic trim at the second speed, degrees
  int32_t lock_with_elev;               // the lock engages with the elevator
  float   xflt_overflow[4873];          // reserved for later fields (4873 float32), zero
};

// Storage of the large zero-filled sequences (airfoils, bodies, wings, weapons): fresh zero pages mapped
// for each (SYS_zeroed_pages), and elements made without writing, so a slot that is cleared but
// never loaded leaves its pages untouched (the ten slots' sequences are about 35 MB, of which a
// start loads one slot's). The heap's calloc would write zeros over all of them, since the heap's
// space was used once at start-up (SYS_tune_heap). clear_acf zeroes the kept storage itself when it
// refills a sequence a second time.
template <class T>
struct veh_zeroed_alloc {
  using value_type = T;
  veh_zeroed_alloc() = default;
  template <class U>
  veh_zeroed_alloc(const veh_zeroed_alloc<U>&) noexcept {}
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= 16, "the mapped store is 16-byte aligned");
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void* p = SYS_zeroed_pages((n ? n : 1) * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept { SYS_free_zeroed_pages(p, (n ? n : 1) * sizeof(T)); }
  template <class U>
  void construct(U* p) noexcept {
    ::new ((void*)p) U;  // default-initialised: the zeroed storage stays as it is
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new ((void*)p) U(std::forward<A>(a)...);
  }
  template <class U>
  bool operator==(const veh_zeroed_alloc<U>&) const noexcept { return true; }
  template <class U>
  bool operator!=(const veh_zeroed_alloc<U>&) const noexcept { return false; }
};
template <class T>
using veh_zeroed_seq = std::vector<T, veh_zeroed_alloc<T>>;
static_assert(std::is_trivially_default_constructible_v<veh_part_struct> &&
              std::is_trivially_default_constructible_v<veh_wing_struct> &&
              std::is_trivially_default_constructible_v<afl_struct> &&
              std::is_trivially_default_constructible_v<wpn_struct>,
              "zero bytes are the records' cleared state");

// veh_struct: the design of one aircraft slot. Cleared by clear_acf at start-up and before every
// aircraft read (stored part zero, every sequence at its fixed count of zero records); filled by
// the aircraft file reader and the load sequence; read by everyone else. The sequences are empty
// before the first clear and keep their counts afterwards.
struct veh_struct : veh_stored_struct {
  int8_t end_of_data;  // first byte after the stored part; neither stored nor cleared

  std::vector<veh_engn_struct> engn;  // VEH_ENGN engines, 1st in the file
  veh_zeroed_seq<veh_wing_struct> wing;  // VEH_WING wing slots, 2nd in the file
  veh_zeroed_seq<veh_part_struct> part;  // VEH_PART bodies, 3rd in the file
  std::vector<veh_gear_struct> gear;  // VEH_GEAR landing gear, 4th in the file
  std::vector<veh_door_struct> door;  // VEH_DOOR gear doors, 6th in the file
  std::vector<veh_door_struct> sbrk;  // VEH_SBRK speed brakes, 7th in the file
  std::vector<veh_watt_struct> watt;  // VEH_WATT weapon attachments, 5th in the file
  veh_zeroed_seq<afl_struct>  afl;   // VEH_AFL airfoils, not in the aircraft file
  veh_zeroed_seq<wpn_struct>  wpn;   // VEH_WPN weapons, not in the aircraft file
};

// The ten aircraft slots, parallel to flt; slot 0 is the user's aircraft.
extern veh_struct veh[VEH_SLOTS];

// Calls f(sequence, its fixed count) for each of the nine sequences of v.
template <class F>
void veh_each_sequence(veh_struct& v, F f) {
  f(v.engn, VEH_ENGN);
  f(v.wing, VEH_WING);
  f(v.part, VEH_PART);
  f(v.gear, VEH_GEAR);
  f(v.watt, VEH_WATT);
  f(v.door, VEH_DOOR);
  f(v.sbrk, VEH_SBRK);
  f(v.afl, VEH_AFL);
  f(v.wpn, VEH_WPN);
}

// Resets slot p (0 to 9): zeroes its stored part and gives every sequence its fixed count of zero
// records. A slot outside 0 to 9 raises the fatal alert.
void clear_acf(int p);
// Resets every slot, as clear_acf does each in turn; their stores are zeroed together, with one
// look at the process's mappings for all of them.
void clear_all_acf();
