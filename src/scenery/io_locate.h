// io_locate.h -- scenery packages, the merged resource library of their
// "library.txt" files, and the resolvers that turn a name written in a
// scenery file into the path of a file.
// Runs: main thread only. DSF_ScanSceneryFolder once at start-up (the first
// action of the world-rendering start-up); the resolvers while tiles,
// definitions and objects load.
// Reads: app_path, bmp_path, obj_path, cus_path, def_path.
// Writes: scenery_packages, dsf_library, wrk_path and the file listing
// (g_file, g_path, g_file_type), xer (package list, resolver traces).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TolvMappedFile;

// ---------------------------------------------------------------------------
// Packages and the library
// ---------------------------------------------------------------------------

// One library entry as the tests and tools see it: the index of the package
// that owns it (into scenery_packages) and its real paths as written,
// relative to the owner's folder, separators unconverted. A path listed k
// times is k times as likely to be chosen. The list may be empty (a ratio
// of 0): the entry then counts as absent, but the owner still keeps every
// other package from adding to it.
using dsf_lib_entry = std::pair<int32_t, std::vector<std::string>>;

// The merged library: virtual path (byte for byte, case-sensitive) to its
// entry. Built once by the scan, then only read. Keys and paths live in one
// text block; a hashed index finds an entry and each entry chains its runs
// of real paths (a path with its weight), so a scan of hundreds of
// thousands of lines makes no allocation per line.
class dsf_library_class {
public:
  struct Entry {
    uint32_t key_off, key_len;  // the virtual path in the text block
    int32_t  owner;             // package index
    int64_t  count;             // real paths, repeats included
    int32_t  first_run;         // -1 none
    int32_t  last_run;
  };

  void   clear();
  size_t size() const { return mEntries.size(); }
  bool   empty() const { return mEntries.empty(); }

  // The entry of a virtual path, or null.
  const Entry* find(std::string_view key) const;
  // The entry, made with this owner and no paths when it is new.
  Entry* find_or_add(std::string_view key, int32_t owner);
  // Appends 'path' 'times' times (times >= 1) to the entry's list.
  void add_path(Entry* e, std::string_view path, int32_t times);

  std::string_view key(const Entry& e) const { return std::string_view(mText.data() + e.key_off, e.key_len); }
  // Path number k (0 <= k < count) of the list, repeats included.
  std::string_view path(const Entry& e, int64_t k) const;
  // Calls fn(path) for every path of the list in order, repeats included.
  template <class Fn>
  void for_each_path(const Entry& e, Fn fn) const {
    for (int32_t r = e.first_run; r >= 0; r = mRuns[(size_t)r].next)
      for (int32_t t = 0; t < mRuns[(size_t)r].times; ++t) fn(run_text(mRuns[(size_t)r]));
  }
  // The whole library as an ordered map (tests, tools).
  std::map<std::string, dsf_lib_entry> snapshot() const;

private:
  struct Run {
    uint32_t off, len;  // the path in the text block
    int32_t  times;
    int32_t  next;      // next run of the same entry, -1 none
  };
  std::string_view run_text(const Run& r) const { return std::string_view(mText.data() + r.off, r.len); }
  uint32_t         store(std::string_view text);
  void             grow_index();

  std::vector<char>     mText;     // keys and paths, back to back
  std::vector<Entry>    mEntries;  // in order of first appearance
  std::vector<Run>      mRuns;
  std::vector<uint64_t> mSlots;    // open addressing: hash << 32 | entry index + 1; 0 empty
};

extern dsf_library_class dsf_library;

// A ratio above this is cut to it (with a log line): a larger weight means
// nothing to the choice and would only grow the list.
constexpr int32_t DSF_LIB_MAX_RATIO = 1000;

// Rebuilds scenery_packages (the folders of "Custom Scenery:", then those of
// "Resources:default scenery:", each in ascending byte order, in system form
// with a final '/') and dsf_library from their "library.txt" files, and logs
// the package list. A library whose header is not "A"/"I", 800, "LIBRARY"
// raises the fatal alert. Leaves wrk_path and the listing on the default
// scenery folder.
void DSF_ScanSceneryFolder();

