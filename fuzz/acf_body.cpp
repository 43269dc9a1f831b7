// The aircraft file body reader takes files that users download from anywhere.
//
// Input: byte 0 picks the wing layout (even: current, odd: older), bytes 1-3 the body length
// (modulo the whole body plus one), and the rest is repeated to that length, so short inputs
// reach every sequence and every place a file can end. Checked on each input:
// - the reader takes no more than it was given;
// - with current wings, the write gives back the bytes taken and zero after them (the slot was
//   cleared, and nothing past the last whole field was read);
// - after the clamp every count lies within the array it indexes;
// - the named search finds an implausible float exactly when a plain walk of the same fields does.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "core/acf_body.h"
#include "core/hl_types_veh.h"
#include "core/veh_layout_gen.h"
#include "fuzz_support.h"

namespace {
// Whether any float of the fields walked is not finite or not below the limit.
// The walk is this target's check, not the reader: it gives the fuzzer no
// coverage (fuzz/support/checks.ignorelist; its comparison hooks, one a
// float, were a third of every input's time).
struct AnyBad {
  bool found = false;
  template <class T>
  void operator()(const T& field) {
    if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_all_extents_t<T>, float>) {
      // Every element in turn, as they lie, without a branch an element (NaN and the
      // infinities fail the comparison).
      const float* f = reinterpret_cast<const float*>(&field);
      for (size_t i = 0; i < sizeof(T) / sizeof(float); ++i) found |= !(std::fabs(f[i]) < ACFB_FLOAT_LIMIT);
    } else if constexpr (std::is_array_v<T>) {
      for (const auto& e : field) (*this)(e);
    } else if constexpr (std::is_same_v<T, float>) {
      found |= !(std::isfinite(field) && std::fabs(field) < ACFB_FLOAT_LIMIT);
    }
  }
};

bool any_bad(const veh_struct& v) {
  AnyBad b;
  VEH_fields(static_cast<const veh_stored_struct&>(v), b);
  for (const auto& e : v.engn) VEH_fields(e, b);
  for (const auto& w : v.wing) VEH_fields(w, b);
  for (const auto& p : v.part) VEH_fields(p, b);
  for (const auto& g : v.gear) VEH_fields(g, b);
  for (const auto& a : v.watt) VEH_fields(a, b);
  for (const auto& d : v.door) VEH_fields(d, b);
  for (const auto& d : v.sbrk) VEH_fields(d, b);
  return b.found;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  static std::vector<uint8_t> body;
  static std::vector<uint8_t> out;

  int    wing_bytes = (data[0] & 1) ? ACFB_WING_BYTES_OLD : ACFB_WING_BYTES;
  size_t whole      = ACFB_size(wing_bytes);
  size_t len        = ((size_t)data[1] | (size_t)data[2] << 8 | (size_t)data[3] << 16) % (whole + 1);
  const uint8_t* fill = data + 4;
  size_t         nfill = size - 4;
  body.resize(len);
  // The input once, then what is filled copied after itself, doubling: a
  // byte repeated to a whole body is 21 copies, not 1.4 million.
  if (len) {
    size_t done = std::min(len, nfill);
    std::memcpy(body.data(), fill, done);
    for (; done < len; done *= 2) std::memcpy(body.data() + done, body.data(), std::min(done, len - done));
  }

  try {
    clear_acf(0);
    veh_struct& v     = veh[0];
    size_t      taken = ACFB_read(v, body.data(), body.size(), wing_bytes);
    if (taken > len) __builtin_trap();
    if (wing_bytes == ACFB_WING_BYTES) {
      ACFB_write(v, out);
      if (out.size() != whole) __builtin_trap();
      if (taken && std::memcmp(out.data(), body.data(), taken) != 0) __builtin_trap();
      static const std::vector<uint8_t> zeros(ACFB_size(ACFB_WING_BYTES), 0);
      if (std::memcmp(out.data() + taken, zeros.data(), whole - taken) != 0) __builtin_trap();
    }
    if (ACFB_bad_float(v).empty() == any_bad(v)) __builtin_trap();
    ACFB_clamp_counts(v);
    if (v.num_engines < 0 || v.num_engines > VEH_ENGN) __builtin_trap();
    if (v.num_thrustpoints < 0 || v.num_thrustpoints > VEH_ENGN) __builtin_trap();
    if (v.num_tanks < 0 || v.num_tanks > VEH_TANKS) __builtin_trap();
    if (v.flap_detents < 0 || v.flap_detents >= VEH_DETENTS) __builtin_trap();
    for (const veh_wing_struct& w : v.wing)
      if (w.els < 0 || w.els > VEH_ELS) __builtin_trap();
    for (const veh_part_struct& b : v.part)
      if (b.s_dim < 0 || b.s_dim > VEH_SECTIONS || b.r_dim < 0 || b.r_dim > VEH_SECT_PTS) __builtin_trap();
  } catch (const FuzzAlert&) {
    __builtin_trap();  // nothing here may refuse: a body of any length is readable
  }
  return 0;
}
