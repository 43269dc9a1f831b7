// The serial pass with the flight console live: 200 bytes (100 messages of
// axes, lights, knobs and radio tuning) written to the console's pty and
// the pass run (the port drained, every byte framed and handled), against
// a plain loop that writes the same bytes to a second pty, reads them back
// and switches on each identifier. Both include the same two system calls
// per message batch. Goal: the pass at most 3x the plain loop.
// The counter "heap" counts the allocations of all timed passes (0
// expected).

#include <benchmark/benchmark.h>

#include "alloc_count.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/hl_pfc_console.h"
#include "platform/sys_serial.h"

namespace {

// A pty pair: the bench writes the master, the program (or the baseline)
// reads the slave by its path.
struct BenchPty {
  int         master = -1, slave = -1;
  std::string path;
  BenchPty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    path  = ptsname(master);
    slave = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t;
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
  }
  ~BenchPty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
};

// 100 messages: the yoke's axes, the lights, the course knobs, NAV and COM
// standby tuning, transponder digits; data below 0x80.
std::vector<uint8_t> console_bytes() {
  const uint8_t msgs[10][2] = {{PFC_ROLL, 60},      {PFC_PITCH, 70},   {PFC_LIGHTS, 0x05}, {PFC_F_KNOB, 0x04},
                               {PFC_E_KNOB, 0x04},  {PFC_E_NAV1, 3},   {PFC_F_NAV1, 3},    {PFC_E_COM1, 4},
                               {PFC_F_COM1, 4},     {PFC_E_XPNDR, 8}};
  std::vector<uint8_t> b;
  for (int k = 0; k < 10; k++)
    for (const auto& m : msgs) b.insert(b.end(), {m[0], m[1]});
  return b;
}

void setup_records() {
  flt[0].engn.assign(FLT_ENGN_COUNT, flt_engn_struct{});
  mnw.eq_pfc_yoke = mnw.eq_pfc_avio = 1;
  mnw.puff1 = mnw.puff2 = mnw.puff20 = 0;
  for (int i = 0; i < PFC_AXES; i++) mnw.PFC_thro_min[i] = 0.0f, mnw.PFC_thro_max[i] = 127.0f;
  nav.NfreqSTDBY[0] = 11030;
  nav.CfreqSTDBY[0] = 12150;
}

void BM_PfcPassLive(benchmark::State& state) {
  BenchPty pty;
  // the port table beside the bench, in a folder of its own
  char dir[] = "/tmp/kavrel_bench_pfcXXXXXX";
  if (pty.slave < 0 || !mkdtemp(dir)) return state.SkipWithError("no pty");
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return state.SkipWithError("no current folder");
  const std::string old = cwd;
  if (chdir(dir) != 0) return state.SkipWithError("no folder");
  mkdir("Resources", 0755);
  mkdir("Resources/Preferences", 0755);
  if (FILE* f = fopen("Resources/Preferences/Kavrel 8 Devices.txt", "wb")) {
    fprintf(f, "COM1 %s\r\n", pty.path.c_str());
    fclose(f);
  }
  setup_records();
  net.ser_com_PFC = 0;
  mnw.puff1       = 1;
  update_hardware_out();
  mnw.puff1 = 0;
  if (serial_open[HW_PFC] != 1) return state.SkipWithError("the console's port did not open");
  const std::vector<uint8_t> bytes = console_bytes();
  const long                 before = bench_allocs();
  for (auto _ : state) {
    if (write(pty.master, bytes.data(), bytes.size()) != (ssize_t)bytes.size()) break;
    update_hardware_out();
    benchmark::DoNotOptimize(nav.NfreqSTDBY[0]);
  }
  state.counters["heap"] = (double)(bench_allocs() - before);
  state.SetBytesProcessed(state.iterations() * (int64_t)bytes.size());
  close_hardware_out();
  if (chdir(old.c_str()) != 0) state.SkipWithError("cannot return");
  remove((std::string(dir) + "/Resources/Preferences/Kavrel 8 Devices.txt").c_str());
  rmdir((std::string(dir) + "/Resources/Preferences").c_str());
  rmdir((std::string(dir) + "/Resources").c_str());
  rmdir(dir);
}
BENCHMARK(BM_PfcPassLive);

// The baseline: the same bytes through a pty, read back and each byte
// switched on as an identifier with the next as its data.
void BM_PfcPlainReadSwitch(benchmark::State& state) {
  BenchPty pty;
  if (pty.slave < 0) return state.SkipWithError("no pty");
  const std::vector<uint8_t> bytes = console_bytes();
  uint8_t                    buf[HW_BUF];
  int32_t                    sink[8] = {};
  for (auto _ : state) {
    if (write(pty.master, bytes.data(), bytes.size()) != (ssize_t)bytes.size()) break;
    int n = 0;
    for (ssize_t r; n < HW_BUF && (r = read(pty.slave, buf + n, HW_BUF - n)) > 0;) n += (int)r;
    for (int i = 0; i < n; i++) {
      const uint8_t data = i + 1 < n ? buf[i + 1] : 0;
      switch (buf[i]) {
        case PFC_ROLL: sink[0] = data; break;
        case PFC_PITCH: sink[1] = data; break;
        case PFC_LIGHTS: sink[2] = data; break;
        case PFC_F_KNOB: sink[3] -= data; break;
        case PFC_E_KNOB: sink[3] += data; break;
        case PFC_E_NAV1: sink[4] += data; break;
        case PFC_F_NAV1: sink[4] -= data; break;
        case PFC_E_COM1: sink[5] += data; break;
        case PFC_F_COM1: sink[5] -= data; break;
        case PFC_E_XPNDR: sink[6] += data; break;
        default: sink[7]++; break;
      }
    }
    benchmark::DoNotOptimize(sink);
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)bytes.size());
}
BENCHMARK(BM_PfcPlainReadSwitch);

}  // namespace
