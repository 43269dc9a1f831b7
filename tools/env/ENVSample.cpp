// ENVSample.cpp -- the sample ENV tile "+36-118", north of the demo area:
// the terrain from the caller's height rule, then our own land cover,
// objects and linear features laid over it by fixed rules (no randomness
// but a hash of the indexes, so two runs write the same bytes).
// Runs: the sample's build command (env_tool) and the tests.
// The rule's ground here is a plateau of 1,750 to 2,100 m (its 25th and
// 90th percentiles 1,745 and 2,009 m): the cover's bands are set within it.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ENVWriter.h"

namespace {

constexpr int IMAX = 150, JMAX = 200;

// A fixed hash of two ints to [0, 1).
double hash01(int a, int b) {
  uint32_t h = (uint32_t)a * 73856093u ^ (uint32_t)b * 19349663u;
  h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
  return (h & 0xFFFFFF) / 16777216.0;
}

// Our places, as fractions of the tile (latitude, longitude from the
// south-west corner).
struct Disc {
  double lat, lon, r;
};
const Disc kLakes[] = {{0.30, 0.22, 0.045}, {0.72, 0.66, 0.035}};  // two basins
const Disc kTown    = {0.50, 0.45, 0.065};
const Disc kCentre  = {0.50, 0.45, 0.025};  // the custom-texture patch lies inside

double dist(const Disc& d, double la, double lo) {
  // Degrees of longitude are shorter at 36.5 N: cos(36.5 deg) = 0.80.
  return std::hypot(la - d.lat, (lo - d.lon) * 0.80);
}

float lat_of(double f) { return (float)(ENVW_SAMPLE_LAT + f); }
float lon_of(double f) { return (float)(ENVW_SAMPLE_LON + f); }

}  // namespace

