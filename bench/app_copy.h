// app_copy.h -- the benchmarks that run the whole program (or its world
// start-up) run it in a copy of the built app folder: every file hard-linked
// where it can be (copied where not), the program itself left out, and a
// resolution file of a headless 1024 x 768 start in English.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// The built app folder, ending in '/': KAVREL_APP_DIR when set, else the
// build's own (app/ beside the bench/ folder of this executable).
inline std::string bench_app_folder() {
  if (const char* a = std::getenv("KAVREL_APP_DIR")) return std::string(a) + "/";
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string() + "/app/";
}

// Copies 'src' into 'dir' as above; the copy's own files replace links, so
// the benchmark never writes into the app folder.
inline void bench_copy_app_folder(const std::filesystem::path& src, const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  for (auto it = fs::recursive_directory_iterator(src); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = fs::relative(it->path(), src);
    if (rel == "Tolvik") continue;
    if (it->is_directory()) {
      fs::create_directories(dir / rel);
      continue;
    }
    std::error_code ec;
    fs::create_hard_link(it->path(), dir / rel, ec);
    if (ec) fs::copy_file(it->path(), dir / rel, fs::copy_options::overwrite_existing);
  }
  fs::create_directories(dir / "Resources/Preferences");
  char body[128];
  std::snprintf(body, sizeof body, "%6d%6d%6d%6d%6d%6d%12.6f%12.6f", 1024, 768, 32, 0, 0, 1, 0.02, 0.02);
  const fs::path res = dir / "Resources/Preferences/Kavrel 8 Resolution.prf";
  std::error_code ec;
  fs::remove(res, ec);  // a link to the app folder's file goes, never the file itself
  std::ofstream(res, std::ios::binary) << "I\r\n804 version\r\n" << body;
}
