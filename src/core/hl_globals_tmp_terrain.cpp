// temporary: replaced by hl_types.h at merge
// hl_globals_tmp_terrain.cpp -- the instances of hl_tmp_terrain_globals.h and
// the tile grid, so that the bucket index, tile grid and terrain queries link
// and run before the one instance file holds them.

#include "core/hl_tmp_terrain_globals.h"
#include "core/hl_types_xdeg.h"
#include "nav/io_apt_nav.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"

flt_struct flt[10];
stg_struct stg;
int32_t    apt_lcl_max;

std::vector<vec_apt_struct>     vec_apt;
std::vector<vec_rwy_geo_struct> vec_rwy_geo;
std::vector<vec_mod_struct>     vec_mod;

xdeg_struct xdeg[12][8];
