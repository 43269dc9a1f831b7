// sys_platform.h -- the services the program needs of the operating system.
// Runs: anywhere; every call here is safe on a worker unless marked.
// The rest of the program includes no system header: what it needs of files,
// clocks, threads and dialogs it asks of this layer (prefix SYS_).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// The program's folder and file names
// ---------------------------------------------------------------------------

// The folder holding the executable, ending in '/'. Computed once (tests
// may put another folder in its place, sys_test_seams.h).
const char* SYS_app_path();

// A file name as the program writes it (':' or '\\' between folders, any
// case) turned into a path this system opens: separators become '/', and
// where the exact name is missing each component is matched without regard
// to case. A component that matches nothing is kept as written, so a file
// about to be created gets the name the caller gave.
std::string SYS_map_path(const char* path);

// While one lives, SYS_map_path on this thread lists each folder once and
// answers from the listing (asking the system name by name only in a folder
// it cannot list), keeping the answers: for a run of lookups in the same
// folders (an aircraft's images and sounds, most of them looked for first
// in folders the aircraft does not have). The answers are the same as
// without it as long as nothing is added, removed or renamed in those
// folders while it lives, other than by this thread's SYS_fopen_regular_write,
// SYS_write_file_replace and SYS_make_dirs, after which it lists afresh.
// SYS_is_file (and so the file mappings) takes a name such a lookup found
// missing as missing, and a name the listing gives as a regular file as
// one, without asking again. Batches nest; other threads are unaffected.
class SysPathBatch {
 public:
  SysPathBatch();
  ~SysPathBatch();
  SysPathBatch(const SysPathBatch&)            = delete;
  SysPathBatch& operator=(const SysPathBatch&) = delete;
};

// True when the name is a folder / an existing regular file.
bool SYS_is_dir(const char* mapped_path);
bool SYS_is_file(const char* mapped_path);
// True when anything at all has the name: a file, a folder, a named pipe, a
// device. Never opens it.
bool SYS_path_exists(const char* mapped_path);

// For a folder: true, with a stamp that changes whenever an entry is added,
// removed or renamed (its modification time), so a listing taken under one
// stamp may be used again while the stamp is the same. The stamp is 0 for a
// folder changed within the last two seconds, whose time may not yet tell
// one change from the next: never reuse a listing taken under stamp 0.
bool SYS_dir_stamp(const char* mapped_path, int64_t* stamp);
// For a regular file: true, with its size in bytes and a stamp that changes
// whenever it is written (its modification time); the stamp is 0 for a file
// changed within the last two seconds, as for a folder: never take a file
// read under stamp 0 as unchanged.
bool SYS_file_stamp(const char* mapped_path, int64_t* size, int64_t* stamp);

struct SysDirEntry {
  std::string name;
  bool        is_dir;
};
// The entries of a folder other than "." and "..", in the order the system
// gives them. False when the folder cannot be read.
bool SYS_list_dir(const char* mapped_path, std::vector<SysDirEntry>& out);

// ---------------------------------------------------------------------------
// Memory-mapped files
// ---------------------------------------------------------------------------
struct SysMapArena;
struct SysMapping {
  const unsigned char* base  = nullptr;
  size_t               size  = 0;
  int                  fd    = -1;
  SysMapArena*         arena = nullptr;  // the range it lies in; null: a mapping of its own
};
// Maps a regular file read-only. False (and nothing held) for a missing,
// unreadable or empty file and for a folder. 'out_of_memory' is set when the
// file opened but no address space was left for it. A file over 'max_bytes'
// is not mapped: false, with its size in *too_large (0 otherwise; may be
// null).
bool SYS_map_file(const char* mapped_path, SysMapping* m, bool* out_of_memory, size_t max_bytes = SIZE_MAX,
                  size_t* too_large = nullptr);
// Releases a mapping. One of its own is unmapped at once; one in an arena
// only closes its file: its pages stay mapped until the arena's release.
void SYS_unmap(SysMapping* m);

