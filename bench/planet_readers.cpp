// The airport, fix and airway readers on the generated planet data of the
// app folder (KAVREL_APP_DIR, or build/app beside this benchmark), each
// against one plain pass over a mapping of the same file that finds each
// line end and converts the line's first number, and against the plainest
// readers doing the same work (EqualWork*); the two reader pairs on
// the pool against their slower reader alone; the package step for a
// package repeating every airport of the planet, against that package's
// read.
//   IO_apt, IO_fix, IO_awy     the whole read (path, mapping, header, rows)
//   Plain/<file>               the pass over a mapping made once beforehand
//                              (a floor: it converts one number a line and
//                              builds nothing)
//   EqualWorkApt               the plainest reader doing IO_apt's work: the
//                              file mapped on each pass, every field of every
//                              row converted with strtof/strtol, the same
//                              range checks, the same airport records
//                              (names, runways, starts, windsocks,
//                              frequencies, the default start) and the same
//                              identifier index. Target: IO_apt at most 1.5
//                              times this.
//   EqualWorkFix               IO_fix's work plainly: every row's place
//                              and name converted, the same range checks,
//                              the same fix records. Target: IO_fix at most
//                              1.5 times this (Plain/fix skipped the second
//                              number, the name and the records).
//   EqualWorkAwy               IO_awy's work plainly: all nine fields of a
//                              row converted, the same checks, low and high
//                              segments with their labels. Target: IO_awy
//                              at most 1.5 times this (Plain/awy converted
//                              one number a row and kept nothing).
//   EqualWorkNav               IO_nav's work plainly: all nine fields
//                              converted, the same checks, the squared
//                              range, the wrapped headings, the no-range
//                              check, the records and a frequency index
//                              (an unordered multimap). Target: IO_nav at
//                              most 1.5 times this; IO_nav also makes the
//                              six ship-borne aids, which this leaves out
//                              (six records).
//   PairFixAwy, PairNavApt     IO_fix on a worker beside IO_awy, IO_nav
//                              beside IO_apt (two workers)
//   FirstRead                  the four readers in turn as a start runs
//                              them: into lists that hold no room yet, the
//                              memory the last pass freed handed back to
//                              the system first, so that the lists grow
//                              from nothing on fresh pages (the process's
//                              CPU time; faults: the minor page faults of
//                              one pass). Against the sum of the four
//                              EqualWork passes, which keep their room.
//   PackageRead, PackageStep   IO_apt(2) of the package; the override and
//                              removal of the package's airports

#include <benchmark/benchmark.h>

#include "app_copy.h"
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>
#include <filesystem>
#include <string>

#include "core/HL_THREAD.h"
#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "plain_lines.h"
#include "nav/io_apt_nav.h"

namespace {

bool set_up(benchmark::State& state) {
  const std::string app = bench_app_folder();
  if (!std::filesystem::exists(app + "Resources/Earth nav data/apt.dat")) {
    state.SkipWithError("no generated planet data: set KAVREL_APP_DIR");
    return false;
  }
  set_unit_factors();
  env.planet = 0;
  ear_path   = app + "Resources:Earth nav data:";
  return true;
}

void plain(benchmark::State& state, const char* name) {
  if (!set_up(state)) return;
  bench_plain_lines(state, (bench_app_folder() + "Resources/Earth nav data/" + name).c_str());
}
BENCHMARK_CAPTURE(plain, apt, "apt.dat")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain, fix, "fix.dat")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain, awy, "awy.dat")->Unit(benchmark::kMillisecond);

// One line's fields, converted in turn; the rest of the line on request.
struct PlainFields {
  const char* p;
  const char* end;
  void        skip() {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
  }
  long num() {
    skip();
    char buf[32];
    size_t n = 0;
    while (p < end && *p != ' ' && *p != '\t' && n + 1 < sizeof buf) buf[n++] = *p++;
    buf[n] = 0;
    return std::strtol(buf, nullptr, 10);
  }
  float flt() {
    skip();
    char buf[48];
    size_t n = 0;
    while (p < end && *p != ' ' && *p != '\t' && n + 1 < sizeof buf) buf[n++] = *p++;
    buf[n] = 0;
    return std::strtof(buf, nullptr);
  }
  std::string word() {
    skip();
    const char* s = p;
    while (p < end && *p != ' ' && *p != '\t') ++p;
    return std::string(s, p);
  }
  std::string rest() {
    skip();
    return std::string(p, end);
  }
};

