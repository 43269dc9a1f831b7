// DSFBenchTile.h -- the benchmark tile: one 1-degree tile (40N..41N,
// 100W..99W) from a procedural height field, about 1,000,000 triangles in
// 400 patches over 8 terrain types, 20,000 object placements over 50
// definitions, 5,000 road segments and 2,000 polygons with a hole each.
// Written by the benchmarks when they run, never at build time.
#pragma once

#include "DSFWriter.h"

// Fills 'tile' (cleared first). Deterministic: the same bytes every time.
void DSFW_MakeBenchTile(DSFW_Tile& tile);

// Small tiles for fuzz seeds and by-hand checks (a few KB):
//   0  every command form over two 16-bit and two 32-bit pools
//   1  terrain only, each pool plane in another encoding
//   2  network chains, curved and straight, with a junction offset
void DSFW_MakeSampleTile(DSFW_Tile& tile, int variant);
