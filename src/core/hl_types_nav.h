// hl_types_nav.h -- the user's radios, navigation displays, flight plan and
// autopilot.
// Runs: main thread. Placeholder until the full record takes its place.
#pragma once

#include <cstdint>

struct nav_struct {};

extern nav_struct nav;
