// sys_files.cpp -- the program's folder, path mapping, folder listing,
// memory-mapped files and the heap's policy over POSIX.
// Runs: any thread; the heap's policy once, first thing in main.

#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_write_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <unordered_map>

// ---------------------------------------------------------------------------
// The program's folder
// ---------------------------------------------------------------------------
static std::mutex  s_app_path_mutex;
static std::string s_test_app_path;  // set by tests only

void SYS_test_set_app_path(const char* folder) {
  std::lock_guard<std::mutex> l(s_app_path_mutex);
  s_test_app_path = folder ? folder : "";
}

const char* SYS_app_path() {
  {
    std::lock_guard<std::mutex> l(s_app_path_mutex);
    if (!s_test_app_path.empty()) return s_test_app_path.c_str();
  }
  static const std::string path = [] {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return std::string("./");
    buf[n] = 0;
    std::string s(buf);
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string("./") : s.substr(0, slash + 1);
  }();
  return path.c_str();
}

// ---------------------------------------------------------------------------
// Path mapping
// ---------------------------------------------------------------------------
static std::atomic<bool>        s_record_paths{false};
static std::mutex               s_record_mutex;
static std::vector<std::string> s_recorded;

void SYS_test_record_paths(bool on) {
  std::lock_guard<std::mutex> l(s_record_mutex);
  s_recorded.clear();
  s_record_paths = on;
}

std::vector<std::string> SYS_test_recorded_paths() {
  std::lock_guard<std::mutex> l(s_record_mutex);
  return s_recorded;
}

// What a lookup batch has learnt on its thread: whether each path asked
// for exists, and each folder listed, once, by the names in it and their
// kinds (none kept for a folder that could not be opened).
struct SysBatchFolder {
  bool                                           opened = false;
  std::unordered_map<std::string, unsigned char> names;  // name -> its dirent kind (DT_REG, DT_DIR, DT_UNKNOWN ...)
};
struct SysPathBatchCache {
  std::unordered_map<std::string, bool>           exists;
  std::unordered_map<std::string, SysBatchFolder> folders;  // by the folder's path, without a closing '/'
};
static thread_local SysPathBatchCache* t_path_batch       = nullptr;
static thread_local int                t_path_batch_depth = 0;

SysPathBatch::SysPathBatch() {
  if (t_path_batch_depth++ == 0) t_path_batch = new SysPathBatchCache();
}
SysPathBatch::~SysPathBatch() {
  if (--t_path_batch_depth != 0) return;
  delete t_path_batch;
  t_path_batch = nullptr;
}

// A file or folder this thread makes or replaces: what its batch learnt
// may no longer hold, so it learns afresh.
static void batch_forget() {
  if (!t_path_batch) return;
  t_path_batch->exists.clear();
  t_path_batch->folders.clear();
}

// The folder's listing inside a batch, read on its first use. 'dir' may end
// in '/'; "" is the current folder.
static const SysBatchFolder& batch_folder(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty()) dir = ".";
  const auto found = t_path_batch->folders.find(dir);
  if (found != t_path_batch->folders.end()) return found->second;
  SysBatchFolder& f = t_path_batch->folders[dir];
  if (DIR* d = opendir(dir.c_str())) {
    f.opened = true;
    while (struct dirent* e = readdir(d)) f.names.emplace(e->d_name, e->d_type);
    closedir(d);
  }
  return f;
}

// The name after the last '/' of p, when p has one after its first
// character and the name is a plain one (not "", "." or ".."): its folder
// and name; false otherwise.
static bool split_plain_name(const std::string& p, std::string* dir, std::string* name) {
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 >= p.size()) return false;
  *name = p.substr(slash + 1);
  if (*name == "." || *name == "..") return false;
  *dir = p.substr(0, slash);
  return true;
}

static bool path_exists(const std::string& p) {
  if (t_path_batch) {
    const auto it = t_path_batch->exists.find(p);
    if (it != t_path_batch->exists.end()) return it->second;
    // Answered from its folder's listing, one read of the folder for all
    // the names looked for in it; a folder that cannot be listed is asked
    // name by name.
    std::string dir, name;
    if (split_plain_name(p, &dir, &name)) {
      const SysBatchFolder& f = batch_folder(dir);
      if (f.opened) {
        const bool there = f.names.count(name) != 0;
        t_path_batch->exists.emplace(p, there);
        return there;
      }
    }
  }
  struct stat st;
  const bool  there = lstat(p.c_str(), &st) == 0;
  if (t_path_batch) t_path_batch->exists.emplace(p, there);
  return there;
}

// Finds 'name' in folder 'dir' without regard to case; the first match in
// sorted order, so that the answer does not depend on the listing's order.
// Inside a lookup batch each folder is read once and its names kept.
static bool find_nocase(const std::string& dir, const std::string& name, std::string* found) {
  bool ok   = false;
  auto take = [&](const char* entry) {
    if (strcasecmp(entry, name.c_str()) != 0) return;
    if (!ok || strcmp(entry, found->c_str()) < 0) *found = entry;
    ok = true;
  };
  if (t_path_batch) {
    for (const auto& entry : batch_folder(dir).names) take(entry.first.c_str());
    return ok;
  }
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  while (struct dirent* e = readdir(d)) take(e->d_name);
  closedir(d);
  return ok;
}

