// region_tsan_stubs.cpp -- what the region's two halves (start_region and
// shift_region) touch, for the ThreadSanitizer build, which compiles them
// alone: the records they read and write, and stand-ins for the menus,
// textures, seams, progress line and plug-in count.

#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_veh.h"
#include "core/hl_types_xdeg.h"
#include "flightmodel/WPN.h"
#include "nav/io_apt_nav.h"
#include "render/clouds.h"
#include "render/puffs.h"
#include "render/zoom.h"
#include "scenery/fin_scn.h"
#include "shell/texman.h"

env_struct                      env;
con_struct                      con;
stg_struct                      stg;
ren_struct                      ren;
scn_struct                      scn;
flt_struct                      flt[FLT_SLOT_COUNT];
veh_struct                      veh[VEH_SLOTS];
zoom_class                      zoom;
puff_class                      puff;
clou_class                      clou;
tman_class                      tman;
std::vector<vec_apt_struct>     vec_apt;
std::vector<vec_nav_struct>     vec_nav;
std::vector<vec_bro_struct>     vec_bro;
std::vector<vec_rwy_geo_struct> vec_rwy_geo;
int32_t                         apt_lcl_to_wrl[APT_LCL_SLOTS];
int32_t                         apt_lcl_max = -1;

tman_class::tman_class() {}
tman_class::~tman_class() {}
void tman_class::unload_texture(int32_t) {}
void MACIBM_clear_menus(int) {}
void MACIBM_showinit(const std::string&) {}
float handle_airport(d3_struct*, int) { return -1.0f; }
void  handle_edge(int, int, d3_struct*, d3_struct*, int) {}
int   TolvPGetNumberPlanesToHandle(int count, int) { return count; }
void  puff_class::shift_puffs(const float*) {}
