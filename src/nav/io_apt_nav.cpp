// io_apt_nav.cpp -- the navaid reader ("nav.dat" into vec_nav and
// nav_hash, the ships' aids first on Earth), the identifier lookup and the
// planet switch.
// Runs: IO_nav on a worker of the pool while the main thread reads the
// airports; the rest on the main thread, at start-up, on a planet change
// and from the screens that take an identifier.
// Reads: env.planet, ear_path, mar_path, con.fttomtrs, con.nmtomtrs, vec_apt,
// vec_fix.  Writes: vec_nav, nav_hash, copyright_nav (IO_nav); con (planet
// constants) and nav.baro_setting_HG (set_planet_specs).

#include "nav/io_apt_nav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "core/0_math_utils.h"
#include "core/HL_THREAD.h"
#include "core/IO_UTILS.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "render/lightning-stars.h"
#include "render/skycons.h"
#include "scenery/hl_least_scenery.h"
#include "shell/texman.h"
#include "shell/hl_alert.h"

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
  if (!MAP_check_file(FTYPE_NAV, file, d, &c, &len, "740") && !MAP_check_file(FTYPE_NAV, file, d, &c, &len, "810"))
    return 0;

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
    n.ele_mtrs                         = TXT_MAP_flt_scan(d, &c, len) * con.fttomtrs;
    n.frq                              = TXT_MAP_int_scan(d, &c, len);
    const float            range_nm    = TXT_MAP_flt_scan(d, &c, len);
    const float            psi_as_read = TXT_MAP_flt_scan(d, &c, len);
    const std::string_view id          = TXT_MAP_wrd_view(d, &c, len);
    const std::string_view name        = TXT_MAP_str_view(d, &c, len);  // empty when the data ran out

    TEXT_copy(n.nav_id, id);  // the first five characters, up to a NUL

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

// ---------------------------------------------------------------------------
// The planet load's steps
// ---------------------------------------------------------------------------

bool sort_nav_aids::operator()(const vec_nav_struct& a, const vec_nav_struct& b) const {
  if (a.type != b.type) return a.type < b.type;
  // char_traits<char> compares as unsigned bytes.
  return std::string_view(a.nav_name, TEXT_len(a.nav_name)) < std::string_view(b.nav_name, TEXT_len(b.nav_name));
}

void NAV_read_pair(int (*worker_fn)(int), void (*main_fn)(), const char* timeout_line1, int line) {
  const int id = THREAD_RunAsync(worker_fn, 0, 1);
  main_fn();
  if (!THREAD_IsDone(id, 60.0f * SYS_timeout_scale()))
    __MACIBM_alert(0, timeout_line1, "", "", "", ALERT_FATAL, "io_apt_nav", line);
  THREAD_DoneValue(id);
  THREAD_Cleanup(id);
}

namespace {
const char k_superseded_id[5] = "XXXX";
bool       is_superseded(const vec_apt_struct& a) { return memcmp(a.apt_id, k_superseded_id, 5) == 0; }
}  // namespace

void NAV_apply_package_airports() {
  // The lowest index of each identifier among the airports read before the
  // package at hand (identifiers of at most four characters compare as
  // their keys); kept up to date package by package rather than searched.
  std::unordered_map<int32_t, int32_t> lowest;
  lowest.reserve(vec_apt.size() * 2);
  for (size_t i = 0; i < vec_apt.size(); ++i) lowest.emplace(apt_key(vec_apt[i].apt_id), (int32_t)i);

  const char* nav_folder = env.planet == 0 ? "Earth nav data:apt.dat" : "Mars nav data:apt.dat";
  for (size_t p = scenery_packages.size(); p-- > 0;) {
    const size_t before = vec_apt.size();
    if (!IO_apt(2, scenery_packages[p] + nav_folder)) continue;
    const size_t after = vec_apt.size();
    for (size_t j = before; j < after; ++j) {
      const auto hit = lowest.find(apt_key(vec_apt[j].apt_id));
      if (hit == lowest.end()) continue;
      vec_apt[(size_t)hit->second] = vec_apt[j];
      memcpy(vec_apt[j].apt_id, k_superseded_id, sizeof k_superseded_id);
    }
    for (size_t j = before; j < after; ++j) lowest.emplace(apt_key(vec_apt[j].apt_id), (int32_t)j);
  }
}

