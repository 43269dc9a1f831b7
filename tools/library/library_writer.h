// library_writer.h -- writes scenery package "library.txt" files: the typed
// header and one EXPORT or EXPORT_RATIO line per entry, CR LF line ends.
// Used by the content generators, the tests, the fuzz targets and the
// benchmarks; nothing here reads a library back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One body line. ratio < 0 writes an "EXPORT" line; ratio >= 0 writes
// "EXPORT_RATIO ratio ...". The paths are written as given (the virtual path
// must hold no space to be read back whole; the real path may).
struct LIBW_Export {
  std::string virtual_path;
  std::string real_path;
  int32_t     ratio = -1;
};

// The whole file: "I", "800", "LIBRARY", then the lines in order.
std::string LIBW_Text(const std::vector<LIBW_Export>& lines);

// Writes LIBW_Text to 'path' (a system path), replacing any file there.
// False when it cannot be written.
bool LIBW_Write(const std::string& path, const std::vector<LIBW_Export>& lines);
