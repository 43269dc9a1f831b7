// The aircraft file reader takes files that users download from anywhere.
//
// Input: a whole aircraft file (the seeds are flyable designs of both layouts and byte orders).
// It is written to a scratch file and read into slot 0 as the load sequence does: header, body,
// count clamp, cockpit objects, automatic values and design checks. A design check's refusal
// arrives as FuzzAlert and is an ordinary outcome. Checked on each input:
// - a read leaves every count within the array it indexes;
// - the kept design writes back as a whole current-layout file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "aircraft/IO_ACF.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "fuzz_support.h"

static std::string scratch(const char* name) {
  return "/tmp/kavrel_fuzz_acf_" + std::to_string(getpid()) + "_" + name;
}

static void write_file(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) __builtin_trap();
  if (size && std::fwrite(data, 1, size, f) != size) __builtin_trap();
  std::fclose(f);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string in_path  = scratch("in.acf");
  static const std::string out_path = scratch("out.acf");
  static const bool        ready    = [] {
    std::atexit([] {
      std::remove(in_path.c_str());
      std::remove(out_path.c_str());
    });
    set_unit_factors();
    for (int p = 0; p < FLT_SLOT_COUNT; ++p) clear_flt(p);
    for (int n = 1200; n < 1300; ++n) stl.text[n] = "slot";
    return true;
  }();
  (void)ready;

  write_file(in_path, data, size);
  veh_struct& v = veh[0];
  TEXT_copy(v.path, in_path);
  TEXT_copy(v.name, "in.acf");
  int got = 0;
  try {
    got = IO_acf(0, 0, 0);
  } catch (const FuzzAlert&) {
    got = 1;  // read, then refused by a design check
  }
  if (!got) return 0;

  if (v.num_engines < 0 || v.num_engines > VEH_ENGN || v.num_thrustpoints < 0 || v.num_thrustpoints > VEH_ENGN ||
      v.num_tanks < 0 || v.num_tanks > VEH_TANKS || v.flap_detents < 0 || v.flap_detents >= VEH_DETENTS)
    __builtin_trap();
  for (const veh_wing_struct& w : v.wing)
    if (w.els < 0 || w.els > VEH_ELS) __builtin_trap();
  for (const veh_part_struct& b : v.part)
    if (b.s_dim < 0 || b.s_dim > VEH_SECTIONS || b.r_dim < 0 || b.r_dim > VEH_SECT_PTS) __builtin_trap();

  // The kept design writes back whole (the checks may refuse it again: that is fine).
  TEXT_copy(v.path, out_path);
  try {
    if (IO_acf(1, 0, 0) != 1) __builtin_trap();
  } catch (const FuzzAlert&) {
  }
  FILE* f = std::fopen(out_path.c_str(), "rb");
  if (!f) __builtin_trap();
  std::fseek(f, 0, SEEK_END);
  const long written = std::ftell(f);
  std::fclose(f);
  if (written != 1437233) __builtin_trap();
  return 0;
}
