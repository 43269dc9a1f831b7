// The computed built-in references through the bound manager: the view and
// cloud numbers, the autopilot state and its key presses, the switches, the
// true and magnetic headings, the throttle override, the panel scroll, the
// record walks, the engine ratios, the path override and the packed
// airfoil names.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "pluginhost/TolvDataRefs.h"
#include "pluginhost/TolvPluginSeams.h"
#include "pluginmgr/VREKGraphics.h"
#include "flightmodel/wind.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "support/test_support.h"
#include "dataref_host.h"

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function; a failed
// lookup is reported with its name and the null handle still goes to the caller.
VREKDataRef cp_ref(const char* name) {
  VREKDataRef h = HV(VREKFindDataRef)(name);
  EXPECT_NE(h, nullptr) << name;
  return h;
}
// These four look the name up afresh on each call, so a misspelt name is reported by cp_ref and
// not just seen as a wrong value.
int   cp_geti(const char* n) { return HV(VREKGetDatai)(cp_ref(n)); }
void  cp_seti(const char* n, int v) { HV(VREKSetDatai)(cp_ref(n), v); }
float cp_getf(const char* n) { return HV(VREKGetDataf)(cp_ref(n)); }
void  cp_setf(const char* n, float v) { HV(VREKSetDataf)(cp_ref(n), v); }

// The override arrays are saved and zeroed before each test and put back after it, so a test may
// start from "no override" and write slots freely.
class DataRefComputed : public ::testing::Test {
 protected:
  void SetUp() override {
    BoundVrek::get();
    test_reset_records();
    // The copy has to come before the memset below. It takes sizeof path_, ten int32_t, so the
    // global arrays must hold at least ten entries even though the public reference reaches only
    // eight.
    memcpy(path_, sPlanePathOverride, sizeof path_);
    memcpy(ai_, sPlaneAIOverride, sizeof ai_);
    memset(sPlanePathOverride, 0, sizeof path_);
    memset(sPlaneAIOverride, 0, sizeof ai_);
  }
  void TearDown() override {
    memcpy(sPlanePathOverride, path_, sizeof path_);
    memcpy(sPlaneAIOverride, ai_, sizeof ai_);
    // These two go back to a fixed zero, not to a saved value; the switch and panel scroll tests
    // change them.
    skyc.cockpit_lites_on_priv = 0;
    zoom.Pscroll_pix           = 0.0f;
  }
  int32_t path_[10], ai_[10];
};

}  // namespace

TEST_F(DataRefComputed, ViewAndCloudNumbers) {
  // Each row is read first and written second, on the same starting view. The two number sets do
  // not map one to one: 1503 reads as 1001, while writing 1002 ends at 1503. Numbers may also pass
  // unchanged, as 1541 does on reading and 1003 on writing.
  struct Case {
    int sim_before, pub_read, pub_write, sim_after;
  } views[] = {{1503, 1001, 1002, 1503}, {1500, 1000, 1003, 1003}, {1517, 1015, 1015, 1517},
               {1541, 1541, 1024, 1526}};
  for (const Case& c : views) {
    ren.view_type_act = c.sim_before;
    EXPECT_EQ(cp_geti("sim/graphics/view/view_type"), c.pub_read) << c.sim_before;
    cp_seti("sim/graphics/view/view_type", c.pub_write);
    EXPECT_EQ(ren.view_type_act, c.sim_after) << c.pub_write;
  }
  // Cloud types are translated both ways: the stored 3 reads as 5 and a written 2 is stored as 4,
  // while 7 is stored as it is. The index picks the layer, so the write to layer 1 must leave
  // layer 0 at 7.
  atm.cld_type[0] = 3;
  EXPECT_EQ(cp_geti("sim/weather/cloud_type[0]"), 5);
  cp_seti("sim/weather/cloud_type[0]", 5);
  EXPECT_EQ(atm.cld_type[0], 3);
  cp_seti("sim/weather/cloud_type[0]", 7);
  EXPECT_EQ(atm.cld_type[0], 7);
  cp_seti("sim/weather/cloud_type[1]", 2);
  EXPECT_EQ(atm.cld_type[1], 4);
  EXPECT_EQ(atm.cld_type[0], 7);
  // external views, the weapon view and the screens
  ren.wpn_to_track = -1;
  // View 1500 with top_win 0 and wpn_to_track -1 is the one combination here that reads 0. The
  // checks below change the view, the window and the weapon one at a time, and each alone must
  // turn the answer to 1.
  mnw.top_win      = 0;
  ren.view_type_act = 1541;
  EXPECT_EQ(cp_geti("sim/graphics/view/view_is_external"), 1);
  ren.view_type_act = 1500;
  EXPECT_EQ(cp_geti("sim/graphics/view/view_is_external"), 0);
  mnw.top_win = 5;
  EXPECT_EQ(cp_geti("sim/graphics/view/view_is_external"), 1);
  mnw.top_win      = 0;
  ren.wpn_to_track = 2;
  EXPECT_EQ(cp_geti("sim/graphics/view/view_is_external"), 1);
  cp_seti("sim/graphics/view/view_is_external", 0);  // read only
  EXPECT_EQ(ren.wpn_to_track, 2);
}

