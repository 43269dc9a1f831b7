// The scenery library reader over arbitrary bytes. Byte 0 picks the way in:
// mostly the reader over a block of exactly the data's size (so any read
// past the data is an ASan report), merged into a library that another
// package already owns part of; when its low three bits are 001, the whole
// package scan over a real "library.txt" in a package folder. The rest is
// the file. A bad header in the scan is a fatal alert, which throws
// FuzzAlert here.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/hl_types.h"
#include "core/mem_map.h"
#include "fuzz_support.h"
#include "scenery/io_locate.h"

// A program folder of this process's own with two custom packages.
static const std::string& app_folder() {
  static const std::string p = [] {
    std::string d = "/tmp/kavrel_fuzz_library_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d + "Custom Scenery/A");
    std::filesystem::create_directories(d + "Custom Scenery/B");
    std::ofstream(d + "Custom Scenery/A/library.txt", std::ios::binary)
        << "I\r\n800\r\nLIBRARY\r\nEXPORT lib/a.obj a.obj\r\nEXPORT_RATIO 0 lib/b.obj b.obj\r\n";
    set_resource_paths(d.c_str());
    return d;
  }();
  static const bool cleaned_at_exit = [] {
    std::atexit([] { std::filesystem::remove_all(app_folder()); });
    return true;
  }();
  (void)cleaned_at_exit;
  return p;
}

static void check_library(size_t lines, size_t packages) {
  for (const auto& [key, entry] : dsf_library.snapshot()) {
    if (entry.first < 0 || (size_t)entry.first >= packages) __builtin_trap();
    // Each line adds at most DSF_LIB_MAX_RATIO paths.
    if (entry.second.size() > (lines + 2) * (size_t)DSF_LIB_MAX_RATIO) __builtin_trap();
    const auto* e = dsf_library.find(key);
    if (!e || (size_t)e->count != entry.second.size()) __builtin_trap();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t      mode   = data[0];
  const uint8_t*     file   = data + 1;
  const size_t       n      = size - 1;
  const std::string& folder = app_folder();
  size_t             lines  = 1;
  for (size_t i = 0; i < n; ++i) lines += file[i] == '\n' || file[i] == '\r' || file[i] == 0;

  try {
    if ((mode & 7) == 1) {
      {
        std::ofstream f(folder + "Custom Scenery/B/library.txt", std::ios::binary | std::ios::trunc);
        f.write((const char*)file, (std::streamsize)n);
      }
      DSF_ScanSceneryFolder();
    } else {
      scenery_packages = {folder + "Custom Scenery/A/", folder + "Custom Scenery/B/"};
      dsf_library.clear();
      dsf_library.add_path(dsf_library.find_or_add("lib/a.obj", 0), "a.obj", 1);
      dsf_library.find_or_add("lib/b.obj", 0);
      std::unique_ptr<unsigned char[]> mem(new unsigned char[n ? n : 1]);
      if (n) memcpy(mem.get(), file, n);
      TolvMappedFile mf(nullptr, nullptr);
      mf.mBegin = n ? mem.get() : nullptr;
      mf.mEnd   = n ? mem.get() + n : nullptr;
      DSF_ReadLibrary(&mf, mf.mBegin, 1, "library.txt");
      mf.mBegin = mf.mEnd = nullptr;
      // The other package's entries are never touched.
      const auto* a = dsf_library.find("lib/a.obj");
      const auto* b = dsf_library.find("lib/b.obj");
      if (!a || a->owner != 0 || a->count != 1 || dsf_library.path(*a, 0) != "a.obj") __builtin_trap();
      if (!b || b->owner != 0 || b->count != 0) __builtin_trap();
    }
  } catch (const FuzzAlert&) {
  }
  check_library(lines, 2);
  dsf_library.clear();
  scenery_packages.clear();
  return 0;
}
