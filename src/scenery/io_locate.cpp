// io_locate.cpp -- scenery packages, the resource library and the resource
// resolvers.
// Runs: main thread only; the scan once at start-up, the resolvers while
// scenery loads.
// Reads: app_path, bmp_path, obj_path, cus_path, def_path.
// Writes: scenery_packages, dsf_library, wrk_path, g_file/g_path/g_file_type
// (the scan's listings), xer.

#include "scenery/io_locate.h"

#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"
#include "core/hl_alert.h"

dsf_library_class dsf_library;

namespace {

constexpr int LIB_HEADER_ALERT_LINE = 113;
constexpr int LIB_VERSIONS[]        = {800, 0};

// A keyword counts only when a space follows it directly.
bool is_keyword(std::string_view word, const unsigned char* d, int c, int len, std::string_view keyword) {
  return word == keyword && c < len && d[c] == ' ';
}

// Appends the listing of one scenery folder to scenery_packages.
void add_packages_of(const std::string& folder) {
  wrk_path    = folder;
  const int n = opensave_getitems(FTYPE_FOLDER);
  for (int i = 0; i < n; ++i) scenery_packages.push_back(g_path[i]);
}

// Folder listings for the search without regard to case, kept while the
// folder's stamp stays the same (a search that misses asks the same few
// folders again and again while scenery loads). Emptied by the package scan.
struct dir_listing {
  int64_t                  stamp  = 0;
  bool                     valid  = false;
  bool                     listed = false;  // the last listing was read whole
  std::vector<SysDirEntry> entries;
  // The names with ASCII letters in lower case, made when a batch first
  // asks (emptied with the entries).
  bool                            lower_made = false;
  std::unordered_set<std::string> lower;
};
std::unordered_map<std::string, dir_listing> s_listings;

// Within a DSF_LocateBatch: the answers already had (emptied when the
// outermost batch ends).
int                                           s_batch_depth = 0;
std::unordered_map<std::string, bool>         s_batch_is_file;
std::unordered_map<std::string, std::string>  s_batch_dirs;      // resolve_dir's answers
std::unordered_map<std::string, dir_listing*> s_batch_listings;  // null: no folder

}  // namespace

DSF_LocateBatch::DSF_LocateBatch() { ++s_batch_depth; }
DSF_LocateBatch::~DSF_LocateBatch() {
  if (--s_batch_depth > 0) return;
  s_batch_is_file.clear();
  s_batch_dirs.clear();
  s_batch_listings.clear();
}

// ===========================================================================
// [SECTION] The library's storage
// ===========================================================================

void dsf_library_class::clear() {
  mText.clear();
  mEntries.clear();
  mRuns.clear();
  mSlots.clear();
}

uint32_t dsf_library_class::store(std::string_view text) {
  const uint32_t off = (uint32_t)mText.size();
  mText.insert(mText.end(), text.begin(), text.end());
  return off;
}

// A slot holds the key's 32-bit hash above the entry index + 1 (0: empty),
// so a probe compares keys only when the hashes agree, and growing the
// index never hashes a key again.
static uint32_t lib_hash(std::string_view k) { return (uint32_t)std::hash<std::string_view>{}(k); }

const dsf_library_class::Entry* dsf_library_class::find(std::string_view k) const {
  if (mSlots.empty()) return nullptr;
  const uint32_t h    = lib_hash(k);
  const size_t   mask = mSlots.size() - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    const uint64_t s = mSlots[i];
    if (s == 0) return nullptr;
    if ((uint32_t)(s >> 32) != h) continue;
    const Entry& e = mEntries[(uint32_t)s - 1];
    if (key(e) == k) return &e;
  }
}

