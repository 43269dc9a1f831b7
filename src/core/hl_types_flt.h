// hl_types_flt.h -- the flight state of the ten aircraft slots.
// Runs: main thread. Written every frame by the flight model and the
// simulation step, by keys, joystick and panel (controls and switches) and
// by the network layer (peer aircraft); read by drawing, panel, maps, data
// output and plug-ins.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

// Slot 0 is always the user's aircraft; 1 to 9 are traffic or network peers.
constexpr int FLT_SLOT_COUNT = 10;

constexpr int FLT_ENGN_COUNT = 8;   // engines of one aircraft
constexpr int FLT_WING_COUNT = 56;  // lifting surfaces and blade sets, parallel to the design's wings
constexpr int FLT_GEAR_COUNT = 10;  // landing gear
constexpr int FLT_FAIL_IDS   = 590; // failure ids of one aircraft

// Failure states held in fail_stat.
enum {
  FAIL_STAT_MTBF   = 0,  // may fail at random by the settings' mean time between failures
  FAIL_STAT_MEAN   = 1,  // fails at random within fail_tm_v minutes
  FAIL_STAT_TIME   = 2,  // fails at the time fail_tm_v
  FAIL_STAT_SPEED  = 3,  // fails above fail_tm_v knots indicated
  FAIL_STAT_ALT    = 4,  // fails above fail_tm_v feet
  FAIL_STAT_KEY    = 5,  // fails when the failure key is pressed
  FAIL_STAT_FAILED = 6,  // failed
};
// True when failure 'id' of one aircraft's state (flt[p]) has failed; an id
// outside 0 .. FLT_FAIL_IDS - 1 never has. Defined below the record. Safe on
// a worker: reads only its argument.
struct flt_data_struct;
inline bool FAIL_is_failed(const flt_data_struct& f, int id);
// Failure ids (index of fail_stat and fail_tm_v); engine groups hold one id
// per engine 0 to 7:
//   0-1 vacuum 1-2; 2-3 pitot 1-2; 4-5 static port 1-2; 6-7 static system
//   1-2 errors; 8-13 airspeed, horizon, altimeter, turn and slip, DG, VVI;
//   14-15 EFIS 1-2; 16 AOA indicator; 17-18 NAV 1-2; 19-20 ADF 1-2; 21 GPS;
//   22 DME; 23 localizer; 24 glide slope; 25 transponder;
//   26-325 the instrument of panel slot 0-299 (unpowered while failed);
//   326-331 aileron L/R, elevator up/down, rudder L/R; 332-334 aileron,
//   elevator, rudder trim; 335-336 flap control L/R; 337-338 flap detached
//   L/R; 341-345 gear 1-5; 346-350 tyre 1-5; 351-352 brakes L/R; 353 slats;
//   354 anti-ice; 355 cockpit lights; 356 stability augmentation;
//   357 autopilot; 358 tail rotor; 359 feathering; 360-362 throttle stuck at
//   idle, current, full; 363 APU pressurisation; 364-365 slow, fast
//   depressurisation; 366-367 hydraulics 1-2; 368-369 hydraulic leak 1-2;
//   370-371 hydraulic over-pressure 1-2; 372-373 electrics 1-2;
//   374-375 inverter 1-2; 376 engine failure, 384 fire, 392 prop shaft,
//   400 seizure, 408 reverser deploys, 416 separation, 424 oil pump,
//   432 fuel pump, 440 battery low, 448 generator, 456 FADEC, 464 turbine
//   temperature runaway, 472 compressor stall, 480 fuel flow (+ engine);
//   488 engine-speed, 496 prop-speed, 504 N1, 512 N2, 520 torque, 528 fuel
//   flow, 536 EPR, 544 turbine-temperature indicators (+ engine);
//   552-559 wing 1-4 structure L then R; 560-561 stabiliser L/R;
//   562-563 fin 1-2; 564-571 misc wing 1-8; 574-581 pylon 1-8 first
//   attachment; 582-589 second attachment. 339, 340, 572, 573 are unused.
// The parameter fail_tm_v is edited within 0 to 100000.
constexpr int FAIL_ID_PANEL_SLOT0 = 26;