TEST_F(DataRefComputed, AutopilotStateAndItsKeys) {
  // Each active mode contributes the bit of its slot less 10: throttle mode 10 gives bit 0 (1) and
  // altitude mode 13 gives bit 3 (8), together 9.
  nav.mode_thro = 10;
  nav.mode_alt_ = 13;
  EXPECT_EQ(cp_geti("sim/cockpit/autopilot/autopilot_state"), 9);
  // Command slots 9 to 23 bound to their own keys: a write presses them.
  memset(mnw.key, 0, sizeof mnw.key);
  mnw.top_win = 0;
  // Slots 9 to 23 get the distinct letters 'a' to 'o', so one key press can match only one of
  // these slots.
  for (int slot = 9; slot <= 23; slot++) mnw.key[slot] = (char)('a' + slot - 9);
  cp_seti("sim/cockpit/autopilot/autopilot_state", 0);  // slot 9: everything off
  EXPECT_EQ(nav.mode_thro, AP_OFF);
  EXPECT_EQ(nav.mode_alt_, AP_OFF);
  EXPECT_EQ(cp_geti("sim/cockpit/autopilot/autopilot_state"), 0);
  cp_seti("sim/cockpit/autopilot/autopilot_state", 3);  // slots 10 and 11
  EXPECT_EQ(nav.mode_thro, 10);
  EXPECT_EQ(nav.mode_hdng, 11);
  EXPECT_EQ(cp_geti("sim/cockpit/autopilot/autopilot_state"), 3);
  // 512 is bit 9, which by the same counting would be slot 19. That slot does have a key ('k'), so
  // it is the write that must ignore the bit, not a missing key.
  cp_seti("sim/cockpit/autopilot/autopilot_state", 512);  // presses nothing
  EXPECT_EQ(cp_geti("sim/cockpit/autopilot/autopilot_state"), 3);
  // a slot without a key presses nothing (not every unbound slot)
  mnw.key[10] = 0;
  cp_seti("sim/cockpit/autopilot/autopilot_state", 1);
  EXPECT_EQ(nav.mode_thro, 10);
}

