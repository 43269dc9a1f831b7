// TolvDataRefs_tables.cpp -- the fifteen built-in data-reference tables and
// their fetch functions. The scalar tables are made from the rows of
// TolvDataRefs_rows.inc, which also give the row list the tests sweep.
// Runs: main thread. The fetch functions run once, at registration; the
// sub-record rows then hold addresses inside veh[0] and flt[0]'s sequences.

#include "pluginhost/TolvDataRefs.h"

#include <cstdint>
#include <algorithm>
#include <iterator>
#include <type_traits>

#include "core/hl_types.h"
#include "pluginhost/TolvPluginGlue.h"

int32_t TolvDataRefs_lat_secs[2]   = {lat_secs[0], lat_secs[1]};
int32_t TolvDataRefs_lon_secs[2]   = {lon_secs[0], lon_secs[1]};
int32_t TolvDataRefs_weapon_count  = VEH_WPN;
int32_t gPropFontsSDK              = 0;
int32_t AircraftStructs[10]        = {};
int32_t WeaponStructs[25]          = {};
int32_t FlightStructs              = 0;
static_assert(std::size(WeaponStructs) == VEH_WPN && std::size(AircraftStructs) == VEH_SLOTS);

namespace {
template <class>
inline constexpr bool dr_unknown_field = false;

// The conversion a row needs follows from its field's own type.
template <class T>
constexpr int dr_field_type() {
  using U = std::remove_cv_t<std::remove_reference_t<T>>;
  if constexpr (std::is_same_v<U, int32_t>) return DR_FIELD_INT32;
  else if constexpr (std::is_same_v<U, float>) return DR_FIELD_FLOAT;
  else if constexpr (std::is_same_v<U, double>) return DR_FIELD_DOUBLE;
  else if constexpr (std::is_same_v<U, uint8_t>) return DR_FIELD_FAIL;
  else if constexpr (std::is_same_v<U, void*>) return DR_FIELD_WINDOW;
  else static_assert(dr_unknown_field<U>, "a data-reference row names a field of a type it cannot convert");
}
}  // namespace

// ---------------------------------------------------------------------------
// The scalar tables: two null entries end each.
// ---------------------------------------------------------------------------
#define DR_ADDR_LEAF(f)  ((void*)&(f))
#define DR_ADDR_FIELD(f) ((void*)&(f))
#define DR_ADDR_LATE(f)  nullptr
#define DR_ENTRY(name, write, how, field) {name, write, DR_ADDR_##how(field)},
#define DR_SKIP(name, write, how, field)

#define DR_INT    DR_ENTRY
#define DR_FLOAT  DR_SKIP
#define DR_DOUBLE DR_SKIP
TolvDataItem gIntItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, nullptr}, {nullptr, 0, nullptr}};
#undef DR_INT
#undef DR_FLOAT
#define DR_INT   DR_SKIP
#define DR_FLOAT DR_ENTRY
TolvDataItem gFloatItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, nullptr}, {nullptr, 0, nullptr}};
#undef DR_FLOAT
#undef DR_DOUBLE
#define DR_FLOAT  DR_SKIP
#define DR_DOUBLE DR_ENTRY
TolvDataItem gDoubleItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, nullptr}, {nullptr, 0, nullptr}};
#undef DR_INT
#undef DR_FLOAT
#undef DR_DOUBLE

static_assert(std::size(gIntItems) == DR_INT_ROWS + 2, "int rows");
static_assert(std::size(gFloatItems) == DR_FLOAT_ROWS + 2, "float rows");
static_assert(std::size(gDoubleItems) == DR_DOUBLE_ROWS + 2, "double rows");

