// The resolvers over arbitrary names: a small program folder with two
// packages, a library and a few files; the input gives the kinds, the
// referring folder, the package folder and the name. A candidate of 500
// characters or more is the fatal "String too long!" alert, which throws
// FuzzAlert here.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "library_writer.h"
#include "platform/sys_platform.h"
#include "scenery/io_locate.h"

static const std::string& locate_app_folder() {
  static const std::string p = [] {
    std::string d = "/tmp/kavrel_fuzz_locate_" + std::to_string(getpid()) + "/";
    namespace fs  = std::filesystem;
    fs::create_directories(d + "Custom Scenery/Pkg/objects");
    fs::create_directories(d + "Custom Scenery/Pkg/custom object textures");
    fs::create_directories(d + "Resources/default scenery/World/lib");
    fs::create_directories(d + "Resources/bitmaps/terrain");
    fs::create_directories(d + "Resources/objects/a.png");  // a folder named like a file
    for (const char* f : {"Custom Scenery/Pkg/objects/a.png", "Custom Scenery/Pkg/custom object textures/b.bmp",
                          "Resources/bitmaps/terrain/c.png", "Resources/default scenery/World/lib/x.obj"})
      std::ofstream(d + f) << "x";
    LIBW_Write(d + "Custom Scenery/Pkg/library.txt",
               {{"lib/a", "objects/a.png", 3}, {"lib/a", "objects/b.png"}, {"lib/e", "e", 0}, {"lib/x.obj", "x"}});
    set_resource_paths(d.c_str());
    DSF_ScanSceneryFolder();
    return d;
  }();
  static const bool cleaned_at_exit = [] {
    std::atexit([] { std::filesystem::remove_all(locate_app_folder()); });
    return true;
  }();
  (void)cleaned_at_exit;
  return p;
}

// The next text of the input: up to a byte 0xFF or the end.
static std::string take_text(const uint8_t*& p, const uint8_t* end) {
  std::string s;
  while (p < end && *p != 0xFF) s += (char)*p++;
  if (p < end) ++p;
  return s;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const std::string& app    = locate_app_folder();
  const int          type   = (int8_t)data[0] % 10;
  const int          parent = (int8_t)data[1] % 10;
  const uint8_t      flags  = data[2];
  const uint8_t*     p      = data + 3;
  const uint8_t*     end    = data + size;
  std::string        name   = take_text(p, end);
  std::string        dir    = take_text(p, end);
  // Folders under the program's folder most of the time, so the package
  // rules are reached.
  if (flags & 1) dir = app + (flags & 2 ? "Custom Scenery/" : "Resources/default scenery/") + dir;
  if (flags & 4) name = "lib/" + name;

  try {
    std::string out;
    DSF_LocateResourceSecondary(type, parent, dir, name, flags & 8, out);
    // What a search finds is a regular file.
    if (!out.empty() && !SYS_is_file(SYS_map_path(out.c_str()).c_str())) __builtin_trap();
    DSF_LocateResourceNoLib(type, name, dir, flags & 8, out);
    DSF_LocateResourcePrimary(type, name, dir, flags & 8, out);
    std::vector<std::string> many;
    DSF_LocateResourcePrimaryMultiple(type, name, dir, flags & 8, many);
    if (many.size() > 4) __builtin_trap();
    std::string io = name;
    if (DSF_LookupLibraryResource(io) && io.compare(0, app.size(), app) != 0) __builtin_trap();
    (void)extract_package(dir);
  } catch (const FuzzAlert&) {
  }
  return 0;
}
