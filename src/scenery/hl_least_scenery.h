// hl_least_scenery.h -- what the shell and the aircraft files call of the
// scenery loader, in its least form until the scenery and object loaders land.
// Runs: main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/CompGeomUtils.h"
#include "core/hl_types_xdeg.h"
#include "scenery/fin_scn.h"  // ExtrudeFunc_f

// ---------------------------------------------------------------------------
// Flat ground: a test fixture (the flight and flight-start tests, and the
// stand-in airport load of nav/hl_least_nav.cpp that those tests use); the
// program's region comes from load_region. The airport row that points at a
// runway laid here (vec_apt, msc.loc_apt_wrl and the msc.loc_apt_* box) is
// the caller's.
// ---------------------------------------------------------------------------

// Sets the loaded region with its south-west corner at (lat_sou, lon_wes)
// (whole degrees; env.lat_sou, lon_wes and the reg_*_mtr bounds, a region of
// the planet's size centred on the local origin) and lays one flat patch of
// 'surface' (0 plain land, SURFACE_WATER water) at local height y_mtrs over
// the whole of it, in tile xdeg[0][0]. Clears what an earlier call laid.
void flat_ground_lay(int lat_sou, int lon_wes, float y_mtrs, uint32_t surface);

// Adds the cross-sections of one straight paved runway to vec_rwy_geo: from
// the first end (x1, z1) to the other (x2, z2), 'width_mtrs' wide, flat at
// local height y_mtrs. Returns its index in vec_rwy_geo (the geo_ind of the
// runway row that names it).
int flat_ground_add_runway(float x1, float z1, float x2, float z2, float width_mtrs, float y_mtrs);

// Frees the patches of every tile and empties vec_rwy_geo.
void flat_ground_clear();

// ---------------------------------------------------------------------------
// Least forms for the DSF tile loader
// ---------------------------------------------------------------------------

struct xdeg_struct;
struct xlay_struct;
struct scene_patch_struct;
struct io_objct_struct;
class RoadDef_t;

// Forest definitions and trees: scenery/fin_scn.h; beach definitions,
// beaches and the quad merger: scenery/BeachObj.h.

// The geometry callbacks of the tile loader (empty until their plug-ins).
void DSF_BeginPatch(unsigned int terrain, double near_d, double far_d, unsigned char flags, int depth, void* ref);
void DSF_BeginPrimitive(int kind, void* ref);
void DSF_AddPatchVertex(const double* coords, void* ref);
void DSF_EndPrimitive(void* ref);
void DSF_EndPatch(void* ref);
