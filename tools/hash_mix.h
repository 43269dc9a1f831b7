// hash_mix.h -- the generators' integer hashes: scrambles the bits of a
// 32-bit value, so neighbouring lattice points draw unrelated values; the
// wrap of a periodic lattice's cell numbers; and the value noise of the
// terrain library's and the scenery kit's images, which tiles over its
// lattice.
#pragma once

#include <cmath>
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

// A lattice point's value in 0..1, in steps of 1/65535: the terrain
// library's and the scenery kit's images draw their grain from it.
inline float lattice_hash01(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h          = (h ^ (h >> 13)) * 1274126177u;
  return (float)((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Value noise in 0..1 at (x, y), in cells: the four corners' lattice values
// blended by smoothstep, the lattice repeating every period_x by period_y
// cells, so an image spanning whole periods tiles without a seam.
inline float tiled_noise(float x, float y, int period_x, int period_y, uint32_t seed) {
  const int   x0 = (int)std::floor(x), y0 = (int)std::floor(y);
  const float fx = x - (float)x0, fy = y - (float)y0;
  auto        at = [&](int i, int j) {
    return lattice_hash01((uint32_t)wrap_cell(i, period_x), (uint32_t)wrap_cell(j, period_y), seed);
  };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}
