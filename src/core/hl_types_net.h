// hl_types_net.h -- network and serial settings (net), the aircraft snapshot
// and the flight-path recorder (pat), and the small scene, plug-in, air
// traffic control and flight-plan records (plg, scn, atc, fpl).
// Runs: main thread only.
// Instances: one each, zero before the entry point. The shell start-up zeroes
// net again; init_sim zeroes scn, atc and fpl before anything uses them;
// zero_path resets pat at each flight start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <iterator>
#include <type_traits>
#include <vector>

#include "core/hl_types_nav.h"

constexpr int NET_PEERS       = 40;   // peer slots 0..39
constexpr int NET_IP_CHARS    = 16;   // address text, up to 15 characters
constexpr int NET_PORT_CHARS  = 6;    // port text, up to 5 characters
constexpr int NET_MESS_CHARS  = 150;  // chat message being typed
constexpr int NET_MP_DIGITS   = 4;    // numbers of the multiplayer address base

// ---------------------------------------------------------------------------
// inet_struct: serial-port choices, network peers and the outside-control
// switches, saved with the preferences.
// Written by the preference file, the data input/output screen and the
// network layer. Each getting_ switch is nonzero while another program (over
// the network) or a plug-in supplies that value instead of the simulator;
// the systems, autopilot and drawing then leave the driven value alone.
// ---------------------------------------------------------------------------
struct inet_struct {
  int32_t ser_com_PFC;   // serial port of the flight console, 0 none
  int32_t ser_com_NMEA;  // serial port of the NMEA position output, 0 none
  int32_t ser_com_G430;  // serial port of the GPS/COM unit, 0 none
  float   data_rate;     // data packets sent per second
  int32_t auto_set_mp;   // multiplayer addresses are set automatically
  int32_t mp_dig[NET_MP_DIGITS];  // the four numbers of the multiplayer address base
  int32_t our_ip_int;    // this computer's address, packed
  char    their_ip_str[NET_PEERS][NET_IP_CHARS];      // address text of each peer
  char    their_port_str[NET_PEERS][NET_PORT_CHARS];  // port text of each peer
  int32_t con_ip_int[NET_PEERS];  // packed address of each peer last heard from
  float   con_time[NET_PEERS];    // s, time each peer was last heard from
  int32_t use_ip[NET_PEERS];      // the peer slot is in use
  int32_t got_ip[NET_PEERS];      // the peer slot has a valid address
  char    str_mess_snd[NET_MESS_CHARS];  // chat message being typed
  int32_t last_PFC_auto_button_input;    // last autopilot button pressed on the flight console
  int32_t extern_PFC_auto_mode_display;  // the console's autopilot lights are driven from outside
  int32_t PFC_auto_mode_display;         // the console's autopilot lights
  int32_t getting_auto_mode;   // the autopilot
  int32_t getting_hdng;        // the yaw input
  int32_t getting_ptch;        // the pitch input
  int32_t getting_roll;        // the roll input
  int32_t getting_thro;        // the throttles
  int32_t getting_prop;        // the propeller levers
  int32_t getting_rawjoy;      // the raw joystick values
  int32_t getting_astab;       // the stability augmentation
  int32_t getting_flightcons;  // the flight controls
  int32_t getting_indcons;     // the control surface deflections
  int32_t getting_gearbrake;   // gear and brakes
  int32_t getting_nav_NC;      // the NAV needles
  int32_t getting_nav_ADF;     // the ADF needles
  int32_t getting_nav_DME;     // the distance read-outs
  int32_t getting_nav_GPS;     // the GPS
  int32_t getting_FD;          // the flight director
  int32_t getting_FD_ptch;     // the flight director pitch bar
  int32_t getting_FD_roll;     // the flight director roll bar
  int32_t getting_camera;      // the camera
  int32_t getting_annuns;      // the annunciators
  int32_t getting_FF;          // the fuel flow
  int32_t getting_terrain;     // the ground under the aircraft
  int32_t getting_avidyne;     // the glass primary display
};

static_assert(std::is_trivially_copyable_v<inet_struct> && std::is_standard_layout_v<inet_struct>);
// Fields the preference file moves as fixed blocks.
static_assert(sizeof(inet_struct::use_ip) == 160 && sizeof(inet_struct::mp_dig) == 16);
static_assert(sizeof(inet_struct::their_ip_str) == 640 && sizeof(inet_struct::their_port_str) == 240);

