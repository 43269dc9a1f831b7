// VREKDefs.h -- the types and the export marker every part of the plug-in
// interface shares: plug-in ids, the opaque handles, the data accessors.
// Included by plug-ins (through VREK.h), by the manager and by the host.
#pragma once

#include <cstdint>

// The manager's exports keep their C names and are the only symbols the
// library shows; everything else is hidden (the library builds with
// -fvisibility=hidden).
#if defined(__GNUC__)
#define VREK_API __attribute__((visibility("default")))
#else
#define VREK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Plug-in id: the index of the plug-in's record; 0 is the simulator itself,
// -1 no plug-in.
typedef int32_t VREKPluginID;
#define VREK_NO_PLUGIN_ID (-1)
#define VREK_PLUGIN_TOLVIK 0

// The messages the simulator sends every enabled plug-in (sender 0).
#define VREK_MSG_PLANE_CRASHED      101  // the user's aircraft went below the terrain
#define VREK_MSG_PLANE_LOADED       102  // parameter: index of the aircraft loaded (0 = the user's)
#define VREK_MSG_AIRPORT_LOADED     103  // the flight was started at its position
#define VREK_MSG_SCENERY_LOADED     104  // a scenery region was loaded
#define VREK_MSG_RENDERING_SETTINGS 105  // sent from the rendering settings screen

// Data references: the handle is the address of the manager's record.
typedef void* VREKDataRef;
typedef int32_t VREKDataTypeID;
#define VREK_TYPE_INT          1
#define VREK_TYPE_FLOAT        2
#define VREK_TYPE_DOUBLE       4
#define VREK_TYPE_FLOAT_ARRAY  8
#define VREK_TYPE_INT_ARRAY    16
#define VREK_TYPE_DATA         32

// The twelve accessors of a data reference, in registration order. Array
// and byte getters return the full length for a null buffer, else the
// number of items copied.
typedef int32_t (*VREKGetDatai_f)(void* refcon);
typedef void    (*VREKSetDatai_f)(void* refcon, int32_t value);
typedef float   (*VREKGetDataf_f)(void* refcon);
typedef void    (*VREKSetDataf_f)(void* refcon, float value);
typedef double  (*VREKGetDatad_f)(void* refcon);
typedef void    (*VREKSetDatad_f)(void* refcon, double value);
typedef int32_t (*VREKGetDatavi_f)(void* refcon, int32_t* values, int32_t offset, int32_t max);
typedef void    (*VREKSetDatavi_f)(void* refcon, int32_t* values, int32_t offset, int32_t count);
typedef int32_t (*VREKGetDatavf_f)(void* refcon, float* values, int32_t offset, int32_t max);
typedef void    (*VREKSetDatavf_f)(void* refcon, float* values, int32_t offset, int32_t count);
typedef int32_t (*VREKGetDatab_f)(void* refcon, void* values, int32_t offset, int32_t max);
typedef void    (*VREKSetDatab_f)(void* refcon, void* values, int32_t offset, int32_t count);

// Navigation data: a nav-aid reference holds the database in its top 8 bits
// (0 navaids, 1 airports, 2 fixes) and the entry's index in the low 24;
// -1 is none. The public nav-aid types are single bits, combined into
// search masks.
typedef int32_t VREKNavRef;
#define VREK_NAV_NONE          (-1)
#define VREK_NAV_AIRPORT       1
#define VREK_NAV_NDB           2
#define VREK_NAV_VOR           4
#define VREK_NAV_ILS           8
#define VREK_NAV_LOCALIZER     16
#define VREK_NAV_GLIDESLOPE    32
#define VREK_NAV_OUTER_MARKER  64
#define VREK_NAV_MIDDLE_MARKER 128
#define VREK_NAV_INNER_MARKER  256
#define VREK_NAV_FIX           512
#define VREK_NAV_DME           1024
#define VREK_NAV_LATLON        2048  // a latitude/longitude flight-plan entry

#ifdef __cplusplus
}
#endif
