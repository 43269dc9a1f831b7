// test_records.cpp -- puts the global records back to their state before the
// entry point, so the tests of a suite can share one process in any order.
//
// Each test process resets around every case, and most cases use a little
// of the records (one aircraft slot of ten, a few pages of the recorder).
// The records are zeroed through SYS_zero_stores in one call: a page no one
// has written since the process started is neither read nor written, and a
// page that holds only zeros is not written. Copying a zero record over
// each or zeroing it whole faulted in every page of the records, the ten
// aircraft slots' sequences (about 34 MB) and the cloud grid (16 MB)
// included: 0.15 to 0.3 CPU-s on each of a process's first two resets.

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/log_repeat.h"
#include "platform/sys_platform.h"
#include "render/clouds.h"
#include "render/lightning-stars.h"
#include "render/skycons.h"
#include "support/test_support.h"

namespace {

// The stores of one reset: the records, ten aircraft slots of ten stretches
// each, and room to spare.
constexpr size_t RESET_STORES = 160;

struct ResetStores {
  SysStore at[RESET_STORES];
  size_t   count = 0;

  void add(void* data, size_t bytes) {
    if (bytes == 0) return;
    if (count == RESET_STORES) {  // more than planned: zero the stores had so far first
      SYS_zero_stores(at, count);
      count = 0;
    }
    at[count++] = {data, bytes};
  }
};

// A record whose zero bytes are its value-initialised state: no constructor
// of its own, and no default member value other than zero (skyc's are all
// zero; ResetRecords in tests/core compares each with a value-initialised
// copy).
template <class T>
void add_zero_record(ResetStores& z, T& rec) {
  static_assert(std::is_trivially_copyable_v<T>, "a record of plain values");
  z.add(static_cast<void*>(&rec), sizeof rec);
}

// The text and recorder records (strings and vectors beside plain values)
// are destroyed, zeroed with the others, then built again in place by their
// default constructors: as at program entry, where their static storage is
// zero before the constructors run, the members a constructor does not set
// keep the zero bytes under them (the aircraft slots' zeroed sequences rely
// on the same). Built afresh, their strings and vectors hold no storage.
template <class T>
void end_record(ResetStores& z, T& rec) {
  std::destroy_at(&rec);
  z.add(static_cast<void*>(&rec), sizeof rec);
}
template <class T>
void renew_record(T& rec) {
  ::new (static_cast<void*>(&rec)) T;
}

// An aircraft slot as clear_acf leaves it: the stored part zero, every
// sequence at its fixed count of zero records (the storage kept). A sequence
// at another count is refilled first (a first reset: the zeroed sequences
// take fresh zero pages); the rest is zeroed with the other stores, so the
// pages of a slot no case loaded stay untouched.
void add_aircraft_slot(ResetStores& z, veh_struct& v) {
  z.add(static_cast<veh_stored_struct*>(&v), sizeof(veh_stored_struct));
  veh_each_sequence(v, [&z](auto& seq, int count) {
    using T = typename std::remove_reference_t<decltype(seq)>::value_type;
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_copyable_v<T>,
                  "a value-initialised record of the sequence is zero bytes");
    if (seq.size() != (size_t)count) {
      seq.clear();
      seq.resize((size_t)count);
    }
    z.add(seq.data(), sizeof(T) * (size_t)count);
  });
}

}  // namespace

void test_reset_records() {
  ResetStores z;
  add_zero_record(z, stg), add_zero_record(z, mnw), add_zero_record(z, ren);
  add_zero_record(z, env), add_zero_record(z, atm), add_zero_record(z, con);
  add_zero_record(z, nav), add_zero_record(z, msc), add_zero_record(z, net);
  add_zero_record(z, plg), add_zero_record(z, scn), add_zero_record(z, atc);
  add_zero_record(z, fpl), add_zero_record(z, skyc);
  // The lightning strike: its stop time is of the clock in mnw, which starts
  // again at zero here, and a strike left "in progress" would flash into
  // every sky colour drawn after it.
  add_zero_record(z, ligt);
  // The start-up tables: zero before the start-up builds them, and a case
  // may fill them (a dialog's background reads palette colour 29).
  add_zero_record(z, lookup_sin), add_zero_record(z, lookup_cos);
  add_zero_record(z, win_gamma), add_zero_record(z, col_rgb);
  end_record(z, stl), end_record(z, pat);
  for (veh_struct& v : veh) add_aircraft_slot(z, v);
  SYS_zero_stores(z.at, z.count);
  renew_record(stl), renew_record(pat);

  CLOU_reset_all();
  for (int i = 0; i < FLT_SLOT_COUNT; i++) clear_flt(i);
  test_alerts().clear();
  LOG_repeat_reset();
}
