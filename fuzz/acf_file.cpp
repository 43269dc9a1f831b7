// The aircraft file reader takes files that users download from anywhere.
//
// Input: an aircraft file (the seeds are whole flyable designs of both layouts and byte orders,
// and the same design as legacy files of versions 740 ('i', 'a') and 700, which are read into the
// legacy record and converted; the target raises libFuzzer's input limit to a whole file). It is written to a scratch file and
// read into slot 0 as the load sequence does: header, body, count clamp, cockpit objects,
// automatic values and design checks. A file shorter than its layout is read as given (refused)
// and again zero-filled to its layout's length, so that cut inputs still reach the design. A
// design check's refusal arrives as FuzzAlert and is an ordinary outcome. Checked on each read:
// - a read leaves every count within the array it indexes;
// - the kept design writes back as a whole current-layout file;
// - a design the checks accept builds its drawable model (without OpenGL: points, normals, paint
//   coordinates, shadow image), with the wings' sweep and dihedral prepared as the load does,
//   and the aircraft's size comes out as a number.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "aircraft/INITPLN.h"
#include "aircraft/IO_ACF.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "fuzz_support.h"
#include "models/pln_build_geo.h"

static std::string scratch(const char* name) { return "/tmp/kavrel_fuzz_acf_" + std::to_string(getpid()) + "_" + name; }

static void write_file(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) __builtin_trap();
  if (size && std::fwrite(data, 1, size, f) != size) __builtin_trap();
  std::fclose(f);
}

// Whole files are 1,437,233 bytes; libFuzzer otherwise stops at 1 MiB.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args;
  for (int i = 0; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
    args.push_back((*argv)[i]);
  }
  static char max_len[] = "-max_len=1437300";
  args.insert(args.begin() + 1, max_len);
  args.push_back(nullptr);
  *argc = (int)args.size() - 1;
  *argv = args.data();
  return 0;
}

static void read_and_check(const uint8_t* data, size_t size) {
  static const std::string in_path  = scratch("in.acf");
  static const std::string out_path = scratch("out.acf");

  write_file(in_path, data, size);
  veh_struct& v = veh[0];
  TEXT_copy(v.path, in_path);
  TEXT_copy(v.name, "in.acf");
  int  got     = 0;
  bool refused = false;
  try {
    got = IO_acf(0, 0, 0);
  } catch (const FuzzAlert&) {
    got     = 1;  // read, then refused by a design check
    refused = true;
  }
  if (!got) return;

  if (v.num_engines < 0 || v.num_engines > VEH_ENGN || v.num_thrustpoints < 0 || v.num_thrustpoints > VEH_ENGN ||
      v.num_tanks < 0 || v.num_tanks > VEH_TANKS || v.flap_detents < 0 || v.flap_detents >= VEH_DETENTS)
    __builtin_trap();
  for (const veh_wing_struct& w : v.wing)
    if (w.els < 0 || w.els > VEH_ELS) __builtin_trap();
  for (const veh_part_struct& b : v.part)
    if (b.s_dim < 0 || b.s_dim > VEH_SECTIONS || b.r_dim < 0 || b.r_dim > VEH_SECT_PTS) __builtin_trap();

  if (!refused) {
    try {
      acf_prepare_wings(0);
      load_plane_geo(0, 0, 0, 0);
    } catch (const FuzzAlert&) {
      __builtin_trap();  // the build raises no alert for a design the checks accepted
    }
    if (v.size_tot != v.size_tot) __builtin_trap();
  }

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
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    std::atexit([] {
      std::remove(scratch("in.acf").c_str());
      std::remove(scratch("out.acf").c_str());
    });
    set_unit_factors();
    for (int p = 0; p < FLT_SLOT_COUNT; ++p) clear_flt(p);
    for (int n = 1200; n < 1300; ++n) stl.text[n] = "slot";
    return true;
  }();
  (void)ready;

  read_and_check(data, size);

  // The layout the header asks for (version 8000 is the previous one, 700 and 740 the legacy
  // record, anything else the current).
  if (size < 5) return 0;
  const bool     big     = data[0] == 'a';
  const uint32_t version = big ? (uint32_t)data[1] << 24 | (uint32_t)data[2] << 16 | (uint32_t)data[3] << 8 | data[4]
                               : (uint32_t)data[4] << 24 | (uint32_t)data[3] << 16 | (uint32_t)data[2] << 8 | data[1];
  const size_t   whole   = version == 8000                    ? 1409905
                           : version == 700 || version == 740 ? 647101
                                                              : 1437233;
  if (size >= whole) return 0;
  static std::vector<uint8_t> padded;
  padded.assign(data, data + size);
  padded.resize(whole, 0);
  read_and_check(padded.data(), padded.size());
  return 0;
}
