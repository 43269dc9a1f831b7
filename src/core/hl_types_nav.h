// hl_types_nav.h -- the user's radios, navigation displays, flight plan and
// autopilot.
// Runs: main thread only.
// Instance: nav, one, zero before the entry point; zeroed again by the shell
// start-up, then the start-up defaults set frequencies, switches and
// autopilot settings and the preference file restores the saved ones.
#pragma once

#include <cstdint>
#include <type_traits>

// Receivers, indexed 0 NAV 1, 1 NAV 2, 2 ADF 1, 3 ADF 2, 4 GPS, 5 DME.
constexpr int NAV_RECEIVERS = 6;
constexpr int NAV_NAV1 = 0, NAV_NAV2 = 1, NAV_ADF1 = 2, NAV_ADF2 = 3, NAV_GPS = 4, NAV_DME = 5;
// Pilot (0) and copilot (1) side.
constexpr int NAV_SIDES = 2;
// Text field sizes, terminator included.
constexpr int NAV_ID_CHARS    = 500;  // identifier of a tuned station
constexpr int FMS_ENTRIES     = 100;  // flight-plan entries
constexpr int FMS_IDSTR_CHARS = 150;  // up to 149 characters
constexpr int FMS_ALTSTR_CHARS = 6;   // up to 5 characters
constexpr int AVI_SOURCES     = 3;    // navigation sources of the glass display

// Flight-plan entry kinds in fms_type; any other value is a navaid type
// (FMS_TYPE_NDB and FMS_TYPE_VOR are the navaid types of a beacon and a VOR).
constexpr int FMS_TYPE_AIRPORT = 1;
constexpr int FMS_TYPE_NDB     = 2;
constexpr int FMS_TYPE_VOR     = 3;
constexpr int FMS_TYPE_FIX     = 11;
constexpr int FMS_TYPE_LATLON  = 29;

// Kinds of the GPS destination in gps_type. A flight-plan entry made the
// destination passes its fms_type on, so the kinds share its values.
constexpr int GPS_KIND_APT    = FMS_TYPE_AIRPORT;  // airport (vec_apt)
constexpr int GPS_KIND_NDB    = FMS_TYPE_NDB;      // non-directional beacon (vec_nav)
constexpr int GPS_KIND_VOR    = FMS_TYPE_VOR;      // VOR (vec_nav)
constexpr int GPS_KIND_FIX    = FMS_TYPE_FIX;      // fix (vec_fix)
constexpr int GPS_KIND_LATLON = FMS_TYPE_LATLON;   // a flight-plan position (fms_lat, fms_lon)

// Autopilot mode codes.
// mode_fdir: AP_FDIR_OFF, AP_FDIR_DIRECTOR (the bars only) or AP_FDIR_ENGAGED
// (the bars and the servos).
constexpr int AP_FDIR_OFF      = 0;
constexpr int AP_FDIR_DIRECTOR = 1;
constexpr int AP_FDIR_ENGAGED  = 2;
// mode_thro, mode_hdng, mode_alt_, mode_hnav and mode_gls_ each hold AP_OFF
// or a mode of their own group. A mode's code is also the number of the key
// command slot (mnw.key) that selects it; an armed mode's capture is the next
// code, reached only by the autopilot.
constexpr int AP_OFF           = 9;   // every group: off
constexpr int AP_THRO_SPEED    = 10;  // mode_thro: the autothrottle holds the speed setting
constexpr int AP_HDG_SELECT    = 11;  // mode_hdng: hold the heading setting
constexpr int AP_WING_LEVEL    = 12;  // mode_hdng: wings level
constexpr int AP_PITCH_SPEED   = 13;  // mode_alt_: pitch holds the speed setting
constexpr int AP_VVI           = 14;  // mode_alt_: hold the vertical-speed setting
constexpr int AP_ALT_ARMED     = 15;  // mode_alt_: fly to the altitude setting (altitude select)
constexpr int AP_ALT_HOLD      = 16;  // mode_alt_: the altitude setting captured and held
constexpr int AP_VNAV_ARMED    = 17;  // mode_alt_: fly to the flight plan's altitude
constexpr int AP_VNAV_HOLD     = 18;  // mode_alt_: the flight plan's altitude captured and held
constexpr int AP_FLCH          = 19;  // mode_alt_: level change, pitch holds speed toward the setting
constexpr int AP_PITCH_SYNC    = 20;  // mode_alt_: hold the pitch taken at entry
constexpr int AP_HNAV_ARMED    = 21;  // mode_hnav: course armed
constexpr int AP_HNAV_CAPTURED = 22;  // mode_hnav: course captured
constexpr int AP_GLS_ARMED     = 23;  // mode_gls_: glide slope armed
constexpr int AP_GLS_CAPTURED  = 24;  // mode_gls_: glide slope captured

// The region's local airport list apt_lcl_to_wrl (declared with the other
// local-to-world tables): storage for 1200 entries, as some readers assume,
// but the region loader lists at most 300 airports and the scene's airport
// flags (scn.apt_is_vis) hold 300, so every index in use lies in 0..299.
constexpr int APT_LCL_SLOTS = 1200;
constexpr int APT_LCL_CAP   = 300;
static_assert(APT_LCL_CAP <= APT_LCL_SLOTS);

