// hl_globals.cpp -- the one definition of every global instance.
// Runs: before the entry point (construction) and after it returns
// (destruction); set_resource_paths once at start-up.
//
// Plain records, tables and buffers have no constructor: they start
// zero-filled (or with the constant values written here) before any code
// runs. Everything that owns memory is built by this file's one static
// initialiser, in the order of the numbered steps below, and destroyed in
// the reverse order at exit (tex_hash first, stl_s last). Keep the steps in
// this one file: the language orders construction only within a file.

#include "core/hl_types.h"

#include <cstdint>
#include <iterator>

#include "core/hl_gl.h"
#include "platform/sys_platform.h"
#include "devices/sound.h"
#include "flightmodel/WPN.h"
#include "flightmodel/wind.h"
#include "models/SCN_CARS.h"
#include "nav/io_apt_nav.h"
#include "render/HLCamera.h"
#include "render/clouds.h"
#include "render/lightning-stars.h"
#include "render/puffs.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "shell/MENUS.h"
#include "shell/texman.h"

// ===========================================================================
// Plain records, tables and buffers: zero before the entry point unless a
// value is written here. Their place in the file does not matter.
// ===========================================================================

stg_struct  stg;
mnw_struct  mnw;
ren_struct  ren;
env_struct  env;
atm_struct  atm;
con_struct  con;
nav_struct  nav;
msc_struct  msc;
inet_struct net;
plug_struct plg;
scn_struct  scn;
atc_struct  atc;
fpl_struct  fpl;

data_struct net_data[NET_DATA_RECORDS];
papt_struct net_papt;
vehN_struct net_vehN;
veh1_struct net_veh1;
vehA_struct net_vehA;
stat_struct net_stat;
snap_struct net_snap;
int32_t     fdr_cor;
float       ref_lat, ref_lon, ref_ele;

char    C_s[C_S_CHARS];
char    C_s_input[C_S_CHARS];
int32_t g_file_type[G_FILE_ENTRIES];
int32_t version_str_found;

int32_t inf_use;
int32_t inf_is_bin[2];
int32_t rev_inf_bin;
int32_t extra_char_eoln;
int32_t ouf_is_bin;

void*   active_inst;
void*   active_dc;
int32_t active_windstyle;
int32_t g_done;
int32_t g_OGL_inited;
int32_t g_NET_inited;
int32_t g_OT_inited;
int32_t g_SOC_inited;
int32_t tex_clamp_avail;
int32_t add_env_avail;
int32_t combine_avail;
int32_t dis_fog_avail;
int32_t tex_comp_avail;
int32_t vbo_avail;
int32_t pbuffer_avail;
int32_t var_avail;
int32_t vshader_avail;
int32_t fshader_avail;
int32_t num_units         = 1;
float   r_manual_lighting = 1.0f;
float   g_manual_lighting = 1.0f;
float   b_manual_lighting = 1.0f;

static_assert(SYS_GL_ENTRY_COUNT == 42, "every OpenGL extension entry point has its place");

float   lookup_sin[361];
float   lookup_cos[361];
float   randrat[RANDRAT_COUNT];
uint8_t win_gamma[256];
float   col_rgb[COL_RGB_COUNT][3];
float   lgt_xyz[3];

uint8_t (&scratch_array_storage)[IMAGE_BUFFER_STORAGE] =
    *static_cast<uint8_t (*)[IMAGE_BUFFER_STORAGE]>(SYS_zeroed_store_large_pages(sizeof(uint8_t[IMAGE_BUFFER_STORAGE])));
uint8_t* scratch_array;
int32_t  scratch_dx;
int32_t  scratch_dy;
uint8_t (&cockpit_array_storage)[COCKPIT_VIEWS][IMAGE_BUFFER_STORAGE] =
    *static_cast<uint8_t (*)[COCKPIT_VIEWS][IMAGE_BUFFER_STORAGE]>(
        SYS_zeroed_store_large_pages(sizeof(uint8_t[COCKPIT_VIEWS][IMAGE_BUFFER_STORAGE])));
