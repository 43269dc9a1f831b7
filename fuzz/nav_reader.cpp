// The navaid reader over arbitrary bytes. Byte 0 picks the way in: mostly
// the reader's body over a block of exactly the data's size (so any read
// past the data is an ASan report); when its low three bits are 001, the
// whole IO_nav over a real "nav.dat", on Earth or (bit 3) Mars. The rest is
// the file. A missing range is a fatal alert,
// which throws FuzzAlert here.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "fuzz_support.h"
#include "nav/io_apt_nav.h"

// A folder of this process's own for the files IO_nav reads.
static const std::string& nav_folder() {
  static const std::string p = [] {
    std::string d = "/tmp/kavrel_fuzz_nav_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d + "Earth nav data");
    std::filesystem::create_directories(d + "Mars nav data");
    set_unit_factors();
    ear_path = d + "Earth nav data:";
    mar_path = d + "Mars nav data:";
    return d;
  }();
  static const bool cleaned_at_exit = [] {
    std::atexit([] { std::filesystem::remove_all(nav_folder()); });
    return true;
  }();
  (void)cleaned_at_exit;
  return p;
}

// What every read leaves, whole or cut short by the alert.
static void check_table(size_t ships) {
  size_t entries = 0;
  for (int32_t frq : nav_hash.keys()) {
    for (int32_t i : nav_hash.find(frq)) {
      if (i < 0 || (size_t)i >= vec_nav.size() || vec_nav[(size_t)i].frq != frq) __builtin_trap();
      ++entries;
    }
  }
  if (entries != nav_hash.size()) __builtin_trap();
  // The row the alert stopped is in the table without its entry.
  if (entries != vec_nav.size() && entries + 1 != vec_nav.size()) __builtin_trap();
  for (size_t i = ships; i < entries; ++i) {
    const vec_nav_struct& n = vec_nav[i];
    if (strnlen(n.nav_id, sizeof n.nav_id) >= sizeof n.nav_id) __builtin_trap();
    if (strnlen(n.nav_name, sizeof n.nav_name) >= sizeof n.nav_name) __builtin_trap();
    if (n.type != 6 && !(n.psi_true >= 0.0f && n.psi_true <= 360.0f)) __builtin_trap();
    if (n.type >= 7 && n.type <= 9 && n.frq != 0) __builtin_trap();
    // No value read from the file flies as NaN or off the globe.
    if (!NAV_lat_ok(n.lat) || !NAV_lon_ok(n.lon) || !std::isfinite(n.ele_mtrs) || !std::isfinite(n.sqr_range_deg) ||
        !std::isfinite(n.psi_true))
      __builtin_trap();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t  mode = data[0];
  const uint8_t* file = data + 1;
  const size_t   n    = size - 1;
  const std::string& folder = nav_folder();

  size_t ships = 0;
  try {
    if ((mode & 7) == 1) {
      env.planet = (mode >> 3) & 1;
      ships      = env.planet == 0 ? 6 : 0;
      const std::string path = folder + (env.planet == 0 ? "Earth nav data/nav.dat" : "Mars nav data/nav.dat");
      {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write((const char*)file, (std::streamsize)n);
      }
      const int r = IO_nav(0);
      if (r != 0 && r != 1) __builtin_trap();
      if (r == 0 && vec_nav.size() != ships) __builtin_trap();
    } else {
      std::unique_ptr<unsigned char[]> mem(new unsigned char[n ? n : 1]);
      if (n) memcpy(mem.get(), file, n);
      TolvMappedFile mf(nullptr, nullptr);
      mf.mBegin = n ? mem.get() : nullptr;
      mf.mEnd   = n ? mem.get() + n : nullptr;
      vec_nav.clear();
      nav_hash.clear();
      try {
        const int r = IO_nav_mapped(&mf, mf.mBegin);
        if (r != 0 && r != 1) __builtin_trap();
      } catch (...) {
        mf.mBegin = mf.mEnd = nullptr;
        throw;
      }
      mf.mBegin = mf.mEnd = nullptr;
    }
  } catch (const FuzzAlert&) {
  }
  check_table(ships);
  vec_nav.clear();
  nav_hash.clear();
  copyright_nav.clear();
  return 0;
}
