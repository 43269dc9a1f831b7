// The built-in array references swept through the plug-in manager as the
// host registers them: every row answers its declared length, reads its
// field value by value (record by record for the strided rows) and a write
// lands there; values past the records an aircraft has read 0 and take no
// writes; only the second names share. Then the named array cases.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "pluginhost/TolvDataRefs.h"
#include "support/test_support.h"
#include "dataref_host.h"

namespace {

std::vector<TolvArrayRow> ar_array_rows() {
  int                 n    = 0;
  const TolvArrayRow* rows = TolvDataRefs_array_rows(&n);
  return std::vector<TolvArrayRow>(rows, rows + n);
}

VREKDataRef ar_found(const char* name) {
  VREKDataRef h = HV(VREKFindDataRef)(name);
  EXPECT_NE(h, nullptr) << name;
  return h;
}

// Value i of a row through its handle, as a double (one value read).
double ar_read_one(const TolvArrayRow& r, VREKDataRef h, int i) {
  if (r.table == DR_TYPE_FLOAT_ARR) {
    float v = -1.0f;
    EXPECT_EQ(HV(VREKGetDatavf)(h, &v, i, 1), 1);
    return v;
  }
  if (r.table == DR_TYPE_INT_ARR) {
    int v = -1;
    EXPECT_EQ(HV(VREKGetDatavi)(h, &v, i, 1), 1);
    return v;
  }
  uint8_t v = 0xEE;
  EXPECT_EQ(HV(VREKGetDatab)(h, &v, i, 1), 1);
  return v;
}
void ar_write_one(const TolvArrayRow& r, VREKDataRef h, int i, double v) {
  if (r.table == DR_TYPE_FLOAT_ARR) {
    float f = (float)v;
    HV(VREKSetDatavf)(h, &f, i, 1);
  } else if (r.table == DR_TYPE_INT_ARR) {
    int n = (int)v;
    HV(VREKSetDatavi)(h, &n, i, 1);
  } else {
    uint8_t b = (uint8_t)v;
    HV(VREKSetDatab)(h, &b, i, 1);
  }
}
// The field's value i in its own type, as a double.
double ar_field_value(const TolvArrayRow& r, int i) {
  void* at = r.value(i);
  switch (r.field_type) {
    case DR_FIELD_FLOAT: return *(float*)at;
    case DR_FIELD_INT32: return *(int32_t*)at;
    case DR_FIELD_FAIL:
    case DR_FIELD_BYTE: return *(uint8_t*)at;
  }
  ADD_FAILURE() << r.name << ": no case for field type " << r.field_type;
  return 0;
}
void ar_put_field(const TolvArrayRow& r, int i, double v) {
  void* at = r.value(i);
  switch (r.field_type) {
    case DR_FIELD_FLOAT: *(float*)at = (float)v; break;
    case DR_FIELD_INT32: *(int32_t*)at = (int32_t)v; break;
    default: *(uint8_t*)at = (uint8_t)v; break;
  }
}

class DataRefArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    BoundVrek::get();
    test_reset_records();
    memcpy(aircraft_, AircraftStructs, sizeof aircraft_);
    memcpy(weapons_, WeaponStructs, sizeof weapons_);
  }
  // The base tables outlive test_reset_records: put back.
  void TearDown() override {
    memcpy(AircraftStructs, aircraft_, sizeof aircraft_);
    memcpy(WeaponStructs, weapons_, sizeof weapons_);
    memset(gBuildInfoStringSim, 0, sizeof gBuildInfoStringSim);
  }
  int32_t aircraft_[10], weapons_[25];
};

}  // namespace

