// hl_types.h -- the global state every part of the program shares.
// Runs: main thread (the worker pool touches only what its tasks are given).
// Every subsystem includes this one header: it brings in every global record
// and declares every global instance, table and buffer. All of them are
// defined in hl_globals.cpp, built before the entry point in a fixed order
// and kept at the same address until the process ends; nothing is ever
// re-allocated, loaders clear and refill containers in place.
//
// Index
//   [Shared constants]        region sizes by planet, month lengths, file-dialog frame
//   [Records]                 flt veh stg mnw ren env atm con nav msc stl net pat plg scn atc fpl xdeg
//   [Network payload buffers] net_data ... net_snap
//   [Containers]              menu, navigation database, scenery, hash maps
//   [Class instances]         xcam tman zoom ligt star puff clou skyc wind soun
//   [Text and file picker]    stl_s, C_s, g_file ...
//   [Resource folders]        app_path ... obj_path
//   [Streams]                 inf, ouf and the three logs
//   [Window and OpenGL]       handles and capability flags (entry points: core/hl_gl.h)
//   [Lookup tables]           sine, cosine, random ratios, gamma, palette
//   [Image buffers]           scratch_array, cockpit_array
//   [Instrument context]      set by the panel pass before each instrument
//   [Popup and key state]
//   [Local-to-world tables]   navigation entries of the loaded region
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/TolvFreqIndex.h"
#include "core/hl_catalogue.h"
#include "core/io_stream.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/hl_types_xdeg.h"
#include "devices/HL_NET.h"
#include "screens/hl_dataout.h"

// ---------------------------------------------------------------------------
// [Shared constants]
// Fixed at build time. Arrays of two are indexed by env.planet: 0 Earth,
// 1 Mars.
// ---------------------------------------------------------------------------
inline constexpr int32_t lat_secs[2]         = {2, 6};            // height of the loaded region, degrees of latitude
inline constexpr int32_t lon_secs[2]         = {3, 9};            // width of the loaded region, degrees of longitude
inline constexpr float   lat_secs_os[2]      = {1.0f, 3.0f};      // south edge to centre of the region, degrees
inline constexpr float   lon_secs_os[2]      = {1.5f, 4.5f};      // west edge to centre of the region, degrees
inline constexpr float   lat_buff[2]         = {0.475f, 2.375f};  // latitude margin before the region shifts, degrees
inline constexpr float   lon_buff[2]         = {0.95f, 3.8f};     // longitude margin before the region shifts, degrees
inline constexpr float   max_vis_ter_mtrs[2] = {46300.0f, 185200.0f};  // farthest visible terrain, metres
inline constexpr float   max_vis_ter_nm[2]   = {25.0f, 100.0f};        // the same in nautical miles
inline constexpr int32_t days_in_month[12]   = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // no leap day

// The file dialog's frame, interface units.
inline constexpr float io_x_lft = 20.0f;
inline constexpr float io_x_rgt = 300.0f;
inline constexpr float io_y_bot = -110.0f;
inline constexpr float io_y_top = 110.0f;

// Computed from the constants above when the program starts, before any
// other code runs.
extern float io_dx;             // io_x_rgt - io_x_lft = 280
extern float io_cx;             // (io_x_rgt + io_x_lft) / 2 = 160
extern float io_dy;             // io_y_top - io_y_bot = 220
extern float io_cy;             // (io_y_top + io_y_bot) / 2 = 0
extern float max_dis_traff;     // metres: how far traffic is placed and kept (Earth's farthest terrain)
extern float sqr_max_dis_lite;  // square metres: squared range of drawn lights

// ---------------------------------------------------------------------------
// [Records]
// Declared with their record types: flt, veh (10 aircraft slots), stg, mnw,
// ren, env, atm, con, nav, msc, stl, net, pat, plg, scn, atc, fpl, and the
// tile grid xdeg[12][8]. Plain records start zero-filled.
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// [Network payload buffers]
// The network layer's send buffers; their layouts are the protocol's.
// ---------------------------------------------------------------------------
constexpr int NET_DATA_RECORDS = 200;
extern data_struct net_data[NET_DATA_RECORDS];  // send buffer of data-group records
extern papt_struct net_papt;
extern vehN_struct net_vehN;
extern veh1_struct net_veh1;
extern vehA_struct net_vehA;
extern stat_struct net_stat;
extern snap_struct net_snap;  // one aircraft snapshot

