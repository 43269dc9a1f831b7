// io_apt_nav.h -- the navigation database (airports, navigation aids, fixes
// and airways), the navaid reader, the identifier lookup and the planet
// switch.
// Runs: main thread, except IO_nav, which runs on a worker of the pool.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class TolvMappedFile;

// ---------------------------------------------------------------------------
// Records of the navigation database. The global vectors (core/hl_types.h)
// start empty and are cleared and refilled by their readers at start-up and
// at every planet switch; everything else keeps indices into them, never
// pointers. A new record is all zeros with empty texts.
// ---------------------------------------------------------------------------

// One runway or taxiway segment of an airport (vec_apt_struct::rwy). Written
// by the airport reader; geo_ind by the runway geometry builder.
struct vec_rwy_struct {
  int32_t i_code;     // runway row token 9, the lighting codes as one decimal integer
  int32_t geo_ind;    // index of its drawable geometry in vec_rwy_geo
  float   lat;        // degrees, the runway's centre
  float   lon;        // degrees
  float   roughness;  // 0 to 1, scales the surface bumps
  float   psi_true;   // degrees true, as written (not wrapped)
  float   len;        // m
  float   width;      // m
  float   disp;       // row token 6 as written, no unit conversion
  float   blast;      // row token 7 as written: the whole part the end along psi_true, the fraction x 10000 the other
  float   slope;      // packed as blast; 300.03 from the older file versions
  char    num_str[3];  // designator, NUL-padded, no terminator; a first 'x' marks a taxiway segment
  uint8_t surf_tex;    // surface texture slot; 128 a water runway
  uint8_t shoulder;    // 0 to 2
  uint8_t markings;    // 0 to 3
  uint8_t dis_signs;   // 1: distance-remaining signs
};

// One start location (ramp) of an airport.
struct vec_sta_struct {
  float       lat;       // degrees
  float       lon;       // degrees
  float       psi;       // degrees true, 0 to 360 (360 included)
  std::string sta_name;  // "Default" for the one the airport reader adds to an airport without any
};

// One windsock of an airport.
struct vec_soc_struct {
  uint8_t lit;         // 1: lit at night
  float   lat;         // degrees
  float   lon;         // degrees
  float   soc_xyz[3];  // m, local frame; filled by the region load, 0 after reading
};

// One airport: its header row and everything listed under it.
struct vec_apt_struct {
  uint8_t                     in_reg;      // 1: inside the loaded scenery region (kept by the region load)
  uint8_t                     atc_twr;     // 1: the airport has a control tower
  uint8_t                     apt_type;    // header row code: 1, 16, 17 or 20
  char                        apt_id[5];   // identifier, at most 4 characters, NUL-terminated and NUL-padded
  std::string                 apt_name;    // the rest of the header row
  float                       ele_mtrs;    // elevation, m
  float                       twr_lat;     // degrees, tower viewpoint; 0 without one
  float                       twr_lon;     // degrees
  float                       twr_hgt;     // m, tower viewpoint height
  float                       bcn_lat;     // degrees, rotating beacon; 0 without one
  float                       bcn_lon;     // degrees
  uint8_t                     bcn_typ;     // beacon type
  float                       bcn_xyz[3];  // m, local frame; filled by the region load, 0 after reading
  uint16_t                    int_AWOS;    // MHz x 100 as written, 0 for none; the text after it below
  std::string                 str_AWOS;
  uint16_t                    int_unicom;
  std::string                 str_unicom;
  uint16_t                    int_clearance;
  std::string                 str_clearance;
  uint16_t                    int_ground;
  std::string                 str_ground;
  uint16_t                    int_tower;
  std::string                 str_tower;
  uint16_t                    int_approach;
  std::string                 str_approach;
  uint16_t                    int_departure;
  std::string                 str_departure;
  std::vector<vec_rwy_struct> rwy;  // runways and taxiway segments in file order; runway 0 gives the airport's position
  std::vector<vec_sta_struct> sta;  // start locations in file order
  std::vector<vec_soc_struct> soc;  // windsocks in file order
};

