// hl_math_acf.cpp -- the reset of one aircraft design slot (clear_acf).
// Runs: at start-up for all ten slots, and before every aircraft read into a slot; main thread.
// Reads: nothing.  Writes: veh[p].

#include <cstring>
#include <string>

#include "core/hl_types_veh.h"
#include "core/veh_layout_gen.h"
#include "core/hl_alert.h"


void clear_acf(int p) {
  if (p < 0 || p >= VEH_SLOTS) {
    __MACIBM_alert(0, "clear_acf: slot " + std::to_string(p) + " out of range", "", "", "", ALERT_FATAL,
                   "hl_math_acf", __LINE__);
    return;
  }
  veh_struct& v = veh[p];
  // Exactly the stored part: end_of_data and the sequences lie past it. The stored record has no
  // tail padding (its fields cover every byte), so nothing of the derived record shares its bytes.
  std::memset(static_cast<veh_stored_struct*>(&v), 0, sizeof(veh_stored_struct));
  // Each sequence emptied and refilled with its count of zero records; the storage is kept, so
  // clearing a slot again allocates nothing.
  veh_each_sequence(v, [](auto& seq, int count) {
    seq.clear();
    seq.resize(count);
  });
}
