// hl_types_env.h -- the world around the user's aircraft: environment,
// weather and the constants record.
// Runs: main thread only (the records are read and written in place).
// Instances: env, atm, con, one each, zero before the entry point; the shell
// start-up zeroes them again, then fills the unit factors of con
// (set_unit_factors) and the start-up defaults fill the rest.
#pragma once

#include <cstdint>
#include <type_traits>

// Ships and platforms of the scene, and the two ends of a line.
constexpr int ENV_BOATS      = 5;
constexpr int ENV_LINE_ENDS  = 2;
constexpr int ATM_CLD_LAYERS = 2;
constexpr int ATM_WIND_LAYERS = 3;

// ---------------------------------------------------------------------------
// env_struct: the planet, the loaded scenery region, the surface under the
// user's aircraft, the ships and the launch and tow lines.
// Cleared: at start-up. Written by region loading (the region and bounds), the
// terrain queries and object drawing (the surface flags), the ship and line
// code, the planet menu commands (planet). Read by nearly everything.
// Local frame: metres, x east, y up, z south, origin at the region's centre.
// ---------------------------------------------------------------------------
struct env_struct {
  int32_t planet;      // 0 Earth, 1 Mars
  float   lat_sou;     // degrees, south edge of the loaded region (a whole number)
  float   lon_wes;     // degrees, west edge of the loaded region (a whole number)
  float   reg_x1_mtr;  // loaded region bounds in the local frame: least x
  float   reg_x2_mtr;  // greatest x
  float   reg_y1_mtr;  // reserved; nothing reads it
  float   reg_y2_mtr;  // reserved; nothing reads it
  float   reg_z1_mtr;  // least z
  float   reg_z2_mtr;  // greatest z
  float   mag_var;     // degrees at the user's aircraft; magnetic = true + mag_var
  int32_t surf_tex;    // kind of surface under the user's aircraft (terrain query codes)
  float   roughness;   // roughness of that surface
  int32_t over_carr;      // over the aircraft carrier
  int32_t over_frig;      // over the frigate
  int32_t over_obs_this;  // over a hard object face this frame
  int32_t over_obs_last;  // ... last frame
  int32_t over_rwy_this;  // over a runway this frame
  int32_t over_rwy_last;  // ... last frame
  float   obj_y_top;      // m, top of the obstacle under the aircraft
  float   terrain_ctr[3];     // ground point under the aircraft, local frame
  float   terrain_nrm[3];     // ground normal under the aircraft
  float   terrain_vel[3];     // m/s, velocity of the ground (moving decks)
  float   terrain_nrm_CG[3];  // ground normal under the centre of gravity
  float   boat_x[ENV_BOATS];  // m, local position of each ship and platform
  float   boat_y[ENV_BOATS];
  float   boat_z[ENV_BOATS];
  float   boat_the[ENV_BOATS];  // degrees, pitch of each ship
  float   boat_psi[ENV_BOATS];  // degrees, true heading of each ship
  float   boat_phi[ENV_BOATS];  // degrees, roll of each ship
  float   boat_vthe[ENV_BOATS];  // pitch rate of each ship
  float   boat_vpsi[ENV_BOATS];  // yaw rate of each ship
  float   boat_vphi[ENV_BOATS];  // roll rate of each ship
  float   jet_vel[3];                   // velocity of the tow or winch line end
  float   jet_line[ENV_LINE_ENDS][3];   // the two ends of the launch line (catapult or winch)
  float   tow_line[ENV_LINE_ENDS][3];   // the two ends of the tow line
  float   tow_line_alph;  // degrees, vertical angle of the tow line
  float   tow_line_beta;  // degrees, horizontal angle of the tow line
};

