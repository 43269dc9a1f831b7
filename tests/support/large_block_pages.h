// large_block_pages.h -- pages mapped in one call (test_map_pages_for_writing;
// the frame reads use it too), and for the AddressSanitizer build's fuzz processes:
// a block of 2 MiB or more has all its pages mapped in one call when it is
// allocated, instead of one page fault per page at its first write.
//
// The sanitizer's allocator maps every such block anew. In a fuzz run the
// only ones are the fuzzer's own tables (its corpus record, about 20 MB,
// and its mutator's, about 3 MB), which their constructors clear whole as
// soon as they are made: about 5,800 page faults a run, each a trap on a
// virtual machine. madvise(MADV_POPULATE_WRITE) maps the same pages, as
// writes would, in one call. Measured on one 8-core virtual machine shared
// with other work (load 20 to 36): eight targets' start, corpus runs and
// exit (-runs=0), five rounds alternated, made 83,900 page faults against
// 130,900 and took 9.5 CPU-s against 11.9 on average (every round lower).
// What is allocated, where, and what the sanitizer checks are unchanged. Only for the fuzz processes: a test's
// large blocks (the GL driver's) are often written in part, and mapping
// them whole would cost more than the faults it saves.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

// Maps the pages of [p, p + n) as writes would, in one call; a system
// without the call leaves them to fault in as before.
inline void test_map_pages_for_writing(const volatile void* p, size_t n) {
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14
#endif
  const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
  const uintptr_t lo   = (uintptr_t)p & ~(page - 1);
  const uintptr_t hi   = ((uintptr_t)p + n + page - 1) & ~(page - 1);
  (void)madvise((void*)lo, hi - lo, MADV_POPULATE_WRITE);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVREL_LARGE_BLOCK_PAGES 1
#endif
#endif

#if defined(KAVREL_LARGE_BLOCK_PAGES)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));

constexpr size_t kLargeBlockPagesMin = (size_t)2 << 20;

inline void large_block_pages_map(const volatile void* p, size_t n) {
  if (n >= kLargeBlockPagesMin) test_map_pages_for_writing(p, n);
}

inline void large_block_pages_freed(const volatile void*) {}

// From here on, each block of kLargeBlockPagesMin or more is mapped at its
// allocation.
inline void large_block_pages_install() {
  (void)__sanitizer_install_malloc_and_free_hooks(large_block_pages_map, large_block_pages_freed);
}

#else

inline void large_block_pages_install() {}

#endif