void dsf_library_class::grow_index() {
  // Kept at most half full, so a probe ends soon at an empty slot.
  std::vector<uint64_t> old;
  old.swap(mSlots);
  mSlots.assign(old.empty() ? 1024 : old.size() * 2, 0);
  const size_t mask = mSlots.size() - 1;
  for (const uint64_t s : old) {
    if (!s) continue;
    size_t i = (uint32_t)(s >> 32) & mask;
    while (mSlots[i]) i = (i + 1) & mask;
    mSlots[i] = s;
  }
}

dsf_library_class::Entry* dsf_library_class::find_or_add(std::string_view k, int32_t owner) {
  if ((mEntries.size() + 1) * 2 > mSlots.size()) grow_index();
  const uint32_t h    = lib_hash(k);
  const size_t   mask = mSlots.size() - 1;
  size_t         i    = h & mask;
  for (; mSlots[i]; i = (i + 1) & mask) {
    if ((uint32_t)(mSlots[i] >> 32) != h) continue;
    Entry& e = mEntries[(uint32_t)mSlots[i] - 1];
    if (key(e) == k) return &e;
  }
  const uint32_t off = store(k);
  mEntries.push_back({off, (uint32_t)k.size(), owner, 0, -1, -1});
  mSlots[i] = (uint64_t)h << 32 | (uint32_t)mEntries.size();
  return &mEntries.back();
}

void dsf_library_class::add_path(Entry* e, std::string_view p, int32_t times) {
  if (times <= 0) return;
  const uint32_t off = store(p);
  mRuns.push_back({off, (uint32_t)p.size(), times, -1});
  const int32_t r = (int32_t)mRuns.size() - 1;
  if (e->last_run >= 0)
    mRuns[(size_t)e->last_run].next = r;
  else
    e->first_run = r;
  e->last_run = r;
  e->count += times;
}

std::string_view dsf_library_class::path(const Entry& e, int64_t k) const {
  for (int32_t r = e.first_run; r >= 0; r = mRuns[(size_t)r].next) {
    if (k < mRuns[(size_t)r].times) return run_text(mRuns[(size_t)r]);
    k -= mRuns[(size_t)r].times;
  }
  return {};
}

std::map<std::string, dsf_lib_entry> dsf_library_class::snapshot() const {
  std::map<std::string, dsf_lib_entry> out;
  for (const Entry& e : mEntries) {
    dsf_lib_entry& d = out[std::string(key(e))];
    d.first          = e.owner;
    for_each_path(e, [&d](std::string_view p) { d.second.emplace_back(p); });
  }
  return out;
}

// ===========================================================================
// [SECTION] Packages and the library
// ===========================================================================

bool DSF_ReadLibrary(TolvMappedFile* file, const unsigned char* d, int32_t pkg_index, const std::string& lib_name) {
  int c = 0, len = 0;
  if (!MAP_check_file_text_typed(file, d, &c, &len, LIB_VERSIONS, "LIBRARY", nullptr)) return false;

  while (!TXT_MAP_at_end(d, c, len)) {
    const std::string_view word = TXT_MAP_wrd_view(d, &c, len);
    int32_t                count;
    if (is_keyword(word, d, c, len, "EXPORT")) {
      count = 1;
    } else if (is_keyword(word, d, c, len, "EXPORT_RATIO")) {
      count = TXT_MAP_int_scan(d, &c, len);
    } else {
      // Any other first word: the line is skipped, and with it any empty
      // lines after it.
      while (c < len && !TXT_MAP_is_eol(d[c])) ++c;
      TXT_MAP_finish_line(d, &c, len);
      continue;
    }
    const std::string_view vpath = TXT_MAP_wrd_view(d, &c, len);
    const std::string_view rpath = TXT_MAP_str_view(d, &c, len);  // also passes the line end

    // The first package to name a path owns it; only the owner's lines give
    // it files.
    dsf_library_class::Entry* e = dsf_library.find_or_add(vpath, pkg_index);
    if (e->owner != pkg_index) continue;
    // A negative ratio adds nothing. A huge one is cut: the multiple form
    // hands every path out once per weight, and no choice over 32768 draws
    // could tell the weight from a smaller one.
    if (count > DSF_LIB_MAX_RATIO) {
      xer << "Scenery library " << lib_name << ": EXPORT_RATIO " << count << " for '" << vpath << "' cut to "
          << DSF_LIB_MAX_RATIO << ".\n";
      count = DSF_LIB_MAX_RATIO;
    }
    dsf_library.add_path(e, rpath, count);
  }
  return true;
}

