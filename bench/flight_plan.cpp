// The flight-plan reader on a full plan of 100 entries written by our plan
// writer over the generated planet data (its airports, VORs, NDBs, fixes
// and latitude/longitude points, in turn), read with that planet data
// loaded, against the same work done plainly:
//   IO_fms           the whole read: path, mapping, header, 100 entries
//                    scanned into the scratch table, each tied to the
//                    database at its position, the table copied whole
//   PlainPass        one plain pass over a mapping of the same file made
//                    for each pass (as the reader maps the file on each
//                    call), finding each line end and converting its first
//                    number
//   Lookups          the 100 ties alone: get_index_from_id with each
//                    entry's kind, identifier and position
//   PlainPassAndLookups  both, the reader's work without its own checks
// And the once-a-second flight-plan pass over that plan (98 legs) with the
// aircraft at KSBD:
//   FlightPlanPass   update_FMS(0) on a pulse
//   PlainLegs        the same 98 legs in a plain loop of double arithmetic:
//                    each end placed in the region's frame once, the flat
//                    and great-circle lengths blended, the course and the
//                    passing test; the least a pass must compute

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app_copy.h"
#include "avionics/p_radios.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "plain_lines.h"

namespace {

// A folder of this process's own for the plan file.
const std::string& folder() {
  static const std::string* dir = [] {
    auto* d = new std::string(
        (std::filesystem::temp_directory_path() / ("kavrel_bench_fms_" + std::to_string(getpid()))).string() + "/");
    std::filesystem::create_directories(*d);
    std::atexit([] { std::filesystem::remove_all(folder()); });
    return d;
  }();
  return *dir;
}
std::string plan_file() { return folder() + "full.fms"; }

// The plan as written, for the lookups' baseline.
struct Entry {
  int         type;
  std::string id;
  float       lat, lon;
};
Entry s_plan[FMS_ENTRIES];

// Entry i of kind 'type' at the database's row 'row' (rows spread over the
// lists, so the lookups meet identifiers all through them).
void put(int i, int type, const char* id, float lat, float lon) {
  clear_an_entry(i);
  nav.fms_type[i] = type;
  std::snprintf(nav.fms_idstr[i], FMS_IDSTR_CHARS, "%s", id);
  std::snprintf(nav.fms_altstr[i], FMS_ALTSTR_CHARS, "%d", 1000 + 100 * i);
  nav.fms_lat[i] = lat, nav.fms_lon[i] = lon;
}

bool set_up(benchmark::State& state) {
  static bool ready = false;
  if (ready) return true;
  const std::string app = bench_app_folder();
  if (!std::filesystem::exists(app + "Resources/Earth nav data/apt.dat")) {
    state.SkipWithError("no generated planet data: build it, or set KAVREL_APP_DIR");
    return false;
  }
  set_unit_factors();
  env.planet = 0;
  ear_path   = app + "Resources:Earth nav data:";
  if (IO_apt(0, "") != 1 || IO_nav(0) != 1 || IO_fix(0) != 1 || vec_apt.empty() || vec_fix.empty()) {
    state.SkipWithError("planet data not read");
    return false;
  }
  std::vector<int> vors, ndbs;
  for (int i = 0; i < (int)vec_nav.size(); ++i) {
    if (vec_nav[(size_t)i].type == 3) vors.push_back(i);
    if (vec_nav[(size_t)i].type == 2) ndbs.push_back(i);
  }
  if (vors.empty() || ndbs.empty()) {
    state.SkipWithError("no VORs or NDBs in the planet data");
    return false;
  }
  for (int i = 0; i < FMS_ENTRIES; ++i) {
    const size_t k = (size_t)i * 7919u;
    switch (i % 5) {
      case 0: {
        const vec_apt_struct& a = vec_apt[k % vec_apt.size()];
        if (a.rwy.empty()) put(i, FMS_TYPE_AIRPORT, ksbd::id, (float)ksbd::lat, (float)ksbd::lon);
        else put(i, FMS_TYPE_AIRPORT, a.apt_id, a.rwy[0].lat, a.rwy[0].lon);
        break;
      }
      case 1: {
        const vec_nav_struct& n = vec_nav[(size_t)vors[k % vors.size()]];
        put(i, 3, n.nav_id, n.lat, n.lon);
        break;
      }
      case 2: {
        const vec_nav_struct& n = vec_nav[(size_t)ndbs[k % ndbs.size()]];
        put(i, 2, n.nav_id, n.lat, n.lon);
        break;
      }
      case 3: {
        const vec_fix_struct& f = vec_fix[k % vec_fix.size()];
        put(i, FMS_TYPE_FIX, f.fix_name, f.lat, f.lon);
        break;
      }
      default: {
        const float lat = (float)ksbd::lat + 0.01f * (float)i, lon = (float)ksbd::lon - 0.01f * (float)i;
        char        id[32];
        std::snprintf(id, sizeof id, "%+06.2f %+07.2f", lat, lon);
        put(i, FMS_TYPE_LATLON, id, lat, lon);
      }
    }
  }
  if (!IO_fms(plan_file(), 7)) {
    state.SkipWithError("plan not written");
    return false;
  }
  for (int i = 0; i < FMS_ENTRIES; ++i)
    s_plan[i] = {nav.fms_type[i], nav.fms_idstr[i], nav.fms_lat[i], nav.fms_lon[i]};
  ready = true;
  return true;
}

void BM_IO_fms(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) {
    if (!IO_fms(plan_file(), 6)) state.SkipWithError("plan not read");
    benchmark::DoNotOptimize(nav.fms_index);
  }
}
BENCHMARK(BM_IO_fms)->Unit(benchmark::kMicrosecond);