// Checks the header of one mapped "library.txt" of package 'pkg_index' and
// merges its body into dsf_library. False when the header fails (nothing
// merged). 'lib_name' names the file in the log line of a cut ratio.
bool DSF_ReadLibrary(TolvMappedFile* file, const unsigned char* data, int32_t pkg_index, const std::string& lib_name);

// The folder (with its final '/') of the package that holds 'inParentDir':
// the path up to the first separator after "Custom Scenery:" or
// "Resources:default scenery:"; empty for a path outside both, the scenery
// folder itself or a file lying directly in it.
std::string extract_package(const std::string& inParentDir);

// ---------------------------------------------------------------------------
// Resource location. Resource kinds (inType): 0 any file, 1 texture image
// (tried as ".png" then ".bmp", never as written), 2 terrain definition,
// 3 object, 4 road network definition, 5 facade, 6 forest, 7 beach. An
// empty result means not found; every caller decides how bad that is.
// Found files are regular files only. Results are in system form ('/'
// between folders) except DSF_LookupLibraryResource's.
// ---------------------------------------------------------------------------

// A library name alone: on a hit ioPath becomes the owner's folder plus one
// real path, unconverted, and true comes back; on a miss (no entry, or an
// entry with no paths) ioPath is unchanged. With several paths one is drawn
// with SYS_rand; with one nothing is drawn.
bool DSF_LookupLibraryResource(std::string& ioPath);

// A definition name written in a DSF tile: the library first (its file is
// not tested for existence), then DSF_LocateResourceNoLib. 'inPackage' is the
// tile's package folder, empty for the legacy ENV reader.
void DSF_LocateResourcePrimary(int inType, const std::string& inPartialPath, const std::string& inPackage,
                               bool inDebug, std::string& outPath);

// What DSF_LocateResourcePrimary will answer, asked ahead of it: the same
// path, found without logging and without drawing a number. False (and
// 'outPath' empty) for a miss, and for a library entry with several paths,
// whose choice only the load itself may draw.
bool DSF_LocateResourcePrimaryAhead(int inType, const std::string& inPartialPath, const std::string& inPackage,
                                    std::string& outPath);

// The same, but every path of a library entry in stored order (repeats
// included, nothing drawn), or at most the one file the search finds.
void DSF_LocateResourcePrimaryMultiple(int inType, const std::string& inPartialPath, const std::string& inPackage,
                                       bool inDebug, std::vector<std::string>& outPath);

// The search around the package folder and the built-in folders, without
// the library. An empty 'inPackage' searches from the program's folder.
// With inDebug, a miss logs every candidate tried.
void DSF_LocateResourceNoLib(int inType, const std::string& inPartialPath, const std::string& inPackage,
                             bool inDebug, std::string& outPath);

// While one is alive (they nest), the resource searches take the files and
// folders as unchanging: each folder is resolved and listed once, each file
// checked once, and a name its folder's listing does not hold is not looked
// for. For a load that asks the same folders again and again; a load that
// writes files must not hold one across the write.
class DSF_LocateBatch {
public:
  DSF_LocateBatch();
  ~DSF_LocateBatch();
  DSF_LocateBatch(const DSF_LocateBatch&)            = delete;
  DSF_LocateBatch& operator=(const DSF_LocateBatch&) = delete;
};

// A name written inside a definition file whose folder is 'inParentDir'
// (final separator; may be empty): that folder, the custom folders of its
// package ("custom terrain textures:" for textures of terrain-kind parents,
// inParentType 2; "custom object textures:" for others; "custom objects:"),
// then the built-in folders. Never the library.
void DSF_LocateResourceSecondary(int inType, int inParentType, const std::string& inParentDir,
                                 const std::string& inPartialPath, bool inDebug, std::string& outPath);
