// The built-in scalar data-reference tables checked against what their rows
// say, without the plug-in manager: counts and null ends, the leaf rule of
// the rows that name no field, the rows that convert, the sub-record rows'
// addresses, and the generic array accessors on small fixture entries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "pluginhost/TolvDataRefs.h"
#include "support/test_support.h"

namespace {

std::vector<TolvDataRow> all_rows() {
  int                n    = 0;
  const TolvDataRow* rows = TolvDataRefs_rows(&n);
  return std::vector<TolvDataRow>(rows, rows + n);
}

std::string squeeze(std::string s) {  // case and underscores aside
  std::string out;
  for (char c : s)
    if (c != '_') out += (char)std::tolower((unsigned char)c);
  return out;
}

TEST(DataRefTables, CountsAndNullEnds) {
  int counts[8] = {};
  for (const TolvDataRow& r : all_rows()) counts[r.table]++;
  EXPECT_EQ(counts[DR_TYPE_INT], 589);
  EXPECT_EQ(counts[DR_TYPE_FLOAT], 702);
  EXPECT_EQ(counts[DR_TYPE_DOUBLE], 60);
  // The scalar tables end with two null entries, the rest with one.
  for (TolvDataItem* t : {GetIntItems(), GetFloatItems(), GetDoubleItems()}) {
    int n = 0;
    while (t[n].name) n++;
    EXPECT_EQ(t[n + 1].name, nullptr);
  }
  EXPECT_EQ(gIntItems[589].name, nullptr);
  EXPECT_NE(gIntItems[588].name, nullptr);
  EXPECT_EQ(gFloatItems[702].name, nullptr);
  EXPECT_EQ(gDoubleItems[60].name, nullptr);
  // The row list and the tables agree, in order.
  const auto rows = all_rows();
  const TolvDataItem* tables[3] = {GetIntItems(), GetFloatItems(), GetDoubleItems()};
  const int first[3] = {0, 589, 589 + 702};
  for (int t = 0; t < 3; t++)
    for (int i = 0; tables[t][i].name; i++) ASSERT_STREQ(tables[t][i].name, rows[first[t] + i].name);
}

// A row that names no field reads the field whose name is its leaf less a
// leading "acf_", case and underscores aside.
TEST(DataRefTables, LeafRule) {
  int leaf_rows = 0;
  for (const TolvDataRow& r : all_rows()) {
    if (r.how != DR_HOW_LEAF) continue;
    leaf_rows++;
    std::string leaf = strrchr(r.name, '/') + 1;
    if (leaf.rfind("acf_", 0) == 0) leaf = leaf.substr(4);
    std::string field = r.field;
    field = field.substr(field.find_last_of('.') + 1);
    EXPECT_EQ(squeeze(leaf), squeeze(field)) << r.name << " reads " << r.field;
    EXPECT_EQ(field.find('['), std::string::npos) << r.name;
  }
  EXPECT_EQ(leaf_rows, 252);
}

// Exactly these rows read a field of another type than their table's.
TEST(DataRefTables, ConvertingRows) {
  const std::set<std::string> int_on_float = {
      "sim/cockpit/pressure/cabin_altitude_set_m_msl", "sim/cockpit/pressure/cabin_vvi_set_m_msec",
      "sim/cockpit/pressure/cabin_altitude_actual_m_msl", "sim/cockpit/pressure/cabin_vvi_actual_m_msec",
      "sim/network/dataout/network_data_rate"};
  const std::set<std::string> float_on_int = {
      "sim/aircraft/controls/acf_flap_type", "sim/aircraft/controls/acf_flap2_type",
      "sim/aircraft/controls/acf_con_smooth", "sim/cockpit/misc/has_radar", "sim/cockpit/misc/show_path",
      "sim/cockpit/warnings/master_caution_on", "sim/cockpit/warnings/master_accept_on",
      "sim/weather/wave_dir", "sim/weather/meteorite_density", "sim/weather/runway_friction"};
  std::set<std::string> got_int_on_float, got_float_on_int, failures;
  for (const TolvDataRow& r : all_rows()) {
    const int own = r.table == DR_TYPE_INT ? DR_FIELD_INT32 : r.table == DR_TYPE_FLOAT ? DR_FIELD_FLOAT : DR_FIELD_DOUBLE;
    if (r.field_type == own) continue;
    if (r.table == DR_TYPE_INT && r.field_type == DR_FIELD_FLOAT) got_int_on_float.insert(r.name);
    else if (r.table == DR_TYPE_FLOAT && r.field_type == DR_FIELD_INT32) got_float_on_int.insert(r.name);
    else if (r.table == DR_TYPE_INT && r.field_type == DR_FIELD_FAIL) failures.insert(r.name);
    else if (r.table == DR_TYPE_INT && r.field_type == DR_FIELD_WINDOW)
      EXPECT_STREQ(r.name, "sim/operation/windows/system_window");
    else ADD_FAILURE() << r.name << " converts from field type " << r.field_type;
  }
  EXPECT_EQ(got_int_on_float, int_on_float);
  EXPECT_EQ(got_float_on_int, float_on_int);
  EXPECT_EQ(failures.size(), 286u);
  for (const std::string& n : failures) EXPECT_EQ(n.rfind("sim/operation/failures/rel_", 0), 0u) << n;
}

// The 41 sub-record rows hold the addresses of their fields once fetched,
// and a second fetch changes nothing.
TEST(DataRefTables, SubRecordRowsTakeTheirFieldsAddresses) {
  TolvDataItem* floats = GetFloatItems();
  std::vector<void*> first;
  for (int i = 0; floats[i].name; i++) first.push_back(floats[i].data);
  EXPECT_EQ(GetFloatItems(), floats);
  int late = 0, n = 0;
  const auto rows = all_rows();
  for (const TolvDataRow& r : rows) {
    const TolvDataItem* t = r.table == DR_TYPE_INT ? gIntItems : r.table == DR_TYPE_FLOAT ? gFloatItems : gDoubleItems;
    const int base = r.table == DR_TYPE_INT ? 0 : r.table == DR_TYPE_FLOAT ? 589 : 589 + 702;
    const int i = (int)(&r - rows.data()) - base;
    EXPECT_EQ(t[i].data, r.address()) << r.name;
    if (r.how == DR_HOW_LATE) late++;
    if (r.table == DR_TYPE_FLOAT) {
      EXPECT_EQ(floats[n].data, first[(size_t)n]);
      n++;
    }
  }
  EXPECT_EQ(late, 41);
}

// ResyncPlaneControl: an override of either kind makes the slot a plug-in's
// (3); without one it goes back to traffic (1), slot 0 to full simulation.
TEST(DataRefTables, ResyncPlaneControl) {
  test_reset_records();
  const struct {
    int         plane, path, ai, before, after;
    const char* note;
  } cases[] = {
      {3, 0, 1, 1, 3, "AI override taken"},
      {3, 0, 0, 2, 1, "cleared: traffic, also after a network aircraft"},
      {5, 1, 0, 0, 3, "path override"},
      {5, 1, 1, 1, 3, "both"},
      {0, 0, 0, 3, 0, "slot 0 back to full simulation"},
      {0, 0, 1, 0, 3, "slot 0 taken"},
      {9, 0, 0, 3, 1, "last slot"},
  };
  for (const auto& c : cases) {
    sPlanePathOverride[c.plane] = c.path;
    sPlaneAIOverride[c.plane]   = c.ai;
    flt[c.plane].update_type    = c.before;
    ResyncPlaneControl(c.plane);
    EXPECT_EQ(flt[c.plane].update_type, c.after) << c.note;
    sPlanePathOverride[c.plane] = sPlaneAIOverride[c.plane] = 0;
  }
  ResyncPlaneControl(-1);  // outside the slots: nothing
  ResyncPlaneControl(10);
}

// ---------------------------------------------------------------------------
// The array accessors on small fixture entries
// ---------------------------------------------------------------------------
struct Strided {
  float   f;
  int32_t i;
  float   pad;
};

TEST(DataRefAccessors, ContiguousArrays) {
  int32_t           ints[5]   = {10, 11, 12, 13, 14};
  float             floats[5] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f};
  uint8_t           bytes[5]  = {1, 2, 3, 4, 5};
  TolvArrayDataItem ei{"i", 1, 5, ints}, ef{"f", 1, 5, floats}, eb{"b", 1, 5, bytes};
  const struct {
    int         offset, max, want;
    const char* note;
  } reads[] = {
      {0, 10, 5, "all of it"},     {3, 10, 2, "a tail"},         {1, 2, 2, "a middle"},
      {5, 3, 0, "offset at the end"}, {6, 3, 0, "offset past the end"}, {-1, 3, 0, "negative offset"},
      {0, -4, 0, "negative maximum"}, {0, 0, 0, "nothing asked"},
  };
  for (const auto& c : reads) {
    int32_t bi[8];
    float   bf[8];
    uint8_t bb[8];
    std::fill(bi, bi + 8, -7);
    std::fill(bf, bf + 8, -7.0f);
    std::fill(bb, bb + 8, 0xEE);
    EXPECT_EQ(TolvGetIntArrayData(&ei, bi, c.offset, c.max), c.want) << c.note;
    EXPECT_EQ(TolvGetFloatArrayData(&ef, bf, c.offset, c.max), c.want) << c.note;
    EXPECT_EQ(TolvGetByteArrayData(&eb, bb, c.offset, c.max), c.want) << c.note;
    for (int k = 0; k < 8; k++) {
      EXPECT_EQ(bi[k], k < c.want ? ints[c.offset + k] : -7) << c.note << " " << k;
      EXPECT_EQ(bf[k], k < c.want ? floats[c.offset + k] : -7.0f) << c.note << " " << k;
      EXPECT_EQ(bb[k], k < c.want ? bytes[c.offset + k] : 0xEE) << c.note << " " << k;
    }
  }
  // A null buffer asks for the length.
  EXPECT_EQ(TolvGetIntArrayData(&ei, nullptr, 3, 1), 5);
  EXPECT_EQ(TolvGetFloatArrayData(&ef, nullptr, -9, -9), 5);
  EXPECT_EQ(TolvGetByteArrayData(&eb, nullptr, 0, 0), 5);

