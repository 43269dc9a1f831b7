// terrain_table.cpp -- the built-in terrain library's table (see the header).

#include "terrain_table.h"

#include <cstdio>

namespace {

// Builds a table of terrain images and the definitions that use them from a short list of land
// classes, then hands it out as data or as text. The first lookup fills one shared constant table:
// images come first, because definitions refer to them by the names already stored there, then
// three slope variants of each class. Choices such as borders, inversions and night images follow
// from a class's position in the list, so reordering the list changes the output. The text
// functions only format what the table or the caller's definition holds.
struct ClassSpec {
  const char* name;
  const char* family;  // grass, crops, scrub, forest, sand, rock, snow, wetland, urban, shore
  uint32_t    colour;
};

// Forty land classes.
const ClassSpec kClasses[] = {
    {"grass_lush", "grass", 0x4a8a32},      {"grass_dry", "grass", 0x9a9a4a},
    {"grass_alpine", "grass", 0x5e8a4a},    {"grass_park", "grass", 0x3f9a3a},
    {"crop_wheat", "crops", 0xc8b060},      {"crop_corn", "crops", 0x7a9a3a},
    {"crop_rice", "crops", 0x6aa05a},       {"crop_orchard", "crops", 0x4f7a3a},
    {"crop_vineyard", "crops", 0x6a7a3a},   {"crop_fallow", "crops", 0x8a6a4a},
    {"scrub_dry", "scrub", 0x8a7a4a},       {"scrub_green", "scrub", 0x5a6a3a},
    {"scrub_heath", "scrub", 0x6a5a4a},     {"scrub_desert", "scrub", 0xa08a5a},
    {"forest_conifer", "forest", 0x2a4a2a}, {"forest_broadleaf", "forest", 0x3a5a2a},
    {"forest_mixed", "forest", 0x324f2a},   {"forest_tropical", "forest", 0x2a5a32},
    {"sand_desert", "sand", 0xd8b880},      {"sand_dune", "sand", 0xe0c08a},
    {"sand_beach", "sand", 0xe8d8a8},       {"rock_gentle", "rock", 0x8a8070},
    {"rock_steep", "rock", 0x7a7268},       {"rock_cliff", "rock", 0x6a6460},
    {"rock_gray", "rock", 0x808080},        {"rock_red", "rock", 0x9a5a40},
    {"snow", "snow", 0xf0f4f8},             {"snow_glacier", "snow", 0xd8e8f0},
    {"snow_rock", "snow", 0xb8bcc0},        {"wet_marsh", "wetland", 0x5a6a4a},
    {"wet_swamp", "wetland", 0x4a5a3a},     {"wet_bog", "wetland", 0x3a4a3a},
    {"urban_dense", "urban", 0x6a6a6a},     {"urban_residential", "urban", 0x7a7468},
    {"urban_industrial", "urban", 0x6a6660}, {"urban_village", "urban", 0x7a7a6a},
    {"urban_suburb", "urban", 0x7a806a},    {"shore_rock", "shore", 0x7a7a70},
    {"shore_sand", "shore", 0xc8b890},      {"shore_mud", "shore", 0x6a604a},
};
// Taken from the array itself, so a new class needs no second edit. Its position still matters,
// since build() works with i / 2, i % 2, i % 3 and i % 4.
const int kClassCount = (int)(sizeof kClasses / sizeof kClasses[0]);

struct Tables {
  std::vector<TerrainLibImage> images;
  std::vector<TerrainLibDef>   defs;
};

void add_image(Tables& t, const std::string& name, const std::string& file, bool in_app, int size, int kind,
               bool as_bmp, uint32_t colour) {
  // The seed comes from the image's index before the push: 17 for the first, 2654435778 for the
  // second, wrapping at 32 bits after that. It is the same on every run, but adding an image in
  // the middle changes the seeds of those behind it.
  t.images.push_back({name, file, in_app, size, kind, as_bmp, colour, (uint32_t)t.images.size() * 2654435761u + 17u});
}

Tables build() {
  Tables t;
  // Base images: one per two classes (twenty), beside the definitions;
  // two rock and snow ones 1024 px. The dry scrub base lies only as a BMP;
  // the wheat one is named ".bmp" in the definitions with the PNG beside;
  // the steep rock one lies only in the program's terrain bitmaps.
  for (int i = 0; i < kClassCount; i += 2) {
    const ClassSpec& c    = kClasses[i];
    const std::string fam = c.family;
    // With even i only, i % 4 == 0 picks rock_gray (24) and snow_rock (28); rock_steep (22) and
    // snow (26) stay at 512.
    const int size = (fam == "rock" || fam == "snow") && i % 4 == 0 ? 1024 : 512;
    std::string name = std::string(c.name) + "_base.png";
    std::string file = "terrain/" + name;
    bool        in_app = false, as_bmp = false;
    // The file path was built above, so only the name changes here and the file keeps its ".png".
    // These three name checks work because the classes sit at even positions (4, 10 and 22); at an
    // odd one the loop would skip them.
    if (std::string(c.name) == "crop_wheat") name = "crop_wheat_base.bmp";
    if (std::string(c.name) == "scrub_dry") name = "scrub_dry_base.bmp", file = "terrain/scrub_dry_base.bmp", as_bmp = true;
    if (std::string(c.name) == "rock_steep") in_app = true, file = "Resources/bitmaps/terrain/rock_steep_base.png";
    add_image(t, name, file, in_app, size, TERLIB_RGB, as_bmp, c.colour);
  }
  // Composite images (RGBA) in the package's "custom terrain textures/".
  const char* compos[] = {"grass", "crops", "scrub", "forest", "sand", "rock", "snow", "shore"};
  for (const char* f : compos)
    add_image(t, std::string(f) + "_mix.png", std::string("custom terrain textures/") + f + "_mix.png", false, 512,
              TERLIB_RGBA, false, 0x808060);
  // Night images for the urban classes (street lamps on black, in the warm
  // white of high-pressure sodium), and four grey border masks.
  for (int i = 0; i < 5; ++i)
    add_image(t, "urban_night" + std::to_string(i) + ".png", "terrain/urban_night" + std::to_string(i) + ".png", false,
              512, TERLIB_LIGHTS, false, 0xffd080);
  for (int i = 0; i < 4; ++i)
    add_image(t, "border" + std::to_string(i) + ".png", "terrain/border" + std::to_string(i) + ".png", false, 512,
              TERLIB_GREY, false, 0xffffff);

  // Three definitions a class: flat (the class's own name), hill, steep.
  int urban = 0;
  for (int i = 0; i < kClassCount; ++i) {
    const ClassSpec&  c   = kClasses[i];
    const std::string fam = c.family;
    // Relies on the base images being the first entries, one per pair: classes 20 and 21 both get
    // images[10], sand_beach_base.png, though their families differ. The reference stays valid
    // because this loop adds no images.
    const TerrainLibImage& base = t.images[(size_t)(i / 2)];
    for (int v = 0; v < 3; ++v) {
      TerrainLibDef d;
      d.name       = std::string(c.name) + (v == 0 ? "" : v == 1 ? "_hill" : "_steep");
      d.land_class = c.name;
      d.base       = base.name;
      d.base_nowrap = v == 2 && fam == "rock";
      if (fam != "urban" && fam != "wetland" && v > 0) {
        // Finds the family's place in compos, so the name matches an image added above. The bound
        // stops k at 7, the last entry; urban and wetland, which have no entry, are kept out by
        // the condition above.
        int k = 0;
        while (fam != compos[k] && k < 7) ++k;
        d.composite    = std::string(compos[k]) + "_mix.png";
        d.compo_nowrap = v == 2;
        d.base_invert  = (i % 3) == 0;
        d.compo_invert = (i % 3) == 1;
        // Steep variants of even classes get this flag, while those of odd classes get a border
        // mask below, so no definition has both.
        d.compo_borders = v == 2 && (i % 2) == 0;
        if (v == 2) d.cproj_x = 300, d.cproj_z = 300;
      }
      if (fam == "urban") {
        // The counter moves on once per class, not per variant, so the three variants of a class
        // share one night image.
        d.lit        = "urban_night" + std::to_string(urban % 5) + ".png";
        d.lit_nowrap = v == 2;
      }
      // Even classes give border0 or border2 here, and odd ones border1 or border3 on the next
      // line: grass_lush_hill gets border0, grass_dry_steep gets border1 with wrap.
      if (v == 1 && (i % 2) == 0) d.border = "border" + std::to_string(i % 4) + ".png";
      if (v == 2 && (i % 2) == 1) d.border = "border" + std::to_string(i % 4) + ".png", d.border_wrap = true;
      // Gives 500, 600 and 700 for flat, hill and steep. Urban hill and steep variants keep 0,
      // which leaves the PROJECTED line out of their text.
      if (fam != "urban" || v == 0) d.proj_x = 500 + 100 * v, d.proj_z = 500 + 100 * v;
      d.no_alpha = fam == "sand";
      if (fam == "rock" || fam == "scrub" || (fam == "forest" && v == 2)) {
        d.bumpy   = true;
        d.bump[0] = 2.0f + v;
        d.bump[1] = 0.05f;
        d.bump[2] = 8.0f;
        d.bump[3] = 0.02f;
      }
      d.wet = std::string(c.name) == "wet_bog";
      t.defs.push_back(d);
    }
    if (fam == "urban") ++urban;
  }
  return t;
}

const Tables& tables() {
  // Built on the first call and kept until the program ends, so references and pointers into it
  // stay valid; C++11 makes this first call safe between threads.
  static const Tables t = build();
  return t;
}

}  // namespace