// The calibration point of a loaded flight-data recording: fdr_cor is 1 when
// the recording carried one (its takeoff or touchdown point), and replay then
// moves the recorded height onto this scenery's ground there. Cleared with
// the other records at start-up; set only by the recording's reader.
extern int32_t fdr_cor;
extern float   ref_lat, ref_lon;  // degrees
extern float   ref_ele;           // m above sea level

// ---------------------------------------------------------------------------
// [Containers]
// All start empty; the loaders named fill them. Element types belong to the
// subsystem that fills each one.
// ---------------------------------------------------------------------------
struct menu_struct;
struct vec_apt_struct;
struct vec_nav_struct;
struct vec_fix_struct;
struct vec_awy_struct;
struct vec_rwy_geo_struct;
struct vec_mod_struct;
struct vec_any_car_struct;
struct vec_bro_struct;

extern std::vector<menu_struct>        menu;              // the menu bar
extern std::vector<std::string>        scenery_packages;  // scenery package folders in priority order
extern std::vector<vec_apt_struct>     vec_apt;           // airports
extern std::vector<vec_nav_struct>     vec_nav;           // radio navigation aids
extern std::vector<vec_fix_struct>     vec_fix;           // fixes
extern std::vector<vec_awy_struct>     vec_loa;           // low airway segments
extern std::vector<vec_awy_struct>     vec_hia;           // high airway segments
extern std::vector<vec_rwy_geo_struct> vec_rwy_geo;       // drawable runway geometry of the loaded region
extern std::vector<vec_mod_struct>     vec_mod;           // every loaded object model, one per path
extern std::vector<vec_any_car_struct> vec_any_car;       // cars on the roads
extern std::vector<vec_bro_struct>     vec_bro;           // released weapons flying free

extern std::unordered_map<int32_t, int32_t>              apt_hash;       // airport id (first four chars packed) -> vec_apt index
extern TolvFreqIndex                                     nav_hash;       // frequency -> vec_nav indices, in the order added
extern std::unordered_map<std::string, int32_t>          vec_mod_index;  // object path -> vec_mod index
extern std::unordered_map<std::string, int32_t>          tex_hash;       // image path -> dynamic texture slot

// ---------------------------------------------------------------------------
// [Class instances]
// One each; each class belongs to its subsystem.
// ---------------------------------------------------------------------------
class xcam_class;
class tman_class;
class zoom_class;
class ligt_class;
class star_class;
class puff_class;
class clou_class;
class skyc_class;
class wind_class;
class soun_class;

extern xcam_class xcam;  // camera and frustum
extern tman_class tman;  // texture manager
extern zoom_class zoom;  // view placement
extern ligt_class ligt;  // lightning strike
extern star_class star;  // star field
extern puff_class puff;  // smoke and dust puffs
extern clou_class clou;  // cloud grid and puffs
extern skyc_class skyc;  // sky, fog and light colours
extern wind_class wind;  // wind layers and turbulence
extern soun_class soun;  // sounds and speech

// ---------------------------------------------------------------------------
// [Text and file picker]
// ---------------------------------------------------------------------------
constexpr int C_S_CHARS      = 500;   // the scratch texts
constexpr int G_FILE_ENTRIES = 1000;  // entries one file-dialog listing holds

extern std::string stl_s;                        // general scratch string
extern char        C_s[C_S_CHARS];               // general scratch text (the program's file name at start-up)
extern char        C_s_input[C_S_CHARS];         // text being typed into the active text field
extern std::string g_file[G_FILE_ENTRIES];       // names of the entries listed by the file dialogs
extern std::string g_path[G_FILE_ENTRIES];       // their full paths
extern int32_t     g_file_type[G_FILE_ENTRIES];  // kind of each listed entry
extern int32_t     version_str_found;            // a current-version text was read for the about screen
extern std::string version_str_net;              // that version text

