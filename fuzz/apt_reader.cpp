// The airport reader over arbitrary bytes, as a package file is read (mode
// 2): over a block of exactly the data's size, so any read past the data is
// an ASan report. A malformed airport is a fatal alert, which throws
// FuzzAlert here. Then the written form of what was read is read again.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "fuzz_support.h"
#include "nav/io_apt_nav.h"

static const std::string& work_folder() {
  static const std::string p = [] {
    std::string d = "/tmp/kavrel_fuzz_apt_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    set_unit_factors();
    std::atexit([] { std::filesystem::remove_all("/tmp/kavrel_fuzz_apt_" + std::to_string(getpid()) + "/"); });
    return d;
  }();
  return p;
}

// What every read leaves, whole or cut short by an alert.
static void check_records() {
  for (const auto& [key, index] : apt_hash)
    if (index < 0 || (size_t)index >= vec_apt.size() || apt_key(vec_apt[(size_t)index].apt_id) != key)
      __builtin_trap();
  for (const vec_apt_struct& a : vec_apt) {
    if (strnlen(a.apt_id, sizeof a.apt_id) >= sizeof a.apt_id) __builtin_trap();
    // No value read from the file flies as NaN or off the globe.
    if (!std::isfinite(a.ele_mtrs) || !std::isfinite(a.twr_hgt)) __builtin_trap();
    if (!NAV_lat_ok(a.twr_lat) || !NAV_lon_ok(a.twr_lon) || !NAV_lat_ok(a.bcn_lat) || !NAV_lon_ok(a.bcn_lon))
      __builtin_trap();
    for (const vec_sta_struct& s : a.sta)
      if (!(s.psi >= 0.0f && s.psi <= 360.0f) || !NAV_lat_ok(s.lat) || !NAV_lon_ok(s.lon)) __builtin_trap();
    for (const vec_soc_struct& s : a.soc)
      if (!NAV_lat_ok(s.lat) || !NAV_lon_ok(s.lon)) __builtin_trap();
    for (const vec_rwy_struct& r : a.rwy) {
      if (r.shoulder > 2 || r.markings > 3 || r.dis_signs > 1) __builtin_trap();
      if (!NAV_lat_ok(r.lat) || !NAV_lon_ok(r.lon) || !std::isfinite(r.psi_true) || !std::isfinite(r.len) ||
          !std::isfinite(r.width) || !std::isfinite(r.roughness) || !std::isfinite(r.disp) ||
          !std::isfinite(r.blast) || !std::isfinite(r.slope))
        __builtin_trap();
    }
  }
}

static int read_block(const uint8_t* data, size_t n) {
  std::unique_ptr<unsigned char[]> mem(new unsigned char[n ? n : 1]);
  if (n) memcpy(mem.get(), data, n);
  TolvMappedFile mf(nullptr, nullptr);
  mf.mBegin = n ? mem.get() : nullptr;
  mf.mEnd   = n ? mem.get() + n : nullptr;
  int r     = 0;
  try {
    r = IO_apt_mapped(2, &mf, mf.mBegin, "fuzz:apt.dat");
  } catch (...) {
    mf.mBegin = mf.mEnd = nullptr;
    throw;
  }
  mf.mBegin = mf.mEnd = nullptr;
  return r;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = work_folder();
  vec_apt.clear();
  apt_hash.clear();
  bool whole = false;
  try {
    const int r = read_block(data, size);
    if (r != 0 && r != 1) __builtin_trap();
    if (r == 0 && !vec_apt.empty()) __builtin_trap();
    whole = r == 1;
  } catch (const FuzzAlert&) {
  }
  check_records();

  // A file read whole is written and read back: the same airports.
  if (whole && !vec_apt.empty() && vec_apt.size() < 64) {
    const size_t count = vec_apt.size();
    const std::string path = folder + "apt.dat";
    try {
      if (IO_apt(1, path) != 1) __builtin_trap();
      IO_apt(0, path);
      if (vec_apt.size() != count) __builtin_trap();
    } catch (const FuzzAlert&) {
      // Names with line breaks inside, or values the roundings take under
      // one foot, may read back differently; the read must still be safe.
    }
    check_records();
  }
  vec_apt.clear();
  apt_hash.clear();
  copyright_apt.clear();
  return 0;
}
