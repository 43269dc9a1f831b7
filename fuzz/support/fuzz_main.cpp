// fuzz_main.cpp -- the entry point libFuzzer calls, handing each input to
// the target chosen at start: "--target=<name>" among the arguments, else
// the name the program was started as ("fuzz_<name>"). libFuzzer itself
// ignores arguments that begin with "--".
//
// "--fresh-folder=<folder>" empties (or makes) that folder before the
// fuzzer reads its corpus folders: a test entry names it first, so that the
// fuzzer writes what it finds there, and the kept corpus second, which the
// fuzzer only reads. Each entry so starts from the kept corpus alone, as
// one whose folder a shell emptied and filled with a copy of it, without
// the four processes that took.
//
// "--fuzz-ms=<n>" runs inputs for n milliseconds, counted from the first
// input (the kept corpus's run included), and then has libFuzzer stop as
// its own -max_total_time would: the main writes the file named by
// libFuzzer's -stop_file, which the fuzzer looks for before each round of
// mutations. An input that comes after its time, as the rest of that round
// (up to four more mutations, each with its own leak check) does, is handed
// back unrun once the call count shows the kept corpus done: the fuzzer
// calls in at most twice a file of it (a second run when an input may have
// leaked) and once for an empty input, so the kept corpus always runs
// whole. libFuzzer's own limit counts whole
// seconds from before the corpus is read and stops only once that count is
// past the limit, so -max_total_time=2 ran inputs for about 3 s and cannot
// give a share such as 2.18 s; it stays on the command line only as a
// backstop.

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "../../tests/support/large_block_pages.h"
#include "../../tests/support/leak_scan_pages.h"
#include "fuzz_support.h"

#if defined(KAVREL_LEAK_SCAN_PAGES)
#include <link.h>
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

extern "C" void __asan_init();

// The executable's zero-initialised storage and the shadow of its static
// storage are mapped at the very start, on large pages, by an entry of the
// preinit array: before the sanitizer runtime registers the globals and
// before any constructor runs. Every fuzz process goes through all of it
// whatever its target: the runtime reads the shadow of each global as it
// registers it (the check for a global defined twice) and writes its
// redzones, and every leak check -- libFuzzer's own after an input that
// kept memory, and the one at exit -- reads all 23 MB of the static
// storage, most of it the records of parts of the program the target never
// calls. Left to fault in a small page at a time they cost hundreds of page
// faults at the start, and thousands at a leak check during the run (the
// storage mapped for the leak check at exit, leak_scan_pages.h, comes too
// late for that one). Measured on one 8-core virtual machine shared with
// other work (load 7 to 15), each target run through its entry's command
// with a 1 ms share (start, the kept corpus, exit), eight rounds of three
// alternated: apt_reader 186 against 204 ms (median), 3,900 against 4,650
// page faults; image_file 211 against 243 ms, 4,170 against 4,980;
// dsf_load, whose kept corpus leads to a leak check, 239 against 302 ms,
// 4,760 against 9,970; puffs, which starts the GL driver, 14,740 against
// 16,100 faults in about the same CPU time. What lies where, what the leak
// checks read and what the sanitizers check are unchanged; the process
// holds about 26 MB more from its start instead of from its exit.

// Marks the pages of [lo, hi) for large pages and maps them as writes
// would, in one call.
static void fuzz_map_for_writing(uintptr_t lo, uintptr_t hi) {
  const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
  lo                   = (lo + page - 1) & ~(page - 1);
  hi                   = (hi + page - 1) & ~(page - 1);
  if (hi <= lo) return;
  (void)madvise((void*)lo, hi - lo, MADV_HUGEPAGE);
  test_map_pages_for_writing((void*)lo, hi - lo);
}

static int fuzz_map_static_segments(struct dl_phdr_info* info, size_t, void*) {
  if (info->dlpi_name && info->dlpi_name[0]) return 0;  // the executable alone
  size_t scale = 0, offset = 0;
  __asan_get_shadow_mapping(&scale, &offset);
  const uintptr_t huge = (uintptr_t)2 << 20;
  uintptr_t       lo = UINTPTR_MAX, hi = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_W)) continue;
    const uintptr_t beg = info->dlpi_addr + ph.p_vaddr;
    const uintptr_t end = beg + ph.p_memsz;
    // A file's pages (a segment's initialised part) stay on small ones.
    fuzz_map_for_writing(beg + ph.p_filesz, end);
    lo = beg < lo ? beg : lo;
    hi = end > hi ? end : hi;
  }
  // The shadow, widened to whole large pages: the rest of those is the
  // shadow of the executable's code or of nothing, zero either way.
  if (lo < hi)
    fuzz_map_for_writing(((lo >> scale) + offset) & ~(huge - 1), ((hi >> scale) + offset + huge - 1) & ~(huge - 1));
  return 1;
}

static void fuzz_map_static_storage(int, char**, char**) {
  __asan_init();  // maps the shadow, if the runtime's own entry has not run yet
  dl_iterate_phdr(fuzz_map_static_segments, nullptr);
}
__attribute__((section(".preinit_array"), used)) static void (*const s_map_static_storage)(int, char**, char**) =
    fuzz_map_static_storage;
#endif

static FuzzEntry s_entry = nullptr;

// The run's own time limit ("--fuzz-ms"); zero when it has none.
static int64_t     s_limit_ns    = 0;
static int64_t     s_deadline_ns = 0;        // set at the first input
static int64_t     s_start_ns    = 0;
static const char* s_stop_file   = nullptr;  // libFuzzer's -stop_file
static bool        s_stopping    = false;
static int64_t     s_calls       = 0;
static int64_t     s_corpus_calls = 0;  // the most calls the kept corpus's run can make