// ---------------------------------------------------------------------------
// Per-engine state, one per engine 0 to 7. Element i belongs to engine i of
// the design record of the same slot.
// ---------------------------------------------------------------------------
struct flt_engn_struct {
  float   XYZ[3];                 // position of the engine's thrust point this frame, aircraft axes, metres
  float   vert_nace_vector;       // vertical vector of the nacelle (thrust-vector tilt) applied, degrees
  float   vert_disc_vector;       // vertical tilt of the rotor disc from vectoring, degrees
  float   vert_disc_cyclic;       // vertical (fore-aft) disc tilt from cyclic, degrees
  float   side_disc_cyclic;       // sideways disc tilt from cyclic, degrees
  float   cyclic_elev_command;    // cyclic pitch command, ratio
  float   cyclic_ailn_command;    // cyclic roll command, ratio
  float   cyclic_elev_blad_alph;  // blade pitch change from the pitch cyclic, degrees
  float   cyclic_ailn_blad_alph;  // blade pitch change from the roll cyclic, degrees
  float   cyclic_elev_disc_tilt;  // disc tilt from the pitch cyclic, degrees
  float   cyclic_ailn_disc_tilt;  // disc tilt from the roll cyclic, degrees
  float   thro_ref;               // throttle requested, ratio
  float   thro_use;               // throttle applied after spool-up and limits, ratio
  float   prop_rsc;               // propeller speed requested (governor setting), radians/s
  float   mixt;                   // mixture, ratio
  float   heat;                   // carburettor heat, ratio
  float   cowl;                   // cowl flaps, ratio
  float   alta;                   // alternate air, ratio
  int32_t ignition;               // ignition (magneto) switch position
  int32_t prop_mode;              // propeller mode: 1 forward, 2 beta, 3 reverse
  int32_t burning_fuel;           // the engine is burning fuel
  float   burning_rat;            // fuel burning ratio
  int32_t burner_on;              // afterburner on
  float   burner_rat;             // afterburner ratio
  float   N1;                     // N1 speed, percent
  float   N2;                     // N2 speed, percent
  float   MPR;                    // manifold pressure
  float   EPR;                    // engine pressure ratio
  float   TRQ_nm;                 // torque, newton-metres
  float   FF_kgs;                 // fuel flow, kilograms per second
  float   ITT;                    // inter-turbine temperature
  float   EGT;                    // exhaust gas temperature
  float   CHT;                    // cylinder head temperature
  float   FUELP;                  // fuel pressure
  float   OILP;                   // oil pressure
  float   OILT;                   // oil temperature
  float   OILQ;                   // oil quantity, ratio
  float   gen_amp;                // generator current, amperes
  float   bat_amp;                // battery current, amperes
  float   bat_volt;               // battery voltage, volts
  float   sigma;                  // air density ratio at the engine
  float   carb_ice;               // carburettor ice, ratio
  float   oil_lube_rat;           // oil lubrication ratio
  float   power;                  // power delivered, watts
  float   omegadot_ENGN;          // engine angular acceleration, radians/s^2
  float   tacrad_ENGN;            // engine speed, radians/s
  float   omegadot_PROP;          // propeller angular acceleration, radians/s^2
  float   tacrad_PROP;            // propeller speed, radians/s
  float   prop_ang_deg;           // propeller rotation angle for drawing, degrees
  float   drag_TRQ;               // propeller drag torque, newton-metres
  float   thrust;                 // thrust, newtons
  float   prop_eff;               // propeller efficiency
  float   pitch_deg_ref;          // blade pitch requested, degrees
  float   pitch_deg_use;          // blade pitch applied, degrees
  float   cone_rad;               // rotor coning angle, radians
  float   side_wash;              // sideways wash behind the propeller
  float   DVinc;                  // velocity increment of the propwash, m/s
  float   RING_DVinc[10];         // propwash velocity increment at each of 10 rings of the disc, m/s
  float   Q_rotor_rad;            // rotor pitch rate, radians/s
  float   R_rotor_rad;            // rotor yaw rate, radians/s
};

