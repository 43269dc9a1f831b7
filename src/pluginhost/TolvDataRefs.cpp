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

// A built-in row may declare more values than its field holds (wings and
// gear past the aircraft's records, the downwash table past its end): those
// read 0 and take no writes, so no plug-in reaches outside the field.
template <class T>
static int dr_get_array(const TolvArrayDataItem* e, T* values, int offset, int max) {
  if (!values) return e->count;
  const int n = dr_span(e->count, offset, max);
  if (n <= 0) return n;
  const int held = std::clamp(TolvDataRefs_present(e, e->count) - offset, 0, n);
  if (held > 0) memcpy(values, (const T*)e->data + offset, (size_t)held * sizeof(T));
  for (int k = held; k < n; k++) values[k] = T{};
  return n;
}
template <class T>
static void dr_set_array(const TolvArrayDataItem* e, const T* values, int offset, int count) {
  if (!values) return;
  const int n = dr_span(e->count, offset, count);
  if (n <= 0) return;
  const int held = std::clamp(TolvDataRefs_present(e, e->count) - offset, 0, n);
  if (held > 0) memcpy((T*)e->data + offset, values, (size_t)held * sizeof(T));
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

// The failure states (one byte each) as an int array; a write stores each
// value into its failure's byte alone, clamped to the states 0 to 6.
static int dr_get_int_array_of_fail(void* entry, int* values, int offset, int max) {
  const auto* e = (const TolvArrayDataItem*)entry;
  if (!values) return e->count;
  const int n = dr_span(e->count, offset, max);
  for (int k = 0; k < n; k++) values[k] = ((const uint8_t*)e->data)[offset + k];
  return n;
}
static void dr_set_int_array_of_fail(void* entry, int* values, int offset, int count) {
  const auto* e = (const TolvArrayDataItem*)entry;
  if (!values) return;
  const int n = dr_span(e->count, offset, count);
  for (int k = 0; k < n; k++)
    ((uint8_t*)e->data)[offset + k] =
        (uint8_t)std::clamp(values[k], (int)FAIL_STAT_MTBF, (int)FAIL_STAT_FAILED);
}
// A text field: after a write its last byte is 0 again, since the program
// reads the field as a text ended within it.
static void dr_set_text(void* entry, void* values, int offset, int count) {
  const auto* e = (const TolvArrayDataItem*)entry;
  TolvSetByteArrayData(entry, values, offset, count);
  if (values && e->count > 0) ((char*)e->data)[e->count - 1] = 0;
}

// Value i of a strided entry.
template <class T>
static T* dr_stride(const TolvOffsetArrayDataItem* e, int i) {
  return (T*)((char*)e->data + (ptrdiff_t)i * e->delta);
}
// Of n values from 'offset', how many lie in records the entry's field has.
static int dr_held(const TolvOffsetArrayDataItem* e, int offset, int n) {
  if (n <= 0) return 0;  // the offset may lie anywhere then
  return std::clamp(TolvDataRefs_present(e, e->count) - offset, 0, n);
}

int TolvGetIntOffsetArrayData(void* entry, int* values, int offset, int max) {
  const auto* e = (const TolvOffsetArrayDataItem*)entry;
  if (!values) return e->count;
  const int n    = dr_span(e->count, offset, max);
  const int held = dr_held(e, offset, n);
  for (int k = 0; k < held; k++) values[k] = *dr_stride<int32_t>(e, offset + k);
  for (int k = held; k < n; k++) values[k] = 0;
  return n;
}
void TolvSetIntOffsetArrayData(void* entry, int* values, int offset, int count) {
  const auto* e = (const TolvOffsetArrayDataItem*)entry;
  if (!values) return;
  const int held = dr_held(e, offset, dr_span(e->count, offset, count));
  for (int k = 0; k < held; k++) *dr_stride<int32_t>(e, offset + k) = values[k];
}
int TolvGetFloatOffsetArrayData(void* entry, float* values, int offset, int max) {
  const auto* e = (const TolvOffsetArrayDataItem*)entry;
  if (!values) return e->count;
  for (int k = 0; k < max; k++) values[k] = 0.0f;  // the caller's max places, filled or not
  const int n    = dr_span(e->count, offset, max);
  const int held = dr_held(e, offset, n);
  for (int k = 0; k < held; k++) values[k] = *dr_stride<float>(e, offset + k);
  return n;
}
void TolvSetFloatOffsetArrayData(void* entry, float* values, int offset, int count) {
  const auto* e = (const TolvOffsetArrayDataItem*)entry;
  if (!values) return;
  const int held = dr_held(e, offset, dr_span(e->count, offset, count));
  for (int k = 0; k < held; k++) *dr_stride<float>(e, offset + k) = values[k];
}
// Strided float rows on int fields ("stalled", the weapon kind): read
// widened, written rounded as the scalar conversions are.
static int dr_get_float_offset_of_int(void* entry, float* values, int offset, int max) {
  const auto* e = (const TolvOffsetArrayDataItem*)entry;
  if (!values) return e->count;
  for (int k = 0; k < max; k++) values[k] = 0.0f;
  const int n    = dr_span(e->count, offset, max);
  const int held = dr_held(e, offset, n);
  for (int k = 0; k < held; k++) values[k] = (float)*dr_stride<int32_t>(e, offset + k);
  return n;
}
static void dr_set_float_offset_of_int(void* entry, float* values, int offset, int count) {
  const auto* e = (const TolvOffsetArrayDataItem*)entry;
  if (!values) return;
  const int held = dr_held(e, offset, dr_span(e->count, offset, count));
  for (int k = 0; k < held; k++) *dr_stride<int32_t>(e, offset + k) = intround(values[k]);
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

  // The direct arrays: the generic accessors, but the rows on fields of
  // another type convert and the texts keep their ending zero.
  int                 arow_count = 0;
  const TolvArrayRow* arows      = TolvDataRefs_array_rows(&arow_count);
  auto array_accessors = [&](const void* entry) {
    DrAccessors      a;
    const TolvArrayRow& row = arows[TolvDataRefs_array_row(entry)];
    if (row.kind == DR_KIND_ARRAY) {
      if (row.table == DR_TYPE_FLOAT_ARR) a.gvf = TolvGetFloatArrayData, a.svf = TolvSetFloatArrayData;
      else if (row.table == DR_TYPE_BYTES) a.gb = TolvGetByteArrayData, a.sb = dr_set_text;
      else if (row.field_type == DR_FIELD_FAIL) a.gvi = dr_get_int_array_of_fail, a.svi = dr_set_int_array_of_fail;
      else a.gvi = TolvGetIntArrayData, a.svi = TolvSetIntArrayData;
    } else if (row.table == DR_TYPE_FLOAT_ARR) {
      if (row.field_type == DR_FIELD_INT32) a.gvf = dr_get_float_offset_of_int, a.svf = dr_set_float_offset_of_int;
      else a.gvf = TolvGetFloatOffsetArrayData, a.svf = TolvSetFloatOffsetArrayData;
    } else {
      a.gvi = TolvGetIntOffsetArrayData, a.svi = TolvSetIntOffsetArrayData;
    }
    return a;
  };
  for (int i = 0; float_arr[i].name; i++)
    dr_register(reg, float_arr[i].name, DR_TYPE_FLOAT_ARR, array_accessors(&float_arr[i]), &float_arr[i]);
  for (int i = 0; int_arr[i].name; i++)
    dr_register(reg, int_arr[i].name, DR_TYPE_INT_ARR, array_accessors(&int_arr[i]), &int_arr[i]);
  for (int i = 0; byte_arr[i].name; i++)
    dr_register(reg, byte_arr[i].name, DR_TYPE_BYTES, array_accessors(&byte_arr[i]), &byte_arr[i]);
  for (int i = 0; off_float[i].name; i++)
    dr_register(reg, off_float[i].name, DR_TYPE_FLOAT_ARR, array_accessors(&off_float[i]), &off_float[i]);
  for (int i = 0; off_int[i].name; i++)
    dr_register(reg, off_int[i].name, DR_TYPE_INT_ARR, array_accessors(&off_int[i]), &off_int[i]);
  DrAccessors a;
  a.gb = TolvGetByteOffsetArrayData;
  a.sb = TolvSetByteOffsetArrayData;
  dr_register_entries(reg, off_byte, DR_TYPE_BYTES, a);

  // The computed tables: their code is the refcon.
  auto computed = [&](const auto* items, int types, const DrAccessors& acc) {
    for (int i = 0; items[i].name; i++)
      dr_register(reg, items[i].name, types, acc, TolvDataRefs_code_refcon(items[i].data));
  };
  a    = {};
  a.gi = TolvGetIntDataCustom;
  a.si = TolvSetIntDataCustom;
  computed(gCustomIntItems, DR_TYPE_INT, a);
  a    = {};
  a.gf = TolvGetFloatDataCustom;
  a.sf = TolvSetFloatDataCustom;
  computed(gCustomFloatItems, DR_TYPE_FLOAT, a);
  a.gd = TolvGetDoubleDataCustom;
  a.sd = TolvSetDoubleDataCustom;
  computed(gCustomDoubleItems, DR_TYPE_FLOAT | DR_TYPE_DOUBLE, a);
  a     = {};
  a.gvf = TolvGetFloatArrayDataCustom;
  a.svf = TolvSetFloatArrayDataCustom;
  computed(gCustomFloatArrayItems, DR_TYPE_FLOAT_ARR, a);
  a     = {};
  a.gvi = TolvGetIntArrayDataCustom;
  a.svi = TolvSetIntArrayDataCustom;
  computed(gCustomIntArrayItems, DR_TYPE_INT_ARR, a);
  a    = {};
  a.gb = TolvGetByteArrayDataCustom;
  a.sb = TolvSetByteArrayDataCustom;
  computed(gCustomByteArrayItems, DR_TYPE_BYTES, a);
}