uint8_t* cockpit_array[COCKPIT_VIEWS];

uint8_t ins_powr[INS_TYPE_COUNT];

// Outside the panel pass the context says "no instrument, unit scale".
int32_t ins_index;
int32_t ins_type = -1;
float   ins_size = 1.0f;
int32_t ins_copi01;
int32_t ins_emer01;
int32_t ins_esys;
int32_t ins_avio;
int32_t ins_ac;
int32_t ins_over_0_start;
int32_t ins_over_1_start;
int32_t ins_over_2_start;
int32_t ins_over_3_start;
float   tex_dx_vis[4];
float   tex_dy_vis[4];
float   tex_dx_tot[4];
float   tex_dy_tot[4];

int32_t active_popup_code;
int32_t select_popup_code;
int32_t popup_menu_select;
int32_t return_hit;
int32_t plot_init_lights;

int32_t apt_lcl_to_wrl[APT_LCL_SLOTS];  // entries in use: 0 .. APT_LCL_CAP - 1
int32_t apt_lcl_max;
int32_t ndb_lcl_to_wrl[300];
int32_t ndb_lcl_max;
int32_t vor_lcl_to_wrl[300];
int32_t vor_lcl_max;
int32_t fix_lcl_to_wrl[1200];
int32_t fix_lcl_max;
int32_t loa_lcl_to_wrl[400];
int32_t loa_lcl_max;
int32_t hia_lcl_to_wrl[200];
int32_t hia_lcl_max;

// ===========================================================================
// Built in this order before the entry point; destroyed in reverse.
// ===========================================================================

// 1. The computed shared constants, and the image buffers' aligned starts
//    (they depend only on where the storage lies).
float io_dx            = io_x_rgt - io_x_lft;
float io_cx            = (io_x_rgt + io_x_lft) * 0.5f;
float io_dy            = io_y_top - io_y_bot;
float io_cy            = (io_y_top + io_y_bot) * 0.5f;
float max_dis_traff    = max_vis_ter_mtrs[0];
float sqr_max_dis_lite = max_vis_ter_mtrs[0] * max_vis_ter_mtrs[0];

static uint8_t* first_aligned_16(uint8_t* p) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  return p + ((16 - (a & 15)) & 15);
}
[[maybe_unused]] static const bool image_buffers_placed = [] {
  scratch_array = first_aligned_16(scratch_array_storage);
  for (int v = 0; v < COCKPIT_VIEWS; v++) cockpit_array[v] = first_aligned_16(cockpit_array_storage[v]);
  return true;
}();

// 2. Scratch strings and the file dialog's listing.
std::string stl_s;
std::string version_str_net;
std::string g_file[G_FILE_ENTRIES];
std::string g_path[G_FILE_ENTRIES];

// 3. The resource folders, in the order of the table below.
std::string app_path;
std::string wrk_path;
std::string gen_path;
std::string res_path;
std::string afl_path;
std::string wpn_path;
std::string acf_path;
std::string sit_path;
std::string mov_path;
std::string log_path;
std::string fms_path;
std::string gam_path;
std::string tra_path;
std::string car_path;
std::string spa_path;
std::string reg_path;
std::string wav_path;
std::string bmp_path;
std::string pla_path;
std::string cus_path;
std::string def_path;
std::string scn_path;
std::string ear_path;
std::string mar_path;
std::string men_path;
std::string txt_path;
std::string key_path;
std::string obj_path;

