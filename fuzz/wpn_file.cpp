// The weapon file reader takes files that come with downloaded aircraft.
//
// Input: a weapon file (the seeds are a missile of the current version and a gun of the older
// one, in both byte orders, and a short file). It is written to a scratch file and read into an
// attachment of slot 0 (whose weapons are measured and reported) and of slot 1, as the load
// sequence does with a given path. Checked on each read:
// - the result is 1 only when the header is a weapon file of version 800 or 1 (such a file with a
//   float that is not finite or too large is refused: 0, type 0, no such float left);
// - the release state: action_mode 0, free_flyer 0 exactly for types 1 to 4;
// - no file leaves type 0;
// - the same bytes read into slot 0 and slot 1 give the same record, byte for byte (the report of
//   slot 0 writes no field).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "aircraft/IO_WPN.h"
#include "core/acf_body.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "fuzz_support.h"

static std::string scratch() { return "/tmp/kavrel_fuzz_wpn_" + std::to_string(getpid()) + ".wpn"; }

static void write_file(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) __builtin_trap();
  if (size && std::fwrite(data, 1, size, f) != size) __builtin_trap();
  std::fclose(f);
}

// 1 when the header is 'i' or 'a' with version 800 or 1 in its byte order.
static int is_weapon_file(const uint8_t* d, size_t n) {
  if (n < 5 || (d[0] != 'i' && d[0] != 'a')) return 0;
  const uint32_t v = d[0] == 'a' ? (uint32_t)d[1] << 24 | (uint32_t)d[2] << 16 | (uint32_t)d[3] << 8 | d[4]
                                 : (uint32_t)d[4] << 24 | (uint32_t)d[3] << 16 | (uint32_t)d[2] << 8 | d[1];
  return v == 800 || v == 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path  = scratch();
  static const bool        ready = [] {
    std::atexit([] { std::remove(scratch().c_str()); });
    set_unit_factors();
    for (int p = 0; p < 2; ++p) clear_acf(p);
    return true;
  }();
  (void)ready;

  write_file(path, data, size);
  const int expect = is_weapon_file(data, size);
  for (int p = 0; p < 2; ++p) {
    wpn_struct& w   = veh[p].wpn[3];
    const int   got = IO_wpn(0, p, 3, "", path, 1);
    // A weapon file is refused only for a float that is not finite or too large: nothing of it stays.
    if (got != expect && !(expect == 1 && got == 0)) __builtin_trap();
    if (expect == 1 && got == 0 && (w.type != 0 || !WPNB_bad_float(w).empty())) __builtin_trap();
    if (w.action_mode != 0) __builtin_trap();
    if (w.free_flyer != ((w.type >= 1 && w.type <= 4) ? 0 : 1)) __builtin_trap();
    if (!got && w.type != 0) __builtin_trap();
  }
  if (std::memcmp(&veh[0].wpn[3], &veh[1].wpn[3], sizeof(wpn_struct)) != 0) __builtin_trap();
  return 0;
}