// The fifteen tables: counts, null ends, codes unique, 1762 named entries.
TEST(DataRefArrayTables, CountsAndCodes) {
  auto count = [](const auto* items) {
    int n = 0;
    while (items[n].name) n++;
    return n;
  };
  const int arrays = count(gFloatArrayItems) + count(gIntArrayItems) + count(gByteArrayItems) +
                     count(gOffsetFloatItems) + count(gOffsetIntItems) + count(gOffsetByteItems);
  EXPECT_EQ(count(gFloatArrayItems), 34);
  EXPECT_EQ(count(gIntArrayItems), 27);
  EXPECT_EQ(count(gByteArrayItems), 5);
  EXPECT_EQ(count(gOffsetFloatItems), 242);
  EXPECT_EQ(count(gOffsetIntItems), 15);
  EXPECT_EQ(arrays, 323);
  const int computed = count(gCustomIntItems) + count(gCustomFloatItems) + count(gCustomDoubleItems) +
                       count(gCustomFloatArrayItems) + count(gCustomIntArrayItems) + count(gCustomByteArrayItems);
  EXPECT_EQ(computed, 88);
  EXPECT_EQ(DR_INT_ROWS + DR_FLOAT_ROWS + DR_DOUBLE_ROWS + arrays + computed, 1762);
  std::set<int> codes;
  auto          add = [&](const auto* items) {
    for (int i = 0; items[i].name; i++) EXPECT_TRUE(codes.insert(items[i].data).second) << items[i].name;
  };
  add(gCustomIntItems), add(gCustomFloatItems), add(gCustomFloatArrayItems), add(gCustomIntArrayItems),
      add(gCustomByteArrayItems);
  EXPECT_EQ(codes.size(), 88u);
  // Every name of the fifteen tables once: the registry finds a name by its
  // first registration, so a name written twice would hide its second row.
  std::map<std::string, int> seen;
  auto names = [&](const auto* items) {
    for (int i = 0; items[i].name; i++) seen[items[i].name]++;
  };
  names(gIntItems), names(gFloatItems), names(gDoubleItems), names(gFloatArrayItems), names(gIntArrayItems),
      names(gByteArrayItems), names(gOffsetFloatItems), names(gOffsetIntItems), names(gCustomIntItems),
      names(gCustomFloatItems), names(gCustomFloatArrayItems), names(gCustomIntArrayItems),
      names(gCustomByteArrayItems);
  std::vector<std::string> twice;
  for (auto& [name, n] : seen)
    if (n > 1) twice.push_back(name);
  EXPECT_EQ(seen.size(), 1762u);
  EXPECT_EQ(twice, std::vector<std::string>{});
  // the three tank rows: four bytes apart, fixed addresses
  for (int t = 0; t < 3; t++) {
    const TolvOffsetArrayDataItem& e = gOffsetFloatItems[239 + t];
    EXPECT_EQ(e.delta, 4) << e.name;
    EXPECT_EQ(e.data, (void*)&veh[0].tank_xyz[t][0]) << e.name;
  }
}

// Every array row: its type bits, writable, its declared length to a size
// query, each value written landing in its field and each field value read
// back; the values past the field's records read 0 and take no writes.
TEST_F(DataRefArrays, EveryArrayRowReadsAndWritesItsField) {
  int swept = 0;
  for (const TolvArrayRow& r : ar_array_rows()) {
    SCOPED_TRACE(r.name);
    VREKDataRef h = HV(VREKFindDataRef)(r.name);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(HV(VREKGetDataRefTypes)(h), r.table);
    EXPECT_EQ(HV(VREKCanWriteDataRef)(h), 1);
    const int length = r.table == DR_TYPE_FLOAT_ARR ? HV(VREKGetDatavf)(h, nullptr, 0, 0)
                       : r.table == DR_TYPE_INT_ARR ? HV(VREKGetDatavi)(h, nullptr, 0, 0)
                                                    : HV(VREKGetDatab)(h, nullptr, 0, 0);
    ASSERT_EQ(length, r.count);
    const bool pointer_table = !strcmp(r.field, "AircraftStructs") || !strcmp(r.field, "WeaponStructs");
    for (int i = 0; i < r.count; i++) {
      // A value for the field's type: failure states 0 to 6, texts bytes
      // (whose last byte stays 0), the rest distinct.
      const bool   fail  = r.field_type == DR_FIELD_FAIL;
      const bool   text  = r.table == DR_TYPE_BYTES;
      const double want  = fail ? 1 + i % 6 : text ? 'A' + i % 26 : 1000 + i % 50000;
      const double field = fail ? 1 + (i + 3) % 6 : text ? 'a' + i % 26 : -(1000 + i % 50000);
      if (!r.value(i)) {  // past the records the aircraft has
        ar_write_one(r, h, i, want);
        EXPECT_EQ(ar_read_one(r, h, i), 0.0) << "value " << i;
        continue;
      }
      ar_write_one(r, h, i, want);
      const double expect_field = text && i == r.count - 1 ? 0.0 : want;
      if (ar_field_value(r, i) != expect_field) {
        ADD_FAILURE() << "value " << i << " wrote " << want << ", field holds " << ar_field_value(r, i);
        break;
      }
      ar_put_field(r, i, field);
      if (ar_read_one(r, h, i) != field) {
        ADD_FAILURE() << "value " << i << " read back " << ar_read_one(r, h, i) << " for " << field;
        break;
      }
    }
    if (pointer_table) continue;
    swept++;
  }
  EXPECT_EQ(swept, 321);
}