// ---------------------------------------------------------------------------
// nav_struct. Written by the radio step and the autopilot, the avionics and
// panel instruments, keys, joystick and serial hardware, the plug-in
// navigation calls and the preference file; the planet switch sets the
// altimeter settings. The mode codes belong to the autopilot and avionics;
// frequencies are the radios' integers (NAV and COM in 10 kHz, ADF in kHz).
// Positions are in the local frame, metres; angles in degrees.
// ---------------------------------------------------------------------------
struct nav_struct {
  int32_t nav_power[NAV_RECEIVERS];   // power switch of each receiver
  int32_t com_power[NAV_RECEIVERS];   // power switch of each communication radio
  int32_t Nfreq[NAV_RECEIVERS];       // active frequency of each receiver
  int32_t NfreqSTDBY[NAV_RECEIVERS];  // standby frequency of each receiver
  int32_t Cfreq[NAV_RECEIVERS];       // active frequency of each COM radio (0 and 1 used)
  int32_t CfreqSTDBY[NAV_RECEIVERS];  // standby frequency of each COM radio
  char    nav_id[NAV_RECEIVERS][NAV_ID_CHARS];  // identifier of the tuned station, text
  int32_t nav_type[NAV_RECEIVERS];    // navaid type tuned, 0 none
  int32_t has_dme[NAV_RECEIVERS];     // the tuned station has distance measuring
  float   X_nav[NAV_RECEIVERS];  // station position
  float   Y_nav[NAV_RECEIVERS];
  float   Z_nav[NAV_RECEIVERS];
  float   X_gls[NAV_RECEIVERS];  // glide-slope transmitter position
  float   Y_gls[NAV_RECEIVERS];
  float   Z_gls[NAV_RECEIVERS];
  float   h_gls[NAV_RECEIVERS];  // glide-slope heading of the station
  float   X_dme[NAV_RECEIVERS];  // distance transmitter position
  float   Y_dme[NAV_RECEIVERS];
  float   Z_dme[NAV_RECEIVERS];
  float   slope[NAV_RECEIVERS];  // glide-slope angle of the station
  float   OBS_mag[NAV_RECEIVERS][NAV_SIDES];       // selected course, magnetic, per side
  float   CARD_mag[NAV_RECEIVERS][NAV_SIDES];      // compass card setting, per side
  float   sel_crs_true[NAV_RECEIVERS][NAV_SIDES];  // selected course, true
  float   sel_crs_mag[NAV_RECEIVERS][NAV_SIDES];   // selected course, magnetic
  float   act_crs_mag[NAV_RECEIVERS];  // course flown from the station, magnetic
  float   rel_crs[NAV_RECEIVERS];      // bearing to the station relative to the aircraft
  int32_t ntf[NAV_RECEIVERS][NAV_SIDES];        // to/from flag
  float   hdef_dots[NAV_RECEIVERS][NAV_SIDES];  // course deviation, dots
  float   vdef_dots[NAV_RECEIVERS][NAV_SIDES];  // glide-slope deviation, dots
  float   dme_offset[NAV_RECEIVERS];   // distance offset of the distance transmitter
  float   dme_dist_nm[NAV_RECEIVERS];  // nm to the station
  float   dme_speed[NAV_RECEIVERS];    // knots, closing speed
  float   dme_time[NAV_RECEIVERS];     // time to the station

  // The flight plan: entry i is fms_type[i], fms_idstr[i], fms_index[i],
  // fms_altstr[i], fms_lat[i], fms_lon[i].
  int32_t fms_next_index;  // entry the aircraft flies to
  int32_t fms_disp_index;  // entry shown on the unit
  int32_t fms_type[FMS_ENTRIES];  // FMS_TYPE_AIRPORT, FMS_TYPE_FIX, FMS_TYPE_LATLON, else a navaid type
  char    fms_idstr[FMS_ENTRIES][FMS_IDSTR_CHARS];    // identifier text
  int32_t fms_index[FMS_ENTRIES];  // database index of the airport, fix or navaid
  char    fms_altstr[FMS_ENTRIES][FMS_ALTSTR_CHARS];  // altitude text
  float   fms_lat[FMS_ENTRIES];  // degrees
  float   fms_lon[FMS_ENTRIES];  // degrees

