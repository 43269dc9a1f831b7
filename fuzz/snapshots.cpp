// Snapshot records from files and packets restored into the aircraft, and a
// ring of arbitrary records played back. Records arrive in situation and
// replay files (266 bytes each) and in "SNAP" packets (268 bytes, network
// byte order), so every byte may be anything: NaN and infinite values, any
// slot byte, any validity.
// Input: byte 0 chooses the form (bits 0-1: 0 file records, 1 wire records,
// 2 a ring for replay) and the update kinds of aircraft 0..2 (bits 2-7);
// then the ratio (float, held to 0..1) and, for the first two forms, two records; for the
// ring, the replay command (byte) and clock (float), then up to 24 records
// into ring slots 0..11 and 5988..5999 (neighbours across the ring's end),
// the ratio serving as the frame period. The records are moved into the
// loaded region, so that restoring the user's aircraft never asks for
// scenery loading.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_veh.h"
#include "devices/HL_NET.h"
#include "fuzz_support.h"
#include "nav/io_apt_nav.h"
#include "sim/snapshots.h"

namespace {

void fresh_world() {
  set_unit_factors();
  set_planet_specs(0);
  env.lat_sou = 33.0f, env.lon_wes = -118.0f;
  for (int p = 0; p < FLT_SLOT_COUNT; ++p) {
    clear_acf(p);
    clear_flt(p);
  }
  net = {};
  mnw.prd_FM = 0.05f, mnw.real_time = 10.0f;
}

// Every record kept near the region's centre (34 N, 116.5 W), well
// inside the band where the scenery stays: latitude 33.9..34.1 and
// longitude -116.6..-116.4 whatever the record held (NaN and infinities
// stay, to be refused). Every record, not only the user's: the slot of a
// blend is the first record's, its place comes from both.
void keep_in_region(snap_struct& s) {
  for (int i = 0; i < 2; ++i) {
    const double v = s.lat_lon_ele[i];
    if (!std::isfinite(v)) continue;
    const double frac     = v - std::floor(v);
    s.lat_lon_ele[i] = (i == 0 ? 33.9 : -116.6) + 0.2 * frac;
  }
}

bool take_record(FuzzBytes& r, int form, snap_struct* s) {
  memset((void*)s, 0, sizeof *s);
  if (form == 0) return r.take(s, SNAP_FILE_BYTES);
  if (!r.take(s, sizeof *s)) return false;
  rev_bytes("SNAP", s, sizeof *s);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fresh_world();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   head = 0;
  float     rat  = 0.5f;
  if (!r.b(&head) || !r.f(&rat)) return 0;
  const int form = head & 3;
  // A blend between two places stays between them (the replay's own ratios
  // lie in 0..1); NaN stays, to reach the restore.
  if (std::isfinite(rat) && form != 2) rat = std::clamp(rat, 0.0f, 1.0f);
  for (int p = 0; p < 3; ++p) flt[p].update_type = (head >> (2 + 2 * p)) & 3;
  try {
    if (form == 0 || form == 1) {
      snap_struct a, b;
      if (!take_record(r, form, &a) || !take_record(r, form, &b)) return 0;
      keep_in_region(a);
      keep_in_region(b);
      snap_recall(a, b, rat);
      snap_recall(a, a, 0.5f);
      // Whatever came in, what was restored packs again.
      snap_save(&net_snap, a.byt_dat[SNAP_BYT_SLOT] % FLT_SLOT_COUNT);
    } else {
      memset((void*)pat.snap, 0, sizeof pat.snap);
      uint8_t mode = 0;
      float   clock = 0.0f;
      if (!r.b(&mode) || !r.f(&clock)) return 0;
      for (int k = 0; k < 24; ++k) {
        // Slots 0..11, then 5988..5999: neighbours, across the ring's end too.
        snap_struct& s = pat.snap[k < 12 ? k : PAT_SNAPS - 24 + k];
        if (!take_record(r, 0, &s)) break;
        keep_in_region(s);
      }
      mnw.replay_mode = mode % 10;
      mnw.totl_time   = clock;
      mnw.prd_FM      = std::isfinite(rat) ? rat : 0.05f;
      update_with_replay();
      update_with_replay();
      if (mnw.replay_mode < 0 || mnw.replay_mode > 9) __builtin_trap();
    }
  } catch (const FuzzAlert&) {
    // A fatal alert from a callee ends the program there.
  }
  fresh_world();
  return 0;
}
