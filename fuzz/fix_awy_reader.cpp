// The fix and airway readers over arbitrary bytes, each over a block of
// exactly the data's size (any read past the data is an ASan report). Byte
// 0 picks the reader: even the fixes, odd the airways. An identifier of 500
// characters is a fatal alert, which throws FuzzAlert here.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "fuzz_support.h"
#include "nav/io_apt_nav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool   airways = data[0] & 1;
  const size_t n       = size - 1;
  std::unique_ptr<unsigned char[]> mem(new unsigned char[n ? n : 1]);
  if (n) memcpy(mem.get(), data + 1, n);
  TolvMappedFile mf(nullptr, nullptr);
  mf.mBegin = n ? mem.get() : nullptr;
  mf.mEnd   = n ? mem.get() + n : nullptr;
  vec_fix.clear();
  vec_loa.clear();
  vec_hia.clear();
  try {
    const int r = airways ? IO_awy_mapped(&mf, mf.mBegin) : IO_fix_mapped(&mf, mf.mBegin);
    if (r != 0 && r != 1) __builtin_trap();
    if (r == 0 && !(vec_fix.empty() && vec_loa.empty() && vec_hia.empty())) __builtin_trap();
  } catch (const FuzzAlert&) {
  }
  mf.mBegin = mf.mEnd = nullptr;
  for (const vec_fix_struct& f : vec_fix)
    if (strnlen(f.fix_name, sizeof f.fix_name) >= sizeof f.fix_name || !NAV_lat_ok(f.lat) || !NAV_lon_ok(f.lon))
      __builtin_trap();
  for (const auto* list : {&vec_loa, &vec_hia})
    for (const vec_awy_struct& s : *list)
      for (int e = 0; e < 2; ++e)
        if (!NAV_lat_ok(s.lat[e]) || !NAV_lon_ok(s.lon[e])) __builtin_trap();
  vec_fix.clear();
  vec_loa.clear();
  vec_hia.clear();
  return 0;
}
