// The platform layer: path mapping, folder listing, clocks, the random
// generator, the event source.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <future>

#include "platform/sys_input.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_write_file.h"
#include "support/test_support.h"

TEST(MapPath, SeparatorsAndCase) {
  TestTempDir dir;
  dir.write("Resources/Bitmaps/Intro.PNG", "x");
  dir.write("Resources/sounds/radio chatter/one.wav", "x");
  const std::string root = dir.path();
  struct Case {
    std::string in, out;
  } cases[] = {
      {root + "Resources:Bitmaps:Intro.PNG", root + "Resources/Bitmaps/Intro.PNG"},
      {root + "resources:bitmaps:intro.png", root + "Resources/Bitmaps/Intro.PNG"},
      {root + "RESOURCES\\SOUNDS\\Radio Chatter\\ONE.WAV", root + "Resources/sounds/radio chatter/one.wav"},
      // A missing file keeps its given name; the found folders keep theirs.
      {root + "resources:bitmaps:New.bmp", root + "Resources/Bitmaps/New.bmp"},
      {root + "resources:Nowhere:Sub:file.txt", root + "Resources/Nowhere/Sub/file.txt"},
      // The folder as written, only the file's case differs or it is missing.
      {root + "Resources:Bitmaps:intro.png", root + "Resources/Bitmaps/Intro.PNG"},
      {root + "Resources:Bitmaps:New.bmp", root + "Resources/Bitmaps/New.bmp"},
      {root + "Resources:Bitmaps::intro.png", root + "Resources/Bitmaps//Intro.PNG"},
      {root + "Resources:sounds:radio chatter:Missing:ONE.WAV", root + "Resources/sounds/radio chatter/Missing/ONE.WAV"},
      // Below a folder that is missing, as an aircraft's own images are looked for.
      {root + "resources:Nowhere:Sub:Other.png", root + "Resources/Nowhere/Sub/Other.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(SYS_map_path(c.in.c_str()), c.out) << c.in;
  // The same answers inside a lookup batch: the first pass asks the system,
  // the second answers from what the batch kept.
  SysPathBatch batch;
  for (int pass = 0; pass < 2; ++pass)
    for (const Case& c : cases) EXPECT_EQ(SYS_map_path(c.in.c_str()), c.out) << c.in << " pass " << pass;
  EXPECT_TRUE(SYS_is_file(SYS_map_path((root + "resources:bitmaps:intro.png").c_str()).c_str()));
  EXPECT_FALSE(SYS_is_file(SYS_map_path((root + "resources:Nowhere:Sub:file.txt").c_str()).c_str()));
}

TEST(MapPath, ABatchKeepsItsAnswersUntilItEnds) {
  TestTempDir dir;
  dir.write("Aircraft/Plane/plane.acf", "x");
  const std::string in = dir.path() + "Aircraft:Plane:cockpit:gauges:ASI.png";
  const std::string missing = dir.path() + "Aircraft/Plane/cockpit/gauges/ASI.png";
  const std::string made    = dir.path() + "Aircraft/Plane/Cockpit/Gauges/asi.PNG";
  {
    SysPathBatch outer;
    EXPECT_EQ(SYS_map_path(in.c_str()), missing);
    dir.write("Aircraft/Plane/Cockpit/Gauges/asi.PNG", "x");
    {
      SysPathBatch inner;  // nested: still the outer batch's answers
      EXPECT_EQ(SYS_map_path(in.c_str()), missing);
    }
    EXPECT_EQ(SYS_map_path(in.c_str()), missing);
    // Another thread asks the system.
    EXPECT_EQ(std::async(std::launch::async, [&] { return SYS_map_path(in.c_str()); }).get(), made);
  }
  // The batch over, the file made during it is found.
  EXPECT_EQ(SYS_map_path(in.c_str()), made);
  EXPECT_TRUE(SYS_is_file(made.c_str()));
}

// Inside a batch a folder is listed once and every name in it is answered
// from that listing, names not asked before as well: a file another writer
// adds after the listing stays unseen until the batch ends, or until this
// thread writes a file or makes a folder through the platform layer. The
// kinds come from the listing where it gives them.
TEST(MapPath, ABatchAnswersEveryNameFromItsFolderListing) {
  TestTempDir dir;
  dir.write("Plane/a.png", "x");
  std::filesystem::create_directories(dir.path() + "Plane/folder.png");
  ASSERT_EQ(mkfifo((dir.path() + "Plane/pipe.png").c_str(), 0600), 0);
  ASSERT_EQ(symlink("a.png", (dir.path() + "Plane/link.png").c_str()), 0);
  ASSERT_EQ(symlink("none.png", (dir.path() + "Plane/dangling.png").c_str()), 0);
  const std::string plane = dir.path() + "Plane/";
  SysPathBatch      batch;
  EXPECT_EQ(SYS_map_path((plane + "A.PNG").c_str()), plane + "a.png");  // the folder is listed here
  dir.write("Plane/b.png", "x");
  struct Case {
    const char* name;
    const char* mapped;  // as SYS_map_path gives it, the folder left out
    bool        is_file;
    const char* note;
  } cases[] = {
      {"a.png", "a.png", true, "listed as a regular file"},
      {"B.png", "B.png", false, "added after the listing: unseen"},
      {"b.png", "b.png", false, "added after the listing, asked as named: unseen"},
      {"folder.png", "folder.png", false, "a folder"},
      {"pipe.png", "pipe.png", false, "a named pipe"},
      {"LINK.png", "link.png", true, "a link to a file"},
      {"dangling.png", "dangling.png", false, "a link to nothing is there, but no file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const std::string mapped = SYS_map_path((plane + c.name).c_str());
    EXPECT_EQ(mapped, plane + c.mapped);
    EXPECT_EQ(SYS_is_file(mapped.c_str()), c.is_file);
  }
  // A write of this thread through the platform layer: the batch lists afresh.
  ASSERT_TRUE(SYS_write_file_replace((plane + "c.txt").c_str(), "x", 1, nullptr));
  EXPECT_EQ(SYS_map_path((plane + "B.PNG").c_str()), plane + "b.png");
  EXPECT_TRUE(SYS_is_file((plane + "b.png").c_str()));
  EXPECT_EQ(SYS_map_path((plane + "C.TXT").c_str()), plane + "c.txt");
}

TEST(MapPath, TheProgramFolderStandsAsNamed) {
  // Installed under a folder whose name holds ':' and '\\': only what
  // follows the program's folder is the program's to map.
  TestTempDir dir;
  const std::string app = dir.path() + "Kavrel: 8\\b/";
  std::filesystem::create_directories(app + "Resources/Bitmaps");
  { std::ofstream(app + "Resources/Bitmaps/Intro.PNG") << "x"; }
  SYS_test_set_app_path(app.c_str());
  struct Case {
    std::string in, out;
  } cases[] = {
      {app + "Resources:Bitmaps:Intro.PNG", app + "Resources/Bitmaps/Intro.PNG"},
      {app + "resources\\bitmaps:intro.png", app + "Resources/Bitmaps/Intro.PNG"},
      {app + "Resources:Bitmaps:New.bmp", app + "Resources/Bitmaps/New.bmp"},
      // Outside the program's folder every separator is mapped as before.
      {dir.path() + "x:y", dir.path() + "x/y"},
  };
  for (const Case& c : cases) EXPECT_EQ(SYS_map_path(c.in.c_str()), c.out) << c.in;
  SYS_test_set_app_path(nullptr);
}

TEST(MapFile, OnlyRegularFilesAreMapped) {
  // A named pipe would block the open for reading until a writer came.
  TestTempDir dir;
  const std::string fifo = dir.path() + "pipe.dat";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto mapped = std::async(std::launch::async, [&] {
    SysMapping m;
    bool       oom = true;
    const bool ok  = SYS_map_file(fifo.c_str(), &m, &oom);
    SYS_unmap(&m);
    return ok;
  });
  if (mapped.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
    ADD_FAILURE() << "SYS_map_file waits on a named pipe";
    const int w = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // lets it go
    mapped.wait();
    if (w >= 0) close(w);
  } else {
    EXPECT_FALSE(mapped.get());
  }
  SysMapping m;
  EXPECT_FALSE(SYS_map_file(dir.path().c_str(), &m, nullptr)) << "a folder";
}

// Files mapped into an arena read as their own mappings do, each from a
// page of its own behind a guard page; their pages stay until the arena is
// released, which waits for the last live one and unmaps them all.
TEST(MapFile, ArenaKeepsItsFilesUntilTheRelease) {
  TestTempDir  dir;
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  const std::string a(100, 'a'), b(page + 1, 'b'), big(6 * page, 'g');
  dir.write("a.png", a);
  dir.write("b.png", b);
  dir.write("big.png", big);
  dir.write("empty.png", "");
  auto text  = [](const SysMapping& m) { return std::string((const char*)m.base, m.size); };
  auto paged = [&](const unsigned char* p) {  // the page holding p is backed by the file
    unsigned char in = 0;
    return mincore((void*)((uintptr_t)p / page * page), page, &in) == 0 && (in & 1);
  };

  SysMapArena arena;
  const size_t arena_bytes = 6 * page;
  SysMapping   ma, mb, mc;
  bool         oom = true;
  ASSERT_TRUE(SYS_map_file_in(&arena, arena_bytes, dir.file("a.png").c_str(), &ma, &oom));
  EXPECT_FALSE(oom);
  ASSERT_TRUE(SYS_map_file_in(&arena, arena_bytes, dir.file("b.png").c_str(), &mb, &oom));
  EXPECT_EQ(text(ma), a);
  EXPECT_EQ(text(mb), b);
  EXPECT_EQ(ma.arena, &arena);
  EXPECT_EQ(mb.arena, &arena);
  EXPECT_EQ(ma.base, arena.base + page) << "after a guard page";
  EXPECT_EQ(mb.base, arena.base + 3 * page) << "a's page, then a guard page";
  EXPECT_EQ(arena.used, 5 * page) << "a: guard + 1 page, b: guard + 2 pages";
  EXPECT_EQ(arena.live, 2);

  // b needs 3 pages, 1 is left: with a and b live it is mapped on its own.
  ASSERT_TRUE(SYS_map_file_in(&arena, arena_bytes, dir.file("b.png").c_str(), &mc, &oom));
  EXPECT_EQ(mc.arena, nullptr);
  EXPECT_EQ(text(mc), b);
  SYS_unmap(&mc);

  // Released files keep their pages until the arena goes.
  const unsigned char* a_at = ma.base;
  SYS_unmap(&ma);
  EXPECT_EQ(arena.live, 1);
  EXPECT_TRUE(paged(a_at));
  EXPECT_FALSE(SYS_map_arena_release(&arena)) << "b is live";
  EXPECT_EQ(std::string((const char*)a_at, a.size()), a);
  SYS_unmap(&mb);
  EXPECT_TRUE(SYS_map_arena_release(&arena));
  EXPECT_EQ(arena.used, 0u);
  EXPECT_FALSE(paged(a_at)) << "released: the file's pages left";

  // Full with nothing live: it starts again from its first page.
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(SYS_map_file_in(&arena, arena_bytes, dir.file("b.png").c_str(), &mb, &oom));
    EXPECT_EQ(mb.base, arena.base + page + 3 * k * page);
    SYS_unmap(&mb);
  }
  ASSERT_TRUE(SYS_map_file_in(&arena, arena_bytes, dir.file("b.png").c_str(), &mb, &oom));
  EXPECT_EQ(mb.base, arena.base + page);
  EXPECT_EQ(text(mb), b);
  SYS_unmap(&mb);

  // Larger than the arena: a mapping of its own. The refusals are
  // SYS_map_file's, and leave the arena as it was.
  ASSERT_TRUE(SYS_map_file_in(&arena, arena_bytes, dir.file("big.png").c_str(), &mc, &oom));
  EXPECT_EQ(mc.arena, nullptr);
  EXPECT_EQ(text(mc), big);
  SYS_unmap(&mc);
  const size_t used = arena.used;
  size_t       too_large = 0;
  for (const char* name : {"missing.png", "empty.png", ""}) {
    EXPECT_FALSE(SYS_map_file_in(&arena, arena_bytes, dir.file(name).c_str(), &mc, &oom, SIZE_MAX, &too_large))
        << name;
    EXPECT_EQ(mc.base, nullptr);
  }
  EXPECT_FALSE(SYS_map_file_in(&arena, arena_bytes, dir.file("a.png").c_str(), &mc, &oom, 99, &too_large));
  EXPECT_EQ(too_large, a.size());
  EXPECT_EQ(arena.used, used);
  EXPECT_EQ(arena.live, 0);
  EXPECT_TRUE(SYS_map_arena_free(&arena));
  EXPECT_EQ(arena.base, nullptr);
}

namespace {
// Checks 'bytes' of fresh zeroed memory at p as both kinds of zeroed store
// give it: zero, 16-byte aligned, no page backed until written, and
// writable to its last byte. (Each test checks the fault past the end
// itself: the build finds death tests in a test's own text.)
void expect_zeroed_and_unbacked(unsigned char* p, size_t bytes) {
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  EXPECT_EQ((uintptr_t)p % 16, 0u) << bytes;
  const uintptr_t first = (uintptr_t)p / page * page, last = ((uintptr_t)p + bytes - 1) / page * page;
  std::vector<unsigned char> in((last - first) / page + 1);
  ASSERT_EQ(mincore((void*)first, last - first + page, in.data()), 0);
  EXPECT_TRUE(std::none_of(in.begin(), in.end(), [](unsigned char c) { return c & 1; })) << bytes << ": backed before a write";
  EXPECT_EQ(p[0], 0) << bytes;
  EXPECT_EQ(p[bytes - 1], 0) << bytes;
  p[0] = p[bytes - 1] = 7;
  EXPECT_EQ(p[bytes - 1], 7) << bytes;
}
}  // namespace

// A zeroed store for a large static buffer: zeroed, unbacked and guarded at
// its end; the image buffers' kind ends on a large-page boundary (2 MiB), so
// that its last blocks are whole large pages.
TEST(ZeroedStore, ZeroUnbackedAndGuardedAtItsEnd) {
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  struct Kind {
    const char* name;
    void* (*make)(size_t);
    size_t end_on;  // the data pages end on a multiple of this
  };
  const Kind kinds[] = {{"small pages", SYS_zeroed_store, page},
                        {"large pages", SYS_zeroed_store_large_pages, std::max(page, (size_t)2 << 20)}};
  for (const Kind& k : kinds)
    for (const size_t bytes : {(size_t)1, (size_t)4194319, 3 * page}) {
      SCOPED_TRACE(k.name);
      unsigned char* p = (unsigned char*)k.make(bytes);
      ASSERT_NE(p, nullptr) << bytes;
      expect_zeroed_and_unbacked(p, bytes);
      const uintptr_t end = ((uintptr_t)p + bytes + page - 1) / page * page;
      EXPECT_EQ(end % k.end_on, 0u) << bytes;
      // A write past the end (beyond the up to 15 bytes of alignment) faults.
      EXPECT_ACCESS_FAULTS(((volatile unsigned char*)p)[bytes + 15] = 1) << bytes;
    }
}

// Zeroed pages for a large sequence: the same as a zeroed store (guarded at
// its end too), and given back whole, its guard page included.
TEST(ZeroedPages, ZeroUnbackedGuardedAndGivenBack) {
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  for (const size_t bytes : {(size_t)1, (size_t)12, page, 3 * page + 4, (size_t)1947904}) {
    unsigned char* p = (unsigned char*)SYS_zeroed_pages(bytes);
    ASSERT_NE(p, nullptr) << bytes;
    expect_zeroed_and_unbacked(p, bytes);
    EXPECT_ACCESS_FAULTS(((volatile unsigned char*)p)[bytes + 15] = 1) << bytes;
    const uintptr_t first = (uintptr_t)p / page * page, last = ((uintptr_t)p + bytes - 1) / page * page;
    SYS_free_zeroed_pages(p, bytes);
    // Nothing of it stays mapped: the data pages and the guard page.
    unsigned char one = 0;
    for (uintptr_t at = first; at <= last + page; at += page) {
      errno = 0;
      EXPECT_EQ(mincore((void*)at, page, &one), -1) << bytes << ": page at +" << (at - first) << " still mapped";
      EXPECT_EQ(errno, ENOMEM) << bytes;
    }
  }
  SYS_free_zeroed_pages(nullptr, 10);  // nothing to give back
}

// Zeroing stores: every byte of each store becomes zero and nothing beside
// it changes; in private anonymous memory a page never touched stays
// untouched (not brought in), while in a private file mapping the untouched
// pages hold the file and are zeroed too.
namespace {
bool zs_test_resident(const void* p) {
  const size_t  page = (size_t)sysconf(_SC_PAGESIZE);
  unsigned char in   = 0;
  return mincore((void*)((uintptr_t)p / page * page), page, &in) == 0 && (in & 1);
}
}  // namespace

// Each case runs with the mappings found by the kernel's query of one
// mapping by address (where the system has it) and from the listing of
// every mapping.
class ZeroStores : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override { SYS_test_zero_stores_listing(GetParam()); }
  void TearDown() override { SYS_test_zero_stores_listing(false); }
};
INSTANTIATE_TEST_SUITE_P(Mappings, ZeroStores, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Listing" : "Query"; });

TEST_P(ZeroStores, AnonymousPagesNeverWrittenStayOut) {
  if (access("/proc/self/pagemap", R_OK) != 0)
    TEST_SKIP_OR_FAIL_IN_CI("/proc/self/pagemap cannot be read: every page is compared");
  const size_t   page  = (size_t)sysconf(_SC_PAGESIZE);
  const size_t   pages = 64;
  unsigned char* s     = (unsigned char*)SYS_zeroed_store(pages * page);
  s                    = (unsigned char*)((uintptr_t)s / page * page + page);  // from a page boundary on
  const size_t   bytes = (pages - 2) * page;
  // Written: page 3 (in the middle), page 7 (only its first and last byte;
  // the stores leave out the first, which keeps its value), page 9 read
  // only.
  std::memset(s + 3 * page, 0x5A, page);
  s[7 * page] = s[8 * page - 1] = 0x11;
  volatile unsigned char r = s[9 * page];
  (void)r;
  std::vector<unsigned char> heap(3 * page + 7, 0xA5);
  static unsigned char       zs_test_static[5000];
  std::memset(zs_test_static, 0xA5, sizeof zs_test_static);

  const SysStore stores[] = {{s + 7 * page + 1, bytes - 7 * page - 1}, {s, 7 * page},
                             {heap.data() + 1, heap.size() - 2}, {zs_test_static, sizeof zs_test_static}};
  SYS_zero_stores(stores, sizeof stores / sizeof stores[0]);

  // Before the reads below bring every page in.
  for (size_t p = 0; p < pages - 2; p++) {
    if (p == 3 || p == 7 || p == 9) continue;
    EXPECT_FALSE(zs_test_resident(s + p * page)) << "page " << p << " brought in";
  }
  for (size_t i = 0; i < bytes; i++) ASSERT_EQ(s[i], i == 7 * page ? 0x11 : 0) << "byte " << i;
  EXPECT_EQ(heap.front(), 0xA5);
  EXPECT_EQ(heap.back(), 0xA5);
  for (size_t i = 1; i + 1 < heap.size(); i++) ASSERT_EQ(heap[i], 0) << "heap byte " << i;
  for (unsigned char c : zs_test_static) ASSERT_EQ(c, 0);
}

// A file name of 200 characters makes the mapping's line in the listing
// longer than the part of it that is read: the rest is skipped. A release
// zeroes a file mapping's pages the same way: given back, they would read
// the file again.
TEST_P(ZeroStores, PrivateFileMappingIsZeroedUntouchedPagesIncluded) {
  const size_t      page = (size_t)sysconf(_SC_PAGESIZE);
  const std::string names[] = {"zero_stores_file", "zero_stores_" + std::string(188, 'n')};
  for (auto zero : {SYS_zero_stores, SYS_release_stores})
  for (const std::string& name : names) {
    TestTempDir       dir;
    const std::string path = dir.file(name);
    dir.write(name, std::string(3 * page, 'Z'));
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0) << name;
    unsigned char* m = (unsigned char*)mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    close(fd);
    ASSERT_NE(m, MAP_FAILED);
    const SysStore store = {m + 10, 3 * page - 20};
    zero(&store, 1);
    for (size_t i = 0; i < 3 * page; i++)
      ASSERT_EQ(m[i], i < 10 || i >= 3 * page - 10 ? 'Z' : 0)
          << "byte " << i << ", " << name.size() << " characters" << (zero == SYS_release_stores ? ", released" : "");
    munmap(m, 3 * page);
  }
}

// More stores than one reading of the mappings serves, in no order of
// their addresses: every other one from the end.
TEST_P(ZeroStores, ManyStoresInOneCall) {
  std::vector<std::vector<unsigned char>> blocks(700, std::vector<unsigned char>(100, 0xA5));
  std::vector<SysStore>                   stores;
  for (auto& b : blocks) stores.push_back({b.data(), b.size()});
  for (size_t i = 0; i + 1 < stores.size(); i += 2) std::swap(stores[i], stores[stores.size() - 1 - i]);
  SYS_zero_stores(stores.data(), stores.size());
  for (const auto& b : blocks)
    for (unsigned char c : b) ASSERT_EQ(c, 0);
}

// Releasing stores: every byte of each store becomes zero and nothing beside
// it changes; the whole pages of private anonymous memory inside a store
// (a mapped store, static storage, the heap) go back to the system, while
// the pages a store shares with its neighbours stay, zeroed in its part.
TEST(ReleaseStores, WholeAnonymousPagesGoBack) {
  const size_t   page  = (size_t)sysconf(_SC_PAGESIZE);
  const size_t   pages = 16;
  unsigned char* m     = (unsigned char*)SYS_zeroed_store((pages + 1) * page);
  m                    = (unsigned char*)((uintptr_t)m / page * page + page);  // from a page boundary on
  static unsigned char rs_test_static[12 * 4096 + 300];
  std::vector<unsigned char> heap(20 * page + 300);
  struct Case {
    const char*    kind;
    unsigned char* data;
    size_t         bytes;
  } cases[] = {{"mapped", m, pages * page},
               {"static", rs_test_static, sizeof rs_test_static},
               {"heap", heap.data(), heap.size()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::memset(c.data, 0x5A, c.bytes);
    // The store leaves out 100 bytes at either end.
    unsigned char* lo = c.data + 100;
    unsigned char* hi = c.data + c.bytes - 100;
    const SysStore store = {lo, (size_t)(hi - lo)};
    SYS_release_stores(&store, 1);
    // Before the reads below bring every page in.
    const uintptr_t first = ((uintptr_t)lo + page - 1) / page * page, stop = (uintptr_t)hi / page * page;
    ASSERT_GE(stop - first, 8 * page);
    for (uintptr_t p = first; p < stop; p += page)
      EXPECT_FALSE(zs_test_resident((void*)p)) << "page at +" << (p - (uintptr_t)c.data) << " kept";
    EXPECT_TRUE(zs_test_resident(lo));
    EXPECT_TRUE(zs_test_resident(hi - 1));
    for (size_t i = 0; i < c.bytes; i++)
      ASSERT_EQ(c.data[i], c.data + i < lo || c.data + i >= hi ? 0x5A : 0) << "byte " << i;
  }
}

// The heap's policy, in a child process of its own (it holds for the whole
// process): a block far above the allocator's default mapping size comes
// from the heap, on pages marked for large pages, and a block freed and
// asked for again is the same memory, with no new page fault when written.
// Under the sanitizers their allocator owns the heap: the call is only made.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_TEST_ASAN 1
#endif
#if !HEAP_TEST_ASAN
namespace {
// The flags line ("VmFlags: rd wr ...") of the heap's mapping that holds p;
// empty where p lies outside the heap.
std::string heap_test_flags_at(const void* p) {
  std::ifstream maps("/proc/self/smaps");
  std::string   line;
  bool          inside = false, heap = false;
  while (std::getline(maps, line)) {
    unsigned long lo = 0, hi = 0;
    char          name[64] = "";
    if (line.find('-') != std::string::npos && sscanf(line.c_str(), "%lx-%lx %*s %*s %*s %*s %63s", &lo, &hi, name) >= 2 &&
        line.find(':') > line.find(' ')) {
      inside = (uintptr_t)p >= lo && (uintptr_t)p < hi;
      heap   = std::string(name) == "[heap]";
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return heap ? line + " " : std::string();
    }
  }
  return std::string();
}
bool heap_test_in_heap_on_large_pages(const void* p) {
  return heap_test_flags_at(p).find(" hg ") != std::string::npos;
}
// Writes a byte of every page (kept: a store before a free may be dropped).
void heap_test_write_pages(unsigned char* p, size_t bytes) {
  for (size_t i = 0; i < bytes; i += 4096) ((volatile unsigned char*)p)[i] = 1;
}
long heap_test_minor_faults() {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}
}  // namespace
#endif

TEST(TuneHeap, LargeBlocksFromTheHeapOnLargePagesKeptWhenFreed) {
  EXPECT_EXIT(
      {
        SYS_tune_heap();
        const size_t bytes = (size_t)24 << 20;
        unsigned char* a   = (unsigned char*)malloc(bytes);
        if (!a) _exit(2);
#if HEAP_TEST_ASAN
        free(a);
        _exit(0);
#else
        // (Its first bytes may share a small page with what lay before.)
        if (!heap_test_in_heap_on_large_pages(a + bytes / 2)) _exit(3);
        heap_test_write_pages(a, bytes);
        free(a);
        const long     before = heap_test_minor_faults();
        unsigned char* b      = (unsigned char*)malloc(bytes);
        if (b != a) _exit(4);
        heap_test_write_pages(b, bytes);
        // Written again with no page given back: at most a few faults
        // (none for the block's own pages).
        _exit(heap_test_minor_faults() - before < 64 ? 0 : 5);
#endif
      },
      ::testing::ExitedWithCode(0), "");
}

// The heap's pages above its top are faulted in on a thread of their own:
// a block asked for above the top finds its pages resident without writing
// them, and a block written while the thread runs keeps every byte. With
// fewer than four processors no thread starts (it would take the main
// thread's). Runs in a child process; its exit code names the first check
// that failed.
static void fault_in_ahead_child() {
  SYS_tune_heap();
  for (int cpus : {1, 2, 3})
    if (SYS_heap_fault_in_ahead(cpus)) _exit(6);
#if HEAP_TEST_ASAN
  if (SYS_heap_fault_in_ahead(8)) _exit(7);
  SYS_release_free_heap();
  _exit(0);
#else
  if (!SYS_heap_fault_in_ahead(4)) _exit(7);
  const size_t   bytes = (size_t)24 << 20;
  unsigned char* a     = (unsigned char*)malloc(bytes);
  unsigned char* b     = (unsigned char*)malloc(bytes);
  if (!a || !b) _exit(2);
  for (size_t i = 0; i < bytes; ++i) a[i] = (unsigned char)(i % 251);
  // Every page of b resident, none of them written here (the thread walks
  // the heap at hundreds of megabytes a second; 60 s is plenty).
  const uintptr_t            page = 4096;
  const uintptr_t            lo   = ((uintptr_t)b + page) & ~(page - 1);
  const uintptr_t            hi   = ((uintptr_t)b + bytes) & ~(page - 1);
  std::vector<unsigned char> in((hi - lo) / page);
  bool                       resident = false;
  for (int tries = 0; tries < 6000 && !resident; ++tries) {
    if (mincore((void*)lo, hi - lo, in.data()) != 0) _exit(3);
    resident = std::all_of(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; });
    if (!resident) usleep(10000);
  }
  if (!resident) _exit(4);
  for (size_t i = 0; i < bytes; ++i)
    if (a[i] != (unsigned char)(i % 251)) _exit(5);
  SYS_release_free_heap();
  _exit(0);
#endif
}

TEST(TuneHeap, FaultInAheadMakesTheTopResidentAndChangesNoByte) {
  EXPECT_EXIT(fault_in_ahead_child(), ::testing::ExitedWithCode(0), "");
}

// After the trim at a load's end, each large page's range of the heap that
// the trim left with holes loses the large-page advice (the system would
// fill its holes again), and a range the trim emptied keeps it (its next
// fault is one large page). The heap gets 2 MiB ranges of both kinds: 48
// blocks of 256 KiB, every other one freed, and 8 MiB freed between blocks
// kept. Runs in a child process; its exit code names the first check that
// failed.
static void advice_after_trim_child() {
  SYS_tune_heap();
#if HEAP_TEST_ASAN
  SYS_release_free_heap();
  _exit(0);
#else
  const size_t                small = 256 << 10, large = (size_t)8 << 20;
  std::vector<unsigned char*> blocks;
  for (int i = 0; i < 48; ++i) blocks.push_back((unsigned char*)malloc(small));
  unsigned char* emptied = (unsigned char*)malloc(large);
  unsigned char* above   = (unsigned char*)malloc(small);  // keeps the emptied block off the heap's top
  if (!emptied || !above) _exit(2);
  for (unsigned char* b : blocks) {
    if (!b) _exit(2);
    heap_test_write_pages(b, small);
  }
  heap_test_write_pages(emptied, large);
  heap_test_write_pages(above, small);
  if (!heap_test_in_heap_on_large_pages(emptied + large / 2)) _exit(3);
  for (size_t i = 0; i < blocks.size(); i += 2) free(blocks[i]);
  free(emptied);
  SYS_release_free_heap();
  // Every whole 2 MiB range over the two areas, by its residency.
  const uintptr_t            range = (uintptr_t)2 << 20, page = 4096;
  std::vector<unsigned char> in(range / page);
  int                        holed = 0, empty = 0;
  auto check = [&](uintptr_t lo, uintptr_t hi) {
    for (uintptr_t at = (lo + range - 1) & ~(range - 1); at + range <= hi; at += range) {
      if (mincore((void*)at, range, in.data()) != 0) _exit(4);
      const size_t      resident = std::count_if(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; });
      const std::string flags    = heap_test_flags_at((void*)at);
      if (resident == 0) {
        ++empty;
        if (flags.find(" hg ") == std::string::npos) _exit(5);
      } else if (resident < in.size()) {
        ++holed;
        if (flags.find(" nh ") == std::string::npos) _exit(6);
      }
    }
  };
  check((uintptr_t)*std::min_element(blocks.begin(), blocks.end()),
        (uintptr_t)*std::max_element(blocks.begin(), blocks.end()) + small);
  check((uintptr_t)emptied, (uintptr_t)emptied + large);
  // Both kinds were there to check.
  _exit(holed >= 4 && empty >= 3 ? 0 : 7);
#endif
}