// ---------------------------------------------------------------------------
// snap_struct: what can be seen of one aircraft at one moment, 268 bytes.
// The unit of the replay ring pat.snap, of situation and replay files and of
// the "SNAP" packet. Filled only by snap_save and turned back into aircraft
// state only by snap_recall; other code reads no more than the validity
// byte, the aircraft slot, the total time and the position, or moves whole
// records.
//
// Layout is fixed (little-endian in memory): the doubles sit at offset 8, so
// the record is packed to 4 bytes; natural alignment would make it 272.
// - In memory and on the network: all 268 bytes (the packet byte-swaps the
//   numbers, offsets 0..143, and sends byt_dat and the padding as they are).
// - In situation and replay files: the fields one by one in declared order,
//   266 bytes; the two padding bytes are not stored.
// The padding is a named field so that a whole record copied into a packet
// never carries stale memory; the snapshot code neither writes nor reads it.
// ---------------------------------------------------------------------------
constexpr int SNAP_BYTES      = 122;  // byt_dat: validity, aircraft slot, 120 quantised values
constexpr int SNAP_FILE_BYTES = 266;  // one snapshot in a situation or replay file

// Bytes of byt_dat with a meaning outside the snapshot code.
constexpr int SNAP_BYT_VALID = 0;  // 1 in every record written; 0 marks an empty slot (or the ring's end)
constexpr int SNAP_BYT_SLOT  = 1;  // aircraft slot 0..9 the record describes

#pragma pack(push, 4)
struct snap_struct {
  float    lcl_tot_time[2];  // s: [0] local time of day, [1] total running time
  double   lat_lon_ele[3];   // degrees north, degrees east, m above sea level
  float    pln_vel_angs[9];  // local x, y, z velocity (m/s), P, Q, R (deg/s), theta, psi (true), phi (degrees)
  float    hi_defs[10];      // masses, airspeed and settings kept at full precision
  int32_t  radio_frqs[4];    // pairs packed as high * 1000 + low (NAV/ADF, COM/transponder)
  uint32_t int_sit;          // flag word; bits 30 and 31 always 0
  float    boat_loc[4];      // m: ship 0 x, z, ship 1 x, z (local frame)
  uint8_t  byt_dat[SNAP_BYTES];  // SNAP_BYT_VALID, SNAP_BYT_SLOT, then one byte per quantised value
  uint8_t  byt_pad[2];       // padding to 268; never written or read by the snapshot code
};
#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<snap_struct> && std::is_standard_layout_v<snap_struct>);
static_assert(sizeof(snap_struct) == 268, "snapshot record and SNAP payload");
static_assert(offsetof(snap_struct, lcl_tot_time) == 0);
static_assert(offsetof(snap_struct, lat_lon_ele) == 8);
static_assert(offsetof(snap_struct, pln_vel_angs) == 32);
static_assert(offsetof(snap_struct, hi_defs) == 68);
static_assert(offsetof(snap_struct, radio_frqs) == 108);
static_assert(offsetof(snap_struct, int_sit) == 124);
static_assert(offsetof(snap_struct, boat_loc) == 128);
static_assert(offsetof(snap_struct, byt_dat) == 144);
static_assert(offsetof(snap_struct, byt_pad) == 266);
static_assert(offsetof(snap_struct, byt_dat) + SNAP_BYTES == SNAP_FILE_BYTES, "file form stops before the padding");