// ---------------------------------------------------------------------------
// Per-surface state, one per lifting surface or blade set 0 to 55. Each
// surface is cut into 10 elements along its span, each evaluated at 4
// positions (the flight model decides what the positions stand for).
// ---------------------------------------------------------------------------
struct flt_wing_struct {
  float   v_el[10][4];          // airspeed of each of the 10 wing elements at each of 4 evaluation positions, m/s
  float   alpha_el[10][4];      // angle of attack of each element at each position, degrees
  float   downwash_deg[10];     // downwash this surface casts at each of its 10 elements, degrees
  float   del_dir[10][4];       // flow direction change at each element and position
  float   CL_grndeffect;        // lift coefficient factor from ground effect
  float   CD_grndeffect;        // drag coefficient factor from ground effect
  float   wash_grndeffect;      // downwash factor from ground effect
  float   Q_centroid_loc[4];    // location of the force centroid at each of the 4 positions
  float   Q_centroid_MULT[4];   // force multiplier at each of the 4 positions
  int32_t stalled;              // the surface is stalled
  float   nrml_force_path;      // normal force of the surface, flight-path axes, newtons
  float   axil_force_path;      // axial force of the surface, flight-path axes, newtons
  float   force_XYZ[4][10][3];  // force vector of each element at each position, newtons
  float   ail1_def;             // deflection of aileron set 1, degrees
  float   ail2_def;             // deflection of aileron set 2, degrees
  float   spo1_def;             // deflection of spoiler set 1, degrees
  float   spo2_def;             // deflection of spoiler set 2, degrees
  float   yawb_def;             // deflection of the yaw brakes, degrees
  float   elv1_def;             // deflection of elevator set 1, degrees
  float   elv2_def;             // deflection of elevator set 2, degrees
  float   rud1_def;             // deflection of rudder set 1, degrees
  float   rud2_def;             // deflection of rudder set 2, degrees
  float   fla1_def;             // deflection of flap set 1, degrees
  float   fla2_def;             // deflection of flap set 2, degrees
  float   foil_swe_inc;         // sweep added by variable sweep, degrees
  float   foil_dih_inc;         // dihedral added by variable dihedral, degrees
  float   elem_inc_inc[10];     // incidence added at each of the 10 elements, degrees
  float   sin_act_dihed;        // sine of the actual dihedral
  float   cos_act_dihed;        // cosine of the actual dihedral
  float   sin_act_sweep;        // sine of the actual sweep
  float   cos_act_sweep;        // cosine of the actual sweep
};

// ---------------------------------------------------------------------------
// Per-gear state, one per landing gear 0 to 9.
// ---------------------------------------------------------------------------
struct flt_gear_struct {
  float tire_TRQ;          // torque on the tyre, newton-metres
  float tire_vrt_def_veh;  // vertical deflection of the gear, metres
  float tire_vrt_frc_veh;  // vertical force on the gear, newtons
  float tire_skid_rat;     // skid ratio of the tyre
  float tire_drag_dis;     // rolling drag distance
  float tire_net_thrust;   // net longitudinal force of the tyre, newtons
  float tire_net_power;    // net power of the tyre
  float tire_omega;        // tyre rotation speed, radians/s
  float tire_rot_deg;      // tyre rotation angle for drawing, degrees
  float term_omega;        // free-rolling tyre speed the wheel tends to, radians/s
  float tire_steer;        // steering angle of the gear, degrees
  float gear_psi;          // gear yaw for drawing, degrees
  float gear_the;          // gear pitch for drawing, degrees
  float gear_phi;          // gear roll for drawing, degrees
};