const std::vector<TerrainLibDef>&   TERLIB_definitions() { return tables().defs; }
const std::vector<TerrainLibImage>& TERLIB_images() { return tables().images; }

// Linear search by exact, case-sensitive name. The result points into the shared table, so the
// caller must not free it; null means there is no such name.
const TerrainLibDef* TERLIB_find(const std::string& name) {
  for (const TerrainLibDef& d : tables().defs)
    if (d.name == name) return &d;
  return nullptr;
}

std::string TERLIB_definition_text(const TerrainLibDef& d) {
  std::string s = "A\r\n800\r\nTERRAIN\r\n\r\n";
  auto line     = [&](const std::string& l) { s += l + "\r\n"; };
  if (!d.base.empty()) line((d.base_nowrap ? "BASE_TEX_NOWRAP " : "BASE_TEX ") + d.base);
  if (!d.composite.empty()) line((d.compo_nowrap ? "COMPOSITE_TEX_NOWRAP " : "COMPOSITE_TEX ") + d.composite);
  if (!d.lit.empty()) line((d.lit_nowrap ? "LIT_TEX_NOWRAP " : "LIT_TEX ") + d.lit);
  if (!d.border.empty()) line((d.border_wrap ? "BORDER_TEX_WRAP " : "BORDER_TEX ") + d.border);
  // Only the x value decides whether the line is written, so a definition with x at 0 loses its z
  // value too.
  if (d.proj_x) line("PROJECTED " + std::to_string(d.proj_x) + " " + std::to_string(d.proj_z));
  if (d.cproj_x) line("COMPOSITE_PROJECTED " + std::to_string(d.cproj_x) + " " + std::to_string(d.cproj_z));
  if (d.no_alpha) line("NO_ALPHA");
  if (d.base_invert) line("BASE_ALPHA_INVERT");
  if (d.compo_invert) line("COMPOSITE_ALPHA_INVERT");
  if (d.compo_borders) line("COMPOSITE_BORDERS");
  if (d.wet) line("WET");
  if (d.bumpy) {
    char b[96];
    // %g drops trailing zeros and float noise: a hill variant of rock gives "BUMPY 3 0.05 8 0.02".
    // Four such numbers fit well within 96 bytes.
    std::snprintf(b, sizeof b, "BUMPY %g %g %g %g", d.bump[0], d.bump[1], d.bump[2], d.bump[3]);
    line(b);
  }
  return s;
}

// One line per definition, in table order and without line endings, which the caller has to add.
std::vector<std::string> TERLIB_library_lines() {
  std::vector<std::string> out;
  for (const TerrainLibDef& d : tables().defs)
    out.push_back("EXPORT lib/terrain/" + d.name + ".ter terrain/" + d.name + ".ter");
  return out;
}
