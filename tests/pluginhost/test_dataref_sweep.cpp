// The built-in scalar data references swept through the plug-in manager as
// the host registers them: every row found by name with its table's type
// bits and writable, a value written through it landing in the row's field
// with the row's conversion and a value put into the field read back; then
// the rows that share a field, and the cases of the tables and accessors.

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

std::vector<TolvDataRow> swept_rows() {
  int                n    = 0;
  const TolvDataRow* rows = TolvDataRefs_rows(&n);
  return std::vector<TolvDataRow>(rows, rows + n);
}

int type_bits(const TolvDataRow& r) {
  return r.table == DR_TYPE_DOUBLE ? DR_TYPE_FLOAT | DR_TYPE_DOUBLE : r.table;
}

// Reads a row through its handle in the row's own type, as a double.
double read_as_double(const TolvDataRow& r, VREKDataRef h) {
  if (r.table == DR_TYPE_INT) return HV(VREKGetDatai)(h);
  if (r.table == DR_TYPE_FLOAT) return HV(VREKGetDataf)(h);
  return HV(VREKGetDatad)(h);
}
void write_as_double(const TolvDataRow& r, VREKDataRef h, double v) {
  if (r.table == DR_TYPE_INT) HV(VREKSetDatai)(h, (int)v);
  else if (r.table == DR_TYPE_FLOAT) HV(VREKSetDataf)(h, (float)v);
  else HV(VREKSetDatad)(h, v);
}

class DataRefSweep : public ::testing::Test {
protected:
  void SetUp() override {
    BoundVrek::get();
    test_reset_records();
    memcpy(lat_, TolvDataRefs_lat_secs, sizeof lat_);
    memcpy(lon_, TolvDataRefs_lon_secs, sizeof lon_);
    weapons_ = TolvDataRefs_weapon_count;
    fonts_   = gPropFontsSDK;
    flight_  = FlightStructs;
  }
  // The values the references own outlive test_reset_records: put back.
  void TearDown() override {
    memcpy(TolvDataRefs_lat_secs, lat_, sizeof lat_);
    memcpy(TolvDataRefs_lon_secs, lon_, sizeof lon_);
    TolvDataRefs_weapon_count = weapons_;
    gPropFontsSDK             = fonts_;
    FlightStructs             = flight_;
  }
  int32_t lat_[2], lon_[2], weapons_, fonts_, flight_;
};