void NAV_remove_superseded_airports() {
  vec_apt.erase(std::remove_if(vec_apt.begin(), vec_apt.end(), is_superseded), vec_apt.end());
  apt_hash.clear();
  for (size_t i = 0; i < vec_apt.size(); ++i) apt_hash.emplace(apt_key(vec_apt[i].apt_id), (int32_t)i);
}

void NAV_place_at_start_airport() {
  if (vec_apt.empty()) {
    // A planet file of headers only: there is nowhere to start.
    std::string path = (env.planet == 0 ? ear_path : mar_path) + "apt.dat";
    set_dir_chars(path);
    __MACIBM_alert(0, "I am unable to access the airport data file!", "The path I am looking at is as follows:", path,
                   "", ALERT_FATAL, "io_apt_nav", 302);
    return;
  }
  for (size_t i = 0; i < vec_apt.size(); ++i)
    if (memcmp(vec_apt[i].apt_id, msc.apt_id_str_NOW, 4) == 0) msc.loc_apt_wrl = (int32_t)i;  // the last one wins
  if (msc.loc_apt_wrl < 0 || (size_t)msc.loc_apt_wrl >= vec_apt.size()) {
    xer << "read_planet_nav: start airport index " << msc.loc_apt_wrl << " is outside the " << vec_apt.size()
        << " airports; starting at the first\n";
    msc.loc_apt_wrl = 0;
  }
  const vec_apt_struct& a = vec_apt[(size_t)msc.loc_apt_wrl];
  if (a.rwy.empty()) return;  // the reader refuses such airports
  flt[0].dob_lat     = a.rwy[0].lat;
  flt[0].dob_lon     = a.rwy[0].lon;
  const int p        = env.planet == 1 ? 1 : 0;
  env.lat_sou        = (float)intround((float)(flt[0].dob_lat - lat_secs_os[p]));
  env.lon_wes        = (float)intround((float)(flt[0].dob_lon - lon_secs_os[p]));
}

void NAV_clamp_gps() {
  nav.gps_apt_index = intlim(nav.gps_apt_index, 0, (int)vec_apt.size() - 1);
  nav.gps_vor_index = intlim(nav.gps_vor_index, 0, (int)vec_nav.size() - 1);
  nav.gps_ndb_index = intlim(nav.gps_ndb_index, 0, (int)vec_nav.size() - 1);
  nav.gps_fix_index = intlim(nav.gps_fix_index, 0, (int)vec_fix.size() - 1);
  switch (nav.gps_type) {
    case 1: nav.gps_use_index = intlim(nav.gps_use_index, 0, nav.gps_apt_index); break;
    case 3: nav.gps_use_index = intlim(nav.gps_use_index, 0, nav.gps_vor_index); break;
    case 2: nav.gps_use_index = intlim(nav.gps_use_index, 0, nav.gps_ndb_index); break;
    case 11: nav.gps_use_index = intlim(nav.gps_use_index, 0, nav.gps_fix_index); break;
    default: break;
  }
}

void read_planet_nav() {
  MACIBM_showinit("Will read fixes and airways.");
  NAV_read_pair(IO_fix, [] { IO_awy(0); }, "Timed out IO_fix thread after 60 seconds.", 520);

  MACIBM_showinit("Will read airports and NAVAIDs.");
  NAV_read_pair(IO_nav, [] { IO_apt(0, ""); }, "Timed out IO_nav thread after 60 seconds.", 533);

  MACIBM_showinit("Will read custom airports.");
  NAV_apply_package_airports();
  NAV_remove_superseded_airports();

  MACIBM_showinit("Will read scenery files.");
  NAV_place_at_start_airport();
  load_region(1);
  star.star_build();
  skyc.conditions_init();
  const bool mars = env.planet == 1;
  tman.load_texture(1, -100, 305, 0, mars ? "mars1.png" : "earth1.png");
  tman.load_texture(1, -100, 306, 0, mars ? "mars2.png" : "earth2.png");

  MACIBM_showinit("Will set nav limits.");
  NAV_clamp_gps();
}
