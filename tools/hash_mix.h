// hash_mix.h -- the generators' integer hash: scrambles the bits of a 32-bit
// value, so neighbouring lattice points draw unrelated values; and the wrap
// of a periodic lattice's cell numbers.
#pragma once

#include <cstdint>

inline uint32_t hash_mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

// A cell number wrapped into 0..n-1, for noise that tiles over n cells.
// The generators' periodic lattices have a power of two of cells a side,
// whose wrap is the number's low bits: the same number without the
// integer divisions. The cloud-layer images took 1.5 CPU-s against 1.9
// with the divisions, the terrain library's images 1.4 against 1.5 (three
// alternated rounds, machine load 6), and both wrote the same bytes.
inline int wrap_cell(int i, int n) { return (n & (n - 1)) == 0 ? i & (n - 1) : ((i % n) + n) % n; }
