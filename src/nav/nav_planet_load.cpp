// nav_planet_load.cpp -- the planet navigation load: the reader pairs on the
// pool, the scenery packages' airports over the planet's, the start airport
// and the region around it, the planet's stars, sky and globe images, the
// GPS limits; the navaid order.
// Runs: main thread (the readers' halves on a worker of the pool).
// Reads: env.planet, scenery_packages, msc.apt_id_str_NOW, ear_path,
// mar_path. Writes: the navigation records (through the readers), vec_apt
// and apt_hash (overrides), msc.loc_apt_wrl, flt[0].dob_lat/dob_lon,
// env.lat_sou/lon_wes, texture slots 305/306, the GPS indices.

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/HL_THREAD.h"
#include "core/IO_UTILS.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "pluginhost/TolvPNavigation.h"
#include "render/lightning-stars.h"
#include "render/skycons.h"
#include "core/hl_alert.h"
#include "scenery/INITNAV.h"
#include "shell/texman.h"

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

// A file of the planet's navigation folder, system separators.
std::string planet_nav_file(const char* name) {
  std::string path = (env.planet == 0 ? ear_path : mar_path) + name;
  set_dir_chars(path);
  return path;
}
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
    case GPS_KIND_APT: nav.gps_use_index = intlim(nav.gps_use_index, 0, nav.gps_apt_index); break;
    case GPS_KIND_VOR: nav.gps_use_index = intlim(nav.gps_use_index, 0, nav.gps_vor_index); break;
    case GPS_KIND_NDB: nav.gps_use_index = intlim(nav.gps_use_index, 0, nav.gps_ndb_index); break;
    case GPS_KIND_FIX: nav.gps_use_index = intlim(nav.gps_use_index, 0, nav.gps_fix_index); break;
    default: break;
  }
}

void read_planet_nav() {
  MACIBM_showinit("Will read fixes and airways.");
  NAV_read_pair(IO_fix, [] { IO_awy(0); }, "Timed out IO_fix thread after 60 seconds.", 520);
  NAV_log_skipped("IO_fix", planet_nav_file("fix.dat"), nav_skips.fix);

  MACIBM_showinit("Will read airports and NAVAIDs.");
  NAV_read_pair(IO_nav, [] { IO_apt(0, ""); }, "Timed out IO_nav thread after 60 seconds.", 533);
  NAV_log_skipped("IO_nav", planet_nav_file("nav.dat"), nav_skips.nav);

  MACIBM_showinit("Will read custom airports.");
  NAV_apply_package_airports();
  NAV_remove_superseded_airports();
  // The plug-ins' index of navaid types described the lists just replaced;
  // the region load below already tells the plug-ins of the new scenery.
  TolvPNavigationDataChanged();

  MACIBM_showinit("Will read scenery files.");
  NAV_place_at_start_airport();
  // The globe's two images are decoded on the pool from the end of the
  // region's tiles on, while the region finishes and the stars and the sky
  // are made. Not during the tiles: their decodes take the pool, and the
  // tiles' passing buffers are freed by then.
  const bool            mars     = env.planet == 1;
  const char* const     globe[2] = {mars ? "mars1.png" : "earth1.png", mars ? "mars2.png" : "earth2.png"};
  const TexAheadRequest ahead[2] = {{globe[0], TEX_FORMAT_RGB}, {globe[1], TEX_FORMAT_RGB}};
  load_region(1, ahead, 2);
  star.star_build();
  skyc.conditions_init();
  tman.load_texture(1, TEX_LOAD_TEXTURE, 305, TEX_FORMAT_RGB, globe[0]);
  tman.load_texture(1, TEX_LOAD_TEXTURE, 306, TEX_FORMAT_RGB, globe[1]);
  tex_decode_ahead_forget();

  MACIBM_showinit("Will set nav limits.");
  NAV_clamp_gps();
}
