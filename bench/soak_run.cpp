// soak_run.cpp -- hours, not minutes: the whole program for a long run on the
// real clock, the aircraft moved across a tile boundary every minute,
// resident memory and the three logs' sizes sampled each minute.
//   SoakRun   WinMain in a copy (hard links) of the app folder with the demo
//             area's tiles (KAVREL_APP_DIR, else build/app), headless on an
//             offscreen window; every minute a custom start (command 1200)
//             puts the aircraft at the next of eight points around the demo
//             area, 4,500 m up (above the highest ground near them: San
//             Gorgonio Mountain, 3,506 m); at the end a close.
// Not run by ./test or CI: it takes half an hour. Run it by hand:
//   SDL_VIDEODRIVER=offscreen KAVREL_APP_DIR=build/app build/bench/bench_soak_run
// KAVREL_SOAK_MINUTES=<n> runs n minutes instead of 30. Each minute goes to
// the standard error as
//   soak: minute <m> resident <MB> MB, heap <MB> MB, Error.out <bytes>, Tolvik.out <bytes>, Data.out <bytes>
// (heap: what malloc has handed out and not taken back).
// and the counters give the resident memory's and the logs' growth from the
// first move to the end. Three data groups (frame rates, speeds, position)
// go to "Data.out" from the start, so that the data file is written through
// every load and flight start as a user's would be.
// The run fails (exit status 1, a "soak: FAILED" line for each bound missed)
// when, from the first move to the end:
//   - resident memory rose more than 20 MB above its first-move figure;
//   - "Error.out" and "Tolvik.out" together grew more than 1 MB;
//   - "Data.out" missed a minute (no row written) or grew in some minute by
//     more than 10 rows a second and a header line (each flight start
//     writes one) take, at its longest line: nothing else goes there.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_copy.h"
#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "screens/hl_dataout.h"
#include "shell/SIM_MAIN.h"
#include "sim/init_flt.h"