TEST(TuneHeap, TrimEndsLargePagesOnlyWhereItLeftHoles) {
  EXPECT_EXIT(advice_after_trim_child(), ::testing::ExitedWithCode(0), "");
}

TEST(MapPath, RecordsEveryPath) {
  SYS_test_record_paths(true);
  SYS_map_path("a:b");
  SYS_map_path("c");
  auto seen = SYS_test_recorded_paths();
  SYS_test_record_paths(false);
  EXPECT_EQ(seen, (std::vector<std::string>{"a/b", "c"}));
}

TEST(ListDir, NamesAndFolders) {
  TestTempDir dir;
  dir.write("B.acf", "1");
  dir.write("Cessna.acf/inner", "1");
  std::vector<SysDirEntry> out;
  ASSERT_TRUE(SYS_list_dir(dir.path().c_str(), out));
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "B.acf");
  EXPECT_FALSE(out[0].is_dir);
  EXPECT_EQ(out[1].name, "Cessna.acf");
  EXPECT_TRUE(out[1].is_dir);
  EXPECT_FALSE(SYS_list_dir(dir.file("missing").c_str(), out));
}

TEST(AppPath, IsTheExecutablesFolder) {
  std::string p = SYS_app_path();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.back(), '/');
  EXPECT_TRUE(std::filesystem::is_directory(p));
}

