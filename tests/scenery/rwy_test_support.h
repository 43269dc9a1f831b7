// Runway rows built by hand over flat land at the centre of a region whose
// south-west corner is 40 N, 100 W: the centre is 41 N, 98.5 W, the local
// origin, where the grid's north is true north.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"

namespace rwy_test {

constexpr float kGround  = 100.0f;  // m, the flat land and the airport's elevation
constexpr float kCentreLat = 41.0f;
constexpr float kCentreLon = -98.5f;

// One row; the rest of the record zero.
struct Row {
  const char* num     = "09x";
  float       len     = 1000.0f;
  float       width   = 30.0f;
  uint8_t     surf    = 'q';
  uint8_t     markings = 0;
  float       psi     = 0.0f;
  float       disp    = 0.0f;
  float       blast   = 0.0f;
  int         i_code  = 0;
  float       lat     = kCentreLat;
  float       lon     = kCentreLon;
};

inline vec_rwy_struct make_row(const Row& r) {
  vec_rwy_struct w{};
  w.i_code   = r.i_code;
  w.geo_ind  = -1;
  w.lat      = r.lat;
  w.lon      = r.lon;
  w.psi_true = r.psi;
  w.len      = r.len;
  w.width    = r.width;
  w.disp     = r.disp;
  w.blast    = r.blast;
  w.slope    = 300.03f;
  for (int k = 0; k < 3 && r.num[k]; ++k) w.num_str[k] = r.num[k];
  w.surf_tex = r.surf;
  w.markings = r.markings;
  return w;
}

// Appends an airport of these rows at elevation 'ele'; its index.
inline int add_airport(const std::vector<Row>& rows, float ele = kGround) {
  vec_apt_struct a{};
  a.ele_mtrs = ele;
  std::strcpy(a.apt_id, "TEST");
  for (const Row& r : rows) a.rwy.push_back(make_row(r));
  vec_apt.push_back(a);
  return (int)vec_apt.size() - 1;
}

class RunwayFixture : public ::testing::Test {
protected:
  void SetUp() override {
    set_unit_factors();
    set_planet_specs(0);
    std::memset(&env, 0, sizeof env);
    std::memset(&msc, 0, sizeof msc);
    std::memset(&ren, 0, sizeof ren);
    stg.flat_airports = 0;
    apt_lcl_max       = -1;
    vec_apt.clear();
    flat_ground_lay(40, -100, kGround, 0);
  }
  void TearDown() override {
    flat_ground_clear();
    vec_apt.clear();
    stg.flat_airports = 0;
    apt_lcl_max       = -1;
  }
  // Builds airport 'apt' and gives its row's geometry.
  const vec_rwy_geo_struct& build_one(int apt, int row = 0) {
    UTIL_build_runways(apt);
    const int g = vec_apt[(size_t)apt].rwy[(size_t)row].geo_ind;
    EXPECT_GE(g, 0);
    return vec_rwy_geo[(size_t)g];
  }
};

inline std::vector<int> codes(const vec_rwy_geo_struct& g) {
  std::vector<int> v;
  for (const vec_rwy_pol_struct& p : g.vec_rwy_pol) v.push_back(p.tex);
  return v;
}

}  // namespace rwy_test
