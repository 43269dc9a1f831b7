// region_lists.h -- full region lists for the map benchmarks: 300 airports,
// 300 VORs, 300 NDBs and 1,200 fixes spread over +-1 degree round
// (34, -117), each list's local slots all used.
// Writes: vec_apt, vec_nav, vec_fix and the four local lists.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/hl_types.h"
#include "nav/io_apt_nav.h"

struct BenchPt {
  float lat, lon;
};

// Point i of n spread over +-1 degree around (34, -117).
inline BenchPt bench_spread(int i, int n) {
  const float a = 6.2831853f * (float)i / (float)n * 7.0f, r = 0.05f + 0.95f * (float)(i % 97) / 97.0f;
  return {34.0f + r * std::sin(a), -117.0f + r * std::cos(a)};
}

// The lists laid anew; every database point, in list order (airports,
// VORs, NDBs, fixes).
inline std::vector<BenchPt> bench_fill_region_lists() {
  std::vector<BenchPt> points;
  vec_apt.clear(), vec_nav.clear(), vec_fix.clear();
  char id[8];
  for (int i = 0; i < 300; ++i) {
    vec_apt_struct a{};
    std::snprintf(id, sizeof id, "K%03d", i);
    std::memcpy(a.apt_id, id, 5);
    a.apt_type = 1;
    vec_rwy_struct r{};
    const BenchPt p = bench_spread(i, 300);
    r.lat = p.lat, r.lon = p.lon;
    a.rwy.push_back(r);
    vec_apt.push_back(a);
    apt_lcl_to_wrl[i] = i;
    points.push_back(p);
  }
  for (int i = 0; i < 600; ++i) {
    vec_nav_struct n{};
    n.type          = i < 300 ? 3 : 2;
    const BenchPt p = bench_spread(i + 17, 600);
    n.lat = p.lat, n.lon = p.lon;
    std::snprintf(n.nav_id, sizeof n.nav_id, "%c%03d", i < 300 ? 'V' : 'N', i % 300);
    vec_nav.push_back(n);
    (i < 300 ? vor_lcl_to_wrl[i] : ndb_lcl_to_wrl[i - 300]) = i;
    points.push_back(p);
  }
  for (int i = 0; i < 1200; ++i) {
    vec_fix_struct f{};
    const BenchPt p = bench_spread(i + 5, 1200);
    f.lat = p.lat, f.lon = p.lon;
    std::snprintf(f.fix_name, sizeof f.fix_name, "F%04d", i);
    vec_fix.push_back(f);
    fix_lcl_to_wrl[i] = i;
    points.push_back(p);
  }
  apt_lcl_max = vor_lcl_max = ndb_lcl_max = 299, fix_lcl_max = 1199;
  return points;
}
