// TolvDataRefs.cpp -- registration of the built-in data references with the
// plug-in manager, the generic accessors of the direct references, the
// converting accessors and the aircraft control overrides.
// Runs: main thread. Registration once at plug-in start-up; the accessors
// whenever a plug-in reads or writes a built-in reference. Reads and writes
// the fields the tables name; ResyncPlaneControl writes flt[].update_type.

#include "pluginhost/TolvDataRefs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "platform/sys_window.h"

int32_t sPlanePathOverride[10] = {};
int32_t sPlaneAIOverride[10]   = {};

// ---------------------------------------------------------------------------
// Base tables and overrides
// ---------------------------------------------------------------------------

// An address as the 32-bit integer the references carry: 0 when it does not
// fit (a 64-bit system's addresses never do; a plug-in reads 0, not half an
// address).
static int32_t dr_address32(const void* p) {
  const uintptr_t a = (uintptr_t)p;
  return a <= (uintptr_t)INT32_MAX ? (int32_t)a : 0;
}

void TolvDataRefs_InitStaticData() {
  for (int i = 0; i < VEH_SLOTS; i++) AircraftStructs[i] = dr_address32(&veh[i]);
  for (int i = 0; i < VEH_WPN; i++)
    WeaponStructs[i] = i < (int)veh[0].wpn.size() ? dr_address32(&veh[0].wpn[i]) : 0;
  FlightStructs = dr_address32(&flt[0]);
}

