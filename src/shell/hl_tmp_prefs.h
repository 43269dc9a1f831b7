// temporary: replaced by the preference files at merge
// hl_tmp_prefs.h -- the preference files and the start-up defaults as the
// shell calls them.
// Runs: main thread.
#pragma once

#include <string>

// Reads (kind 6) or writes (kind 7) a preference file: type 0 the resolution
// preferences, 1 the main preferences, 2 a situation, 3 a replay. 1 when the
// file was opened with the right version. After a type-0 read, also a
// failed one, the requested display values are clamped and copied into the
// current ones.
int handle_prefs(int type, int kind, std::string path);

// The start-up defaults of the settings records and the key assignments.
void init_gen();
