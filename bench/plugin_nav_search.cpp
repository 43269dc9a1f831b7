// The plug-ins' search of the navigation database by identifier fragment
// with a position, over the generated planet of the app folder (its
// navaids, airports and fixes read as bench/planet_readers.cpp reads
// them), against the plainest loop doing the same work.
//   FindNavAid   TolvFindNavAid(null, fragment, position, no frequency,
//                every type): fixes, navaids, airports in turn, each
//                identifier tested for the fragment, the distance of each
//                match taken, the nearest kept
//   PlainLoop    the same over the three lists with strstr on the
//                identifiers and the same single-precision distance, type
//                bits and name tests included. Target: FindNavAid at most
//                1.5 times this.
// Fragments: one letter (many matches, a square root each) and two
// (few), so both the tests and the distances weigh.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "app_copy.h"
#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvPNavigation.h"
#include "pluginmgr/VREKDefs.h"

namespace {

bool nav_search_set_up(benchmark::State& state) {
  static bool read = false;
  const std::string app = bench_app_folder();
  if (!std::filesystem::exists(app + "Resources/Earth nav data/apt.dat")) {
    state.SkipWithError("no generated planet data: set KAVREL_APP_DIR");
    return false;
  }
  if (!read) {
    set_unit_factors();
    env.planet = 0;
    ear_path   = app + "Resources:Earth nav data:";
    IO_fix(0);
    IO_nav(0);
    IO_apt(0, "");
    TolvPNavigationDataChanged();
    read = true;
  }
  if (vec_apt.empty() || vec_nav.empty() || vec_fix.empty()) {
    state.SkipWithError("the planet data read empty");
    return false;
  }
  return true;
}

// Every type bit the plug-in interface has.
constexpr int32_t kEveryType = 4095;

// The public bit of a simulator navaid code, as plainly as it can be said.
int32_t plain_public_type(int32_t t) {
  switch (t) {
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    case 5: return 16;
    case 6: return 32;
    case 7: return 64;
    case 8: return 128;
    case 9: return 256;
    case 12: return 1024;
    case 13: case 29: return 2048;
    default: return 0;
  }
}

float plain_distance(float la, float lo, float lat, float lon) {
  const float dy = 60.0f * (la - lat);
  const float k  = 60.0f * std::cos((la + lat) / 2.0f * 3.141592f / 180.0f);
  const float dx = k * (lo - lon);
  return std::sqrt(dx * dx + dy * dy);
}

int32_t plain_find(const char* id, float lat, float lon) {
  float   best   = -1.0f;
  int32_t result = -1;
  const auto take = [&](int32_t ref, float la, float lo) {
    const float d = plain_distance(la, lo, lat, lon);
    if (best == -1.0f || d < best) best = d, result = ref;
  };
  for (size_t i = 0; i < vec_fix.size(); ++i)
    if (std::strstr(vec_fix[i].fix_name, id)) take(0x02000000 + (int32_t)i, vec_fix[i].lat, vec_fix[i].lon);
  for (size_t i = 0; i < vec_nav.size(); ++i) {
    const vec_nav_struct& v = vec_nav[i];
    if ((plain_public_type(v.type) & kEveryType) && std::strstr(v.nav_id, id)) take((int32_t)i, v.lat, v.lon);
  }
  for (size_t i = 0; i < vec_apt.size(); ++i) {
    const vec_apt_struct& a = vec_apt[i];
    if (!a.rwy.empty() && std::strstr(a.apt_id, id)) take(0x01000000 + (int32_t)i, a.rwy[0].lat, a.rwy[0].lon);
  }
  return result;
}

void BM_PluginFindNavAid(benchmark::State& state, const char* fragment) {
  if (!nav_search_set_up(state)) return;
  float lat = 34.1f, lon = -117.2f;
  for (auto _ : state) benchmark::DoNotOptimize(TolvFindNavAid(nullptr, fragment, &lat, &lon, nullptr, kEveryType));
  state.counters["entries"] = (double)(vec_fix.size() + vec_nav.size() + vec_apt.size());
}

void BM_PluginFindNavAidPlainLoop(benchmark::State& state, const char* fragment) {
  if (!nav_search_set_up(state)) return;
  float lat = 34.1f, lon = -117.2f;
  // The same answer, or the loop is not the same work.
  if (plain_find(fragment, lat, lon) != TolvFindNavAid(nullptr, fragment, &lat, &lon, nullptr, kEveryType)) {
    state.SkipWithError("the plain loop answers otherwise");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(plain_find(fragment, lat, lon));
}

BENCHMARK_CAPTURE(BM_PluginFindNavAid, one_letter, "K")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PluginFindNavAidPlainLoop, one_letter, "K")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PluginFindNavAid, two_letters, "SB")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PluginFindNavAidPlainLoop, two_letters, "SB")->Unit(benchmark::kMicrosecond);

}  // namespace
