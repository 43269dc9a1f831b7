// large_block_pages.h -- pages mapped in one call (test_map_pages_for_writing;
// the frame reads use it too), and for the AddressSanitizer build's test
// and fuzz processes: a block of 2 MiB or more lies on large pages.
//
// The sanitizer's allocator maps every such block anew, and drops its
// mapping once the block has left the quarantine, so a block allocated
// again and again is faulted in anew each time. On a virtual machine each
// first touch of a small page is a trap (10 to 40 us each on the one this
// was measured on, even when the page was mapped in advance); on large
// pages a block costs one fault for each 2 MiB it touches.
//
// The fuzz processes: the only such blocks are the fuzzer's own tables (its
// corpus record, about 20 MB, and its mutator's, about 3 MB), which their
// constructors clear whole as soon as they are made. They are mapped whole
// in one call, madvise(MADV_POPULATE_WRITE), as writes would. Measured on
// one 8-core virtual machine shared with other work (load 20 to 36): eight
// targets' start, corpus runs and exit (-runs=0), five rounds alternated,
// made 83,900 page faults against 130,900 and took 9.5 CPU-s against 11.9
// on average (every round lower). They lie on large pages as well: six
// targets' (-runs=0, three rounds alternated, load 20 to 30) made 94,500
// faults against 123,000 and took 4.5 CPU-s against 5.5.
//
// The test processes: a test's large blocks (the GL driver's, the
// loaders') are often written in part, and mapping them whole would cost
// more than the faults it saves; they only lie on large pages, each mapped
// at its first write.
//
// Against the tree before this and the leak check's large pages
// (leak_scan_pages.h), three rounds alternated on the shared machine (load
// 19 to 50): five of the costliest test entries (the pictures suite, the
// sound and joystick group, a start closed while terrain images decode,
// the demo area's shift east, the aircraft build-up) took 62.6 CPU-s
// against 70.1, each of them less, with 15 to 39 % fewer page faults and
// 1 to 3 % more peak resident memory (the static storage then lay on large
// pages from the start too, which alone made no difference to them); eight
// fuzz targets' start, corpus runs and exit (-runs=0, load 13 to 19) 4.3
// CPU-s against 6.2 and 154,000 page faults against 196,000, every round
// lower.
//
// What is allocated, where, and what the sanitizer checks are unchanged.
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

// Marks the pages of [p, p + n) for large pages: each aligned 2 MiB of them
// is then mapped as one large page at its first write instead of 512 small
// ones. The allocator maps a block of kLargeBlockPagesMin or more on its
// own, so the mark stays with that block and goes when it is unmapped.
inline void large_block_mark_huge(const volatile void* p, size_t n) {
  const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
  const uintptr_t lo   = (uintptr_t)p & ~(page - 1);
  const uintptr_t hi   = ((uintptr_t)p + n + page - 1) & ~(page - 1);
  (void)madvise((void*)lo, hi - lo, MADV_HUGEPAGE);
}

inline void large_block_pages_map(const volatile void* p, size_t n) {
  if (n < kLargeBlockPagesMin) return;
  large_block_mark_huge(p, n);
  test_map_pages_for_writing(p, n);
}

inline void large_block_huge_pages(const volatile void* p, size_t n) {
  if (n >= kLargeBlockPagesMin) large_block_mark_huge(p, n);
}

inline void large_block_pages_freed(const volatile void*) {}

// From here on, each block of kLargeBlockPagesMin or more is mapped at its
// allocation, on large pages (the fuzz processes).
inline void large_block_pages_install() {
  (void)__sanitizer_install_malloc_and_free_hooks(large_block_pages_map, large_block_pages_freed);
}

// From here on, each block of kLargeBlockPagesMin or more lies on large
// pages, each mapped at its first write (the test processes).
inline void large_block_huge_pages_install() {
  (void)__sanitizer_install_malloc_and_free_hooks(large_block_huge_pages, large_block_pages_freed);
}

#else

inline void large_block_pages_install() {}
inline void large_block_huge_pages_install() {}

#endif
