// mem_map.h -- read-only memory-mapped files and the program's exception.
// Runs: any thread; one object is used by one thread at a time.
#pragma once

#include <string>

#include "platform/sys_platform.h"

// The readers of mapped files keep positions in 32-bit integers: no mapped
// file may pass 2 GiB - 1. Each reader passes the size its own format can
// hold (with a generous margin) when that is less.
constexpr size_t MAP_MAX_BYTES = 0x7FFFFFFF;

// Maps a whole file read-only. Readers walk [mBegin, mEnd) in place and
// never read at or past mEnd (a file need not end in a line break, and its
// last byte may be the last of a page).
class TolvMappedFile {
public:
  // Maps 'path' (already a system path) and stores the first byte, or null
  // for a null or empty path, a missing, empty or unreadable file, a
  // folder, or a file over 'max_bytes' (too_large() then gives its size;
  // nothing of it is read). Safe on a worker: it logs nothing, the reader
  // reports a refusal in its own way.
  TolvMappedFile(const char* path, unsigned char** begin_out, size_t max_bytes = MAP_MAX_BYTES);
  ~TolvMappedFile();
  TolvMappedFile(const TolvMappedFile&)            = delete;
  TolvMappedFile& operator=(const TolvMappedFile&) = delete;

  // Releases what the object held, then maps another file; returns the new
  // mBegin or null.
  unsigned char* retry(const char* path, size_t max_bytes = MAP_MAX_BYTES);
  // The same, mapping the file into 'arena' (SYS_map_file_in, which reserves
  // 'arena_bytes' at its first use); its pages then stay mapped after this
  // object lets go of them, until the arena is released.
  unsigned char* retry_in(SysMapArena* arena, size_t arena_bytes, const char* path, size_t max_bytes = MAP_MAX_BYTES);

  // The size of the file the last map refused for being over its maximum;
  // 0 when it refused none for that.
  size_t too_large() const { return mTooLarge; }

  unsigned char* begin() const { return mBegin; }
  unsigned char* end() const { return mEnd; }
  size_t         size() const { return (size_t)(mEnd - mBegin); }

  unsigned char* mBegin = nullptr;  // first byte, null when nothing is mapped
  unsigned char* mEnd   = nullptr;  // one past the last byte

private:
  SysMapping mMap;            // the open file and its view
  size_t     mTooLarge = 0;  // see too_large()
};

// The program's one exception: the four lines, source name and line of an
// alert raised where it cannot be shown (on a worker thread).
class TolvException {
public:
  TolvException();
  TolvException(std::string c1, std::string c2, std::string c3, std::string c4, const char* file, int line);
  TolvException(const TolvException&)            = default;
  TolvException& operator=(const TolvException&) = default;
  virtual ~TolvException();

  // Raises the fatal alert with the four lines; does not return.
  [[noreturn]] void ReportAndQuit() const;

  std::string c1_, c2_, c3_, c4_;
  const char* file_;  // the thrower's text, kept as a pointer (a literal)
  int         line_;
};
