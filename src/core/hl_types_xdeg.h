// hl_types_xdeg.h -- the grid of loaded scenery tiles.
// Runs: main thread. Placeholder until the tile record takes its place.
#pragma once

#include <cstdint>

struct xdeg_struct {};

extern xdeg_struct xdeg[12][8];  // longitude tile, then latitude tile
