// OLD_least.cpp -- the legacy panel's drawers that are not built yet: they draw nothing.
// Runs: main thread, inside the legacy panel pass.

#include "OLD_least.h"

void OLD_update_EFIS_mode() {}
void OLD_update_EFIS_map() {}
void OLD_update_HITS(int) {}
void OLD_update_EFIS_element() {}
void OLD_update_ECAM_display() {}
void OLD_update_ECAM_mode() {}
void OLD_update_planet() {}
