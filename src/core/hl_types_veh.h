// hl_types_veh.h -- the aircraft design record of the ten aircraft slots.
// Runs: main thread. Placeholder: holds only what the global instances need
// until the full design record (its stored part, sub-records and the
// file reader) takes its place.
#pragma once

#include <cstdint>

struct veh_struct {};

extern veh_struct veh[10];
