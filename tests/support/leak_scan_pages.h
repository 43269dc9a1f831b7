// leak_scan_pages.h -- for the sanitizer builds' test and fuzz processes:
// the static storage the leak checker reads at exit is mapped for reading
// in one call per segment instead of one page fault per page, on large
// pages where a whole one is still untouched.
//
// At exit LeakSanitizer reads every byte of every loaded file's writable
// segments for pointers into the heap. A test executable's are about 25 MB,
// most of it zero-initialised storage that the tests it runs never touch
// (the records of the parts of the program they leave alone, and the
// sanitizer runtime's own tables), and every untouched page of it cost a
// page fault at the first read: about 3,900 of the 8,400 faults of a test
// process that runs no test. madvise(MADV_POPULATE_READ) maps the same
// pages in one call. Measured on one 8-core virtual machine, perf stat -r
// 10 on a test process that runs no test, alternated: 8,509 against 4,660
// page faults, and 0.43 and 0.33 CPU-s against 0.35 and 0.24 in two rounds
// of ten; a fuzz target's 2-second run made about 21,000 faults against
// 25,700.
//
// Mapped is not yet cheap there: that machine gives each untouched page a
// page of its own even for a read (no shared zero page: reading 20 MB of
// untouched static storage made 20 MB resident), and its virtualisation
// traps the first access to every small page, mapped in advance or not:
// reading 32 MB after MADV_POPULATE_READ took 101 to 134 ms (12 to 16 us a
// page), against 2.0 to 2.8 ms when the same 32 MB lay on large pages
// (three rounds each, a standalone program). So each segment is first
// marked for large pages (MADV_HUGEPAGE): every aligned 2 MiB of it that
// nothing has touched yet is then mapped as one large page, while the parts
// the run touched keep their small ones. A test process that runs no test
// made about 500 page faults fewer of its 8,200. What the checker reads,
// and so what it finds, is unchanged: the same bytes at the same addresses;
// only the size of the pages behind them differs, in a process that is
// about to end.
//
// Marking the executable's zero-initialised storage so from the start (a
// preinit array entry) was tried and left out: a process that runs no test
// made 2,100 page faults fewer of 7,600 and took 0.54 CPU-s against 0.63
// (15 rounds alternated, load about 75), but the costliest entries gained
// nothing from it and four entries of many short tests took 11.3 CPU-s
// against 10.8 (three rounds, load about 30). The reset before each test
// (tests/support/test_records.cpp) skips the records' pages that no one
// wrote, and a large page is present whole once any byte of it is, so each
// reset compared megabytes of zeros more.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVREL_LEAK_SCAN_PAGES 1
#endif
#endif

#if defined(KAVREL_LEAK_SCAN_PAGES)

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22  // Linux 5.14; refused (and harmless) before
#endif

inline int leak_scan_populate_segments(struct dl_phdr_info* info, size_t, void*) {
  const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_W)) continue;
    const uintptr_t lo = (info->dlpi_addr + ph.p_vaddr) & ~(page - 1);
    const uintptr_t hi = (info->dlpi_addr + ph.p_vaddr + ph.p_memsz + page - 1) & ~(page - 1);
    // A file's pages (a segment's initialised part) stay on small ones.
    (void)madvise((void*)lo, hi - lo, MADV_HUGEPAGE);
    (void)madvise((void*)lo, hi - lo, MADV_POPULATE_READ);
  }
  return 0;
}

// Every loaded file's writable segments, the ones loaded later (the GL
// driver) included.
inline void leak_scan_populate() { dl_iterate_phdr(leak_scan_populate_segments, nullptr); }

// Runs leak_scan_populate at exit, before the leak check: the sanitizer
// runtime registers its check when it starts, before main, and exit runs
// its handlers last registered first.
inline void leak_scan_populate_at_exit() { std::atexit(leak_scan_populate); }

#else

inline void leak_scan_populate_at_exit() {}

#endif
