// io_apt_nav.cpp -- the navaid reader ("nav.dat" into vec_nav and
// nav_hash, the ships' aids first on Earth), the identifier lookup and the
// planet switch.
// Runs: IO_nav on a worker of the pool while the main thread reads the
// airports; the rest on the main thread, at start-up, on a planet change
// and from the screens that take an identifier.
// Reads: env.planet, ear_path, mar_path, con.fttomtrs, con.nmtomtrs, vec_apt,
// vec_fix.  Writes: vec_nav, nav_hash, copyright_nav, nav_skips.nav (IO_nav);
// con (planet constants) and nav.baro_setting_HG (set_planet_specs); xer
// (NAV_log_skipped, main thread).

#include "nav/io_apt_nav.h"

#include <cmath>
#include <iterator>
#include <string_view>

#include "core/IO_UTILS.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"
#include "core/hl_alert.h"

namespace {

// The standard of each planet, stored in single precision.
struct planet_consts {
  float mu;           // m^3/s^2
  float rad;          // m
  float mu_air;       // kg/(m s)
  float rho_water;    // kg/m^3
  float sl_T_cel;     // degrees C
  float sl_P_pas;     // Pa
  float sl_r_met;     // kg/m^3
  float baro_HG;      // inHg, standard altimeter setting
};

const planet_consts k_planet_consts[] = {
    // Earth: the standard atmosphere at sea level.
    {3.986012e14f, 6378145.0f, 1.7894e-5f, 1000.0f, 15.0f, 101325.0f, 1.225f, 29.92f},
    // Mars. Its altimeter standard is 0.3676 inHg, the value the program
    // has always set, although 920 Pa converts to 0.2717.
    {4.2845e13f, 3396200.0f, 1.7894e-5f, 1000.0f, -60.0f, 920.0f, 0.01505f, 0.3676f},
};

// Indexed by planet: 0 Earth, 1 Mars.
static_assert(std::size(k_planet_consts) == 2);

// One degree of the Earth counts as exactly 60 nautical miles; another
// planet scales that by its radius against this one.
constexpr double EARTH_RAD_MTRS = 6378145.0;

}  // namespace

void set_planet_specs(int planet) {
  if (planet >= 0 && planet < (int)std::size(k_planet_consts)) {
    const planet_consts& p  = k_planet_consts[planet];
    con.planet_mu          = p.mu;
    con.planet_rad         = p.rad;
    con.planet_mu_air      = p.mu_air;
    con.planet_rho_water   = p.rho_water;
    con.sl_T_cel           = p.sl_T_cel;
    con.sl_P_pas           = p.sl_P_pas;
    con.sl_r_met           = p.sl_r_met;
    nav.baro_setting_HG[0] = p.baro_HG;
    nav.baro_setting_HG[1] = p.baro_HG;
  }
  // In double, stored as float: 111 120 m on Earth.
  con.planet_deg_mtrs = (float)((double)con.planet_rad * (double)con.nmtomtrs * 60.0 / EARTH_RAD_MTRS);
}

// ---------------------------------------------------------------------------
// Values a navigation row may carry
// ---------------------------------------------------------------------------

namespace {

// Mars's relief spans about -8.2 km (Hellas) to +21.9 km (Olympus Mons),
// the Earth's airports -1,300 ft to 14,500 ft: 100,000 ft holds both
// planets with room to spare.
constexpr double NAV_MAX_ELE_FT = 100000.0;
// The longest paved runways run about 18,000 ft; more than five times that
// is no runway.
constexpr double NAV_MAX_LEN_FT = 100000.0;
// Half the Earth's circumference in nautical miles: no aid reaches further.
constexpr double NAV_MAX_RANGE_NM = 10800.0;
// A glide slope's heading packs angle (hundredths of a degree, three
// digits) x 1000 with its course: every heading field stays below this.
constexpr double NAV_MAX_PSI_DEG = 1000000.0;

}  // namespace

nav_skips_struct nav_skips;

// Written as !(|x| <= limit) so that NaN fails every test.
bool NAV_lat_ok(double lat_deg) { return std::fabs(lat_deg) <= 90.0; }
bool NAV_lon_ok(double lon_deg) { return std::fabs(lon_deg) <= 180.0; }
bool NAV_ele_ok(double ele_ft) { return std::fabs(ele_ft) <= NAV_MAX_ELE_FT; }
bool NAV_psi_ok(double psi_deg) { return std::fabs(psi_deg) < NAV_MAX_PSI_DEG; }
bool NAV_len_ok(double len_ft) { return std::fabs(len_ft) <= NAV_MAX_LEN_FT; }
bool NAV_range_ok(double range_nm) { return std::fabs(range_nm) <= NAV_MAX_RANGE_NM; }