// ---------------------------------------------------------------------------
// [Resource folders]
// Empty before the entry point. Start-up sets app_path to the program's
// folder (with its final separator), wrk_path to a copy of it and every
// other one to app_path followed by its relative path, written with ':'
// between folders (set_resource_paths).
// ---------------------------------------------------------------------------
extern std::string app_path;
extern std::string wrk_path;
extern std::string gen_path;  // "Resources:Preferences:Kavrel 8 Tolvik.prf"
extern std::string res_path;  // "Resources:Preferences:Kavrel 8 Resolution.prf"
extern std::string afl_path;  // "Airfoils:"
extern std::string wpn_path;  // "Weapons:"
extern std::string acf_path;  // "Aircraft:"
extern std::string sit_path;  // "Output:situations:"
extern std::string mov_path;  // "Output:movies:"
extern std::string log_path;  // "Output:logbooks:"
extern std::string fms_path;  // "Output:FMS plans:"
extern std::string gam_path;  // "Pellary Resources:saved games:"
extern std::string tra_path;  // "Ravok Output:tracks:"
extern std::string car_path;  // "Ravok Output:cars:"
extern std::string spa_path;  // "Quorrin Resources:spaceships:"
extern std::string reg_path;  // "Quorrin Resources:regions:"
extern std::string wav_path;  // "Resources:sounds:"
extern std::string bmp_path;  // "Resources:bitmaps:"
extern std::string pla_path;  // "Pellary Resources:planets:"
extern std::string cus_path;  // "Custom Scenery:"
extern std::string def_path;  // "Resources:default scenery:"
extern std::string scn_path;  // "Resources:"
extern std::string ear_path;  // "Resources:Earth nav data:"
extern std::string mar_path;  // "Resources:Mars nav data:"
extern std::string men_path;  // "Resources:menus:"
extern std::string txt_path;  // "Resources:text:"
extern std::string key_path;  // "Instructions:keys:"
extern std::string obj_path;  // "Resources:objects:"

// Sets app_path to 'app_folder' (which ends in a folder separator),
// wrk_path to the same, and every other resource folder to app_folder plus
// its relative path. Called once by start-up, before anything reads them.
void set_resource_paths(const char* app_folder);

// ---------------------------------------------------------------------------
// [Streams]
// Used by one reader or writer at a time, main thread only.
// ---------------------------------------------------------------------------
extern TolvInStream  inf[2];          // the two shared input streams
extern int32_t       inf_use;         // which of the two is current (0 at start-up)
extern int32_t       inf_is_bin[2];   // each input stream was opened as binary
extern int32_t       rev_inf_bin;     // the current binary input is big-endian: swap its 4-byte words
extern int32_t       extra_char_eoln; // end-of-line flag of the current text input, cleared by every open
extern TolvOutStream ouf;             // the shared output stream
extern int32_t       ouf_is_bin;      // ouf was opened as binary
extern TolvOutStream xer;             // the general log "Error.out"
extern TolvOutStream cyc;             // the build-up and flight-model log "Tolvik.out"
extern TolvOutStream dat;             // the data-output log "Data.out"

// ---------------------------------------------------------------------------
// [Window and OpenGL]
// ---------------------------------------------------------------------------
extern void*   active_inst;       // the program's instance (the window layer's handle)
extern void*   active_dc;         // the window's drawing context (the window layer's handle)
extern int32_t active_windstyle;  // the window style in use
extern int32_t g_done;            // set to leave the main loop
extern int32_t g_OGL_inited;      // the OpenGL context exists
extern int32_t g_NET_inited;      // the network layer is open
extern int32_t g_OT_inited;       // the network check found its socket layer started
extern int32_t g_SOC_inited;      // the same, second flag
extern int32_t tex_clamp_avail;   // texture edge clamping is offered
extern int32_t add_env_avail;     // the additive texture environment is offered
extern int32_t combine_avail;     // the combining texture environment is offered
extern int32_t dis_fog_avail;     // eye-distance fog is offered
extern int32_t tex_comp_avail;    // texture compression is offered
extern int32_t vbo_avail;         // vertex buffer objects are offered
extern int32_t pbuffer_avail;     // off-screen pixel buffers are offered
extern int32_t var_avail;         // vertex array ranges are offered
extern int32_t vshader_avail;     // vertex programs are offered
extern int32_t fshader_avail;     // fragment programs are offered
extern int32_t num_units;         // texture units currently enabled; 1 before the entry point
extern float   r_manual_lighting; // current manual lighting colour, 1 before the entry point
extern float   g_manual_lighting;
extern float   b_manual_lighting;

// The OpenGL extension entry points are named in core/hl_gl.h, which only
// the drawing files include.

// ---------------------------------------------------------------------------
// [Lookup tables]
// Filled once by start-up; only palette entries change afterwards.
// ---------------------------------------------------------------------------
constexpr int RANDRAT_COUNT = 10000;
constexpr int COL_RGB_COUNT = 92;

extern float   lookup_sin[361];           // sine of each whole degree 0 to 360
extern float   lookup_cos[361];           // cosine of each whole degree 0 to 360
extern float   randrat[RANDRAT_COUNT];    // repeatable random ratios in [0, 0.9999] (init_randrat)
extern uint8_t win_gamma[256];            // brightness map applied to the bytes of loaded bitmaps
extern float   col_rgb[COL_RGB_COUNT][3]; // the indexed colour palette, red, green, blue 0 to 1
extern float   lgt_xyz[3];                // light vector for ships, platforms, airports and aircraft models