std::string SYS_map_path(const char* path) {
  std::string p = path ? path : "";
  // The program's own folder stands as the system names it (a ':' or '\\'
  // there is part of a folder's name); what follows is the program's.
  const std::string app  = SYS_app_path();
  const size_t      keep = !app.empty() && p.compare(0, app.size(), app) == 0 ? app.size() : 0;
  for (size_t i = keep; i < p.size(); ++i)
    if (p[i] == ':' || p[i] == '\\') p[i] = '/';

  // A missing file in a folder that exists as written (the usual miss: an
  // optional file looked for beside others) needs only its own name matched:
  // every folder before it would be kept as it stands.
  const size_t last_slash = p.empty() ? std::string::npos : p.rfind('/');
  if (!p.empty() && !path_exists(p) && last_slash != std::string::npos && last_slash > 0 && last_slash >= keep &&
      last_slash + 1 < p.size() && p.compare(last_slash + 1, std::string::npos, ".") != 0 &&
      p.compare(last_slash + 1, std::string::npos, "..") != 0 && path_exists(p.substr(0, last_slash))) {
    const std::string dir = p.substr(0, last_slash + 1);
    std::string       real;
    if (find_nocase(dir, p.substr(last_slash + 1), &real)) p = dir + real;
  } else if (!p.empty() && !path_exists(p)) {
    // Walk component by component, matching case where the exact name fails.
    std::string out;
    size_t pos = 0;
    if (keep) {
      out = p.substr(0, keep);
      pos = keep;
    } else if (p[0] == '/') {
      out = "/";
      pos = 1;
    }
    bool lost = false;  // once a component is missing, keep the rest as given
    while (pos <= p.size()) {
      size_t next = p.find('/', pos);
      if (next == std::string::npos) next = p.size();
      std::string comp = p.substr(pos, next - pos);
      if (!comp.empty()) {
        std::string dir = out.empty() ? std::string() : out;
        std::string cand = dir + comp;
        std::string real;
        if (!lost && !path_exists(cand) && comp != "." && comp != ".." &&
            find_nocase(dir.empty() ? "." : dir, comp, &real)) {
          cand = dir + real;
        } else if (!path_exists(cand)) {
          lost = true;
        }
        out = cand;
      }
      if (next < p.size()) out += '/';
      pos = next + 1;
    }
    p = out;
  }

  if (s_record_paths) {
    std::lock_guard<std::mutex> l(s_record_mutex);
    s_recorded.push_back(p);
  }
  return p;
}