// Each row's own value written to all of its values, then every row read
// back: only the second names show another row's value.
TEST_F(DataRefArrays, OnlySecondNamesShareAField) {
  const auto rows = ar_array_rows();
  std::vector<VREKDataRef> h;
  for (const auto& r : rows) h.push_back(ar_found(r.name));
  // the texts and failure states cannot hold a row number; they are one field each
  auto numeric = [](const TolvArrayRow& r) { return r.table != DR_TYPE_BYTES && r.field_type != DR_FIELD_FAIL; };
  for (size_t k = 0; k < rows.size(); k++) {
    if (!numeric(rows[k])) continue;
    if (rows[k].table == DR_TYPE_FLOAT_ARR) {
      std::vector<float> v(rows[k].count, 100.0f + (float)k);
      HV(VREKSetDatavf)(h[k], v.data(), 0, rows[k].count);
    } else {
      std::vector<int> v(rows[k].count, 100 + (int)k);
      HV(VREKSetDatavi)(h[k], v.data(), 0, rows[k].count);
    }
  }
  std::set<std::set<std::string>> shared;
  for (size_t k = 0; k < rows.size(); k++) {
    if (!numeric(rows[k])) continue;
    std::vector<double> got(rows[k].count);
    if (rows[k].table == DR_TYPE_FLOAT_ARR) {
      std::vector<float> v(rows[k].count);
      HV(VREKGetDatavf)(h[k], v.data(), 0, rows[k].count);
      for (int i = 0; i < rows[k].count; i++) got[i] = v[i];
    } else {
      std::vector<int> v(rows[k].count);
      HV(VREKGetDatavi)(h[k], v.data(), 0, rows[k].count);
      for (int i = 0; i < rows[k].count; i++) got[i] = v[i];
    }
    for (int i = 0; i < rows[k].count; i++) {
      if (got[i] == 100.0 + (double)k || !rows[k].value(i)) continue;
      const size_t j = (size_t)(got[i] - 100.0);
      ASSERT_LT(j, rows.size()) << rows[k].name << " value " << i << " reads " << got[i];
      shared.insert({rows[k].name, rows[j].name});
    }
  }
  const std::string p = "sim/aircraft/parts/", f = "sim/flightmodel/", w = "sim/weapons/";
  const std::set<std::set<std::string>> expected = {
      {p + "acf_Xarm", p + "acf_gear_xnodef"},
      {p + "acf_Yarm", p + "acf_gear_ynodef"},
      {p + "acf_Zarm", p + "acf_gear_znodef"},
      {f + "parts/elev_cont_def", f + "parts/elev_trim_def"},
      {f + "controls/rudd_def", f + "parts/rudd_cont_def"},
      {f + "controls/rudd2_def", f + "parts/rudd2_cont_def"},
      {f + "parts/foil_swe", f + "parts/foil_inc"},
      {f + "engine/ENGN_oil_lube_rat", "sim/operation/failures/oil_power_thrust_ratio"},
      {w + "gun_del_psi_deg_now", w + "psi_con"},
      {w + "gun_del_the_deg_now", w + "the_con"},
      {w + "x_wpn_att", "sim/aircraft/overflow/acf_Xwpn_att"},
      {w + "y_wpn_att", "sim/aircraft/overflow/acf_Ywpn_att"},
      {w + "z_wpn_att", "sim/aircraft/overflow/acf_Zwpn_att"},
  };
  EXPECT_EQ(shared, expected);
}

