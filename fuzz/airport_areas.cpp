// Runway rows through the runway layout and the airport areas: the bytes are
// an airport file read as a package file is (mode 2; a malformed airport is
// a fatal alert, FuzzAlert here, and what was read before it stays). The
// region is put over the first airport, every airport read becomes a local
// airport, every row gets its layout, the areas are built (this must end,
// whatever the lengths, widths and headings) and asked at each corner and
// around it. Any answer must be -1 or the elevation of a local airport.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "fuzz_support.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"

namespace {

void read_rows(const uint8_t* data, size_t n) {
  std::unique_ptr<unsigned char[]> mem(new unsigned char[n ? n : 1]);
  if (n) std::memcpy(mem.get(), data, n);
  TolvMappedFile mf(nullptr, nullptr);
  mf.mBegin = n ? mem.get() : nullptr;
  mf.mEnd   = n ? mem.get() + n : nullptr;
  try {
    IO_apt_mapped(2, &mf, mf.mBegin, "fuzz:apt.dat");
  } catch (const FuzzAlert&) {
  }
  mf.mBegin = mf.mEnd = nullptr;
}

void check_answer(float e, const std::unordered_set<uint32_t>& elevations) {
  if (e == -1.0f) return;
  uint32_t bits;
  std::memcpy(&bits, &e, 4);
  if (!elevations.count(bits)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    set_unit_factors();
    set_planet_specs(0);
    return true;
  }();
  (void)once;
  vec_apt.clear();
  apt_hash.clear();
  read_rows(data, size);

  env.planet  = 0;
  env.lat_sou = 0;
  env.lon_wes = 0;
  if (!vec_apt.empty() && !vec_apt[0].rwy.empty()) {
    const float lat = vec_apt[0].rwy[0].lat, lon = vec_apt[0].rwy[0].lon;
    if (std::isfinite(lat) && std::fabs(lat) < 89) env.lat_sou = std::floor(lat) - 1;
    if (std::isfinite(lon) && std::fabs(lon) < 179) env.lon_wes = std::floor(lon) - 1;
  }
  apt_lcl_max = -1;
  std::unordered_set<uint32_t> elevations;
  for (size_t i = 0; i < vec_apt.size() && i < (size_t)APT_LCL_CAP; ++i) {
    apt_lcl_to_wrl[++apt_lcl_max] = (int32_t)i;
    uint32_t bits;
    std::memcpy(&bits, &vec_apt[i].ele_mtrs, 4);
    elevations.insert(bits);
  }

  handle_airport(nullptr, 0);
  for (size_t a = 0; a < vec_apt.size() && a < (size_t)APT_LCL_CAP; ++a)
    for (size_t r = 0; r < vec_apt[a].rwy.size() && r < 64; ++r) {
      float k[4][3];
      build_rwy_layout((int)a, (int)r, k);
      for (const auto& c : k)
        for (float dx : {-1500.0f, 0.0f, 1500.0f}) {
          d3_struct p{{c[0] + dx, c[1], c[2] - dx}};
          check_answer(handle_airport(&p, 1), elevations);
        }
    }
  handle_airport(nullptr, 2);
  d3_struct o{{0, 0, 0}};
  if (handle_airport(&o, 1) != -1.0f) __builtin_trap();

  vec_apt.clear();
  apt_hash.clear();
  copyright_apt.clear();
  apt_lcl_max = -1;
  return 0;
}