// Each line of a mapped text file, its number and its fields without the
// line end (LF or CR LF), until `each` returns false.
template <class Line>
void plain_lines(const char* path, Line each) {
  unsigned char* d = nullptr;
  TolvMappedFile file(path, &d);
  const char*    c   = (const char*)d;
  const char*    end = c + file.size();
  for (int line = 0; c < end; ++line) {
    const char* e = (const char*)std::memchr(c, '\n', (size_t)(end - c));
    if (!e) e = end;
    const char* le = e > c && e[-1] == '\r' ? e - 1 : e;
    PlainFields f{c, le};
    c = e < end ? e + 1 : end;
    if (!each(line, f)) break;
  }
}

// The equal-work airport reader: same records, same index, plain code.
size_t plain_apt_pass(const char* path, std::vector<vec_apt_struct>& apts,
                      std::unordered_map<int32_t, int32_t>& index) {
  apts.clear();
  index.clear();
  static const uint8_t surf_tex[] = {113, 113, 114, 115, 116, 117, 119, 120, 121, 122, 105, 106, 118, 128};
  auto finish = [&] {
    if (apts.empty() || !apts.back().sta.empty() || apts.back().rwy.empty()) return;
    vec_apt_struct& a = apts.back();
    a.sta.push_back({a.rwy[0].lat, a.rwy[0].lon, 0.0f, "Default"});
  };
  vec_apt_struct orphan;
  bool           skipped_header = true;
  plain_lines(path, [&](int line, PlainFields& f) {
    if (line < 2) return true;  // the origin and version lines
    f.skip();
    if (f.p == f.end) return true;
    const long code = f.num();
    vec_apt_struct& a = skipped_header ? (orphan = vec_apt_struct{}) : apts.back();
    if (code == 1 || code == 16 || code == 17 || code == 20) {
      finish();
      const float ele = f.flt();
      skipped_header  = !NAV_ele_ok(ele);
      if (skipped_header) return true;
      vec_apt_struct& n = apts.emplace_back();
      n.apt_type        = (uint8_t)code;
      n.ele_mtrs        = ele * con.fttomtrs;
      n.atc_twr         = (uint8_t)f.num();
      f.num();
      const std::string id = f.word();
      std::strncpy(n.apt_id, id.c_str(), 4);
      n.apt_name = f.rest();
      if (!n.apt_name.empty() && n.apt_name[0] == '-') n.apt_name[0] = ' ';
      index.emplace(apt_key(n.apt_id), (int32_t)apts.size() - 1);
    } else if (code == 10) {
      vec_rwy_struct r{};
      r.lat                = f.flt();
      r.lon                = f.flt();
      const std::string n  = f.word();
      for (size_t i = 0; i < 3; ++i) r.num_str[i] = i < n.size() ? n[i] : 0;
      r.psi_true           = f.flt();
      const float len_ft   = f.flt();
      r.len                = len_ft * con.fttomtrs;
      r.disp               = f.flt();
      r.blast              = f.flt();
      const float width_ft = f.flt();
      r.width              = width_ft * con.fttomtrs;
      r.i_code             = (int32_t)f.num();
      const long s         = f.num();
      r.surf_tex           = s >= 1 && s < 14 ? surf_tex[s] : 113;
      r.shoulder           = (uint8_t)std::clamp(f.num(), 0L, 2L);
      r.markings           = (uint8_t)std::clamp(f.num(), 0L, 3L);
      r.roughness          = std::clamp(f.flt(), 0.0f, 1.0f);
      r.dis_signs          = (uint8_t)std::clamp(f.num(), 0L, 1L);
      r.slope              = f.flt();
      if (NAV_lat_ok(r.lat) && NAV_lon_ok(r.lon) && NAV_psi_ok(r.psi_true) && NAV_len_ok(len_ft) &&
          NAV_len_ok(width_ft))
        a.rwy.push_back(r);
    } else if (code == 14) {
      const float lat = f.flt(), lon = f.flt(), hgt = f.flt();
      if (NAV_lat_ok(lat) && NAV_lon_ok(lon) && NAV_ele_ok(hgt))
        a.twr_lat = lat, a.twr_lon = lon, a.twr_hgt = hgt * con.fttomtrs;
    } else if (code == 15) {
      const float lat = f.flt(), lon = f.flt(), psi = f.flt();
      std::string name = f.rest();
      if (NAV_lat_ok(lat) && NAV_lon_ok(lon) && NAV_psi_ok(psi))
        a.sta.push_back({lat, lon, (float)NAV_wrap_psi(psi), std::move(name)});
    } else if (code == 18) {
      const float lat = f.flt(), lon = f.flt();
      const long  typ = f.num();
      if (NAV_lat_ok(lat) && NAV_lon_ok(lon)) a.bcn_lat = lat, a.bcn_lon = lon, a.bcn_typ = (uint8_t)typ;
    } else if (code == 19) {
      const float lat = f.flt(), lon = f.flt();
      const long  lit = f.num();
      if (NAV_lat_ok(lat) && NAV_lon_ok(lon)) a.soc.push_back({(uint8_t)lit, lat, lon});
    } else if (code >= 50 && code <= 56) {
      const uint16_t frq  = (uint16_t)f.num();
      uint16_t*      i_f[] = {&a.int_AWOS, &a.int_unicom, &a.int_clearance, &a.int_ground,
                              &a.int_tower, &a.int_approach, &a.int_departure};
      std::string*   s_f[] = {&a.str_AWOS, &a.str_unicom, &a.str_clearance, &a.str_ground,
                              &a.str_tower, &a.str_approach, &a.str_departure};
      *i_f[code - 50] = frq;
      *s_f[code - 50] = f.rest();
    }
    return true;
  });
  finish();
  return apts.size();
}

