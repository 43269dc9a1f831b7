// mem_map.cpp -- TolvMappedFile and TolvException.
// Runs: any thread (the navigation readers map their files on workers).

#include "core/mem_map.h"

#include "core/hl_alert.h"

// With a null or empty path retry is never called, so *begin_out gets null and too_large() stays
// 0.
TolvMappedFile::TolvMappedFile(const char* path, unsigned char** begin_out, size_t max_bytes) {
  unsigned char* b = nullptr;
  if (path && *path) b = retry(path, max_bytes);
  if (begin_out) *begin_out = b;
}

TolvMappedFile::~TolvMappedFile() { SYS_unmap(&mMap); }

unsigned char* TolvMappedFile::retry(const char* path, size_t max_bytes) {
  return retry_in(nullptr, 0, path, max_bytes);
}

unsigned char* TolvMappedFile::retry_in(SysMapArena* arena, size_t arena_bytes, const char* path, size_t max_bytes) {
  // The old view goes first, so pointers into it are dead even when the new mapping fails; begin
  // and end are nulled together so that size() is then 0.
  SYS_unmap(&mMap);
  mBegin = mEnd = nullptr;
  mTooLarge          = 0;
  bool out_of_memory = false;
  if (max_bytes > MAP_MAX_BYTES) max_bytes = MAP_MAX_BYTES;
  // A null path skips both calls, leaving mTooLarge at 0 and out_of_memory false; a null arena
  // selects the plain mapping.
  const bool mapped = path && (arena ? SYS_map_file_in(arena, arena_bytes, path, &mMap, &out_of_memory, max_bytes, &mTooLarge)
                                     : SYS_map_file(path, &mMap, &out_of_memory, max_bytes, &mTooLarge));
  if (!mapped) {
    // Only running out of memory raises the alert; other failures just return null, which the
    // caller must test.
    if (out_of_memory)
      __MACIBM_alert(0, "Tolvmapped file ran out of memory", "", "", "", ALERT_FATAL, "mem_map", 125);
    return nullptr;
  }
  mBegin = (unsigned char*)mMap.base;
  mEnd   = mBegin + mMap.size;
  return mBegin;
}

TolvException::TolvException() : file_("no exception"), line_(0) {}

// The four texts are moved in, but only the pointer of 'file' is kept, so its text must outlive
// every copy of the exception.
TolvException::TolvException(std::string c1, std::string c2, std::string c3, std::string c4,
                             const char* file, int line)
    : c1_(std::move(c1)), c2_(std::move(c2)), c3_(std::move(c3)), c4_(std::move(c4)), file_(file), line_(line) {}

TolvException::~TolvException() = default;

void TolvException::ReportAndQuit() const {
  __MACIBM_alert(0, c1_, c2_, c3_, c4_, ALERT_FATAL, "mem_map", 234);
  SYS_exit_now(1);  // the fatal alert does not return; this keeps [[noreturn]] honest
}