// ---------------------------------------------------------------------------
// [Image buffers]
// Each buffer pointer is the first 16-byte-aligned address inside its
// backing store, so each leaves at least IMAGE_BUFFER_BYTES usable bytes.
// The pointers are set before the entry point and never change.
// ---------------------------------------------------------------------------
constexpr size_t IMAGE_BUFFER_BYTES   = 1024 * 1024 * 4;         // 1024 x 1024 pixels of 4 bytes
constexpr size_t IMAGE_BUFFER_STORAGE = IMAGE_BUFFER_BYTES + 15;  // room to align to 16 bytes
constexpr int    COCKPIT_VIEWS        = 9;

// The stores are zeroed pages outside static storage, on large pages where
// the system has them (SYS_zeroed_store_large_pages): 40 MB that the leak
// checker of the sanitizer builds would otherwise read for pointers at the
// end of every test process.
extern uint8_t (&scratch_array_storage)[IMAGE_BUFFER_STORAGE];
extern uint8_t* scratch_array;  // the one shared image buffer: rows bottom first, 1, 3 or 4 bytes per pixel
extern int32_t  scratch_dx;     // width of the image now in scratch_array, pixels
extern int32_t  scratch_dy;     // height of the image now in scratch_array, pixels
extern uint8_t (&cockpit_array_storage)[COCKPIT_VIEWS][IMAGE_BUFFER_STORAGE];
extern uint8_t* cockpit_array[COCKPIT_VIEWS];  // RGBA panel image of each view kind of the user's aircraft

// ---------------------------------------------------------------------------
// [Instrument context]
// Set by the panel pass before each instrument is drawn; outside the pass
// ins_type is -1 and ins_size 1.
// ---------------------------------------------------------------------------
extern int32_t ins_index;         // panel slot being drawn
extern int32_t ins_type;          // its instrument type, -1 outside the panel pass
extern float   ins_size;          // its scale, 1 outside the pass
extern int32_t ins_copi01;        // 1 on the copilot side
extern int32_t ins_emer01;        // 1 on the emergency bus
extern int32_t ins_esys;          // electrical system working for this instrument
extern int32_t ins_avio;          // avionics working for this instrument
extern int32_t ins_ac;            // alternating current working for this instrument
extern int32_t ins_over_0_start;  // first texture slot of overlay layer 0
extern int32_t ins_over_1_start;  // ... layer 1
extern int32_t ins_over_2_start;  // ... layer 2
extern int32_t ins_over_3_start;  // ... layer 3
extern float   tex_dx_vis[4];     // visible width of the instrument's image in each layer
extern float   tex_dy_vis[4];     // visible height
extern float   tex_dx_tot[4];     // total (padded) width
extern float   tex_dy_tot[4];     // total (padded) height

// ---------------------------------------------------------------------------
// [Popup and key state]
// ---------------------------------------------------------------------------
extern int32_t active_popup_code;  // the open popup list
extern int32_t select_popup_code;  // the entry chosen in it
extern int32_t popup_menu_select;  // the choice made
extern int32_t return_hit;         // Return was pressed this frame
extern int32_t plot_init_lights;   // the start-up progress screen may draw (until the first world frame)

// ---------------------------------------------------------------------------
// [Local-to-world tables]
// For the navigation entries inside the loaded region: their indices into
// the global vectors, and how many are used. Filled when a region is
// finished; read by maps, radios and airport drawing.
// ---------------------------------------------------------------------------
extern int32_t apt_lcl_to_wrl[APT_LCL_SLOTS];  // -> vec_apt
extern int32_t apt_lcl_max;
extern int32_t ndb_lcl_to_wrl[300];  // -> vec_nav (non-directional beacons)
extern int32_t ndb_lcl_max;
extern int32_t vor_lcl_to_wrl[300];  // -> vec_nav (VOR stations)
extern int32_t vor_lcl_max;
extern int32_t fix_lcl_to_wrl[1200]; // -> vec_fix
extern int32_t fix_lcl_max;
extern int32_t loa_lcl_to_wrl[400];  // -> vec_loa
extern int32_t loa_lcl_max;
extern int32_t hia_lcl_to_wrl[200];  // -> vec_hia
extern int32_t hia_lcl_max;