// One radio navigation aid (vec_nav), a plain record with no pointer in it.
// IO_nav writes every field but in_reg;
// the region load sets in_reg of every record; on Earth records 0 to 5 are
// the ships' aids, which the ship movement moves (manage_ships).
//
// Type codes and what psi_true holds for each:
//   2 NDB (frq in kHz)                  -- psi_true unused by the program
//   3 VOR                               -- course offset, degrees
//   4 ILS localizer, 5 lone localizer   -- true course, 0 to 360
//   6 glide slope                       -- taken to the nearest whole n:
//                                          n / 1000 the glide angle in
//                                          hundredths of a degree, n % 1000
//                                          the true course (300281: 3.00
//                                          degrees on 281)
//   7 outer, 8 middle, 9 inner marker   -- true heading of the symbol (frq 0)
//   12, 13 DME                          -- bias in nm, taken off the distance
// Frequencies other than the NDB's are in units of 10 kHz (10810 is
// 108.10 MHz).
struct vec_nav_struct {
  int32_t     type;           // code above
  int32_t     frq;            // kHz (type 2), 10 kHz, or 0 for markers; its key in nav_hash
  float       lat;            // degrees
  float       lon;            // degrees
  float       ele_mtrs;       // m above sea level
  float       sqr_range_deg;  // square degrees: receivers take the aid while dlat^2 + dlon^2 is below it
  float       psi_true;       // by type, above
  char        nav_id[6];      // identifier, at most 5 characters, NUL-terminated
  char        nav_name[40];   // name, at most 39 characters, NUL-terminated
  uint8_t     in_reg;         // 1: inside the loaded scenery region
};
static_assert(std::is_trivially_copyable_v<vec_nav_struct>, "vec_nav grows by plain copies");

// One fix (vec_fix).
struct vec_fix_struct {
  float lat;          // degrees
  float lon;          // degrees
  char  fix_name[6];  // identifier, at most 5 characters, NUL-terminated
};

// One airway segment (vec_loa low, vec_hia high).
struct vec_awy_struct {
  float       lat[2];    // degrees, the row's first end, then its second
  float       lon[2];    // degrees
  std::string awy_name;  // the rest of the row: the map's label
};

// ---------------------------------------------------------------------------
// Values a navigation row may carry. A row of any of the four readers with
// a number that is not finite, or outside these limits, is skipped whole
// (as if it were not in the file) and counted; each file with skipped rows
// gets one line in the log. Safe on a worker.
// ---------------------------------------------------------------------------

// |lat| <= 90 and |lon| <= 180 degrees; false for NaN.
bool NAV_lat_ok(double lat_deg);
bool NAV_lon_ok(double lon_deg);
// An elevation or height in feet: within 100,000 ft of sea level.
bool NAV_ele_ok(double ele_ft);
// A heading as written: finite and under 1,000,000 in magnitude (a glide
// slope packs 1000 x its angle in hundredths of a degree with its course).
bool NAV_psi_ok(double psi_deg);
// A length in feet (runway length and width): within 100,000 ft.
bool NAV_len_ok(double len_ft);
// A navaid's range in nautical miles: within 10,800 nm.
bool NAV_range_ok(double range_nm);

// Rows skipped by the last read of "nav.dat", "fix.dat" and "awy.dat";
// each reader writes only its own count. IO_awy logs its own (main thread);
// IO_nav and IO_fix run on workers, which never write the log, so
// read_planet_nav logs theirs once its wait is over. IO_apt logs at once.
struct nav_skips_struct {
  int nav = 0;
  int fix = 0;
  int awy = 0;
};
extern nav_skips_struct nav_skips;

// The one log line for a file whose reader skipped 'rows' rows (nothing
// for 0). Main thread: writes xer.
// 'airports': airports left with no runway by skipped rows, dropped with
// their rows; they join the same line.
void NAV_log_skipped(const char* reader, const std::string& path, int rows, int airports = 0);

// The records a reader makes room for at once, before its first row, for
// 'len' bytes of data at 'bytes_a_row' or more a row. A list grown by
// doubling moved every record at each step, and under AddressSanitizer,
// whose allocator holds freed blocks back, each step took fresh pages: the
// four readers' first read of the planet faulted about 13,900 pages in a
// fresh ASan process against 12,200 with the room made at once. At most
// NAV_ROOM_AHEAD_MAX: past that (a file of line ends, say) the list grows
// as the rows come.
constexpr size_t NAV_ROOM_AHEAD_MAX = (size_t)1 << 20;
inline size_t NAV_room_ahead(int len, int bytes_a_row) {
  const size_t rows = len > 0 ? (size_t)len / (size_t)bytes_a_row : 0;
  return rows < NAV_ROOM_AHEAD_MAX ? rows : NAV_ROOM_AHEAD_MAX;
}