// ---------------------------------------------------------------------------
// atm_struct: the weather the user set or the downloaded reports gave, and
// the precipitation at the aircraft.
// Cleared: at start-up; then the start-up defaults and the preference file
// fill it. Written by the weather screen, the weather reports and the world
// step. Heights in metres above mean sea level unless the name says feet.
// ---------------------------------------------------------------------------
struct atm_struct {
  int32_t cld_type[ATM_CLD_LAYERS];    // kind of each cloud layer, 0 none
  float   base_h_MSL[ATM_CLD_LAYERS];  // m MSL, base of each layer
  float   tops_h_MSL[ATM_CLD_LAYERS];  // m MSL, top of each layer
  float   vis_frmult;  // visibility scale applied to keep the frame rate
  float   vis_rep;     // m, reported visibility
  float   vis_ground;  // m, visibility of the terrain this frame
  float   vis_sky;     // m, effective visibility this frame
  float   rain_set;    // percent
  float   tstm_set;    // percent, thunderstorms
  float   wind_tbl;    // 0..1, spread of the random changes of the set wind layers
  float   burst_prob;  // microburst probability
  float   rate_change;  // percent, rate at which the weather changes
  float   dewp_sea_C;   // degrees C, dew point at sea level
  float   set_wind_alt_mtrs[ATM_WIND_LAYERS];  // m MSL, altitude of each wind layer
  float   set_wind_spd_kts[ATM_WIND_LAYERS];   // knots
  float   set_wind_dir_mag[ATM_WIND_LAYERS];   // degrees magnetic
  float   set_shear_spd_kts[ATM_WIND_LAYERS];  // knots, gust (shear) speed
  float   set_shear_dir[ATM_WIND_LAYERS];      // degrees
  float   set_turb_inc[ATM_WIND_LAYERS];       // turbulence of each layer
  float   wave_height;            // m
  float   wave_length;            // m
  float   wave_speed;             // m/s
  float   wave_length_to_height;  // wave length over height
  int32_t wave_dir;               // degrees
  float   therm_prt;        // percent, thermal coverage
  float   therm_vvi_fpm;    // ft/min, thermal climb rate
  float   therm_alt_ft;     // ft, thermal top
  int32_t rway_fric_code;   // runway friction: dry, wet, icy and patchy variants
  int32_t rway_patchy;      // runway conditions are patchy
  int32_t meteorite_code;   // meteorite density code
  int32_t plot_aurora;      // draw the aurora
  int8_t  weather_seed;     // seed of the weather randomness, one byte
  int32_t download_rwx;     // download real weather reports
  int32_t has_rwx;          // a real weather report file is present
  int32_t use_rwx;          // use the real weather reports
  float   rwx_check_minutes;       // minutes between downloads
  float   rwx_next_check_time;     // s, time of the next download
  float   rwx_percent_downloaded;  // percent of the current download
  float   rwx_max_vis_nm;          // nm, highest visibility taken from reports
  int32_t prim_layer;     // cloud layer the aircraft is in or nearest to
  float   level_rat_acf;  // ratio, position of the aircraft within that layer
  float   rain_rat_acf;   // ratio, rain at the aircraft
  float   hail_rat_acf;   // ratio, hail at the aircraft
  float   snow_rat_acf;   // ratio, snow at the aircraft
};