bool SYS_is_dir(const char* mapped_path) {
  struct stat st;
  return stat(mapped_path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool SYS_is_file(const char* mapped_path) {
  // A name a lookup batch on this thread found missing is no file either;
  // one its folder's listing gives as a regular file or a folder is what
  // the listing says (a link, or a kind the listing leaves open, is asked).
  if (t_path_batch && mapped_path) {
    const auto it = t_path_batch->exists.find(mapped_path);
    if (it != t_path_batch->exists.end() && !it->second) return false;
    std::string dir, name;
    if (split_plain_name(mapped_path, &dir, &name)) {
      const auto listed = t_path_batch->folders.find(dir);
      if (listed != t_path_batch->folders.end() && listed->second.opened) {
        const auto entry = listed->second.names.find(name);
        if (entry == listed->second.names.end()) return false;
        if (entry->second == DT_REG) return true;
        if (entry->second == DT_DIR) return false;
      }
    }
  }
  struct stat st;
  return stat(mapped_path, &st) == 0 && S_ISREG(st.st_mode);
}

bool SYS_path_exists(const char* mapped_path) {
  struct stat st;
  return stat(mapped_path, &st) == 0;
}

std::FILE* SYS_fopen_regular_write(const char* mapped_path, bool append, const char** why) {
  batch_forget();
  const char* unused;
  if (!why) why = &unused;
  *why = nullptr;
  // Opened without waiting (a FIFO with no reader would block the opener for
  // ever) and without cutting it, then looked at: only a regular file is
  // written.
  const int fd = open(mapped_path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0),
                      0644);
  if (fd < 0) {
    *why = errno == ENXIO || errno == EISDIR ? "not a regular file" : strerror(errno);
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *why = "not a regular file";
    return nullptr;
  }
  if ((!append && ftruncate(fd, 0) != 0) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    *why = strerror(errno);
    close(fd);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, append ? "ab" : "wb");
  if (!f) {
    *why = strerror(errno);
    close(fd);
  }
  return f;
}

// The modification time in nanoseconds, or 0 for one within the last two
// seconds: file times come from a coarse clock, so two changes a few
// milliseconds apart may leave the same time.
static int64_t settled_stamp(const struct stat& st) {
  const int64_t m = (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t n = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
  return (n - m < 2000000000 || m == 0) ? 0 : m;
}

bool SYS_dir_stamp(const char* mapped_path, int64_t* stamp) {
  struct stat st;
  if (stat(mapped_path, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  *stamp = settled_stamp(st);
  return true;
}

bool SYS_file_stamp(const char* mapped_path, int64_t* size, int64_t* stamp) {
  struct stat st;
  if (stat(mapped_path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *size  = (int64_t)st.st_size;
  *stamp = settled_stamp(st);
  return true;
}

bool SYS_list_dir(const char* mapped_path, std::vector<SysDirEntry>& out) {
  DIR* d = opendir(mapped_path);
  if (!d) return false;
  std::string base = mapped_path;
  if (!base.empty() && base.back() != '/') base += '/';
  while (struct dirent* e = readdir(d)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    bool is_dir = e->d_type == DT_DIR;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) is_dir = SYS_is_dir((base + e->d_name).c_str());
    out.push_back({e->d_name, is_dir});
  }
  closedir(d);
  return true;
}

// ---------------------------------------------------------------------------
// Memory-mapped files
// ---------------------------------------------------------------------------
// Opens a regular file of 1 to max_bytes bytes for mapping: its descriptor
// and size, or -1 (with *too_large set for a file over max_bytes).
static int map_open(const char* mapped_path, size_t max_bytes, size_t* too_large, size_t* size) {
  if (!mapped_path || !*mapped_path) return -1;
  // Only a regular file: opening a named pipe for reading would wait for a
  // writer forever (O_NONBLOCK covers one swapped in after the check).
  if (!SYS_is_file(mapped_path)) return -1;
  int fd = open(mapped_path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    close(fd);
    return -1;
  }
  if ((unsigned long long)st.st_size > (unsigned long long)max_bytes) {
    if (too_large) *too_large = (size_t)st.st_size;
    close(fd);
    return -1;
  }
  *size = (size_t)st.st_size;
  return fd;
}

// Maps the open file at 'at' (null: where the system chooses); false with
// the descriptor closed when no address space was had.
static bool map_open_file(int fd, size_t size, void* at, SysMapping* m, bool* out_of_memory) {
  void* base = mmap(at, size, PROT_READ, MAP_PRIVATE | (at ? MAP_FIXED : 0), fd, 0);
  if (base == MAP_FAILED) {
    if (out_of_memory) *out_of_memory = (errno == ENOMEM);
    close(fd);
    return false;
  }
  m->base = (const unsigned char*)base;
  m->size = size;
  m->fd   = fd;
  return true;
}

bool SYS_map_file(const char* mapped_path, SysMapping* m, bool* out_of_memory, size_t max_bytes, size_t* too_large) {
  *m = SysMapping();
  if (out_of_memory) *out_of_memory = false;
  if (too_large) *too_large = 0;
  size_t    size = 0;
  const int fd   = map_open(mapped_path, max_bytes, too_large, &size);
  return fd >= 0 && map_open_file(fd, size, nullptr, m, out_of_memory);
}

void SYS_unmap(SysMapping* m) {
  if (m->arena)
    --m->arena->live;
  else if (m->base)
    munmap((void*)m->base, m->size);
  if (m->fd >= 0) close(m->fd);
  *m = SysMapping();
}

static size_t map_page_bytes() {
  static const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  return page;
}

// Inaccessible, unbacked address space over [at, at + bytes): no pages, no
// commit charge. 'at' null lets the system choose; MAP_FAILED on failure.
static void* map_reserve(void* at, size_t bytes) {
  return mmap(at, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | (at ? MAP_FIXED : 0), -1, 0);
}

// The memory of SYS_zeroed_store: the data pages end at 'align' (a multiple of
// the page size) and a guard page follows them.
static void* zeroed_store(size_t bytes, size_t align) {
  const size_t page = map_page_bytes();
  const size_t data = (bytes + page - 1) / page * page;
  // A guard page on each side (with room to move the end onto 'align'); the
  // store sits at the end of the data pages.
  unsigned char* base = (unsigned char*)map_reserve(nullptr, data + 2 * page + (align - page));
  unsigned char* end  = base == (unsigned char*)MAP_FAILED
                            ? nullptr
                            : (unsigned char*)(((uintptr_t)(base + page + data) + align - 1) & ~(uintptr_t)(align - 1));
  if (!end || mmap(end - data, data, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
    static const char msg[] = "SYS_zeroed_store: no memory for a static buffer\n";
    ssize_t ignored = write(STDERR_FILENO, msg, sizeof msg - 1);
    (void)ignored;
    std::abort();
  }
  return (void*)(((uintptr_t)end - bytes) & ~(uintptr_t)15);
}

void* SYS_zeroed_store(size_t bytes) { return zeroed_store(bytes, map_page_bytes()); }

void* SYS_zeroed_store_large_pages(size_t bytes) {
  constexpr size_t LARGE = (size_t)2 << 20;  // the large page of x86-64
  const size_t     page  = map_page_bytes();
  void*            p     = zeroed_store(bytes, LARGE > page ? LARGE : page);
  // The data pages, from the page holding the store's first byte. Refused
  // where the system has no large pages: the store stays on small ones.
  const uintptr_t start = (uintptr_t)p & ~(uintptr_t)(page - 1);
  const uintptr_t stop  = ((uintptr_t)p + bytes + page - 1) & ~(uintptr_t)(page - 1);
  (void)madvise((void*)start, stop - start, MADV_HUGEPAGE);
  return p;
}

void* SYS_zeroed_pages(size_t bytes) {
  const size_t page = map_page_bytes();
  const size_t data = (bytes + page - 1) / page * page;
  // The data pages, then a guard page; the memory sits at the end of the data.
  unsigned char* base = (unsigned char*)map_reserve(nullptr, data + page);
  if (base == (unsigned char*)MAP_FAILED) return nullptr;
  if (mmap(base, data, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
    munmap(base, data + page);
    return nullptr;
  }
  return (void*)(((uintptr_t)(base + data) - bytes) & ~(uintptr_t)15);
}

void SYS_free_zeroed_pages(void* p, size_t bytes) {
  if (!p) return;
  const uintptr_t page  = (uintptr_t)map_page_bytes();
  const size_t    data  = (bytes + page - 1) / page * page;
  // The guard page starts at the first page boundary at or past the end.
  const uintptr_t guard = ((uintptr_t)p + bytes + page - 1) & ~(page - 1);
  munmap((void*)(guard - data), data + page);
}

// ---------------------------------------------------------------------------
// Zeroing large stores without touching their untouched pages
// ---------------------------------------------------------------------------
// A page of private anonymous memory (zero-initialised static storage past
// the program file's last page, the heap, SYS_zeroed_store) that the process
// never wrote has no page behind it yet, and reading it gives zeros: the
// system supplies a zero page on the first touch (mmap(2), MAP_ANONYMOUS).
// /proc/self/pagemap tells, page by page, whether a page is in memory
// (bit 63) or swapped out (bit 62); /proc/self/maps, whether the mapping
// holding it is private and anonymous (no file, device 00:00). A page that
// is neither in memory nor swapped out in such a mapping is therefore zero
// and is skipped. Every other page (of a file mapping, a shared one, a
// swapped-out one, or any page when either file cannot be read) is compared
// with zeros and written only when it differs, so a page that only ever
// read zero is not written either.

static constexpr uint64_t ZS_PAGE_PRESENT = 1ull << 63;
static constexpr uint64_t ZS_PAGE_SWAPPED = 1ull << 62;
static constexpr size_t   ZS_BLOCK        = 4096;  // compared a block at a time
static const unsigned char zs_zeros[ZS_BLOCK] = {};

// Zeroes [p, p + n) block by block, writing only blocks that hold a set bit.
static void zs_zero_where_set(unsigned char* p, size_t n) {
  while (n > 0) {
    const size_t k = n < ZS_BLOCK ? n : ZS_BLOCK;
    if (std::memcmp(p, zs_zeros, k) != 0) std::memset(p, 0, k);
    p += k;
    n -= k;
  }
}

// Zeroes [lo, hi) of a private anonymous mapping: the pages pagemap shows
// in memory or swapped out are compared and written as above, the others
// skipped. A pagemap read that fails counts its pages as in memory.
static void zs_zero_anonymous(int pagemap, uintptr_t lo, uintptr_t hi) {
  const uintptr_t page = (uintptr_t)map_page_bytes();
  uint64_t        entries[512];
  uintptr_t       at = lo & ~(page - 1);
  while (at < hi) {
    const uintptr_t pages = std::min<uintptr_t>((hi - at + page - 1) / page, 512);
    const size_t    want  = pages * sizeof(uint64_t);
    ssize_t         got   = -1;
    if (pagemap >= 0) {
      do {
        got = pread(pagemap, entries, want, (off_t)(at / page * sizeof(uint64_t)));
      } while (got < 0 && errno == EINTR);
    }
    for (uintptr_t i = 0; i < pages; i++, at += page) {
      const bool known = got >= 0 && (size_t)got >= (i + 1) * sizeof(uint64_t);
      if (known && !(entries[i] & (ZS_PAGE_PRESENT | ZS_PAGE_SWAPPED))) continue;
      const uintptr_t a = std::max(at, lo), b = std::min(at + page, hi);
      zs_zero_where_set((unsigned char*)a, b - a);
    }
  }
}

// The lines of /proc/self/maps, read through a fixed buffer: a line's first
// ZS_HEAD - 1 characters (its addresses, permissions, offset, device and
// inode come first), the rest of a long line skipped.
namespace {
constexpr size_t ZS_HEAD = 128;
struct ZsMaps {
  int    fd = -1;
  char   buf[4096];
  size_t len = 0, pos = 0;
  bool   end = false;

  bool next(char (&head)[ZS_HEAD]) {
    size_t h   = 0;
    bool   any = false;
    for (;;) {
      if (pos == len) {
        if (end) break;
        ssize_t n;
        do {
          n = read(fd, buf, sizeof buf);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
          end = true;
          break;
        }
        len = (size_t)n, pos = 0;
      }
      // The rest of the line in the buffer, found and copied as a block:
      // a character at a time, the reading took most of a reset's time in
      // the sanitizer build, whose mappings number in the thousands.
      any                = true;
      const char*  at    = buf + pos;
      const char*  nl    = static_cast<const char*>(std::memchr(at, '\n', len - pos));
      const size_t run   = nl ? (size_t)(nl - at) : len - pos;
      const size_t taken = std::min(run, ZS_HEAD - 1 - h);
      std::memcpy(head + h, at, taken);
      h += taken;
      pos += run;
      if (nl) {
        pos++;
        break;
      }
    }
    head[h] = 0;
    return any;
  }
};

// One mapping: [start, end), and whether it is private and anonymous.
struct ZsMapping {
  uintptr_t start = 0, end = 0;
  bool      anonymous = false;
};

// "start-end perms offset major:minor inode [path]"; false when the line
// does not read so.
bool zs_parse(const char* s, ZsMapping* m) {
  char* e;
  m->start = (uintptr_t)std::strtoull(s, &e, 16);
  if (*e != '-') return false;
  m->end = (uintptr_t)std::strtoull(e + 1, &e, 16);
  if (*e != ' ' || std::strlen(e + 1) < 5) return false;
  const bool priv = e[4] == 'p';
  e += 6;
  std::strtoull(e, &e, 16);  // offset
  if (*e != ' ') return false;
  const unsigned long major = std::strtoul(e + 1, &e, 16);
  if (*e != ':') return false;
  const unsigned long minor = std::strtoul(e + 1, &e, 16);
  if (*e != ' ') return false;
  const unsigned long long inode = std::strtoull(e + 1, &e, 10);
  m->anonymous                   = priv && major == 0 && minor == 0 && inode == 0;
  return m->end > m->start;
}

// The kernel's query of one mapping (PROCMAP_QUERY, an ioctl on
// /proc/self/maps, Linux 6.11 on): the mapping that holds an address, or the
// first above it, without the listing of every mapping. A reset reads the
// few mappings its stores lie in: the listing names every library's path
// (the system's formatting of those paths took most of a reset's time in a
// test process, and a process with the drawing libraries or the sanitizers
// loaded has hundreds to thousands of mappings). The record is
// struct procmap_query of <linux/fs.h>, which the system headers this
// builds with may not have.
struct ZsQuery {
  uint64_t size;
  uint64_t query_flags;
  uint64_t query_addr;
  uint64_t vma_start;
  uint64_t vma_end;
  uint64_t vma_flags;
  uint64_t vma_page_size;
  uint64_t vma_offset;
  uint64_t inode;
  uint32_t dev_major;
  uint32_t dev_minor;
  uint32_t vma_name_size;
  uint32_t build_id_size;
  uint64_t vma_name_addr;
  uint64_t build_id_addr;
};
static_assert(sizeof(ZsQuery) == 104, "struct procmap_query is 104 bytes");
static_assert(offsetof(ZsQuery, query_addr) == 16 && offsetof(ZsQuery, vma_start) == 24 &&
                  offsetof(ZsQuery, vma_flags) == 40 && offsetof(ZsQuery, inode) == 64 &&
                  offsetof(ZsQuery, dev_major) == 72 && offsetof(ZsQuery, dev_minor) == 76 &&
                  offsetof(ZsQuery, vma_name_addr) == 88 && offsetof(ZsQuery, build_id_addr) == 96,
              "struct procmap_query's layout");
constexpr unsigned long ZS_PROCMAP_QUERY        = _IOWR('f', 17, ZsQuery);
constexpr uint64_t      ZS_QUERY_SHARED         = 0x08;  // PROCMAP_QUERY_VMA_SHARED
constexpr uint64_t      ZS_QUERY_COVERING_OR_NEXT = 0x10;  // PROCMAP_QUERY_COVERING_OR_NEXT_VMA

std::atomic<bool> zs_listing_only{false};  // SYS_test_zero_stores_listing

// The mappings in rising order: by the kernel's query where it answers,
// else line by line from the listing. The query is asked from 'from' on
// (the lowest address a store still needs); the listing gives every
// mapping, and the caller skips those below.
struct ZsMappingSource {
  ZsMaps    lines;
  bool      listing = zs_listing_only.load(std::memory_order_relaxed);
  uintptr_t past    = 0;  // the end of the last mapping the query gave

  bool next(uintptr_t from, ZsMapping* m) {
    if (!listing) {
      ZsQuery q{};
      q.size        = sizeof q;
      q.query_flags = ZS_QUERY_COVERING_OR_NEXT;
      q.query_addr  = std::max(from, past);
      if (ioctl(lines.fd, ZS_PROCMAP_QUERY, &q) == 0) {
        m->start     = (uintptr_t)q.vma_start;
        m->end       = (uintptr_t)q.vma_end;
        m->anonymous = !(q.vma_flags & ZS_QUERY_SHARED) && q.dev_major == 0 && q.dev_minor == 0 && q.inode == 0;
        past         = m->end;
        return m->end > m->start;
      }
      if (errno == ENOENT) return false;  // no mapping at or above the address
      // A kernel without the query: the listing from its start (the query
      // moves no file offset). The mappings given so far come again; the
      // caller finds nothing left to do in them.
      listing = true;
    }
    char head[ZS_HEAD];
    while (lines.next(head))
      if (zs_parse(head, m)) return true;
    return false;
  }
};
}  // namespace

void SYS_test_zero_stores_listing(bool on) { zs_listing_only.store(on, std::memory_order_relaxed); }

// Zeroes [lo, hi) of a private anonymous mapping and gives its whole pages
// back to the system: they read zero and come back, zeroed, when written.
// The bytes of the pages it shares at either end are zeroed as above; a
// refusal of the system zeroes the whole pages the same way.
static void zs_release_anonymous(int pagemap, uintptr_t lo, uintptr_t hi) {
  const uintptr_t page = (uintptr_t)map_page_bytes();
  const uintptr_t a = (lo + page - 1) & ~(page - 1), b = hi & ~(page - 1);
  if (a >= b) {
    zs_zero_anonymous(pagemap, lo, hi);
    return;
  }
  zs_zero_anonymous(pagemap, lo, a);
  zs_zero_anonymous(pagemap, b, hi);
  if (madvise((void*)a, b - a, MADV_DONTNEED) != 0) zs_zero_anonymous(pagemap, a, b);
}

// SYS_zero_stores and SYS_release_stores: 'release' gives the whole pages
// of private anonymous memory back instead of zeroing them where written.
static void zero_stores(const SysStore* stores, size_t count, bool release) {
  constexpr size_t GROUP = 256;  // stores judged against one reading of the mappings
  for (size_t first = 0; first < count; first += GROUP) {
    const size_t n = std::min(GROUP, count - first);
    const SysStore* s = stores + first;
    uintptr_t done[GROUP];  // each store is zeroed from its start up to here
    for (size_t i = 0; i < n; i++) done[i] = (uintptr_t)s[i].data;
    // The stores by their start, so that each mapping is judged against
    // the few that can reach into it, not against all of them: under the
    // sanitizers a process has thousands of mappings.
    uint16_t by_start[GROUP];
    static_assert(GROUP <= 65536, "store positions fit 16 bits");
    for (size_t i = 0; i < n; i++) by_start[i] = (uint16_t)i;
    std::sort(by_start, by_start + n,
              [s](uint16_t a, uint16_t b) { return (uintptr_t)s[a].data < (uintptr_t)s[b].data; });
    size_t open_from = 0;  // the stores before this position end before the mapping

    ZsMappingSource maps;
    maps.lines.fd     = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    const int pagemap = maps.lines.fd >= 0 ? open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC) : -1;
    ZsMapping m;
    // The mappings come in rising order. A store's stretch not yet done that
    // lies before the mapping (a gap in a listing read while another thread
    // changed the mappings) is zeroed the plain way. Once every store is
    // done, the mappings above add nothing.
    while (maps.lines.fd >= 0) {
      uintptr_t from = UINTPTR_MAX;  // the lowest address a store still needs
      for (size_t q = open_from; q < n; q++) {
        const size_t i = by_start[q];
        if (done[i] < (uintptr_t)s[i].data + s[i].bytes) from = std::min(from, done[i]);
      }
      if (from == UINTPTR_MAX || !maps.next(from, &m)) break;
      // A store that ends before this mapping ends before every later one
      // too (they come in rising order): what is left of it is zeroed after
      // the listing. A store that starts past the mapping's end is left for
      // a later mapping, and so is every store after it.
      while (open_from < n && (uintptr_t)s[by_start[open_from]].data + s[by_start[open_from]].bytes <= m.start)
        open_from++;
      for (size_t q = open_from; q < n; q++) {
        const size_t i = by_start[q];
        if ((uintptr_t)s[i].data >= m.end) break;
        const uintptr_t stop = (uintptr_t)s[i].data + s[i].bytes;
        const uintptr_t lo = std::max(m.start, done[i]), hi = std::min(m.end, stop);
        if (lo >= hi) continue;
        if (done[i] < lo) zs_zero_where_set((unsigned char*)done[i], lo - done[i]);
        if (m.anonymous && release)
          zs_release_anonymous(pagemap, lo, hi);
        else if (m.anonymous)
          zs_zero_anonymous(pagemap, lo, hi);
        else
          zs_zero_where_set((unsigned char*)lo, hi - lo);
        done[i] = hi;
      }
    }
    if (pagemap >= 0) close(pagemap);
    if (maps.lines.fd >= 0) close(maps.lines.fd);
    for (size_t i = 0; i < n; i++) {
      const uintptr_t stop = (uintptr_t)s[i].data + s[i].bytes;
      if (done[i] < stop) zs_zero_where_set((unsigned char*)done[i], stop - done[i]);
    }
  }
}

void SYS_zero_stores(const SysStore* stores, size_t count) { zero_stores(stores, count, false); }

void SYS_release_stores(const SysStore* stores, size_t count) { zero_stores(stores, count, true); }

// Blocks up to this size come from the heap (the most the allocator
// allows); larger ones are mapped and unmapped on their own.
static constexpr int HEAP_MMAP_THRESHOLD_BYTES = 32 << 20;
// The heap's address space laid out at start, on large pages: more than a
// first start's heap at its peak (about 280 MiB with the demo region).
static constexpr size_t HEAP_LARGE_PAGE_BYTES = (size_t)384 << 20;
// The heap's free top is returned to the system only when larger than this
// (more than the space laid out at start, which stays).
static constexpr int HEAP_TRIM_THRESHOLD_BYTES = 512 << 20;
// The allocator's own default for the number of blocks mapped on their own.
static constexpr int HEAP_MMAP_MAX_DEFAULT = 65536;
// The system's large page (x86-64's 2 MiB), the step of the fault-in ahead.
static constexpr uintptr_t HEAP_LARGE_PAGE = (uintptr_t)2 << 20;
// How far above its start a first start's heap grows before the region's
// load gives its free pages back (where the fault-in stops): its free top
// stood 248.3 MiB above the heap's start there, in a start at the demo
// region (the allocator's break less its free top, read at that release, on
// eight cores and on two alike). Pages faulted in above it would only add
// to the start's peak memory.
static constexpr uintptr_t HEAP_FIRST_START_TOP_BYTES = (uintptr_t)248 << 20;
// The fewest processors the fault-in ahead runs on: the main thread, the
// image decodes and the driver's threads keep two or three busy at once.
static constexpr int HEAP_AHEAD_MIN_CPUS = 4;
// The span SYS_tune_heap laid out on large pages, [start, stop); zero where
// it could not.
static uintptr_t s_heap_large_start = 0, s_heap_large_stop = 0;

void SYS_tune_heap() {
  // Every thread allocates from the one heap below, on its large pages. By
  // default each thread that allocates gets an arena of its own, on small
  // pages: the pool's image decoding, the sound and speech threads' set-up
  // and the driver's threads then faulted in about 5,500 more pages a start
  // (16,200 against 10,700) and peaked 10 MB higher. Measured, not assumed:
  // the flying frame's time stayed the same (bench_frame_rate, two rounds).
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, HEAP_MMAP_THRESHOLD_BYTES);
  mallopt(M_TRIM_THRESHOLD, HEAP_TRIM_THRESHOLD_BYTES);
  // Grow the heap once by the whole space, from the heap itself (no mapping
  // of its own), and give it back to the heap's free top: the pages are not
  // touched, so they cost nothing until used. Then ask for large pages over
  // that space. This machine's virtualisation traps each first write of a
  // page; a large page takes one trap's work for 512 small ones, and the
  // start-up's stores (display-list records, the driver's buffer copies,
  // scenery patches) fill the heap densely from its start.
  mallopt(M_MMAP_MAX, 0);
  void* block = malloc(HEAP_LARGE_PAGE_BYTES);
  mallopt(M_MMAP_MAX, HEAP_MMAP_MAX_DEFAULT);
  if (!block) return;
  asm volatile("" : : "r"(block) : "memory");  // the block is really had, not elided with its free
  const uintptr_t page  = (uintptr_t)map_page_bytes();
  const uintptr_t start = ((uintptr_t)block + page - 1) & ~(page - 1);
  const uintptr_t stop  = ((uintptr_t)block + HEAP_LARGE_PAGE_BYTES) & ~(page - 1);
  free(block);
  // Refused where the system has no large pages: the heap stays as it was.
  if (madvise((void*)start, stop - start, MADV_HUGEPAGE) != 0) return;
  s_heap_large_start = start;
  s_heap_large_stop  = stop;
}

// ---------------------------------------------------------------------------
// Faulting in the heap ahead of its growth
// ---------------------------------------------------------------------------
// The thread of SYS_heap_fault_in_ahead. It ends on its own at the end of
// its span; end() stops it within one page's fault and waits for it (also at
// the process's exit).
struct HeapAhead {
  std::thread       thread;
  std::atomic<bool> stop{false};
  ~HeapAhead() { end(); }
  void end() {
    stop = true;
    if (thread.joinable()) thread.join();
    stop = false;
  }
};
static HeapAhead s_heap_ahead;

// Sanitizers keep heaps of their own: there is nothing of ours to fault in.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HEAP_AHEAD_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define HEAP_AHEAD_SANITIZED 1
#endif
#endif

bool SYS_heap_fault_in_ahead(int cpus) {
  s_heap_ahead.end();
#if defined(HEAP_AHEAD_SANITIZED)
  (void)cpus;
  return false;
#else
  // The thread takes a processor of its own for the whole load: on two
  // cores it took the main thread's (a start on two cores was 0.27 s
  // slower with it, one on eight 0.08 s faster).
  if (cpus < HEAP_AHEAD_MIN_CPUS) return false;
  // Only the heap laid out by SYS_tune_heap, and only while its free top
  // lies in it (the allocator's top chunk ends at the program's break).
  if (!s_heap_large_stop) return false;
  const struct mallinfo2 mi   = mallinfo2();
  const uintptr_t        brk  = (uintptr_t)sbrk(0);
  const uintptr_t        page = HEAP_LARGE_PAGE;
  if (mi.arena == 0 || mi.keepcost > brk || mi.arena > brk) return false;
  const uintptr_t base = brk - mi.arena;
  const uintptr_t from = (brk - mi.keepcost + page - 1) & ~(page - 1);
  const uintptr_t to   = std::min({base + HEAP_FIRST_START_TOP_BYTES, brk, s_heap_large_stop}) & ~(page - 1);
  if (from < s_heap_large_start || from >= to) return false;
  // From the top upward, one large page at a time: the pages the
  // allocations reach first are the first ready, and a stop waits for one
  // page at most. Each page is faulted in by a write of its first byte that
  // leaves the byte as it is: an atomic add of zero, whole against a store
  // of the allocating thread to the same byte. A fault of a page takes no
  // lock that the main thread's mappings wait for (asking the system to
  // fault the range in, MADV_POPULATE_WRITE, holds the process's map lock
  // for each page: measured, the main thread's file mappings then waited
  // behind it, up to 0.38 s in one start of seven).
  s_heap_ahead.thread = std::thread([from, to] {
    for (uintptr_t at = from; at < to && !s_heap_ahead.stop.load(std::memory_order_relaxed); at += HEAP_LARGE_PAGE)
      __atomic_fetch_add((unsigned char*)at, (unsigned char)0, __ATOMIC_RELAXED);
  });
  return true;
#endif
}

// After a trim, the large-page advice is kept on each large page's range of
// the span laid out at start only where the trim left the range whole (all
// of its pages resident) or empty (none). A range with holes gets the
// advice ended: the system's large-page collector would otherwise fill its
// holes with zeroed pages to make one large page of it again, and the pages
// the trim gave back came back resident with nothing in them. A fault
// inside such a range takes a small page with or without the advice (a
// large page is made at a fault only where none of its range is mapped),
// so a later load faults as it did; an empty range keeps the advice and
// still faults in one large page. Each trim decides every range anew.
static void heap_advise_after_trim() {
  if (!s_heap_large_stop) return;
  const uintptr_t small = (uintptr_t)map_page_bytes();
  if (small == 0 || HEAP_LARGE_PAGE % small != 0) return;
  const uintptr_t brk  = (uintptr_t)sbrk(0);
  const uintptr_t from = (s_heap_large_start + HEAP_LARGE_PAGE - 1) & ~(HEAP_LARGE_PAGE - 1);
  const uintptr_t to   = std::min(brk, s_heap_large_stop) & ~(HEAP_LARGE_PAGE - 1);
  if (from >= to) return;
  // One range's residency, a byte a small page (512 on x86-64; a 64 KiB
  // page system has 32).
  unsigned char in[HEAP_LARGE_PAGE / 4096];
  const size_t  pages = (size_t)(HEAP_LARGE_PAGE / small);
  if (pages > sizeof in) return;
  // Neighbouring ranges with the same advice go to the system as one run.
  uintptr_t run_start = from;
  int       run_advice = -1;
  for (uintptr_t at = from; at <= to; at += HEAP_LARGE_PAGE) {
    int advice = -1;
    if (at < to) {
      if (mincore((void*)at, HEAP_LARGE_PAGE, in) != 0) return;
      size_t resident = 0;
      for (size_t i = 0; i < pages; ++i) resident += in[i] & 1;
      advice = resident == 0 || resident == pages ? MADV_HUGEPAGE : MADV_NOHUGEPAGE;
    }
    if (advice == run_advice) continue;
    if (run_advice != -1) (void)madvise((void*)run_start, at - run_start, run_advice);
    run_start  = at;
    run_advice = advice;
  }
}

void SYS_release_free_heap() {
  // The pages given back must not be faulted in again behind the trim.
  s_heap_ahead.end();
  (void)malloc_trim(0);
  heap_advise_after_trim();
}

bool SYS_map_file_in(SysMapArena* a, size_t arena_bytes, const char* mapped_path, SysMapping* m,
                     bool* out_of_memory, size_t max_bytes, size_t* too_large) {
  *m = SysMapping();
  if (out_of_memory) *out_of_memory = false;
  if (too_large) *too_large = 0;
  size_t    size = 0;
  const int fd   = map_open(mapped_path, max_bytes, too_large, &size);
  if (fd < 0) return false;

  const size_t page = map_page_bytes();
  if (!a->base && arena_bytes >= page) {
    void* r = map_reserve(nullptr, arena_bytes);
    if (r != MAP_FAILED) {
      a->base = (unsigned char*)r;
      a->size = arena_bytes;
      a->used = 0;
    }
  }
  // A guard page, then the file from a page boundary on.
  const size_t span = (size + page - 1) / page * page + page;
  if (a->base && span > a->size - a->used) SYS_map_arena_release(a);
  if (!a->base || span > a->size - a->used) return map_open_file(fd, size, nullptr, m, out_of_memory);

  unsigned char* at   = a->base + a->used + page;
  void*          base = mmap(at, size, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0);
  if (base == MAP_FAILED) {
    // A failed fixed map may have left a hole that another mapping can
    // take: reserve it again, or end the arena before it (what lies past it
    // stays reserved, unused), then map the file on its own.
    if (map_reserve(at, span - page) == MAP_FAILED) a->size = a->used;
    return map_open_file(fd, size, nullptr, m, out_of_memory);
  }
  m->base  = (const unsigned char*)base;
  m->size  = size;
  m->fd    = fd;
  m->arena = a;
  a->used += span;
  ++a->live;
  return true;
}

bool SYS_map_arena_release(SysMapArena* a) {
  if (a->live > 0) return false;
  if (!a->base || a->used == 0) return true;
  // Reserving the used part again replaces every file mapping in it at once.
  if (map_reserve(a->base, a->used) == MAP_FAILED) {
    // Then give the whole range back; the next map reserves a new one.
    munmap(a->base, a->size);
    *a = SysMapArena();
    return true;
  }
  a->used = 0;
  return true;
}

bool SYS_map_arena_free(SysMapArena* a) {
  if (a->live > 0) return false;
  if (a->base) munmap(a->base, a->size);
  *a = SysMapArena();
  return true;
}

// ---------------------------------------------------------------------------
// Replacing a file in one step
// ---------------------------------------------------------------------------
static std::atomic<long long> s_fail_after_bytes{-1};  // tests: bytes until the injected failure
static std::atomic<int>       s_fail_errno{0};
static std::atomic<bool>      s_fail_at_close{false};

void SYS_test_fail_writes(long long bytes, int err, bool at_close) {
  s_fail_errno     = err;
  s_fail_at_close  = at_close;
  s_fail_after_bytes = bytes;
}

// write(2) with the test's injected failure in front of it.
static ssize_t replace_write(int fd, const char* p, size_t n) {
  const long long left = s_fail_after_bytes.load();
  if (left >= 0 && !s_fail_at_close) {
    if (left == 0) {
      errno = s_fail_errno;
      return -1;
    }
    if ((long long)n > left) n = (size_t)left;
    s_fail_after_bytes = left - (long long)n;
  }
  return write(fd, p, n);
}

static void set_err(std::string* err, const char* what, int e) {
  if (err) *err = std::string(what) + ": " + strerror(e);
}

// The folder part of a path, for its flush: "." for a bare name.
static std::string folder_of(const char* path) {
  const char* slash = strrchr(path, '/');
  if (!slash) return ".";
  if (slash == path) return "/";
  return std::string(path, (size_t)(slash - path));
}

bool SYS_write_file_replace(const char* mapped_path, const void* data, size_t size, std::string* err) {
  batch_forget();
  if (!mapped_path || !*mapped_path) {
    if (err) *err = "no file name";
    return false;
  }
  // Only a regular file is ever replaced: a folder, pipe or device of that
  // name stays as it is.
  struct stat st;
  if (lstat(mapped_path, &st) == 0 && !S_ISREG(st.st_mode)) {
    if (err) *err = "not a regular file";
    return false;
  }
  const std::string tmp = std::string(mapped_path) + ".tmp";
  // O_NOFOLLOW: a link left at the temporary's name is not followed.
  const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    set_err(err, "open", errno);
    return false;
  }
  auto fail = [&](const char* what, int e, bool closed) {
    if (!closed) close(fd);
    unlink(tmp.c_str());
    set_err(err, what, e);
    return false;
  };
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("open", EINVAL, false);
  if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return fail("fcntl", errno, false);
  const char* p    = (const char*)data;
  size_t      left = size;
  while (left > 0) {
    const ssize_t n = replace_write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write", errno, false);
    }
    if (n == 0) return fail("write", EIO, false);
    p += n;
    left -= (size_t)n;
  }
  if (fsync(fd) != 0) return fail("fsync", errno, false);
  if (close(fd) != 0) return fail("close", errno, true);
  if (s_fail_after_bytes.load() >= 0 && s_fail_at_close) return fail("close", s_fail_errno, true);
  if (rename(tmp.c_str(), mapped_path) != 0) return fail("rename", errno, true);
  // The rename itself lasts only once the folder's entry is on the disk.
  const int dfd = open(folder_of(mapped_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);  // some file systems refuse a folder flush: the file is already in place
    close(dfd);
  }
  return true;
}

bool SYS_make_dirs(const char* mapped_path, std::string* err) {
  batch_forget();
  if (!mapped_path || !*mapped_path) {
    if (err) *err = "no folder name";
    return false;
  }
  std::string p = mapped_path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i < p.size() && p[i] != '/') continue;
    const std::string part = p.substr(0, i);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      set_err(err, "mkdir", errno);
      return false;
    }
  }
  struct stat st;
  if (stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    set_err(err, "mkdir", ENOTDIR);
    return false;
  }
  return true;
}