TEST_F(DataRefComputed, SwitchesAndLights) {
  // The reference is an on/off view of a mode with more values: 5 is stored as mode 2 and reads
  // back as 1.
  cp_seti("sim/cockpit/pressure/bleed_air_on", 5);
  EXPECT_EQ(stg.bleed_air_mode, 2);
  EXPECT_EQ(cp_geti("sim/cockpit/pressure/bleed_air_on"), 1);
  cp_seti("sim/cockpit/pressure/bleed_air_on", 0);
  EXPECT_EQ(stg.bleed_air_mode, 0);
  // The sense is inverted between the two sides: a public 0 is stored as map_mode_is_HSI 1 and
  // must be turned back on reading.
  cp_seti("sim/cockpit/switches/EFIS_map_mode", 0);
  EXPECT_EQ(nav.map_mode_is_HSI, 1);
  EXPECT_EQ(cp_geti("sim/cockpit/switches/EFIS_map_mode"), 0);
  stg.tran_alpha = 0.2f;
  EXPECT_EQ(cp_geti("sim/cockpit/radios/transponder_light"), 0);
  stg.tran_alpha = 0.5f;
  EXPECT_EQ(cp_geti("sim/cockpit/radios/transponder_light"), 1);
  stg.tran_alpha = 0.3f;  // 0.3f lies just above the double 0.3
  EXPECT_EQ(cp_geti("sim/cockpit/radios/transponder_light"), 1);
  skyc.cockpit_lites_on_priv = 1;
  EXPECT_EQ(cp_geti("sim/cockpit/electrical/cockpit_lights_on"), 1);
  // 0.625 is exact in binary, so the equality below needs no tolerance.
  skyc.lite_rat_on_priv = 0.625f;
  EXPECT_EQ(cp_getf("sim/graphics/scenery/percent_lights_on"), 0.625f);
  zoom.Pscroll_mode = 1;
  cp_seti("sim/graphics/misc/current_scroll_mode", 2);
  EXPECT_EQ(zoom.Pscroll_mode, 2);
  // Here ten slots are reachable, unlike override_planepath with its eight. Writing 1 gives
  // update_type 3, and writing 0 brings it back to 1.
  for (int n = 0; n < 10; n++) {
    cp_seti(("sim/private/net_disables/ai_loc[" + std::to_string(n) + "]").c_str(), 1);
    EXPECT_EQ(flt[n].update_type, 3) << n;
  }
  cp_seti("sim/private/net_disables/ai_loc[2]", 0);
  EXPECT_EQ(flt[2].update_type, 1);
  EXPECT_EQ(cp_geti("sim/private/net_disables/ai_loc[2]"), 0);
}

TEST_F(DataRefComputed, HeadingsPressuresAndSpeeds) {
  // The fields hold magnetic headings and the references true ones: a write adds mag_var, a read
  // subtracts it. With -10, a true 90 is stored as 80, and a stored 45 reads as 45 - (-10) = 55.
  env.mag_var = -10.0f;
  cp_setf("sim/cockpit/autopilot/heading", 90.0f);
  EXPECT_EQ(nav.hdg_hold_mag[0], 80.0f);
  EXPECT_EQ(cp_getf("sim/cockpit/autopilot/heading"), 90.0f);
  cp_setf("sim/cockpit/radios/nav2_obs_degt", 200.0f);
  EXPECT_EQ(nav.OBS_mag[1][0], 190.0f);
  nav.sel_crs_mag[4][0] = 45.0f;
  EXPECT_EQ(cp_getf("sim/cockpit/gps/course"), 55.0f);
  // The indexed name sets one wind layer and converts to magnetic; the name without an index, read
  // further down, is a different reference.
  cp_setf("sim/weather/wind_direction_degt[2]", 270.0f);
  EXPECT_EQ(atm.set_wind_dir_mag[2], 260.0f);
  // The conversion factors are set by hand because the expected numbers rest on them: 29.92 *
  // 3386.389 is about 101320.8.
  con.pasto_hg = 1.0f / 3386.389f, con.hg_topas = 3386.389f;
  cp_setf("sim/weather/barometer_sealevel_inhg", 29.92f);
  EXPECT_NEAR(con.sl_P_pas, 101320.8f, 1.0f);
  EXPECT_NEAR(cp_getf("sim/weather/barometer_sealevel_inhg"), 29.92f, 1e-4f);
  // The field is in feet per minute and the reference in metres per second: 5.08 * 196.85 is about
  // 1000.
  con.fpmtomsc = 0.00508f, con.msctofpm = 196.85f;
  cp_setf("sim/flightmodel/position/vh_ind", 5.08f);
  EXPECT_NEAR(flt[0].ind_vvi_fpm[0], 1000.0f, 0.1f);
  // Both values come back as stored: the direction is already true, so mag_var is not applied, and
  // the speed stays 7.0 with no unit change.
  wind.final_dir_true = 123.0f, wind.final_spd_msc = 7.0f;
  EXPECT_EQ(cp_getf("sim/weather/wind_direction_degt"), 123.0f);
  EXPECT_EQ(cp_getf("sim/weather/wind_speed_kt"), 7.0f);
  cp_setf("sim/weather/wind_speed_kt", 50.0f);  // read only
  EXPECT_EQ(wind.final_spd_msc, 7.0f);
}

