// sys_test_guard.cpp -- test seam: buffers that end at a page boundary in
// front of an inaccessible page.
// Runs: tests only.

#include "platform/sys_test_guard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

static size_t page_size() { return (size_t)sysconf(_SC_PAGESIZE); }

// The span: whole pages for the data, then one guard page.
static size_t data_pages_bytes(size_t size) {
  const size_t pg = page_size();
  return (size + pg - 1) / pg * pg;
}

unsigned char* SYS_test_guarded_alloc(size_t size) {
  if (size == 0) return nullptr;
  const size_t data = data_pages_bytes(size);
  void* base = mmap(nullptr, data + page_size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  if (mprotect((unsigned char*)base + data, page_size(), PROT_NONE) != 0) {
    munmap(base, data + page_size());
    return nullptr;
  }
  return (unsigned char*)base + (data - size);
}

void SYS_test_guarded_free(unsigned char* p, size_t size) {
  if (!p || size == 0) return;
  const size_t   data = data_pages_bytes(size);
  unsigned char* base = p - (data - size);
  munmap(base, data + page_size());
}
