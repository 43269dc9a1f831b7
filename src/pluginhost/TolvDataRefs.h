// TolvDataRefs.h -- the simulator's built-in data references: the fifteen
// tables, their fetch functions, registration with the plug-in manager, the
// generic accessors of the direct references and the aircraft overrides.
// Runs: main thread. Registration runs once, at plug-in start-up, before any
// plug-in is loaded; the accessors run whenever a plug-in reads or writes.
// Reads and writes the global records in place (veh, flt, nav, stg, mnw,
// ren, env, atm, con, net, msc, scn, plg and a few single globals).
#pragma once

#include <cstdint>

#include "pluginmgr/VREKHooks.h"

// ---------------------------------------------------------------------------
// Table entries. A table ends at its first entry with a null name; the
// entries are never freed.
// ---------------------------------------------------------------------------
struct TolvDataItem {              // a direct scalar
  const char* name;                // full name
  int32_t     write;               // the row's own write mark; registration does not consult it
  void*       data;                // the value; null until a fetch completes a sub-record row
};
struct TolvArrayDataItem {         // a direct array, values without gaps
  const char* name;
  int32_t     write;
  int32_t     count;               // number of values
  void*       data;                // value 0
};
struct TolvOffsetArrayDataItem {   // a direct strided array
  const char* name;
  int32_t     write;
  int32_t     count;
  void*       data;                // value 0
  int32_t     delta;               // bytes from one value to the next
};
struct TolvCustomDataItem {        // a computed scalar
  const char* name;
  int32_t     write;
  int32_t     data;                // the code
};
struct TolvCustomArrayDataItem {   // a computed array
  const char* name;
  int32_t     write;
  int32_t     count;               // the length the entry declares
  int32_t     data;                // the code
};

// Type bits of the data-reference registry.
enum {
  DR_TYPE_INT        = 1,
  DR_TYPE_FLOAT      = 2,
  DR_TYPE_DOUBLE     = 4,
  DR_TYPE_FLOAT_ARR  = 8,
  DR_TYPE_INT_ARR    = 16,
  DR_TYPE_BYTES      = 32,
};

// The fifteen tables, in registration order.
extern TolvDataItem            gIntItems[];
extern TolvDataItem            gFloatItems[];
extern TolvDataItem            gDoubleItems[];
extern TolvArrayDataItem       gFloatArrayItems[];
extern TolvArrayDataItem       gIntArrayItems[];
extern TolvArrayDataItem       gByteArrayItems[];
extern TolvOffsetArrayDataItem gOffsetFloatItems[];
extern TolvOffsetArrayDataItem gOffsetIntItems[];
extern TolvOffsetArrayDataItem gOffsetByteItems[];
extern TolvCustomDataItem      gCustomIntItems[];
extern TolvCustomDataItem      gCustomFloatItems[];
extern TolvCustomDataItem      gCustomDoubleItems[];
extern TolvCustomArrayDataItem gCustomFloatArrayItems[];
extern TolvCustomArrayDataItem gCustomIntArrayItems[];
extern TolvCustomArrayDataItem gCustomByteArrayItems[];

// Named entries of the scalar tables (the null ends not counted).
constexpr int DR_INT_ROWS    = 589;
constexpr int DR_FLOAT_ROWS  = 702;
constexpr int DR_DOUBLE_ROWS = 60;
// Named entries of the array tables and the computed tables.
constexpr int DR_FLOAT_ARRAY_ROWS         = 34;
constexpr int DR_INT_ARRAY_ROWS           = 27;
constexpr int DR_BYTE_ARRAY_ROWS          = 5;
constexpr int DR_OFFSET_FLOAT_ROWS        = 242;
constexpr int DR_OFFSET_INT_ROWS          = 15;
constexpr int DR_CUSTOM_INT_ROWS          = 20;
constexpr int DR_CUSTOM_FLOAT_ROWS        = 16;
constexpr int DR_CUSTOM_FLOAT_ARRAY_ROWS  = 33;
constexpr int DR_CUSTOM_INT_ARRAY_ROWS    = 15;
constexpr int DR_CUSTOM_BYTE_ARRAY_ROWS   = 4;