void DSF_ScanSceneryFolder() {
  // 1.
  dsf_library.clear();
  s_listings.clear();
  s_batch_listings.clear();
  scenery_packages.clear();
  // 2.-3. Custom packages first, then the default ones.
  add_packages_of(cus_path);
  add_packages_of(def_path);

  // 4.-5.
  xer << "I found the following scenery packages (prioritized in this order):\n";
  for (size_t i = 0; i < scenery_packages.size(); ++i) {
    const std::string& pkg = scenery_packages[i];
    char               index[16];
    snprintf(index, sizeof index, "%3d", (int)i);
    xer << index << " " << pkg << "\n";

    // A line per exported object: 64 MiB holds hundreds of thousands, far
    // past any package; a larger file is refused from its size before it
    // is mapped, and the package is taken as having no library.
    constexpr size_t  LIB_FILE_MAX_BYTES = 64u << 20;
    const std::string lib_name           = pkg + "library.txt";
    unsigned char*    begin              = nullptr;
    TolvMappedFile    file(SYS_map_path(lib_name.c_str()).c_str(), &begin, LIB_FILE_MAX_BYTES);
    if (file.too_large())
      IO_log_too_large("DSF_ReadLibraries", lib_name, (long long)file.too_large(), (long long)LIB_FILE_MAX_BYTES);
    if (!begin) continue;  // no library, or an empty one
    if (!DSF_ReadLibrary(&file, begin, (int32_t)i, lib_name))
      __MACIBM_alert(0, "Incorrect version for scenery library file.", "", lib_name, pkg, ALERT_FATAL, "io_locate",
                     LIB_HEADER_ALERT_LINE);
  }
}

std::string extract_package(const std::string& inParentDir) {
  std::string path = inParentDir, cus = cus_path, def = def_path;
  set_dir_chars(path);
  set_dir_chars(cus);
  set_dir_chars(def);
  for (const std::string* folder : {&cus, &def}) {
    if (path.compare(0, folder->size(), *folder) != 0) continue;
    const size_t sep = path.find_first_of("\\/:", folder->size());
    if (sep != std::string::npos) return path.substr(0, sep + 1);
  }
  return std::string();
}

// ===========================================================================
// [SECTION] Resource location
// ===========================================================================

