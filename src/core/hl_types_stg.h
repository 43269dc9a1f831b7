// hl_types_stg.h -- the user's settings and the cockpit switches.
// Runs: main thread. One record, stg, for the whole run: start-up defaults
// fill it, the main preference file overwrites the option fields, the
// settings screens edit them; keys, joystick buttons, panel switches, serial
// hardware and the autopilot set the switch fields and the flight start
// resets them for each flight. The flight model, systems and drawing read it.
#pragma once

#include <cstdint>
#include <type_traits>

constexpr int STG_TEXT_CHARS = 500;  // every text field: zero-terminated, copied through the bounded copy

// Annunciator lights of ann_code: 0 master caution, 1 master warning,
// 2 master accept, 3 autopilot disconnect, 4 low vacuum, 5 low voltage,
// 6 fuel quantity, 7 hydraulic pressure, 10 fuel pressure, 11 oil pressure,
// 12 oil temperature, 13 inverter, 14 generator, 15 chip detector,
// 16 engine fire, 17 automatic ignition; 8, 9 and 18 belong to the
// annunciator panel. Arrays of 8 are indexed by engine.
struct stg_struct {
  int32_t datW_tab;                               // tab open in the data input/output screen
  int32_t joyW_tab;                               // tab open in the joystick screen
  int32_t wxrW_tab;                               // tab open in the weather screen
  int32_t wgtW_tab;                               // tab open in the weight-and-balance screen
  int32_t relW_tab;                               // tab open in the failures screen
  int32_t insWtab;                                // second tab state of the failures screen
  int32_t mapW_tab;                               // tab open in the map screen
  int32_t insW_tab;                               // tab state of a settings screen
  char    def_pln_path[STG_TEXT_CHARS];           // folder of the default aircraft, text
  char    def_pln_file[STG_TEXT_CHARS];           // file of the default aircraft, text
  char    acf_path_shuttle[STG_TEXT_CHARS];       // aircraft used for shuttle starts, text
  char    acf_path_tow[STG_TEXT_CHARS];           // aircraft used as tow plane, text
  char    acf_path_ref_airforce[STG_TEXT_CHARS];  // tanker aircraft of the air-force refuelling start, text
  char    acf_path_ref_navy[STG_TEXT_CHARS];      // tanker aircraft of the navy refuelling start, text
  char    acf_path_carry[STG_TEXT_CHARS];         // aircraft used as carrier (mother ship) for air launches, text
  char    cus_sit_1[STG_TEXT_CHARS];              // custom situation file 1, text
  char    cus_sit_2[STG_TEXT_CHARS];              // custom situation file 2, text
  char    cus_sit_3[STG_TEXT_CHARS];              // custom situation file 3, text
  float   ref_v_ktas;                             // air-refuelling start: true airspeed, knots
  float   ref_alt_ft;                             // air-refuelling start: altitude, feet
  float   ref_psi_true;                           // air-refuelling start: true heading, degrees
  float   car_v_ktas;                             // air-launch start: true airspeed of the carrier, knots
  float   car_alt_ft;                             // air-launch start: altitude, feet
  float   car_psi_true;                           // air-launch start: true heading, degrees
  float   for_v_rat;                              // formation start: speed, ratio
  float   for_alt_ft;                             // formation start: altitude, feet
  float   for_psi_true;                           // formation start: true heading, degrees
  int32_t num_acf;                                // number of aircraft in use, 1 to 10 (slot 0 plus traffic)
  int32_t draw_reso_04;                           // terrain resolution setting (0 to 4)
  float   LOD_bias_rat;                           // level-of-detail distance scale, ratio
  int32_t draw_objs_06;                           // object density setting (0 to 6)
  int32_t draw_vecs_03;                           // road and line density setting (0 to 3)
  float   forest_ratio;                           // forest density, ratio
  int32_t flat_airports;                          // airports are drawn flat
  int32_t draw_planet;                            // planet drawing setting
  int32_t ani_filter;                             // anisotropic texture filtering level
  int32_t draw_boats;                             // draw ships
  int32_t draw_misc;                              // draw miscellaneous scene objects
  int32_t draw_fires;                             // draw forest fires
  int32_t draw_texlites;                          // draw textured lights
  int32_t draw_gload;                             // dim the view under load factor
  int32_t store_geo_in_VRAM;                      // keep scenery geometry in video memory
  int32_t output_ren_specs;                       // show rendering statistics on screen
  int32_t start_ramp;                             // start at a ramp instead of a runway
  int32_t start_running;                          // start with engines running
  int32_t warn_oV;                                // warn on overspeed
  int32_t warn_oG;                                // warn on excessive load factor
  int32_t warn_oVfe;                              // warn on flap overspeed
  int32_t warn_oVle;                              // warn on gear overspeed
  int32_t reset_on_crash;                         // reset the flight after a crash
  int32_t warn_text;                              // show warnings of non-obvious conditions as text
  int32_t warn_frame;                             // warn when the frame rate is low
  int32_t auto_coord_helos;                       // automatic turn coordination for helicopters
  int32_t text_out;                               // show messages as text
  int32_t warn_bb;                                // voice warnings (gear, pull-up, sink rate)
  int32_t cus_acf_to_place;                       // aircraft slot to place from the map
  float   cus_lat;                                // custom start latitude, degrees
  float   cus_lon;                                // custom start longitude, degrees
  float   cus_alt_mtrs;                           // custom start altitude, metres
  float   cus_psi_true;                           // custom start true heading, degrees
  float   cus_v_msc;                              // custom start speed, m/s
  float   cus_pwr;                                // custom start power, ratio
  float   real_MTBF_hours;                        // mean time between failures for random failures, hours
  int32_t fail_key_hit;                           // the failure key was pressed
  int32_t over_g;                                 // the load-factor limit was exceeded
  int32_t over_vne;                               // the never-exceed speed was exceeded
  int32_t over_vfe;                               // the flap speed was exceeded
  int32_t over_vle;                               // the gear speed was exceeded
  float   parkbrake;                              // parking brake, ratio
  float   l_brake_add;                            // left toe brake, ratio
  float   r_brake_add;                            // right toe brake, ratio
  int32_t l_brake_joy;                            // left brake held by joystick button
  int32_t r_brake_joy;                            // right brake held by joystick button
  int32_t battery;                                // battery switch
  int32_t avionics;                               // avionics switch
  int32_t inverter[2];                            // inverter switches, 2
  int32_t igniter[8];                             // igniter switch of each engine
  float   start_time[8];                          // per engine, the moment on the mnw.totl_time clock until which its starter runs, seconds
  int32_t idle_speed[8];                          // idle-speed switch of each engine
  int32_t fadec_on[8];                            // engine control unit switch of each engine
  int32_t generator[8];                           // generator switch of each engine
  int32_t fuel_pump[8];                           // fuel pump switch of each engine
  float   clutch_rat[8];                          // rotor clutch engagement of each engine, ratio
  float   amvo_timeout[8];                        // remaining time of the amps/volts read-out of each engine, seconds
  int32_t ice_all;                                // anti-ice master switch
  int32_t ice_inlet_heat;                         // inlet heat switch
  int32_t ice_prop_heat;                          // propeller heat switch
  int32_t ice_window_heat;                        // windshield heat switch
  int32_t ice_pitot_heat[2];                      // pitot heat switches, 2
  int32_t ice_AOA_heat;                           // angle-of-attack sensor heat switch
  int32_t ice_surf_heat;                          // surface heat switch
  int32_t ice_surf_boot;                          // surface de-ice boot switch
  int32_t ice_inert_sep;                          // inertial separator switch
  int32_t ice_auto_ignite;                        // automatic ignition switch
  int32_t BB_pullup;                              // pull-up warning active
  int32_t BB_sinkrate;                            // sink-rate warning active
  int32_t BB_gear;                                // gear warning active
  int32_t fuel_tank_sel;                          // fuel tank selector
  int32_t fuel_tank_xfr_to;                       // fuel transfer target tank
  int32_t fuel_tank_xfr_from;                     // fuel transfer source tank
  int32_t dumping_fuel;                           // fuel dump switch
  int32_t puffers_on;                             // reaction-control switch
  int32_t prop_sync_on;                           // propeller synchroniser switch
  int32_t jet_sync_mode;                          // jet synchroniser mode
  int32_t RAT_on;                                 // ram-air turbine deployed
  int32_t yaw_damper_on;                          // yaw damper switch
  int32_t art_stab_on;                            // stability augmentation switch
  int32_t burn_enabled[8];                        // afterburner enabled on each engine
  int32_t HUD_on;                                 // head-up display switch
  int32_t chute_on;                               // drag chute deployed
  int32_t jato_on;                                // take-off rockets fired
  int32_t arrest_gear;                            // arresting hook down
  int32_t water_scoop;                            // water scoop down
  int32_t tot_ener_audio;                         // total-energy variometer audio switch
  int32_t HSI_is_arc;                             // the HSI shows the arc mode
  int32_t auto_brake_lvl;                         // autobrake setting
  int32_t feather_mode;                           // auto-feather mode
  int32_t nw_steering;                            // nose-wheel steering engaged
  int32_t pre_rotating;                           // rotor pre-rotation engaged
  int32_t pre_rotate_level;                       // rotor pre-rotation level
  int32_t clutch_trq_engag;                       // rotor clutch engaged
  int32_t rotor_brake;                            // rotor brake applied
  float   chute_deploy_rat;                       // drag chute deployment, ratio
  float   chute_vector_wrl[3];                    // drag chute direction, local frame
  int32_t ecam_warning;                           // ECAM warning on
  float   warning_suppress_timeout;               // remaining warning suppression time, seconds
  float   annunciator_test_timeout;               // remaining annunciator test time, seconds
  float   master_caution_timeout;                 // remaining master caution flash time, seconds
  float   master_warning_timeout;                 // remaining master warning flash time, seconds
  float   master_accept__timeout;                 // remaining master accept time, seconds
  int32_t master_caution_working;                 // master caution light on
  int32_t master_warning_working;                 // master warning light on
  int32_t master_accept__working;                 // master accept light on
  int32_t ann_code[19];                           // state of each of the 19 annunciator lights
  int32_t gun_armed;                              // guns armed
  int32_t roc_armed;                              // rockets armed
  int32_t mis_armed;                              // missiles armed
  int32_t bom_armed;                              // bombs armed
  int32_t fire_mode;                              // weapon firing mode
  int32_t fire_rate;                              // weapon firing rate
  int32_t p_targ;                                 // aircraft slot targeted by the weapons
  int32_t wired;                                  // the aircraft is held by the carrier's arresting wire
  int32_t tran_ID;                                // ident flag: 1 from an ident press until the reply timer runs out
  int32_t tran_mode;                              // transponder mode
  float   tran_wink_time_left;                    // remaining time of the transponder reply light, seconds
  float   tran_alpha;                             // transponder reply light brightness
  float   ah_bar;                                 // artificial horizon reference bar position
  float   APU_N1;                                 // APU speed, percent
  int32_t bleed_air_mode;                         // bleed air source selector
  int32_t APU_switch;                             // APU switch
  int32_t APU_running;                            // APU running
  float   cabin_alt_set_ft;                       // cabin altitude selected, feet
  float   cabin_vvi_set_fpm;                      // cabin rate of climb selected, feet per minute
  float   cabin_alt_act_ft;                       // cabin altitude, feet
  float   cabin_vvi_act_fpm;                      // cabin rate of climb, feet per minute
  float   press_test_timeout;                     // remaining pressurisation test time, seconds
  float   max_allowable_alt_ft;                   // highest altitude the pressurisation holds, feet
  int32_t dump_all;                               // cabin dump switch
  int32_t dump_to_alt;                            // cabin dump to altitude switch
  float   trap_accel;                             // arrested landing deceleration
  int32_t cat_waiting;                            // waiting on the catapult
  int32_t cat_inprog;                             // catapult launch in progress
  int32_t tow_waiting;                            // waiting for the tow plane
  int32_t tow_inprog;                             // aero-tow in progress
  int32_t win_waiting;                            // waiting for the winch
  int32_t win_inprog;                             // winch launch in progress
  int32_t car_inprog;                             // carried by the mother ship
  float   winxyz[3];                              // winch position, local frame, metres
  float   win_len;                                // winch cable length, metres
  float   cat_start_time;                         // time the catapult launch started, seconds
};

static_assert(std::is_trivially_copyable_v<stg_struct> && std::is_standard_layout_v<stg_struct>);

extern stg_struct stg;