// ---------------------------------------------------------------------------
// The stored part of one aircraft's flight state: plain data up to and
// including the marker end_of_data, so clear_flt may zero it as bytes.
// SI units unless the name says otherwise (metres, m/s, newtons, N m, kg,
// degrees unless "rad"); ratios run 0 to 1 unless stated. The local frame is
// that of the loaded scenery region: y up, x and z horizontal.
// ---------------------------------------------------------------------------
struct flt_data_struct {
  int32_t update_type;               // how the slot moves: 0 full simulation (slot 0 only), 1 traffic flown kinematically, 2 network aircraft dead-reckoned from packets
  int32_t ip_from_int;               // address (network order) of the multiplayer peer that owns this slot; 0 free
  float   last_time_rcvd;            // time of the last packet received for this aircraft, seconds since start
  float   FC_ptch;                   // pilot's pitch input, ratio -1 to 1 (after joystick, keys or autopilot)
  float   FC_roll;                   // pilot's roll input, ratio -1 to 1
  float   FC_hdng;                   // pilot's yaw (pedal) input, ratio -1 to 1
  float   sbrk_rqst;                 // speed-brake handle request, ratio
  float   sbrk_rat;                  // speed-brake deployment reached, ratio 0 to 1
  float   swdi_rqst;                 // wing-sweep request, ratio
  float   swdi_rat;                  // wing sweep reached, ratio
  float   handle_rat_req;            // flap handle position requested, ratio 0 to 1
  float   handle_rat_act;            // flap handle position reached, ratio 0 to 1
  float   slat_rat;                  // slat deployment, ratio 0 to 1
  float   fla1_rat;                  // flap set 1 deployment, ratio 0 to 1
  float   fla2_rat;                  // flap set 2 deployment, ratio 0 to 1
  float   vect_rqst;                 // thrust-vector (nacelle) request, ratio 0 forward to 1 vertical
  float   vect_rat;                  // thrust vector reached, ratio
  int32_t gear_handle;               // gear handle: 0 up, 1 down
  float   tail_lock_rat;             // tail-wheel lock engagement, ratio
  float   ailn_trim;                 // aileron trim, ratio -1 to 1
  float   elev_trim;                 // elevator trim, ratio -1 to 1
  float   rudd_trim;                 // rudder trim, ratio -1 to 1
  float   rotr_trim;                 // rotor trim, ratio -1 to 1
  float   stab_def;                  // stabiliser deflection for drawing, degrees
  float   vx_air_on_acf;             // relative wind velocity along the aircraft's x axis, m/s
  float   vx_acf_axis;               // aircraft velocity along its own x axis, m/s
  float   lift_path_axis;            // lift along the flight-path axes, newtons
  float   faxil_prop_acf;            // axial force from propulsion, aircraft axes, newtons
  float   faxil_aero_acf;            // axial force from aerodynamics, aircraft axes, newtons
  float   faxil_gear_acf;            // axial force from gear and water contact, aircraft axes, newtons
  float   g_nrml;                    // normal load factor, g
  float   ax;                        // acceleration along local x, m/s^2
  float   vx;                        // velocity along local x, m/s
  float   L;                         // rolling moment, newton-metres
  float   Pdot;                      // roll acceleration, degrees/s^2
  float   P;                         // roll rate, degrees/s
  float   Prad;                      // roll rate, radians/s
  float   phi;                       // bank angle, degrees
  float   vy_air_on_acf;             // relative wind velocity along the aircraft's y axis, m/s
  float   vy_acf_axis;               // aircraft velocity along its own y axis, m/s
  float   drag_path_axis;            // drag along the flight-path axes, newtons
  float   fnrml_prop_acf;            // normal force from propulsion, aircraft axes, newtons
  float   fnrml_aero_acf;            // normal force from aerodynamics, aircraft axes, newtons
  float   fnrml_gear_acf;            // normal force from gear and water contact, aircraft axes, newtons
  float   g_axil;                    // axial load factor, g
  float   ay;                        // acceleration along local y (up), m/s^2
  float   vy;                        // velocity along local y (up), m/s
  float   M;                         // pitching moment, newton-metres
  float   Qdot;                      // pitch acceleration, degrees/s^2
  float   Q;                         // pitch rate, degrees/s
  float   Qrad;                      // pitch rate, radians/s
  float   the;                       // pitch angle, degrees
  float   vz_air_on_acf;             // relative wind velocity along the aircraft's z axis, m/s
  float   vz_acf_axis;               // aircraft velocity along its own z axis, m/s
  float   side_path_axis;            // side force along the flight-path axes, newtons
  float   fside_prop_acf;            // side force from propulsion, aircraft axes, newtons
  float   fside_aero_acf;            // side force from aerodynamics, aircraft axes, newtons
  float   fside_gear_acf;            // side force from gear and water contact, aircraft axes, newtons
  float   g_side;                    // side load factor, g
  float   az;                        // acceleration along local z, m/s^2
  float   vz;                        // velocity along local z, m/s
  float   N;                         // yawing moment, newton-metres
  float   Rdot;                      // yaw acceleration, degrees/s^2
  float   R;                         // yaw rate, degrees/s
  float   Rrad;                      // yaw rate, radians/s
  float   psi;                       // true heading, degrees
  float   g_total;                   // total load factor, g
  float   q[4];                      // attitude quaternion
  float   alpha;                     // angle of attack, degrees
  float   beta;                      // sideslip angle, degrees
  float   h_path;                    // heading of the flight path over the ground (track), degrees true
  float   v_path;                    // vertical flight-path angle, degrees
  float   sin_the;                   // sine of the, kept current with it
  float   cos_the;                   // cosine of the
  float   V_msc;                     // ground speed, m/s
  float   AV_msc;                    // true airspeed, m/s
  float   AV_sig_kts;                // indicated airspeed from dynamic pressure (as the flight model sees it), knots
  float   Qstatic;                   // dynamic pressure
  float   Mach;                      // Mach number
  float   sin_psi;                   // sine of psi
  float   cos_psi;                   // cosine of psi
  float   Vh_fpm;                    // vertical speed, feet per minute
  float   sin_phi;                   // sine of phi
  float   cos_phi;                   // cosine of phi
  float   psi_mag_act;               // magnetic heading, degrees
  float   sin_alph;                  // sine of alpha
  float   cos_alph;                  // cosine of alpha
  float   terrain_y_cg;              // terrain height under the centre of gravity, local y in metres
  float   y_agl_mtr;                 // height of the aircraft above the ground, metres
  float   sin_beta;                  // sine of beta
  float   cos_beta;                  // cosine of beta
  double  dob_x;                     // position x in the local frame of the loaded scenery region, metres
  double  dob_y;                     // position y (height) in the local frame, metres
  double  dob_z;                     // position z in the local frame, metres
  double  dob_lat;                   // latitude, degrees
  double  dob_lon;                   // longitude, degrees
  double  dob_ele;                   // elevation above mean sea level, metres
  float   dat_x;                     // single-precision copy of dob_x for data output
  float   dat_y;                     // single-precision copy of dob_y for data output
  float   dat_z;                     // single-precision copy of dob_z for data output
  float   dat_lat;                   // single-precision copy of dob_lat
  float   dat_lon;                   // single-precision copy of dob_lon
  float   dat_ele;                   // single-precision copy of dob_ele
  float   ind_slip_deg;              // slip-ball deflection shown, degrees
  float   ind_compass;               // magnetic compass reading, degrees
  float   ind_v_kts[2];              // indicated airspeed, pilot and copilot side, knots
  float   ind_h_ft[2];               // indicated altitude, pilot and copilot side, feet
  float   ind_vvi_fpm[2];            // indicated vertical speed, pilot and copilot side, feet per minute
  float   ind_TR_roll_deg[2];        // turn-coordinator reading (roll-sensitive turn rate), pilot and copilot side, degrees/s
  float   ind_TR_hdng_deg[2];        // turn-needle reading (heading rate), pilot and copilot side, degrees/s
  float   gyr_force[4];              // erecting force of each of the four gyros (vacuum and electric, pilot and copilot side)
  float   gyr_spin[4];               // spin of each of the four gyros
  float   dg_drift[4];               // heading drift of each directional gyro, degrees
  float   ind_the_deg[4];            // pitch shown by each gyro horizon, degrees
  float   ind_phi_deg[4];            // bank shown by each gyro horizon, degrees
  float   ind_psi_mag[4];            // magnetic heading shown by each directional gyro, degrees
  float   vacuum[2];                 // suction of the two vacuum systems
  float   hyd_quan[2];               // fluid quantity of the two hydraulic systems, ratio
  float   hyd_press[2];              // pressure of the two hydraulic systems, ratio
  float   xmsn_press;                // rotor transmission oil pressure
  float   xmsn_temp;                 // rotor transmission oil temperature
  float   m_fixed;                   // payload mass, kilograms
  float   m_fuel[3];                 // fuel mass in each of the three tanks, kilograms
  float   m_fuel_total;              // total fuel mass, kilograms
  float   m_jettison;                // jettisonable load mass now carried, kilograms
  float   m_shift;                   // mass shift now applied (weight and balance)
  float   m_total;                   // total mass, kilograms
  float   Jxx_total;                 // moment of inertia about the aircraft's x axis, kg.m^2
  float   Jyy_total;                 // moment of inertia about the y axis, kg.m^2
  float   Jzz_total;                 // moment of inertia about the z axis, kg.m^2
  float   cgz_ref_to_default;        // centre of gravity from the default position, metres, positive aft
  float   jett_size;                 // drawn size of the jettisonable load
  float   jett_len;                  // sling length of the jettisonable load, metres
  uint8_t fail_stat[FLT_FAIL_IDS];   // state of each failure id, FAIL_STAT_ values
  float   fail_tm_v[FLT_FAIL_IDS];   // parameter of each failure id: minutes, time, airspeed or altitude as its state requires
  float   C_m;                       // overall pitching-moment coefficient
  float   C_n;                       // overall yawing-moment coefficient
  float   cl_overall;                // overall lift coefficient
  float   cd_overall;                // overall drag coefficient
  float   l_o_d;                     // lift over drag
  int32_t nav_lite;                  // navigation lights switch, 0 or 1
  int32_t bea_lite;                  // beacon switch, 0 or 1
  int32_t str_lite;                  // strobe lights switch, 0 or 1
  int32_t str_inflash;               // strobe is in a flash this frame
  int32_t lan_lite;                  // landing lights switch, 0 or 1
  int32_t tax_lite;                  // taxi light switch, 0 or 1
  int32_t lite_map;                  // light projection onto the scene is active this frame
  int32_t smoking;                   // the aircraft trails smoke
  float   bea_alpha;                 // beacon brightness this frame, 0 to 1
  float   pitot_ice[2];              // ice on the two pitot tubes, ratio 0 to 1
  float   aoa_ice;                   // ice on the angle-of-attack sensor, ratio
  float   prop_ice;                  // ice on the propellers, ratio
  float   inlet_ice;                 // ice in the engine inlets, ratio
  float   window_ice;                // ice on the windshield, ratio
  float   frame_ice;                 // ice on the airframe, ratio
  int32_t onground_any;              // at least one gear touches the ground
  int32_t onground_all;              // every gear touches the ground
  int32_t stall_warning;             // stall warning active
  int32_t lo_rotor_warning;          // low rotor speed warning active
  int32_t ai_app_mode;               // approach phase of a computer-flown aircraft
  int32_t rocket_mode;               // rocket-engine mode, set by the rocket panel switches and read by the flight model
  int32_t is_dumping_water;          // the aircraft is dumping its water load
  float   rocket_timeout;            // remaining rocket time, seconds
  float   prop_ospeed_test_timeout;  // remaining time of the propeller overspeed test, seconds
  float   jato_left;                 // remaining take-off rocket burn, seconds
  float   disp_rat;                  // displacement (buoyancy) control, ratio
  float   blown_flap_engage_rat;     // blown-flap engagement, ratio
  float   lift_fan_total_power;      // total power taken by lift fans
  int8_t  end_of_data;               // marker: last byte of the stored part, nothing follows it there
};