TEST_F(DataRefComputed, ThrottleOverride) {
  veh[0].num_engines = 2;
  net.getting_thro   = 0;
  // A write raises getting_thro and copies the value to the first num_engines engines, so with two
  // engines the third keeps 0.
  cp_setf("sim/flightmodel/engine/ENGN_thro_override", 0.5f);
  EXPECT_EQ(net.getting_thro, 1);
  EXPECT_EQ(flt[0].engn[0].thro_use, 0.5f);
  EXPECT_EQ(flt[0].engn[1].thro_use, 0.5f);
  EXPECT_EQ(flt[0].engn[2].thro_use, 0.0f);
  EXPECT_EQ(cp_getf("sim/flightmodel/engine/ENGN_thro_override"), 0.5f);
  // A negative value ends the override: it clears the flag but leaves the throttles at their last
  // setting instead of storing -2.
  cp_setf("sim/flightmodel/engine/ENGN_thro_override", -2.0f);
  EXPECT_EQ(net.getting_thro, 0);
  EXPECT_EQ(flt[0].engn[1].thro_use, 0.5f);
  veh[0].num_engines = 40;  // at most the 8 engines an aircraft has
  cp_setf("sim/flightmodel/engine/ENGN_thro_override", 0.25f);
  EXPECT_EQ(flt[0].engn[7].thro_use, 0.25f);
}

TEST_F(DataRefComputed, PanelScrollSlot) {
  for (int s = 0; s < 9; s++) {
    // Each slot gets its own upper limit, 100 to 900, so the value read tells which slot was
    // chosen. CTR is 10 and the later scroll is 30, so the default and current positions cannot be
    // confused.
    zoom.Pscroll_UP[s]  = 100.0f * (float)(s + 1);
    zoom.Pscroll_DN[s]  = 0.0f;
    zoom.Pscroll_CTR[s] = 10.0f;
    ren.view_bmp_avail[s] = 1;
  }
  // The lights matter for view 1500, which moves from slot 0 to slot 8 when lit; view 1541 stays
  // at slot 0 even when lit. Several views share a slot, such as 1506 and 1513.
  struct Case {
    int  view;
    bool lit;
    int  slot;
  } cases[] = {{1500, false, 0}, {1500, true, 8}, {1506, false, 1}, {1513, false, 1}, {1508, false, 2},
               {1510, false, 3}, {1511, false, 4}, {1509, false, 5}, {1507, false, 6}, {1505, false, 7},
               {1512, false, 7}, {1541, true, 0}};
  for (const Case& c : cases) {
    ren.view_type_act          = c.view;
    skyc.cockpit_lites_on_priv = c.lit;
    // Positions are measured down from the slot's upper limit. For slot 0 the default is 100 - 10
    // = 90, a scroll of 30 reads as 70, and writing 40 stores 100 - 40 = 60.
    EXPECT_EQ(cp_getf("sim/graphics/misc/default_scroll_pos"), 100.0f * (float)(c.slot + 1) - 10.0f) << c.view;
    zoom.Pscroll_pix = 30.0f;
    EXPECT_EQ(cp_getf("sim/graphics/misc/current_scroll_pos"), 100.0f * (float)(c.slot + 1) - 30.0f) << c.view;
    cp_setf("sim/graphics/misc/current_scroll_pos", 40.0f);
    EXPECT_EQ(zoom.Pscroll_pix, 100.0f * (float)(c.slot + 1) - 40.0f) << c.view;
  }
}