// A reserved range of address space that files are mapped into one after
// another and unmapped together. Unmapping pages that were read stops every
// CPU the process's threads ran on (the graphics driver's among them) to
// flush their address caches; a run of small files mapped here pays that
// once, at the release, instead of once a file. Each file starts on a page
// of its own after an unmapped guard page, so a read past a file's last page
// faults as it would past a mapping of its own. One thread at a time.
struct SysMapArena {
  unsigned char* base = nullptr;  // the reserved range; null until the first map
  size_t         size = 0;        // its length in bytes
  size_t         used = 0;        // bytes from base on that files were mapped into since the last release
  int            live = 0;        // mappings in it not yet released with SYS_unmap
};
// SYS_map_file into the arena, reserving 'arena_bytes' of address space at
// the first call. When the file does not fit in what is left, the arena is
// released and used from its start again if no mapping in it is live;
// otherwise (and for a file larger than the arena, or when no address space
// can be reserved) the file gets a mapping of its own. Same results and
// refusals as SYS_map_file.
bool SYS_map_file_in(SysMapArena* arena, size_t arena_bytes, const char* mapped_path, SysMapping* m,
                     bool* out_of_memory, size_t max_bytes = SIZE_MAX, size_t* too_large = nullptr);
// Unmaps every file mapped into the arena in one step and keeps the range
// reserved for the next. Does nothing while a mapping in it is live (false).
bool SYS_map_arena_release(SysMapArena* arena);
// Releases the arena and gives its address range back; false (and nothing
// done) while a mapping in it is live.
bool SYS_map_arena_free(SysMapArena* arena);

// Zeroed, writable memory of 'bytes' for the life of the process (never
// freed), 16-byte aligned, ending less than 16 bytes before an inaccessible
// page, so that a write past its end faults. For the large buffers that hold
// only pixels and numbers: the pages cost nothing until written, as static
// storage's do, and a leak checker that reads every static byte for pointers
// at exit never reads these. Aborts when the memory cannot be had.
void* SYS_zeroed_store(size_t bytes);
// The same, for a store that is written densely once used (the image
// buffers): laid out so that it ends on a large-page boundary and asked to
// be backed by large pages where the system has them. Each 2 MiB block of
// it then costs one page fault when first written instead of 512 (this
// machine's virtualisation traps every first write of a page); a block is
// resident whole once any byte of it is written.
void* SYS_zeroed_store_large_pages(size_t bytes);

// Zeroed, writable memory of 'bytes' mapped on its own and given back with
// SYS_free_zeroed_pages(p, bytes): the pages cost nothing until written (the
// heap's calloc writes zeros over memory it has used before, which puts a
// page behind every byte). Laid out as SYS_zeroed_store's, so that a write
// past its end faults. Null when the memory cannot be had.
void* SYS_zeroed_pages(size_t bytes);
void SYS_free_zeroed_pages(void* p, size_t bytes);

// One stretch of memory for SYS_zero_stores and SYS_release_stores.
struct SysStore {
  void*  data;
  size_t bytes;
};
// Sets every byte of the stores to zero and leaves their untouched pages
// untouched: a page of private anonymous memory (static storage without an
// initial value, the heap, SYS_zeroed_store) that no one has written since
// it was mapped is zero already and is neither read nor written; any other
// page is compared with zeros and written only where it differs. For
// clearing large records of which a run uses a little: zeroing them all
// would cost a page fault for every page. Asks the system once a call for
// the mappings the stores lie in (where the system cannot be asked for one
// mapping, it reads the listing of all): give it many stores at once.
// The stores must not change while it runs.
void SYS_zero_stores(const SysStore* stores, size_t count);
// As SYS_zero_stores, and the whole pages of private anonymous memory that
// lie inside a store go back to the system: they read zero and cost a new
// page fault when next written. For large working arrays of a load that
// nothing reads after it, so that they do not stay resident under what
// follows.
void SYS_release_stores(const SysStore* stores, size_t count);

// Sets the heap's policy for the whole process; called once, first thing in
// main, before any thread starts. Large blocks come from the heap rather
// than from mappings of their own, freed memory stays with the heap for the
// next allocation (a page given back to the system costs a new page fault
// when written again), and the heap's first few hundred megabytes are laid
// out on large pages where the system has them (one fault for 2 MiB).
void SYS_tune_heap();

// Faults in the heap's free pages above its top, up to as far as a first
// start's heap grows, on a thread of its own: the start-up's allocations
// then find their pages ready instead of each first write waiting for the
// system to clear a large page. Does nothing where SYS_tune_heap could not
// lay the heap out on large pages. The pages are cleared as the system
// clears any new page; nothing of the heap's contents changes. A call
// again, SYS_release_free_heap and the process's exit stop the thread.
// 'cpus' is the number of processors the process may run on
// (SYS_cpu_count): under four, no thread is started. True when the thread
// was started.
bool SYS_heap_fault_in_ahead(int cpus);

