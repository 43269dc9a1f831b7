// atc_fixture.h -- the air-traffic-control tests' records: every global the
// controller reads reset around each test, small in-memory airport and aid
// tables, and the spoken text read back from stl.verbal_string.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_veh.h"
#include "nav/DO_ATC.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "support/test_support.h"

class AtcFixture : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    clear_tables();
    env = {};
    atm = {};
    set_unit_factors();
    set_planet_specs(0);
    con.sl_P_pas    = 101325.0f;  // ISA sea level
    con.sl_T_cel    = 15.0f;
    atm.vis_rep     = 40000.0f;
    atc             = {};
    fpl             = {};
    stl.verbal_string.clear();
    mnw.voice_avail = 0;  // the text only; speech has its own tests
    TEXT_copy(atc.callsign_for_us, "Cessna");
    TEXT_copy(veh[0].tailnum, "N172SP");
    apt_lcl_max = -1;
    SYS_test_rand_reset();
    ATC_test_set_metar(nullptr);
  }
  void TearDown() override {
    ATC_test_set_metar(nullptr);
    SYS_test_rand_reset();
    clear_tables();
    apt_lcl_max = -1;
  }
  static void clear_tables() {
    vec_apt.clear();
    vec_nav.clear();
    apt_hash.clear();
  }

  // One runway record: designator as stored (three bytes, NUL-padded).
  static vec_rwy_struct runway(const char* num, float psi_true, float len_m, float lat = 34.1f, float lon = -117.2f) {
    vec_rwy_struct r{};
    r.lat      = lat;
    r.lon      = lon;
    r.psi_true = psi_true;
    r.len      = len_m;
    for (size_t i = 0; i < 3 && num[i]; i++) r.num_str[i] = num[i];
    return r;
  }
  // Adds an airport in the region; returns its index.
  static int add_airport(const std::string& name, const char* id, std::vector<vec_rwy_struct> rwys, bool tower = true,
                         int type = 1, float ele_m = 0.0f) {
    vec_apt_struct a{};
    a.apt_name = name;
    TEXT_copy(a.apt_id, id);
    a.rwy      = std::move(rwys);
    a.atc_twr  = tower ? 1 : 0;
    a.apt_type = (uint8_t)type;
    a.in_reg   = 1;
    a.ele_mtrs = ele_m;
    vec_apt.push_back(a);
    return (int)vec_apt.size() - 1;
  }
  // Adds a localizer-like aid; returns its index.
  static int add_aid(int type, const char* name, float lat, float lon, float psi_true, bool in_reg = true) {
    vec_nav_struct n{};
    n.type     = type;
    n.lat      = lat;
    n.lon      = lon;
    n.psi_true = psi_true;
    n.in_reg   = in_reg ? 1 : 0;
    TEXT_copy(n.nav_name, name);
    vec_nav.push_back(n);
    return (int)vec_nav.size() - 1;
  }
  // The region's local airport list: the airports given.
  static void set_local(const std::vector<int>& apts) {
    for (size_t i = 0; i < apts.size(); i++) apt_lcl_to_wrl[i] = apts[i];
    apt_lcl_max = (int)apts.size() - 1;
  }
  static const std::string& said() { return stl.verbal_string; }
};