  int32_t map_mode;         // EFIS map mode
  int32_t map_mode_is_HSI;  // the EFIS map shows the HSI mode
  int32_t map_range_sel;    // EFIS map range selector
  int32_t arg_mode;         // EFIS map orientation mode
  int32_t EFIS_wxr;   // the EFIS map shows weather
  int32_t EFIS_tcas;  // ... traffic
  int32_t EFIS_apt;   // ... airports
  int32_t EFIS_fix;   // ... fixes
  int32_t EFIS_vor;   // ... VOR stations
  int32_t EFIS_ndb;   // ... beacons
  int32_t transponder;    // transponder code
  float   radalt_bug_ft;  // ft, radio altimeter minimum
  int32_t marker_audio_working;
  int32_t gear_audio_working;
  int32_t DME_mode;    // what the DME heads read out, 0 to 2 (1 frequency and distance, 2 speed and time)
  int32_t DME_01;      // receiver a following DME head shows: 0 NAV1, 1 NAV2
  int32_t audio_sel;   // radio connected to the audio output
  int32_t marker_aud;  // marker beacons are heard
  int32_t over_OM;     // over the outer marker
  int32_t over_MM;     // over the middle marker
  int32_t over_IM;     // over the inner marker
  int32_t OM_lit;      // outer marker light on
  int32_t MM_lit;      // middle marker light on
  int32_t IM_lit;      // inner marker light on
  float   ah_adjust[NAV_SIDES];        // artificial horizon reference adjustment
  float   baro_setting_HG[NAV_SIDES];  // inHg, altimeter setting
  int32_t HSI_sel[NAV_SIDES];     // receiver driving the HSI
  int32_t RMI_sel[NAV_SIDES];     // receiver driving the RMI
  int32_t RMI_L_adf[NAV_SIDES];   // left RMI needle shows ADF instead of VOR
  int32_t RMI_R_adf[NAV_SIDES];   // right RMI needle shows ADF instead of VOR
  int32_t EFIS_1_sel[NAV_SIDES];  // first EFIS needle source
  int32_t EFIS_2_sel[NAV_SIDES];  // second EFIS needle source
  int32_t gps_type;       // kind of the GPS destination, GPS_KIND_APT ... GPS_KIND_LATLON
  int32_t gps_use_index;  // database index of the GPS destination
  int32_t gps_apt_index;  // airport chosen on the GPS (vec_apt)
  int32_t gps_vor_index;  // VOR chosen on the GPS (vec_nav)
  int32_t gps_ndb_index;  // beacon chosen on the GPS (vec_nav)
  int32_t gps_fix_index;  // fix chosen on the GPS (vec_fix)
  int32_t ap_src;     // autopilot and flight director source side
  int32_t mode_fdir;  // flight director and autopilot mode, AP_FDIR_OFF ... AP_FDIR_ENGAGED
  int32_t mode_ecam;  // ECAM page shown
  int32_t mode_thro;  // autothrottle mode: AP_OFF, AP_THRO_SPEED
  int32_t mode_hdng;  // lateral mode: AP_OFF, AP_HDG_SELECT, AP_WING_LEVEL
  int32_t mode_alt_;  // vertical mode: AP_OFF, AP_PITCH_SPEED ... AP_PITCH_SYNC
  int32_t mode_hnav;  // horizontal navigation capture state: AP_OFF, AP_HNAV_ARMED, AP_HNAV_CAPTURED
  int32_t mode_gls_;  // glide-slope capture state: AP_OFF, AP_GLS_ARMED, AP_GLS_CAPTURED
  float   asi_hold_kts_mac;           // speed setting, knots or Mach (km_is_mach)
  float   hdg_hold_mag[NAV_SIDES];    // degrees magnetic, heading setting
  float   vvi_hold_fpm;               // ft/min, vertical-speed setting
  float   alt_hold_ft_dial;           // ft, altitude setting on the dial
  float   alt_hold_ft_use;            // ft, altitude the autopilot holds
  float   alt_hold_ft_fms;            // ft, altitude taken from the flight plan
  float   syn_hold_deg;               // degrees, pitch held by pitch synchronisation
  int32_t loc_is_back;      // back course selected
  int32_t km_is_mach;       // the speed setting is a Mach number
  int32_t hdg_roll_mode;    // roll limit setting of the heading mode
  float   auto_test_timeout;  // s, remaining autopilot test
  float   auto_disc_timeout;  // s, remaining disconnect warning
  int32_t vvi_alt_is_alt;   // the vertical-speed knob sets altitude
  int32_t otto_ah_is_elec;  // the autopilot's attitude source is electric
  int32_t otto_dg_is_elec;  // the autopilot's heading source is electric
  float   fd_ptch;  // degrees, flight director pitch command
  float   fd_roll;  // degrees, flight director roll command
  int32_t avi_lft_hil;  // glass display: left soft-key highlight
  int32_t avi_rgt_hil;  // right soft-key highlight
  int32_t avi_alt_hil;  // altitude soft-key highlight
  int32_t avi_src[AVI_SOURCES];  // navigation sources shown
  int32_t avi_hsi_mode;       // HSI mode
  int32_t avi_map_range_sel;  // map range
};

static_assert(std::is_trivially_copyable_v<nav_struct> && std::is_standard_layout_v<nav_struct>);
// Fields the preference, situation and replay files move as fixed blocks.
static_assert(sizeof(nav_struct::hdg_hold_mag) == 8 && sizeof(nav_struct::baro_setting_HG) == 8);
static_assert(sizeof(nav_struct::Nfreq) == 24 && sizeof(nav_struct::NfreqSTDBY) == 24);
static_assert(sizeof(nav_struct::Cfreq) == 24 && sizeof(nav_struct::CfreqSTDBY) == 24);
static_assert(sizeof(nav_struct::OBS_mag) == 48, "two slots of six, one per side");

extern nav_struct nav;