// ---------------------------------------------------------------------------
// The navaid reader
// ---------------------------------------------------------------------------

// Mode 0 reads "nav.dat" of env.planet (ear_path or mar_path) into vec_nav
// and nav_hash, both cleared first; on Earth the six ship aids come first
// (indices 0 to 5), the file's rows follow in file order. 1 when the header
// (version 740 or 810) was accepted, 0 for a missing, empty or other file
// (no message; the ship aids stay). Any other mode returns 0 and touches
// nothing. A row with a value not finite or out of range is skipped and
// counted in nav_skips.nav; an aid with no range (below about 2.83 nm,
// markers excepted) is a fatal alert.
// Runs on a worker (THREAD_RunAsync(IO_nav, 0, 1)) while the main thread
// touches neither vec_nav nor nav_hash; writes those two and copyright_nav.
int IO_nav(int mode);

// IO_nav's reading from the header check on, over a file already mapped
// (or any block of bytes standing in for one), after the table has been
// cleared and the ship aids made. Same result. The fuzz target feeds it.
int IO_nav_mapped(TolvMappedFile* file, const unsigned char* begin);

// Brings a heading into 0 to 360, both ends included: 360 is added while it
// is below 0, then taken off while it is above 360, so 360 and its positive
// multiples give 360, 0 and its negative multiples 0. A heading that is not
// a finite number gives 0.
double NAV_wrap_psi(double psi_deg);

// ---------------------------------------------------------------------------
// The airport, fix and airway readers (io_apt_files.cpp). They touch only
// the navigation records, con, env.planet, the paths and the file layer.
// ---------------------------------------------------------------------------

// The key of an airport identifier in apt_hash: its first four bytes as one
// little-endian 32-bit integer (the first character in the lowest byte),
// NUL-padded.
int32_t apt_key(const char* apt_id);

// "apt.dat" of env.planet (ear_path, mar_path), or 'custom_path' when it is
// not empty. Mode 0 clears vec_apt and apt_hash and reads the file (versions
// 810, 715, 703); a missing or unusable file is a fatal alert. Mode 2 appends
// the file's airports and their keys (an existing key is kept); 0 and
// nothing changed for a missing or unusable file. Mode 1 writes vec_apt as a
// version 810 file (0 when it does not open; ouf_open has told the user).
// Any other mode returns 0. A malformed airport (no runways, duplicate
// runway numbers, a runway under 1 foot wide or long, a beacon or windsock
// far from its first runway) is a fatal alert naming it. A row with a value
// not finite or out of range is skipped (a header row with its airport's
// rows), and the file's skipped rows get one log line.
// Runs on the main thread; writes vec_apt, apt_hash, copyright_apt, xer.
int IO_apt(int mode, std::string custom_path);

// IO_apt's reading (modes 0 and 2) over a file already mapped, or any block
// of bytes standing in for one; 'path' is what the alerts and the log name.
// Mode 0 does not clear the records here. The fuzz target feeds it.
int IO_apt_mapped(int mode, TolvMappedFile* file, const unsigned char* begin, const std::string& path);

// Mode 0 reads "fix.dat" (version 600) of env.planet into vec_fix, cleared
// first: 1 when read, 0 for a missing, empty or other file (vec_fix empty,
// nothing shown). An identifier is cut to 5 characters; 500 or more is the
// fatal "String too long!". A row off the globe is skipped and counted in
// nav_skips.fix. Other modes return 1 and change nothing.
// Runs on a worker (THREAD_RunAsync(IO_fix, 0, 1)); writes only vec_fix.
int IO_fix(int mode);
int IO_fix_mapped(TolvMappedFile* file, const unsigned char* begin);

// Mode 0 reads "awy.dat" (version 640) of env.planet: segments of type 1
// into vec_loa, type 2 into vec_hia (both cleared first), others dropped;
// a segment with an end off the globe is skipped, counted in nav_skips.awy
// and logged.
// 1 when read, 0 for a missing, empty or other file. Other modes return 1
// and change nothing. Runs on the main thread beside IO_fix; writes only
// vec_loa and vec_hia.
int IO_awy(int mode);
int IO_awy_mapped(TolvMappedFile* file, const unsigned char* begin);