  // Writes: clipped at the end; nothing outside 0 .. count; null writes nothing.
  int32_t in[4] = {100, 101, 102, 103};
  TolvSetIntArrayData(&ei, in, 3, 4);
  EXPECT_EQ(std::vector<int32_t>(ints, ints + 5), (std::vector<int32_t>{10, 11, 12, 100, 101}));
  TolvSetIntArrayData(&ei, in, 5, 4);
  TolvSetIntArrayData(&ei, in, 6, 1);
  TolvSetIntArrayData(&ei, in, -1, 2);
  TolvSetIntArrayData(&ei, in, 0, -3);
  TolvSetIntArrayData(&ei, nullptr, 0, 5);
  EXPECT_EQ(std::vector<int32_t>(ints, ints + 5), (std::vector<int32_t>{10, 11, 12, 100, 101}));
  float fin[2] = {9.25f, 8.25f};
  TolvSetFloatArrayData(&ef, fin, 0, 2);
  EXPECT_EQ(floats[0], 9.25f);
  EXPECT_EQ(floats[1], 8.25f);
  EXPECT_EQ(floats[2], 2.5f);
  uint8_t bin[3] = {70, 71, 72};
  TolvSetByteArrayData(&eb, bin, 3, 3);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t>{1, 2, 3, 70, 71}));
}

