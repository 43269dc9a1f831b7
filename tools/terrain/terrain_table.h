// terrain_table.h -- the built-in terrain library's definition table: every
// definition of the "Tolvik Library" package, its land class, images and
// settings, and every image with where it lies. The library generator
// writes the files from it; the demo-region generator links it to name the
// definitions, so the tiles never copy it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One image the definitions name.
struct TerrainLibImage {
  std::string name;     // as written in the definitions
  std::string file;     // where it lies, below the package folder, or below
                        // the app folder when 'in_app' is set
  bool        in_app;   // in the program's "Resources/bitmaps/terrain/"
  int         size;     // pixels a side: 512, a few 1024
  int         kind;     // TERLIB_RGB, TERLIB_RGBA, TERLIB_GREY (border mask) or
                        // TERLIB_LIGHTS (night lights on black)
  bool        as_bmp;   // written only as a 24-bit BMP
  uint32_t    colour;   // 0xRRGGBB, the image's main colour
  uint32_t    seed;     // of its pattern
};
enum { TERLIB_RGB = 0, TERLIB_RGBA = 1, TERLIB_GREY = 2, TERLIB_LIGHTS = 3 };

// One definition: "terrain/<name>.ter" in the package, exported as
// "lib/terrain/<name>.ter".
struct TerrainLibDef {
  std::string name, land_class;
  std::string base;  // image names; empty: none
  bool        base_nowrap = false;
  std::string composite;
  bool        compo_nowrap = false;
  std::string lit;
  bool        lit_nowrap = false;
  std::string border;
  bool        border_wrap = false;
  int         proj_x = 0, proj_z = 0;    // "PROJECTED"; 0: none
  int         cproj_x = 0, cproj_z = 0;  // "COMPOSITE_PROJECTED"; 0: none
  bool        no_alpha = false, base_invert = false, compo_invert = false, compo_borders = false;
  bool        wet   = false;
  bool        bumpy = false;
  float       bump[4] = {0, 0, 0, 0};  // freq1, amp1, freq2, amp2

  bool projected() const { return proj_x != 0 || cproj_x != 0; }
  int  composite_mode() const {
    return (composite.empty() ? 0 : 1) | (base_invert ? 2 : 0) | (compo_invert ? 4 : 0) | (compo_borders ? 8 : 0);
  }
};

// The package, below "Resources/default scenery/".
inline const char* TERLIB_package() { return "Tolvik Library"; }

const std::vector<TerrainLibDef>&   TERLIB_definitions();
const std::vector<TerrainLibImage>& TERLIB_images();
const TerrainLibDef*                TERLIB_find(const std::string& name);

// The definition's text, CR LF lines.
std::string TERLIB_definition_text(const TerrainLibDef& d);

// The package library's lines: "EXPORT lib/terrain/<name>.ter terrain/<name>.ter".
std::vector<std::string> TERLIB_library_lines();