// The float rows' late addresses, parallel to gFloatItems: null for a row
// whose address the table holds from the start.
namespace {
#define DR_LATE_FN_LEAF(f)  nullptr
#define DR_LATE_FN_FIELD(f) nullptr
#define DR_LATE_FN_LATE(f)  +[]() -> void* { return (void*)&(f); }
#define DR_INT(name, write, how, field)
#define DR_DOUBLE(name, write, how, field)
#define DR_FLOAT(name, write, how, field) DR_LATE_FN_##how(field),
void* (*const kFloatLate[])() = {
#include "pluginhost/TolvDataRefs_rows.inc"
};
#undef DR_INT
#undef DR_FLOAT
#undef DR_DOUBLE
static_assert(std::size(kFloatLate) == DR_FLOAT_ROWS);

// Every scalar row, for the tests and for registration's conversions.
#define DR_ROW(tab, name, how, field) \
  {name, tab, DR_HOW_##how, dr_field_type<decltype(field)>(), #field, +[]() -> void* { return (void*)&(field); }},
#define DR_INT(name, write, how, field)    DR_ROW(DR_TYPE_INT, name, how, field)
#define DR_FLOAT(name, write, how, field)  DR_ROW(DR_TYPE_FLOAT, name, how, field)
#define DR_DOUBLE(name, write, how, field) DR_ROW(DR_TYPE_DOUBLE, name, how, field)
const TolvDataRow kRows[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
};
#undef DR_INT
#undef DR_FLOAT
#undef DR_DOUBLE
#undef DR_ROW
static_assert(std::size(kRows) == DR_INT_ROWS + DR_FLOAT_ROWS + DR_DOUBLE_ROWS);
}  // namespace

const TolvDataRow* TolvDataRefs_rows(int* count) {
  *count = (int)std::size(kRows);
  return kRows;
}

// ---------------------------------------------------------------------------
// The array tables
// ---------------------------------------------------------------------------

namespace {
// Values a field holds, all its dimensions flattened in memory order.
template <class F>
constexpr int dr_elems() {
  using U = std::remove_cv_t<std::remove_reference_t<F>>;
  return (int)(sizeof(U) / sizeof(std::remove_all_extents_t<U>));
}
template <class F>
using dr_elem_t = std::remove_cv_t<std::remove_all_extents_t<std::remove_reference_t<F>>>;
// The field type of an array row's element; text fields are plain bytes.
template <class T>
constexpr int dr_array_field_type() {
  if constexpr (std::is_same_v<T, char>) return DR_FIELD_BYTE;
  else return dr_field_type<T>();
}
}  // namespace

#define DR_ARR_ENTRY(name, write, count, field) {name, write, count, (void*)&(field)},
#define DR_ARR_F DR_ARR_ENTRY
TolvArrayDataItem gFloatArrayItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, 0, nullptr}};
#undef DR_ARR_F
#define DR_ARR_I DR_ARR_ENTRY
TolvArrayDataItem gIntArrayItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, 0, nullptr}};
#undef DR_ARR_I
#define DR_ARR_B DR_ARR_ENTRY
TolvArrayDataItem gByteArrayItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, 0, nullptr}};
#undef DR_ARR_B
#undef DR_ARR_ENTRY

// The strided tables: sub-record rows hold null until GetOffsetIntItems and
// GetOffsetFloatItems take their addresses; delta is the record's size.
#define DR_OFF_ENTRY(name, write, count, seq, field) {name, write, count, nullptr, (int32_t)sizeof((seq)[0])},
#define DR_OFF_FIXED(name, write, count, first, delta) {name, write, count, (void*)&(first), delta},
#define DR_OFF_F DR_OFF_ENTRY
TolvOffsetArrayDataItem gOffsetFloatItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, 0, nullptr, 0}};
#undef DR_OFF_F
#undef DR_OFF_FIXED
#define DR_OFF_I DR_OFF_ENTRY
TolvOffsetArrayDataItem gOffsetIntItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, 0, nullptr, 0}};
#undef DR_OFF_I
#undef DR_OFF_ENTRY
TolvOffsetArrayDataItem gOffsetByteItems[] = {{nullptr, 0, 0, nullptr, 0}};

// The computed tables: the code is the entry's data.
#define DR_CUS_ENTRY(name, write, code) {name, write, code},
#define DR_CUS_ARR_ENTRY(name, write, count, code) {name, write, count, code},
#define DR_CUS_I DR_CUS_ENTRY
TolvCustomDataItem gCustomIntItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, 0}};
#undef DR_CUS_I
#define DR_CUS_F DR_CUS_ENTRY
TolvCustomDataItem gCustomFloatItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, 0}};
#undef DR_CUS_F
TolvCustomDataItem gCustomDoubleItems[] = {{nullptr, 0, 0}};
#define DR_CUS_FA DR_CUS_ARR_ENTRY
TolvCustomArrayDataItem gCustomFloatArrayItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, 0, 0}};
#undef DR_CUS_FA
#define DR_CUS_IA DR_CUS_ARR_ENTRY
TolvCustomArrayDataItem gCustomIntArrayItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, 0, 0}};
#undef DR_CUS_IA
#define DR_CUS_BA DR_CUS_ARR_ENTRY
TolvCustomArrayDataItem gCustomByteArrayItems[] = {
#include "pluginhost/TolvDataRefs_rows.inc"
    {nullptr, 0, 0, 0}};
#undef DR_CUS_BA
#undef DR_CUS_ENTRY
#undef DR_CUS_ARR_ENTRY