// The record's fields in order, as the two outside forms walk them: the
// file form writes each unit least significant byte first (the host's own
// order, so the file form is the first SNAP_FILE_BYTES as they lie), and the
// "SNAP" wire form turns every unit wider than a byte to big-endian (the
// float64s as 8-byte units) and sends byt_dat and the padding as they are.
struct snap_field {
  const char* name;
  int         offset_bytes;  // from the record's start
  int         unit_bytes;    // one element: 8 float64, 4 float32/int32/uint32, 1 byte
  int         count;         // elements
};
inline constexpr snap_field SNAP_FIELDS[] = {
    {"lcl_tot_time", 0, 4, 2},   {"lat_lon_ele", 8, 8, 3}, {"pln_vel_angs", 32, 4, 9},
    {"hi_defs", 68, 4, 10},      {"radio_frqs", 108, 4, 4}, {"int_sit", 124, 4, 1},
    {"boat_loc", 128, 4, 4},     {"byt_dat", 144, 1, SNAP_BYTES},
};
constexpr int SNAP_FIELD_COUNT = 8;
static_assert(std::size(SNAP_FIELDS) == SNAP_FIELD_COUNT);
static_assert(SNAP_FIELDS[0].offset_bytes == offsetof(snap_struct, lcl_tot_time));
static_assert(SNAP_FIELDS[1].offset_bytes == offsetof(snap_struct, lat_lon_ele));
static_assert(SNAP_FIELDS[2].offset_bytes == offsetof(snap_struct, pln_vel_angs));
static_assert(SNAP_FIELDS[3].offset_bytes == offsetof(snap_struct, hi_defs));
static_assert(SNAP_FIELDS[4].offset_bytes == offsetof(snap_struct, radio_frqs));
static_assert(SNAP_FIELDS[5].offset_bytes == offsetof(snap_struct, int_sit));
static_assert(SNAP_FIELDS[6].offset_bytes == offsetof(snap_struct, boat_loc));
static_assert(SNAP_FIELDS[7].offset_bytes == offsetof(snap_struct, byt_dat));
// The fields tile the record without a gap up to the padding.
constexpr bool snap_fields_tile() {
  int at = 0;
  for (const snap_field& f : SNAP_FIELDS) {
    if (f.offset_bytes != at) return false;
    at += f.unit_bytes * f.count;
  }
  return at == SNAP_FILE_BYTES;
}
static_assert(snap_fields_tile(), "snapshot fields cover bytes 0..265 in order");

// ---------------------------------------------------------------------------
// The flight path recorder and the entries of a loaded flight-data recording.
// ---------------------------------------------------------------------------
constexpr int PAT_SNAPS = 6000;  // 20 minutes at 5 snapshots a second

struct warn_struct {
  float   time;        // s
  int32_t warn_index;  // warning number
};
struct text_struct {
  float       time;  // s
  std::string text_str;
};
struct mark_struct {
  float       time;  // s
  std::string mark_str;  // label of the mark
};
struct evnt_struct {
  float time1;  // s, start of the event
  float time2;  // s, end of the event
};

// path_struct. Written by the replay recorder and the situation and replay
// files, and by the flight-data-recorder screen when it loads a recording;
// read by the flight-path drawing and that screen. zero_path (each flight
// start) zeroes cntr_record, lotime, hitime, start_time_of_day and every
// snapshot and empties the four vectors; got_file keeps its value.
//
// The ring: cntr_record is the slot (0..PAT_SNAPS-1) of the newest snapshot,
// not a count. The recorder advances it with wrap-around, writes the new
// snapshot there and marks the following slot invalid, so the slot after the
// newest is always empty and, once the ring has gone round, the oldest
// snapshot is the one after that. The ring never holds more than PAT_SNAPS.
struct path_struct {
  int32_t     got_file;           // the recorder holds data loaded from a file
  float       start_time_of_day;  // s, time of day at the first snapshot
  int32_t     cntr_record;        // ring slot of the newest snapshot
  float       lotime;             // s, time of the oldest snapshot held
  float       hitime;             // s, time of the newest snapshot held
  snap_struct snap[PAT_SNAPS];    // the ring
  float       xyz[PAT_SNAPS][2][3];  // two points of each snapshot, local frame (nothing reads them)
  float       psi[PAT_SNAPS];        // degrees, heading at each snapshot
  float       the[PAT_SNAPS];        // degrees, pitch at each snapshot
  std::vector<warn_struct> warn;  // warnings of the loaded recording
  std::vector<text_struct> text;  // texts of the loaded recording
  std::vector<mark_struct> mark;  // marks of the loaded recording
  std::vector<evnt_struct> evnt;  // events of the loaded recording
};

// A replay file carries the whole ring, slot 0 first, 266 bytes a snapshot.
static_assert(sizeof(path_struct::snap) == PAT_SNAPS * sizeof(snap_struct));

// ---------------------------------------------------------------------------
// plug_struct: switches a plug-in may set through its data references; read
// when plug-ins start and by the aircraft drawing.
// ---------------------------------------------------------------------------
struct plug_struct {
  int32_t disable_draw_cockpit_object;  // no 3-D cockpit object
  int32_t disable_twosided_fuselage;    // no two-sided fuselage drawing
};

