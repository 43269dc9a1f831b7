// Airfoil files come with aircraft that users download from anywhere.
//
// Input: byte 0 picks the table (bit 0 the wing end, bit 1 the Reynolds index); the rest is the
// airfoil file, put in the "airfoils" folder beside a stand-in aircraft and loaded as a wing
// slot's airfoil, so every version's reader, the generator of the older versions and the table
// checks run. A refusal (the marker, a token that is not a number, a corrupt table) arrives as
// FuzzAlert. Checked on each accepted table:
// - every row is finite, within +-1e10, with no negative drag, and the lift slope is not 0;
// - written back as a current file and read again, it gives the same rows to the 5 decimals
//   of the file.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "aircraft/IO_AFL.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "fuzz_support.h"

static const std::string& fuzz_dir() {
  static const std::string d = "/tmp/kavrel_fuzz_afl_" + std::to_string(getpid()) + "/";
  return d;
}

static bool setup() {
  set_unit_factors();
  std::filesystem::create_directories(fuzz_dir() + "airfoils");
  clear_acf(0);
  TEXT_copy(veh[0].path, (fuzz_dir() + "Fuzz.acf").c_str());
  TEXT_copy(veh[0].name, "Fuzz.acf");
  afl_path = fuzz_dir() + "common/";  // never created: only the aircraft's folder holds the file
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(fuzz_dir(), ec);
  });
  return true;
}

static bool near(float a, float b) { return std::fabs(a - b) <= 1e-5f + 1e-6f * std::fabs(a); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setup();
  (void)ready;
  if (size < 1) return 0;
  const int RT = data[0] & 1;
  const int Re = (data[0] >> 1) & 1;
  {
    std::ofstream f(fuzz_dir() + "airfoils/f.afl", std::ios::binary | std::ios::trunc);
    f.write((const char*)data + 1, (std::streamsize)(size - 1));
  }
  inf_use = 0;

  afl_struct& a = veh[0].afl[9];
  try {
    load_foil_for_part("f.afl", 0, 9, RT, Re);
  } catch (const FuzzAlert&) {
    return 0;
  }

  for (int i = 0; i < AFL_ROWS; ++i) {
    const float v[3] = {a.cl[RT][Re][i], a.cd[RT][Re][i], a.cm[RT][Re][i]};
    for (float x : v)
      if (!(x > -1e10f && x < 1e10f)) __builtin_trap();
    if (v[1] < 0.0f) __builtin_trap();
  }
  if (a.clM[RT][Re] == 0.0f || !std::isfinite(a.clM[RT][Re])) __builtin_trap();

  static auto back = std::make_unique<afl_struct>();
  const std::string out = fuzz_dir() + "out.afl";
  if (IO_afl(1, &a, RT, Re, out) != 700) __builtin_trap();
  try {
    if (IO_afl(0, back.get(), RT, Re, out) != 700) __builtin_trap();
  } catch (const FuzzAlert&) {
    __builtin_trap();  // our own file must read
  }
  for (int i = 0; i < AFL_ROWS; ++i)
    if (!near(a.cl[RT][Re][i], back->cl[RT][Re][i]) || !near(a.cd[RT][Re][i], back->cd[RT][Re][i]) ||
        !near(a.cm[RT][Re][i], back->cm[RT][Re][i]))
      __builtin_trap();
  return 0;
}