void ENVW_SampleTile(ENVW_Tile& t, ENVW_HeightFn height, void* ref) {
  t         = ENVW_Tile{};
  t.letter  = 'i';
  t.version = 650;
  t.planet  = 0;
  t.lat = ENVW_SAMPLE_LAT, t.lon = ENVW_SAMPLE_LON;
  ENVW_FlatGrid(t, 0.0, 0);

  // Terrain heights from the rule; the lakes take the lowest ground of
  // their disc as their level.
  std::vector<double> h((size_t)(IMAX + 1) * (JMAX + 1));
  std::vector<bool>   wet(h.size());
  auto at = [](int i, int j) { return (size_t)j * (IMAX + 1) + (size_t)i; };
  for (int j = 0; j <= JMAX; ++j)
    for (int i = 0; i <= IMAX; ++i) {
      bool w = false;
      h[at(i, j)]   = height(lat_of((double)j / JMAX), lon_of((double)i / IMAX), &w, ref);
      wet[at(i, j)] = w;
    }
  double level[2] = {1e9, 1e9};
  for (int j = 0; j <= JMAX; ++j)
    for (int i = 0; i <= IMAX; ++i)
      for (int k = 0; k < 2; ++k)
        if (dist(kLakes[k], (double)j / JMAX, (double)i / IMAX) < kLakes[k].r) level[k] = std::min(level[k], h[at(i, j)]);

  for (int j = 0; j <= JMAX; ++j)
    for (int i = 0; i <= IMAX; ++i) {
      const double la = (double)j / JMAX, lo = (double)i / IMAX;
      double       e  = h[at(i, j)];
      int          lu;
      int32_t      tex = -1;
      bool         lake = false;
      for (int k = 0; k < 2; ++k)
        if (dist(kLakes[k], la, lo) < kLakes[k].r) lake = true, e = level[k];
      if (lake || wet[at(i, j)]) {
        lu = 1;  // water: the reader recodes it by its neighbourhood
      } else if (dist(kCentre, la, lo) < kCentre.r && i % 8 < 4 && j % 8 < 4) {
        // The custom-texture patch: entry 0 cut into 4 x 4 tiles, one tile
        // per vertex, turned a quarter each block.
        tex = ENVW_TexCode(1000 + 0, (i / 8 + j / 8) % 4 + 1, i % 4, j % 4, 3);
        lu  = -1;
      } else if (dist(kTown, la, lo) < kTown.r) {
        lu = dist(kTown, la, lo) < kTown.r * 0.5 ? 31 : (i + j) % 7 == 0 ? 39 : 30;
      } else if (e > 2060) {
        lu = 20;  // bare granite on the highest ridges
      } else if (e > 1830 && e < 1990) {
        lu = 10 + (int)(hash01(i / 5, j / 5) * 3);  // pine, oak and mixed woods on the middle slopes
      } else if (e <= 1830 && ((i / 6) + (j / 6)) % 3 != 0) {
        static const int kFields[] = {4, 5, 6, 47};  // fields in blocks of 6 x 6 vertices in the basins
        lu = kFields[(int)(hash01(i / 6, j / 6) * 4)];
      } else {
        // Meadows above the woods, scrub between the fields (codes 14 and 15
        // are water to the reader).
        lu = e > 1990 ? 41 : 16;
      }
      ENVW_Vertex& v = ENVW_At(t, i, j);
      v.elev         = ENVW_Elevation(e);
      // Body codes (the first three digits) mark the cover's kind for the
      // transitions: 3 on land, 0 on water.
      v.texture = tex >= 0 ? tex : ENVW_TexCode(lu, 0, 0, 0, lu == 1 ? 0 : 3);
    }

  // Objects: town buildings on a jittered lattice (the heading picks the
  // model), masts on the highest ground, chimneys by the industrial edge,
  // our custom objects, and a few of a type the reader drops.
  for (int a = -12; a <= 12; ++a)
    for (int b = -12; b <= 12; ++b) {
      const double la = kTown.lat + a * 0.0045 + (hash01(a, b) - 0.5) * 0.002;
      const double lo = kTown.lon + b * 0.0056 + (hash01(b, a) - 0.5) * 0.002;
      if (dist(kTown, la, lo) > kTown.r * 0.95 || hash01(a * 7, b) < 0.18) continue;
      t.objects.push_back({2, lat_of(la), lon_of(lo), (float)(std::floor(hash01(a, b * 3) * 36.0) * 10.0), ""});
    }
  std::vector<std::pair<double, int>> peaks;
  for (int j = 2; j < JMAX; j += 8)
    for (int i = 2; i < IMAX; i += 8) peaks.push_back({-h[at(i, j)], (int)at(i, j)});
  std::sort(peaks.begin(), peaks.end());
  for (int k = 0; k < 20 && k < (int)peaks.size(); ++k) {
    const int n = peaks[k].second, i = n % (IMAX + 1), j = n / (IMAX + 1);
    t.objects.push_back({3, lat_of((double)j / JMAX), lon_of((double)i / IMAX), 0.0f, ""});
  }
  for (int k = 0; k < 20; ++k) {
    const double ang = k * 0.31;
    const double la = kTown.lat + std::sin(ang) * kTown.r * 1.1, lo = kTown.lon + std::cos(ang) * kTown.r * 1.3;
    t.objects.push_back({k % 2 ? 6 : 5, lat_of(la), lon_of(lo), 0.0f, ""});
  }
  static const char* const kCustom[] = {"env_sample_water_tower", "env_sample_grain_silo", "env_sample_church"};
  for (int k = 0; k < 30; ++k) {
    const double la = kTown.lat + (hash01(k, 91) - 0.5) * 0.08, lo = kTown.lon + (hash01(91, k) - 0.5) * 0.1;
    t.objects.push_back({8, lat_of(la), lon_of(lo), (float)(k * 12), kCustom[k % 3]});
  }
  for (int k = 0; k < 4; ++k) t.objects.push_back({7, lat_of(0.1 + k * 0.2), lon_of(0.9), 0.0f, ""});

  // Linear features. The highway runs south to north through the town's
  // east side; the local roads (section 1) leave from its points, so they
  // share those junctions' codes; a road of section 2 crosses the west; a
  // power line (section 3) from the town to the north edge; sections 4 and
  // 5 carry one chain each.
  auto code = [](double la, double lo) { return ENVW_Code(la, lo); };
  std::vector<int32_t> hw;
  for (int k = 0; k <= 50; ++k) {
    const double la = k / 50.0, lo = kTown.lon + 0.06 + 0.03 * std::sin(la * 6.0);
    hw.push_back(code(la, lo));
  }
  for (size_t k = 0; k < hw.size(); ++k) t.lines[0].push_back(k + 1 == hw.size() ? -hw[k] : hw[k]);
  for (int k = 20; k <= 30; k += 2) {
    const double la = k / 50.0;
    t.lines[1].push_back(hw[k]);  // the junction with the highway
    t.lines[1].push_back(code(la, kTown.lon));
    t.lines[1].push_back(-code(la, kTown.lon - 0.05));
  }
  // A street along the town's west side joins the ends of those streets.
  for (int k = 20; k <= 30; k += 2) {
    const int32_t c = code(k / 50.0, kTown.lon - 0.05);
    t.lines[1].push_back(k == 30 ? -c : c);
  }
  for (int k = 0; k <= 20; ++k) {
    const int32_t c = code(0.15 + k * 0.035, 0.08 + 0.02 * std::cos(k * 0.7));
    t.lines[2].push_back(k == 20 ? -c : c);
  }
  for (int k = 0; k <= 12; ++k) {
    // To the north edge, clear of the north-east lake.
    const int32_t c = code(kTown.lat + k * (0.97 - kTown.lat) / 12, kTown.lon + k * (0.75 - kTown.lon) / 12);
    t.lines[3].push_back(k == 12 ? -c : c);
  }
  for (int k = 0; k <= 6; ++k)
    t.floats.push_back({lat_of(0.85 + k * 0.01), lon_of(0.15 + k * 0.012), k == 6 ? 'e' : 'o'});
  for (int k = 0; k <= 6; ++k) {
    const int32_t c = code(0.88, 0.3 + k * 0.02);
    t.lines[5].push_back(k == 6 ? -c : c);
  }

  // Entry 0 is the town patch's image; entry 1 an empty entry written as
  // the name tools leave in a slot they never filled.
  t.tex_names = {"env_sample_town", "UnTitled"};
}