void NAV_log_skipped(const char* reader, const std::string& path, int rows, int airports) {
  if (rows <= 0) return;
  xer << reader << ": skipped " << rows << (rows == 1 ? " row" : " rows") << " of " << path
      << " with a latitude, longitude, elevation, heading or length not finite or out of range";
  if (airports > 0)
    xer << "; " << airports << (airports == 1 ? " airport" : " airports")
        << " left with no runway by them dropped with " << (airports == 1 ? "its" : "their") << " rows";
  xer << '\n';
  xer.flush();
}

// ---------------------------------------------------------------------------
// The navaid reader
// ---------------------------------------------------------------------------

namespace {

// The fatal record of an aid without range names this line whatever the
// source's layout, so that reports from every build compare.
constexpr int NAV_RANGE_ALERT_LINE = 123;

// An aid is received while dlat^2 + dlon^2 stays below its squared range;
// under 0.01 square degrees (about 2.83 nm) an aid could not be received
// at all, and a file that lists one is broken.
constexpr double NAV_MIN_SQR_RANGE_DEG = 0.01;

// Nautical miles per degree in the squared range: 2 x (range / 40)^2.
constexpr double NAV_RANGE_NM_PER_DEG = 40.0;

bool is_marker(int32_t type) { return type >= 7 && type <= 9; }

// The planet's file runs about 75 bytes an aid (frequency, range, heading,
// identifier and name beside the place); a denser file grows the list.
constexpr int NAV_BYTES_AN_AID_LOW = 48;

// The six aids of the carrier and the frigate, records 0 to 5 on Earth,
// with their index entries. manage_ships gives them position and course.
struct ship_aid {
  int32_t     type;
  int32_t     frq;
  const char* name;
};
const ship_aid k_ship_aids[] = {
    {4, 10810, "USS Enterprise"},   // carrier localizer, 108.10 MHz
    {6, 10810, "USS Enterprise"},   // carrier glide slope
    {12, 10800, "USS Enterprise"},  // carrier DME, 108.00 MHz
    {4, 10830, "USS Ondrel"},       // frigate localizer, 108.30 MHz
    {6, 10830, "USS Ondrel"},       // frigate glide slope
    {12, 10810, "USS Ondrel"},      // frigate DME
};
static_assert(std::size(k_ship_aids) == 6, "records 0 to 5 on Earth");

void make_ship_aids() {
  vec_nav.resize(std::size(k_ship_aids));
  for (size_t i = 0; i < std::size(k_ship_aids); ++i) {
    vec_nav_struct& n = vec_nav[i];
    n.type            = k_ship_aids[i].type;
    n.frq             = k_ship_aids[i].frq;
    n.sqr_range_deg   = 1.0f;  // a range of 40 / sqrt(2), about 28.3 nm
    TEXT_copy(n.nav_id, "----");
    TEXT_copy(n.nav_name, k_ship_aids[i].name);
    nav_hash.insert(n.frq, (int32_t)i);
  }
}

}  // namespace

double NAV_wrap_psi(double psi_deg) {
  if (!std::isfinite(psi_deg)) return 0.0;
  // Whole turns come off in one step (fmod is exact), so the value is the
  // one single steps of 360 would reach, however large the heading.
  if (psi_deg < 0.0) {
    psi_deg = std::fmod(psi_deg, 360.0);
    psi_deg = psi_deg < 0.0 ? psi_deg + 360.0 : 0.0;  // -0.0 and -360 read 0
  } else if (psi_deg > 360.0) {
    psi_deg = std::fmod(psi_deg, 360.0);
    if (psi_deg == 0.0) psi_deg = 360.0;
  }
  return psi_deg;
}