namespace {

namespace fs = std::filesystem;

// Points around the demo area (tiles 33 to 35 N, 119 to 116 W), every other
// one beside KSBD (34.1 N, 117.2 W): each move crosses tile boundaries and
// leaves the loaded region's margin (0.475 degrees of latitude, 0.95 of
// longitude beyond the region's edges), so every minute loads a region.
const float kPoints[][2] = {{34.0f, -119.5f}, {34.1f, -117.2f}, {36.0f, -117.5f}, {34.1f, -117.2f},
                            {34.0f, -115.5f}, {34.1f, -117.2f}, {32.0f, -117.5f}, {34.1f, -117.2f}};

struct Sample {
  int       minute;
  long long resident_bytes;
  long long heap_bytes;  // in use by malloc: tells a leak from memory the allocator keeps
  long long log_bytes[3];
};

const char* const kLogs[3] = {"Error.out", "Tolvik.out", "Data.out"};
constexpr int     kDataLog  = 2;

// Data groups written to "Data.out": frame rates, speeds, position.
const int kDataGroups[] = {0, 2, 18};

// The bounds, from the first move to the end.
constexpr long long kResidentGrowthBytes = 20LL << 20;
constexpr long long kLogGrowthBytes      = 1LL << 20;
constexpr int       kDataLinesPerMinute  = 600 + 2;  // rows at 0.1 s, a header for the minute's flight start and one spare

std::string          s_dir;
double               s_start_s   = -1.0;
int                  s_minutes   = 30;
int                  s_next_min  = 1;
bool                 s_closed    = false;
bool                 s_failed    = false;
std::vector<Sample>  s_samples;

long long resident_bytes() {
  std::ifstream f("/proc/self/statm");
  long long     size = 0, resident = 0;
  f >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

long long size_of(const std::string& path) {
  std::error_code ec;
  const auto      n = fs::file_size(path, ec);
  return ec ? -1 : (long long)n;
}

void sample(int minute) {
  const struct mallinfo2 m = mallinfo2();  // every arena; large blocks are mapped on their own (hblkhd)
  Sample s{minute, resident_bytes(), (long long)(m.uordblks + m.hblkhd), {}};
  for (int i = 0; i < 3; i++) s.log_bytes[i] = size_of(s_dir + kLogs[i]);
  s_samples.push_back(s);
  std::fprintf(stderr, "soak: minute %d resident %.1f MB, heap %.1f MB, Error.out %lld, Tolvik.out %lld, Data.out %lld\n",
               minute, s.resident_bytes / 1048576.0, s.heap_bytes / 1048576.0, s.log_bytes[0], s.log_bytes[1],
               s.log_bytes[2]);
  std::fflush(stderr);
}

// Runs before each buffer swap: each minute a sample, then the next point.
void before_swap() {
  const double now_s = SYS_clock_sec();
  if (s_start_s < 0.0) {
    s_start_s = now_s;
    for (int g : kDataGroups) mnw.Bdisk[g] = 1;
    set_dataoutput_params();
    sample(0);
  }
  if (s_closed || now_s - s_start_s < 60.0 * s_next_min) return;
  sample(s_next_min);
  if (s_next_min >= s_minutes) {
    SysInput close;
    close.kind = SYS_IN_CLOSE;
    SYS_inject_input(close);
    s_closed = true;
    return;
  }
  const float* p   = kPoints[(s_next_min - 1) % std::size(kPoints)];
  stg.cus_lat      = p[0];
  stg.cus_lon      = p[1];
  stg.cus_alt_mtrs = 4500.0f;
  stg.cus_psi_true = 90.0f * (float)(s_next_min % 4);
  stg.cus_v_msc    = 120.0f;
  stg.cus_pwr      = 0.7f;
  init_flt_0(1200, 0);
  s_next_min++;
}

void BM_SoakRun(benchmark::State& state) {
  if (const char* m = std::getenv("KAVREL_SOAK_MINUTES")) s_minutes = std::max(1, std::atoi(m));
  const char*    env = std::getenv("KAVREL_APP_DIR");
  const fs::path src = fs::absolute(env && *env ? env : "build/app");
  if (!fs::exists(src / "Custom Scenery/Tolvik Default Demo Area/Earth nav data/+30-120")) {
    state.SkipWithError("no app folder with the demo tiles (build app_content)");
    s_failed = true;
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("kavrel_soak_" + std::to_string(getpid()));
  bench_copy_app_folder(src, dir);
  s_dir = dir.string() + "/";
  if (chdir(s_dir.c_str()) != 0) {
    state.SkipWithError("cannot enter the copy");
    s_failed = true;
    return;
  }
  SYS_test_set_app_path(s_dir.c_str());
  SYS_test_force_headless(true);
  EVENT_test_set_before_swap(before_swap);
  for (auto _ : state) {
    int instance = 0;
    WinMain(&instance, nullptr, "", 1);
  }
  EVENT_test_set_before_swap(nullptr);
  SYS_video_shutdown();

  // Growth from the first move (minute 1) to the end.
  if (s_samples.size() < 2) {
    std::fprintf(stderr, "soak: FAILED: the run ended before its first move\n");
    s_failed = true;
  } else {
    const Sample& first = s_samples[1];
    long long     most  = first.resident_bytes;
    for (size_t i = 1; i < s_samples.size(); i++) most = std::max(most, s_samples[i].resident_bytes);
    const Sample& last = s_samples.back();
    long long     logs = 0;
    for (int i = 0; i < kDataLog; i++)  // the two logs; the data file is checked by the minute below
      logs += std::max(0LL, last.log_bytes[i]) - std::max(0LL, first.log_bytes[i]);
    state.counters["minutes"]          = last.minute;
    state.counters["resident_MB_min1"] = first.resident_bytes / 1048576.0;
    state.counters["resident_MB_end"]  = last.resident_bytes / 1048576.0;
    state.counters["resident_growth_MB_max"] = (most - first.resident_bytes) / 1048576.0;
    state.counters["heap_growth_MB"]         = (last.heap_bytes - first.heap_bytes) / 1048576.0;
    state.counters["log_growth_bytes"] = (double)logs;

    const long long grown = most - first.resident_bytes;
    if (grown > kResidentGrowthBytes) {
      std::fprintf(stderr, "soak: FAILED: resident memory grew %.1f MB after the first move (bound %.0f MB)\n",
                   grown / 1048576.0, kResidentGrowthBytes / 1048576.0);
      s_failed = true;
    }
    if (logs > kLogGrowthBytes) {
      std::fprintf(stderr, "soak: FAILED: Error.out and Tolvik.out grew %lld bytes after the first move (bound %lld)\n",
                   logs, kLogGrowthBytes);
      s_failed = true;
    }
    // The data file, minute by minute, against its longest line.
    long long longest = 0;
    {
      std::ifstream data(s_dir + kLogs[kDataLog]);
      for (std::string line; std::getline(data, line);) longest = std::max(longest, (long long)line.size() + 1);
    }
    const long long most_per_minute = kDataLinesPerMinute * longest;
    long long       data_total      = 0;
    for (size_t i = 2; i < s_samples.size(); i++) {
      const long long grew = s_samples[i].log_bytes[kDataLog] - s_samples[i - 1].log_bytes[kDataLog];
      data_total += grew;
      if (grew <= 0) {
        std::fprintf(stderr, "soak: FAILED: Data.out was not written in minute %d\n", s_samples[i].minute);
        s_failed = true;
      } else if (grew > most_per_minute) {
        std::fprintf(stderr, "soak: FAILED: Data.out grew %lld bytes in minute %d, its rows take at most %lld\n", grew,
                     s_samples[i].minute, most_per_minute);
        s_failed = true;
      }
    }
    state.counters["data_out_growth_bytes"] = (double)data_total;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SoakRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // The heap the program starts with (main.cpp): the soak watches the
  // program's own allocator, with its arena, trim and page policy.
  SYS_tune_heap();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return s_failed ? 1 : 0;
}
