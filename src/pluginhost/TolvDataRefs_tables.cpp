// TolvDataRefs_tables.cpp -- the fifteen built-in data-reference tables and
// their fetch functions. The scalar tables are made from the rows of
// TolvDataRefs_rows.inc, which also give the row list the tests sweep.
// Runs: main thread. The fetch functions run once, at registration; the
// sub-record rows then hold addresses inside veh[0] and flt[0]'s sequences.

#include "pluginhost/TolvDataRefs.h"

#include <cstdint>
#include <iterator>
#include <type_traits>

#include "core/hl_types.h"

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
// The array and computed tables. Their rows come with the array and
// computed references; until then each holds its null end alone.
// ---------------------------------------------------------------------------
TolvArrayDataItem       gFloatArrayItems[]       = {{nullptr, 0, 0, nullptr}};
TolvArrayDataItem       gIntArrayItems[]         = {{nullptr, 0, 0, nullptr}};
TolvArrayDataItem       gByteArrayItems[]        = {{nullptr, 0, 0, nullptr}};
TolvOffsetArrayDataItem gOffsetFloatItems[]      = {{nullptr, 0, 0, nullptr, 0}};
TolvOffsetArrayDataItem gOffsetIntItems[]        = {{nullptr, 0, 0, nullptr, 0}};
TolvOffsetArrayDataItem gOffsetByteItems[]       = {{nullptr, 0, 0, nullptr, 0}};
TolvCustomDataItem      gCustomIntItems[]        = {{nullptr, 0, 0}};
TolvCustomDataItem      gCustomFloatItems[]      = {{nullptr, 0, 0}};
TolvCustomDataItem      gCustomDoubleItems[]     = {{nullptr, 0, 0}};
TolvCustomArrayDataItem gCustomFloatArrayItems[] = {{nullptr, 0, 0, 0}};
TolvCustomArrayDataItem gCustomIntArrayItems[]   = {{nullptr, 0, 0, 0}};
TolvCustomArrayDataItem gCustomByteArrayItems[]  = {{nullptr, 0, 0, 0}};

// ---------------------------------------------------------------------------
// Fetch functions
// ---------------------------------------------------------------------------
TolvDataItem* GetIntItems() { return gIntItems; }
TolvDataItem* GetDoubleItems() { return gDoubleItems; }
TolvArrayDataItem* GetFloatArrayItems() { return gFloatArrayItems; }
TolvArrayDataItem* GetIntArrayItems() { return gIntArrayItems; }
TolvArrayDataItem* GetByteArrayItems() { return gByteArrayItems; }
TolvOffsetArrayDataItem* GetOffsetByteItems() { return gOffsetByteItems; }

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
// The strided tables' rows come with the array references: nothing to
// complete yet.
TolvOffsetArrayDataItem* GetOffsetIntItems() { return gOffsetIntItems; }
TolvOffsetArrayDataItem* GetOffsetFloatItems() { return gOffsetFloatItems; }