namespace {

// The library choice: the owner's folder and one real path, unconverted.
// A missing entry or one without paths is a miss.
bool library_choice(std::string_view name, std::string& out) {
  const dsf_library_class::Entry* e = dsf_library.find(name);
  if (!e || e->count == 0 || e->owner < 0 || (size_t)e->owner >= scenery_packages.size()) return false;
  int64_t k = 0;
  if (e->count > 1) {
    // r x n / 32768 stays below n; in 64 bits it cannot overflow for any n.
    const int64_t r = SYS_rand();
    k               = r * e->count / 32768;
  }
  out = scenery_packages[(size_t)e->owner];
  out += dsf_library.path(*e, k);
  return true;
}

// The name with its last four characters replaced; four or fewer unchanged.
std::string with_ext(const std::string& name, const char* ext) {
  if (name.size() <= 4) return name;
  return name.substr(0, name.size() - 4) + ext;
}

struct Names {
  const std::string& n;
  std::string        png, bmp;
  explicit Names(const std::string& name) : n(name), png(with_ext(name, ".png")), bmp(with_ext(name, ".bmp")) {}
};

// The built-in folders of a kind, after the package's own.
void add_builtin(int kind, const Names& nm, std::vector<std::string>& out) {
  const std::string res = app_path + "Resources:";
  switch (kind) {
    case 1:
      out.push_back(bmp_path + "terrain:" + nm.png);
      out.push_back(bmp_path + "terrain:" + nm.bmp);
      out.push_back(bmp_path + nm.png);
      out.push_back(bmp_path + nm.bmp);
      out.push_back(res + nm.png);
      out.push_back(res + nm.bmp);
      break;
    case 2:
      out.push_back(bmp_path + "terrain:" + nm.n);
      out.push_back(bmp_path + nm.n);
      out.push_back(res + nm.n);
      break;
    case 3: case 4: case 5: case 6: case 7:
      out.push_back(obj_path + nm.n);
      out.push_back(res + nm.n);
      break;
    case 0:
      out.push_back(res + nm.n);
      break;
    default:
      break;
  }
}

// ASCII letters compared without regard to case, as the file layer's path
// lookup compares them.
bool same_nocase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
    if (x >= 'A' && x <= 'Z') x = (unsigned char)(x + 32);
    if (y >= 'A' && y <= 'Z') y = (unsigned char)(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool is_file(const std::string& path) {
  if (s_batch_depth == 0) return SYS_is_file(path.c_str());
  auto found = s_batch_is_file.find(path);
  if (found != s_batch_is_file.end()) return found->second;
  const bool yes = SYS_is_file(path.c_str());
  s_batch_is_file.emplace(path, yes);
  return yes;
}

std::string ascii_lower(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = (char)(c + 32);
  return out;
}

// The entries of a folder as found on disk; null when it is no folder.
const std::vector<SysDirEntry>* listing(const std::string& mapped) {
  if (s_batch_depth > 0) {
    auto found = s_batch_listings.find(mapped);
    if (found != s_batch_listings.end()) return found->second ? &found->second->entries : nullptr;
  }
  int64_t stamp = 0;
  if (!SYS_dir_stamp(mapped.c_str(), &stamp)) {
    if (s_batch_depth > 0) s_batch_listings.emplace(mapped, nullptr);
    return nullptr;
  }
  dir_listing& l = s_listings[mapped];
  if (s_batch_depth > 0) s_batch_listings.emplace(mapped, &l);
  if (l.valid && stamp != 0 && l.stamp == stamp) return &l.entries;
  l.entries.clear();
  l.lower.clear();
  l.lower_made = false;
  l.listed     = SYS_list_dir(mapped.c_str(), l.entries);
  l.valid      = l.listed && stamp != 0;
  l.stamp      = stamp;
  return &l.entries;
}

// Within a batch, from what the batch has already seen of folder 'dir'
// (as the candidates write it): true when it holds no file 'name' — the
// folder is not there (a path through a missing folder names no file), or
// its listing, read whole, has no entry of that name in any case. False
// when not known.
bool batch_knows_absent(const std::string& dir, const std::string& name) {
  const auto d = s_batch_dirs.find(dir);
  if (d == s_batch_dirs.end()) return false;
  if (d->second.empty()) return true;
  const auto l = s_batch_listings.find(d->second);
  if (l == s_batch_listings.end() || !l->second || !l->second->listed) return false;
  dir_listing& k = *l->second;
  if (!k.lower_made) {
    for (const SysDirEntry& e : k.entries) k.lower.insert(ascii_lower(e.name));
    k.lower_made = true;
  }
  return k.lower.count(ascii_lower(name)) == 0;
}

// The first name of the listing equal to 'name' without regard to case, in
// byte order whatever order the listing gives; null when none.
const std::string* match_nocase(const std::vector<SysDirEntry>& entries, const std::string& name, bool want_dir) {
  const std::string* match = nullptr;
  for (const SysDirEntry& e : entries)
    if (e.is_dir == want_dir && same_nocase(e.name, name) && (!match || e.name < *match)) match = &e.name;
  return match;
}

// A folder (ending in '/') as found on disk, each missing component matched
// without regard to case; empty when there is none.
std::string resolve_dir_now(const std::string& dir);
std::string resolve_dir(const std::string& dir) {
  if (s_batch_depth == 0) return resolve_dir_now(dir);
  auto found = s_batch_dirs.find(dir);
  if (found != s_batch_dirs.end()) return found->second;
  std::string mapped = resolve_dir_now(dir);
  s_batch_dirs.emplace(dir, mapped);
  return mapped;
}
std::string resolve_dir_now(const std::string& dir) {
  if (dir.empty()) return "./";
  if (SYS_is_dir(dir.c_str())) return dir;
  if (dir.size() < 2) return std::string();
  const size_t      pos    = dir.rfind('/', dir.size() - 2);
  const std::string parent = pos == std::string::npos ? std::string("./") : dir.substr(0, pos + 1);
  const std::string comp   = dir.substr(pos == std::string::npos ? 0 : pos + 1,
                                         dir.size() - 1 - (pos == std::string::npos ? 0 : pos + 1));
  if (comp.empty() || comp == "." || comp == ".." || parent == dir) return std::string();
  const std::string mp = resolve_dir(parent);
  if (mp.empty()) return std::string();
  const std::vector<SysDirEntry>* entries = listing(mp);
  const std::string*              match   = entries ? match_nocase(*entries, comp, true) : nullptr;
  return match ? mp + *match + "/" : std::string();
}

// Converts each candidate in place and takes the first that is a regular
// file (a folder opens for reading here, so it is asked for explicitly),
// found as written or, failing that, without regard to case.
bool probe(std::vector<std::string>& candidates, std::string& out) {
  struct Folder {
    std::string name;    // as the candidates have it, with the final '/'
    std::string mapped;  // as found on disk; empty when it is no folder
  };
  std::vector<Folder> folders;  // within this call
  auto folder_of = [&folders](const std::string& dir) -> Folder& {
    for (Folder& k : folders)
      if (k.name == dir) return k;
    folders.push_back({dir, resolve_dir(dir)});
    return folders.back();
  };
  for (std::string& c : candidates) {
    set_dir_chars(c);
    const size_t      slash = c.rfind('/');
    const std::string dir   = c.substr(0, slash == std::string::npos ? 0 : slash + 1);
    const std::string name  = c.substr(dir.size());
    // Within a batch a folder already listed stands for itself.
    if (s_batch_depth > 0 && !name.empty() && batch_knows_absent(dir, name)) continue;
    if (is_file(c)) {
      out = c;
      return true;
    }
    const Folder* f = &folder_of(dir);
    if (f->mapped.empty() || name.empty()) continue;
    const std::vector<SysDirEntry>* entries = listing(f->mapped);
    const std::string*              match   = entries ? match_nocase(*entries, name, false) : nullptr;
    if (match && is_file(f->mapped + *match)) {
      out = c;
      return true;
    }
  }
  return false;
}

}  // namespace

bool DSF_LookupLibraryResource(std::string& ioPath) {
  std::string found;
  if (!library_choice(ioPath, found)) return false;
  ioPath = std::move(found);
  return true;
}

void DSF_LocateResourcePrimary(int inType, const std::string& inPartialPath, const std::string& inPackage,
                               bool inDebug, std::string& outPath) {
  if (library_choice(inPartialPath, outPath)) {
    set_dir_chars(outPath);
    return;
  }
  DSF_LocateResourceNoLib(inType, inPartialPath, inPackage, inDebug, outPath);
}

bool DSF_LocateResourcePrimaryAhead(int inType, const std::string& inPartialPath, const std::string& inPackage,
                                    std::string& outPath) {
  outPath.clear();
  const dsf_library_class::Entry* e = dsf_library.find(inPartialPath);
  if (e && e->count > 1) return false;
  if (library_choice(inPartialPath, outPath)) {
    set_dir_chars(outPath);
    return true;
  }
  DSF_LocateResourceNoLib(inType, inPartialPath, inPackage, false, outPath);
  return !outPath.empty();
}

void DSF_LocateResourcePrimaryMultiple(int inType, const std::string& inPartialPath, const std::string& inPackage,
                                       bool inDebug, std::vector<std::string>& outPath) {
  outPath.clear();
  const dsf_library_class::Entry* e = dsf_library.find(inPartialPath);
  if (e && e->count > 0 && e->owner >= 0 && (size_t)e->owner < scenery_packages.size()) {
    const std::string& owner = scenery_packages[(size_t)e->owner];
    dsf_library.for_each_path(*e, [&](std::string_view p) {
      outPath.push_back(owner);
      outPath.back() += p;
      set_dir_chars(outPath.back());
    });
    return;
  }
  std::string one;
  DSF_LocateResourceNoLib(inType, inPartialPath, inPackage, inDebug, one);
  if (!one.empty()) outPath.push_back(std::move(one));
}

void DSF_LocateResourceNoLib(int inType, const std::string& inPartialPath, const std::string& inPackage,
                             bool inDebug, std::string& outPath) {
  outPath.clear();
  const Names nm(inPartialPath);
  // Without a package (the legacy road definition) the search starts in the
  // program's folder, wherever the process was started from.
  const std::string&       D = inPackage.empty() ? app_path : inPackage;
  std::vector<std::string> cand;
  switch (inType) {
    case 1:
      cand.push_back(D + nm.png);
      cand.push_back(D + nm.bmp);
      cand.push_back(D + "custom terrain textures:" + nm.png);
      cand.push_back(D + "custom terrain textures:" + nm.bmp);
      cand.push_back(D + "custom object textures:" + nm.png);
      cand.push_back(D + "custom object textures:" + nm.bmp);
      break;
    case 2:
      cand.push_back(D + nm.n);
      cand.push_back(D + "custom terrain textures:" + nm.n);
      break;
    case 3: case 4: case 5: case 6: case 7:
      cand.push_back(D + nm.n);
      cand.push_back(D + "custom objects:" + nm.n);
      break;
    default:
      cand.push_back(D + nm.n);
      break;
  }
  add_builtin(inType, nm, cand);
  if (probe(cand, outPath) || !inDebug) return;
  for (const std::string& c : cand) xer << "Failed to find resource '" << inPartialPath << "' at '" << c << "'\n";
}

void DSF_LocateResourceSecondary(int inType, int inParentType, const std::string& inParentDir,
                                 const std::string& inPartialPath, bool inDebug, std::string& outPath) {
  outPath.clear();
  const Names              nm(inPartialPath);
  std::vector<std::string> cand;
  const std::string&       D = inParentDir;
  if (!D.empty()) {
    if (inType == 1) {
      cand.push_back(D + nm.png);
      cand.push_back(D + nm.bmp);
    } else {
      cand.push_back(D + nm.n);
    }
  }
  const std::string K = extract_package(D);
  if (!K.empty()) {
    if (inType == 1) {
      const char* folder = inParentType == 2 ? "custom terrain textures:" : "custom object textures:";
      cand.push_back(K + folder + nm.png);
      cand.push_back(K + folder + nm.bmp);
    } else if (inType == 2) {
      cand.push_back(K + "custom terrain textures:" + nm.n);
    } else if (inType >= 3 && inType <= 7) {
      cand.push_back(K + "custom objects:" + nm.n);
    }
  }
  add_builtin(inType, nm, cand);
  if (probe(cand, outPath) || !inDebug) return;
  // The parenthesis before "parent" has always stayed open in this line.
  for (const std::string& c : cand)
    xer << "Failed to find resource '" << inPartialPath << "' (parent = '" << D << "' at '" << c << "'\n";
}