static_assert(std::size(gFloatArrayItems) == DR_FLOAT_ARRAY_ROWS + 1, "float array rows");
static_assert(std::size(gIntArrayItems) == DR_INT_ARRAY_ROWS + 1, "int array rows");
static_assert(std::size(gByteArrayItems) == DR_BYTE_ARRAY_ROWS + 1, "byte array rows");
static_assert(std::size(gOffsetFloatItems) == DR_OFFSET_FLOAT_ROWS + 1, "strided float rows");
static_assert(std::size(gOffsetIntItems) == DR_OFFSET_INT_ROWS + 1, "strided int rows");
static_assert(std::size(gCustomIntItems) == DR_CUSTOM_INT_ROWS + 1, "computed int rows");
static_assert(std::size(gCustomFloatItems) == DR_CUSTOM_FLOAT_ROWS + 1, "computed float rows");
static_assert(std::size(gCustomFloatArrayItems) == DR_CUSTOM_FLOAT_ARRAY_ROWS + 1, "computed float arrays");
static_assert(std::size(gCustomIntArrayItems) == DR_CUSTOM_INT_ARRAY_ROWS + 1, "computed int arrays");
static_assert(std::size(gCustomByteArrayItems) == DR_CUSTOM_BYTE_ARRAY_ROWS + 1, "computed byte arrays");

namespace {
// The direct array rows in registration order: the float, int and byte
// arrays, then the strided float and int arrays.
#define DR_ARR_ROW(tab, name, count, field)                                                        \
  {name, tab, DR_KIND_ARRAY, dr_array_field_type<dr_elem_t<decltype(field)>>(), count, #field,    \
   +[]() { return dr_elems<decltype(field)>(); }, +[](int i) -> void* {                            \
     return i >= 0 && i < dr_elems<decltype(field)>()                                              \
                ? (void*)((char*)&(field) + (size_t)i * sizeof(dr_elem_t<decltype(field)>))        \
                : nullptr;                                                                         \
   }},
#define DR_OFF_ROW(tab, name, count, seq, field)                                                   \
  {name, tab, DR_KIND_STRIDED, dr_field_type<decltype((seq)[0].field)>(), count,                   \
   #seq "[i]." #field, +[]() { return (int)(seq).size(); }, +[](int i) -> void* {                  \
     return i >= 0 && i < (int)(seq).size() ? (void*)&(seq)[i].field : nullptr;                    \
   }},
const TolvArrayRow kArrayRows[] = {
#define DR_ARR_F(name, write, count, field) DR_ARR_ROW(DR_TYPE_FLOAT_ARR, name, count, field)
#include "pluginhost/TolvDataRefs_rows.inc"
#undef DR_ARR_F
#define DR_ARR_I(name, write, count, field) DR_ARR_ROW(DR_TYPE_INT_ARR, name, count, field)
#include "pluginhost/TolvDataRefs_rows.inc"
#undef DR_ARR_I
#define DR_ARR_B(name, write, count, field) DR_ARR_ROW(DR_TYPE_BYTES, name, count, field)
#include "pluginhost/TolvDataRefs_rows.inc"
#undef DR_ARR_B
#define DR_OFF_F(name, write, count, seq, field) DR_OFF_ROW(DR_TYPE_FLOAT_ARR, name, count, seq, field)
#define DR_OFF_FIXED(name, write, count, first, delta)                                             \
  {name, DR_TYPE_FLOAT_ARR, DR_KIND_STRIDED, dr_field_type<decltype(first)>(), count, #first,      \
   +[]() { return count; },                                                                        \
   +[](int i) -> void* { return i >= 0 && i < count ? (void*)((char*)&(first) + i * (delta)) : nullptr; }},
#include "pluginhost/TolvDataRefs_rows.inc"
#undef DR_OFF_F
#undef DR_OFF_FIXED
#define DR_OFF_I(name, write, count, seq, field) DR_OFF_ROW(DR_TYPE_INT_ARR, name, count, seq, field)
#include "pluginhost/TolvDataRefs_rows.inc"
#undef DR_OFF_I
};
#undef DR_ARR_ROW
#undef DR_OFF_ROW
constexpr int kArrayRowCount = DR_FLOAT_ARRAY_ROWS + DR_INT_ARRAY_ROWS + DR_BYTE_ARRAY_ROWS +
                               DR_OFFSET_FLOAT_ROWS + DR_OFFSET_INT_ROWS;
static_assert(std::size(kArrayRows) == kArrayRowCount);

// The first row of each table in kArrayRows.
constexpr int kFirstFloatArray = 0;
constexpr int kFirstIntArray   = kFirstFloatArray + DR_FLOAT_ARRAY_ROWS;
constexpr int kFirstByteArray  = kFirstIntArray + DR_INT_ARRAY_ROWS;
constexpr int kFirstOffFloat   = kFirstByteArray + DR_BYTE_ARRAY_ROWS;
constexpr int kFirstOffInt     = kFirstOffFloat + DR_OFFSET_FLOAT_ROWS;

// Values each row's field really holds (at most the declared count): the
// elements of a contiguous field, the records of a sequence. Taken when the
// table is fetched; a sequence keeps its size from the first clear on.
int32_t gArrayPresent[kArrayRowCount] = {};
bool    gArrayPresentTaken[5]         = {};

