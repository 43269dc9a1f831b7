// library_writer.cpp -- the "library.txt" writer.

#include "library_writer.h"

#include <cstdio>

// Builds the whole text in memory, then writes it in binary mode so its CR LF ends reach the disk
// unchanged.
std::string LIBW_Text(const std::vector<LIBW_Export>& lines) {
  std::string out = "I\r\n800\r\nLIBRARY\r\n\r\n";
  for (const LIBW_Export& l : lines) {
    if (l.ratio < 0) {
      out += "EXPORT ";
    } else {
      out += "EXPORT_RATIO ";
      out += std::to_string(l.ratio);
      out += ' ';
    }
    out += l.virtual_path;
    out += ' ';
    out += l.real_path;
    out += "\r\n";
  }
  return out;
}

bool LIBW_Write(const std::string& path, const std::vector<LIBW_Export>& lines) {
  const std::string text = LIBW_Text(lines);
  FILE*             f    = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that the file is closed even after a short write; a failed final flush
  // also gives false.
  return fclose(f) == 0 && ok;
}
