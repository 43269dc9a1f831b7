// OLD_least.cpp -- the legacy panel's drawers that are not built yet: they draw nothing.
// Runs: main thread, inside the legacy panel pass.

#include "OLD_least.h"

void OLD_update_orb_prim() {}
void OLD_update_orb_horz() {}
void OLD_update_orb_vert() {}