TEST_F(DataRefComputed, RecordWalks) {
  // acf_s from wing 2: that wing's ten element areas
  for (int w = 0; w < 56; w++)
    for (int e = 0; e < 10; e++) veh[0].wing[w].el_s[e] = (float)(w * 100 + e);
  float areas[10];
  // The offset counts wings while the count is in single values: offset 2 with 10 values gives 200
  // to 209.
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/aircraft/parts/acf_s"), areas, 2, 10), 10);
  for (int e = 0; e < 10; e++) EXPECT_EQ(areas[e], 200.0f + e);
  // sizes
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/airfoils/afl_cl"), nullptr, 0, 0), 210532);
  // A null buffer asks for the size. The walk covers 73 records of 40 bytes, 2920, which is more
  // than the 56 wings an aircraft has.
  EXPECT_EQ(HV(VREKGetDatab)(cp_ref("sim/aircraft/parts/acf_Rafl0"), nullptr, 0, 0), 2920);
  // downwash per wing
  for (int w = 0; w < 56; w++)
    for (int e = 0; e < 10; e++) flt[0].wing[w].downwash_deg[e] = (float)(w + e * 0.01);
  // 730 is 73 records of ten. The -1 fill shows that the 17 records past wing 55 are really
  // written as 0 and not skipped.
  std::vector<float> down(730, -1.0f);
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/flightmodel/parts/downwash_deg"), down.data(), 0, 730), 730);
  for (int w = 0; w < 73; w++)
    for (int e = 0; e < 10; e++)
      EXPECT_EQ(down[w * 10 + e], w < 56 ? (float)(w + e * 0.01) : 0.0f) << w << " " << e;
  // int walks write, the flight-model walks do not
  std::vector<int> ail(20, 1);
  // Twenty values from wing 3 fill wings 3 and 4 exactly, so wing 5 must stay untouched.
  HV(VREKSetDatavi)(cp_ref("sim/aircraft/parts/acf_ail1"), ail.data(), 3, 20);
  EXPECT_EQ(veh[0].wing[3].ail1[0], 1);
  EXPECT_EQ(veh[0].wing[4].ail1[9], 1);
  EXPECT_EQ(veh[0].wing[5].ail1[0], 0);
  float nine = 9.0f;
  HV(VREKSetDatavf)(cp_ref("sim/flightmodel/parts/downwash_deg"), &nine, 0, 1);
  EXPECT_EQ(flt[0].wing[0].downwash_deg[0], 0.0f);
  // the two Q_centroid_MULT names read the same values
  flt[0].wing[1].Q_centroid_MULT[2] = 0.5f;
  // There are four values per wing here, so element 2 of wing 1 lands at 1 * 4 + 2 = 6.
  float q1[8], q2[8];
  HV(VREKGetDatavf)(cp_ref("sim/flightmodel/misc/Q_centroid_MULT"), q1, 0, 8);
  HV(VREKGetDatavf)(cp_ref("sim/flightmodel/parts/Q_centroid_MULT"), q2, 0, 8);
  EXPECT_EQ(q1[6], 0.5f);
  EXPECT_EQ(memcmp(q1, q2, sizeof q1), 0);
  // the door geometry walks 480 values and answers at most 120
  std::vector<float> geo(480, -1.0f);
  // The last value of the walk: ten doors of 4 * 4 * 3 = 48 values, and 9 * 48 + 3 * 12 + 3 * 3 +
  // 2 = 479. It arrives although the call answers 120, so the return value is not the number of
  // values filled in.
  veh[0].door[9].geo[3][3][2] = 2.5f;
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/aircraft/gear/acf_gear_door_geo"), geo.data(), 0, 480), 120);
  EXPECT_EQ(geo[479], 2.5f);
  // records past the aircraft's wings read 0 and take no writes; bad
  // offsets and counts reach nothing
  std::vector<float> tail(20, 3.0f);
  // Wing 55 is the last one, so the first ten values land there and the other ten have no record
  // to go to. The read still counts all 20 and gives 0 for the second half.
  HV(VREKSetDatavf)(cp_ref("sim/aircraft/parts/acf_mac"), tail.data(), 55, 20);
  EXPECT_EQ(veh[0].wing[55].mac[9], 3.0f);
  float got[20];
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/aircraft/parts/acf_mac"), got, 55, 20), 20);
  EXPECT_EQ(got[9], 3.0f);
  EXPECT_EQ(got[10], 0.0f);
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/aircraft/parts/acf_mac"), got, -1, 20), 0);
  // Offsets up to 72 are within the walk, even where they read 0; 73 is the first one refused.
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/aircraft/parts/acf_mac"), got, 73, 20), 0);
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/aircraft/parts/acf_mac"), got, 0, -3), 0);
  HV(VREKSetDatavf)(cp_ref("sim/aircraft/parts/acf_mac"), tail.data(), -1, 20);
  HV(VREKSetDatavf)(cp_ref("sim/aircraft/parts/acf_mac"), tail.data(), 0, -20);
  EXPECT_EQ(veh[0].wing[0].mac[0], 0.0f);
}

