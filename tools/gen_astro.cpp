// gen_astro.cpp -- writes the star catalogues "astro.dat" of Earth and Mars
// into an app folder: one line "RA dec mag name" per star (right ascension
// in hours, declination in degrees, visual magnitude), brightest first,
// then a closing line with a right ascension above 24 hours and "99".
//
// The stars are the Bright Star Catalogue, 5th revised edition (Hoffleit and
// Warren 1991, Yale University Observatory; 9,096 stars), as Debian's xplanet
// package installs it: columns declination (degrees), right ascension
// (hours), magnitude, then the quoted name and the HR number. Mars sees the
// same catalogue: seen from Mars the stars keep their places on the sphere.
// Only when that file is missing does the tool write a seeded sky with the
// same number of stars in each magnitude band, and it says so.
//
// usage: gen_astro <app folder> [<BSC file>]

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Star {
  double      ra_h, dec_deg, mag;
  std::string name;
};

// Stars of the catalogue per magnitude band of the star field (below 1.5,
// 1.5 to 3, 3 to 4, 4 to 5, 5 to 6, 6 to 6.5, 6.5 to 7, 7 to 7.5, 7.5 to 8,
// 8 and fainter), counted in the xplanet copy of the Bright Star Catalogue.
constexpr int    BANDS                  = 10;
constexpr double BAND_FROM[BANDS + 1]   = {-1.46, 1.5, 3.0, 4.0, 5.0, 6.0, 6.5, 7.0, 7.5, 8.0, 8.5};
constexpr int    BSC_BAND_COUNT[BANDS]  = {22, 148, 343, 1091, 3419, 3332, 691, 44, 6, 0};
constexpr int    BSC_STARS              = 9096;

// Reads the catalogue's data lines; false when the file cannot be opened.
bool read_bsc(const char* path, std::vector<Star>* out) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    if (line[0] == '#') continue;
    Star s;
    int  used = 0;
    if (std::sscanf(line, "%lf %lf %lf %n", &s.dec_deg, &s.ra_h, &s.mag, &used) != 3) continue;
    // The quoted name ("  9Alp CMa": Flamsteed number, Bayer letter,
    // constellation) and the HR number after it.
    const char* q1 = std::strchr(line + used, '"');
    const char* q2 = q1 ? std::strchr(q1 + 1, '"') : nullptr;
    std::string name;
    int         hr = 0;
    if (q1 && q2) {
      name.assign(q1 + 1, q2);
      std::sscanf(q2 + 1, "%d", &hr);
    }
    // Blanks inside the name folded to one, none at its ends.
    std::string tidy;
    for (char ch : name) {
      if (ch == ' ' && (tidy.empty() || tidy.back() == ' ')) continue;
      tidy += ch;
    }
    while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
    s.name = "HR " + std::to_string(hr) + (tidy.empty() ? "" : " " + tidy);
    out->push_back(s);
  }
  std::fclose(f);
  return true;
}

// xorshift64*: the seeded sky hangs on this one seed.
struct Rng {
  uint64_t s = 0x6173747261ULL;
  double   uni() {
    s ^= s >> 12, s ^= s << 25, s ^= s >> 27;
    return (double)((s * 0x2545F4914F6CDD1DULL) >> 11) * (1.0 / 9007199254740992.0);
  }
};

// The stand-in sky: the catalogue's count in each band, spread evenly over
// the sphere (uniform in right ascension and in the sine of declination)
// and over the band's magnitudes.
std::vector<Star> seeded_sky() {
  Rng               rng;
  std::vector<Star> sky;
  for (int b = 0; b < BANDS; b++)
    for (int i = 0; i < BSC_BAND_COUNT[b]; i++) {
      Star s;
      s.ra_h    = 24.0 * rng.uni();
      s.dec_deg = std::asin(2.0 * rng.uni() - 1.0) * 180.0 / 3.14159265358979323846;
      // Whole hundredths, as the file writes them: no rounding moves a
      // star across a band's edge.
      const int lo = (int)std::lround(BAND_FROM[b] * 100), hi = (int)std::lround(BAND_FROM[b + 1] * 100);
      s.mag        = (lo + (int)(rng.uni() * (hi - lo))) / 100.0;
      s.name    = "seeded " + std::to_string(sky.size() + 1);
      sky.push_back(s);
    }
  return sky;
}

bool write_catalogue(const std::string& path, const std::vector<Star>& stars) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string text = "A\r\n740 version\r\n";
  char        b[256];
  for (const Star& s : stars) {
    std::snprintf(b, sizeof b, "%7.4f %8.4f %5.2f %s\r\n", s.ra_h, s.dec_deg, s.mag, s.name.c_str());
    text += b;
  }
  // Closing line: right ascension above 24 hours. Its magnitude of 9 opens
  // the faintest bands, so that every band has its list, empty or not.
  text += "25.0000   0.0000  9.00 end\r\n99\r\n";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_astro <app folder> [<BSC file>]\n");
    return 2;
  }
  const std::string app = argv[1];
  const char*       bsc = argc > 2 ? argv[2] : "/usr/share/xplanet/stars/BSC";

  std::vector<Star> stars;
  if (read_bsc(bsc, &stars)) {
    if ((int)stars.size() != BSC_STARS)
      std::printf("gen_astro: %s holds %d stars (the catalogue has %d)\n", bsc, (int)stars.size(), BSC_STARS);
    std::printf("gen_astro: %d stars from %s\n", (int)stars.size(), bsc);
  } else {
    stars = seeded_sky();
    std::printf("gen_astro: %s is missing: writing a seeded sky of %d stars with the catalogue's count per "
                "magnitude band (install xplanet for the real sky)\n",
                bsc, (int)stars.size());
  }
  // Brightest first; equal magnitudes keep the catalogue's order.
  std::stable_sort(stars.begin(), stars.end(), [](const Star& a, const Star& b) { return a.mag < b.mag; });

  for (const char* planet : {"Earth", "Mars"}) {
    const std::string path = app + "/Resources/" + planet + " nav data/astro.dat";
    if (!write_catalogue(path, stars)) {
      std::fprintf(stderr, "gen_astro: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