// The fetch functions: each returns its table's first entry. GetFloatItems,
// GetOffsetIntItems and GetOffsetFloatItems take the addresses of their
// sub-record rows on their first call (the ten aircraft slots must have been
// cleared once: the sequences keep their storage from then on); later calls
// return the table unchanged.
TolvDataItem*            GetIntItems();
TolvDataItem*            GetFloatItems();
TolvDataItem*            GetDoubleItems();
TolvArrayDataItem*       GetFloatArrayItems();
TolvArrayDataItem*       GetIntArrayItems();
TolvArrayDataItem*       GetByteArrayItems();
TolvOffsetArrayDataItem* GetOffsetIntItems();
TolvOffsetArrayDataItem* GetOffsetFloatItems();
TolvOffsetArrayDataItem* GetOffsetByteItems();

// ---------------------------------------------------------------------------
// Values the references own.
// ---------------------------------------------------------------------------
// Base tables, filled by TolvDataRefs_InitStaticData: the address of veh[i],
// of weapon i of veh[0] and of flt[0] as 32-bit integers. An address that
// does not fit in 32 bits (every one on a 64-bit system) is held as 0; a
// plug-in's write changes only the table.
extern int32_t AircraftStructs[10];
extern int32_t WeaponStructs[25];
extern int32_t FlightStructs;
// Copies of the loaded region's size in one-degree tiles (Earth, Mars) and
// of the weapon count, for the references alone: a write changes what the
// same reference reads back and nothing else.
extern int32_t TolvDataRefs_lat_secs[2];
extern int32_t TolvDataRefs_lon_secs[2];
extern int32_t TolvDataRefs_weapon_count;
// Non-zero: plug-in text draws with proportional fonts.
extern int32_t gPropFontsSDK;

// Per-slot overrides, zero at program start and never reset: non-zero while
// a plug-in drives the slot's position (sPlanePathOverride) or has taken the
// slot from the simulator's traffic guidance (sPlaneAIOverride).
extern int32_t sPlanePathOverride[10];
extern int32_t sPlaneAIOverride[10];

// Fills AircraftStructs, WeaponStructs and FlightStructs.
void TolvDataRefs_InitStaticData();
// flt[plane].update_type = 3 while either override of the slot is set, else
// 1 (0 for slot 0). A slot outside 0 to 9 is ignored.
void ResyncPlaneControl(int plane);

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------
// Fills the base tables, fetches the direct tables (completing their
// sub-record rows) and registers every named entry of the fifteen tables
// through the manager's bound entry point 'reg', writable 1, type bits and
// refcons by table. Keeps none of the handles. Runs once, after the hooks
// table is filled and before the manager starts its plug-ins, so every
// built-in reference belongs to plug-in 0.
void RegisterDataAccessors(VREKRegisterDataAccessor_t reg);

// ---------------------------------------------------------------------------
// The twenty generic accessors of the direct references. The scalar ones
// take the value's address as refcon; the array ones the table entry.
// Array accessors: a null buffer asks for the length (nothing copied); an
// offset outside 0 .. count, or a negative maximum or count, copies nothing
// and reads 0; otherwise at most count - offset values are copied.
// ---------------------------------------------------------------------------
int    TolvGetIntData(void* refcon);
void   TolvSetIntData(void* refcon, int value);
float  TolvGetFloatData(void* refcon);
void   TolvSetFloatData(void* refcon, float value);
double TolvGetDoubleData(void* refcon);
void   TolvSetDoubleData(void* refcon, double value);
float  TolvGetDoubleDataAsFloat(void* refcon);
void   TolvSetDoubleDataAsFloat(void* refcon, float value);
int    TolvGetIntArrayData(void* entry, int* values, int offset, int max);
void   TolvSetIntArrayData(void* entry, int* values, int offset, int count);
int    TolvGetFloatArrayData(void* entry, float* values, int offset, int max);
void   TolvSetFloatArrayData(void* entry, float* values, int offset, int count);
int    TolvGetByteArrayData(void* entry, void* values, int offset, int max);
void   TolvSetByteArrayData(void* entry, void* values, int offset, int count);
// Strided: value i at data + i * delta bytes. The float reader first zeroes
// the caller's max places; the int reader leaves unfilled places untouched.
int    TolvGetIntOffsetArrayData(void* entry, int* values, int offset, int max);
void   TolvSetIntOffsetArrayData(void* entry, int* values, int offset, int count);
int    TolvGetFloatOffsetArrayData(void* entry, float* values, int offset, int max);
void   TolvSetFloatOffsetArrayData(void* entry, float* values, int offset, int count);
// The strided byte accessors copy bytes as the contiguous ones do (no delta).
int    TolvGetByteOffsetArrayData(void* entry, void* values, int offset, int max);
void   TolvSetByteOffsetArrayData(void* entry, void* values, int offset, int count);

