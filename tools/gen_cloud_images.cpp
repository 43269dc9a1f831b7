// gen_cloud_images.cpp -- writes the 23 flat cloud-layer images of the cloud
// field into an app folder's "Resources/bitmaps/world/clouds/": high cirrus
// 1-4, cirrus 1-12, stratus 1-3 (RGBA, alpha = how much of the sky the cloud
// covers, which also casts the flat-layer shadow) and the overcast tops 1-4
// (RGB). Each image is periodic noise on a lattice that wraps at the image's
// edges, so a sheet joins its neighbour bucket without a seam in either
// direction. 8-bit with a gAMA of 1/2.2; the same table gives the same
// bytes at every build.
//
// usage: gen_cloud_images <app folder>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "hash_mix.h"
#include "png_out.h"

namespace {

// One image of the table.
struct CloudImage {
  const char* family;    // "cld_hi_cirrus", "cld_cirrus", "cld_stratus", "cld_ocast"
  int         number;    // 1.. within its family
  int         side_px;   // square side, a power of two
  float       oktas;     // coverage, eighths of the sky (RGBA images only)
  int         lat_u;     // lattice cells across the image along the streaks, first octave
  int         lat_v;     // lattice cells across the image across the streaks, first octave
  int         shear;     // whole image heights the streaks climb across the image width (0, 1, -1)
  bool        swap;      // streaks run north-south instead of west-east
  float       warp;      // domain warp, in image widths
  uint32_t    seed;
};

// Sizes. A sheet of the cirrus and stratus families covers one cloud bucket
// (17,362.5 m): 256 texels give 68 m a texel, finer than the 1024-px
// screen's texel at the layer's typical viewing distance of tens of
// kilometres. A high-cirrus image spans 4 x 4 buckets, so 512 texels keep
// 136 m a texel. The overcast is seen from above at the same distances as
// the stratus: 256.
constexpr int SIDE_SHEET = 256;
constexpr int SIDE_HI    = 512;

// Octaves: lacunarity 2 and gain 0.5, fractional Brownian motion with
// H = 1 (Musgrave, in Ebert et al., "Texturing and Modeling: A Procedural
// Approach", 3rd ed., ch. 16); six octaves reach from the lattice cell down
// to 2-4 texels, the finest detail a mipmapped texel can show.
constexpr int   OCTAVES = 6;
constexpr float GAIN    = 0.5f;

// Coverage in oktas (eighths of the sky, WMO Manual on Codes, WMO-No. 306,
// code table 2700: FEW 1-2, SCT 3-4, BKN 5-7, OVC 8). High cirrus is thin and
// detached ("detached clouds in the form of white, delicate filaments",
// WMO International Cloud Atlas, Cirrus): FEW to SCT. Cirrus spans SCT to
// BKN; stratus is "a generally grey cloud layer with a fairly uniform base"
// (the Atlas, Stratus): BKN to OVC.
// Streaks: cirrus fibres are fall streaks drawn out by the wind shear, many
// times longer than wide (the Atlas's Cirrus fibratus and uncinus); a
// lattice 4 times finer across than along gives 4:1 features. Their scale:
// the generating cells of cirrus uncinus are about a kilometre across
// (Heymsfield 1975, J. Atmos. Sci. 32), so the first octave's cells are
// about 4 km by 1 km: 4 x 16 cells on a 17.4 km bucket, 8 x 32 on the
// 69 km a high-cirrus image spans. Stratus has no fibres: an even lattice
// of 4 km cells, holes and thick patches a few kilometres across; the
// overcast tops 4 or 8 cells, billows of 2 to 4 km. Orientation (along x,
// along y, the two diagonals through a whole-height shear) changes with the
// number, so two layers drawn with different images do not line up.
// Warp: the streaks bend by up to a tenth of the image (under 2 km on a
// bucket), the hooks and curls of Cirrus uncinus in the Atlas; the other
// families take the same amounts so their patches are not round.
const CloudImage TABLE[] = {
    {"cld_hi_cirrus", 1, SIDE_HI, 1.5f, 8, 32, 0, false, 0.04f, 101},
    {"cld_hi_cirrus", 2, SIDE_HI, 2.0f, 8, 32, 1, false, 0.05f, 102},
    {"cld_hi_cirrus", 3, SIDE_HI, 2.5f, 8, 32, 0, true, 0.04f, 103},
    {"cld_hi_cirrus", 4, SIDE_HI, 3.5f, 8, 32, -1, false, 0.06f, 104},
    {"cld_cirrus", 1, SIDE_SHEET, 3.0f, 4, 16, 0, false, 0.05f, 201},
    {"cld_cirrus", 2, SIDE_SHEET, 3.0f, 4, 16, 0, true, 0.05f, 202},
    {"cld_cirrus", 3, SIDE_SHEET, 3.5f, 4, 16, 1, false, 0.06f, 203},
    {"cld_cirrus", 4, SIDE_SHEET, 3.5f, 4, 16, -1, false, 0.06f, 204},
    {"cld_cirrus", 5, SIDE_SHEET, 4.0f, 4, 16, 0, false, 0.08f, 205},
    {"cld_cirrus", 6, SIDE_SHEET, 4.0f, 4, 16, 0, true, 0.08f, 206},
    {"cld_cirrus", 7, SIDE_SHEET, 5.0f, 4, 16, 1, false, 0.05f, 207},
    {"cld_cirrus", 8, SIDE_SHEET, 5.0f, 4, 16, -1, false, 0.05f, 208},
    {"cld_cirrus", 9, SIDE_SHEET, 6.0f, 4, 16, 0, false, 0.07f, 209},
    {"cld_cirrus", 10, SIDE_SHEET, 6.0f, 4, 16, 0, true, 0.07f, 210},
    {"cld_cirrus", 11, SIDE_SHEET, 7.0f, 4, 16, 1, false, 0.06f, 211},
    {"cld_cirrus", 12, SIDE_SHEET, 7.0f, 4, 16, -1, false, 0.06f, 212},
    {"cld_stratus", 1, SIDE_SHEET, 6.0f, 4, 4, 0, false, 0.08f, 301},
    {"cld_stratus", 2, SIDE_SHEET, 7.0f, 4, 4, 0, false, 0.08f, 302},
    {"cld_stratus", 3, SIDE_SHEET, 7.5f, 4, 4, 0, false, 0.08f, 303},
    {"cld_ocast", 1, SIDE_SHEET, 8.0f, 4, 4, 0, false, 0.06f, 401},
    {"cld_ocast", 2, SIDE_SHEET, 8.0f, 8, 8, 0, false, 0.06f, 402},
    {"cld_ocast", 3, SIDE_SHEET, 8.0f, 4, 4, 0, false, 0.10f, 403},
    {"cld_ocast", 4, SIDE_SHEET, 8.0f, 8, 8, 0, false, 0.10f, 404},
};
static_assert(std::size(TABLE) == 23, "4 high cirrus, 12 cirrus, 3 stratus, 4 overcast images");

// Edge of a cloud: the opacity climbs from 0 to 1 over this share of the
// noise's spread on each side of the coverage threshold, so a cloud thins
// out over its outer few hundred metres instead of ending at a line, as
// the edges of cirrus and broken stratus do seen from below (the Atlas's
// photographs of Cirrus fibratus and Stratus fractus).
constexpr float EDGE = 0.3f;

// Tone. Thin ice cloud is white: the sheets' colour is white, lightly shaded
// by its own thickness so the layer colour (cld_lgt, cld_drk) does the rest.
// The overcast top's relief spans the albedo of thick stratiform cloud, about
// 0.6 to 0.9 (Wallace and Hobbs, "Atmospheric Science", 2nd ed., ch. 4):
// its darkest texel is 0.6 / 0.9 of the brightest.
constexpr float SHADE_SHEET = 0.12f;
constexpr float OCAST_DARK  = 0.6f / 0.9f;

// Value noise on a lattice of pu x pv cells over the unit square, wrapping
// in both directions, with quintic fade (Perlin 2002, "Improving Noise").
float lattice(int i, int j, int pu, int pv, uint32_t seed) {
  i = wrap_cell(i, pu);
  j = wrap_cell(j, pv);
  return (float)(hash_mix(seed * 0x9e3779b9U ^ hash_mix((uint32_t)i * 73856093U ^ (uint32_t)j * 19349663U)) & 0xffffff) /
         (float)0xffffff;
}
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float value_noise(float u, float v, int pu, int pv, uint32_t seed) {
  const float x = u * (float)pu, y = v * (float)pv;
  const int   i = (int)std::floor(x), j = (int)std::floor(y);
  const float fx = fade(x - (float)i), fy = fade(y - (float)j);
  const float a = lattice(i, j, pu, pv, seed), b = lattice(i + 1, j, pu, pv, seed);
  const float c = lattice(i, j + 1, pu, pv, seed), d = lattice(i + 1, j + 1, pu, pv, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
// Octaves summed and scaled back into 0..1.
float fbm(float u, float v, int pu, int pv, uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < OCTAVES; ++o) {
    sum += amp * value_noise(u, v, pu << o, pv << o, seed + 7919u * (uint32_t)o);
    norm += amp;
    amp *= GAIN;
  }
  return sum / norm;
}
float wrap01(float t) { return t - std::floor(t); }

// The density of image 'c' at texel (x, y), before the coverage threshold.
// Every coordinate change keeps the function periodic over the unit square:
// the warp is itself periodic, and the shear adds whole heights across one
// width, turning the streaks (lines of equal v) onto a diagonal.
float density(const CloudImage& c, int x, int y) {
  float u = ((float)x + 0.5f) / (float)c.side_px, v = ((float)y + 0.5f) / (float)c.side_px;
  if (c.swap) std::swap(u, v);
  u += c.warp * (fbm(u, v, 4, 4, c.seed ^ 0x51u) - 0.5f) * 2;
  v += c.warp * (fbm(u, v, 4, 4, c.seed ^ 0xa3u) - 0.5f) * 2;
  v = wrap01(v + (float)c.shear * u);
  u = wrap01(u);
  return fbm(u, v, c.lat_u, c.lat_v, c.seed);
}

float smooth(float e0, float e1, float t) {
  const float s = std::clamp((t - e0) / (e1 - e0), 0.0f, 1.0f);
  return s * s * (3 - 2 * s);
}

// Draws image 'c' into px, top row first (rows are periodic, so which end is
// the top only mirrors the image).
std::vector<uint8_t> draw(const CloudImage& c) {
  const int          n = c.side_px;
  std::vector<float> d((size_t)n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) d[(size_t)y * n + x] = density(c, x, y);
  const bool ocast    = std::string(c.family) == "cld_ocast";
  const int  channels = ocast ? 3 : 4;
  std::vector<uint8_t> px((size_t)n * n * channels);

  // The threshold leaving oktas/8 of the texels above it; the spread of the
  // noise (the 5th to 95th percentile) sets the width of the soft edge.
  std::vector<float> sorted = d;
  std::sort(sorted.begin(), sorted.end());
  auto         pct    = [&](float q) { return sorted[(size_t)std::clamp(q * (float)(sorted.size() - 1), 0.0f, (float)(sorted.size() - 1))]; };
  const float  thresh = pct(1.0f - c.oktas / 8.0f);
  const float  spread = pct(0.95f) - pct(0.05f);
  const float  lo = pct(0.01f), hi = pct(0.99f);
  for (size_t k = 0; k < d.size(); ++k) {
    const float rel = std::clamp((d[k] - lo) / (hi - lo), 0.0f, 1.0f);  // 0 thinnest .. 1 thickest
    uint8_t*    p   = &px[k * channels];
    if (ocast) {
      const float t = OCAST_DARK + (1 - OCAST_DARK) * rel;
      p[0] = p[1] = p[2] = (uint8_t)std::lround(255 * t);
      continue;
    }
    const float e = EDGE * spread;
    const float a = c.oktas >= 8.0f ? 1.0f : smooth(thresh - e, thresh + e, d[k]);
    const float t = 1 - SHADE_SHEET * rel;
    p[0] = p[1] = p[2] = (uint8_t)std::lround(255 * t);
    p[3]               = (uint8_t)std::lround(255 * a);
  }
  return px;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_cloud_images <app folder>\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/Resources/bitmaps/world/clouds/";
  std::filesystem::create_directories(dir);
  // The images drawn and written on as many threads as there are cores, each
  // taking the next image of the table: each depends on its own row of the
  // table alone, so its bytes are the same, and one after another they kept
  // the build waiting about 8 CPU-s, most of it zlib's at level 9.
  const size_t             count = std::size(TABLE);
  std::vector<std::string> failed(count);
  std::atomic<size_t>      next{0};
  auto                     work = [&] {
    for (size_t k; (k = next++) < count;) {
      const CloudImage&          c     = TABLE[k];
      const std::vector<uint8_t> px    = draw(c);
      const bool                 ocast = std::string(c.family) == "cld_ocast";
      const std::string          path  = dir + c.family + "_" + std::to_string(c.number) + ".png";
      if (!png_out(path, c.side_px, c.side_px, ocast ? 3 : 4, px.data(), 1.0 / 2.2, PNG_OUT_LEVEL)) failed[k] = path;
    }
  };
  std::vector<std::thread> pool;
  const unsigned           threads = std::max(1u, std::min((unsigned)count, std::thread::hardware_concurrency()));
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  for (const std::string& f : failed)
    if (!f.empty()) {
      std::fprintf(stderr, "gen_cloud_images: cannot write %s\n", f.c_str());
      return 1;
    }
  std::printf("gen_cloud_images: %zu images\n", std::size(TABLE));
  return 0;
}