void ResyncPlaneControl(int plane) {
  if (plane < 0 || plane >= FLT_SLOT_COUNT) return;
  if (sPlanePathOverride[plane] || sPlaneAIOverride[plane]) flt[plane].update_type = 3;
  else flt[plane].update_type = plane == 0 ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Scalar accessors: the refcon is the value's address
// ---------------------------------------------------------------------------
int    TolvGetIntData(void* refcon) { return *(int32_t*)refcon; }
void   TolvSetIntData(void* refcon, int value) { *(int32_t*)refcon = value; }
float  TolvGetFloatData(void* refcon) { return *(float*)refcon; }
void   TolvSetFloatData(void* refcon, float value) { *(float*)refcon = value; }
double TolvGetDoubleData(void* refcon) { return *(double*)refcon; }
void   TolvSetDoubleData(void* refcon, double value) { *(double*)refcon = value; }
float  TolvGetDoubleDataAsFloat(void* refcon) { return (float)*(double*)refcon; }
void   TolvSetDoubleDataAsFloat(void* refcon, float value) { *(double*)refcon = (double)value; }

// The converting rows. Float to int rounds to the nearest, halves away from
// zero; NaN gives 0 and a value beyond the int range the nearest limit
// (intround). A failure state is one byte of 0 to 6: other systems index
// by it, so a write outside that range is clamped into it.
static int   dr_get_int_of_float(void* refcon) { return intround(*(float*)refcon); }
static void  dr_set_int_of_float(void* refcon, int value) { *(float*)refcon = (float)value; }
static float dr_get_float_of_int(void* refcon) { return (float)*(int32_t*)refcon; }
static void  dr_set_float_of_int(void* refcon, float value) { *(int32_t*)refcon = intround(value); }
static int   dr_get_int_of_fail(void* refcon) { return *(uint8_t*)refcon; }
static void  dr_set_int_of_fail(void* refcon, int value) {
  *(uint8_t*)refcon = (uint8_t)std::clamp(value, (int)FAIL_STAT_MTBF, (int)FAIL_STAT_FAILED);
}
// The main window's handle as the window system's 32-bit id; writes change
// nothing (the window is the program's).
static int dr_get_window_id(void* refcon) { return (int)SYS_window_system_id(*(HWND__**)refcon); }

// ---------------------------------------------------------------------------
// Array accessors: the refcon is the table entry
// ---------------------------------------------------------------------------

// How many values a read or write of 'want' values at 'offset' of an array
// of 'count' moves: 0 when the offset lies outside 0 .. count or 'want' is
// negative (a plug-in's bad offset never reaches outside the field).
static int dr_span(int count, int offset, int want) {
  if (offset < 0 || offset > count || want < 0) return 0;
  return std::min(want, count - offset);
}

template <class T>
static int dr_get_array(const TolvArrayDataItem* e, T* values, int offset, int max) {
  if (!values) return e->count;
  const int n = dr_span(e->count, offset, max);
  if (n > 0) memcpy(values, (const T*)e->data + offset, (size_t)n * sizeof(T));
  return n;
}
template <class T>
static void dr_set_array(const TolvArrayDataItem* e, const T* values, int offset, int count) {
  if (!values) return;
  const int n = dr_span(e->count, offset, count);
  if (n > 0) memcpy((T*)e->data + offset, values, (size_t)n * sizeof(T));
}

int TolvGetIntArrayData(void* e, int* values, int offset, int max) {
  return dr_get_array((const TolvArrayDataItem*)e, values, offset, max);
}
void TolvSetIntArrayData(void* e, int* values, int offset, int count) {
  dr_set_array((const TolvArrayDataItem*)e, values, offset, count);
}
int TolvGetFloatArrayData(void* e, float* values, int offset, int max) {
  return dr_get_array((const TolvArrayDataItem*)e, values, offset, max);
}
void TolvSetFloatArrayData(void* e, float* values, int offset, int count) {
  dr_set_array((const TolvArrayDataItem*)e, values, offset, count);
}
int TolvGetByteArrayData(void* e, void* values, int offset, int max) {
  return dr_get_array((const TolvArrayDataItem*)e, (uint8_t*)values, offset, max);
}
void TolvSetByteArrayData(void* e, void* values, int offset, int count) {
  dr_set_array((const TolvArrayDataItem*)e, (const uint8_t*)values, offset, count);
}

// Value i of a strided entry.
template <class T>
static T* dr_stride(const TolvOffsetArrayDataItem* e, int i) {
  return (T*)((char*)e->data + (ptrdiff_t)i * e->delta);
}

int TolvGetIntOffsetArrayData(void* entry, int* values, int offset, int max) {
  const auto* e = (const TolvOffsetArrayDataItem*)entry;
  if (!values) return e->count;
  const int n = dr_span(e->count, offset, max);
  for (int k = 0; k < n; k++) values[k] = *dr_stride<int32_t>(e, offset + k);
  return n;
}
void TolvSetIntOffsetArrayData(void* entry, int* values, int offset, int count) {
  const auto* e = (const TolvOffsetArrayDataItem*)entry;
  if (!values) return;
  const int n = dr_span(e->count, offset, count);
  for (int k = 0; k < n; k++) *dr_stride<int32_t>(e, offset + k) = values[k];
}
int TolvGetFloatOffsetArrayData(void* entry, float* values, int offset, int max) {
  const auto* e = (const TolvOffsetArrayDataItem*)entry;
  if (!values) return e->count;
  for (int k = 0; k < max; k++) values[k] = 0.0f;  // the caller's max places, filled or not
  const int n = dr_span(e->count, offset, max);
  for (int k = 0; k < n; k++) values[k] = *dr_stride<float>(e, offset + k);
  return n;
}
void TolvSetFloatOffsetArrayData(void* entry, float* values, int offset, int count) {
  const auto* e = (const TolvOffsetArrayDataItem*)entry;
  if (!values) return;
  const int n = dr_span(e->count, offset, count);
  for (int k = 0; k < n; k++) *dr_stride<float>(e, offset + k) = values[k];
}
// The strided byte entries copy bytes from data onward, as the contiguous
// byte entries do: delta is not applied.
int TolvGetByteOffsetArrayData(void* entry, void* values, int offset, int max) {
  const auto* e = (const TolvOffsetArrayDataItem*)entry;
  if (!values) return e->count;
  const int n = dr_span(e->count, offset, max);
  if (n > 0) memcpy(values, (const uint8_t*)e->data + offset, (size_t)n);
  return n;
}
void TolvSetByteOffsetArrayData(void* entry, void* values, int offset, int count) {
  const auto* e = (const TolvOffsetArrayDataItem*)entry;
  if (!values) return;
  const int n = dr_span(e->count, offset, count);
  if (n > 0) memcpy((uint8_t*)e->data + offset, values, (size_t)n);
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------
namespace {
// The accessors of one registration, by the registry's argument order.
struct DrAccessors {
  int (*gi)(void*)                       = nullptr;
  void (*si)(void*, int)                 = nullptr;
  float (*gf)(void*)                     = nullptr;
  void (*sf)(void*, float)               = nullptr;
  double (*gd)(void*)                    = nullptr;
  void (*sd)(void*, double)              = nullptr;
  int (*gvi)(void*, int*, int, int)      = nullptr;
  void (*svi)(void*, int*, int, int)     = nullptr;
  int (*gvf)(void*, float*, int, int)    = nullptr;
  void (*svf)(void*, float*, int, int)   = nullptr;
  int (*gb)(void*, void*, int, int)      = nullptr;
  void (*sb)(void*, void*, int, int)     = nullptr;
};

void dr_register(VREKRegisterDataAccessor_t reg, const char* name, int types, const DrAccessors& a,
                 void* refcon) {
  reg(name, types, 1, a.gi, a.si, a.gf, a.sf, a.gd, a.sd, a.gvi, a.svi, a.gvf, a.svf, a.gb, a.sb,
      refcon, refcon);
}

// The accessors of a scalar row of table 'table' whose field has type 'field'.
DrAccessors dr_scalar_accessors(int table, int field) {
  DrAccessors a;
  if (table == DR_TYPE_INT) {
    switch (field) {
      case DR_FIELD_FLOAT:  a.gi = dr_get_int_of_float; a.si = dr_set_int_of_float; break;
      case DR_FIELD_FAIL:   a.gi = dr_get_int_of_fail;  a.si = dr_set_int_of_fail;  break;
      case DR_FIELD_WINDOW: a.gi = dr_get_window_id; break;
      default:              a.gi = TolvGetIntData; a.si = TolvSetIntData; break;
    }
  } else if (table == DR_TYPE_FLOAT) {
    if (field == DR_FIELD_INT32) {
      a.gf = dr_get_float_of_int;
      a.sf = dr_set_float_of_int;
    } else {
      a.gf = TolvGetFloatData;
      a.sf = TolvSetFloatData;
    }
  } else {
    a.gf = TolvGetDoubleDataAsFloat;
    a.sf = TolvSetDoubleDataAsFloat;
    a.gd = TolvGetDoubleData;
    a.sd = TolvSetDoubleData;
  }
  return a;
}

// A scalar table: its entries are the rows of 'table' in the row list, in
// order, from 'first'.
void dr_register_scalars(VREKRegisterDataAccessor_t reg, const TolvDataItem* items, int types,
                         const TolvDataRow* rows, int first) {
  for (int i = 0; items[i].name; i++) {
    const TolvDataRow& row = rows[first + i];
    dr_register(reg, items[i].name, types, dr_scalar_accessors(row.table, row.field_type), items[i].data);
  }
}

template <class Item>
void dr_register_entries(VREKRegisterDataAccessor_t reg, Item* items, int types, const DrAccessors& a) {
  for (int i = 0; items[i].name; i++) dr_register(reg, items[i].name, types, a, &items[i]);
}
}  // namespace

void RegisterDataAccessors(VREKRegisterDataAccessor_t reg) {
  // the base tables, then the fetches (which complete the sub-record rows)
  TolvDataRefs_InitStaticData();
  TolvDataItem*            ints       = GetIntItems();
  TolvDataItem*            floats     = GetFloatItems();
  TolvDataItem*            doubles    = GetDoubleItems();
  TolvArrayDataItem*       int_arr    = GetIntArrayItems();
  TolvArrayDataItem*       float_arr  = GetFloatArrayItems();
  TolvArrayDataItem*       byte_arr   = GetByteArrayItems();
  TolvOffsetArrayDataItem* off_int    = GetOffsetIntItems();
  TolvOffsetArrayDataItem* off_float  = GetOffsetFloatItems();
  TolvOffsetArrayDataItem* off_byte   = GetOffsetByteItems();

  int                row_count = 0;
  const TolvDataRow* rows      = TolvDataRefs_rows(&row_count);
  dr_register_scalars(reg, ints, DR_TYPE_INT, rows, 0);
  dr_register_scalars(reg, floats, DR_TYPE_FLOAT, rows, DR_INT_ROWS);
  dr_register_scalars(reg, doubles, DR_TYPE_FLOAT | DR_TYPE_DOUBLE, rows, DR_INT_ROWS + DR_FLOAT_ROWS);

  DrAccessors a;
  a.gvf = TolvGetFloatArrayData;
  a.svf = TolvSetFloatArrayData;
  dr_register_entries(reg, float_arr, DR_TYPE_FLOAT_ARR, a);
  a     = {};
  a.gvi = TolvGetIntArrayData;
  a.svi = TolvSetIntArrayData;
  dr_register_entries(reg, int_arr, DR_TYPE_INT_ARR, a);
  a    = {};
  a.gb = TolvGetByteArrayData;
  a.sb = TolvSetByteArrayData;
  dr_register_entries(reg, byte_arr, DR_TYPE_BYTES, a);
  a     = {};
  a.gvf = TolvGetFloatOffsetArrayData;
  a.svf = TolvSetFloatOffsetArrayData;
  dr_register_entries(reg, off_float, DR_TYPE_FLOAT_ARR, a);
  a     = {};
  a.gvi = TolvGetIntOffsetArrayData;
  a.svi = TolvSetIntOffsetArrayData;
  dr_register_entries(reg, off_int, DR_TYPE_INT_ARR, a);
  a    = {};
  a.gb = TolvGetByteOffsetArrayData;
  a.sb = TolvSetByteOffsetArrayData;
  dr_register_entries(reg, off_byte, DR_TYPE_BYTES, a);
  // The computed tables register with their own accessors, which come with
  // the computed references; until then they hold no rows.
}
