// obj_folder_support.h -- a program folder that sees the generated objects:
// the demo area's package and the navaid objects linked from the built app
// folder, beside an empty folder for the built-in library.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>

#include "obj_content.h"
#include "support/test_support.h"

// Links them below 'dir'; false when the app folder is not built.
inline bool link_generated_objects(const TestTempDir& dir) {
  const std::string app = test_app_folder();
  if (app.empty() || !std::filesystem::exists(app + OBJC_demo_folder() + "hangar.obj")) return false;
  namespace fs = std::filesystem;
  fs::create_directories(dir.path() + "Custom Scenery");
  fs::create_directories(dir.path() + "Resources/default scenery/Tolvik Library");
  fs::create_directory_symlink(app + "Custom Scenery/Tolvik Default Demo Area",
                               dir.path() + "Custom Scenery/Tolvik Default Demo Area");
  const std::string navaids = std::string(OBJC_navaid_folder()).substr(0, std::strlen(OBJC_navaid_folder()) - 1);
  fs::create_directory_symlink(app + navaids, dir.path() + navaids);
  return true;
}