static int64_t fuzz_now_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

// Asks libFuzzer to stop before its next round of mutations.
static void fuzz_request_stop() {
  s_stopping = true;
  const int fd = open(s_stop_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, "stop\n", 5) != 5)
    std::fprintf(stderr, "kavrel_fuzz: cannot write the stop file \"%s\": %s; -max_total_time ends the run\n",
                 s_stop_file, std::strerror(errno));
  if (fd >= 0) close(fd);
}

// At exit: the stop file goes, and the run says how long it ran inputs.
static void fuzz_end_run() {
  (void)unlink(s_stop_file);
  if (s_start_ns)
    std::fprintf(stderr, "kavrel_fuzz: ran inputs for %.3f s; its time: %.3f s\n",
                 (double)(fuzz_now_ns() - s_start_ns) * 1e-9, (double)s_limit_ns * 1e-9);
}

static const FuzzTarget* find_target(const char* name) {
  for (int i = 0; i < kavrel_fuzz_target_count; ++i)
    if (std::strcmp(kavrel_fuzz_targets[i].name, name) == 0) return &kavrel_fuzz_targets[i];
  return nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The leak checks read static storage: what the start left unmapped (the
  // initialised parts, the libraries, the GL driver loaded later) is mapped
  // at exit in one call per segment (tests/support/leak_scan_pages.h).
  leak_scan_populate_at_exit();
  // The fuzzer makes its large tables after this call and clears them
  // whole: their pages are mapped in one call each
  // (tests/support/large_block_pages.h).
  large_block_pages_install();
  const char* name     = nullptr;
  const char* fresh    = nullptr;
  const char* limit_ms = nullptr;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "--target=", 9) == 0) name = (*argv)[i] + 9;
    if (std::strncmp((*argv)[i], "--fresh-folder=", 15) == 0) fresh = (*argv)[i] + 15;
    if (std::strncmp((*argv)[i], "--fuzz-ms=", 10) == 0) limit_ms = (*argv)[i] + 10;
    if (std::strncmp((*argv)[i], "-stop_file=", 11) == 0) s_stop_file = (*argv)[i] + 11;
  }
  if (limit_ms) {
    char*      end = nullptr;
    const long ms  = std::strtol(limit_ms, &end, 10);
    if (end == limit_ms || *end != '\0' || ms <= 0 || ms > 86400000 || !s_stop_file || !*s_stop_file) {
      std::fprintf(stderr, "kavrel_fuzz: --fuzz-ms=<milliseconds> needs a whole number from 1 to 86400000 and "
                           "-stop_file=<file>\n");
      std::exit(2);
    }
    s_limit_ns = (int64_t)ms * 1000000;
    // A stop file left by a run that was ended early would stop this one
    // at once; the one this run writes goes at its exit.
    (void)unlink(s_stop_file);
    std::atexit(fuzz_end_run);
  }
  if (fresh) {
    std::error_code ec;
    std::filesystem::remove_all(fresh, ec);
    if (!ec) std::filesystem::create_directories(fresh, ec);
    if (ec) {
      std::fprintf(stderr, "kavrel_fuzz: cannot empty the folder \"%s\": %s\n", fresh, ec.message().c_str());
      std::exit(2);
    }
  }
  if (limit_ms) {
    // The fuzzer reads every file under each folder it is given.
    int64_t files = 0;
    for (int i = 1; i < *argc; ++i) {
      if ((*argv)[i][0] == '-') continue;
      std::error_code ec, file_ec;
      for (std::filesystem::recursive_directory_iterator it((*argv)[i], ec), end; !ec && it != end;
           it.increment(ec))
        if (it->is_regular_file(file_ec)) ++files;
    }
    s_corpus_calls = 2 * (files + 1) + 1;
  }
  if (!name) {
    const char* self  = (*argv)[0];
    const char* slash = std::strrchr(self, '/');
    const char* base  = slash ? slash + 1 : self;
    if (std::strncmp(base, "fuzz_", 5) == 0) name = base + 5;
  }
  const FuzzTarget* target = name ? find_target(name) : nullptr;
  if (!target) {
    std::fprintf(stderr, "kavrel_fuzz: no target %s%s%s; give --target=<name>, one of:\n", name ? "\"" : "",
                 name ? name : "named", name ? "\"" : "");
    for (int i = 0; i < kavrel_fuzz_target_count; ++i) std::fprintf(stderr, "  %s\n", kavrel_fuzz_targets[i].name);
    std::exit(2);
  }
  s_entry = target->entry;
  return target->init ? target->init(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (s_limit_ns == 0) return s_entry(data, size);
  if (s_deadline_ns == 0) {
    s_start_ns    = fuzz_now_ns();
    s_deadline_ns = s_start_ns + s_limit_ns;
  }
  // Once its time is up (the fuzzer's own work between inputs, a leak
  // check, counts too) and the kept corpus has run, no input runs.
  const bool past_corpus = ++s_calls > s_corpus_calls;
  if (!s_stopping && fuzz_now_ns() >= s_deadline_ns) fuzz_request_stop();
  if (s_stopping && past_corpus) return 0;
  const int rc = s_entry(data, size);
  if (!s_stopping && fuzz_now_ns() >= s_deadline_ns) fuzz_request_stop();
  return rc;
}
