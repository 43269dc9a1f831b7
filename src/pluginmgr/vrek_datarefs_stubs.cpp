// vrek_datarefs_stubs.cpp -- stand-ins for the data-reference registry and
// shared data: nothing registered, so nothing to clear, and the build text
// is skipped as for a missing reference.
// Runs: main thread. Replaced by the data-reference registry.

#include "vrek_internal.h"

void ClearPluginDataRefs() {}
void DropDataRefsOf(VREKPluginID) {}
void WriteBuildStringDataRef(const char*) {}