TEST_F(DataRefSweep, EveryRowReadsAndWritesItsField) {
  for (const TolvDataRow& r : swept_rows()) {
    SCOPED_TRACE(r.name);
    VREKDataRef h = HV(VREKFindDataRef)(r.name);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(HV(VREKGetDataRefTypes)(h), type_bits(r));
    EXPECT_EQ(HV(VREKCanWriteDataRef)(h), 1);
    void* at = r.address();
    switch (r.table * 8 + r.field_type) {
      case DR_TYPE_INT * 8 + DR_FIELD_INT32:
        HV(VREKSetDatai)(h, 123457);
        EXPECT_EQ(*(int32_t*)at, 123457);
        *(int32_t*)at = -98765;
        EXPECT_EQ(HV(VREKGetDatai)(h), -98765);
        break;
      case DR_TYPE_INT * 8 + DR_FIELD_FLOAT:  // rounds to the nearest, halves away from zero
        HV(VREKSetDatai)(h, -4321);
        EXPECT_EQ(*(float*)at, -4321.0f);
        for (auto [f, i] : {std::pair{2.5f, 3}, {-2.5f, -3}, {2.49f, 2}, {1e20f, INT32_MAX}, {NAN, 0}}) {
          *(float*)at = f;
          EXPECT_EQ(HV(VREKGetDatai)(h), i) << f;
        }
        break;
      case DR_TYPE_INT * 8 + DR_FIELD_FAIL: {  // one byte, 0 to 6
        const int id = (int)((uint8_t*)at - flt[0].fail_stat);
        memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
        HV(VREKSetDatai)(h, FAIL_STAT_FAILED);
        EXPECT_EQ(*(uint8_t*)at, FAIL_STAT_FAILED);
        int changed = 0;
        for (int k = 0; k < FLT_FAIL_IDS; k++) changed += flt[0].fail_stat[k] != 0;
        EXPECT_EQ(changed, 1) << "failure " << id;
        HV(VREKSetDatai)(h, 300);
        EXPECT_EQ(*(uint8_t*)at, FAIL_STAT_FAILED);
        HV(VREKSetDatai)(h, -1);
        EXPECT_EQ(*(uint8_t*)at, FAIL_STAT_MTBF);
        *(uint8_t*)at = FAIL_STAT_KEY;
        EXPECT_EQ(HV(VREKGetDatai)(h), FAIL_STAT_KEY);
        break;
      }
      case DR_TYPE_INT * 8 + DR_FIELD_WINDOW:  // headless: no window id; writes leave the window
        EXPECT_EQ(HV(VREKGetDatai)(h), 0);
        HV(VREKSetDatai)(h, 77);
        EXPECT_EQ(mnw.window, nullptr);
        break;
      case DR_TYPE_FLOAT * 8 + DR_FIELD_FLOAT:
        HV(VREKSetDataf)(h, 1234.5f);
        EXPECT_EQ(*(float*)at, 1234.5f);
        *(float*)at = -0.125f;
        EXPECT_EQ(HV(VREKGetDataf)(h), -0.125f);
        break;
      case DR_TYPE_FLOAT * 8 + DR_FIELD_INT32:
        HV(VREKSetDataf)(h, 2.5f);
        EXPECT_EQ(*(int32_t*)at, 3);
        HV(VREKSetDataf)(h, -7.5f);
        EXPECT_EQ(*(int32_t*)at, -8);
        HV(VREKSetDataf)(h, NAN);
        EXPECT_EQ(*(int32_t*)at, 0);
        *(int32_t*)at = 17;
        EXPECT_EQ(HV(VREKGetDataf)(h), 17.0f);
        break;
      case DR_TYPE_DOUBLE * 8 + DR_FIELD_DOUBLE:
        HV(VREKSetDatad)(h, 47.123456789012);
        EXPECT_EQ(*(double*)at, 47.123456789012);
        EXPECT_EQ(HV(VREKGetDataf)(h), (float)47.123456789012);  // a float read rounds
        HV(VREKSetDataf)(h, 47.5f);                                // a float write widens
        EXPECT_EQ(*(double*)at, 47.5);
        *(double*)at = -1.0000000001;
        EXPECT_EQ(HV(VREKGetDatad)(h), -1.0000000001);
        break;
      default:
        ADD_FAILURE() << "no case for table " << r.table << " field " << r.field_type;
    }
  }
}

// Distinct values written to every row and read back: only the rows that
// are second names of one field share.
TEST_F(DataRefSweep, OnlySecondNamesShareAField) {
  const auto rows = swept_rows();
  std::vector<VREKDataRef> h;
  for (const auto& r : rows) h.push_back(HV(VREKFindDataRef)(r.name));
  std::set<std::set<std::string>> shared;
  auto scalar = [](const TolvDataRow& r) { return r.field_type != DR_FIELD_FAIL && r.field_type != DR_FIELD_WINDOW; };
  for (size_t i = 0; i < rows.size(); i++)
    if (scalar(rows[i])) write_as_double(rows[i], h[i], 1000.0 + (double)i);
  for (size_t i = 0; i < rows.size(); i++) {
    if (!scalar(rows[i])) continue;
    const double got = read_as_double(rows[i], h[i]);
    if (got == 1000.0 + (double)i) continue;
    const size_t j = (size_t)(got - 1000.0);
    ASSERT_LT(j, rows.size()) << rows[i].name << " reads " << got;
    shared.insert({rows[i].name, rows[j].name});
  }
  // The failure rows, one at a time over cleared states.
  for (size_t i = 0; i < rows.size(); i++) {
    if (rows[i].field_type != DR_FIELD_FAIL) continue;
    memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
    HV(VREKSetDatai)(h[i], FAIL_STAT_TIME);
    for (size_t j = 0; j < rows.size(); j++)
      if (j != i && rows[j].field_type == DR_FIELD_FAIL && HV(VREKGetDatai)(h[j]) != 0)
        shared.insert({rows[i].name, rows[j].name});
  }
  const char* v = "sim/graphics/view/";
  const char* o = "sim/operation/override/";
  const char* n = "sim/private/net_disables/";
  std::set<std::set<std::string>> expected = {
      {"sim/flightmodel/forces/vs", "sim/flightmodel/position/local_vz"},
      {"sim/flightmodel/forces/ve", "sim/flightmodel/position/local_vx"},
      {"sim/physics/earth_temp_c", "sim/weather/temperature_sealevel_c"},
      {"sim/physics/g_sealevel", "sim/weather/gravity_mss"},
      {"sim/aircraft/controls/acf_trq_max_eng", "sim/aircraft/controls/acf_trq_max_prp"},
      {"sim/aircraft/overflow/acf_wing_tilt_ptch", "sim/flightmodel/misc/wing_tilt_ptch"},
      {"sim/aircraft/overflow/acf_wing_tilt_roll", "sim/flightmodel/misc/wing_tilt_roll"},
      {"sim/aircraft/overflow/acf_has_radar", "sim/cockpit/misc/has_radar"},
      {"sim/operation/failures/rel_fc_thr", "sim/operation/failures/rel_throt_now"},
  };
  const char* camera[][2] = {{"x", "view_x"}, {"y", "view_y"}, {"z", "view_z"},
                             {"the", "view_pitch"}, {"phi", "view_roll"}, {"psi", "view_heading"}};
  for (auto& c : camera) expected.insert({std::string("sim/private/camera/") + c[0], std::string(v) + c[1]});
  const char* net[][2] = {{"rawjoy", "override_joystick"}, {"astab", "override_artstab"},
                          {"flightcon", "override_flightcontrol"}, {"gearbrake", "override_gearbrake"},
                          {"nav_NC", "override_navneedles"}, {"nav_ADF", "override_adf"},
                          {"nav_DME", "override_dme"}, {"nav_GPS", "override_gps"},
                          {"nav_FD", "override_flightdir"}, {"camera", "override_camera"},
                          {"annuns", "override_annunciators"}};
  for (auto& c : net) expected.insert({std::string(n) + c[0], std::string(o) + c[1]});
  EXPECT_EQ(shared, expected);
}