TEST(Random, FifteenBitsSeededOnce) {
  SYS_test_rand_reset();
  // The classic 32-bit LCG (multiplier 214013, increment 2531011), seed 1.
  const int first[] = {41, 18467, 6334, 26500, 19169};
  for (int v : first) EXPECT_EQ(SYS_rand(), v);
  int lo = SYS_RAND_MAX, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    int v = SYS_rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, SYS_RAND_MAX);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, SYS_RAND_MAX);
  SYS_test_rand_script({7, 32767});
  EXPECT_EQ(SYS_rand(), 7);
  EXPECT_EQ(SYS_rand(), 32767);
  SYS_test_rand_reset();
  EXPECT_EQ(SYS_rand(), 41);
  // Several at once are the same sequence, a script's values first.
  SYS_test_rand_reset();
  SYS_test_rand_script({7, 32767});
  int batch[5] = {};
  SYS_rand_n(batch, 5);
  const int want[5] = {7, 32767, 41, 18467, 6334};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(batch[i], want[i]) << i;
  EXPECT_EQ(SYS_rand(), 26500);
}

// A held run draws the same sequence, a script's values first; SYS_rand on
// the holding thread goes on with it, and another thread's draw waits for
// the run's end and takes the number after the run's last.
TEST(Random, AHeldRunDrawsTheSameSequenceAndOthersWaitForIt) {
  SYS_test_rand_reset();
  SYS_test_rand_script({7});
  std::future<int> other;
  {
    SysRandRun run;
    EXPECT_EQ(run.next(), 7);
    EXPECT_EQ(run.next(), 41);
    EXPECT_EQ(SYS_rand(), 18467) << "the holding thread's own SYS_rand";
    other = std::async(std::launch::async, [] { return SYS_rand(); });
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "another thread drew while the run was held";
    EXPECT_EQ(run.next(), 6334);
  }
  EXPECT_EQ(other.get(), 26500);
  EXPECT_EQ(SYS_rand(), 19169);
}

