// The weather-report reader over arbitrary file bytes: the fuzzer's data is
// the downloaded file, read for a position near a small fixed airport table
// (the first stations of the generated cycle files, all within a degree of
// one another). Every output must stay a finite number, and the table must
// not grow.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "fuzz_support.h"
#include "nav/io_apt_nav.h"
#include "sim/metar.h"

namespace {

struct fixture_apt {
  const char* id;
  float       lat, lon, ele_mtrs;
};
// KSBD at its published runway centre and the stations that follow it in
// the generated files, placed around it.
constexpr fixture_apt kApts[] = {
    {"KSBD", 34.0954f, -117.2345f, 353.3f},
    {"FYYB", 34.6f, -117.5f, 100.0f},      {"GKQQ", 33.5f, -117.0f, 1200.0f},
    {"GWJF", 34.2f, -116.6f, 0.0f},        {"HIBU", 34.9f, -117.9f, 2500.0f},
    {"MSQS", 33.3f, -117.3f, 45.0f},
};

// The folder of this process's own holding "METAR.rwx"; the text is never
// destroyed, so the exit handler that removes the folder may read it.
const std::string& metar_folder() {
  static const std::string* p = [] {
    auto* d = new std::string("/tmp/kavrel_fuzz_metar_" + std::to_string(getpid()) + "/");
    std::filesystem::create_directories(*d);
    set_unit_factors();
    app_path = *d;
    vec_apt.clear();
    apt_hash.clear();
    for (const fixture_apt& f : kApts) {
      vec_apt_struct a{};
      std::strncpy(a.apt_id, f.id, 4);
      a.ele_mtrs = f.ele_mtrs;
      vec_rwy_struct w{};
      w.lat = f.lat, w.lon = f.lon;
      a.rwy.push_back(w);
      apt_hash[apt_key(a.apt_id)] = (int32_t)vec_apt.size();
      vec_apt.push_back(a);
    }
    std::atexit([] { std::filesystem::remove_all(metar_folder()); });
    return d;
  }();
  return *p;
}

bool finite(float v) { return std::isfinite(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = metar_folder();
  FILE*              f   = std::fopen((dir + METAR_FILE_NAME).c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  // Three positions: at KSBD, between the stations, and far from all.
  static const float kWhere[3][2] = {{34.0954f, -117.2345f}, {34.1f, -117.1f}, {-40.0f, 100.0f}};
  const size_t       hash_size    = apt_hash.size();
  for (const auto& w : kWhere) {
    metar_report r{};
    const int    a = get_METAR(w[0], w[1], &r);
    if (a < -1 || a >= (int)vec_apt.size()) __builtin_trap();
    const float vals[] = {r.time_s,   r.base_MSL[0], r.base_MSL[1], r.tops_MSL[0], r.tops_MSL[1], r.vis,
                          r.sl_T_cel, r.dewp_C,      r.wind_dir,    r.wind_spd,    r.gust_spd,    r.altimeter_hg};
    for (float v : vals)
      if (!finite(v)) __builtin_trap();
    if (r.cld_type[0] < 0 || r.cld_type[0] > 6 || r.cld_type[1] < 0 || r.cld_type[1] > 6) __builtin_trap();
    if (r.kind < 0 || r.kind > 2 || r.intensity < 0 || r.intensity > 3) __builtin_trap();
  }
  if (apt_hash.size() != hash_size) __builtin_trap();
  return 0;
}