void EqualWorkApt(benchmark::State& state) {
  if (!set_up(state)) return;
  const std::string                    path = bench_app_folder() + "Resources/Earth nav data/apt.dat";
  std::vector<vec_apt_struct>          apts;
  std::unordered_map<int32_t, int32_t> index;
  for (auto _ : state) benchmark::DoNotOptimize(plain_apt_pass(path.c_str(), apts, index));
  // The same airports as the reader's, or the comparison is void.
  IO_apt(0, "");
  size_t runways = 0, runways_read = 0;
  for (const auto& a : apts) runways += a.rwy.size();
  for (const auto& a : vec_apt) runways_read += a.rwy.size();
  if (apts.size() != vec_apt.size() || index.size() != apt_hash.size() || runways != runways_read)
    state.SkipWithError("the plain reader's records differ from IO_apt's");
  state.counters["airports"] = (double)apts.size();
}
BENCHMARK(EqualWorkApt)->Unit(benchmark::kMillisecond);

// The rows of a planet file in turn, the plainest way: the file mapped on
// each call, the origin and version lines passed over, each row's fields
// handed out up to the "99" line.
template <class Row>
void plain_rows(const char* path, Row row) {
  plain_lines(path, [&](int line, PlainFields& f) {
    if (line < 2 || f.end == f.p) return true;
    if (f.end - f.p == 2 && f.p[0] == '9' && f.p[1] == '9') return false;
    row(f);
    return true;
  });
}

// The equal-work fix reader: every row's place and name converted, the
// same range checks, the same records.
size_t plain_fix_pass(const char* path, std::vector<vec_fix_struct>& fixes) {
  fixes.clear();
  plain_rows(path, [&](PlainFields& f) {
    vec_fix_struct x{};
    x.lat                = f.flt();
    x.lon                = f.flt();
    const std::string id = f.rest();
    std::strncpy(x.fix_name, id.c_str(), 5);
    if (NAV_lat_ok(x.lat) && NAV_lon_ok(x.lon)) fixes.push_back(x);
  });
  return fixes.size();
}

// The equal-work airway reader: every field converted, low and high
// segments apart, the others dropped, the label kept.
size_t plain_awy_pass(const char* path, std::vector<vec_awy_struct>& low, std::vector<vec_awy_struct>& high) {
  low.clear();
  high.clear();
  plain_rows(path, [&](PlainFields& f) {
    vec_awy_struct s;
    f.word();
    s.lat[0] = f.flt(), s.lon[0] = f.flt();
    f.word();
    s.lat[1] = f.flt(), s.lon[1] = f.flt();
    const long type = f.num();
    f.num(), f.num();
    s.awy_name = f.rest();
    if (type != 1 && type != 2) return;
    if (NAV_lat_ok(s.lat[0]) && NAV_lon_ok(s.lon[0]) && NAV_lat_ok(s.lat[1]) && NAV_lon_ok(s.lon[1]))
      (type == 1 ? low : high).push_back(std::move(s));
  });
  return low.size() + high.size();
}