// Every resource folder below the program's folder.
static const struct {
  std::string* path;
  const char*  relative;
} resource_folders[] = {
    {&gen_path, "Resources:Preferences:Kavrel 8 Tolvik.prf"},
    {&res_path, "Resources:Preferences:Kavrel 8 Resolution.prf"},
    {&afl_path, "Airfoils:"},
    {&wpn_path, "Weapons:"},
    {&acf_path, "Aircraft:"},
    {&sit_path, "Output:situations:"},
    {&mov_path, "Output:movies:"},
    {&log_path, "Output:logbooks:"},
    {&fms_path, "Output:FMS plans:"},
    {&gam_path, "Pellary Resources:saved games:"},
    {&tra_path, "Ravok Output:tracks:"},
    {&car_path, "Ravok Output:cars:"},
    {&spa_path, "Quorrin Resources:spaceships:"},
    {&reg_path, "Quorrin Resources:regions:"},
    {&wav_path, "Resources:sounds:"},
    {&bmp_path, "Resources:bitmaps:"},
    {&pla_path, "Pellary Resources:planets:"},
    {&cus_path, "Custom Scenery:"},
    {&def_path, "Resources:default scenery:"},
    {&scn_path, "Resources:"},
    {&ear_path, "Resources:Earth nav data:"},
    {&mar_path, "Resources:Mars nav data:"},
    {&men_path, "Resources:menus:"},
    {&txt_path, "Resources:text:"},
    {&key_path, "Instructions:keys:"},
    {&obj_path, "Resources:objects:"},
};
static_assert(std::size(resource_folders) == 26, "26 folders below the program's folder");

void set_resource_paths(const char* app_folder) {
  app_path = app_folder ? app_folder : "";
  wrk_path = app_path;
  for (const auto& f : resource_folders) *f.path = app_path + f.relative;
}

// 4. The scenery package list, then the shared streams and the logs.
std::vector<std::string> scenery_packages;
TolvInStream             inf[2];
TolvOutStream            ouf;
TolvOutStream            xer;
TolvOutStream            cyc;
TolvOutStream            dat;

// 5. The instrument catalogue: all paths, then all help texts, in type order.
std::string ins_path[INS_TYPE_COUNT];
std::string ins_descrip[INS_TYPE_COUNT];

[[maybe_unused]] static const bool ins_catalogue_built = [] {
  for (int t = 0; t < INS_TYPE_COUNT; t++) ins_path[t] = ins_catalogue_rows[t].path;
  for (int t = 0; t < INS_TYPE_COUNT; t++) ins_descrip[t] = ins_catalogue_rows[t].descrip;
  for (int t = 0; t < INS_TYPE_COUNT; t++) ins_powr[t] = ins_catalogue_rows[t].powr;
  return true;
}();

// 6. The menu bar, the interface strings, the ten aircraft slots (design,
//    then flight state) and the flight-path recorder.
std::vector<menu_struct> menu;
stl_struct               stl;
veh_struct               veh[10];
flt_struct               flt[FLT_SLOT_COUNT];
path_struct              pat;

// 7. The navigation database and the scenery containers.
std::vector<vec_awy_struct>             vec_loa;
std::vector<vec_awy_struct>             vec_hia;
std::vector<vec_fix_struct>             vec_fix;
std::vector<vec_nav_struct>             vec_nav;
std::vector<vec_apt_struct>             vec_apt;
std::vector<vec_rwy_geo_struct>         vec_rwy_geo;
std::vector<vec_mod_struct>             vec_mod;
std::vector<vec_any_car_struct>         vec_any_car;
std::vector<vec_bro_struct>             vec_bro;
std::unordered_map<std::string, int32_t> vec_mod_index;

// 8. The class instances, each with its own start values.
xcam_class xcam;
tman_class tman;
zoom_class zoom;
ligt_class ligt;
star_class star;
puff_class puff;
clou_class clou;
skyc_class skyc;
wind_class wind;
soun_class soun;

// 9. The tile grid (longitude tile outer) and the lookup maps.
xdeg_struct                                       xdeg[12][8];
std::unordered_map<int32_t, int32_t>              apt_hash;
TolvFreqIndex                                     nav_hash;
std::unordered_map<std::string, int32_t>          tex_hash;
