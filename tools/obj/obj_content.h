// obj_content.h -- the project's own object models: the eight NAVAID objects
// of the built-in library package and the demonstration area's objects
// (one per drawing feature), their images, and the table the region
// generator places them from. gen_objects writes them at build time; the
// tests read the same table.
// Runs: build tools and tests; touches no global record of the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What an object exercises.
enum : unsigned {
  OBJC_LIGHTS = 1u << 0,  // light points (plain, flashing, pulsing, strobe)
  OBJC_SMOKE  = 1u << 1,  // smoke emitters
  OBJC_HARD   = 1u << 2,  // a hard quad the aircraft can stand on
  OBJC_MOVIE  = 1u << 3,  // a movie screen
  OBJC_LODS   = 1u << 4,  // two levels of detail
  OBJC_V2     = 1u << 5,  // written in version 2 (numbered records)
  OBJC_NAVAID = 1u << 6,  // placed on navigation aids through the library
  OBJC_LINES  = 1u << 7,  // line segments (wires)
  OBJC_NIGHT  = 1u << 8,  // its image has a lit ("_LIT") twin
};

struct OBJC_Object {
  std::string name;     // file name, "hangar.obj"
  std::string folder;   // below the app folder, '/' separators, ending in '/'
  std::string library;  // the library path it is exported under, "" none
  std::string texture;  // image base name beside it (".png"; "_LIT.png" night)
  unsigned    flags;
  float       min_xyz[3];  // m, box of level 0's points (x east, y up, z south)
  float       max_xyz[3];

  std::string path() const { return folder + name; }  // below the app folder
  float       size(int axis) const { return max_xyz[axis] - min_xyz[axis]; }
};

// The packages, below the app folder.
inline const char* OBJC_navaid_folder() { return "Resources/default scenery/Tolvik Library/navaids/"; }
inline const char* OBJC_demo_folder() { return "Custom Scenery/Tolvik Default Demo Area/custom objects/"; }

// Every object, NAVAID objects first, in a fixed order.
const std::vector<OBJC_Object>& OBJC_objects();
// By file name; null when there is none.
const OBJC_Object* OBJC_find(const std::string& name);
// The object file's text (CR LF lines).
std::string OBJC_text(const OBJC_Object& obj);

// One image: its path below the app folder, side in pixels, and whether it
// is a night image.
struct OBJC_Image {
  std::string path;
  int         side;
  bool        lit;
};
const std::vector<OBJC_Image>& OBJC_images();
// The image's pixels, RGB, rows from the top.
std::vector<uint8_t> OBJC_image_pixels(const OBJC_Image& image);

// The NAVAID objects' library lines, relative to the built-in package:
// "EXPORT lib/airport/NAVAIDS/<name> navaids/<name>".
std::vector<std::string> OBJC_library_lines();