int IO_nav_mapped(TolvMappedFile* file, const unsigned char* d) {
  int c = 0, len = 0;
  nav_skips.nav = 0;
  if (!MAP_check_file(FTYPE_NAV, file, d, &c, &len, "740") && !MAP_check_file(FTYPE_NAV, file, d, &c, &len, "810"))
    return 0;
  vec_nav.reserve(vec_nav.size() + NAV_room_ahead(len, NAV_BYTES_AN_AID_LOW));

  while (!TXT_MAP_at_end(d, c, len)) {
    vec_nav.emplace_back();
    const int32_t   index = (int32_t)vec_nav.size() - 1;
    vec_nav_struct& n     = vec_nav.back();

    // The nine fields in file order. A row short of fields takes the rest
    // from the next line: only the name's end passes over line ends. The
    // identifier and the name are read in place and copied cut.
    n.type                             = TXT_MAP_int_scan(d, &c, len);
    n.lat                              = TXT_MAP_flt_scan(d, &c, len);
    n.lon                              = TXT_MAP_flt_scan(d, &c, len);
    const float            ele_ft      = TXT_MAP_flt_scan(d, &c, len);
    n.ele_mtrs                         = ele_ft * con.fttomtrs;
    n.frq                              = TXT_MAP_int_scan(d, &c, len);
    const float            range_nm    = TXT_MAP_flt_scan(d, &c, len);
    const float            psi_as_read = TXT_MAP_flt_scan(d, &c, len);
    const std::string_view id          = TXT_MAP_wrd_view(d, &c, len);
    const std::string_view name        = TXT_MAP_str_view(d, &c, len);  // empty when the data ran out

    TEXT_copy(n.nav_id, id);  // the first five characters, up to a NUL

    // A row with a value that is no number, or no place, is dropped before
    // anything looks at it: it never reaches the index or the range alert.
    if (!NAV_lat_ok(n.lat) || !NAV_lon_ok(n.lon) || !NAV_ele_ok(ele_ft) || !NAV_range_ok(range_nm) ||
        !NAV_psi_ok(psi_as_read)) {
      vec_nav.pop_back();
      ++nav_skips.nav;
      continue;
    }

    const double t  = (float)((double)range_nm / NAV_RANGE_NM_PER_DEG);
    n.sqr_range_deg = (float)(t * t * 2.0);
    if (!is_marker(n.type) && n.sqr_range_deg < NAV_MIN_SQR_RANGE_DEG)
      __MACIBM_alert(0, "I found a NAVAID with no range to speak of!", std::string(name), "This is not acceptable!", "",
                     ALERT_FATAL, "io_apt_nav", NAV_RANGE_ALERT_LINE);

    TEXT_copy(n.nav_name, name);  // the first 39 characters, after the alert has shown them all
    n.psi_true = n.type == 6 ? psi_as_read : (float)NAV_wrap_psi(psi_as_read);
    if (is_marker(n.type)) n.frq = 0;

    nav_hash.insert(n.frq, index);
  }
  return 1;
}

int IO_nav(int mode) {
  if (mode != 0) return 0;  // reading is the only mode
  std::string path = (env.planet == 0 ? ear_path : mar_path) + "nav.dat";
  set_dir_chars(path);

  vec_nav.clear();
  nav_hash.clear();
  if (env.planet == 0) make_ship_aids();

  unsigned char* begin = nullptr;
  TolvMappedFile file(SYS_map_path(path.c_str()).c_str(), &begin);
  return IO_nav_mapped(&file, begin);  // the mapping goes with 'file', also when an alert throws
}

// ---------------------------------------------------------------------------
// Identifier lookup
// ---------------------------------------------------------------------------

namespace {

// The text of a fixed identifier field, up to its first NUL.
template <size_t N>
std::string_view field_text(const char (&field)[N]) {
  return std::string_view(field, TEXT_len(field));
}

// Plain degrees: no shortening of longitude towards the poles.
float plain_distance_deg(float lat1, float lon1, float lat2, float lon2) {
  const float dlon = lon1 - lon2, dlat = lat1 - lat2;
  return std::sqrt(dlon * dlon + dlat * dlat);
}

}  // namespace

bool get_index_from_id(std::string id, int type, int* index, float lat, float lon) {
  // An identifier padded with blanks to four characters: "ABC " is ABC and
  // "AB  " is AB. At most two characters go, and always the last ones.
  if (id.size() >= 4 && id[3] == ' ') id.pop_back();
  if (id.size() >= 3 && id[2] == ' ') id.pop_back();

  if (type == 29) {  // a point given by position: nothing to look up
    *index = 0;
    return true;
  }
  // Of equally near entries the first in table order wins.
  float best  = 999.9f;
  bool  found = false;
  auto  take  = [&](int i, float d) {
    if (d < best) *index = i, best = d, found = true;
  };
  if (type == 1) {
    for (int i = 0; i < (int)vec_apt.size(); ++i) {
      const vec_apt_struct& a = vec_apt[(size_t)i];
      if (a.rwy.empty() || field_text(a.apt_id) != id) continue;  // an airport without runways has no position
      take(i, plain_distance_deg(a.rwy[0].lat, a.rwy[0].lon, lat, lon));
    }
  } else if (type == 11) {
    for (int i = 0; i < (int)vec_fix.size(); ++i) {
      const vec_fix_struct& f = vec_fix[(size_t)i];
      if (field_text(f.fix_name) == id) take(i, plain_distance_deg(f.lat, f.lon, lat, lon));
    }
  } else {
    for (int i = 0; i < (int)vec_nav.size(); ++i) {
      const vec_nav_struct& n = vec_nav[(size_t)i];
      if (n.type == type && field_text(n.nav_id) == id) take(i, plain_distance_deg(n.lat, n.lon, lat, lon));
    }
  }
  return found;
}