// The equal-work navaid reader: all nine fields converted, the same range
// checks, the range squared in degrees, the headings wrapped, markers
// without a frequency, the no-range check, and a frequency index.
size_t plain_nav_pass(const char* path, std::vector<vec_nav_struct>& aids,
                      std::unordered_multimap<int32_t, int32_t>& by_frq) {
  aids.clear();
  by_frq.clear();
  size_t no_range = 0;
  plain_rows(path, [&](PlainFields& f) {
    vec_nav_struct n{};
    n.type               = (int32_t)f.num();
    n.lat                = f.flt();
    n.lon                = f.flt();
    const float ele_ft   = f.flt();
    n.ele_mtrs           = ele_ft * con.fttomtrs;
    n.frq                = (int32_t)f.num();
    const float range_nm = f.flt();
    const float psi      = f.flt();
    const std::string id = f.word(), name = f.rest();
    if (!NAV_lat_ok(n.lat) || !NAV_lon_ok(n.lon) || !NAV_ele_ok(ele_ft) || !NAV_range_ok(range_nm) ||
        !NAV_psi_ok(psi))
      return;
    std::strncpy(n.nav_id, id.c_str(), 5);
    std::strncpy(n.nav_name, name.c_str(), 39);
    const double t   = (float)(range_nm / 40.0);
    n.sqr_range_deg  = (float)(t * t * 2.0);
    const bool mark  = n.type >= 7 && n.type <= 9;
    no_range        += !mark && n.sqr_range_deg < 0.01;
    n.psi_true       = n.type == 6 ? psi : (float)NAV_wrap_psi(psi);
    if (mark) n.frq = 0;
    aids.push_back(n);
    by_frq.emplace(n.frq, (int32_t)aids.size() - 1);
  });
  benchmark::DoNotOptimize(no_range);
  return aids.size();
}

void EqualWorkFix(benchmark::State& state) {
  if (!set_up(state)) return;
  const std::string           path = bench_app_folder() + "Resources/Earth nav data/fix.dat";
  std::vector<vec_fix_struct> fixes;
  for (auto _ : state) benchmark::DoNotOptimize(plain_fix_pass(path.c_str(), fixes));
  IO_fix(0);
  bool same = fixes.size() == vec_fix.size();
  for (size_t i = 0; same && i < fixes.size(); ++i) same = !std::strcmp(fixes[i].fix_name, vec_fix[i].fix_name);
  if (!same) state.SkipWithError("the plain reader's fixes differ from IO_fix's");
  state.counters["fixes"] = (double)fixes.size();
}
BENCHMARK(EqualWorkFix)->Unit(benchmark::kMillisecond);

void EqualWorkAwy(benchmark::State& state) {
  if (!set_up(state)) return;
  const std::string           path = bench_app_folder() + "Resources/Earth nav data/awy.dat";
  std::vector<vec_awy_struct> low, high;
  for (auto _ : state) benchmark::DoNotOptimize(plain_awy_pass(path.c_str(), low, high));
  IO_awy(0);
  bool same = low.size() == vec_loa.size() && high.size() == vec_hia.size();
  for (size_t i = 0; same && i < low.size(); ++i) same = low[i].awy_name == vec_loa[i].awy_name;
  if (!same) state.SkipWithError("the plain reader's segments differ from IO_awy's");
  state.counters["segments"] = (double)(low.size() + high.size());
}
BENCHMARK(EqualWorkAwy)->Unit(benchmark::kMillisecond);

void EqualWorkNav(benchmark::State& state) {
  if (!set_up(state)) return;
  const std::string                         path = bench_app_folder() + "Resources/Earth nav data/nav.dat";
  std::vector<vec_nav_struct>               aids;
  std::unordered_multimap<int32_t, int32_t> by_frq;
  for (auto _ : state) benchmark::DoNotOptimize(plain_nav_pass(path.c_str(), aids, by_frq));
  // IO_nav puts the ship-borne aids first; the file's rows follow them.
  IO_nav(0);
  bool same = vec_nav.size() >= aids.size();
  for (size_t i = 0, o = vec_nav.size() - aids.size(); same && i < aids.size(); ++i)
    same = aids[i].frq == vec_nav[o + i].frq && !std::strcmp(aids[i].nav_name, vec_nav[o + i].nav_name);
  if (!same) state.SkipWithError("the plain reader's aids differ from IO_nav's");
  state.counters["aids"] = (double)aids.size();
}
BENCHMARK(EqualWorkNav)->Unit(benchmark::kMillisecond);