// Gives the last airport of vec_apt a start location "Default" at its first
// runway, heading 0, when it has none. The airport must have a runway.
void finish_apt();

// The two end designators of runway 'rwy' of airport 'apt' in spoken form,
// each character followed by a space but the last ("0 9 L", "2 7 R"). A
// taxiway segment gives its designator for both ends, a helipad "H 1 to
// North" and "H 1 to South".
void get_rway_strings(int apt, int rwy, std::string* end1, std::string* end2);

// ---------------------------------------------------------------------------
// The planet load's steps (nav_planet_load.cpp), in the order the load runs them
// ---------------------------------------------------------------------------

// Loads the navigation database of env.planet (the planet constants are
// set_planet_specs's): fixes beside airways, then navaids beside airports
// (one of each pair on a worker), the scenery packages' airports over the
// planet's, the aircraft at the start airport (msc.apt_id_str_NOW) with the
// region around it loaded, the stars, sky colours and globe images (slots
// 305/306) of the planet, the GPS selections held within the lists. Five
// progress lines. Main thread; nothing else reads the lists meanwhile.
void read_planet_nav();

// The order of navaids the navaid writer sorts vec_nav with: by type, then
// by name compared as unsigned bytes (a prefix first).
struct sort_nav_aids {
  bool operator()(const vec_nav_struct& a, const vec_nav_struct& b) const;
};

// Runs worker_fn(0) on a worker (THREAD_RunAsync(worker_fn, 0, 1)) while
// main_fn() runs here, then waits at most 60 s x SYS_timeout_scale(); past
// that the fatal alert 'timeout_line1' (three empty lines follow) names
// 'line'. An alert inside the worker comes back here as TolvException.
void NAV_read_pair(int (*worker_fn)(int), void (*main_fn)(), const char* timeout_line1, int line);

// The airports of every scenery package, from the last of scenery_packages
// (lowest priority) to the first: each package's "apt.dat" of env.planet is
// appended (IO_apt mode 2); a new airport whose identifier an airport read
// before its package bears is copied over the lowest such index and its own
// identifier becomes "XXXX".
void NAV_apply_package_airports();

// Erases every airport whose identifier is "XXXX", keeping the order of the
// rest, and rebuilds apt_hash (first index of each identifier).
void NAV_remove_superseded_airports();

// msc.loc_apt_wrl = the last airport whose first four identifier bytes are
// msc.apt_id_str_NOW's (kept when none is; an index outside vec_apt then
// becomes 0 with a line in the log); flt[0] goes to its first runway and the
// region's south-west corner env.lat_sou / env.lon_wes around it. An empty
// vec_apt is the fatal airport-access alert.
void NAV_place_at_start_airport();

// Holds the GPS selections within the new lists (intlim: an empty list
// gives -1).
void NAV_clamp_gps();

// ---------------------------------------------------------------------------
// Identifier lookup
// ---------------------------------------------------------------------------

// The entry of kind 'type' (FMS_TYPE_AIRPORT, FMS_TYPE_FIX, FMS_TYPE_LATLON a point: index 0 without
// a search, any other value a navaid type) carrying the identifier, nearest
// (lat, lon) in plain degrees (no shortening of longitude): its index into
// vec_apt, vec_fix or vec_nav goes to *index, and the result is true. False,
// *index untouched, when none carries it. Identifiers compare whole and
// case-sensitively after padding is trimmed: "ABC " is "ABC", "AB  " is
// "AB". An airport stands at its first runway.
bool get_index_from_id(std::string id, int type, int* index, float lat, float lon);

// ---------------------------------------------------------------------------
// The planet switch
// ---------------------------------------------------------------------------

// Sets the physical constants of a planet in con and the standard altimeter
// setting in both entries of nav.baro_setting_HG: 0 Earth, 1 Mars. Any other
// value sets no planet constant. In every case con.planet_deg_mtrs is then
// recomputed from the con.planet_rad present, so con.nmtomtrs must be set
// (set_unit_factors) first. Reports nothing; does not change env.planet.
// Called by the start-up defaults (0), the planet menu commands and the
// environment screen's "Set to Earth Standard" / "Set to Mars Standard".
void set_planet_specs(int planet);
