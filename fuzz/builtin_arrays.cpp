// The simulator's built-in array and computed data references read and
// written with any offset, maximum and count: every row of the array
// tables and of the five computed tables, with the accessors registration
// gives it (taken from a registration that records instead of reaching the
// manager).
//
// Input: a sequence of calls of 6 bytes: row (2 bytes, any of the array
// and computed rows), operation (read, write, size query, null write; which
// accessor kind), offset choice and maximum/count (2 bytes). The offset is
// one of a table of hard values (negative, the last record, past it, the
// int range's ends) or a small number; the maximum a small number, a table
// value or -1. The buffer holds exactly as many values as the maximum asks
// (none for a negative one), so a read or write past it is the sanitizers'.
// Checked on each input:
// - no read or write outside a buffer or the field behind a row (the
//   sanitizers);
// - a size query answers the declared length; a read never answers more
//   than the declared length or a negative count.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "fuzz_support.h"
#include "pluginhost/TolvDataRefs.h"

namespace {

struct BarRow {
  const char* name;
  int         types;
  int (*gvi)(void*, int*, int, int);
  void (*svi)(void*, int*, int, int);
  int (*gvf)(void*, float*, int, int);
  void (*svf)(void*, float*, int, int);
  int (*gb)(void*, void*, int, int);
  void (*sb)(void*, void*, int, int);
  int (*gi)(void*);
  void (*si)(void*, int);
  float (*gf)(void*);
  void (*sf)(void*, float);
  void* refcon;
};
std::vector<BarRow> bar_rows;

VREKDataRef bar_record(const char* name, VREKDataTypeID types, int32_t, int (*gi)(void*), void (*si)(void*, int),
                       float (*gf)(void*), void (*sf)(void*, float), double (*)(void*), void (*)(void*, double),
                       int (*gvi)(void*, int*, int, int), void (*svi)(void*, int*, int, int),
                       int (*gvf)(void*, float*, int, int), void (*svf)(void*, float*, int, int),
                       int (*gb)(void*, void*, int, int), void (*sb)(void*, void*, int, int), void* refcon, void*) {
  // the scalars of the direct tables are plain loads and stores; the
  // computed scalars (codes as refcons) and every array are kept
  const bool computed_scalar = (types & 3) && (uintptr_t)refcon < 2000000;
  if (types >= 8 || computed_scalar)
    bar_rows.push_back({name, types, gvi, svi, gvf, svf, gb, sb, gi, si, gf, sf, refcon});
  return nullptr;
}

const int kBarOffsets[] = {-1, INT_MIN, INT_MAX, INT_MAX - 3, 0, 7, 9, 10, 24, 55, 56, 72, 73, 137, 200,
                           31359, 31360, 53289, 53290, 210531, 2919, 2920};
const int kBarCounts[]  = {0, 1, 3, 8, 10, 40, 73, 120, 480, 730, 2920, 40000};

// Any key presses of the autopilot state land in the key handling, which
// may not leave a screen up or the view changed for the next call.
void bar_settle() {
  mnw.top_win = 0;
  mnw.typing_message = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (int s = 0; s < VEH_SLOTS; s++) clear_acf(s);
  for (int s = 0; s < FLT_SLOT_COUNT; s++) clear_flt(s);
  RegisterDataAccessors(bar_record);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (bar_rows.empty()) return 0;
  for (size_t p = 0; p + 6 <= size; p += 6) {
    BarRow&   r      = bar_rows[(data[p] | data[p + 1] << 8) % bar_rows.size()];
    const int op     = data[p + 2];
    const int oc     = data[p + 3];
    const int offset = oc < 128 ? kBarOffsets[oc % std::size(kBarOffsets)] : oc - 128;
    const int mc     = data[p + 4] | data[p + 5] << 8;
    const int want   = mc == 0xFFFF ? -1 : mc >= 0xFF00 ? kBarCounts[mc % std::size(kBarCounts)] : mc % 300;
    const bool null_buffer = (op & 0x30) == 0x30;
    const size_t room      = want > 0 ? (size_t)want : 0;
    bar_settle();
    if (r.types & 3) {  // a computed scalar
      if (op & 1) {
        if (r.si) r.si(r.refcon, (int)(int8_t)op);
        if (r.sf) r.sf(r.refcon, (float)(int8_t)op / 4.0f);
      } else {
        if (r.gi) (void)r.gi(r.refcon);
        if (r.gf) (void)r.gf(r.refcon);
      }
      continue;
    }
    if (r.gvf) {
      std::vector<float> b(room, 0.5f);
      float*             buf = null_buffer || room == 0 ? nullptr : b.data();
      if (op & 1) r.svf(r.refcon, buf, offset, want);
      else {
        const int n = r.gvf(r.refcon, buf, offset, want);
        if (n < 0 || n > r.gvf(r.refcon, nullptr, 0, 0)) abort();
      }
    } else if (r.gvi) {
      std::vector<int> b(room, 1);
      int*             buf = null_buffer || room == 0 ? nullptr : b.data();
      if (op & 1) r.svi(r.refcon, buf, offset, want);
      else {
        const int n = r.gvi(r.refcon, buf, offset, want);
        if (n < 0 || n > r.gvi(r.refcon, nullptr, 0, 0)) abort();
      }
    } else if (r.gb) {
      std::vector<uint8_t> b(room);
      for (size_t k = 0; k < room; k++) b[k] = (uint8_t)(data[(p + k) % size] & (op & 2 ? 0xFF : 0x7F));
      void* buf = null_buffer || room == 0 ? nullptr : b.data();
      if (op & 1) r.sb(r.refcon, buf, offset, want);
      else {
        const int n = r.gb(r.refcon, buf, offset, want);
        if (n < 0 || n > r.gb(r.refcon, nullptr, 0, 0)) abort();
      }
    }
  }
  bar_settle();
  return 0;
}