// The cases of the array tables and of the generic accessors on them.
TEST_F(DataRefArrays, NamedArrayCases) {
  // blade counts of engines 0 to 7, in order
  for (int e = 0; e < 8; e++) veh[0].engn[e].num_blades = (float)(2 + e);
  float blades[8] = {};
  EXPECT_EQ(HV(VREKGetDatavf)(ar_found("sim/aircraft/prop/acf_num_blades"), blades, 0, 8), 8);
  for (int e = 0; e < 8; e++) EXPECT_EQ(blades[e], 2.0f + e);
  // another aircraft's throttles
  for (int e = 0; e < 8; e++) flt[3].engn[e].thro_ref = 0.1f * (float)e;
  float thro[8] = {};
  EXPECT_EQ(HV(VREKGetDatavf)(ar_found("sim/multiplayer/position/plane3_throttle"), thro, 0, 8), 8);
  for (int e = 0; e < 8; e++) EXPECT_EQ(thro[e], 0.1f * (float)e);
  // tank 1's x, y, z
  veh[0].tank_xyz[1][0] = 1.5f, veh[0].tank_xyz[1][1] = -2.5f, veh[0].tank_xyz[1][2] = 3.5f;
  float tank[3] = {};
  EXPECT_EQ(HV(VREKGetDatavf)(ar_found("sim/aircraft/overflow/acf_tank_Y"), tank, 0, 3), 3);
  EXPECT_EQ(tank[0], 1.5f);
  EXPECT_EQ(tank[1], -2.5f);
  EXPECT_EQ(tank[2], 3.5f);
  // the attachment x of weapon 5, by both names
  veh[0].wpn[5].part.part_x = 7.25f;
  float x = 0, x2 = 0;
  EXPECT_EQ(HV(VREKGetDatavf)(ar_found("sim/aircraft/overflow/acf_Xwpn_att"), &x, 5, 1), 1);
  EXPECT_EQ(HV(VREKGetDatavf)(ar_found("sim/weapons/x_wpn_att"), &x2, 5, 1), 1);
  EXPECT_EQ(x, 7.25f);
  EXPECT_EQ(x2, 7.25f);
  // sizes
  EXPECT_EQ(HV(VREKGetDatavf)(ar_found("sim/aircraft/parts/acf_Croot"), nullptr, 0, 0), 73);
  EXPECT_EQ(HV(VREKGetDatavf)(ar_found("sim/weapons/cgY"), nullptr, 0, 0), 25);
  EXPECT_EQ(HV(VREKGetDatab)(ar_found("sim/aircraft/view/acf_author"), nullptr, 0, 0), 500);
  // failure 20 alone
  memset(flt[0].fail_stat, FAIL_STAT_MTBF, sizeof flt[0].fail_stat);
  int six = 6;
  HV(VREKSetDatavi)(ar_found("sim/operation/failures/failures"), &six, 20, 1);
  EXPECT_EQ(flt[0].fail_stat[20], FAIL_STAT_FAILED);
  EXPECT_EQ(flt[0].fail_stat[19], FAIL_STAT_MTBF);
  EXPECT_EQ(flt[0].fail_stat[21], FAIL_STAT_MTBF);
  EXPECT_EQ(HV(VREKGetDatai)(ar_found("sim/operation/failures/rel_adf2")), 6);

  // the generic accessors on arrays
  VREKDataRef ins_x = ar_found("sim/aircraft/panel/acf_ins_x");
  EXPECT_EQ(HV(VREKGetDatavf)(ins_x, nullptr, 0, 0), 200);
  float ten[10];
  EXPECT_EQ(HV(VREKGetDatavf)(ins_x, ten, 195, 10), 5);
  for (int k = 0; k < 10; k++) ten[k] = -1.0f;
  for (int w = 0; w < 25; w++) veh[0].wpn[w].cgY = 1.0f + w;
  EXPECT_EQ(HV(VREKGetDatavf)(ar_found("sim/weapons/cgY"), ten, 20, 10), 5);
  for (int k = 0; k < 5; k++) EXPECT_EQ(ten[k], 21.0f + k);
  for (int k = 5; k < 10; k++) EXPECT_EQ(ten[k], 0.0f);
  int running[4] = {-7, -7, -7, -7};
  flt[0].engn[6].burning_fuel = 1, flt[0].engn[7].burning_fuel = 0;
  EXPECT_EQ(HV(VREKGetDatavi)(ar_found("sim/flightmodel/engine/ENGN_running"), running, 6, 4), 2);
  EXPECT_EQ(running[0], 1);
  EXPECT_EQ(running[1], 0);
  EXPECT_EQ(running[2], -7);
  EXPECT_EQ(running[3], -7);
  float grey[3] = {0.25f, 0.5f, 0.75f};
  HV(VREKSetDatavf)(ar_found("sim/graphics/colors/background_rgb"), grey, 0, 3);
  EXPECT_EQ(col_rgb[29][0], 0.25f);
  EXPECT_EQ(col_rgb[29][2], 0.75f);
}