TEST(DataRefAccessors, StridedArrays) {
  Strided s[4] = {{0.5f, 10, 0}, {1.5f, 11, 0}, {2.5f, 12, 0}, {3.5f, 13, 0}};
  TolvOffsetArrayDataItem ef{"f", 1, 4, &s[0].f, (int)sizeof(Strided)};
  TolvOffsetArrayDataItem ei{"i", 1, 4, &s[0].i, (int)sizeof(Strided)};
  // The float reader zeroes the caller's max places first; the int reader
  // leaves the places it does not fill.
  float   bf[6];
  int32_t bi[6];
  std::fill(bf, bf + 6, -7.0f);
  std::fill(bi, bi + 6, -7);
  EXPECT_EQ(TolvGetFloatOffsetArrayData(&ef, bf, 2, 5), 2);
  EXPECT_EQ(std::vector<float>(bf, bf + 6), (std::vector<float>{2.5f, 3.5f, 0, 0, 0, -7.0f}));
  EXPECT_EQ(TolvGetIntOffsetArrayData(&ei, bi, 2, 5), 2);
  EXPECT_EQ(std::vector<int32_t>(bi, bi + 6), (std::vector<int32_t>{12, 13, -7, -7, -7, -7}));
  EXPECT_EQ(TolvGetFloatOffsetArrayData(&ef, nullptr, 0, 0), 4);
  EXPECT_EQ(TolvGetIntOffsetArrayData(&ei, nullptr, 0, 0), 4);
  for (int bad : {-1, 5, 1 << 30}) {
    EXPECT_EQ(TolvGetFloatOffsetArrayData(&ef, bf, bad, 3), 0) << bad;
    EXPECT_EQ(TolvGetIntOffsetArrayData(&ei, bi, bad, 3), 0) << bad;
  }
  EXPECT_EQ(TolvGetIntOffsetArrayData(&ei, bi, 4, 3), 0);  // at the end
  EXPECT_EQ(TolvGetFloatOffsetArrayData(&ef, bf, 0, -2), 0);
  // Writes land one stride apart and never outside the four.
  float   vf[3] = {7.0f, 8.0f, 9.0f};
  int32_t vi[3] = {70, 80, 90};
  TolvSetFloatOffsetArrayData(&ef, vf, 2, 3);
  TolvSetIntOffsetArrayData(&ei, vi, 3, 3);
  TolvSetIntOffsetArrayData(&ei, vi, -1, 3);
  TolvSetFloatOffsetArrayData(&ef, vf, 4, 1);
  TolvSetFloatOffsetArrayData(&ef, nullptr, 0, 2);
  TolvSetIntOffsetArrayData(&ei, nullptr, 0, 2);
  EXPECT_EQ(s[0].f, 0.5f);
  EXPECT_EQ(s[1].f, 1.5f);
  EXPECT_EQ(s[2].f, 7.0f);
  EXPECT_EQ(s[3].f, 8.0f);
  EXPECT_EQ(s[2].i, 12);
  EXPECT_EQ(s[3].i, 70);
  for (const Strided& x : s) EXPECT_EQ(x.pad, 0.0f);
  // The strided byte accessors copy bytes from data on, as the contiguous
  // ones do: delta is not applied.
  uint8_t                 raw[6] = {1, 2, 3, 4, 5, 6};
  TolvOffsetArrayDataItem eb{"b", 1, 6, raw, 3};
  uint8_t                 bb[4]  = {};
  EXPECT_EQ(TolvGetByteOffsetArrayData(&eb, bb, 1, 4), 4);
  EXPECT_EQ(std::vector<uint8_t>(bb, bb + 4), (std::vector<uint8_t>{2, 3, 4, 5}));
  EXPECT_EQ(TolvGetByteOffsetArrayData(&eb, nullptr, 0, 0), 6);
  EXPECT_EQ(TolvGetByteOffsetArrayData(&eb, bb, 7, 1), 0);
  uint8_t vb[2] = {90, 91};
  TolvSetByteOffsetArrayData(&eb, vb, 5, 2);
  EXPECT_EQ(raw[5], 90);
  EXPECT_EQ(raw[4], 5);
}

// The scalar accessors, the double ones as float too.
TEST(DataRefAccessors, Scalars) {
  int32_t i = 0;
  float   f = 0;
  double  d = 0;
  TolvSetIntData(&i, -42);
  EXPECT_EQ(TolvGetIntData(&i), -42);
  TolvSetFloatData(&f, 2.75f);
  EXPECT_EQ(TolvGetFloatData(&f), 2.75f);
  TolvSetDoubleData(&d, 47.123456789012);
  EXPECT_EQ(TolvGetDoubleData(&d), 47.123456789012);
  EXPECT_EQ(TolvGetDoubleDataAsFloat(&d), (float)47.123456789012);
  TolvSetDoubleDataAsFloat(&d, 47.5f);
  EXPECT_EQ(d, 47.5);
}

}  // namespace
