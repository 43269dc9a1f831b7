// hl_types_msc.h -- the logbook and local airport record, and the strings
// of the interface.
// Runs: main thread. Placeholder until the full records take its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct msc_struct {};

struct stl_struct {};

extern msc_struct msc;
extern stl_struct stl;