// ---------------------------------------------------------------------------
// scn_struct: scene-object state of the scene drawing (fires, ship wakes,
// car ranges, balloons, airport visibility). Zeroed by init_sim.
// ---------------------------------------------------------------------------
constexpr int SCN_FIRES      = 10;
constexpr int SCN_WAKE_SHIPS = 5;
constexpr int SCN_WAKE_PTS   = 30;
constexpr int SCN_BALLOONS   = 4;

struct scn_struct {
  int32_t vis_math_level;  // visibility test level of scene drawing
  float   vis_scale;       // visibility scale of scene drawing
  int32_t fire_avail;      // forest fires may burn in the loaded region
  int32_t fire_on[SCN_FIRES];     // each fire burns
  float   firexyz[SCN_FIRES][3];  // position of each fire, local frame
  float   cp[SCN_WAKE_SHIPS][SCN_WAKE_PTS][3][7];  // wake points of the ships (layout of the wake code)
  int32_t connect[SCN_WAKE_SHIPS][SCN_WAKE_PTS];   // each wake point is connected to the next
  int32_t e_base[SCN_WAKE_SHIPS];  // first wake point of each ship
  float   xlast[SCN_WAKE_SHIPS];   // last x of each ship's wake
  float   zlast[SCN_WAKE_SHIPS];   // last z of each ship's wake
  float   sqr_max_dis_moving;  // m^2, distance limit of moving cars
  float   sqr_max_dis_parked;  // m^2, distance limit of parked cars
  float   balloon_x[SCN_BALLOONS];  // local position of each balloon
  float   balloon_y[SCN_BALLOONS];
  float   balloon_z[SCN_BALLOONS];
  uint8_t apt_is_vis[APT_LCL_CAP];  // local airport i (index into apt_lcl_to_wrl) is in view
};

// ---------------------------------------------------------------------------
// atc_struct: the air-traffic-control dialogue. Zeroed by init_sim; the
// codes of menu_level and plan_phase belong to the dialogue.
// ---------------------------------------------------------------------------
constexpr int ATC_TEXT_CHARS = 500;

struct atc_struct {
  char    callsign_for_us[ATC_TEXT_CHARS];  // the user's call sign
  int32_t menu_up;     // the ATC menu is shown
  int32_t menu_level;  // level of that menu
  int32_t sel_i;       // selected column of a list (0 to 5)
  int32_t sel_j;       // selected row (0 to 29)
  int32_t vectors_in_progress;  // the controller is giving vectors
  char    command_string[ATC_TEXT_CHARS];   // last controller instruction
  int32_t plan_apt_wrl;  // destination airport of the plan
  int32_t plan_rwy_wrl;  // runway of the plan
  int32_t plan_rwy_dir;  // direction of that runway
  int32_t plan_phase;    // phase of the flight plan
  int32_t waiting_new_frq;  // waiting for the user to change frequency
  int32_t car_in_groove;    // in the carrier approach groove
  float   carr_dxyz[3];     // position relative to the carrier, local frame
};

// ---------------------------------------------------------------------------
// fpl_struct: the filed flight plan. Zeroed by init_sim; written by the
// flight-plan screen and the dialogue.
// ---------------------------------------------------------------------------
constexpr int FPL_ID_CHARS = 5;  // airport identifier, up to 4 characters

struct fpl_struct {
  int32_t onfile;     // a flight plan is filed
  int32_t activated;  // the filed plan is active
  int32_t ifr;        // instrument flight rules
  int32_t vfr;        // visual flight rules
  int32_t mr;         // plan option of the flight-plan screen
  int32_t mrs;        // plan option of the flight-plan screen
  char    dep_id_str[FPL_ID_CHARS];  // departure airport
  char    arr_id_str[FPL_ID_CHARS];  // arrival airport
  int32_t init_alt;    // ft, initial altitude
  int32_t cruise_alt;  // ft, cruise altitude
};

// These are cleared with memset: plain data only.
static_assert(std::is_trivially_copyable_v<plug_struct> && std::is_standard_layout_v<plug_struct>);
static_assert(std::is_trivially_copyable_v<scn_struct> && std::is_standard_layout_v<scn_struct>);
static_assert(std::is_trivially_copyable_v<atc_struct> && std::is_standard_layout_v<atc_struct>);
static_assert(std::is_trivially_copyable_v<fpl_struct> && std::is_standard_layout_v<fpl_struct>);

extern inet_struct net;
extern path_struct pat;
extern plug_struct plg;
extern scn_struct  scn;
extern atc_struct  atc;
extern fpl_struct  fpl;