// Rows that declare more values than their field holds, and the texts.
TEST_F(DataRefArrays, ValuesPastTheRecordsAndTextEnds) {
  // wing rows: 73 declared, 56 wings; gear rows 73 of 10
  VREKDataRef croot = ar_found("sim/aircraft/parts/acf_Croot");
  float       big[73];
  for (float& v : big) v = 5.0f;
  HV(VREKSetDatavf)(croot, big, 0, 73);
  EXPECT_EQ(veh[0].wing[55].Croot, 5.0f);
  float back[73];
  EXPECT_EQ(HV(VREKGetDatavf)(croot, back, 0, 73), 73);
  EXPECT_EQ(back[55], 5.0f);
  EXPECT_EQ(back[56], 0.0f);
  EXPECT_EQ(back[72], 0.0f);
  int types[73];
  for (int& t : types) t = 9;
  VREKDataRef gear_type = ar_found("sim/aircraft/parts/acf_gear_type");
  HV(VREKSetDatavi)(gear_type, types, 0, 73);
  EXPECT_EQ(veh[0].gear[9].gear_type, 9);
  EXPECT_EQ(HV(VREKGetDatavi)(gear_type, types, 0, 73), 73);
  EXPECT_EQ(types[9], 9);
  EXPECT_EQ(types[10], 0);
  // the downwash table: 53290 declared, 31360 held
  VREKDataRef downwash = ar_found("sim/aircraft/parts/acf_in_downwash");
  EXPECT_EQ(HV(VREKGetDatavi)(downwash, nullptr, 0, 0), 53290);
  veh[0].in_downwash[55][55][9] = 4;
  int pair[2] = {-1, -1};
  EXPECT_EQ(HV(VREKGetDatavi)(downwash, pair, 31359, 2), 2);
  EXPECT_EQ(pair[0], 4);
  EXPECT_EQ(pair[1], 0);
  int ones[3] = {1, 1, 1};
  HV(VREKSetDatavi)(downwash, ones, 53288, 3);  // past the field: dropped
  EXPECT_EQ(HV(VREKGetDatavi)(downwash, pair, 53288, 2), 2);
  EXPECT_EQ(pair[0], 0);
  // a text written to its full length still ends in a zero byte
  char name[40];
  memset(name, 'N', sizeof name);
  HV(VREKSetDatab)(ar_found("sim/aircraft/view/acf_tailnum"), name, 0, 40);
  EXPECT_EQ(veh[0].tailnum[38], 'N');
  EXPECT_EQ(veh[0].tailnum[39], 0);
  EXPECT_EQ(strlen(veh[0].tailnum), 39u);
  std::vector<char> build(256, '7');
  HV(VREKSetDatab)(ar_found("sim/version/sim_build_string"), build.data(), 0, 256);
  EXPECT_EQ(strlen(gBuildInfoStringSim), 255u);
  // bad offsets and counts reach nothing
  float one = 3.0f;
  EXPECT_EQ(HV(VREKGetDatavf)(croot, &one, -1, 1), 0);
  EXPECT_EQ(HV(VREKGetDatavf)(croot, &one, 74, 1), 0);
  HV(VREKSetDatavf)(croot, &one, -1, 1);
  HV(VREKSetDatavf)(croot, &one, 0, -5);
  EXPECT_EQ(veh[0].wing[0].Croot, 5.0f);
}