void BM_PlainPass(benchmark::State& state) {
  if (!set_up(state)) return;
  bench_plain_lines_mapping_each_pass(state, plan_file().c_str());
}
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMicrosecond);

void lookups() {
  for (int i = 0; i < FMS_ENTRIES; ++i) {
    int index = 0;
    benchmark::DoNotOptimize(get_index_from_id(s_plan[i].id, s_plan[i].type, &index, s_plan[i].lat, s_plan[i].lon));
    benchmark::DoNotOptimize(index);
  }
}

void BM_Lookups(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) lookups();
}
BENCHMARK(BM_Lookups)->Unit(benchmark::kMicrosecond);

void BM_PlainPassAndLookups(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) {
    unsigned char* d = nullptr;
    TolvMappedFile file(plan_file().c_str(), &d);
    plain_lines_pass(d, (int)file.size());
    lookups();
  }
}
BENCHMARK(BM_PlainPassAndLookups)->Unit(benchmark::kMicrosecond);

// The plan in memory, the aircraft at KSBD heading east, the pass's pulse.
bool set_up_pass(benchmark::State& state) {
  if (!set_up(state)) return false;
  if (!IO_fms(plan_file(), 6)) {
    state.SkipWithError("plan not read");
    return false;
  }
  env.lat_sou = (float)std::floor(ksbd::lat), env.lon_wes = (float)std::floor(ksbd::lon);
  flt[0].dob_lat = ksbd::lat, flt[0].dob_lon = ksbd::lon;
  flt[0].psi = 90.0f, flt[0].V_msc = 70.0f;
  ins_avio = 1, mnw.puff1 = 1;
  nav.fms_disp_index = FMS_ENTRIES - 1;  // every leg's length summed
  return true;
}

void BM_FlightPlanPass(benchmark::State& state) {
  if (!set_up_pass(state)) return;
  for (auto _ : state) {
    nav.fms_next_index = 1;
    update_FMS(0);
    benchmark::DoNotOptimize(nav.gps_type);
  }
}
BENCHMARK(BM_FlightPlanPass)->Unit(benchmark::kMicrosecond);

void BM_PlainLegs(benchmark::State& state) {
  if (!set_up_pass(state)) return;
  const double d = M_PI / 180.0;
  for (auto _ : state) {
    double sum  = 0.0;
    double lat0 = flt[0].dob_lat, lon0 = flt[0].dob_lon;
    double x0, y0, z0;
    xdob_xyz_with_latlonel(&x0, &y0, &z0, lat0, lon0, 0.0);
    for (int i = 1; i <= FMS_ENTRIES - 2; ++i) {
      const double lat = nav.fms_lat[i], lon = nav.fms_lon[i];
      double       x1, y1, z1;
      xdob_xyz_with_latlonel(&x1, &y1, &z1, lat, lon, 0.0);
      const double east = x1 - x0, north = z0 - z1;
      const double flat_nm = std::sqrt(east * east + north * north) / 1852.0;
      double       c = std::sin(lat0 * d) * std::sin(lat * d) + std::cos(lat0 * d) * std::cos(lat * d) * std::cos((lon0 - lon) * d);
      c              = c > 1.0 ? 1.0 : c < -1.0 ? -1.0 : c;
      const double gc_nm = std::acos(c) / d * 60.0;
      const double crs   = std::atan2(east, north) / d;
      const double mean  = 0.5 * (flat_nm + gc_nm);
      sum += mean < 10.0 ? flat_nm : mean > 20.0 ? gc_nm : flat_nm + (gc_nm - flat_nm) * (mean - 10.0) / 10.0;
      sum += std::fabs(std::remainder(flt[0].psi - crs, 360.0)) > 90.0 ? 1e-9 : 0.0;
      lat0 = lat, lon0 = lon, x0 = x1, y0 = y1, z0 = z1;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlainLegs)->Unit(benchmark::kMicrosecond);

}  // namespace