// The names registered more than once, and the first registration is the
// one found.
TEST_F(DataRefSweep, NamesRegisteredTwice) {
  std::map<std::string, int> seen;
  for (const auto& r : swept_rows()) seen[r.name]++;
  std::vector<std::string> twice;
  for (auto& [name, count] : seen)
    if (count > 1) twice.push_back(name);
  std::string list;
  for (auto& t : twice) list += t + "\n";
  printf("names registered twice: %zu\n%s", twice.size(), list.c_str());
  EXPECT_EQ(twice, std::vector<std::string>{});
}

}  // namespace

namespace {

VREKDataRef found(const char* name) {
  VREKDataRef h = HV(VREKFindDataRef)(name);
  EXPECT_NE(h, nullptr) << name;
  return h;
}

// The cases of the tables themselves.
TEST_F(DataRefSweep, TableCases) {
  // Another aircraft's flaps, by slot.
  HV(VREKSetDataf)(found("sim/multiplayer/position/plane1_flap_ratio"), 0.75f);
  EXPECT_EQ(flt[1].fla1_rat, 0.75f);
  HV(VREKSetDataf)(found("sim/multiplayer/position/plane9_flap_ratio2"), 0.25f);
  EXPECT_EQ(flt[9].fla2_rat, 0.25f);
  EXPECT_EQ(flt[9].fla1_rat, 0.0f);
  // The region's size: the references' own copies.
  EXPECT_EQ(HV(VREKGetDatai)(found("sim/graphics/scenery/earth_lat_loaded")), 2);
  EXPECT_EQ(HV(VREKGetDatai)(found("sim/graphics/scenery/earth_lon_loaded")), 3);
  EXPECT_EQ(HV(VREKGetDatai)(found("sim/graphics/scenery/mars_lat_loaded")), 6);
  VREKDataRef mars_lon = found("sim/graphics/scenery/mars_lon_loaded");
  EXPECT_EQ(HV(VREKGetDatai)(mars_lon), 9);
  HV(VREKSetDatai)(mars_lon, 12);
  EXPECT_EQ(HV(VREKGetDatai)(mars_lon), 12);
  EXPECT_EQ(lon_secs[1], 9);
  HV(VREKSetDatai)(mars_lon, 9);
  // The weapon count, whatever the aircraft.
  EXPECT_EQ(HV(VREKGetDatai)(found("sim/weapons/weapon_count")), 25);
  clear_acf(0);
  // One failure of one engine.
  memset(flt[0].fail_stat, FAIL_STAT_MTBF, sizeof flt[0].fail_stat);
  VREKDataRef engfai0 = found("sim/operation/failures/rel_engfai0");
  HV(VREKSetDatai)(engfai0, FAIL_STAT_FAILED);
  EXPECT_EQ(flt[0].fail_stat[376], FAIL_STAT_FAILED);
  for (int id : {375, 377, 378, 379}) EXPECT_EQ(flt[0].fail_stat[id], FAIL_STAT_MTBF) << id;
  EXPECT_EQ(HV(VREKGetDatai)(engfai0), 6);
  // The radar, as float and as int.
  veh[0].has_radar = 1;
  EXPECT_EQ(HV(VREKGetDataf)(found("sim/cockpit/misc/has_radar")), 1.0f);
  EXPECT_EQ(HV(VREKGetDatai)(found("sim/aircraft/overflow/acf_has_radar")), 1);
  // Another aircraft in slot 0: the addresses taken at registration still
  // reach its body and airfoil records.
  clear_acf(0);
  veh[0].part[0].cd = 0.031f;
  veh[0].afl[0].Lpow = 1.75f;
  EXPECT_EQ(HV(VREKGetDataf)(found("sim/aircraft/bodies/acf_fuse_cd")), 0.031f);
  EXPECT_EQ(HV(VREKGetDataf)(found("sim/airfoils/afl_Lpow")), 1.75f);
  // Fixed wing records, whatever the layout.
  flt[0].wing[9].ail1_def  = -4.0f;
  flt[0].wing[10].ail1_def = 5.0f;
  EXPECT_EQ(HV(VREKGetDataf)(found("sim/flightmodel/controls/lail1def")), -4.0f);
  EXPECT_EQ(HV(VREKGetDataf)(found("sim/flightmodel/controls/rail1def")), 5.0f);
  // A second name.
  HV(VREKSetDataf)(found("sim/flightmodel/position/local_vx"), 33.0f);
  EXPECT_EQ(HV(VREKGetDataf)(found("sim/flightmodel/forces/ve")), 33.0f);
}

// The cases of registration and the generic accessors.
TEST_F(DataRefSweep, AccessorCases) {
  flt[0].dob_lat = 34.095352123456;
  VREKDataRef lat = found("sim/flightmodel/position/latitude");
  EXPECT_EQ(HV(VREKGetDataf)(lat), (float)34.095352123456);
  HV(VREKSetDataf)(lat, 47.5f);
  EXPECT_EQ(flt[0].dob_lat, 47.5);
  VREKDataRef local_x = found("sim/flightmodel/position/local_x");
  HV(VREKSetDatad)(local_x, 1.0);
  EXPECT_EQ(HV(VREKGetDataf)(local_x), 1.0f);
  EXPECT_EQ(HV(VREKGetDatai)(local_x), 0);  // no int accessor
}

}  // namespace