TEST_F(DataRefComputed, EngineRatios) {
  // Engine values are published as a fraction of the aircraft's maximum: engine 6 holds 600, which
  // reads as 600 / 1000 = 0.6.
  veh[0].max_EGT = 1000.0f;
  for (int e = 0; e < 8; e++) flt[0].engn[e].EGT = 100.0f * (float)e;
  float b[4] = {-1, -1, -1, -1};
  // Four values are asked for from engine 6, but only engines 6 and 7 exist. The answer is 2 and
  // the rest of the buffer keeps its -1.
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/flightmodel/engine/ENGN_EGT"), b, 6, 4), 2);
  EXPECT_EQ(b[0], 0.6f);
  EXPECT_EQ(b[1], 0.7f);
  EXPECT_EQ(b[2], -1.0f);
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/flightmodel/engine/ENGN_EGT"), nullptr, 0, 0), 8);
  float half = 0.5f;
  // Writing multiplies by the same maximum: 0.5 * 1000 is stored as 500.
  HV(VREKSetDatavf)(cp_ref("sim/flightmodel/engine/ENGN_EGT"), &half, 3, 1);
  EXPECT_EQ(flt[0].engn[3].EGT, 500.0f);
  // a zero maximum reads 0, not infinity
  veh[0].max_OILT       = 0.0f;
  flt[0].engn[0].OILT   = 90.0f;
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/flightmodel/engine/ENGN_oil_temp"), b, 0, 1), 1);
  EXPECT_EQ(b[0], 0.0f);
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/flightmodel/engine/ENGN_ITT"), b, -2, 4), 0);
  EXPECT_EQ(HV(VREKGetDatavf)(cp_ref("sim/flightmodel/engine/ENGN_ITT"), b, 9, 4), 0);
}

TEST_F(DataRefComputed, PathOverride) {
  // The array is set directly here, so the control state follows only after the explicit
  // ResyncPlaneControl call. A write through the reference, below, must update both by itself.
  sPlanePathOverride[4] = 1;
  ResyncPlaneControl(4);
  ASSERT_EQ(flt[4].update_type, 3);
  // Written from slot 3, the pair takes slot 3 over and releases slot 4 in a single call.
  int on_off[2] = {1, 0};
  HV(VREKSetDatavi)(cp_ref("sim/operation/override/override_planepath"), on_off, 3, 2);
  EXPECT_EQ(sPlanePathOverride[3], 1);
  EXPECT_EQ(flt[3].update_type, 3);
  EXPECT_EQ(sPlanePathOverride[4], 0);
  EXPECT_EQ(flt[4].update_type, 1);
  int back[8];
  EXPECT_EQ(HV(VREKGetDatavi)(cp_ref("sim/operation/override/override_planepath"), back, 0, 8), 8);
  EXPECT_EQ(back[3], 1);
  EXPECT_EQ(HV(VREKGetDatavi)(cp_ref("sim/operation/override/override_planepath"), back, 6, 8), 2);
  // slots 8 and 9 lie outside the array
  const int slot8 = flt[8].update_type;
  int ones[4] = {1, 1, 1, 1};
  // Of the four values from slot 6, those for slots 6 and 7 land and the other two are dropped.
  HV(VREKSetDatavi)(cp_ref("sim/operation/override/override_planepath"), ones, 6, 4);
  EXPECT_EQ(sPlanePathOverride[7], 1);
  EXPECT_EQ(sPlanePathOverride[8], 0);
  EXPECT_EQ(flt[8].update_type, slot8);
}