void dr_take_present(int first, int rows) {
  for (int i = first; i < first + rows; i++)
    gArrayPresent[i] = std::max(0, std::min(kArrayRows[i].count, kArrayRows[i].records()));
}

// The row of an entry of one of the direct array tables, or -1.
template <class Item>
int dr_row_of(const Item* e, const Item* table, int rows, int first) {
  if (e >= table && e < table + rows) return first + (int)(e - table);
  return -1;
}
}  // namespace

const TolvArrayRow* TolvDataRefs_array_rows(int* count) {
  *count = kArrayRowCount;
  return kArrayRows;
}

int TolvDataRefs_array_row(const void* entry) {
  int r = dr_row_of((const TolvArrayDataItem*)entry, gFloatArrayItems, DR_FLOAT_ARRAY_ROWS, kFirstFloatArray);
  if (r < 0) r = dr_row_of((const TolvArrayDataItem*)entry, gIntArrayItems, DR_INT_ARRAY_ROWS, kFirstIntArray);
  if (r < 0) r = dr_row_of((const TolvArrayDataItem*)entry, gByteArrayItems, DR_BYTE_ARRAY_ROWS, kFirstByteArray);
  if (r < 0)
    r = dr_row_of((const TolvOffsetArrayDataItem*)entry, gOffsetFloatItems, DR_OFFSET_FLOAT_ROWS, kFirstOffFloat);
  if (r < 0) r = dr_row_of((const TolvOffsetArrayDataItem*)entry, gOffsetIntItems, DR_OFFSET_INT_ROWS, kFirstOffInt);
  return r;
}

int TolvDataRefs_present(const void* entry, int count) {
  const int r = TolvDataRefs_array_row(entry);
  if (r < 0) return count;  // an entry outside the built-in tables holds what it declares
  return gArrayPresent[r];
}

// ---------------------------------------------------------------------------
// Fetch functions
// ---------------------------------------------------------------------------
TolvDataItem* GetIntItems() { return gIntItems; }
TolvDataItem* GetDoubleItems() { return gDoubleItems; }
TolvOffsetArrayDataItem* GetOffsetByteItems() { return gOffsetByteItems; }
// The contiguous tables hold their addresses from the start; the fetch
// notes how many of each row's values its field holds.
TolvArrayDataItem* GetFloatArrayItems() {
  if (!gArrayPresentTaken[0]) dr_take_present(kFirstFloatArray, DR_FLOAT_ARRAY_ROWS), gArrayPresentTaken[0] = true;
  return gFloatArrayItems;
}
TolvArrayDataItem* GetIntArrayItems() {
  if (!gArrayPresentTaken[1]) dr_take_present(kFirstIntArray, DR_INT_ARRAY_ROWS), gArrayPresentTaken[1] = true;
  return gIntArrayItems;
}
TolvArrayDataItem* GetByteArrayItems() {
  if (!gArrayPresentTaken[2]) dr_take_present(kFirstByteArray, DR_BYTE_ARRAY_ROWS), gArrayPresentTaken[2] = true;
  return gByteArrayItems;
}

// The sub-record rows take their addresses once: the sequences of veh[0] and
// flt[0] keep their storage from the first clear on.
TolvDataItem* GetFloatItems() {
  static bool completed = false;
  if (!completed) {
    completed = true;
    for (int i = 0; i < DR_FLOAT_ROWS; i++)
      if (kFloatLate[i]) gFloatItems[i].data = kFloatLate[i]();
  }
  return gFloatItems;
}
// The strided rows: value 0 is the field of record 0 of the row's sequence
// (the three tank rows hold theirs from the start).
TolvOffsetArrayDataItem* GetOffsetIntItems() {
  if (!gArrayPresentTaken[4]) {
    gArrayPresentTaken[4] = true;
    dr_take_present(kFirstOffInt, DR_OFFSET_INT_ROWS);
    for (int i = 0; i < DR_OFFSET_INT_ROWS; i++)
      if (!gOffsetIntItems[i].data) gOffsetIntItems[i].data = kArrayRows[kFirstOffInt + i].value(0);
  }
  return gOffsetIntItems;
}
TolvOffsetArrayDataItem* GetOffsetFloatItems() {
  if (!gArrayPresentTaken[3]) {
    gArrayPresentTaken[3] = true;
    dr_take_present(kFirstOffFloat, DR_OFFSET_FLOAT_ROWS);
    for (int i = 0; i < DR_OFFSET_FLOAT_ROWS; i++)
      if (!gOffsetFloatItems[i].data) gOffsetFloatItems[i].data = kArrayRows[kFirstOffFloat + i].value(0);
  }
  return gOffsetFloatItems;
}