// Gives the heap's free pages back to the system (a page comes back, zeroed,
// when written again). For the end of a load whose passing buffers are all
// freed, so that they do not stay resident under what follows. Stops the
// fault-in ahead first. Where SYS_tune_heap laid the heap out on large
// pages, the large-page advice then stays only on the large pages' ranges
// left whole or empty, so that the system does not fill the holes again.
void SYS_release_free_heap();

// ---------------------------------------------------------------------------
// Clocks and random numbers
// ---------------------------------------------------------------------------

// Seconds on a monotonic wall clock since the first call in this process:
// the "process clock". Never CPU time.
double  SYS_clock_sec();
int64_t SYS_clock_ms();
// High-resolution counter in ticks of 100 ns (a counter frequency of
// 10,000,000 per second), monotonic.
int64_t SYS_counter();
constexpr int64_t SYS_COUNTER_FREQ = 10000000;

// The runtime's random generator as the simulation expects it: 0..32767,
// seeded 1 at start and never reseeded, one sequence for the whole process.
constexpr int SYS_RAND_MAX = 32767;
int SYS_rand();
// The next n values of the same sequence, as n calls of SYS_rand would
// return them, for one lock instead of n (the cloud field makes hundreds of
// thousands of draws a build).
void SYS_rand_n(int* out, int n);
// The same sequence for one caller's long run of draws whose count is not
// known ahead (a forest's trees, about a million draws a start): the
// generator is held from construction to destruction, and each next() draws
// without a lock. Other threads' SYS_rand waits for the run's end; SYS_rand
// on the holding thread goes on with the same sequence.
class SysRandRun {
 public:
  SysRandRun();
  ~SysRandRun();
  SysRandRun(const SysRandRun&)            = delete;
  SysRandRun& operator=(const SysRandRun&) = delete;
  int next();  // as SYS_rand
};

// Sleeps the calling thread.
void SYS_sleep_ms(int ms);

// Today's date on the local calendar: the year (2005 ...), the month 1 to 12
// and the day of the month 1 to 31.
void SYS_local_date(int* year, int* month, int* day);

// Number of processors the system lets this process run on (at least 1).
int SYS_cpu_count();

// ---------------------------------------------------------------------------
// Messages to the user outside OpenGL
// ---------------------------------------------------------------------------

// A modal box with one OK button. Headless (no display, the offscreen or
// dummy video driver, or under tests) it writes caption and text to stderr
// and returns at once.
void SYS_message_box(const char* caption, const char* text);
bool SYS_headless();
// False when no one can answer a question drawn in the window: headless,
// unless a test scripts the input (sys_test_seams.h). A question asked then
// takes its default answer at once.
bool SYS_user_can_answer();

// Opens a web page in the user's browser (through xdg-open) and returns at
// once, without waiting for the browser. False when the opener could not be
// started (its own failures later are not seen). Main thread.
bool SYS_open_url(const char* url);

// ---------------------------------------------------------------------------
// Printing (main thread)
// ---------------------------------------------------------------------------
// A print document holds one picture on one page. It is handed to the
// system's print command ("lp", found on the PATH) when the document ends,
// as a PNG file in a private temporary folder, and printed at the
// resolution given, centred on the page. Call in this order: start the
// document, start the page, put the picture, end the document, delete.

struct SysPrintJob;
// Null when the system has no print command.
SysPrintJob* SYS_print_start_doc(const char* title);
// Above 0 when the page could be started (its temporary file made), -1 when not.
int SYS_print_start_page(SysPrintJob* job);
// The picture: width x height pixels of red, green, blue, bottom row first,
// rows of exactly width pixels; 'ppi_x', 'ppi_y' the pixels per inch it is
// printed at. False when it could not be written or there is no page.
bool SYS_print_picture(SysPrintJob* job, const uint8_t* rgb, int width, int height, float ppi_x, float ppi_y);
// Hands the page to the print command and waits for it. Above 0 when the
// command took the job (or there was no picture to send), -1 when it failed.
int SYS_print_end_doc(SysPrintJob* job);
// Removes the temporary file and frees the job; null does nothing.
void SYS_print_delete(SysPrintJob* job);

// Ends the process at once with the status given; no destructors run.
[[noreturn]] void SYS_exit_now(int status);