TEST_F(DataRefComputed, PackedAirfoilNames) {
  strcpy(veh[0].wing[0].Rafl0, "NACA 2412");
  strcpy(veh[0].wing[1].Rafl0, "");
  memset(veh[0].wing[2].Rafl0, 'Z', 40);  // fills all 40 bytes: no zero
  strcpy(veh[0].wing[3].Rafl0, "R3");
  std::vector<char> b(64, '#');
  VREKDataRef names = cp_ref("sim/aircraft/parts/acf_Rafl0");
  // Names are packed end to end, each with its closing zero. "NACA 2412" takes bytes 0 to 9, the
  // empty name is the zero at 10, the forty Zs fill 11 to 50 with no zero after them, and "R3"
  // starts at 51.
  EXPECT_EQ(HV(VREKGetDatab)(names, b.data(), 0, 64), 64);
  EXPECT_EQ(std::string(b.data()), "NACA 2412");
  EXPECT_EQ(b[10], 0);                          // wing 1: empty
  EXPECT_EQ(std::string(b.data() + 11, 40), std::string(40, 'Z'));
  EXPECT_EQ(std::string(b.data() + 51), "R3");
  // a write in the same form
  const char packed[] = "ABC\0\0XY";
  HV(VREKSetDatab)(names, (void*)packed, 1, sizeof packed);
  EXPECT_STREQ(veh[0].wing[1].Rafl0, "ABC");
  EXPECT_STREQ(veh[0].wing[2].Rafl0, "");
  EXPECT_STREQ(veh[0].wing[3].Rafl0, "XY");
  // 40 bytes without a zero: the field still ends in one
  std::vector<char> full(45, 'Q');
  // Wing 5 uses up 40 of the 45 bytes but keeps 39, its last byte becoming the zero; the 41st byte
  // starts wing 6.
  HV(VREKSetDatab)(names, full.data(), 5, 45);
  EXPECT_EQ(strlen(veh[0].wing[5].Rafl0), 39u);
  EXPECT_EQ(veh[0].wing[6].Rafl0[0], 'Q');
  EXPECT_EQ(HV(VREKGetDatab)(names, b.data(), 73, 4), 0);
  EXPECT_EQ(HV(VREKGetDatab)(names, b.data(), -1, 4), 0);
}

// Plug-in text through the manager, as the relay plug-in draws it: the
// interface ids take code 101 (102 for id 4) until the plug-in writes 1 to
// the proportional switch, then 100; the legacy ids keep their own codes.
// A null wrap width is none (10000); numbers go the same way.
namespace {
// Kept at namespace level because record_text receives only the call itself and has no argument
// through which to reach a test's local list.
std::vector<PluginTextCall> s_text_calls;
void                        record_text(const PluginTextCall& c) { s_text_calls.push_back(c); }
}  // namespace

TEST_F(DataRefComputed, PluginTextCodesFollowTheProportionalSwitch) {
  // Font 2 goes from code 101 to 100 with the switch and font 4 from 102 to 100, while the legacy
  // font 6 stays at 110 in both positions. The two rows with a width show that it is passed on
  // unchanged.
  struct Case {
    int   font, wrap_in;  // wrap_in -1: a null wrap width
    int   proportional;   // the switch as the plug-in wrote it
    int   legacy, code;
    float wrap;
  } cases[] = {
      {2, -1, 0, 0, 101, 10000.0f}, {4, -1, 0, 0, 102, 10000.0f}, {6, -1, 0, 1, 110, 10000.0f},
      {6, 120, 0, 1, 110, 120.0f},  {2, -1, 1, 0, 100, 10000.0f}, {4, 80, 1, 0, 100, 80.0f},
      {6, -1, 1, 1, 110, 10000.0f}, {17, -1, 1, 1, 103, 10000.0f},
  };
  TolvP_test_bind_text_recorder(record_text);
  for (const Case& c : cases) {
    s_text_calls.clear();
    bound_relay([&] {
      // Written for every row, zeros included, so no row depends on the switch left by the one
      // before.
      HV(VREKSetDatai)(HV(VREKFindDataRef)("sim/graphics/misc/use_proportional_fonts"), c.proportional);
      float   rgb[3] = {1, 1, 1};
      int32_t wrap   = c.wrap_in;
      HV(VREKDrawString)(rgb, 10, 20, "abc", c.wrap_in < 0 ? nullptr : &wrap, c.font);
      HV(VREKDrawNumber)(rgb, 30, 40, 12.5, 4, 1, 1, c.font);
    });
    // An ASSERT, because the checks below index both entries: the string is recorded first and the
    // number second.
    ASSERT_EQ(s_text_calls.size(), 2u) << "font " << c.font;
    for (const PluginTextCall& t : s_text_calls) {
      EXPECT_EQ(t.legacy, c.legacy) << "font " << c.font;
      EXPECT_EQ(t.code, c.code) << "font " << c.font << " proportional " << c.proportional;
    }
    EXPECT_EQ(s_text_calls[0].wrap, c.wrap) << "font " << c.font;
    EXPECT_EQ(s_text_calls[0].x, 10.0f);
    EXPECT_EQ(s_text_calls[1].y, 40.0f);
  }
  // The fixture's TearDown covers neither the recorder nor the font switch, so both are put back
  // here for later tests.
  TolvP_test_bind_text_recorder(nullptr);
  gPropFontsSDK = 0;
}
