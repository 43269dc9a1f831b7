// hl_math_acf.cpp -- the reset of one aircraft design slot (clear_acf).
// Runs: at start-up for all ten slots (clear_all_acf), and before every aircraft read into a slot;
// main thread.
// Reads: nothing.  Writes: veh[p].

#include <string>

#include "core/hl_types_veh.h"
#include "core/veh_layout_gen.h"
#include "core/hl_alert.h"

namespace {
// Stores gathered for one SYS_zero_stores call; a full list is zeroed before the next is added.
// Each call reads the process's mappings once (about 1 ms with the libraries a start has loaded),
// so the list holds the stores of all ten slots at start-up.
struct zero_list {
  SysStore s[32];
  size_t   n = 0;
  void add(void* data, size_t bytes) {
    if (n == sizeof s / sizeof s[0]) flush();
    s[n++] = {data, bytes};
  }
  void flush() {
    SYS_zero_stores(s, n);
    n = 0;
  }
};
}  // namespace

// Empties a sequence and refills it with count zero records; the storage is kept, so clearing a
// slot again allocates nothing.
template <class T>
static void refill(std::vector<T>& seq, int count) {
  seq.clear();
  seq.resize(count);
}

// The same for a sequence on zeroed storage: a first fill takes fresh zero pages and writes nothing
// (a slot never loaded keeps them untouched); a later one has the kept storage zeroed with the
// slot's other stores.
template <class T>
static void refill(veh_zeroed_seq<T>& seq, int count, zero_list& zero) {
  const bool fresh = seq.capacity() == 0;
  seq.clear();
  seq.resize(count);
  if (!fresh && count > 0) zero.add(seq.data(), sizeof(T) * (size_t)count);
}
template <class T>
static void refill(std::vector<T>& seq, int count, zero_list&) {
  refill(seq, count);
}

static void clear_acf_into(veh_struct& v, zero_list& zero) {
  // Exactly the stored part: end_of_data and the sequences lie past it. The stored record has no
  // tail padding (its fields cover every byte), so nothing of the derived record shares its bytes.
  // It and the kept zeroed sequences are zeroed in one call that leaves their untouched pages
  // untouched: an aircraft read writes a little of them, and zeroing them all would put a page
  // behind every byte (about 3.5 MB a slot).
  zero.add(static_cast<veh_stored_struct*>(&v), sizeof(veh_stored_struct));
  veh_each_sequence(v, [&](auto& seq, int count) { refill(seq, count, zero); });
}

void clear_acf(int p) {
  if (p < 0 || p >= VEH_SLOTS) {
    __MACIBM_alert(0, "clear_acf: slot " + std::to_string(p) + " out of range", "", "", "", ALERT_FATAL,
                   "hl_math_acf", __LINE__);
    return;
  }
  zero_list zero;
  clear_acf_into(veh[p], zero);
  zero.flush();
}

void clear_all_acf() {
  zero_list zero;
  for (int p = 0; p < VEH_SLOTS; p++) clear_acf_into(veh[p], zero);
  zero.flush();
}
