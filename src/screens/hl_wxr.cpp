// hl_wxr.cpp -- the weather screen's cloud-layer type rules: how thick a
// layer of each type must be, and which types allow precipitation and
// thunderstorms.
// Runs: main thread, each frame from the world step's weather limits and
// whenever the weather screens change a type or a ratio.
// Reads: atm.cld_type.  Writes: atm.cld_type[0], atm.rain_set, atm.tstm_set.

#include <algorithm>

#include "core/hl_types.h"
#include "screens/WINDOWS.h"

namespace {

// Few, scattered, broken and overcast layers (types 4 to 6) are the ones
// deep enough to rain from: at least 3000 ft (914.4 m) thick. The thinner
// types and any value outside the table allow no precipitation at all.
bool thick_type(int type) { return type >= 4 && type <= 6; }
// One type up, kept within 0 to 6 (clamped first, so no value overflows).
int raised(int type) { return std::clamp(type, -1, 5) + 1; }
constexpr float kThickLayerMtrs = 914.4f;  // 3000 ft

}  // namespace

float ret_min_layer_thick_mtrs(int layer) {
  if (layer < 0 || layer > 1) return 0.0f;
  return thick_type(atm.cld_type[layer]) ? kThickLayerMtrs : 0.0f;
}

void limit_cloud_typ_rat(int mode) {
  // The thicker of the two layers decides, by its type alone.
  const float allow = thick_type(std::max(atm.cld_type[0], atm.cld_type[1])) ? 1.0f : 0.0f;
  if (mode == 0) {
    // Both raises are judged against the allowance before either.
    if (atm.rain_set > allow) atm.cld_type[0] = raised(atm.cld_type[0]);
    if (atm.tstm_set > allow) atm.cld_type[0] = raised(atm.cld_type[0]);
  } else {
    atm.rain_set = std::min(atm.rain_set, allow);
    atm.tstm_set = std::min(atm.tstm_set, allow);
  }
}