// ---------------------------------------------------------------------------
// flt_struct: one aircraft's flight state. Cleared by clear_flt when an
// aircraft is placed in the slot and for all slots at start-up; until the
// first clear the three vectors are empty, afterwards they always hold 8,
// 56 and 10 elements and are indexed without checks. Destroyed at exit
// (gear, wing, then engn).
// ---------------------------------------------------------------------------
struct flt_struct : flt_data_struct {
  std::vector<flt_engn_struct> engn;  // per-engine state, FLT_ENGN_COUNT elements
  std::vector<flt_wing_struct> wing;  // per-surface state, FLT_WING_COUNT elements
  std::vector<flt_gear_struct> gear;  // per-gear state, FLT_GEAR_COUNT elements
};

static_assert(std::is_trivially_copyable_v<flt_engn_struct> && std::is_standard_layout_v<flt_engn_struct>);
static_assert(std::is_trivially_copyable_v<flt_wing_struct> && std::is_standard_layout_v<flt_wing_struct>);
static_assert(std::is_trivially_copyable_v<flt_gear_struct> && std::is_standard_layout_v<flt_gear_struct>);
static_assert(std::is_trivially_copyable_v<flt_data_struct> && std::is_standard_layout_v<flt_data_struct>,
              "the stored part of the flight state must stay plain data");

extern flt_struct flt[FLT_SLOT_COUNT];

inline bool FAIL_is_failed(const flt_data_struct& f, int id) {
  return id >= 0 && id < FLT_FAIL_IDS && f.fail_stat[id] == FAIL_STAT_FAILED;
}
