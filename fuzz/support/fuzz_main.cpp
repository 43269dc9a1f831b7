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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "../../tests/support/large_block_pages.h"
#include "../../tests/support/leak_scan_pages.h"
#include "fuzz_support.h"

static FuzzEntry s_entry = nullptr;

static const FuzzTarget* find_target(const char* name) {
  for (int i = 0; i < kavrel_fuzz_target_count; ++i)
    if (std::strcmp(kavrel_fuzz_targets[i].name, name) == 0) return &kavrel_fuzz_targets[i];
  return nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The leak checks read static storage: mapped at exit in one call per
  // segment (tests/support/leak_scan_pages.h).
  leak_scan_populate_at_exit();
  // The fuzzer makes its large tables after this call and clears them
  // whole: their pages are mapped in one call each
  // (tests/support/large_block_pages.h).
  large_block_pages_install();
  const char* name  = nullptr;
  const char* fresh = nullptr;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "--target=", 9) == 0) name = (*argv)[i] + 9;
    if (std::strncmp((*argv)[i], "--fresh-folder=", 15) == 0) fresh = (*argv)[i] + 15;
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return s_entry(data, size); }