// ---------------------------------------------------------------------------
// The scalar rows as written in TolvDataRefs_rows.inc, for tests and the
// registration of converting rows.
// ---------------------------------------------------------------------------
enum {
  DR_HOW_LEAF  = 0,  // the field is the leaf less "acf_"
  DR_HOW_FIELD = 1,  // the field is named
  DR_HOW_LATE  = 2,  // the field lies in a sub-record sequence
};
// The field's own type, where it differs from the table's value type the
// reference converts.
enum {
  DR_FIELD_INT32  = 0,
  DR_FIELD_FLOAT  = 1,
  DR_FIELD_DOUBLE = 2,
  DR_FIELD_FAIL   = 3,  // one failure state byte, 0 to 6
  DR_FIELD_WINDOW = 4,  // the main window's handle: reads the system's window id
  DR_FIELD_BYTE   = 5,  // a byte of a text
};
struct TolvDataRow {
  const char* name;
  int32_t     table;      // DR_TYPE_INT, DR_TYPE_FLOAT or DR_TYPE_DOUBLE
  int32_t     how;        // DR_HOW_
  int32_t     field_type; // DR_FIELD_
  const char* field;      // the field expression as written
  void* (*address)();     // the field's address now
};
// All 1351 rows, ints first, then floats, then doubles; *count is set.
const TolvDataRow* TolvDataRefs_rows(int* count);

// ---------------------------------------------------------------------------
// The direct array rows (contiguous and strided) as written in
// TolvDataRefs_rows.inc.
// ---------------------------------------------------------------------------
enum {
  DR_KIND_ARRAY   = 0,  // contiguous: value i is element i of the field
  DR_KIND_STRIDED = 1,  // value i is the field of record i
};
struct TolvArrayRow {
  const char* name;
  int32_t     table;        // DR_TYPE_FLOAT_ARR, DR_TYPE_INT_ARR or DR_TYPE_BYTES
  int32_t     kind;         // DR_KIND_
  int32_t     field_type;   // DR_FIELD_ of one value
  int32_t     count;        // the declared length
  const char* field;        // the field expression as written
  int (*records)();         // values the field holds now (elements or records)
  void* (*value)(int i);    // value i's address, null where the field holds none
};
// All 323 rows: float, int and byte arrays, then strided float and int.
const TolvArrayRow* TolvDataRefs_array_rows(int* count);
// The row of a direct array table entry, -1 for any other entry.
int TolvDataRefs_array_row(const void* entry);
// Values of 'entry' that its field holds (noted when its table is fetched):
// the declared count for an entry outside the built-in tables. Values from
// there to the declared count read 0 and take no writes.
int TolvDataRefs_present(const void* entry, int count);

// ---------------------------------------------------------------------------
// The ten computed accessors (TolvDataRefs_computed.cpp); the refcon is the
// entry's code. A code an accessor does not know reads 0 and ignores writes.
// ---------------------------------------------------------------------------
int    TolvGetIntDataCustom(void* code);
void   TolvSetIntDataCustom(void* code, int value);
float  TolvGetFloatDataCustom(void* code);
void   TolvSetFloatDataCustom(void* code, float value);
double TolvGetDoubleDataCustom(void* code);
void   TolvSetDoubleDataCustom(void* code, double value);
int    TolvGetFloatArrayDataCustom(void* code, float* values, int offset, int max);
void   TolvSetFloatArrayDataCustom(void* code, float* values, int offset, int count);
int    TolvGetIntArrayDataCustom(void* code, int* values, int offset, int max);
void   TolvSetIntArrayDataCustom(void* code, int* values, int offset, int count);
int    TolvGetByteArrayDataCustom(void* code, void* values, int offset, int max);
void   TolvSetByteArrayDataCustom(void* code, void* values, int offset, int count);
// The code as the refcon the computed accessors take.
inline void* TolvDataRefs_code_refcon(int32_t code) { return (void*)(intptr_t)code; }

// Public view codes and cloud types against the simulator's own numbers.
struct TolvCodePair {
  int32_t pub;  // as plug-ins see it
  int32_t sim;  // as the simulator stores it
};
constexpr int kViewMappingCount  = 21;
constexpr int kCloudMappingCount = 6;
extern const TolvCodePair kViewMapping[kViewMappingCount];
extern const TolvCodePair kCloudMapping[kCloudMappingCount];