namespace {
float SweepPluginValue(void* refcon) { return *(float*)refcon; }
}  // namespace

// The unload and reload of all plug-ins: the simulator's references keep
// their handles; a plug-in's reference and shared item are gone, and the
// item starts again at its first size when shared anew.
TEST_F(DataRefSweep, SimulatorReferencesOutliveAReloadOfThePlugins) {
  VREKDataRef com1   = found("sim/cockpit/radios/com1_freq_hz");
  static float value = 3.0f;
  VREKDataRef  mine  = nullptr;
  bound_relay([&] {
    mine = HV(VREKRegisterDataAccessor)("test/plugin/value", 2, 1, nullptr, nullptr, SweepPluginValue, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        &value, &value);
    HV(VREKShareData)("test/plugin/shared", 16, nullptr, nullptr);
  });
  int32_t four[4] = {1, 2, 3, 4};
  HV(VREKSetDatavi)(HV(VREKFindDataRef)("test/plugin/shared"), four, 0, 4);
  EXPECT_EQ(HV(VREKGetDataf)(mine), 3.0f);
  app_path = BoundVrek::get().folder();
  HV(VREKReloadPlugins)();
  HV(VREKEventHook)(0, 1.0f, 0.0f, 0, 0);  // the next frame reloads
  EXPECT_EQ(HV(VREKIsDataRefGood)(mine), 0);
  EXPECT_EQ(HV(VREKGetDataf)(mine), 0.0f);
  EXPECT_EQ(HV(VREKFindDataRef)("test/plugin/shared"), nullptr);
  EXPECT_EQ(HV(VREKFindDataRef)("sim/cockpit/radios/com1_freq_hz"), com1);
  HV(VREKSetDatai)(com1, 12345);
  EXPECT_EQ(nav.Cfreq[0], 12345);
  bound_relay([&] { HV(VREKShareData)("test/plugin/shared", 16, nullptr, nullptr); });
  EXPECT_EQ(HV(VREKGetDatavi)(HV(VREKFindDataRef)("test/plugin/shared"), nullptr, 0, 0), 1);
}