TEST(Clock, MonotonicWallTime) {
  double  a = SYS_clock_sec();
  int64_t c = SYS_counter();
  SYS_sleep_ms(20);
  double b = SYS_clock_sec();
  EXPECT_GE(b - a, 0.019);
  EXPECT_LT(b - a, 2.0);
  EXPECT_GE(SYS_counter() - c, SYS_COUNTER_FREQ / 50 - 1000);
}

// Each test of a process starts with the random sequence and the process
// clock of a fresh process (the test main sees to it), whatever the tests
// before it drew and waited: the program's start takes its weather from
// both. Run twice in one process, each case finds them so and moves both on.
class TestStart : public ::testing::TestWithParam<int> {};
TEST_P(TestStart, FindsTheRandomSequenceAndTheClockOfAFreshProcess) {
  EXPECT_EQ(SYS_clock_ms(), 0) << "the first reading";
  EXPECT_EQ(SYS_rand(), 41) << "seed 1's first number";
  SYS_sleep_ms(5);
  EXPECT_GE(SYS_clock_ms(), 5);
}
INSTANTIATE_TEST_SUITE_P(TwiceInOneProcess, TestStart, ::testing::Range(0, 2));

// The processor count is of the cores the process may run on: limited to
// one core (as taskset does), it is one, and with all back, all of them.
TEST(Processors, CountFollowsTheCoresTheProcessMayRunOn) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  const int n = CPU_COUNT(&all);
  EXPECT_EQ(SYS_cpu_count(), n);
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(SYS_cpu_count(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(SYS_cpu_count(), n);
}

TEST(Input, InjectedEventsComeOutInOrder) {
  SysInput a;
  a.kind = SYS_IN_KEYDOWN;
  a.vk   = 0x41;
  SysInput b;
  b.kind  = SYS_IN_WHEEL;
  b.wheel = -120;
  SYS_inject_input(a);
  SYS_inject_input(b);
  SysInput out;
  ASSERT_TRUE(SYS_next_input(&out));
  EXPECT_EQ(out.vk, 0x41);
  ASSERT_TRUE(SYS_next_input(&out));
  EXPECT_EQ(out.wheel, -120);
  EXPECT_FALSE(SYS_next_input(&out));
}

// The tests' file reader reads what a file holds, not what its size says:
// the kernel's process files say 0, and a test that waits for a process to
// end reads its state from them.
TEST(TestFiles, AFileWhoseSizeSaysNothingIsReadToItsEnd) {
  const std::string stat = test_read_file("/proc/self/stat");
  ASSERT_FALSE(stat.empty());
  EXPECT_EQ(stat.find(std::to_string(getpid()) + " ("), 0u) << stat;
}