// ---------------------------------------------------------------------------
// con_struct: the constants of the current planet, the local atmosphere at the
// user's aircraft, the unit-conversion factors and two display choices.
// Cleared: at start-up. Written by set_unit_factors (the factors, once), the
// planet switch set_planet_specs and the environment screen (the planet
// constants), the world step (the local atmosphere, every frame) and the
// preference file. Read by nearly everything.
// Factors are named from-to: h_ft = h_mtrs * con.mtrstoft. Each reciprocal
// is 1 divided by its partner, in single precision.
// ---------------------------------------------------------------------------
struct con_struct {
  float planet_mu;         // m^3/s^2, gravitational parameter of the planet
  float planet_rad;        // m, radius of the planet
  float planet_mu_air;     // kg/(m s), dynamic viscosity of the air
  float planet_rho_water;  // kg/m^3, density of water
  float planet_deg_mtrs;   // m per degree of latitude (111 120 on Earth)
  float sl_T_cel;          // degrees C, sea-level temperature
  float sl_P_pas;          // Pa, sea-level pressure
  float sl_r_met;          // kg/m^3, sea-level air density
  float lcl_T_cel;         // degrees C, air temperature at the user's aircraft
  float lcl_T_cel_total;   // degrees C, total (ram) air temperature there
  float lcl_P_pas;         // Pa, air pressure there
  float lcl_r_met;         // kg/m^3, air density there
  float lcl_sig;           // density ratio there
  float lcl_a;             // m/s, speed of sound there
  float lcl_g;             // m/s^2, gravity there
  float pi;
  float pim2;  // 2 pi
  float pid2;  // pi / 2
  float R;     // J/(kg K), gas constant of air
  float c;     // m/s, speed of light
  float g;     // m/s^2, the program's standard gravity 9.79827881 (used by every pound-force factor)
  float lb_per_gallon_prp;  // lb per gallon of piston fuel
  float lb_per_gallon_jet;  // lb per gallon of jet fuel
  float lbstokgs;
  float kgstolbs;
  float fttomtrs;
  float mtrstoft;
  float hptowatt;
  float watttohp;
  float radtodeg;
  float degtorad;
  float ktstofps;
  float fpstokts;
  float ktstomsc;
  float msctokts;
  float rpmtorsc;
  float rsctorpm;
  float fpmtomsc;
  float msctofpm;
  float nmtomtrs;
  float mtrstonm;
  float sftosmtr;  // square feet to square metres
  float smtrtosf;
  float lbstontn;  // pounds-force to newtons, with the program's g: 4.444426
  float ntntolbs;
  float ftlbtonm;  // foot-pounds to newton-metres
  float nmtoftlb;
  float endtomed;  // slugs per cubic foot to kg per cubic metre
  float medtoend;
  float enptomep;  // pounds per square foot to pascals
  float meptoenp;
  float enItomtI;  // pound square feet to kilogram square metres (inertia)
  float mtltoenl;
  float nm_to_sm;  // nautical to statute miles
  float sm_to_nm;
  float pasto_hg;  // pascals to inches of mercury
  float hg_topas;
  float milto_hg;  // millibars to inches of mercury
  float hg_tomil;
  float lbhtokgs;  // pounds per hour to kilograms per second
  float kgstolbh;
  int32_t metric_temp;   // show temperatures in Celsius
  int32_t metric_press;  // show pressures in millibars
};

// Every byte of these records is cleared with memset at start-up, and the
// preference file moves their fields one by one: plain data only.
static_assert(std::is_trivially_copyable_v<env_struct> && std::is_standard_layout_v<env_struct>);
static_assert(std::is_trivially_copyable_v<atm_struct> && std::is_standard_layout_v<atm_struct>);
static_assert(std::is_trivially_copyable_v<con_struct> && std::is_standard_layout_v<con_struct>);

// Fields the preference, situation and replay files move as fixed blocks.
static_assert(sizeof(atm_struct::cld_type) == 8 && sizeof(atm_struct::tops_h_MSL) == 8 &&
              sizeof(atm_struct::base_h_MSL) == 8);
static_assert(sizeof(atm_struct::set_wind_alt_mtrs) == 12 && sizeof(atm_struct::set_wind_dir_mag) == 12 &&
              sizeof(atm_struct::set_wind_spd_kts) == 12 && sizeof(atm_struct::set_shear_dir) == 12 &&
              sizeof(atm_struct::set_shear_spd_kts) == 12 && sizeof(atm_struct::set_turb_inc) == 12);

extern env_struct env;
extern atm_struct atm;
extern con_struct con;

// Sets the unit-conversion factors of con (pi to kgstolbh), in single
// precision, each later factor from the earlier ones. Shell start-up, after
// con has been zeroed and before anything reads a factor (the planet switch
// needs nmtomtrs). Leaves every other field of con alone.
void set_unit_factors();