void BM_IO_apt(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(IO_apt(0, ""));
  state.counters["airports"] = (double)vec_apt.size();
}
BENCHMARK(BM_IO_apt)->Unit(benchmark::kMillisecond);

void BM_IO_fix(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(IO_fix(0));
  state.counters["fixes"] = (double)vec_fix.size();
}
BENCHMARK(BM_IO_fix)->Unit(benchmark::kMillisecond);

void BM_IO_awy(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(IO_awy(0));
}
BENCHMARK(BM_IO_awy)->Unit(benchmark::kMillisecond);

void BM_IO_nav(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(IO_nav(0));
}
BENCHMARK(BM_IO_nav)->Unit(benchmark::kMillisecond);

void BM_PairFixAwy(benchmark::State& state) {
  if (!set_up(state)) return;
  THREAD_Init(2);
  for (auto _ : state) NAV_read_pair(IO_fix, [] { IO_awy(0); }, "Timed out IO_fix thread after 60 seconds.", 520);
  THREAD_Cleanup();
}
BENCHMARK(BM_PairFixAwy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PairNavApt(benchmark::State& state) {
  if (!set_up(state)) return;
  THREAD_Init(2);
  for (auto _ : state) NAV_read_pair(IO_nav, [] { IO_apt(0, ""); }, "Timed out IO_nav thread after 60 seconds.", 533);
  THREAD_Cleanup();
}
BENCHMARK(BM_PairNavApt)->Unit(benchmark::kMillisecond)->UseRealTime();

long minor_faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

void BM_FirstRead(benchmark::State& state) {
  if (!set_up(state)) return;
  long faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<vec_apt_struct>().swap(vec_apt);
    std::vector<vec_nav_struct>().swap(vec_nav);
    std::vector<vec_fix_struct>().swap(vec_fix);
    std::vector<vec_awy_struct>().swap(vec_loa);
    std::vector<vec_awy_struct>().swap(vec_hia);
    std::unordered_map<int32_t, int32_t>().swap(apt_hash);
    malloc_trim(0);
    state.ResumeTiming();
    const long before = minor_faults();
    benchmark::DoNotOptimize(IO_fix(0) + IO_awy(0) + IO_nav(0) + IO_apt(0, ""));
    faults += minor_faults() - before;
  }
  state.counters["airports"] = (double)vec_apt.size();
  state.counters["faults"]   = benchmark::Counter((double)faults, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A package repeating every airport of the planet, written when first asked.
const std::string& package() {
  static const std::string* dir = [] {
    auto* d = new std::string(
        (std::filesystem::temp_directory_path() / ("kavrel_bench_pkg_" + std::to_string(getpid()))).string() + "/");
    std::filesystem::create_directories(*d + "Earth nav data");
    std::filesystem::copy_file(bench_app_folder() + "Resources/Earth nav data/apt.dat", *d + "Earth nav data/apt.dat");
    std::atexit([] { std::filesystem::remove_all(package()); });
    return d;
  }();
  return *dir;
}

void BM_PackageRead(benchmark::State& state) {
  if (!set_up(state)) return;
  const std::string path = package() + "Earth nav data:apt.dat";
  for (auto _ : state) {
    state.PauseTiming();
    IO_apt(0, "");
    state.ResumeTiming();
    benchmark::DoNotOptimize(IO_apt(2, path));
  }
}
BENCHMARK(BM_PackageRead)->Unit(benchmark::kMillisecond);

void BM_PackageStep(benchmark::State& state) {
  if (!set_up(state)) return;
  scenery_packages = {package()};
  for (auto _ : state) {
    state.PauseTiming();
    IO_apt(0, "");
    state.ResumeTiming();
    NAV_apply_package_airports();
    NAV_remove_superseded_airports();
  }
  state.counters["airports"] = (double)vec_apt.size();
  scenery_packages.clear();
}
BENCHMARK(BM_PackageStep)->Unit(benchmark::kMillisecond);

}  // namespace
