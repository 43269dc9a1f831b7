// hash_mix.h -- the generators' integer hash: scrambles the bits of a 32-bit
// value, so neighbouring lattice points draw unrelated values.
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
